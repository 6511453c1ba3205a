// The mask row (adding ellipse, polygon and free-draw masks) and the tracker buttons of a mask,
// on a real list over a small project: the host's tracker follows the moving disc of the
// generated pictures, so what the rows write can be checked against where the disc is.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/EffectControlsResources.h"
#include "Handlers/EffectControls/Src/GroupTrackerButtonsBeginParameter.h"
#include "Handlers/EffectControls/Src/MaskShapeControl.h"
#include "Handlers/EffectControls/Src/ParameterRowFactory.h"
#include "Host/Messaging/AutoSave.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/HostDirectories.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Messaging/UsageLogger.h"
#include "Host/Model/ComponentActions.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectUIMessages.h"
#include "Host/Model/MaskPath.h"
#include "Host/Model/MaskPresetFile.h"
#include "Host/Model/UndoStack.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Toolkit/MenuRegistry.h"
#include "Host/Toolkit/PictureButton.h"
#include "Host/Toolkit/ProgressDialog.h"
#include "Host/Toolkit/ScriptedMenuTracker.h"
#include "Host/Toolkit/ScriptedProgressDialog.h"
#include "Tests/Handlers/EffectControls/EffectControlsListViewTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Tracker = GroupTrackerButtonsBeginParameter;

// An ellipse of `radius` pixels around `centre`, as 16 vertices.
MaskPath Circle(ParamPoint centre, double radius) {
  // The 16 vertices are evenly spaced, 22.5 degrees apart, starting at the centre plus the radius
  // along x. Their centroid is therefore the centre, which the tracking tests compare against.
  MaskPath path;
  for (int i = 0; i < 16; ++i) {
    const double angle = i * 2.0 * 3.14159265358979 / 16;
    path.vertices.push_back(
        {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return path;
}

// The search is depth-first: each child is tested before its own subtree, and the first match is
// returned. It returns null when the subtree holds no row of that type.
template <class Row>
std::shared_ptr<Row> FindRow(const EffectItem& row) {
  for (const auto& child : row.GetItems()) {
    if (auto found = std::dynamic_pointer_cast<Row>(child)) {
      return found;
    }
    if (auto found = FindRow<Row>(*child)) {
      return found;
    }
  }
  return nullptr;
}

class MaskRowsTest : public ListViewTest {
 protected:
  // Directories are reset so that a settings folder from an earlier test does not leak in. The
  // menus, including the tracker's method menu, are registered. The scripted dialog and menu
  // tracker are installed, and the previous ones are kept so they can be restored.
  MaskRowsTest() {
    HostDirectories::ResetForTesting();
    MenuRegistry::Instance().RegisterFromText(EffectControlsMenusResource());
    previousDialogs = ProgressDialog::SetResponder(dialogs);
    previousMenus = SetMenuTrackerForTesting(menus);
  }
  // Everything the constructor installed is undone. The temporary settings folder is removed only
  // if InstallPresets made one.
  ~MaskRowsTest() override {
    MenuRegistry::Instance().Remove(Tracker::kMethodMenu);
    ProgressDialog::SetResponder(previousDialogs);
    SetMenuTrackerForTesting(previousMenus);
    HostDirectories::ResetForTesting();
    if (!settings.empty()) {
      fs::remove_all(settings);
    }
  }

  // A clip with Gaussian Blur is put on v1 and the edit line is set to 3 s. The list is opened and
  // the clip is selected, so the blur's rows, the mask row among them, are shown.
  void Show() {
    blur = Make(kMatchName_GaussianBlur);
    clip = AddClip(v1, {blur});
    sequence->SetCurrentTime(3 * kSecond);
    Open({600, 1400});
    Select({clip});
  }

  template <class Row>
  std::shared_ptr<Row> Find() const {
    // The search walks every video effect item and returns the first row of the type, or null.
    for (const auto& effect : list->GetVideoItems()) {
      if (auto found = FindRow<Row>(*effect)) {
        return found;
      }
    }
    return nullptr;
  }

  void AddMask(CommandID command) {
    const auto row = Find<MaskShapeControl>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->ObeyCommand(command));
    // Running pending messages lets queued work, such as the list following the new mask, finish
    // before the test checks.
    MessageLoop::Instance().RunPending();
  }

  void InstallPresets(const std::string& text) {
    // The process ID keeps the folder apart from other test processes using the same temporary
    // directory.
    settings = fs::temp_directory_path() / ("mask-presets-" + std::to_string(::getpid()));
    fs::create_directories(settings);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the directory is registered and read.
    std::ofstream(settings / std::string(MaskPresetFile::kFileName)) << text;
    HostDirectories::Register(HostDirectories::kSettingsNonLocalized, settings.string());
  }

  std::vector<std::string> MaskNames() const {
    std::vector<std::string> names;
    for (const ComponentRef& mask : blur->GetMasks()) {
      names.push_back(mask->GetDisplayName());
    }
    return names;
  }

  // The clip frame shown at the edit line.
  std::int64_t FrameAtEditLine() const {
    const TickTime clipTime =
        clip->SequenceTimeToClipTime(SequenceTime(sequence->GetCurrentTime())).Ticks();
    return clipTime / clip->GetFrameRate().GetTicksPerFrame();
  }

  // A mask whose path circles the disc at the edit line.
  ComponentParamRef MaskOverTheDisc() {
    AddMask(MaskShapeControl::kFreeDrawCommand);
    const ComponentParamRef path = blur->GetMasks().back()->FindParam(kMaskParamPathName);
    const ParamPoint disc =
        FrameRenderer::TrackingTargetCentre(sequence->GetFrameSize(), FrameAtEditLine());
    EXPECT_TRUE(path->SetValueAt(0, Circle(disc, 90.0).Encode()));
    return path;
  }

  void RunUntilTrackingEnds(const Tracker& tracker) {
    // At most 10 rounds of pending messages are run, so a tracker that never stops fails the
    // assertion instead of hanging the test.
    for (int round = 0; round < 10 && tracker.IsTracking(); ++round) {
      MessageLoop::Instance().RunPending();
    }
    ASSERT_FALSE(tracker.IsTracking());
  }

  static MaskPath PathAt(const ComponentParam& path, TickTime clipTime) {
    // std::get throws if the value is not a blob, so a wrong value type fails the test.
    return MaskPath::Decode(std::get<ParamBlob>(path.GetValueAt(clipTime))).value();
  }

  ComponentRef blur;
  TrackItemRef clip;
  // The settings path stays empty unless InstallPresets ran, and the destructor checks this before
  // deleting anything.
  fs::path settings;
  std::shared_ptr<ScriptedProgressDialog> dialogs = std::make_shared<ScriptedProgressDialog>();
  // The responder and tracker in place before the fixture started, put back by the destructor.
  std::shared_ptr<ProgressDialogResponder> previousDialogs;
  std::shared_ptr<ScriptedMenuTracker> menus = std::make_shared<ScriptedMenuTracker>();
  std::shared_ptr<MenuTracker> previousMenus;
};

// --- Adding masks ---

TEST_F(MaskRowsTest, TwoEllipseClicksMakeMasksOneAndTwoAndUndoRemovesTheSecond) {
  Show();
  AddMask(MaskShapeControl::kEllipseCommand);
  AddMask(MaskShapeControl::kEllipseCommand);
  // Masks are named by their count, "1" then "2".
  EXPECT_EQ(MaskNames(), (std::vector<std::string>{"1", "2"}));
  UndoStack& undo = project->GetUndoStack();
  EXPECT_EQ(undo.GetUndoNames(),
            (std::vector<std::string>{"MZ.EffectControls.AddMask", "MZ.EffectControls.AddMask"}));
  EXPECT_EQ(undo.GetUndoText(), MaskShapeControl::kAddMaskUndoText);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(MaskNames(), (std::vector<std::string>{"1"}));
  // The list follows: one mask row, with its tracker.
  EXPECT_NE(Find<Tracker>(), nullptr);
}

TEST_F(MaskRowsTest, WithoutPresetsEllipsePolygonAndFreeDrawMakeTheSameEmptyMask) {
  Show();
  AddMask(MaskShapeControl::kEllipseCommand);
  AddMask(MaskShapeControl::kPolygonCommand);
  AddMask(MaskShapeControl::kFreeDrawCommand);
  ASSERT_EQ(blur->GetMasks().size(), 3u);
  const auto& masks = blur->GetMasks();
  // The loop assumes all three masks have the same parameter count. Every parameter state must
  // match, so without presets the three shapes differ in nothing.
  for (std::size_t p = 0; p < masks[0]->GetParamCount(); ++p) {
    EXPECT_EQ(masks[0]->GetParam(p)->GetState(), masks[1]->GetParam(p)->GetState()) << p;
    EXPECT_EQ(masks[0]->GetParam(p)->GetState(), masks[2]->GetParam(p)->GetState()) << p;
  }
  EXPECT_TRUE(PathAt(*masks[0]->FindParam(kMaskParamPathName), 0).vertices.empty());
}

TEST_F(MaskRowsTest, PresetsShapeTheEllipseAndPolygonAndAShortFileLeavesThePolygonEmpty) {
  // The file holds only an "Ellipse" preset, with a three-point path and a feather of 25.
  InstallPresets(R"({"presets": [{"name": "Ellipse", "values": {
      "Mask Path": [[100, 100], [200, 100], [200, 200]], "Mask Feather": 25}}]})");
  Show();
  AddMask(MaskShapeControl::kEllipseCommand);
  AddMask(MaskShapeControl::kPolygonCommand);
  AddMask(MaskShapeControl::kFreeDrawCommand);
  const auto& masks = blur->GetMasks();
  ASSERT_EQ(masks.size(), 3u);
  EXPECT_EQ(PathAt(*masks[0]->FindParam(kMaskParamPathName), 0).vertices.size(), 3u);
  EXPECT_EQ(masks[0]->FindParam("Mask Feather")->GetScalarAt(0), 25.0);
  // The polygon and free-draw masks have no entry in the file, so their paths stay empty.
  EXPECT_TRUE(PathAt(*masks[1]->FindParam(kMaskParamPathName), 0).vertices.empty());
  EXPECT_TRUE(PathAt(*masks[2]->FindParam(kMaskParamPathName), 0).vertices.empty());
}

