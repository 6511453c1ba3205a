#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Host/Model/ParamValue.h"

class ComponentParam;

// The outline of a mask: a closed polygon in the clip's frame pixels (x right, y down), kept in
// the mask's path parameter as text "x,y;x,y;..." so a saved project stays readable. An empty
// path is a mask that has not been drawn yet.
struct MaskPath {
  // More vertices than this in stored data is taken as damage, not as a shape.
  static constexpr std::size_t kMaxVertices = 65536;
  // A path the tracker can follow encloses an area.
  static constexpr std::size_t kMinTrackableVertices = 3;

  std::vector<ParamPoint> vertices;

  // nullopt for text that is not a path (bad numbers, non-finite values, too many vertices);
  // an empty blob is the empty path.
  static std::optional<MaskPath> Decode(const ParamBlob& blob);
  ParamBlob Encode() const;

  bool IsTrackable() const { return vertices.size() >= kMinTrackableVertices; }
  MaskPath Translated(double dx, double dy) const;
  // The smallest rectangle holding every vertex, as left, top, right, bottom; all 0 when empty.
  struct Bounds {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
  };
  Bounds GetBounds() const;
  // The mean of the vertices; (0, 0) when empty.
  ParamPoint GetCentroid() const;

  // Whether the path parameter holds a trackable path anywhere in time: its constant value or
  // any keyframe.
  static bool HasTrackablePath(const ComponentParam& pathParam);

  friend bool operator==(const MaskPath&, const MaskPath&) = default;
};
