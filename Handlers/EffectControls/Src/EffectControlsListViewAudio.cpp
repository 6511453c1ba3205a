// Playing one audio part of the targeted clip on its own, looped or not.
#include <memory>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/AudioTrackItemPlayer.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Toolkit/MultiPictureButton.h"

// Command IDs for the play buttons run on from kPlayAudioPartCommand, so kPlayAudioPartCommand + 2
// asks for part 2. An ID below the base, past the fixed maximum or past the current part count is
// ignored.
void EffectControlsListView::OnPlayAudio(CommandID command) {
  const int index = command - kPlayAudioPartCommand;
  if (index >= 0 && index < kMaxAudioParts && index < GetNumberOfAudioParts()) {
    PlayAudioPart(index);
  }
}

void EffectControlsListView::PlayAudioPart(int index) {
  // A second press on the playing part's button means stop, not play it again from the start.
  const bool pressedThePlayingPart = mAudioPlaying && mPlayingAudioPart == index;
  // Stopping first keeps at most one part playing, and it finishes the old part's state (button
  // reset, stop broadcast) before the new part starts.
  StopAudioPart();
  // The edit time is taken on every press; IsPlayingAudioPart reports it as the start time, and
  // PlayPart starts from it.
  mAudioPlayEditTime = GetEditTime();
  if (pressedThePlayingPart) {
    return;
  }
  AudioPartInfo* part = FindAudioPartInfoByIndex(index);
  if (part == nullptr || !CanPlayAudioPart(index)) {
    return;
  }
  // The player is made on the first play and then kept on the part; its messages come back through
  // OnAudioPartPlayerMessage.
  if (!part->GetPlayer()) {
    part->SetPlayer(AudioTrackItemPlayer::Create(part->GetTrackItem()),
                    [this](const Message& message) { OnAudioPartPlayerMessage(message); });
  }
  const std::shared_ptr<AudioTrackItemPlayer> player = part->GetPlayer();
  if (!player) {
    return;
  }
  // The playing state is set before PlayPart. A stop the player reports from then on passes the
  // mAudioPlaying guards instead of being dropped.
  mAudioPlaying = true;
  mPlayingAudioPart = index;
  // Parts have play buttons only when there are two or more (LoadAudioFilters makes them so), so
  // only then is a button updated.
  if (GetNumberOfAudioParts() >= 2) {
    SetPlayButtonValue(index, 1);
  }
  BroadcastMessage(mOwnStation, EffectControlsAudioPartPlayStartedMessage(index));
  // A start that fails undoes the playing state at once, although the started message has already
  // gone out.
  if (!player->PlayPart(mAudioPlayEditTime, mAudioLoop)) {
    AudioPlayerHasStopped();
  }
}

void EffectControlsListView::StopAudioPart() {
  if (!mAudioPlaying) {
    return;
  }
  AudioPartInfo* part = FindAudioPartInfoByIndex(mPlayingAudioPart);
  if (part != nullptr && part->GetPlayer() && part->GetPlayer()->IsPlaying()) {
    part->GetPlayer()->Stop();  // reports through OnAudioPartPlayerMessage
  }
  // Called even when the player had already stopped; the guard in AudioPlayerHasStopped turns a
  // second call into nothing.
  AudioPlayerHasStopped();
}

bool EffectControlsListView::IsPlayingAudioPart(std::shared_ptr<AudioTrackItemPlayer>& player,
                                                TickTime& startTime, bool& looping) const {
  // The out-parameters are written only when true is returned; on false they keep the caller's
  // values.
  const AudioPartInfo* part = mAudioPlaying ? FindAudioPartInfoByIndex(mPlayingAudioPart) : nullptr;
  if (part == nullptr || !part->GetPlayer()) {
    return false;
  }
  player = part->GetPlayer();
  startTime = mAudioPlayEditTime;
  looping = mAudioLoop;
  return true;
}

void EffectControlsListView::AudioPlayerHasStopped() {
  if (!mAudioPlaying) {
    return;
  }
  // The host's player stops at once, so there is no pending stop to wait for: nothing stays
  // "playing" after this.
  const int index = mPlayingAudioPart;
  // The index is saved first because mPlayingAudioPart is set to -1 before the button is updated.
  mAudioPlaying = false;
  mPlayingAudioPart = -1;
  if (GetNumberOfAudioParts() >= 2) {
    SetPlayButtonValue(index, 0);
  }
  if (mTarget.sequence) {
    BroadcastMessage(mOwnStation, PlayerIsStoppedMessage(mTarget.sequence));
  }
}

void EffectControlsListView::OnAudioPartPlayerMessage(const Message& message) {
  if (!mAudioPlaying) {
    return;
  }
  const AudioPartInfo* part = FindAudioPartInfoByIndex(mPlayingAudioPart);
  if (part == nullptr || !part->GetPlayer()) {
    return;
  }
  if (const auto* position = message.As<PlayerPositionChangedMessage>()) {
    // The part player counts from the part's start; the panel's edit line is sequence time.
    if (mTarget.sequence) {
      // For example, an adjusted track item start of 1000 ticks and a part position of 250 give a
      // sequence time of 1250.
      const TickTime time = part->GetPlayer()->GetAdjustedTrackItemStart() + position->time;
      BroadcastMessage(mOwnStation,
                       PlayerPositionChangedMessage(mTarget.sequence, time, position->playMode));
    }
  } else if (message.Is<PlayerIsStoppedMessage>()) {
    AudioPlayerHasStopped();
  }
}

void EffectControlsListView::SetPlayButtonValue(int index, int value) {
  if (const AudioPartInfo* part = FindAudioPartInfoByIndex(index); part && part->GetPlayButton()) {
    part->GetPlayButton()->SetValue(value);
  }
}

void EffectControlsListView::SetAudioLoopMode(bool loop) {
  // The flag is stored even when nothing plays, so the next PlayPart uses it; a part that is
  // playing switches at once.
  mAudioLoop = loop;
  std::shared_ptr<AudioTrackItemPlayer> player;
  TickTime start = 0;
  bool looping = false;
  if (IsPlayingAudioPart(player, start, looping)) {
    player->SetLooping(loop);
  }
}

void EffectControlsListView::SetAudioFrameAlignment(bool aligned) {
  // Each top-level row takes the setting, then the whole view is invalidated so it redraws once.
  ForEachTopRow(
      [aligned](const std::shared_ptr<EffectItem>& row) { row->SetAudioFrameAlignment(aligned); });
  Invalidate();
}
