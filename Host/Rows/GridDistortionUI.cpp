/*
 * Draws an editable grid of points from a blob parameter and turns mouse gestures into parameter
 * edits. ReadGrid takes the blob value at the clip time, and PointPosition maps unit grid
 * coordinates into the display inset by kInset. A press on a point opens a ComponentParamActor and
 * records a Drag. Each move then sets a grid moved by the pixel offset from the press. Release
 * commits the change if any value was set, and CancelTracking rolls it back. A double click resets
 * one point to its rest position through a separate actor, in one commit.
 */
#include "Host/Rows/GridDistortionUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <vector>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActor.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"

namespace {

constexpr int kPointSize = 5;

// The pixel length that unit coordinates span. Width 192 gives 192 - 16 = 176. The floor of 1
// keeps the divisions in MouseMove from dividing by zero in tiny areas.
int Span(int length) {
  return std::max(length - 2 * GridDistortionUI::kInset, 1);
}

}  // namespace

GridDistortionUI::GridDistortionUI() = default;

GridDistortionUI::~GridDistortionUI() {
  CancelTracking();
}

Size GridDistortionUI::GetUIDimensions(const CustomUIContext& /*context*/) const {
  return kNaturalSize;
}

DistortionGrid GridDistortionUI::ReadGrid(const CustomUIContext& context) {
  // With no parameter, or a value that is not a blob, a default-constructed grid is used.
  if (!context.param) {
    return {};
  }
  const ParamValue value = context.param->GetValueAt(context.clipTime);
  const auto* blob = std::get_if<ParamBlob>(&value);
  return blob != nullptr ? DistortionGrid::FromBlob(*blob) : DistortionGrid();
}

Point GridDistortionUI::PointPosition(const DistortionGrid& grid, int column, int row,
                                      const Rect& display) {
  const DistortionGrid::Point& p = grid.At(column, row);
  // Unit coordinates scale by the span and are offset by the inset. For example, x 0.5 in a
  // display with left 0 and width 192 gives 8 + lround(88) = 96.
  return {display.left + kInset + static_cast<int>(std::lround(p.x * Span(display.Width()))),
          display.top + kInset + static_cast<int>(std::lround(p.y * Span(display.Height())))};
}

std::optional<GridDistortionUI::GridIndex> GridDistortionUI::HitPoint(const DistortionGrid& grid,
                                                                      const Rect& display,
                                                                      Point point) {
  // The nearest point wins where tolerances overlap (a grid squeezed together).
  std::optional<GridIndex> best;
  // Distance is measured as dx + dy. On a tie, the earlier point in row-major order stays best.
  int bestDistance = 0;
  for (int row = 0; row < DistortionGrid::kSize; ++row) {
    for (int column = 0; column < DistortionGrid::kSize; ++column) {
      const Point at = PointPosition(grid, column, row, display);
      const int dx = std::abs(at.x - point.x);
      const int dy = std::abs(at.y - point.y);
      // The tolerance is a square box: both axes must be within kHitTolerance.
      if (dx > kHitTolerance || dy > kHitTolerance) {
        continue;
      }
      if (!best || dx + dy < bestDistance) {
        best = GridIndex{column, row};
        bestDistance = dx + dy;
      }
    }
  }
  return best;
}

void GridDistortionUI::Draw(DC& dc, const CustomUIContext& context) {
  const Rect& display = context.display;
  // During a drag, the drag's grid is drawn. It holds the last value the actor accepted, so the
  // picture follows the mouse.
  const DistortionGrid grid = mDrag ? mDrag->grid : ReadGrid(context);
  const Rect frame{display.left + kInset, display.top + kInset, display.right - kInset,
                   display.bottom - kInset};
  dc.FrameRect(frame, ColorManager::GetColor(kColor_Divider));
  const Color line = ColorManager::GetColor(kColor_InteractiveControl);
  // One buffer of kSize points is reused for every horizontal and vertical polyline.
  std::vector<Point> points(DistortionGrid::kSize);
  // Horizontal lines, one polyline through the points of each row.
  for (int row = 0; row < DistortionGrid::kSize; ++row) {
    for (int column = 0; column < DistortionGrid::kSize; ++column) {
      points[static_cast<std::size_t>(column)] = PointPosition(grid, column, row, display);
    }
    dc.Polyline(points, line);
  }
  // Vertical lines, one polyline through the points of each column.
  for (int column = 0; column < DistortionGrid::kSize; ++column) {
    for (int row = 0; row < DistortionGrid::kSize; ++row) {
      points[static_cast<std::size_t>(row)] = PointPosition(grid, column, row, display);
    }
    dc.Polyline(points, line);
  }
  for (int row = 0; row < DistortionGrid::kSize; ++row) {
    for (int column = 0; column < DistortionGrid::kSize; ++column) {
      const bool dragged = mDrag && mDrag->index.column == column && mDrag->index.row == row;
      const Point at = PointPosition(grid, column, row, display);
      // Each square is centred on its point. kPointSize / 2 is 2, so a 5 px square covers at.x - 2
      // through at.x + 2.
      dc.FillRect(
          Rect::FromSize(at.x - kPointSize / 2, at.y - kPointSize / 2, kPointSize, kPointSize),
          ColorManager::GetColor(dragged ? kColor_Focus : kColor_InteractiveControlHover));
    }
  }
}

