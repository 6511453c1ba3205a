/*
 * Follows a mask path from one clip frame to the next by block matching. Track renders the clip's
 * generated picture at both times, first at a quarter of the frame size to find a rough shift of
 * the path's bounding patch over a wide radius, then at full size to refine that shift. It then
 * translates the path by the result. RequestStep works out the neighbouring frame in the requested
 * direction, runs Track and posts progress and completion messages to the reply station. It then
 * queues an idle task that moves the sequence's current time to the tracked frame.
 */
#include "Host/Shell/MaskTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Host/Messaging/MessageLoop.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TrackingMessages.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Time/FrameRate.h"
#include "Host/Toolkit/Image.h"

namespace {

// The fine radius equals the coarse factor: one coarse pixel is 4 frame pixels, so searching ±4
// around the scaled rough offset reaches every frame offset between neighbouring coarse ones.
constexpr int kCoarseFactor = 4;
constexpr int kFineRadius = kCoarseFactor;

struct Offset {
  int dx = 0;
  int dy = 0;
};

// Mean absolute difference of the colour channels between `patch` of `from` and the same patch
// moved by `offset` in `to`; only pixels inside both pictures count. Infinity when fewer than
// half of them do.
double PatchDifference(const Image& from, const Image& to, const Rect& patch, Offset offset) {
  const Size size = to.GetPixelSize();
  const std::uint8_t* a = from.GetData();
  const std::uint8_t* b = to.GetData();
  const int strideA = from.GetStride();
  const int strideB = to.GetStride();
  // Kept in long long so that the sum over a large patch cannot overflow.
  long long sum = 0;
  long long count = 0;
  for (int y = patch.top; y < patch.bottom; ++y) {
    const int ty = y + offset.dy;
    if (ty < 0 || ty >= size.height) {
      continue;
    }
    // Rows are found through each picture's stride; pixels are 4 bytes apart, and only the first
    // three bytes of each are compared.
    const std::uint8_t* rowA = a + static_cast<std::ptrdiff_t>(y) * strideA;
    const std::uint8_t* rowB = b + static_cast<std::ptrdiff_t>(ty) * strideB;
    for (int x = patch.left; x < patch.right; ++x) {
      const int tx = x + offset.dx;
      if (tx < 0 || tx >= size.width) {
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        sum += std::abs(static_cast<int>(rowA[4 * x + c]) - static_cast<int>(rowB[4 * tx + c]));
      }
      ++count;
    }
  }
  // Example: a 10 by 10 patch shifted so that only 40 of its pixels fall inside `to` gives 2 × 40
  // < 100, so infinity, and BestOffset cannot settle on a shift that pushes most of the patch off
  // the picture.
  const long long area = static_cast<long long>(patch.Width()) * patch.Height();
  if (count == 0 || 2 * count < area) {
    return std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(sum) / static_cast<double>(count);
}

// The offset within `radius` of `around` where the patch matches best; among equal matches the
// one nearest to `around`, so a featureless patch stays where it is.
Offset BestOffset(const Image& from, const Image& to, const Rect& patch, Offset around,
                  int radius) {
  // The start has distance 0, so it is replaced only by a strictly smaller difference; when every
  // candidate is infinity, `around` is kept.
  Offset best = around;
  double bestDifference = PatchDifference(from, to, patch, around);
  int bestDistance = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const Offset candidate{around.dx + dx, around.dy + dy};
      const double difference = PatchDifference(from, to, patch, candidate);
      // Squared distance is enough to compare nearness.
      const int distance = dx * dx + dy * dy;
      if (difference < bestDifference ||
          (difference == bestDifference && distance < bestDistance)) {
        best = candidate;
        bestDifference = difference;
        bestDistance = distance;
      }
    }
  }
  return best;
}

// The path's bounds in pixels of a picture `scale` times the frame, clipped to `size`.
Rect PatchOf(const MaskPath& path, double scale, Size size) {
  // Example at scale 0.25: bounds from x 40 to 100 give columns floor(10) = 10 to floor(25) + 1 =
  // 26, exclusive, so the column holding the right edge counts.
  const MaskPath::Bounds bounds = path.GetBounds();
  const auto clampX = [&](double v) {
    return static_cast<int>(std::clamp(std::floor(v * scale), 0.0, double(size.width)));
  };
  const auto clampY = [&](double v) {
    return static_cast<int>(std::clamp(std::floor(v * scale), 0.0, double(size.height)));
  };
  return {clampX(bounds.left), clampY(bounds.top), clampX(bounds.right) + 1,
          clampY(bounds.bottom) + 1};
}

