// Auto save waits while any block is held; scoped blocks release on every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Host/Messaging/AutoSave.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/MessagingTestScope.h"

namespace {

// Blocks are counted, not flagged: two nested scopes give a count of two, and leaving only the
// inner one keeps auto save blocked.
TEST(AutoSave, ScopedBlocksNestAndReleaseEvenWhenTheWorkThrows) {
  MessagingTestScope messaging;
  ASSERT_FALSE(AutoSave::IsBlocked());
  {
    const ScopedAutoSaveBlock outer;
    {
      const ScopedAutoSaveBlock inner;
      EXPECT_EQ(AutoSave::GetBlockCount(), 2);
    }
    EXPECT_TRUE(AutoSave::IsBlocked());
  }
  EXPECT_FALSE(AutoSave::IsBlocked());
  try {
    const ScopedAutoSaveBlock block;
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(AutoSave::IsBlocked());
}

TEST(AutoSave, AnUnbalancedUnblockIsAContractFailureAndChangesNothing) {
  MessagingTestScope messaging;
  // With a count of zero, Unblock records one debug assertion and leaves the count at zero.
  AutoSave::Unblock();
  EXPECT_EQ(AutoSave::GetBlockCount(), 0);
  ASSERT_EQ(RecordedDebugAssertions().size(), 1u);
  EXPECT_EQ(RecordedDebugAssertions()[0].message, "Auto save is not blocked");
}

}  // namespace
