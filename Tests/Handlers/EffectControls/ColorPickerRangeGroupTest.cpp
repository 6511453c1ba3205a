/*
 * Drives the colour-range effect's grouped picker through a rendered window. Show builds a clip
 * with the effect, opens the panel and finds the GroupColorPickerRangeBeginParameter among the
 * video rows' children. It then expands the group, lays the list out, renders, and checks that the
 * picker is visible. Gestures go through the host's mouse and key events. Results are read back
 * from the effect's Center and Tolerance parameters, the picker's swatch colour and the project's
 * undo stack. A scripted input box answers any dialog the swatch opens, and every test must call
 * Show first because group, effect and clip are only set there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <variant>

#include "Handlers/EffectControls/Src/GroupColorPickerRangeBeginParameter.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/UndoStack.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/ScriptedInputBox.h"
#include "Host/Toolkit/ViewHost.h"
#include "Tests/Handlers/EffectControls/EffectControlsListViewTestSupport.h"

namespace {

using Part = ColorCenterPickerControl::Part;

class ColorPickerRangeGroupTest : public ListViewTest {
 protected:
  // The responder is installed in the constructor and cleared in the destructor, so each test's
  // queued answers reach InputBox and none outlive the fixture.
  ColorPickerRangeGroupTest() { InputBox::SetResponder(answers); }
  ~ColorPickerRangeGroupTest() override { InputBox::SetResponder(nullptr); }

  void Show() {
    effect = Make(kMatchName_ColorRange);
    clip = AddClip(v1, {effect});
    Open({455, 900});
    Select({clip});
    // Every child of every video row is scanned; if several match, the last one found is kept.
    for (const auto& row : list->GetVideoItems()) {
      for (const auto& child : row->GetItems()) {
        if (auto found = std::dynamic_pointer_cast<GroupColorPickerRangeBeginParameter>(child)) {
          group = found;
        }
      }
    }
    ASSERT_NE(group, nullptr);
    // The picker is only expected to be visible after the group is expanded, the list has
    // positioned its items and the host has rendered.
    group->SetIsExpanded(true);
    list->PositionItems();
    host->Render();
    ASSERT_TRUE(group->GetPicker()->IsVisible());
  }
  // Centre of one picker part, converted to window coordinates so it can go straight into host
  // mouse events; the halving divides integers and drops any fraction.
  Point Middle(Part part) const {
    const ColorCenterPickerControl& picker = *group->GetPicker();
    const Rect r = picker.PartRect(part);
    return picker.LocalToWindow(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // A point of the panel's own background, under every row.
  Point Background() const { return {100, 890}; }
  // Alpha is forced to 255 so that only the colour channels are compared with what the eyedropper
  // stores.
  Color PixelAt(Point p) const {
    Color color = host->GetImage().GetPixel(p.x, p.y);
    color.a = 255;
    return color;
  }
  // The pointer passes through the midpoint before reaching the target, so the host sees movement
  // between press and release. With escape set, Escape is pressed while the button is still held,
  // before the release.
  void Drag(Point from, Point to, bool escape = false) {
    host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
    host->MouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2}, kKeyModifierNone);
    host->MouseMove(to, kKeyModifierNone);
    if (escape) {
      host->KeyDown(KeyEvent{KeyCode::kEscape, kKeyModifierNone});
    }
    host->MouseUp(MouseButton::kLeft, to, kKeyModifierNone);
  }
  ParamColor Center() const {
    return std::get<ParamColor>(effect->FindParam("Center")->GetValueAt(0));
  }
  double Tolerance() const { return *effect->FindParam("Tolerance")->GetScalarAt(0); }
  // Rounds a 0..1 channel to the nearest byte, e.g. 0.8 × 255 + 0.5 = 204.5, which truncates to
  // 204.
  static int Byte(float channel) { return static_cast<int>(channel * 255.0f + 0.5f); }
  UndoStack& Undo() const { return project->GetUndoStack(); }

  std::shared_ptr<ScriptedInputBox> answers = std::make_shared<ScriptedInputBox>();
  ComponentRef effect;
  TrackItemRef clip;
  std::shared_ptr<GroupColorPickerRangeBeginParameter> group;
};

TEST_F(ColorPickerRangeGroupTest, TheSwatchsEyedropperSetsTheCentreToThePixelInOneStep) {
  Show();
  const Color target = PixelAt(Background());
  // The undo count is taken before the drag because the pick must add exactly one step.
  const std::size_t steps = Undo().GetUndoNames().size();
  Drag(Middle(Part::kCenter), Background());
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 1);
  const ParamColor center = Center();
  EXPECT_EQ(Byte(center.r), target.r);
  EXPECT_EQ(Byte(center.g), target.g);
  EXPECT_EQ(Byte(center.b), target.b);
  // After the undo both the model and the swatch must show the starting red channel of 204 again.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(Byte(Center().r), 204) << "undo restores the catalogue's centre";
  EXPECT_EQ(group->GetPicker()->GetColor().r, 204) << "the swatch follows the undo";
}

TEST_F(ColorPickerRangeGroupTest, PlusTakesTheSampleInAndMinusLeavesItOut) {
  Show();
  const Color sample = PixelAt(Background());
  const Color center{204, 64, 51};
  // The distance in tolerance units is the largest per-channel difference scaled from 0..255 to
  // 0..100; a largest difference of 102, for example, gives 40.
  const int largest = std::max({std::abs(sample.r - center.r), std::abs(sample.g - center.g),
                                std::abs(sample.b - center.b)});
  const double distance = largest * 100.0 / 255.0;
  ASSERT_GT(distance, 20.0) << "the background lies outside the default tolerance";
  const std::size_t steps = Undo().GetUndoNames().size();
  Drag(Middle(Part::kPlus), Background());
  EXPECT_NEAR(Tolerance(), distance, 1e-9);
  Drag(Middle(Part::kMinus), Background());
  // Minus sets the tolerance below the sample's distance by the group's margin, so the sample
  // falls outside the range.
  EXPECT_NEAR(Tolerance(), distance - GroupColorPickerRangeBeginParameter::kLeaveOutMargin, 1e-9);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 2);
  // Two undos take back the Minus and the Plus picks and leave the default tolerance of 20.
  ASSERT_TRUE(Undo().Undo());
  ASSERT_TRUE(Undo().Undo());
  EXPECT_DOUBLE_EQ(Tolerance(), 20.0);
}

TEST_F(ColorPickerRangeGroupTest, AnAbandonedPickLeavesNeitherValueNorStep) {
  Show();
  const std::size_t steps = Undo().GetUndoNames().size();
  // Escape is pressed before the release, so neither the centre nor the undo stack may change.
  Drag(Middle(Part::kCenter), Background(), /*escape=*/true);
  EXPECT_EQ(Byte(Center().r), 204);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
  EXPECT_EQ(group->GetPicker()->GetColor().r, 204) << "the swatch shows the model again";
}

