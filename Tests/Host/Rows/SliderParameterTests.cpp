/*
 * Tests the slider rows by driving them with simulated mouse and keyboard input through the
 * fixture's host. After each step the tests check the parameter's value at the fixture's edit
 * time, the undo names, and the row's controls. SliderRowsTest adds an Opacity parameter with a
 * range of 0 to 100, one decimal and percent units. MakeExpandedRow opens the slider before it is
 * dragged. A drag, scrub or typed value opens an edit that writes values as they change and ends
 * as one undo step. Values passed as only shown never reach the model. DoubleSliderTest adds a
 * Threshold parameter whose value limiters can clamp for a chosen handle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/Station.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Rows/DoubleSliderLimiter.h"
#include "Host/Rows/DoubleSliderParameter.h"
#include "Host/Rows/FloatSliderParameter.h"
#include "Host/Rows/SliderParameter.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/Static.h"
#include "Tests/Host/Rows/RowsTestFixture.h"

namespace {

class SliderRowsTest : public RowsTest {
 protected:
  // Initialized as a member after the base fixture is fully built, so effect already exists when
  // AddParam runs.
  ComponentParamRef opacity =
      AddParam(ComponentParam::Create("Opacity", ParamType::FloatSlider, 100.0)
                   ->SetRange(0.0, 100.0)
                   ->SetPrecision(1)
                   ->SetUnits(ParamUnits::Percent));

  double ValueAt(const ComponentParamRef& param, TickTime sequenceTime) {
    // Converts the sequence time to clip time (minus 5 s here) and reads the scalar there; the
    // result is dereferenced, so it must hold a value.
    return *param->GetScalarAt(clip->SequenceTimeToClipTime(SequenceTime(sequenceTime)).Ticks());
  }

  template <class Row>
  std::shared_ptr<Row> MakeExpandedRow(const ComponentParamRef& param) {
    auto row = MakeRow<Row>(param, 10);
    // Expanding shows the slider and changes the row's height, and the row is then laid out again
    // at the same top.
    row->SetIsExpanded(true);
    row->PositionSelf(10, 0, kListWidth);
    return row;
  }

  void TypeInto(HotFloatControl& field, const std::string& text) {
    Click(field.GetBounds().Center());
    // An ASSERT inside a void helper ends only this helper; the calling test goes on.
    ASSERT_TRUE(field.IsEditing());
    host.TextInput(text);
    host.KeyDown({KeyCode::kReturn});
  }

  // A drag of the slider's thumb from its current value to `value`.
  void DragSliderTo(FloatSliderControl& slider, float value, int steps = 5) {
    const Rect bounds = slider.GetBounds();
    // The vertical middle of the slider; XForValue gives an offset from the slider's left edge, so
    // the drag starts on the thumb at its current value.
    const int y = bounds.top + bounds.Height() / 2;
    Drag({bounds.left + slider.XForValue(slider.GetValue()), y},
         {bounds.left + slider.XForValue(value), y}, steps);
  }
};

TEST_F(SliderRowsTest, AScriptedSliderDragIsOneUndoStepAndUndoRestoresTheValue) {
  auto row = MakeExpandedRow<FloatSliderParameter>(opacity);
  FloatSliderControl* slider = row->GetSlider();
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->IsVisible());
  DragSliderTo(*slider, 0.0f, 8);
  // The 0.5 tolerance allows for the pixel rounding of XForValue.
  EXPECT_NEAR(ValueAt(opacity, 12 * kSecond), 0.0, 0.5);
  EXPECT_NEAR(row->GetHotText()->GetValue(), ValueAt(opacity, 12 * kSecond), 1e-6);
  // Eight moves still make exactly one undo name.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"MZ.ComponentParam.SetValue"}));
  ASSERT_TRUE(Undo());
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 100.0);
  EXPECT_FLOAT_EQ(slider->GetValue(), 100.0f);
  ASSERT_TRUE(Redo());
  EXPECT_NEAR(ValueAt(opacity, 12 * kSecond), 0.0, 0.5);
}

TEST_F(SliderRowsTest, ValuesChangeLiveDuringTheDragWithoutUndoSteps) {
  auto row = MakeExpandedRow<FloatSliderParameter>(opacity);
  FloatSliderControl* slider = row->GetSlider();
  const Rect bounds = slider->GetBounds();
  const int y = bounds.top + bounds.Height() / 2;
  // Press on the thumb at 100 and move halfway without releasing, so the checks below look inside
  // an edit that is still open.
  host.MouseDown(MouseButton::kLeft, {bounds.left + slider->XForValue(100.0f), y},
                 kKeyModifierNone);
  host.MouseMove({bounds.left + slider->XForValue(50.0f), y}, kKeyModifierNone);
  // The model already holds about 50 while the edit is open, yet there is no undo name until the
  // release.
  EXPECT_NEAR(ValueAt(opacity, 12 * kSecond), 50.0, 1.0);
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_TRUE(row->IsEditOpen());
  host.MouseUp(MouseButton::kLeft, {bounds.left + slider->XForValue(50.0f), y}, kKeyModifierNone);
  EXPECT_FALSE(row->IsEditOpen());
  EXPECT_EQ(UndoNames().size(), 1u);
}

TEST_F(SliderRowsTest, ScrubbingTheNumberIsOneUndoStep) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  const Point start = row->GetHotText()->GetBounds().Center();
  // Dragging the number 25 pixels to the left gives exactly 75, so here each pixel moves the value
  // by 1.
  Drag(start, {start.x - 25, start.y}, 5);
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 75.0);
  EXPECT_EQ(UndoNames().size(), 1u);
  ASSERT_TRUE(Undo());
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
}

TEST_F(SliderRowsTest, TypingAValueSetsItAtTheEditTime) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  TypeInto(*row->GetHotText(), "42.5");
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 42.5);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"MZ.ComponentParam.SetValue"}));
  // Typed beyond the range: the field keeps it within.
  TypeInto(*row->GetHotText(), "250");
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
  // The first undo takes the clamped 100 back to 42.5, the second takes it back to the starting
  // 100, and a third finds nothing to undo.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
  EXPECT_FALSE(Undo());
}

TEST_F(SliderRowsTest, ADragOfATimeVaryingParameterAtANewTimeAddsAKeyframeThere) {
  auto row = MakeExpandedRow<FloatSliderParameter>(opacity);
  row->SetTimeVarying(true);  // a keyframe at clip 7 s
  // Sequence 16 s is clip 11 s, where there is no keyframe, so the drag adds one there.
  SetEditTime(16 * kSecond, *row);
  DragSliderTo(*row->GetSlider(), 20.0f);
  EXPECT_EQ(opacity->GetKeyframeTimes(), (std::vector<TickTime>{7 * kSecond, 11 * kSecond}));
  EXPECT_NEAR(ValueAt(opacity, 16 * kSecond), 20.0, 1.0);
  // Sequence 12 s is the clip-7-s keyframe, which keeps 100.
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
  // The stopwatch call and the drag each make one step; undoing the drag removes the keyframe at
  // 11 s.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"MZ.ComponentParam.SetTimeVarying",
                                                   "MZ.ComponentParam.SetValue"}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(opacity->GetKeyframeTimes(), (std::vector<TickTime>{7 * kSecond}));
}

TEST_F(SliderRowsTest, TheSliderAndItsLabelsShowOnlyWhileExpanded) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  EXPECT_TRUE(row->GetHotText()->IsVisible());
  EXPECT_FALSE(row->GetSlider()->IsVisible());
  EXPECT_EQ(row->Height(), 20);
  row->SetIsExpanded(true);
  EXPECT_TRUE(row->GetSlider()->IsVisible());
  // Room for the slider or the graphs (54 + 1 + 54), whichever is taller.
  EXPECT_EQ(row->Height(), 20 + 109);
  row->SetIsExpanded(false);
  EXPECT_FALSE(row->GetSlider()->IsVisible());
  row->Hide();
  EXPECT_FALSE(row->GetHotText()->IsVisible());
}

// Rows hear the player only while an edit is open: its stop ends the edit as one undo step.
TEST_F(SliderRowsTest, TheRowHearsThePlayerOnlyWhileAnEditIsOpenAndItsStopEndsTheEdit) {
  auto row = MakeExpandedRow<FloatSliderParameter>(opacity);
  const StationName& player = sequence->GetPlayerStation();
  ASSERT_FALSE(player.empty());
  EXPECT_FALSE(IsListening(player, *row));

  // The player is set to playing before the edit; OnSliderValueChanging with true opens an edit,
  // and from then on the row listens to the player.
  sequence->SetPlayerState(PlayerState::Playing);
  row->OnSliderValueChanging(40.0f, true);
  ASSERT_TRUE(row->IsEditOpen());
  EXPECT_TRUE(IsListening(player, *row));
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 40.0);

  // Stopping the player closes the open edit and commits it as one SetValue step, and the row
  // stops listening.
  sequence->SetPlayerState(PlayerState::Stopped);
  EXPECT_FALSE(row->IsEditOpen());
  EXPECT_FALSE(IsListening(player, *row));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"MZ.ComponentParam.SetValue"}));
  ASSERT_TRUE(Undo());
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);

  // A rolled-back edit and a destroyed row leave the player too.
  row->OnSliderValueChanging(30.0f, true);
  EXPECT_TRUE(IsListening(player, *row));
  row->RollbackEdit();
  EXPECT_FALSE(IsListening(player, *row));
  row->OnSliderValueChanging(20.0f, true);
  // Destroying a row with an edit open also removes it from the player, and no listener at all
  // remains.
  row->Destroy();
  EXPECT_FALSE(IsListening(player, *row));
  EXPECT_EQ(ListenerCount(player), 0u);
}

TEST_F(SliderRowsTest, RangeDigitsAndUnitsComeFromTheParameter) {
  // The slider range (0 to 50) is narrower than the parameter's range: the field still accepts up
  // to 100, while the slider and its labels use 50.
  opacity->SetSliderRange(0.0, 50.0);
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  EXPECT_EQ(row->GetHotText()->GetDigitsPastDecimal(), 1);
  EXPECT_EQ(row->GetHotText()->GetAppendedSymbol(), "%");
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetMaxValue(), 100.0);
  EXPECT_FLOAT_EQ(row->GetSlider()->GetMaxValue(), 50.0f);
  EXPECT_EQ(row->GetMinLabel(), "0.0");
  EXPECT_EQ(row->GetMaxLabel(), "50.0");
  // The title ends 10 pixels left of the number field.
  EXPECT_EQ(row->GetTitleRightEdge(), row->GetHotText()->GetBounds().left - 10);
}

TEST_F(SliderRowsTest, AWholeNumberSliderRoundsWhatItWrites) {
  auto count = AddParam(
      ComponentParam::Create("Count", ParamType::Slider, 3.0)->SetRange(0, 10)->SetPrecision(0));
  auto row = MakeRow<SliderParameter>(count, 0);
  // With zero decimals, 6.6 is rounded to 7 before it is written, and the field shows the written
  // value.
  row->OnSliderValueChanged(6.6f, true);
  EXPECT_DOUBLE_EQ(ValueAt(count, 12 * kSecond), 7.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 7.0);
  EXPECT_EQ(row->GetMinLabel(), "0");
}

TEST_F(SliderRowsTest, AValueOnlyShownDoesNotReachTheModel) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  // The false argument marks a value that is only shown: the field shows 10, but no edit opens and
  // the model keeps 100.
  row->OnSliderValueChanging(10.0f, false);
  row->OnSliderValueChanged(10.0f, false);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 10.0);
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(SliderRowsTest, ADoubleClickOnTheSliderResetsToTheDefault) {
  // A non-default 30 at clip 7 s (sequence 12 s) is set first, so the reset to the default 100 can
  // be seen.
  ComponentParamActions::SetValue(opacity, 7 * kSecond, 30.0);
  auto row = MakeExpandedRow<FloatSliderParameter>(opacity);
  const Point at = row->GetSlider()->GetBounds().Center();
  // The last argument is the click count; the second press, with 2, makes the double click.
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone, 1);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone, 2);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
  EXPECT_EQ(UndoNames().back(), "MZ.ComponentParam.SetValue");
}

TEST_F(SliderRowsTest, TheValueCanBeShownAsText) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  row->SetShowValueAsText(true);
  EXPECT_FALSE(row->GetHotText()->IsVisible());
  ASSERT_NE(row->GetValueLabel(), nullptr);
  EXPECT_TRUE(row->GetValueLabel()->IsVisible());
  // Formatted with the parameter's one decimal and a '%' appended.
  EXPECT_EQ(row->GetValueLabel()->GetText(), "100.0%");
  ComponentParamActions::SetValue(opacity, 7 * kSecond, 12.25);
  EXPECT_EQ(row->GetValueLabel()->GetText(), "12.2%");
  // The cache holds the value and time the label was drawn for: 12.25 at the edit time of 12 s.
  EXPECT_FLOAT_EQ(row->GetCachedValue(), 12.25f);
  EXPECT_EQ(row->GetCachedTime(), 12 * kSecond);
  row->SetShowValueAsText(false);
  EXPECT_TRUE(row->GetHotText()->IsVisible());
}

TEST_F(SliderRowsTest, ARowOfADisabledParameterTakesNoInput) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  // Disabled after the row was made; the row follows the change and disables its field, so the
  // scrub below writes nothing.
  opacity->SetEnabled(false);
  EXPECT_FALSE(row->GetHotText()->IsEnabled());
  const Point start = row->GetHotText()->GetBounds().Center();
  Drag(start, {start.x - 25, start.y}, 5);
  EXPECT_DOUBLE_EQ(ValueAt(opacity, 12 * kSecond), 100.0);
}

TEST(SliderParameterFormat, NumbersAreFixedAndANegativeZeroLosesItsSign) {
  // FormatNumber rounds to the given digits: 1.5 at zero digits becomes "2", and -0.04 at one
  // digit rounds to a negative zero, which is printed as "0.0".
  EXPECT_EQ(SliderParameter::FormatNumber(1.5, 0), "2");
  EXPECT_EQ(SliderParameter::FormatNumber(-0.04, 1), "0.0");
  EXPECT_EQ(SliderParameter::FormatNumber(-180.0, 0), "-180");
  EXPECT_EQ(SliderParameter::FormatNumber(3.14159, 3), "3.142");
}

// --- Limiters on double rows ---

// Keeps handle 5 between 20 and 60, like the handles of a range control.
class TestLimiter : public DoubleSliderLimiter {
 public:
  std::optional<Bounds> GetBounds(int handleID) const override {
    return handleID == 5 ? std::optional<Bounds>(Bounds{20.0f, 60.0f}) : std::nullopt;
  }
};

class DoubleSliderTest : public SliderRowsTest {
 protected:
  // Default 40 and a range of 0 to 100; the TestLimiter narrows handle 5 to 20 through 60.
  ComponentParamRef threshold = AddParam(
      ComponentParam::Create("Threshold", ParamType::DoubleSlider, 40.0)->SetRange(0, 100));
};

TEST_F(DoubleSliderTest, TheLimiterClampsTypedAndDraggedValues) {
  auto row = MakeExpandedRow<DoubleSliderParameter>(threshold);
  auto limiter = std::make_shared<TestLimiter>();
  // Registered for handle 5, the only handle the limiter knows.
  ASSERT_TRUE(DoubleSliderParameter::RegisterLimiter(*row, 5, limiter));
  TypeInto(*row->GetHotText(), "90");
  // The typed 90 is clamped to the upper bound of 60 before it is written.
  EXPECT_DOUBLE_EQ(ValueAt(threshold, 12 * kSecond), 60.0);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 60.0);  // shows what was written
  DragSliderTo(*row->GetSlider(), 5.0f);
  // The drag toward 5 ends at the lower bound of 20; the typed value and the drag make one step
  // each.
  EXPECT_DOUBLE_EQ(ValueAt(threshold, 12 * kSecond), 20.0);
  EXPECT_DOUBLE_EQ(row->GetValue(), 20.0);
  EXPECT_EQ(UndoNames().size(), 2u);
}

TEST_F(DoubleSliderTest, WithoutItsOwnerTheLimiterNoLongerApplies) {
  auto row = MakeRow<DoubleSliderParameter>(threshold, 0);
  {
    // Once the test's only shared_ptr leaves this scope, HasLimiter turns false and 90 is written
    // unclamped.
    auto limiter = std::make_shared<TestLimiter>();
    DoubleSliderParameter::RegisterLimiter(*row, 5, limiter);
    EXPECT_TRUE(row->HasLimiter());
  }
  EXPECT_FALSE(row->HasLimiter());
  TypeInto(*row->GetHotText(), "90");
  EXPECT_DOUBLE_EQ(ValueAt(threshold, 12 * kSecond), 90.0);
}

TEST_F(DoubleSliderTest, ALimiterCannotBeRegisteredOnAnotherKindOfRow) {
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  // Registering on a FloatSliderParameter row returns false.
  EXPECT_FALSE(DoubleSliderParameter::RegisterLimiter(*row, 5, std::make_shared<TestLimiter>()));
}

TEST_F(DoubleSliderTest, AHandleTheLimiterDoesNotKnowIsNotClamped) {
  auto row = MakeRow<DoubleSliderParameter>(threshold, 0);
  auto limiter = std::make_shared<TestLimiter>();
  // Registered for handle 7, which the limiter has no bounds for, so Limit keeps 95 and clears
  // clamped.
  DoubleSliderParameter::RegisterLimiter(*row, 7, limiter);
  bool clamped = true;
  EXPECT_DOUBLE_EQ(row->Limit(95.0, clamped), 95.0);
  EXPECT_FALSE(clamped);
}

}  // namespace

namespace {

TEST_F(SliderRowsTest, FeedbackShowsAnotherParametersValueUntilTheNextRefresh) {
  auto other = ComponentParam::Create("Other", ParamType::FloatSlider, 25.0)->SetRange(0, 100);
  auto row = MakeRow<FloatSliderParameter>(opacity, 0);
  // SynchToFeedback shows another parameter's value without changing which parameter the row
  // edits; the next SynchToCurrentTime shows the row's own value again.
  row->SynchToFeedback(other);
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 25.0);
  EXPECT_EQ(row->GetParam(), opacity);
  row->SynchToCurrentTime();
  EXPECT_DOUBLE_EQ(row->GetHotText()->GetValue(), 100.0);
}

}  // namespace
