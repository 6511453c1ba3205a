// Moving keyframes in the keyframe area (drag, snapping, cancel, nudge), the keyframe commands
// and their states, and intro and outro resizing: each edit is one undo step.
#include <gtest/gtest.h>

#include "Host/Model/IntroOutroActions.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/Region.h"
#include "Host/Toolkit/StandardCommands.h"
#include "Host/Toolkit/ViewBase.h"
#include "Tests/Handlers/EffectControls/KeyframeAreaTestSupport.h"

using namespace keyframe_area_test;
using Times = std::vector<TickTime>;

namespace {

constexpr TickTime kFrame = kSec / 25;

}  // namespace

// The pointer ends 5 pixels right of the current time's column, close enough to snap, so the
// keyframe lands exactly on 5 s plus 10 frames (5.4 s) and not at the pointer's time.
TEST_F(KeyframeAreaTest, ADragEndingWithinSixPixelsOfTheCurrentTimeLandsOnItAsOneUndoStep) {
  OpenClip();
  sequence->SetCurrentTime(5 * kSec + 10 * kFrame);
  Area().SetSnapFlags(EffectControlsKeyframeView::kSnapKeyframes |
                      EffectControlsKeyframeView::kSnapCurrentTime);
  // Counted before the drag, so the check below shows that the whole drag, with all its
  // intermediate moves, adds exactly one undo entry.
  const std::size_t steps = Undo().GetUndoNames().size();
  const Point from = Glyph(fade, 5 * kSec);
  Drag(from, Point{XOf(5 * kSec + 10 * kFrame) + 5, from.y});
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec + 10 * kFrame, 6 * kSec}));
  EXPECT_EQ(SelectedSequenceTimes(fade), Times{5 * kSec + 10 * kFrame});
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 1);
  // One undo brings the keyframe back to 5 s, so the single step held the whole move.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

// The target is the same 5 pixels past the current time as in the snapping test, so only the snap
// flags differ between the two.
TEST_F(KeyframeAreaTest, WithSnappingOffADragFollowsThePointer) {
  OpenClip();
  sequence->SetCurrentTime(5 * kSec + 10 * kFrame);
  Area().SetSnapFlags(0);
  const Point from = Glyph(fade, 5 * kSec);
  const int to = XOf(5 * kSec + 10 * kFrame) + 5;
  Drag(from, Point{to, from.y});
  const TickTime moved = SequenceTimes(fade)[1];
  EXPECT_NE(moved, 5 * kSec + 10 * kFrame);
  // TimeToX is relative to the area, so adding the area's left edge turns it into the window
  // column that XOf and the drag use. With snapping off, the moved time maps back to exactly the
  // release column.
  EXPECT_EQ(Area().TimeToX(moved) + Area().GetBounds().left, to);
}

// The current-time flag is left out, so the snap below can only come from the keyframe. The mouse
// is never released before the checks, so they see the drag while it is still in progress.
TEST_F(KeyframeAreaTest, ADragShowsTheSnapGuideAndTheRulerFollowsUntilTheRelease) {
  OpenClip();
  Area().SetSnapFlags(EffectControlsKeyframeView::kSnapKeyframes |
                      EffectControlsKeyframeView::kSnapVideo);
  const Point from = Glyph(fade, 5 * kSec);
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  // Onto Position's 4 s keyframe, 2 pixels short of it.
  host->MouseMove(Point{XOf(4 * kSec) + 2, from.y}, kKeyModifierNone);
  // The guide column is in area coordinates (TimeToX without the area's left edge), so it lines up
  // with the 4 s keyframe even though the pointer is 2 pixels short of it.
  EXPECT_TRUE(Area().HasDragGuide());
  EXPECT_TRUE(Area().IsDragGuideSnapped());
  EXPECT_EQ(Area().GetDragGuideX(), Area().TimeToX(4 * kSec));
  EXPECT_EQ(SequenceTimes(fade)[1], 4 * kSec);
  // While dragging, the ruler shows the dragged keyframe's time. On release it goes back to 2 s,
  // the current time before the drag.
  EXPECT_EQ(view->GetTimeRuler()->GetCurrentTime(), 4 * kSec);
  host->MouseUp(MouseButton::kLeft, Point{XOf(4 * kSec) + 2, from.y}, kKeyModifierNone);
  EXPECT_EQ(view->GetTimeRuler()->GetCurrentTime(), 2 * kSec);
  EXPECT_FALSE(Area().HasDragGuide());
}

