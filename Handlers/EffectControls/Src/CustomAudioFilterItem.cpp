/*
 * Builds a list row whose single text button opens one of an audio effect's own windows, either
 * setup or channel map. The constructor fixes the kind and the localized title. FinishCreateSelf
 * makes the button with that kind's label and tooltip, and PositionSelf places it after the title
 * on each layout. The button's command, kEditCommand, is enabled by FindCommandStatus and carried
 * out by ObeyCommand, which asks the project's window manager to show the window. Both Destroy and
 * the destructor release the button.
 */
#include "Handlers/EffectControls/Src/CustomAudioFilterItem.h"

#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/Localization.h"
#include "Host/Model/Component.h"
#include "Host/Model/Project.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/TextButton.h"

namespace {

struct RowTexts {
  const char* title;
  const char* button;
  const char* toolTip;
};

// Any kind other than ChannelMap gets the custom-setup texts.
RowTexts TextsFor(AudioFilterWindowKind kind) {
  if (kind == AudioFilterWindowKind::ChannelMap) {
    return {"$$$/Vantile/Handlers/EffectControls/ChannelMap=Channel Map",
            "$$$/Vantile/Handlers/EffectControls/ChannelMapEdit=Re-map...",
            "$$$/Vantile/Handlers/EffectControls/Assign=Assign channels..."};
  }
  return {"$$$/Vantile/Handlers/EffectControls/CustomSetup=Custom Setup",
          "$$$/Vantile/Handlers/EffectControls/CustomEdit=Edit...",
          "$$$/Vantile/Handlers/EffectControls/Setup=Setup..."};
}

}  // namespace

// The kind is worked out from `channelMap` twice, because the base, and with it the title, is
// built before mKind is set.
CustomAudioFilterItem::CustomAudioFilterItem(ViewBase* parentView, StationName station,
                                             ComponentRef component, bool channelMap)
    : EffectItem(parentView,
                 LocalizeString(TextsFor(channelMap ? AudioFilterWindowKind::ChannelMap
                                                    : AudioFilterWindowKind::Setup)
                                    .title),
                 std::move(station)),
      Commander(nullptr),
      mComponent(std::move(component)),
      mKind(channelMap ? AudioFilterWindowKind::ChannelMap : AudioFilterWindowKind::Setup) {
  HOST_ASSERT(mComponent, "Invalid Component");
}

CustomAudioFilterItem::~CustomAudioFilterItem() {
  // A row that was never destroyed must not leave its button in the list view.
  DestroyControl(mButton);
}

void CustomAudioFilterItem::FinishCreateSelf() {
  // This guard keeps the button from being made twice, or from being made after Destroy.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  EffectItem::FinishCreateSelf();
  const RowTexts texts = TextsFor(mKind);
  mButton = AdoptControl(std::make_shared<TextButton>(Rect{}, texts.button, kEditCommand, this));
  if (mButton) {
    mButton->SetToolTip(LocalizeString(texts.toolTip));
    mButton->SetTakesFocusOnClick(false);
    // The enabled state is set here only once; after that, FindCommandStatus applies the same
    // CanShowWindow test when commands are updated.
    mButton->SetEnabled(CanShowWindow());
  }
}

void CustomAudioFilterItem::Destroy() {
  if (IsDestroyed()) {
    return;
  }
  EffectItem::Destroy();
  DestroyControl(mButton);
}

void CustomAudioFilterItem::PositionSelf(int top, int depth, int width) {
  EffectItem::PositionSelf(top, depth, width);
  if (!mButton) {
    return;
  }
  // After the title as the list draws it, in the same font.
  const int titleWidth = Font(kFont_Normal).StringWidth(GetName());
  // Example: a title left of 40 and a title width of 60 put the button at 40 + 60 + 12 = 112, and
  // a label width of 30 makes it 30 + 20 = 50 wide.
  const int left = GetTitleLeft() + titleWidth + kButtonGap;
  const int buttonWidth = mButton->GetLabelWidth() + kButtonPadding;
  PlaceView(*mButton, Rect::FromSize(left, top + 1, buttonWidth, kButtonHeight));
}

bool CustomAudioFilterItem::FindCommandStatus(CommandID command, CommandStatus& status) {
  if (command == kEditCommand) {
    status.enabled = CanShowWindow();
    return true;
  }
  return Commander::FindCommandStatus(command, status);
}

bool CustomAudioFilterItem::ObeyCommand(CommandID command) {
  if (command == kEditCommand) {
    ShowWindow();
    return true;
  }
  return Commander::ObeyCommand(command);
}

AudioFilterWindowManager* CustomAudioFilterItem::GetWindowManager() const {
  Project* project = mComponent ? mComponent->GetProject() : nullptr;
  return project != nullptr ? &project->GetAudioFilterWindowManager() : nullptr;
}

bool CustomAudioFilterItem::CanShowWindow() const {
  // All three must hold: a component, windows for it that the manager knows, and a project to host
  // them.
  return mComponent && AudioFilterWindowManager::HasWindows(*mComponent) &&
         GetWindowManager() != nullptr;
}

bool CustomAudioFilterItem::ShowWindow() {
  AudioFilterWindowManager* manager = GetWindowManager();
  // With no manager, false comes back and the manager is never asked.
  return manager != nullptr && manager->ShowWindow(mComponent, mKind);
}

void CustomAudioFilterItem::ShowControls(bool show) {
  if (mButton) {
    mButton->SetVisible(show);
  }
}

std::shared_ptr<const void> CustomAudioFilterItem::KeepAliveForDispatch() const {
  // This is empty once no shared_ptr owns the row any more.
  return weak_from_this().lock();
}
