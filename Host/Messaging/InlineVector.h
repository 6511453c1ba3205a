#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

// A vector of plain values whose first N live in the object itself: for the many small lists
// that are made and dropped in bulk (a long list's rows each hear a station or two), where one
// allocation apiece is most of their cost. The elements are contiguous, as in std::vector.
template <class T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T>, "elements are copied as plain values");

 public:
  T* begin() { return Data(); }
  T* end() { return Data() + mSize; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + mSize; }
  bool empty() const { return mSize == 0; }
  std::size_t size() const { return mSize; }
  T& back() { return end()[-1]; }

  void push_back(const T& value) {
    if (mHeap.empty() && mSize < N) {
      mInline[mSize++] = value;
      return;
    }
    if (mHeap.empty()) {
      mHeap.assign(mInline.begin(), mInline.begin() + mSize);
    }
    mHeap.push_back(value);
    ++mSize;
  }

  // Removes [first, last), keeping the order of the rest; returns where the rest now starts.
  T* erase(T* first, T* last) {
    const std::size_t at = static_cast<std::size_t>(first - begin());
    std::copy(last, end(), first);
    mSize -= static_cast<std::size_t>(last - first);
    if (!mHeap.empty()) {
      // Emptied, the heap block is let go and the inline slots serve again.
      mHeap.resize(mSize);
      if (mHeap.empty()) {
        mHeap.shrink_to_fit();
      }
    }
    return begin() + at;
  }
  T* erase(T* at) { return erase(at, at + 1); }

 private:
  // The heap holds every element once the inline slots overflowed, until it empties.
  T* Data() { return mHeap.empty() ? mInline.data() : mHeap.data(); }
  const T* Data() const { return mHeap.empty() ? mInline.data() : mHeap.data(); }

  std::array<T, N> mInline{};
  std::vector<T> mHeap;
  std::size_t mSize = 0;
};