// The second click uses Shift, so it adds Fade's 5 s keyframe to a selection that already holds
// Position's 4 s keyframe.
TEST_F(KeyframeAreaTest, SeveralSelectedKeyframesAcrossParametersMoveTogether) {
  OpenClip();
  Area().SetSnapFlags(0);
  Click(Glyph(position, 4 * kSec));
  Click(Glyph(fade, 5 * kSec), kKeyModifierShift);
  const Point from = Glyph(fade, 5 * kSec);
  Drag(from, Point{from.x + 20, from.y});
  // The offset is read from Fade's new time instead of being computed from 20 pixels, so the test
  // holds whatever the pixel span is. Position's keyframe must then move by that same offset.
  const TickTime delta = SequenceTimes(fade)[1] - 5 * kSec;
  EXPECT_GT(delta, 0);
  EXPECT_EQ(SequenceTimes(position)[1], 4 * kSec + delta);
  // One undo restores both parameters, so a drag across parameters is a single step.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(SequenceTimes(position), (Times{3 * kSec, 4 * kSec}));
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

// Both Position keyframes (3 s and 4 s) are selected and the drag grabs the earlier one, so the
// pair keeps its 1 s spacing throughout.
TEST_F(KeyframeAreaTest, AMoveHeldAtTheClipStartDoesNotDriftWhenThePointerComesBack) {
  OpenClip();
  Area().SetSnapFlags(0);
  Click(Glyph(position, 3 * kSec));
  Click(Glyph(position, 4 * kSec), kKeyModifierShift);
  const Point from = Glyph(position, 3 * kSec);
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  // Far left of the clip's start (2 s): the first keyframe stops there.
  host->MouseMove(Point{XOf(2 * kSec) - 60, from.y}, kKeyModifierNone);
  // At 60 pixels left of the clip start, the first keyframe stops at 2 s and the second keeps its
  // 1 s spacing, which gives 2 s and 3 s.
  EXPECT_EQ(SequenceTimes(position), (Times{2 * kSec, 3 * kSec}));
  // Back where it started: the keyframes go where the pointer is, as if never held back.
  const Point back{from.x + 30, from.y};
  host->MouseMove(back, kKeyModifierNone);
  host->MouseUp(MouseButton::kLeft, back, kKeyModifierNone);
  // The release column is turned back into a time the same way the area does it: the visible start
  // plus the pixels from the area's left edge times the ticks per pixel. For example, 150 pixels
  // at a span of 10 ticks gives the start plus 1500 ticks.
  const TickTime atPointer =
      Area().GetVisibleStartTime() + (back.x - Area().GetBounds().left) * Area().GetPixelSpan();
  // The grabbed keyframe sits exactly at the pointer's time and the other 1 s after it. This shows
  // the clamp did not change the offset between the pointer and the keyframe.
  EXPECT_EQ(SequenceTimes(position), (Times{atPointer, atPointer + kSec}));
}

// Only 6 s is selected before the drag grabs the unselected 5 s keyframe. This lets Escape be
// checked for restoring the earlier selection as well as the times.
TEST_F(KeyframeAreaTest, EscapeDuringADragPutsTheKeyframesBackWithoutAnUndoStep) {
  OpenClip();
  Area().SetSnapFlags(0);
  Click(Glyph(fade, 6 * kSec));
  const std::size_t steps = Undo().GetUndoNames().size();
  const Point from = Glyph(fade, 5 * kSec);
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  host->MouseMove(Point{from.x + 15, from.y}, kKeyModifierNone);
  // The drag is first shown to have moved the keyframe, so the restore after Escape is not
  // trivially true.
  ASSERT_NE(SequenceTimes(fade)[1], 5 * kSec);
  EXPECT_TRUE(Key(KeyCode::kEscape));
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
  EXPECT_EQ(SelectedSequenceTimes(fade), Times{6 * kSec});
  // Moves and the release after Escape neither restart the drag nor commit anything.
  host->MouseMove(Point{from.x + 30, from.y}, kKeyModifierNone);
  host->MouseUp(MouseButton::kLeft, Point{from.x + 30, from.y}, kKeyModifierNone);
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
  // The ruler goes back to the current time from before the drag (2 s).
  EXPECT_EQ(view->GetTimeRuler()->GetCurrentTime(), 2 * kSec);
}

// The undo count is taken before the drag, so the check below shows that the interrupted drag left
// no entry.
TEST_F(KeyframeAreaTest, LosingTheMouseMidDragRollsBackLikeEscape) {
  OpenClip();
  Area().SetSnapFlags(0);
  const std::size_t steps = Undo().GetUndoNames().size();
  const Point from = Glyph(fade, 5 * kSec);
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  host->MouseMove(Point{from.x + 15, from.y}, kKeyModifierNone);
  ASSERT_NE(SequenceTimes(fade)[1], 5 * kSec);
  // Hiding the area takes the capture away.
  Area().Hide();
  // Losing capture ends the gesture and restores the times, as Escape does, without adding an undo
  // step.
  EXPECT_EQ(Area().GetGesture(), EffectControlsKeyframeView::Gesture::kIdle);
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
}

TEST_F(KeyframeAreaTest, ArrowKeysNudgeTheSelectionOneFrameAndShiftTenAsOneStepEach) {
  OpenClip();
  Click(Glyph(fade, 5 * kSec));
  const std::size_t steps = Undo().GetUndoNames().size();
  // The Right arrow moves the keyframe one frame later: 5 s plus 1 frame.
  EXPECT_TRUE(Key(KeyCode::kRight));
  EXPECT_EQ(SequenceTimes(fade)[1], 5 * kSec + kFrame);
  EXPECT_TRUE(Key(KeyCode::kLeft, kKeyModifierShift));
  // Shift with Left moves it 10 frames earlier, from 5 s + 1 frame down to 5 s − 9 frames.
  EXPECT_EQ(SequenceTimes(fade)[1], 5 * kSec - 9 * kFrame);
  // Each key press is its own step, so two undos are needed to get back to 5 s.
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 2);
  ASSERT_TRUE(Undo().Undo());
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

TEST_F(KeyframeAreaTest, DeleteRemovesTheSelectedKeyframesAsOneStep) {
  OpenClip();
  Click(Glyph(position, 4 * kSec));
  Click(Glyph(fade, 6 * kSec), kKeyModifierShift);
  // Clear takes the selected keyframes from both parameters, and one undo puts both back.
  ASSERT_TRUE(host->DoCommand(kCommandClear));
  EXPECT_EQ(SequenceTimes(position), Times{3 * kSec});
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec}));
  // Removed keyframes are dropped from the selection as well.
  EXPECT_TRUE(Selection().IsEmpty());
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(SequenceTimes(position), (Times{3 * kSec, 4 * kSec}));
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

