#include "Host/Toolkit/PixelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/PixelKernels.h"
#include "Host/Toolkit/PixelRuns.h"

namespace {

// x / 255, rounded, for x up to 255 * 255.
unsigned Div255(unsigned x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

std::uint32_t Premultiplied(Color color, unsigned alpha) {
  return (alpha << 24) | (Div255(color.r * alpha) << 16) | (Div255(color.g * alpha) << 8) |
         Div255(color.b * alpha);
}

// Each channel of `dst` moved `coverage` / 256 of the way to the opaque `ink`: source-over of
// the ink at that coverage, in two multiplies a channel pair (an antialiased line's pixels).
std::uint32_t Toward(std::uint32_t dst, std::uint32_t ink, unsigned coverage) {
  const unsigned keep = 256 - coverage;
  const std::uint32_t rb =
      (((ink & 0x00FF00FFu) * coverage + (dst & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag =
      (((ink >> 8) & 0x00FF00FFu) * coverage + ((dst >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u;
  return rb | ag;
}

// std::llround for |x| below 2^52, without the library call: the line walk rounds twice a
// segment.
std::int64_t RoundHalfAway(double x) {
  const auto whole = static_cast<std::int64_t>(x);
  const double rest = x - static_cast<double>(whole);
  if (rest >= 0.5) {
    return whole + 1;
  }
  if (rest <= -0.5) {
    return whole - 1;
  }
  return whole;
}

// Row `y` of an image's pixels.
std::uint32_t* PixelRow(std::uint8_t* data, int stride, int y) {
  return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

// The pixels of a source image (`data`, `stride`) for target row `y` when the image is drawn
// with its top-left at `topLeft`, indexed by target x.
const std::uint32_t* SourceRow(const std::uint8_t* data, int stride, int y, Point topLeft) {
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y - topLeft.y) *
                                                           stride) -
         topLeft.x;
}

// Sets `count` pixels from `row` to `pixel`. Long runs go to the C library's wide-character
// fill, which stores the 4-byte pattern with the widest stores the CPU has (over twice the
// speed of the compiler's loop here); short ones are not worth its call.
void FillRow(std::uint32_t* row, int count, std::uint32_t pixel) {
  static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
  constexpr int kWideRun = 32;
  if (count >= kWideRun) {
    std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pixel),
                 static_cast<std::size_t>(count));
  } else {
    std::fill(row, row + count, pixel);
  }
}

// Every channel of a premultiplied pixel times `factor` / 256.
std::uint32_t Scaled(std::uint32_t pixel, unsigned factor) {
  const std::uint32_t rb = ((pixel & 0x00FF00FFu) * factor >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((pixel >> 8) & 0x00FF00FFu) * factor) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace

PixelWriter::PixelWriter(Image& target)
    : mData(target.GetData()),
      mStride(target.GetStride()),
      mSize(target.GetPixelSize()),
      mKernels(&PixelKernels::ForThisCpu()) {}

Rect PixelWriter::ClipToImage(const Rect& clip) const {
  return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, mSize.width),
          std::min(clip.bottom, mSize.height)};
}

void PixelWriter::FillRect(const Rect& rect, const Rect& clip, Color color, bool replace) {
  if (mData == nullptr || (color.a == 0 && !replace)) {
    return;
  }
  const Rect area = ClipToImage(clip).Intersect(rect);
  if (!area.IsEmpty()) {
    FillArea(area, Premultiplied(color, color.a), color.a, replace);
  }
}

void PixelWriter::FillRect(const Rect& rect, const Ink& ink) {
  if (mData == nullptr || ink.color.a == 0) {
    return;
  }
  const Rect area = ClipToImage(rect);
  if (!area.IsEmpty()) {
    FillArea(area, ink.full, ink.color.a, false);
  }
}

void PixelWriter::FillArea(const Rect& area, std::uint32_t pixel, unsigned alpha, bool replace) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = PixelRow(mData, mStride, y);
    if (alpha == 255 || replace) {
      FillRow(row + area.left, area.right - area.left, pixel);
    } else {
      for (int x = area.left; x < area.right; ++x) {
        row[x] = PixelKernels::Over(pixel, alpha, row[x]);
      }
    }
  }
}

Rect PixelWriter::SourceArea(const Image& source, Point topLeft, const Rect& clip) const {
  if (mData == nullptr || source.IsEmpty()) {
    return {};
  }
  const Size size = source.GetPixelSize();
  return ClipToImage(clip).Intersect(Rect::FromSize(topLeft.x, topLeft.y, size.width, size.height));
}

void PixelWriter::DrawImage(const Image& source, Point topLeft, const Rect& clip, unsigned alpha,
                            const PixelRuns* runs) {
  const Rect area = SourceArea(source, topLeft, clip);
  if (alpha == 0 || area.IsEmpty()) {
    return;
  }
  if (runs != nullptr && alpha >= 256) {
    DrawRuns(source, *runs, topLeft, area);
    return;
  }
  const std::uint8_t* sourceData = source.GetData();
  const int sourceStride = source.GetStride();
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* from = SourceRow(sourceData, sourceStride, y, topLeft);
    std::uint32_t* to = PixelRow(mData, mStride, y);
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t pixel = from[x];
      if (alpha < 256) {
        pixel = Scaled(pixel, alpha);
      }
      const unsigned pixelAlpha = pixel >> 24;
      if (pixelAlpha == 255) {
        to[x] = pixel;
      } else if (pixelAlpha != 0) {
        to[x] = PixelKernels::Over(pixel, pixelAlpha, to[x]);
      }
    }
  }
}

