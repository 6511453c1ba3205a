/*
 * Drives the effect-control slider rows for video numbers, angles and point coordinates against a
 * real model, then reads the bound parameter back at the edit line and inspects the undo stack.
 * The fixture builds a project holding one 10-second video clip in a 1920 x 1080 sequence. It
 * binds each row to a component parameter through a ParameterControlInfo whose binding shares the
 * fixture's edit time. Rows come from Make, which finishes, shows, expands and lays out each one
 * and keeps it so the fixture's destructor can Destroy it. The angle increment and turn-splitting
 * rules are also checked directly through static helpers, without a fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Handlers/EffectControls/Src/AngleSliderParameter.h"
#include "Handlers/EffectControls/Src/PointSliderParameter.h"
#include "Handlers/EffectControls/Src/VideoFloatSliderParameter.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/UndoStack.h"
#include "Host/Toolkit/AngleControl.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/SubView.h"
#include "Host/Toolkit/ViewHost.h"
#include "Tests/Host/Model/MessageRecorder.h"

namespace {

// One second in ticks; every time in these tests is a multiple or fraction of it, so the edit line
// at 2 * kSec is two seconds.
constexpr TickTime kSec = kTicksPerSecond;
// Every row made here broadcasts on this station, which is why the recorder in the first test
// listens to it.
const StationName kStation = "Test.SliderRows";

// A video clip on [0, 10 s) of a 1920 x 1080 sequence with the catalogue's Motion and Opacity,
// and a window whose root view stands in for the list; the edit line at 2 s.
class SliderRowTest : public ::testing::Test {
 protected:
  // The root view is attached before any row exists, so every row built from Info has a parent
  // already inside the window; the edit line at 2 s lies inside the clip.
  SliderRowTest() {
    host.SetRootView(listView);
    *editTime = 2 * kSec;
  }
  // Runs before the members are torn down, so each row is destroyed while the host and list view
  // it was parented to still exist.
  ~SliderRowTest() override {
    for (const auto& row : rows) {
      row->Destroy();
    }
  }

  // The binding holds the same shared editTime pointer the fixture owns, so a row and ValueAt
  // always sample the parameter at one and the same time.
  ParameterControlInfo Info(const char* matchName, const char* paramName) const {
    ParameterControlInfo info;
    info.parentView = listView.get();
    info.station = std::make_shared<const StationName>(kStation);
    const ComponentRef component = clip->GetComponentChain()->FindByMatchName(matchName);
    info.binding = std::make_shared<const ParameterBinding>(ParameterBinding{
        .sequence = sequence, .component = component, .trackItem = clip, .editTime = editTime});
    info.param = component->FindParam(paramName);
    return info;
  }

  // Extra arguments are forwarded to the row's constructor after the info, as the point rows'
  // coordinate is. The row is laid out at the origin with a width of 400, the host's width, and
  // pushed onto rows so the destructor can destroy it.
  template <class Row, class... Args>
  std::shared_ptr<Row> Make(const ParameterControlInfo& info, Args... args) {
    auto row = std::make_shared<Row>(info, args...);
    row->FinishCreateSelf();
    row->Show();
    row->SetIsExpanded(true);
    row->PositionSelf(0, 0, 400);
    rows.push_back(row);
    return row;
  }

  // Looks the parameter up afresh on every call, so comparing it with a row's GetParam checks
  // identity against the clip's own chain.
  ComponentParamRef Param(const char* matchName, const char* name) const {
    return clip->GetComponentChain()->FindByMatchName(matchName)->FindParam(name);
  }
  // The edit time is held in sequence time and is converted to the clip's time before the
  // parameter is sampled.
  ParamValue ValueAt(const ComponentParamRef& param) const {
    return param->GetValueAt(clip->SequenceTimeToClipTime(SequenceTime(*editTime)).Ticks());
  }
  // Empty means no edit has been committed since the last Clear; each name is one undo step.
  std::vector<std::string> UndoNames() const { return project->GetUndoStack().GetUndoNames(); }

  // Declared first, so it is constructed before and destroyed after every member that sends or
  // receives messages.
  MessagingTestScope messaging;
  ProjectBuilder builder{"Slider rows"};
  ProjectRef project = builder.GetProject();
  SequenceRef sequence = builder.AddSequence("Sequence");
  TrackRef track = builder.AddTrack(sequence, MediaType::Video, "V1");
  // The clip has no media and runs from 0 to 10 s, so the 2 s edit line always falls inside it.
  TrackItemRef clip = builder.AddClip(track, nullptr, {.start = 0, .end = 10 * kSec});
  std::shared_ptr<TickTime> editTime = std::make_shared<TickTime>(0);
  ViewHost host{{400, 300}};
  std::shared_ptr<SubView> listView = std::make_shared<SubView>();
  // Held as the base type so the destructor can destroy rows of every kind the same way.
  std::vector<std::shared_ptr<ParameterControl>> rows;
};

// --- Video number rows ---

TEST_F(SliderRowTest, AVideoRowAnnouncesEveryStepAlsoOneThatOnlyShowsTheValue) {
  // Opacity starts at 100, the value the reads below fall back to.
  auto row = Make<VideoFloatSliderParameter>(Info(kMatchName_Opacity, "Opacity"));
  MessageRecorder recorder;
  recorder.Listen(kStation);

  // With false the step is only shown: a message goes out, but the model keeps 100.
  row->OnSliderValueChanging(40.0f, false);
  EXPECT_EQ(recorder.Count("ParameterControlValueChangingMessage"), 1);
  EXPECT_EQ(ValueAt(Param(kMatchName_Opacity, "Opacity")), ParamValue(100.0));

  row->OnSliderValueChanging(50.0f, true);
  EXPECT_EQ(recorder.Count("ParameterControlValueChangingMessage"), 2);
  // Live: the model has it, the history not yet.
  EXPECT_EQ(ValueAt(Param(kMatchName_Opacity, "Opacity")), ParamValue(50.0));
  EXPECT_TRUE(UndoNames().empty());

  // The release commits the whole drag as one step, so a single undo goes back to 100 and not to
  // the live 50.
  row->OnSliderValueChanged(55.0f, true);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(ValueAt(Param(kMatchName_Opacity, "Opacity")), ParamValue(100.0));
}

TEST_F(SliderRowTest, StoppingThePlayerCommitsAVideoRowsOpenEditAsOneStep) {
  auto row = Make<VideoFloatSliderParameter>(Info(kMatchName_Opacity, "Opacity"));
  // Two live steps leave an edit open on the row without writing history yet.
  row->OnSliderValueChanging(30.0f, true);
  row->OnSliderValueChanging(20.0f, true);
  ASSERT_TRUE(row->IsEditOpen());
  // Starting and then stopping playback closes the open edit and commits its last value, 20, as a
  // single step.
  sequence->SetPlayerState(PlayerState::Playing);
  sequence->SetPlayerState(PlayerState::Stopped);
  EXPECT_FALSE(row->IsEditOpen());
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  EXPECT_EQ(ValueAt(Param(kMatchName_Opacity, "Opacity")), ParamValue(20.0));
}

TEST_F(SliderRowTest, TheTitleStopsTenPixelsBeforeTheField) {
  auto video = Make<VideoFloatSliderParameter>(Info(kMatchName_Opacity, "Opacity"));
  auto angle = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  auto point = Make<PointSliderParameter>(Info(kMatchName_Motion, "Position"),
                                          PointSliderParameter::Coordinate::X);
  // All three kinds are read through SliderParameter, so one rule is checked on the shared
  // accessors: the title ends ten pixels left of the hot text.
  for (const SliderParameter* row :
       {static_cast<SliderParameter*>(video.get()), static_cast<SliderParameter*>(angle.get()),
        static_cast<SliderParameter*>(point.get())}) {
    ASSERT_NE(row->GetHotText(), nullptr);
    EXPECT_EQ(row->GetTitleRightEdge(), row->GetHotText()->GetBounds().left - 10);
  }
}

// --- Angle rows ---

TEST(AngleTurns, SplitIntoWholeTurnsAndARestAboveMinusAHalfTurn) {
  // Pairs turns and degrees so one comparison checks both. The rest lies in (-180, 180]: 181
  // becomes 1 turn less 179, -190 becomes -1 turn plus 170, and -180 becomes -1 turn plus 180
  // because -180 itself is excluded.
  const auto split = [](double angle) {
    const auto turns = AngleSliderParameter::SplitTurns(angle);
    return std::vector<double>{turns.turns, turns.degrees};
  };
  EXPECT_EQ(split(0.0), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(split(720.0), (std::vector<double>{2.0, 0.0}));
  EXPECT_EQ(split(180.0), (std::vector<double>{0.0, 180.0}));
  EXPECT_EQ(split(181.0), (std::vector<double>{1.0, -179.0}));
  EXPECT_EQ(split(900.0), (std::vector<double>{2.0, 180.0}));
  EXPECT_EQ(split(-190.0), (std::vector<double>{-1.0, 170.0}));
  EXPECT_EQ(split(-180.0), (std::vector<double>{-1.0, 180.0}));
}

// Rotation keeps whole turns: a row that folded 720 into +-180 would write 181 or 180 for a
// nudge and lose two turns.
TEST_F(SliderRowTest, AnAngleKeepsItsTurnsAndANudgeWritesTheNextDegree) {
  // Rotation is set to two full turns at the edit line, and history is cleared so only the row's
  // own edits are counted.
  ASSERT_EQ(ComponentParamActions::SetValue(Param(kMatchName_Motion, "Rotation"), 2 * kSec, 720.0),
            EditStatus::Done);
  project->GetUndoStack().Clear();
  auto row = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  // 720 shows as 2 turns and 0 degrees in the fields, while the dial keeps the full 720.
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 0.0);
  ASSERT_NE(row->GetTurnsField(), nullptr);
  EXPECT_DOUBLE_EQ(row->GetTurnsField()->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(row->GetDial()->GetValue(), 720.0);

  // The row's own control ID routes the value to the degrees field: 2 turns x 360 + 1 = 721.
  row->OnHotFloatControlChanged(1.0f, row->GetControlID());
  EXPECT_EQ(ValueAt(Param(kMatchName_Motion, "Rotation")), ParamValue(721.0));
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(ValueAt(Param(kMatchName_Motion, "Rotation")), ParamValue(720.0));
  EXPECT_DOUBLE_EQ(row->GetTurnsField()->GetValue(), 2.0);
}

TEST_F(SliderRowTest, ADragPastHalfATurnKeepsTheTurnsItBeganWith) {
  ASSERT_EQ(ComponentParamActions::SetValue(Param(kMatchName_Motion, "Rotation"), 2 * kSec, 720.0),
            EditStatus::Done);
  project->GetUndoStack().Clear();
  auto row = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  // The turns stay at 2 from the drag's start: -180 writes 2 x 360 - 180 = 540, although 540 alone
  // would split into 1 turn plus 180.
  row->OnFloatSliderControlChanging(-170.0f, 0);
  row->OnFloatSliderControlChanging(-180.0f, 0);
  EXPECT_EQ(ValueAt(Param(kMatchName_Motion, "Rotation")), ParamValue(540.0));
  row->OnFloatSliderControlChanging(-179.0f, 0);
  EXPECT_EQ(ValueAt(Param(kMatchName_Motion, "Rotation")), ParamValue(541.0));
  // Releasing commits the drag as one step, and the fields are re-read from the stored 541.
  row->OnFloatSliderControlChanged(-179.0f, 0);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  // Read afresh, 541 is two turns less 179.
  EXPECT_DOUBLE_EQ(row->GetTurnsField()->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), -179.0);
}

TEST_F(SliderRowTest, TheTurnsFieldWritesWholeTurnsAndKeepsTheRest) {
  ASSERT_EQ(ComponentParamActions::SetValue(Param(kMatchName_Motion, "Rotation"), 2 * kSec, 30.0),
            EditStatus::Done);
  project->GetUndoStack().Clear();
  auto row = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  // The cookie routes the value to the turns field, which keeps the 30 degrees: -2 x 360 + 30 =
  // -690.
  row->OnHotFloatControlChanged(-2.0f, AngleSliderParameter::kTurnsFieldCookie);
  EXPECT_EQ(ValueAt(Param(kMatchName_Motion, "Rotation")), ParamValue(-690.0));
  EXPECT_EQ(UndoNames().size(), 1u);
}

// Feedback shows another parameter's angle without binding to it: no edit goes there, and the
// next refresh shows the row's own angle again.
TEST_F(SliderRowTest, FeedbackShowsAnotherAngleUntilTheNextRefresh) {
  auto row = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  // A standalone parameter, bound to no clip, whose range is wide enough to hold 400.
  ComponentParamRef feedback = ComponentParam::Create("Feedback", ParamType::Angle, 400.0);
  feedback->SetRange(-1.0e6, 1.0e6);
  // 400 shows as 1 turn plus 40 degrees, yet the row stays bound to Rotation.
  row->SynchToFeedback(feedback);
  EXPECT_DOUBLE_EQ(row->GetTurnsField()->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 40.0);
  EXPECT_EQ(row->GetParam(), Param(kMatchName_Motion, "Rotation"));
  row->SynchToCurrentTime();
  EXPECT_DOUBLE_EQ(row->GetTurnsField()->GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 0.0);
}

// Rotation's own range is far wider than a half turn, yet the slider, the hot text and their
// labels all stay at -180 to 180.
TEST_F(SliderRowTest, AnAngleRowAlwaysSpansAHalfTurnEachWayWhateverTheRange) {
  auto row = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  EXPECT_FLOAT_EQ(row->GetSlider()->GetMinValue(), -180.0f);
  EXPECT_FLOAT_EQ(row->GetSlider()->GetMaxValue(), 180.0f);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetMinValue(), -180.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetMaxValue(), 180.0);
  EXPECT_EQ(row->GetMinLabel(), "-180");
  EXPECT_EQ(row->GetMaxLabel(), "180");
  EXPECT_EQ(row->GetValueGraphMinimumHeight(), 54);
  EXPECT_EQ(row->GetVelocityGraphMinimumHeight(), 54);
  // Rotation's range is two million degrees: a hundredth is far above 0.1.
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValueIncrement(), 1.0);
}

// After varying is switched on there is a keyframe at 0, so an edit at 2 s adds a second one
// within a single undo step.
TEST_F(SliderRowTest, AnAngleRowWritesAKeyframeWhenTheAngleVaries) {
  const ComponentParamRef rotation = Param(kMatchName_Motion, "Rotation");
  ASSERT_EQ(ComponentParamActions::SetTimeVarying(rotation, true, 0), EditStatus::Done);
  project->GetUndoStack().Clear();
  auto row = Make<AngleSliderParameter>(Info(kMatchName_Motion, "Rotation"));
  row->OnHotFloatControlChanged(45.0f, 0);
  EXPECT_EQ(rotation->GetKeyframeTimes(), (std::vector<TickTime>{0, 2 * kSec}));
  EXPECT_EQ(UndoNames().size(), 1u);
  std::set<TickTime> times;
  // The row reports the same two keyframe times on the sequence's timeline.
  row->GetKeyframeTimes(times, TimeLine::kSequence);
  EXPECT_EQ(times, (std::set<TickTime>{0, 2 * kSec}));
}

// The increment rule at its edges: r is a hundredth of the parameter's range.
TEST(AngleIncrement, IsOneAboveATenthAndATenthAtOrBelow) {
  // The component supplies only a match name to the increment rule.
  const ComponentRef effect = Component::Create("XO.Test Spin", "Spin", MediaType::Video, false);
  const auto angle = [&](double maximum) {
    ComponentParamRef param = ComponentParam::Create("Angle", ParamType::Angle, 0.0);
    param->SetRange(0.0, maximum);
    return AngleSliderParameter::ComputeValueIncrement(*param, effect->GetMatchName(), 1);
  };
  // With the range 0 to 10.01, r is 0.1001, just above 0.1, which gives steps of 1.
  EXPECT_DOUBLE_EQ(angle(10.01), 1.0);  // r = 0.1001
  EXPECT_DOUBLE_EQ(angle(10.0), 0.1);   // r = 0.1 exactly: not above
  EXPECT_DOUBLE_EQ(angle(9.99), 0.1);
  EXPECT_DOUBLE_EQ(angle(0.5), 0.1);
}

// The index counts from zero, so 2 is the effect's third parameter.
TEST(AngleIncrement, TheWriteOnEffectsThirdParameterTakesHundredthsOnATinyRange) {
  const auto increment = [](std::string_view matchName, std::size_t index, double maximum) {
    ComponentParamRef param = ComponentParam::Create("Angle", ParamType::Angle, 0.0);
    param->SetRange(0.0, maximum);
    return AngleSliderParameter::ComputeValueIncrement(*param, matchName, index);
  };
  const std::string_view writeOn = AngleSliderParameter::kWriteOnMatchName;
  // With r at or below 0.01, the write-on case steps by 0.01; at 1.01, r is 0.0101 and it falls
  // back to the general tenth.
  EXPECT_DOUBLE_EQ(increment(writeOn, 2, 1.0), 0.01);    // r = 0.01
  EXPECT_DOUBLE_EQ(increment(writeOn, 2, 0.5), 0.01);    // r = 0.005
  EXPECT_DOUBLE_EQ(increment(writeOn, 2, 1.01), 0.1);    // r just above 0.01
  EXPECT_DOUBLE_EQ(increment(writeOn, 3, 1.0), 0.1);     // another parameter
  EXPECT_DOUBLE_EQ(increment("XO.Other", 2, 1.0), 0.1);  // another effect
  EXPECT_DOUBLE_EQ(increment(writeOn, 2, 100.0), 1.0);
}

// A range of 1000 would give r = 10 and a step of 1; the exponent overrides that, and the step is
// 0.1 as a float widened to double, hence the 0.1f expectation.
TEST(AngleIncrement, AnExponentialAngleStepsByATenth) {
  ComponentParamRef param = ComponentParam::Create("Angle", ParamType::Angle, 0.0);
  param->SetRange(0.0, 1000.0)->SetExponent(2.0);
  EXPECT_DOUBLE_EQ(AngleSliderParameter::ComputeValueIncrement(*param, "XO.Any", 1),
                   static_cast<double>(0.1f));
}

// --- Point rows ---

TEST_F(SliderRowTest, APointRowsSliderSpansHalfAFrameBeyondEachEdge) {
  // The slider runs from minus half the frame to the frame plus half: for a width of 1920 that is
  // -960 to 1920 + 960 = 2880, and for a height of 1080 it is -540 to 1620.
  auto x = Make<PointSliderParameter>(Info(kMatchName_Motion, "Position"),
                                      PointSliderParameter::Coordinate::X);
  auto y = Make<PointSliderParameter>(Info(kMatchName_Motion, "Position"),
                                      PointSliderParameter::Coordinate::Y);
  EXPECT_FLOAT_EQ(x->GetSlider()->GetMinValue(), -960.0f);
  EXPECT_FLOAT_EQ(x->GetSlider()->GetMaxValue(), 2880.0f);
  EXPECT_FLOAT_EQ(y->GetSlider()->GetMinValue(), -540.0f);
  EXPECT_FLOAT_EQ(y->GetSlider()->GetMaxValue(), 1620.0f);
  EXPECT_EQ(x->GetMinLabel(), "-960");
  EXPECT_EQ(y->GetMaxLabel(), "1620");
  // The default position is the frame's centre, 960 by 540.
  EXPECT_DOUBLE_EQ(x->GetHotText()->GetValue(), 960.0);
  EXPECT_DOUBLE_EQ(y->GetHotText()->GetValue(), 540.0);

  // An odd extent truncates toward zero.
  ASSERT_TRUE(sequence->SetFrameSize({721, 405}));
  // The slider's range is rebuilt from the new frame size: 721 / 2 truncates to 360, giving -360
  // and 721 + 360 = 1081.
  x->RefreshSliderParameters();
  EXPECT_FLOAT_EQ(x->GetSlider()->GetMinValue(), -360.0f);
  EXPECT_FLOAT_EQ(x->GetSlider()->GetMaxValue(), 1081.0f);
  // For 405: half is 202, giving -202 and 405 + 202 = 607.
  EXPECT_EQ(PointSliderParameter::SliderMinimumFor(405), -202);
  EXPECT_EQ(PointSliderParameter::SliderMaximumFor(405), 607);
}

TEST_F(SliderRowTest, DraggingOneCoordinateWritesTheOtherUnchanged) {
  const ComponentParamRef position = Param(kMatchName_Motion, "Position");
  // The point is set and history cleared, so only the two rows' edits are counted.
  ASSERT_EQ(ComponentParamActions::SetValue(position, 2 * kSec, ParamPoint{100.0, 200.0}),
            EditStatus::Done);
  project->GetUndoStack().Clear();
  auto x = Make<PointSliderParameter>(Info(kMatchName_Motion, "Position"),
                                      PointSliderParameter::Coordinate::X);
  auto y = Make<PointSliderParameter>(Info(kMatchName_Motion, "Position"),
                                      PointSliderParameter::Coordinate::Y);
  // The X row's drag and release write the whole point but take Y, 200, from the stored value; the
  // Y row then keeps X at 310.
  x->OnFloatSliderControlChanging(150.0f, 0);
  x->OnFloatSliderControlChanging(300.0f, 0);
  x->OnFloatSliderControlChanged(310.0f, 0);
  EXPECT_EQ(ValueAt(position), ParamValue(ParamPoint{310.0, 200.0}));
  y->OnHotFloatControlChanged(-20.0f, 0);
  EXPECT_EQ(ValueAt(position), ParamValue(ParamPoint{310.0, -20.0}));
  // Each coordinate's edit is its own step, so two undos go back first to (310, 200) and then to
  // (100, 200).
  EXPECT_EQ(UndoNames().size(), 2u);
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(ValueAt(position), ParamValue(ParamPoint{310.0, 200.0}));
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(ValueAt(position), ParamValue(ParamPoint{100.0, 200.0}));
  // After the undos the X row shows the restored 100, not the 310 it last wrote.
  EXPECT_DOUBLE_EQ(x->GetHotText()->GetValue(), 100.0);
}

}  // namespace
