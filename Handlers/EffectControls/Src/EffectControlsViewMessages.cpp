/*
 * Turns incoming messages into panel updates. ListenToMessage tests each message type in turn and
 * dispatches to the view's handlers, mostly ignoring messages about a sequence other than
 * mSequence. Work that must wait, such as marker reloads, moves and edits, repaints and the
 * retarget after tracking, is posted to mStation as a DeferredViewWorkMessage and runs in
 * OnDeferred once the message arrives back in ListenToMessage. AudioPartPlayStarted and
 * AudioPartPlayStopped track audio part playback, saving and restoring the edit line and relaying
 * player state to the audio player relay station.
 */
#include <memory>
#include <string>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/EffectControlsHandler.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/EffectControlsListHeader.h"
#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Model/EffectUIMessages.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Shell/ShellMessages.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/TimeBarControl.h"

namespace {

// Carries one piece of postponed work; markerID and time only matter for marker moves and edits.
struct DeferredViewWorkMessage : MessageOf<DeferredViewWorkMessage> {
  static constexpr std::string_view kTypeName = "EffectControlsView.DeferredViewWorkMessage";
  DeferredViewWorkMessage(EffectControlsView::DeferredWork work, std::int64_t id, TickTime t)
      : kind(work), markerID(id), time(t) {}
  EffectControlsView::DeferredWork kind;
  std::int64_t markerID;
  TickTime time;
};

}  // namespace

// --- Messages ---

void EffectControlsView::Defer(DeferredWork work, std::int64_t markerID, TickTime time) {
  // Posting rather than calling means the work runs after the current message has been fully
  // handled.
  PostMessageToUIThread(mStation, std::make_shared<DeferredViewWorkMessage>(work, markerID, time));
}

void EffectControlsView::OnDeferred(DeferredWork work, std::int64_t markerID, TickTime time) {
  switch (work) {
    case DeferredWork::kReloadMarkers:
      ReloadMarkers();
      break;
    case DeferredWork::kInvalidate:
      Invalidate();
      break;
    case DeferredWork::kMoveMarker:
      // The move is applied before the reload, so the ruler draws the marker at its new time.
      mMarkers.Move(markerID, time);
      ReloadMarkers();
      break;
    case DeferredWork::kEditMarker:
      EditMarker(markerID);
      break;
    case DeferredWork::kRetargetAfterTracking:
      // Checked again on delivery, because a retarget may already have cleared the flag or
      // tracking may have started again since the message was posted.
      if (mRetargetAfterTracking && mSequence && !mListView->IsTracking()) {
        RetargetToClipSelection(mSequence);
      }
      break;
  }
}

void EffectControlsView::AudioPartPlayStarted() {
  // The position is saved only on the first start, so a repeated start message cannot replace it
  // with a time reached during playback.
  if (!mAudioPartPlaying && mSequence) {
    mPositionBeforeAudioPart = mSequence->GetCurrentTime();
  }
  mAudioPartPlaying = true;
  if (mPlayButton) {
    // Shows the play button as pressed while a part plays.
    mPlayButton->SetValue(1);
  }
}

void EffectControlsView::AudioPartPlayStopped() {
  // An ordinary playback stop, with no part playing, neither moves the edit line nor sends a
  // broadcast.
  if (!mAudioPartPlaying) {
    return;
  }
  mAudioPartPlaying = false;
  if (mPlayButton) {
    mPlayButton->SetValue(0);
  }
  // The part's player never moved the sequence's edit line, only the panel's: put it back.
  if (mSequence) {
    SetEditTime(mPositionBeforeAudioPart);
  }
  // Tells the audio player relay that playback has ended.
  BroadcastMessage(std::string(EffectControlsHandler::kAudioPlayerRelayStation),
                   AudioPlayerIsStoppedMessage());
}

