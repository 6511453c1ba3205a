/*
 * Tests the JSON project file. Saving the populated fixture and loading it back must give the same
 * model and exactly the same text, and undoing or redoing a run of edits must reproduce the saved
 * text at each end. ExpectLoadFails saves the fixture, applies one JSON edit and checks that the
 * load fails with an error naming the place in the document and the fault. Other tests cover ids
 * after a load, saves through a ".saving" file that leave the old file intact on failure, the
 * generated example projects, and frame sizes, timebases and button labels.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Host/Model/ComponentChainActions.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/ProjectFile.h"
#include "Host/Model/SequenceEditing.h"
#include "ModelTestFixture.h"

namespace {

using json = nlohmann::ordered_json;

class ProjectFileTest : public ModelTest {
 protected:
  ProjectFileTest() {
    // Give the fixture the kinds of data a file must carry: keyframes of every interpolation,
    // markers, in/out, a selection, a renamed and bypassed effect, transition settings.
    auto scale = Param(Intrinsic(kMatchName_Motion), "Scale");
    // Five keyframes one second apart, from 1 s at 100 to 5 s at 140, each with the next
    // interpolation mode in the list.
    ComponentParam::State state = scale->GetState();
    state.timeVarying = true;
    const TemporalInterpolation modes[] = {
        TemporalInterpolation::Hold, TemporalInterpolation::Linear, TemporalInterpolation::Bezier,
        TemporalInterpolation::ContinuousBezier, TemporalInterpolation::AutoBezier};
    for (int i = 0; i < 5; ++i) {
      Keyframe k;
      k.time = kSecond + i * kSecond;
      k.value = 100.0 + 10.0 * i;
      k.interpolation = modes[i];
      EXPECT_EQ(state.keyframes.Add(k), CurveStatus::Ok);
    }
    // Eases the outgoing side of the third keyframe, the Bezier one, so ease data is part of the
    // file.
    EXPECT_EQ(state.keyframes.SetEase(2, KeyframeSide::Out, 35.0, 0.5), CurveStatus::Ok);
    // The keyframes are built on a copy of the state and applied in one step.
    scale->ApplyState(state);
    Markers markers;
    markers.Add({kSecond, 0, "Start", "the opening", 3});
    sequence->SetMarkers(markers);
    sequence->SetInPoint(kSecond);
    sequence->SetOutPoint(11 * kSecond);
    // Selects the video clip; the round-trip test expects exactly one selected group back.
    sequence->SetSelection({video});
    blur->SetInstanceName("Soft focus");
    blur->SetBypass(true);
    TransitionData data = transition->GetTransitionData();
    data.reverse = true;
    data.borderWidth = 2.5f;
    data.directions = {kTransitionDirectionEast};
    // Arbitrary private bytes, including a zero byte, must travel through the file unchanged.
    data.privateData.bytes = {0x00, 0xff, 0x10};
    transition->SetTransitionData(data);
  }

  // Comparing these strings is how tests check that two projects save identically.
  std::string Saved() const { return ProjectFile::SaveToString(*project); }

  // The saved fixture with one edit applied to its JSON; the load must fail naming `place`.
  void ExpectLoadFails(const std::function<void(json&)>& edit, const std::string& expected) {
    // Ordered JSON keeps the saved key order, so the edited text differs from a valid save only by
    // the edit.
    json j = json::parse(Saved());
    edit(j);
    const auto result = ProjectFile::LoadFromString(j.dump());
    // The result converts to false on failure and carries the error text.
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, expected);
  }
};

TEST_F(ProjectFileTest, LoadOfSaveGivesTheSameProjectAndTheSameFile) {
  const std::string first = Saved();
  const auto loaded = ProjectFile::LoadFromString(first);
  ASSERT_TRUE(loaded) << loaded.error;
  // The loaded model must describe the same as the original, and saving it again must match the
  // first save byte for byte.
  EXPECT_EQ(DescribeForTest(*loaded.project), DescribeForTest(*project));
  EXPECT_EQ(ProjectFile::SaveToString(*loaded.project), first);
  // Object ids are kept across a load rather than renumbered.
  EXPECT_EQ(loaded.project->GetActiveSequence()->GetID(), sequence->GetID());
  ASSERT_EQ(loaded.project->GetActiveSequence()->GetSelection().size(), 1u);
  EXPECT_EQ(loaded.project->FindTrackItem(video->GetID())->GetComponentChain()->GetCount(),
            videoChain->GetCount());
}

TEST_F(ProjectFileTest, ObjectsMadeAfterALoadGetFreshIds) {
  const auto loaded = ProjectFile::LoadFromString(Saved());
  ASSERT_TRUE(loaded);
  auto extra = Media::Create("later", kSecond, true, false);
  // A new object is not in the loaded project, and its id is above the fixture transition's, so
  // ids made after a load are fresh.
  EXPECT_EQ(loaded.project->FindObject(extra->GetID()), nullptr);
  EXPECT_GT(extra->GetID(), transition->GetID());
}

TEST_F(ProjectFileTest, UndoingEveryEditRestoresTheSavedFileAndRedoingRestoresTheEdited) {
  const std::string original = Saved();
  const auto scale = Param(Intrinsic(kMatchName_Motion), "Scale");
  const auto opacity = Param(Intrinsic(kMatchName_Opacity), "Opacity");
  // A fixed pseudo-random series of edits of different kinds.
  std::uint32_t seed = 12345;
  // Linear congruential step with the well-known 1664525 and 1013904223 constants, wrapping modulo
  // 2^32, so every run makes the same series of edits.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  int done = 0;
  for (int i = 0; i < 40; ++i) {
    const auto r = next();
    // r % 5000 gives 0 to 4999 milliseconds, so edit times run from 1 s to just under 6 s.
    const TickTime time = kSecond + static_cast<TickTime>(r % 5000) * (kSecond / 1000);
    EditStatus status = EditStatus::NoChange;
    // r % 5 picks one of five kinds of edit, and bits from 8 up choose on or off where an edit
    // needs it.
    switch (r % 5) {
      case 0:
        status = ComponentParamActions::SetValue(opacity, time, ParamValue(double(r % 100)));
        break;
      case 1:
        status = ComponentParamActions::AddKeyframe(scale, time, ParamValue(double(r % 300)));
        break;
      case 2:
        status = ComponentParamActions::SetTimeVarying(opacity, (r >> 8) % 2 == 0, time);
        break;
      case 3:
        status = ComponentChainActions::SetBypassOfComponents({crop}, (r >> 8) % 2 == 0);
        break;
      default:
        // Targets the time of an existing Scale keyframe. Scale starts with five keyframes and no
        // edit here removes them, so the modulo is never by zero.
        status = ComponentParamActions::SetTemporalInterpolation(
            scale, scale->GetKeyframes().At(r % scale->GetKeyframes().Size()).time,
            TemporalInterpolation::Bezier);
        break;
    }
    // Only edits that report Done are counted.
    done += status == EditStatus::Done ? 1 : 0;
  }
  // More than ten real edits are required, so the undo and redo checks cover a meaningful history.
  ASSERT_GT(done, 10);
  const std::string edited = Saved();
  ASSERT_NE(edited, original);
  // Undo is repeated until it reports that nothing is left.
  while (Undo().Undo()) {
  }
  // With every edit undone, the saved text must equal the original exactly.
  EXPECT_EQ(Saved(), original);
  while (Undo().Redo()) {
  }
  EXPECT_EQ(Saved(), edited);
}

TEST_F(ProjectFileTest, BadFilesAreRefusedWithThePlaceAndTheFault) {
  // Returns a reference into the first track's items, so each edit can target one item in place.
  const auto items = [](json& j) -> json& { return j["sequences"][0]["tracks"][0]["items"]; };
  ExpectLoadFails([&](json& j) { items(j)[1]["start"] = "soon"; },
                  "sequences[0].tracks[0].items[1].start: expected an integer tick count");
  ExpectLoadFails([&](json& j) { items(j)[0]["end"] = 1; },
                  "sequences[0].tracks[0].items[0].end: ends before it starts");
  ExpectLoadFails([&](json& j) { items(j)[0].erase("kind"); },
                  "sequences[0].tracks[0].items[0].kind: is missing");
  ExpectLoadFails([&](json& j) { items(j)[0]["kind"] = "gap"; },
                  "sequences[0].tracks[0].items[0].kind: expected \"clip\" or \"transition\"");
  ExpectLoadFails([&](json& j) { items(j)[0]["masterClip"] = 999999; },
                  "sequences[0].tracks[0].items[0].masterClip: no master clip has this id");
  // Copies item 0's id, the video clip's, onto item 1; the error names the later item and the
  // duplicated id.
  ExpectLoadFails([&](json& j) { items(j)[1]["id"] = items(j)[0]["id"]; },
                  "sequences[0].tracks[0].items[1].id: id " + std::to_string(video->GetID()) +
                      " is used twice");
  // Moving item 2 to start at three seconds makes it collide with an earlier clip on the track.
  ExpectLoadFails([&](json& j) { items(j)[2]["start"] = 3 * kSecond; },
                  "sequences[0].tracks[0].items[2].start: overlaps an earlier clip of the track");
  ExpectLoadFails([&](json& j) { items(j)[0]["speed"] = -1.0; },
                  "sequences[0].tracks[0].items[0].speed: speed must be positive");
  // Faults outside the sequences are named by the top-level key alone.
  ExpectLoadFails([&](json& j) { j["version"] = 7; }, "version: unsupported version 7");
  ExpectLoadFails([&](json& j) { j["sequences"][0]["selection"] = {424242}; },
                  "sequences[0].selection[0]: no track item of this sequence has this id");
  ExpectLoadFails([&](json& j) { j["activeSequence"] = 424242; },
                  "activeSequence: no sequence has this id");
  // A frame rate of zero ticks per frame is refused, and the message also states the drop-frame
  // rule.
  ExpectLoadFails([&](json& j) { j["sequences"][0]["videoFrameRate"]["ticksPerFrame"] = 0; },
                  "sequences[0].videoFrameRate.ticksPerFrame: not a valid frame rate (positive "
                  "ticks; drop frame only at 29.97/59.94)");
  ExpectLoadFails([&](json& j) { j["sequences"][0]["markers"][0]["color"] = 9; },
                  "sequences[0].markers[0].color: expected an integer from 0 to 7");
  ExpectLoadFails([&](json& j) { j["sequences"][0]["tracks"][0]["mediaType"] = "smell"; },
                  "sequences[0].tracks[0].mediaType: expected \"video\" or \"audio\"");
}

TEST_F(ProjectFileTest, BadParameterDataIsRefusedWithItsPlace) {
  // Motion is the first component of the first clip's chain; Scale is one of its parameters.
  const json saved = json::parse(Saved());
  // Looks up Motion's index in the chain and Scale's index among its parameters, because the error
  // path is built from these positions.
  const json& components = saved["sequences"][0]["tracks"][0]["items"][0]["chain"]["components"];
  std::size_t motion = 0;
  while (components[motion]["matchName"] != kMatchName_Motion)
    ++motion;
  std::size_t scale = 0;
  while (components[motion]["params"][scale]["name"] != "Scale")
    ++scale;
  const std::string place = "sequences[0].tracks[0].items[0].chain.components[" +
                            std::to_string(motion) + "].params[" + std::to_string(scale) + "]";
  auto param = [&](json& j) -> json& {
    return j["sequences"][0]["tracks"][0]["items"][0]["chain"]["components"][motion]["params"]
            [scale];
  };
  ExpectLoadFails(
      [&](json& j) { param(j)["keyframes"][1]["time"] = param(j)["keyframes"][0]["time"]; },
      place + ".keyframes[1]: cannot be stored: " + ToString(CurveStatus::DuplicateTime));
  ExpectLoadFails(
      [&](json& j) {
        // A string value placed on Scale's numeric keyframe is refused.
        param(j)["keyframes"][0]["value"] = {{"string", "big"}};
      },
      place + ".keyframes[0].value: does not suit the parameter (kind or range)");
  ExpectLoadFails([&](json& j) { param(j)["keyframes"][0]["interpolation"] = 9; },
                  place + ".keyframes[0].interpolation: expected an integer from 0 to 4");
  // 3.0 lies above the allowed influence range of 0.002 to 1.
  ExpectLoadFails([&](json& j) { param(j)["keyframes"][0]["inInfluence"] = 3.0; },
                  place + ".keyframes[0].inInfluence: expected an influence from 0.002 to 1");
  ExpectLoadFails(
      [&](json& j) {
        param(j)["value"] = {{"volume", 11}};
      },
      place + ".value: unknown value kind 'volume'");
  ExpectLoadFails(
      [&](json& j) {
        // A value object with two members is refused, and the message lists the seven allowed
        // kinds.
        param(j)["value"] = {{"double", 1}, {"bool", true}};
      },
      place +
          ".value: expected a value object with one member: double, point, "
          "color, bool, choice, string or blob");
}

TEST_F(ProjectFileTest, TextThatIsNotAProjectIsRefused) {
  // Text that is JSON but not an object is refused before any member is read.
  EXPECT_EQ(ProjectFile::LoadFromString("[1, 2]").error, "file: expected a project object");
  EXPECT_NE(ProjectFile::LoadFromString("{\"sequences\": [").error.find("not valid JSON"),
            std::string::npos);
  EXPECT_EQ(ProjectFile::LoadFromString("{}").error, "sequences: is missing");
  // Empty text fails at JSON parsing, and only the message's fixed 14-character start is compared.
  EXPECT_EQ(ProjectFile::LoadFromString("").error.substr(0, 14), "not valid JSON");
  EXPECT_EQ(ProjectFile::LoadFromString("{\"sequences\": 3}").error,
            "sequences: expected an array");
}

TEST_F(ProjectFileTest, SavingIsAtomicAndAFailedSaveKeepsTheOldFile) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("ec-projectfile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "p.json").string();
  std::string error;
  ASSERT_TRUE(ProjectFile::Save(*project, path, &error)) << error;
  const auto loaded = ProjectFile::Load(path);
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(DescribeForTest(*loaded.project), DescribeForTest(*project));
  // A successful save leaves no ".saving" file behind.
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));

  // A save that cannot write its temporary file reports it and leaves the old file alone.
  const auto before = ProjectFile::SaveToString(*project);
  std::filesystem::create_directory(path + ".saving");  // blocks the temporary file
  // The change makes the refused save differ from the file on disk, so an overwrite would show up.
  blur->SetInstanceName("Changed");
  EXPECT_FALSE(ProjectFile::Save(*project, path, &error));
  EXPECT_NE(error.find("cannot write beside it"), std::string::npos) << error;
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  // The file on disk still holds the text saved before the change.
  EXPECT_EQ(content.str(), before);

  // A load error starts with the file path, followed by the fault.
  EXPECT_EQ(ProjectFile::Load((dir / "missing.json").string()).error,
            (dir / "missing.json").string() + ": cannot open");
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The example projects are generated (Apps/examplegen); they must load and save back unchanged,
// so the format and the files never drift apart.
TEST(ExampleProjects, LoadAndSaveBackByteForByte) {
  MessagingTestScope messaging;
  int checked = 0;
  // The examples folder is read relative to the working directory; each .json file in it must load
  // and save back to the same bytes.
  for (const auto& entry : std::filesystem::directory_iterator("examples")) {
    if (entry.path().extension() != ".json")
      continue;
    std::ifstream in(entry.path());
    std::stringstream content;
    content << in.rdbuf();
    const auto loaded = ProjectFile::LoadFromString(content.str());
    ASSERT_TRUE(loaded) << entry.path() << ": " << loaded.error;
    EXPECT_EQ(ProjectFile::SaveToString(*loaded.project), content.str()) << entry.path();
    ++checked;
  }
  // Finding no example files fails the test instead of passing it silently.
  EXPECT_GE(checked, 1);
}

TEST(ExampleProjects, TheDemoHoldsEveryCaseThePanelShows) {
  MessagingTestScope messaging;
  const auto loaded = ProjectFile::Load("examples/demo.json");
  ASSERT_TRUE(loaded) << loaded.error;
  const auto& sequence = loaded.project->GetActiveSequence();
  ASSERT_TRUE(sequence);
  ASSERT_EQ(sequence->GetSelection().size(), 1u) << "opens with a clip selected";
  // The one selected group gives the selected video and audio items.
  const auto& group = sequence->GetSelection()[0];
  EXPECT_EQ(group.audioItems.size(), 3u) << "linked audio in three parts";
  std::set<TemporalInterpolation> modes;
  // Gathers the interpolation modes of every keyframe in the first selected video clip's chain.
  for (const auto& component : group.videoItems[0]->GetComponentChain()->GetComponents()) {
    for (const auto& param : component->GetParams()) {
      for (const auto& k : param->GetKeyframes().Keyframes())
        modes.insert(k.interpolation);
    }
  }
  EXPECT_EQ(modes.size(), 5u) << "keyframes of every temporal interpolation";
  int videoTransitions = 0, audioTransitions = 0, graphics = 0;
  bool fullWipe = false, withoutClipA = false;
  // Walks every track item to count transitions by media type and graphics clips, and to look for
  // a full-featured wipe and for a transition with no clip before it.
  sequence->ForEachTrackItem([&](const TrackItemRef& item) {
    if (item->IsTransition()) {
      (item->GetMediaType() == MediaType::Video ? videoTransitions : audioTransitions)++;
      const TransitionData& data = item->GetTransitionData();
      fullWipe |= data.takesDirectionPair && data.directions.size() == 2 &&
                  data.startPositionMovable && data.endPositionMovable && data.borderWidth > 0.0f &&
                  data.hasCustomSetup;
      // A transition at the head of a clip has no clipA.
      withoutClipA |= !SequenceEditing::FindTransitionClips(*item).clipA;
    }
    graphics += item->IsGraphicsClip() ? 1 : 0;
  });
  // The dissolve and the constant-power fade over the first cut, a wipe and a constant-gain
  // fade over a later one, and a dissolve at the head of a clip.
  EXPECT_EQ(videoTransitions, 3);
  EXPECT_EQ(audioTransitions, 2);
  EXPECT_TRUE(fullWipe) << "a wipe with paired directions, movable ends, a border and a setup";
  EXPECT_TRUE(withoutClipA) << "a transition with no clip before it";
  EXPECT_EQ(graphics, 1);
  bool masterClipEffect = false;
  for (const auto& clip : loaded.project->GetMasterClips()) {
    // At least one master clip must carry a video effect of its own.
    masterClipEffect |= clip->GetVideoChain()->GetCount() > 0;
  }
  EXPECT_TRUE(masterClipEffect);
}

}  // namespace

namespace {

// A button's label, a timecode's timebase and the sequence's frame size travel through the file;
// parameters without them read as they always did.
TEST_F(ProjectFileTest, FrameSizeTimebaseAndButtonLabelSurviveSaveAndLoad) {
  // A frame size other than the fixture's, so its survival through the file can be seen.
  sequence->SetFrameSize({1280, 720});
  const ComponentRef timecode = Catalogue().Create(kMatchName_Timecode);
  // Timecode brings a parameter with a timebase, and GridDistortion brings parameters with
  // checkbox labels.
  const ComponentRef grid = Catalogue().Create(kMatchName_GridDistortion);
  videoChain->Append(timecode);
  videoChain->Append(grid);
  const std::string first = Saved();
  const auto loaded = ProjectFile::LoadFromString(first);
  ASSERT_TRUE(loaded) << loaded.error;
  // With these added, the project still saves back to identical text.
  EXPECT_EQ(ProjectFile::SaveToString(*loaded.project), first);
  const SequenceRef& reread = loaded.project->GetSequences().front();
  EXPECT_EQ(reread->GetFrameSize(), (Sequence::FrameSize{1280, 720}));
  const TrackItemRef item = reread->FindTrackItem(video->GetID());
  ASSERT_NE(item, nullptr);
  const ComponentRef rereadTimecode =
      item->GetComponentChain()->FindByMatchName(kMatchName_Timecode);
  ASSERT_NE(rereadTimecode, nullptr);
  // Starting Timecode comes back with a 25 fps timebase, and Offset, which has none, still has
  // none after the load.
  EXPECT_EQ(rereadTimecode->FindParam("Starting Timecode")->GetParameterTimebase(),
            std::optional<FrameRate>(kFrameRate_25));
  EXPECT_FALSE(rereadTimecode->FindParam("Offset")->GetParameterTimebase().has_value());
  const ComponentRef rereadGrid =
      item->GetComponentChain()->FindByMatchName(kMatchName_GridDistortion);
  // Reset Grid keeps its "Reset" label, and Settings reads as its own name.
  EXPECT_EQ(rereadGrid->FindParam("Reset Grid")->GetCheckboxDisplayName(), "Reset");
  EXPECT_EQ(rereadGrid->FindParam("Settings")->GetCheckboxDisplayName(), "Settings");
}

TEST_F(ProjectFileTest, ABadFrameSizeOrAnAudioTimebaseIsRefused) {
  // A frame size needs both width and height, and each must be an integer from 1 to 16384.
  ExpectLoadFails([](json& j) { j["sequences"][0]["frameSize"] = {1920}; },
                  "sequences[0].frameSize: needs [width, height]");
  ExpectLoadFails(
      [](json& j) {
        j["sequences"][0]["frameSize"] = {0, 1080};
      },
      "sequences[0].frameSize[0]: expected an integer from 1 to 16384");
  ExpectLoadFails(
      [](json& j) {
        // A sample-rate timebase on a parameter is refused, because a parameter timebase must be a
        // video frame rate.
        j["sequences"][0]["tracks"][0]["items"][0]["chain"]["components"][0]["params"][0]
         ["timebase"] = {{"sampleRate", 48000}};
      },
      "sequences[0].tracks[0].items[0].chain.components[0].params[0].timebase: must be a video "
      "frame rate");
}

}  // namespace
