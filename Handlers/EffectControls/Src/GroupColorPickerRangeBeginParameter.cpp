/*
 * Turns a centre-picker control into edits of the group's centre colour (child 0) and tolerance
 * (child 1). Picker messages reach ListenToMessage, which hands each one to OnPick. The first
 * message of a gesture opens a ComponentParamActor, later messages overwrite its value, and the
 * finished message commits it as one step and drops it; Abandon rolls an open gesture back. While
 * OnPick writes, or the picker is picking, SynchGroupToTime leaves the picker alone instead of
 * pushing the model's centre onto it.
 */
#include "Handlers/EffectControls/Src/GroupColorPickerRangeBeginParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <variant>

#include "Host/Messaging/Station.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActor.h"
#include "Host/Rows/ColorPickerParameter.h"
#include "Host/Toolkit/ColorPickerControl.h"

namespace {

// Passed to the base as the picker's offset and height: 5 + 24 leaves 5 of the 34-high area below
// the picker.
constexpr int kPickerTop = 5;
constexpr int kPickerHeight = 24;

}  // namespace

GroupColorPickerRangeBeginParameter::GroupColorPickerRangeBeginParameter(
    const ParameterControlInfo& info)
    : GroupWithControlBeginParameter(info, {kPickerTop, kPickerHeight, kAreaHeight}) {}

GroupColorPickerRangeBeginParameter::~GroupColorPickerRangeBeginParameter() = default;

double GroupColorPickerRangeBeginParameter::Distance(Color a, Color b) {
  // Chebyshev distance scaled to percent: for channel differences 50, 0 and 30 the largest is 50,
  // giving 50 * 100 / 255 ≈ 19.6.
  const int largest = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  return largest * 100.0 / 255.0;
}

ComponentParamRef GroupColorPickerRangeBeginParameter::ChildParam(Child child) const {
  return ChildParamAt(static_cast<std::size_t>(child));
}

// Falls back to a default Color when the child is absent or its value at that time is not a
// ParamColor.
Color GroupColorPickerRangeBeginParameter::CenterAt(TickTime time) const {
  const ComponentParamRef center = ChildParam(Child::kCenter);
  if (!center) {
    return Color();
  }
  const ParamValue value = center->GetValueAt(time);
  const auto* color = std::get_if<ParamColor>(&value);
  return color != nullptr ? ColorPickerParameter::ToColor(*color) : Color();
}

void GroupColorPickerRangeBeginParameter::CreateControlsSelf() {
  GroupBeginParameter::CreateControlsSelf();
  mPicker = AdoptControl(std::make_shared<ColorCenterPickerControl>(Rect{}, this));
  if (mPicker) {
    AddListener(mPicker->GetStation(), *this);
  }
  ListenToChildParams(true);
}

// Rolls back first, because once the picker is gone no finishing message can come to commit the
// gesture.
void GroupColorPickerRangeBeginParameter::DestroyControlsSelf() {
  Abandon();
  ListenToChildParams(false);
  if (mPicker) {
    RemoveListener(mPicker->GetStation(), *this);
  }
  DestroyControl(mPicker);
  GroupBeginParameter::DestroyControlsSelf();
}

void GroupColorPickerRangeBeginParameter::Destroy() {
  Abandon();
  GroupBeginParameter::Destroy();
}

// Skipped while OnPick writes, since its own writes may come back through OnParamChanged, and
// while the picker is picking, so the sampled colour is not overwritten.
void GroupColorPickerRangeBeginParameter::SynchGroupToTime() {
  if (!mWriting && mPicker && !mPicker->IsPicking()) {
    mPicker->SetColor(CenterAt(GetClipEditTime()));
  }
}

void GroupColorPickerRangeBeginParameter::OnParamChanged(const ComponentParamRef& param) {
  GroupBeginParameter::OnParamChanged(param);
  SynchGroupToTime();
}