// Clip time is turned into sequence time, which RenderClipFrame takes.
Image RenderAt(const TrackItem& clip, TickTime clipTime, Size size) {
  return FrameRenderer::RenderClipFrame(
      clip, clip.ClipTimeToSequenceTime(ClipTime(clipTime)).Ticks(), size);
}

// The clip covers the half-open range from its start up to, but not including, its end.
bool InsideClip(const TrackItem& clip, TickTime clipTime) {
  const TickTime at = clip.ClipTimeToSequenceTime(ClipTime(clipTime)).Ticks();
  return clip.GetStart() <= at && at < clip.GetEnd();
}

}  // namespace

MaskPath MaskTracker::Track(const TrackItem& clip, const Sequence::FrameSize& frame,
                            const MaskPath& path, TickTime fromClipTime, TickTime toClipTime) {
  if (!path.IsTrackable() || frame.width <= 0 || frame.height <= 0) {
    return path;
  }
  const Size fine{frame.width, frame.height};
  // max keeps each coarse side at least 1 pixel for frames narrower or shorter than 4.
  const Size coarse{std::max(1, frame.width / kCoarseFactor),
                    std::max(1, frame.height / kCoarseFactor)};
  const Rect coarsePatch = PatchOf(path, 1.0 / kCoarseFactor, coarse);
  const Rect finePatch = PatchOf(path, 1.0, fine);
  // Example: a path from x 0 to 3 gives coarse columns 0 to 1, a width of 1, so the path is left
  // where it is.
  if (coarsePatch.Width() < 2 || coarsePatch.Height() < 2 || finePatch.IsEmpty()) {
    return path;
  }
  const Image coarseFrom = RenderAt(clip, fromClipTime, coarse);
  const Image coarseTo = RenderAt(clip, toClipTime, coarse);
  // 48 / 4 = 12 coarse pixels each way, about ±48 frame pixels, searched around no shift.
  const Offset rough =
      BestOffset(coarseFrom, coarseTo, coarsePatch, {}, kSearchRadius / kCoarseFactor);
  const Image fineFrom = RenderAt(clip, fromClipTime, fine);
  const Image fineTo = RenderAt(clip, toClipTime, fine);
  // The rough offset is scaled back to frame pixels and refined within ±4 there.
  const Offset exact =
      BestOffset(fineFrom, fineTo, finePatch, {rough.dx * kCoarseFactor, rough.dy * kCoarseFactor},
                 kFineRadius);
  return path.Translated(exact.dx, exact.dy);
}

void MaskTracker::RequestStep(const MaskTrackingRequest& request) {
  if (request.clip == nullptr) {
    return;
  }
  const TrackItemRef clip = request.clip;
  // max keeps the step at least one tick, so `to` always differs from the start even when the
  // frame rate reports 0 ticks per frame.
  const TickTime frameTicks = std::max<TickTime>(1, clip->GetFrameRate().GetTicksPerFrame());
  const TickTime to = request.fromClipTime + (request.forward ? frameTicks : -frameTicks);
  const StationName station = request.replyStation;
  // A frame outside the clip is not tracked: only completion is posted.
  if (!InsideClip(*clip, to)) {
    PostMessageToUIThread(station, std::make_shared<TrackingCompleteMessage>());
    return;
  }
  Sequence* sequence = clip->GetSequence();
  // Without a sequence a default FrameSize is passed; Track returns the path unchanged when that
  // size is not positive.
  const Sequence::FrameSize frame = sequence ? sequence->GetFrameSize() : Sequence::FrameSize{};
  const MaskPath tracked = Track(*clip, frame, request.path, request.fromClipTime, to);
  // The progress message carries `to` twice and one sample: that frame with the tracked path's
  // encoding.
  PostMessageToUIThread(station,
                        std::make_shared<TrackingProgressMessage>(
                            to, to, std::vector<TrackedMaskSample>{{to, tracked.Encode()}}));
  // Completion is decided by looking one frame further: a continuous run ends once the frame after
  // `to` would fall outside the clip.
  const TickTime next = to + (request.forward ? frameTicks : -frameTicks);
  if (!request.continuous || !InsideClip(*clip, next)) {
    PostMessageToUIThread(station, std::make_shared<TrackingCompleteMessage>());
  }
  // After the answers: a run goes on from where the player is then.
  MessageLoop::Instance().AddIdleTask([clip, to] {
    if (Sequence* owner = clip->GetSequence()) {
      owner->SetCurrentTime(clip->ClipTimeToSequenceTime(ClipTime(to)).Ticks());
    }
  });
}
