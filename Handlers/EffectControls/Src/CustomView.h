#pragma once

#include "Host/Toolkit/SubView.h"

class WindowCustomizer;

// The child view of the effect list that holds an effect's custom user interface. It owns
// nothing: it forwards its paint and mouse events to the WindowCustomizer given at creation (the
// row that owns the view and destroys it before going away). A left press captures the mouse
// until the release, so a drag that leaves the view keeps reaching it.
class CustomView final : public SubView {
 public:
  // `customizer` is not owned; it outlives the view (see above).
  explicit CustomView(WindowCustomizer& customizer);

  void PaintSelf(DC& dc) override;
  void LeftButtonDownSelf(Point point, KeyModifiers modifiers) override;
  void LeftButtonMultiClickSelf(Point point, KeyModifiers modifiers, int clickCount) override;
  void LeftButtonUpSelf(Point point, KeyModifiers modifiers) override;
  void RightButtonDownSelf(Point point, KeyModifiers modifiers) override;
  void RightButtonUpSelf(Point point, KeyModifiers modifiers) override;
  void MouseMoveSelf(Point point, KeyModifiers modifiers) override;
  bool SetCursorSelf(Point point, KeyModifiers modifiers) override;
  void MouseCaptureLostSelf() override;

 private:
  WindowCustomizer& mCustomizer;
};
