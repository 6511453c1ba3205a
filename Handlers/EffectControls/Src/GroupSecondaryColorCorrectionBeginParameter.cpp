/*
 * Adds to the colour range group a lock on the correction children, index 2 onward, for as long as
 * the picker's eyedropper mode lasts. ListenToMessage toggles the lock before the base handles the
 * same message, and Destroy unlocks before the base tears down.
 */
#include "Handlers/EffectControls/Src/GroupSecondaryColorCorrectionBeginParameter.h"

#include <memory>

#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/ColorCenterPickerControl.h"

namespace {

ParameterControl* AsParameterRow(const std::shared_ptr<EffectItem>& item) {
  return dynamic_cast<ParameterControl*>(item.get());
}

}  // namespace

GroupSecondaryColorCorrectionBeginParameter::GroupSecondaryColorCorrectionBeginParameter(
    const ParameterControlInfo& info)
    : GroupColorPickerRangeBeginParameter(info) {}

GroupSecondaryColorCorrectionBeginParameter::~GroupSecondaryColorCorrectionBeginParameter() =
    default;

void GroupSecondaryColorCorrectionBeginParameter::ListenToMessage(const Message& message) {
  if (message.Is<ColorCenterPickerSwatchStartEyedropperModeMessage>()) {
    FollowEyedropper(true);
  } else if (message.Is<ColorCenterPickerSwatchEndEyedropperModeMessage>()) {
    FollowEyedropper(false);
  }
  GroupColorPickerRangeBeginParameter::ListenToMessage(message);
}

void GroupSecondaryColorCorrectionBeginParameter::Destroy() {
  FollowEyedropper(false);
  GroupColorPickerRangeBeginParameter::Destroy();
}

// Calls that repeat the current state do nothing. Locking records each row's own flag and marks
// the row read-only; unlocking restores the recorded flag, and the loop then covers only rows
// counted when the lock began.
void GroupSecondaryColorCorrectionBeginParameter::FollowEyedropper(bool picking) {
  if (picking == mFollowing) {
    return;
  }
  mFollowing = picking;
  const auto& children = GetItems();
  if (picking) {
    mReadOnlyBefore.assign(children.size(), false);
  }
  for (std::size_t i = kFirstCorrection; i < children.size() && i < mReadOnlyBefore.size(); ++i) {
    ParameterControl* row = AsParameterRow(children[i]);
    if (row == nullptr) {
      continue;
    }
    if (picking) {
      mReadOnlyBefore[i] = row->IsMarkedReadOnly();
    }
    row->SetReadOnly(picking || mReadOnlyBefore[i]);
    if (!row->IsDestroyed()) {
      row->RecursiveUpdateParameterUI();
    }
  }
  if (!picking) {
    mReadOnlyBefore.clear();
  }
}
