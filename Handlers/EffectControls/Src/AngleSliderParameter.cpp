/*
 * Edits an angle parameter whose value may span many turns, by splitting it into a whole-turn
 * count and a rest in (-180, 180]. The base slider and number field only ever see the rest,
 * through ReadValue and ToParamValue, while an extra turns field and a dial show the count and the
 * full angle. mTurns is the state they share: SynchToCurrentTime recomputes it from the model
 * unless a gesture is open. Each edit path (dial, turns field, slider) goes through WriteAngle,
 * which writes to the model and then calls SynchToCurrentTime.
 */
#include "Handlers/EffectControls/Src/AngleSliderParameter.h"

#include <algorithm>
#include <cmath>

#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Rows/ParameterCache.h"
#include "Host/Toolkit/AngleControl.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

constexpr double kHalfTurn = 180.0;
constexpr double kTurn = 360.0;

}  // namespace

AngleSliderParameter::AngleSliderParameter(const ParameterControlInfo& info)
    : SliderParameter(info) {}

// Picks the turn count so the rest lands in (-180, 180]: 190 gives turns 1 and rest -170, 180
// gives 0 and 180, and -180 gives -1 and 180. A NaN or infinite angle gives a default Turns rather
// than a NaN count.
AngleSliderParameter::Turns AngleSliderParameter::SplitTurns(double angle) {
  if (!std::isfinite(angle)) {
    return {};
  }
  const double turns = std::ceil((angle - kHalfTurn) / kTurn);
  return {turns, angle - turns * kTurn};
}

// The step comes from the parameter's own range, not the fixed ±180 the row shows: a 0..360 range
// gives a hundredth of 3.6 and a step of 1.0, and a 0..5 range gives 0.05 and a step of 0.1.
double AngleSliderParameter::ComputeValueIncrement(const ComponentParam& param,
                                                   std::string_view matchName,
                                                   std::size_t paramIndex) {
  if (param.IsExponential()) {
    return static_cast<double>(0.1f);
  }
  const double hundredth = (param.GetMaximum() - param.GetMinimum()) / 100.0;
  // The third parameter of the kWriteOnMatchName effect gets 0.01 steps when its range is 1 or
  // less.
  if (matchName == kWriteOnMatchName && paramIndex == 2 && hundredth <= 0.01) {
    return 0.01;
  }
  return hundredth > 0.1 ? 1.0 : 0.1;
}

void AngleSliderParameter::ListenToMessage(const Message& message) {
  // The dial reports the full angle, turns included, so the count is taken from it before writing.
  if (const auto* turning = message.As<AngleControlChangingMessage>()) {
    mTurns = SplitTurns(turning->degrees).turns;
    WriteAngle(RoundToPrecision(turning->degrees), false);
  } else if (const auto* turned = message.As<AngleControlChangedMessage>()) {
    mTurns = SplitTurns(turned->degrees).turns;
    WriteAngle(RoundToPrecision(turned->degrees), true);
  } else {
    SliderParameter::ListenToMessage(message);
  }
}

void AngleSliderParameter::PositionSelf(int top, int depth, int width) {
  SliderParameter::PositionSelf(top, depth, width);
  // The turns field sits right of the number field, and the dial sits right of the turns field.
  const int fieldsRight = GetControlsLeft() + 10 + kHotTextWidth + 4;
  if (mTurnsField) {
    PlaceView(*mTurnsField, Rect::FromSize(fieldsRight, top + 2, kTurnsFieldWidth, kHotTextHeight));
  }
  if (mDial) {
    PlaceView(*mDial,
              Rect::FromSize(fieldsRight + kTurnsFieldWidth + 6, top + 1, kDialSize, kDialSize));
  }
}

void AngleSliderParameter::SynchToCurrentTime() {
  const double angle = GetParam() ? ReadAngle(*GetParam()) : 0.0;
  // An open gesture keeps the turns it began with; the rest may then pass +-180.
  if (!IsEditOpen()) {
    mTurns = SplitTurns(angle).turns;
  }
  // The cached full angle is what the turns field keeps the rest from when it changes the count.
  mCachedValue = angle;
  mCachedTime = GetEditTime();
  // The slider and number field show only the part inside the current turn.
  ShowValue(angle - mTurns * kTurn);
  ShowTurnsAndDial(angle);
  UpdateCurrentVelocity();
}

