/*
 * Builds undoable edits of an effect component and runs them on its project. The Create functions
 * return null when the input is bad or nothing would change, and Execute turns a null action into
 * NoChange, so each public method first checks the component and index itself to report
 * InvalidArgument instead. Setters are built with the value before and the value after, and
 * capture the component. Resetting and applying presets gather one child action per changed
 * parameter in a CompoundAction, run as a single action.
 */
#include "Host/Model/ComponentActions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/CompoundAction.h"
#include "Host/Model/FunctionAction.h"
#include "Host/Model/Project.h"

namespace {

// A null action means the builder found nothing to do; the project is not consulted then.
EditStatus Execute(const ComponentRef& component, std::unique_ptr<Action> action) {
  if (!action) {
    return EditStatus::NoChange;
  }
  return ExecuteModelAction(component->GetProject(), std::move(action));
}

// The current masks become the value before and `after` the value after; the lambda applies
// whichever list it is given.
std::unique_ptr<Action> CreateSetMasksAction(const ComponentRef& component, std::string name,
                                             std::vector<ComponentRef> after) {
  return FunctionAction::MakeSetter(
      std::move(name), component->GetMasks(), std::move(after),
      [component](const std::vector<ComponentRef>& masks) { component->SetMasks(masks); });
}

}  // namespace

std::unique_ptr<Action> ComponentActions::CreateSetBypassAction(const ComponentRef& component,
                                                                bool bypass) {
  // Asking for the bypass state the component already has yields no action.
  if (!HOST_VERIFY(component != nullptr, "Invalid Component") ||
      component->IsBypassed() == bypass) {
    return nullptr;
  }
  return FunctionAction::MakeSetter(kSetBypass, component->IsBypassed(), bypass,
                                    [component](bool value) { component->SetBypass(value); });
}

std::unique_ptr<Action> ComponentActions::CreateSetInstanceNameAction(const ComponentRef& component,
                                                                      std::string name) {
  if (!HOST_VERIFY(component != nullptr, "Invalid Component") ||
      component->GetInstanceName() == name) {
    return nullptr;
  }
  return FunctionAction::MakeSetter(
      kSetInstanceName, component->GetInstanceName(), std::move(name),
      [component](const std::string& value) { component->SetInstanceName(value); });
}

std::unique_ptr<Action> ComponentActions::CreateResetParameterValuesAction(
    const ComponentRef& component, int presetIndex) {
  if (!HOST_VERIFY(component != nullptr, "Invalid Component")) {
    return nullptr;
  }
  const ComponentPreset* preset = nullptr;
  // A valid index picks that preset; an out-of-range 0 means defaults. With two presets, index 1
  // uses preset 1, index 2 gives null, and with no presets index 0 resets to defaults.
  if (presetIndex >= 0 && presetIndex < static_cast<int>(component->GetPresetCount())) {
    preset = &component->GetPresets()[static_cast<std::size_t>(presetIndex)];
  } else if (presetIndex != 0) {
    return nullptr;  // an effect without presets resets to its defaults through preset 0
  }
  auto compound = std::make_unique<CompoundAction>(kResetParameterValues);
  for (std::size_t i = 0; i < component->GetParamCount(); ++i) {
    const ComponentParamRef param = component->GetParam(i);
    ParamValue value = param->GetDefaultValue();
    if (preset) {
      // Preset entries are matched by parameter index; a parameter missing from the preset, or
      // whose stored value Coerce rejects, keeps its default.
      auto it = std::find_if(preset->values.begin(), preset->values.end(),
                             [i](const auto& entry) { return entry.first == i; });
      if (it != preset->values.end()) {
        if (auto accepted = param->Coerce(it->second)) {
          value = *accepted;
        }
      }
    }
    ComponentParam::State after = param->MakeConstantState(std::move(value));
    // Only parameters whose state would change get a child action, so resetting values that are
    // already at their defaults adds nothing.
    if (after != param->GetState()) {
      compound->Add(ComponentParamActions::CreateSetStateAction(
          param, kResetParameterValues, param->GetState(), std::move(after)));
    }
  }
  // No parameter changes, so there is no action.
  if (compound->IsEmpty()) {
    return nullptr;
  }
  return compound;
}

