// Drives the value and velocity graphs of the program on the demo project as a user would: opens
// Opacity's graphs by its disclosure triangle, drags a keyframe on the value graph and a handle,
// then undoes until the saved project is the one before. Where to click comes from a first run's
// dump (the row's place, then each graph point).
//
// Built with EC_PROGRAM (the effectcontrols executable) and EC_OUT (where the runs write).
// Track item 21 of examples/demo.json is Beach.mov with Opacity keyframed.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Tests/Handlers/EffectControls/Program/ScriptedPanelRun.h"

namespace {

using program_test::FindProjectParam;
using program_test::FindRow;
using program_test::Panel;
using program_test::PlaceOf;
using program_test::ReadJson;
using program_test::ReadText;
using program_test::TrianglePoint;
using program_test::UndoDone;

namespace fs = std::filesystem;
using nlohmann::json;
using Strings = std::vector<std::string>;

constexpr long long kBeach = 21;
const Strings kOpacity{"Opacity", "Opacity"};

struct GraphPoint {
  std::string kind;
  long long time = 0;
  int x = 0;
  int y = 0;
};

class GraphSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Run("layout", {"select 21", "time 00:00:02:00", "dump layout.dump.json"}));
    const json panel = Panel(ReadJson(dir / "layout.dump.json"));
    const auto row = FindRow(panel, kOpacity);
    ASSERT_TRUE(row.has_value());
    open = "click " + TrianglePoint(PlaceOf(panel), *row);
    ASSERT_TRUE(Run("expanded", {"select 21", "time 00:00:02:00", open, "dump graphs.dump.json"}));
    graphs = Panel(ReadJson(dir / "graphs.dump.json"));
  }

  bool Run(const std::string& name, const Strings& lines) {
    return program_test::RunScriptLines(name, lines, dir);
  }

  // The points of Opacity's `graph` ("value" or "velocity") of `kind`, in time order.
  std::vector<GraphPoint> Points(const std::string& graph, const std::string& kind) const {
    std::vector<GraphPoint> points;
    for (const json& point : graphs["keyframeArea"]["graphPoints"]) {
      if (point["path"].get<Strings>() == kOpacity && point["graph"] == graph &&
          point["kind"] == kind) {
        points.push_back(
            {kind, point["time"].get<long long>(), point["x"].get<int>(), point["y"].get<int>()});
      }
    }
    return points;
  }

  json Keyframe(const json& project, long long time) const {
    const json* param = FindProjectParam(project, kBeach, "XO.KRVN Opacity", "Opacity");
    if (param == nullptr) {
      ADD_FAILURE() << "no Opacity in the saved project";
      return {};
    }
    for (const json& key : (*param)["keyframes"]) {
      if (key["time"].get<long long>() == time) {
        return key;
      }
    }
    ADD_FAILURE() << "no Opacity keyframe at " << time;
    return {};
  }

  static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

  fs::path dir;
  std::string open;
  json graphs;
};

TEST_F(GraphSession, TheExpandedRowShowsKeyframesAndHandlesOnBothGraphs) {
  EXPECT_GE(Points("value", "keyframe").size(), 2u);
  EXPECT_FALSE(Points("value", "out").empty());
  EXPECT_FALSE(Points("velocity", "keyframe").empty());
  EXPECT_FALSE(Points("velocity", "in").empty());
  ASSERT_TRUE(Run("shot", {"select 21", "time 00:00:02:00", open, "shot graphs.png"}));
  EXPECT_TRUE(fs::exists(dir / "graphs.png"));
}

TEST_F(GraphSession, DraggingAKeyframeOnTheValueGraphChangesTheSavedValueAndUndoRestoresTheFile) {
  const std::vector<GraphPoint> keys = Points("value", "keyframe");
  ASSERT_GE(keys.size(), 2u);
  // The second keyframe (100 %) dragged down.
  const GraphPoint key = keys[1];
  ASSERT_TRUE(
      Run("drag", {"select 21", "time 00:00:02:00", open, "save before.json",
                   "drag " + At(key.x, key.y) + " " + At(key.x, key.y + 12) + " steps 4",
                   "dump dragged.dump.json", "save dragged.json", "undo", "save undone.json"}));
  const json before = ReadJson(dir / "before.json");
  const json dragged = ReadJson(dir / "dragged.json");
  const double was = Keyframe(before, key.time)["value"]["double"].get<double>();
  const double now = Keyframe(dragged, key.time)["value"]["double"].get<double>();
  EXPECT_LT(now, was) << "down is less";
  EXPECT_EQ(UndoDone(ReadJson(dir / "dragged.dump.json")).back(),
            "MZ.KeyframeSelection.MoveKeyframes");
  EXPECT_EQ(ReadText(dir / "undone.json"), ReadText(dir / "before.json"));
}

TEST_F(GraphSession, DraggingAHandleChangesTheKeyframesInfluenceAndSpeedInTheSavedFile) {
  const std::vector<GraphPoint> handles = Points("value", "out");
  ASSERT_FALSE(handles.empty());
  const GraphPoint handle = handles.front();
  ASSERT_TRUE(
      Run("handle",
          {"select 21", "time 00:00:02:00", open, "save before.json",
           "drag " + At(handle.x, handle.y) + " " + At(handle.x + 6, handle.y - 8) + " steps 4",
           "dump dragged.dump.json", "save dragged.json", "undo", "save undone.json"}));
  const json was = Keyframe(ReadJson(dir / "before.json"), handle.time);
  const json now = Keyframe(ReadJson(dir / "dragged.json"), handle.time);
  EXPECT_NE(now["outInfluence"].get<double>(), was["outInfluence"].get<double>());
  EXPECT_NE(now["outSpeed"].get<double>(), was["outSpeed"].get<double>());
  EXPECT_EQ(UndoDone(ReadJson(dir / "dragged.dump.json")).back(),
            "MZ.KeyframeSelection.MoveHandle");
  EXPECT_EQ(ReadText(dir / "undone.json"), ReadText(dir / "before.json"));
}

}  // namespace
