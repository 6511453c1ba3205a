/*
 * Bridges a custom parameter area to the provider that the registry makes for the component's
 * match name. One context, holding the component, parameter, clip time and display rectangle, is
 * handed to every provider call. Mouse events are forwarded, and an invalidate message is
 * broadcast on the object's own unique station whenever the provider reports a change. With no
 * provider, calls draw nothing, report 0 x 0 and return false.
 */
#include "Host/Rows/CustomUIComponentParam.h"

#include <utility>

#include "Host/Model/Component.h"
#include "Host/Rows/CustomUIRegistry.h"

CustomUIComponentParam::CustomUIComponentParam(SequenceRef sequence, ComponentRef component,
                                               ComponentParamRef param,
                                               const CustomUIRegistry& registry)
    : mSequence(std::move(sequence)), mStation(RegisterUniqueStation("Host.CustomUI")) {
  mContext.component = std::move(component);
  mContext.param = std::move(param);
  // A null component leaves the provider unset.
  if (mContext.component) {
    mProvider = registry.Create(mContext.component->GetMatchName());
  }
}

CustomUIComponentParam::CustomUIComponentParam(SequenceRef sequence, ComponentRef component,
                                               ComponentParamRef param)
    : CustomUIComponentParam(std::move(sequence), std::move(component), std::move(param),
                             CustomUIRegistry::Standard()) {}

CustomUIComponentParam::~CustomUIComponentParam() {
  // The destructor cancels a gesture in progress before the station goes away. It calls the
  // provider directly, so unlike CancelTracking no invalidate is broadcast.
  if (mProvider) {
    mProvider->CancelTracking();
  }
  DisposeStation(mStation);
}

void CustomUIComponentParam::GetUIDimensions(int& width, int& height) const {
  // Without a provider a default Size is reported.
  const Size size = mProvider ? mProvider->GetUIDimensions(mContext) : Size{};
  width = size.width;
  height = size.height;
}

bool CustomUIComponentParam::ScalesToWidth() const {
  return mProvider && mProvider->ScalesToWidth();
}

void CustomUIComponentParam::SetDisplay(DC* dc, const Rect& rect) {
  mDisplay = dc;
  mContext.display = rect;
}

void CustomUIComponentParam::DrawCustomUI() {
  // Drawing needs both a provider and a display from SetDisplay; setting a null display stops
  // drawing.
  if (mProvider && mDisplay != nullptr) {
    mProvider->Draw(*mDisplay, mContext);
  }
}

void CustomUIComponentParam::InvalidateIf(bool changed) const {
  if (changed) {
    BroadcastMessage(mStation, InvalidateParameterDirectManipulatorMessage());
  }
}

void CustomUIComponentParam::LeftButtonDown(Point point, CustomUIKeyModifiers modifiers) {
  // Each mouse handler passes the shared context to the provider and broadcasts only when the
  // provider returns true.
  InvalidateIf(mProvider && mProvider->LeftButtonDown(mContext, point, modifiers));
}

void CustomUIComponentParam::LeftButtonUp(Point point, CustomUIKeyModifiers modifiers) {
  InvalidateIf(mProvider && mProvider->LeftButtonUp(mContext, point, modifiers));
}

void CustomUIComponentParam::LeftButtonDoubleClick(Point point, CustomUIKeyModifiers modifiers) {
  InvalidateIf(mProvider && mProvider->LeftButtonDoubleClick(mContext, point, modifiers));
}

void CustomUIComponentParam::RightButtonDown(Point point, CustomUIKeyModifiers modifiers) {
  InvalidateIf(mProvider && mProvider->RightButtonDown(mContext, point, modifiers));
}

void CustomUIComponentParam::RightButtonUp(Point point, CustomUIKeyModifiers modifiers) {
  InvalidateIf(mProvider && mProvider->RightButtonUp(mContext, point, modifiers));
}

void CustomUIComponentParam::MouseMove(Point point, CustomUIKeyModifiers modifiers) {
  InvalidateIf(mProvider && mProvider->MouseMove(mContext, point, modifiers));
}

bool CustomUIComponentParam::SetCursor(Point point, CustomUIKeyModifiers modifiers) {
  // The provider's answer is returned rather than broadcast; with no provider the answer is false.
  return mProvider && mProvider->SetCursor(mContext, point, modifiers);
}

void CustomUIComponentParam::CancelTracking() {
  // An explicit cancel announces a redraw when the provider reports a change.
  InvalidateIf(mProvider && mProvider->CancelTracking());
}
