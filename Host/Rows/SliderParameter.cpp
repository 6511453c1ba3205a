/*
 * Edits a whole-number parameter through a hot-text field and, while the row is expanded, a slider
 * with two range labels. Messages from both controls arrive in ListenToMessage. Each handler
 * mirrors the new value into the other control; the Changing path then writes a live edit value,
 * and the Changed path syncs the parameter actor, writes, commits and releases it. After each
 * write, SynchToCurrentTime reads the model back, so the controls show what was stored.
 * RefreshSliderParameters copies range, step and exponent into the members and the controls;
 * because controls are made lazily, most methods check each control for null.
 */
#include "Host/Rows/SliderParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/ModelTypes.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/Static.h"
#include "Host/Toolkit/ViewBase.h"

SliderParameter::SliderParameter(const ParameterControlInfo& info) : ParameterControl(info) {}

void SliderParameter::ListenToMessage(const Message& message) {
  // The value handlers ignore their cookie, and the double-click handler ignores its value.
  if (const auto* m = message.As<HotFloatControlChangingMessage>()) {
    OnHotFloatControlChanging(m->value, m->cookie);
  } else if (const auto* m2 = message.As<HotFloatControlChangedMessage>()) {
    OnHotFloatControlChanged(m2->value, m2->cookie);
  } else if (const auto* m3 = message.As<FloatSliderControlChangingMessage>()) {
    OnFloatSliderControlChanging(m3->value, m3->cookie);
  } else if (const auto* m4 = message.As<FloatSliderControlChangedMessage>()) {
    OnFloatSliderControlChanged(m4->value, m4->cookie);
  } else if (const auto* m5 = message.As<FloatSliderControlDoubleClickedMessage>()) {
    OnFloatSliderDoubleClicked(m5->value);
  } else {
    ParameterControl::ListenToMessage(message);
  }
}

void SliderParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  // The base positions the row even when its deferred controls have not been made yet.
  if (!HasMadeControls()) {
    return;  // a row out of view: nothing to place
  }
  const int left = GetControlsLeft() + 10;
  if (mHotText) {
    PlaceView(*mHotText, Rect::FromSize(left, top + 2, kHotTextWidth + GetHotTextPaddingWidth(),
                                        kHotTextHeight));
  }
  // The slider starts 4 pixels under the row's own height and spans what remains after `left` and
  // a 12-pixel right margin, but never less than 20; for example, width 300 with left 150 gives
  // 138.
  const int sliderTop = top + OwnHeight() + 4;
  const int sliderWidth = std::max(width - left - 12, 20);
  if (mSlider) {
    PlaceView(*mSlider, Rect::FromSize(left, sliderTop, sliderWidth, kSliderHeight));
  }
  const int labelTop = sliderTop + kSliderHeight + 1;
  // Each label takes half the slider's width: the minimum starts at the slider's left edge, and
  // the maximum ends at its right edge.
  const int labelWidth = sliderWidth / 2;
  if (mMinLabel) {
    PlaceView(*mMinLabel, Rect::FromSize(left, labelTop, labelWidth, kLabelHeight));
  }
  if (mMaxLabel) {
    PlaceView(*mMaxLabel,
              Rect::FromSize(left + sliderWidth - labelWidth, labelTop, labelWidth, kLabelHeight));
  }
}

int SliderParameter::GetTitleRightEdge() const {
  // Before the field exists, the title runs to the controls column.
  return mHotText ? mHotText->GetBounds().left - 10 : GetControlsLeft();
}

void SliderParameter::SetControlID(int id) {
  // Both controls' cookies follow the row's control id.
  ParameterControl::SetControlID(id);
  if (mHotText) {
    mHotText->SetOwnerCookie(id);
  }
  if (mSlider) {
    mSlider->SetOwnerCookie(id);
  }
}

void SliderParameter::SynchToCurrentTime() {
  ShowValue(ReadValue());
  UpdateCurrentVelocity();
}

void SliderParameter::SynchToFeedback(const ComponentParamRef& param) {
  if (param) {
    // A value that is not a scalar shows as 0.
    ShowValue(AsScalar(param->GetValueAt(GetClipEditTime())).value_or(0.0));
  }
}

