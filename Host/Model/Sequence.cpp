/*
 * Holds a sequence's video and audio tracks, its rates, frame size, zero, in and out points,
 * markers, player state and item selection, and announces changes as messages. Most setters
 * broadcast on the sequence's station; position and play state go to a separate player station
 * named after it. Structure and settings changes set pending flags and flush at once, unless a
 * ScopedChangeBatch is open, in which case the outermost batch flushes once when it ends. A flush
 * after a structure change prunes the selection of items no longer in the sequence. The selection
 * is kept as groups, each an item plus its linked items split by media type and sorted.
 */
#include "Host/Model/Sequence.h"

#include <algorithm>
#include <utility>

#include "Host/Model/ModelMessages.h"
#include "Host/Model/Track.h"
#include "Host/Model/TrackItem.h"

namespace {

// Video items by track, then time; the same for audio.
void SortGroup(TrackItemGroup& group) {
  auto order = [](const TrackItemRef& a, const TrackItemRef& b) {
    // Items with no track take -1, so they sort before any track's items.
    const int ta = a->GetTrack() ? a->GetTrack()->GetIndex() : -1;
    const int tb = b->GetTrack() ? b->GetTrack()->GetIndex() : -1;
    if (ta != tb) {
      return ta < tb;
    }
    return a->GetStart() < b->GetStart();
  };
  // A stable sort keeps items with the same track and start in the order they were added.
  std::stable_sort(group.videoItems.begin(), group.videoItems.end(), order);
  std::stable_sort(group.audioItems.begin(), group.audioItems.end(), order);
}

bool GroupHolds(const TrackItemGroup& group, const TrackItem* item) {
  // Matches by pointer identity, not by id.
  auto same = [item](const TrackItemRef& other) { return other.get() == item; };
  return std::any_of(group.videoItems.begin(), group.videoItems.end(), same) ||
         std::any_of(group.audioItems.begin(), group.audioItems.end(), same);
}

}  // namespace

SequenceRef Sequence::Create(std::string name, FrameRate videoRate, FrameRate audioRate) {
  return SequenceRef(new Sequence(std::move(name), videoRate, audioRate));
}

// Invalid rates fall back to 25 fps video and 48000 audio; the time displays start equal to the
// rates.
Sequence::Sequence(std::string name, FrameRate videoRate, FrameRate audioRate)
    : ModelObject("Sequence"),
      mName(std::move(name)),
      mVideoRate(videoRate.IsValid() ? videoRate : kFrameRate_25),
      mAudioRate(audioRate.IsValid() ? audioRate : kFrameRate_Audio48000),
      mVideoDisplay(mVideoRate),
      mAudioDisplay(mAudioRate),
      mPlayerStation(GetStation() + ".Player") {}

Sequence::~Sequence() {
  // Tracks are detached so none keeps pointing at this sequence once it is gone.
  for (const TrackRef& track : mVideoTracks) {
    track->SetSequence(nullptr);
  }
  for (const TrackRef& track : mAudioTracks) {
    track->SetSequence(nullptr);
  }
  // Only the player station is disposed here; the sequence's own station is disposed by
  // ModelObject's destructor.
  DisposeStation(mPlayerStation.GetName());
}

void Sequence::SetName(std::string name) {
  if (name == mName) {
    return;
  }
  mName = std::move(name);
  BroadcastMessage(GetStation(), SequenceNameChangedMessage(SequenceRef(this)));
}

bool Sequence::SetFrameRates(FrameRate videoRate, FrameRate audioRate) {
  // Both rates are checked before either changes. There is no equality check, so valid input
  // always announces a settings change.
  if (!videoRate.IsValid() || !audioRate.IsValid()) {
    return false;
  }
  mVideoRate = videoRate;
  mAudioRate = audioRate;
  NotifySettingsChanged();
  return true;
}

bool Sequence::SetTimeDisplays(FrameRate videoDisplay, FrameRate audioDisplay) {
  if (!videoDisplay.IsValid() || !audioDisplay.IsValid()) {
    return false;
  }
  mVideoDisplay = videoDisplay;
  mAudioDisplay = audioDisplay;
  NotifySettingsChanged();
  return true;
}

bool Sequence::SetFrameSize(FrameSize size) {
  // Each side must lie in 1..kMaxFrameSide; an unchanged valid size returns true with no message.
  const auto valid = [](int side) { return side >= 1 && side <= kMaxFrameSide; };
  if (!valid(size.width) || !valid(size.height)) {
    return false;
  }
  if (size != mFrameSize) {
    mFrameSize = size;
    NotifySettingsChanged();
  }
  return true;
}

