/*
 * Reads the colour at a device pixel, averaging each channel over a square clipped to the image.
 * SampleWindow scales a logical window point to a device pixel by the picture's scale factor and
 * passes it to SampleImage, which does the bounds check and the averaging.
 */
#include "Host/Toolkit/PixelSampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ViewHost.h"

std::optional<Color> PixelSampler::SampleImage(const Image& image, Point pixel, int area) {
  const Size size = image.GetPixelSize();
  if (image.IsEmpty() || pixel.x < 0 || pixel.y < 0 || pixel.x >= size.width ||
      pixel.y >= size.height) {
    return std::nullopt;
  }
  const int side = std::max(1, area);
  // For area 4, before is 1, so the square spans pixel.x - 1 to pixel.x + 2; for area 3 it spans
  // pixel.x - 1 to pixel.x + 1.
  const int before = (side - 1) / 2;
  const int left = std::max(0, pixel.x - before);
  const int top = std::max(0, pixel.y - before);
  const int right = std::min(size.width, pixel.x - before + side);
  const int bottom = std::min(size.height, pixel.y - before + side);
  // The centre pixel is always inside, so the count is at least one.
  std::int64_t sums[3] = {0, 0, 0};
  std::int64_t count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Color c = image.GetPixel(x, y);
      sums[0] += c.r;
      sums[1] += c.g;
      sums[2] += c.b;
      ++count;
    }
  }
  const auto mean = [count](std::int64_t sum) {
    // Adds half the count before dividing to round to nearest: a sum of 5 over 2 pixels gives 3.
    return static_cast<std::uint8_t>((sum + count / 2) / count);
  };
  return Color(mean(sums[0]), mean(sums[1]), mean(sums[2]), 255);
}

std::optional<Color> PixelSampler::SampleWindow(const ViewHost& host, Point windowPoint, int area) {
  const Image& picture = host.GetImage();
  if (picture.IsEmpty()) {
    return std::nullopt;
  }
  const double scale = picture.GetScaleFactor();
  // Floor, not truncation, so a point at -0.5 maps to pixel -1 and is rejected rather than
  // sampling pixel 0.
  const Point pixel{static_cast<int>(std::floor(windowPoint.x * scale)),
                    static_cast<int>(std::floor(windowPoint.y * scale))};
  return SampleImage(picture, pixel, area);
}
