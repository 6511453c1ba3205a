#include "Host/Toolkit/DirectPen.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "Host/Toolkit/DC.h"

DirectPen::DirectPen(DC& dc, Color color) : mDC(dc), mColor(color), mInk(color) {
  const DC::DirectTarget target = dc.GetDirectTarget();
  mPixels = target.pixels;
  mScale = target.scale;
  mOrigin = target.origin;
  mClip = target.clip;
  if (mPixels != nullptr) {
    mImageBounds = mPixels->GetBounds();
    if (mScale == 1) {
      mStampClip = mClip.Intersect(mImageBounds);
    }
  }
}

Rect DirectPen::ToDevice(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom) const {
  // The clip lies within the target, so the clipped rect is back in int range.
  left = std::max<std::int64_t>(left + mOrigin.x, mClip.left);
  top = std::max<std::int64_t>(top + mOrigin.y, mClip.top);
  right = std::min<std::int64_t>(right + mOrigin.x, mClip.right);
  bottom = std::min<std::int64_t>(bottom + mOrigin.y, mClip.bottom);
  if (left >= right || top >= bottom) {
    return {};
  }
  // A clip ending inside a device pixel's scale block can reach past the image's last pixel.
  return Rect{static_cast<int>(left) * mScale, static_cast<int>(top) * mScale,
              static_cast<int>(right) * mScale, static_cast<int>(bottom) * mScale}
      .Intersect(mImageBounds);
}

namespace {

// The half-open span of a line's pixels along one axis, from `from` towards `to` with `to`'s
// pixel left out; one pixel where the line does not move along that axis.
std::pair<std::int64_t, std::int64_t> SpanTowards(int from, int to) {
  if (from == to) {
    return {from, std::int64_t{from} + 1};
  }
  return from < to
             ? std::pair<std::int64_t, std::int64_t>{from, to}
             : std::pair<std::int64_t, std::int64_t>{std::int64_t{to} + 1, std::int64_t{from} + 1};
}

}  // namespace

void DirectPen::FillThroughDC(const Rect& rect) {
  mDC.FillRect(rect, mColor);
}

void DirectPen::StampClipped(Point topLeft, std::span<const std::uint8_t> rows) {
  if (mPixels == nullptr || mScale != 1) {
    // A pixel whose right or bottom edge is past int range can never be shown.
    constexpr std::int64_t kLast = std::numeric_limits<int>::max() - 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::int64_t y = std::int64_t{topLeft.y} + static_cast<std::int64_t>(r);
      for (unsigned bits = rows[r], c = 0; bits != 0 && y <= kLast; bits >>= 1, ++c) {
        const std::int64_t x = std::int64_t{topLeft.x} + c;
        if ((bits & 1u) != 0 && x <= kLast) {
          const Rect pixel{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 1,
                           static_cast<int>(y) + 1};
          FillRect(pixel);
        }
      }
    }
    return;
  }
  const std::int64_t left = std::int64_t{topLeft.x} + mOrigin.x;
  const std::int64_t top = std::int64_t{topLeft.y} + mOrigin.y;
  // The columns inside the clip as a mask over the 8 columns a row's bits can name, so no
  // pixel needs a test of its own.
  const auto column = [left](int edge) {
    return static_cast<unsigned>(std::clamp<std::int64_t>(edge - left, 0, 8));
  };
  const unsigned inside =
      ((1u << column(mStampClip.right)) - 1u) & ~((1u << column(mStampClip.left)) - 1u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::int64_t y = top + static_cast<std::int64_t>(r);
    if (y < mStampClip.top || y >= mStampClip.bottom) {
      continue;
    }
    mPixels->PlotBits(static_cast<int>(left), static_cast<int>(y), rows[r] & inside, mInk);
  }
}

void DirectPen::DrawLine(Point from, Point to) {
  if (from == to) {
    return;
  }
  const bool straight = from.x == to.x || from.y == to.y;
  if (mPixels == nullptr || (mScale != 1 && !straight)) {
    mDC.DrawLine(from, to, mColor);
    return;
  }
  if (straight) {
    const auto [left, right] = SpanTowards(from.x, to.x);
    const auto [top, bottom] = SpanTowards(from.y, to.y);
    Fill(left, top, right, bottom);
    return;
  }
  const std::array<Point, 2> points{from, to};
  mPixels->DrawPolyline(points, mOrigin, mClip, mColor, false);
}

void DirectPen::FillClipped(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom) {
  const Rect device = ToDevice(left, top, right, bottom);
  if (!device.IsEmpty()) {
    mPixels->FillInside(device, mInk);
  }
}
