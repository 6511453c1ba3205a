/*
 * Routes the panel's menu and key commands. FindCommandStatus reports whether each command is
 * enabled and checked, and ObeyCommand carries it out; both test in the same order: snapping
 * flags, then panel toggles, then effect, clipboard and keyframe commands, then navigation, then a
 * band of list commands just above kPlayAudioCommand, and finally TabView. A table of navigation
 * and marker commands records which of them edit and what each does instead when a master clip is
 * targeted. CanEdit and IsEditingCommand together keep editing commands away from read-only effect
 * containers and sequences. Clipboard commands go to the list first and fall back to the keyframe
 * area when the list declines them or reports them disabled.
 */
#include <algorithm>
#include <optional>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Localization.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentActions.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/SequencePropertyActions.h"
#include "Host/Model/SequenceSettingsActions.h"
#include "Host/Toolkit/CommandStatus.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/PictureButton.h"
#include "Host/Toolkit/ShortcutManager.h"
#include "Host/Toolkit/StandardCommands.h"
#include "Host/Toolkit/TimeBarControl.h"

namespace {

// The snapping option a snapping command toggles.
std::optional<EffectControlsKeyframeView::SnapFlag> SnapFlagFor(CommandID command) {
  // Only these six commands map to a flag. Any other command yields nullopt, so callers fall
  // through to their own switch; kSnapToAllCommand and kSnapToNoneCommand are handled there and
  // not here.
  switch (command) {
    case EffectControlsView::kToggleSnappingCommand:
      return EffectControlsKeyframeView::kSnapKeyframes;
    case EffectControlsView::kSnapToVideoCommand:
      return EffectControlsKeyframeView::kSnapVideo;
    case EffectControlsView::kSnapToAudioCommand:
      return EffectControlsKeyframeView::kSnapAudio;
    case EffectControlsView::kSnapToMarkersCommand:
      return EffectControlsKeyframeView::kSnapMarkers;
    case EffectControlsView::kSnapToCurrentTimeCommand:
      return EffectControlsKeyframeView::kSnapCurrentTime;
    case EffectControlsView::kSnapToClipCommand:
      return EffectControlsKeyframeView::kSnapClip;
    default:
      return std::nullopt;
  }
}

// A host navigation or marker command as the panel takes it.
struct NavigationCommand {
  // The host command this entry describes; lookups compare it by equality.
  CommandID command;
  // Changes the sequence (or master clip): refused while the effects are read only.
  bool edits;
  // What it does to a targeted master clip instead; none: it acts on the sequence in either
  // mode (markers added or edited from here are sequence markers).
  std::optional<EffectControlsView::MasterClipNavigation> onMasterClip;
};

using View = EffectControlsView;
// Searched linearly by FindNavigationCommand. The entries with no master clip action (add, clear
// and edit marker) always work on the sequence's markers, even while a master clip is targeted.
constexpr NavigationCommand kNavigationCommands[] = {
    {View::kMarkInCommand, true, View::kNavMarkIn},
    {View::kMarkOutCommand, true, View::kNavMarkOut},
    {View::kGoToInCommand, false, View::kNavGoToIn},
    {View::kGoToOutCommand, false, View::kNavGoToOut},
    {View::kClearInCommand, true, View::kNavClearIn},
    {View::kClearOutCommand, true, View::kNavClearOut},
    {View::kClearInOutCommand, true, View::kNavClearInOut},
    {View::kAddMarkerCommand, true, std::nullopt},
    {View::kClearMarkerCommand, true, std::nullopt},
    {View::kClearAllMarkersCommand, true, View::kNavClearAllMarkers},
    {View::kNextMarkerCommand, false, View::kNavNextMarker},
    {View::kPreviousMarkerCommand, false, View::kNavPreviousMarker},
    {View::kEditMarkerCommand, true, std::nullopt},
};
// Each command of the range adds a marker of one colour.
constexpr NavigationCommand kColoredMarkerCommand{View::kFirstColoredMarkerCommand, true,
                                                  std::nullopt};

// Null when `command` is no navigation command.
const NavigationCommand* FindNavigationCommand(CommandID command) {
  // The first entry with a matching command wins.
  for (const NavigationCommand& entry : kNavigationCommands) {
    if (entry.command == command) {
      return &entry;
    }
  }
  // Every coloured marker command shares the single kColoredMarkerCommand entry, so the returned
  // pointer alone does not tell which colour was asked for.
  if (command >= View::kFirstColoredMarkerCommand && command <= View::kLastColoredMarkerCommand) {
    return &kColoredMarkerCommand;
  }
  return nullptr;
}

}  // namespace

