// Drives the program on the demo project: effects reordered by dragging them in the list,
// an effect dropped in from the effects browser (drop-effect), Motion that will not move, and an
// audio part played alone from its button. Where to press comes from a first run's dump.
//
// Built with EC_PROGRAM (the effectcontrols executable) and EC_OUT (where the runs write).
// Track-item ids are those of examples/demo.json (21: Beach.mov with Gaussian Blur and
// Brightness & Contrast applied, linked to three audio parts).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Tests/Handlers/EffectControls/Program/ScriptedPanelRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using program_test::ReadJson;
using program_test::ReadText;
using program_test::UndoDone;
using Strings = std::vector<std::string>;

struct Band {
  int x = 0;
  int top = 0;
  int height = 0;
};

// The shown band of the top row with this title.
Band BandOf(const json& panel, const std::string& title) {
  for (const json& row : panel.at("rows")) {
    if (row.at("path") == json(Strings{title}) && !row.at("rect").is_null()) {
      const json& rect = row.at("rect");
      return {rect.at("x").get<int>() + rect.at("width").get<int>() / 2, rect.at("y").get<int>(),
              rect.at("height").get<int>()};
    }
  }
  ADD_FAILURE() << "no shown row " << title;
  return {};
}

// The match names of the item's chain in a saved project.
Strings ChainOf(const json& project, long long itemId) {
  Strings names;
  for (const json& sequence : project.at("sequences")) {
    for (const json& track : sequence.at("tracks")) {
      for (const json& item : track.at("items")) {
        if (item.at("id").get<long long>() == itemId) {
          for (const json& component : item.at("chain").at("components")) {
            names.push_back(component.value("matchName", ""));
          }
        }
      }
    }
  }
  return names;
}

std::string At(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

class DragAndPlaySession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_test::RunScriptLines("layout", {"select 21", "dump first.dump.json"}, dir));
    first = program_test::Panel(ReadJson(dir / "first.dump.json"));
    blur = BandOf(first, "Gaussian Blur");
    contrast = BandOf(first, "Brightness & Contrast");
    motion = BandOf(first, "Motion");
  }
  bool Run(const std::string& name, const Strings& lines) {
    return program_test::RunScriptLines(name, lines, dir);
  }

  fs::path dir;
  json first;
  Band blur;
  Band contrast;
  Band motion;
};

// The list shows the chain last first: Brightness & Contrast above Gaussian Blur.
TEST_F(DragAndPlaySession, DraggingAnEffectAboveAnotherReordersInOneStepThatUndoesExactly) {
  ASSERT_LT(contrast.top, blur.top);
  ASSERT_TRUE(
      Run("reorder", {"select 21", "save before.json",
                      "drag " + At(blur.x, blur.top + blur.height / 2) + " " +
                          At(contrast.x, contrast.top + 2) + " steps 6",
                      "dump after.dump.json", "save after.json", "undo", "save undone.json"}));
  const Strings before = ChainOf(ReadJson(dir / "before.json"), 21);
  const Strings after = ChainOf(ReadJson(dir / "after.json"), 21);
  ASSERT_EQ(before.size(), 5u);
  EXPECT_EQ(after, (Strings{before[0], before[1], before[2], before[4], before[3]}));
  EXPECT_EQ(UndoDone(ReadJson(dir / "after.dump.json")),
            (Strings{"MZ.ComponentChainActions.MoveFilters"}));
  EXPECT_EQ(ReadText(dir / "undone.json"), ReadText(dir / "before.json"));
}

TEST_F(DragAndPlaySession, ADroppedBrowserEffectGoesWhereTheMarkIs) {
  // Below Brightness & Contrast is between the two applied effects.
  ASSERT_TRUE(
      Run("drop", {"select 21",
                   "drop-effect XO.KRVN Tint " + At(contrast.x, contrast.top + contrast.height - 3),
                   "dump dropped.dump.json", "save dropped.json"}));
  EXPECT_EQ(ChainOf(ReadJson(dir / "dropped.json"), 21),
            (Strings{"XO.KRVN Motion", "XO.KRVN Opacity", "XO.KRVN TimeRemapping",
                     "XO.KRVN GaussianBlur", "XO.KRVN Tint", "XO.KRVN BrightnessContrast"}));
  EXPECT_EQ(UndoDone(ReadJson(dir / "dropped.dump.json")),
            (Strings{"MZ.SequenceActions.InsertTrackItemEffects"}));
}

