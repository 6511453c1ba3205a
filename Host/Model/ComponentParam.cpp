/*
 * Holds one effect parameter: a fixed description (type, hard and slider ranges, precision, units,
 * menu entries and similar) and a live State made of a constant value plus an optional keyframe
 * curve. The description is built with chained setters, and each of them returns a reference to
 * the same parameter. Every value that enters through SetRange or SetValueAt passes Coerce first,
 * which clamps it, converts it to the parameter's value kind or rejects it. Visibility,
 * enablement, read-only state and State changes go through NotifyChanged, which broadcasts a
 * message and then tells the owning component and its chain. The builder setters send no
 * notification at all.
 */
#include "Host/Model/ComponentParam.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ModelMessages.h"

namespace {

// Types that hold no animatable value (group markers, buttons, info and text lines, track menus,
// spreadsheets) start unable to vary over time; SetCanVaryOverTime can still change that
// afterwards.
bool VariesByDefault(ParamType type) {
  switch (type) {
    case ParamType::GroupBegin:
    case ParamType::GroupEnd:
    case ParamType::Button:
    case ParamType::Info:
    case ParamType::TrackMenu:
    case ParamType::Text:
    case ParamType::Spreadsheet:
      return false;
    default:
      return true;
  }
}

}  // namespace

// The new parameter starts with its value at the default and every other setting at its initial
// value.
ComponentParamRef ComponentParam::Create(std::string name, ParamType type,
                                         ParamValue defaultValue) {
  return ComponentParamRef(new ComponentParam(std::move(name), type, std::move(defaultValue)));
}

// Audio gain starts on only for the AudioGain type with a numeric default; for any other type it
// stays off until SetAudioGain(true) succeeds.
ComponentParam::ComponentParam(std::string name, ParamType type, ParamValue defaultValue)
    : ModelObject("ComponentParam"),
      mName(std::move(name)),
      mType(type),
      mDefault(std::move(defaultValue)),
      mCanVary(VariesByDefault(type)),
      mAudioGain(type == ParamType::AudioGain && KindOf(mDefault) == ParamValueKind::Double) {
  // The live value starts as the default, so GetValueAt returns the default until something sets a
  // value.
  mState.value = mDefault;
}

ComponentParam::~ComponentParam() = default;

// Copies every setting and the full State, keyframes included, but not the owning component;
// fields are assigned directly, so building the copy sends no change notification.
ComponentParamRef ComponentParam::Clone() const {
  ComponentParamRef copy(new ComponentParam(mName, mType, mDefault));
  copy->mGroupKind = mGroupKind;
  copy->mMinimum = mMinimum;
  copy->mMaximum = mMaximum;
  copy->mSliderMinimum = mSliderMinimum;
  copy->mSliderMaximum = mSliderMaximum;
  copy->mSliderRangeSet = mSliderRangeSet;
  copy->mPrecision = mPrecision;
  copy->mExponent = mExponent;
  copy->mUnits = mUnits;
  copy->mStep = mStep;
  copy->mMenuEntries = mMenuEntries;
  copy->mDisablesWhenOn = mDisablesWhenOn;
  copy->mCanVary = mCanVary;
  copy->mTimebase = mTimebase;
  copy->mCheckboxName = mCheckboxName;
  copy->mAudioGain = mAudioGain;
  copy->mVisible = mVisible;
  copy->mEnabled = mEnabled;
  copy->mReadOnly = mReadOnly;
  copy->mState = mState;
  return copy;
}

// Maps the value kind to its numeric code; 0 only if the kind matches none of the listed cases.
int ComponentParam::GetValueKindCode() const {
  switch (GetValueKind()) {
    case ParamValueKind::Double:
      return kValueKindDouble;
    case ParamValueKind::Point:
      return kValueKindPoint;
    case ParamValueKind::Color:
      return kValueKindColor;
    case ParamValueKind::Bool:
      return kValueKindBool;
    case ParamValueKind::Choice:
      return kValueKindChoice;
    case ParamValueKind::String:
      return kValueKindString;
    case ParamValueKind::Blob:
      return kValueKindBinary;
  }
  return 0;
}

// Ignored when either bound is not finite or minimum exceeds maximum. The slider range follows the
// hard range until SetSliderRange has been called once. The default and the constant value are
// then pulled into the new range: a default of 150 with SetRange(0, 100) becomes 100, while a
// value Coerce rejects stays as it was.
ComponentParamRef ComponentParam::SetRange(double minimum, double maximum) {
  if (std::isfinite(minimum) && std::isfinite(maximum) && minimum <= maximum) {
    mMinimum = minimum;
    mMaximum = maximum;
    if (!mSliderRangeSet) {
      mSliderMinimum = minimum;
      mSliderMaximum = maximum;
    }
    // Coerce reads the members, so it already uses the bounds set just above.
    if (auto limited = Coerce(mDefault)) {
      mDefault = *limited;
    }
    if (auto limited = Coerce(mState.value)) {
      mState.value = *limited;
    }
  }
  return ComponentParamRef(this);
}