TEST_F(KeyframeAreaTest, PastePutsTheEarliestCopiedKeyframeAtTheCurrentTime) {
  OpenClip();
  Click(Glyph(fade, 5 * kSec));
  Click(Glyph(fade, 6 * kSec), kKeyModifierShift);
  // The 5 s and 6 s keyframes are copied, then the current time is set to 7 s, where the paste
  // will go.
  ASSERT_TRUE(host->DoCommand(kCommandCopy));
  sequence->SetCurrentTime(7 * kSec);
  ASSERT_TRUE(host->GetCommandStatus(kCommandPaste).enabled);
  ASSERT_TRUE(host->DoCommand(kCommandPaste));
  // The earliest copied keyframe goes to 7 s and the other keeps its 1 s offset, giving 8 s.
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec, 7 * kSec, 8 * kSec}));
  // The pasted keyframes become the selection.
  EXPECT_EQ(SelectedSequenceTimes(fade), (Times{7 * kSec, 8 * kSec}));
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

TEST_F(KeyframeAreaTest, CutRemovesTheKeyframesAndPasteBringsThemBack) {
  OpenClip();
  Click(Glyph(position, 4 * kSec));
  // Cut removes Position's 4 s keyframe. The paste at 5 s then brings it back at the new time.
  ASSERT_TRUE(host->DoCommand(kCommandCut));
  EXPECT_EQ(SequenceTimes(position), Times{3 * kSec});
  sequence->SetCurrentTime(5 * kSec);
  ASSERT_TRUE(host->DoCommand(kCommandPaste));
  EXPECT_EQ(SequenceTimes(position), (Times{3 * kSec, 5 * kSec}));
}

