/*
 * Exercises graph editing in the effect-controls panel through the window. SetUp opens a clip,
 * expands the Opacity filter item and its fade parameter row, and requires the row to show value
 * and velocity graphs. Each test then clicks or drags on those graphs and checks keyframe values,
 * interpolation, selection, cursor visibility and the undo stack. The viewers are registered with
 * the rows for the fixture's lifetime only. Keyframes are found by sequence time, which ClipAt
 * turns into clip time before the fade's keyframe list is searched. A last plain test checks the
 * ToggledCode table directly.
 */
#include <cmath>

#include "Handlers/EffectControls/Src/ControlPointEditor.h"
#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Toolkit/Cursor.h"
#include "Tests/Handlers/EffectControls/KeyframeAreaTestSupport.h"

// Graph edits in the panel: Opacity (keyframes 100 at 3 s, 50 at 5 s, 0 at 6 s of the sequence)
// expanded to its value and velocity graphs. Input goes through the window.
namespace {

using keyframe_area_test::kSec;

class GraphEditTest : public keyframe_area_test::KeyframeAreaTest {
 protected:
  // The cursor state is reset so that IsCursorHidden starts false in every test, whatever earlier
  // drags did.
  GraphEditTest() {
    ControlPointViewer::RegisterWithRows();
    ResetCursorForTesting();
  }
  ~GraphEditTest() override { ControlPointViewer::UnregisterFromRows(); }

  void SetUp() override {
    OpenClip({1000, 700});
    std::shared_ptr<EffectItem> effect;
    // Picks the filter item whose component is the opacity component; the graphs belong to its
    // fade parameter row.
    for (const auto& top : view->GetListView()->GetVideoItems()) {
      if (const auto* filter = dynamic_cast<const FilterItem*>(top.get());
          filter != nullptr && filter->Component() == opacity) {
        effect = top;
      }
    }
    ASSERT_NE(effect, nullptr);
    effect->SetIsExpanded(true);
    for (const auto& child : effect->GetItems()) {
      if (auto* param = dynamic_cast<ParameterControl*>(child.get());
          param != nullptr && param->GetParam() == fade) {
        row = param;
      }
    }
    ASSERT_NE(row, nullptr);
    // The row is expanded, told that its disclosure state changed, and rendered; only then are the
    // graphs expected to exist.
    row->SetIsExpanded(true);
    row->OnDisclosureStateChanged();
    host->Render();
    ASSERT_TRUE(row->HasGraphs());
    ASSERT_NE(ValueGraph(), nullptr);
  }

  ControlPointViewer* ValueGraph() const {
    return dynamic_cast<ControlPointViewer*>(row->GetValueGraphViewer());
  }
  ControlPointViewer* VelocityGraph() const {
    return dynamic_cast<ControlPointViewer*>(row->GetVelocityGraphViewer());
  }
  // Graph points are relative to the keyframe area, so adding the area's top-left corner gives
  // window coordinates for host events.
  Point ToWindow(Point areaPoint) const { return areaPoint + Area().GetBounds().TopLeft(); }
  // Window point of the keyframe at `sequenceTime` on the value graph.
  Point KeyOnGraph(TickTime sequenceTime) const {
    // EXPECT_TRUE is used here because ASSERT cannot be used in a helper that returns a value.
    const auto index = fade->GetKeyframes().FindAt(ClipAt(sequenceTime));
    EXPECT_TRUE(index.has_value());
    return ToWindow(*ValueGraph()->GetKeyframePoint(*index, KeyframeSide::In));
  }
  const Keyframe& KeyAt(TickTime sequenceTime) const {
    return fade->GetKeyframes().At(*fade->GetKeyframes().FindAt(ClipAt(sequenceTime)));
  }
  // Undo steps are counted as the length of the list of undo names.
  std::size_t UndoCount() { return Undo().GetUndoNames().size(); }