// Counts fixed table entries and the whole coloured marker range alike.
bool EffectControlsView::IsNavigationCommand(CommandID command) const {
  return FindNavigationCommand(command) != nullptr;
}

// A master clip action takes priority whenever a master clip is targeted; otherwise a sequence is
// needed. A command that is not in the table reaches the switch's default and returns false.
bool EffectControlsView::OnNavigationCommand(CommandID command) {
  const NavigationCommand* navigation = FindNavigationCommand(command);
  if (GetMasterClip() && navigation != nullptr && navigation->onMasterClip) {
    return NavigateMasterClip(*navigation->onMasterClip);
  }
  if (!mSequence) {
    return false;
  }
  // Marker edits go to the markers the ruler shows.
  mMarkers.SetMasterClip(GetMasterClip(), GetMasterClipItem());
  // Read once, so every case below works from the same panel edit line.
  const TickTime editLine = mTimeline->GetEditTime();
  switch (command) {
    case kMarkInCommand:
      // The in point is snapped to a frame boundary before it is stored on the sequence.
      SequencePropertyActions::SetInPoint(mSequence, SnapToFrame(editLine));
      return true;
    case kMarkOutCommand: {
      // The snapped edit line is capped at the ruler's end; for example, a snapped time of 1000
      // ticks with a ruler end of 900 stores an out point of 900.
      const TickTime out = std::min(SnapToFrame(editLine), mRuler->GetEndTime());
      SequencePropertyActions::SetOutPoint(mSequence, out);
      return true;
    }
    case kGoToInCommand:
      // A sequence with no in point sends the edit line to 0.
      SetEditTime(mSequence->GetInPoint().value_or(0));
      return true;
    case kGoToOutCommand:
      // With no out point the edit line stays where it is, but the command still counts as
      // handled.
      if (const auto out = mSequence->GetOutPoint()) {
        SetEditTime(*out);
      }
      return true;
    case kClearInCommand:
      SequencePropertyActions::SetInPoint(mSequence, std::nullopt);
      return true;
    case kClearOutCommand:
      SequencePropertyActions::SetOutPoint(mSequence, std::nullopt);
      return true;
    case kClearInOutCommand:
      SequencePropertyActions::SetInOutPoints(mSequence, std::nullopt, std::nullopt);
      return true;
    case kAddMarkerCommand:
      // Colour index 0, the same colour that kFirstColoredMarkerCommand adds.
      mMarkers.AddAt(editLine, 0);
      return true;
    case kClearMarkerCommand:
      mMarkers.RemoveSelectedAt(editLine);
      return true;
    case kClearAllMarkersCommand:
      mMarkers.ClearAll();
      // The marker list is reloaded after clearing so that the ruler stops drawing the removed
      // markers.
      ReloadMarkers();
      return true;
    case kNextMarkerCommand:
    case kPreviousMarkerCommand: {
      // The search runs relative to the edit line; when there is no marker in that direction,
      // nothing moves and the command is still handled.
      const auto time =
          command == kNextMarkerCommand ? mMarkers.Next(editLine) : mMarkers.Previous(editLine);
      if (time) {
        SetEditTime(*time);
        mMarkers.SelectAt(*time);
        // Selecting the marker changes how the ruler draws it, so the ruler is repainted.
        mRuler->Invalidate();
      }
      return true;
    }
    case kEditMarkerCommand:
      // Only a marker that FindAt reports at the edit line is edited; otherwise nothing happens.
      if (const auto id = mMarkers.FindAt(editLine)) {
        EditMarker(*id);
      }
      return true;
    default:
      if (command >= kFirstColoredMarkerCommand && command <= kLastColoredMarkerCommand) {
        // The colour index is the offset into the range; for example, kFirstColoredMarkerCommand +
        // 3 adds a marker of colour 3.
        mMarkers.AddAt(editLine, command - kFirstColoredMarkerCommand);
        return true;
      }
      return false;
  }
}