TEST_F(DragAndPlaySession, DraggingMotionDoesNothing) {
  ASSERT_TRUE(Run("motion", {"select 21", "save before.json",
                             "drag " + At(motion.x, motion.top + motion.height / 2) + " " +
                                 At(contrast.x, contrast.top + 2) + " steps 6",
                             "dump after.dump.json", "save after.json"}));
  EXPECT_TRUE(UndoDone(ReadJson(dir / "after.dump.json")).empty());
  EXPECT_EQ(ReadText(dir / "after.json"), ReadText(dir / "before.json"));
}

TEST_F(DragAndPlaySession, PlayingAPartShowsItAndStoppingItShowsNone) {
  ASSERT_TRUE(Run(
      "play", {"select 21", "time 00:00:02:00", "dump still.dump.json", "command 18551", "wait 300",
               "dump playing.dump.json", "command 18551", "dump stopped.dump.json"}));
  const json still = program_test::Panel(ReadJson(dir / "still.dump.json")).at("extra");
  const json playing = program_test::Panel(ReadJson(dir / "playing.dump.json")).at("extra");
  const json stopped = program_test::Panel(ReadJson(dir / "stopped.dump.json")).at("extra");
  EXPECT_EQ(still.at("playingAudioPart"), -1);
  EXPECT_EQ(playing.at("playingAudioPart"), 1);
  EXPECT_EQ(stopped.at("playingAudioPart"), -1);
  EXPECT_GT(playing.at("editTime").get<long long>(), still.at("editTime").get<long long>());
  EXPECT_EQ(stopped.at("editTime"), still.at("editTime"));
}

// The rows of an audio plug-in dropped onto the first audio part (the video section closed, so
// the part is in view; its rows then come after the part's intrinsic effects): the custom-setup
// row's button opens the plug-in's window, which the dump lists, and opening it is no edit.
TEST_F(DragAndPlaySession, TheCustomSetupButtonOpensThePluginsWindow) {
  const Strings setup = {"select 21", "command 18499", "dump closed.dump.json"};
  ASSERT_TRUE(Run("closed", setup));
  const Band volume = BandOf(program_test::Panel(ReadJson(dir / "closed.dump.json")), "Volume");
  Strings dropped = setup;
  dropped.push_back("drop-effect XO.KRVN Reverb " + At(volume.x, volume.top + volume.height / 2));
  // The rebuild opens the video section again.
  dropped.push_back("command 18499");
  dropped.push_back("dump dropped.dump.json");
  ASSERT_TRUE(Run("dropped", dropped));
  const json droppedDump = ReadJson(dir / "dropped.dump.json");
  EXPECT_TRUE(droppedDump.at("audioFilterWindows").empty());

  // The button of the first row named "Custom Setup" under a "Reverb" row.
  json button;
  for (const json& row : program_test::Panel(droppedDump).at("rows")) {
    const Strings path = row.at("path").get<Strings>();
    if (path.size() == 2 && path[0] == "Reverb" && path[1] == "Custom Setup") {
      ASSERT_EQ(row.at("class"), "CustomAudioFilterItem");
      ASSERT_EQ(row.at("controls").size(), 1u);
      button = row.at("controls")[0];
      break;
    }
  }
  ASSERT_FALSE(button.is_null()) << "no Custom Setup row under Reverb";
  ASSERT_EQ(button.at("class"), "TextButton");
  ASSERT_TRUE(button.at("visible").get<bool>());
  ASSERT_TRUE(button.at("enabled").get<bool>());
  const json& rect = button.at("rect");
  Strings clicked = dropped;
  clicked.push_back("click " + At(rect.at("x").get<int>() + rect.at("width").get<int>() / 2,
                                  rect.at("y").get<int>() + rect.at("height").get<int>() / 2));
  clicked.push_back("dump clicked.dump.json");
  ASSERT_TRUE(Run("clicked", clicked));

  const json clickedDump = ReadJson(dir / "clicked.dump.json");
  const json& windows = clickedDump.at("audioFilterWindows");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].at("effect"), "Reverb");
  EXPECT_EQ(windows[0].at("kind"), "setup");
  EXPECT_TRUE(windows[0].at("front").get<bool>());
  EXPECT_EQ(UndoDone(clickedDump), (Strings{"MZ.SequenceActions.InsertTrackItemEffects"}));
}

}  // namespace
