/*
 * Tests the rows for checkbox, text, info, spreadsheet and group parameters, and the clamping rule
 * of DoubleSliderLimiter. Each row test drives the row through the fixture's simulated input, then
 * checks three things: the parameter's value, the project's undo names, and what the row's
 * controls show afterwards. Text prompts are answered by a ScriptedInputBox. Each answer must be
 * pushed before the click that opens the prompt, or the prompt finds none. Keyframe times given to
 * the model are clip times, which are the sequence times minus 5 s for the fixture's clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/MessageLoop.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/EffectUIMessages.h"
#include "Host/Rows/CheckboxParameter.h"
#include "Host/Rows/DoubleSliderLimiter.h"
#include "Host/Rows/GroupBeginParameter.h"
#include "Host/Rows/InfoParameter.h"
#include "Host/Rows/SpreadsheetParameter.h"
#include "Host/Rows/TextParameter.h"
#include "Host/Toolkit/CheckBoxControl.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/ScriptedInputBox.h"
#include "Host/Toolkit/Static.h"
#include "Host/Toolkit/TextButton.h"
#include "Tests/Host/Model/MessageRecorder.h"
#include "Tests/Host/Rows/RowsTestFixture.h"

namespace {

class SimpleRowsTest : public RowsTest {
 protected:
  // InputBox's responder is shared by every test, so it is set here and cleared in the destructor;
  // otherwise a later test could pick up this test's queue.
  SimpleRowsTest() { InputBox::SetResponder(answers); }
  ~SimpleRowsTest() override { InputBox::SetResponder(nullptr); }

  // Holds the queued answers, one used per prompt; GetRequests records each prompt that was
  // opened, including the initialText it started with.
  std::shared_ptr<ScriptedInputBox> answers = std::make_shared<ScriptedInputBox>();
};

// --- Check box ---

TEST_F(SimpleRowsTest, ACheckBoxClickSetsTheValueAsOneUndoableStep) {
  auto invert = AddParam(ComponentParam::Create("Invert", ParamType::Checkbox, false));
  // Placed at top 30, so the click below must find the box through the host's hit testing at that
  // position.
  auto row = MakeRow<CheckboxParameter>(invert, 30);
  CheckBoxControl* box = row->GetCheckBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsChecked());
  // A single press and release yields exactly one SetValue undo name.
  Click(box->GetBounds().Center());
  EXPECT_EQ(invert->GetValueAt(0), ParamValue(true));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"MZ.ComponentParam.SetValue"}));
  // Undo changes only the model; the box unchecking after it shows the row follows the parameter
  // rather than keeping its own state.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(invert->GetValueAt(0), ParamValue(false));
  EXPECT_FALSE(box->IsChecked());  // follows the model
}

TEST_F(SimpleRowsTest, AClickOnAReadOnlyCheckBoxRowChangesNothing) {
  auto invert = AddParam(ComponentParam::Create("Invert", ParamType::Checkbox, false));
  // Built by hand instead of through MakeRow so readOnly can be set before the row is constructed.
  ParameterControlInfo info = Info(invert);
  info.readOnly = true;
  auto row = std::make_shared<CheckboxParameter>(info);
  row->FinishCreateSelf();
  row->Show();
  row->PositionSelf(0, 0, kListWidth);
  // The read-only row disables its box, so the click changes nothing and records no undo name.
  EXPECT_FALSE(row->GetCheckBox()->IsEnabled());
  Click(row->GetCheckBox()->GetBounds().Center());
  EXPECT_EQ(invert->GetValueAt(0), ParamValue(false));
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(SimpleRowsTest, ACheckBoxShowsTheKeyframedValueAtTheEditTime) {
  auto invert = AddParam(ComponentParam::Create("Invert", ParamType::Checkbox, false));
  ComponentParamActions::AddKeyframe(invert, 6 * kSecond, true);   // sequence 11 s
  ComponentParamActions::AddKeyframe(invert, 9 * kSecond, false);  // sequence 14 s
  // The fixture's edit time is 12 s, between the keyframes at 11 s (true) and 14 s (false), so the
  // box starts checked.
  auto row = MakeRow<CheckboxParameter>(invert);
  EXPECT_TRUE(row->GetCheckBox()->IsChecked());  // 12 s
  // SetEditTime writes the shared edit time and then asks the row to resynch; that is how the box
  // picks up the false keyframe at 14 s for 15 s.
  SetEditTime(15 * kSecond, *row);
  EXPECT_FALSE(row->GetCheckBox()->IsChecked());
}

// --- Text and information ---

TEST_F(SimpleRowsTest, TypingANewTextSetsItAsOneUndoableStep) {
  auto title = AddParam(ComponentParam::Create("Title", ParamType::Text, std::string("Hello")));
  auto row = MakeRow<TextParameter>(title);
  // The button's label is the current text, and clicking it opens the prompt prefilled with that
  // text.
  ASSERT_EQ(row->GetButton()->GetLabel(), "Hello");
  answers->PushAnswer("World");
  Click(row->GetButton()->GetBounds().Center());
  EXPECT_EQ(title->GetValueAt(0), ParamValue(std::string("World")));
  EXPECT_EQ(row->GetButton()->GetLabel(), "World");
  // Exactly one prompt was opened, and it started from the old value.
  ASSERT_EQ(answers->GetRequests().size(), 1u);
  EXPECT_EQ(answers->GetRequests()[0].initialText, "Hello");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(row->GetButton()->GetLabel(), "Hello");
}

// A text that gains or loses lines changes the row's height: the list hears of it and lays out.
TEST_F(SimpleRowsTest, ATextOfMoreLinesGrowsTheRowAndAnnouncesTheResizeEachWay) {
  auto title = AddParam(ComponentParam::Create("Title", ParamType::Text, std::string("Hello")));
  auto row = MakeRow<TextParameter>(title);
  // The one-line height serves as the baseline for the growth measured below.
  const int oneLine = row->OwnHeight();
  MessageRecorder resizes;
  resizes.Listen(kTextControlResizeStation);

  answers->PushAnswer("Hello\nWorld\nAgain");
  Click(row->GetButton()->GetBounds().Center());
  EXPECT_EQ(row->GetShownLineCount(), 3);
  EXPECT_EQ(resizes.Count("TextControlViewResize"), 1);
  // Going from 1 line to 3 adds two line heights, so half the difference is one line; the next
  // check holds only if the height grows by the same amount per line.
  const int lineHeight = (row->OwnHeight() - oneLine) / 2;
  EXPECT_GT(lineHeight, 0);
  EXPECT_EQ(row->OwnHeight(), oneLine + 2 * lineHeight);

  // The same number of lines is no news.
  answers->PushAnswer("Hi\nWorld\nAgain");
  // Still three lines, so the height is unchanged and no second resize message is posted.
  Click(row->GetButton()->GetBounds().Center());
  EXPECT_EQ(resizes.Count("TextControlViewResize"), 1);

  // The first undo goes from three lines to three lines and posts nothing; the second goes from
  // three lines back to one, which brings the count to 2.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(row->GetShownLineCount(), 1);
  EXPECT_EQ(row->OwnHeight(), oneLine);
  EXPECT_EQ(resizes.Count("TextControlViewResize"), 2);
}

TEST_F(SimpleRowsTest, AVeryLongTextShowsNoMoreThanItsLineLimit) {
  // An empty text still shows one line, and a trailing newline starts a line of its own; 50
  // newlines make 51 lines, which are cut to kMaxShownLines.
  EXPECT_EQ(TextParameter::CountShownLines(""), 1);
  EXPECT_EQ(TextParameter::CountShownLines("a\n"), 2);
  EXPECT_EQ(TextParameter::CountShownLines(std::string(50, '\n')), TextParameter::kMaxShownLines);
}

TEST_F(SimpleRowsTest, ACancelledOrUnchangedTextMakesNoUndoStep) {
  auto title = AddParam(ComponentParam::Create("Title", ParamType::Text, std::string("Hello")));
  auto row = MakeRow<TextParameter>(title);
  // nullopt stands for a cancelled prompt; the second answer equals the current text, and neither
  // of them records an undo name.
  answers->PushAnswer(std::nullopt);
  Click(row->GetButton()->GetBounds().Center());
  answers->PushAnswer("Hello");
  Click(row->GetButton()->GetBounds().Center());
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(SimpleRowsTest, ALockedTextRowAsksNothing) {
  auto title = AddParam(ComponentParam::Create("Title", ParamType::Text, std::string("Hello")));
  // Constructed with false as the second argument; in this state ObeyCommand still returns true
  // for the edit command, but no prompt is opened and the pushed answer stays unused.
  auto row = std::make_shared<TextParameter>(Info(title), false);
  row->FinishCreateSelf();
  row->Show();
  answers->PushAnswer("World");
  EXPECT_TRUE(row->ObeyCommand(TextParameter::kEditTextCommand));
  EXPECT_TRUE(answers->GetRequests().empty());
  EXPECT_EQ(title->GetValueAt(0), ParamValue(std::string("Hello")));
}

TEST_F(SimpleRowsTest, AnInfoRowShowsItsValueAndHasNoStopwatch) {
  auto info = AddParam(ComponentParam::Create("Info", ParamType::Info, std::string("v1.2")));
  auto row = MakeRow<InfoParameter>(info);
  EXPECT_EQ(row->GetLabel()->GetText(), "v1.2");
  EXPECT_FALSE(row->CanTimeVary());
  // The model is changed directly, not through the row, and the label still follows it.
  info->ApplyState(info->MakeConstantState(std::string("v2")));
  EXPECT_EQ(row->GetLabel()->GetText(), "v2");
}

// --- Table ---

TEST_F(SimpleRowsTest, ATableRoundTripsThroughItsText) {
  // Rows are split on newlines and cells on tabs; the double tab gives an empty middle cell, and
  // FormatTable rebuilds the exact text.
  const std::string text = "a\tb\nc\t\td";
  const auto table = SpreadsheetParameter::ParseTable(text);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1], (std::vector<std::string>{"c", "", "d"}));
  EXPECT_EQ(SpreadsheetParameter::FormatTable(table), text);
  // An empty text gives no rows at all. ParseRow splits on '|' and trims spaces, so the trailing "
  // " becomes an empty last cell.
  EXPECT_TRUE(SpreadsheetParameter::ParseTable("").empty());
  EXPECT_EQ(SpreadsheetParameter::ParseRow(" x |y| "), (std::vector<std::string>{"x", "y", ""}));
}

TEST_F(SimpleRowsTest, ExpandingATableShowsItsRowsAndEditingOneIsUndoable) {
  auto grid =
      AddParam(ComponentParam::Create("Grid", ParamType::Spreadsheet, std::string("1\t2\n3\t4")));
  // The text is two rows of two cells; collapsed, the row is only its 20-pixel header and the row
  // buttons stay hidden.
  auto row = MakeRow<SpreadsheetParameter>(grid);
  EXPECT_EQ(row->GetSummary()->GetText(), "2 rows");
  ASSERT_EQ(row->GetRowButtons().size(), 2u);
  EXPECT_FALSE(row->GetRowButtons()[0]->IsVisible());
  EXPECT_EQ(row->Height(), 20);
  row->SetIsExpanded(true);
  row->PositionSelf(0, 0, kListWidth);
  EXPECT_TRUE(row->GetRowButtons()[1]->IsVisible());
  // The expanded height adds 18 per table row plus 4: 20 + 2 * 18 + 4 = 60.
  EXPECT_EQ(row->Height(), 20 + 2 * 18 + 4);
  EXPECT_EQ(row->GetRowButtons()[1]->GetLabel(), "3 | 4");

  // The answer is split like ParseRow, so its three cells replace the second row, which is written
  // back with tabs.
  answers->PushAnswer("5 | 6 | 7");
  Click(row->GetRowButtons()[1]->GetBounds().Center());
  EXPECT_EQ(grid->GetValueAt(0), ParamValue(std::string("1\t2\n5\t6\t7")));
  EXPECT_EQ(row->GetRowButtons()[1]->GetLabel(), "5 | 6 | 7");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(row->GetRowButtons()[1]->GetLabel(), "3 | 4");
}

// --- Groups ---

TEST_F(SimpleRowsTest, AGroupRemembersItsExpansionInTheComponent) {
  auto begin = AddParam(ComponentParam::Create("Shadows", ParamType::GroupBegin, 0.0));
  auto member = AddParam(ComponentParam::Create("Amount", ParamType::FloatSlider, 1.0));
  auto group = MakeRow<GroupBeginParameter>(begin);
  // The child is only constructed; the group decides whether it is shown.
  auto child = std::make_shared<CheckboxParameter>(Info(member));
  group->AddItem(child);
  EXPECT_FALSE(group->IsExpanded());  // groups start closed
  EXPECT_FALSE(child->IsShown());
  EXPECT_FALSE(group->CanTimeVary());
  group->SetIsExpanded(true);
  EXPECT_TRUE(child->IsShown());
  // Expanding stores a boolean under the group's key in the effect's expansion properties, which a
  // row made later reads as its starting state.
  EXPECT_TRUE(effect->GetExpansionProperties().GetBool(group->GetExpandedPropertyKey(), false));
  // A row made later for the same group opens as it was left.
  GroupBeginParameter again(Info(begin));
  EXPECT_TRUE(again.IsExpanded());
}

TEST_F(SimpleRowsTest, AReadOnlyExpansionPropertyIsNotOverwrittenAndAWarningIsPosted) {
  auto begin = AddParam(ComponentParam::Create("Shadows", ParamType::GroupBegin, 0.0));
  auto group = MakeRow<GroupBeginParameter>(begin);
  PropertyList& properties = effect->GetExpansionProperties();
  // The properties get a station, and the group's key is made read-only before the group is
  // expanded.
  properties.SetStation("Test.Properties");
  properties.SetReadOnly(group->GetExpandedPropertyKey(), true);
  group->SetIsExpanded(true);
  // The row still opens, but the stored value stays false and a message is left pending on the
  // loop.
  EXPECT_TRUE(group->IsExpanded());
  EXPECT_FALSE(properties.GetBool(group->GetExpandedPropertyKey(), false));
  EXPECT_TRUE(MessageLoop::Instance().HasPending());
}

TEST_F(SimpleRowsTest, ACountedGroupSpansAsManyParametersAsItsTextHasSemicolons) {
  auto counted = ComponentParam::Create("Set", ParamType::GroupBegin, std::string("a;b;c;"));
  EXPECT_EQ(counted->CountGroupEntries(), 3u);
  // Wide text: ";" is the code unit 0x003B, low byte first.
  ParamBlob wide{{'x', 0, ';', 0, 0x3B, 0x01, ';', 0, ';'}};
  auto binary = ComponentParam::Create("Bin", ParamType::GroupBegin, wide);
  EXPECT_EQ(binary->CountGroupEntries(), 2u);
}

TEST_F(SimpleRowsTest, AGroupCollectsTheKeyframesOfItsChildren) {
  auto begin = AddParam(ComponentParam::Create("G", ParamType::GroupBegin, 0.0));
  auto member = AddParam(ComponentParam::Create("Flag", ParamType::Checkbox, false));
  ComponentParamActions::AddKeyframe(member, 6 * kSecond, true);
  auto group = MakeRow<GroupBeginParameter>(begin);
  group->AddItem(std::make_shared<CheckboxParameter>(Info(member)));
  std::set<TickTime> times;
  // The child's keyframe at clip 6 s is reported on the sequence timeline as 11 s, the clip's 5 s
  // offset added.
  group->GetKeyframeTimes(times, TimeLine::kSequence);
  EXPECT_EQ(times, (std::set<TickTime>{11 * kSecond}));
}

// --- Limiters ---

class RangeLimiter : public DoubleSliderLimiter {
 public:
  // Handle 1 has ordinary bounds, handle 2 has crossed ones, and any other handle has none.
  std::optional<Bounds> GetBounds(int handleID) const override {
    if (handleID == 1) {
      return Bounds{10.0f, 20.0f};
    }
    if (handleID == 2) {
      return Bounds{30.0f, 25.0f};  // crossed bounds
    }
    return std::nullopt;
  }
};

TEST(DoubleSliderLimiter, ClampsToTheHandlesBoundsAndSaysSo) {
  RangeLimiter limiter;
  // Limit returns the value clamped to the handle's bounds and sets clamped to whether it changed;
  // starting with true shows the flag is also cleared.
  bool clamped = true;
  EXPECT_FLOAT_EQ(limiter.Limit(1, 15.0f, clamped), 15.0f);
  EXPECT_FALSE(clamped);
  EXPECT_FLOAT_EQ(limiter.Limit(1, 5.0f, clamped), 10.0f);
  EXPECT_TRUE(clamped);
  EXPECT_FLOAT_EQ(limiter.Limit(1, 25.0f, clamped), 20.0f);
  EXPECT_TRUE(clamped);
  EXPECT_FLOAT_EQ(limiter.Limit(1, 20.0f, clamped), 20.0f);  // a bound itself is inside
  EXPECT_FALSE(clamped);
  EXPECT_FLOAT_EQ(limiter.Limit(2, 27.0f, clamped), 30.0f);  // the lower bound wins
  EXPECT_TRUE(clamped);
  EXPECT_FLOAT_EQ(limiter.Limit(9, -1.0f, clamped), -1.0f);  // unknown handle
  EXPECT_FALSE(clamped);
}

// Crossed bounds (L 30 > U 25): the lower bound is tested first, so it wins only below it; at
// or above it the upper bound applies, and nothing passes unchanged.
TEST(DoubleSliderLimiter, WithCrossedBoundsAValueNotBelowTheLowerBecomesTheUpper) {
  RangeLimiter limiter;
  bool clamped = false;
  EXPECT_FLOAT_EQ(limiter.Limit(2, 30.0f, clamped), 25.0f);
  EXPECT_TRUE(clamped);
  // The flag is reset before each call so each check sees only the call just made.
  clamped = false;
  EXPECT_FLOAT_EQ(limiter.Limit(2, 40.0f, clamped), 25.0f);
  EXPECT_TRUE(clamped);
  clamped = false;
  EXPECT_FLOAT_EQ(limiter.Limit(2, 29.0f, clamped), 30.0f);
  EXPECT_TRUE(clamped);
}

}  // namespace