// --- Commands ---

bool EffectControlsView::CanEdit() const {
  // With no sequence, only the list's effect container decides.
  return !mListView->IsReadOnlyEffectContainer() && !(mSequence && mSequence->IsReadOnly());
}

// True for a fixed set of commands, for navigation entries flagged as edits, and for the whole
// capsule reset range.
bool EffectControlsView::IsEditingCommand(CommandID command) const {
  switch (command) {
    case kRenameCommand:
    case kSavePresetCommand:
    case kEffectsEnabledCommand:
    case kDeleteEffectCommand:
    case kResetEffectCommand:
    case kDeleteAllEffectsCommand:
    case kCommandPaste:
    case kCommandClear:
    case kSequenceEditCommand:
    case kBlendModePreviousCommand:
    case kBlendModeNextCommand:
    case kCapsuleResetAllCommand:
      return true;
    default:
      if (const NavigationCommand* navigation = FindNavigationCommand(command)) {
        return navigation->edits;
      }
      return command >= kFirstCapsuleResetCommand && command <= kLastCapsuleResetCommand;
  }
}

// Returns true when the command was answered here or by a delegate. The status is reset first so
// that no field set by the caller survives, and editability is worked out once for all branches.
bool EffectControlsView::FindCommandStatus(CommandID command, CommandStatus& status) {
  status = CommandStatus{};
  const bool editable = CanEdit();
  if (const auto flag = SnapFlagFor(command)) {
    status.enabled = true;
    // Snapping commands are always enabled; the check mark mirrors the keyframe view's flag.
    status.checked = mKeyframeView->IsSnapFlagSet(*flag);
    return true;
  }
  switch (command) {
    case kToggleKeyframesCommand:
      status.enabled = true;
      status.checked = mKeyframesVisible;
      return true;
    case kPinToClipCommand:
      // Pinning only makes sense in clip mode; the check mark still shows mPinned.
      status.enabled = mTargetMode == kTargetClip;
      status.checked = mPinned;
      return true;
    case kAudioTimeUnitsCommand:
      status.enabled = mSequence != nullptr;
      status.checked = mAudioTimeUnits;
      return true;
    case kRulerNumbersCommand:
      status.enabled = true;
      status.checked = mRuler->AreNumbersShown();
      return true;
    case kOwnSliderRowsCommand:
      status.enabled = true;
      status.checked = HasOwnSliderRows();
      return true;
    case kLoopAudioCommand:
      // With no loop button the command is disabled.
      status.enabled = mLoopButton && mLoopButton->IsEnabled();
      status.checked = mAudioLoop;
      return true;
    case kPlayAudioCommand:
      // Uses the same test as ObeyCommand: exactly one audio part, and that part can play.
      status.enabled = mListView->GetNumberOfAudioParts() == 1 && mListView->CanPlayAudioPart(0);
      return true;
    case kZoomInCommand:
    case kZoomOutCommand:
      // Zooming needs a target and a visible keyframe area.
      status.enabled = mTargetMode != kTargetNone && mKeyframesVisible;
      return true;
    case kSnapToAllCommand:
    case kSnapToNoneCommand:
      status.enabled = true;
      return true;
    case kRenameCommand: {
      const auto& entries = mListView->GetSelectedItems().GetEntries();
      // Mirrors the checks in RenameSelectedEffect, so the menu item is enabled only when a rename
      // can actually go through.
      status.enabled = editable && entries.size() == 1 && entries.front().component &&
                       !entries.front().component->IsGraphicsComponent();
      return true;
    }
    default:
      break;
  }
  if (IsNavigationCommand(command)) {
    // Needs something to navigate: a sequence or a master clip.
    const bool target = mSequence != nullptr || GetMasterClip() != nullptr;
    // In read-only mode only the commands that do not edit, such as go to and next or previous
    // marker, stay enabled.
    status.enabled = target && (editable || !IsEditingCommand(command));
    if (command == kEditMarkerCommand && status.enabled) {
      // Points the marker store at the same markers OnNavigationCommand would use, so FindAt below
      // sees the markers the command will act on.
      mMarkers.SetMasterClip(GetMasterClip(), GetMasterClipItem());
      status.enabled = mMarkers.FindAt(mTimeline->GetEditTime()).has_value();
    }
    return true;
  }
  switch (command) {
    case kSavePresetCommand:
    case kEffectsEnabledCommand:
    case kDeleteEffectCommand:
    case kResetEffectCommand:
    case kDeleteAllEffectsCommand:
      // The list answers for its effect commands.
      if (!mListView->FindCommandStatus(command, status)) {
        // A list that does not answer leaves a default status, which is disabled.
        status = CommandStatus{};
      }
      status.enabled = status.enabled && editable;
      return true;
    case kCommandClear:
    case kCommandPaste:
      // If the list declines or reports the command disabled, the keyframe view is asked, starting
      // from a fresh status.
      if (!mListView->FindCommandStatus(command, status) || !status.enabled) {
        status = CommandStatus{};
        mKeyframeView->FindCommandStatus(command, status);
      }
      status.enabled = status.enabled && editable;
      return true;
    case kCommandCut:
    case kCommandCopy:
      if (!mListView->FindCommandStatus(command, status) || !status.enabled) {
        status = CommandStatus{};
        mKeyframeView->FindCommandStatus(command, status);
      }
      // Only Cut is gated by editability; Copy stays enabled in a read-only container.
      if (command == kCommandCut) {
        status.enabled = status.enabled && editable;
      }
      return true;
    case kKeyframeAreaCommand:
      if (!mKeyframeView->FindCommandStatus(command, status)) {
        status = CommandStatus{};
      }
      return true;
    case kSequenceEditCommand:
      // Always disabled here, even though IsEditingCommand counts it as an editing command.
      status.enabled = false;
      return true;
    case kBlendModePreviousCommand:
    case kBlendModeNextCommand:
      // The same call ObeyCommand makes with true; here it is made with false, and its result
      // decides whether the command is enabled.
      status.enabled = editable && StepBlendMode(command == kBlendModeNextCommand ? 1 : -1, false);
      return true;
    case kCapsuleResetAllCommand:
      status.enabled = editable && ResetCapsuleParameters(std::nullopt, false);
      return true;
    default:
      if (command >= kFirstCapsuleResetCommand && command <= kLastCapsuleResetCommand) {
        // The capsule index is the offset into the range; for example, kFirstCapsuleResetCommand +
        // 2 asks about capsule 2.
        status.enabled =
            editable && ResetCapsuleParameters(
                            static_cast<std::size_t>(command - kFirstCapsuleResetCommand), false);
        return true;
      }
      if (EffectControlsKeyframeView::IsKeyframeCommand(command)) {
        // Keyframe commands return whatever the keyframe view answers, including false.
        return mKeyframeView->FindCommandStatus(command, status);
      }
      break;
  }
  // The 49 command IDs from kPlayAudioCommand + 1 to kPlayAudioCommand + 49 belong to the list.
  if (command > kPlayAudioCommand && command < kPlayAudioCommand + 50) {
    return mListView->FindCommandStatus(command, status);
  }
  return TabView::FindCommandStatus(command, status);
}

