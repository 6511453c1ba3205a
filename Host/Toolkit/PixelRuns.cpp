#include "Host/Toolkit/PixelRuns.h"

#include <cstddef>

#include "Host/Toolkit/Image.h"

PixelRuns::PixelRuns(const Image& image) {
  const std::uint8_t* data = image.GetData();
  if (data == nullptr) {
    return;
  }
  const Size size = image.GetPixelSize();
  mRowStarts.reserve(static_cast<std::size_t>(size.height) + 1);
  for (int y = 0; y < size.height; ++y) {
    mRowStarts.push_back(static_cast<std::uint32_t>(mRuns.size()));
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                                        image.GetStride());
    int x = 0;
    while (x < size.width) {
      const unsigned alpha = row[x] >> 24;
      if (alpha == 0) {
        ++x;
        continue;
      }
      const bool opaque = alpha == 255;
      const int left = x;
      while (x < size.width && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) {
        ++x;
      }
      mRuns.push_back({left, x, opaque});
    }
  }
  mRowStarts.push_back(static_cast<std::uint32_t>(mRuns.size()));
}
