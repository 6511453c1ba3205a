#pragma once

#include <memory>
#include <optional>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/Keyframe.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Rows/ControlPointViewerHSLBase.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Events.h"
#include "Host/Toolkit/Geometry.h"

class ControlPointViewer;
class KeyframeHandleActor;
class KeyframeMultiSelection;
class KeyframeMultiSelectionActor;
class ParameterControl;

// What a press in a parameter graph grabbed, with the tool's codes (pointer 1xx, pen 4xx).
enum class ControlPointSituation {
  kKeyframe = 102,
  kKeyframePen = 402,
  kHandle = 103,
  kSegment = 106,
  kSegmentPen = 404,
  kDivider = 500,
};

// How a press's modifiers refine a graph edit.
struct ControlPointEditorInput {
  Point point;  // keyframe area coordinates
  KeyModifiers modifiers = kKeyModifierNone;
};

// What the editor edits: the row pressed on and the graph viewer hit (the row's; both owned by
// the list, which keeps them alive through the gesture), the sequence and the list's keyframe
// selection, and the keyframe area's bottom (the divider's lowest place).
struct ControlPointEditorContext {
  SequenceRef sequence;
  std::shared_ptr<KeyframeMultiSelection> selection;
  ParameterControl* row = nullptr;
  ControlPointViewer* viewer = nullptr;
  int viewBottom = 0;
};

// One mouse gesture in a parameter graph, from press to release: moving keyframes in time and
// value, dragging a Bezier handle (value graph) or a speed handle (velocity graph), dragging the
// curve segment between two keyframes, adding a keyframe on the curve with Ctrl, flipping a
// keyframe's interpolation with a Ctrl-click, and resizing a graph by its divider.
//
// A press that moves less than kDragThreshold pixels either way stays a click. A drag changes
// the model live without undo steps and makes one undo step at the release; Cancel (Escape,
// lost capture) and destroying the editor mid-drag put everything back. Keyframe and segment
// drags hide the cursor and follow the mouse's relative movement; the cursor is shown again when
// the gesture ends, however it ends. Fine adjustment: with Alt, Ctrl or both held, each move steps
// the value by 1, 0.1 or 0.01 of the parameter's step instead of following the mouse.
// A divider drag changes the row's graph height only (no undo step).
//
// Made by the keyframe area for each press in a graph of a list that accepts edits. UI thread.
class ControlPointEditor {
 public:
  static constexpr int kDragThreshold = 3;
  // How far the virtual pointer may wander above or below the graph.
  static constexpr int kVirtualOvershoot = 100;

  ControlPointEditor(ControlPointEditorContext context, ControlPointSituation situation,
                     const ControlPointHit& hit, ControlPointEditorInput press);
  ControlPointEditor(const ControlPointEditor&) = delete;
  ControlPointEditor& operator=(const ControlPointEditor&) = delete;
  ~ControlPointEditor();

  ControlPointSituation GetSituation() const { return mSituation; }
  bool IsDragging() const { return mDragging; }
  // While a divider is dragged: the y of its feedback line.
  std::optional<int> GetDividerFeedbackY() const;

  void Move(ControlPointEditorInput input);
  void Release(ControlPointEditorInput input);
  // Puts back what the drag changed; no undo step.
  void Cancel();

  // The pending interpolation toggles. Codes are the model's temporal codes.
  enum class Toggle {
    kClickKeyframe = 1,
    kDragKeyframe,
    kClickHandle,
    kDragHandle,
    kCtrlDragHandle
  };
  // The code `code` becomes under `toggle`; nullopt when it stays. `velocityGraph` for the
  // graph the gesture is on.
  static std::optional<int> ToggledCode(Toggle toggle, int code, bool velocityGraph);

 private:
  // --- Press ---
  void AddKeyframeAtPress();
  void SelectPressedKeyframe();

  // --- Drag start ---
  void StartDrag(ControlPointEditorInput input);
  void StartKeyframeDrag();
  bool StartHandleDrag(TickTime keyframeTime, KeyframeSide side);
  void StartSegmentDrag();
  // Sets the keyframe's code live (the gesture's one undo step records it); false when the
  // toggle leaves it as it is.
  bool ApplyLiveToggle(Toggle toggle, TickTime keyframeTime);

  // --- Drag ---
  void DragPoints(ControlPointEditorInput input);
  void DragHandle(ControlPointEditorInput input);
  // The value delta of a fine-adjustment step from the current delta; `up` toward larger
  // values on screen.
  double FineAdjustedDelta(bool up, double factor) const;
  double ValueDeltaAt(int y) const;

  // --- End ---
  void ApplyPendingToggle();
  void CommitHandleDrag();
  void FinishDivider(int y);
  void RestoreCursor();

  ControlPointEditorContext mContext;
  ComponentParamRef mParam;
  ControlPointSituation mSituation;
  ControlPointHit mHit;
  ControlPointEditorInput mPress;
  bool mDragging = false;
  bool mCursorHidden = false;
  bool mKeyframeAdded = false;
  std::optional<Toggle> mPendingToggle;
  TickTime mPressTime = 0;   // sequence time under the press
  double mPressValue = 0.0;  // graph value under the press

  // Keyframe and segment drags: the virtual pointer and the last real one.
  Point mVirtual;
  Point mLastPoint;
  TickTime mTimeDelta = 0;
  double mValueDelta = 0.0;
  double mOriginValue = 0.0;  // the grabbed keyframe's value at the start
  std::shared_ptr<KeyframeMultiSelection> mSegmentSelection;
  std::unique_ptr<KeyframeMultiSelectionActor> mActor;

  // Handle drags: the parameter before any live toggle, and the actor moving the handle.
  std::optional<ComponentParam::State> mStateBefore;
  std::unique_ptr<KeyframeHandleActor> mHandleActor;

  // Divider drags: the graph's top and the divider's allowed range.
  bool mVelocityDivider = false;
  int mDividerTop = 0;
  int mDividerLowest = 0;
  int mDividerHighest = 0;
  int mDividerY = 0;
};
