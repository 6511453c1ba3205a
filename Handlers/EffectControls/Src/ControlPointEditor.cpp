/*
 * Handles the press and the end of a graph gesture; Move, in the drag file, turns a press into a
 * drag. The constructor records the press as a time and a graph value and decides what a click
 * does. Ctrl on the curve adds a keyframe at once. A press on a keyframe selects it or, with Ctrl,
 * queues a keyframe toggle, and Ctrl on a handle queues a handle toggle. Release after a click
 * applies the queued toggle. After a drag it commits the move actor, makes the handle's one undo
 * step or sets the divider height. Cancel and the destructor restore the cursor and unfreeze the
 * graph ranges.
 */
#include "Handlers/EffectControls/Src/ControlPointEditor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/KeyframeHandleActor.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/KeyframeMultiSelectionActor.h"
#include "Host/Model/ParamStatesAction.h"
#include "Host/Model/Project.h"
#include "Host/Model/Sequence.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Cursor.h"

ControlPointEditor::ControlPointEditor(ControlPointEditorContext context,
                                       ControlPointSituation situation, const ControlPointHit& hit,
                                       ControlPointEditorInput press)
    : mContext(std::move(context)), mSituation(situation), mHit(hit), mPress(press) {
  // The press becomes a sequence time and a graph value here, and every later drag measures its
  // deltas from this origin.
  if (mContext.viewer != nullptr) {
    mParam = mContext.viewer->GetParam();
    mPressTime = mContext.viewer->XToTime(press.point.x);
    mPressValue = mContext.viewer->YToGraphValue(press.point.y);
  }
  // An editor missing any of these takes no press action; Release likewise returns early without a
  // parameter.
  if (!mParam || mContext.row == nullptr || !mContext.selection) {
    return;
  }
  const bool ctrl = IsCtrlDown(press.modifiers);
  // A divider press does nothing until it becomes a drag.
  if (situation == ControlPointSituation::kDivider) {
    return;
  }
  // Ctrl adds a keyframe only where the hit allows it and the press is on neither a keyframe nor a
  // handle; on those, Ctrl means a toggle.
  if (ctrl && mHit.canAddKeyframe && !mHit.onKeyframe && !mHit.onHandle) {
    AddKeyframeAtPress();
  } else if (mSituation == ControlPointSituation::kKeyframe ||
             mSituation == ControlPointSituation::kKeyframePen) {
    if (ctrl) {
      // The toggle waits for the release because StartDrag drops it if the press turns into a
      // drag.
      mPendingToggle = Toggle::kClickKeyframe;
    } else {
      SelectPressedKeyframe();
    }
  } else if (mSituation == ControlPointSituation::kHandle && ctrl) {
    mPendingToggle = Toggle::kClickHandle;
  }
}

ControlPointEditor::~ControlPointEditor() {
  // Only the cursor and the frozen ranges are restored here; the model changes are undone by
  // Cancel.
  RestoreCursor();
}

// Codes map 0 hold, 1 linear, 2 Bezier, 3 continuous, 4 auto. Example: a keyframe click turns 2
// into 1 and 0 into 4, a handle click swaps 2 and 3, and a plain handle drag changes only 4, which
// becomes 3.
std::optional<int> ControlPointEditor::ToggledCode(Toggle toggle, int code, bool velocityGraph) {
  constexpr int kHold = 0;
  constexpr int kLinear = 1;
  constexpr int kBezier = 2;
  constexpr int kContinuous = 3;
  constexpr int kAuto = 4;
  switch (toggle) {
    case Toggle::kClickKeyframe:
      if (code == kHold || code == kLinear) {
        return kAuto;
      }
      if (code >= kBezier && code <= kAuto) {
        return kLinear;
      }
      return std::nullopt;
    case Toggle::kDragKeyframe:
      // Any code but continuous becomes continuous, but only on the value graph.
      if (!velocityGraph && code != kContinuous) {
        return kContinuous;
      }
      return std::nullopt;
    case Toggle::kClickHandle:
      if (code == kBezier) {
        return kContinuous;
      }
      if (code == kContinuous) {
        return kBezier;
      }
      return std::nullopt;
    case Toggle::kDragHandle:
      return code == kAuto ? std::optional<int>(kContinuous) : std::nullopt;
    case Toggle::kCtrlDragHandle:
      // A Ctrl handle drag never changes a code on the velocity graph.
      if (velocityGraph) {
        return std::nullopt;
      }
      if (code == kBezier) {
        return kContinuous;
      }
      if (code == kContinuous || code == kAuto) {
        return kBezier;
      }
      return std::nullopt;
  }
  // Reached only by values outside the listed enumerators.
  return std::nullopt;
}

// --- Press ---

