#include <gtest/gtest.h>

#include <cstdint>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/PixelSampler.h"

namespace {

// A picture whose red channel is 10 x column and green 10 x row, so every mean can be computed.
Image Ramp(Size size) {
  Image image = Image::FromPixelSize(size);
  std::uint8_t* data = image.GetData();
  for (int y = 0; y < size.height; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * image.GetStride());
    for (int x = 0; x < size.width; ++x) {
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(10 * x) << 16) |
               (static_cast<std::uint32_t>(10 * y) << 8) | 7u;
    }
  }
  image.MarkDirty();
  return image;
}

TEST(PixelSampler, OnePixelAndTheMeanOfAnAreaInside) {
  const Image image = Ramp({10, 10});
  EXPECT_EQ(*PixelSampler::SampleImage(image, {4, 6}), (Color{40, 60, 7, 255}));
  // Columns 2..6 and rows 4..8: means 40 and 60.
  EXPECT_EQ(*PixelSampler::SampleImage(image, {4, 6}, 5), (Color{40, 60, 7, 255}));
  EXPECT_EQ(*PixelSampler::SampleImage(image, {4, 6}, 0), (Color{40, 60, 7, 255}))
      << "an area below one is one pixel";
}

TEST(PixelSampler, AnAreaAtTheEdgeIsClippedNotDividedByMissingPixels) {
  const Image image = Ramp({10, 10});
  // Only columns and rows 0..2 exist around the corner: means 10 and 10.
  EXPECT_EQ(*PixelSampler::SampleImage(image, {0, 0}, 5), (Color{10, 10, 7, 255}));
  // Columns 7..9, rows 0..2: means 80 and 10.
  EXPECT_EQ(*PixelSampler::SampleImage(image, {9, 0}, 5), (Color{80, 10, 7, 255}));
}

TEST(PixelSampler, AOnePixelPictureAndPointsOffThePicture) {
  const Image single = Ramp({1, 1});
  EXPECT_EQ(*PixelSampler::SampleImage(single, {0, 0}, 5), (Color{0, 0, 7, 255}));
  EXPECT_FALSE(PixelSampler::SampleImage(single, {1, 0}, 5));
  EXPECT_FALSE(PixelSampler::SampleImage(single, {0, -1}));
  EXPECT_FALSE(PixelSampler::SampleImage(Image(), {0, 0}));
}

}  // namespace
