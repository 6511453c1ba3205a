#pragma once

#include "Host/Toolkit/Geometry.h"

class ViewBase;

// A view that shows the program's picture, as the monitor registry knows it. UI thread only.
class MonitorWindow {
 public:
  // The view that shows the picture; it lives as long as this interface.
  virtual ViewBase& GetMonitorView() = 0;
  // Where the picture lies in the view, in the view's local coordinates; empty without one.
  virtual Rect GetImageRect() const = 0;

 protected:
  ~MonitorWindow() = default;
};