TEST_F(MaskRowsTest, ABrokenPresetFileGivesAnEmptyMaskNotAFailure) {
  // Unparseable preset text still gives one mask, with an empty path.
  InstallPresets("{not json");
  Show();
  AddMask(MaskShapeControl::kEllipseCommand);
  ASSERT_EQ(blur->GetMasks().size(), 1u);
  EXPECT_TRUE(PathAt(*blur->GetMasks()[0]->FindParam(kMaskParamPathName), 0).vertices.empty());
}

TEST_F(MaskRowsTest, ABlockedEffectTakesTheCommandAndNothingHappens) {
  Show();
  std::vector<ComponentRef> announced;
  // The listener collects every component announced as an embedded effect on the list's station.
  FunctionListener listener([&](const Message& message) {
    if (const auto* added = message.As<EmbeddedEffectAdded>()) {
      announced.push_back(added->component);
    }
  });
  AddListener(list->GetOwnStation(), listener);
  project->SetReadOnly(true);
  // In read-only mode the command is still taken (AddMask expects true), but no mask, announcement
  // or undo entry appears.
  AddMask(MaskShapeControl::kEllipseCommand);
  EXPECT_TRUE(blur->GetMasks().empty());
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(project->GetUndoStack().GetUndoNames().empty());
  project->SetReadOnly(false);
  AddMask(MaskShapeControl::kEllipseCommand);
  // Once editing is allowed again, exactly one announcement arrives, and it names the new mask.
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], blur->GetMasks().front());
}

