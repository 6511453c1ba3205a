/*
 * Tests the manager that keeps a back-to-front stack of open audio-filter windows, each pairing a
 * component with a setup or channel-map kind. The fixture records each
 * AudioFilterWindowsChangedMessage sent on the window station, so each test can check the stack it
 * reads back alongside the number of announcements. ShowWindow refuses null, window-less,
 * setup-owning video and offline effects. Showing an open window raises it instead of adding a
 * second one, and a show that changes nothing is not announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/AudioFilterWindowManager.h"
#include "Host/Model/Component.h"
#include "Host/Model/EffectCatalogue.h"
#include "Tests/Host/Model/MessageRecorder.h"

namespace {

using Kind = AudioFilterWindowKind;

class AudioFilterWindowManagerTest : public ::testing::Test {
 protected:
  // Listening starts in the constructor, before any test body runs, so every message the manager
  // sends during a test is counted.
  AudioFilterWindowManagerTest() { recorder.Listen(kAudioFilterWindowStation); }
  // Each call builds a separate component from the standard catalogue, so two Reverb instances are
  // two distinct windows.
  static ComponentRef Make(const char* matchName) {
    return EffectCatalogue::Standard().Create(matchName);
  }
  int Announced() const { return recorder.Count("AudioFilterWindowsChangedMessage"); }
  // The open windows back to front, as "name/kind".
  std::vector<std::string> Stack() const {
    std::vector<std::string> stack;
    for (const auto& window : manager.GetWindows()) {
      // Labels use only the display name, so two Reverb instances read the same; identity is
      // checked through GetFrontWindow instead.
      stack.push_back(window.component->GetDisplayName() +
                      (window.kind == Kind::ChannelMap ? "/map" : "/setup"));
    }
    return stack;
  }

  // Declared first, so messaging exists before the recorder and manager are built and is destroyed
  // after them.
  MessagingTestScope messaging;
  MessageRecorder recorder;
  AudioFilterWindowManager manager;
  ComponentRef reverb = Make(kMatchName_Reverb);
};

TEST_F(AudioFilterWindowManagerTest, OnlyAnAudioEffectWithItsOwnWindowsCanShowOne) {
  EXPECT_TRUE(AudioFilterWindowManager::HasWindows(*reverb));
  EXPECT_FALSE(manager.ShowWindow(nullptr, Kind::Setup));
  EXPECT_FALSE(manager.ShowWindow(Make(kMatchName_Volume), Kind::Setup));
  // A video effect with a setup dialog runs its own setup, not an audio window.
  EXPECT_FALSE(manager.ShowWindow(Make(kMatchName_GridDistortion), Kind::Setup));
  // Even an effect that has windows is refused once it is offline.
  reverb->SetOffline(true);
  EXPECT_FALSE(manager.ShowWindow(reverb, Kind::Setup));
  EXPECT_TRUE(manager.GetWindows().empty());
  // Every refusal leaves the stack empty and sends nothing.
  EXPECT_EQ(Announced(), 0);
}

TEST_F(AudioFilterWindowManagerTest, ShowingAnOpenWindowBringsItToTheFrontWithoutASecondOne) {
  ComponentRef other = Make(kMatchName_Reverb);
  ASSERT_TRUE(manager.ShowWindow(reverb, Kind::Setup));
  ASSERT_TRUE(manager.ShowWindow(reverb, Kind::ChannelMap));
  ASSERT_TRUE(manager.ShowWindow(other, Kind::Setup));
  // Three shows give three windows and one announcement each.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Reverb/setup", "Reverb/map", "Reverb/setup"}));
  EXPECT_EQ(Announced(), 3);

  // Reshowing the bottom window moves it to the front: the count stays 3 and the move is the
  // fourth announcement.
  ASSERT_TRUE(manager.ShowWindow(reverb, Kind::Setup));
  EXPECT_EQ(manager.GetWindows().size(), 3u);
  ASSERT_NE(manager.GetFrontWindow(), nullptr);
  EXPECT_EQ(manager.GetFrontWindow()->component, reverb);
  EXPECT_EQ(manager.GetFrontWindow()->kind, Kind::Setup);
  EXPECT_EQ(Announced(), 4);

  // Already in front: nothing changes, nothing is announced.
  ASSERT_TRUE(manager.ShowWindow(reverb, Kind::Setup));
  EXPECT_EQ(Announced(), 4);
}

TEST_F(AudioFilterWindowManagerTest, ClosingTakesOnlyThatWindow) {
  ASSERT_TRUE(manager.ShowWindow(reverb, Kind::Setup));
  ASSERT_TRUE(manager.ShowWindow(reverb, Kind::ChannelMap));
  EXPECT_TRUE(manager.CloseWindow(reverb.get(), Kind::Setup));
  // A second close of the same window finds nothing and returns false.
  EXPECT_FALSE(manager.CloseWindow(reverb.get(), Kind::Setup));
  EXPECT_FALSE(manager.IsWindowShown(reverb.get(), Kind::Setup));
  EXPECT_TRUE(manager.IsWindowShown(reverb.get(), Kind::ChannelMap));
  manager.CloseAll();
  EXPECT_EQ(manager.GetFrontWindow(), nullptr);
  // Two shows, one successful close and CloseAll on the one remaining window make four; the failed
  // close adds none.
  EXPECT_EQ(Announced(), 4);
}

}  // namespace
