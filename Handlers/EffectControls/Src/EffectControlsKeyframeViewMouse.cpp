/*
 * Routes mouse and key input for the keyframe view through one gesture state held in mGesture. A
 * press, accepted only when idle, chooses the gesture in priority order: the left separator strip,
 * a transition row, an intro/outro handle, a graph, a keyframe, and then a marquee for left
 * presses or the area menu for right presses. Moves dispatch on mGesture, a release goes through
 * FinishGesture to apply the result, and Escape or a lost capture goes through CancelGesture to
 * undo it. Both finish and cancel end in ResetGestureState. Keyframe drags and arrow-key nudges
 * move the selection through a KeyframeMultiSelectionActor, which is committed or rolled back at
 * the end.
 */
#include <algorithm>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/ControlPointEditor.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/IntroOutroActions.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/KeyframeMultiSelectionActor.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/PersistentToolTip.h"
#include "Host/Toolkit/RepeatTimer.h"

// --- Press ---

void EffectControlsKeyframeView::LeftButtonDownSelf(Point point, KeyModifiers modifiers) {
  if (mGesture != Gesture::kIdle) {
    return;
  }
  // The separator grab is checked before transition rows and every other target.
  if (point.x < kSeparatorGrabWidth) {
    mGesture = Gesture::kSeparator;
    CaptureMouse();
    return;
  }
  if (PressTransitionRow(point, modifiers)) {
    return;
  }
  PressAt(point, modifiers, MouseButton::kLeft);
}

void EffectControlsKeyframeView::RightButtonDownSelf(Point point, KeyModifiers modifiers) {
  if (mGesture != Gesture::kIdle) {
    return;
  }
  PressAt(point, modifiers, MouseButton::kRight);
}

void EffectControlsKeyframeView::PressAt(Point point, KeyModifiers modifiers, MouseButton button) {
  const auto list = mList.lock();
  const auto selection = GetSelection();
  // Without a list, a timeline or a selection, the press does nothing at all, not even taking
  // target status.
  if (!list || !mTimeline || !selection) {
    return;
  }
  const std::vector<Section> sections = CollectSections(false);
  // The transition's own area takes presses in a transition's view; none is drawn here.
  if (sections.empty() || list->GetTargetKind() == EffectControlsListView::kTargetTransition) {
    return;
  }
  if (!IsTarget()) {
    BecomeTarget();
  }
  // mGesture is still idle here, so this reset also drops any old selection snapshot before the
  // new one is taken.
  ResetGestureState();
  mPressPoint = point;
  mPressModifiers = modifiers;
  // CancelGesture copies this snapshot back to undo the selection changes made by the press.
  mSelectionAtPress = selection->Clone();
  if (button == MouseButton::kLeft) {
    // Only left presses capture the mouse, and intro/outro handles are checked before any row.
    CaptureMouse();
    if (const IntroOutroHit hit = HitIntroOutro(point); hit != IntroOutroHit::kNone) {
      StartIntroOutro(hit, point);
      return;
    }
  }
  for (const Section& section : sections) {
    for (const Track& track : section.tracks) {
      if (!IsKeyframeTrack(track)) {
        continue;
      }
      // inStrip is the press's offset below the row top; the keyframe strip covers offsets 0 to
      // kKeyframeStripHeight-1.
      const int inStrip = point.y - track.row->GetTop();
      // Graphs are tried before the strip for each track, and only for left presses. The first
      // track that takes the press, in section order, ends the search.
      if (button == MouseButton::kLeft && PressGraph(track, point, modifiers)) {
        return;
      }
      if (inStrip >= 0 && inStrip < ParameterControl::kKeyframeStripHeight &&
          PressKeyframe(track, point, modifiers, button)) {
        return;
      }
    }
  }
  if (button == MouseButton::kRight) {
    ShowMenu(kAreaMenu, point);
    return;
  }
  StartMarquee(point, modifiers);
}

