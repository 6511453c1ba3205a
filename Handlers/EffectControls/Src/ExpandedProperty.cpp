/*
 * Reads and stores the expanded flag in the component's expansion properties; with no component,
 * reads give false and stores report success without writing anything.
 */
#include "Handlers/EffectControls/Src/ExpandedProperty.h"

#include <memory>
#include <utility>

#include "Host/Messaging/PropertyList.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"

ExpandedProperty::ExpandedProperty(ComponentRef component, std::string_view key)
    : mComponent(std::move(component)), mKey(key) {}

bool ExpandedProperty::Read() const {
  return mComponent && mComponent->GetExpansionProperties().GetBool(mKey, false);
}

bool ExpandedProperty::Store(bool expanded) const {
  if (!mComponent) {
    return true;
  }
  PropertyList& properties = mComponent->GetExpansionProperties();
  // A read-only key is left unchanged; the warning is posted only when the property list has a
  // station to post to.
  if (properties.IsReadOnly(mKey)) {
    if (!properties.GetStation().empty()) {
      PostMessageToUIThread(properties.GetStation(),
                            std::make_shared<OverrideReadOnlyPropertyWarningMessage>(mKey));
    }
    return false;
  }
  return expanded ? properties.SetBool(mKey, true) : properties.Remove(mKey);
}
