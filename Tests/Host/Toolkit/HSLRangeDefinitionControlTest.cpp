/*
 * Tests a range control with four handles on a 0..360 scale: start softness, start threshold, end
 * threshold, and an end softness whose handle sits at the maximum minus its value. Each test sets
 * values, or drags, clicks and presses keys on a control laid out one pixel per degree. It then
 * reads the four values back as text and checks the quick messages recorded from the control's
 * station. The fixture sets 30 60 180 150 before every test, so the handles start at 30, 60, 180
 * and 210.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Toolkit/HSLRangeDefinitionControl.h"
#include "Tests/Host/Toolkit/ControlTestSupport.h"

namespace {

class HSLRangeDefinitionControlTest : public ControlTest {
 protected:
  HSLRangeDefinitionControlTest() {
    // 361 pixels for 0..360: one pixel per degree.
    range = Add(
        std::make_shared<HSLRangeDefinitionControl>(Rect::FromSize(10, 10, 361, 33), 0.0, 360.0));
    range->SetValues({30.0, 60.0, 180.0, 150.0});
    recorder.ListenTo(range->GetStation());
  }
  static Point Handle(double degrees) {
    // A point below the bar on the handles' row; a value in degrees maps to an x offset from the
    // control's left edge at 10.
    return {10 + static_cast<int>(degrees), 10 + HSLRangeDefinitionControl::kBarHeight + 4};
  }
  std::string Values() const {
    const HSLRangeDefinitionValues v = range->GetValues();
    return Format("%g %g %g %g", v.startSoftness, v.startThreshold, v.endThreshold, v.endSoftness);
  }
  std::shared_ptr<HSLRangeDefinitionControl> range;
  MessageRecorder recorder;
};

TEST_F(HSLRangeDefinitionControlTest, SettingPutsTheHandlesInOrder) {
  range->SetValues({100.0, 50.0, 20.0, 400.0});
  // Each threshold is raised to the value before it, and the end softness is capped at 360 - 100 =
  // 260; setting sends no message.
  EXPECT_EQ(Values(), "100 100 100 260");
  EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(HSLRangeDefinitionControlTest, AHandleStopsAtItsNeighbours) {
  Drag(Handle(60.0), Handle(300.0));
  EXPECT_EQ(Values(), "30 180 180 150");
  EXPECT_EQ(recorder.lines.back(), "HSLRangeDefinitionControlStartThresholdChangedQuickMessage");
  Drag(Handle(210.0), Handle(100.0));  // the end softness handle sits at 360 - 150
  EXPECT_EQ(Values(), "30 180 180 180");
}

TEST_F(HSLRangeDefinitionControlTest, TheBarBetweenTheThresholdsMovesBothWithinTheSoftness) {
  // The bar moves 100 degrees, but the end threshold can only reach the end softness handle at
  // 210, so both thresholds move by 30.
  Drag({10 + 100, 15}, {10 + 200, 15});
  EXPECT_EQ(Values(), "30 90 210 150");
  EXPECT_EQ(recorder.lines.back(), "HSLRangeDefinitionControlStartEndThresholdChangedQuickMessage");
}

TEST_F(HSLRangeDefinitionControlTest, WithAltAThresholdTakesItsSoftnessAlongUpToTheNextHandle) {
  Drag(Handle(60.0), Handle(300.0), 4, kKeyModifierAlt);
  EXPECT_EQ(Values(), "150 180 180 150") << "stopped where the start threshold meets the end one";
  EXPECT_EQ(recorder.lines.back(),
            "HSLRangeDefinitionControlStartSoftnessAndThresholdChangedQuickMessage");
  // When both thresholds share a pixel, the drag takes the start threshold.
  Drag(Handle(180.0), Handle(170.0), 4, kKeyModifierAlt);  // both thresholds sit at 180
  EXPECT_EQ(recorder.lines.back(),
            "HSLRangeDefinitionControlStartSoftnessAndThresholdChangedQuickMessage");
  range->SetValues({30.0, 60.0, 180.0, 150.0});
  Drag(Handle(210.0), Handle(400.0), 4, kKeyModifierAlt);
  EXPECT_EQ(Values(), "30 60 330 0") << "the end pair stops at the maximum";
  EXPECT_EQ(recorder.lines.back(),
            "HSLRangeDefinitionControlEndSoftnessAndThresholdChangedQuickMessage");
}

TEST_F(HSLRangeDefinitionControlTest, WithAltTheBarMovesAllFourHandlesWithinTheScale) {
  // The drag of 30 degrees to the left takes the start softness from 30 to 0, and the end softness
  // handle from 210 to 180.
  Drag({10 + 100, 15}, {10 + 70, 15}, 4, kKeyModifierAlt);
  EXPECT_EQ(Values(), "0 30 150 180") << "stopped by the start softness at the minimum";
  EXPECT_EQ(recorder.lines.back(), "HSLRangeDefinitionControlAllChangedQuickMessage");
}

TEST_F(HSLRangeDefinitionControlTest, KeysMoveTheLastPressedHandleWithinItsNeighbours) {
  Click(Handle(60.0));
  Key(KeyCode::kRight, kKeyModifierShift);
  Key(KeyCode::kLeft);
  // One shifted press to the right and one plain press to the left leave the threshold at 69.
  EXPECT_EQ(Values(), "30 69 180 150");
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                "HSLRangeDefinitionControlStartThresholdChangedQuickMessage",
                                "HSLRangeDefinitionControlStartThresholdChangedQuickMessage"}));
  Click(Handle(30.0));
  for (int i = 0; i < 5; ++i) {
    Key(KeyCode::kRight, kKeyModifierShift);
  }
  EXPECT_EQ(Values(), "69 69 180 150") << "the start softness stops at the start threshold";
}

}  // namespace
