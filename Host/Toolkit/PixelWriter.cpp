#include "Host/Toolkit/PixelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Host/Toolkit/Image.h"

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

// Source-over of a premultiplied source with alpha `alpha` onto `dst`.
std::uint32_t Over(std::uint32_t src, unsigned alpha, std::uint32_t dst) {
  const unsigned keep = 255 - alpha;
  const std::uint32_t rb = ((dst & 0x00FF00FFu) * keep + 0x00800080u);
  const std::uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * keep + 0x00800080u);
  const std::uint32_t scaled = (((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) |
                               ((ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u);
  return src + scaled;
}

// Every channel of a premultiplied pixel times `factor` / 256.
std::uint32_t Scaled(std::uint32_t pixel, unsigned factor) {
  const std::uint32_t rb = ((pixel & 0x00FF00FFu) * factor >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((pixel >> 8) & 0x00FF00FFu) * factor) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace

PixelWriter::PixelWriter(Image& target)
    : mData(target.GetData()), mStride(target.GetStride()), mSize(target.GetPixelSize()) {}

Rect PixelWriter::ClipToImage(const Rect& clip) const {
  return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, mSize.width),
          std::min(clip.bottom, mSize.height)};
}

void PixelWriter::FillRect(const Rect& rect, const Rect& clip, Color color, bool replace) {
  const Rect area = ClipToImage(clip);
  const int left = std::max(rect.left, area.left);
  const int right = std::min(rect.right, area.right);
  const int top = std::max(rect.top, area.top);
  const int bottom = std::min(rect.bottom, area.bottom);
  if (mData == nullptr || (color.a == 0 && !replace) || left >= right || top >= bottom) {
    return;
  }
  const std::uint32_t src = Premultiplied(color, color.a);
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(mData + static_cast<std::ptrdiff_t>(y) * mStride);
    if (color.a == 255 || replace) {
      std::fill(row + left, row + right, src);
    } else {
      for (int x = left; x < right; ++x) {
        row[x] = Over(src, color.a, row[x]);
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

void PixelWriter::DrawImage(const Image& source, Point topLeft, const Rect& clip, unsigned alpha) {
  const Rect area = SourceArea(source, topLeft, clip);
  if (alpha == 0 || area.IsEmpty()) {
    return;
  }
  const std::uint8_t* sourceData = source.GetData();
  const int sourceStride = source.GetStride();
  for (int y = area.top; y < area.bottom; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(
                           sourceData + static_cast<std::ptrdiff_t>(y - topLeft.y) * sourceStride) -
                       topLeft.x;
    auto* to = reinterpret_cast<std::uint32_t*>(mData + static_cast<std::ptrdiff_t>(y) * mStride);
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t pixel = from[x];
      if (alpha < 256) {
        pixel = Scaled(pixel, alpha);
      }
      const unsigned pixelAlpha = pixel >> 24;
      if (pixelAlpha == 255) {
        to[x] = pixel;
      } else if (pixelAlpha != 0) {
        to[x] = Over(pixel, pixelAlpha, to[x]);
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

void PixelWriter::Blend(int x, int y, Color color, unsigned coverage) {
  const unsigned alpha = (color.a * coverage) >> 8;
  if (alpha == 0) {
    return;
  }
  auto* pixel =
      reinterpret_cast<std::uint32_t*>(mData + static_cast<std::ptrdiff_t>(y) * mStride) + x;
  *pixel = Over(Premultiplied(color, alpha), alpha, *pixel);
}

void PixelWriter::DrawLine(double x0, double y0, double x1, double y1, const Rect& clip,
                           Color color, bool includeEnd) {
  const Rect area = ClipToImage(clip);
  if (mData == nullptr || color.a == 0 || area.IsEmpty() ||
      !(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
    return;
  }
  // Walk the major axis one pixel at a time and split each step's coverage between the two
  // pixels the line passes between on the minor axis.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  double major0 = steep ? y0 : x0;
  double major1 = steep ? y1 : x1;
  double minor0 = steep ? x0 : y0;
  double minor1 = steep ? x1 : y1;
  if (major0 == major1) {
    if (includeEnd) {
      const int x = static_cast<int>(std::floor(x0));
      const int y = static_cast<int>(std::floor(y0));
      if (area.Contains(Point{x, y})) {
        Blend(x, y, color, 256);
      }
    }
    return;
  }
  const int majorMin = steep ? area.top : area.left;
  const int majorMax = steep ? area.bottom : area.right;  // exclusive
  const int minorMin = steep ? area.left : area.top;
  const int minorMax = steep ? area.right : area.bottom;  // exclusive
  const double slope = (minor1 - minor0) / (major1 - major0);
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
  // 16.16 fixed point from here: the walk is bounded by the clip, so the error stays far
  // below a pixel.
  const double start = minor0 + (first - major0) * slope;
  if (!(std::abs(start) < (1 << 30)) || !(std::abs(slope) < (1 << 14))) {
    return;
  }
  std::int64_t minor = std::llround(start * 65536.0);
  const std::int64_t step = std::llround(slope * 65536.0);
  for (int major = static_cast<int>(first); major <= static_cast<int>(last);
       ++major, minor += step) {
    const int base = static_cast<int>(minor >> 16);
    const unsigned far = static_cast<unsigned>((minor & 0xFFFF) >> 8);
    if (base >= minorMin && base < minorMax) {
      steep ? Blend(base, major, color, 256 - far) : Blend(major, base, color, 256 - far);
    }
    if (far != 0 && base + 1 >= minorMin && base + 1 < minorMax) {
      steep ? Blend(base + 1, major, color, far) : Blend(major, base + 1, color, far);
    }
  }
}
