/*
 * Paints a transition between two 160 x 120 inputs at a percent picked by role, and lets the start
 * or end position be dragged. Rendering recomputes the whole picture on each paint from the
 * transition's data, built-in sample decals or the neighbouring clips' frames, and, for the result
 * role, the animation progress that repeat messages advance while playing. A drag keeps its
 * position locally in mPosition from button down to button up, and only the release writes it
 * through TransitionActions. Capture loss ends a drag without writing.
 */
#include "Handlers/EffectControls/Src/VideoTransitionSampleView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Host/Model/SequenceEditing.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TransitionActions.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Shell/TransitionRenderer.h"
#include "Host/Toolkit/Bitmap.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/RepeatTimer.h"

namespace {

// Cleared to black first, so a decal smaller than the view leaves black margins.
Image SamplePicture(Decal decal) {
  Image image(Size{VideoTransitionSampleView::kWidth, VideoTransitionSampleView::kHeight});
  image.Clear(Color(0, 0, 0));
  DC dc(image);
  dc.DrawBitmap(*Bitmap::GetBitmap(decal), Point{0, 0});
  return image;
}

}  // namespace

VideoTransitionSampleView::VideoTransitionSampleView(TrackItemRef transition, Role role)
    : mTransition(std::move(transition)), mRole(role) {}

VideoTransitionSampleView::~VideoTransitionSampleView() {
  RemoveListenerFromAllStations(*this);
}

void VideoTransitionSampleView::SetShowActualSources(bool show) {
  if (show != mShowActualSources) {
    mShowActualSources = show;
    Invalidate();
  }
}

void VideoTransitionSampleView::SetPlaying(bool playing) {
  // The early return keeps the view from being added to the repeat station twice or removed when
  // it was never added.
  if (playing == mPlaying) {
    return;
  }
  mPlaying = playing;
  if (playing) {
    AddListener(RepeatTimer::Instance().GetStation(), *this);
  } else {
    RemoveListener(RepeatTimer::Instance().GetStation(), *this);
  }
}

void VideoTransitionSampleView::Step() {
  mProgress += kAnimationStep;
  // Wraps only once strictly above 1.0, so a value that lands at 1.0 is painted once before the
  // restart at 0.
  if (mProgress > 1.0f) {
    mProgress = 0.0f;
  }
  Invalidate();
}

void VideoTransitionSampleView::ListenToMessage(const Message& message) {
  // mPlaying is checked too, so a repeat that arrives after SetPlaying(false) does not advance the
  // animation.
  if (message.Is<RepeatMessage>() && mPlaying) {
    Step();
  }
}

double VideoTransitionSampleView::GetPaintedPercent() const {
  if (!mTransition) {
    return 0.0;
  }
  const TransitionData& data = mTransition->GetTransitionData();
  switch (mRole) {
    case Role::kStart:
      // Stored percents are fractions: a startPercent of 0.25 paints at 25.
      return data.startPercent * 100.0;
    case Role::kEnd:
      return data.endPercent * 100.0;
    case Role::kResult:
      break;
  }
  return static_cast<double>(mProgress) * 100.0;
}

Image VideoTransitionSampleView::RenderPicture() const {
  Image a = SamplePicture(kEffectControlsSampleADecal);
  Image b = SamplePicture(kEffectControlsSampleBDecal);
  // With no transition, sample A is shown unblended.
  if (!mTransition) {
    return a;
  }
  if (mShowActualSources) {
    const SequenceEditing::TransitionClips clips =
        SequenceEditing::FindTransitionClips(*mTransition);
    const Size size{kWidth, kHeight};
    // Each clip that is found replaces only its own input; a missing neighbour keeps its sample
    // picture.
    if (clips.clipA) {
      // Clip A's last frame, clip B's first.
      const TickTime frame = std::max<TickTime>(1, clips.clipA->GetFrameRate().GetTicksPerFrame());
      a = FrameRenderer::RenderClipFrame(*clips.clipA, clips.clipA->GetEnd() - frame, size);
    }
    if (clips.clipB) {
      b = FrameRenderer::RenderClipFrame(*clips.clipB, clips.clipB->GetStart(), size);
    }
  }
  return TransitionRenderer::Render(mTransition->GetTransitionData(), a, b, GetPaintedPercent());
}

