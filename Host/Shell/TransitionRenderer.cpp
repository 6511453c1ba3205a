/*
 * Composites transition previews. Render starts from a copy of A, turns the percent into a
 * progress t from 0 to 1, and then either blends every byte of B into the copy (Dissolve) or
 * copies B in pixel by pixel (Wipe). Wipe takes the first direction code, turns it into a unit
 * travel vector with TravelOf, and measures each pixel's place along that vector. Pixels behind
 * the moving front show B; pixels inside the band just ahead of it get the border colour. Rows are
 * addressed through each image's own stride, with 4 bytes per pixel.
 */
#include "Host/Shell/TransitionRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "Host/Toolkit/Image.h"

namespace {

struct Vector {
  double x = 0.0;
  double y = 0.0;
};

// The way a wipe travels for the direction it starts from: a wipe from the west moves east.
Vector TravelOf(std::uint32_t code) {
  // One over the square root of two, so that the diagonal travel vectors have length 1 like the
  // others.
  constexpr double kDiagonal = 0.70710678118654752;
  switch (code) {
    case kTransitionDirectionNorth:
      return {0.0, 1.0};
    case kTransitionDirectionSouth:
      return {0.0, -1.0};
    case kTransitionDirectionEast:
      return {-1.0, 0.0};
    case kTransitionDirectionNortheast:
      return {-kDiagonal, kDiagonal};
    case kTransitionDirectionSoutheast:
      return {-kDiagonal, -kDiagonal};
    case kTransitionDirectionSouthwest:
      return {kDiagonal, -kDiagonal};
    case kTransitionDirectionNorthwest:
      return {kDiagonal, kDiagonal};
    case kTransitionDirectionWest:
    // An unknown code falls back to the west case.
    default:
      return {1.0, 0.0};
  }
}

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t) {
  // The byte values are promoted to int, so b - a may be negative; with t in [0, 1] the rounded
  // result stays within 0..255. Example: a = 200, b = 100, t = 0.25 gives 200 - 25 = 175.
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

void Dissolve(Image& out, const Image& b, double t) {
  const Size size = out.GetPixelSize();
  std::uint8_t* target = out.GetData();
  const std::uint8_t* source = b.GetData();
  for (int y = 0; y < size.height; ++y) {
    std::uint8_t* row = target + static_cast<std::ptrdiff_t>(y) * out.GetStride();
    const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(y) * b.GetStride();
    // Each row has width * 4 bytes, and alpha is blended like the colour bytes.
    for (int x = 0; x < size.width * 4; ++x) {
      row[x] = Mix(row[x], from[x], t);
    }
  }
}

void Wipe(Image& out, const Image& b, const TransitionData& transition, double t) {
  const Size size = out.GetPixelSize();
  const std::uint32_t code =
      transition.directions.empty() ? kTransitionDirectionWest : transition.directions.front();
  Vector travel = TravelOf(code);
  if (transition.reverse) {
    travel = {-travel.x, -travel.y};
  }
  // Each pixel's place along the travel, 0 where the wipe starts and 1 where it ends.
  const double w = std::max(1, size.width - 1);
  const double h = std::max(1, size.height - 1);
  // Worked example: width 101, height 1, travelling from the west {1, 0}: w = 100, h = 1, span =
  // 100, offset = 0. At t = 0.5 the front is 50.5, so x = 0..50 show B.
  const double span = std::abs(travel.x) * w + std::abs(travel.y) * h;
  // The offset moves the starting edge to place 0 when the travel is negative. From the east {-1,
  // 0}, place is 100 - x, so x = 100 is covered first.
  const double offset = (travel.x < 0 ? -travel.x * w : 0.0) + (travel.y < 0 ? -travel.y * h : 0.0);
  // One more than the span, so that at the end every pixel is covered.
  const double front = t * (span + 1.0);
  const double border = std::max(0.0f, transition.borderWidth);
  // The bytes are in the order b, g, r, then opaque alpha. Each channel is clamped to [0, 1]
  // before it is scaled to 255.
  const std::uint8_t border8[4] = {
      static_cast<std::uint8_t>(
          std::lround(std::clamp(transition.borderColor.b, 0.0f, 1.0f) * 255)),
      static_cast<std::uint8_t>(
          std::lround(std::clamp(transition.borderColor.g, 0.0f, 1.0f) * 255)),
      static_cast<std::uint8_t>(
          std::lround(std::clamp(transition.borderColor.r, 0.0f, 1.0f) * 255)),
      255};
  std::uint8_t* target = out.GetData();
  const std::uint8_t* source = b.GetData();
  for (int y = 0; y < size.height; ++y) {
    std::uint8_t* row = target + static_cast<std::ptrdiff_t>(y) * out.GetStride();
    const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(y) * b.GetStride();
    for (int x = 0; x < size.width; ++x) {
      const double place = travel.x * x + travel.y * y + offset;
      std::uint8_t* pixel = row + 4 * x;
      if (place < front) {
        std::copy_n(from + 4 * x, 4, pixel);
      } else if (border > 0.0 && t > 0.0 && t < 1.0 && place < front + border) {
        std::copy_n(border8, 4, pixel);
      }
    }
  }
}

}  // namespace

bool TransitionRenderer::IsWipe(const TransitionData& transition) {
  // Case-sensitive substring test on the match name.
  return std::string_view(transition.matchName).find("Wipe") != std::string_view::npos;
}

Image TransitionRenderer::Render(const TransitionData& transition, const Image& a, const Image& b,
                                 double percent) {
  Image out = a.Clone();
  // If either image is empty or their sizes differ, the unchanged copy of A is returned.
  if (out.IsEmpty() || b.IsEmpty() || b.GetPixelSize() != a.GetPixelSize()) {
    return out;
  }
  // A NaN or infinite percent counts as 0, which shows A.
  const double t = std::clamp(std::isfinite(percent) ? percent : 0.0, 0.0, 100.0) / 100.0;
  if (IsWipe(transition)) {
    Wipe(out, b, transition, t);
  } else {
    Dissolve(out, b, t);
  }
  out.MarkDirty();
  return out;
}