bool GridDistortionUI::LeftButtonDown(const CustomUIContext& context, Point point,
                                      CustomUIKeyModifiers /*modifiers*/) {
  // A press while a drag is open first rolls that drag back.
  CancelTracking();
  const DistortionGrid grid = ReadGrid(context);
  const auto hit = HitPoint(grid, context.display, point);
  if (!hit || !context.param) {
    return false;
  }
  // Stores the hit index, the press point, the point's starting position and the grid snapshot.
  // One actor then stays open for the whole drag, so the drag becomes a single edit.
  mDrag = Drag{*hit, point, grid.At(hit->column, hit->row), grid};
  mActor = std::make_unique<ComponentParamActor>(context.param, context.clipTime);
  return true;
}

bool GridDistortionUI::MouseMove(const CustomUIContext& context, Point point,
                                 CustomUIKeyModifiers modifiers) {
  if (!mDrag || !mActor) {
    return false;
  }
  // Offsets are measured from the press point, not the previous move, so rounding never
  // accumulates across moves.
  int dx = point.x - mDrag->pressed.x;
  int dy = point.y - mDrag->pressed.y;
  // With Shift held, the offset on the smaller axis is zeroed; when both are equal, dx is kept.
  // For example, dx 10 and dy -4 become dx 10 and dy 0.
  if (modifiers.shift) {
    (std::abs(dx) >= std::abs(dy) ? dy : dx) = 0;
  }
  DistortionGrid moved = mDrag->grid;
  // Pixel offsets become unit offsets through the span. With a span of 176, dx 44 adds 0.25 to the
  // starting x.
  moved.Set(mDrag->index.column, mDrag->index.row,
            {mDrag->start.x + static_cast<double>(dx) / Span(context.display.Width()),
             mDrag->start.y + static_cast<double>(dy) / Span(context.display.Height())});
  // An unchanged grid, or a value the actor refuses, leaves mDrag's grid as it was and reports no
  // change.
  if (moved == mDrag->grid || !mActor->SetValue(moved.ToBlob())) {
    return false;
  }
  mDrag->grid = moved;
  return true;
}

bool GridDistortionUI::LeftButtonUp(const CustomUIContext& context, Point point,
                                    CustomUIKeyModifiers modifiers) {
  if (!mDrag) {
    return false;
  }
  // The release point is applied as a final move, so the value committed matches where the mouse
  // let go.
  MouseMove(context, point, modifiers);
  // A press with no accepted move has set no value, so nothing is committed and no undo step is
  // made.
  if (mActor && mActor->IsValueSet()) {
    mActor->Commit();
  }
  mActor.reset();
  mDrag.reset();
  return true;
}

bool GridDistortionUI::LeftButtonDoubleClick(const CustomUIContext& context, Point point,
                                             CustomUIKeyModifiers /*modifiers*/) {
  CancelTracking();
  DistortionGrid grid = ReadGrid(context);
  const auto hit = HitPoint(grid, context.display, point);
  if (!hit || !context.param) {
    return false;
  }
  const DistortionGrid::Point rest = DistortionGrid::RestPosition(hit->column, hit->row);
  // A point already at rest makes no edit and returns false.
  if (grid.At(hit->column, hit->row) == rest) {
    return false;
  }
  grid.Set(hit->column, hit->row, rest);
  // A short-lived actor, separate from any drag, so the set and the commit form one step.
  ComponentParamActor actor(context.param, context.clipTime);
  if (!actor.SetValue(grid.ToBlob())) {
    return false;
  }
  actor.Commit();
  return true;
}

bool GridDistortionUI::SetCursor(const CustomUIContext& context, Point point,
                                 CustomUIKeyModifiers /*modifiers*/) {
  // The crosshair is set only over a hittable point; elsewhere the caller keeps its own cursor.
  if (!HitPoint(ReadGrid(context), context.display, point)) {
    return false;
  }
  SetCurrentCursor(Cursor::kCrosshair);
  return true;
}

bool GridDistortionUI::CancelTracking() {
  if (!mDrag) {
    return false;
  }
  // Rolling back restores the parameter to its value before the press; if no value was set, there
  // is nothing to undo.
  if (mActor && mActor->IsValueSet()) {
    mActor->Rollback();
  }
  mActor.reset();
  mDrag.reset();
  return true;
}
