/*
 * Drives a float slider row from an audio effect's description of one parameter, not from the
 * parameter's own range and units. The constructor fetches the description and the parameter's
 * zero-based index, and it caches the display info that every later method reads.
 * RefreshSliderParameters applies the range, step, curve, digits and unit text to the number field
 * and slider. ReadValue and ToParamValue map between the stored scale and the displayed one when
 * the description asks for it.
 */
#include "Handlers/EffectControls/Src/AudioFloatSliderParameter.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"

namespace {

std::shared_ptr<const AudioFilterParamInfo> RequireAudioInfo(const ComponentRef& component) {
  std::shared_ptr<const AudioFilterParamInfo> info =
      component ? AudioFilterParamInfo::ForComponent(*component) : nullptr;
  if (!info) {
    throw NullInterfaceException("AudioFilterParamInfo");
  }
  return info;
}

// Position of `param` in `component` from 0; "none" when it is not the component's.
std::uint32_t ParamIndexOf(const ComponentRef& component, const ComponentParamRef& param) {
  // GetParamIndex counts from 1 and gives 0 for no match, so subtracting 1 wraps "none" to
  // 0xFFFFFFFF: index 3 becomes 2.
  const std::size_t oneBased = component && param ? component->GetParamIndex(param.get()) : 0;
  return static_cast<std::uint32_t>(oneBased) - 1u;
}

}  // namespace

AudioFloatSliderParameter::AudioFloatSliderParameter(const ParameterControlInfo& info)
    : FloatSliderParameter(info),
      mAudioInfo(RequireAudioInfo(GetComponent())),
      mParamIndex(ParamIndexOf(GetComponent(), GetParam())) {
  // mAudioInfo and mParamIndex are declared before mDisplayInfo, so both are set when the display
  // info is fetched here.
  mAudioInfo->GetParamDisplayInfo(mParamIndex, mDisplayInfo);
}

void AudioFloatSliderParameter::ListenToMessage(const Message& message) {
  if (const auto* changed = message.As<ParamChangedMessage>()) {
    if (changed->param && changed->param == GetParam()) {
      InvalidateCachedValue();
    }
    // This message is handled here in full: FloatSliderParameter's own handling of it is skipped,
    // and ParameterControl is told directly.
    ParameterControl::OnParamChanged(changed->param);
    return;
  }
  FloatSliderParameter::ListenToMessage(message);
}

void AudioFloatSliderParameter::RefreshSliderParameters() {
  if (!GetParam()) {
    return;
  }
  const AudioParamDisplayInfo& display = mDisplayInfo;
  mHotTextMaximumF = mSliderMaximumF = display.maximum;
  mHotTextMinimumF = mSliderMinimumF = display.minimum;
  mMinimum = display.minimum;
  mMaximum = display.maximum;
  mValueIncrement = display.increment;
  // A fader and a frequency range get power curves, and a frequency range also gets 0.1 steps in
  // place of the description's increment; any other mode is linear.
  switch (display.displayMode) {
    case AudioFilterParamInfo::kDisplayModeFader:
      mExponential = true;
      mExponent = kFaderExponent;
      break;
    case AudioFilterParamInfo::kDisplayModeFrequency:
      mExponential = true;
      mExponent = kFrequencyExponent;
      mValueIncrement = 0.1;
      break;
    default:
      mExponential = false;
      mExponent = 1.0;
      break;
  }

  const int digits = GetDisplayDigits();
  const std::string unitText = GetUnitText();
  if (HotFloatControl* field = GetHotText()) {
    // A zero or negative increment leaves the field's current step unchanged.
    if (mValueIncrement > 0.0) {
      field->SetValueIncrement(mValueIncrement);
    }
    field->SetDigitsPastDecimal(digits);
    field->SetMaxValue(display.maximum);
    field->SetMinValue(display.minimum);
    field->SetExponential(mExponential, mExponent);
    // Only a fader gets a text for the minimum; every other mode clears it.
    field->SetMinimumValueString(
        display.displayMode == AudioFilterParamInfo::kDisplayModeFader ? kMinusInfinityText : "");
    if (!unitText.empty()) {
      field->SetHorizontalTextAlignment(0);
    }
    // The effect's unit replaces the one the parameter's units would give.
    field->SetAppendedSymbol(unitText);
  }
  if (FloatSliderControl* slider = GetSlider()) {
    slider->SetMaxValue(display.maximum);
    slider->SetMinValue(display.minimum);
    slider->SetExponential(mExponential, mExponent);
  }
  const bool fader = display.displayMode == AudioFilterParamInfo::kDisplayModeFader;
  SetRangeLabels({display.minimum, digits, fader ? kMinusInfinityText : nullptr},
                 {display.maximum, digits});
  // The cached value is dropped so the next read maps the stored value with the new settings.
  InvalidateCachedValue();
}

int AudioFloatSliderParameter::GetHotTextPaddingWidth() const {
  const std::string unit = GetUnitText();
  // Characters, not bytes: "°" is one.
  const auto length = std::count_if(unit.begin(), unit.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  if (length == 0) {
    return 0;
  }
  return length <= 2 ? 4 : 30;
}

std::string AudioFloatSliderParameter::GetValueText(double value) const {
  if (mDisplayInfo.displayMode == AudioFilterParamInfo::kDisplayModeFader &&
      value <= mDisplayInfo.minimum) {
    return kMinusInfinityText;
  }
  return FloatSliderParameter::GetValueText(value);
}

std::string AudioFloatSliderParameter::GetUnitText() const {
  return mAudioInfo->GetUnitText(mParamIndex);
}

double AudioFloatSliderParameter::ReadValue() const {
  const double stored = FloatSliderParameter::ReadValue();
  // Without a value mapping, the stored value is shown as it is.
  return mDisplayInfo.valueMapping ? mAudioInfo->MapValueToDisplay(mParamIndex, stored) : stored;
}

ParamValue AudioFloatSliderParameter::ToParamValue(double value) const {
  if (!mDisplayInfo.valueMapping) {
    return value;
  }
  // A fader's bottom reads minus infinity and means the lowest the effect knows, whatever
  // rounding the field did on the way.
  if (mDisplayInfo.displayMode == AudioFilterParamInfo::kDisplayModeFader &&
      value <= mDisplayInfo.minimum) {
    // The display-to-value mapping receives minus infinity for any value at or below a fader's
    // minimum.
    value = -std::numeric_limits<double>::infinity();
  }
  return mAudioInfo->MapDisplayToValue(mParamIndex, value);
}

int AudioFloatSliderParameter::GetDisplayDigits() const {
  // A fine display mode always shows three decimals, whatever the parameter's precision.
  if (mDisplayInfo.displayMode == AudioFilterParamInfo::kDisplayModeFine) {
    return 3;
  }
  return FloatSliderParameter::GetDisplayDigits();
}
