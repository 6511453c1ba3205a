#pragma once

#include "Host/Model/ModelRefs.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/SubView.h"

// The editing area of a graphics layer under its row in the effect list. This plain form is
// for layers the host has no editing view for: it takes no room and shows nothing; the text
// and shape forms (TextCustomView, ShapeCustomView) hold the host's editing views.
class GraphicsCustomView : public SubView {
 public:
  GraphicsCustomView() = default;

  // The height the view needs.
  virtual int GetHeight() const { return 0; }
  // The layer to edit (sequence, layer and the row's parameter) and whether the list accepts
  // edits.
  virtual void SetComponent(const SequenceRef& sequence, const ComponentRef& layer,
                            const ComponentParamRef& param, bool readOnly);
  // The edit line in clip time.
  virtual void SetClipTime(TickTime /*clipTime*/) {}

  const ComponentRef& GetLayer() const { return mLayer; }

 private:
  SequenceRef mSequence;
  ComponentRef mLayer;
  ComponentParamRef mParam;
};
