/*
 * Runs an angle row with two linked editors, a number field and a dial. Each control's changing
 * and changed messages first update the other control, then go to OnAngleChanging for live steps
 * or OnAngleChanged for the committed end. Values are rounded to the parameter's digits before
 * being written. SynchToCurrentTime keeps both controls on the value at the edit time unless one
 * is being typed in or dragged. The field is borrowed from the parent view and the dial is
 * adopted, and both are released in DestroyControlsSelf.
 */
#include "Host/Rows/AngleParameter.h"

#include <algorithm>
#include <cmath>

#include "Host/Model/ComponentParam.h"
#include "Host/Toolkit/AngleControl.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/ViewBase.h"

AngleParameter::AngleParameter(const ParameterControlInfo& info) : ParameterControl(info) {}

// The other control is updated first, so both show the same number during the gesture. Messages
// from anything else fall through to the base row.
void AngleParameter::ListenToMessage(const Message& message) {
  if (const auto* fieldChanging = message.As<HotFloatControlChangingMessage>()) {
    if (mDial) {
      mDial->SetValue(fieldChanging->value);
    }
    OnAngleChanging(fieldChanging->value);
  } else if (const auto* fieldChanged = message.As<HotFloatControlChangedMessage>()) {
    if (mDial) {
      mDial->SetValue(fieldChanged->value);
    }
    OnAngleChanged(fieldChanged->value);
  } else if (const auto* dialChanging = message.As<AngleControlChangingMessage>()) {
    if (mField) {
      mField->SetValue(dialChanging->degrees);
    }
    OnAngleChanging(dialChanging->degrees);
  } else if (const auto* dialChanged = message.As<AngleControlChangedMessage>()) {
    if (mField) {
      mField->SetValue(dialChanged->degrees);
    }
    OnAngleChanged(dialChanged->degrees);
  } else {
    ParameterControl::ListenToMessage(message);
  }
}

void AngleParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  // The field sits 10 pixels into the controls column and 2 below the row top. The dial goes 4
  // pixels below the row's own height, kDialSize square.
  const int left = GetControlsLeft() + 10;
  if (mField) {
    PlaceView(*mField, Rect::FromSize(left, top + 2, 70, 16));
  }
  if (mDial) {
    PlaceView(*mDial, Rect::FromSize(left, top + OwnHeight() + 4, kDialSize, kDialSize));
  }
}

int AngleParameter::GetTitleRightEdge() const {
  // The title stops 10 pixels short of the field; with no field it stops at the controls column.
  return mField ? mField->GetBounds().left - 10 : GetControlsLeft();
}

void AngleParameter::SynchToCurrentTime() {
  const double angle = GetAngle();
  // A control that is being typed in or dragged is left alone so the sync does not fight the
  // gesture, and equal values are not rewritten.
  if (mField && !mField->IsEditing() && mField->GetValue() != angle) {
    mField->SetValue(angle);
  }
  if (mDial && !mDial->IsDragging() && mDial->GetValue() != angle) {
    mDial->SetValue(angle);
  }
}

void AngleParameter::RefreshSliderParameters() {
  const ComponentParamRef& param = GetParam();
  if (!param || !mField) {
    return;
  }
  // The digits are clamped to 0..10, the same range RoundToPrecision uses, so the field shows what
  // is written.
  mField->SetDigitsPastDecimal(std::clamp(param->GetPrecision(), 0, 10));
  mField->SetMinValue(param->GetMinimum());
  mField->SetMaxValue(param->GetMaximum());
  // A step of zero or less keeps the field's own increment.
  if (param->GetStep() > 0.0) {
    mField->SetValueIncrement(param->GetStep());
  }
  mField->SetAppendedSymbol("\xC2\xB0");
}

double AngleParameter::GetAngle() const {
  // A value that is not a scalar reads as 0 degrees.
  return AsScalar(GetValueAtEditTime()).value_or(0.0);
}

double AngleParameter::RoundToPrecision(double degrees) const {
  // The dial reports any fraction; what is written is what the field shows.
  const int digits = GetParam() ? std::clamp(GetParam()->GetPrecision(), 0, 10) : 1;
  // With 1 digit, 12.347 becomes round(123.47) / 10 = 12.3. Without a parameter, 1 digit is used.
  const double scale = std::pow(10.0, digits);
  const double rounded = std::round(degrees * scale) / scale;
  // When the scaling overflows or the input is NaN, the result is not finite and the input is
  // returned unrounded.
  return std::isfinite(rounded) ? rounded : degrees;
}

void AngleParameter::OnAngleChanging(double degrees) {
  degrees = RoundToPrecision(degrees);
  // Live steps write without committing; the keyframe view is redrawn only when the write was
  // taken.
  if (SetEditValue(degrees)) {
    RedrawKeyframeView();
  }
  SynchToCurrentTime();
}

void AngleParameter::OnAngleChanged(double degrees) {
  degrees = RoundToPrecision(degrees);
  // The edit is written and committed as one step only when the parameter actor synchronises; the
  // actor is then released.
  if (SynchParamActor()) {
    SetEditValue(degrees);
    CommitEdit();
    ReleaseParamActor();
    RedrawKeyframeView();
  }
  // The controls are resynced even when nothing was committed, so they show the stored value.
  SynchToCurrentTime();
}

void AngleParameter::CreateControlsSelf() {
  ViewBase* parent = GetParentView();
  // With no parent view no controls are made; every other method checks each pointer for null.
  if (parent == nullptr) {
    return;
  }
  // The field is borrowed, so DestroyControlsSelf stops listening to it and hands it back with
  // ReturnHotFloat.
  mField = BorrowHotFloat(*parent);
  mField->SetOwnerCookie(kFieldCookie);
  AddListener(mField->GetStation(), *this);
  mDial = AdoptControl(std::make_shared<AngleControl>(Rect{}, kDialCookie, 0.0, this));
  if (mDial) {
    AddListener(mDial->GetStation(), *this);
  }
}

void AngleParameter::DestroyControlsSelf() {
  if (mField) {
    RemoveListener(mField->GetStation(), *this);
    ReturnHotFloat(mField);
  }
  DestroyControl(mDial);
}

void AngleParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  if (mField) {
    mField->SetVisible(show);
  }
  if (mDial) {
    // The dial shows only while the row is expanded.
    mDial->SetVisible(show && IsExpanded());
  }
}

void AngleParameter::UpdateControlsEnabled(bool enabled) {
  if (mField) {
    mField->SetEnabled(enabled);
  }
  if (mDial) {
    mDial->SetEnabled(enabled);
  }
}
