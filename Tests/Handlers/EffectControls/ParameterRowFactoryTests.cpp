/*
 * Checks which row class ParameterRowFactory builds for each request and what those rows keep. The
 * fixture builds a project with a ten-second video clip whose chain holds a Blur component, plus
 * unattached audio and colour-grading components; Request adds a parameter named P to a component
 * and binds it to the sequence, clip and a shared edit time. Rows and Group build rows and record
 * them in made so the destructor can Destroy them, returning class names that Meant cuts to the
 * class meant. The tests vary parameter type, component role, list style and group kind, and check
 * undoable edits, bindings, folder state and the assertion for a missing parameter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Handlers/EffectControls/Src/ParameterRowFactory.h"
#include "Handlers/EffectControls/Src/TransitionItem.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TransitionData.h"
#include "Host/Model/UndoStack.h"
#include "Host/Rows/FloatSliderParameter.h"
#include "Host/Rows/GroupBeginParameter.h"
#include "Host/Rows/LinkedPointPickerParameter.h"
#include "Host/Toolkit/SubView.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

// One second in ticks, used for the clip and transition lengths below.
constexpr TickTime kSecond = kTicksPerSecond;

// The class a row is meant to be: "X" of "X (host Y)".
std::string Meant(const std::string& className) {
  // When " (host " is absent, find returns npos and substr keeps the whole name; "A (host B)"
  // gives "A".
  return className.substr(0, className.find(" (host "));
}

class ParameterRowFactoryTest : public ::testing::Test {
 protected:
  // Adds the Blur component to the clip's chain, and makes listView the host's root view, the
  // parent every request names.
  ParameterRowFactoryTest() {
    builder.AddComponent(clip->GetComponentChain(), video);
    host.SetRootView(listView);
  }
  // Only rows recorded in made are destroyed here; rows that are never recorded are just released.
  ~ParameterRowFactoryTest() override {
    for (const auto& row : made) {
      row->Destroy();
    }
  }

  // Each call adds a fresh parameter named P, so repeated calls pile up several P parameters on
  // one component; every binding shares editTime.
  ParameterRowRequest Request(const ComponentRef& component, ParamType type,
                              ParamValue value = 0.0) {
    ComponentParamRef param = ComponentParam::Create("P", type, std::move(value));
    component->AddParam(param);
    ParameterRowRequest request;
    request.info.parentView = listView.get();
    request.info.station = std::make_shared<const StationName>("Test.EffectList");
    request.info.binding = std::make_shared<const ParameterBinding>(ParameterBinding{
        .sequence = sequence, .component = component, .trackItem = clip, .editTime = editTime});
    request.info.param = param;
    return request;
  }

  // The class names of the rows made for the request, each finished and shown as the list does.
  std::vector<std::string> Rows(const ParameterRowRequest& request) {
    std::vector<std::string> names;
    for (const auto& row : ParameterRowFactory::CreateParameterRows(request)) {
      row->FinishCreateSelf();
      row->Show();
      row->PositionSelf(0, 0, 400);
      made.push_back(row);
      names.push_back(Meant(ParameterRowFactory::GetRowClassName(*row)));
    }
    return names;
  }

  // The request is copied but its parameter is shared, so SetGroupKind changes the one parameter
  // for later calls too; an empty string comes back, after a recorded failure, when no row is
  // made.
  std::string Group(ParameterRowRequest request, GroupKind kind) {
    request.info.param->SetGroupKind(kind);
    auto row = ParameterRowFactory::CreateGroupRow(request);
    EXPECT_NE(row, nullptr);
    if (!row) {
      return {};
    }
    row->FinishCreateSelf();
    made.push_back(row);
    return ParameterRowFactory::GetRowClassName(*row);
  }

  using Names = std::vector<std::string>;

  // First member, so constructed before and destroyed after every member below.
  MessagingTestScope messaging;
  // Member order matters: builder is initialised before project, sequence, track and clip, which
  // all come from it.
  ProjectBuilder builder{"Factory"};
  ProjectRef project = builder.GetProject();
  SequenceRef sequence = builder.AddSequence("Sequence");
  TrackRef track = builder.AddTrack(sequence, MediaType::Video, "V1");
  TrackItemRef clip =
      builder.AddClip(track, nullptr, {.start = 0, .end = 10 * kSecond, .withIntrinsics = false});
  ComponentRef video = Component::Create("XO.Test Blur", "Blur", MediaType::Video, false);
  ComponentRef audio = Component::Create("XO.Test Delay", "Delay", MediaType::Audio, false);
  // Carries the match name that makes the factory give colour parameters an offscreen picker row.
  ComponentRef chromil =
      Component::Create(std::string(kMatchnameChromil), "Colour", MediaType::Video, false);
  // Shared by every binding Request makes.
  std::shared_ptr<TickTime> editTime = std::make_shared<TickTime>(0);
  ViewHost host{{400, 300}};
  std::shared_ptr<SubView> listView = std::make_shared<SubView>();
  // Rows the destructor will Destroy.
  std::vector<std::shared_ptr<EffectItem>> made;
};

TEST_F(ParameterRowFactoryTest, EachParameterTypeGetsTheRowOfItsTable) {
  // Non-scalar types are given a value of their own kind; the rest take the default 0.0.
  EXPECT_EQ(Rows(Request(video, ParamType::Slider)), Names{"SliderParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Angle)), Names{"AngleParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Checkbox, false)), Names{"CheckboxParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Color, ParamColor{0.1f, 0.2f, 0.3f, 1.0f})),
            Names{"ColorPickerParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Point, ParamPoint{1, 2})),
            Names{"PointPickerParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Menu, ParamChoice{0})), Names{"MenuParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::DoubleSlider)), Names{"DoubleSliderParameter"});
  // TimeRemapping gets the same row class as DoubleSlider.
  EXPECT_EQ(Rows(Request(video, ParamType::TimeRemapping)), Names{"DoubleSliderParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Custom)), Names{"CustomParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::TrackMenu)), Names{"TrackMenuParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Timecode)), Names{"TimecodeParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Button)), Names{"ButtonParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Opaque)), Names{"OpaqueParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Text, std::string("t"))), Names{"TextParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Info, std::string("i"))), Names{"InfoParameter"});
  EXPECT_EQ(Rows(Request(video, ParamType::Spreadsheet, std::string("a;b"))),
            Names{"SpreadsheetParameter"});
}

TEST_F(ParameterRowFactoryTest, GroupMarkersAndUnknownTypesGetNoRow) {
  EXPECT_TRUE(Rows(Request(video, ParamType::GroupBegin)).empty());
  EXPECT_TRUE(Rows(Request(video, ParamType::GroupEnd)).empty());
  EXPECT_TRUE(Rows(Request(video, ParamType::AudioGain)).empty());
  // Type numbers without a table entry give no row rather than an error.
  EXPECT_TRUE(Rows(Request(video, static_cast<ParamType>(10))).empty());
  EXPECT_TRUE(Rows(Request(video, static_cast<ParamType>(99))).empty());
}

TEST_F(ParameterRowFactoryTest, AScalarIsAVideoOrAnAudioSliderByTheEffectsMedia) {
  // The same FloatSlider type splits by the component's media type.
  EXPECT_EQ(Rows(Request(video, ParamType::FloatSlider)), Names{"VideoFloatSliderParameter"});
  EXPECT_EQ(Rows(Request(audio, ParamType::FloatSlider)), Names{"AudioFloatSliderParameter"});
}

TEST_F(ParameterRowFactoryTest, TheOwnSliderStyleGivesAnglesAndPointsThePanelsRows) {
  ParameterRowRequest angle = Request(video, ParamType::Angle);
  angle.listStyle = ParameterRowFactory::kOwnSliderRowsStyle;
  EXPECT_EQ(Rows(angle), Names{"AngleSliderParameter"});
  ParameterRowRequest point = Request(video, ParamType::Point, ParamPoint{1, 2});
  // Another bit beside kOwnSliderRowsStyle does not stop the style applying; a point gets two
  // slider rows.
  point.listStyle = ParameterRowFactory::kOwnSliderRowsStyle | 0x1;
  EXPECT_EQ(Rows(point), (Names{"PointSliderParameter", "PointSliderParameter"}));
}

TEST_F(ParameterRowFactoryTest, TheColourGradingEffectPicksColoursOffscreen) {
  // The same colour type gives ColorPickerParameter on the Blur component.
  EXPECT_EQ(Rows(Request(chromil, ParamType::Color, ParamColor{0.1f, 0.2f, 0.3f, 1.0f})),
            Names{"OffscreenPickerParameter"});
}

TEST_F(ParameterRowFactoryTest, ACapsulesPointIsLinked) {
  // The Capsule role turns the point row into a linked one.
  video->SetRole(ComponentRole::Capsule);
  EXPECT_EQ(Rows(Request(video, ParamType::Point, ParamPoint{1, 2})),
            Names{"LinkedPointPickerParameter"});
}

TEST_F(ParameterRowFactoryTest, OnlyATemplatesScaleStartsLinked) {
  video->SetRole(ComponentRole::Capsule);
  ParameterRowRequest scale = Request(video, ParamType::Point, ParamPoint{100, 100});
  // Swaps in a parameter named Scale; the P parameter Request added stays on the component.
  scale.info.param = ComponentParam::Create("Scale", ParamType::Point, ParamPoint{100, 100});
  video->AddParam(scale.info.param);
  const auto scaleRows = ParameterRowFactory::CreateParameterRows(scale);
  const auto positionRows =
      ParameterRowFactory::CreateParameterRows(Request(video, ParamType::Point, ParamPoint{1, 2}));
  ASSERT_EQ(scaleRows.size(), 1u);
  ASSERT_EQ(positionRows.size(), 1u);
  // Recorded so the destructor destroys them, though they were never finished.
  made.push_back(scaleRows[0]);
  made.push_back(positionRows[0]);
  const auto* linkedScale = dynamic_cast<LinkedPointPickerParameter*>(scaleRows[0].get());
  const auto* linkedPosition = dynamic_cast<LinkedPointPickerParameter*>(positionRows[0].get());
  ASSERT_NE(linkedScale, nullptr);
  ASSERT_NE(linkedPosition, nullptr);
  // Only the parameter named Scale is flagged as the template scale.
  EXPECT_TRUE(linkedScale->IsTemplateScale());
  EXPECT_FALSE(linkedPosition->IsTemplateScale());
}

// A typed value is one undoable step.
TEST_F(ParameterRowFactoryTest, AScalarRowEditsItsParameterAsOneUndoableStep) {
  ParameterRowRequest request = Request(video, ParamType::FloatSlider, 10.0);
  // The range 0..100 contains the 42 set below.
  request.info.param->SetRange(0, 100);
  const auto rows = ParameterRowFactory::CreateParameterRows(request);
  ASSERT_EQ(rows.size(), 1u);
  made.push_back(rows[0]);
  auto* slider = dynamic_cast<FloatSliderParameter*>(rows[0].get());
  ASSERT_NE(slider, nullptr);
  slider->FinishCreateSelf();
  const std::size_t steps = project->GetUndoStack().GetUndoNames().size();
  // The value goes through the row into the parameter and adds exactly one undo step.
  slider->OnHotFloatControlChanged(42.0f, 0);
  // value_or(-1) turns a missing scalar into -1, so the check fails instead of throwing.
  EXPECT_DOUBLE_EQ(request.info.param->GetScalarAt(0).value_or(-1), 42.0);
  EXPECT_EQ(project->GetUndoStack().GetUndoNames().size(), steps + 1);
  // Undoing that step brings back the initial 10.
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_DOUBLE_EQ(request.info.param->GetScalarAt(0).value_or(-1), 10.0);
}

TEST_F(ParameterRowFactoryTest, AGraphicsLayersCustomParameterIsAGraphicsRow) {
  // The Graphics role turns a Custom parameter into a graphics row.
  video->SetRole(ComponentRole::Graphics);
  EXPECT_EQ(Rows(Request(video, ParamType::Custom)), Names{"GraphicsParameter"});
}

// The dump names these rows by their own classes: no host row stands in for them any more.
TEST_F(ParameterRowFactoryTest, ValueParametersGetThePanelsOwnRowsAndNoStandIn) {
  // Unlike Rows, compares full class names, so any " (host ...)" suffix fails; rows are finished
  // but neither shown nor positioned.
  const auto exact = [this](ParameterRowRequest request) {
    std::vector<std::string> names;
    for (const auto& row : ParameterRowFactory::CreateParameterRows(request)) {
      row->FinishCreateSelf();
      made.push_back(row);
      names.push_back(ParameterRowFactory::GetRowClassName(*row));
    }
    return names;
  };
  ParameterRowRequest angle = Request(video, ParamType::Angle);
  angle.listStyle = ParameterRowFactory::kOwnSliderRowsStyle;
  ParameterRowRequest point = Request(video, ParamType::Point, ParamPoint{1.0, 2.0});
  point.listStyle = ParameterRowFactory::kOwnSliderRowsStyle;
  EXPECT_EQ(exact(Request(video, ParamType::FloatSlider)), Names{"VideoFloatSliderParameter"});
  EXPECT_EQ(exact(angle), Names{"AngleSliderParameter"});
  EXPECT_EQ(exact(point), (Names{"PointSliderParameter", "PointSliderParameter"}));
  EXPECT_EQ(exact(Request(video, ParamType::TrackMenu, ParamChoice{0})),
            Names{"TrackMenuParameter"});
  EXPECT_EQ(exact(Request(video, ParamType::Timecode)), Names{"TimecodeParameter"});
  EXPECT_EQ(exact(Request(video, ParamType::Button, false)), Names{"ButtonParameter"});
  EXPECT_EQ(exact(Request(video, ParamType::Opaque, ParamBlob{})), Names{"OpaqueParameter"});
  EXPECT_EQ(exact(Request(video, ParamType::Custom, ParamBlob{})), Names{"CustomParameter"});
  // Set last because the role stays on video for the rest of this test.
  video->SetRole(ComponentRole::Graphics);
  EXPECT_EQ(exact(Request(video, ParamType::Custom, ParamBlob{})), Names{"GraphicsParameter"});
}

TEST_F(ParameterRowFactoryTest, RowsKeepTheirBinding) {
  ParameterRowRequest request = Request(video, ParamType::Checkbox, true);
  // readOnly in the request carries through to the row; these rows are not recorded in made.
  request.info.readOnly = true;
  const auto rows = ParameterRowFactory::CreateParameterRows(request);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->GetParam(), request.info.param);
  EXPECT_EQ(rows[0]->GetComponent(), video);
  EXPECT_TRUE(rows[0]->IsReadOnly());
}

TEST_F(ParameterRowFactoryTest, EachGroupKindGetsTheRowOfItsTable) {
  // One request for all kinds: Group changes the shared parameter's kind on each pass.
  const ParameterRowRequest request = Request(video, ParamType::GroupBegin);
  const std::vector<std::pair<GroupKind, std::string>> table = {
      {GroupKind::HueBalanceAndPhase, "GroupHueBalanceAndPhaseBeginParameter"},
      {GroupKind::ThreeWayHueBalance, "GroupThreeWayHueBalanceBeginParameter"},
      {GroupKind::TonalRangeDefinition, "GroupTonalRangeDefinitionBeginParameter"},
      {GroupKind::Levels, "GroupLevelsBeginParameter"},
      {GroupKind::RGBCurves, "GroupRGBCurvesBeginParameter"},
      {GroupKind::Buttons, "GroupButtonsBeginParameter"},
      {GroupKind::Curve, "GroupCurveBeginParameter"},
      {GroupKind::ColorPickerRange, "GroupColorPickerRangeBeginParameter"},
      {GroupKind::HueRangeDefinition, "GroupHueRangeDefinitionBeginParameter"},
      {GroupKind::SaturationRangeDefinition, "GroupSaturationRangeDefinitionBeginParameter"},
      {GroupKind::LumaRangeDefinition, "GroupLumaRangeDefinitionBeginParameter"},
      {GroupKind::SecondaryColorCorrection, "GroupSecondaryColorCorrectionBeginParameter"},
      {GroupKind::Counted, "GroupBeginParameter"},
      {GroupKind::None, "GroupBeginParameter"},
      {static_cast<GroupKind>(7), "GroupBeginParameter"},
  };
  for (const auto& [kind, expected] : table) {
    // The streamed number identifies the kind in a failure message.
    EXPECT_EQ(Meant(Group(request, kind)), expected) << static_cast<int>(kind);
  }
}

TEST_F(ParameterRowFactoryTest, AButtonsGroupOfAMaskIsTheTrackerButtons) {
  ParameterRowRequest request = Request(video, ParamType::GroupBegin);
  // componentIsMask changes the Buttons group, here to the tracker buttons row.
  request.componentIsMask = true;
  EXPECT_EQ(Meant(Group(request, GroupKind::Buttons)), "GroupTrackerButtonsBeginParameter");
}

TEST_F(ParameterRowFactoryTest, GroupRowsAreFoldersThatRememberTheirState) {
  const ParameterRowRequest request = Request(video, ParamType::GroupBegin);
  request.info.param->SetGroupKind(GroupKind::Levels);
  auto row = ParameterRowFactory::CreateGroupRow(request);
  ASSERT_NE(row, nullptr);
  made.push_back(row);
  EXPECT_TRUE(row->IsFolder());
  row->SetIsExpanded(true);
  // Expanding stores true under the row's key in the component's expansion properties; a missing
  // entry would read as the default false.
  EXPECT_TRUE(video->GetExpansionProperties().GetBool(row->GetExpandedPropertyKey(), false));
}

TEST_F(ParameterRowFactoryTest, AMissingParameterIsRefusedWithAnAssertion) {
  // Clears earlier assertions, so index 0 is the one raised here.
  ClearRecordedDebugAssertions();
  // No parameter in info; only the binding names a component.
  ParameterRowRequest request;
  request.info.binding =
      std::make_shared<const ParameterBinding>(ParameterBinding{.component = video});
  EXPECT_TRUE(ParameterRowFactory::CreateParameterRows(request).empty());
  EXPECT_EQ(ParameterRowFactory::CreateGroupRow(request), nullptr);
  // At least one assertion is recorded, the first with this message.
  ASSERT_FALSE(RecordedDebugAssertions().empty());
  EXPECT_EQ(RecordedDebugAssertions()[0].message, "Invalid ComponentParam");
}

TEST_F(ParameterRowFactoryTest, TheOtherRowsStandInForTheirClasses) {
  TransitionData data;
  data.matchName = "XO.Test CrossDissolve";
  data.displayName = "Cross Dissolve";
  // A video transition built from data only and put on no track.
  TrackItemRef transition = TrackItem::CreateTransition(MediaType::Video, 0, kSecond, data);
  const StationName station = "Test.EffectList";
  EXPECT_EQ(Meant(ParameterRowFactory::GetRowClassName(
                *ParameterRowFactory::CreateMaskShapeRow(listView.get(), station, video))),
            "MaskShapeControl");
  EXPECT_EQ(
      Meant(ParameterRowFactory::GetRowClassName(
          *ParameterRowFactory::CreateCustomAudioFilterRow(listView.get(), station, audio, false))),
      "CustomAudioFilterItem");
  auto videoTransition =
      ParameterRowFactory::CreateVideoTransitionRow(listView.get(), station, transition, {});
  EXPECT_EQ(Meant(ParameterRowFactory::GetRowClassName(*videoTransition)), "VideoTransitionItem");
  // The transition row takes its name from the transition; rows here are not recorded in made.
  EXPECT_EQ(videoTransition->GetName(), transition->GetName());
  EXPECT_EQ(
      Meant(ParameterRowFactory::GetRowClassName(
          *ParameterRowFactory::CreateAudioTransitionRow(listView.get(), station, transition, {}))),
      "AudioTransitionItem");
}

TEST_F(ParameterRowFactoryTest, TheMaskRowIsALineOfButtonsThatCannotBeSelected) {
  auto maskShape =
      ParameterRowFactory::CreateMaskShapeRow(listView.get(), "Test.EffectList", video);
  ASSERT_NE(maskShape, nullptr);
  EXPECT_EQ(ParameterRowFactory::GetRowClassName(*maskShape), "MaskShapeControl");
  maskShape->FinishCreateSelf();
  maskShape->Show();
  // Laid out so its height can be checked.
  maskShape->PositionSelf(40, 0, 400);
  EXPECT_GT(maskShape->Height(), 0);
  EXPECT_FALSE(maskShape->IsSelectable());
  EXPECT_EQ(maskShape->GetControls().size(), 3u);
  // Destroyed here because it is not in made.
  maskShape->Destroy();
}

TEST_F(ParameterRowFactoryTest, AnEffectRowIsAFilterItem) {
  // Built directly, not by the factory, yet the factory names it FilterItem with no host suffix.
  auto row = std::make_shared<FilterItem>(MediaType::Video, video, clip, sequence, nullptr,
                                          FilterItemOptions{}, "Test.EffectList", listView.get());
  EXPECT_EQ(ParameterRowFactory::GetRowClassName(*row), "FilterItem");
}

}  // namespace
