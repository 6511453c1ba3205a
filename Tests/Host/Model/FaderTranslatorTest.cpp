/*
 * Checks FaderTranslator's mapping between levels and a fader position from 0 to 1. Levels at or
 * below the floor give 0, levels at or above the headroom give 1, and non-finite input lands on
 * one of the ends. The curve matches the gain rows' slider, which puts unity gain near 0.748. The
 * mapping rises strictly and converts back to within 1e-9 dB.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Host/Model/FaderTranslator.h"

TEST(FaderTranslator, TheFloorAndTheHeadroomAreTheEndsOfTheTravel) {
  EXPECT_DOUBLE_EQ(FaderTranslator::DecibelsToPosition(FaderTranslator::kFloorDecibels), 0.0);
  EXPECT_DOUBLE_EQ(FaderTranslator::DecibelsToPosition(-100.0), 0.0);
  EXPECT_DOUBLE_EQ(FaderTranslator::DecibelsToPosition(FaderTranslator::kHeadroomDecibels), 1.0);
  EXPECT_DOUBLE_EQ(FaderTranslator::DecibelsToPosition(40.0), 1.0);
  EXPECT_DOUBLE_EQ(FaderTranslator::GainToPosition(0.0), 0.0);
  // Zero gain, which is minus infinity decibels, and negative gain both sit at the bottom of the
  // travel.
  EXPECT_DOUBLE_EQ(FaderTranslator::GainToPosition(-1.0), 0.0);
}

TEST(FaderTranslator, UnityGainSitsAtAboutThreeQuartersLikeTheRowsSlider) {
  // The gain rows' slider shows floor + range * p^0.5 at position p.
  const double range = FaderTranslator::kHeadroomDecibels - FaderTranslator::kFloorDecibels;
  const double p = FaderTranslator::GainToPosition(1.0);
  // Feeding p back through the slider's formula must give 0 dB, the level of unity gain.
  EXPECT_NEAR(FaderTranslator::kFloorDecibels + range * std::pow(p, FaderTranslator::kExponent),
              0.0, 1e-9);
  EXPECT_NEAR(p, 0.748, 0.001);
}

TEST(FaderTranslator, NonFiniteInputGivesTheEndsNotGarbage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_DOUBLE_EQ(FaderTranslator::DecibelsToPosition(nan), 0.0);
  EXPECT_DOUBLE_EQ(FaderTranslator::GainToPosition(nan), 0.0);
  EXPECT_DOUBLE_EQ(FaderTranslator::PositionToDecibels(nan), FaderTranslator::kFloorDecibels);
  EXPECT_DOUBLE_EQ(FaderTranslator::PositionToGain(nan), 0.0);
  // Infinite gain is placed at the top of the travel.
  EXPECT_DOUBLE_EQ(FaderTranslator::GainToPosition(std::numeric_limits<double>::infinity()), 1.0);
}

TEST(FaderTranslator, PositionsAndLevelsRoundTripAndRiseTogether) {
  double previous = -1.0;
  // Steps of 7.5 dB from -90 to 15 give 15 levels, and each position must be strictly above the
  // previous one.
  for (double dB = -90.0; dB <= 15.0; dB += 7.5) {
    const double position = FaderTranslator::DecibelsToPosition(dB);
    EXPECT_GT(position, previous);
    previous = position;
    EXPECT_NEAR(FaderTranslator::PositionToDecibels(position), dB, 1e-9);
  }
  // A gain of 0.5 must survive the trip to a position and back to within 1e-12.
  EXPECT_NEAR(FaderTranslator::PositionToGain(FaderTranslator::GainToPosition(0.5)), 0.5, 1e-12);
}