void ControlPointEditor::AddKeyframeAtPress() {
  ControlPointViewer& viewer = *mContext.viewer;
  TickTime sequenceTime = mHit.time;
  // Snaps the hit to the sequence's video frame before converting to clip time; without a sequence
  // the raw hit time is used.
  if (mContext.sequence) {
    sequenceTime = mContext.sequence->GetVideoFrameRate().AlignToFrame(sequenceTime);
  }
  const TickTime clipTime = viewer.SequenceToClip(sequenceTime);
  // On failure the situation and the selection are left as pressed.
  if (ComponentParamActions::AddKeyframe(mParam, clipTime) != EditStatus::Done) {
    return;
  }
  mKeyframeAdded = true;
  // Turning the press into a keyframe press lets a following drag move the new keyframe;
  // mKeyframeAdded keeps StartDrag from applying a Ctrl toggle to it.
  mSituation = ControlPointSituation::kKeyframe;
  mHit.onKeyframe = true;
  mHit.keyframeTime = clipTime;
  // Shift keeps the existing selection and adds to it.
  if (!IsShiftDown(mPress.modifiers)) {
    mContext.selection->Clear();
  }
  mContext.selection->AddItem(viewer.GetTrackItem(), mContext.row->GetComponent(), mParam,
                              clipTime);
}

void ControlPointEditor::SelectPressedKeyframe() {
  KeyframeMultiSelection& selection = *mContext.selection;
  // A keyframe already selected leaves the whole selection alone, so a drag moves every selected
  // keyframe together.
  if (selection.Contains(mParam.get(), mHit.keyframeTime)) {
    return;
  }
  if (!IsShiftDown(mPress.modifiers)) {
    selection.Clear();
  }
  selection.AddItem(mContext.viewer->GetTrackItem(), mContext.row->GetComponent(), mParam,
                    mHit.keyframeTime);
}

// --- Release and cancel ---

void ControlPointEditor::Release(ControlPointEditorInput input) {
  if (!mParam) {
    return;
  }
  // A press that never passed the drag threshold is a click and only applies its queued toggle.
  if (!mDragging) {
    ApplyPendingToggle();
    return;
  }
  mDragging = false;
  switch (mSituation) {
    case ControlPointSituation::kDivider:
      FinishDivider(input.point.y);
      break;
    case ControlPointSituation::kHandle:
      CommitHandleDrag();
      break;
    case ControlPointSituation::kKeyframe:
    case ControlPointSituation::kKeyframePen:
    case ControlPointSituation::kSegment:
    case ControlPointSituation::kSegmentPen:
      // The actor commits the move it made live during the drag.
      if (mActor) {
        mActor->CommitMoveSelection();
        mActor.reset();
      }
      break;
  }
  RestoreCursor();
}

void ControlPointEditor::Cancel() {
  if (mActor) {
    mActor->RollbackMoveSelection();
    mActor.reset();
  }
  if (mHandleActor) {
    mHandleActor->Rollback();
    mHandleActor.reset();
  }
  // The snapshot was taken before any live toggle, so a toggle applied at drag start is undone
  // too.
  if (mStateBefore && mParam) {
    mParam->ApplyState(*mStateBefore);
    mStateBefore.reset();
  }
  mDragging = false;
  RestoreCursor();
}

void ControlPointEditor::ApplyPendingToggle() {
  if (!mPendingToggle) {
    return;
  }
  // The code is read at release; if the viewer reports none, nothing changes.
  const std::optional<int> code = mContext.viewer->GetInterpolationAtTime(mHit.keyframeTime);
  if (!code) {
    return;
  }
  const std::optional<int> next =
      ToggledCode(*mPendingToggle, *code, mContext.viewer->IsVelocityGraph());
  if (!next) {
    return;
  }
  // The toggle goes through a one-keyframe selection, so the other selected keyframes keep their
  // codes.
  KeyframeSelection one(mContext.viewer->GetTrackItem(), mContext.row->GetComponent(), mParam);
  one.Add(mHit.keyframeTime);
  one.SetKeyframeTemporalInterpolation(*next);
}

void ControlPointEditor::CommitHandleDrag() {
  if (!mHandleActor || !mStateBefore) {
    return;
  }
  // The final state is captured first. Then the actor is rolled back and the model is put back to
  // before, so the action executes from the starting state and records before and after as one
  // step.
  ComponentParam::State after = mParam->GetState();
  // The actor's origin may already hold a live toggle; the step runs from before the toggle.
  mHandleActor->Rollback();
  mHandleActor.reset();
  ComponentParam::State before = std::move(*mStateBefore);
  mStateBefore.reset();
  // A gesture that changed nothing gets no undo step.
  if (after == before) {
    mParam->ApplyState(before);
    return;
  }
  mParam->ApplyState(before);
  auto action = std::make_unique<ParamStatesAction>(kKeyframeActionMoveHandle);
  action->Add(mParam, std::move(before), std::move(after));
  ExecuteModelAction(mParam->GetProject(), std::move(action));
}

void ControlPointEditor::RestoreCursor() {
  if (mContext.viewer != nullptr) {
    // Ranges are unfrozen on every ending, even if they were never frozen.
    mContext.viewer->FreezeRanges(false);
  }
  // The flag pairs each ShowCursor with a single HideCursor.
  if (mCursorHidden) {
    mCursorHidden = false;
    ShowCursor();
  }
}
