/*
 * Builds the effect-controls row for an audio transition: a fade picture chosen from the
 * transition's name, a title, and labelled duration and alignment controls. The constructor picks
 * the picture index. FinishCreateSelf makes the child controls, loads both pictures and calls
 * OnTransitionChanged so the controls show the model's values. Destroy tears the children down
 * after the base class. Typed durations arrive as HotTimecodeValueChangedMessage through
 * ListenToMessage, and alignment menu commands go through FindCommandStatus and ObeyCommand before
 * falling back to Commander.
 */
#include "Handlers/EffectControls/Src/AudioTransitionItem.h"

#include <utility>

#include "Host/Model/TrackItem.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/ImageList.h"
#include "Host/Toolkit/Static.h"
#include "Host/Toolkit/TextPopup.h"

namespace {

constexpr const char* kTitleText =
    "$$$/Vantile/Handlers/EffectControls/AudioTransition=Audio Transition";
constexpr const char* kAlignmentLabelText =
    "$$$/Vantile/Handlers/EffectControls/AlignmentLabel=Alignment:";
constexpr const char* kDurationText = "$$$/Vantile/Handlers/EffectControls/Duration=Duration";
constexpr const char* kAlignmentTitle = "$$$/Vantile/Handlers/EffectControls/Alignment=Alignment";
constexpr const char* kAlignmentMenu = "HandlerEffectControls_TxAlignment_Menu";

// Layout in pixels: horizontal values count from the group indent, vertical ones from the row's
// top. The lowest control ends at 56 + 18 + 2 = 76, inside the 84-pixel kRowHeight.
constexpr int kLeft = 8;
constexpr int kPictureTop = 6;
constexpr int kTitleTop = 4;
constexpr int kLineHeight = 18;
constexpr int kLabelWidth = 84;
constexpr int kDurationTop = 30;
constexpr int kAlignmentTop = 56;
constexpr int kFieldWidth = 96;
constexpr int kPopupWidth = 140;
constexpr int kGap = 6;

}  // namespace

AudioTransitionItem::AudioTransitionItem(ViewBase* parentView, TrackItemRef transition,
                                         StationName station, TransitionRowContext context)
    : TransitionItem(parentView, std::move(transition), true, std::move(station),
                     std::move(context)),
      Commander(nullptr),
      mPictures(std::make_unique<ImageList>()) {
  // Without a transition the index keeps its default of 1, the constant gain picture.
  if (GetTransition()) {
    // Only an exact name match selects picture 0, the first image FinishCreateSelf adds; any other
    // name shows picture 1.
    mPictureIndex = GetTransition()->GetName() == kConstantPowerName ? 0 : 1;
  }
}

AudioTransitionItem::~AudioTransitionItem() = default;

void AudioTransitionItem::FinishCreateSelf() {
  // Keeps the controls from being made twice or after Destroy.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  TransitionItem::FinishCreateSelf();
  // The order of these two Add calls fixes the indices: constant power is 0 and constant gain is
  // 1, as mPictureIndex assumes.
  mPictures->Add(kEffectControlsAudioTransitionConstantPowerDecal);
  mPictures->Add(kEffectControlsAudioTransitionConstantGainDecal);
  mTitle = AdoptControl(std::make_shared<Static>(Rect{}, kTitleText));
  mAlignmentLabel =
      AdoptControl(std::make_shared<Static>(Rect{}, kAlignmentLabelText, TextAlign::kRight));
  mDurationLabel = AdoptControl(std::make_shared<Static>(Rect{}, kDurationText, TextAlign::kRight));
  mAlignment = AdoptControl(std::make_shared<TextPopup>(Rect{}, 0, this));
  if (mAlignment) {
    mAlignment->LoadMenu(kAlignmentMenu);
    mAlignment->SetTitle(kAlignmentTitle);
    // A read-only row gets a disabled popup, so it shows the alignment but takes no edit.
    mAlignment->SetEnabled(!IsReadOnly());
  }
  // The display rate given here is set again by OnTransitionChanged whenever the transition
  // changes.
  mDuration =
      AdoptControl(std::make_shared<HotTimecodeControl>(Rect{}, GetDurationDisplayRate(), 0, this));
  if (mDuration) {
    mDuration->SetEnabled(!IsReadOnly());
    // Listening to the field's station is what brings HotTimecodeValueChangedMessage to
    // ListenToMessage.
    AddListener(mDuration->GetStation(), *this);
  }
  // Fills the new controls with the transition's current duration and alignment.
  OnTransitionChanged();
}