TEST_F(MaskRowsTest, MasksOfTheColourGradingEffectHaveTheirOwnActionName) {
  ComponentRef grade =
      Component::Create(std::string(kMatchnameChromil), "Colour", MediaType::Video, false);
  grade->SetCanTakeMasks(true);
  clip = AddClip(v1, {grade});
  // The row is built on its own, with no parent list, and FinishCreateSelf must run before it
  // takes commands. Destroy at the end releases it.
  const auto row = std::make_shared<MaskShapeControl>(nullptr, "Test.Masks", grade);
  row->FinishCreateSelf();
  EXPECT_TRUE(row->ObeyCommand(MaskShapeControl::kFreeDrawCommand));
  EXPECT_EQ(project->GetUndoStack().GetUndoNames(),
            (std::vector<std::string>{MaskShapeControl::kChromilAddMaskAction}));
  row->Destroy();
}

TEST_F(MaskRowsTest, TheButtonsLineUpFromTheIndentWithTheirToolTips) {
  Show();
  const auto row = Find<MaskShapeControl>();
  ASSERT_NE(row, nullptr);
  row->PositionSelf(40, 1, 600);
  // The first button starts 20 pixels in, plus 17 per group level counting the row itself. For
  // example, level 1 gives 20 + 34 = 54.
  const int first = 20 + 17 * (row->GetGroupLevel() + 1);
  for (std::size_t i = 0; i < 3; ++i) {
    const Rect bounds = row->GetButton(i)->GetBounds();
    // The buttons are 22 by 17 pixels, 27 pixels apart, at y 42 for a row placed at 40.
    EXPECT_EQ(bounds, Rect::FromSize(first + 27 * static_cast<int>(i), 42, 22, 17)) << i;
    EXPECT_FALSE(row->GetButton(i)->GetToolTip().empty());
  }
  EXPECT_FALSE(row->IsSelectable());
}

