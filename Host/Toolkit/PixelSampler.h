#pragma once

#include <optional>

#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/Geometry.h"

class Image;
class ViewHost;

// Colours read from pictures the way the eyedroppers take them: one pixel, or the mean of each
// channel over a square around it. Areas are clipped to the picture, so an area at an edge or on
// a one-pixel picture averages the pixels that exist. Results are opaque.
class PixelSampler {
 public:
  // The colour at device pixel `pixel` of `image`, averaged over `area` x `area` pixels centred
  // on it (area < 1 counts as 1, an even area reaches one pixel further right and down);
  // nullopt when `pixel` lies outside the image or the image is empty.
  static std::optional<Color> SampleImage(const Image& image, Point pixel, int area = 1);
  // The same on the window's last picture at `windowPoint` (logical pixels): what the user sees
  // under the pointer.
  static std::optional<Color> SampleWindow(const ViewHost& host, Point windowPoint, int area = 1);
};
