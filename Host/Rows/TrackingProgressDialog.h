#pragma once

#include "Host/Messaging/Station.h"

// The host's modal dialog for a continuous mask tracking run: it counts the frames tracked
// (TrackingProgressMessage on the run's station) while the UI thread's queue runs the tracker,
// and closes by itself at TrackingCompleteMessage or when the station is disposed (its row
// went away, which ends the run). UI thread only.
class TrackingProgressDialog {
 public:
  // True when the user stopped the run (or it stalled) before the tracker completed; false
  // when the tracker completed or the run's station went away.
  static bool Run(const StationName& trackerStation);
};
