/*
 * Drives a ColorCenterPickerControl with simulated mouse and keyboard input over a window that
 * also holds a patch of known colour. Each test checks both the colour the control ends with and
 * the order of messages it sends. Dragging from the centre part samples the window and changes the
 * control's colour, while the plus and minus parts only report their sample. A MessageRecorder
 * listening to the control's station collects the messages, and Lines() trims them to short names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Toolkit/ColorCenterPickerControl.h"
#include "Tests/Host/Toolkit/ControlTestSupport.h"

namespace {

class ColorCenterPickerControlTest : public ControlTest {
 protected:
  static constexpr Color kPatch{200, 40, 90};

  ColorCenterPickerControlTest() {
    // The patch covers window x 230..250 and y 10..30, right of the picker's 10..210, so dropping
    // on it samples kPatch and nothing of the picker.
    root->AddChild(RecordingView::Make("patch", log, Rect::FromSize(230, 10, 20, 20), kPatch));
    picker = Add(std::make_shared<ColorCenterPickerControl>(Rect::FromSize(10, 10, 200, 24)));
    // This starting colour is what the dropper and off-window tests expect to find unchanged.
    picker->SetColor(Color{10, 20, 30});
    recorder.ListenTo(picker->GetStation());
  }
  // PartRect is in the picker's own coordinates, and adding its offset 10, 10 gives window
  // coordinates: a part spanning 0..24 across has its middle at 12, which is window x 22.
  Point Middle(ColorCenterPickerControl::Part part) const {
    const Rect r = picker->PartRect(part);
    return {10 + (r.left + r.right) / 2, 10 + (r.top + r.bottom) / 2};
  }
  // The messages by name, a run of changing messages (one per colour passed) as one.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& line : recorder.lines) {
      // Only the prefix's length is used, so each line loses that many characters without the
      // prefix being checked.
      std::string name = line.substr(std::string("ColorCenterPicker").size());
      // Only the last kept name is compared, so a changing message repeated once per colour
      // crossed collapses to one. The same name after a different message is kept again.
      if (lines.empty() || lines.back() != name) {
        lines.push_back(std::move(name));
      }
    }
    return lines;
  }

  std::shared_ptr<ColorCenterPickerControl> picker;
  MessageRecorder recorder;
  // The middle of the patch view in window coordinates.
  const Point patch{240, 20};
};

TEST_F(ColorCenterPickerControlTest, DraggingFromTheSwatchPicksTheWindowsColourUnderThePointer) {
  Drag(Middle(ColorCenterPickerControl::Part::kCenter), patch);
  EXPECT_EQ(picker->GetColor(), kPatch);
  EXPECT_FALSE(picker->IsPicking());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "SwatchStartEyedropperModeMessage", "ControlCenterChangingMessage",
                         "ControlCenterChangedMessage", "SwatchEndEyedropperModeMessage"}));
}

TEST_F(ColorCenterPickerControlTest, TheDroppersReportTheirSampleAndLeaveTheCentreAlone) {
  Drag(Middle(ColorCenterPickerControl::Part::kPlus), patch);
  Drag(Middle(ColorCenterPickerControl::Part::kMinus), patch);
  // Both drops ended on kPatch, yet the colour stays the starting one.
  EXPECT_EQ(picker->GetColor(), (Color{10, 20, 30}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "SwatchStartEyedropperModeMessage", "ControlPlusChangingMessage",
                         "ControlPlusChangedMessage", "SwatchEndEyedropperModeMessage",
                         "SwatchStartEyedropperModeMessage", "ControlMinusChangingMessage",
                         "ControlMinusChangedMessage", "SwatchEndEyedropperModeMessage"}));
}

TEST_F(ColorCenterPickerControlTest, AClickOnTheSwatchIsNoPickAndTheDroppersIgnoreClicks) {
  Click(Middle(ColorCenterPickerControl::Part::kCenter));
  Click(Middle(ColorCenterPickerControl::Part::kPlus));
  // Only the centre part's click is reported; the plus part's click sends nothing.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SwatchClickedMessage"}));
}

TEST_F(ColorCenterPickerControlTest, EscapeEndsThePickWithoutAChangedMessage) {
  Press(Middle(ColorCenterPickerControl::Part::kCenter));
  Move(patch);
  Key(KeyCode::kEscape);
  // The release after Escape sends no changed message, so the sampled colour is not committed.
  Release(patch);
  EXPECT_FALSE(picker->IsPicking());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SwatchStartEyedropperModeMessage",
                                               "ControlCenterChangingMessage",
                                               "SwatchEndEyedropperModeMessage"}));
}

TEST_F(ColorCenterPickerControlTest, AMoveOffTheWindowSamplesNothing) {
  Press(Middle(ColorCenterPickerControl::Part::kCenter));
  // A point left of and above the window, where there is nothing to sample.
  Move({-50, -50});
  Release({-50, -50});
  EXPECT_EQ(picker->GetColor(), (Color{10, 20, 30}));
  EXPECT_TRUE(Lines().empty()) << "a drag is no click, and off the window nothing was sampled";
}

}  // namespace