// --- Tracking ---

TEST_F(MaskRowsTest, AForwardStepWritesOneKeyframeThatFollowsTheDisc) {
  Show();
  const ComponentParamRef path = MaskOverTheDisc();
  const auto tracker = Find<Tracker>();
  ASSERT_NE(tracker, nullptr);
  std::vector<bool> states;
  // The listener records each tracking on/off message the player receives, in order.
  FunctionListener listener([&](const Message& message) {
    if (const auto* state = message.As<PlayerTrackingStateChanged>()) {
      states.push_back(state->tracking);
    }
  });
  AddListener(sequence->GetPlayerStation(), listener);
  // An in-memory sink captures the usage event the run logs. It is cleared again once tracking
  // ends.
  auto usage = std::make_shared<InMemoryUsageLogSink>();
  UsageLogger::Instance().SetSink(usage);
  const std::int64_t frame = FrameAtEditLine();
  const MaskPath before = PathAt(*path, 0);

  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackForwardOneFrameCommand));
  // A single-frame step leaves auto save unblocked right after the command.
  EXPECT_FALSE(AutoSave::IsBlocked());
  RunUntilTrackingEnds(*tracker);
  UsageLogger::Instance().SetSink(nullptr);

  // The player is told tracking started, then stopped, once each.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_TRUE(dialogs->GetTitles().empty()) << "a single step shows no dialog";
  ASSERT_EQ(path->GetKeyframes().Size(), 1u);
  const TickTime keyTime = path->GetKeyframes().At(0).time;
  // The keyframe goes at the start of the next clip frame, (frame + 1) times the ticks per frame.
  EXPECT_EQ(keyTime, (frame + 1) * clip->GetFrameRate().GetTicksPerFrame());
  const ParamPoint moved = PathAt(*path, keyTime).GetCentroid();
  const ParamPoint from = FrameRenderer::TrackingTargetCentre(sequence->GetFrameSize(), frame);
  const ParamPoint to = FrameRenderer::TrackingTargetCentre(sequence->GetFrameSize(), frame + 1);
  // The path's centroid moves by the disc's own move between the two frames, within one pixel.
  EXPECT_NEAR(moved.x - before.GetCentroid().x, to.x - from.x, 1.0);
  EXPECT_NEAR(moved.y - before.GetCentroid().y, to.y - from.y, 1.0);
  // The player follows the tracker.
  EXPECT_EQ(FrameAtEditLine(), frame + 1);
  EXPECT_EQ(project->GetUndoStack().GetUndoNames().back(), "MZ.KeyframeSelection.AddKeyframe");
  EXPECT_EQ(project->GetUndoStack().GetUndoText(), "$$$/Vantile/MZ/AddKeyframeAction=Add Keyframe");
  // One usage event records a one-frame, forward, non-continuous position track.
  ASSERT_EQ(usage->Count(Tracker::kUsageEvent), 1u);
  const UsageEvent event = usage->Events().back();
  EXPECT_EQ(event.Get("tracking_frames"), "1");
  EXPECT_EQ(event.Get("tracking_forward"), "true");
  EXPECT_EQ(event.Get("tracking_continuous"), "false");
  EXPECT_EQ(event.Get("tracking_transformtype"), "position");
}

