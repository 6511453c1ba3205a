#pragma once

#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/ProgressDialog.h"

class SdlWindow;

// Progress dialogs drawn over an SDL window: the title, the steps done so far and a Stop
// button. The window keeps pumping meanwhile, so the work posted to the UI thread's queue goes
// on step by step and the panels repaint between steps. The Stop button, Escape or closing the
// window stop the work.
class SdlProgressDialog : public ProgressDialogResponder {
 public:
  // The window must outlive the responder.
  explicit SdlProgressDialog(SdlWindow& window) : mWindow(window) {}

  bool Run(const ProgressDialogRequest& request) override;

  static constexpr Size kBoxSize{220, 96};
  // The Stop button, in the dialog's own coordinates.
  static Rect StopButtonRect();
  // Where the dialog sits in a window of `windowSize`.
  static Rect BoundsIn(Size windowSize);

 private:
  SdlWindow& mWindow;  // not owned
};
