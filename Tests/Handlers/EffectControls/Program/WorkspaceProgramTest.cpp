// The program as a person uses it: the timeline beside the panel picks what the panel shows, and
// the program monitor shows what the edits do. Clicks are placed from a first run's dump (the
// timeline items' rectangles); pixels are read from shots and compared with the model's values
// read from the project the run saved.
//
// Built with EC_PROGRAM (the effectcontrols executable) and EC_OUT (where the runs write).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectFile.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Toolkit/Image.h"
#include "Tests/Handlers/EffectControls/Program/ScriptedPanelRun.h"

namespace {

using namespace program_test;

// Script `time` lines take tick counts, so a quarter second is written as kSecond / 4.
constexpr TickTime kSecond = kTicksPerSecond;
constexpr int kBeach = 21;         // V1, its Opacity rises from 0 over the first second
constexpr int kLowerThird = 111;   // V2
constexpr int kSecondBeach = 136;  // V2, not linked to the lower third
constexpr int kTransition = 107;   // V1, over the cut after the beach
constexpr int kColourGrade = 170;  // V1 from 16 s; its last effect picks colours offscreen

// EC_WINDOWED set (on a virtual display): the same runs in a window, through its real input
// events and its read-back shots.
bool Windowed() {
  // The variable counts as set only when it exists and is non-empty, so an empty value still gives
  // headless runs.
  const char* windowed = std::getenv("EC_WINDOWED");
  return windowed != nullptr && *windowed != '\0';
}

// Every run, headless or windowed, uses the same layout and size, so rectangles dumped by a first
// run still fit the clicks of a later run.
std::vector<std::string> Options() {
  return {"--layout", "editing", "--size", "1260x860"};
}

// Headless runs go through RunProgram; windowed runs write the script to script.ecs in `out`, pass
// it with --script and --out, and log to run.log.
bool RunWorkspace(const fs::path& out, const std::string& script) {
  if (!Windowed())
    return RunProgram(out, script, Options());
  const fs::path scriptPath = out / "script.ecs";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> arguments = Options();
  arguments.insert(arguments.end(), {"--script", scriptPath.string(), "--out", out.string()});
  if (!RunProgramWith(arguments, out / "run.log"))
    return false;
  const std::string log = ReadText(out / "run.log");
  // Any "warning:" in the windowed log fails the test without stopping it, and prints the whole
  // log; the run itself still counts as done.
  EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
  return true;
}

// Each run directory is emptied first, so a dump or shot left by an earlier run can't be read as
// this run's; windowed runs get a "-window" suffix and keep their own directory.
fs::path Out(const std::string& name) {
  const fs::path out = fs::path(EC_OUT) / (Windowed() ? name + "-window" : name);
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

// "X Y" of the centre of the timeline's item `id`, from a dump.
std::string CentreOfItem(const json& dump, int id) {
  // The centre uses integer halves: a rect with x 100 and width 51 gives x 125.
  for (const json& item : dump.at("workspace").at("timeline").at("items")) {
    if (item.at("id").get<int>() == id) {
      const json& rect = item.at("rect");
      return std::to_string(rect.at("x").get<int>() + rect.at("width").get<int>() / 2) + " " +
             std::to_string(rect.at("y").get<int>() + rect.at("height").get<int>() / 2);
    }
  }
  // A missing item records a failure but still returns a point, so the script can be built and the
  // test ends with a failure, not a crash.
  ADD_FAILURE() << "the timeline draws no item " << id;
  return "0 0";
}

TEST(WorkspaceProgram, TheTimelinePicksWhatThePanelShows) {
  const fs::path first = Out("workspace-layout");
  ASSERT_TRUE(RunWorkspace(first, "dump layout.json\n"));
  const json layout = ReadJson(first / "layout.json");
  // The selection must not already be only the lower third, or the first click would prove
  // nothing.
  ASSERT_NE(layout.at("sequence").at("selection"), json::array({json::array({kLowerThird})}));

  const fs::path out = Out("workspace-timeline");
  // A plain click selects the lower third, a ctrl-click adds the second beach, and a double-click
  // picks the transition; a dump follows each step.
  const std::string script = "click " + CentreOfItem(layout, kLowerThird) +
                             "\ndump one.json\n"
                             "click " +
                             CentreOfItem(layout, kSecondBeach) +
                             " ctrl\ndump two.json\n"
                             "dblclick " +
                             CentreOfItem(layout, kTransition) + "\ndump transition.json\n";
  ASSERT_TRUE(RunWorkspace(out, script));

  const json one = ReadJson(out / "one.json");
  EXPECT_EQ(one.at("sequence").at("selection"), json::array({json::array({kLowerThird})}));
  EXPECT_FALSE(Panel(one).at("rows").empty());
  EXPECT_NE(Panel(one).at("header").get<std::string>().find("Lower Third"), std::string::npos)
      << Panel(one).at("header");
  const json two = ReadJson(out / "two.json");
  EXPECT_EQ(Panel(two).at("header"), "Multiple clips selected");
  const json transition = ReadJson(out / "transition.json");
  // Double-clicking the transition switches the panel's target mode, checked by its dumped value,
  // and leaves the transition as the only selection.
  EXPECT_EQ(Panel(transition).at("targetMode"), 2);
  EXPECT_EQ(transition.at("sequence").at("selection"), json::array({json::array({kTransition})}));
}

// Channels are kept as ints so they compare directly with the rounded expectations.
struct Pixel {
  int r = 0, g = 0, b = 0;
};

// Reads the pixel at the centre of the monitor frame's rectangle in window coordinates; callers
// pass one dump for several shots, so the frame must not move between them.
Pixel CentrePixel(const fs::path& shot, const json& dump) {
  std::string error;
  const Image image = Image::LoadPNG(shot.string(), 1.0, &error);
  EXPECT_FALSE(image.IsEmpty()) << error;
  const json& frame = dump.at("workspace").at("monitor").at("frameInWindow");
  const Color c = image.GetPixel(frame.at("x").get<int>() + frame.at("width").get<int>() / 2,
                                 frame.at("y").get<int>() + frame.at("height").get<int>() / 2);
  return {c.r, c.g, c.b};
}

TEST(WorkspaceProgram, TheMonitorShowsOpacityAsTheModelSays) {
  const fs::path out = Out("workspace-monitor");
  // Both times fall inside the first second, where the beach's opacity rises, so they should show
  // different opacities.
  const TickTime early = kSecond / 4;
  const TickTime later = kSecond * 3 / 4;
  const std::string script = "select " + std::to_string(kBeach) + "\ntime " +
                             std::to_string(early) + "\nshot early.png\ndump early.json\ntime " +
                             std::to_string(later) + "\nshot later.png\nsave project.json\n";
  ASSERT_TRUE(RunWorkspace(out, script));

  // Expectations come from the project the run saved, so the model's own keyframes decide the
  // expected pixels.
  const ProjectLoadResult loaded = ProjectFile::Load((out / "project.json").string());
  ASSERT_TRUE(loaded) << loaded.error;
  const SequenceRef& sequence = loaded.project->GetActiveSequence();
  const TrackItemRef beach = sequence->FindTrackItem(kBeach);
  ASSERT_NE(beach, nullptr);
  // If the lower third began by `later`, it would cover the beach at the centre pixel.
  ASSERT_GT(sequence->FindTrackItem(kLowerThird)->GetStart(), later)
      << "the lower third covers the beach at the times read";
  const ComponentParamRef opacity =
      beach->GetComponentChain()->FindByMatchName(kMatchName_Opacity)->FindParam("Opacity");
  // The label colour is split at bits 16, 8 and 0 into red, green and blue. Each channel is
  // expected to be its label byte times the opacity: a byte of 200 at opacity 0.5 expects 100,
  // give or take 3.
  const std::uint32_t label = beach->GetLabelColor();
  const json dump = ReadJson(out / "early.json");
  std::vector<double> seen;
  for (const auto& [time, shot] : {std::pair{early, "early.png"}, std::pair{later, "later.png"}}) {
    // The sequence time is mapped to clip time before reading, and the percentage is divided by
    // 100 to give a 0 to 1 factor.
    const double value =
        *opacity->GetScalarAt(beach->SequenceTimeToClipTime(SequenceTime(time)).Ticks()) / 100.0;
    const Pixel pixel = CentrePixel(out / shot, dump);
    SCOPED_TRACE(std::string(shot) + " at opacity " + std::to_string(value));
    EXPECT_NEAR(pixel.r, std::lround(((label >> 16) & 0xFF) * value), 3);
    EXPECT_NEAR(pixel.g, std::lround(((label >> 8) & 0xFF) * value), 3);
    EXPECT_NEAR(pixel.b, std::lround((label & 0xFF) * value), 3);
    seen.push_back(value);
  }
  // Guards against both shots landing on nearly equal opacities, where the channel checks would
  // prove little.
  EXPECT_GT(seen[1] - seen[0], 0.2) << "the two times should show different opacities";
}

// The dumped row whose path ends with `title`; null when none.
const json* RowEndingWith(const json& panel, const std::string& title) {
  // Only the last element of a row's path is compared, and rows with empty paths are skipped.
  for (const json& row : panel.at("rows")) {
    const json& path = row.at("path");
    if (!path.empty() && path.back() == title)
      return &row;
  }
  return nullptr;
}

// "X Y" of the centre of the first control of `row` whose class is `className`.
std::string CentreOfControl(const json& row, const std::string& className) {
  for (const json& control : row.at("controls")) {
    // Hidden controls are skipped, so the click lands on one that is drawn.
    if (control.at("class") == className && control.at("visible").get<bool>()) {
      const json& rect = control.at("rect");
      return std::to_string(rect.at("x").get<int>() + rect.at("width").get<int>() / 2) + " " +
             std::to_string(rect.at("y").get<int>() + rect.at("height").get<int>() / 2);
    }
  }
  ADD_FAILURE() << "no visible " << className << " in " << row.at("path").dump();
  return "0 0";
}

TEST(WorkspaceProgram, APickFromTheMonitorSavesThePixelsColour) {
  const TickTime time = 17 * kSecond;
  // Every run replays this prefix of select and time, so each one reaches the same state before
  // its own lines; later runs build on what earlier ones found.
  std::string script =
      "select " + std::to_string(kColourGrade) + "\ntime " + std::to_string(time) + "\n";
  const fs::path first = Out("picker-layout");
  ASSERT_TRUE(RunWorkspace(first, script + "dump layout.json\n"));
  const json layout = ReadJson(first / "layout.json");
  const json* effect = RowEndingWith(Panel(layout), "Chromil Color");
  ASSERT_NE(effect, nullptr);
  // The disclosure click is added to the shared script only when the effect starts collapsed, so
  // later runs show the effect open either way.
  if (!effect->at("expanded").get<bool>())
    script += "click " + CentreOfControl(*effect, "DisclosureTriangle") + "\n";

  const fs::path second = Out("picker-rows");
  ASSERT_TRUE(RunWorkspace(second, script + "dump rows.json\n"));
  const json rows = ReadJson(second / "rows.json");
  const json* tint = RowEndingWith(Panel(rows), "Tint Color");
  ASSERT_NE(tint, nullptr);
  ASSERT_EQ(tint->at("class"), "OffscreenPickerParameter");
  // A null rect means the row was scrolled out of view and its button can't be clicked.
  ASSERT_FALSE(tint->at("rect").is_null()) << "the row is in view";
  const json& frame = rows.at("workspace").at("monitor").at("frame");
  const int left = frame.at("x").get<int>();
  const int top = frame.at("y").get<int>();
  const int width = frame.at("width").get<int>();
  const int height = frame.at("height").get<int>();
  // Both sizes must exceed 1 because the pixel mapping below divides by width - 1 and height - 1.
  ASSERT_GT(width, 1);
  ASSERT_GT(height, 1);
  // The pick point lies 30% across and 40% down the monitor's picture.
  const int x = left + width * 3 / 10;
  const int y = top + height * 2 / 5;
  const std::string at = std::to_string(x) + " " + std::to_string(y);

  const fs::path out = Out("picker-pick");
  // Clicks the row's picker button, moves over the point, then clicks it in the monitor.
  ASSERT_TRUE(RunWorkspace(out, script + "dump before.json\nclick " +
                                    CentreOfControl(*tint, "PictureButton") + "\nmove " + at +
                                    "\nclick " + at + "\ndump after.json\nsave project.json\n"));
  // The pick must add exactly one undo step to those already there.
  EXPECT_EQ(UndoDone(ReadJson(out / "after.json")).size(),
            UndoDone(ReadJson(out / "before.json")).size() + 1)
      << "the pick is one step";

  // The sequence's frame at its own size, under the point as the picture's rectangle maps it.
  const ProjectLoadResult demo = ProjectFile::Load((fs::path(EC_EXAMPLES) / "demo.json").string());
  ASSERT_TRUE(demo) << demo.error;
  const Sequence& sequence = *demo.project->GetActiveSequence();
  const Sequence::FrameSize& size = sequence.GetFrameSize();
  // The demo is rendered at the sequence's own size, and the point is mapped linearly. With a
  // 640-wide frame, a 1920-wide sequence and x - left = 192, it reads column 1919 * 192 / 639 =
  // 576.
  const Image rendered = FrameRenderer::Render(sequence, time, {size.width, size.height});
  const Color pixel = rendered.GetPixel((size.width - 1) * (x - left) / (width - 1),
                                        (size.height - 1) * (y - top) / (height - 1));

  const json saved = ReadJson(out / "project.json");
  const json* param = FindProjectParam(saved, kColourGrade, kMatchName_ChromilColor, "Tint Color");
  ASSERT_NE(param, nullptr);
  const json& color = param->at("value").at("color");
  // Saved channels run from 0 to 1 and are rounded to bytes: 0.5 gives 127.5, which rounds to 128.
  const auto byte = [](const json& channel) {
    return static_cast<int>(std::lround(channel.get<double>() * 255.0));
  };
  EXPECT_EQ(byte(color[0]), pixel.r);
  EXPECT_EQ(byte(color[1]), pixel.g);
  EXPECT_EQ(byte(color[2]), pixel.b);
  EXPECT_NE(byte(color[0]), 128) << "the grey of the catalogue was replaced";
}

}  // namespace
