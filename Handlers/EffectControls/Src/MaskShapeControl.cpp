/*
 * Builds and runs the row of three mask buttons. FinishCreateSelf makes one PictureButton for each
 * entry of kShapeButtons and stores it in mButtons at the same index, so the table's order sets
 * both the button layout and the command each button sends. PositionSelf lays the buttons out left
 * to right, and Destroy tears them down before the base row. A click arrives as a command:
 * FindCommandStatus enables it from the effect's state, and ObeyCommand builds a mask with
 * MakeMask, names it, adds it through ComponentActions and broadcasts the result on the row's
 * station.
 */
#include "Handlers/EffectControls/Src/MaskShapeControl.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/ParameterRowFactory.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentActions.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/EditPermissions.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/MaskPresetFile.h"
#include "Host/Toolkit/CommandStatus.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/PictureButton.h"

namespace {

// One button's command, picture and tool-tip text; FinishCreateSelf reads these by index, so entry
// i becomes mButtons[i].
struct ShapeButton {
  CommandID command;
  Decal picture;
  const char* toolTip;
};

// The order here is the buttons' left-to-right order and the index GetButton answers to. The size
// must match mButtons, since FinishCreateSelf writes mButtons[i] for each entry.
constexpr std::array<ShapeButton, 3> kShapeButtons{{
    {MaskShapeControl::kEllipseCommand, kTitlerEllipseNormalDecal,
     "$$$/Vantile/Handlers/EffectControls/MaskShapeControl/Ellipse=Create ellipse mask"},
    {MaskShapeControl::kPolygonCommand, kTitlerRectNormalDecal,
     "$$$/Vantile/Handlers/EffectControls/MaskShapeControl/Polygon4=Create 4-point polygon mask"},
    {MaskShapeControl::kFreeDrawCommand, kToolsPenDecal,
     "$$$/Vantile/Handlers/EffectControls/MaskShapeControl/Line=Free draw bezier"},
}};

// Decides whether a command is handled by this row or passed on to the base handlers.
bool IsShapeCommand(CommandID command) {
  return command == MaskShapeControl::kEllipseCommand ||
         command == MaskShapeControl::kPolygonCommand ||
         command == MaskShapeControl::kFreeDrawCommand;
}

// A mask for `command`: the preset of its shape when the host has one, else an empty mask.
ComponentRef MakeMask(CommandID command) {
  // Every shape starts as a mask effect from the standard catalogue. A null result is handed back
  // so the caller's verify reports it.
  ComponentRef mask = EffectCatalogue::Standard().Create(kMatchName_Mask);
  if (mask == nullptr || command == MaskShapeControl::kFreeDrawCommand) {
    return mask;
  }
  // The ellipse maps to preset 0, and the polygon to 1; the polygon is the only other command that
  // reaches here, since free draw returned above.
  const std::size_t presetIndex = command == MaskShapeControl::kEllipseCommand ? 0 : 1;
  // With fewer presets than the index, for example one installed preset when the polygon asks for
  // index 1, the mask is returned as created, without a shape.
  const std::vector<MaskPreset> presets = MaskPresetFile::LoadInstalled();
  if (presetIndex < presets.size()) {
    presets[presetIndex].ApplyTo(*mask);
  }
  return mask;
}

}  // namespace

MaskShapeControl::MaskShapeControl(ViewBase* parentView, const StationName& station,
                                   ComponentRef effect)
    : EffectItem(parentView, std::string(), station), mEffect(std::move(effect)) {}

MaskShapeControl::~MaskShapeControl() = default;

void MaskShapeControl::FinishCreateSelf() {
  // Guards against building the buttons twice, or after teardown.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  EffectItem::FinishCreateSelf();
  for (std::size_t i = 0; i < kShapeButtons.size(); ++i) {
    const ShapeButton& shape = kShapeButtons[i];
    mButtons[i] = AdoptControl(std::make_shared<PictureButton>(
        Rect::FromSize(0, 0, kButtonWidth, kButtonHeight), shape.command, shape.picture, this));
    // AdoptControl may hand back null. The tool tip is set only on a button that exists, and the
    // later loops skip null slots.
    if (mButtons[i]) {
      mButtons[i]->SetToolTip(shape.toolTip);
    }
  }
}

