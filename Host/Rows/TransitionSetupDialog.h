#pragma once

#include <optional>

#include "Host/Model/ParamValue.h"
#include "Host/Time/TickTime.h"

class TrackItem;

// The host's hook for a transition's own setup: given the transition's private data it returns
// what the setup hands back, or nullopt when the user cancelled. The stand-in shows the data as
// one line of text in an input box (which scripts answer with input-answer). UI thread only.
class TransitionSetupDialog {
 public:
  // `at`: the sequence time the setup previews (the edit line).
  static std::optional<ParamBlob> Run(const TrackItem& transition, const ParamBlob& data,
                                      TickTime at);
};
