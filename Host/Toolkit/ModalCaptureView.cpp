/*
 * Lets a control run a modal mode by holding the mouse capture and the key target instead of
 * nesting an event loop. Begin and End toggle mRunning; while it is set, pointer events are
 * converted to window coordinates and forwarded to the control, and every key is swallowed. Losing
 * the capture ends the mode and, unlike End, tells the control.
 */
#include "Host/Toolkit/ModalCaptureView.h"

#include "Host/Toolkit/ModalControlInterface.h"

ModalCaptureView::ModalCaptureView(ModalControlInterface& control) : mControl(control) {}

bool ModalCaptureView::Begin() {
  if (mRunning || !IsShown()) {
    return false;
  }
  // The capture can be refused, so it is checked before the mode counts as running.
  CaptureMouse();
  if (!HasMouseCapture()) {
    return false;
  }
  mRunning = true;
  BecomeTarget();
  return true;
}

void ModalCaptureView::End() {
  if (!mRunning) {
    return;
  }
  // Cleared before the capture is released, so a capture-lost notification raised by the release
  // finds the mode over and does not call the control back.
  mRunning = false;
  if (HasMouseCapture()) {
    ReleaseMouse();
  }
  // Hands the keys back to the parent only if this view still has them.
  if (IsTarget() && GetParent() != nullptr) {
    GetParent()->BecomeTarget();
  }
}

void ModalCaptureView::MouseMoveSelf(Point point, KeyModifiers modifiers) {
  if (mRunning) {
    mControl.ModalPointerMoved(LocalToWindow(point), modifiers);
  }
}

void ModalCaptureView::LeftButtonDownSelf(Point point, KeyModifiers modifiers) {
  if (mRunning) {
    mControl.ModalButtonDown(LocalToWindow(point), modifiers);
  }
}

void ModalCaptureView::LeftButtonUpSelf(Point point, KeyModifiers modifiers) {
  if (mRunning) {
    mControl.ModalButtonUp(LocalToWindow(point), modifiers);
  }
}

bool ModalCaptureView::KeyDownSelf(const KeyEvent& event) {
  if (!mRunning) {
    return SubView::KeyDownSelf(event);
  }
  mControl.ModalKeyDown(event);
  // Always true whatever the control answers, so no key reaches a shortcut while the mode runs.
  return true;
}

void ModalCaptureView::MouseCaptureLostSelf() {
  if (!mRunning) {
    return;
  }
  // Cleared before notifying the control, so a call to End from inside ModalCaptureLost is a
  // no-op.
  mRunning = false;
  if (IsTarget() && GetParent() != nullptr) {
    GetParent()->BecomeTarget();
  }
  mControl.ModalCaptureLost();
}

bool ModalCaptureView::HitTestSelf(Point /*point*/) const {
  // Never hit by position, so outside the mode it takes no pointer input from the views under it.
  return false;
}