void SliderParameter::RefreshSliderParameters() {
  const ComponentParamRef& param = GetParam();
  if (!param) {
    return;
  }
  mMinimum = param->GetMinimum();
  mMaximum = param->GetMaximum();
  mValueIncrement = param->GetStep();
  mExponential = param->IsExponential();
  mExponent = param->GetExponent();
  // Limits are clamped to plus or minus 2e9 before the cast so that they fit in an int; a maximum
  // of 1e12 becomes 2000000000.
  mHotTextMinimum = static_cast<int>(std::clamp(mMinimum, -2.0e9, 2.0e9));
  mHotTextMaximum = static_cast<int>(std::clamp(mMaximum, -2.0e9, 2.0e9));
  mSliderMinimum = static_cast<int>(std::clamp(param->GetSliderMinimum(), -2.0e9, 2.0e9));
  mSliderMaximum = static_cast<int>(std::clamp(param->GetSliderMaximum(), -2.0e9, 2.0e9));
  const int digits = GetDisplayDigits();
  if (mHotText) {
    mHotText->SetDigitsPastDecimal(digits);
    mHotText->SetMinValue(mMinimum);
    mHotText->SetMaxValue(mMaximum);
    // A step of zero or less leaves the field's own increment as it was.
    if (mValueIncrement > 0.0) {
      mHotText->SetValueIncrement(mValueIncrement);
    }
    mHotText->SetExponential(mExponential, mExponent);
    mHotText->SetAppendedSymbol(GetUnitsSymbol());
  }
  if (mSlider) {
    // The slider takes the parameter's separate slider range, not the field's mMinimum..mMaximum.
    mSlider->SetMinValue(static_cast<float>(param->GetSliderMinimum()));
    mSlider->SetMaxValue(static_cast<float>(param->GetSliderMaximum()));
    mSlider->SetExponential(mExponential, mExponent);
  }
  // The labels show the slider's ends with the same number of digits as the field.
  SetRangeLabels({param->GetSliderMinimum(), digits}, {param->GetSliderMaximum(), digits});
}

void SliderParameter::OnHotFloatControlChanging(float value, std::int32_t /*cookie*/) {
  if (mSlider) {
    // The slider is moved first, then the model is written; the cookie is unused.
    mSlider->SetValue(value);
  }
  OnSliderValueChanging(value, true);
}

void SliderParameter::OnHotFloatControlChanged(float value, std::int32_t /*cookie*/) {
  if (mSlider) {
    mSlider->SetValue(value);
  }
  OnSliderValueChanged(value, true);
}

void SliderParameter::OnFloatSliderControlChanging(float value, std::int32_t /*cookie*/) {
  if (mHotText) {
    mHotText->SetValue(value);
  }
  OnSliderValueChanging(value, true);
}

void SliderParameter::OnFloatSliderControlChanged(float value, std::int32_t /*cookie*/) {
  if (mHotText) {
    mHotText->SetValue(value);
  }
  OnSliderValueChanged(value, true);
}

void SliderParameter::OnFloatSliderDoubleClicked(float /*value*/) {
  // Without a parameter, or on a read-only row, nothing is applied, but the controls still read
  // the model back.
  if (GetParam() && !IsReadOnly()) {
    ApplyValue(GetParam()->GetDefaultValue());
  }
  SynchToCurrentTime();
}

void SliderParameter::OnSliderValueChanging(float value, bool toModel) {
  // With toModel false, the value is only displayed and no edit is opened; every call in this file
  // passes true.
  if (!toModel) {
    ShowValue(value);
    return;
  }
  if (SetEditValue(ToParamValue(value))) {
    RedrawKeyframeView();
  }
  // What the model took (rounded, limited, or refused) is what the controls show.
  SynchToCurrentTime();
}

void SliderParameter::OnSliderValueChanged(float value, bool toModel) {
  if (!toModel) {
    ShowValue(value);
    return;
  }
  // When the actor cannot be synced, nothing is written or committed, but the controls still read
  // the model back.
  if (SynchParamActor()) {
    SetEditValue(ToParamValue(value));
    CommitEdit();
    ReleaseParamActor();
    RedrawKeyframeView();
  }
  SynchToCurrentTime();
}

