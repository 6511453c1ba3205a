// The mask path kept in a mask's path parameter, and the preset file new masks take their
// shapes from: stored text and files are input, so damage is refused whole, never half-read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host/Messaging/HostDirectories.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/MaskPath.h"
#include "Host/Model/MaskPresetFile.h"

namespace {

namespace fs = std::filesystem;

// Turns hand-written text into the byte blob that a path parameter holds.
ParamBlob Text(const std::string& text) {
  return ParamBlob{std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Reads a blob's bytes back as text, so encodings can be compared as strings.
std::string AsText(const ParamBlob& blob) {
  return std::string(blob.bytes.begin(), blob.bytes.end());
}

TEST(MaskPathText, ReadsBackWhatItWritesAndTheEmptyPathIsEmptyText) {
  const MaskPath path{{{10.5, 20.25}, {-3.0, 1e4}, {0.001, 7.0}}};
  // Each coordinate is written with three decimals, pairs are joined by a comma and vertices by a
  // semicolon; 1e4 is written as 10000.000.
  EXPECT_EQ(AsText(path.Encode()), "10.500,20.250;-3.000,10000.000;0.001,7.000");
  EXPECT_EQ(MaskPath::Decode(path.Encode()), path);
  // An empty blob decodes to a path with no vertices rather than to a failure, and the empty path
  // encodes to no bytes.
  EXPECT_TRUE(MaskPath::Decode(ParamBlob{})->vertices.empty());
  EXPECT_TRUE(MaskPath{}.Encode().bytes.empty());
}

TEST(MaskPathText, DamagedTextIsNotAPath) {
  for (const std::string& bad : std::vector<std::string>{
           "1,2;;3,4", "1;2", "1,2,3", "x,1", "1,y", "nan,1", "1,inf", "1e999,0", "1,2;3", " 1,2",
           "1,2 ", ",", std::string("1,2\0;3,4", 8)}) {
    // Each string breaks the format in one way: an empty vertex, the wrong count of numbers, a
    // non-number, a non-finite or overflowing value, surrounding spaces, or an embedded NUL. Each
    // must give no path at all.
    EXPECT_EQ(MaskPath::Decode(Text(bad)), std::nullopt) << bad;
  }
}

TEST(MaskPathText, MoreVerticesThanTheLimitIsDamage) {
  std::string text;
  // The loop runs kMaxVertices + 1 times, building one vertex over the limit.
  for (std::size_t i = 0; i <= MaskPath::kMaxVertices; ++i) {
    text += i == 0 ? "1,1" : ";1,1";
  }
  EXPECT_EQ(MaskPath::Decode(Text(text)), std::nullopt);
  // Every vertex after the first adds the four characters ";1,1", so cutting four removes exactly
  // one vertex.
  text.resize(text.size() - 4);  // exactly the limit
  ASSERT_TRUE(MaskPath::Decode(Text(text)).has_value());
  EXPECT_EQ(MaskPath::Decode(Text(text))->vertices.size(), MaskPath::kMaxVertices);
}

TEST(MaskPathShape, BoundsCentroidAndTranslation) {
  const MaskPath path{{{0, 0}, {4, 0}, {4, 2}, {0, 2}}};
  const MaskPath::Bounds bounds = path.GetBounds();
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, 4);
  EXPECT_EQ(bounds.bottom, 2);
  // The centroid of the 4 by 2 rectangle is its middle (2, 1); translating by (1, -1) moves it to
  // (3, 0).
  EXPECT_EQ(path.GetCentroid(), (ParamPoint{2, 1}));
  EXPECT_EQ(path.Translated(1, -1).GetCentroid(), (ParamPoint{3, 0}));
  EXPECT_TRUE(path.IsTrackable());
  EXPECT_FALSE((MaskPath{{{0, 0}, {1, 1}}}).IsTrackable()) << "two points enclose nothing";
  // The empty path reports (0, 0) as its centroid.
  EXPECT_EQ(MaskPath{}.GetCentroid(), (ParamPoint{0, 0}));
}

TEST(MaskPathShape, APathParameterIsTrackableWhenAnyOfItsValuesIs) {
  MessagingTestScope messaging;
  const ComponentRef mask = EffectCatalogue::Standard().Create(kMatchName_Mask);
  const ComponentParamRef param = mask->FindParam(kMaskParamPathName);
  ASSERT_NE(param, nullptr);
  EXPECT_FALSE(MaskPath::HasTrackablePath(*param)) << "a new mask is empty";
  // A value that cannot be decoded counts as not trackable rather than as an error.
  param->SetValueAt(0, Text("garbage"));
  EXPECT_FALSE(MaskPath::HasTrackablePath(*param));

  // Makes the parameter time-varying with two keyframes: an empty path at time zero and a triangle
  // one second later.
  ComponentParam::State state = param->GetState();
  state.timeVarying = true;
  Keyframe empty;
  empty.value = ParamBlob{};
  Keyframe drawn;
  drawn.time = kTicksPerSecond;
  drawn.value = MaskPath{{{0, 0}, {9, 0}, {9, 9}}}.Encode();
  state.keyframes.AddOrReplace(empty);
  state.keyframes.AddOrReplace(drawn);
  param->ApplyState(state);
  // One trackable keyframe is enough, even though the other keyframe is empty.
  EXPECT_TRUE(MaskPath::HasTrackablePath(*param));
}

class MaskPresetFileTest : public ::testing::Test {
 protected:
  MaskPresetFileTest() {
    // Directory registrations are reset on entry and exit, so a folder registered by one test
    // cannot reach another.
    HostDirectories::ResetForTesting();
    // The folder is named from the run's random seed and the test name, and it is cleared first so
    // files left by an earlier run are never read.
    folder =
        fs::temp_directory_path() /
        ("mask-preset-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~MaskPresetFileTest() override {
    HostDirectories::ResetForTesting();
    fs::remove_all(folder);
  }

  // Writes the text under the file name the loader looks for. The stream is a temporary, so it is
  // flushed and closed before the path is returned.
  fs::path Write(const std::string& text) {
    const fs::path file = folder / std::string(MaskPresetFile::kFileName);
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  MessagingTestScope messaging;
  fs::path folder;
};

TEST_F(MaskPresetFileTest, PresetsLoadInOrderAndShapeANewMask) {
  const fs::path file = Write(R"({"presets": [
      {"name": "Ellipse", "values": {"Mask Path": [[1, 2], [3, 4], [5, 6]], "Mask Feather": 25,
                                     "Inverted": true}},
      {"name": "Polygon"}]})");
  std::string error;
  // Presets keep their file order, and a preset without values loads with an empty map.
  const std::vector<MaskPreset> presets = MaskPresetFile::Load(file, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].name, "Ellipse");
  EXPECT_EQ(presets[1].name, "Polygon");
  EXPECT_TRUE(presets[1].values.empty());

  const ComponentRef mask = EffectCatalogue::Standard().Create(kMatchName_Mask);
  // Every named value here matches a mask parameter, so ApplyTo succeeds; the array of pairs
  // becomes encoded path text.
  EXPECT_TRUE(presets[0].ApplyTo(*mask));
  EXPECT_EQ(AsText(std::get<ParamBlob>(mask->FindParam(kMaskParamPathName)->GetValueAt(0))),
            "1.000,2.000;3.000,4.000;5.000,6.000");
  EXPECT_EQ(mask->FindParam("Mask Feather")->GetScalarAt(0), 25.0);
  EXPECT_EQ(std::get<bool>(mask->FindParam("Inverted")->GetValueAt(0)), true);
}

TEST_F(MaskPresetFileTest, ValuesForParametersTheMaskLacksAreSkippedAndReported) {
  const fs::path file =
      Write(R"({"presets": [{"name": "Odd", "values": {"No Such": 1, "Mask Opacity": 40}}]})");
  const std::vector<MaskPreset> presets = MaskPresetFile::Load(file);
  ASSERT_EQ(presets.size(), 1u);
  const ComponentRef mask = EffectCatalogue::Standard().Create(kMatchName_Mask);
  // One unknown name makes ApplyTo return false, yet the known value is still applied.
  EXPECT_FALSE(presets[0].ApplyTo(*mask));
  EXPECT_EQ(mask->FindParam("Mask Opacity")->GetScalarAt(0), 40.0);
}

TEST_F(MaskPresetFileTest, AMissingFileIsNoPresetsAndNoError) {
  std::string error;
  // A missing file is not an error: the list is empty and no error text is set.
  EXPECT_TRUE(MaskPresetFile::Load(folder / "absent.kzfpset", &error).empty());
  EXPECT_EQ(error, "");
  // Nothing is registered after the reset, so LoadInstalled finds no file and reports nothing.
  EXPECT_TRUE(MaskPresetFile::LoadInstalled(&error).empty()) << "no settings folder registered";
  EXPECT_EQ(error, "");
}

TEST_F(MaskPresetFileTest, ADamagedFileIsRefusedWholeWithItsReason) {
  // Each text is damaged in one place: bad JSON, a wrong top-level type, a non-string name, values
  // that are not an object, a path vertex with three numbers or with a string, or a null scalar. A
  // good preset ahead of the bad one must not be returned either.
  for (const std::string& text :
       {std::string("{not json"), std::string(R"({"presets": 3})"), std::string("[]"),
        std::string(R"({"presets": [{"name": "Good"}, {"name": 7}]})"),
        std::string(R"({"presets": [{"name": "Good"}, {"name": "Bad", "values": []}]})"),
        std::string(R"({"presets": [{"name": "A", "values": {"Mask Path": [[1, 2, 3]]}}]})"),
        std::string(R"({"presets": [{"name": "A", "values": {"Mask Path": [[1, "2"]]}}]})"),
        std::string(R"({"presets": [{"name": "A", "values": {"Mask Feather": null}}]})")}) {
    std::string error;
    // Write replaces the same file on each pass, so each case is loaded alone.
    EXPECT_TRUE(MaskPresetFile::Load(Write(text), &error).empty()) << text;
    EXPECT_NE(error, "") << text;
  }
}

TEST_F(MaskPresetFileTest, TheInstalledFileIsFoundInTheRegisteredSettingsFolder) {
  Write(R"({"presets": [{"name": "Ellipse"}]})");
  HostDirectories::Register(HostDirectories::kSettingsNonLocalized, folder.string());
  // Get returns the folder with a trailing slash, even though it was registered without one.
  EXPECT_EQ(HostDirectories::Get(HostDirectories::kSettingsNonLocalized).back(), '/');
  ASSERT_EQ(MaskPresetFile::LoadInstalled().size(), 1u);
  // After an empty folder is registered, no installed file is found.
  HostDirectories::Register(HostDirectories::kSettingsNonLocalized, "");
  EXPECT_TRUE(MaskPresetFile::LoadInstalled().empty());
}

}  // namespace
