/*
 * A slider parameter row for float values that can show its value as a text label instead of
 * through the base class's value display. SynchToCurrentTime reads the value at the edit time and
 * caches it with that time. In text mode it writes the formatted value and units into the label
 * and moves the slider if needed; otherwise it calls ShowValue. The label is created and destroyed
 * together with the base controls, and its visibility follows both the row's shown state and the
 * text mode.
 */
#include "Host/Rows/FloatSliderParameter.h"

#include <algorithm>

#include "Host/Model/ComponentParam.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/Static.h"

FloatSliderParameter::FloatSliderParameter(const ParameterControlInfo& info)
    : SliderParameter(info) {}

void FloatSliderParameter::PositionSelf(int top, int depth, int width) {
  SliderParameter::PositionSelf(top, depth, width);
  if (HasMadeControls() && mValueLabel) {
    // The label starts 10 px right of the controls column. Its width is clamped to 0 on narrow
    // rows: for example, width 100 with left 110 gives 0, not -14.
    const int left = GetControlsLeft() + 10;
    PlaceView(*mValueLabel,
              Rect::FromSize(left, top + 2, std::max(width - left - 4, 0), kHotTextHeight));
  }
}

void FloatSliderParameter::SynchToCurrentTime() {
  const double value = ReadValue();
  // The value and time are cached before the display is touched, so they always match the last
  // read.
  mCachedValue = static_cast<float>(value);
  mCachedTime = GetEditTime();
  if (mShowValueAsText) {
    if (mValueLabel) {
      mValueLabel->SetText(GetValueText(value) + GetSuffixText());
    }
    // The slider is set only when its value differs, which avoids a redundant update when the
    // value has not changed.
    if (GetSlider() && GetSlider()->GetValue() != static_cast<float>(value)) {
      GetSlider()->SetValue(static_cast<float>(value));
    }
  } else {
    ShowValue(value);
  }
  // Velocity is refreshed on every sync, in both modes.
  UpdateCurrentVelocity();
}

void FloatSliderParameter::RefreshSliderParameters() {
  SliderParameter::RefreshSliderParameters();
  if (const ComponentParamRef& param = GetParam()) {
    // The model's double ranges are narrowed to floats after the base class has refreshed its own
    // ranges.
    mHotTextMinimumF = static_cast<float>(param->GetMinimum());
    mHotTextMaximumF = static_cast<float>(param->GetMaximum());
    mSliderMinimumF = static_cast<float>(param->GetSliderMinimum());
    mSliderMaximumF = static_cast<float>(param->GetSliderMaximum());
  }
}

void FloatSliderParameter::SetShowValueAsText(bool showAsText) {
  if (mShowValueAsText == showAsText) {
    return;
  }
  mShowValueAsText = showAsText;
  // A row on screen re-applies visibility so the label appears or disappears for the new mode. A
  // hidden row picks this up when it is next shown.
  if (IsShown()) {
    ShowControls(true);
  }
  SynchToCurrentTime();
}

std::string FloatSliderParameter::GetValueText(double value) const {
  return FormatNumber(value, GetDisplayDigits());
}

std::string FloatSliderParameter::GetSuffixText() const {
  return GetUnitsSymbol();
}

int FloatSliderParameter::GetDisplayDigits() const {
  // The precision is clamped to 0 through 10 digits, and 2 is used when there is no parameter.
  return GetParam() ? std::clamp(GetParam()->GetPrecision(), 0, 10) : 2;
}

void FloatSliderParameter::CreateControlsSelf() {
  SliderParameter::CreateControlsSelf();
  mValueLabel = AdoptControl(std::make_shared<Static>(Rect{}));
}

void FloatSliderParameter::DestroyControlsSelf() {
  // Teardown runs in the reverse order of CreateControlsSelf: the label goes before the base
  // controls.
  DestroyControl(mValueLabel);
  SliderParameter::DestroyControlsSelf();
}

void FloatSliderParameter::ShowControls(bool show) {
  SliderParameter::ShowControls(show);
  if (mValueLabel) {
    // The label is visible only when the row is shown and text mode is on.
    mValueLabel->SetVisible(show && mShowValueAsText);
  }
}

void FloatSliderParameter::UpdateControlsEnabled(bool enabled) {
  SliderParameter::UpdateControlsEnabled(enabled);
  if (mValueLabel) {
    mValueLabel->SetEnabled(enabled);
  }
}