TEST_F(MaskRowsTest, AForwardStepOnAnEmptyPathAddsNothingAndTellsThePlayerNothing) {
  Show();
  AddMask(MaskShapeControl::kFreeDrawCommand);
  const auto tracker = Find<Tracker>();
  ASSERT_NE(tracker, nullptr);
  int states = 0;
  FunctionListener listener(
      [&](const Message& message) { states += message.Is<PlayerTrackingStateChanged>() ? 1 : 0; });
  AddListener(sequence->GetPlayerStation(), listener);
  const auto undoBefore = project->GetUndoStack().GetUndoNames();
  // Both the step and the continuous forward command are taken, but with no path vertices neither
  // starts tracking.
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackForwardOneFrameCommand));
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackForwardCommand));
  MessageLoop::Instance().RunPending();
  EXPECT_FALSE(tracker->IsTracking());
  EXPECT_EQ(states, 0);
  EXPECT_EQ(project->GetUndoStack().GetUndoNames(), undoBefore);
  EXPECT_FALSE(blur->GetMasks()[0]->FindParam(kMaskParamPathName)->HasKeyframes());
}

// Records whether auto save is blocked while the dialog is up, and stops after two frames.
class StoppingDialog : public ProgressDialogResponder {
 public:
  // Each run is counted. blockedWhileUp stays true only if auto save is blocked at every callback.
  // The callback returns true once two frames are done, which ends the run.
  bool Run(const ProgressDialogRequest& request) override {
    ++opened;
    return ProgressDialog::RunQueue(request, [this](std::size_t stepsDone) {
      blockedWhileUp = blockedWhileUp && AutoSave::IsBlocked();
      return stepsDone >= 2;
    });
  }
  int opened = 0;
  bool blockedWhileUp = true;
};

// Runs the queue and, after the first frame, does what the test asks (the list lets go of
// the tracker's row, say) while the run is still going.
class InterruptingDialog : public ProgressDialogResponder {
 public:
  // The interrupt runs at most once: std::exchange clears it before calling it, so a nested
  // callback cannot run it again.
  explicit InterruptingDialog(std::function<void()> interrupt) : mInterrupt(std::move(interrupt)) {}
  bool Run(const ProgressDialogRequest& request) override {
    const bool stopped = ProgressDialog::RunQueue(request, [this](std::size_t stepsDone) {
      if (stepsDone >= 1 && mInterrupt) {
        std::exchange(mInterrupt, nullptr)();
      }
      // The callback never asks to stop by itself. The run ends only when the interrupt closes it
      // or the queue runs out.
      return false;
    });
    // The frame count is read after the queue returns, which is the number done when the dialog
    // closed.
    framesWhenClosed = request.stepsDone();
    return stopped;
  }
  std::size_t framesWhenClosed = 0;

 private:
  std::function<void()> mInterrupt;
};

