#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Host/Toolkit/Geometry.h"

class ViewBase;

// The visible children of a view ordered by their top edge, so that a paint finds those that
// meet its clip without visiting the others: a long list keeps thousands of rows' controls as
// children, and only a screenful of them is ever painted. The owner marks the index stale when
// a child comes, goes, moves, shows or hides; the next lookup rebuilds it. UI thread only.
class ChildPaintIndex {
 public:
  void MarkStale() { mStale = true; }

  // Positions in `children` of the visible children whose bounds meet `area`, in ascending
  // order (bottom to top, the order they paint in). `children` must be the list the index
  // describes; null entries are skipped.
  void Find(const std::vector<std::shared_ptr<ViewBase>>& children, const Rect& area,
            std::vector<std::size_t>& positions);

 private:
  struct Span {
    Rect bounds;
    std::uint32_t position;
  };
  void Rebuild(const std::vector<std::shared_ptr<ViewBase>>& children);

  std::vector<Span> mSpans;  // by top
  int mTallest = 0;          // no span reaches further below its top than this
  bool mStale = true;
};