bool EffectControlsKeyframeView::PressKeyframe(const Track& track, Point point,
                                               KeyModifiers modifiers, MouseButton button) {
  ParameterControl& row = *track.param;
  TickTime hitTime = 0;
  // hitTime comes back in sequence time and is converted to clip time, which is the time the
  // selection is keyed by.
  if (!row.HitKeyframe(point, GetVisibleStartTime(), mTimeline->GetPixelFrameRate(), hitTime)) {
    return false;
  }
  const auto selection = GetSelection();
  const TickTime clipTime = row.SequenceTimeToClipTime(SequenceTime(hitTime)).Ticks();
  const bool selected = selection->Contains(row.GetParam().get(), clipTime);
  // A selected keyframe with Shift or Ctrl is removed. An unselected keyframe replaces the
  // selection on a right press or without a modifier, and is added to it otherwise. A selected
  // keyframe without a modifier keeps the rest of the selection, so a multi-selection can be
  // dragged together.
  const bool modifier = IsShiftDown(modifiers) || IsCtrlDown(modifiers);
  if (selected && modifier) {
    selection->RemoveItem(row.GetParam().get(), clipTime);
  } else {
    if (!selected && (button == MouseButton::kRight || !modifier)) {
      selection->Clear();
    }
    selection->AddItem(row.GetTrackItem(), row.GetComponent(), row.GetParam(), clipTime);
  }
  // A right press shows the spatial menu if any selected keyframe is spatial, and never starts a
  // drag.
  if (button == MouseButton::kRight) {
    Redraw();
    ShowMenu(selection->HasSpatialKeyframe() ? kSpatialKeyframeMenu : kKeyframeMenu, point);
    return true;
  }
  // In a read-only view the selection still changes, but no drag begins. mAnchorTime is the hit
  // keyframe's sequence time, and every drag step measures from it.
  if (!IsReadOnly()) {
    mGesture = Gesture::kKeyframeDrag;
    mPressedRow = track.row;
    mAnchorTime = hitTime;
    mLastDragX = point.x;
    if (IsSnapFlagSet(kSnapKeyframes)) {
      RebuildSnapSet();
    }
  }
  Invalidate();
  return true;
}

void EffectControlsKeyframeView::ShowMenu(const char* menu, Point point) {
  TrackPopupMenu(menu, point);
}

// --- Moves ---

void EffectControlsKeyframeView::MouseMoveSelf(Point point, KeyModifiers modifiers) {
  switch (mGesture) {
    case Gesture::kSeparator:
      ReportSeparator(point);
      return;
    case Gesture::kKeyframeDrag:
      DragKeyframes(point, modifiers);
      return;
    case Gesture::kMarquee:
      UpdateMarquee(point);
      return;
    case Gesture::kIntro:
    case Gesture::kOutro:
      DragIntroOutro(point);
      return;
    case Gesture::kTransition:
      DragTransitionRow(point, modifiers);
      return;
    case Gesture::kGraphEdit:
      DragGraph(point, modifiers);
      return;
    case Gesture::kIdle:
      break;
  }
}

void EffectControlsKeyframeView::DragKeyframes(Point point, KeyModifiers /*modifiers*/) {
  const auto list = mList.lock();
  const auto selection = GetSelection();
  const auto* row = dynamic_cast<const ParameterControl*>(mPressedRow.get());
  // Repeated moves at the same x are dropped, so redundant events do not rebuild the move.
  if (!list || !selection || selection->IsEmpty() || IsReadOnly() || row == nullptr ||
      point.x == mLastDragX) {
    return;
  }
  mLastDragX = point.x;
  AutoScrollHorizontally(point);
  const Rect bounds = GetLocalBounds();
  const TickTime pointerTime = XToTime(point.x);
  std::optional<TickTime> snapped;
  if (IsSnapFlagSet(kSnapKeyframes)) {
    // The tolerance is converted from pixels to ticks with the pixel span. For example, 5 pixels
    // at 100 ticks per pixel snaps within 500 ticks.
    snapped = mSnapSet.Snap(pointerTime, kSnapTolerancePixels * GetPixelSpan());
  }
  // The unsnapped time comes from the clamped x, so dragging past either edge stops at the visible
  // range edge while autoscroll shifts that range.
  const int x = std::clamp(snapped ? TimeToX(*snapped) : point.x, 0, bounds.right);
  mGuideSnapped = snapped.has_value();
  mGuideX = x;
  const TickTime newTime =
      snapped ? *snapped
              : AddTimes(GetVisibleStartTime(), static_cast<TickTime>(x) * GetPixelSpan());
  AnnounceDragTime(newTime);
  // The total from the press: a move held back at a clip edge does not drift afterwards.
  const TickTime delta =
      SubtractTimes(row->SequenceTimeToClipTime(SequenceTime(newTime)).Ticks(),
                    row->SequenceTimeToClipTime(SequenceTime(mAnchorTime)).Ticks());
  // The actor is created at the first real move, so a press with no movement commits nothing on
  // release.
  if (!mActor) {
    mActor = std::make_unique<KeyframeMultiSelectionActor>(list->GetSequence(), selection);
  }
  mActor->MoveSelectionTo(delta);
  mMoved = true;
  Redraw();
}

