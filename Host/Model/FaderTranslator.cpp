/*
 * Converts between levels (decibels or linear gain) and fader positions along the power curve
 * declared in the header.
 */
#include "Host/Model/FaderTranslator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRange = FaderTranslator::kHeadroomDecibels - FaderTranslator::kFloorDecibels;

}  // namespace

double FaderTranslator::DecibelsToPosition(double decibels) {
  if (!(decibels > kFloorDecibels)) {
    return 0.0;
  }
  if (decibels >= kHeadroomDecibels) {
    return 1.0;
  }
  // With kExponent 0.5 the position is the squared fraction of the range: a level halfway between
  // floor and headroom sits at 0.25.
  return std::pow((decibels - kFloorDecibels) / kRange, 1.0 / kExponent);
}

double FaderTranslator::PositionToDecibels(double position) {
  if (!(position > 0.0)) {
    return kFloorDecibels;
  }
  return kFloorDecibels + kRange * std::pow(std::min(position, 1.0), kExponent);
}

double FaderTranslator::GainToPosition(double gain) {
  if (!(gain > 0.0)) {
    return 0.0;
  }
  return DecibelsToPosition(20.0 * std::log10(gain));
}

double FaderTranslator::PositionToGain(double position) {
  // Position 0 gives gain 0 rather than the floor's gain, so the bottom of the travel mutes.
  if (!(position > 0.0)) {
    return 0.0;
  }
  return std::pow(10.0, PositionToDecibels(position) / 20.0);
}
