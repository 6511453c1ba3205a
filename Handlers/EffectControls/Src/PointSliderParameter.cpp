/*
 * Presents one coordinate (X or Y) of a point parameter as a slider row. RefreshSliderParameters
 * gives the slider a range of half a frame extent before the frame to half an extent after it,
 * while the hot-text field keeps the parameter's own minimum, maximum and step. SynchToCurrentTime
 * reads the chosen coordinate at the edit time, caches it with that time and shows it.
 * ToParamValue turns an edited number back into a whole point by writing one coordinate into the
 * point the model currently holds.
 */
#include "Handlers/EffectControls/Src/PointSliderParameter.h"

#include <cmath>
#include <variant>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/ModelTypes.h"
#include "Host/Model/Sequence.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"

PointSliderParameter::PointSliderParameter(const ParameterControlInfo& info, Coordinate coordinate)
    : SliderParameter(info), mCoordinate(coordinate) {}

// Half an extent before the frame, truncated toward zero: an extent of 1920 gives -960, and an odd
// extent of 1081 gives trunc(-540.5) = -540.
int PointSliderParameter::SliderMinimumFor(int extent) {
  return static_cast<int>(std::trunc(-0.5 * extent));
}

// One and a half extents, so 1920 gives 2880. With the minimum, the slider spans twice the frame
// width centred on the frame; an extent of 0 makes both ends 0.
int PointSliderParameter::SliderMaximumFor(int extent) {
  return static_cast<int>(std::trunc(1.5 * extent));
}

// The cached value is stored as float, together with the edit time it was read at. It is then
// shown and the velocity display is brought up to date.
void PointSliderParameter::SynchToCurrentTime() {
  const double value = ReadValue();
  mCachedValue = static_cast<float>(value);
  mCachedTime = GetEditTime();
  ShowValue(value);
  UpdateCurrentVelocity();
}

void PointSliderParameter::RefreshSliderParameters() {
  const ComponentParamRef& param = GetParam();
  if (!param) {
    return;
  }
  // The slider ends follow the sequence frame along this row's coordinate, and the field's limits
  // come from the parameter further down.
  const int extent = GetFrameExtent();
  mSliderMinimum = mHotTextMinimum = SliderMinimumFor(extent);
  mSliderMaximum = mHotTextMaximum = SliderMaximumFor(extent);
  mMinimum = param->GetMinimum();
  mMaximum = param->GetMaximum();
  mValueIncrement = param->GetStep();
  mExponential = param->IsExponential();
  mExponent = param->GetExponent();
  // An exponential parameter steps by 0.1 in place of its own step; the literal is a float widened
  // to double, so the step is not exactly 0.1.
  if (mExponential) {
    mValueIncrement = static_cast<double>(0.1f);
  }
  if (FloatSliderControl* slider = GetSlider()) {
    slider->SetMaxValue(static_cast<float>(mSliderMaximum));
    slider->SetMinValue(static_cast<float>(mSliderMinimum));
    slider->SetExponential(mExponential, mExponent);
  }
  if (HotFloatControl* field = GetHotText()) {
    field->SetMaxValue(mMaximum);
    field->SetMinValue(mMinimum);
    // A zero or negative step leaves the field's increment as it was.
    if (mValueIncrement > 0.0) {
      field->SetValueIncrement(mValueIncrement);
    }
    field->SetAppendedSymbol(param->GetUnits() == ParamUnits::Percent ? "%" : "");
    field->SetDigitsPastDecimal(GetDisplayDigits());
    field->SetExponential(mExponential, mExponent);
  }
  // The range labels show the slider ends, not the parameter's limits.
  SetRangeLabels({static_cast<double>(mSliderMinimum)}, {static_cast<double>(mSliderMaximum)});
}

double PointSliderParameter::ReadValue() const {
  const ParamValue value = GetValueAtEditTime();
  const auto* point = std::get_if<ParamPoint>(&value);
  // A value that is not a point reads as 0.
  if (point == nullptr) {
    return 0.0;
  }
  return mCoordinate == Coordinate::X ? point->x : point->y;
}

ParamValue PointSliderParameter::ToParamValue(double value) const {
  // The other coordinate as the model holds it at the edit time, so a write never moves it.
  const ParamValue current = GetValueAtEditTime();
  ParamPoint point;
  if (const auto* held = std::get_if<ParamPoint>(&current)) {
    point = *held;
  }
  (mCoordinate == Coordinate::X ? point.x : point.y) = value;
  return point;
}

int PointSliderParameter::GetFrameExtent() const {
  // Without a sequence a default-constructed frame size is used, so the extent is whatever that
  // size holds.
  const Sequence::FrameSize size =
      GetSequence() ? GetSequence()->GetFrameSize() : Sequence::FrameSize{};
  return mCoordinate == Coordinate::X ? size.width : size.height;
}