void PixelWriter::DrawRuns(const Image& source, const PixelRuns& runs, Point topLeft,
                           const Rect& area) {
  const std::uint8_t* sourceData = source.GetData();
  const int sourceStride = source.GetStride();
  const Size size = source.GetPixelSize();
  if (area.left == topLeft.x && area.top == topLeft.y && area.Width() == size.width &&
      area.Height() == size.height) {
    // The whole image shows (a glyph inside its row): no run needs clipping.
    const std::span<const PixelRuns::Run> all = runs.All();
    if (all.empty()) {
      return;
    }
    auto* corner = reinterpret_cast<std::uint8_t*>(PixelRow(mData, mStride, topLeft.y) + topLeft.x);
    // What lies under the first run is taken for the background the glyph is drawn over.
    const std::uint32_t background =
        *(reinterpret_cast<const std::uint32_t*>(corner +
                                                 static_cast<std::ptrdiff_t>(all[0].y) * mStride) +
          all[0].left);
    mKernels->drawRuns(all, sourceData, sourceStride, corner, mStride, background,
                       runs.OverBackground(source, background).data());
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* from = SourceRow(sourceData, sourceStride, y, topLeft);
    std::uint32_t* to = PixelRow(mData, mStride, y);
    for (const PixelRuns::Run& run : runs.Row(y - topLeft.y)) {
      const int left = std::max(run.left + topLeft.x, area.left);
      const int right = std::min(run.right + topLeft.x, area.right);
      if (run.opaque) {
        for (int x = left; x < right; ++x) {
          to[x] = from[x];
        }
      } else {
        mKernels->overRun(from + left, to + left, right - left);
      }
    }
  }
}

void PixelWriter::CopyImage(const Image& source, Point topLeft, const Rect& clip) {
  const Rect area = SourceArea(source, topLeft, clip);
  if (area.IsEmpty()) {
    return;
  }
  const std::uint8_t* sourceData = source.GetData();
  const int sourceStride = source.GetStride();
  const auto bytes = static_cast<std::size_t>(area.Width()) * sizeof(std::uint32_t);
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* from = sourceData +
                               static_cast<std::ptrdiff_t>(y - topLeft.y) * sourceStride +
                               static_cast<std::ptrdiff_t>(area.left - topLeft.x) * 4;
    std::uint8_t* to = mData + static_cast<std::ptrdiff_t>(y) * mStride +
                       static_cast<std::ptrdiff_t>(area.left) * 4;
    std::memcpy(to, from, bytes);
  }
}