void EffectControlsKeyframeView::AutoScrollHorizontally(Point point) {
  const auto list = mList.lock();
  const int right = GetLocalBounds().right;
  int beyond = 0;
  // beyond is negative past the left margin and positive past the right margin. For example, with
  // right 500, a margin of 20 and x 510, it is 30 pixels, sent as 30 times the pixel span.
  if (point.x < kAutoScrollMargin) {
    beyond = point.x - kAutoScrollMargin;
  } else if (point.x > right - kAutoScrollMargin) {
    beyond = point.x - (right - kAutoScrollMargin);
  }
  if (beyond != 0 && list) {
    BroadcastMessage(list->GetKeyframeViewStation(),
                     EffectControlsAutoScrollMessage(beyond * GetPixelSpan()));
  }
}

// --- Release and cancel ---

void EffectControlsKeyframeView::LeftButtonUpSelf(Point point, KeyModifiers modifiers) {
  FinishGesture(point, modifiers);
}

void EffectControlsKeyframeView::FinishGesture(Point point, KeyModifiers modifiers) {
  // mGesture is set idle first, so the closing ResetGestureState also drops the selection
  // snapshot.
  const Gesture gesture = mGesture;
  mGesture = Gesture::kIdle;
  if (HasMouseCapture()) {
    ReleaseMouse();
  }
  switch (gesture) {
    case Gesture::kSeparator:
      // The report moves this view: the last one comes from the release point.
      ReportSeparator(point);
      break;
    case Gesture::kKeyframeDrag:
      // The move is committed only if a step actually moved, and the actor is discarded either
      // way.
      if (mActor && mMoved && !IsReadOnly()) {
        mActor->CommitMoveSelection();
      }
      mActor.reset();
      if (mMoved) {
        AnnounceDragTime(std::nullopt);
      }
      break;
    case Gesture::kMarquee:
      break;
    case Gesture::kGraphEdit:
      ReleaseGraph(point, modifiers);
      break;
    case Gesture::kIntro:
    case Gesture::kOutro:
      // The dragged duration is applied only here on release, and only when the view still has a
      // clip.
      if (const TrackItemRef clip = GetClip()) {
        if (gesture == Gesture::kIntro) {
          IntroOutroActions::SetIntroDuration(clip, mDraggedDuration);
        } else {
          IntroOutroActions::SetOutroDuration(clip, mDraggedDuration);
        }
      }
      break;
    case Gesture::kTransition:
      ReleaseTransitionRow(point, modifiers);
      break;
    case Gesture::kIdle:
      break;
  }
  ResetGestureState();
  Invalidate();
}

void EffectControlsKeyframeView::CancelGesture() {
  const Gesture gesture = mGesture;
  if (gesture == Gesture::kIdle) {
    return;
  }
  mGesture = Gesture::kIdle;
  if (HasMouseCapture()) {
    ReleaseMouse();
  }
  if (gesture == Gesture::kTransition) {
    CancelTransitionRowDrag();
  }
  if (gesture == Gesture::kGraphEdit) {
    CancelGraph();
  }
  if (gesture == Gesture::kKeyframeDrag) {
    if (mActor) {
      mActor->RollbackMoveSelection();
    }
    mActor.reset();
    if (mMoved) {
      AnnounceDragTime(std::nullopt);
    }
  }
  // The selection goes back to what it was before the press.
  if (gesture != Gesture::kSeparator && gesture != Gesture::kTransition && mSelectionAtPress) {
    if (const auto selection = GetSelection()) {
      *selection = *mSelectionAtPress;
    }
  }
  ResetGestureState();
  Invalidate();
}

