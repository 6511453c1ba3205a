/*
 * Applies presentation changes to an effect's parameters and broadcasts them, and asks the effect
 * list to show a component; both only post messages on stations and record no edit.
 */
#include "Host/Model/EffectUIUpdates.h"

#include <algorithm>
#include <utility>

#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"

bool EffectUIUpdates::UpdateFilterUI(const ComponentRef& filter,
                                     std::vector<ParameterUIUpdate> updates) {
  if (!filter) {
    return false;
  }
  // Out-of-range indices are removed before any parameter is touched, so GetParam below only sees
  // valid positions; with two updates for one parameter, the later one wins.
  std::erase_if(updates, [&filter](const ParameterUIUpdate& update) {
    return update.paramIndex >= filter->GetParamCount();
  });
  if (updates.empty()) {
    return false;
  }
  // Visibility and enabled state are the parameter's own; a new display name is only shown, so
  // it travels in the message alone.
  for (const ParameterUIUpdate& update : updates) {
    const ComponentParamRef param = filter->GetParam(update.paramIndex);
    if (update.visible) {
      param->SetVisible(*update.visible);
    }
    if (update.enabled) {
      param->SetEnabled(*update.enabled);
    }
  }
  // Intrinsic components announce with the clip-component message, other effects with the filter
  // message.
  if (filter->IsIntrinsic()) {
    BroadcastMessage(kVideoFilterNotifierStation,
                     VideoClipComponentUpdateUIMessage(filter, std::move(updates)));
  } else {
    BroadcastMessage(kVideoFilterNotifierStation,
                     VideoFilterUpdateUIMessage(filter, std::move(updates)));
  }
  return true;
}

void EffectUIUpdates::ScrollEffectControlsToComponent(const ComponentRef& component) {
  if (component) {
    BroadcastMessage(kComponentUpdateStation, ScrollEffectControlsToComponentMessage(component));
  }
}
