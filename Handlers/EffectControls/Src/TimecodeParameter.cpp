/*
 * Edits a tick-valued parameter through one HotTimecodeControl, which exists only between
 * CreateControlsSelf and DestroyControlsSelf, so each method checks for it. ListenToMessage sends
 * scrub steps to OnTimecodeChanging and the end of a gesture to OnTimecodeChanged. Both quantize
 * the time to the parameter's timebase before writing it. SynchToCurrentTime then puts the model's
 * value back into the field whenever a write is refused or finished.
 */
#include "Handlers/EffectControls/Src/TimecodeParameter.h"

#include <cmath>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/Sequence.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/HotTimecodeControl.h"

TimecodeParameter::TimecodeParameter(const ParameterControlInfo& info) : ParameterControl(info) {
  if (GetSequence()) {
    // Alignment is read here once; later changes arrive through SynchToAudioFrameAlignment.
    SetAudioFrameAlignment(GetSequence()->IsAudioFrameAligned());
  }
}

FrameRate TimecodeParameter::GetDisplayRate() const {
  if (!GetSequence()) {
    // Without a sequence, the display falls back to kFrameRate_25.
    return kFrameRate_25;
  }
  return IsAudioFrameAligned() ? GetSequence()->GetAudioTimeDisplay()
                               : GetSequence()->GetVideoTimeDisplay();
}

void TimecodeParameter::SynchToAudioFrameAlignment() {
  if (mField) {
    mField->SetFrameRate(GetDisplayRate());
  }
}

void TimecodeParameter::ListenToMessage(const Message& message) {
  if (const auto* changing = message.As<HotTimecodeValueChangingMessage>()) {
    OnTimecodeChanging(changing->time);
  } else if (const auto* changed = message.As<HotTimecodeValueChangedMessage>()) {
    OnTimecodeChanged(changed->time);
  } else {
    ParameterControl::ListenToMessage(message);
  }
}

void TimecodeParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  if (mField) {
    // The field starts 20 pixels left of the row's middle, after the parameter indent. For
    // example, width 400 with indent 30 gives left 30 + 200 - 20 = 210, and the top sits 4 pixels
    // below the row's top.
    const int left = GetParameterIndentInPixels() + width / 2 - 20;
    PlaceView(*mField, Rect::FromSize(left, top + 4, kFieldWidth, kFieldHeight));
  }
}

void TimecodeParameter::SynchToCurrentTime() {
  if (!mField) {
    return;
  }
  mField->SetQuantizeFrameRate(GetTimebase());
  const TickTime time = GetTime();
  // A field being typed in is left alone, and a SetTime that would not change the field is
  // skipped.
  if (!mField->IsEditing() && mField->GetTime() != time) {
    mField->SetTime(time);
  }
}

TickTime TimecodeParameter::GetTime() const {
  const std::optional<double> ticks = AsScalar(GetValueAtEditTime());
  // A value that is not a scalar, or is NaN or infinite, reads as time zero; any other value is
  // rounded to the nearest tick.
  if (!ticks || !std::isfinite(*ticks)) {
    return kTime_Zero;
  }
  return static_cast<TickTime>(std::llround(*ticks));
}

std::optional<FrameRate> TimecodeParameter::GetTimebase() const {
  return GetParam() ? GetParam()->GetParameterTimebase() : std::nullopt;
}

TickTime TimecodeParameter::Quantize(TickTime time) const {
  const std::optional<FrameRate> timebase = GetTimebase();
  if (!timebase) {
    return time;
  }
  // Converts the time to a frame count and back, so the result lands on a frame boundary of the
  // timebase.
  return FrameToTime(ToFrame(time, *timebase), *timebase);
}

void TimecodeParameter::OnTimecodeChanging(TickTime time) {
  // A refused step resets the field to the model's value instead of redrawing the keyframes.
  if (SetEditValue(static_cast<double>(Quantize(time)))) {
    RedrawKeyframeView();
  } else {
    SynchToCurrentTime();
  }
}

void TimecodeParameter::OnTimecodeChanged(TickTime time) {
  // The value is written and committed only if SynchParamActor opened the edit and the model
  // accepted it. The actor is released and the keyframes redrawn in every case.
  const bool open = SynchParamActor();
  const bool written = open && SetEditValue(static_cast<double>(Quantize(time)));
  if (written) {
    CommitEdit();
  }
  ReleaseParamActor();
  RedrawKeyframeView();
  // What the model took (limited to the range, or refused) is what the field shows.
  SynchToCurrentTime();
}

void TimecodeParameter::CreateControlsSelf() {
  // PositionSelf replaces this starting rectangle. Times before zero are refused, and the row
  // listens to the field's station so that its messages reach ListenToMessage.
  mField = AdoptControl(std::make_shared<HotTimecodeControl>(
      Rect::FromSize(0, -115, kFieldWidth, kFieldHeight), GetDisplayRate(), kTime_Zero, this));
  if (mField) {
    mField->SetMinTime(kTime_Zero);
    AddListener(mField->GetStation(), *this);
  }
}

void TimecodeParameter::DestroyControlsSelf() {
  if (mField) {
    // Stops listening before the field is destroyed, matching the AddListener in
    // CreateControlsSelf.
    RemoveListener(mField->GetStation(), *this);
  }
  DestroyControl(mField);
}

void TimecodeParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  if (mField) {
    mField->SetVisible(show);
  }
}

// Only the field is enabled or disabled here; the base row's controls are not touched.
void TimecodeParameter::UpdateControlsEnabled(bool enabled) {
  if (mField) {
    mField->SetEnabled(enabled);
  }
}
