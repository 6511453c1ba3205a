/*
 * Checks that TimelineSnapping answers every state request broadcast on the timeline-editing
 * station with its current setting, and announces a change only when SetEnabled really changes the
 * value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/TimelineEditMessages.h"
#include "Host/Model/TimelineSnapping.h"

namespace {

TEST(TimelineSnapping, AnswersEachRequestAndAnnouncesOnlyRealChanges) {
  MessagingTestScope messaging;
  TimelineSnapping snapping(true);
  std::vector<bool> heard;
  FunctionListener listener([&](const Message& message) {
    if (const auto* state = message.As<TimelineSnappingStateChangedMessage>()) {
      heard.push_back(state->snapping);
    }
  });
  AddListener(kTimelineEditingStation, listener);
  BroadcastMessage(kTimelineEditingStation, TimelineSnappingStateRequestMessage());
  snapping.SetEnabled(true);
  snapping.SetEnabled(false);
  BroadcastMessage(kTimelineEditingStation, TimelineSnappingStateRequestMessage());
  // The first request answers true. SetEnabled(true) changes nothing and stays silent,
  // SetEnabled(false) announces false, and the second request answers false.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

}  // namespace
