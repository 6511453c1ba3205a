/*
 * Converts the kSize x kSize grid of distortion points to and from its text blob and keeps every
 * stored coordinate in [0, 1]. FromBlob checks the header, then reads each point in row order
 * through ReadCoordinate. Any failure along the way gives the grid at rest.
 */
#include "Host/Model/DistortionGrid.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHeader = "grid 5;";

// Reads a number in [0, 1] from the front of `text` up to `separator`, consuming both.
bool ReadCoordinate(std::string_view& text, char separator, double& value) {
  const std::size_t end = text.find(separator);
  if (end == std::string_view::npos) {
    return false;
  }
  const std::string_view number = text.substr(0, end);
  // from_chars must use up the whole field, so "0.25x" and an empty field both fail; the negated
  // comparisons also reject NaN, which from_chars can parse.
  const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || rest != number.data() + number.size() || !(value >= 0.0) ||
      !(value <= 1.0)) {
    return false;
  }
  text.remove_prefix(end + 1);
  return true;
}

}  // namespace

DistortionGrid::DistortionGrid() {
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      // With kSize 5, the point at column 2, row 4 rests at (0.5, 1).
      mPoints[Index(column, row)] = RestPosition(column, row);
    }
  }
}

DistortionGrid::Point DistortionGrid::RestPosition(int column, int row) {
  return {static_cast<double>(column) / (kSize - 1), static_cast<double>(row) / (kSize - 1)};
}

DistortionGrid DistortionGrid::FromBlob(const ParamBlob& blob) {
  std::string_view text(reinterpret_cast<const char*>(blob.bytes.data()), blob.bytes.size());
  if (!text.starts_with(kHeader)) {
    return {};
  }
  text.remove_prefix(kHeader.size());
  DistortionGrid grid;
  for (Point& point : grid.mPoints) {
    if (!ReadCoordinate(text, ',', point.x) || !ReadCoordinate(text, ';', point.y)) {
      return {};
    }
  }
  // Text left after the last point, such as an extra point, also gives the grid at rest.
  return text.empty() ? grid : DistortionGrid();
}

ParamBlob DistortionGrid::ToBlob() const {
  std::string text(kHeader);
  char number[32];
  for (const Point& point : mPoints) {
    // Four decimals: 0.33333 is stored as "0.3333", so a round trip can move a point slightly;
    // rest positions, multiples of 0.25, come back exactly.
    std::snprintf(number, sizeof number, "%.4f,%.4f;", point.x, point.y);
    text += number;
  }
  return ParamBlob{{text.begin(), text.end()}};
}

const DistortionGrid::Point& DistortionGrid::At(int column, int row) const {
  // Out-of-range indices are clamped here, unlike Set, which ignores them: At(7, -1) reads point
  // (4, 0).
  return mPoints[Index(std::clamp(column, 0, kSize - 1), std::clamp(row, 0, kSize - 1))];
}

void DistortionGrid::Set(int column, int row, Point point) {
  if (!IsInside(column, row)) {
    return;
  }
  // NaN compares false both ways; it ends at rest rather than poisoning the blob.
  const auto clamp01 = [](double v) { return v >= 0.0 ? std::min(v, 1.0) : 0.0; };
  mPoints[Index(column, row)] = {clamp01(point.x), clamp01(point.y)};
}

// Exact comparison with a fresh grid, so a point moved by even the smallest amount counts as
// moved.
bool DistortionGrid::IsAtRest() const {
  return *this == DistortionGrid();
}
