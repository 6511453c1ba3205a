#pragma once

#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/KeyModifiers.h"

class DC;

// How a CustomView reaches its owner: paint and mouse events in the view's own coordinates.
// Every operation does nothing here. MouseCaptureLost ends a gesture that will get no button-up.
class WindowCustomizer {
 public:
  virtual ~WindowCustomizer() = default;
  virtual void Draw(DC& /*dc*/) {}
  virtual void LeftButtonDown(Point /*point*/, KeyModifiers /*modifiers*/) {}
  virtual void LeftButtonUp(Point /*point*/, KeyModifiers /*modifiers*/) {}
  virtual void LeftButtonDoubleClick(Point /*point*/, KeyModifiers /*modifiers*/) {}
  virtual void RightButtonDown(Point /*point*/, KeyModifiers /*modifiers*/) {}
  virtual void RightButtonUp(Point /*point*/, KeyModifiers /*modifiers*/) {}
  virtual void MouseMove(Point /*point*/, KeyModifiers /*modifiers*/) {}
  // True when the owner set the cursor.
  virtual bool SetCursor(Point /*point*/, KeyModifiers /*modifiers*/) { return false; }
  virtual void MouseCaptureLost() {}
};
