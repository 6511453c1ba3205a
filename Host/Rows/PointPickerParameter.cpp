/*
 * Shows and edits a two-coordinate point parameter through two borrowed number fields, which
 * report drags and typed values as messages tagged with a cookie: 1 for X, 2 for Y.
 * ListenToMessage routes those messages to OnFieldChanging, which writes a live edit value at
 * every step, and to OnFieldChanged, which syncs the parameter actor, writes, commits and releases
 * it. Each write builds the point from GetPoint, the value at the edit time, through the virtual
 * MakePoint. The fields exist only between CreateControlsSelf and DestroyControlsSelf, so the
 * other methods check each field for null.
 */
#include "Host/Rows/PointPickerParameter.h"

#include <algorithm>
#include <variant>

#include "Host/Model/ComponentParam.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/ViewBase.h"

PointPickerParameter::PointPickerParameter(const ParameterControlInfo& info)
    : ParameterControl(info) {}

// Messages other than the two field messages go on to the base row.
void PointPickerParameter::ListenToMessage(const Message& message) {
  if (const auto* changing = message.As<HotFloatControlChangingMessage>()) {
    OnFieldChanging(changing->value, changing->cookie);
  } else if (const auto* changed = message.As<HotFloatControlChangedMessage>()) {
    OnFieldChanged(changed->value, changed->cookie);
  } else {
    ParameterControl::ListenToMessage(message);
  }
}

void PointPickerParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  // Both fields sit 10 pixels right of the controls column, 2 below the row top and 16 high; with
  // kFieldWidth 60 and kFieldGap 8, Y starts at left + 68.
  const int left = GetControlsLeft() + 10;
  if (mX) {
    PlaceView(*mX, Rect::FromSize(left, top + 2, kFieldWidth, 16));
  }
  if (mY) {
    PlaceView(*mY, Rect::FromSize(left + kFieldWidth + kFieldGap, top + 2, kFieldWidth, 16));
  }
}

int PointPickerParameter::GetTitleRightEdge() const {
  return GetControlsLeft();
}

int PointPickerParameter::GetFieldsRight() const {
  // Matches the layout in PositionSelf: 10 + 60 + 8 + 60, so the fields end 138 pixels right of
  // the controls column.
  return GetControlsLeft() + 10 + 2 * kFieldWidth + kFieldGap;
}

void PointPickerParameter::SynchToCurrentTime() {
  const ParamPoint point = GetPoint();
  // A field the user is editing is skipped so the value being typed is not replaced.
  if (mX && !mX->IsEditing()) {
    mX->SetValue(point.x);
  }
  if (mY && !mY->IsEditing()) {
    mY->SetValue(point.y);
  }
}

void PointPickerParameter::RefreshSliderParameters() {
  const ComponentParamRef& param = GetParam();
  if (!param) {
    return;
  }
  for (HotFloatControl* field : {mX.get(), mY.get()}) {
    if (field == nullptr) {
      continue;
    }
    // The parameter's precision is clamped to 0..10 digits, so a negative precision shows no
    // decimals.
    field->SetDigitsPastDecimal(std::clamp(param->GetPrecision(), 0, 10));
    field->SetMinValue(param->GetMinimum());
    field->SetMaxValue(param->GetMaximum());
    // A step of zero or less leaves the field's own increment as it was.
    if (param->GetStep() > 0.0) {
      field->SetValueIncrement(param->GetStep());
    }
    field->SetExponential(param->IsExponential(), param->GetExponent());
    field->SetAppendedSymbol(param->GetUnits() == ParamUnits::Percent ? "%" : "");
  }
}

ParamPoint PointPickerParameter::GetPoint() const {
  const ParamValue value = GetValueAtEditTime();
  // A value of any other type reads as a default-constructed point.
  if (const auto* point = std::get_if<ParamPoint>(&value)) {
    return *point;
  }
  return {};
}

ParamPoint PointPickerParameter::MakePoint(const ParamPoint& current, bool isX,
                                           double value) const {
  ParamPoint point = current;
  (isX ? point.x : point.y) = value;
  return point;
}

void PointPickerParameter::OnFieldChanging(double value, std::int32_t cookie) {
  // Messages whose cookie is neither X nor Y are ignored.
  if (cookie != kXCookie && cookie != kYCookie) {
    return;
  }
  // The keyframe view redraws only when the edit value was taken; the fields then read the model
  // back so they show what was stored.
  if (SetEditValue(MakePoint(GetPoint(), cookie == kXCookie, value))) {
    RedrawKeyframeView();
  }
  SynchToCurrentTime();
}

void PointPickerParameter::OnFieldChanged(double value, std::int32_t cookie) {
  if (cookie != kXCookie && cookie != kYCookie) {
    return;
  }
  // When the actor cannot be synced, nothing is written or committed, but the fields are still
  // read back.
  if (SynchParamActor()) {
    SetEditValue(MakePoint(GetPoint(), cookie == kXCookie, value));
    CommitEdit();
    ReleaseParamActor();
    RedrawKeyframeView();
  }
  SynchToCurrentTime();
}

void PointPickerParameter::CreateControlsSelf() {
  ViewBase* parent = GetParentView();
  if (parent == nullptr) {
    return;
  }
  // Each field is tagged with its cookie before the row listens to it, so the two fields' messages
  // can be told apart.
  mX = BorrowHotFloat(*parent);
  mY = BorrowHotFloat(*parent);
  mX->SetOwnerCookie(kXCookie);
  mY->SetOwnerCookie(kYCookie);
  AddListener(mX->GetStation(), *this);
  AddListener(mY->GetStation(), *this);
}

void PointPickerParameter::DestroyControlsSelf() {
  // Pointers to the members let ReturnHotFloat receive the shared pointer itself; the listener is
  // removed before the field goes back.
  for (std::shared_ptr<HotFloatControl>* field : {&mX, &mY}) {
    if (*field) {
      RemoveListener((*field)->GetStation(), *this);
      ReturnHotFloat(*field);
    }
  }
}

void PointPickerParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  for (HotFloatControl* field : {mX.get(), mY.get()}) {
    if (field != nullptr) {
      field->SetVisible(show);
    }
  }
}

void PointPickerParameter::UpdateControlsEnabled(bool enabled) {
  for (HotFloatControl* field : {mX.get(), mY.get()}) {
    if (field != nullptr) {
      field->SetEnabled(enabled);
    }
  }
}
