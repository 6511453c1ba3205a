#pragma once

#include "Host/Toolkit/Events.h"
#include "Host/Toolkit/Geometry.h"

// A control in a modal mode (an eyedropper): while its ModalCaptureView holds the mouse and the
// keys, every pointer event and key of the window comes here. Points are window coordinates.
// The mode ends when the control says so (ModalCaptureView::End) or when the capture is taken
// away (ModalCaptureLost). UI thread only.
class ModalControlInterface {
 public:
  virtual void ModalPointerMoved(Point windowPoint, KeyModifiers modifiers) = 0;
  virtual void ModalButtonDown(Point windowPoint, KeyModifiers modifiers) = 0;
  virtual void ModalButtonUp(Point windowPoint, KeyModifiers modifiers) = 0;
  // True when the key was taken; keys not taken are swallowed all the same, so no shortcut runs
  // during the mode.
  virtual bool ModalKeyDown(const KeyEvent& event) = 0;
  // Something else took the mouse (another capture, the view hidden or removed); the capture is
  // already gone.
  virtual void ModalCaptureLost() = 0;

 protected:
  ~ModalControlInterface() = default;
};
