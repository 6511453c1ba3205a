/*
 * Sets a flag in a master clip's properties for as long as a text edit scope lives, and restores
 * the earlier state when the scope ends, so IsChangeTextDoAction stays true until the outermost
 * scope closes.
 */
#include "Host/Model/EditableTextChange.h"

#include <utility>

#include "Host/Model/MasterClip.h"

namespace {
// A transient flag kept with the clip's properties; never written to a project file.
constexpr const char* kChangeTextDoActionKey = "MZ.ChangeTextDoAction";
}  // namespace

EditableTextChange::EditableTextChange(MasterClipRef masterClip)
    : mMasterClip(std::move(masterClip)) {
  if (mMasterClip) {
    // Records whether an outer scope already set the flag, so the destructor of this inner scope
    // leaves it set.
    mWasInProgress = IsChangeTextDoAction(*mMasterClip);
    mMasterClip->GetProperties().SetBool(kChangeTextDoActionKey, true);
  }
}

// A null clip was never marked, so nothing is restored.
EditableTextChange::~EditableTextChange() {
  if (mMasterClip) {
    if (mWasInProgress) {
      mMasterClip->GetProperties().SetBool(kChangeTextDoActionKey, true);
    } else {
      mMasterClip->GetProperties().Remove(kChangeTextDoActionKey);
    }
  }
}

bool EditableTextChange::IsChangeTextDoAction(const MasterClip& masterClip) {
  return masterClip.GetProperties().GetBool(kChangeTextDoActionKey, false);
}