PixelWriter::Ink::Ink(Color ofColor) : color(ofColor), full(Premultiplied(ofColor, ofColor.a)) {}

inline void PixelWriter::Blend(int x, int y, const Ink& ink, unsigned coverage) {
  auto* pixel = PixelRow(mData, mStride, y) + x;
  if (ink.color.a == 255) {
    *pixel = coverage == 256 ? ink.full : Toward(*pixel, ink.full, coverage);
    return;
  }
  const unsigned alpha = coverage == 256 ? ink.color.a : (ink.color.a * coverage) >> 8;
  if (alpha == 0) {
    return;
  }
  const std::uint32_t src = coverage == 256 ? ink.full : Premultiplied(ink.color, alpha);
  *pixel = PixelKernels::Over(src, alpha, *pixel);
}

void PixelWriter::DrawLine(double x0, double y0, double x1, double y1, const Rect& clip,
                           Color color, bool includeEnd) {
  const Rect area = ClipToImage(clip);
  if (mData == nullptr || color.a == 0 || area.IsEmpty() ||
      !(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
    return;
  }
  DrawSegment(x0, y0, x1, y1, area, Ink(color), includeEnd);
}

void PixelWriter::DrawPolyline(std::span<const Point> points, Point offset, const Rect& clip,
                               Color color, bool includeEnd) {
  const Rect area = ClipToImage(clip);
  if (mData == nullptr || color.a == 0 || area.IsEmpty() || points.size() < 2) {
    return;
  }
  const Ink ink(color);
  if (ink.color.a == 255 && Inside(points, offset, area)) {
    DrawOpaquePolylineInside(points, offset, area, ink, includeEnd);
    return;
  }
  const std::int64_t dx = offset.x;
  const std::int64_t dy = offset.y;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::int64_t x0 = points[i - 1].x + dx;
    const std::int64_t y0 = points[i - 1].y + dy;
    const std::int64_t x1 = points[i].x + dx;
    const std::int64_t y1 = points[i].y + dy;
    const bool end = includeEnd && i + 1 == points.size();
    // A segment paints within a pixel of its end points: one wholly outside the clip (a
    // repaint of a column of a long curve) is not walked.
    if (std::max(x0, x1) < area.left - 1 || std::min(x0, x1) > area.right ||
        std::max(y0, y1) < area.top - 1 || std::min(y0, y1) > area.bottom) {
      continue;
    }
    // A step of one column to the right that rises or falls at most a pixel paints its start
    // pixel whole, as the walk would; a sampled curve is mostly such steps.
    if (!end && x1 == x0 + 1 && y1 - y0 <= 1 && y0 - y1 <= 1) {
      if (x0 >= area.left && x0 < area.right && y0 >= area.top && y0 < area.bottom) {
        Blend(static_cast<int>(x0), static_cast<int>(y0), ink, 256);
      }
      continue;
    }
    DrawPixelSegment(x0, y0, x1, y1, area, ink, end);
  }
}

bool PixelWriter::Inside(std::span<const Point> points, Point offset, const Rect& area) {
  int left = points[0].x;
  int right = left;
  int top = points[0].y;
  int bottom = top;
  for (const Point& point : points) {
    left = std::min(left, point.x);
    right = std::max(right, point.x);
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
  }
  return std::int64_t{left} + offset.x >= area.left &&
         std::int64_t{right} + offset.x < area.right && std::int64_t{top} + offset.y >= area.top &&
         std::int64_t{bottom} + offset.y < area.bottom;
}

