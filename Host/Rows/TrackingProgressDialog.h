#pragma once

#include "Host/Messaging/Station.h"

// The host's modal dialog for a continuous mask tracking run: it shows the frames tracked so far
// (TrackingProgressMessage on the run's station) while the UI thread's queue runs the tracker,
// and closes by itself at TrackingCompleteMessage. UI thread only.
class TrackingProgressDialog {
 public:
  // True when the user dismissed the dialog (or the run stalled) before the tracker completed;
  // false when the tracker completed.
  static bool Run(const StationName& trackerStation);
};