void AngleSliderParameter::RefreshSliderParameters() {
  const ComponentParamRef& param = GetParam();
  if (!param) {
    return;
  }
  // The row always spans one turn, whatever range the parameter declares.
  mHotTextMinimum = mSliderMinimum = -180;
  mHotTextMaximum = mSliderMaximum = 180;
  mMinimum = -kHalfTurn;
  mMaximum = kHalfTurn;
  const Component* component = param->GetComponent();
  mValueIncrement = ComputeValueIncrement(
      *param, component ? std::string_view(component->GetMatchName()) : std::string_view(),
      component ? component->GetParamIndex(param.get()) : 0);
  mExponential = param->IsExponential();
  mExponent = param->GetExponent();
  if (FloatSliderControl* slider = GetSlider()) {
    slider->SetMaxValue(static_cast<float>(kHalfTurn));
    slider->SetMinValue(static_cast<float>(-kHalfTurn));
    slider->SetExponential(mExponential, mExponent);
  }
  if (HotFloatControl* field = GetHotText()) {
    // A percent parameter gets "%", and any other parameter gets the other symbol.
    field->SetAppendedSymbol(param->GetUnits() == ParamUnits::Percent ? "%" : "\xC2\xB0");
    field->SetValueIncrement(mValueIncrement);
    field->SetDigitsPastDecimal(GetDisplayDigits());
    field->SetMaxValue(kHalfTurn);
    field->SetMinValue(-kHalfTurn);
    field->SetExponential(mExponential, mExponent);
  }
  SetRangeLabels({-kHalfTurn}, {kHalfTurn});
}

void AngleSliderParameter::SynchToFeedback(const ComponentParamRef& param) {
  if (!param) {
    return;
  }
  // Shown, not bound: the next SynchToCurrentTime shows the row's own parameter again.
  const double angle = ReadAngle(*param);
  const Turns split = SplitTurns(angle);
  // mTurns is left alone, so a later edit of the row still uses the row's own turn count.
  ShowValue(split.degrees);
  // A control the user is editing or dragging is not overwritten.
  if (mTurnsField && !mTurnsField->IsEditing()) {
    mTurnsField->SetValue(split.turns);
  }
  if (mDial && !mDial->IsDragging()) {
    mDial->SetValue(angle);
  }
}

void AngleSliderParameter::OnHotFloatControlChanging(float value, std::int32_t cookie) {
  if (cookie != kTurnsFieldCookie) {
    SliderParameter::OnHotFloatControlChanging(value, cookie);
    return;
  }
  // Only the count changes and the rest inside the turn is kept: with a cached 370 and mTurns 1
  // the rest is 10, so typing 2 writes 730.
  const double rest = mCachedValue - mTurns * kTurn;
  mTurns = std::round(value);
  WriteAngle(mTurns * kTurn + rest, false);
}

void AngleSliderParameter::OnHotFloatControlChanged(float value, std::int32_t cookie) {
  if (cookie != kTurnsFieldCookie) {
    SliderParameter::OnHotFloatControlChanged(value, cookie);
    return;
  }
  const double rest = mCachedValue - mTurns * kTurn;
  mTurns = std::round(value);
  WriteAngle(mTurns * kTurn + rest, true);
}

// The base is always told to write to the model, whatever the slider passed.
void AngleSliderParameter::OnSliderValueChanging(float value, bool /*toModel*/) {
  SliderParameter::OnSliderValueChanging(value, true);
}

void AngleSliderParameter::OnSliderValueChanged(float value, bool /*toModel*/) {
  SliderParameter::OnSliderValueChanged(value, true);
}

