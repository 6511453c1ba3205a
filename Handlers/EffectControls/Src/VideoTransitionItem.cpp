/*
 * Builds and runs the video transition row of the effect controls list. The row holds a play
 * button, eight direction arrows framing a start sample, start and end samples with percent
 * sliders and fields, and a result sample beside a live preview. Below them sit the border,
 * reverse, custom-setup, alignment and anti-aliasing settings. FinishCreateSelf creates the
 * controls, subscribes to their stations, loads them from the transition and enables them by the
 * read-only state. Control messages and commands become TransitionActions edits, and
 * UpdateValueControls then re-reads the transition data. Start and end percent drags each go
 * through a pending TransitionPercentActor that is committed on the final message.
 */
#include "Handlers/EffectControls/Src/VideoTransitionItem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Handlers/EffectControls/Src/TransitionVideoFrameView.h"
#include "Handlers/EffectControls/Src/VideoTransitionSampleView.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Model/Project.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TransitionActions.h"
#include "Host/Model/TransitionData.h"
#include "Host/Rows/ColorPickerParameter.h"
#include "Host/Rows/TransitionSetupDialog.h"
#include "Host/Toolkit/CheckBoxControl.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/ColorPickerControl.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/KeyModifiers.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/Static.h"
#include "Host/Toolkit/TextButton.h"
#include "Host/Toolkit/TextPopup.h"

