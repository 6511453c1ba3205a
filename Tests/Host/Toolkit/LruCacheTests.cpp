#include <gtest/gtest.h>

#include <string>

#include "Host/Toolkit/LruCache.h"

TEST(LruCache, DropsTheLeastRecentlyUsedPastItsCountOrWeightButNeverTheNewest) {
  LruCache<std::string, int> cache(3, 10);
  cache.Insert("a", 1, 2);
  cache.Insert("b", 2, 2);
  cache.Insert("c", 3, 2);
  ASSERT_NE(cache.Find("a"), nullptr);  // now the most recently used
  cache.Insert("d", 4, 2);              // a fourth entry: "b" goes
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  EXPECT_EQ(cache.GetCount(), 3u);
  EXPECT_EQ(cache.GetWeight(), 6u);

  // Too heavy on its own: everything older goes, the new entry stays.
  EXPECT_EQ(cache.Insert("huge", 5, 50), 5);
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_EQ(cache.GetWeight(), 50u);
  EXPECT_EQ(*cache.Find("huge"), 5);

  cache.Clear();
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_EQ(cache.GetWeight(), 0u);
  EXPECT_EQ(cache.Find("huge"), nullptr);
}
