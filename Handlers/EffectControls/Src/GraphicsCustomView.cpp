/*
 * Keeps the sequence, layer and parameter; this plain view ignores the read-only flag.
 */
#include "Handlers/EffectControls/Src/GraphicsCustomView.h"

void GraphicsCustomView::SetComponent(const SequenceRef& sequence, const ComponentRef& layer,
                                      const ComponentParamRef& param, bool /*readOnly*/) {
  mSequence = sequence;
  mLayer = layer;
  mParam = param;
}
