/*
 * Decides what the panel targets and keeps the time controls in step with it. FollowSequence swaps
 * the sequence and its listeners and resets all target state; SequenceClipSelectionChanged skips
 * the work while the list is tracking or when the list already shows the target for the selection.
 * RetargetToClipSelection reduces the selection to one video or audio item, targets it as a
 * transition or clip, and sets the ruler's zoom range; FinishClipSelection then enables or
 * disables the controls, rebuilds the list and reloads marks, markers and layout. SetEditTime
 * moves the panel's edit line and writes it to the sequence, while ShowEditTime only moves the
 * display.
 */
#include <algorithm>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/EffectControlsListHeader.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/Track.h"
#include "Host/Model/TrackItem.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/PictureButton.h"
#include "Host/Toolkit/ScrollBar.h"
#include "Host/Toolkit/TimeBarControl.h"
#include "Host/Toolkit/ZoomBar.h"

// The first clip (not transition) before or after `transition` on its track.
TrackItemRef EffectControlsView::NeighbourClip(const TrackItemRef& transition, bool before) {
  // Returns null when the transition has no track or no clip qualifies.
  const Track* track = transition->GetTrack();
  if (track == nullptr) {
    return nullptr;
  }
  TrackItemRef best;
  for (const TrackItemRef& item : track->GetItems()) {
    if (!item->IsClip()) {
      continue;
    }
    // Before: the clip starts before the transition and ends within one transition duration of its
    // start; for example, with a start of 100 and a duration of 20, a clip ending at 85 qualifies
    // but one ending at 70 does not.
    if (before && item->GetStart() < transition->GetStart() &&
        item->GetEnd() >= transition->GetStart() - transition->GetDuration()) {
      // Among candidates before the transition, the clip that ends latest wins.
      if (!best || item->GetEnd() > best->GetEnd()) {
        best = item;
      }
    } else if (!before && item->GetEnd() > transition->GetEnd() &&
               item->GetStart() <= transition->GetEnd()) {
      if (!best || item->GetStart() < best->GetStart()) {
        best = item;
      }
    }
  }
  return best;
}

// --- Target ---

void EffectControlsView::OnSequenceActivated(const SequenceRef& sequence) {
  FollowSequence(sequence);
}

// The old listeners are removed before mSequence is reassigned, because the player station is
// looked up on the old sequence.
void EffectControlsView::FollowSequence(const SequenceRef& sequence) {
  if (!mSequenceStation.empty()) {
    RemoveListener(mSequenceStation, *this);
    mSequenceStation.clear();
  }
  if (mSequence) {
    RemoveListener(mSequence->GetPlayerStation(), *this);
  }
  if (!mTargetStation.empty()) {
    RemoveListener(mTargetStation, *this);
    mTargetStation.clear();
  }
  mSequence = sequence;
  mRetargetAfterTracking = false;
  mTargetMode = kTargetNone;
  mTargetItem.reset();
  // Also removes the listener on any targeted master clip's station.
  SetMasterClip(nullptr);
  mAudioPartPlaying = false;
  mListView->SetSequence(sequence);
  mMarkers.SetSequence(sequence);
  // With no sequence, the header reports no target with zero candidates and the controls are
  // disabled.
  if (!sequence) {
    mHeader->SetNoTarget(0);
    FinishClipSelection(0);
    ReloadMarkers();
    return;
  }
  mSequenceStation = sequence->GetStation();
  AddListener(mSequenceStation, *this);
  AddListener(sequence->GetPlayerStation(), *this);
  // The panel takes the sequence's frame alignment, keeping the zoom limiter, the ruler and the
  // time displays in agreement.
  mAudioTimeUnits = sequence->IsAudioFrameAligned();
  mZoomLimiter.SetAudioTimeUnits(mAudioTimeUnits);
  mRuler->SetAudioTimeUnits(mAudioTimeUnits);
  ReloadTimeDisplays();
  mRuler->SetZeroPoint(sequence->GetZeroPoint());
  if (mTimecode) {
    mTimecode->SetZeroPoint(sequence->GetZeroPoint());
  }
  ReloadMarkers();
  // Ends by targeting whatever the new sequence has selected.
  SequenceClipSelectionChanged(sequence);
}

void EffectControlsView::RefreshFromClipSelection() {
  if (mSequence) {
    SequenceClipSelectionChanged(mSequence);
  }
}