// Returns true when the command was handled; an editing command sent to a read-only panel is
// reported handled but has no effect.
bool EffectControlsView::ObeyCommand(CommandID command) {
  if (IsEditingCommand(command) && !CanEdit()) {
    // A read-only container takes editing commands and does nothing.
    return true;
  }
  if (const auto flag = SnapFlagFor(command)) {
    // Flips just the one flag; the other snapping flags are left as they are.
    mKeyframeView->ToggleSnapFlag(*flag);
    return true;
  }
  switch (command) {
    case kToggleKeyframesCommand:
      ToggleKeyframesVisible();
      return true;
    case kZoomInCommand:
      // Halves the seconds per pixel, for example from 0.02 to 0.01, so the view shows twice the
      // detail.
      ZoomToTimePerPixel(mTimeline->GetSecondsPerPixel() * 0.5, true);
      return true;
    case kZoomOutCommand:
      ZoomToTimePerPixel(mTimeline->GetSecondsPerPixel() * 2.0, true);
      return true;
    case kPinToClipCommand:
      // Outside clip mode the command is swallowed with no effect, matching its disabled status.
      if (mTargetMode == kTargetClip) {
        mPinned = !mPinned;
        mKeyframeView->SetPinToClip(mPinned);
        // The zoom limits depend on the pin state, so they are recomputed before the current span
        // is applied again.
        SetupTimeBarZoomMinMax(mListView->GetTarget().selection);
        // A floor of 1 keeps the division below from dividing by zero when the area has no width.
        const int width = std::max(1, mZoomLimiter.GetScrollWidth());
        // For example, a span of 10 seconds in ticks over 500 pixels gives 0.02 seconds per pixel,
        // which is then clamped to the new limits.
        const TickTime span = mRuler->GetZoomOutTime() - mRuler->GetZoomInTime();
        // The new limits place the range around the edit line even at the same zoom.
        ApplyZoom(
            mZoomLimiter.ClampTimePerPixel(static_cast<double>(span) / kTicksPerSecond / width),
            true);
      }
      return true;
    case kAudioTimeUnitsCommand:
      // The panel switches first; the sequence's property message that follows then finds the
      // frame alignment already matching mAudioTimeUnits and does not switch again.
      SetAudioTimeUnits(!mAudioTimeUnits);
      if (mSequence) {
        SequenceSettingsActions::SetAudioFrameAligned(mSequence, mAudioTimeUnits);
      }
      return true;
    case kRulerNumbersCommand:
      mRuler->SetShowNumbers(!mRuler->AreNumbersShown());
      return true;
    case kOwnSliderRowsCommand:
      SetOwnSliderRows(!HasOwnSliderRows());
      return true;
    case kLoopAudioCommand:
      // The flag is mirrored into the button's selected state and into the list's loop mode.
      mAudioLoop = !mAudioLoop;
      if (mLoopButton) {
        mLoopButton->SetSelected(mAudioLoop);
      }
      mListView->SetAudioLoopMode(mAudioLoop);
      return true;
    case kPlayAudioCommand:
      // The same test as the status check, so a key press cannot play audio when the menu item is
      // disabled.
      if (mListView->GetNumberOfAudioParts() == 1 && mListView->CanPlayAudioPart(0)) {
        // Playing a part belongs to the list.
        mListView->ObeyCommand(EffectControlsListView::kPlayAudioPartCommand);
      }
      return true;
    case kSnapToAllCommand:
      // Sets every bit in kSnapTargets and keeps all other snapping bits.
      mKeyframeView->SetSnapFlags(mKeyframeView->GetSnapFlags() |
                                  EffectControlsKeyframeView::kSnapTargets);
      return true;
    case kSnapToNoneCommand:
      // Clears only the kSnapTargets bits.
      mKeyframeView->SetSnapFlags(mKeyframeView->GetSnapFlags() &
                                  ~EffectControlsKeyframeView::kSnapTargets);
      return true;
    case kRenameCommand:
      RenameSelectedEffect();
      return true;
    case kSavePresetCommand:
      SavePreset();
      return true;
    case kEffectsEnabledCommand:
    case kDeleteEffectCommand:
    case kResetEffectCommand:
    case kDeleteAllEffectsCommand:
      // The list's return value is ignored; the command counts as handled either way.
      mListView->ObeyCommand(command);
      return true;
    case kCommandClear:
      // Selected effects first, else selected keyframes.
      if (!mListView->ObeyCommand(command)) {
        mKeyframeView->ObeyCommand(command);
      }
      return true;
    case kCommandPaste:
      // Effects first; keyframes when the clipboard holds no effects.
      if (!mListView->ObeyCommand(command)) {
        mKeyframeView->ObeyCommand(command);
      }
      return true;
    case kCommandCut:
    case kCommandCopy:
      // Effects first, else keyframes.
      if (!mListView->ObeyCommand(command)) {
        mKeyframeView->ObeyCommand(command);
      }
      return true;
    case kKeyframeAreaCommand:
      // The result is ignored, unlike the general keyframe command path below.
      mKeyframeView->ObeyCommand(command);
      return true;
    case kBlendModePreviousCommand:
    case kBlendModeNextCommand:
      // Steps one blend mode forward (+1) or back (-1) and applies the change.
      StepBlendMode(command == kBlendModeNextCommand ? 1 : -1, true);
      return true;
    case kCapsuleResetAllCommand:
      ResetCapsuleParameters(std::nullopt, true);
      return true;
    default:
      if (command >= kFirstCapsuleResetCommand && command <= kLastCapsuleResetCommand) {
        // The offset into the range picks the capsule, as in FindCommandStatus.
        ResetCapsuleParameters(static_cast<std::size_t>(command - kFirstCapsuleResetCommand), true);
        return true;
      }
      break;
  }
  if (EffectControlsKeyframeView::IsKeyframeCommand(command)) {
    // Keyframe commands return the keyframe view's own answer.
    return mKeyframeView->ObeyCommand(command);
  }
  if (IsNavigationCommand(command)) {
    // The navigation result is ignored; the command is always reported handled.
    OnNavigationCommand(command);
    return true;
  }
  if (command > kPlayAudioCommand && command < kPlayAudioCommand + 50) {
    // The same 49-command list band as in FindCommandStatus.
    return mListView->ObeyCommand(command);
  }
  return TabView::ObeyCommand(command);
}

