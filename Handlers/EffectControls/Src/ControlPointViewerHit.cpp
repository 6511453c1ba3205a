/*
 * Answers what lies under a point on a graph, using the mapping from the last SetupForPaint.
 * HitTest first records the time and graph value at the point, then tries the handles (unless
 * hidden), the keyframes and the curve in that order. The first match fills its fields in the hit
 * and sets the hit's viewer.
 */
#include <cstdlib>

#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/KeyframeCurve.h"

namespace {

bool IsNear(Point a, Point b, int tolerance) {
  // The tolerance is a square, so a point 3 right and 3 down still hits.
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

}  // namespace

ControlPointHit ControlPointViewer::HitTest(Point point) {
  ControlPointHit hit;
  const auto columns = GetColumns();
  // A point outside the graph, or more than kHitTolerance beyond the drawn columns, gets an empty
  // hit with no viewer.
  if (!columns || !mGraphRect.Contains(point) || point.x < columns->first - kHitTolerance ||
      point.x > columns->second + kHitTolerance) {
    return hit;
  }
  hit.isVelocityGraph = IsVelocityGraph();
  hit.time = XToTime(point.x);
  hit.value = YToGraphValue(point.y);
  // Short-circuiting gives handles priority over keyframes, and keyframes over the curve.
  if ((!mHandlesHidden && HitHandle(point, hit)) || HitKeyframe(point, hit) ||
      HitCurve(point, hit)) {
    hit.viewer = this;
  }
  return hit;
}

bool ControlPointViewer::HitHandle(Point point, ControlPointHit& hit) const {
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr) {
    return false;
  }
  // Every keyframe's two handles are tried in index order, and the first within tolerance wins.
  for (std::size_t index = 0; index < curve->Size(); ++index) {
    for (const KeyframeSide side : {KeyframeSide::In, KeyframeSide::Out}) {
      const std::optional<Handle> handle = ComputeHandle(index, side);
      if (handle && IsNear(point, handle->point, kHitTolerance)) {
        hit.onHandle = true;
        hit.incomingHandle = side == KeyframeSide::In;
        hit.keyframeTime = curve->At(index).time;
        return true;
      }
    }
  }
  return false;
}

bool ControlPointViewer::HitKeyframe(Point point, ControlPointHit& hit) const {
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr) {
    return false;
  }
  // Only keyframes within kHitTolerance + 1 pixels' worth of ticks are searched; at 10 ticks per
  // pixel that is 40 ticks either side.
  const TickTime slack = mTicksPerPixel * (kHitTolerance + 1);
  const TickTime time = SequenceToClip(XToTime(point.x));
  for (const std::size_t index :
       curve->FindInRange(SubtractTimes(time, slack), AddTimes(time, slack))) {
    // Both sides are tried because on a velocity graph the in and out speeds place a keyframe at
    // two heights.
    for (const KeyframeSide side : {KeyframeSide::In, KeyframeSide::Out}) {
      const std::optional<Point> keyPoint = GetKeyframePoint(index, side);
      if (keyPoint && IsNear(point, *keyPoint, kHitTolerance)) {
        hit.onKeyframe = true;
        hit.keyframeTime = curve->At(index).time;
        return true;
      }
    }
  }
  return false;
}

bool ControlPointViewer::HitCurve(Point point, ControlPointHit& hit) const {
  // Only a value graph of a time-varying parameter has a curve to hit.
  if (mGraph != Graph::kValue || !mParam || !mParam->IsTimeVarying()) {
    return false;
  }
  const TickTime time = SequenceToClip(XToTime(point.x));
  const std::optional<double> value = mParam->GetScalarAt(time);
  const std::optional<int> y = value ? ValueToY(*value) : std::nullopt;
  // Only the vertical distance is tested, against the value at the point's own column.
  if (!y || std::abs(point.y - *y) > kHitTolerance) {
    return false;
  }
  const KeyframeCurve& curve = mParam->GetKeyframes();
  // The curve counts as hit only between two keyframes. A keyframe may be added wherever none sits
  // at exactly that time.
  hit.onCurve = curve.FindAtOrBefore(time).has_value() && curve.FindAfter(time).has_value();
  hit.canAddKeyframe = !curve.FindAt(time).has_value();
  return hit.onCurve || hit.canAddKeyframe;
}