void MaskShapeControl::Destroy() {
  for (auto& button : mButtons) {
    DestroyControl(button);
  }
  EffectItem::Destroy();
}

void MaskShapeControl::ShowControls(bool show) {
  for (const auto& button : mButtons) {
    if (button) {
      button->SetVisible(show);
    }
  }
}

void MaskShapeControl::PositionSelf(int top, int depth, int width) {
  EffectItem::PositionSelf(top, depth, width);
  // The first button's x grows by kIndentPerGroupLevel for each group level plus list depth. At
  // level 1 and depth 0 it sits at 20 + kIndentPerGroupLevel, and each next button sits 27 further
  // right (22 wide plus a gap of 5).
  int left = kFirstButtonLeft + kIndentPerGroupLevel * (GetGroupLevel() + depth);
  for (const auto& button : mButtons) {
    if (button) {
      // Buttons sit 2 below the row's top. A null button takes no slot, so the buttons after it
      // close up.
      PlaceView(*button, Rect::FromSize(left, top + 2, kButtonWidth, kButtonHeight));
      left += kButtonWidth + kButtonGap;
    }
  }
}

void MaskShapeControl::DrawTitle(DC& /*dc*/, const Rect& /*rect*/, const Font& /*font*/,
                                 Color /*color*/) const {}

void MaskShapeControl::PaintSelf(DC& /*dc*/, const Rect& /*rowRect*/) {}

PictureButton* MaskShapeControl::GetButton(std::size_t index) const {
  return index < mButtons.size() ? mButtons[index].get() : nullptr;
}

// Hands the dispatch a shared owner of this row. The result is empty when no shared_ptr currently
// owns the row.
std::shared_ptr<const void> MaskShapeControl::KeepAliveForDispatch() const {
  return weak_from_this().lock();
}

// An effect outside any chain is judged only by whether it is offline.
bool MaskShapeControl::IsEffectBlocked() const {
  const ComponentChain* chain = mEffect->GetChain();
  return mEffect->IsOffline() || (chain != nullptr && EditPermissions::IsReadOnly(*chain));
}

bool MaskShapeControl::FindCommandStatus(CommandID command, CommandStatus& status) {
  if (!IsShapeCommand(command)) {
    return Commander::FindCommandStatus(command, status);
  }
  // Returning true marks a shape command as answered here. Its button is enabled only for an
  // existing effect that accepts masks and is not blocked.
  status.enabled = mEffect != nullptr && mEffect->CanTakeMasks() && !IsEffectBlocked();
  return true;
}

bool MaskShapeControl::ObeyCommand(CommandID command) {
  if (!IsShapeCommand(command)) {
    return CommandHandler::ObeyCommand(command);
  }
  // A missing or blocked effect still counts the command as taken, so it is not passed on to
  // another handler.
  if (!HOST_VERIFY(mEffect, "Invalid Component") || IsEffectBlocked()) {
    return true;
  }
  // Adding the mask rebuilds the list, which destroys this row: from here on only locals.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  // The effect and station are copied before AddMask, because the members may belong to a
  // destroyed row afterwards.
  const ComponentRef effect = mEffect;
  const StationName station = GetStation();
  ComponentRef mask = MakeMask(command);
  if (!HOST_VERIFY(mask, "The host has no mask effect")) {
    return true;
  }
  // The count is read before the add: an effect with two masks names the new one "3".
  mask->SetInstanceName(
      std::to_string(static_cast<unsigned long long>(effect->GetMasks().size()) + 1));
  // The effect matched by kMatchnameChromil adds through its own action name; every other effect
  // uses kAddMask. Both share the same undo text.
  const bool chromil = effect->GetMatchName() == kMatchnameChromil;
  const EditStatus added = ComponentActions::AddMask(
      effect, mask, chromil ? kChromilAddMaskAction : ComponentActions::kAddMask, kAddMaskUndoText);
  // Only a completed add is broadcast, on the station copied before the add. A failed or cancelled
  // add leaves the list untouched.
  if (added == EditStatus::Done) {
    BroadcastMessage(station, EmbeddedEffectAdded(mask));
  }
  return true;
}