// Changing messages are unfinished steps of a gesture and Changed messages finish it; anything
// unmatched goes to the base.
void GroupColorPickerRangeBeginParameter::ListenToMessage(const Message& message) {
  if (const auto* m = message.As<ColorCenterPickerControlCenterChangingMessage>()) {
    return OnPick(Edit::kCenter, m->color, false);
  }
  if (const auto* m = message.As<ColorCenterPickerControlCenterChangedMessage>()) {
    return OnPick(Edit::kCenter, m->color, true);
  }
  if (const auto* m = message.As<ColorCenterPickerControlPlusChangingMessage>()) {
    return OnPick(Edit::kTakeIn, m->color, false);
  }
  if (const auto* m = message.As<ColorCenterPickerControlPlusChangedMessage>()) {
    return OnPick(Edit::kTakeIn, m->color, true);
  }
  if (const auto* m = message.As<ColorCenterPickerControlMinusChangingMessage>()) {
    return OnPick(Edit::kLeaveOut, m->color, false);
  }
  if (const auto* m = message.As<ColorCenterPickerControlMinusChangedMessage>()) {
    return OnPick(Edit::kLeaveOut, m->color, true);
  }
  if (message.Is<ColorCenterPickerSwatchEndEyedropperModeMessage>()) {
    return Abandon();  // a finished pick has committed already; anything else goes
  }
  if (message.Is<ColorCenterPickerSwatchClickedMessage>()) {
    return AskForCenter();
  }
  GroupBeginParameter::ListenToMessage(message);
}

void GroupColorPickerRangeBeginParameter::OnPick(Edit edit, Color sampled, bool finished) {
  if (IsReadOnly()) {
    return;
  }
  const TickTime time = GetClipEditTime();
  const ComponentParamRef param =
      ChildParam(edit == Edit::kCenter ? Child::kCenter : Child::kTolerance);
  if (!param) {
    return;
  }
  if (!mActor) {
    // Taken once per gesture, so each later message recomputes from the start. With a start of 20
    // and a sampled distance of 12, take-in keeps 20 and leave-out gives min(20, 11.5) = 11.5; at
    // a distance of 30, take-in gives 30 and leave-out keeps 20.
    mToleranceAtStart = param->GetScalarAt(time).value_or(0.0);
    mActor = std::make_unique<ComponentParamActor>(param, time);
  }
  mWriting = true;
  if (edit == Edit::kCenter) {
    // The centre keeps the alpha it had, or 1 when the value was not a colour.
    const ParamValue before = param->GetValueAt(time);
    const auto* color = std::get_if<ParamColor>(&before);
    mActor->SetValue(
        ParamValue(ColorPickerParameter::ToParamColor(sampled, color ? color->a : 1.0f)));
  } else {
    const double distance = Distance(CenterAt(time), sampled);
    const double tolerance =
        edit == Edit::kTakeIn
            ? std::max(mToleranceAtStart, distance)
            : std::min(mToleranceAtStart, std::max(0.0, distance - kLeaveOutMargin));
    mActor->SetValue(ParamValue(tolerance));
  }
  // The actor is dropped even when nothing was set, so the next message starts a new gesture.
  if (finished) {
    if (mActor->IsValueSet()) {
      mActor->Commit();
    }
    mActor.reset();
  }
  // Cleared before the resync below, which would otherwise be skipped.
  mWriting = false;
  if (finished) {
    SynchGroupToTime();
    RedrawKeyframeView();
  }
}

void GroupColorPickerRangeBeginParameter::Abandon() {
  if (mActor) {
    mActor->Rollback();
    mActor.reset();
  }
}

void GroupColorPickerRangeBeginParameter::AskForCenter() {
  const ComponentParamRef center = ChildParam(Child::kCenter);
  if (IsReadOnly() || !center) {
    return;
  }
  const Color before = CenterAt(GetClipEditTime());
  const std::optional<Color> picked =
      ColorPickerControl::AskForColor(center->GetDisplayName(), before);
  // The entry is modal: the row may have lost its controls meanwhile.
  if (!picked || *picked == before || !mPicker || IsReadOnly()) {
    return;
  }
  // A new colour is written as one finished pick, committed at once.
  OnPick(Edit::kCenter, *picked, true);
}

ViewBase* GroupColorPickerRangeBeginParameter::GetAreaControl() const {
  return mPicker.get();
}