TEST_F(KeyframeAreaTest, InterpolationFromTheMenuIsOneStepAndShowsItsCheckMark) {
  OpenClip();
  // The answer is queued before the right-click, so the context menu that opens picks Hold at
  // once.
  menus->PushAnswer(EffectControlsKeyframeView::kInterpolationHoldCommand);
  RightClick(Glyph(fade, 5 * kSec));
  const auto& keys = fade->GetKeyframes();
  // Only the keyframe under the right-click (index 1, at 5 s) changes, and the 3 s keyframe stays
  // Linear.
  EXPECT_EQ(keys.At(1).interpolation, TemporalInterpolation::Hold);
  EXPECT_EQ(keys.At(0).interpolation, TemporalInterpolation::Linear);
  // The menu check marks reflect the selected keyframe's interpolation: Hold is checked and Linear
  // is not.
  EXPECT_TRUE(
      host->GetCommandStatus(EffectControlsKeyframeView::kInterpolationHoldCommand).checked);
  EXPECT_FALSE(
      host->GetCommandStatus(EffectControlsKeyframeView::kInterpolationLinearCommand).checked);
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(fade->GetKeyframes().At(1).interpolation, TemporalInterpolation::Linear);
}

TEST_F(KeyframeAreaTest, TheSpatialCommandsAreDisabledWhenANonSpatialKeyframeIsSelected) {
  OpenClip();
  Click(Glyph(position, 3 * kSec));
  // With only Position's keyframe selected, the spatial commands are on.
  EXPECT_TRUE(host->GetCommandStatus(EffectControlsKeyframeView::kSpatialBezierCommand).enabled);
  Click(Glyph(fade, 5 * kSec), kKeyModifierShift);
  // The loop walks every ID from Spatial Linear to Spatial Continuous Bezier, so those IDs are
  // assumed to be contiguous.
  for (CommandID command = EffectControlsKeyframeView::kSpatialLinearCommand;
       command <= EffectControlsKeyframeView::kSpatialContinuousBezierCommand; ++command) {
    EXPECT_FALSE(host->GetCommandStatus(command).enabled) << command;
  }
  // The temporal commands stay enabled for the mixed selection.
  EXPECT_TRUE(
      host->GetCommandStatus(EffectControlsKeyframeView::kInterpolationBezierCommand).enabled);
  EXPECT_FALSE(host->GetCommandStatus(EffectControlsKeyframeView::kEaseInCommand).checked);
}

