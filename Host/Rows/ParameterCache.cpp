#include "Host/Rows/ParameterCache.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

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

bool ParameterCache::IsUsable(const Entry& entry) {
  const std::shared_ptr<HotFloatControl> field = entry.field.lock();
  return field && !entry.alive.expired() && !field->IsDestroyed() &&
         field->GetParent() == entry.parent;
}

std::shared_ptr<HotFloatControl> ParameterCache::CreateHotFloat(ViewBase& parent,
                                                                Commander* superCommander) {
  std::shared_ptr<HotFloatControl> field;
  // From the back, the field returned last first: a rebuild takes them in the order it gave
  // them back, so lending stays constant time.
  for (auto it = mIdle.rbegin(); it != mIdle.rend(); ++it) {
    if (it->parent == &parent && IsUsable(*it)) {
      field = it->field.lock();
      mIdleFields.erase(field.get());
      mIdle.erase(std::prev(it.base()));
      break;
    }
  }
  if (!field) {
    field = std::make_shared<HotFloatControl>(Rect{}, 0.0, superCommander);
    field->Hide();
    parent.AddChild(field);
  }
  field->SetSuperCommander(superCommander != nullptr ? superCommander : &parent);
  return field;
}

void ParameterCache::ReturnHotFloat(const std::shared_ptr<HotFloatControl>& field) {
  if (!field) {
    return;
  }
  ViewBase* parent = field->GetParent();
  if (parent == nullptr || field->IsDestroyed()) {
    field->Destroy();
    return;
  }
  ResetField(*field);
  field->SetSuperCommander(parent);
  if (mIdleFields.insert(field.get()).second) {
    mIdle.push_back({parent, parent->weak_from_this(), field, field.get()});
  }
  // Entries of views that went stay until here; dropping them once the list doubled keeps
  // returns constant time on average.
  if (mIdle.size() >= mPurgeAt) {
    Purge();
    mPurgeAt = std::max<std::size_t>(kFirstPurge, 2 * mIdle.size());
  }
}

std::size_t ParameterCache::GetIdleCount() {
  Purge();
  return mIdle.size();
}

void ParameterCache::Purge() {
  std::erase_if(mIdle, [this](const Entry& entry) {
    if (IsUsable(entry)) {
      return false;
    }
    mIdleFields.erase(entry.rawField);
    return true;
  });
}

ParameterCache& ParameterControl::GetParameterCache() {
  static ParameterCache cache;
  return cache;
}
