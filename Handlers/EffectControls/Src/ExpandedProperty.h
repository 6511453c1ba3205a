#pragma once

#include <string>
#include <string_view>

#include "Host/Model/ModelRefs.h"

// A row's expanded state kept with its effect under one key (e.g. "ECP.Custom.Expanded"):
// present and true while expanded, absent while collapsed. A read-only key is left as it is and
// OverrideReadOnlyPropertyWarningMessage is posted to the property list's station instead.
class ExpandedProperty {
 public:
  ExpandedProperty(ComponentRef component, std::string_view key);

  bool Read() const;
  // False when the key is read-only (and the warning was posted).
  bool Store(bool expanded) const;

 private:
  ComponentRef mComponent;  // null: nothing is read or stored
  std::string mKey;
};