void EffectControlsView::SequenceClipSelectionChanged(const SequenceRef& sequence) {
  if (!HOST_VERIFY(sequence, "Invalid Sequence")) {
    return;
  }
  // While the list tracks, retargeting is postponed; the end of tracking triggers it through a
  // deferred message.
  if (mListView->IsTracking()) {
    mRetargetAfterTracking = true;
    return;
  }
  const std::vector<TrackItemGroup> groups = sequence->GetSelection();
  // If the list would choose the same target again, nothing is rebuilt.
  if ((mTargetMode == kTargetClip || mTargetMode == kTargetTransition) && ShowsTargetFor(groups)) {
    return;
  }
  RetargetToClipSelection(sequence);
}

void EffectControlsView::RetargetToClipSelection(const SequenceRef& sequence) {
  if (!HOST_VERIFY(sequence, "Invalid Sequence")) {
    return;
  }
  // Any postponed retarget is settled by this call.
  mRetargetAfterTracking = false;
  const std::vector<TrackItemGroup> groups = sequence->GetSelection();
  if (!mTargetStation.empty()) {
    RemoveListener(mTargetStation, *this);
    mTargetStation.clear();
  }
  mTargetItem.reset();
  SetMasterClip(nullptr);
  mTargetMode = kTargetClip;
  // The edit line follows the sequence's time before the target and its ranges are set.
  mTimeline->SetEditTime(sequence->GetCurrentTime());
  SetupTimeBarZoomMinMax(groups);

  TrackItemRef video;
  TrackItemRef audio;
  // The candidates' audio part count is what the list will build; the audio buttons read the
  // built parts from the list once it has rebuilt.
  int candidates = static_cast<int>(groups.size());
  // No groups leaves both items empty.
  if (groups.size() == 1) {
    SequenceClipSelectionChangedForOneTrackItem(groups.front(), video, audio);
  } else if (groups.size() > 1) {
    SequenceClipSelectionChangedForMultipleTrackItems(groups, video, audio);
  }
  bool targeted = true;
  // Priority order: a video transition, then an audio transition, then a video clip, then an audio
  // clip.
  if (video && video->IsTransition()) {
    TargetTransition(video, groups);
  } else if (audio && audio->IsTransition()) {
    TargetTransition(audio, groups);
  } else if (video && video->IsClip()) {
    TargetClip(video);
  } else if (audio && audio->IsClip()) {
    TargetClip(audio);
  } else {
    // With no single item, the area restarts at 0 and its scale is taken from the ruler's span
    // over the scroll width; a span of zero or less keeps the old scale.
    targeted = false;
    mTimeline->SetVisibleStart(0);
    const int width = std::max(1, mZoomLimiter.GetScrollWidth());
    const TickTime span = mRuler->GetZoomOutTime() - mRuler->GetZoomInTime();
    if (span > 0) {
      mTimeline->SetSecondsPerPixel(static_cast<double>(span) / kTicksPerSecond / width);
    }
  }
  if (targeted) {
    // A target always enables the controls; otherwise the group count goes to the header, for
    // example 3 for three unrelated groups.
    candidates = 1;
  }
  FinishClipSelection(candidates);
}

// Returns the number of audio parts: all audio items of the group when video was chosen, 1 when
// audio was chosen, and 0 otherwise. Listens on the chosen item's station.
int EffectControlsView::SequenceClipSelectionChangedForOneTrackItem(const TrackItemGroup& group,
                                                                    TrackItemRef& video,
                                                                    TrackItemRef& audio) {
  if (!HOST_VERIFY(!group.IsEmpty(), "Invalid TrackItemGroup")) {
    return 0;
  }
  int audioParts = 0;
  // Exactly one video item wins. Otherwise the first audio item is taken when there is exactly one
  // audio item, or when there is no video at all.
  if (group.videoItems.size() == 1) {
    video = group.videoItems.front();
    mTargetStation = video->GetStation();
  } else if (group.audioItems.size() == 1 ||
             (group.videoItems.empty() && !group.audioItems.empty())) {
    audio = group.audioItems.front();
    mTargetStation = audio->GetStation();
    audioParts = 1;
  }
  if (video) {
    audioParts = static_cast<int>(group.audioItems.size());
  }
  if (!mTargetStation.empty()) {
    AddListener(mTargetStation, *this);
  }
  return audioParts;
}

