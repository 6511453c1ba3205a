/*
 * An editor bar for a range given by four values: start softness ≤ start threshold ≤ end
 * threshold, plus an end softness held as a distance back from the maximum, so its handle sits at
 * mMaximum - endSoftness. A press picks a handle through HitHandle, and Alt widens it to its
 * neighbours. Each mouse move recomputes the values from those saved at the press, stores them
 * only if they differ, and broadcasts a "changing" message; release broadcasts "changed" if
 * anything moved. Left and Right step the last grabbed handle and broadcast "changed" at once.
 * SetValues is ignored while mDragged is set.
 */
#include "Host/Toolkit/HSLRangeDefinitionControl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/KeyModifiers.h"
#include "Host/Toolkit/RangeBarScale.h"

// mMaximum is raised to at least minimum so that no clamp range below is inverted; the start
// values are the whole range with no softness.
HSLRangeDefinitionControl::HSLRangeDefinitionControl(const Rect& bounds, double minimum,
                                                     double maximum, Commander* commander)
    : SubView(commander), mMinimum(minimum), mMaximum(std::max(minimum, maximum)) {
  SetBounds(bounds);
  SetTakesFocusOnClick(true);
  mValues = Ordered({minimum, minimum, mMaximum, 0.0});
}

// Each value is clamped inside the bounds the previous one leaves, which restores the order
// whatever comes in. For example, with range 0..100 and input {50, 30, 200, 40}: start softness
// stays 50, start threshold is raised to 50, end threshold drops to 100, and end softness is
// clamped to [0, 0]. A non-finite value falls back to the nearest end.
HSLRangeDefinitionValues HSLRangeDefinitionControl::Ordered(HSLRangeDefinitionValues v) const {
  const auto finite = [](double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
  };
  v.startSoftness = std::clamp(finite(v.startSoftness, mMinimum), mMinimum, mMaximum);
  v.startThreshold = std::clamp(finite(v.startThreshold, mMinimum), v.startSoftness, mMaximum);
  v.endThreshold = std::clamp(finite(v.endThreshold, mMaximum), v.startThreshold, mMaximum);
  v.endSoftness = std::clamp(finite(v.endSoftness, 0.0), 0.0, mMaximum - v.endThreshold);
  v.cookie = mCookie;
  return v;
}

// Values pushed in during a drag or key step are dropped so they cannot overwrite the values being
// dragged. Only the four values are compared, so a cookie-only change causes no repaint.
void HSLRangeDefinitionControl::SetValues(const HSLRangeDefinitionValues& values) {
  if (mDragged) {
    return;
  }
  const HSLRangeDefinitionValues ordered = Ordered(values);
  if (ordered.startSoftness != mValues.startSoftness ||
      ordered.startThreshold != mValues.startThreshold ||
      ordered.endThreshold != mValues.endThreshold || ordered.endSoftness != mValues.endSoftness) {
    mValues = ordered;
    Invalidate();
  }
}

HSLRangeDefinitionValues HSLRangeDefinitionControl::GetValues() const {
  HSLRangeDefinitionValues values = mValues;
  values.cookie = mCookie;
  return values;
}

int HSLRangeDefinitionControl::ValueToLocal(double value) const {
  return RangeBarScale{mMinimum, mMaximum, GetLocalBounds().Width()}.ValueToX(value);
}

double HSLRangeDefinitionControl::LocalToValue(int x) const {
  return RangeBarScale{mMinimum, mMaximum, GetLocalBounds().Width()}.XToValue(x);
}

// Below the bar, the nearest of the four triangles within kHandleHitRadius pixels wins; on equal
// distance the earlier one in the list wins, because the test is strict. On the bar, a click
// between the two thresholds grabs both.
std::optional<HSLRangeDefinitionControl::Handle> HSLRangeDefinitionControl::HitHandle(
    Point point) const {
  if (point.y >= kBarHeight) {
    const std::pair<Handle, double> handles[] = {
        {Handle::kStartSoftness, mValues.startSoftness},
        {Handle::kStartThreshold, mValues.startThreshold},
        {Handle::kEndThreshold, mValues.endThreshold},
        {Handle::kEndSoftness, mMaximum - mValues.endSoftness}};
    std::optional<Handle> best;
    int bestDistance = kHandleHitRadius + 1;
    for (const auto& [handle, value] : handles) {
      const int distance = std::abs(ValueToLocal(value) - point.x);
      if (distance < bestDistance) {
        best = handle;
        bestDistance = distance;
      }
    }
    return best;
  }
  if (point.x >= ValueToLocal(mValues.startThreshold) &&
      point.x <= ValueToLocal(mValues.endThreshold)) {
    return Handle::kThresholds;
  }
  return std::nullopt;
}

