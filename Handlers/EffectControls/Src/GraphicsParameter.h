#pragma once

#include <memory>
#include <string_view>

#include "Handlers/EffectControls/Src/ExpandedProperty.h"
#include "Host/Rows/ParameterControl.h"

class CustomUIComponentParam;
class GraphicsCustomView;

// The row of a graphics layer's editing area: the name (for a text layer, its text title) and
// below it, while expanded, the layer's editing view, chosen at construction: TextCustomView for
// a text layer, else ShapeCustomView for a shape layer, else the plain GraphicsCustomView. The
// expanded state is kept with the layer ("ECP.Graphics.Expanded"). 20 pixels high collapsed,
// the view's height + 26 expanded; the view sits 25 below the row's top, from the parameter
// indent + 3 across the rest of the row less 4. UI thread only.
class GraphicsParameter : public ParameterControl {
 public:
  static constexpr std::string_view kExpandedPropertyKey = "ECP.Graphics.Expanded";
  static constexpr int kCollapsedHeight = 20;
  static constexpr int kViewTopOffset = 25;
  static constexpr int kExpandedExtraHeight = 26;

  explicit GraphicsParameter(const ParameterControlInfo& info);
  ~GraphicsParameter() override;

  void FinishCreateSelf() override;
  bool CanExpand() const override { return true; }
  int Height() const override;
  void PositionSelf(int top, int depth, int width) override;
  void PositionSelfUsingHostSize(int top, int depth) override;
  void SetIsExpanded(bool expanded) override;
  // Gives the layer's view and the model object the edit time.
  void SynchToCurrentTime() override;
  // Another parameter of the layer changed (its text, its fill): the view and title follow.
  void OnParamChanged(const ComponentParamRef& param) override;
  int GetTitleRightEdge() const override { return GetWidth(); }

  // For a text layer, the name becomes the host's text title of the layer at time zero.
  void SetGraphicsTextTitle();
  GraphicsCustomView* GetGraphicsView() const { return mView.get(); }

 protected:
  void CreateControlsSelf() override;
  void DestroyControlsSelf() override;
  void ShowControls(bool show) override;

 private:
  std::unique_ptr<CustomUIComponentParam> mCustomUI;
  ExpandedProperty mExpandedProperty;
  std::shared_ptr<GraphicsCustomView> mView;
};