// Accepts only two groups that hold one video clip and one audio clip between them, sharing a
// nonzero link group; anything else leaves the outputs empty and returns 0.
int EffectControlsView::SequenceClipSelectionChangedForMultipleTrackItems(
    const std::vector<TrackItemGroup>& groups, TrackItemRef& video, TrackItemRef& audio) {
  // One clip's video and audio selected as two groups of one item each, linked to each other:
  // the rule the list builds by, so the header and the list always agree.
  std::vector<TrackItemRef> videos;
  std::vector<TrackItemRef> audios;
  for (const TrackItemGroup& group : groups) {
    // An empty group abandons the whole selection.
    if (!HOST_VERIFY(!group.IsEmpty(), "Invalid TrackItemGroup")) {
      return 0;
    }
    videos.insert(videos.end(), group.videoItems.begin(), group.videoItems.end());
    audios.insert(audios.end(), group.audioItems.begin(), group.audioItems.end());
  }
  const bool linked = groups.size() == 2 && videos.size() == 1 && audios.size() == 1 &&
                      videos.front()->IsClip() && audios.front()->IsClip() &&
                      videos.front()->GetLinkGroup() != 0 &&
                      videos.front()->GetLinkGroup() == audios.front()->GetLinkGroup();
  if (!linked) {
    return 0;
  }
  video = videos.front();
  audio = audios.front();
  return static_cast<int>(audios.size());
}

void EffectControlsView::TargetClip(const TrackItemRef& item) {
  // The clip's band sets the shown range, and the ruler zooms to it only when the band has a
  // positive length.
  const auto [start, end] = GetTrackItemStartAndEnd(item);
  mTargetItem = item;
  SetShownRange(start, end);
  if (end > start) {
    mRuler->SetZoomInOutTime(start, end);
  }
  mHeader->SetClip(mSequence, item);
}

// Zooms the ruler to the transition plus one duration on each side, clamped at 0; for example, 100
// to 120 shows 80 to 140, and 10 to 30 shows 0 to 50.
void EffectControlsView::TargetTransition(const TrackItemRef& item,
                                          const std::vector<TrackItemGroup>& selection) {
  mTargetMode = kTargetTransition;
  SetupTimeBarZoomMinMax(selection);
  const TickTime start = item->GetStart();
  const TickTime end = item->GetEnd();
  const TickTime duration = end - start;
  mTargetItem = item;
  SetShownRange(start, end);
  if (duration > 0) {
    mRuler->SetZoomInOutTime(std::max<TickTime>(0, start - duration), end + duration);
  }
  mHeader->SetTransition(mSequence, item, NeighbourClip(item, true), NeighbourClip(item, false));
}

// The list owns the master clip; the view only reads it.
const MasterClipRef& EffectControlsView::GetMasterClip() const {
  return mListView->GetMasterClip();
}

void EffectControlsView::SetMasterClip(const MasterClipRef& masterClip) {
  // Setting the clip already in place returns early, so its listener is never added twice.
  if (masterClip == GetMasterClip()) {
    return;
  }
  if (GetMasterClip()) {
    // The old clip's listener is removed before the list switches to the new clip.
    RemoveListener(GetMasterClip()->GetStation(), *this);
  }
  mListView->SetMasterClip(masterClip);
  if (masterClip) {
    // Its in and out points and name arrive on its own station.
    AddListener(masterClip->GetStation(), *this);
  }
}

void EffectControlsView::TargetMasterClip(const MasterClipRef& masterClip) {
  // A null clip is ignored; this function never clears the master clip.
  if (!masterClip) {
    return;
  }
  SetMasterClip(masterClip);
  if (mSequence) {
    // The list rebuilds for the master clip before marks, markers and the panel are refreshed.
    mListView->DoSequenceClipSelectionChanged(mSequence);
  }
  ReloadInOutMarks();
  ReloadMarkers();
  Invalidate();
}

bool EffectControlsView::ShowsTargetFor(const std::vector<TrackItemGroup>& selection) const {
  // True when the list's current target equals the target it would choose for the selection.
  return mListView->GetTarget() == mListView->ChooseTarget(selection);
}