// The chain is checked in order, and only the first matching message type is handled.
void EffectControlsView::ListenToMessage(const Message& message) {
  if (const auto* deferred = message.As<DeferredViewWorkMessage>()) {
    OnDeferred(deferred->kind, deferred->markerID, deferred->time);
  } else if (const auto* m = message.As<SequenceClipSelectionChangedMessage>()) {
    // Selection changes in other sequences are ignored.
    if (m->sequence == mSequence) {
      SequenceClipSelectionChanged(m->sequence);
    }
  } else if (const auto* activated = message.As<SequenceActivatedMessage>()) {
    // Following rebuilds all target state, so it is skipped when the sequence is already followed.
    if (activated->sequence != mSequence) {
      FollowSequence(activated->sequence);
    }
  } else if (const auto* opened = message.As<SequenceOpenedMessage>()) {
    if (opened->sequence != mSequence) {
      FollowSequence(opened->sequence);
    }
  } else if (const auto* focused = message.As<SequenceFocusedMessage>()) {
    if (focused->sequence != mSequence) {
      FollowSequence(focused->sequence);
    }
  } else if (const auto* closed = message.As<SequenceClosedMessage>()) {
    if (closed->sequence == mSequence) {
      // Closing the followed sequence drops the panel to its no-sequence state.
      FollowSequence(nullptr);
      Invalidate();
    }
  } else if (const auto* changed = message.As<SequenceChangedMessage>()) {
    if (changed->sequence != mSequence) {
      return;
    }
    // A hidden panel only records the change; NowOnDuty replays it when the panel is shown again.
    if (!IsShown()) {
      mSequenceChangedOffDuty = true;
    } else {
      OnSequenceChanged(changed->sequence, changed->settingsChanged);
    }
  } else if (const auto* settings = message.As<SequenceSettingsChangedMessage>()) {
    if (settings->sequence == mSequence) {
      ReloadTimeDisplays();
    }
  } else if (const auto* named = message.As<SequenceNameChangedMessage>()) {
    // Header names are refreshed only when there is a target; a clip header that shows its master
    // clip is left as it is.
    if (named->sequence == mSequence && mTargetItem) {
      if (mTargetMode == kTargetTransition) {
        mHeader->SetTransition(mSequence, mTargetItem, NeighbourClip(mTargetItem, true),
                               NeighbourClip(mTargetItem, false));
      } else if (mTargetMode == kTargetClip && !mHeader->IsShowingMasterClip()) {
        mHeader->SetClip(mSequence, mTargetItem);
      }
    }
  } else if (const auto* zero = message.As<SequenceZeroPointChangedMessage>()) {
    if (zero->sequence == mSequence) {
      mRuler->SetZeroPoint(zero->zeroPoint);
      if (mTimecode) {
        mTimecode->SetZeroPoint(zero->zeroPoint);
      }
    }
  } else if (const auto* link = message.As<TrackItemLinkStatusChangedMessage>()) {
    // Refreshes only when the linking changed the selected groups.
    if (mSequence && link->sequence == mSequence) {
      SequenceClipSelectionChanged(mSequence);
    }
  } else if (const auto* properties = message.As<PropertiesChangedMessage>()) {
    // One message can carry several keys, and each is checked on its own.
    const bool ofSequence = mSequence && properties->objectID == mSequence->GetID();
    const bool ofMasterClip = GetMasterClip() && properties->objectID == GetMasterClip()->GetID();
    for (const std::string& key : properties->keys) {
      if ((ofSequence || ofMasterClip) &&
          (key == kPropertyKey_InPoint || key == kPropertyKey_OutPoint)) {
        ReloadInOutMarks();
      } else if (ofSequence && key == kPropertyKey_FrameAlignment &&
                 mSequence->IsAudioFrameAligned() != mAudioTimeUnits) {
        SetAudioTimeUnits(mSequence->IsAudioFrameAligned());
      }
    }
  } else if (const auto* tracking = message.As<PlayerTrackingStateChanged>()) {
    // Posted, so that the list has heard the end of tracking too before the retarget.
    if (tracking->sequence == mSequence && !tracking->tracking && mRetargetAfterTracking) {
      Defer(DeferredWork::kRetargetAfterTracking);
    }
  } else if (const auto* position = message.As<PlayerPositionChangedMessage>()) {
    if (position->sequence == mSequence) {
      // Only displays the time; unlike SetEditTime, it does not write the time back to the
      // sequence.
      ShowEditTime(position->time);
      // While a part plays, player positions are relayed to the audio player.
      if (mAudioPartPlaying) {
        BroadcastMessage(std::string(EffectControlsHandler::kAudioPlayerRelayStation),
                         AudioPlayerPositionChangedMessage(position->time));
      }
    }
  } else if (const auto* stopped = message.As<PlayerIsStoppedMessage>()) {
    if (stopped->sequence == mSequence) {
      AudioPartPlayStopped();
    }
  } else if (message.Is<EffectControlsAudioPartPlayStartedMessage>()) {
    AudioPartPlayStarted();
  } else if (const auto* scrubbing = message.As<EditTimeChangingMessage>()) {
    // Only the first changing message puts the player into scrubbing.
    if (mSequence && !mScrubbing) {
      mScrubbing = true;
      mSequence->SetPlayerState(PlayerState::Scrubbing);
    }
    SetEditTime(scrubbing->time);
  } else if (const auto* scrubbed = message.As<EditTimeChangedMessage>()) {
    SetEditTime(scrubbed->time);
    // The player is returned to stopped only if this panel started the scrubbing.
    if (mSequence && mScrubbing) {
      mSequence->SetPlayerState(PlayerState::Stopped);
    }
    mScrubbing = false;
  } else if (message.Is<ZoomInOutTimeChangingMessage>() ||
             message.Is<ZoomInOutTimeChangedMessage>() || message.Is<SlideZoomMessage>()) {
    // Every zoom message, whether the drag is in progress or done, re-applies the zoom from the
    // ruler.
    ApplyRulerZoom();
  } else if (const auto* typed = message.As<HotTimecodeValueChangedMessage>()) {
    SetEditTime(typed->time);
  } else if (const auto* typing = message.As<HotTimecodeValueChangingMessage>()) {
    SetEditTime(typing->time);
  } else if (message.Is<MarkInTimeChangedMessage>() || message.Is<MarkOutTimeChangedMessage>() ||
             message.Is<MarkInOutTimeChangedMessage>()) {
    // The mark is set only when the drag is released.
    OnMarkTime(message);
  } else if (message.Is<MarkInTimeChangingMessage>() || message.Is<MarkOutTimeChangingMessage>() ||
             message.Is<MarkInOutTimeChangingMessage>()) {
    // The ruler shows the mark while it is dragged; the release sets it as one undo step.
  } else if (message.Is<MarkersChangedMessage>()) {
    // Deferred so that the reload runs after the sender has finished its marker change.
    Defer(DeferredWork::kReloadMarkers);
  } else if (const auto* moved = message.As<MarkerTimeChangedMessage>()) {
    // The new time is snapped to a frame before the move is deferred.
    Defer(DeferredWork::kMoveMarker, moved->markerID, SnapToFrame(moved->newTime));
  } else if (const auto* edit = message.As<EditSequenceMarkerMessage>()) {
    Defer(DeferredWork::kEditMarker, edit->markerID);
  } else if (const auto* right = message.As<TimebarRightButtonDownMessage>()) {
    const Rect holder = mRulerHolder->GetBounds();
    // The point is relative to the ruler, so it is offset by the holder's origin and by the zoom
    // bar above the ruler; for example, a holder at (10, 40), a point of (5, 3) and a
    // kZoomBarHeight of 16 give (15, 59).
    TrackPopupMenu(kSequenceMarkerMenu, Point{holder.left + right->point.x,
                                              holder.top + kZoomBarHeight + right->point.y});
  } else if (message.Is<EffectControlsListChangedMessage>()) {
    // A change in the list can alter its height, its audio parts and the keyframe rows drawn
    // beside it.
    mListView->UpdateVScrollBar();
    UpdateAudioButtons();
    mKeyframeView->Invalidate();
  } else if (const auto* separator = message.As<EffectControlsListSeparatorMoved>()) {
    // The separator point is relative to the list; adding the list's left edge turns it into panel
    // coordinates.
    OnSeparatorMoved(separator->point.x + mListView->GetBounds().left);
  } else if (const auto* autoScroll = message.As<EffectControlsAutoScrollMessage>()) {
    ScrollVisibleTime(autoScroll->amount);
  } else if (const auto* dragTime = message.As<EffectControlsKeyframeDragTimeMessage>()) {
    // The ruler follows the dragged keyframes, then goes back to the edit line.
    mRuler->SetCurrentTime(dragTime->time.value_or(mTimeline->GetEditTime()));
  } else if (const auto* become = message.As<EffectControlsBecomeTargetMessage>()) {
    // The zoom range is recomputed only when the message asks for it and there is a sequence and a
    // target.
    if (become->recomputeZoomRange && mSequence && mTargetMode != kTargetNone) {
      SetupTimeBarZoomMinMax(mListView->GetTarget().selection);
      ApplyRulerZoom();
    }
    mKeyframeView->Invalidate();
  } else if (message.Is<EffectControlsRefreshKeyframesMessage>() ||
             message.Is<EffectControlsFilterSelectionChangedMessage>()) {
    // Command states are asked for when menus open; only the keyframe area shows a change.
    mKeyframeView->Invalidate();
  } else if (const auto* scroll = message.As<ScrollVerticalMessage>()) {
    // The list scrolls first, and the keyframe area is repainted to stay level with its rows.
    mListView->OnVScroll(scroll->code, scroll->position, scroll->flags);
    mKeyframeView->Invalidate();
  } else if (message.Is<MasterClipNameChangedMessage>() ||
             message.Is<MasterClipClipChangedMessage>()) {
    // The repaint is deferred rather than done inside the message.
    Defer(DeferredWork::kInvalidate);
  }
}