// Softness pairs with its threshold on the same side, and the threshold pair grows to all four;
// combined handles come back unchanged.
HSLRangeDefinitionControl::Handle HSLRangeDefinitionControl::WithNeighbours(Handle handle) {
  switch (handle) {
    case Handle::kStartSoftness:
    case Handle::kStartThreshold:
      return Handle::kStartSoftnessAndThreshold;
    case Handle::kEndThreshold:
    case Handle::kEndSoftness:
      return Handle::kEndSoftnessAndThreshold;
    case Handle::kThresholds:
      return Handle::kAll;
    default:
      return handle;
  }
}

// One message type per handle, chosen by whether the gesture has finished.
template <typename Changing, typename Changed>
void HSLRangeDefinitionControl::Send(bool finished) const {
  const HSLRangeDefinitionValues v = GetValues();
  finished ? mStation.Broadcast(Changed(v)) : mStation.Broadcast(Changing(v));
}

void HSLRangeDefinitionControl::Report(bool finished) const {
  if (!mDragged) {
    return;
  }
  // Held until the broadcast returns.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  switch (*mDragged) {
    case Handle::kStartSoftness:
      return Send<HSLRangeDefinitionControlStartSoftnessChangingQuickMessage,
                  HSLRangeDefinitionControlStartSoftnessChangedQuickMessage>(finished);
    case Handle::kStartThreshold:
      return Send<HSLRangeDefinitionControlStartThresholdChangingQuickMessage,
                  HSLRangeDefinitionControlStartThresholdChangedQuickMessage>(finished);
    case Handle::kEndThreshold:
      return Send<HSLRangeDefinitionControlEndThresholdChangingQuickMessage,
                  HSLRangeDefinitionControlEndThresholdChangedQuickMessage>(finished);
    case Handle::kEndSoftness:
      return Send<HSLRangeDefinitionControlEndSoftnessChangingQuickMessage,
                  HSLRangeDefinitionControlEndSoftnessChangedQuickMessage>(finished);
    case Handle::kThresholds:
      return Send<HSLRangeDefinitionControlStartEndThresholdChangingQuickMessage,
                  HSLRangeDefinitionControlStartEndThresholdChangedQuickMessage>(finished);
    case Handle::kStartSoftnessAndThreshold:
      return Send<HSLRangeDefinitionControlStartSoftnessAndThresholdChangingQuickMessage,
                  HSLRangeDefinitionControlStartSoftnessAndThresholdChangedQuickMessage>(finished);
    case Handle::kEndSoftnessAndThreshold:
      return Send<HSLRangeDefinitionControlEndSoftnessAndThresholdChangingQuickMessage,
                  HSLRangeDefinitionControlEndSoftnessAndThresholdChangedQuickMessage>(finished);
    case Handle::kAll:
      return Send<HSLRangeDefinitionControlAllChangingQuickMessage,
                  HSLRangeDefinitionControlAllChangedQuickMessage>(finished);
  }
}

// mGrabValue and mGrabValues fix the drag's reference, so a move is always applied to the values
// at the press. Dragging past a limit and back therefore brings the handle back under the pointer
// instead of leaving it stuck at the limit.
void HSLRangeDefinitionControl::LeftButtonDownSelf(Point point, KeyModifiers modifiers) {
  if (!IsEnabledInTree() || GetLocalBounds().Width() < 2) {
    return;
  }
  mDragged = HitHandle(point);
  if (!mDragged) {
    return;
  }
  if (IsAltDown(modifiers)) {
    mDragged = WithNeighbours(*mDragged);
  }
  // Kept after release so the arrow keys step whatever was last grabbed, combined handles
  // included.
  mKeyHandle = mDragged;
  mGrabValue = LocalToValue(point.x);
  mGrabValues = mValues;
  mMoved = false;
  CaptureMouse();
}

// Each case clamps its move so the order holds. For kThresholds with grab values {10, 20, 60, 30}
// on a maximum of 100, the end softness handle sits at 70. A delta of -15 is clamped to [-10, 10],
// giving thresholds of 10 and 50. The combined cases clamp one shift for all their members, so the
// gaps between them are kept.
HSLRangeDefinitionValues HSLRangeDefinitionControl::Dragged(double delta) const {
  HSLRangeDefinitionValues v = mGrabValues;
  const double endSoftnessAt = mMaximum - v.endSoftness;
  switch (*mDragged) {
    case Handle::kStartSoftness:
      v.startSoftness = std::clamp(v.startSoftness + delta, mMinimum, v.startThreshold);
      break;
    case Handle::kStartThreshold:
      v.startThreshold = std::clamp(v.startThreshold + delta, v.startSoftness, v.endThreshold);
      break;
    case Handle::kEndThreshold:
      v.endThreshold = std::clamp(v.endThreshold + delta, v.startThreshold, endSoftnessAt);
      break;
    case Handle::kEndSoftness:
      // The end softness is moved as a handle position, then turned back into a distance from the
      // maximum.
      v.endSoftness = mMaximum - std::clamp(endSoftnessAt + delta, v.endThreshold, mMaximum);
      break;
    case Handle::kThresholds: {
      const double shift =
          std::clamp(delta, v.startSoftness - v.startThreshold, endSoftnessAt - v.endThreshold);
      v.startThreshold += shift;
      v.endThreshold += shift;
      break;
    }
    case Handle::kStartSoftnessAndThreshold: {
      const double shift =
          std::clamp(delta, mMinimum - v.startSoftness, v.endThreshold - v.startThreshold);
      v.startSoftness += shift;
      v.startThreshold += shift;
      break;
    }
    case Handle::kEndSoftnessAndThreshold: {
      const double shift =
          std::clamp(delta, v.startThreshold - v.endThreshold, mMaximum - endSoftnessAt);
      v.endThreshold += shift;
      v.endSoftness -= shift;
      break;
    }
    case Handle::kAll: {
      const double shift = std::clamp(delta, mMinimum - v.startSoftness, mMaximum - endSoftnessAt);
      v.startSoftness += shift;
      v.startThreshold += shift;
      v.endThreshold += shift;
      v.endSoftness -= shift;
      break;
    }
  }
  return v;
}

