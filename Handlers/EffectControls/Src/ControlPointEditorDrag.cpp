/*
 * Drives a graph gesture from its first movement past the threshold to the last Move before the
 * release. StartDrag chooses the kind: a divider range, a keyframe move through a
 * KeyframeMultiSelectionActor on the list's selection, a segment move on a private two-keyframe
 * selection, or a handle drag through a KeyframeHandleActor, sometimes after a live interpolation
 * toggle. Later Moves clamp the divider, move the handle by its offset from the press, or move the
 * points by total time and value deltas. With a modifier held, fine adjustment replaces pointer
 * tracking of the value with fixed steps from mOriginValue. The snapshot mStateBefore and the
 * actors are shared with Release and Cancel.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Handlers/EffectControls/Src/ControlPointEditor.h"
#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Host/Model/AudioFilterParamInfo.h"
#include "Host/Model/KeyframeHandleActor.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/KeyframeMultiSelectionActor.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Cursor.h"

namespace {

// Fine adjustment: Alt steps a whole step, Ctrl a tenth, both a hundredth.
std::optional<double> FineFactor(KeyModifiers modifiers) {
  // Both modifiers are checked first, so holding Ctrl and Alt gives a hundredth, not a tenth.
  const bool ctrl = IsCtrlDown(modifiers);
  const bool alt = IsAltDown(modifiers);
  if (ctrl && alt) {
    return 0.01;
  }
  if (ctrl) {
    return 0.1;
  }
  if (alt) {
    return 1.0;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ControlPointEditor::GetDividerFeedbackY() const {
  if (mSituation != ControlPointSituation::kDivider || !mDragging) {
    return std::nullopt;
  }
  return mDividerY;
}

void ControlPointEditor::Move(ControlPointEditorInput input) {
  if (!mParam || mContext.viewer == nullptr) {
    return;
  }
  if (!mDragging) {
    // Both axes must stay under the threshold: a press at (100, 50) moved to (102, 52) is still a
    // click, but (103, 50) starts a drag.
    if (std::abs(input.point.x - mPress.point.x) < kDragThreshold &&
        std::abs(input.point.y - mPress.point.y) < kDragThreshold) {
      return;
    }
    StartDrag(input);
    // StartDrag can refuse, for example with an empty selection, no keyframe on one side of a
    // segment, or an invalid handle. Each later Move then tries again, and each try drops any
    // queued toggle.
    if (!mDragging) {
      return;
    }
  }
  switch (mSituation) {
    case ControlPointSituation::kDivider:
      // Example: with a range of 120 to 300, a pointer at y 400 gives 300.
      mDividerY = std::clamp(input.point.y, mDividerLowest, mDividerHighest);
      break;
    case ControlPointSituation::kHandle:
      DragHandle(input);
      break;
    case ControlPointSituation::kKeyframe:
    case ControlPointSituation::kKeyframePen:
    case ControlPointSituation::kSegment:
    case ControlPointSituation::kSegmentPen:
      DragPoints(input);
      break;
  }
}

// --- Drag start ---

void ControlPointEditor::StartDrag(ControlPointEditorInput input) {
  // Ctrl is taken from the press, not from the current move.
  const bool ctrl = IsCtrlDown(mPress.modifiers);
  // A drag cancels any toggle queued for a click.
  mPendingToggle.reset();
  // The graph keeps its scale while the drag changes the curve, so the pointer's meaning holds.
  mContext.viewer->FreezeRanges(true);
  // Starting from the press point makes the first delta include the distance covered under the
  // threshold.
  mLastPoint = mPress.point;
  mVirtual = mPress.point;
  switch (mSituation) {
    case ControlPointSituation::kDivider: {
      ParameterControl& row = *mContext.row;
      mVelocityDivider = mContext.viewer != nullptr && mContext.viewer->IsVelocityGraph();
      const int bottom = row.GetBottom();
      // The value graph sits above the velocity graph with one pixel between. Example: bottom 400,
      // velocity height 60, value height 100 give a velocity top of 340 and a value top of 400 -
      // 60 - 1 - 100 = 239.
      mDividerTop = mVelocityDivider
                        ? bottom - row.GetVelocityGraphHeight()
                        : bottom - row.GetVelocityGraphHeight() - 1 - row.GetValueGraphHeight();
      mDividerLowest = mDividerTop + (mVelocityDivider ? row.GetVelocityGraphMinimumHeight()
                                                       : row.GetValueGraphMinimumHeight());
      // The max keeps the range non-empty when the view's bottom lies above the lowest place.
      mDividerHighest = std::max(mDividerLowest, mContext.viewBottom - 1);
      mDividerY = std::clamp(input.point.y, mDividerLowest, mDividerHighest);
      mDragging = true;
      return;
    }
    case ControlPointSituation::kKeyframe:
    case ControlPointSituation::kKeyframePen:
      // A Ctrl drag from a keyframe becomes a handle drag: the outgoing handle when a later
      // keyframe exists, else the incoming one. Keyframes added by this press skip it.
      if (ctrl && !mKeyframeAdded && ApplyLiveToggle(Toggle::kDragKeyframe, mHit.keyframeTime)) {
        const bool hasNext = mParam->GetKeyframes().FindAfter(mHit.keyframeTime).has_value();
        mSituation = ControlPointSituation::kHandle;
        mDragging =
            StartHandleDrag(mHit.keyframeTime, hasNext ? KeyframeSide::Out : KeyframeSide::In);
        return;
      }
      StartKeyframeDrag();
      return;
    case ControlPointSituation::kHandle: {
      // A handle drag always tries a toggle: Ctrl swaps Bezier and continuous, a plain drag turns
      // auto into continuous. The handle drag starts whatever the toggle returns.
      ApplyLiveToggle(ctrl && !mKeyframeAdded ? Toggle::kCtrlDragHandle : Toggle::kDragHandle,
                      mHit.keyframeTime);
      mDragging = StartHandleDrag(mHit.keyframeTime,
                                  mHit.incomingHandle ? KeyframeSide::In : KeyframeSide::Out);
      return;
    }
    case ControlPointSituation::kSegment:
    case ControlPointSituation::kSegmentPen:
      StartSegmentDrag();
      return;
  }
}

bool ControlPointEditor::ApplyLiveToggle(Toggle toggle, TickTime keyframeTime) {
  const std::optional<int> code = mContext.viewer->GetInterpolationAtTime(keyframeTime);
  if (!code) {
    return false;
  }
  const bool velocityGraph = mContext.viewer->IsVelocityGraph();
  const std::optional<int> next = ToggledCode(toggle, *code, velocityGraph);
  if (!next) {
    // Already continuous: a Ctrl-drag from the keyframe still takes its handle.
    return toggle == Toggle::kDragKeyframe && !velocityGraph;
  }
  // The snapshot is taken only once, before the first change, so Cancel and CommitHandleDrag
  // return to the state before the toggle.
  if (!mStateBefore) {
    mStateBefore = mParam->GetState();
  }
  ComponentParam::State state = mParam->GetState();
  const std::optional<std::size_t> index = state.keyframes.FindAt(keyframeTime);
  const std::optional<TemporalInterpolation> mode = TemporalInterpolationFromCode(*next);
  // With no keyframe at the time, no mode for the code, or a curve that refuses the mode, the
  // model is left as it was.
  if (!index || !mode ||
      state.keyframes.SetTemporalInterpolation(*index, *mode) != CurveStatus::Ok) {
    return false;
  }
  mParam->ApplyState(std::move(state));
  return true;
}

bool ControlPointEditor::StartHandleDrag(TickTime keyframeTime, KeyframeSide side) {
  // Reuses a snapshot taken by a live toggle, so the undo step covers the toggle as well.
  if (!mStateBefore) {
    mStateBefore = mParam->GetState();
  }
  mHandleActor = std::make_unique<KeyframeHandleActor>(mParam, keyframeTime, side,
                                                       mContext.viewer->IsVelocityGraph()
                                                           ? KeyframeHandleActor::Graph::Velocity
                                                           : KeyframeHandleActor::Graph::Value);
  // An invalid actor puts the snapshot back, which also undoes a live toggle applied just before.
  if (!mHandleActor->IsValid()) {
    mHandleActor.reset();
    if (mStateBefore) {
      mParam->ApplyState(*mStateBefore);
      mStateBefore.reset();
    }
    return false;
  }
  return true;
}

void ControlPointEditor::StartKeyframeDrag() {
  // With an empty selection no drag starts.
  if (mContext.selection->IsEmpty()) {
    return;
  }
  mActor = std::make_unique<KeyframeMultiSelectionActor>(mContext.sequence, mContext.selection);
  // A gain graph's actor works in decibels, matching the deltas from ValueDeltaAt and
  // FineAdjustedDelta.
  mActor->SetScaleDB(mContext.viewer->IsAudioGain());
  if (const std::optional<std::size_t> index = mParam->GetKeyframes().FindAt(mHit.keyframeTime)) {
    // Fine steps count from this value; it is 0 when the keyframe is not found or its value is not
    // scalar.
    mOriginValue = AsScalar(mParam->GetKeyframes().At(*index).value).value_or(0.0);
  }
  // Point and time-remapping graphs keep the cursor visible, and DragPoints gives them no fine
  // adjustment.
  if (!mContext.viewer->IsPointOrTimeRemapping()) {
    mCursorHidden = true;
    HideCursor();
  }
  mDragging = true;
}

void ControlPointEditor::StartSegmentDrag() {
  const KeyframeCurve& curve = mParam->GetKeyframes();
  const TickTime time = mContext.viewer->SequenceToClip(mHit.time);
  // A segment needs a keyframe at or before the hit and one strictly after it; a press outside the
  // first and last keyframes starts no drag.
  const std::optional<std::size_t> before = curve.FindAtOrBefore(time);
  const std::optional<std::size_t> after = curve.FindAfter(time);
  if (!before || !after) {
    return;
  }
  // A private selection of the two ends moves the segment without changing the list's selection.
  mSegmentSelection = std::make_shared<KeyframeMultiSelection>(mContext.sequence);
  for (const std::size_t index : {*before, *after}) {
    mSegmentSelection->AddItem(mContext.viewer->GetTrackItem(), mContext.row->GetComponent(),
                               mParam, curve.At(index).time);
  }
  mOriginValue = AsScalar(curve.At(*before).value).value_or(0.0);
  mActor = std::make_unique<KeyframeMultiSelectionActor>(mContext.sequence, mSegmentSelection);
  mActor->SetScaleDB(mContext.viewer->IsAudioGain());
  if (!mContext.viewer->IsPointOrTimeRemapping()) {
    mCursorHidden = true;
    HideCursor();
  }
  mDragging = true;
}

// --- Drags ---

void ControlPointEditor::DragPoints(ControlPointEditorInput input) {
  ControlPointViewer& viewer = *mContext.viewer;
  // The cursor is hidden and does not move on screen: the pointer's own deltas drive a virtual
  // one, held within kVirtualOvershoot of the graph.
  const Point delta = input.point - mLastPoint;
  // Only the x of the virtual pointer is left unclamped. Example: with a graph top of 50, y can go
  // up to -50.
  mLastPoint = input.point;
  const Rect graph = viewer.GetGraphRect();
  mVirtual.x += delta.x;
  mVirtual.y = std::clamp(mVirtual.y + delta.y, graph.top - kVirtualOvershoot,
                          graph.bottom + kVirtualOvershoot);
  const bool segment = mSituation == ControlPointSituation::kSegment ||
                       mSituation == ControlPointSituation::kSegmentPen;
  const std::optional<double> fine =
      viewer.IsPointOrTimeRemapping() ? std::nullopt : FineFactor(input.modifiers);
  if (fine) {
    if (delta.y != 0 && !viewer.IsVelocityGraph()) {
      // Screen up means larger values unless the graph is inverted.
      const bool up = (delta.y < 0) != viewer.IsInverted();
      // A fine step changes only the value; the time delta keeps its last value.
      mValueDelta = FineAdjustedDelta(up, *fine);
    }
  } else {
    // Segments move in value only, so their time delta stays 0.
    if (!segment) {
      mTimeDelta = SubtractTimes(viewer.SequenceToClip(viewer.XToTime(mVirtual.x)),
                                 viewer.SequenceToClip(mPressTime));
    }
    // Velocity and remapping graphs move in time only.
    if (!viewer.IsVelocityGraph() && !viewer.IsPointOrTimeRemapping()) {
      mValueDelta = ValueDeltaAt(mVirtual.y);
    }
  }
  if (mActor) {
    // The actor gets total deltas from the start of the drag, not increments.
    mActor->MoveSelectionTo(mTimeDelta, mValueDelta);
  }
}

double ControlPointEditor::ValueDeltaAt(int y) const {
  const ControlPointViewer& viewer = *mContext.viewer;
  const double value = viewer.YToGraphValue(y);
  if (viewer.IsAudioGain()) {
    // The move actor takes a gain's delta in decibels.
    return AudioFilterParamInfo::GainToDecibels(value) -
           AudioFilterParamInfo::GainToDecibels(mPressValue);
  }
  return value - mPressValue;
}

double ControlPointEditor::FineAdjustedDelta(bool up, double factor) const {
  const ComponentParam& param = *mParam;
  const double sign = up ? 1.0 : -1.0;
  // Alt steps 1 dB, Ctrl 0.1 dB, both 0.01 dB.
  if (mContext.viewer->IsAudioGain()) {
    // Gains are shown in decibels: the step is a decibel.
    return mValueDelta + sign * factor;
  }
  const double minimum = param.GetMinimum();
  const double maximum = param.GetMaximum();
  const double value = std::clamp(mOriginValue + mValueDelta, minimum, maximum);
  const double step = param.GetStep() * factor;
  if (!param.IsExponential()) {
    // Example: origin 50, delta 2, step 1 and Ctrl up give 52 + 0.1 = 52.1, so the delta becomes
    // 2.1.
    return std::clamp(value + sign * step, minimum, maximum) - mOriginValue;
  }
  // A power-curve slider steps on its normalised scale; an empty range has no scale to step on.
  const double range = maximum - minimum;
  // A range that is not positive or not finite leaves the delta unchanged.
  if (!(range > 0.0) || !std::isfinite(range)) {
    return mValueDelta;
  }
  const double exponent = param.GetExponent();
  // Example: minimum 0, maximum 100, exponent 2 and value 25 give t = 0.5. An Alt step up gives t
  // = 0.6, and 0.6 squared times 100 is 36, so the delta is 36 minus the origin.
  double t = std::pow((value - minimum) / range, 1.0 / exponent);
  // The lower bound of 1e-6 keeps t above zero.
  t = std::clamp(t + sign * step * 0.1, 1e-6, 1.0);
  const double next = std::pow(t, exponent) * range + minimum;
  return std::isfinite(next) ? next - mOriginValue : mValueDelta;
}

void ControlPointEditor::DragHandle(ControlPointEditorInput input) {
  if (!mHandleActor) {
    return;
  }
  ControlPointViewer& viewer = *mContext.viewer;
  // Handle drags follow the real pointer, with no virtual pointer and no fine steps; both deltas
  // count from the press.
  const TickTime timeDelta = SubtractTimes(viewer.SequenceToClip(viewer.XToTime(input.point.x)),
                                           viewer.SequenceToClip(mPressTime));
  // On the velocity graph the y scale is the model's velocity (value units per second) already.
  const double valueDelta = viewer.YToGraphValue(input.point.y) - mPressValue;
  mHandleActor->MoveTo(timeDelta, valueDelta);
}

void ControlPointEditor::FinishDivider(int y) {
  ParameterControl& row = *mContext.row;
  const int limited = std::clamp(y, mDividerLowest, mDividerHighest);
  const int minimum =
      mVelocityDivider ? row.GetVelocityGraphMinimumHeight() : row.GetValueGraphMinimumHeight();
  // Example: a top of 239 and y 300 give 61, raised to the graph's minimum height if that is
  // larger.
  const int height = std::max(limited - mDividerTop, minimum);
  const int current = mVelocityDivider ? row.GetVelocityGraphHeight() : row.GetValueGraphHeight();
  // An unchanged height skips the relayout.
  if (height == current) {
    return;
  }
  if (mVelocityDivider) {
    row.SetVelocityGraphHeight(height);
  } else {
    row.SetValueGraphHeight(height);
  }
  // Tells the row its layout changed so the new graph height takes effect.
  row.OnDisclosureStateChanged();
}
