#pragma once

#include <utility>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/PixelRuns.h"

// A picture drawn many times and never changed (a decal at one scale, a line of text in one
// colour), with the runs of its pixels so that drawing it visits only the pixels that show.
class Sprite {
 public:
  explicit Sprite(Image image) : mImage(std::move(image)), mRuns(mImage) {}

  const Image& GetImage() const { return mImage; }
  const PixelRuns& GetRuns() const { return mRuns; }

 private:
  Image mImage;
  PixelRuns mRuns;
};
