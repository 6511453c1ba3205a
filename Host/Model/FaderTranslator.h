#pragma once

#include "Host/Model/AudioFilterParamInfo.h"

// The fader scale of audio gains, shared by the gain rows' number field and slider and by the
// gain graphs of the keyframe area, so a level sits at the same fraction of the travel on both.
//
// A level in decibels maps to a position in [0, 1]: the floor (kFloorDecibels) and anything
// below it at 0, the headroom (kHeadroomDecibels) at 1, and in between
// position = ((dB - floor) / (headroom - floor))^(1 / kExponent), which puts 0 dB at about three
// quarters of the travel and gives fine steps near the top. Pure functions; any thread.
class FaderTranslator {
 public:
  // The exponent of the travel: a control at position p shows floor + range * p^kExponent.
  static constexpr double kExponent = 0.5;
  static constexpr double kFloorDecibels = AudioFilterParamInfo::kGainFloorDecibels;
  static constexpr double kHeadroomDecibels = AudioFilterParamInfo::kGainHeadroomDecibels;

  // Non-finite or below-floor levels give 0; levels above the headroom give 1.
  static double DecibelsToPosition(double decibels);
  // The inverse over [0, 1]; positions outside are limited to it (NaN gives the floor).
  static double PositionToDecibels(double position);
  // A linear gain (1.0 leaves the level as it is) on the fader: 0 and below at the bottom.
  static double GainToPosition(double gain);
  static double PositionToGain(double position);
};
