#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

// Values by key, the most recently used first. Past a number of entries or a total weight the
// least recently used go, though never the one just added. UI thread only.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  LruCache(std::size_t maxEntries, std::size_t maxWeight)
      : mMaxEntries(maxEntries), mMaxWeight(maxWeight) {}

  // The value under `key`, now the most recently used; null when there is none.
  Value* Find(const Key& key) {
    const auto found = mIndex.find(key);
    if (found == mIndex.end()) {
      return nullptr;
    }
    mEntries.splice(mEntries.begin(), mEntries, found->second);
    return &found->second->value;
  }

  // Adds `value` under `key`, which must not be there yet; valid until the next Insert or Clear.
  Value& Insert(const Key& key, Value value, std::size_t weight) {
    mEntries.push_front({key, std::move(value), weight});
    mIndex.emplace(key, mEntries.begin());
    mWeight += weight;
    while ((mEntries.size() > mMaxEntries || mWeight > mMaxWeight) && mEntries.size() > 1) {
      mWeight -= mEntries.back().weight;
      mIndex.erase(mEntries.back().key);
      mEntries.pop_back();
    }
    return mEntries.front().value;
  }

  void Clear() {
    mIndex.clear();
    mEntries.clear();
    mWeight = 0;
  }

  std::size_t GetCount() const { return mEntries.size(); }
  std::size_t GetWeight() const { return mWeight; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t weight;
  };

  std::size_t mMaxEntries;
  std::size_t mMaxWeight;
  std::list<Entry> mEntries;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> mIndex;
  std::size_t mWeight = 0;
};
