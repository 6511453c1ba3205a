/*
 * Checks HistoryCheck: Start fixes a project as the baseline and drops its earlier undo steps.
 * Each Check undoes all steps since the last check, compares the result with the baseline, then
 * redoes them and compares with the present. Check returns an empty string when both match, or a
 * message naming the step count and the first differing line as was/is. It leaves the undo history
 * empty, so the next check begins from there. The fixture's edits are FunctionAction steps run
 * through the project's undo stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Model/FunctionAction.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/UndoStack.h"
#include "Host/Shell/HistoryCheck.h"

namespace {

class HistoryCheckTest : public ::testing::Test {
 protected:
  HistoryCheckTest() { sequence = builder.AddSequence("Edit"); }

  // A rename whose undo puts back `undoTo` (the old name when it is a sound edit).
  void Rename(const std::string& name, std::optional<std::string> undoTo = std::nullopt) {
    // before is fixed when the step is queued, so the undo writes back the name current at that
    // moment unless undoTo overrides it.
    const std::string before = undoTo.value_or(project->GetName());
    // Execute must report success; an ASSERT failure here returns only from this helper, not from
    // the test.
    ASSERT_TRUE(project->GetUndoStack().Execute(std::make_unique<FunctionAction>(
        "Test.Rename",
        [this, name] {
          project->SetName(name);
          return true;
        },
        [this, before] { project->SetName(before); })));
  }

  MessagingTestScope messaging;
  ProjectBuilder builder{"First"};
  ProjectRef project = builder.GetProject();
  SequenceRef sequence;
  HistoryCheck check;
};

TEST_F(HistoryCheckTest, SoundStepsPassAndTheHistoryStartsAfresh) {
  check.Start(project);
  Rename("Second");
  Rename("Third");
  EXPECT_EQ(check.Check(), "");
  EXPECT_EQ(project->GetName(), "Third");
  EXPECT_FALSE(project->GetUndoStack().CanUndo());
  // The next check starts from here, not from the start.
  Rename("Fourth");
  EXPECT_EQ(check.Check(), "");
  EXPECT_EQ(project->GetName(), "Fourth");
}

// Undoing both steps leaves the name at 'Second' instead of 'First', and the message quotes that
// line of the project's text form both ways.
TEST_F(HistoryCheckTest, AnUndoThatDoesNotRestoreIsNamedWithTheLineThatDiffers) {
  check.Start(project);
  Rename("Second", "Second");  // its undo changes nothing
  Rename("Third");
  const std::string error = check.Check();
  EXPECT_NE(error.find("undoing all 2 steps does not return to the last check"), std::string::npos)
      << error;
  EXPECT_NE(error.find("was ' \"name\": \"First\",', is ' \"name\": \"Second\",'"),
            std::string::npos)
      << error;
}

// The step sets 'Run 1', Check's undo restores 'First', and its redo sets 'Run 2', which is not
// the state seen before the check.
TEST_F(HistoryCheckTest, ARedoThatDoesNotRepeatTheEditFails) {
  check.Start(project);
  int runs = 0;
  ASSERT_TRUE(project->GetUndoStack().Execute(std::make_unique<FunctionAction>(
      "Test.Drift",
      [this, &runs] {
        project->SetName("Run " + std::to_string(++runs));
        return true;
      },
      [this] { project->SetName("First"); })));
  const std::string error = check.Check();
  EXPECT_NE(error.find("redoing all 1 steps does not return to now"), std::string::npos) << error;
}

// Moving the current time is not put on the undo stack, yet Check passes, so that change is left
// out of the comparison.
TEST_F(HistoryCheckTest, TheEditLineAndTheSelectionAreNotEditsThatUndoRestores) {
  check.Start(project);
  sequence->SetCurrentTime(5 * 254016000000LL);
  EXPECT_EQ(check.Check(), "");
}

// Only the named view-state property is ignored; setting any other property counts as an edit that
// undo failed to restore.
TEST_F(HistoryCheckTest, ShowingATransitionsActualSourcesIsViewStateButOtherPropertiesAreNot) {
  check.Start(project);
  project->GetProperties().SetInt("ECW.PJShowActualSourcesState", 1);
  EXPECT_EQ(check.Check(), "");
  project->GetProperties().SetInt("Test.Setting", 1);
  EXPECT_NE(check.Check(), "");
}

// The rename made before Start is not undone by Check, so the name stays 'Before'. IsChecking is
// true only for the project passed to Start.
TEST_F(HistoryCheckTest, StartForgetsTheStepsBeforeIt) {
  Rename("Before");
  check.Start(project);
  EXPECT_FALSE(project->GetUndoStack().CanUndo());
  EXPECT_TRUE(check.IsChecking(project));
  EXPECT_FALSE(check.IsChecking(Project::Create("Other")));
  EXPECT_EQ(check.Check(), "");
  EXPECT_EQ(project->GetName(), "Before");
}

}  // namespace
