#pragma once

#include <cstddef>

#include "Host/Model/ModelRefs.h"
#include "Host/Rows/GroupBeginParameter.h"
#include "Host/Time/TickTime.h"

class ViewBase;

// A group whose composite control (a range bar, a colour picker) stands in for its name while
// expanded. With W the row's width and I the parameter indent: the control at (I + 20, top +
// place.top), W - I - 35 wide (never below zero) and place.height high; the children from top
// + place.areaHeight; the group that high plus its children. The control shows only while the
// group is shown and expanded.
class GroupWithControlBeginParameter : public GroupBeginParameter {
 public:
  struct Place {
    int top = 5;
    int height = 0;
    int areaHeight = 0;
  };

  bool IsGenericGroup() const override { return false; }
  int Height() const override;
  void PositionSelf(int top, int depth, int width) override;
  void SetIsExpanded(bool expanded) override;
  void DrawTitle(DC& dc, const Rect& rect, const Font& font, Color color) const override;

 protected:
  GroupWithControlBeginParameter(const ParameterControlInfo& info, Place place);

  // The composite control; null before the controls exist.
  virtual ViewBase* GetAreaControl() const = 0;
  // The parameter of child row `index`; null past the children or for a row without one.
  ComponentParamRef ChildParamAt(std::size_t index) const;
  // The scalar of child row `index` at a clip time; `fallback` without one.
  double ChildScalarAt(std::size_t index, TickTime clipTime, double fallback) const;
  // Starts or stops hearing the changes of every child row's parameter.
  void ListenToChildParams(bool listen);
  // Shows or hides the control, then brings it to the edit time.
  void ShowControls(bool show) override;
  int GetExpandedAreaHeight() const override;

 private:
  Place mPlace;
};
