/*
 * Drives the colour-centre picker. A press on a part captures the mouse. Motion past the drag
 * threshold samples the window under the pointer; the first sample enters eyedropper mode and
 * sends the start message, and each later sample that differs is reported as changing. Release
 * goes through EndPick(true), which reports the finished pick, and a release without a drag on the
 * swatch is a click. Escape, a lost capture or hiding goes through EndPick(false). Broadcasts
 * happen while a keep-alive handle is held, and IsDestroyed or mPressed is checked afterwards
 * where the code goes on.
 */
#include "Host/Toolkit/ColorCenterPickerControl.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Events.h"
#include "Host/Toolkit/PixelSampler.h"
#include "Host/Toolkit/ViewHost.h"

ColorCenterPickerControl::ColorCenterPickerControl(const Rect& bounds, Commander* commander)
    : SubView(commander) {
  SetBounds(bounds);
  SetTakesFocusOnClick(true);
}

void ColorCenterPickerControl::SetColor(Color color) {
  if (color != mColor) {
    mColor = color;
    Invalidate();
  }
}

Rect ColorCenterPickerControl::PartRect(Part part) const {
  const Rect local = GetLocalBounds();
  // Layout from the left: swatch, gap, plus, gap, minus. Example: width 152 gives the swatch
  // 0..100, plus 104..126 and minus 130..152.
  const int droppers = 2 * kDropperWidth + 2 * kGap;
  const int swatchWidth = std::max(0, local.Width() - droppers);
  switch (part) {
    case Part::kCenter:
      return Rect::FromSize(0, 0, swatchWidth, local.Height());
    case Part::kPlus:
      return Rect::FromSize(swatchWidth + kGap, 0, kDropperWidth, local.Height());
    case Part::kMinus:
      return Rect::FromSize(swatchWidth + 2 * kGap + kDropperWidth, 0, kDropperWidth,
                            local.Height());
  }
  return {};
}

std::optional<ColorCenterPickerControl::Part> ColorCenterPickerControl::PartAt(Point point) const {
  // Parts are tested in this order, and the first one containing the point wins.
  for (const Part part : {Part::kCenter, Part::kPlus, Part::kMinus}) {
    if (PartRect(part).Contains(point)) {
      return part;
    }
  }
  return std::nullopt;
}

std::optional<Color> ColorCenterPickerControl::Sample(Point point) const {
  const ViewHost* host = GetHost();
  if (host == nullptr) {
    return std::nullopt;
  }
  return PixelSampler::SampleWindow(*host, LocalToWindow(point));
}

void ColorCenterPickerControl::Broadcast(const Message& message) const {
  mStation.Broadcast(message);
}

void ColorCenterPickerControl::Report(Color color, bool finished) const {
  const ColorCenterPick pick{color, mCookie};
  // mPressed must be set; every caller checks it first.
  switch (*mPressed) {
    case Part::kCenter:
      return finished ? Broadcast(ColorCenterPickerControlCenterChangedMessage(pick))
                      : Broadcast(ColorCenterPickerControlCenterChangingMessage(pick));
    case Part::kPlus:
      return finished ? Broadcast(ColorCenterPickerControlPlusChangedMessage(pick))
                      : Broadcast(ColorCenterPickerControlPlusChangingMessage(pick));
    case Part::kMinus:
      return finished ? Broadcast(ColorCenterPickerControlMinusChangedMessage(pick))
                      : Broadcast(ColorCenterPickerControlMinusChangingMessage(pick));
  }
}

void ColorCenterPickerControl::LeftButtonDownSelf(Point point, KeyModifiers /*modifiers*/) {
  // A second press while one is held is ignored.
  if (!IsEnabledInTree() || mPressed) {
    return;
  }
  mPressed = PartAt(point);
  if (!mPressed) {
    return;
  }
  mPressPoint = point;
  mDragging = false;
  mPicking = false;
  CaptureMouse();
}

