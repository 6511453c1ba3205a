#pragma once

#include <vector>

#include "Host/Model/EffectUIMessages.h"
#include "Host/Model/ModelRefs.h"

// What an effect does when it changes how its parameters are shown, and how the host asks the
// effect list to show an effect. None of it is an edit: presentation follows other values and
// has no undo step. UI thread only.
class EffectUIUpdates {
 public:
  // Applies `updates` to the parameters of `filter` (visibility, enabled state; a display name
  // is for the rows alone and lasts until they are rebuilt) and announces them together with
  // VideoFilterUpdateUIMessage (a video effect) or VideoClipComponentUpdateUIMessage (a clip's
  // intrinsic effect). Updates naming no parameter of the filter are dropped. False, with
  // nothing sent, for a null filter or when no update remains.
  static bool UpdateFilterUI(const ComponentRef& filter, std::vector<ParameterUIUpdate> updates);
  // Asks the effect list to show `component`.
  static void ScrollEffectControlsToComponent(const ComponentRef& component);
};
