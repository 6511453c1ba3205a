#pragma once

#include <array>
#include <cstddef>

#include "Host/Model/ParamValue.h"

// The points of a grid distortion, normalised to the frame (0, 0 top left, 1, 1 bottom right),
// as the Grid Distortion effect keeps them in its "Grid" parameter. kSize x kSize points, row by
// row; a point at rest sits at (column, row) / (kSize - 1).
//
// Stored form (the parameter's blob): the text "grid 5;" followed by one "x,y;" per point with
// four decimals. An empty blob is the grid at rest; so is a blob that cannot be read in full
// (wrong header, count, separators or a number outside [0, 1]), so a damaged project shows a
// usable grid instead of a half-read one.
class DistortionGrid {
 public:
  static constexpr int kSize = 5;
  struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
  };

  DistortionGrid();  // at rest
  static DistortionGrid FromBlob(const ParamBlob& blob);
  ParamBlob ToBlob() const;

  static Point RestPosition(int column, int row);
  const Point& At(int column, int row) const;
  // Clamped to [0, 1] on both axes; out-of-range indices are ignored.
  void Set(int column, int row, Point point);
  bool IsAtRest() const;

  friend bool operator==(const DistortionGrid&, const DistortionGrid&) = default;

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column);
  }
  static bool IsInside(int column, int row) {
    return column >= 0 && column < kSize && row >= 0 && row < kSize;
  }

  std::array<Point, static_cast<std::size_t>(kSize) * kSize> mPoints;
};