void EffectControlsView::FinishClipSelection(int candidates) {
  // Only exactly one candidate enables the time controls; zero or several leave the panel without
  // a target.
  const bool enabled = candidates == 1;
  if (!enabled) {
    mTargetMode = kTargetNone;
    mHeader->SetNoTarget(candidates);
    mZoomLimiter.SetMinMaxTime(0, 0);
    SetShownRange(0, 0);
  }
  mRuler->SetEnabled(enabled);
  mZoomBar->SetEnabled(enabled);
  // The zoom bar shows only when it is enabled and keyframes are visible.
  mZoomBar->SetVisible(enabled && mKeyframesVisible);
  if (mTimecode) {
    mTimecode->SetEnabled(enabled);
  }
  // The scroll width is set before SetVisibleRange so that the range is fitted to the current
  // area.
  mZoomLimiter.SetScrollWidth(mKeyframeAreaWidth);
  if (enabled) {
    SetVisibleRange(mRuler->GetZoomInTime(), mRuler->GetZoomOutTime());
  }
  // Without a sequence the edit line goes to 0.
  SetEditTime(mSequence ? mSequence->GetCurrentTime() : 0);
  ReloadInOutMarks();
  mScrollBar->SetPosition(0);
  if (mSequence) {
    // The list rebuilds before UpdateAudioButtons, which reads the parts the list has just built.
    mListView->DoSequenceClipSelectionChanged(mSequence);
  }
  UpdateAudioButtons();
  ReloadMarkers();  // a master clip's markers go with its clip
  LayoutPanel();
}

// One playable part shows and enables play and loop. Several parts hide play and enable loop only
// if some part can play. Otherwise both are disabled.
void EffectControlsView::UpdateAudioButtons() {
  if (!mPlayButton) {
    return;
  }
  const int parts = mListView->GetNumberOfAudioParts();
  bool anyPlayable = false;
  for (int i = 0; i < parts; ++i) {
    anyPlayable = anyPlayable || mListView->CanPlayAudioPart(i);
  }
  if (parts == 1 && anyPlayable) {
    mPlayButton->Show();
    mPlayButton->Enable();
    mLoopButton->Enable();
  } else if (parts > 1) {
    mPlayButton->Disable();
    mPlayButton->Hide();
    mLoopButton->SetEnabled(anyPlayable);
  } else {
    mPlayButton->Disable();
    mLoopButton->Disable();
  }
}

void EffectControlsView::SetEditTime(TickTime time) {
  ShowEditTime(time);
  // The sequence is written only when its time differs from the new one.
  if (mSequence && mSequence->GetCurrentTime() != time) {
    mSequence->SetCurrentTime(time);
  }
}

void EffectControlsView::ShowEditTime(TickTime time) {
  mTimeline->SetEditTime(time);
  mRuler->SetCurrentTime(time);
  if (mTimecode) {
    mTimecode->SetTime(time);
  }
}

// Keeps the current target when it still stands; otherwise clears the mode and retargets.
void EffectControlsView::OnSequenceChanged(const SequenceRef& sequence, bool settingsChanged) {
  if (!HOST_VERIFY(sequence, "Invalid Sequence")) {
    return;
  }
  if (sequence != mSequence) {
    return;
  }
  if (settingsChanged) {
    ReloadTimeDisplays();
  }
  const bool sameSelection = ShowsTargetFor(sequence->GetSelection());
  const TrackItemRef target = mTargetItem;
  const bool stillThere = target && sequence->Contains(target.get());
  // The target is kept only if the list would choose it again, the item is still in the sequence,
  // there is a target mode and the panel is shown.
  if (sameSelection && stillThere && mTargetMode != kTargetNone && IsShown()) {
    if (mTargetMode == kTargetTransition) {
      // The transition's band follows its new times, and the visible range is reset to the ruler's
      // zoom.
      SetShownRange(target->GetStart(), target->GetEnd());
      SetVisibleRange(mRuler->GetZoomInTime(), mRuler->GetZoomOutTime());
    } else {
      const auto [start, end] = GetTrackItemStartAndEnd(target);
      // Compared against the band currently shown, so a trim or a move counts as moved.
      const bool moved = start != mTimeline->GetShownStart() || end != mTimeline->GetShownEnd();
      // The clip's band follows a trim or a move whether or not the area is pinned to it.
      SetShownRange(start, end);
      if (mPinned && moved) {
        // Pinned and moved: the ruler covers the whole sequence, the limits are recomputed, the
        // view snaps to the clip and the edit line resynchronises.
        mRuler->SetTimeRange(0, sequence->GetEnd());
        SetupTimeBarZoomMinMax(mListView->GetTarget().selection);
        SetVisibleRange(start, end);
        SetEditTime(sequence->GetCurrentTime());
      } else if (!mPinned && sequence->GetEnd() != mSequenceEnd) {
        SetupTimeBarZoomMinMax(mListView->GetTarget().selection);
        ZoomToTimePerPixel(mTimeline->GetSecondsPerPixel(), false);
      }
    }
    mKeyframeView->Invalidate();
    return;
  }
  // Clearing the mode stops SequenceClipSelectionChanged from returning early, so it always
  // retargets.
  mTargetMode = kTargetNone;
  SequenceClipSelectionChanged(sequence);
}