void AudioTransitionItem::Destroy() {
  if (IsDestroyed()) {
    return;
  }
  // The base class goes first, then each child; the IsDestroyed guard makes a second call do
  // nothing.
  TransitionItem::Destroy();
  DestroyControl(mTitle);
  DestroyControl(mAlignmentLabel);
  DestroyControl(mDurationLabel);
  DestroyControl(mAlignment);
  DestroyControl(mDuration);
}

void AudioTransitionItem::ListenToMessage(const Message& message) {
  // Only typed durations are handled here; every other message goes on to TransitionItem.
  if (const auto* typed = message.As<HotTimecodeValueChangedMessage>()) {
    OnDurationTyped(typed->time);
    return;
  }
  TransitionItem::ListenToMessage(message);
}

void AudioTransitionItem::OnDurationTyped(TickTime duration) {
  if (mDuration) {
    ApplyTypedDuration(*mDuration, duration);
    // The shown duration is read back from the control rather than taken from the typed value, so
    // it holds whatever ApplyTypedDuration left there.
    mShownDuration = mDuration->GetTime();
  }
}

void AudioTransitionItem::OnTransitionChanged() {
  if (!GetTransition()) {
    return;
  }
  mShownDuration = GetTransition()->GetDuration();
  if (mDuration) {
    // The frame rate is set before the time, so the time is shown in the current rate.
    mDuration->SetFrameRate(GetDurationDisplayRate());
    mDuration->SetTime(mShownDuration);
  }
  UpdateAlignmentPopup();
}

void AudioTransitionItem::UpdateAlignmentPopup() {
  if (mAlignment) {
    SelectAlignment(*mAlignment);
  }
}

void AudioTransitionItem::PositionSelf(int top, int depth, int width) {
  TransitionItem::PositionSelf(top, depth, width);
  const int left = GetGroupLevelIndentInPixels() + kLeft;
  // With no pictures the width is 0. Example: indent 0 and a 32-pixel picture give textLeft = 8 +
  // 32 + 6 = 46 and fieldLeft = 46 + 84 + 6 = 136.
  const Size picture = mPictures->GetCount() > 0 ? mPictures->GetImageSize(mPictureIndex) : Size{};
  const int textLeft = left + picture.width + kGap;
  if (mTitle) {
    // The title runs from textLeft to the row's right edge.
    PlaceView(*mTitle, Rect::FromSize(textLeft, top + kTitleTop, width - textLeft, kLineHeight));
  }
  const int fieldLeft = textLeft + kLabelWidth + kGap;
  if (mDurationLabel) {
    PlaceView(*mDurationLabel,
              Rect::FromSize(textLeft, top + kDurationTop, kLabelWidth, kLineHeight));
  }
  if (mDuration) {
    PlaceView(*mDuration, Rect::FromSize(fieldLeft, top + kDurationTop, kFieldWidth, kLineHeight));
  }
  if (mAlignmentLabel) {
    PlaceView(*mAlignmentLabel,
              Rect::FromSize(textLeft, top + kAlignmentTop, kLabelWidth, kLineHeight));
  }
  if (mAlignment) {
    PlaceView(*mAlignment,
              Rect::FromSize(fieldLeft, top + kAlignmentTop, kPopupWidth, kLineHeight + 2));
  }
}

void AudioTransitionItem::PaintSelf(DC& dc, const Rect& rowRect) {
  // Only the row's top kRowHeight pixels get the background, whatever the height of rowRect.
  const Rect band{rowRect.left, rowRect.top, rowRect.right, rowRect.top + kRowHeight};
  dc.FillRect(band, ColorManager::GetColor("colors.effectscontrols.transition.ControlBackground"));
  // The count check keeps Draw within the loaded images.
  if (mPictures->GetCount() > mPictureIndex) {
    mPictures->Draw(dc, mPictureIndex,
                    Point{GetGroupLevelIndentInPixels() + kLeft, rowRect.top + kPictureTop});
  }
}

bool AudioTransitionItem::FindCommandStatus(CommandID command, CommandStatus& status) {
  // Alignment commands are answered here and always reported as handled; anything else goes to
  // Commander.
  if (IsAlignmentCommand(command)) {
    GetAlignmentStatus(command, status);
    return true;
  }
  return Commander::FindCommandStatus(command, status);
}

bool AudioTransitionItem::ObeyCommand(CommandID command) {
  if (IsAlignmentCommand(command)) {
    ObeyAlignmentCommand(command);
    return true;
  }
  return Commander::ObeyCommand(command);
}