void AngleSliderParameter::CreateControlsSelf() {
  SliderParameter::CreateControlsSelf();
  ViewBase* parent = GetParentView();
  // Without a parent view the turns field and dial are not made, and every later use checks them
  // for null.
  if (parent == nullptr) {
    return;
  }
  // The field comes from the parameter cache and goes back to it in DestroyControlsSelf.
  mTurnsField = GetParameterCache().CreateHotFloat(*parent, this);
  // The cookie lets OnHotFloatControlChanging and OnHotFloatControlChanged tell this field from
  // the base's number field.
  mTurnsField->SetOwnerCookie(kTurnsFieldCookie);
  mTurnsField->SetMinValue(-kTurnsLimit);
  mTurnsField->SetMaxValue(kTurnsLimit);
  mTurnsField->SetDigitsPastDecimal(0);
  mTurnsField->SetValueIncrement(1.0);
  mTurnsField->SetAppendedSymbol("x");
  AddListener(mTurnsField->GetStation(), *this);
  mDial = AdoptControl(std::make_shared<AngleControl>(Rect::FromSize(0, -24, kDialSize, kDialSize),
                                                      kDialCookie, 0.0, this));
  if (mDial) {
    AddListener(mDial->GetStation(), *this);
  }
}

void AngleSliderParameter::DestroyControlsSelf() {
  // Teardown runs in reverse of creation: stop listening, hide, return the field to the cache,
  // then drop the pointer.
  if (mTurnsField) {
    RemoveListener(mTurnsField->GetStation(), *this);
    mTurnsField->SetVisible(false);
    GetParameterCache().ReturnHotFloat(mTurnsField);
    mTurnsField.reset();
  }
  DestroyControl(mDial);
  SliderParameter::DestroyControlsSelf();
}

void AngleSliderParameter::ShowControls(bool show) {
  SliderParameter::ShowControls(show);
  if (mTurnsField) {
    mTurnsField->SetVisible(show);
  }
  if (mDial) {
    mDial->SetVisible(show);
  }
}

void AngleSliderParameter::UpdateControlsEnabled(bool enabled) {
  SliderParameter::UpdateControlsEnabled(enabled);
  if (mTurnsField) {
    mTurnsField->SetEnabled(enabled);
  }
  if (mDial) {
    mDial->SetEnabled(enabled);
  }
}

double AngleSliderParameter::ReadValue() const {
  // This is the value the base slider works in, the angle minus whole turns: 370 with mTurns 1
  // reads 10.
  return (GetParam() ? ReadAngle(*GetParam()) : 0.0) - mTurns * kTurn;
}

ParamValue AngleSliderParameter::ToParamValue(double degrees) const {
  // This undoes ReadValue: with mTurns 1 and precision 1, a slider value of 10.04 writes 370.0.
  return RoundToPrecision(mTurns * kTurn + degrees);
}

int AngleSliderParameter::GetDisplayDigits() const {
  // The precision is clamped to 0..10 digits, and a row without a parameter shows 0.
  return GetParam() ? std::clamp(GetParam()->GetPrecision(), 0, 10) : 0;
}

double AngleSliderParameter::ReadAngle(const ComponentParam& param) const {
  // A parameter with no value at the clip's edit time reads as 0.
  return param.GetScalarAt(GetClipEditTime()).value_or(0.0);
}

double AngleSliderParameter::RoundToPrecision(double degrees) const {
  // The slider reports any fraction; what is written is what the field can show.
  const int digits = GetParam() ? std::clamp(GetParam()->GetPrecision(), 0, 10) : 1;
  const double scale = std::pow(10.0, digits);
  const double rounded = std::round(degrees * scale) / scale;
  // When degrees times the scale overflows, the value is returned unrounded instead of as infinity
  // or NaN.
  return std::isfinite(rounded) ? rounded : degrees;
}

void AngleSliderParameter::WriteAngle(double angle, bool finished) {
  // During a gesture the value is only set, and the keyframe view is redrawn only when
  // SetEditValue reports success.
  if (!finished) {
    if (SetEditValue(angle)) {
      RedrawKeyframeView();
    }
  } else if (SynchParamActor()) {
    SetEditValue(angle);
    CommitEdit();
    ReleaseParamActor();
    RedrawKeyframeView();
  }
  // Each write ends with a resync, so mTurns, the cache and all three controls follow the model.
  SynchToCurrentTime();
}

void AngleSliderParameter::ShowTurnsAndDial(double angle) {
  // A control is only set when its value differs and the user is not editing it.
  if (mTurnsField && !mTurnsField->IsEditing() && mTurnsField->GetValue() != mTurns) {
    mTurnsField->SetValue(mTurns);
  }
  if (mDial && !mDial->IsDragging() && mDial->GetValue() != angle) {
    mDial->SetValue(angle);
  }
}
