#pragma once

#include <string>

#include "Host/Model/ModelRefs.h"

// One effect picked in the host's effects browser: its match name and the template the browser
// holds (a catalogue component; whoever applies it copies it). Dragged as a
// std::vector<EffectSelectionItem> under kDataTypeName_EffectSelection.
struct EffectSelectionItem {
  std::string matchName;
  ComponentRef effect;
};
