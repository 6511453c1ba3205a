/*
 * Row of a menu parameter, shown as a popup in the value column. CreateControlsSelf makes the
 * popup and listens to its station. Selection messages arrive in ListenToMessage and go to
 * ChooseItem, which checks the index and commits the choice through ApplyValue. A refusal makes
 * the popup show the model's choice again. SynchToCurrentTime selects the choice at the edit time,
 * and RefreshSliderParameters reloads the items from the parameter.
 */
#include "Host/Rows/MenuParameter.h"

#include <algorithm>
#include <variant>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/ParamValue.h"
#include "Host/Toolkit/PopupControl.h"
#include "Host/Toolkit/TextPopup.h"

MenuParameter::MenuParameter(const ParameterControlInfo& info) : ParameterControl(info) {}

void MenuParameter::ListenToMessage(const Message& message) {
  // Only popup selection changes are handled here; every other message goes to the base class.
  if (const auto* chosen = message.As<PopupControlChangedMessage>()) {
    if (!ChooseItem(chosen->index)) {
      SynchToCurrentTime();  // refused: the popup shows the model again
    }
    return;
  }
  ParameterControl::ListenToMessage(message);
}

void MenuParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  if (mPopup) {
    const int left = GetControlsLeft() + 10;
    // The popup is at most kPopupWidth wide and never narrower than 20 px. Width 100 with left 70
    // gives room 26, so the popup is 26 px wide.
    const int room = std::max(20, width - left - 4);
    PlaceView(*mPopup, Rect::FromSize(left, top + 2, std::min(kPopupWidth, room), kPopupHeight));
  }
}

void MenuParameter::SynchToCurrentTime() {
  if (!mPopup) {
    return;
  }
  const int choice = GetChoice();
  // A missing choice (-1) or an index the popup does not have clears the selection instead of
  // selecting a wrong item.
  mPopup->SetSelectedIndex(choice >= 0 && choice < mPopup->GetItemCount() ? choice : -1);
}

void MenuParameter::RefreshSliderParameters() {
  // Nothing happens before the controls exist; CreateRowControls calls this again after making
  // them.
  if (!mPopup || !GetParam()) {
    return;
  }
  mPopup->SetItems(GetParam()->GetMenuEntries());
}

int MenuParameter::GetChoice() const {
  const ParamValue value = GetValueAtEditTime();
  // Any value that is not a ParamChoice reads as no choice.
  if (const auto* choice = std::get_if<ParamChoice>(&value)) {
    return choice->index;
  }
  return -1;
}

bool MenuParameter::ChooseItem(int index) {
  const ComponentParamRef& param = GetParam();
  // Refuses a missing parameter, an index outside the menu entries, and the choice already held,
  // so no empty undo step is made.
  if (!param || index < 0 || index >= static_cast<int>(param->GetMenuEntries().size()) ||
      index == GetChoice()) {
    return false;
  }
  return ApplyValue(ParamChoice{index});
}

void MenuParameter::CreateControlsSelf() {
  mPopup = AdoptControl(std::make_shared<TextPopup>(Rect::FromSize(0, 0, kPopupWidth, kPopupHeight),
                                                    GetControlID(), this));
  if (mPopup) {
    mPopup->SetTitle(GetParam() ? GetParam()->GetDisplayName() : std::string());
    // Without this listener, popup selections would never reach ListenToMessage.
    // DestroyControlsSelf removes it before the popup goes.
    AddListener(mPopup->GetStation(), *this);
  }
}

void MenuParameter::DestroyControlsSelf() {
  if (mPopup) {
    RemoveListener(mPopup->GetStation(), *this);
  }
  DestroyControl(mPopup);
}

void MenuParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  if (mPopup) {
    mPopup->SetVisible(show);
  }
}

void MenuParameter::UpdateControlsEnabled(bool enabled) {
  // The base class is not called here. The stopwatch's enabled state is kept by UpdateStopwatch
  // instead.
  if (mPopup) {
    mPopup->SetEnabled(enabled);
  }
}
