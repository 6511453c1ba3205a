/*
 * Reads and writes mask outlines stored as text in a parameter blob, with vertices as "x,y" joined
 * by ';', and offers translation, bounds and the vertex average. HasTrackablePath decodes a path
 * parameter's constant value or each keyframe to test it.
 */
#include "Host/Model/MaskPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "Host/Model/ComponentParam.h"

namespace {

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one finite number: leading spaces, a '+' sign, trailing characters,
  // infinities and NaN are rejected.
  if (error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<ParamPoint> ParseVertex(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<double> x = ParseNumber(text.substr(0, comma));
  // Everything after the first comma is y, so "1,2,3" fails here.
  const std::optional<double> y = ParseNumber(text.substr(comma + 1));
  if (!x || !y) {
    return std::nullopt;
  }
  return ParamPoint{*x, *y};
}

bool IsTrackableValue(const ParamValue& value) {
  const auto* blob = std::get_if<ParamBlob>(&value);
  if (blob == nullptr) {
    return false;
  }
  const std::optional<MaskPath> path = MaskPath::Decode(*blob);
  return path && path->IsTrackable();
}

}  // namespace

std::optional<MaskPath> MaskPath::Decode(const ParamBlob& blob) {
  MaskPath path;
  const std::string_view text(reinterpret_cast<const char*>(blob.bytes.data()), blob.bytes.size());
  std::size_t start = 0;
  // An empty blob decodes to a path with no vertices; a trailing ';' ends the loop cleanly, but an
  // empty segment, as in "1,2;;3,4", fails.
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::optional<ParamPoint> vertex = ParseVertex(text.substr(start, end - start));
    // One vertex beyond kMaxVertices rejects the whole blob instead of truncating it.
    if (!vertex || path.vertices.size() == kMaxVertices) {
      return std::nullopt;
    }
    path.vertices.push_back(*vertex);
    start = end + 1;
  }
  return path;
}

ParamBlob MaskPath::Encode() const {
  std::string text;
  char buffer[64];
  for (const ParamPoint& vertex : vertices) {
    if (!text.empty()) {
      text.push_back(';');
    }
    // Three decimals: a thousandth of a pixel, and text that reads back the same.
    const int length = std::snprintf(buffer, sizeof buffer, "%.3f,%.3f", vertex.x, vertex.y);
    text.append(buffer, static_cast<std::size_t>(std::max(0, length)));
  }
  // Example: vertices (1.5, 2) and (-3, 0) encode as "1.500,2.000;-3.000,0.000", which Decode
  // reads back as the same points.
  return ParamBlob{std::vector<std::uint8_t>(text.begin(), text.end())};
}

MaskPath MaskPath::Translated(double dx, double dy) const {
  MaskPath moved = *this;
  for (ParamPoint& vertex : moved.vertices) {
    vertex.x += dx;
    vertex.y += dy;
  }
  return moved;
}

MaskPath::Bounds MaskPath::GetBounds() const {
  if (vertices.empty()) {
    return {};
  }
  // Bounds start at the first vertex, so no sentinel values are needed.
  Bounds bounds{vertices.front().x, vertices.front().y, vertices.front().x, vertices.front().y};
  for (const ParamPoint& vertex : vertices) {
    bounds.left = std::min(bounds.left, vertex.x);
    bounds.top = std::min(bounds.top, vertex.y);
    bounds.right = std::max(bounds.right, vertex.x);
    bounds.bottom = std::max(bounds.bottom, vertex.y);
  }
  return bounds;
}

ParamPoint MaskPath::GetCentroid() const {
  ParamPoint sum;
  for (const ParamPoint& vertex : vertices) {
    sum.x += vertex.x;
    sum.y += vertex.y;
  }
  // This is the mean of the vertices, not the area centroid; an empty path returns the untouched
  // sum instead of dividing by zero.
  if (vertices.empty()) {
    return sum;
  }
  const auto count = static_cast<double>(vertices.size());
  return {sum.x / count, sum.y / count};
}

bool MaskPath::HasTrackablePath(const ComponentParam& pathParam) {
  if (!pathParam.IsTimeVarying()) {
    return IsTrackableValue(pathParam.GetConstantValue());
  }
  // A time-varying path counts when any single keyframe holds a trackable path; values that are
  // not blobs or do not decode count as untrackable.
  const auto& keys = pathParam.GetKeyframes().Keyframes();
  return std::any_of(keys.begin(), keys.end(),
                     [](const Keyframe& key) { return IsTrackableValue(key.value); });
}
