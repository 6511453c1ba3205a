/*
 * Hosts the host's ShapeControlView as the single child that fills the whole view. The layer,
 * read-only flag and clip time may arrive before the control exists, so they are stored and handed
 * over in FinishCreateSelf; once the control exists, the setters forward to it directly.
 */
#include "Handlers/EffectControls/Src/ShapeCustomView.h"

#include "Host/Rows/ShapeControlView.h"

ShapeCustomView::ShapeCustomView() = default;
ShapeCustomView::~ShapeCustomView() = default;

int ShapeCustomView::GetHeight() const {
  return ShapeControlView::GetHeight();
}

void ShapeCustomView::SetComponent(const SequenceRef& sequence, const ComponentRef& layer,
                                   const ComponentParamRef& param, bool readOnly) {
  GraphicsCustomView::SetComponent(sequence, layer, param, readOnly);
  mReadOnly = readOnly;
  // Before FinishCreateSelf there is no control yet, and the stored values reach it there instead.
  if (mControl) {
    mControl->SetComponent(layer, readOnly);
  }
}

void ShapeCustomView::SetClipTime(TickTime clipTime) {
  mClipTime = clipTime;
  if (mControl) {
    mControl->SetClipTime(clipTime);
  }
}

void ShapeCustomView::FinishCreateSelf() {
  mControl = std::make_shared<ShapeControlView>();
  AddChild(mControl);
  mControl->SetComponent(GetLayer(), mReadOnly);
  mControl->SetClipTime(mClipTime);
  // Lays the new control out at once; SetBoundsSelf ignores its argument and uses the local
  // bounds.
  SetBoundsSelf(GetBounds());
}

void ShapeCustomView::DestroySelf() {
  // Destroys the child before the view goes, and drops the pointer so that later setters skip it.
  if (mControl) {
    mControl->Destroy();
    mControl.reset();
  }
}

void ShapeCustomView::SetBoundsSelf(const Rect& /*bounds*/) {
  if (mControl) {
    mControl->SetBounds(GetLocalBounds());
  }
}