std::string SliderParameter::FormatNumber(double value, int digits) {
  // Digits outside 0..10 are clamped. FormatNumber(-0.004, 2) prints "-0.00", which holds only
  // '-', '0' and '.', so the sign is dropped and the result is "0.00"; "-0.10" holds a '1' and
  // keeps its sign.
  digits = std::clamp(digits, 0, 10);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  std::string text = buffer;
  // "-0", "-0.00": the sign of a rounded zero means nothing to the user.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

void SliderParameter::CreateControlsSelf() {
  ViewBase* parent = GetParentView();
  if (parent == nullptr) {
    return;
  }
  mHotText = BorrowHotFloat(*parent);
  mHotText->SetOwnerCookie(GetControlID());
  AddListener(mHotText->GetStation(), *this);
  // The slider starts with range 0..100 and value 0; RefreshSliderParameters sets the parameter's
  // slider range.
  mSlider = AdoptControl(std::make_shared<FloatSliderControl>(Rect{}, 0.0f, 100.0f, 0.0f, this));
  if (mSlider) {
    mSlider->SetOwnerCookie(GetControlID());
    AddListener(mSlider->GetStation(), *this);
  }
  mMinLabel = AdoptControl(
      std::make_shared<Static>(Rect{}, std::string(), TextAlign::kLeft, Font(kFont_Small)));
  mMaxLabel = AdoptControl(
      std::make_shared<Static>(Rect{}, std::string(), TextAlign::kRight, Font(kFont_Small)));
}

void SliderParameter::DestroyControlsSelf() {
  // The field goes back to where it was borrowed from, while the slider and labels are destroyed.
  if (mHotText) {
    RemoveListener(mHotText->GetStation(), *this);
    ReturnHotFloat(mHotText);
  }
  DestroyControl(mSlider);
  DestroyControl(mMinLabel);
  DestroyControl(mMaxLabel);
}

void SliderParameter::ShowControls(bool show) {
  if (!HasMadeControls()) {
    return;  // most rows of a long list: nothing to show or hide
  }
  ParameterControl::ShowControls(show);
  if (mHotText) {
    // The field is shown only when ShowsHotText agrees; the slider and labels also need the row to
    // be expanded.
    mHotText->SetVisible(show && ShowsHotText());
  }
  const bool expandedShow = show && IsExpanded();
  for (ViewBase* view :
       {static_cast<ViewBase*>(mSlider.get()), static_cast<ViewBase*>(mMinLabel.get()),
        static_cast<ViewBase*>(mMaxLabel.get())}) {
    if (view != nullptr) {
      view->SetVisible(expandedShow);
    }
  }
}

void SliderParameter::UpdateControlsEnabled(bool enabled) {
  if (mHotText) {
    mHotText->SetEnabled(enabled);
  }
  if (mSlider) {
    mSlider->SetEnabled(enabled);
  }
  if (mMinLabel) {
    mMinLabel->SetEnabled(enabled);
  }
  if (mMaxLabel) {
    mMaxLabel->SetEnabled(enabled);
  }
}

double SliderParameter::ReadValue() const {
  return AsScalar(GetValueAtEditTime()).value_or(0.0);
}

ParamValue SliderParameter::ToParamValue(double value) const {
  // std::round rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return std::round(value);
}

void SliderParameter::ShowValue(double value) {
  // Each control is written only when its value differs, and the slider compares in float
  // precision; a field being edited keeps its text.
  if (mHotText && mHotText->GetValue() != value && !mHotText->IsEditing()) {
    mHotText->SetValue(value);
  }
  if (mSlider && mSlider->GetValue() != static_cast<float>(value)) {
    mSlider->SetValue(static_cast<float>(value));
  }
}

std::string SliderParameter::GetUnitsSymbol() const {
  // Without a parameter, there is no symbol.
  return GetParam() ? UnitSymbol(GetParam()->GetUnits()) : "";
}

std::string SliderParameter::RangeLabel::Format() const {
  // A fixed text, when set, replaces the formatted number.
  return text != nullptr ? std::string(text) : FormatNumber(value, digits);
}

void SliderParameter::SetRangeLabels(RangeLabel minimum, RangeLabel maximum) {
  // The specs are kept even when the labels do not exist, so GetMinLabel and GetMaxLabel can
  // answer before the controls are made.
  mMinLabelSpec = minimum;
  mMaxLabelSpec = maximum;
  if (mMinLabel) {
    mMinLabel->SetText(mMinLabelSpec.Format());
  }
  if (mMaxLabel) {
    mMaxLabel->SetText(mMaxLabelSpec.Format());
  }
}
