/*
 * Runs a graphics layer's parameter row in the effect list. It picks an editing view by layer
 * kind, keeps the expanded state in the layer's properties through ExpandedProperty, and keeps the
 * view and the text title in step with the edit time and parameter changes. The view is made in
 * CreateControlsSelf and given the layer again on each parameter change.
 */
#include "Handlers/EffectControls/Src/GraphicsParameter.h"

#include <algorithm>

#include "Handlers/EffectControls/Src/GraphicsCustomView.h"
#include "Handlers/EffectControls/Src/ShapeCustomView.h"
#include "Handlers/EffectControls/Src/TextCustomView.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/GraphicsLayer.h"
#include "Host/Rows/CustomUIComponentParam.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

// Text layers get the text view and shape layers the shape view; a null or other layer gets the
// plain view, whose height is zero.
std::shared_ptr<GraphicsCustomView> MakeView(const ComponentRef& layer) {
  if (layer && Graphics::IsTextLayer(*layer)) {
    return std::make_shared<TextCustomView>();
  }
  if (layer && Graphics::IsShapeLayer(*layer)) {
    return std::make_shared<ShapeCustomView>();
  }
  return std::make_shared<GraphicsCustomView>();
}

}  // namespace

GraphicsParameter::GraphicsParameter(const ParameterControlInfo& info)
    : ParameterControl(info),
      mCustomUI(
          std::make_unique<CustomUIComponentParam>(GetSequence(), GetComponent(), GetParam())),
      mExpandedProperty(GetComponent(), kExpandedPropertyKey) {
  // The qualified call skips this class's SetIsExpanded, so the value just read is not written
  // back.
  EffectItem::SetIsExpanded(mExpandedProperty.Read());
}

GraphicsParameter::~GraphicsParameter() = default;

void GraphicsParameter::FinishCreateSelf() {
  // Returning early keeps a repeated call from adding the listeners a second time.
  if (IsCreated()) {
    return;
  }
  SetGraphicsTextTitle();
  ParameterControl::FinishCreateSelf();
  // The editing view shows the layer's other parameters (text, outline, fill).
  if (GetComponent()) {
    for (const ComponentParamRef& param : GetComponent()->GetParams()) {
      if (param != GetParam()) {
        AddListener(param->GetStation(), *this);
      }
    }
  }
}

void GraphicsParameter::SetGraphicsTextTitle() {
  if (GetComponent() && Graphics::IsTextLayer(*GetComponent())) {
    SetName(Graphics::GetTextTitle(*GetComponent(), 0));
  }
}

void GraphicsParameter::CreateControlsSelf() {
  mView = AdoptControl(MakeView(GetComponent()));
  if (mView) {
    mView->SetComponent(GetSequence(), GetComponent(), GetParam(), IsReadOnly());
  }
}

void GraphicsParameter::DestroyControlsSelf() {
  DestroyControl(mView);
}

void GraphicsParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  if (mView) {
    mView->SetVisible(show && IsExpanded());
  }
}

int GraphicsParameter::Height() const {
  if (!IsExpanded()) {
    return kCollapsedHeight;
  }
  // Expanded height is the view's own height plus a fixed margin, so the plain view adds only the
  // margin.
  return (mView ? mView->GetHeight() : 0) + kExpandedExtraHeight;
}

void GraphicsParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  if (mView) {
    // The view starts three pixels right of the parameter indent and keeps four pixels clear at
    // the right edge; the width clamps at zero when the list is narrow.
    const int left = GetParameterIndentInPixels() + 3;
    PlaceView(*mView, Rect::FromSize(left, top + kViewTopOffset, std::max(width - left - 4, 0),
                                     mView->GetHeight()));
  }
}

void GraphicsParameter::PositionSelfUsingHostSize(int top, int depth) {
  const ViewBase* list = GetParentView();
  // Uses the parent list's width, or the row's own width when the row has no parent view.
  PositionSelf(top, depth, list != nullptr ? list->GetBounds().Width() : GetWidth());
}

void GraphicsParameter::SetIsExpanded(bool expanded) {
  ParameterControl::SetIsExpanded(expanded);
  // The base updates the row first; on a read-only key the row still changes, and only the warning
  // is posted.
  mExpandedProperty.Store(expanded);
}

void GraphicsParameter::SynchToCurrentTime() {
  const TickTime clipTime = GetClipEditTime();
  mCustomUI->SetTime(clipTime);
  if (mView) {
    mView->SetClipTime(clipTime);
  }
}

void GraphicsParameter::OnParamChanged(const ComponentParamRef& param) {
  ParameterControl::OnParamChanged(param);
  // Refreshes the title and hands the view the layer again, so it redraws with the changed values.
  SetGraphicsTextTitle();
  if (mView) {
    mView->SetComponent(GetSequence(), GetComponent(), GetParam(), IsReadOnly());
    mView->Invalidate();
  }
}