TEST_F(KeyframeAreaTest, AReadOnlyTargetSwallowsEveryKeyframeCommand) {
  OpenClip();
  Click(Glyph(position, 3 * kSec));
  Click(Glyph(fade, 5 * kSec), kKeyModifierShift);
  // The copy happens before the target goes read-only, so the clipboard has content and Paste can
  // only be off because of read-only.
  ASSERT_TRUE(host->DoCommand(kCommandCopy));
  sequence->SetReadOnly(true);
  const std::size_t steps = Undo().GetUndoNames().size();
  const std::vector<CommandID> commands = {
      kCommandClear,
      kCommandCut,
      kCommandPaste,
      EffectControlsKeyframeView::kInterpolationLinearCommand,
      EffectControlsKeyframeView::kInterpolationBezierCommand,
      EffectControlsKeyframeView::kInterpolationAutoBezierCommand,
      EffectControlsKeyframeView::kInterpolationContinuousBezierCommand,
      EffectControlsKeyframeView::kInterpolationHoldCommand,
      EffectControlsKeyframeView::kEaseInCommand,
      EffectControlsKeyframeView::kEaseOutCommand,
      EffectControlsKeyframeView::kSpatialLinearCommand,
      EffectControlsKeyframeView::kSpatialBezierCommand,
      EffectControlsKeyframeView::kSpatialAutoBezierCommand,
      EffectControlsKeyframeView::kSpatialContinuousBezierCommand,
      EffectControlsKeyframeView::kClearAllKeyframesCommand};
  for (const CommandID command : commands) {
    EXPECT_FALSE(host->GetCommandStatus(command).enabled) << command;
    // Each command is reported disabled, yet ObeyCommand returns true. The area takes the command
    // and does nothing with it.
    EXPECT_TRUE(Area().ObeyCommand(command)) << command;
  }
  // The arrow nudge is blocked too: the undo count and all times below stay as they were.
  Key(KeyCode::kRight);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
  EXPECT_EQ(SequenceTimes(position), (Times{3 * kSec, 4 * kSec}));
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
  EXPECT_EQ(fade->GetKeyframes().At(1).interpolation, TemporalInterpolation::Linear);
  // A drag on a read-only target moves nothing either.
  const Point from = Glyph(fade, 5 * kSec);
  Drag(from, Point{from.x + 30, from.y});
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

TEST_F(KeyframeAreaTest, ClearAllRemovesEveryKeyframeButTheSpeedKeyframesInOneStep) {
  OpenClip();
  // A time-remapping component is added, with keyframes at the clip times matching 3 s and 5 s, so
  // Clear All can be shown to leave its keyframes alone.
  const ComponentRef speed = EffectCatalogue::Standard().Create(kMatchName_TimeRemapping);
  builder.AddComponent(clip->GetComponentChain(), speed);
  ProjectBuilder::AddKeyframes(
      speed->GetParams().front(),
      {{.time = ClipAt(3 * kSec), .value = 1.0}, {.time = ClipAt(5 * kSec), .value = 2.0}});
  // The view is refreshed so that it sees the component added to the clip.
  view->RefreshFromClipSelection();
  // No click made anything the target: the command comes to the panel, as from its menu.
  CommandStatus status;
  ASSERT_TRUE(
      view->FindCommandStatus(EffectControlsKeyframeView::kClearAllKeyframesCommand, status));
  EXPECT_TRUE(status.enabled);
  ASSERT_TRUE(view->ObeyCommand(EffectControlsKeyframeView::kClearAllKeyframesCommand));
  EXPECT_EQ(SequenceTimes(position), Times{});
  EXPECT_EQ(SequenceTimes(fade), Times{});
  // The speed parameter still has both of its keyframes, while Position and Fade have none.
  EXPECT_EQ(speed->GetParams().front()->GetKeyframes().Size(), 2u);
  // One undo brings the cleared keyframes back, so Clear All was one step.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(SequenceTimes(fade), (Times{3 * kSec, 5 * kSec, 6 * kSec}));
}

// --- Intro and outro ---

class IntroOutroTest : public KeyframeAreaTest {
 protected:
  // The graphics flags are set before the clip opens. The durations are set afterwards and
  // rendered, so the handle positions below use the new layout.
  void OpenGraphic(TickTime intro, TickTime outro) {
    master->SetGraphicsFlags(true, false, false);
    OpenClip();
    clip->SetIntroDuration(intro);
    clip->SetOutroDuration(outro);
    host->Render();
  }
  // The intro handle in the clip bar, window coordinates.
  Point IntroHandle() const {
    // The intro handle uses the effective intro duration, which may differ from the stored value.
    const int x = XOf(clip->GetStart() + clip->GetEffectiveIntroDuration());
    return Point{x, BarTop() + 10};
  }
  Point OutroHandle() const {
    // The outro handle sits at the clip's end minus the effective outro duration.
    const int x = XOf(clip->GetEnd() - clip->GetEffectiveOutroDuration());
    return Point{x, BarTop() + 10};
  }
  // The bar sits on the first row's top (Motion's title row).
  int BarTop() const {
    // The row's top plus the area's top gives a window coordinate. The bar's height is subtracted
    // because the bar sits just above that row. The handles are picked 10 pixels below the bar's
    // top.
    return view->GetListView()->GetVideoItems().At(0)->GetTop() + Area().GetBounds().top -
           EffectControlsKeyframeView::kClipBarHeight;
  }
};

TEST_F(IntroOutroTest, AnIntroDragIsFrameAlignedAndOneUndoStep) {
  OpenGraphic(kSec, kSec);
  const std::size_t steps = Undo().GetUndoNames().size();
  // The target lies half a frame past 3 s + 3 frames. With the clip starting at 2 s, the raw intro
  // would be 1 s plus 3.5 frames, so a frame-aligned result must be a whole number of frames above
  // 1 s.
  Drag(IntroHandle(), Point{XOf(3 * kSec + kFrame * 3 + kFrame / 2), IntroHandle().y});
  EXPECT_EQ(clip->GetIntroDuration() % kFrame, 0);
  EXPECT_GT(clip->GetIntroDuration(), kSec);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 1);
  EXPECT_EQ(Undo().GetUndoName(), IntroOutroActions::kSetIntroDuration);
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(clip->GetIntroDuration(), kSec);
}

