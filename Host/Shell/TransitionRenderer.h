#pragma once

#include "Host/Model/TransitionData.h"

class Image;

// The host's transition effects for previews: composites the outgoing picture A and the incoming
// picture B at a progress. A wipe ("Wipe" in its match name) uncovers B from the side its
// direction names, with its border, reversed on request; every other transition dissolves.
// Both inputs must have one size; the result has it too. Cost: one pass over the pixels.
class TransitionRenderer {
 public:
  // `percent`: 0 shows A, 100 shows B; clamped.
  static Image Render(const TransitionData& transition, const Image& a, const Image& b,
                      double percent);
  static bool IsWipe(const TransitionData& transition);
};