TEST_F(MaskRowsTest, ARunStoppedFromTheDialogWritesItsFramesAsOneStepAndUnblocksAutoSave) {
  Show();
  const ComponentParamRef path = MaskOverTheDisc();
  const auto tracker = Find<Tracker>();
  ASSERT_NE(tracker, nullptr);
  auto stopping = std::make_shared<StoppingDialog>();
  ProgressDialog::SetResponder(stopping);
  std::vector<bool> states;
  FunctionListener listener([&](const Message& message) {
    if (const auto* state = message.As<PlayerTrackingStateChanged>()) {
      states.push_back(state->tracking);
    }
  });
  AddListener(sequence->GetPlayerStation(), listener);
  const std::size_t stepsBefore = project->GetUndoStack().GetUndoNames().size();

  // The continuous forward command opens the stopping dialog, which ends the run after two frames.
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackForwardCommand));
  MessageLoop::Instance().RunPending();

  EXPECT_EQ(stopping->opened, 1);
  EXPECT_TRUE(stopping->blockedWhileUp);
  EXPECT_FALSE(AutoSave::IsBlocked());
  EXPECT_FALSE(tracker->IsTracking());
  EXPECT_FALSE(tracker->IsRunInProgress());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  // Both tracked frames are written as keyframes under one undo entry, and one undo removes them
  // all.
  EXPECT_EQ(path->GetKeyframes().Size(), 2u);
  EXPECT_EQ(project->GetUndoStack().GetUndoNames().size(), stepsBefore + 1);
  EXPECT_EQ(project->GetUndoStack().GetUndoText(),
            "$$$/Vantile/MZ/AddKeyframesAction=Add Keyframes");
  // Stopping pressed no other button of the mask: its check box kept its value.
  EXPECT_EQ(std::get<bool>(blur->GetMasks()[0]->FindParam("Inverted")->GetValueAt(0)), false);
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_FALSE(path->HasKeyframes());
}

TEST_F(MaskRowsTest, TheMethodMenuMapsItsItemsByCommandNotByPosition) {
  Show();
  AddMask(MaskShapeControl::kFreeDrawCommand);
  const auto tracker = Find<Tracker>();
  ASSERT_NE(tracker, nullptr);
  const ComponentRef mask = blur->GetMasks()[0];
  // The third method sits at position 3, the preview after the separator at position 5.
  menus->PushAnswer(Tracker::kMethodPositionScaleRotationCommand);
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackingMethodCommand));
  EXPECT_EQ(std::get<ParamChoice>(mask->FindParam(kMaskParamTrackingMethodName)->GetValueAt(0)),
            ParamChoice{2});
  menus->PushAnswer(Tracker::kPreviewCommand);
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackingMethodCommand));
  // The preview is stored in the mask's expansion properties and does not add an undo step: the
  // single undo below reverts the method.
  EXPECT_TRUE(mask->GetExpansionProperties().GetBool(Tracker::kPreviewPropertyKey, false));
  EXPECT_TRUE(tracker->IsPreviewOn());
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(std::get<ParamChoice>(mask->FindParam(kMaskParamTrackingMethodName)->GetValueAt(0)),
            ParamChoice{0});
}

TEST_F(MaskRowsTest, DestroyingTheRowDuringARunEndsItAndLetsAutoSaveRunAgain) {
  Show();
  const ComponentParamRef path = MaskOverTheDisc();
  // A weak pointer keeps the test from holding the row alive once the list drops it.
  std::weak_ptr<Tracker> weak = Find<Tracker>();
  ASSERT_FALSE(weak.expired());
  // The mask goes away while the run is in progress (the list rebuilds without its rows).
  auto interrupting = std::make_shared<InterruptingDialog>([this] {
    // Removing the mask and running pending messages makes the list rebuild without the row while
    // the run is still going.
    EXPECT_EQ(ComponentActions::RemoveMask(blur, blur->GetMasks().front()), EditStatus::Done);
    MessageLoop::Instance().RunPending();
  });
  ProgressDialog::SetResponder(interrupting);
  std::vector<bool> states;
  FunctionListener listener([&](const Message& message) {
    if (const auto* state = message.As<PlayerTrackingStateChanged>()) {
      states.push_back(state->tracking);
    }
  });
  AddListener(sequence->GetPlayerStation(), listener);
  const std::size_t stepsBefore = project->GetUndoStack().GetUndoNames().size();

  EXPECT_TRUE(weak.lock()->ObeyCommand(Tracker::kTrackForwardCommand));
  MessageLoop::Instance().RunPending();

  EXPECT_TRUE(weak.expired()) << "the list let go of the row";
  // The dialog closed after the first frame, when the row went away.
  EXPECT_EQ(interrupting->framesWhenClosed, 1u) << "the dialog closed with the row";
  EXPECT_FALSE(AutoSave::IsBlocked());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  // Frames tracked for a row that went away are not written.
  EXPECT_FALSE(path->HasKeyframes());
  // The only new undo entry is the removal. The tracked frame is not written.
  EXPECT_EQ(project->GetUndoStack().GetUndoNames().size(), stepsBefore + 1) << "the removal";
  // No debug assertion fired while the row was torn down mid-run.
  EXPECT_TRUE(RecordedDebugAssertions().empty());
}

