// Adds a mask to the demo's blur through the mask row, tracks it forward three frames with the
// tracker's buttons and saves: the saved project holds three path keyframes that follow the
// moving disc of the generated pictures. Where to click comes from dumps of earlier runs.
//
// Built with EC_PROGRAM (the effectcontrols executable) and EC_OUT (where the runs write).
// Track item 21 (Beach.mov, Gaussian Blur) starts at 0 with its media in at 2 s: frame 50 of the
// clip shows at the edit line 0.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Tests/Handlers/EffectControls/Program/ScriptedPanelRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using program_test::Panel;
using program_test::ReadJson;
using program_test::RunProgramWith;
using Strings = std::vector<std::string>;

constexpr int kFirstFrame = 50;
constexpr const char* kBlur = "Gaussian Blur";

// Where the generated pictures' disc is at clip frame n of a 1920x1080 frame (FrameRenderer).
double DiscX(int frame) {
  return 1920 * (0.30 + 0.004 * (frame % 100));
}
double DiscY(int frame) {
  return 1080 * (0.80 - 0.0015 * (frame % 100));
}

std::string Hex(const std::string& hex) {
  std::string text;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    text.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return text;
}

// The mean of the vertices of path text "x,y;x,y;...".
std::pair<double, double> Centroid(const std::string& text) {
  double x = 0, y = 0;
  int count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string vertex = text.substr(start, end - start);
    x += std::stod(vertex.substr(0, vertex.find(',')));
    y += std::stod(vertex.substr(vertex.find(',') + 1));
    ++count;
    start = end + 1;
  }
  return {count ? x / count : 0, count ? y / count : 0};
}

// The saved project's blur on clip 21 has one mask whose path has three keyframes, at the
// frames after the first, each around the disc of its frame.
void ExpectThreeKeyframesOnTheDisc(const json& project) {
  const json* path = nullptr;
  for (const json& track : project.at("sequences").at(0).at("tracks")) {
    for (const json& item : track.at("items")) {
      if (item.at("id").get<long long>() != 21)
        continue;
      for (const json& component : item.at("chain").at("components")) {
        if (component.value("matchName", "") != "XO.KRVN GaussianBlur")
          continue;
        ASSERT_EQ(component.at("masks").size(), 1u);
        for (const json& param : component.at("masks").at(0).at("params")) {
          if (param.value("name", "") == "Mask Path")
            path = &param;
        }
      }
    }
  }
  ASSERT_NE(path, nullptr);
  const json& keyframes = path->at("keyframes");
  ASSERT_EQ(keyframes.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const auto [x, y] = Centroid(Hex(keyframes.at(k).at("value").at("blob").get<std::string>()));
    EXPECT_NEAR(x, DiscX(kFirstFrame + k + 1), 1.5) << k;
    EXPECT_NEAR(y, DiscY(kFirstFrame + k + 1), 1.5) << k;
  }
}

class MaskProgram : public ::testing::Test {
 protected:
  fs::path Dir(const std::string& name) {
    const fs::path dir =
        fs::path(EC_OUT) / ::testing::UnitTest::GetInstance()->current_test_info()->name() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }

  // Runs `lines` with the settings folder; the panel of `dump` when given.
  bool Run(const fs::path& dir, const Strings& lines) {
    std::ofstream script(dir / "script.ecs");
    for (const std::string& line : lines)
      script << line << "\n";
    script.close();
    return RunProgramWith({"--headless", "--size", "1100x1000", "--settings", settings.string(),
                           "--script", (dir / "script.ecs").string(), "--out", dir.string()},
                          dir / "run.log");
  }

  // The centre of control `index` of the first row of class `className` under `effect`.
  static std::string ControlCentre(const json& panel, const std::string& effect,
                                   const std::string& className, std::size_t index) {
    for (const json& row : panel.at("rows")) {
      if (row.at("class").get<std::string>() == className && !row.at("path").empty() &&
          row.at("path").at(0).get<std::string>() == effect) {
        const json& rect = row.at("controls").at(index).at("rect");
        return std::to_string(rect.at("x").get<int>() + rect.at("width").get<int>() / 2) + " " +
               std::to_string(rect.at("y").get<int>() + rect.at("height").get<int>() / 2);
      }
    }
    ADD_FAILURE() << "no row " << className << " under " << effect;
    return "0 0";
  }