void PixelWriter::DrawOpaquePolylineInside(std::span<const Point> points, Point offset,
                                           const Rect& area, const Ink& ink, bool includeEnd) {
  const std::size_t last = points.size() - 1;
  const std::size_t steps = includeEnd ? last - 1 : last;  // the end's segment is drawn apart
  // The offset moves the whole line by one byte offset, not each point: a sampled curve is
  // mostly one-column steps, each a single store.
  const std::ptrdiff_t moved =
      static_cast<std::ptrdiff_t>(offset.y) * mStride + static_cast<std::ptrdiff_t>(offset.x) * 4;
  Point from = points[0];
  for (std::size_t i = 1; i <= steps; ++i) {
    const Point to = points[i];
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx == 1 && static_cast<unsigned>(dy + 1) <= 2u) {
      // The walk paints such a step's start pixel whole.
      const std::ptrdiff_t at = moved + static_cast<std::ptrdiff_t>(from.y) * mStride +
                                static_cast<std::ptrdiff_t>(from.x) * 4;
      *reinterpret_cast<std::uint32_t*>(mData + at) = ink.full;
    } else {
      DrawPolylineStep(from + offset, to + offset, area, ink);
    }
    from = to;
  }
  if (includeEnd) {
    const Point start = from + offset;
    const Point end = points[last] + offset;
    DrawPixelSegment(start.x, start.y, end.x, end.y, area, ink, true);
  }
}

void PixelWriter::DrawPolylineStep(Point from, Point to, const Rect& area, const Ink& ink) {
  if (to.y == from.y && to.x != from.x) {
    FillRow(PixelRow(mData, mStride, from.y) + std::min(from.x, to.x + 1), std::abs(to.x - from.x),
            ink.full);
  } else if (to.x == from.x && to.y != from.y) {
    FillArea(Rect{from.x, std::min(from.y, to.y + 1), from.x + 1, std::max(from.y, to.y - 1) + 1},
             ink.full, 255, false);
  } else {
    DrawPixelSegment(from.x, from.y, to.x, to.y, area, ink, false);
  }
}

void PixelWriter::DrawSegment(double x0, double y0, double x1, double y1, const Rect& area,
                              const Ink& ink, bool includeEnd) {
  // Walk the major axis one pixel at a time and split each step's coverage between the two
  // pixels the line passes between on the minor axis.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  const double major0 = steep ? y0 : x0;
  const double major1 = steep ? y1 : x1;
  const double minor0 = steep ? x0 : y0;
  const double minor1 = steep ? x1 : y1;
  if (major0 == major1) {
    if (includeEnd) {
      const int x = static_cast<int>(std::floor(x0));
      const int y = static_cast<int>(std::floor(y0));
      if (area.Contains(Point{x, y})) {
        Blend(x, y, ink, 256);
      }
    }
    return;
  }
  const int majorMin = steep ? area.top : area.left;
  const int majorMax = steep ? area.bottom : area.right;  // exclusive
  // Whole pixels from the start to the end, the end left out unless asked for.
  double first = std::ceil(std::min(major0, major1));
  double last = std::floor(std::max(major0, major1));
  if (!includeEnd && major1 > major0) {
    last = std::min(last, std::ceil(major1) - 1.0);
  } else if (!includeEnd) {
    first = std::max(first, std::floor(major1) + 1.0);
  }
  first = std::max(first, static_cast<double>(majorMin));
  last = std::min(last, static_cast<double>(majorMax - 1));
  if (first > last) {
    return;
  }
  WalkSegment({steep, static_cast<int>(first), static_cast<int>(last), major0, minor0,
               (minor1 - minor0) / (major1 - major0)},
              area, ink);
}

void PixelWriter::DrawPixelSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                   std::int64_t y1, const Rect& area, const Ink& ink,
                                   bool includeEnd) {
  // DrawSegment's steps in whole numbers, which need no rounding to whole pixels: the walk
  // starts from the same values, so the pixels are the same.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  const std::int64_t major0 = steep ? y0 : x0;
  const std::int64_t major1 = steep ? y1 : x1;
  if (major0 == major1) {
    if (includeEnd && x0 >= area.left && x0 < area.right && y0 >= area.top && y0 < area.bottom) {
      Blend(static_cast<int>(x0), static_cast<int>(y0), ink, 256);
    }
    return;
  }
  const std::int64_t minor0 = steep ? x0 : y0;
  const std::int64_t minor1 = steep ? x1 : y1;
  std::int64_t first = std::min(major0, major1);
  std::int64_t last = std::max(major0, major1);
  if (!includeEnd && major1 > major0) {
    last = major1 - 1;
  } else if (!includeEnd) {
    first = major1 + 1;
  }
  first = std::max<std::int64_t>(first, steep ? area.top : area.left);
  last = std::min<std::int64_t>(last, (steep ? area.bottom : area.right) - 1);
  if (first > last) {
    return;
  }
  // A level line (holds, steady speeds) needs no division.
  const double slope = minor0 == minor1 ? 0.0
                                        : static_cast<double>(minor1 - minor0) /
                                              static_cast<double>(major1 - major0);
  WalkSegment({steep, static_cast<int>(first), static_cast<int>(last), static_cast<double>(major0),
               static_cast<double>(minor0), slope},
              area, ink);
}

