#pragma once

#include <memory>
#include <optional>

#include "Host/Model/DistortionGrid.h"
#include "Host/Rows/CustomUIProvider.h"

class ComponentParamActor;

// The Grid Distortion effect's own interface: its grid (DistortionGrid, kept in the "Grid"
// parameter) over a 16:9 frame, stretched across the list's width. Dragging a point moves it,
// live, and the drag is one undoable "MZ.ComponentParam.SetValue"; Shift keeps the drag on the
// axis it moved most along; a double click on a point puts it back at rest (one step). A drag
// that loses the mouse leaves the grid as it was.
class GridDistortionUI final : public CustomUIProvider {
 public:
  static constexpr Size kNaturalSize{192, 108};
  // The grid's margin inside the area, so the edge points can be grabbed whole.
  static constexpr int kInset = 8;
  // A point is hit within this many pixels on both axes.
  static constexpr int kHitTolerance = 6;

  GridDistortionUI();
  ~GridDistortionUI() override;

  Size GetUIDimensions(const CustomUIContext& context) const override;
  bool ScalesToWidth() const override { return true; }
  void Draw(DC& dc, const CustomUIContext& context) override;
  bool LeftButtonDown(const CustomUIContext& context, Point point,
                      CustomUIKeyModifiers modifiers) override;
  bool MouseMove(const CustomUIContext& context, Point point,
                 CustomUIKeyModifiers modifiers) override;
  bool LeftButtonUp(const CustomUIContext& context, Point point,
                    CustomUIKeyModifiers modifiers) override;
  bool LeftButtonDoubleClick(const CustomUIContext& context, Point point,
                             CustomUIKeyModifiers modifiers) override;
  bool SetCursor(const CustomUIContext& context, Point point,
                 CustomUIKeyModifiers modifiers) override;
  bool CancelTracking() override;

  // Where grid point (column, row) of `grid` is drawn inside `display`.
  static Point PointPosition(const DistortionGrid& grid, int column, int row, const Rect& display);

 private:
  struct GridIndex {
    int column = 0;
    int row = 0;
  };
  struct Drag {
    GridIndex index;
    Point pressed;
    DistortionGrid::Point start;
    DistortionGrid grid;  // the grid as the drag goes
  };

  static DistortionGrid ReadGrid(const CustomUIContext& context);
  static std::optional<GridIndex> HitPoint(const DistortionGrid& grid, const Rect& display,
                                           Point point);

  std::optional<Drag> mDrag;
  std::unique_ptr<ComponentParamActor> mActor;  // open while dragging
};