// Returns whether anything changed, so callers report only real changes.
bool HSLRangeDefinitionControl::Take(const HSLRangeDefinitionValues& v) {
  if (v.startSoftness == mValues.startSoftness && v.startThreshold == mValues.startThreshold &&
      v.endThreshold == mValues.endThreshold && v.endSoftness == mValues.endSoftness) {
    return false;
  }
  mValues = v;
  Invalidate();
  return true;
}

void HSLRangeDefinitionControl::MouseMoveSelf(Point point, KeyModifiers /*modifiers*/) {
  if (!mDragged) {
    return;
  }
  // mMoved is set only on a real change, so a press and release without motion broadcasts nothing.
  if (Take(Dragged(LocalToValue(point.x) - mGrabValue))) {
    mMoved = true;
    Report(false);
  }
}

void HSLRangeDefinitionControl::LeftButtonUpSelf(Point /*point*/, KeyModifiers /*modifiers*/) {
  if (!mDragged) {
    return;
  }
  ReleaseMouse();
  if (mMoved) {
    Report(true);
  }
  mDragged.reset();
  mMoved = false;
}

// Keys are ignored during a mouse drag. Shift steps by 10 value units instead of 1. mDragged is
// set only for the step so that Dragged and Report act on mKeyHandle, or on the start threshold if
// nothing has been grabbed yet.
bool HSLRangeDefinitionControl::KeyDownSelf(const KeyEvent& event) {
  if (mDragged || !IsEnabledInTree() ||
      (event.key != KeyCode::kLeft && event.key != KeyCode::kRight)) {
    return SubView::KeyDownSelf(event);
  }
  const double step =
      (IsShiftDown(event.modifiers) ? 10.0 : 1.0) * (event.key == KeyCode::kLeft ? -1.0 : 1.0);
  mDragged = mKeyHandle.value_or(Handle::kStartThreshold);
  mGrabValues = mValues;
  if (Take(Dragged(step))) {
    Report(true);
  }
  mDragged.reset();
  return true;
}

// An interrupted drag ends here without a "changed" message.
void HSLRangeDefinitionControl::HideSelf() {
  mDragged.reset();
  mMoved = false;
}

void HSLRangeDefinitionControl::PaintSelf(DC& dc) {
  const Rect local = GetLocalBounds();
  if (local.Width() < 2) {
    return;
  }
  // The band is a trapezoid: it is wide at the bar's bottom between the softness positions and
  // narrows near the top to the thresholds, and is drawn translucent over the background.
  const Rect bar = Rect::FromSize(0, 0, local.Width(), std::min(kBarHeight, local.Height()));
  dc.FillRect(bar, ColorManager::GetColor(kColor_EditBackground));
  const int inLeft = ValueToLocal(mValues.startThreshold);
  const int inRight = ValueToLocal(mValues.endThreshold);
  const int softLeft = ValueToLocal(mValues.startSoftness);
  const int softRight = ValueToLocal(mMaximum - mValues.endSoftness);
  const Color selected = ColorManager::GetColor(kColor_SliderFill);
  const std::vector<Point> band{{softLeft, bar.bottom - 1},
                                {inLeft, bar.top + 2},
                                {inRight, bar.top + 2},
                                {softRight, bar.bottom - 1}};
  dc.FillPolygon(band, selected.WithAlpha(160));
  dc.FrameRect(bar, ColorManager::GetColor(kColor_ControlBorder));
  const Color handle =
      ColorManager::GetColor(IsEnabledInTree() ? kColor_HotText : kColor_ControlTextDisabled);
  // One triangle per handle, hanging just below the bar where HitHandle looks for them.
  for (const int x : {softLeft, inLeft, inRight, softRight}) {
    const std::vector<Point> triangle{
        {x, kBarHeight}, {x - 4, kBarHeight + 8}, {x + 4, kBarHeight + 8}};
    dc.FillPolygon(triangle, handle);
  }
}