  void SetUp() override {
    settings = Dir("settings");
    json ellipse = json::array();
    for (int i = 0; i < 16; ++i) {
      const double angle = i * 2 * 3.14159265358979 / 16;
      ellipse.push_back(
          {DiscX(kFirstFrame) + 90 * std::cos(angle), DiscY(kFirstFrame) + 90 * std::sin(angle)});
    }
    std::ofstream(settings / "MaskPresets.kzfpset")
        << json{{"presets", {{{"name", "Ellipse"}, {"values", {{"Mask Path", ellipse}}}}}}}.dump();
  }

  fs::path settings;
};

TEST_F(MaskProgram, AMaskTrackedForwardThreeFramesSavesThreeKeyframesOnTheDisc) {
  const Strings start{"select 21", "time 0"};
  const fs::path look = Dir("look");
  Strings lines = start;
  lines.push_back("dump look.dump.json");
  ASSERT_TRUE(Run(look, lines));
  const std::string ellipse =
      ControlCentre(Panel(ReadJson(look / "look.dump.json")), kBlur, "MaskShapeControl", 0);

  const fs::path masked = Dir("masked");
  lines = start;
  lines.insert(lines.end(), {"click " + ellipse, "dump masked.dump.json", "shot masks.png"});
  ASSERT_TRUE(Run(masked, lines));
  const json panel = Panel(ReadJson(masked / "masked.dump.json"));
  const std::string stepForward =
      ControlCentre(panel, kBlur, "GroupTrackerButtonsBeginParameter", 3);

  const fs::path tracked = Dir("tracked");
  lines = start;
  lines.insert(lines.end(), {"click " + ellipse, "click " + stepForward, "click " + stepForward,
                             "click " + stepForward, "dump tracked.dump.json", "save saved.json"});
  ASSERT_TRUE(Run(tracked, lines));
  const json dump = ReadJson(tracked / "tracked.dump.json");
  EXPECT_TRUE(dump.at("assertions").empty()) << dump.at("assertions").dump();

  ExpectThreeKeyframesOnTheDisc(ReadJson(tracked / "saved.json"));
}

TEST_F(MaskProgram, AContinuousRunStoppedFromTheDialogAfterThreeFramesSavesThemAsOneStep) {
  const Strings start{"select 21", "time 0"};
  const fs::path look = Dir("look");
  Strings lines = start;
  lines.push_back("dump look.dump.json");
  ASSERT_TRUE(Run(look, lines));
  const std::string ellipse =
      ControlCentre(Panel(ReadJson(look / "look.dump.json")), kBlur, "MaskShapeControl", 0);
  const fs::path masked = Dir("masked");
  lines = start;
  lines.insert(lines.end(), {"click " + ellipse, "dump masked.dump.json"});
  ASSERT_TRUE(Run(masked, lines));
  const std::string forward = ControlCentre(Panel(ReadJson(masked / "masked.dump.json")), kBlur,
                                            "GroupTrackerButtonsBeginParameter", 2);

  const fs::path tracked = Dir("tracked");
  lines = start;
  lines.insert(lines.end(), {"click " + ellipse, "progress-answer stop 3", "click " + forward,
                             "dump tracked.dump.json", "save saved.json"});
  ASSERT_TRUE(Run(tracked, lines));
  const json dump = ReadJson(tracked / "tracked.dump.json");
  EXPECT_TRUE(dump.at("assertions").empty()) << dump.at("assertions").dump();
  EXPECT_EQ(dump.at("undo").at("done"),
            (Strings{"MZ.EffectControls.AddMask", "MZ.KeyframeSelection.AddKeyframe"}));
  ExpectThreeKeyframesOnTheDisc(ReadJson(tracked / "saved.json"));
}

}  // namespace
