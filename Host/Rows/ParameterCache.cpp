/*
 * Lends and takes back HotFloatControl fields for parameter rows. Idle fields sit in mIdle,
 * grouped by parent view in the order they were returned. mIdleFields records which fields are
 * idle, so a field returned twice is queued once. Lending takes the most recent usable field of
 * the same parent, or makes a new hidden child. Returning resets the field, or destroys it when it
 * has no parent. Entries whose field or view is gone are purged once the idle count reaches
 * mPurgeAt.
 */
#include "Host/Rows/ParameterCache.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

// Restores everything CreateHotFloat promises, so a reused field is indistinguishable from a new
// one: editing cancelled, hidden, enabled, cookie 0, linear, no symbol, two digits, step 1, the
// full double range, value 0.
void ResetField(HotFloatControl& field) {
  field.CancelEditing();
  field.Hide();
  field.SetEnabled(true);
  field.SetOwnerCookie(0);
  field.SetExponential(false, 1.0);
  field.SetAppendedSymbol({});
  field.SetMinimumValueString({});
  field.SetDigitsPastDecimal(2);
  field.SetValueIncrement(1.0);
  field.SetMinValue(std::numeric_limits<double>::lowest());
  field.SetMaxValue(std::numeric_limits<double>::max());
  field.SetHorizontalTextAlignment(1);
  field.SetValue(0.0, false);
}

}  // namespace

bool ParameterCache::IsUsable(const ViewBase* parent, const Entry& entry) {
  const std::shared_ptr<HotFloatControl> field = entry.field.lock();
  // Usable only while both the field and its parent live, the field is not destroyed, and it is
  // still a child of the same parent.
  return field && !entry.alive.expired() && !field->IsDestroyed() && field->GetParent() == parent;
}

std::shared_ptr<HotFloatControl> ParameterCache::CreateHotFloat(ViewBase& parent,
                                                                Commander* superCommander) {
  std::shared_ptr<HotFloatControl> field;
  // The field returned last first: a rebuild takes them in the order it gave them back.
  if (const auto found = mIdle.find(&parent); found != mIdle.end()) {
    std::vector<Entry>& entries = found->second;
    // Stale entries are dropped along the way. The loop stops at the first usable field.
    while (!field && !entries.empty()) {
      const Entry entry = std::move(entries.back());
      entries.pop_back();
      mIdleFields.erase(entry.rawField);
      if (IsUsable(&parent, entry)) {
        field = entry.field.lock();
      }
    }
    // An emptied group is erased, so mIdle never keeps empty vectors.
    if (entries.empty()) {
      mIdle.erase(found);
    }
  }
  if (!field) {
    // A new field starts hidden and becomes a child of the parent, matching the state of a reused
    // one.
    field = std::make_shared<HotFloatControl>(Rect{}, 0.0, superCommander);
    field->Hide();
    parent.AddChild(field);
  }
  // Commands go to the borrower, or to the parent when there is none.
  field->SetSuperCommander(superCommander != nullptr ? superCommander : &parent);
  return field;
}

void ParameterCache::ReturnHotFloat(const std::shared_ptr<HotFloatControl>& field) {
  if (!field) {
    return;
  }
  ViewBase* parent = field->GetParent();
  // A field with no parent, or one already destroyed, cannot be lent again, so it is destroyed
  // rather than kept.
  if (parent == nullptr || field->IsDestroyed()) {
    field->Destroy();
    return;
  }
  ResetField(*field);
  field->SetSuperCommander(parent);
  // The set refuses a second return of the same field, which keeps it from being lent to two rows.
  if (mIdleFields.insert(field.get()).second) {
    mIdle[parent].push_back({parent->weak_from_this(), field, field.get()});
  }
  // Entries of views that went stay until here; dropping them once the count doubled keeps
  // returns constant time on average.
  if (mIdleFields.size() >= mPurgeAt) {
    Purge();
    // The next purge waits for the count to double. For example, if 40 fields remain after a
    // purge, the next purge comes at max(64, 80) = 80.
    mPurgeAt = std::max<std::size_t>(kFirstPurge, 2 * mIdleFields.size());
  }
}

std::size_t ParameterCache::GetIdleCount() {
  // Purging first means the count leaves out fields whose view or field has gone.
  Purge();
  return mIdleFields.size();
}

void ParameterCache::Purge() {
  for (auto slot = mIdle.begin(); slot != mIdle.end();) {
    std::erase_if(slot->second, [this, parent = slot->first](const Entry& entry) {
      if (IsUsable(parent, entry)) {
        return false;
      }
      mIdleFields.erase(entry.rawField);
      return true;
    });
    // Groups left empty are erased while iterating, using the iterator erase returns.
    slot = slot->second.empty() ? mIdle.erase(slot) : std::next(slot);
  }
}

ParameterCache& ParameterControl::GetParameterCache() {
  // A function-local static: all parameter rows share one cache, created on first use.
  static ParameterCache cache;
  return cache;
}
