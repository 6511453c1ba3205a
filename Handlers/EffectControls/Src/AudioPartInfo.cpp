/*
 * Holds one audio part's section state: its track item, open flag, rows, buttons, station names,
 * and an optional player with the listener that hears it. SetPlayer replaces the player and
 * listener as a pair. Clear tears everything down in a fixed order, and the destructor calls it,
 * so a part being destroyed stops its player.
 */
#include "Handlers/EffectControls/Src/AudioPartInfo.h"

#include <utility>

#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/AudioTrackItemPlayer.h"
#include "Host/Model/TrackItem.h"
#include "Host/Toolkit/MultiPictureButton.h"

AudioPartInfo::AudioPartInfo(TrackItemRef trackItem) : mTrackItem(std::move(trackItem)) {}

AudioPartInfo::~AudioPartInfo() {
  Clear();
}

bool AudioPartInfo::IsClipPart() const {
  return mTrackItem && mTrackItem->IsClip();
}

void AudioPartInfo::SetExpanderButton(std::shared_ptr<MultiPictureButton> button) {
  mExpander = std::move(button);
}

void AudioPartInfo::SetPlayButton(std::shared_ptr<MultiPictureButton> button) {
  mPlayButton = std::move(button);
}

void AudioPartInfo::SetStations(StationName itemStation, StationName chainStation) {
  mItemStation = std::move(itemStation);
  mChainStation = std::move(chainStation);
}

void AudioPartInfo::SetPlayer(std::shared_ptr<AudioTrackItemPlayer> player,
                              std::function<void(const Message&)> onMessage) {
  // The old listener goes before the player is replaced, so it stops hearing the old player's
  // station; with a null player, onMessage is dropped.
  mPlayerListener.reset();
  mPlayer = std::move(player);
  if (mPlayer) {
    mPlayerListener = std::make_unique<FunctionListener>(std::move(onMessage));
    AddListener(mPlayer->GetStation(), *mPlayerListener);
  }
}

void AudioPartInfo::Clear() {
  // The listener goes first: a player stopped here must not report to a list being cleared.
  mPlayerListener.reset();
  if (mPlayer) {
    mPlayer->Stop();
    mPlayer.reset();
  }
  mItems.Clear();
  // Each button is destroyed as a view before its reference is dropped, and a missing button is
  // skipped.
  for (std::shared_ptr<MultiPictureButton>* button : {&mExpander, &mPlayButton}) {
    if (*button) {
      (*button)->Destroy();
      button->reset();
    }
  }
}
