/*
 * Tests a vector with two inline slots that moves its elements to the heap once a third is pushed.
 * The tests check that order survives that move, erasing by position, by range and through
 * remove_if, and filling again after it has been emptied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Host/Messaging/InlineVector.h"

namespace {

// Copies the elements in iteration order into a std::vector, so that whole contents can be
// compared in one assertion.
std::vector<int> Contents(const InlineVector<int, 2>& values) {
  return {values.begin(), values.end()};
}

}  // namespace

TEST(InlineVector, KeepsOrderAcrossTheInlineSlotsTheHeapAndBack) {
  InlineVector<int, 2> values;
  EXPECT_TRUE(values.empty());
  for (int i = 1; i <= 5; ++i) {
    values.push_back(i);
    EXPECT_EQ(values.back(), i);
  }
  EXPECT_EQ(Contents(values), (std::vector<int>{1, 2, 3, 4, 5}));

  // Erasing returns where the rest starts.
  EXPECT_EQ(*values.erase(values.begin() + 1), 3);
  EXPECT_EQ(Contents(values), (std::vector<int>{1, 3, 4, 5}));
  // The erase–remove idiom drops the odd values 1, 3 and 5, leaving {4}.
  values.erase(std::remove_if(values.begin(), values.end(), [](int v) { return v % 2 == 1; }),
               values.end());
  EXPECT_EQ(Contents(values), (std::vector<int>{4}));

  // Emptied, it fills its inline slots again, then spills once more.
  const int* const rest = values.erase(values.begin());
  EXPECT_EQ(rest, values.end());
  EXPECT_TRUE(values.empty());
  for (int i = 6; i <= 8; ++i) {
    values.push_back(i);
  }
  EXPECT_EQ(Contents(values), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(values.size(), 3u);
}

TEST(InlineVector, ErasingWithinTheInlineSlotsKeepsTheRest) {
  InlineVector<int, 2> values;
  values.push_back(1);
  values.push_back(2);
  values.erase(values.begin());
  EXPECT_EQ(Contents(values), (std::vector<int>{2}));
  values.push_back(3);
  // A range erase over everything empties the vector, and begin then equals end.
  values.erase(values.begin(), values.end());
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(values.begin(), values.end());
}
