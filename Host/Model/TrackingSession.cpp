/*
 * Ties the player's tracking state to the session's lifetime. Construction broadcasts
 * PlayerTrackingStateChanged true on the sequence's player station and destruction broadcasts
 * false; both are skipped for a null sequence.
 */
#include "Host/Model/TrackingSession.h"

#include <utility>

#include "Host/Messaging/Station.h"
#include "Host/Model/EffectUIMessages.h"
#include "Host/Model/Sequence.h"

TrackingSession::TrackingSession(SequenceRef sequence) : mSequence(std::move(sequence)) {
  if (mSequence) {
    BroadcastMessage(mSequence->GetPlayerStation(), PlayerTrackingStateChanged(mSequence, true));
  }
}

TrackingSession::~TrackingSession() {
  if (mSequence) {
    BroadcastMessage(mSequence->GetPlayerStation(), PlayerTrackingStateChanged(mSequence, false));
  }
}