TEST_F(MaskRowsTest, TheRunsButtonStopsTheRunItShowsAndTheOtherDirectionWaits) {
  Show();
  const ComponentParamRef path = MaskOverTheDisc();
  const auto tracker = Find<Tracker>();
  ASSERT_NE(tracker, nullptr);
  // Inside the run, press the other direction (ignored), then the run's own button (Stop).
  auto interrupting = std::make_shared<InterruptingDialog>([&] {
    // During the run the backward command is taken but ignored: the run goes on and forward's
    // button stays selected, showing Stop.
    EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackBackwardCommand));
    EXPECT_TRUE(tracker->IsRunInProgress());
    EXPECT_TRUE(tracker->GetButton(2)->IsSelected()) << "forward shows Stop";
    // Pressing forward again, the run's own button, stops the run.
    EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackForwardCommand));
  });
  ProgressDialog::SetResponder(interrupting);
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackForwardCommand));
  MessageLoop::Instance().RunPending();
  EXPECT_FALSE(tracker->IsRunInProgress());
  EXPECT_FALSE(tracker->GetButton(2)->IsSelected());
  EXPECT_FALSE(AutoSave::IsBlocked());
  // Only the frame tracked before the stop is written.
  EXPECT_EQ(path->GetKeyframes().Size(), 1u);
}

TEST_F(MaskRowsTest, ABackwardStepFollowsTheDiscBackAndReadOnlyTracksNothing) {
  Show();
  const ComponentParamRef path = MaskOverTheDisc();
  const auto tracker = Find<Tracker>();
  ASSERT_NE(tracker, nullptr);
  const std::int64_t frame = FrameAtEditLine();
  const MaskPath before = PathAt(*path, 0);

  int states = 0;
  FunctionListener listener(
      [&](const Message& message) { states += message.Is<PlayerTrackingStateChanged>() ? 1 : 0; });
  AddListener(sequence->GetPlayerStation(), listener);
  // Read-only makes the backward step do nothing: no player message and no keyframe.
  project->SetReadOnly(true);
  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackBackwardOneFrameCommand));
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(states, 0) << "a blocked row tells the player nothing";
  EXPECT_FALSE(path->HasKeyframes());
  project->SetReadOnly(false);

  EXPECT_TRUE(tracker->ObeyCommand(Tracker::kTrackBackwardOneFrameCommand));
  RunUntilTrackingEnds(*tracker);
  ASSERT_EQ(path->GetKeyframes().Size(), 1u);
  const TickTime keyTime = path->GetKeyframes().At(0).time;
  // The keyframe goes at the previous frame's start, and the path's centroid moves back along x as
  // the disc did.
  EXPECT_EQ(keyTime, (frame - 1) * clip->GetFrameRate().GetTicksPerFrame());
  const ParamPoint from = FrameRenderer::TrackingTargetCentre(sequence->GetFrameSize(), frame);
  const ParamPoint to = FrameRenderer::TrackingTargetCentre(sequence->GetFrameSize(), frame - 1);
  EXPECT_NEAR(PathAt(*path, keyTime).GetCentroid().x - before.GetCentroid().x, to.x - from.x, 1.0);
  EXPECT_EQ(FrameAtEditLine(), frame - 1);
  // One undo removes the keyframe, so the backward step was one undo step.
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_FALSE(path->HasKeyframes());
}

}  // namespace
