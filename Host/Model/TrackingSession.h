#pragma once

#include "Host/Model/ModelRefs.h"

// The player of a sequence tracks (a mask follows the picture frame by frame) for as long as a
// session lives: making one announces PlayerTrackingStateChanged(true) on the sequence's player
// station, destroying it announces false. Panels keep their target meanwhile. One session per
// tracking run; not copyable. UI thread only.
class TrackingSession {
 public:
  explicit TrackingSession(SequenceRef sequence);
  ~TrackingSession();
  TrackingSession(const TrackingSession&) = delete;
  TrackingSession& operator=(const TrackingSession&) = delete;

  const SequenceRef& GetSequence() const { return mSequence; }

 private:
  SequenceRef mSequence;
};
