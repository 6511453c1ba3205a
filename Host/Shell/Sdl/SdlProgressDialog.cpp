/*
 * Shows a progress dialog as an SdlModal drawn over the window while some work runs elsewhere.
 * ProgressModal paints a title, the count of steps done, a bar that sweeps round because the work
 * has no known end, and a Stop button. A click on Stop or the Escape key marks it stopped. The
 * modal is done once stopped or once the request reports the work finished. Run places the box,
 * hands it to the window's modal loop, and reports whether the work was stopped before it
 * finished.
 */
#include "Host/Shell/Sdl/SdlProgressDialog.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "Host/Shell/Sdl/SdlModal.h"
#include "Host/Shell/Sdl/SdlWindow.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Font.h"

namespace {

constexpr Color kBackground(50, 50, 50);
constexpr Color kBorder(100, 100, 100);
constexpr Color kText(225, 225, 225);
constexpr Color kButton(70, 70, 70);
constexpr Color kBarTrack(30, 30, 30);
constexpr Color kBar(60, 110, 200);
// The bar has no end to measure against: it runs round once every this many steps.
constexpr std::size_t kStepsPerSweep = 20;

class ProgressModal : public SdlModal {
 public:
  ProgressModal(const ProgressDialogRequest& request, Point origin)
      : mRequest(request), mOrigin(origin) {}

  bool WasStopped() const { return mStopped; }

  Rect GetBounds(Size windowSize) const override { return SdlProgressDialog::BoundsIn(windowSize); }

  void Paint(DC& dc) override {
    const Size box = SdlProgressDialog::kBoxSize;
    const Rect all = Rect::FromSize(0, 0, box.width, box.height);
    dc.FillRect(all, kBackground);
    dc.FrameRect(all, kBorder);
    dc.DrawText(mRequest.title, {12, 8, box.width - 12, 26}, Font(kFont_Bold), kText);
    // The count painted is remembered, so NeedsRepaint can tell when the work has moved on without
    // any input event.
    mPaintedSteps = mRequest.stepsDone();
    const Font font(kFont_Normal);
    dc.DrawText(std::to_string(mPaintedSteps) + " done", {12, 32, box.width - 12, 48}, font, kText);
    const Rect track{12, 54, box.width - 12, 62};
    dc.FillRect(track, kBarTrack);
    // The bar fills in twentieths and wraps round: 0 steps fill 1/20, 19 steps fill the whole
    // track, and 20 steps return to 1/20.
    const std::size_t filled = mPaintedSteps % kStepsPerSweep + 1;
    const int width = static_cast<int>(track.Width() * filled / kStepsPerSweep);
    dc.FillRect({track.left, track.top, track.left + width, track.bottom}, kBar);
    const Rect stop = SdlProgressDialog::StopButtonRect();
    dc.FillRect(stop, kButton);
    dc.FrameRect(stop, kBorder);
    dc.DrawText("Stop", stop, font, kText, TextAlign::kCenter, TextVAlign::kCenter);
  }

  void MouseUp(MouseButton button, Point point) override {
    if (button == MouseButton::kLeft &&
        SdlProgressDialog::StopButtonRect().Contains(point - mOrigin)) {
      mStopped = true;
    }
  }

  void KeyDown(const KeyEvent& event) override {
    if (event.key == KeyCode::kEscape) {
      mStopped = true;
    }
  }

  bool IsDone() const override { return mStopped || mRequest.isDone(); }

  bool NeedsRepaint() const override { return mRequest.stepsDone() != mPaintedSteps; }

 private:
  const ProgressDialogRequest& mRequest;  // the caller's, alive for the modal's run
  Point mOrigin;
  std::size_t mPaintedSteps = 0;
  bool mStopped = false;
};

}  // namespace

Rect SdlProgressDialog::StopButtonRect() {
  // An 80×24 button, 12 pixels in from the box's right and bottom edges (width − 92 + 80 = width −
  // 12).
  return Rect::FromSize(kBoxSize.width - 92, kBoxSize.height - 36, 80, 24);
}

Rect SdlProgressDialog::BoundsIn(Size windowSize) {
  // The box is centred horizontally, with a third of the spare height above it. Each offset is
  // clamped at 0 when the window is smaller than the box. For example, a 960-wide window and a
  // 400-wide box would give a left edge of 280.
  return Rect::FromSize(std::max(0, (windowSize.width - kBoxSize.width) / 2),
                        std::max(0, (windowSize.height - kBoxSize.height) / 3), kBoxSize.width,
                        kBoxSize.height);
}

bool SdlProgressDialog::Run(const ProgressDialogRequest& request) {
  ProgressModal modal(request, BoundsIn(mWindow.GetSize()).TopLeft());
  const bool windowOpen = mWindow.RunModal(modal);
  // Closing the window stops the work too; work that finished meanwhile was not stopped.
  return !request.isDone() && (modal.WasStopped() || !windowOpen);
}
