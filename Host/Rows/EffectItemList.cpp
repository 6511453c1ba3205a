/*
 * Keeps the top-level rows of an effect list as shared pointers in display order and walks them
 * together with their nested items. Insertion ignores null and duplicate rows and clamps the index
 * to the end. Clear, which the destructor and move assignment both use, destroys every row from
 * last to first after emptying the member. ForEachRow visits rows depth first, each row before its
 * children, and stops at the first false. FindRowAt hit-tests only rows that are shown and not set
 * aside, and it descends only into expanded rows.
 */
#include "Host/Rows/EffectItemList.h"

#include <algorithm>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Rows/EffectItem.h"

namespace {

// Pre-order walk: a row is visited before its children, and a false from any visit ends the whole
// walk, not just this branch.
bool VisitRow(const EffectItemList::Row& row,
              const std::function<bool(const EffectItemList::Row&)>& visit) {
  if (!visit(row)) {
    return false;
  }
  for (const auto& child : row->GetItems()) {
    if (!VisitRow(child, visit)) {
      return false;
    }
  }
  return true;
}

// A hidden or set-aside row hides its whole subtree, so its children are never tested.
EffectItemList::Row FindShownRowAt(const EffectItemList::Row& row, int y) {
  if (!row->IsShown() || row->IsSetAside()) {
    return nullptr;
  }
  // Only the row's own band counts. For example, with top 40 and own height 20, y values 40 to 59
  // hit the row, and y 60 falls through to its children.
  if (y >= row->GetTop() && y < row->GetTop() + row->OwnHeight()) {
    return row;
  }
  // Children of a collapsed row are not on screen, so they are skipped.
  if (row->IsExpanded()) {
    for (const auto& child : row->GetItems()) {
      if (auto hit = FindShownRowAt(child, y)) {
        return hit;
      }
    }
  }
  return nullptr;
}

}  // namespace

EffectItemList& EffectItemList::operator=(EffectItemList&& other) noexcept {
  if (this != &other) {
    // The rows held before are destroyed before the other list's rows are taken over.
    Clear();
    mRows = std::move(other.mRows);
  }
  return *this;
}

EffectItemList::~EffectItemList() {
  Clear();
}

void EffectItemList::AddItem(Row row) {
  // Appending is an insert at the current size, so it goes through the same null and duplicate
  // checks.
  InsertItem(mRows.size(), std::move(row));
}

void EffectItemList::InsertItem(std::size_t index, Row row) {
  if (!HOST_VERIFY(row != nullptr, "Invalid row")) {
    return;
  }
  // A row already in the list is silently ignored, so each row appears at most once.
  if (std::find(mRows.begin(), mRows.end(), row) != mRows.end()) {
    return;
  }
  // An index past the end is clamped, so an index of 99 in a three-row list appends.
  index = std::min(index, mRows.size());
  mRows.insert(mRows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

// Matches by address only and removes without calling Destroy on the row.
bool EffectItemList::RemoveItem(const EffectItem& row) {
  const auto it =
      std::find_if(mRows.begin(), mRows.end(), [&](const Row& r) { return r.get() == &row; });
  if (it == mRows.end()) {
    return false;
  }
  mRows.erase(it);
  return true;
}

void EffectItemList::Clear() {
  // Taken out first: a row's Destroy may run code that looks at this list.
  std::vector<Row> rows = std::move(mRows);
  mRows.clear();
  // Last to first, each let go of as soon as it is destroyed, while its rows are in the cache.
  while (!rows.empty()) {
    rows.back()->Destroy();
    rows.pop_back();
  }
}

// Compares by address and returns -1 when the row is not at the top level; nested items are not
// searched.
int EffectItemList::IndexOf(const EffectItem& row) const {
  for (std::size_t i = 0; i < mRows.size(); ++i) {
    if (mRows[i].get() == &row) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int EffectItemList::TotalHeight() const {
  int height = 0;
  for (const auto& row : mRows) {
    // Set-aside rows take no space in the layout.
    if (!row->IsSetAside()) {
      height += row->Height();
    }
  }
  return height;
}

bool EffectItemList::ForEachRow(const std::function<bool(const Row&)>& visit) const {
  for (const auto& row : mRows) {
    if (!VisitRow(row, visit)) {
      return false;
    }
  }
  return true;
}

EffectItemList::Row EffectItemList::FindRowAt(int y) const {
  for (const auto& row : mRows) {
    if (auto hit = FindShownRowAt(row, y)) {
      return hit;
    }
  }
  return nullptr;
}