void ColorCenterPickerControl::MouseMoveSelf(Point point, KeyModifiers /*modifiers*/) {
  if (!mPressed) {
    return;
  }
  // The press stays below the threshold while both axes have moved less than kDragThreshold. Once
  // past it, mDragging stays set until the pick ends.
  if (!mDragging && std::abs(point.x - mPressPoint.x) < kDragThreshold &&
      std::abs(point.y - mPressPoint.y) < kDragThreshold) {
    return;
  }
  mDragging = true;
  const std::optional<Color> sample = Sample(point);
  // Off the picture nothing is reported, but the press already counts as a drag, so the release
  // will not be a click.
  if (!sample) {
    return;
  }
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  const bool first = !mPicking;
  if (first) {
    mPicking = true;
    SetCurrentCursor(Cursor::kEyedropper);
    Broadcast(ColorCenterPickerSwatchStartEyedropperModeMessage({mColor, mCookie}));
    // The broadcast can lead to this control being destroyed or the press ending, so the rest is
    // skipped then.
    if (IsDestroyed() || !mPressed) {
      return;
    }
  } else if (*sample == mPicked) {
    return;
  }
  mPicked = *sample;
  if (*mPressed == Part::kCenter) {
    // The swatch follows the pick live only when the swatch itself was pressed.
    SetColor(mPicked);
  }
  Report(mPicked, false);
}

void ColorCenterPickerControl::LeftButtonUpSelf(Point /*point*/, KeyModifiers /*modifiers*/) {
  if (!mPressed) {
    return;
  }
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  // These are read before EndPick, because EndPick resets them.
  const Part pressed = *mPressed;
  const bool clicked = !mDragging;
  EndPick(true);
  if (clicked && pressed == Part::kCenter && !IsDestroyed()) {
    // The colour sent is mColor as it stands after the pick has ended.
    Broadcast(ColorCenterPickerSwatchClickedMessage({mColor, mCookie}));
  }
}

void ColorCenterPickerControl::EndPick(bool finished) {
  if (!mPressed) {
    return;
  }
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  const bool picking = mPicking;
  // Only a pick that actually sampled a colour reports a finished change. A press that never
  // sampled reports nothing.
  if (finished && picking) {
    Report(mPicked, true);
  }
  // The state is reset before the capture is released and before the end broadcast, so re-entry
  // through either sees no press.
  mPressed.reset();
  mDragging = false;
  mPicking = false;
  if (HasMouseCapture()) {
    ReleaseMouse();
  }
  // The cursor is restored and the end message sent only if eyedropper mode had started.
  if (picking) {
    SetCurrentCursor(Cursor::kOSArrow);
    Broadcast(ColorCenterPickerSwatchEndEyedropperModeMessage({mColor, mCookie}));
  }
}

bool ColorCenterPickerControl::KeyDownSelf(const KeyEvent& event) {
  // Escape is consumed only while a part is pressed; otherwise the key goes to the base class.
  if (mPressed && event.key == KeyCode::kEscape) {
    EndPick(false);
    return true;
  }
  return SubView::KeyDownSelf(event);
}

void ColorCenterPickerControl::MouseCaptureLostSelf() {
  EndPick(false);
}

void ColorCenterPickerControl::HideSelf() {
  EndPick(false);
}

void ColorCenterPickerControl::PaintSelf(DC& dc) {
  const Color border = ColorManager::GetColor(kColor_ControlBorder);
  const Rect swatch = PartRect(Part::kCenter);
  // A swatch of 2 pixels or less is not drawn.
  if (swatch.Width() > 2) {
    dc.FillRect(swatch, mColor);
    dc.FrameRect(swatch, border);
  }
  const Color glyph =
      ColorManager::GetColor(IsEnabledInTree() ? kColor_HotText : kColor_ControlTextDisabled);
  for (const Part part : {Part::kPlus, Part::kMinus}) {
    const Rect r = PartRect(part);
    const bool pressed = mPressed == part;
    // A dropper shows the slider fill while it is the pressed part.
    dc.FillRect(r, ColorManager::GetColor(pressed ? kColor_SliderFill : kColor_EditBackground));
    dc.FrameRect(r, border);
    // The dropper: a slanted stem with its bulb at the top right.
    const Point tip{r.left + 4, r.bottom - 4};
    // With the 22-pixel dropper width, the bulb sits 12 pixels from the left, just above the
    // vertical middle.
    const Point bulb{r.left + r.Width() / 2 + 1, r.top + r.Height() / 2 - 1};
    dc.DrawLine(tip, bulb, glyph, 2);
    dc.DrawCircleFill(bulb, 2, glyph);
    // Its sign at the top right.
    const Point sign{r.right - 6, r.top + 6};
    // The minus sign is a 6-pixel horizontal stroke; the plus adds a vertical one of the same
    // length.
    dc.DrawLine({sign.x - 3, sign.y}, {sign.x + 3, sign.y}, glyph);
    if (part == Part::kPlus) {
      dc.DrawLine({sign.x, sign.y - 3}, {sign.x, sign.y + 3}, glyph);
    }
  }
}
