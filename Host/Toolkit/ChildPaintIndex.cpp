/*
 * Finds the children that meet a paint area. Spans are kept sorted by their top edge, together
 * with the height of the tallest span. A binary search skips every span that must end above the
 * area. The scan then stops at the first span starting at or below the area's bottom.
 */
#include "Host/Toolkit/ChildPaintIndex.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Host/Toolkit/ViewBase.h"

void ChildPaintIndex::Find(const std::vector<std::shared_ptr<ViewBase>>& children, const Rect& area,
                           std::vector<std::size_t>& positions) {
  positions.clear();
  if (mStale) {
    Rebuild(children);
  }
  // A span meets the area only when it starts less than the tallest span's height above it.
  const int firstTop = static_cast<int>(
      std::max<std::int64_t>(std::int64_t{area.top} - mTallest, std::numeric_limits<int>::min()));
  auto it = std::lower_bound(mSpans.begin(), mSpans.end(), firstTop,
                             [](const Span& span, int top) { return span.bounds.top < top; });
  for (; it != mSpans.end() && it->bounds.top < area.bottom; ++it) {
    // A span in the scanned range can still miss the area, either horizontally or by ending above
    // it.
    if (it->bounds.Intersects(area)) {
      positions.push_back(it->position);
    }
  }
  // Spans are ordered by top rather than by position, so the positions are sorted here to restore
  // child order.
  std::sort(positions.begin(), positions.end());
}

void ChildPaintIndex::Rebuild(const std::vector<std::shared_ptr<ViewBase>>& children) {
  mSpans.clear();
  mTallest = 0;
  for (std::size_t position = 0; position < children.size(); ++position) {
    const ViewBase* child = children[position].get();
    if (child == nullptr || !child->IsVisible() || child->GetBounds().IsEmpty()) {
      continue;
    }
    const Rect& bounds = child->GetBounds();
    mSpans.push_back({bounds, static_cast<std::uint32_t>(position)});
    mTallest = std::max(mTallest, bounds.Height());
  }
  // Rows add their controls top to bottom, so this is mostly in order already.
  if (!std::is_sorted(mSpans.begin(), mSpans.end(),
                      [](const Span& a, const Span& b) { return a.bounds.top < b.bounds.top; })) {
    // The sort is stable, so children with equal tops keep their child order.
    std::stable_sort(mSpans.begin(), mSpans.end(),
                     [](const Span& a, const Span& b) { return a.bounds.top < b.bounds.top; });
  }
  mStale = false;
}
