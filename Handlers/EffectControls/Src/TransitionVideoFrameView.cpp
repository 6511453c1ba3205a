/*
 * Plays a looping preview of a video transition. The view keeps its own position in sequence time
 * and moves it on each repeat-timer message while playing. Each paint composes the frames of the
 * clips on either side at the transition's progress through the transition renderer. Play and Stop
 * subscribe to and unsubscribe from the repeat station and put the position back at the
 * transition's start. Destruction stops playback first, and the destructor then removes any
 * subscriptions that remain.
 */
#include "Handlers/EffectControls/Src/TransitionVideoFrameView.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Host/Model/SequenceEditing.h"
#include "Host/Model/TrackItem.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Shell/TransitionRenderer.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/RepeatTimer.h"

TransitionVideoFrameView::TransitionVideoFrameView(TrackItemRef transition)
    : mTransition(std::move(transition)) {
  if (mTransition) {
    // Starting at the transition's start means a view that has never played shows the transition's
    // first frame.
    mPosition = mTransition->GetStart();
  }
}

TransitionVideoFrameView::~TransitionVideoFrameView() {
  RemoveListenerFromAllStations(*this);
}

void TransitionVideoFrameView::Play() {
  // A second Play while playing is ignored, so the view never subscribes to the repeat station
  // twice.
  if (mPlaying || !mTransition) {
    return;
  }
  mPlaying = true;
  mPosition = mTransition->GetStart();
  AddListener(RepeatTimer::Instance().GetStation(), *this);
  Invalidate();
}

void TransitionVideoFrameView::Stop() {
  if (!mPlaying) {
    return;
  }
  mPlaying = false;
  RemoveListener(RepeatTimer::Instance().GetStation(), *this);
  if (mTransition) {
    mPosition = mTransition->GetStart();
  }
  Invalidate();
}

void TransitionVideoFrameView::Advance(TickTime elapsed) {
  if (!mTransition || elapsed <= 0) {
    return;
  }
  // Clamped to one tick so the modulo below never divides by zero on a zero-length transition.
  const TickTime duration = std::max<TickTime>(1, mTransition->GetDuration());
  // Example: start 1000, duration 500, position 1400 and 200 ticks elapsed gives (400 + 200) % 500
  // = 100, so the position wraps to 1100.
  const TickTime into = (mPosition - mTransition->GetStart() + elapsed) % duration;
  // A position before the start gives a negative remainder under C++ %, and this max turns it into
  // the transition's start.
  mPosition = mTransition->GetStart() + std::max<TickTime>(0, into);
  Invalidate();
}

void TransitionVideoFrameView::ListenToMessage(const Message& message) {
  if (message.Is<RepeatMessage>() && mPlaying) {
    const auto period =
        std::chrono::duration_cast<std::chrono::milliseconds>(RepeatTimer::Instance().GetPeriod());
    // The timer period in milliseconds becomes ticks through the integer kTicksPerSecond / 1000.
    // For example, a 40 ms period advances 40 times that many ticks.
    Advance(static_cast<TickTime>(period.count()) * (kTicksPerSecond / 1000));
  }
}

Image TransitionVideoFrameView::RenderFrame(Size size) const {
  Image a(size);
  a.Clear(Color(0, 0, 0));
  Image b(size);
  b.Clear(Color(0, 0, 0));
  // Without a transition the black frame is what gets painted.
  if (!mTransition) {
    return a;
  }
  const SequenceEditing::TransitionClips clips = SequenceEditing::FindTransitionClips(*mTransition);
  // Each clip holds its nearest frame where the transition reaches past it.
  if (clips.clipA) {
    const TickTime frame = std::max<TickTime>(1, clips.clipA->GetFrameRate().GetTicksPerFrame());
    // Example: clip A ends at 900 with 30-tick frames and the position is 950. Then min(950, 870)
    // = 870, so A keeps showing its last frame past its end.
    const TickTime time =
        std::max(clips.clipA->GetStart(), std::min(mPosition, clips.clipA->GetEnd() - frame));
    a = FrameRenderer::RenderClipFrame(*clips.clipA, time, size);
  }
  if (clips.clipB) {
    const TickTime frame = std::max<TickTime>(1, clips.clipB->GetFrameRate().GetTicksPerFrame());
    const TickTime time =
        std::max(clips.clipB->GetStart(), std::min(mPosition, clips.clipB->GetEnd() - frame));
    b = FrameRenderer::RenderClipFrame(*clips.clipB, time, size);
  }
  const TransitionData& data = mTransition->GetTransitionData();
  // The fraction of the transition's span already played, from 0 at the start toward 1 at the end.
  const double through = static_cast<double>(mPosition - mTransition->GetStart()) /
                         static_cast<double>(std::max<TickTime>(1, mTransition->GetDuration()));
  // Maps that fraction into the transition's own start and end range, scaled to 0–100. Example:
  // startPercent 0.2, endPercent 0.8, halfway through gives (0.2 + 0.6 × 0.5) × 100 = 50.
  const double percent =
      (data.startPercent + (data.endPercent - data.startPercent) * through) * 100.0;
  return TransitionRenderer::Render(data, a, b, percent);
}

void TransitionVideoFrameView::PaintSelf(DC& dc) {
  const Rect bounds = GetLocalBounds();
  // An empty view skips rendering altogether.
  if (bounds.Width() < 1 || bounds.Height() < 1) {
    return;
  }
  dc.DrawImage(RenderFrame(bounds.GetSize()), bounds);
}

void TransitionVideoFrameView::DestroySelf() {
  // Stopping before the base teardown removes the repeat-station listener while the view is still
  // whole.
  Stop();
  SubView::DestroySelf();
}
