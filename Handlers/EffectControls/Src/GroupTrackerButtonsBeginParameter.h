#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Host/Messaging/Station.h"
#include "Host/Model/MaskPath.h"
#include "Host/Model/TrackingMessages.h"
#include "Host/Rows/GroupBeginParameter.h"

class PictureButton;
class TrackingSession;

// The tracking buttons of a mask: backward one frame, backward, forward, forward one frame and
// the tracking method menu. The group takes no height: its buttons sit on the line of the row
// after it (the mask path), from the controls column; it cannot be opened or closed.
//
// A step or run asks the host's MaskTracker for the next frame from the player's position; the
// answers come back on the row's own station (unique per row). A single step writes its frame's
// path as one "Add Keyframe" step; a continuous run shows the host's modal progress dialog with
// auto save blocked while it is up, and writes the frames it tracked as one "Add Keyframes" step
// when it ends (completed, or stopped from the dialog). While a step or run is in flight the
// player is told that it tracks (PlayerTrackingStateChanged). Destroying the row stops a run.
// Stopping presses the run's own button, never another child of the mask (its check box).
class GroupTrackerButtonsBeginParameter : public GroupBeginParameter {
 public:
  static constexpr CommandID kTrackBackwardOneFrameCommand = 18600;
  static constexpr CommandID kTrackBackwardCommand = 18601;
  static constexpr CommandID kTrackForwardCommand = 18602;
  static constexpr CommandID kTrackForwardOneFrameCommand = 18603;
  static constexpr CommandID kTrackingMethodCommand = 18604;
  // Items of the method menu: the three methods, then the preview setting.
  static constexpr CommandID kMethodPositionCommand = 18631;
  static constexpr CommandID kMethodPositionRotationCommand = 18632;
  static constexpr CommandID kMethodPositionScaleRotationCommand = 18633;
  static constexpr CommandID kPreviewCommand = 18634;
  static constexpr const char* kMethodMenu = "HandlerEffectControls_TrackingMethod_Menu";
  static constexpr const char* kPreviewPropertyKey = "ECP.Filter.Tracker.Preview";
  static constexpr const char* kTraceCategory = "Tracker";
  static constexpr const char* kUsageEvent = "mask_tracker_performance";
  static constexpr int kButtonWidth = 22;
  static constexpr int kButtonHeight = 18;
  static constexpr int kButtonSpacing = 24;

  explicit GroupTrackerButtonsBeginParameter(const ParameterControlInfo& info);
  ~GroupTrackerButtonsBeginParameter() override;

  // --- EffectItem ---
  void ListenToMessage(const Message& message) override;
  void FinishCreateSelf() override;
  void Destroy() override;
  bool IsGenericGroup() const override { return false; }
  // It follows the player's position to show the tracker's frame.
  bool HearsPlayerAlways() const override { return true; }
  bool CanExpand() const override { return false; }
  int Height() const override { return 0; }
  int OwnHeight() const override { return 0; }
  void SetIsExpanded(bool /*expanded*/) override {}
  int GetGroupLevelIndentInPixels() const override;
  void PositionSelf(int top, int depth, int width) override;
  void DrawTitle(DC& dc, const Rect& rect, const Font& font, Color color) const override;
  void SynchGroupToTime() override;
  // The player moved: during a run the next frame is tracked from there.
  void OnPlayerPositionChanged(TickTime sequenceTime) override;

  // --- Commander ---
  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  bool ObeyCommand(CommandID command) override;

  // --- State ---
  bool IsTracking() const { return mSession != nullptr; }
  bool IsRunInProgress() const { return mRunInProgress; }
  bool IsPreviewOn() const { return mPreview; }
  const StationName& GetTrackerStation() const { return mTrackerStation; }
  // The buttons in command order (null before FinishCreateSelf and after Destroy).
  PictureButton* GetButton(std::size_t index) const;

 protected:
  void CreateControlsSelf() override;
  void DestroyControlsSelf() override;
  void ShowControls(bool show) override;

 private:
  ComponentParamRef GetPathParam() const;
  ComponentParamRef GetMethodParam() const;
  int GetMethod() const;
  // The mask must not change: the row, its clip or the project is read only.
  bool IsEditBlocked() const;
  // Tracking is refused: editing is blocked, a step is in flight, or the path is not trackable.
  bool IsTrackingBlocked() const;
  TickTime GetFrameAlignedClipTime(TickTime sequenceTime) const;

  void StartTracking(bool forward, bool continuous);
  void RunContinuously();
  void RequestStepFrom(TickTime clipTime);
  // The button of the run in progress, which shows Stop: pressing it (or dismissing the
  // progress dialog, which presses it) ends the run after the frames already tracked.
  CommandID RunButtonCommand() const;
  void StopRun();
  void OnTrackingProgress(const TrackingProgressMessage& progress);
  void OnTrackingComplete();
  // Writes `samples` as keyframes of the path, one undo step. False when nothing was written.
  bool WriteSamples(const std::vector<TrackedMaskSample>& samples);
  void FinishTracking();
  void ReportUsage() const;

  void ShowMethodMenu();
  void ChooseMethod(int method);
  void TogglePreview();

  StationName mTrackerStation;
  std::array<std::shared_ptr<PictureButton>, 5> mButtons;
  // While a step or run is in flight: the player is told it tracks for as long as it lives.
  std::unique_ptr<TrackingSession> mSession;
  bool mRunInProgress = false;
  bool mForward = true;
  bool mContinuous = false;
  bool mPreview = false;
  bool mStopAfterFrame = false;
  std::optional<TickTime> mLastPosition;  // frame-aligned clip time the player was last seen at
  double mStartMilliseconds = 0.0;
  std::uint64_t mFrameCount = 0;
  std::vector<TrackedMaskSample> mPendingSamples;  // a run's frames not yet written
};
