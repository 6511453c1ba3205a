#include "Host/Toolkit/DirectPen.h"

#include <algorithm>
#include <array>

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

void DirectPen::FillRect(const Rect& rect) {
  if (mPixels == nullptr) {
    mDC.FillRect(rect, mColor);
    return;
  }
  const Rect device = ToDevice(rect.left, rect.top, rect.right, rect.bottom);
  if (!device.IsEmpty()) {
    mPixels->FillInside(device, mInk);
  }
}

void DirectPen::DrawLine(Point from, Point to) {
  if (from == to) {
    return;
  }
  if (mPixels == nullptr || (mScale != 1 && from.x != to.x && from.y != to.y)) {
    mDC.DrawLine(from, to, mColor);
    return;
  }
  // Straight lines are the rect from `from` towards `to`, `to`'s pixel left out.
  if (from.y == to.y) {
    const std::int64_t x0 = from.x < to.x ? from.x : std::int64_t{to.x} + 1;
    const std::int64_t x1 = from.x < to.x ? to.x : std::int64_t{from.x} + 1;
    const Rect device = ToDevice(x0, from.y, x1, std::int64_t{from.y} + 1);
    if (!device.IsEmpty()) {
      mPixels->FillInside(device, mInk);
    }
    return;
  }
  if (from.x == to.x) {
    const std::int64_t y0 = from.y < to.y ? from.y : std::int64_t{to.y} + 1;
    const std::int64_t y1 = from.y < to.y ? to.y : std::int64_t{from.y} + 1;
    const Rect device = ToDevice(from.x, y0, std::int64_t{from.x} + 1, y1);
    if (!device.IsEmpty()) {
      mPixels->FillInside(device, mInk);
    }
    return;
  }
  const std::array<Point, 2> points{from, to};
  mPixels->DrawPolyline(points, mOrigin, mClip, mColor, false);
}
