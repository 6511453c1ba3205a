#pragma once

#include "Host/Messaging/Listener.h"

// The timeline's snapping switch, served on kTimelineEditingStation: answers every
// TimelineSnappingStateRequestMessage with the state, and announces each change. One per
// application (the shell owns it); without one, requests go unanswered and views keep their
// own default. UI thread only.
class TimelineSnapping : public Listener {
 public:
  explicit TimelineSnapping(bool enabled = true);
  ~TimelineSnapping() override;

  bool IsEnabled() const { return mEnabled; }
  // Announces the new state when it differs.
  void SetEnabled(bool enabled);

  void ListenToMessage(const Message& message) override;

 private:
  void Announce() const;

  bool mEnabled;
};