namespace {

constexpr const char* kPlayTip =
    "$$$/Vantile/Handlers/EffectControls/TransitionPlay=Play the transition";
constexpr const char* kTitleText =
    "$$$/Vantile/Handlers/EffectControls/VideoTransition=Video Transition";
constexpr const char* kDurationText = "$$$/Vantile/Handlers/EffectControls/Duration=Duration";
constexpr const char* kStartEndText =
    "$$$/Vantile/Handlers/EffectControls/StartEndPoints=Start / End Points";
constexpr const char* kStartText = "$$$/Vantile/Handlers/EffectControls/Start=Start:";
constexpr const char* kEndText = "$$$/Vantile/Handlers/EffectControls/End=End:";
constexpr const char* kShowActualSourcesText =
    "$$$/Vantile/Handlers/EffectControls/ShowActualSources=Show Actual Sources";
constexpr const char* kBorderWidthText =
    "$$$/Vantile/Handlers/EffectControls/BorderWidth=Border Width";
constexpr const char* kBorderColorText =
    "$$$/Vantile/Handlers/EffectControls/BorderColor=Border Color";
constexpr const char* kReverseText = "$$$/Vantile/Handlers/EffectControls/Reverse=Reverse";
constexpr const char* kCustomText = "$$$/Vantile/Handlers/EffectControls/Custom=Custom...";
constexpr const char* kAlignmentLabelText =
    "$$$/Vantile/Handlers/EffectControls/AlignmentLabel=Alignment:";
constexpr const char* kAlignmentTitle = "$$$/Vantile/Handlers/EffectControls/Alignment=Alignment";
constexpr const char* kAntiAliasText =
    "$$$/Vantile/Handlers/EffectControls/AntiAliasing=Anti-aliasing Quality";
constexpr const char* kAlignmentMenu = "HandlerEffectControls_TxAlignment_Menu";
constexpr const char* kAntiAliasMenu = "HandlerEffectControls_Softness_Menu";

// One arrow: its command, the direction code it sets and the code paired with it, its pictures
// and its tool tip.
struct Arrow {
  CommandID command;
  std::uint32_t code;
  // ChooseDirection adds this code after `code` only when the transition takes direction pairs and
  // allows this code as well.
  std::uint32_t paired;
  Decal normal;
  Decal selected;
  const char* tip;
  int column;  // place around the start sample: 0 left, 1 middle, 2 right
  int line;    // 0 above, 1 beside, 2 below
};

// Entry order matters: the command handlers and GetDirectionButton index this array by command
// minus kFirstDirectionCommand, and mDirections[i] is built from entry i. Each arrow's picture
// points toward its paired direction. Each arrow also stands on the side of its own direction, so
// the West entry sits left and beside the sample.
constexpr std::array<Arrow, 8> kArrows{{
    {18450, kTransitionDirectionWest, kTransitionDirectionEast,
     kEffectControlsTransitionArrowEastDecal, kEffectControlsTransitionArrowEastSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/WestToEast=West to East", 0, 1},
    {18451, kTransitionDirectionSouth, kTransitionDirectionNorth,
     kEffectControlsTransitionArrowNorthDecal, kEffectControlsTransitionArrowNorthSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/SouthToNorth=South to North", 1, 2},
    {18452, kTransitionDirectionSouthwest, kTransitionDirectionNortheast,
     kEffectControlsTransitionArrowNorthEastDecal,
     kEffectControlsTransitionArrowNorthEastSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/SouthwestToNortheast=Southwest to Northeast", 0, 2},
    {18453, kTransitionDirectionSoutheast, kTransitionDirectionNorthwest,
     kEffectControlsTransitionArrowNorthWestDecal,
     kEffectControlsTransitionArrowNorthWestSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/SoutheastToNorthwest=Southeast to Northwest", 2, 2},
    {18454, kTransitionDirectionNorth, kTransitionDirectionSouth,
     kEffectControlsTransitionArrowSouthDecal, kEffectControlsTransitionArrowSouthSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/NorthToSouth=North to South", 1, 0},
    {18455, kTransitionDirectionNorthwest, kTransitionDirectionSoutheast,
     kEffectControlsTransitionArrowSouthEastDecal,
     kEffectControlsTransitionArrowSouthEastSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/NorthwestToSoutheast=Northwest to Southeast", 0, 0},
    {18456, kTransitionDirectionNortheast, kTransitionDirectionSouthwest,
     kEffectControlsTransitionArrowSouthWestDecal,
     kEffectControlsTransitionArrowSouthWestSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/NortheastToSouthwest=Northeast to Southwest", 2, 0},
    {18457, kTransitionDirectionEast, kTransitionDirectionWest,
     kEffectControlsTransitionArrowWestDecal, kEffectControlsTransitionArrowWestSelectedDecal,
     "$$$/Vantile/Handlers/EffectControls/EastTPWest=East to West", 2, 1},
}};

// Layout in the list column, from the row's left indent and top.
constexpr int kLeft = 8;
constexpr int kLine = 18;
constexpr int kTitleTop = 4;
constexpr int kDurationTop = 26;
constexpr int kArrowSize = 16;
constexpr int kSampleTop = 52;  // the arrows' top line; the start sample lies one arrow lower
constexpr int kSampleWidth = 160;
constexpr int kSampleHeight = 120;
constexpr int kSampleGap = 24;
// Leaves room for the top arrow line, the top arrow, the sample, the bottom arrow and the
// start/end label line: 52 + 16 + 120 + 16 + 18 + 4 = 226.
constexpr int kSlidersTop = kSampleTop + kArrowSize + kSampleHeight + kArrowSize + kLine + 4;
// There are two lines, the label with its value field and then the slider, each kLine + 4 high,
// plus a gap: 226 + 44 + 6 = 276.
constexpr int kResultTop = kSlidersTop + 2 * (kLine + 4) + 6;
// The settings start below the result sample and preview: 276 + 120 + 10 = 406.
constexpr int kSettingsTop = kResultTop + kSampleHeight + 10;
constexpr int kSettingLine = kLine + 6;
constexpr int kLabelWidth = 130;
constexpr int kValueWidth = 60;
constexpr int kPopupWidth = 130;
// This must match the seven setting lines PositionControls places, from show-actual-sources down
// to anti-aliasing.
constexpr int kSettingLines = 7;
// 406 + 7 × 24 + 4 = 578, the row's whole height.
constexpr int kRowHeight = kSettingsTop + kSettingLines * kSettingLine + 4;

}  // namespace

VideoTransitionItem::VideoTransitionItem(ViewBase* parentView, TrackItemRef transition,
                                         StationName station, TransitionRowContext context)
    : TransitionItem(parentView, std::move(transition), false, std::move(station),
                     std::move(context)),
      Commander(nullptr) {
  // The show-actual-sources setting is read once from the project's properties. Without a
  // transition or project, the member keeps its declared default.
  if (GetTransition() && GetTransition()->GetProject()) {
    mShowActualSources =
        GetTransition()->GetProject()->GetProperties().GetInt(kShowActualSourcesProperty, 0) != 0;
  }
}

VideoTransitionItem::~VideoTransitionItem() = default;

int VideoTransitionItem::OwnHeight() const {
  return kRowHeight;
}

// --- Life cycle ---

void VideoTransitionItem::FinishCreateSelf() {
  // Returning early keeps a repeated call, or one after destruction, from adopting a second set of
  // controls.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  TransitionItem::FinishCreateSelf();
  // Order matters: the controls must exist before their stations can be listened to. They are then
  // loaded from the transition, and enabled last once the read-only state is known.
  CreateControls();
  ListenToControls();
  OnTransitionChanged();
  EnableControls();
}

void VideoTransitionItem::CreateControls() {
  const Rect none;
  // The button holds two pictures: value 0 shows play and value 1 shows stop. TogglePreview and
  // StopPreview set that value.
  mPlay = AdoptControl(std::make_shared<MultiPictureButton>(
      Rect::FromSize(0, 0, kArrowSize, kArrowSize), kPlayCommand,
      std::initializer_list<Decal>{kPlayNormalDecal, kStopNormalDecal}, this));
  if (mPlay) {
    mPlay->SetToolTip(kPlayTip);
    mPlay->SetTakesFocusOnClick(false);
  }
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    const Arrow& arrow = kArrows[i];
    mDirections[i] = AdoptControl(std::make_shared<MultiPictureButton>(
        Rect::FromSize(0, 0, kArrowSize, kArrowSize), arrow.command,
        std::initializer_list<Decal>{arrow.normal, arrow.selected}, this));
    if (mDirections[i]) {
      mDirections[i]->SetToolTip(arrow.tip);
      mDirections[i]->SetTakesFocusOnClick(false);
    }
  }
  mTitle = AdoptControl(std::make_shared<Static>(none, kTitleText));
  mDurationLabel = AdoptControl(std::make_shared<Static>(none, kDurationText));
  // The field starts at zero; OnTransitionChanged gives it the real duration and display rate.
  mDuration =
      AdoptControl(std::make_shared<HotTimecodeControl>(none, GetDurationDisplayRate(), 0, this));
  const TrackItemRef& transition = GetTransition();
  mPreview = AdoptControl(std::make_shared<TransitionVideoFrameView>(transition));
  mSamples[0] = AdoptControl(std::make_shared<VideoTransitionSampleView>(
      transition, VideoTransitionSampleView::Role::kStart));
  mSamples[1] = AdoptControl(std::make_shared<VideoTransitionSampleView>(
      transition, VideoTransitionSampleView::Role::kEnd));
  mSamples[2] = AdoptControl(std::make_shared<VideoTransitionSampleView>(
      transition, VideoTransitionSampleView::Role::kResult));
  // All three samples start from the project setting read in the constructor.
  for (const auto& sample : mSamples) {
    if (sample) {
      sample->SetShowActualSources(mShowActualSources);
    }
  }
  // The sliders run 0–100 in percent. The owner cookie tells ListenToMessage which side a slider
  // message belongs to.
  const auto makeSlider = [&](std::int32_t id) {
    auto slider =
        AdoptControl(std::make_shared<FloatSliderControl>(none, 0.0f, 100.0f, 0.0f, this));
    if (slider) {
      slider->SetOwnerCookie(id);
    }
    return slider;
  };
  // The fields step by 0.1, show one decimal and are bounded from 0 to the given maximum: 100 for
  // the percents, 1000 for the border width.
  const auto makeValue = [&](std::int32_t id, double maximum) {
    auto value = AdoptControl(std::make_shared<HotFloatControl>(none, 0.0, this));
    if (value) {
      value->SetOwnerCookie(id);
      value->SetValueIncrement(0.1);
      value->SetDigitsPastDecimal(1);
      value->SetMinValue(0.0);
      value->SetMaxValue(maximum);
    }
    return value;
  };
  mStartSlider = makeSlider(kStartSliderId);
  mStartValue = makeValue(kStartValueId, 100.0);
  mStartEndLabel = AdoptControl(std::make_shared<Static>(none, kStartEndText));
  mStartLabel = AdoptControl(std::make_shared<Static>(none, kStartText));
  mEndSlider = makeSlider(kEndSliderId);
  mEndValue = makeValue(kEndValueId, 100.0);
  mEndLabel = AdoptControl(std::make_shared<Static>(none, kEndText));
  mShowActualSourcesBox = AdoptControl(std::make_shared<CheckBoxControl>(
      none, kShowActualSourcesId, kShowActualSourcesText, mShowActualSources, this));
  mBorderWidthLabel = AdoptControl(std::make_shared<Static>(none, kBorderWidthText));
  mBorderWidth = makeValue(kBorderWidthId, 1000.0);
  mBorderColorLabel = AdoptControl(std::make_shared<Static>(none, kBorderColorText));
  mBorderColor = AdoptControl(std::make_shared<ColorPickerControl>(none, Color(), 0, this));
  mReverse =
      AdoptControl(std::make_shared<CheckBoxControl>(none, kReverseId, kReverseText, false, this));
  mCustom =
      AdoptControl(std::make_shared<TextButton>(none, kCustomText, kCustomSetupCommand, this));
  mAlignmentLabel =
      AdoptControl(std::make_shared<Static>(none, kAlignmentLabelText, TextAlign::kRight));
  // The two popups are not subscribed in ListenToControls. Their choices are handled as alignment
  // and anti-aliasing commands in FindCommandStatus and ObeyCommand.
  mAlignment = AdoptControl(std::make_shared<TextPopup>(none, 0, this));
  if (mAlignment) {
    mAlignment->LoadMenu(kAlignmentMenu);
    mAlignment->SetTitle(kAlignmentTitle);
  }
  mAntiAliasLabel = AdoptControl(std::make_shared<Static>(none, kAntiAliasText));
  mAntiAlias = AdoptControl(std::make_shared<TextPopup>(none, 0, this));
  if (mAntiAlias) {
    mAntiAlias->LoadMenu(kAntiAliasMenu);
  }
}

// Only controls that report value changes are subscribed. The play button, the arrows and the
// custom button act through their command IDs instead.
void VideoTransitionItem::ListenToControls() {
  const auto listen = [this](const StationName& station) { AddListener(station, *this); };
  if (mDuration)
    listen(mDuration->GetStation());
  for (const auto& control : {mStartSlider, mEndSlider}) {
    if (control)
      listen(control->GetStation());
  }
  for (const auto& control : {mStartValue, mEndValue, mBorderWidth}) {
    if (control)
      listen(control->GetStation());
  }
  for (const auto& control : {mShowActualSourcesBox, mReverse}) {
    if (control)
      listen(control->GetStation());
  }
  if (mBorderColor)
    listen(mBorderColor->GetStation());
}

void VideoTransitionItem::EnableControls() {
  const bool editable = !IsReadOnly();
  // The custom-setup button needs both an editable row and a transition with a custom setup.
  const bool hasSetup = GetTransition() && GetTransition()->GetTransitionData().hasCustomSetup;
  // Play and the show-actual-sources box are not in this list, so they stay usable on a read-only
  // row.
  for (ViewBase* control : std::initializer_list<ViewBase*>{
           mDuration.get(), mStartSlider.get(), mStartValue.get(), mEndSlider.get(),
           mEndValue.get(), mBorderWidth.get(), mBorderColor.get(), mReverse.get(),
           mAlignment.get(), mAntiAlias.get()}) {
    if (control) {
      control->SetEnabled(editable);
    }
  }
  for (const auto& arrow : mDirections) {
    if (arrow) {
      arrow->SetEnabled(editable);
    }
  }
  if (mCustom) {
    mCustom->SetEnabled(editable && hasSetup);
  }
  for (const auto& sample : mSamples) {
    if (sample) {
      sample->SetEditable(editable);
    }
  }
}

void VideoTransitionItem::Destroy() {
  if (IsDestroyed()) {
    return;
  }
  // The preview is stopped while the play button and the result sample still exist, since
  // StopPreview resets both.
  StopPreview();
  mPendingStart.reset();  // rolls an unfinished drag back
  mPendingEnd.reset();
  // The base teardown runs before the row's own controls are destroyed one by one.
  TransitionItem::Destroy();
  DestroyControl(mPlay);
  for (auto& arrow : mDirections) {
    DestroyControl(arrow);
  }
  DestroyControl(mTitle);
  DestroyControl(mDurationLabel);
  DestroyControl(mDuration);
  DestroyControl(mPreview);
  for (auto& sample : mSamples) {
    DestroyControl(sample);
  }
  DestroyControl(mStartSlider);
  DestroyControl(mStartValue);
  DestroyControl(mStartEndLabel);
  DestroyControl(mStartLabel);
  DestroyControl(mEndSlider);
  DestroyControl(mEndValue);
  DestroyControl(mEndLabel);
  DestroyControl(mShowActualSourcesBox);
  DestroyControl(mBorderWidthLabel);
  DestroyControl(mBorderWidth);
  DestroyControl(mBorderColorLabel);
  DestroyControl(mBorderColor);
  DestroyControl(mReverse);
  DestroyControl(mCustom);
  DestroyControl(mAlignmentLabel);
  DestroyControl(mAlignment);
  DestroyControl(mAntiAliasLabel);
  DestroyControl(mAntiAlias);
}

// --- Messages ---

void VideoTransitionItem::ListenToMessage(const Message& message) {
  if (const auto* box = message.As<CheckBoxControlChangedMessage>()) {
    // Show-actual-sources is honoured even on a read-only row, because it changes only the display
    // and the project property, not the transition.
    if (box->id == kShowActualSourcesId) {
      SetShowActualSources(box->checked);
    } else if (box->id == kReverseId && !IsReadOnly()) {
      TransitionActions::SetReverse(GetTransition(), box->checked);
      // Re-reading the transition makes the box show what the transition actually holds after the
      // edit.
      UpdateValueControls();
    }
  } else if (const auto* changing = message.As<HotFloatControlChangingMessage>()) {
    if (changing->cookie == kStartValueId || changing->cookie == kEndValueId) {
      OnPercentChanged(changing->cookie == kStartValueId ? Side::kStart : Side::kEnd,
                       changing->value, false);
    }
  } else if (const auto* changed = message.As<HotFloatControlChangedMessage>()) {
    if (changed->cookie == kStartValueId || changed->cookie == kEndValueId) {
      OnPercentChanged(changed->cookie == kStartValueId ? Side::kStart : Side::kEnd, changed->value,
                       true);
    } else if (changed->cookie == kBorderWidthId && !IsReadOnly()) {
      TransitionActions::SetBorderWidth(GetTransition(), changed->value);
      UpdateValueControls();
    }
  } else if (const auto* sliding = message.As<FloatSliderControlChangingMessage>()) {
    OnPercentChanged(sliding->cookie == kStartSliderId ? Side::kStart : Side::kEnd, sliding->value,
                     false);
  } else if (const auto* slid = message.As<FloatSliderControlChangedMessage>()) {
    OnPercentChanged(slid->cookie == kStartSliderId ? Side::kStart : Side::kEnd, slid->value, true);
  } else if (const auto* typed = message.As<HotTimecodeValueChangedMessage>()) {
    if (mDuration) {
      ApplyTypedDuration(*mDuration, typed->time);
    }
  } else if (const auto* picked = message.As<ColorPickerControlChangedMessage>()) {
    if (!IsReadOnly()) {
      // The picked color is stored at full opacity, 1.0.
      TransitionActions::SetBorderColor(GetTransition(),
                                        ColorPickerParameter::ToParamColor(picked->color, 1.0f));
    }
  } else if (const auto* swatch = message.As<ColorPickerSwatchClickedMessage>()) {
    if (!IsReadOnly()) {
      TransitionActions::SetBorderColor(GetTransition(),
                                        ColorPickerParameter::ToParamColor(swatch->color, 1.0f));
      UpdateValueControls();
    }
  } else {
    // Anything else, such as the transition's change notices and snapping, goes to TransitionItem.
    TransitionItem::ListenToMessage(message);
  }
}

void VideoTransitionItem::OnTransitionChanged() {
  if (mDuration && GetTransition()) {
    // The display rate is set before the time, so the duration is formatted in the rate now in
    // effect.
    mDuration->SetFrameRate(GetDurationDisplayRate());
    mDuration->SetTime(GetTransition()->GetDuration());
  }
  if (mAlignment) {
    SelectAlignment(*mAlignment);
  }
  UpdateValueControls();
  for (const auto& sample : mSamples) {
    if (sample) {
      sample->Invalidate();
    }
  }
}

void VideoTransitionItem::UpdateValueControls() {
  if (!GetTransition()) {
    return;
  }
  const TransitionData& data = GetTransition()->GetTransitionData();
  // A drag under way owns its controls until it ends.
  if (!HasPendingPercentEdit()) {
    // The transition keeps percents as fractions 0–1 and the controls show 0–100; for example,
    // 0.25 is shown as 25.
    SetPercentControls(Side::kStart, data.startPercent * 100.0f);
    SetPercentControls(Side::kEnd, data.endPercent * 100.0f);
  }
  if (mBorderWidth)
    mBorderWidth->SetValue(data.borderWidth);
  if (mBorderColor)
    mBorderColor->SetColor(ColorPickerParameter::ToColor(data.borderColor));
  if (mReverse)
    mReverse->SetChecked(data.reverse);
  if (mAntiAlias) {
    // A stored quality outside the known range is shown as anti-aliasing off.
    const int quality = data.antiAliasQuality >= kTransitionAntiAliasOff &&
                                data.antiAliasQuality <= kTransitionAntiAliasHigh
                            ? data.antiAliasQuality
                            : kTransitionAntiAliasOff;
    // Quality q selects the command q − 1 after kFirstAntiAliasCommand, the inverse of the mapping
    // in FindCommandStatus and ObeyCommand.
    mAntiAlias->SelectCommand(kFirstAntiAliasCommand + quality - 1);
  }
  UpdateDirectionButtons();
}

void VideoTransitionItem::SetPercentControls(Side side, float value) {
  FloatSliderControl* slider = side == Side::kStart ? mStartSlider.get() : mEndSlider.get();
  HotFloatControl* field = side == Side::kStart ? mStartValue.get() : mEndValue.get();
  if (slider)
    slider->SetValue(value);
  if (field)
    field->SetValue(value);
}

// --- Commands ---

bool VideoTransitionItem::FindCommandStatus(CommandID command, CommandStatus& status) {
  // Alignment commands are tested first and delegated whole to the base.
  if (IsAlignmentCommand(command)) {
    GetAlignmentStatus(command, status);
    return true;
  }
  if (command >= kFirstAntiAliasCommand && command <= kLastAntiAliasCommand) {
    status.enabled = !IsReadOnly();
    // Only the popup entry whose number matches the stored quality is checked.
    status.checked = GetTransition() && GetTransition()->GetTransitionData().antiAliasQuality ==
                                            command - kFirstAntiAliasCommand + 1;
    return true;
  }
  if (command >= kFirstDirectionCommand && command <= kLastDirectionCommand) {
    const Arrow& arrow = kArrows[static_cast<std::size_t>(command - kFirstDirectionCommand)];
    // An arrow is enabled only when the transition's allowedDirections mask contains its code.
    // Which arrow looks selected is set separately in UpdateDirectionButtons.
    status.enabled = !IsReadOnly() && GetTransition() &&
                     (GetTransition()->GetTransitionData().allowedDirections & arrow.code) != 0;
    return true;
  }
  if (command == kPlayCommand) {
    // Play stays enabled on a read-only row, because previewing edits nothing.
    status.enabled = true;
    status.checked = IsPreviewPlaying();
    return true;
  }
  if (command == kCustomSetupCommand) {
    status.enabled =
        !IsReadOnly() && GetTransition() && GetTransition()->GetTransitionData().hasCustomSetup;
    return true;
  }
  // Commands this row does not know go to the Commander base.
  return Commander::FindCommandStatus(command, status);
}

bool VideoTransitionItem::ObeyCommand(CommandID command) {
  if (IsAlignmentCommand(command)) {
    ObeyAlignmentCommand(command);
    return true;
  }
  if (command >= kFirstDirectionCommand && command <= kLastDirectionCommand) {
    ChooseDirection(command);
    return true;
  }
  if (command >= kFirstAntiAliasCommand && command <= kLastAntiAliasCommand) {
    SetAntiAliasQuality(command - kFirstAntiAliasCommand + 1);
    return true;
  }
  switch (command) {
    case kCustomSetupCommand:
      RunCustomSetup();
      return true;
    case kPlayCommand:
      TogglePreview();
      return true;
    default:
      break;
  }
  return Commander::ObeyCommand(command);
}

void VideoTransitionItem::ChooseDirection(CommandID command) {
  const Arrow& arrow = kArrows[static_cast<std::size_t>(command - kFirstDirectionCommand)];
  const TrackItemRef& transition = GetTransition();
  if (!IsReadOnly() && transition) {
    const TransitionData& data = transition->GetTransitionData();
    const bool allowed = (data.allowedDirections & arrow.code) != 0;
    const bool current = std::find(data.directions.begin(), data.directions.end(), arrow.code) !=
                         data.directions.end();
    // Clicking an arrow whose code is already among the directions, or one the transition does not
    // allow, makes no edit.
    if (allowed && !current) {
      // The directions list is replaced whole. Example: choosing West on a transition that takes
      // pairs and allows East stores {West, East}.
      std::vector<std::uint32_t> directions{arrow.code};
      if (data.takesDirectionPair && (data.allowedDirections & arrow.paired) != 0) {
        directions.push_back(arrow.paired);
      }
      TransitionActions::SetDirection(transition, directions);
    }
  }
  // The button advanced on its click: put every arrow back to what the transition holds.
  UpdateDirectionButtons();
}

void VideoTransitionItem::UpdateDirectionButtons() {
  if (!GetTransition()) {
    return;
  }
  const std::vector<std::uint32_t>& directions = GetTransition()->GetTransitionData().directions;
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    if (mDirections[i]) {
      // A button lights when its code is anywhere in the list, so a stored pair lights both of its
      // arrows.
      const bool selected =
          std::find(directions.begin(), directions.end(), kArrows[i].code) != directions.end();
      mDirections[i]->SetValue(selected ? 1 : 0);
    }
  }
}

MultiPictureButton* VideoTransitionItem::GetDirectionButton(CommandID command) const {
  // Commands outside the direction range give no button.
  if (command < kFirstDirectionCommand || command > kLastDirectionCommand) {
    return nullptr;
  }
  return mDirections[static_cast<std::size_t>(command - kFirstDirectionCommand)].get();
}

VideoTransitionSampleView* VideoTransitionItem::GetSampleView(int index) const {
  // Index 0 is the start sample, 1 the end sample and 2 the result sample, as created in
  // CreateControls; any other index gives null.
  return index >= 0 && index < static_cast<int>(mSamples.size())
             ? mSamples[static_cast<std::size_t>(index)].get()
             : nullptr;
}

void VideoTransitionItem::SetAntiAliasQuality(int quality) {
  if (!IsReadOnly()) {
    TransitionActions::SetAntiAliasQuality(GetTransition(), quality);
  }
  // The refresh runs even on a read-only row, so the popup goes back to the stored quality.
  UpdateValueControls();
}

// --- Start and end ---

void VideoTransitionItem::OnPercentChanged(Side side, float value, bool final) {
  const TrackItemRef& transition = GetTransition();
  // NaN, infinite values, a read-only row or a missing transition make no edit. The controls are
  // rewritten from the stored data instead.
  if (!transition || IsReadOnly() || !std::isfinite(value)) {
    UpdateValueControls();
    return;
  }
  // Example: a typed 120 becomes 100 and a typed −5 becomes 0.
  value = std::clamp(value, 0.0f, 100.0f);
  std::unique_ptr<TransitionPercentActor>& pending =
      side == Side::kStart ? mPendingStart : mPendingEnd;
  // The first message of a drag creates this side's actor and records where the other side stood.
  // Later messages of the same drag reuse both.
  if (!pending) {
    pending = std::make_unique<TransitionPercentActor>(
        transition, side == Side::kStart ? TransitionPercentActor::Which::Start
                                         : TransitionPercentActor::Which::End);
    const TransitionData& data = transition->GetTransitionData();
    mOtherAtDragStart = side == Side::kStart ? data.endPercent : data.startPercent;
  }
  const float percent = value / 100.0f;
  // The other value follows when this one crosses where it stood, or with Shift; it goes back
  // when this one recedes.
  const bool crossed =
      side == Side::kStart ? percent > mOtherAtDragStart : percent < mOtherAtDragStart;
  const float other = crossed || IsShiftDown(GetAsyncKeyModifiers()) ? percent : mOtherAtDragStart;
  // Both percents go to the actor on every step, this side's first and the other side's second.
  pending->SetPercents(percent, other);
  SetPercentControls(side, value);
  // Both sides' slider and field show the values just handed to the actor.
  SetPercentControls(side == Side::kStart ? Side::kEnd : Side::kStart, other * 100.0f);
  if (final) {
    // Committed or refused, the edit is over; the actor restores a refused one.
    std::unique_ptr<TransitionPercentActor> done = std::move(pending);
    done->Commit();
    done.reset();
    // Once this side's actor is released, the refresh writes the controls from what the transition
    // now holds.
    UpdateValueControls();
  }
  // The samples repaint on every step so they follow the drag live.
  for (const auto& sample : mSamples) {
    if (sample) {
      sample->Invalidate();
    }
  }
}

// --- Show actual sources, setup, preview ---

void VideoTransitionItem::SetShowActualSources(bool show) {
  mShowActualSources = show;
  const TrackItemRef& transition = GetTransition();
  if (transition && transition->GetProject()) {
    PropertyList& properties = transition->GetProject()->GetProperties();
    // A read-only project property is not written; a warning is posted to its station instead. The
    // row's own display still switches.
    if (properties.IsReadOnly(kShowActualSourcesProperty)) {
      PostMessageToUIThread(properties.GetStation(),
                            std::make_shared<OverrideReadOnlyPropertyWarningMessage>(
                                std::string(kShowActualSourcesProperty)));
    } else {
      properties.SetInt(kShowActualSourcesProperty, show ? 1 : 0);
    }
  }
  for (const auto& sample : mSamples) {
    if (sample) {
      sample->SetShowActualSources(show);
    }
  }
  // The result sample stops animating and the play button shows play again, whichever way the
  // setting went.
  if (mSamples[2]) {
    mSamples[2]->SetPlaying(false);
  }
  if (mPlay) {
    mPlay->SetValue(0);
  }
  // Turning actual sources off also stops the preview.
  if (!show) {
    StopPreview();
  }
}

void VideoTransitionItem::RunCustomSetup() {
  const TrackItemRef& transition = GetTransition();
  if (IsReadOnly() || !transition || !transition->GetTransitionData().hasCustomSetup) {
    return;
  }
  const ParamBlob before = transition->GetTransitionData().privateData;
  // The dialog opens at the sequence's current time, or at the transition's start when there is no
  // sequence.
  const TickTime at = GetSequence() ? GetSequence()->GetCurrentTime() : transition->GetStart();
  const std::optional<ParamBlob> after = TransitionSetupDialog::Run(*transition, before, at);
  // No result from the dialog, or an unchanged blob, makes no edit.
  if (after && *after != before) {
    TransitionActions::SetPrivateData(transition, *after);
  }
}

bool VideoTransitionItem::IsPreviewPlaying() const {
  return mPreview && mPreview->IsPlaying();
}

void VideoTransitionItem::TogglePreview() {
  if (!mPreview) {
    return;
  }
  if (mPreview->IsPlaying()) {
    StopPreview();
    return;
  }
  // Starting also sets the result sample playing and switches the button to its stop picture,
  // value 1.
  mPreview->Play();
  if (mSamples[2]) {
    mSamples[2]->SetPlaying(true);
  }
  if (mPlay) {
    mPlay->SetValue(1);
  }
}

// Each step checks its control, so StopPreview can also run while controls are missing or before
// any preview started.
void VideoTransitionItem::StopPreview() {
  if (mPreview) {
    mPreview->Stop();
  }
  if (mSamples[2]) {
    mSamples[2]->SetPlaying(false);
  }
  if (mPlay) {
    mPlay->SetValue(0);
  }
}

// --- Layout and painting ---

void VideoTransitionItem::PositionSelf(int top, int depth, int width) {
  // The base places the row, and the controls follow from the same top.
  TransitionItem::PositionSelf(top, depth, width);
  PositionControls(top);
}

void VideoTransitionItem::PositionControls(int top) {
  // With no group indent, left is 8, sampleLeft 24 and endLeft 24 + 160 + 24 = 208.
  const int left = GetGroupLevelIndentInPixels() + kLeft;
  const auto place = [](const auto& view, const Rect& rect) {
    if (view) {
      PlaceView(*view, rect);
    }
  };
  place(mPlay, Rect::FromSize(left, top + kTitleTop, kArrowSize, kArrowSize));
  place(mTitle, Rect::FromSize(left + kArrowSize + 6, top + kTitleTop, 240, kLine));
  place(mDurationLabel, Rect::FromSize(left, top + kDurationTop, 70, kLine));
  place(mDuration, Rect::FromSize(left + 74, top + kDurationTop, 96, kLine));

  // The arrows frame the start sample; the end sample stands beside it.
  const int sampleLeft = left + kArrowSize;
  const int sampleTop = top + kSampleTop + kArrowSize;
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    // Example with no indent: column 0 is at x 8, column 1 at 24 + (160 − 16) / 2 = 96 and column
    // 2 at 24 + 160 = 184.
    const int x = kArrows[i].column == 0   ? left
                  : kArrows[i].column == 1 ? sampleLeft + (kSampleWidth - kArrowSize) / 2
                                           : sampleLeft + kSampleWidth;
    const int y = kArrows[i].line == 0   ? top + kSampleTop
                  : kArrows[i].line == 1 ? sampleTop + (kSampleHeight - kArrowSize) / 2
                                         : sampleTop + kSampleHeight;
    place(mDirections[i], Rect::FromSize(x, y, kArrowSize, kArrowSize));
  }
  const int endLeft = sampleLeft + kSampleWidth + kSampleGap;
  place(mSamples[0], Rect::FromSize(sampleLeft, sampleTop, kSampleWidth, kSampleHeight));
  place(mSamples[1], Rect::FromSize(endLeft, sampleTop, kSampleWidth, kSampleHeight));

  place(mStartEndLabel, Rect::FromSize(left, top + kSlidersTop - kLine, 200, kLine));
  const int sliderTop = top + kSlidersTop;
  place(mStartLabel, Rect::FromSize(sampleLeft, sliderTop, 40, kLine));
  place(mStartValue, Rect::FromSize(sampleLeft + 42, sliderTop, kValueWidth, kLine));
  place(mStartSlider, Rect::FromSize(sampleLeft, sliderTop + kLine + 2, kSampleWidth, kLine));
  place(mEndLabel, Rect::FromSize(endLeft, sliderTop, 40, kLine));
  place(mEndValue, Rect::FromSize(endLeft + 42, sliderTop, kValueWidth, kLine));
  place(mEndSlider, Rect::FromSize(endLeft, sliderTop + kLine + 2, kSampleWidth, kLine));

  place(mSamples[2], Rect::FromSize(sampleLeft, top + kResultTop, kSampleWidth, kSampleHeight));
  place(mPreview, Rect::FromSize(endLeft, top + kResultTop, kSampleWidth, kSampleHeight));

  // Each setting line below moves down by kSettingLine (24), seven lines in all.
  int y = top + kSettingsTop;
  place(mShowActualSourcesBox, Rect::FromSize(left, y, 220, kLine));
  y += kSettingLine;
  place(mBorderWidthLabel, Rect::FromSize(left, y, kLabelWidth, kLine));
  place(mBorderWidth, Rect::FromSize(left + kLabelWidth, y, kValueWidth, kLine));
  y += kSettingLine;
  place(mBorderColorLabel, Rect::FromSize(left, y, kLabelWidth, kLine));
  place(mBorderColor, Rect::FromSize(left + kLabelWidth, y, 32, kLine));
  y += kSettingLine;
  place(mReverse, Rect::FromSize(left, y, 220, kLine));
  y += kSettingLine;
  place(mCustom, Rect::FromSize(left, y, 90, kLine + 2));
  y += kSettingLine;
  place(mAlignmentLabel, Rect::FromSize(left, y, 80, kLine));
  place(mAlignment, Rect::FromSize(left + kLabelWidth, y, kPopupWidth, kLine + 2));
  y += kSettingLine;
  place(mAntiAliasLabel, Rect::FromSize(left, y, kLabelWidth, kLine));
  place(mAntiAlias, Rect::FromSize(left + kLabelWidth, y, kPopupWidth, kLine + 2));
}

void VideoTransitionItem::PaintSelf(DC& dc, const Rect& rowRect) {
  // The fill covers only the row's own 578-pixel height across the given width. The controls paint
  // themselves over it.
  const Rect band{rowRect.left, rowRect.top, rowRect.right, rowRect.top + kRowHeight};
  dc.FillRect(band, ColorManager::GetColor("colors.effectscontrols.transition.ControlBackground"));
}
