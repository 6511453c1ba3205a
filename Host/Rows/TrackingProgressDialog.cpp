/*
 * Runs a progress dialog for a tracking run. A listener on the tracker's station sums the samples
 * of each progress message and flags completion. The dialog's polls read both counters until the
 * run completes or the station disappears.
 */
#include "Host/Rows/TrackingProgressDialog.h"

#include <cstddef>

#include "Host/Messaging/FunctionListener.h"
#include "Host/Model/TrackingMessages.h"
#include "Host/Toolkit/ProgressDialog.h"

namespace {

constexpr const char* kTitle = "$$$/Vantile/Host/TrackingMask=Tracking Mask";

}  // namespace

bool TrackingProgressDialog::Run(const StationName& trackerStation) {
  std::size_t frames = 0;
  bool complete = false;
  // The lambdas capture locals by reference, so the listener must not outlive this call.
  FunctionListener listener([&](const Message& message) {
    if (const auto* progress = message.As<TrackingProgressMessage>()) {
      frames += progress->samples.size();
    } else if (message.Is<TrackingCompleteMessage>()) {
      complete = true;
    }
  });
  AddListener(trackerStation, listener);
  // Progress is the total sample count seen so far, not a fraction.
  return ProgressDialog::Run(
      kTitle, [&] { return complete || !StationExists(trackerStation); }, [&] { return frames; });
}