void VideoTransitionSampleView::PaintSelf(DC& dc) {
  const Rect bounds = GetLocalBounds();
  const Image picture = RenderPicture();
  dc.DrawImage(picture, bounds);
  if (mDragging) {
    // Fractions scale to pixels: 0.5 in a 160-wide view puts the vertical line at x = 80.
    const int x = static_cast<int>(mPosition.x * bounds.Width());
    const int y = static_cast<int>(mPosition.y * bounds.Height());
    const Color cross = ColorManager::GetColor(kColor_ReversibleWhite);
    const std::array<Point, 2> across{Point{bounds.left, y}, Point{bounds.right, y}};
    const std::array<Point, 2> down{Point{x, bounds.top}, Point{x, bounds.bottom}};
    dc.Polyline(across, cross);
    dc.Polyline(down, cross);
  }
}

// --- Position drag ---

bool VideoTransitionSampleView::CanDragPosition() const {
  if (!mTransition || !mEditable) {
    return false;
  }
  const TransitionData& data = mTransition->GetTransitionData();
  return (mRole == Role::kStart && data.startPositionMovable) ||
         (mRole == Role::kEnd && data.endPositionMovable);
}

void VideoTransitionSampleView::LeftButtonDownSelf(Point /*point*/, KeyModifiers /*modifiers*/) {
  if (!CanDragPosition()) {
    return;
  }
  const TransitionData& data = mTransition->GetTransitionData();
  // Seeded from the stored position, not the click point, so the cross starts where the transition
  // already is.
  mPosition = mRole == Role::kStart ? data.startPosition : data.endPosition;
  mDragging = true;
  CaptureMouse();
  Invalidate();
}

void VideoTransitionSampleView::MouseMoveSelf(Point point, KeyModifiers /*modifiers*/) {
  if (mDragging) {
    MovePositionTo(point);
  }
}

void VideoTransitionSampleView::MovePositionTo(Point point) {
  const Rect bounds = GetLocalBounds();
  // Points outside the view are clamped to its edges: x = 240 in a width of 160 becomes 160, that
  // is 1.0.
  const int x = std::clamp(point.x, 0, std::max(0, bounds.Width()));
  const int y = std::clamp(point.y, 0, std::max(0, bounds.Height()));
  // The zero test avoids dividing by a zero width or height.
  const ParamPoint position{x == 0 ? 0.0 : static_cast<double>(x) / bounds.Width(),
                            y == 0 ? 0.0 : static_cast<double>(y) / bounds.Height()};
  if (!(position == mPosition)) {
    mPosition = position;
    Invalidate();
  }
}

void VideoTransitionSampleView::LeftButtonUpSelf(Point point, KeyModifiers /*modifiers*/) {
  // Only a drag that began here writes a position.
  if (!mDragging) {
    return;
  }
  // The release point counts as the final move.
  MovePositionTo(point);
  mDragging = false;
  if (HasMouseCapture()) {
    ReleaseMouse();
  }
  // Checked again because the transition or editability may have changed during the drag; a failed
  // check discards the dragged position.
  if (CanDragPosition()) {
    if (mRole == Role::kStart) {
      TransitionActions::SetStartPosition(mTransition, mPosition);
    } else {
      TransitionActions::SetEndPosition(mTransition, mPosition);
    }
  }
  Invalidate();
}

void VideoTransitionSampleView::MouseCaptureLostSelf() {
  // Capture loss ends the drag without writing anything.
  mDragging = false;
  Invalidate();
}

void VideoTransitionSampleView::DestroySelf() {
  // Stops listening to the repeat station before the view is torn down.
  SetPlaying(false);
  SubView::DestroySelf();
}