// Once this is set, a later SetRange no longer moves the slider bounds; the slider range is not
// checked against the hard range.
ComponentParamRef ComponentParam::SetSliderRange(double minimum, double maximum) {
  if (std::isfinite(minimum) && std::isfinite(maximum) && minimum <= maximum) {
    mSliderMinimum = minimum;
    mSliderMaximum = maximum;
    mSliderRangeSet = true;
  }
  return ComponentParamRef(this);
}

// Digits outside 0 to 10 are clamped: 12 gives 10, -3 gives 0.
ComponentParamRef ComponentParam::SetPrecision(int digits) {
  mPrecision = std::clamp(digits, 0, 10);
  return ComponentParamRef(this);
}

// A zero, negative or non-finite exponent leaves the previous one in place.
ComponentParamRef ComponentParam::SetExponent(double exponent) {
  if (std::isfinite(exponent) && exponent > 0.0) {
    mExponent = exponent;
  }
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetUnits(ParamUnits units) {
  mUnits = units;
  return ComponentParamRef(this);
}

// A zero, negative or non-finite step leaves the previous one in place.
ComponentParamRef ComponentParam::SetStep(double step) {
  if (std::isfinite(step) && step > 0.0) {
    mStep = step;
  }
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetGroupKind(GroupKind kind) {
  mGroupKind = kind;
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetMenuEntries(std::vector<std::string> entries) {
  mMenuEntries = std::move(entries);
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetDisablesWhenOn(std::vector<std::string> names) {
  mDisablesWhenOn = std::move(names);
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetCanVaryOverTime(bool can) {
  mCanVary = can;
  return ComponentParamRef(this);
}

// Invalid timebases and audio rates leave the previous timebase.
ComponentParamRef ComponentParam::SetParameterTimebase(FrameRate timebase) {
  if (timebase.IsValid() && !timebase.IsAudio()) {
    mTimebase = timebase;
  }
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetCheckboxDisplayName(std::string name) {
  mCheckboxName = std::move(name);
  return ComponentParamRef(this);
}

ComponentParamRef ComponentParam::SetAudioGain(bool gain) {
  // Turning gain off always succeeds; turning it on needs a numeric value kind, and a failed check
  // leaves the flag unchanged.
  if (!gain || HOST_VERIFY(GetValueKind() == ParamValueKind::Double, "A gain must be a number")) {
    mAudioGain = gain;
  }
  return ComponentParamRef(this);
}

// Each of these three setters notifies only on a real change, so setting the current value again
// sends nothing.
void ComponentParam::SetVisible(bool visible) {
  if (visible != mVisible) {
    mVisible = visible;
    NotifyChanged();
  }
}

void ComponentParam::SetEnabled(bool enabled) {
  if (enabled != mEnabled) {
    mEnabled = enabled;
    NotifyChanged();
  }
}

void ComponentParam::SetReadOnly(bool readOnly) {
  if (readOnly != mReadOnly) {
    mReadOnly = readOnly;
    NotifyChanged();
  }
}

// Keyframes take over only when the state is time varying, the curve is not empty and it yields a
// value at clipTime; otherwise the constant value is returned, so a time-varying state with an
// empty curve reads its constant.
ParamValue ComponentParam::GetValueAt(TickTime clipTime) const {
  if (mState.timeVarying && !mState.keyframes.IsEmpty()) {
    if (auto value = mState.keyframes.ValueAt(clipTime)) {
      return *value;
    }
  }
  return mState.value;
}

// Empty when the value at clipTime has no scalar form as AsScalar defines it.
std::optional<double> ComponentParam::GetScalarAt(TickTime clipTime) const {
  return AsScalar(GetValueAt(clipTime));
}

// Times come back in the order FindInRange gives its indices.
std::vector<TickTime> ComponentParam::GetKeyframeTimes(TickTime first, TickTime last) const {
  std::vector<TickTime> times;
  for (std::size_t index : mState.keyframes.FindInRange(first, last)) {
    times.push_back(mState.keyframes.At(index).time);
  }
  return times;
}

std::optional<TickTime> ComponentParam::NextKeyframeTime(TickTime clipTime) const {
  return mState.keyframes.NextKeyframeTime(clipTime);
}

std::optional<TickTime> ComponentParam::PreviousKeyframeTime(TickTime clipTime) const {
  return mState.keyframes.PreviousKeyframeTime(clipTime);
}

// Non-finite input is rejected first. The one range limits numbers and both axes of a point alike.
// A Double on a Slider type is rounded after clamping: with range 0 to 100, 42.6 gives 43 and 130
// gives 100.
std::optional<ParamValue> ComponentParam::Coerce(const ParamValue& value) const {
  if (!IsFinite(value)) {
    return std::nullopt;
  }
  auto limit = [this](double v) { return std::clamp(v, mMinimum, mMaximum); };
  switch (GetValueKind()) {
    case ParamValueKind::Double: {
      const auto* number = std::get_if<double>(&value);
      if (!number) {
        return std::nullopt;
      }
      const double limited = limit(*number);
      return mType == ParamType::Slider ? std::round(limited) : limited;
    }
    case ParamValueKind::Point: {
      const auto* point = std::get_if<ParamPoint>(&value);
      if (!point) {
        return std::nullopt;
      }
      return ParamPoint{limit(point->x), limit(point->y)};
    }
    // A number stands for a bool: 0 is false, anything else is true.
    case ParamValueKind::Bool:
      if (const auto* number = std::get_if<double>(&value)) {
        return *number != 0.0;
      }
      if (!std::holds_alternative<bool>(value)) {
        return std::nullopt;
      }
      return value;
    case ParamValueKind::Choice: {
      // Numbers round to the nearest index, and clamping to plus or minus a billion first keeps
      // lround inside int32: 2.4 gives choice 2. An index below 0, or past the menu when entries
      // exist, is rejected; with no entries (a track menu) any non-negative index passes.
      std::int32_t index = 0;
      if (const auto* number = std::get_if<double>(&value)) {
        index = static_cast<std::int32_t>(std::lround(std::clamp(*number, -1.0e9, 1.0e9)));
      } else if (const auto* choice = std::get_if<ParamChoice>(&value)) {
        index = choice->index;
      } else {
        return std::nullopt;
      }
      if (index < 0 || (!mMenuEntries.empty() && index >= static_cast<int>(mMenuEntries.size()))) {
        return std::nullopt;
      }
      return ParamChoice{index};
    }
    // These kinds get no conversion: the value passes unchanged only when it already has the
    // parameter's kind.
    case ParamValueKind::Color:
    case ParamValueKind::String:
    case ParamValueKind::Blob:
      if (KindOf(value) != GetValueKind()) {
        return std::nullopt;
      }
      return value;
  }
  return std::nullopt;
}

// Replaces the whole state at once; an equal state sends no notification.
void ComponentParam::ApplyState(State state) {
  if (state == mState) {
    return;
  }
  mState = std::move(state);
  NotifyChanged();
}

// Returns true both when the value changed and when it already matched; false when Coerce or the
// curve rejects it. A constant state changes its value, while a time-varying one changes the
// keyframe at clipTime or adds a linear keyframe there.
bool ComponentParam::SetValueAt(TickTime clipTime, const ParamValue& value) {
  const std::optional<ParamValue> accepted = Coerce(value);
  if (!accepted) {
    return false;
  }
  // In place: a drag sets many values in a row, and copying the curve for each would make every
  // step cost as much as the parameter has keyframes.
  KeyframeCurve& keyframes = mState.keyframes;
  if (!mState.timeVarying) {
    if (mState.value == *accepted) {
      return true;
    }
    mState.value = *accepted;
  } else if (auto index = keyframes.FindAt(clipTime)) {
    if (keyframes.At(*index).value == *accepted) {
      return true;
    }
    if (keyframes.SetValue(*index, *accepted) != CurveStatus::Ok) {
      return false;
    }
  } else {
    Keyframe keyframe;
    keyframe.time = clipTime;
    keyframe.value = *accepted;
    keyframe.interpolation = TemporalInterpolation::Linear;
    if (keyframes.Add(keyframe) != CurveStatus::Ok) {
      return false;
    }
  }
  NotifyChanged();
  return true;
}

// Only the value is set; every other field keeps State's defaults.
ComponentParam::State ComponentParam::MakeConstantState(ParamValue value) const {
  State state;
  state.value = std::move(value);
  return state;
}

Project* ComponentParam::GetProject() const {
  return mComponent ? mComponent->GetProject() : nullptr;
}

// Order: listeners on the station hear first, then the component may follow the change, then the
// chain learns its values changed; a parameter with no component only broadcasts.
void ComponentParam::NotifyChanged() {
  BroadcastMessage(GetStationHandle(),
                   ParamChangedMessage(ComponentRef(mComponent), ComponentParamRef(this)));
  if (mComponent) {
    mComponent->FollowParamChange(*this);
    if (ComponentChain* chain = mComponent->GetChain()) {
      chain->NotifyValuesChanged();
    }
  }
}

// Reads the value at time zero. A narrow string counts its semicolons, and a wide blob counts code
// units equal to ';': TextBlob("Smoothness;Settings;") gives 2. Other value kinds give 0.
std::size_t ComponentParam::CountGroupEntries() const {
  const ParamValue value = GetValueAt(kTime_Zero);
  if (const auto* text = std::get_if<std::string>(&value)) {
    return static_cast<std::size_t>(std::count(text->begin(), text->end(), ';'));
  }
  if (const auto* blob = std::get_if<ParamBlob>(&value)) {
    // A trailing odd byte is no code unit.
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < blob->bytes.size(); i += 2) {
      count += blob->bytes[i] == ';' && blob->bytes[i + 1] == 0 ? 1 : 0;
    }
    return count;
  }
  return 0;
}
