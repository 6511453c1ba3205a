// The demo's transitions edited in the program: the dissolve's start edge dragged in the keyframe
// area (snapped onto the cut, one step, undone byte for byte), a direction arrow of the wipe,
// the wipe's start slider dragged past its end (both change in one step), and the alignment of
// the audio transition. A first run dumps the panel; the clicks of the second are placed from
// that dump (the row's top, the keyframe area's place and scale, the row's controls).
//
// Built with EC_PROGRAM (the effectcontrols executable), EC_EXAMPLES (the example projects, whose
// demo.json is the program's built-in demo) and EC_OUT (where the runs write).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Handlers/EffectControls/Program/ScriptedPanelRun.h"

namespace {

using namespace program_test;

constexpr long long kTicksPerSecond = 254016000000LL;

// The demo's transition with this match name (the nth of them), as the project file has it.
std::optional<json> DemoTransition(const std::string& matchName, int nth = 0) {
  const json demo = ReadJson(fs::path(EC_EXAMPLES) / "demo.json");
  for (const json& sequence : demo.at("sequences")) {
    for (const json& track : sequence.at("tracks")) {
      for (const json& item : track.at("items")) {
        if (item.value("kind", "") == "transition" &&
            item.at("transition").value("matchName", "") == matchName && nth-- == 0) {
          return item;
        }
      }
    }
  }
  return std::nullopt;
}

// The item `id` of a saved project.
std::optional<json> SavedItem(const fs::path& project, long long id) {
  const json saved = ReadJson(project);
  for (const json& sequence : saved.at("sequences")) {
    for (const json& track : sequence.at("tracks")) {
      for (const json& item : track.at("items")) {
        if (item.at("id").get<long long>() == id) {
          return item;
        }
      }
    }
  }
  return std::nullopt;
}

const json* RowOfClass(const json& panel, const std::string& className) {
  for (const json& row : panel.at("rows")) {
    if (row.at("class").get<std::string>() == className) {
      return &row;
    }
  }
  return nullptr;
}

// Panel coordinates of the centre of the row's control `index` (creation order).
std::string ControlCentre(const json& row, std::size_t index, int dx = 0) {
  const json& rect = row.at("controls").at(index).at("rect");
  std::ostringstream text;
  text << rect.at("x").get<int>() + rect.at("width").get<int>() / 2 + dx << " "
       << rect.at("y").get<int>() + rect.at("height").get<int>() / 2;
  return text.str();
}

// The keyframe area's place and scale, from a dump.
struct AreaPlace {
  int left = 0;
  int top = 0;
  long long visibleStart = 0;
  double secondsPerPixel = 0.0;

  int X(long long time) const {
    return left + static_cast<int>(std::floor(static_cast<double>(time - visibleStart) /
                                              (secondsPerPixel * kTicksPerSecond)));
  }
};

AreaPlace AreaOf(const json& dump) {
  const json& panel = Panel(dump);
  const json& extra = panel.at("extra");
  return {extra.at("keyframeAreaLeft").get<int>(), extra.at("keyframeAreaTop").get<int>(),
          panel.at("keyframeArea").at("visibleStartTime").get<long long>(),
          panel.at("keyframeArea").at("secondsPerPixel").get<double>()};
}

// Runs `select id` and a dump; the dump's panel.
bool DumpSelection(long long id, json& dump) {
  fs::path dir;
  if (!RunScriptLines("first", {"select " + std::to_string(id), "dump first.dump.json"}, dir)) {
    return false;
  }
  dump = ReadJson(dir / "first.dump.json");
  return true;
}

TEST(TransitionProgram, DraggingTheDissolvesStartEdgeSnapsToTheCutInOneStepAndUndoesExactly) {
  const auto dissolve = DemoTransition("XO.KRVN CrossDissolve");
  ASSERT_TRUE(dissolve.has_value());
  const long long id = dissolve->at("id").get<long long>();
  const long long start = dissolve->at("start").get<long long>();
  const long long end = dissolve->at("end").get<long long>();
  const long long cut = (start + end) / 2;
  json first;
  ASSERT_TRUE(DumpSelection(id, first));
  const json* row = RowOfClass(Panel(first), "VideoTransitionItem");
  ASSERT_NE(row, nullptr) << "no video transition row";
  const AreaPlace area = AreaOf(first);
  const int y = area.top + row->at("top").get<int>() + 40;
  const int startX = area.X(start);
  const int cutX = area.X(cut);
  ASSERT_GT(cutX - startX, 12) << "the keyframe area is too coarse to drag in";

  fs::path dir;
  ASSERT_TRUE(
      RunScriptLines("drag",
                     {"select " + std::to_string(id), "save before.json",
                      "drag " + std::to_string(startX + 1) + " " + std::to_string(y) + " " +
                          std::to_string(cutX - 5) + " " + std::to_string(y) + " steps 6",
                      "dump after.dump.json", "save after.json", "undo", "save undone.json"},
                     dir));
  const auto after = SavedItem(dir / "after.json", id);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->at("start").get<long long>(), cut) << "the start snapped onto the cut";
  EXPECT_EQ(after->at("end").get<long long>(), end);
  EXPECT_EQ(UndoDone(ReadJson(dir / "after.dump.json")),
            (std::vector<std::string>{"MZ.SequenceActions.TrimTransitions"}));
  EXPECT_EQ(ReadText(dir / "undone.json"), ReadText(dir / "before.json"));
}