void Sequence::SetAudioFrameAligned(bool aligned) {
  if (aligned == mAudioFrameAligned) {
    return;
  }
  mAudioFrameAligned = aligned;
  BroadcastMessage(GetStation(), PropertiesChangedMessage(GetID(), {kPropertyKey_FrameAlignment}));
}

void Sequence::SetZeroPoint(TickTime time) {
  // An equal or unstorable time is dropped without a message.
  if (time == mZeroPoint || !IsStorableTime(time)) {
    return;
  }
  mZeroPoint = time;
  BroadcastMessage(GetStation(), SequenceZeroPointChangedMessage(SequenceRef(this), time));
}

void Sequence::SetInPoint(std::optional<TickTime> time) {
  // nullopt clears the point; a present time must be storable.
  if (time == mInPoint || (time && !IsStorableTime(*time))) {
    return;
  }
  mInPoint = time;
  BroadcastMessage(GetStation(), PropertiesChangedMessage(GetID(), {kPropertyKey_InPoint}));
}

void Sequence::SetOutPoint(std::optional<TickTime> time) {
  if (time == mOutPoint || (time && !IsStorableTime(*time))) {
    return;
  }
  mOutPoint = time;
  BroadcastMessage(GetStation(), PropertiesChangedMessage(GetID(), {kPropertyKey_OutPoint}));
}

void Sequence::ChangeMarkers(const std::function<bool(Markers&)>& change) {
  // The callback edits the markers in place and reports whether it changed them; only true sends a
  // message.
  if (change(mMarkers)) {
    BroadcastMessage(GetStation(), MarkersChangedMessage(GetID()));
  }
}

void Sequence::SetMarkers(Markers markers) {
  if (markers == mMarkers) {
    return;
  }
  mMarkers = std::move(markers);
  BroadcastMessage(GetStation(), MarkersChangedMessage(GetID()));
}

void Sequence::SetCurrentTime(TickTime time, int playMode) {
  // No equality check: setting the same time still broadcasts, letting listeners see the play
  // mode.
  if (!IsStorableTime(time)) {
    return;
  }
  mCurrentTime = time;
  BroadcastMessage(mPlayerStation, PlayerPositionChangedMessage(SequenceRef(this), time, playMode));
}

void Sequence::SetPlayerState(PlayerState state) {
  if (state == mPlayerState) {
    return;
  }
  // Entering Playing sends the playing message; leaving Playing for any state sends the stopped
  // message; changes between other states send nothing.
  const bool wasPlaying = mPlayerState == PlayerState::Playing;
  mPlayerState = state;
  if (state == PlayerState::Playing) {
    BroadcastMessage(mPlayerStation, PlayerIsPlayingMessage(SequenceRef(this)));
  } else if (wasPlaying) {
    BroadcastMessage(mPlayerStation, PlayerIsStoppedMessage(SequenceRef(this)));
  }
}

void Sequence::SetReadOnly(bool readOnly) {
  if (readOnly == mReadOnly) {
    return;
  }
  mReadOnly = readOnly;
  BroadcastMessage(GetStation(), ReadOnlyStateChangedMessage(GetID(), readOnly));
}

void Sequence::AddTrack(const TrackRef& track) {
  // A null track, or one already in a sequence, is ignored; the track is added below the others of
  // its media type.
  if (!track || track->GetSequence() != nullptr) {
    return;
  }
  (track->GetMediaType() == MediaType::Video ? mVideoTracks : mAudioTracks).push_back(track);
  track->SetSequence(this);
  NotifyStructureChanged();
}

TickTime Sequence::GetEnd() const {
  // 0 for a sequence with no items.
  TickTime end = 0;
  ForEachTrackItem([&end](const TrackItemRef& item) { end = std::max(end, item->GetEnd()); });
  return end;
}

bool Sequence::Contains(const TrackItem* item) const {
  // Membership is read from the item's own sequence link, so no track is searched.
  return item != nullptr && item->GetSequence() == this;
}

TrackItemRef Sequence::FindTrackItem(ObjectID id) const {
  TrackItemRef found;
  ForEachTrackItem([&](const TrackItemRef& item) {
    // The first match wins, in video then audio track order.
    if (!found && item->GetID() == id) {
      found = item;
    }
  });
  return found;
}

void Sequence::ForEachTrackItem(const std::function<void(const TrackItemRef&)>& visit) const {
  for (const auto* tracks : {&mVideoTracks, &mAudioTracks}) {
    for (const TrackRef& track : *tracks) {
      // A copy: the visitor may not change the track, but it may drop the last other reference.
      const std::vector<TrackItemRef> items = track->GetItems();
      for (const TrackItemRef& item : items) {
        visit(item);
      }
    }
  }
}

