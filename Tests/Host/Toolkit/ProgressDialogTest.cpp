// The progress dialog runs the UI thread's queue while posted work goes on step by step; it
// ends when the work is done, when its responder stops it, or when nothing is left that could
// finish the work (never a busy loop, so a headless run cannot hang).
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/Station.h"
#include "Host/Toolkit/ProgressDialog.h"
#include "Host/Toolkit/ScriptedProgressDialog.h"
#include "Tests/Host/Messaging/TestMessages.h"

namespace {

// Work of `total` steps, each posted after the one before, as the mask tracker posts frames.
class PostedWork {
 public:
  explicit PostedWork(std::size_t total)
      : mTotal(total), mStation(RegisterUniqueStation("ProgressDialogTest.Work")) {
    AddListener(mStation, mListener);
    Post();
  }
  bool IsDone() const { return mDone >= mTotal; }
  std::size_t Done() const { return mDone; }
  bool Run(const char* title = "Work") {
    return ProgressDialog::Run(
        title, [this] { return IsDone(); }, [this] { return Done(); });
  }

 private:
  void Post() { PostMessageToUIThread(mStation, std::make_shared<PingMessage>(0)); }

  std::size_t mTotal;
  StationName mStation;  // one per work, so two works never hear each other
  std::size_t mDone = 0;
  FunctionListener mListener{[this](const Message& message) {
    // The next step is posted from an idle task, one step a round of the queue.
    if (message.Is<PingMessage>() && ++mDone < mTotal) {
      MessageLoop::Instance().AddIdleTask([this] { Post(); });
    }
  }};
};

class ProgressDialogTest : public ::testing::Test {
 protected:
  ProgressDialogTest() : previous(ProgressDialog::SetResponder(nullptr)) {}
  ~ProgressDialogTest() override { ProgressDialog::SetResponder(previous); }

  MessagingTestScope messaging;
  std::shared_ptr<ProgressDialogResponder> previous;
};

TEST_F(ProgressDialogTest, WithoutAResponderTheWorkRunsToItsEnd) {
  PostedWork work(5);
  EXPECT_FALSE(work.Run());
  EXPECT_EQ(work.Done(), 5u);
}

TEST_F(ProgressDialogTest, WorkThatNothingDrivesEndsTheDialogAsStopped) {
  bool done = false;
  EXPECT_TRUE(ProgressDialog::Run(
      "Stalled", [&] { return done; }, [] { return std::size_t{0}; }));
}

TEST_F(ProgressDialogTest, TheScriptStopsAfterItsStepsAndTheNextDialogTakesTheNextAnswer) {
  const auto scripted = std::make_shared<ScriptedProgressDialog>();
  ProgressDialog::SetResponder(scripted);
  scripted->PushAnswer(3);
  scripted->PushAnswer(std::nullopt);

  PostedWork stopped(10);
  EXPECT_TRUE(stopped.Run("$$$/Test/First=First"));
  EXPECT_EQ(stopped.Done(), 3u);
  MessageLoop::Instance().DiscardPending();

  PostedWork finished(4);
  EXPECT_FALSE(finished.Run("Second"));
  EXPECT_EQ(finished.Done(), 4u);
  EXPECT_EQ(scripted->GetTitles(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(scripted->PendingAnswers(), 0u);

  // With the answers used up the work runs to its end.
  PostedWork unanswered(2);
  EXPECT_FALSE(unanswered.Run());
}

TEST_F(ProgressDialogTest, StopAtZeroStepsStopsBeforeAnyWork) {
  const auto scripted = std::make_shared<ScriptedProgressDialog>();
  ProgressDialog::SetResponder(scripted);
  scripted->PushAnswer(0);
  PostedWork work(3);
  EXPECT_TRUE(work.Run());
  EXPECT_EQ(work.Done(), 0u);
}

TEST_F(ProgressDialogTest, ACallFromInsideADeliveryGivesUpInsteadOfSpinning) {
  std::optional<bool> stoppedInside;
  FunctionListener nested([&](const Message&) {
    PostedWork inner(3);
    stoppedInside = inner.Run();
  });
  AddListener("Outer", nested);
  PostMessageToUIThread("Outer", std::make_shared<PingMessage>(1));
  MessageLoop::Instance().RunPending();
  ASSERT_TRUE(stoppedInside.has_value());
  EXPECT_TRUE(*stoppedInside);
}

}  // namespace