void PixelWriter::WalkSegment(const Walk& walk, const Rect& area, const Ink& ink) {
  const int minorMin = walk.steep ? area.left : area.top;
  const int minorMax = walk.steep ? area.right : area.bottom;  // exclusive
  // 16.16 fixed point from here: the walk is bounded by the clip, so the error stays far
  // below a pixel.
  const double start = walk.minor0 + (walk.first - walk.major0) * walk.slope;
  if (!(std::abs(start) < (1 << 30)) || !(std::abs(walk.slope) < (1 << 14))) {
    return;
  }
  std::int64_t minor = RoundHalfAway(start * 65536.0);
  const std::int64_t step = RoundHalfAway(walk.slope * 65536.0);
  // A level line on a pixel row or column paints each of its pixels whole, as the walk would.
  if (step == 0 && (minor & 0xFFFF) == 0) {
    const auto at = static_cast<int>(minor >> 16);
    if (at >= minorMin && at < minorMax) {
      FillArea(walk.steep ? Rect{at, walk.first, at + 1, walk.last + 1}
                          : Rect{walk.first, at, walk.last + 1, at + 1},
               ink.full, ink.color.a, false);
    }
    return;
  }
  const int count = walk.last - walk.first + 1;
  const std::int64_t end = minor + step * (count - 1);
  // The two pixels a step paints are both inside when the walk's ends are: the minor moves
  // one way only.
  if (ink.color.a == 255 && (std::min(minor, end) >> 16) >= minorMin &&
      (std::max(minor, end) >> 16) + 1 < minorMax) {
    walk.steep ? WalkSteep(walk.first, count, minor, step, ink.full)
               : WalkShallow(walk.first, count, minor, step, ink.full);
    return;
  }
  for (int major = walk.first; major <= walk.last; ++major, minor += step) {
    const int base = static_cast<int>(minor >> 16);
    const unsigned far = static_cast<unsigned>((minor & 0xFFFF) >> 8);
    if (base >= minorMin && base < minorMax) {
      walk.steep ? Blend(base, major, ink, 256 - far) : Blend(major, base, ink, 256 - far);
    }
    if (far != 0 && base + 1 >= minorMin && base + 1 < minorMax) {
      walk.steep ? Blend(base + 1, major, ink, far) : Blend(major, base + 1, ink, far);
    }
  }
}

void PixelWriter::WalkSteep(int top, int count, std::int64_t x, std::int64_t step,
                            std::uint32_t ink) {
  std::uint8_t* row = mData + static_cast<std::ptrdiff_t>(top) * mStride;
  for (int i = 0; i < count; ++i, x += step, row += mStride) {
    auto* near = reinterpret_cast<std::uint32_t*>(row) + (x >> 16);
    const auto far = static_cast<unsigned>((x & 0xFFFF) >> 8);
    near[0] = Toward(near[0], ink, 256 - far);
    near[1] = Toward(near[1], ink, far);
  }
}

void PixelWriter::WalkShallow(int left, int count, std::int64_t y, std::int64_t step,
                              std::uint32_t ink) {
  for (int x = left; x < left + count; ++x, y += step) {
    std::uint32_t* near = PixelRow(mData, mStride, static_cast<int>(y >> 16)) + x;
    std::uint32_t* below = PixelRow(reinterpret_cast<std::uint8_t*>(near), mStride, 1);
    const auto far = static_cast<unsigned>((y & 0xFFFF) >> 8);
    *near = Toward(*near, ink, 256 - far);
    *below = Toward(*below, ink, far);
  }
}
