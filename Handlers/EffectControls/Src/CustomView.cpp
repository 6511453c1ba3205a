/*
 * Forwards the view's paint, mouse, cursor and lost-capture events to the WindowCustomizer it was
 * built with. A left press takes the mouse capture and the left release gives it back.
 */
#include "Handlers/EffectControls/Src/CustomView.h"

#include "Handlers/EffectControls/Src/WindowCustomizer.h"

CustomView::CustomView(WindowCustomizer& customizer) : mCustomizer(customizer) {}

void CustomView::PaintSelf(DC& dc) {
  mCustomizer.Draw(dc);
}

void CustomView::LeftButtonDownSelf(Point point, KeyModifiers modifiers) {
  // Capture comes before forwarding, so the customizer's drag keeps getting moves and the release
  // even outside the view.
  CaptureMouse();
  mCustomizer.LeftButtonDown(point, modifiers);
}

void CustomView::LeftButtonMultiClickSelf(Point point, KeyModifiers modifiers, int clickCount) {
  // A count of 2 is a double click. Any other count, such as a triple click, is handled as a new
  // press and takes the capture again.
  if (clickCount == 2) {
    mCustomizer.LeftButtonDoubleClick(point, modifiers);
  } else {
    LeftButtonDownSelf(point, modifiers);
  }
}

void CustomView::LeftButtonUpSelf(Point point, KeyModifiers modifiers) {
  // The release is forwarded even without capture, for example after the capture was lost.
  if (HasMouseCapture()) {
    ReleaseMouse();
  }
  mCustomizer.LeftButtonUp(point, modifiers);
}

void CustomView::RightButtonDownSelf(Point point, KeyModifiers modifiers) {
  mCustomizer.RightButtonDown(point, modifiers);
}

void CustomView::RightButtonUpSelf(Point point, KeyModifiers modifiers) {
  mCustomizer.RightButtonUp(point, modifiers);
}

void CustomView::MouseMoveSelf(Point point, KeyModifiers modifiers) {
  mCustomizer.MouseMove(point, modifiers);
}

bool CustomView::SetCursorSelf(Point point, KeyModifiers modifiers) {
  return mCustomizer.SetCursor(point, modifiers);
}

void CustomView::MouseCaptureLostSelf() {
  mCustomizer.MouseCaptureLost();
}
