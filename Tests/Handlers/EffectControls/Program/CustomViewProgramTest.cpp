// The custom and graphics rows in the program on the demo: a point of Grid Distortion's grid
// dragged in its custom view, and a graphics text layer's editing view opened. Click points
// come from a first run's dump (the row's triangle from its top and level, the custom view from
// the rectangle of the row's control); nothing is placed by pixel constants. The drag must be
// one undo step and undoing it must give back the saved project byte for byte. Each run also
// writes the shot shown in docs/shots.
//
// Built with EC_PROGRAM (the effectcontrols executable), EC_EXAMPLES (the example projects, whose
// demo.json is the program's built-in demo) and EC_OUT (where the runs write).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Handlers/EffectControls/Program/ScriptedPanelRun.h"

namespace {

using namespace program_test;

const std::vector<std::string> kOptions = {"--size", "1200x900"};

// The id of the demo's first track item with a component of `matchName`.
std::optional<long long> ClipWith(const std::string& matchName) {
  const json demo = ReadJson(fs::path(EC_EXAMPLES) / "demo.json");
  for (const json& sequence : demo.at("sequences")) {
    for (const json& track : sequence.at("tracks")) {
      for (const json& item : track.at("items")) {
        if (!item.contains("chain")) {
          continue;
        }
        for (const json& component : item.at("chain").at("components")) {
          if (component.value("matchName", "") == matchName) {
            return item.at("id").get<long long>();
          }
        }
      }
    }
  }
  return std::nullopt;
}

// The dumped row whose path ends with `pathEnd`, as JSON (its controls included).
const json* RowJson(const json& panel, const std::vector<std::string>& pathEnd) {
  for (const json& row : panel.at("rows")) {
    const auto path = row.at("path").get<std::vector<std::string>>();
    if (path.size() >= pathEnd.size() &&
        std::equal(pathEnd.rbegin(), pathEnd.rend(), path.rbegin())) {
      return &row;
    }
  }
  return nullptr;
}

// The rectangle of the row's control of class `className`, when shown.
std::optional<json> ControlRect(const json& row, const std::string& className) {
  for (const json& control : row.at("controls")) {
    if (control.at("class") == className && control.at("visible").get<bool>()) {
      return control.at("rect");
    }
  }
  return std::nullopt;
}

std::string Coordinates(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

class CustomViewProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    out = fs::path(EC_OUT) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(out);
    fs::create_directories(out / "layout");
    fs::create_directories(out / "edit");
  }

  // Selects the clip at `time`, opens the row at `rowPath` from a first dump and dumps again;
  // `opening` gets the script lines that got there. Null on failure.
  json Opened(long long clip, const std::string& time, const std::vector<std::string>& rowPath,
              std::string& opening) {
    opening = "time " + time + "\nselect " + std::to_string(clip) + "\n";
    if (!RunProgram(out / "layout", opening + "dump closed.json\n", kOptions)) {
      return {};
    }
    const json closedDump = ReadJson(out / "layout" / "closed.json");
    const json& closed = Panel(closedDump);
    const auto row = FindRow(closed, rowPath);
    if (!row) {
      ADD_FAILURE() << "no row " << rowPath.back();
      return {};
    }
    opening += "click " + TrianglePoint(PlaceOf(closed), *row) + "\n";
    if (!RunProgram(out / "layout", opening + "dump open.json\n", kOptions)) {
      return {};
    }
    return ReadJson(out / "layout" / "open.json");
  }

  fs::path out;
};

TEST_F(CustomViewProgram, DraggingAGridPointIsOneStepAndUndoRestoresTheSavedProject) {
  const auto clip = ClipWith("XO.KRVN GridDistortion");
  ASSERT_TRUE(clip.has_value());
  std::string opening;
  const json open = Opened(*clip, "00:00:11:00", {"Grid Distortion", "Grid"}, opening);
  ASSERT_FALSE(open.is_null());
  const json* row = RowJson(Panel(open), {"Grid Distortion", "Grid"});
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->at("class"), "CustomParameter");
  EXPECT_TRUE(row->at("expanded").get<bool>());
  const auto view = ControlRect(*row, "CustomView");
  ASSERT_TRUE(view.has_value()) << "the custom view is not shown: " << row->dump();
  // The grid's middle point sits in the middle of the view.
  const int x = view->at("x").get<int>() + view->at("width").get<int>() / 2;
  const int y = view->at("y").get<int>() + view->at("height").get<int>() / 2;
  EXPECT_GT(view->at("height").get<int>(), 40);

  std::ostringstream script;
  script << opening << "save before.project.json\n"
         << "drag " << Coordinates(x, y) << " " << Coordinates(x + 40, y + 20) << " steps 6\n"
         << "dump dragged.dump.json\nshot custom-grid.png\nsave edited.project.json\n"
         << "undo\ndump undone.dump.json\nsave undone.project.json\n";
  ASSERT_TRUE(RunProgram(out / "edit", script.str(), kOptions));

  const json dragged = ReadJson(out / "edit" / "dragged.dump.json");
  EXPECT_TRUE(dragged.at("assertions").empty()) << dragged.at("assertions").dump();
  EXPECT_EQ(UndoDone(dragged), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  const json before = ReadJson(out / "edit" / "before.project.json");
  const json edited = ReadJson(out / "edit" / "edited.project.json");
  const json* gridBefore = FindProjectParam(before, *clip, "XO.KRVN GridDistortion", "Grid");
  const json* gridAfter = FindProjectParam(edited, *clip, "XO.KRVN GridDistortion", "Grid");
  ASSERT_NE(gridBefore, nullptr);
  ASSERT_NE(gridAfter, nullptr);
  EXPECT_NE(gridBefore->at("value"), gridAfter->at("value")) << "the drag left the grid as it was";
  EXPECT_TRUE(UndoDone(ReadJson(out / "edit" / "undone.dump.json")).empty());
  EXPECT_EQ(ReadText(out / "edit" / "before.project.json"),
            ReadText(out / "edit" / "undone.project.json"))
      << "undoing the drag did not restore the saved project";
}

TEST_F(CustomViewProgram, AGraphicsTextLayerOpensItsTextEditingView) {
  const auto clip = ClipWith("XO.KRVN GraphicsLayer");
  ASSERT_TRUE(clip.has_value());
  std::string opening;
  const json open = Opened(*clip, "00:00:02:00", {"Headline", "Text (Beach Day)"}, opening);
  ASSERT_FALSE(open.is_null());
  const json* row = RowJson(Panel(open), {"Headline", "Text (Beach Day)"});
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->at("class"), "GraphicsParameter");
  const auto view = ControlRect(*row, "TextCustomView");
  ASSERT_TRUE(view.has_value()) << row->dump();
  EXPECT_EQ(row->at("height").get<int>(), view->at("height").get<int>() + 26);
  ASSERT_TRUE(RunProgram(out / "edit", opening + "shot graphics-text.png\n", kOptions));
  EXPECT_TRUE(fs::exists(out / "edit" / "graphics-text.png"));
}

}  // namespace
