// Playing one audio part alone from its play button: the edit line follows the part in
// sequence time and comes back, loop mode reaches the part's player, and nothing stays
// "playing" once the rows are gone.
#include <memory>

#include "EffectControlsViewTestSupport.h"
#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Host/Model/AudioTrackItemPlayer.h"
#include "Host/Model/Sequence.h"
#include "Host/Toolkit/MultiPictureButton.h"

using namespace panel_view_test;

namespace {

constexpr CommandID kPlayPart2 = EffectControlsListView::kPlayAudioPartCommand + 1;

}  // namespace

class AudioPartPlaybackTest : public PanelViewTest {
 protected:
  // A clip of two audio parts at 2 s to 12 s, the edit line at 4 s.
  void OpenTwoParts() {
    const TrackRef a2 = builder.AddTrack(sequence, MediaType::Audio, "A2");
    part1 = AddClip(a1, 2 * kSec, 12 * kSec, 7);
    part2 = AddClip(a2, 2 * kSec, 12 * kSec, 7);
    part2->SetPartOrderKey(1);
    sequence->SetCurrentTime(4 * kSec);
    Open(Size{800, 500});
    sequence->SetSelection({part1});
    list = view->GetListView();
    ASSERT_EQ(list->GetNumberOfAudioParts(), 2);
  }
  int PlayButtonValue(int index) const {
    return list->GetAudioParts()[static_cast<std::size_t>(index)]->GetPlayButton()->GetValue();
  }
  std::shared_ptr<AudioTrackItemPlayer> Player() const {
    std::shared_ptr<AudioTrackItemPlayer> player;
    TickTime start = 0;
    bool looping = false;
    return list->IsPlayingAudioPart(player, start, looping) ? player : nullptr;
  }

  TrackItemRef part1;
  TrackItemRef part2;
  EffectControlsListView* list = nullptr;
};

TEST_F(AudioPartPlaybackTest, PlayLoopAndStopOfPartTwoMoveTheEditLineAndPutItBack) {
  OpenTwoParts();
  ASSERT_TRUE(list->ObeyCommand(kPlayPart2));
  EXPECT_EQ(list->GetPlayingAudioPartIndex(), 1);
  EXPECT_EQ(PlayButtonValue(1), 1);
  EXPECT_EQ(PlayButtonValue(0), 0);
  const auto player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetTrackItem(), part2);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->GetPosition(), 2 * kSec);  // the edit line in part time

  // 5 s into the part is 7 s of the sequence: the panel's line follows, the sequence's stays.
  player->SetPosition(5 * kSec);
  EXPECT_EQ(list->GetEditTime(), 7 * kSec);
  EXPECT_EQ(sequence->GetCurrentTime(), 4 * kSec);

  ASSERT_TRUE(view->ObeyCommand(EffectControlsView::kLoopAudioCommand));
  EXPECT_TRUE(player->IsLooping());

  // The playing part's button stops it rather than starting it again.
  ASSERT_TRUE(list->ObeyCommand(kPlayPart2));
  EXPECT_EQ(list->GetPlayingAudioPartIndex(), -1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(PlayButtonValue(1), 0);
  EXPECT_EQ(list->GetEditTime(), 4 * kSec);
}

TEST_F(AudioPartPlaybackTest, AnotherPartsButtonSwitchesAndTheEndOfThePartStops) {
  OpenTwoParts();
  list->ObeyCommand(kPlayPart2);
  const auto second = Player();
  list->ObeyCommand(EffectControlsListView::kPlayAudioPartCommand);
  EXPECT_EQ(list->GetPlayingAudioPartIndex(), 0);
  EXPECT_FALSE(second->IsPlaying());
  EXPECT_EQ(PlayButtonValue(1), 0);
  EXPECT_EQ(PlayButtonValue(0), 1);

  // Played to its end, the part stops by itself and the line comes back.
  const auto first = Player();
  first->SetPosition(first->GetDuration());
  first->Stop();
  EXPECT_EQ(list->GetPlayingAudioPartIndex(), -1);
  EXPECT_EQ(list->GetEditTime(), 4 * kSec);
}

TEST_F(AudioPartPlaybackTest, LoopModeWithTheInPointBeforeThePartStartsAtThePartsBeginning) {
  OpenTwoParts();
  sequence->SetInPoint(0);
  sequence->SetOutPoint(8 * kSec);
  view->ObeyCommand(EffectControlsView::kLoopAudioCommand);
  list->ObeyCommand(kPlayPart2);
  const auto player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsLooping());
  EXPECT_EQ(player->GetRangeStart(), 0);
  EXPECT_EQ(player->GetRangeEnd(), 6 * kSec);
}

TEST_F(AudioPartPlaybackTest, ANewSelectionWhileAPartPlaysStopsItFirst) {
  OpenTwoParts();
  list->ObeyCommand(kPlayPart2);
  const auto player = Player();
  ASSERT_NE(player, nullptr);
  sequence->SetSelection({});
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(list->GetPlayingAudioPartIndex(), -1);
  EXPECT_EQ(list->GetEditTime(), 4 * kSec);
  // No stale index: a command for a part that is gone does nothing.
  list->ObeyCommand(kPlayPart2);
  EXPECT_EQ(list->GetPlayingAudioPartIndex(), -1);
}

TEST_F(AudioPartPlaybackTest, AClipWithOneAudioPartHasNoPlayButtonOfItsOwn) {
  const TrackItemRef sound = AddClip(a1, 2 * kSec, 12 * kSec);
  Open(Size{800, 500});
  sequence->SetSelection({sound});
  list = view->GetListView();
  ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
  EXPECT_EQ(list->GetAudioParts()[0]->GetPlayButton(), nullptr);
}