  ParameterControl* row = nullptr;
};

TEST_F(GraphEditTest, TheExpandedRowShowsBothGraphsUnderItsKeyframeStrip) {
  const Rect value = ValueGraph()->GetGraphRect();
  const Rect velocity = VelocityGraph()->GetGraphRect();
  // The value graph starts below the keyframe strip, and the velocity graph starts one pixel under
  // it and ends at the row's bottom.
  EXPECT_GE(value.top, row->GetTop() + ParameterControl::kKeyframeStripHeight);
  EXPECT_EQ(velocity.top, value.bottom + 1);
  EXPECT_EQ(velocity.bottom, row->GetBottom());
  // The marker of the keyframe at 5 s sits under its glyph in the strip.
  EXPECT_EQ(KeyOnGraph(5 * kSec).x, Glyph(fade, 5 * kSec).x);
}

TEST_F(GraphEditTest, CtrlClickOnALinearKeyframeMakesItAutoBezierAndAgainLinear) {
  const std::size_t before = UndoCount();
  // A ctrl-click on a linear keyframe switches it to auto-bezier as one undo step, and a second
  // ctrl-click switches it back, adding another step.
  Click(KeyOnGraph(5 * kSec), kKeyModifierCtrl);
  EXPECT_EQ(KeyAt(5 * kSec).interpolation, TemporalInterpolation::AutoBezier);
  EXPECT_EQ(UndoCount(), before + 1);
  // A render between the clicks lets the graph recompute its marker for the changed keyframe
  // before the next hit test.
  host->Render();
  Click(KeyOnGraph(5 * kSec), kKeyModifierCtrl);
  EXPECT_EQ(KeyAt(5 * kSec).interpolation, TemporalInterpolation::Linear);
  EXPECT_EQ(UndoCount(), before + 2);
}

TEST_F(GraphEditTest, CtrlClickOnABezierHandleMakesItContinuousAndBack) {
  // The keyframe is set to Bezier through the model's actions rather than a gesture, so only the
  // handle click is under test.
  ASSERT_EQ(ComponentParamActions::SetTemporalInterpolation(fade, ClipAt(5 * kSec),
                                                            TemporalInterpolation::Bezier),
            EditStatus::Done);
  host->Render();
  const std::size_t index = *fade->GetKeyframes().FindAt(ClipAt(5 * kSec));
  // The out-side handle of the keyframe at 5 s in window coordinates; a ctrl-click toggles between
  // Bezier and ContinuousBezier.
  Click(ToWindow(ValueGraph()->ComputeHandle(index, KeyframeSide::Out)->point), kKeyModifierCtrl);
  EXPECT_EQ(KeyAt(5 * kSec).interpolation, TemporalInterpolation::ContinuousBezier);
  host->Render();
  Click(ToWindow(ValueGraph()->ComputeHandle(index, KeyframeSide::Out)->point), kKeyModifierCtrl);
  EXPECT_EQ(KeyAt(5 * kSec).interpolation, TemporalInterpolation::Bezier);
}

TEST_F(GraphEditTest, AHandleDragOnAnAutoBezierKeyframeMakesItContinuousInOneUndoStep) {
  ASSERT_EQ(ComponentParamActions::SetTemporalInterpolation(fade, ClipAt(5 * kSec),
                                                            TemporalInterpolation::AutoBezier),
            EditStatus::Done);
  host->Render();
  // A snapshot of the whole state, so the undo can be checked as an exact restore and not only of
  // the speed.
  const ComponentParam::State original = fade->GetState();
  const std::size_t before = UndoCount();
  const std::size_t index = *fade->GetKeyframes().FindAt(ClipAt(5 * kSec));
  const Point handle = ToWindow(ValueGraph()->ComputeHandle(index, KeyframeSide::Out)->point);
  // Dragging the handle 12 pixels up changes the out speed, and continuous interpolation makes the
  // in speed equal to it.
  Drag(handle, handle + Point{0, -12});
  const Keyframe& key = KeyAt(5 * kSec);
  EXPECT_EQ(key.interpolation, TemporalInterpolation::ContinuousBezier);
  EXPECT_NE(key.outSpeed, original.keyframes.At(index).outSpeed);
  EXPECT_DOUBLE_EQ(key.inSpeed, key.outSpeed) << "continuous: both sides alike";
  ASSERT_EQ(UndoCount(), before + 1);
  Undo().Undo();
  EXPECT_EQ(fade->GetState(), original);
}

TEST_F(GraphEditTest, AVelocityHandleDragChangesTheSpeed) {
  const std::size_t index = *fade->GetKeyframes().FindAt(ClipAt(5 * kSec));
  const double speed = KeyAt(5 * kSec).outSpeed;
  const Point handle = ToWindow(VelocityGraph()->ComputeHandle(index, KeyframeSide::Out)->point);
  // On the velocity graph a handle's height is a speed, so moving it 10 pixels up must raise the
  // out speed.
  Drag(handle, handle + Point{0, -10});
  EXPECT_GT(KeyAt(5 * kSec).outSpeed, speed) << "up is faster";
}

TEST_F(GraphEditTest, DraggingAKeyframeUpRaisesItsValueAndUndoRestoresIt) {
  const ComponentParam::State original = fade->GetState();
  const std::size_t before = UndoCount();
  const Point key = KeyOnGraph(5 * kSec);
  // A 10-pixel upward drag raises the value above 50, makes this keyframe the only selected one,
  // hides the cursor until the release and records one move step.
  Drag(key, key + Point{0, -10});
  EXPECT_GT(*AsScalar(KeyAt(5 * kSec).value), 50.0);
  EXPECT_EQ(SelectedSequenceTimes(fade), std::vector<TickTime>{5 * kSec});
  EXPECT_FALSE(IsCursorHidden()) << "shown again at the release";
  ASSERT_EQ(UndoCount(), before + 1);
  EXPECT_EQ(Undo().GetUndoName(), kKeyframeActionMoveKeyframes);
  Undo().Undo();
  EXPECT_EQ(fade->GetState(), original);
}

TEST_F(GraphEditTest, AMoveOfTwoPixelsIsStillAClick) {
  const ComponentParam::State original = fade->GetState();
  const std::size_t before = UndoCount();
  // A move of two pixels each way stays within click distance, so neither the state nor the undo
  // stack may change.
  Drag(KeyOnGraph(5 * kSec), KeyOnGraph(5 * kSec) + Point{2, 2}, kKeyModifierNone, 1);
  EXPECT_EQ(fade->GetState(), original);
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(GraphEditTest, FineAdjustmentWithCtrlAndAltStepsAHundredthOfTheStepPerMove) {
  const Point key = KeyOnGraph(5 * kSec);
  const KeyModifiers fine = kKeyModifierCtrl | kKeyModifierAlt;
  host->MouseMove(key, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, key, kKeyModifierNone);
  // Three moves of 4 pixels up with Ctrl+Alt held each raise the value by a hundredth of the
  // parameter's step. The fourth move goes 4 pixels down and takes one back, so the net change is
  // 50 + 2 × 0.01 × step.
  for (int i = 1; i <= 3; ++i) {
    host->MouseMove(key + Point{0, -4 * i}, fine);
  }
  // Down again: one step back.
  host->MouseMove(key + Point{0, -8}, fine);
  host->MouseUp(MouseButton::kLeft, key + Point{0, -8}, fine);
  EXPECT_NEAR(*AsScalar(KeyAt(5 * kSec).value), 50.0 + 2 * 0.01 * fade->GetStep(), 1e-9);
}

TEST_F(GraphEditTest, FineAdjustmentOnAPowerCurveWithAnEmptyRangeSendsNoNaNToTheModel) {
  // Regression: the normalised step divides by (maximum - minimum).
  fade->SetExponent(2.0)->SetRange(50.0, 50.0);
  const Point key = KeyOnGraph(5 * kSec);
  const KeyModifiers fine = kKeyModifierCtrl | kKeyModifierAlt;
  host->MouseMove(key, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, key, kKeyModifierNone);
  for (int i = 1; i <= 3; ++i) {
    host->MouseMove(key + Point{0, -4 * i}, fine);
  }
  host->MouseUp(MouseButton::kLeft, key + Point{0, -12}, fine);
  for (const Keyframe& keyframe : fade->GetKeyframes().Keyframes()) {
    EXPECT_TRUE(std::isfinite(*AsScalar(keyframe.value)));
  }
  EXPECT_DOUBLE_EQ(*AsScalar(KeyAt(5 * kSec).value), 50.0);
}

TEST_F(GraphEditTest, EscapeMidDragRollsBackAndShowsTheCursor) {
  const ComponentParam::State original = fade->GetState();
  const std::size_t before = UndoCount();
  const Point key = KeyOnGraph(5 * kSec);
  host->MouseMove(key, kKeyModifierNone);
  host->MouseDown(MouseButton::kLeft, key, kKeyModifierNone);
  // A 20-pixel move is a real drag: it hides the cursor and already changes the model, so Escape
  // has to roll back a live edit.
  host->MouseMove(key + Point{0, -20}, kKeyModifierNone);
  EXPECT_TRUE(IsCursorHidden());
  EXPECT_NE(fade->GetState(), original);
  EXPECT_TRUE(Key(KeyCode::kEscape));
  EXPECT_EQ(fade->GetState(), original);
  EXPECT_FALSE(IsCursorHidden());
  // The release after Escape must neither reapply the drag nor record an undo step.
  host->MouseUp(MouseButton::kLeft, key + Point{0, -20}, kKeyModifierNone);
  EXPECT_EQ(fade->GetState(), original);
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(GraphEditTest, CtrlClickOnTheCurveAddsAKeyframeThereAndSelectsIt) {
  const TickTime at = 4 * kSec;
  // The curve's value at 4 s is mapped to a y on the value graph, and XOf's window x is made
  // relative to the area, so the click lands on the drawn curve.
  const int x = XOf(at);
  const double value = *fade->GetScalarAt(ClipAt(at));
  const Point onCurve =
      ToWindow(Point{x - Area().GetBounds().left, *ValueGraph()->ValueToY(value)});
  Click(onCurve, kKeyModifierCtrl);
  // Three keyframes before the click means four after it, and the new one sorts between 3 s and 5
  // s at index 1.
  ASSERT_EQ(SequenceTimes(fade).size(), 4u);
  const TickTime added = SequenceTimes(fade)[1];
  // The new time may lie within a tenth of a second of the click, and its value must equal the
  // curve's value at that time, so the curve keeps its shape.
  EXPECT_NEAR(static_cast<double>(added), static_cast<double>(at), 0.1 * kSec);
  EXPECT_NEAR(*AsScalar(KeyAt(added).value), *fade->GetScalarAt(ClipAt(added)), 1e-9);
  EXPECT_EQ(SelectedSequenceTimes(fade), std::vector<TickTime>{added});
}

TEST_F(GraphEditTest, ADividerDragOf30PixelsGrowsTheRowBy30AndLeavesNoUndoStep) {
  const int height = row->Height();
  const int velocityHeight = row->GetVelocityGraphHeight();
  const std::size_t before = UndoCount();
  // Between the keyframes at 3 s and 5 s nothing of the velocity curve is near the bottom.
  const Point divider{XOf(4 * kSec), ToWindow(Point{0, row->GetBottom()}).y};
  // The row's bottom edge is the divider under the velocity graph. Dragging it 30 pixels down
  // grows that graph and the row by 30, and records no undo step.
  Drag(divider, divider + Point{0, 30});
  host->Render();
  EXPECT_EQ(row->GetVelocityGraphHeight(), velocityHeight + 30);
  EXPECT_EQ(row->Height(), height + 30);
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(GraphEditTest, AValueDividerCannotShrinkTheGraphBelowItsMinimum) {
  // Two pixels above the velocity graph's top is the divider between the two graphs; a 200-pixel
  // upward drag must stop at the value graph's minimum height.
  const int divider = row->GetBottom() - row->GetVelocityGraphHeight() - 2;
  const Point at{XOf(4 * kSec), ToWindow(Point{0, divider}).y};
  Drag(at, at + Point{0, -200});
  EXPECT_EQ(row->GetValueGraphHeight(), row->GetValueGraphMinimumHeight());
}

TEST(ControlPointToggles, FollowTheTableOverTheFiveCodes) {
  using Toggle = ControlPointEditor::Toggle;
  // Turns ToggledCode's empty result into -1 so that cases where a gesture changes nothing compare
  // as plain ints; a true third argument asks about the velocity graph.
  const auto code = [](Toggle toggle, int c, bool velocity = false) {
    return ControlPointEditor::ToggledCode(toggle, c, velocity).value_or(-1);
  };
  EXPECT_EQ(code(Toggle::kClickKeyframe, 0), 4);
  EXPECT_EQ(code(Toggle::kClickKeyframe, 1), 4);
  for (const int c : {2, 3, 4}) {
    EXPECT_EQ(code(Toggle::kClickKeyframe, c), 1);
  }
  EXPECT_EQ(code(Toggle::kDragKeyframe, 2), 3);
  EXPECT_EQ(code(Toggle::kDragKeyframe, 3), -1);
  EXPECT_EQ(code(Toggle::kDragKeyframe, 1, true), -1) << "not on the velocity graph";
  EXPECT_EQ(code(Toggle::kClickHandle, 2), 3);
  EXPECT_EQ(code(Toggle::kClickHandle, 3), 2);
  EXPECT_EQ(code(Toggle::kClickHandle, 4), -1);
  EXPECT_EQ(code(Toggle::kDragHandle, 4), 3);
  EXPECT_EQ(code(Toggle::kDragHandle, 2), -1);
  EXPECT_EQ(code(Toggle::kCtrlDragHandle, 2), 3);
  EXPECT_EQ(code(Toggle::kCtrlDragHandle, 3), 2);
  EXPECT_EQ(code(Toggle::kCtrlDragHandle, 4), 2);
  EXPECT_EQ(code(Toggle::kCtrlDragHandle, 4, true), -1);
}

}  // namespace
