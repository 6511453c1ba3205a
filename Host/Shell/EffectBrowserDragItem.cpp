/*
 * Builds the drag data for effects picked in the effects browser. Each non-null effect becomes an
 * EffectSelectionItem holding its match name and reference, and every match name followed by a
 * newline goes in as plain text.
 */
#include "Host/Shell/EffectBrowserDragItem.h"

#include <string>

#include "Host/Model/Component.h"
#include "Host/Model/EffectSelectionItem.h"
#include "Host/Toolkit/DataObject.h"

std::shared_ptr<const DataObject> EffectBrowserDragItem::Create(
    const std::vector<ComponentRef>& effects) {
  auto items = std::make_shared<std::vector<EffectSelectionItem>>();
  std::string names;
  for (const ComponentRef& effect : effects) {
    if (effect) {
      items->push_back({.matchName = effect->GetMatchName(), .effect = effect});
      names += effect->GetMatchName() + "\n";
    }
  }
  // An empty list, or one holding only nulls, makes no DataObject.
  if (items->empty()) {
    return nullptr;
  }
  auto data = std::make_shared<DataObject>();
  data->SetPayload<std::vector<EffectSelectionItem>>(kDataTypeName_EffectSelection,
                                                     std::move(items));
  data->SetString(kDataTypeName_Text, names);
  return data;
}
