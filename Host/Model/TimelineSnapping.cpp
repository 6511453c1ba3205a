/*
 * Keeps the snapping switch and serves it on kTimelineEditingStation. The constructor starts
 * listening there, a request is answered with the current state, and each real change is
 * broadcast. The destructor stops all listening.
 */
#include "Host/Model/TimelineSnapping.h"

#include "Host/Messaging/Station.h"
#include "Host/Model/TimelineEditMessages.h"

TimelineSnapping::TimelineSnapping(bool enabled) : mEnabled(enabled) {
  AddListener(kTimelineEditingStation, *this);
}

TimelineSnapping::~TimelineSnapping() {
  RemoveListenerFromAllStations(*this);
}

void TimelineSnapping::SetEnabled(bool enabled) {
  // Setting the current value again broadcasts nothing.
  if (enabled == mEnabled) {
    return;
  }
  mEnabled = enabled;
  Announce();
}

void TimelineSnapping::ListenToMessage(const Message& message) {
  if (message.Is<TimelineSnappingStateRequestMessage>()) {
    Announce();
  }
}

void TimelineSnapping::Announce() const {
  BroadcastMessage(kTimelineEditingStation, TimelineSnappingStateChangedMessage(mEnabled));
}
