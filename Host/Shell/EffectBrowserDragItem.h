#pragma once

#include <memory>
#include <vector>

#include "Host/Model/ModelRefs.h"

class DataObject;

// What the host's effects browser hands to a drag: the picked effects as a
// std::vector<EffectSelectionItem> under kDataTypeName_EffectSelection (templates; a drop
// copies them) and their match names, one a line, as text.
class EffectBrowserDragItem {
 public:
  // Null effects are left out; null when none is left.
  static std::shared_ptr<const DataObject> Create(const std::vector<ComponentRef>& effects);
};
