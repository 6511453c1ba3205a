#include "Host/Toolkit/DirectPen.h"

#include <algorithm>
#include <array>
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

void DirectPen::FillRect(const Rect& rect) {
  if (mPixels == nullptr) {
    mDC.FillRect(rect, mColor);
    return;
  }
  Fill(rect.left, rect.top, rect.right, rect.bottom);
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

void DirectPen::Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  const Rect device = ToDevice(left, top, right, bottom);
  if (!device.IsEmpty()) {
    mPixels->FillInside(device, mInk);
  }
}
