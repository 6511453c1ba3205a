/*
 * Lets transition rows take part in the keyframe area. It finds them among the shown top rows of
 * the video list and of the non-clip audio parts, hit-tests them by their own height, and forwards
 * mouse events in row coordinates. A press that a row accepts sets the kTransition gesture and
 * stores the row in mPressedRow. Drag, release, cancel and the cursor then go to that row until
 * the gesture ends. Painting hands each visible row its full-width strip.
 */
#include <memory>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/TransitionItem.h"
#include "Host/Rows/EffectItemList.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"

// Only top rows are examined, not their children. Clip audio parts are left out, and video rows
// come before audio rows.
std::vector<std::shared_ptr<TransitionItem>> EffectControlsKeyframeView::CollectTransitionRows()
    const {
  std::vector<std::shared_ptr<TransitionItem>> rows;
  const auto list = mList.lock();
  if (!list) {
    return rows;
  }
  const auto take = [&rows](const EffectItemList& items) {
    for (const auto& row : items) {
      if (auto transition = std::dynamic_pointer_cast<TransitionItem>(row);
          transition && transition->IsShown()) {
        rows.push_back(std::move(transition));
      }
    }
  };
  take(list->GetVideoItems());
  for (const auto& part : list->GetAudioParts()) {
    if (!part->IsClipPart()) {
      take(part->GetItems());
    }
  }
  return rows;
}

std::shared_ptr<TransitionItem> EffectControlsKeyframeView::FindTransitionRowAt(Point point) const {
  for (auto& row : CollectTransitionRows()) {
    // Tests only the row's own height, so a point over its children does not match. The first
    // matching row wins.
    if (point.y >= row->GetTop() && point.y < row->GetTop() + row->OwnHeight()) {
      return row;
    }
  }
  return nullptr;
}

// The keyframe area shares its columns with the rows, so only y is made relative to the row's top.
Point EffectControlsKeyframeView::InRow(const TransitionItem& row, Point point) {
  return Point{point.x, point.y - row.GetTop()};
}

bool EffectControlsKeyframeView::PressTransitionRow(Point point, KeyModifiers modifiers) {
  const std::shared_ptr<TransitionItem> row = FindTransitionRowAt(point);
  // Returns false when no row is hit or the row declines the press, so the caller can handle the
  // press another way.
  if (!row || !row->KeyframeAreaMouseDown(InRow(*row, point), modifiers)) {
    return false;
  }
  mGesture = Gesture::kTransition;
  mPressedRow = row;
  CaptureMouse();
  Invalidate();
  return true;
}

void EffectControlsKeyframeView::DragTransitionRow(Point point, KeyModifiers modifiers) {
  // The cast yields null when the pressed row is not a TransitionItem, and the move is then
  // ignored.
  if (auto* row = dynamic_cast<TransitionItem*>(mPressedRow.get())) {
    row->KeyframeAreaMouseMove(InRow(*row, point), modifiers);
    Invalidate();
  }
}

void EffectControlsKeyframeView::ReleaseTransitionRow(Point point, KeyModifiers modifiers) {
  // The edit rebuilds nothing, but its messages may; keep the row alive through it.
  const std::shared_ptr<EffectItem> pressed = mPressedRow;
  if (auto* row = dynamic_cast<TransitionItem*>(pressed.get())) {
    row->KeyframeAreaMouseUp(InRow(*row, point), modifiers);
  }
}

void EffectControlsKeyframeView::CancelTransitionRowDrag() {
  if (auto* row = dynamic_cast<TransitionItem*>(mPressedRow.get())) {
    row->CancelKeyframeAreaDrag();
  }
}

bool EffectControlsKeyframeView::SetTransitionRowCursor(Point point) const {
  // While a transition gesture runs, the pressed row chooses the cursor even when the pointer has
  // left it.
  if (mGesture == Gesture::kTransition) {
    if (const auto* row = dynamic_cast<const TransitionItem*>(mPressedRow.get())) {
      SetCurrentCursor(row->GetKeyframeAreaCursor(InRow(*row, point)));
      return true;
    }
  }
  const std::shared_ptr<TransitionItem> row = FindTransitionRowAt(point);
  if (!row) {
    return false;
  }
  SetCurrentCursor(row->GetKeyframeAreaCursor(InRow(*row, point)));
  return true;
}

void EffectControlsKeyframeView::PaintTransitionRows(DC& dc) const {
  const Rect bounds = GetLocalBounds();
  for (const auto& row : CollectTransitionRows()) {
    const Rect rowRect{0, row->GetTop(), bounds.right, row->GetTop() + row->OwnHeight()};
    // Rows lying wholly above or below the area are not asked to paint.
    if (rowRect.bottom < 0 || rowRect.top > bounds.bottom) {
      continue;
    }
    row->PaintKeyframeArea(dc, rowRect);
  }
}