void EffectControlsKeyframeView::MouseCaptureLostSelf() {
  CancelGesture();
}

void EffectControlsKeyframeView::ResetGestureState() {
  mGraphEditor.reset();
  mPressedRow.reset();
  mActor.reset();
  mMoved = false;
  mGuideSnapped = false;
  mToolTip.reset();
  // The view stops listening to the repeat timer so that ticks after the gesture are not handled.
  if (mListeningToRepeat) {
    RemoveListener(RepeatTimer::Instance().GetStation(), *this);
    mListeningToRepeat = false;
  }
  // A snapshot is kept while a gesture is still set and dropped once idle.
  if (mGesture == Gesture::kIdle) {
    mSelectionAtPress.reset();
  }
}

// --- Hover, pan and keys ---

bool EffectControlsKeyframeView::SetCursorSelf(Point point, KeyModifiers modifiers) {
  // Cursor priority follows the press order: separator, marquee, transition row, graph,
  // intro/outro, and then the tool's zoom-out or pointer.
  if (mGesture == Gesture::kSeparator || point.x < kSeparatorGrabWidth) {
    SetCurrentCursor(Cursor::kSplitterHorizontal);
    return true;
  }
  if (mGesture == Gesture::kMarquee) {
    SetCurrentCursor(Cursor::kPrecisePath);
    return true;
  }
  if ((mGesture == Gesture::kIdle || mGesture == Gesture::kTransition) &&
      SetTransitionRowCursor(point)) {
    return true;
  }
  if (SetGraphCursor(point)) {
    return true;
  }
  if (mGesture == Gesture::kIntro || mGesture == Gesture::kOutro ||
      HitIntroOutro(point) != IntroOutroHit::kNone) {
    mTool.SetCursor(KeyframeViewTool::kSituationIntroOutro);
    return true;
  }
  mTool.SetCursor(mTool.GetEffectiveTool(modifiers) == KeyframeViewTool::kSituationZoomOut
                      ? KeyframeViewTool::kSituationZoomOut
                      : KeyframeViewTool::kSituationPointer);
  return true;
}

bool EffectControlsKeyframeView::MousePanSelf(const PanEvent& /*event*/) {
  // The panel view scrolls its ruler for a pan over any of its children.
  return false;
}

bool EffectControlsKeyframeView::KeyDownSelf(const KeyEvent& event) {
  if (event.key == KeyCode::kEscape && mGesture != Gesture::kIdle) {
    CancelGesture();
    return true;
  }
  // Arrow keys nudge only when idle with a selection in an editable view: one frame, or
  // kLargeNudgeFrames with Shift.
  if ((event.key == KeyCode::kLeft || event.key == KeyCode::kRight) && mGesture == Gesture::kIdle &&
      GetSelectedKeyframeCount() > 0 && !IsReadOnly()) {
    const int frames = IsShiftDown(event.modifiers) ? kLargeNudgeFrames : 1;
    NudgeSelection(event.key == KeyCode::kLeft ? -frames : frames);
    return true;
  }
  return SubView::KeyDownSelf(event);
}

void EffectControlsKeyframeView::NudgeSelection(int frames) {
  const auto list = mList.lock();
  const auto selection = GetSelection();
  if (!list || !list->GetSequence() || !selection || selection->IsEmpty() || IsReadOnly()) {
    return;
  }
  // frame is one video frame in ticks, so frames of -1 moves the selection back exactly one frame.
  const TickTime frame = list->GetSequence()->GetVideoFrameRate().GetTicksPerFrame();
  KeyframeMultiSelectionActor actor(list->GetSequence(), selection);
  // The move is committed only if MoveSelectionTo succeeds and the actor reports a change.
  if (actor.MoveSelectionTo(static_cast<TickTime>(frames) * frame) && actor.HasMoved()) {
    actor.CommitMoveSelection();
  }
  Invalidate();
}
