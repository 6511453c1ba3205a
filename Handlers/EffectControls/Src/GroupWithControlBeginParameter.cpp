/*
 * Manages a parameter group whose expanded area holds one control above its children. The subclass
 * supplies the control through GetAreaControl. mPlace gives the control's top offset, its height
 * and the area's total height. Height, layout, visibility and title drawing all depend on the
 * expanded state: collapsed shows the normal title, expanded shows the control instead. Child
 * parameters are read and listened to by child index.
 */
#include "Handlers/EffectControls/Src/GroupWithControlBeginParameter.h"

#include <algorithm>

#include "Host/Messaging/Station.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/ViewBase.h"

GroupWithControlBeginParameter::GroupWithControlBeginParameter(const ParameterControlInfo& info,
                                                               Place place)
    : GroupBeginParameter(info), mPlace(place) {}

// The part of the area below the group's own row.
int GroupWithControlBeginParameter::GetExpandedAreaHeight() const {
  return mPlace.areaHeight - OwnHeight();
}

int GroupWithControlBeginParameter::Height() const {
  if (!IsExpanded()) {
    return OwnHeight();
  }
  // Collapsed, only the own row counts. Expanded, the whole area replaces it, followed by the
  // children.
  return mPlace.areaHeight + ChildrenHeight();
}

void GroupWithControlBeginParameter::PositionSelf(int top, int depth, int width) {
  GroupBeginParameter::PositionSelf(top, depth, width);
  if (ViewBase* control = GetAreaControl()) {
    const int indent = GetParameterIndentInPixels();
    // For example, indent 40 and width 300 place the control at x 60, 225 wide. With width 50, the
    // result 50 - 40 - 35 = -25 is clamped to 0.
    PlaceView(*control, Rect::FromSize(indent + 20, top + mPlace.top,
                                       std::max(0, width - indent - 35), mPlace.height));
  }
}

void GroupWithControlBeginParameter::ShowControls(bool show) {
  GroupBeginParameter::ShowControls(show);
  if (ViewBase* control = GetAreaControl()) {
    // A collapsed group keeps its control hidden even while the row is shown.
    control->SetVisible(show && IsExpanded());
  }
  SynchGroupToTime();
}

void GroupWithControlBeginParameter::SetIsExpanded(bool expanded) {
  GroupBeginParameter::SetIsExpanded(expanded);
  // When a collapse or expand leaves the row hidden, its controls are hidden too.
  if (!IsShown()) {
    ShowControls(false);
  }
}

void GroupWithControlBeginParameter::DrawTitle(DC& dc, const Rect& rect, const Font& font,
                                               Color color) const {
  // When expanded, the control stands in for the title, so the title is not drawn.
  if (!IsExpanded()) {
    GroupBeginParameter::DrawTitle(dc, rect, font, color);
  }
}

ComponentParamRef GroupWithControlBeginParameter::ChildParamAt(std::size_t index) const {
  const auto& children = GetItems();
  if (index >= children.size()) {
    return nullptr;
  }
  // Returns null for a child that is not a ParameterControl, as it does for an out-of-range index.
  const auto* row = dynamic_cast<const ParameterControl*>(children[index].get());
  return row != nullptr ? row->GetParam() : nullptr;
}

double GroupWithControlBeginParameter::ChildScalarAt(std::size_t index, TickTime clipTime,
                                                     double fallback) const {
  const ComponentParamRef param = ChildParamAt(index);
  // Falls back both when the child has no parameter and when it has no scalar at that time.
  return param ? param->GetScalarAt(clipTime).value_or(fallback) : fallback;
}

void GroupWithControlBeginParameter::ListenToChildParams(bool listen) {
  for (std::size_t i = 0; i < GetItems().size(); ++i) {
    if (const ComponentParamRef param = ChildParamAt(i)) {
      // Adding and removing go through the same child lookup, so calling with true and then false
      // is symmetric.
      listen ? AddListener(param->GetStation(), *this) : RemoveListener(param->GetStation(), *this);
    }
  }
}