void Sequence::SetSelection(const std::vector<TrackItemRef>& items, bool byUser) {
  std::vector<TrackItemGroup> groups;
  for (const TrackItemRef& item : items) {
    // Items outside the sequence, or already in an earlier group, are skipped: selecting a video
    // item and its linked audio item yields one group, since the audio is found in the video's
    // group.
    if (!Contains(item.get()) ||
        std::any_of(groups.begin(), groups.end(),
                    [&](const TrackItemGroup& g) { return GroupHolds(g, item.get()); })) {
      continue;
    }
    TrackItemGroup group;
    std::vector<TrackItemRef> members{item};
    const std::vector<TrackItemRef> linked = item->GetLinkedItems();
    members.insert(members.end(), linked.begin(), linked.end());
    for (const TrackItemRef& member : members) {
      (member->GetMediaType() == MediaType::Video ? group.videoItems : group.audioItems)
          .push_back(member);
    }
    SortGroup(group);
    groups.push_back(std::move(group));
  }
  SetSelectedGroups(std::move(groups), byUser);
}

void Sequence::SetSelectedGroups(std::vector<TrackItemGroup> groups, bool byUser) {
  for (TrackItemGroup& group : groups) {
    // Members no longer in the sequence are dropped, then empty groups, so a selection can never
    // hold a removed item.
    std::erase_if(group.videoItems, [this](const TrackItemRef& i) { return !Contains(i.get()); });
    std::erase_if(group.audioItems, [this](const TrackItemRef& i) { return !Contains(i.get()); });
  }
  std::erase_if(groups, [](const TrackItemGroup& g) { return g.IsEmpty(); });
  // An unchanged selection sends no message.
  if (groups == mSelection) {
    return;
  }
  mSelection = std::move(groups);
  BroadcastMessage(GetStation(), SequenceClipSelectionChangedMessage(SequenceRef(this), byUser));
}

void Sequence::ClearSelection(bool byUser) {
  SetSelectedGroups({}, byUser);
}

bool Sequence::IsSelected(const TrackItem* item) const {
  return std::any_of(mSelection.begin(), mSelection.end(),
                     [item](const TrackItemGroup& g) { return GroupHolds(g, item); });
}

void Sequence::NotifyStructureChanged() {
  // Inside a batch only the flag is set; the batch's end flushes.
  mPendingStructure = true;
  if (mBatchDepth == 0) {
    FlushChanges();
  }
}

void Sequence::NotifySettingsChanged() {
  mPendingSettings = true;
  if (mBatchDepth == 0) {
    FlushChanges();
  }
}

void Sequence::NotifyLinkStatusChanged() {
  BroadcastMessage(GetStation(), TrackItemLinkStatusChangedMessage(SequenceRef(this)));
}

void Sequence::FlushChanges() {
  if (!mPendingStructure && !mPendingSettings) {
    return;
  }
  // Flags are cleared before any broadcast, so a listener that reports a new change starts a fresh
  // flush instead of having it swallowed.
  const bool structure = std::exchange(mPendingStructure, false);
  const bool settings = std::exchange(mPendingSettings, false);
  if (structure) {
    // Pruning runs before the messages, so listeners see a selection without removed items.
    PruneSelection();
  }
  SequenceRef self(this);
  if (settings) {
    // The settings message goes out first, then the combined message carrying both flags.
    BroadcastMessage(GetStation(), SequenceSettingsChangedMessage(self));
  }
  BroadcastMessage(GetStation(), SequenceChangedMessage(self, structure, settings));
}

void Sequence::PruneSelection() {
  // Reuses SetSelectedGroups' filtering, so a message goes out only when something was dropped,
  // marked as not by the user.
  std::vector<TrackItemGroup> pruned = mSelection;
  SetSelectedGroups(std::move(pruned), false);
}

Sequence::ScopedChangeBatch::ScopedChangeBatch(Sequence& sequence) : mSequence(&sequence) {
  // Batches nest; only the depth counts.
  ++mSequence->mBatchDepth;
}

Sequence::ScopedChangeBatch::~ScopedChangeBatch() {
  // Only the outermost batch flushes, once, however many changes it covered.
  if (--mSequence->mBatchDepth == 0) {
    mSequence->FlushChanges();
  }
}

std::vector<std::string> Sequence::GetTrackComboParamStrings() const {
  // Two fixed entries come first, so video track i is entry i + 2; "~" stands for a track with no
  // name.
  std::vector<std::string> strings{"None", "(-"};
  for (const TrackRef& track : mVideoTracks) {
    strings.push_back(track->GetName().empty() ? "~" : track->GetName());
  }
  return strings;
}