EditStatus ComponentActions::SetBypass(const ComponentRef& component, bool bypass) {
  // Checked here so a null component reports InvalidArgument rather than the NoChange Execute
  // would give for the builder's null.
  if (!HOST_VERIFY(component != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  return Execute(component, CreateSetBypassAction(component, bypass));
}

EditStatus ComponentActions::SetInstanceName(const ComponentRef& component, std::string name) {
  if (!HOST_VERIFY(component != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  return Execute(component, CreateSetInstanceNameAction(component, std::move(name)));
}

EditStatus ComponentActions::SetCurrentPreset(const ComponentRef& component, int presetIndex) {
  if (!HOST_VERIFY(component != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  // -1 is accepted along with every existing preset index.
  if (presetIndex < -1 || presetIndex >= static_cast<int>(component->GetPresetCount())) {
    return EditStatus::InvalidArgument;
  }
  // Choosing the current preset again is NoChange without building an action.
  if (presetIndex == component->GetCurrentPreset()) {
    return EditStatus::NoChange;
  }
  return Execute(component, FunctionAction::MakeSetter(
                                kSetCurrentPreset, component->GetCurrentPreset(), presetIndex,
                                [component](int index) { component->SetCurrentPreset(index); }));
}

EditStatus ComponentActions::ResetParameterValues(const ComponentRef& component, int presetIndex) {
  if (!HOST_VERIFY(component != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  // Index 0 passes even when the effect has no presets, matching the builder's defaults case.
  if (presetIndex != 0 &&
      (presetIndex < 0 || presetIndex >= static_cast<int>(component->GetPresetCount()))) {
    return EditStatus::InvalidArgument;
  }
  return Execute(component, CreateResetParameterValuesAction(component, presetIndex));
}

EditStatus ComponentActions::ApplyPreset(const ComponentRef& component, int presetIndex) {
  if (!HOST_VERIFY(component != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  if (presetIndex < 0 || presetIndex >= static_cast<int>(component->GetPresetCount())) {
    return EditStatus::InvalidArgument;
  }
  // The preset change goes in before the parameter values, and both run as one action.
  auto compound = std::make_unique<CompoundAction>(kApplyPreset);
  if (presetIndex != component->GetCurrentPreset()) {
    compound->Add(
        FunctionAction::MakeSetter(kSetCurrentPreset, component->GetCurrentPreset(), presetIndex,
                                   [component](int index) { component->SetCurrentPreset(index); }));
  }
  compound->Add(CreateResetParameterValuesAction(component, presetIndex));
  if (compound->IsEmpty()) {
    return EditStatus::NoChange;
  }
  return Execute(component, std::move(compound));
}

EditStatus ComponentActions::AddMask(const ComponentRef& component, const ComponentRef& mask,
                                     std::string actionName, std::string undoText) {
  if (!HOST_VERIFY(component != nullptr && mask != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  // The mask must be free: not in a chain, not already another component's mask, and not the
  // component itself.
  if (!component->CanTakeMasks() || mask->GetChain() != nullptr ||
      mask->GetMaskOwner() != nullptr || mask == component) {
    return EditStatus::InvalidArgument;
  }
  std::vector<ComponentRef> masks = component->GetMasks();
  // The new mask goes at the end of the list.
  masks.push_back(mask);
  std::unique_ptr<Action> action = CreateSetMasksAction(component, std::move(actionName), masks);
  action->SetUndoText(std::move(undoText));
  return Execute(component, std::move(action));
}

EditStatus ComponentActions::RemoveMask(const ComponentRef& component, const ComponentRef& mask,
                                        std::string actionName) {
  if (!HOST_VERIFY(component != nullptr && mask != nullptr, "Invalid Component")) {
    return EditStatus::InvalidArgument;
  }
  std::vector<ComponentRef> masks = component->GetMasks();
  // std::erase removes every equal entry and returns how many it removed; none found means
  // NotFound.
  if (std::erase(masks, mask) == 0) {
    return EditStatus::NotFound;
  }
  return Execute(component, CreateSetMasksAction(component, std::move(actionName), masks));
}