// Updates the flag, the time displays, the ruler and the list alignment, in that order.
void EffectControlsView::SetAudioTimeUnits(bool audioUnits) {
  mAudioTimeUnits = audioUnits;
  ReloadTimeDisplays();
  mRuler->SetAudioTimeUnits(audioUnits);
  if (mListView) {
    mListView->SetAudioFrameAlignment(audioUnits);
  }
  // Re-applies the current scale so the area is laid out again for the new units; a scale of zero
  // or less is left alone.
  if (mKeyframesVisible && mTimeline->GetSecondsPerPixel() > 0.0) {
    ZoomToTimePerPixel(mTimeline->GetSecondsPerPixel(), false);
  }
}

// Repeats the status checks because ObeyCommand can be reached without asking FindCommandStatus
// first.
void EffectControlsView::RenameSelectedEffect() {
  const auto& entries = mListView->GetSelectedItems().GetEntries();
  if (entries.size() != 1 || !CanEdit()) {
    return;
  }
  const ComponentRef component = entries.front().component;
  if (!component || component->IsGraphicsComponent()) {
    return;
  }
  const auto name =
      InputBox::Ask(LocalizeString("$$$/Vantile/Handlers/EffectControls/RenameItem=Rename Item"),
                    LocalizeString("$$$/Vantile/Handlers/EffectControls/NewName=New Name"),
                    component->GetInstanceName());
  // A cancelled box, an empty name or an unchanged name does nothing, so no action is recorded for
  // it.
  if (name && !name->empty() && *name != component->GetInstanceName()) {
    ComponentActions::SetInstanceName(component, *name);
  }
}

// Runs when the panel is shown again: it activates the panel's shortcut context and catches up on
// work skipped while hidden.
void EffectControlsView::NowOnDuty() {
  ShortcutManager::Instance().SetActiveContext(mContextName);
  if (mSequenceChangedOffDuty && mSequence) {
    // The flag is cleared before the change is replayed; it was set by ListenToMessage while the
    // panel was hidden.
    mSequenceChangedOffDuty = false;
    OnSequenceChanged(mSequence);
  }
  // Markers may have changed while the panel was hidden, so they are always reloaded.
  ReloadMarkers();
  if (IsTarget()) {
    // Keys go to the list first; it passes what it does not take up to the panel.
    mListView->BecomeTarget();
  }
}
