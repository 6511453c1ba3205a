#pragma once

#include <memory>
#include <vector>

#include "Host/Messaging/Station.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Time/FrameRate.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/CommandStatus.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/KeyModifiers.h"

class DC;
class Font;
class HotTimecodeControl;
class PanelTimeline;
class TextPopup;

// What a transition row needs besides its list: where it reports to the keyframe area
// (auto-scroll), and the panel's time state it draws by.
struct TransitionRowContext {
  StationName keyframeStation;
  std::shared_ptr<const PanelTimeline> timeline;  // shared with the panel view
};

// The common base of the video and audio transition rows: the A/B picture in the keyframe area
// (clip A above, the transition, clip B below, at the keyframe area's scale) and its direct
// edits by dragging. Each drag is checked against what the sequence allows on every step and
// carried out at release as one undoable sequence edit; the row then learns the result from
// TrackItemChangedMessage.
//
// Picture coordinates are the row's own: x from the keyframe area's left edge, y from the row's
// top. The keyframe area routes presses, moves and releases over the row here. UI thread only.
class TransitionItem : public EffectItem {
 public:
  // The drag zones, in the numbering the host's edit feedback uses.
  enum class Zone {
    kNone = 0,
    kTrimStart = 1,
    kTrimEnd = 2,
    kSlide = 3,
    kRoll = 4,
    kRippleClipA = 5,
    kRippleClipB = 6,
  };

  // Band geometry, y from the row's top.
  static constexpr int kBandHeight = 25;
  static constexpr int kClipABandTop = 0;
  static constexpr int kTransitionBandTop = 26;
  static constexpr int kClipBBandTop = 52;
  static constexpr int kPictureHeight = 78;
  static constexpr int kEdgeTolerance = 4;
  static constexpr int kSnapPixels = 8;

  TransitionItem(ViewBase* parentView, TrackItemRef transition, bool audio, StationName station,
                 TransitionRowContext context);
  ~TransitionItem() override;

  // --- EffectItem ---
  // Starts listening to the transition and the timeline's snapping, and asks for its state.
  void FinishCreateSelf() override;
  void ListenToMessage(const Message& message) override;
  bool IsTransition() const override { return true; }
  bool IsSelectable() const override { return false; }
  bool ShouldDrawDivider() const override { return false; }
  // The rows show their own title among their controls.
  void DrawTitle(DC& /*dc*/, const Rect& /*rect*/, const Font& /*font*/,
                 Color /*color*/) const override {}

  // --- The picture in the keyframe area ---
  // The zone under `point` (row coordinates); none while the row is read-only.
  Zone HitTest(Point point) const;
  // A press starts a drag when it lands in a zone; true when it did.
  bool KeyframeAreaMouseDown(Point point, KeyModifiers modifiers);
  // During a drag: the limited and snapped offset, and the edit feedback.
  void KeyframeAreaMouseMove(Point point, KeyModifiers modifiers);
  // Carries the drag out; the drag ends whatever the sequence answers.
  void KeyframeAreaMouseUp(Point point, KeyModifiers modifiers);
  // Ends a drag without an edit (capture lost, Escape).
  void CancelKeyframeAreaDrag();
  bool IsDragging() const { return mDragZone != Zone::kNone; }
  Zone GetDragZone() const { return mDragZone; }
  // The cursor for `point` when no drag is under way, the drag's cursor during one.
  Cursor GetKeyframeAreaCursor(Point point) const;
  // Paints the three bands; `rowRect` is the row's rectangle in `dc`'s coordinates.
  void PaintKeyframeArea(DC& dc, const Rect& rowRect) const;

  // --- State ---
  bool IsAudio() const { return mAudio; }
  bool IsReadOnly() const;
  bool IsSnapping() const { return mSnapping; }
  bool SnappedAtStart() const { return mSnappedAtStart; }
  bool SnappedAtEnd() const { return mSnappedAtEnd; }
  // Ticks the current drag moves its part by, after limiting and snapping.
  TickTime GetDragDelta() const { return mDragDelta; }
  const TrackItemRef& GetTransition() const { return mTransition; }
  const TrackItemRef& GetClipA() const { return mClipA; }
  const TrackItemRef& GetClipB() const { return mClipB; }
  const SequenceRef& GetSequence() const { return mSequence; }

  // --- Alignment commands (both rows offer them) ---
  static constexpr CommandID kAlignCenterCommand = 18471;
  static constexpr CommandID kAlignStartCommand = 18472;
  static constexpr CommandID kAlignEndCommand = 18473;
  static constexpr CommandID kAlignCustomCommand = 18474;
  static bool IsAlignmentCommand(CommandID command);
  // Enabled on an editable row whose transition can be put there; checked for the current one.
  void GetAlignmentStatus(CommandID command, CommandStatus& status) const;
  // Slides the transition to the alignment; the custom one is accepted and changes nothing.
  void ObeyAlignmentCommand(CommandID command);

 protected:
  // The transition or its clips changed: the rows re-read their controls.
  virtual void OnTransitionChanged() {}
  void SynchToAudioFrameAlignment() override;
  const TransitionRowContext& GetContext() const { return mContext; }
  // Shows or hides every control the row adopted.
  void ShowControls(bool show) override;

  // --- Shared by both rows' duration field and alignment popup ---
  // The sequence's time display: the audio one when times align to audio samples.
  FrameRate GetDurationDisplayRate() const;
  // A typed duration: zero and negative are refused; afterwards the field shows the
  // transition's duration as the sequence left it (it may allow less than asked).
  void ApplyTypedDuration(HotTimecodeControl& field, TickTime duration);
  // Selects the popup's entry for the transition's current alignment.
  void SelectAlignment(TextPopup& popup) const;

 private:
  struct Geometry {
    int start = 0;  // transition
    int end = 0;
    int cut = 0;
    int clipAStart = 0;
    int clipAEnd = 0;
    int clipBStart = 0;
    int clipBEnd = 0;
  };

  void ReadTransition();
  double TicksPerPixel() const;
  int XOfTime(TickTime time) const;
  Geometry ComputeGeometry() const;
  TickTime DeltaForPointer(int x) const;
  // Snaps to the clips' edges and limits to what the sequence allows for the drag's zone.
  TickTime LimitAndSnap(TickTime delta);
  TickTime AllowedDelta(TickTime delta) const;
  std::vector<TrackItemRef> RippleItems(const TrackItemRef& clip) const;
  void CarryOut(TickTime delta);
  void BroadcastEditOccurring() const;
  void EndDrag();

  void PaintClipBand(DC& dc, const Rect& rowRect, const TrackItemRef& clip, int top, int left,
                     int right, bool headMark) const;

  TrackItemRef mTransition;
  SequenceRef mSequence;
  TrackItemRef mClipA;
  TrackItemRef mClipB;
  std::vector<TrackItemRef> mLinkedA;
  std::vector<TrackItemRef> mLinkedB;
  StationName mTransitionStation;
  bool mAudio;
  TransitionRowContext mContext;

  bool mSnapping = true;
  Zone mDragZone = Zone::kNone;
  KeyModifiers mDragModifiers = kKeyModifierNone;
  int mPressX = 0;
  TickTime mDragDelta = 0;
  int mDragOffset = 0;  // pixels
  bool mSnappedAtStart = false;
  bool mSnappedAtEnd = false;
};
