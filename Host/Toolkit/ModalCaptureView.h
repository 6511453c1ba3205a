#pragma once

#include "Host/Toolkit/SubView.h"

class ModalControlInterface;

// An empty view that runs a modal mode without a nested event loop: Begin captures the mouse and
// takes the keys, and from then on the window's input goes to the control until End or until
// the capture is taken away. A headless run drives it with ordinary input. Its owner adopts it
// into a shown view (it takes no room and hits nothing) and ends the mode before it goes.
class ModalCaptureView : public SubView {
 public:
  // `control` is not owned; its owner owns this view and ends the mode before `control` goes.
  explicit ModalCaptureView(ModalControlInterface& control);

  // False (nothing started) when the view is not shown in a window or the mode runs already.
  bool Begin();
  // Releases the mouse and the keys without telling the control; no-op when not running.
  void End();
  bool IsRunning() const { return mRunning; }

  void MouseMoveSelf(Point point, KeyModifiers modifiers) override;
  void LeftButtonDownSelf(Point point, KeyModifiers modifiers) override;
  void LeftButtonUpSelf(Point point, KeyModifiers modifiers) override;
  bool KeyDownSelf(const KeyEvent& event) override;
  void MouseCaptureLostSelf() override;
  bool HitTestSelf(Point point) const override;

 private:
  ModalControlInterface& mControl;
  bool mRunning = false;
};