// The handle starts at 3 s (the 2 s start plus the 1 s intro). Moving it to 1 s would give −1 s,
// which is clamped to 0.
TEST_F(IntroOutroTest, AnIntroDraggedPastTheClipStartStopsAtZero) {
  OpenGraphic(kSec, kSec);
  const Point from = IntroHandle();
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  ASSERT_EQ(Area().GetGesture(), EffectControlsKeyframeView::Gesture::kIntro);
  // The tooltip exists from the press onward and is gone after the release.
  ASSERT_NE(Area().GetIntroOutroToolTip(), nullptr);
  host->MouseMove(Point{XOf(kSec), from.y}, kKeyModifierNone);
  EXPECT_EQ(Area().GetShownIntroDuration(), 0);
  EXPECT_NE(Area().GetIntroOutroToolTip()->GetText().find("Intro Duration: "), std::string::npos);
  host->MouseUp(MouseButton::kLeft, Point{XOf(kSec), from.y}, kKeyModifierNone);
  EXPECT_EQ(clip->GetIntroDuration(), 0);
  EXPECT_EQ(Area().GetIntroOutroToolTip(), nullptr);
}

TEST_F(IntroOutroTest, OnAClipTooShortForBothTheIntroStaysAtZeroInsteadOfFailing) {
  // Intro and outro fill the clip: the intro's upper bound is below zero. Unpinned, the clip's
  // start is away from the area's left edge (the separator's grab zone).
  OpenGraphic(0, 6 * kSec);
  // The pin command and a one-second scroll back move the clip's start away from the area's left
  // edge, so the press is not taken by the separator.
  ASSERT_TRUE(view->ObeyCommand(EffectControlsView::kPinToClipCommand));
  view->ScrollVisibleTime(-kSec);
  host->Render();
  // The clip's duration minus the outro and the minimum gap is negative, so the intro's upper
  // bound is below zero.
  ASSERT_LT(clip->GetDuration() - clip->GetEffectiveOutroDuration() -
                IntroOutroActions::GetMinimumGap(*clip),
            0);
  // The press is 3 pixels left of the handle and still starts an intro gesture.
  const Point from{IntroHandle().x - 3, IntroHandle().y};
  // The press must fall outside the separator's grab zone, or a separator drag would start instead
  // of the intro drag.
  ASSERT_GT(from.x, Area().GetBounds().left + EffectControlsKeyframeView::kSeparatorGrabWidth);
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  ASSERT_EQ(Area().GetGesture(), EffectControlsKeyframeView::Gesture::kIntro);
  host->MouseMove(Point{from.x + 30, from.y}, kKeyModifierNone);
  // A 30-pixel drag to the right still shows 0, so the negative upper bound leaves the intro at
  // zero instead of failing.
  EXPECT_EQ(Area().GetShownIntroDuration(), 0);
  host->MouseUp(MouseButton::kLeft, Point{from.x + 30, from.y}, kKeyModifierNone);
  EXPECT_EQ(clip->GetIntroDuration(), 0);
}