TEST(TransitionProgram, ClickingADirectionArrowOfTheWipeChangesTheSavedDirection) {
  const auto wipe = DemoTransition("XO.KRVN Wipe");
  ASSERT_TRUE(wipe.has_value());
  const long long id = wipe->at("id").get<long long>();
  json first;
  ASSERT_TRUE(DumpSelection(id, first));
  const json* row = RowOfClass(Panel(first), "VideoTransitionItem");
  ASSERT_NE(row, nullptr);
  // Controls in creation order: play, then the arrows from West to East (18450) on; the fifth
  // arrow is North to South.
  ASSERT_EQ(row->at("controls").at(5).at("class").get<std::string>(), "MultiPictureButton");
  fs::path dir;
  ASSERT_TRUE(RunScriptLines("arrow",
                             {"select " + std::to_string(id), "click " + ControlCentre(*row, 5),
                              "dump after.dump.json", "save after.json"},
                             dir));
  const auto after = SavedItem(dir / "after.json", id);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->at("transition").at("directions"), (json{1, 4}));
  EXPECT_EQ(UndoDone(ReadJson(dir / "after.dump.json")),
            (std::vector<std::string>{"MZ.TransitionActions.SetOrientation"}));
}

TEST(TransitionProgram, DraggingTheStartSliderPastTheEndChangesBothInOneStep) {
  const auto wipe = DemoTransition("XO.KRVN Wipe");
  ASSERT_TRUE(wipe.has_value());
  const long long id = wipe->at("id").get<long long>();
  const double endBefore = wipe->at("transition").at("endPercent").get<double>();
  json first;
  ASSERT_TRUE(DumpSelection(id, first));
  const json* row = RowOfClass(Panel(first), "VideoTransitionItem");
  ASSERT_NE(row, nullptr);
  std::size_t slider = 0;
  while (slider < row->at("controls").size() &&
         row->at("controls").at(slider).at("class").get<std::string>() != "FloatSliderControl") {
    ++slider;
  }
  ASSERT_LT(slider, row->at("controls").size()) << "no start slider";
  const json& rect = row->at("controls").at(slider).at("rect");
  const int left = rect.at("x").get<int>() + 2;
  const int right = rect.at("x").get<int>() + rect.at("width").get<int>() + 40;
  const int y = rect.at("y").get<int>() + rect.at("height").get<int>() / 2;
  fs::path dir;
  ASSERT_TRUE(
      RunScriptLines("slider",
                     {"select " + std::to_string(id), "save before.json",
                      "drag " + std::to_string(left) + " " + std::to_string(y) + " " +
                          std::to_string(right) + " " + std::to_string(y) + " steps 8",
                      "dump after.dump.json", "save after.json", "undo", "save undone.json"},
                     dir));
  const auto after = SavedItem(dir / "after.json", id);
  ASSERT_TRUE(after.has_value());
  const double start = after->at("transition").at("startPercent").get<double>();
  const double end = after->at("transition").at("endPercent").get<double>();
  EXPECT_GT(start, endBefore);
  EXPECT_DOUBLE_EQ(end, start) << "the end was pushed along";
  EXPECT_EQ(UndoDone(ReadJson(dir / "after.dump.json")),
            (std::vector<std::string>{"MZ.TransitionActions.SetStartPercent"}));
  EXPECT_EQ(ReadText(dir / "undone.json"), ReadText(dir / "before.json"));
}

TEST(TransitionProgram, ChoosingAnAlignmentOfTheAudioTransitionSlidesIt) {
  const auto gain = DemoTransition("XO.KRVN ConstantGain");
  ASSERT_TRUE(gain.has_value());
  const long long id = gain->at("id").get<long long>();
  const long long start = gain->at("start").get<long long>();
  const long long end = gain->at("end").get<long long>();
  json first;
  ASSERT_TRUE(DumpSelection(id, first));
  const json* row = RowOfClass(Panel(first), "AudioTransitionItem");
  ASSERT_NE(row, nullptr);
  // Title, alignment label, duration label, then the alignment popup.
  ASSERT_EQ(row->at("controls").at(3).at("class").get<std::string>(), "TextPopup");
  fs::path dir;
  ASSERT_TRUE(
      RunScriptLines("align",
                     {"select " + std::to_string(id), "menu-answer 18472",
                      "click " + ControlCentre(*row, 3), "dump after.dump.json", "save after.json"},
                     dir));
  const auto after = SavedItem(dir / "after.json", id);
  ASSERT_TRUE(after.has_value());
  // Start at the cut: the transition begins where it was centred.
  EXPECT_EQ(after->at("start").get<long long>(), (start + end) / 2);
  EXPECT_EQ(UndoDone(ReadJson(dir / "after.dump.json")),
            (std::vector<std::string>{"MZ.SequenceActions.SlideTransition"}));
}

}  // namespace
