/*
 * Runs the mask tracker from a row of five picture buttons. A button command starts a single step
 * or a continuous run: StartTracking opens a TrackingSession and asks MaskTracker for a frame, and
 * answers arrive on the row's own station through ListenToMessage. A single step writes its frame
 * at once. A run buffers frames in mPendingSamples, asks for the next frame each time the player
 * reaches a new frame, and writes them all in FinishTracking. mSession marks that tracking is in
 * flight, mRunInProgress that a continuous run is, and mStopAfterFrame stops further requests. The
 * method menu sets the mask's tracking-method choice and the preview property.
 */
#include "Handlers/EffectControls/Src/GroupTrackerButtonsBeginParameter.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "Host/Messaging/AutoSave.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Messaging/UsageLogger.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/EditPermissions.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/KeyframeSelection.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/Project.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TrackingSession.h"
#include "Host/Rows/TrackingProgressDialog.h"
#include "Host/Shell/MaskTracker.h"
#include "Host/Time/FrameRate.h"
#include "Host/Toolkit/CommandStatus.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/PictureButton.h"

namespace {

// One button's description; its index here is also its index in mButtons.
struct TrackerButton {
  CommandID command;
  Decal picture;
  // When set, the button gets a second picture and SynchGroupToTime selects it during its own run.
  std::optional<Decal> runningPicture;  // shown while a run in its direction is in progress
  const char* toolTip;
};

// The order matters. SynchGroupToTime pairs entry i with mButtons[i], and ShowMethodMenu takes
// index 4 as the method button.
const std::array<TrackerButton, 5> kTrackerButtons{{
    {GroupTrackerButtonsBeginParameter::kTrackBackwardOneFrameCommand, kTrackerStepBackDecal,
     std::nullopt,
     "$$$/Vantile/Handlers/EffectControls/TrackBackwardOneFrame=Track selected mask backward 1 "
     "frame"},
    {GroupTrackerButtonsBeginParameter::kTrackBackwardCommand, kTrackerReverseDecal,
     kTrackerStopDecal,
     "$$$/Vantile/Handlers/EffectControls/TrackBackward=Track selected mask backward"},
    {GroupTrackerButtonsBeginParameter::kTrackForwardCommand, kTrackerPlayDecal, kTrackerStopDecal,
     "$$$/Vantile/Handlers/EffectControls/TrackForward=Track selected mask forward"},
    {GroupTrackerButtonsBeginParameter::kTrackForwardOneFrameCommand, kTrackerStepForwardDecal,
     std::nullopt,
     "$$$/Vantile/Handlers/EffectControls/TrackForwardOneFrame=Track selected mask forward 1 "
     "frame"},
    {GroupTrackerButtonsBeginParameter::kTrackingMethodCommand, kPlaybackSettingsSmallDecal,
     std::nullopt, "$$$/Vantile/Handlers/EffectControls/TrackingMethod=Tracking method"},
}};

// The undo text is singular or plural according to how many samples one WriteSamples call writes.
constexpr const char* kAddKeyframeUndoText = "$$$/Vantile/MZ/AddKeyframeAction=Add Keyframe";
constexpr const char* kAddKeyframesUndoText = "$$$/Vantile/MZ/AddKeyframesAction=Add Keyframes";

bool IsRunButton(CommandID command) {
  return command == GroupTrackerButtonsBeginParameter::kTrackForwardCommand ||
         command == GroupTrackerButtonsBeginParameter::kTrackBackwardCommand;
}

// This relies on the four track commands being the contiguous IDs 18600 to 18603.
// kTrackingMethodCommand (18604) falls outside the range.
bool IsTrackCommand(CommandID command) {
  return command >= GroupTrackerButtonsBeginParameter::kTrackBackwardOneFrameCommand &&
         command <= GroupTrackerButtonsBeginParameter::kTrackForwardOneFrameCommand;
}

// Maps a menu item to the tracking-method choice index. GetMethod returns the same index, so the
// two can be compared directly.
std::optional<int> MethodOfCommand(CommandID command) {
  switch (command) {
    case GroupTrackerButtonsBeginParameter::kMethodPositionCommand:
      return 0;
    case GroupTrackerButtonsBeginParameter::kMethodPositionRotationCommand:
      return 1;
    case GroupTrackerButtonsBeginParameter::kMethodPositionScaleRotationCommand:
      return 2;
    default:
      return std::nullopt;
  }
}

// Uses a steady clock, so the elapsed time in ReportUsage cannot go negative when the wall clock
// is changed.
double NowMilliseconds() {
  using Milliseconds = std::chrono::duration<double, std::milli>;
  return Milliseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Any index other than 1 or 2, including an unexpected one, is reported as "position".
const char* TransformTypeName(int method) {
  switch (method) {
    case 1:
      return "position_rotation";
    case 2:
      return "position_scale_rotation";
    default:
      return "position";
  }
}

// Yields nullopt when the value is not a blob or does not decode. RequestStepFrom then sends an
// empty MaskPath.
std::optional<MaskPath> PathOf(const ParamValue& value) {
  const auto* blob = std::get_if<ParamBlob>(&value);
  return blob != nullptr ? MaskPath::Decode(*blob) : std::nullopt;
}

}  // namespace

GroupTrackerButtonsBeginParameter::GroupTrackerButtonsBeginParameter(
    const ParameterControlInfo& info)
    : GroupBeginParameter(info), mTrackerStation(RegisterUniqueStation("EffectControls.Tracker")) {
  // The group is always collapsed, and the override of SetIsExpanded ignores later requests.
  GroupBeginParameter::SetIsExpanded(false);
  if (GetComponent()) {
    // The preview flag is kept in the component's expansion properties, so it survives rebuilds of
    // the row.
    mPreview = GetComponent()->GetExpansionProperties().GetBool(kPreviewPropertyKey, false);
  }
}

GroupTrackerButtonsBeginParameter::~GroupTrackerButtonsBeginParameter() {
  // Destroy has normally run; a row dropped without it still lets go of its station.
  mSession.reset();
  // If Destroy already ran, the station was disposed there; the check keeps it from being disposed
  // twice.
  if (StationExists(mTrackerStation)) {
    DisposeStation(mTrackerStation);
  }
}

// --- Life cycle ---

void GroupTrackerButtonsBeginParameter::FinishCreateSelf() {
  // Guards against a second creation and against creation after Destroy. Either would add a
  // duplicate listener.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  GroupBeginParameter::FinishCreateSelf();
  // The listener is added only after the base finishes, so tracker answers cannot arrive before
  // the controls exist.
  AddListener(mTrackerStation, *this);
}

void GroupTrackerButtonsBeginParameter::Destroy() {
  if (IsDestroyed()) {
    return;
  }
  RemoveListener(mTrackerStation, *this);
  // A run in progress stops: no further frame is requested, and the player hears it is over.
  mStopAfterFrame = true;
  // mStopAfterFrame stops OnPlayerPositionChanged from requesting more frames. Clearing the
  // pending samples drops a run's frames that were never written.
  mRunInProgress = false;
  mPendingSamples.clear();
  mSession.reset();
  DisposeStation(mTrackerStation);
  GroupBeginParameter::Destroy();
}

void GroupTrackerButtonsBeginParameter::CreateControlsSelf() {
  for (std::size_t i = 0; i < kTrackerButtons.size(); ++i) {
    const TrackerButton& button = kTrackerButtons[i];
    const Rect bounds = Rect::FromSize(0, 0, kButtonWidth, kButtonHeight);
    // AdoptControl may give back null, so SetToolTip and every later use check each button.
    mButtons[i] = AdoptControl(
        button.runningPicture
            ? std::make_shared<PictureButton>(bounds, button.command, button.picture,
                                              *button.runningPicture, this)
            : std::make_shared<PictureButton>(bounds, button.command, button.picture, this));
    if (mButtons[i]) {
      mButtons[i]->SetToolTip(button.toolTip);
    }
  }
  // A row rebuilt during a run shows the Stop state on its run button at once.
  SynchGroupToTime();
}

void GroupTrackerButtonsBeginParameter::DestroyControlsSelf() {
  for (auto& button : mButtons) {
    DestroyControl(button);
  }
}

void GroupTrackerButtonsBeginParameter::ShowControls(bool show) {
  GroupBeginParameter::ShowControls(show);
  for (const auto& button : mButtons) {
    if (button) {
      button->SetVisible(show);
    }
  }
}

// Returns null for an index of 5 or more instead of reading past the array.
PictureButton* GroupTrackerButtonsBeginParameter::GetButton(std::size_t index) const {
  return index < mButtons.size() ? mButtons[index].get() : nullptr;
}

// --- Layout ---

int GroupTrackerButtonsBeginParameter::GetGroupLevelIndentInPixels() const {
  // The base's indent: this row's own override must not feed back into itself.
  return EffectItem::GetGroupLevelIndentInPixels() - 57 + GetWidth() / 2;
}

void GroupTrackerButtonsBeginParameter::PositionSelf(int top, int depth, int width) {
  GroupBeginParameter::PositionSelf(top, depth, width);
  // The controls column of the line the buttons share.
  const int first = EffectItem::GetGroupLevelIndentInPixels() + width / 2 - 20;
  for (std::size_t i = 0; i < mButtons.size(); ++i) {
    if (mButtons[i]) {
      PlaceView(*mButtons[i], Rect::FromSize(first + static_cast<int>(i) * kButtonSpacing, top,
                                             kButtonWidth, kButtonHeight));
    }
  }
}

// Intentionally empty: the group draws no title of its own.
void GroupTrackerButtonsBeginParameter::DrawTitle(DC& /*dc*/, const Rect& /*rect*/,
                                                  const Font& /*font*/, Color /*color*/) const {}

void GroupTrackerButtonsBeginParameter::SynchGroupToTime() {
  // The run's own button shows Stop while the run is in progress.
  for (std::size_t i = 0; i < mButtons.size(); ++i) {
    // Only the two run buttons (backward, forward) have a running picture; the step and method
    // buttons are never selected.
    if (!mButtons[i] || !kTrackerButtons[i].runningPicture) {
      continue;
    }
    const bool forwardButton = kTrackerButtons[i].command == kTrackForwardCommand;
    // For a forward run, the forward button is selected and the backward button is not. When no
    // run is in progress, both are cleared.
    mButtons[i]->SetSelected(mRunInProgress && forwardButton == mForward);
  }
}

// --- Messages ---

void GroupTrackerButtonsBeginParameter::ListenToMessage(const Message& message) {
  // Progress and completion messages are consumed here and never reach the base. Player moves fall
  // through to the base as well.
  if (const auto* progress = message.As<TrackingProgressMessage>()) {
    OnTrackingProgress(*progress);
    return;
  }
  if (message.Is<TrackingCompleteMessage>()) {
    OnTrackingComplete();
    return;
  }
  if (const auto* moved = message.As<PlayerPositionChangedMessage>()) {
    // A message with no sequence applies to every row; otherwise only the matching sequence
    // reacts.
    if (!moved->sequence || moved->sequence == GetSequence()) {
      OnPlayerPositionChanged(moved->time);
    }
  }
  GroupBeginParameter::ListenToMessage(message);
}

void GroupTrackerButtonsBeginParameter::OnPlayerPositionChanged(TickTime sequenceTime) {
  const TickTime position = GetFrameAlignedClipTime(sequenceTime);
  // Several messages for the same frame cause one update and one tracking request, not several.
  // The first message always passes, because mLastPosition starts empty.
  if (mLastPosition == position) {
    return;
  }
  for (const auto& child : GetItems()) {
    // Child rows get the sequence time, not the aligned clip time.
    if (auto* row = dynamic_cast<ParameterControl*>(child.get())) {
      row->OnPlayerPositionChanged(sequenceTime);
    }
  }
  mLastPosition = position;
  // This is what drives a run: each new frame the player reaches requests the next step from
  // there, unless the run is stopping.
  if (mRunInProgress && !mStopAfterFrame) {
    RequestStepFrom(position);
  }
}

void GroupTrackerButtonsBeginParameter::OnTrackingProgress(
    const TrackingProgressMessage& progress) {
  // A late answer after FinishTracking (session already reset) is ignored.
  if (!IsTracking() || progress.samples.empty()) {
    return;
  }
  mFrameCount += progress.samples.size();
  // A run buffers its frames so the whole run becomes one undo step. A single step writes each
  // frame immediately.
  if (mContinuous) {
    mPendingSamples.insert(mPendingSamples.end(), progress.samples.begin(), progress.samples.end());
  } else {
    WriteSamples(progress.samples);
  }
}

void GroupTrackerButtonsBeginParameter::OnTrackingComplete() {
  // After StopRun, the session is already reset, so this completion is not handled twice.
  if (IsTracking()) {
    FinishTracking();
  }
}

// --- Tracking ---

ComponentParamRef GroupTrackerButtonsBeginParameter::GetPathParam() const {
  return GetComponent() ? GetComponent()->FindParam(kMaskParamPathName) : nullptr;
}

ComponentParamRef GroupTrackerButtonsBeginParameter::GetMethodParam() const {
  return GetComponent() ? GetComponent()->FindParam(kMaskParamTrackingMethodName) : nullptr;
}

int GroupTrackerButtonsBeginParameter::GetMethod() const {
  const ComponentParamRef param = GetMethodParam();
  // Returns 0 (position) when the method parameter is missing or holds something other than a
  // choice.
  if (!param) {
    return 0;
  }
  const ParamValue value = param->GetValueAt(GetClipEditTime());
  const auto* choice = std::get_if<ParamChoice>(&value);
  return choice != nullptr ? choice->index : 0;
}

bool GroupTrackerButtonsBeginParameter::IsEditBlocked() const {
  const TrackItemRef item = GetTrackItem();
  return IsReadOnly() || (item && EditPermissions::IsReadOnly(*item));
}

bool GroupTrackerButtonsBeginParameter::IsTrackingBlocked() const {
  const ComponentParamRef path = GetPathParam();
  // IsTracking is part of the test, so a new step cannot start while one is in flight.
  return IsEditBlocked() || IsTracking() || !GetTrackItem() || !path ||
         !MaskPath::HasTrackablePath(*path);
}

TickTime GroupTrackerButtonsBeginParameter::GetFrameAlignedClipTime(TickTime sequenceTime) const {
  const TickTime clipTime = SequenceTimeToClipTime(SequenceTime(sequenceTime)).Ticks();
  // Without a track item, the unaligned clip time is used.
  return GetTrackItem() ? GetTrackItem()->GetFrameRate().AlignToNearestFrame(clipTime) : clipTime;
}

void GroupTrackerButtonsBeginParameter::StartTracking(bool forward, bool continuous) {
  mForward = forward;
  mContinuous = continuous;
  mStopAfterFrame = false;
  mFrameCount = 0;
  mPendingSamples.clear();
  // Only a continuous run counts as a run; a single step leaves this false, so no Stop state is
  // shown.
  mRunInProgress = continuous;
  // The session must exist before SynchGroupToTime and RequestStepFrom, so IsTracking is already
  // true when they run.
  mSession = std::make_unique<TrackingSession>(GetSequence());
  SynchGroupToTime();
  mStartMilliseconds = NowMilliseconds();
  const TickTime from = GetFrameAlignedClipTime(GetEditTime());
  // Recording the start frame keeps the player's arrival there from requesting the same step a
  // second time.
  mLastPosition = from;
  RequestStepFrom(from);
  if (continuous) {
    // For a run, this blocks in the modal dialog until the run ends or is dismissed.
    RunContinuously();
  }
}

void GroupTrackerButtonsBeginParameter::RunContinuously() {
  // The dialog runs the UI thread's queue: the list may rebuild and let go of this row.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  bool stopped = false;
  {
    // Auto save is blocked only for the dialog's lifetime, ending when the scope closes.
    const ScopedAutoSaveBlock noAutoSave;
    stopped = TrackingProgressDialog::Run(mTrackerStation);
  }
  // A row destroyed meanwhile has ended the run itself (Destroy).
  if (stopped && !IsDestroyed() && mRunInProgress) {
    // A dismissed dialog goes through the same path as pressing Stop: ObeyCommand's run-button
    // branch calls StopRun.
    ObeyCommand(RunButtonCommand());
  }
}

void GroupTrackerButtonsBeginParameter::RequestStepFrom(TickTime clipTime) {
  const ComponentParamRef pathParam = GetPathParam();
  if (!pathParam || !GetTrackItem()) {
    return;
  }
  // A run goes on from its last tracked frame, which is not written yet.
  std::optional<MaskPath> path;
  // A run's latest frame is still in mPendingSamples and not yet in the parameter. Continuing from
  // it avoids tracking from a stale path.
  if (!mPendingSamples.empty() && mPendingSamples.back().clipTime == clipTime) {
    path = MaskPath::Decode(mPendingSamples.back().path);
  } else {
    path = PathOf(pathParam->GetValueAt(clipTime));
  }
  MaskTrackingRequest request;
  request.replyStation = mTrackerStation;
  request.clip = GetTrackItem();
  request.path = path.value_or(MaskPath{});
  request.fromClipTime = clipTime;
  request.forward = mForward;
  request.continuous = mContinuous;
  MaskTracker::RequestStep(request);
}

CommandID GroupTrackerButtonsBeginParameter::RunButtonCommand() const {
  return mForward ? kTrackForwardCommand : kTrackBackwardCommand;
}

void GroupTrackerButtonsBeginParameter::StopRun() {
  mStopAfterFrame = true;
  // mStopAfterFrame is set first, so any player move handled during FinishTracking requests
  // nothing further.
  FinishTracking();
  // A progress dialog still up closes with the run (the tracker itself would not say so).
  BroadcastMessage(mTrackerStation, TrackingCompleteMessage());
}

void GroupTrackerButtonsBeginParameter::FinishTracking() {
  if (!mPendingSamples.empty()) {
    // Moving the samples out first empties the buffer before writing. clear() puts the moved-from
    // vector into a known empty state.
    const std::vector<TrackedMaskSample> samples = std::move(mPendingSamples);
    mPendingSamples.clear();
    WriteSamples(samples);
  }
  ReportUsage();
  // These are reset after ReportUsage, which still reads mForward, mContinuous and mFrameCount.
  // SynchGroupToTime then drops the Stop state.
  mRunInProgress = false;
  mSession.reset();
  SynchGroupToTime();
}

bool GroupTrackerButtonsBeginParameter::WriteSamples(
    const std::vector<TrackedMaskSample>& samples) {
  const ComponentParamRef param = GetPathParam();
  if (!param || samples.empty()) {
    return false;
  }
  ComponentParam::State after = param->GetState();
  // A path that was not keyframed becomes time-varying with no keyframes. The tracked frames then
  // become its only keyframes.
  if (!after.timeVarying) {
    after.timeVarying = true;
    after.keyframes.Clear();
  }
  for (const TrackedMaskSample& sample : samples) {
    Keyframe keyframe;
    keyframe.time = sample.clipTime;
    // A negative sample time is clamped to 0, with a diagnostic, instead of being written.
    if (!HOST_VERIFY(sample.clipTime >= 0, "Keyframe time out of range. Clipping to zero.")) {
      keyframe.time = 0;
    }
    keyframe.value = sample.path;
    // A sample at an existing keyframe time replaces that keyframe, so re-tracking a frame
    // overwrites it.
    after.keyframes.AddOrReplace(keyframe);
  }
  // If nothing changed, no undo step is recorded.
  if (after == param->GetState()) {
    return false;
  }
  std::unique_ptr<Action> action = ComponentParamActions::CreateSetStateAction(
      param, kKeyframeActionAddKeyframe, param->GetState(), std::move(after));
  action->SetUndoText(samples.size() == 1 ? kAddKeyframeUndoText : kAddKeyframesUndoText);
  const ComponentRef component = GetComponent();
  return ExecuteModelAction(component ? component->GetProject() : nullptr, std::move(action)) ==
         EditStatus::Done;
}

void GroupTrackerButtonsBeginParameter::ReportUsage() const {
  // The time elapsed since StartTracking.
  const double milliseconds = NowMilliseconds() - mStartMilliseconds;
  if (IsTraceCategoryEnabled(kTraceCategory)) {
    Trace(kTraceCategory, "Tracking time: " + std::to_string(milliseconds) +
                              " ms. Tracking frames: " + std::to_string(mFrameCount));
  }
  char duration[64];
  // Writes the milliseconds with up to 17 significant digits, so the logged value keeps full
  // double precision.
  std::snprintf(duration, sizeof duration, "%1.*lg", 17, milliseconds);
  UsageLogger::Instance().LogEvent(kUsageEvent,
                                   {{"tracking_frames", std::to_string(mFrameCount)},
                                    {"tracking_ms", std::string(duration)},
                                    {"tracking_forward", mForward},
                                    {"tracking_continuous", mContinuous},
                                    {"tracking_preview", mPreview},
                                    {"tracking_transformtype", TransformTypeName(GetMethod())}});
}

// --- Commands ---

bool GroupTrackerButtonsBeginParameter::FindCommandStatus(CommandID command,
                                                          CommandStatus& status) {
  // This check must come first. During a run, only the running button stays enabled (as Stop) and
  // the other run button is disabled. Without it, IsTrackingBlocked would disable both because a
  // session exists.
  if (IsRunButton(command) && mRunInProgress) {
    status.enabled = command == RunButtonCommand();
    return true;
  }
  if (IsTrackCommand(command) || command == kTrackingMethodCommand) {
    status.enabled = !IsTrackingBlocked();
    return true;
  }
  if (const std::optional<int> method = MethodOfCommand(command)) {
    status.enabled = !IsEditBlocked() && !IsTracking();
    // A menu item is checked when its index equals the current method. For example,
    // kMethodPositionRotationCommand is checked when GetMethod returns 1.
    status.checked = GetMethod() == *method;
    return true;
  }
  if (command == kPreviewCommand) {
    status.enabled = !IsTracking();
    status.checked = mPreview;
    return true;
  }
  return GroupBeginParameter::FindCommandStatus(command, status);
}

bool GroupTrackerButtonsBeginParameter::ObeyCommand(CommandID command) {
  // During a run, the other run button is consumed without effect, so it cannot start a second
  // run.
  if (IsRunButton(command) && mRunInProgress) {
    // The run's own button shows Stop meanwhile.
    if (command == RunButtonCommand()) {
      StopRun();
    }
    return true;
  }
  if (IsTrackCommand(command)) {
    if (!IsTrackingBlocked()) {
      // 18602 and 18603 track forward; 18601 and 18602 are continuous. So 18600 is a single
      // backward step and 18601 is a backward run.
      const bool forward =
          command == kTrackForwardCommand || command == kTrackForwardOneFrameCommand;
      const bool continuous = command == kTrackForwardCommand || command == kTrackBackwardCommand;
      StartTracking(forward, continuous);
    }
    return true;
  }
  if (command == kTrackingMethodCommand) {
    if (!IsEditBlocked() && !IsTracking()) {
      ShowMethodMenu();
    }
    return true;
  }
  if (const std::optional<int> method = MethodOfCommand(command)) {
    ChooseMethod(*method);
    return true;
  }
  if (command == kPreviewCommand) {
    TogglePreview();
    return true;
  }
  // Commands not handled here return false without asking the base class.
  return false;
}

void GroupTrackerButtonsBeginParameter::ShowMethodMenu() {
  if (GetComponent()) {
    // The preview flag is re-read so its menu check reflects the property as it stands now.
    mPreview = GetComponent()->GetExpansionProperties().GetBool(kPreviewPropertyKey, false);
  }
  PictureButton* button = mButtons[4].get();
  if (button != nullptr) {
    // The menu opens just below the method button's bottom edge.
    button->TrackPopupMenu(kMethodMenu, Point{0, button->GetBounds().Height()});
  }
}

void GroupTrackerButtonsBeginParameter::ChooseMethod(int method) {
  const ComponentParamRef param = GetMethodParam();
  // Choosing the current method, or choosing while editing is blocked or tracking, leaves the
  // parameter untouched.
  if (!param || IsEditBlocked() || IsTracking() || GetMethod() == method) {
    return;
  }
  if (ComponentParamActions::SetValue(param, GetClipEditTime(), ParamChoice{method}) ==
      EditStatus::Done) {
    RedrawKeyframeView();
  }
}

void GroupTrackerButtonsBeginParameter::TogglePreview() {
  if (!GetComponent() || IsTracking()) {
    return;
  }
  PropertyList& properties = GetComponent()->GetExpansionProperties();
  // A read-only property is not changed. A warning goes to the property list's station, if it has
  // one.
  if (properties.IsReadOnly(kPreviewPropertyKey)) {
    if (!properties.GetStation().empty()) {
      PostMessageToUIThread(properties.GetStation(),
                            std::make_shared<OverrideReadOnlyPropertyWarningMessage>(
                                std::string(kPreviewPropertyKey)));
    }
    return;
  }
  // The stored value is flipped, not the cached mPreview, so an outside change to the property is
  // respected.
  mPreview = !properties.GetBool(kPreviewPropertyKey, false);
  properties.SetBool(kPreviewPropertyKey, mPreview);
}
