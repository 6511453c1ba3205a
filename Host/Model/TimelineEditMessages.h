#pragma once

#include <string_view>

#include "Host/Messaging/Message.h"
#include "Host/Messaging/Station.h"

// The host timeline's editing channel: its snapping state, and the feedback of an edit that a
// view other than the timeline is dragging (so the timeline can show what is happening).
inline const StationName kTimelineEditingStation = "Timeline.Editing";

// Answered with TimelineSnappingStateChangedMessage on the same station.
struct TimelineSnappingStateRequestMessage : MessageOf<TimelineSnappingStateRequestMessage> {
  static constexpr std::string_view kTypeName = "TimelineSnappingStateRequestMessage";
};

struct TimelineSnappingStateChangedMessage : MessageOf<TimelineSnappingStateChangedMessage> {
  static constexpr std::string_view kTypeName = "TimelineSnappingStateChangedMessage";
  explicit TimelineSnappingStateChangedMessage(bool s) : snapping(s) {}
  bool snapping;
};

// A drag under way elsewhere moves an edge (trim), a cut (roll), an item along its cut (move) or
// an edge with what follows it (ripple). Sent on every step of the drag.
struct TrimEditOccurringMessage : MessageOf<TrimEditOccurringMessage> {
  static constexpr std::string_view kTypeName = "TrimEditOccurringMessage";
};
struct RollEditOccurringMessage : MessageOf<RollEditOccurringMessage> {
  static constexpr std::string_view kTypeName = "RollEditOccurringMessage";
};
struct MoveEditOccurringMessage : MessageOf<MoveEditOccurringMessage> {
  static constexpr std::string_view kTypeName = "MoveEditOccurringMessage";
};
struct RippleEditOccurringMessage : MessageOf<RippleEditOccurringMessage> {
  static constexpr std::string_view kTypeName = "RippleEditOccurringMessage";
};
