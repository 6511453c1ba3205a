#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "Handlers/EffectControls/Src/ExpandedProperty.h"
#include "Handlers/EffectControls/Src/WindowCustomizer.h"
#include "Host/Rows/CustomUIProvider.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Color.h"

class CustomUIComponentParam;
class CustomView;
class Image;

// The row of an effect's custom user interface (a distortion grid, say): the name, and below it,
// while expanded, an area of the list (a CustomView) that the effect draws and takes the mouse
// in, through the host's CustomUIComponentParam. The expanded state is kept with the effect
// ("ECP.Custom.Expanded").
//
// Area (list view coordinates): left = the parameter indent x, widened by (x / level) x 2 for
// rows inside groups, + 3; top = row top + 25. Scaled to width (when the interface asks for it)
// the area spans what the list leaves right of it less 4, and its height keeps the natural
// aspect; otherwise it has the natural size, no wider than the row leaves (less 4). Natural
// sizes come from the effect unchecked, so the area is computed in 64 bits and clamped to
// [0, kMaxAreaExtent]. The row is 20 high collapsed and the area's height + 26 expanded.
//
// Drawing goes through an offscreen image, rebuilt when the area's size or the display's scale
// changes. A read-only row drops every mouse event but the double click. UI thread only.
class CustomParameter : public ParameterControl, public WindowCustomizer {
 public:
  static constexpr std::string_view kExpandedPropertyKey = "ECP.Custom.Expanded";
  static constexpr int kCollapsedHeight = 20;
  static constexpr int kAreaTopOffset = 25;
  static constexpr int kExpandedExtraHeight = 26;
  static constexpr int kMaxAreaExtent = 8192;

  // What the area's geometry depends on; see the class comment.
  struct AreaInput {
    int parameterIndent = 0;
    int groupLevel = 0;
    int listWidth = 0;  // the list view's client width
    int rowWidth = 0;
    Size naturalSize;
    bool scaleToWidth = false;
  };
  // The area for a row whose top is 0.
  static Rect ComputeArea(const AreaInput& input);
  // The toolkit's modifier bits as the custom interface's record.
  static CustomUIKeyModifiers MakeKeyModifiers(KeyModifiers modifiers);

  explicit CustomParameter(const ParameterControlInfo& info);
  ~CustomParameter() override;

  // --- EffectItem / ParameterControl ---
  void ListenToMessage(const Message& message) override;
  void FinishCreateSelf() override;
  void Destroy() override;
  bool IsCustom() const override { return true; }
  bool CanExpand() const override { return true; }
  int Height() const override;
  void PositionSelf(int top, int depth, int width) override;
  void PositionSelfUsingHostSize(int top, int depth) override;
  void SetIsExpanded(bool expanded) override;
  void SynchToCurrentTime() override;
  void SetTimeVarying(bool timeVarying) override;
  void OnParamChanged(const ComponentParamRef& param) override;
  // No value controls beside the name.
  int GetTitleRightEdge() const override { return GetWidth(); }
  bool HasCustomView() const override { return true; }
  // The area while expanded, else empty.
  Rect GetCustomViewRect() const override;

  // --- WindowCustomizer ---
  void Draw(DC& dc) override;
  void LeftButtonDown(Point point, KeyModifiers modifiers) override;
  void LeftButtonUp(Point point, KeyModifiers modifiers) override;
  void LeftButtonDoubleClick(Point point, KeyModifiers modifiers) override;
  void RightButtonDown(Point point, KeyModifiers modifiers) override;
  void RightButtonUp(Point point, KeyModifiers modifiers) override;
  void MouseMove(Point point, KeyModifiers modifiers) override;
  bool SetCursor(Point point, KeyModifiers modifiers) override;
  void MouseCaptureLost() override;

  // Whether the interface is stretched across the list; from the interface at construction.
  bool GetScaleToWidth() const { return mScaleToWidth; }
  void SetScaleToWidth(bool scale) { mScaleToWidth = scale; }
  // What fills the area under the interface; the list's background when not given.
  void SetBackgroundColorProvider(std::function<Color()> provider);
  CustomView* GetCustomView() const { return mView.get(); }
  CustomUIComponentParam& GetCustomUI() const { return *mCustomUI; }
  // How many times the offscreen image was made; for tests of its reuse.
  int GetOffscreenBuildCount() const { return mOffscreenBuilds; }

 protected:
  void CreateControlsSelf() override;
  void DestroyControlsSelf() override;
  void ShowControls(bool show) override;

 private:
  Rect ComputeAreaAt(int top, int rowWidth) const;
  // Time and display rectangle for a mouse event; false when the event is to be dropped.
  bool PrepareForMouse(bool passesReadOnly);
  void InvalidateArea();

  std::unique_ptr<CustomUIComponentParam> mCustomUI;
  ExpandedProperty mExpandedProperty;
  std::shared_ptr<CustomView> mView;
  std::unique_ptr<Image> mOffscreen;
  Size mOffscreenSize;
  double mOffscreenScale = 0.0;
  int mOffscreenBuilds = 0;
  bool mScaleToWidth = false;
  std::function<Color()> mBackground;
  Rect mArea;  // list view coordinates, as last placed
};