TEST_F(IntroOutroTest, EscapeDuringAnOutroDragLeavesTheOutroAsItWas) {
  OpenGraphic(kSec, kSec);
  const Point from = OutroHandle();
  host->MouseMove(from, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  ASSERT_EQ(Area().GetGesture(), EffectControlsKeyframeView::Gesture::kOutro);
  // Moving to 5 s shows a 3 s outro, so the clip ends at 8 s.
  host->MouseMove(Point{XOf(5 * kSec), from.y}, kKeyModifierNone);
  EXPECT_EQ(Area().GetShownOutroDuration(), 3 * kSec);
  EXPECT_TRUE(Key(KeyCode::kEscape));
  // The release after Escape commits nothing, so the outro stays at 1 s.
  host->MouseUp(MouseButton::kLeft, Point{XOf(5 * kSec), from.y}, kKeyModifierNone);
  EXPECT_EQ(clip->GetOutroDuration(), kSec);
}

namespace {

// Playback moves the edit line every frame: the area paints again only the line's old and new
// columns, and the picture is the one a whole repaint gives.
TEST_F(KeyframeAreaTest, MovingTheEditLinePaintsOnlyItsTwoColumnsOfTheArea) {
  OpenClip();
  const Rect area = Area().GetBounds();
  // The edit line's old column, at the 2 s current time from before the move.
  const int before = XOf(2 * kSec);
  sequence->SetCurrentTime(4 * kSec);
  // Render returns the region it painted. Only that region's overlap with the area is summed
  // below.
  const Region painted = host->Render();
  int paintedInArea = 0;
  for (const Rect& rect : painted.Rects()) {
    const Rect inside = rect.Intersect(area);
    paintedInArea += inside.IsEmpty() ? 0 : inside.Width() * inside.Height();
  }
  // Exactly two full-height one-pixel columns are expected, the old line's and the new line's.
  EXPECT_EQ(paintedInArea, 2 * area.Height());
  // The image is cloned because the full repaint below draws into the same image.
  const Image partial = host->GetImage().Clone();
  host->InvalidateAll();
  host->Render();
  int differing = 0;
  // Every pixel of the partial repaint must match the full repaint, so the old line is erased and
  // the new one is drawn.
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      differing += partial.GetPixel(x, y) != host->GetImage().GetPixel(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << "the line left behind at " << before << " or missing at "
                          << XOf(4 * kSec);
  // The two columns must differ. Otherwise twice the height would not mean two separate columns.
  EXPECT_NE(before, XOf(4 * kSec)) << "the line moved";
}

}  // namespace