TEST_F(ColorPickerRangeGroupTest, AClickOnTheSwatchAsksForTheCentre) {
  Show();
  // The first answer is not accepted as a colour, so a second request must follow; the hex answer
  // then sets green to 0x20.
  answers->PushAnswer("not a colour");
  answers->PushAnswer("#102030");
  const std::size_t steps = Undo().GetUndoNames().size();
  host->MouseDown(MouseButton::kLeft, Middle(Part::kCenter), kKeyModifierNone);
  host->MouseUp(MouseButton::kLeft, Middle(Part::kCenter), kKeyModifierNone);
  EXPECT_EQ(answers->GetRequests().size(), 2u) << "a refused text is asked again";
  EXPECT_EQ(Byte(Center().g), 0x20);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 1);
  // An empty answer acts as a cancelled dialog.
  answers->PushAnswer(std::nullopt);
  host->MouseDown(MouseButton::kLeft, Middle(Part::kCenter), kKeyModifierNone);
  host->MouseUp(MouseButton::kLeft, Middle(Part::kCenter), kKeyModifierNone);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 1) << "cancelling changes nothing";
}

TEST_F(ColorPickerRangeGroupTest, TheLayoutStacksTheChildrenUnderThePickerAndClampsWhenNarrow) {
  Show();
  const Rect picker = group->GetPicker()->GetBounds();
  EXPECT_EQ(picker.Height(), 24);
  EXPECT_EQ(group->Height(), GroupColorPickerRangeBeginParameter::kAreaHeight +
                                 group->GetItems()[0]->Height() + group->GetItems()[1]->Height());
  // With these arguments the picker and its centre part must come out with zero width, not a
  // negative one.
  group->PositionSelf(10, 1, 20);
  EXPECT_EQ(group->GetPicker()->GetBounds().Width(), 0);
  EXPECT_EQ(group->GetPicker()->PartRect(Part::kCenter).Width(), 0);
}

}  // namespace
