/*
 * Maps between the keyframe area's pixels and one parameter's time and value, and samples the
 * polyline drawn for its value or velocity graph. SetupForPaint records the rectangle, visible
 * start and zoom, derives whole ticks per pixel and refreshes the shown range. TimeToX, XToTime,
 * ValueToY, VelocityToY and YToGraphValue all read that state, so they only mean something after
 * it has run. Keyframes are kept in clip time and pass through ClipToSequence before becoming x.
 * The sampled points are kept against a SampleKey and the velocity extremes against a
 * VelocityRangeKey, so a repaint with nothing changed reads no curve.
 */
#include "Handlers/EffectControls/Src/ControlPointViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "Host/Model/ComponentParam.h"
#include "Host/Model/FaderTranslator.h"
#include "Host/Model/KeyframeCurve.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/ParameterControl.h"

namespace {

// Far-off keyframes would put x beyond what an int holds.
constexpr std::int64_t kMaxGraphPixel = 1000000000;

// One pixel in whole ticks, as the panel's time ruler rounds it, so graph points and the
// keyframe strip above them share columns.
TickTime TicksPerPixel(double secondsPerPixel) {
  // The negated test also catches NaN; the returned 0 is what TimeToX and GetColumns take to mean
  // there is no mapping.
  if (!(secondsPerPixel > 0.0)) {
    return 0;
  }
  // Truncated toward zero, so a pixel worth 2.7 ticks becomes 2.
  const double exact = std::trunc(static_cast<double>(kTicksPerSecond) / (1.0 / secondsPerPixel));
  // A pixel finer than one tick still counts as one, so later divisions and steps never use zero.
  if (exact < 1.0) {
    return 1;
  }
  // Saturates instead of letting the cast overflow.
  if (exact >= static_cast<double>(std::numeric_limits<TickTime>::max())) {
    return std::numeric_limits<TickTime>::max();
  }
  return static_cast<TickTime>(exact);
}

// C++ division truncates toward zero, and this version rounds toward negative infinity. For
// example, a = -5 and b = 2 gives -2 with remainder -1, which becomes -3. A time 5 ticks before
// the visible start at 2 ticks per pixel therefore lands in column -3, which covers [-6, -4).
std::int64_t FloorDivide(TickTime a, TickTime b) {
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) {
    --q;
  }
  return q;
}

// A gain's full travel: silence to the fader's headroom.
double HeadroomGain() {
  // Decibels to a linear amplitude as 10^(dB/20); 6 dB gives about 1.995.
  return std::pow(10.0, FaderTranslator::kHeadroomDecibels / 20.0);
}

// Drops the points that lie on the straight line between their neighbours: the drawn line is the
// same, and the stroker's cost grows with the points (flat and straight stretches are common).
void DropCollinearPoints(std::vector<Point>& points) {
  // Fewer than three points have no middle point to test.
  if (points.size() < 3) {
    return;
  }
  // `kept` is the write index and the first point is always kept. Each candidate is tested against
  // the last kept point rather than its original predecessor, so a whole collinear run collapses
  // to its two ends.
  std::size_t kept = 1;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const Point a = points[kept - 1];
    const Point b = points[i];
    const Point c = points[i + 1];
    // A zero cross product means a, b and c lie on one line; the 64-bit factors keep the products
    // from overflowing int.
    const std::int64_t cross =
        std::int64_t{b.x - a.x} * (c.y - a.y) - std::int64_t{b.y - a.y} * (c.x - a.x);
    // A collinear point that reverses direction is kept, so the reversal is still drawn. For
    // example, x = 5 throughout with y going 0, 10, 5 gives a zero cross product, but (10)(-5) <
    // 0.
    const bool between = (b.x - a.x) * (c.x - b.x) >= 0 && (b.y - a.y) * (c.y - b.y) >= 0;
    if (cross != 0 || !between) {
      points[kept++] = b;
    }
  }
  // The last point is always kept.
  points[kept++] = points.back();
  points.resize(kept);
}

}  // namespace

ControlPointViewer::ControlPointViewer(Graph graph) : mGraph(graph) {}

ControlPointViewer::~ControlPointViewer() = default;

// Each row asks the factory for its graphs; the flag picks the velocity or the value graph.
void ControlPointViewer::RegisterWithRows() {
  ParameterControl::SetGraphViewerFactory([](ParameterControl& /*row*/, bool velocityGraph) {
    return std::make_unique<ControlPointViewer>(velocityGraph ? Graph::kVelocity : Graph::kValue);
  });
}

void ControlPointViewer::UnregisterFromRows() {
  ParameterControl::SetGraphViewerFactory(nullptr);
}

void ControlPointViewer::BindToParameter(const SequenceRef& sequence, const TrackItemRef& trackItem,
                                         const ComponentRef& component,
                                         const ComponentParamRef& param) {
  // The references are replaced before the null check, so binding a null parameter clears them and
  // leaves the stored range as it was.
  mSequence = sequence;
  mTrackItem = trackItem;
  mComponent = component;
  mParam = param;
  if (!mParam) {
    return;
  }
  // A gain's range runs from silence to the headroom gain; any other parameter takes the slider's
  // range. SetValueRange only recomputes the shown range on a value graph.
  if (mParam->IsAudioGain()) {
    SetValueRange(0.0, HeadroomGain());
  } else {
    SetValueRange(mParam->GetSliderMinimum(), mParam->GetSliderMaximum());
  }
}

bool ControlPointViewer::IsAudioGain() const {
  // Only the value graph uses the fader scale; the velocity graph of a gain stays linear.
  return mGraph == Graph::kValue && mParam && mParam->IsAudioGain();
}

bool ControlPointViewer::IsPointOrTimeRemapping() const {
  return mParam &&
         (mParam->GetType() == ParamType::Point || mParam->GetType() == ParamType::TimeRemapping);
}

void ControlPointViewer::SetupForPaint(EffectControlsKeyframeViewHSLBase* view,
                                       const Rect& graphRect, bool pinToClip, TickTime visibleStart,
                                       double secondsPerPixel) {
  mView = view;
  mGraphRect = graphRect;
  mDrawRect = graphRect.Inset(0, kInset);
  // A graph shorter than twice kInset would otherwise get a negative height. It gets zero instead,
  // which GetColumns treats as nothing to draw.
  if (mDrawRect.bottom < mDrawRect.top) {
    mDrawRect.bottom = mDrawRect.top;
  }
  mPinToClip = pinToClip;
  mVisibleStart = visibleStart;
  mSecondsPerPixel = secondsPerPixel;
  mTicksPerPixel = TicksPerPixel(secondsPerPixel);
  // Must come last: the velocity range is taken over the span given by the rectangle and zoom that
  // were just set.
  ComputeRanges();
}

// --- Time ---

int ControlPointViewer::TimeToX(TickTime sequenceTime) const {
  // Without a zoom every time maps to the left edge.
  if (mTicksPerPixel <= 0) {
    return mGraphRect.left;
  }
  // The offset is clamped, and then the sum, so that neither the addition nor the int cast can
  // overflow.
  const std::int64_t pixels = std::clamp<std::int64_t>(
      FloorDivide(SubtractTimes(sequenceTime, mVisibleStart), mTicksPerPixel), -kMaxGraphPixel,
      kMaxGraphPixel);
  return static_cast<int>(
      std::clamp<std::int64_t>(mGraphRect.left + pixels, -kMaxGraphPixel, kMaxGraphPixel));
}

TickTime ControlPointViewer::XToTime(int x) const {
  const std::int64_t pixels = std::int64_t{x} - mGraphRect.left;
  // Saturating: a zoom of hours per pixel and a far column stay inside the tick range.
  const double ticks = static_cast<double>(pixels) * static_cast<double>(mTicksPerPixel);
  // The product is tested in double first, so the integer multiply below only runs once it is
  // known to fit.
  if (ticks >= static_cast<double>(kTime_Max)) {
    return kTime_Max;
  }
  if (ticks <= static_cast<double>(kTime_Min)) {
    return kTime_Min;
  }
  return AddTimes(mVisibleStart, pixels * mTicksPerPixel);
}

TickTime ControlPointViewer::ClipToSequence(TickTime clipTime) const {
  // Without a track item, clip time and sequence time are the same.
  return mTrackItem ? mTrackItem->ClipTimeToSequenceTime(ClipTime(clipTime)).Ticks() : clipTime;
}

TickTime ControlPointViewer::SequenceToClip(TickTime sequenceTime) const {
  return mTrackItem ? mTrackItem->SequenceTimeToClipTime(SequenceTime(sequenceTime)).Ticks()
                    : sequenceTime;
}

std::pair<TickTime, TickTime> ControlPointViewer::GetGraphTimeSpan() const {
  if (!mParam) {
    // An unbound viewer reports the whole positive tick range.
    return {0, kTime_Max};
  }
  TickTime start = mVisibleStart;
  // The time at the right edge's left side, used as the exclusive end.
  TickTime end = XToTime(mGraphRect.right);
  // Pin-to-clip intersects the visible span with the clip's [start, end].
  if (mPinToClip && mTrackItem) {
    start = std::max(start, mTrackItem->GetStart());
    end = std::min(end, mTrackItem->GetEnd());
  }
  // When the clip lies outside the view, end falls before start; the span is collapsed to empty
  // rather than reversed.
  return {start, std::max(start, end)};
}

std::optional<std::pair<int, int>> ControlPointViewer::GetColumns() const {
  if (!mParam || mTicksPerPixel <= 0 || mGraphRect.IsEmpty() || mDrawRect.Height() <= 0) {
    return std::nullopt;
  }
  const auto [start, end] = GetGraphTimeSpan();
  if (end <= start) {
    return std::nullopt;
  }
  // The first column is clamped to the graph's left edge.
  const int first = std::max(TimeToX(start), mGraphRect.left);
  // The column that holds the span's end is the last one still inside it.
  const int last = std::min(TimeToX(end - 1), mGraphRect.right - 1);
  if (last < first) {
    return std::nullopt;
  }
  return std::make_pair(first, last);
}

// --- Values ---

void ControlPointViewer::SetValueRange(double minimum, double maximum) {
  mStoredMinimum = minimum;
  mStoredMaximum = maximum;
  // A velocity graph's shown range holds velocity extremes, so only a value graph recomputes here.
  // The velocity graph still keeps the stored range for ValueToY.
  if (mGraph == Graph::kValue) {
    ComputeRanges();
  }
}

void ControlPointViewer::ComputeRanges() {
  // While frozen the range stays put, so a drag keeps the scale it started with.
  if (mRangesFrozen) {
    return;
  }
  if (mGraph == Graph::kValue) {
    switch (mRangeMode) {
      case RangeMode::kZeroToHundred:
        mShownMinimum = 0.0;
        mShownMaximum = 100.0;
        return;
      case RangeMode::kMinusHundredToHundred:
        mShownMinimum = -100.0;
        mShownMaximum = 100.0;
        return;
      case RangeMode::kStored:
        mShownMinimum = mStoredMinimum;
        mShownMaximum = mStoredMaximum;
        return;
    }
    // Reached only for a value outside the listed modes; the range is then left as it was.
    return;
  }
  // Starting from 0..0 means that no curve, or an empty span, yields a zero span, which
  // VelocityToY maps to the middle.
  mShownMinimum = 0.0;
  mShownMaximum = 0.0;
  const KeyframeCurve* curve = GetCurve();
  const auto [start, end] = GetGraphTimeSpan();
  if (curve == nullptr || end <= start) {
    return;
  }
  // Kept between paints: the extremes walk every segment of the span.
  const VelocityRangeKey key{curve, curve->Revision(), SequenceToClip(start), SequenceToClip(end)};
  if (key != mVelocityRangeKey) {
    mVelocityRange = {curve->GetMinimumVelocity(key.from, key.to),
                      curve->GetMaximumVelocity(key.from, key.to)};
    mVelocityRangeKey = key;
  }
  std::tie(mShownMinimum, mShownMaximum) = mVelocityRange;
}

double ControlPointViewer::TransformValue(double value) const {
  return IsAudioGain() ? FaderTranslator::GainToPosition(value) : value;
}

std::optional<int> ControlPointViewer::NormalisedToY(double norm) const {
  if (!std::isfinite(norm)) {
    return std::nullopt;
  }
  const double height = mDrawRect.Height();
  // A norm of 0 is the bottom and 1 is the top. With a height of 40 and a norm of 0.25, the point
  // is 10 above the bottom, or 30 above it when inverted.
  const double fromBottom = mInverted ? height - norm * height : norm * height;
  // Limited before the conversion: a value far outside the range must not overflow the int.
  return mDrawRect.bottom - static_cast<int>(std::trunc(std::clamp(fromBottom, 0.0, height)));
}

std::optional<int> ControlPointViewer::ValueToY(double value) const {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  // On a velocity graph the shown range holds velocities, so values use the stored range there.
  // This lets the editor place values on either graph.
  const double low = mGraph == Graph::kValue ? mShownMinimum : mStoredMinimum;
  const double high = mGraph == Graph::kValue ? mShownMaximum : mStoredMaximum;
  const double span = TransformValue(high) - TransformValue(low);
  // A zero or non-finite span, such as a slider of 5..5, puts every value in the middle.
  if (!(std::abs(span) > 0.0) || !std::isfinite(span)) {
    return mDrawRect.bottom - mDrawRect.Height() / 2;
  }
  // Normalising after TransformValue makes a gain linear in fader position.
  return NormalisedToY((TransformValue(value) - TransformValue(low)) / span);
}

std::optional<int> ControlPointViewer::VelocityToY(double velocity) const {
  if (!std::isfinite(velocity)) {
    return std::nullopt;
  }
  const double span = mShownMaximum - mShownMinimum;
  // On a value graph the shown range holds values, so velocities go to the middle.
  if (mGraph != Graph::kVelocity || !(std::abs(span) > 0.0) || !std::isfinite(span)) {
    return mDrawRect.bottom - mDrawRect.Height() / 2;
  }
  return NormalisedToY((velocity - mShownMinimum) / span);
}

std::optional<int> ControlPointViewer::GraphValueToY(double graphValue) const {
  return mGraph == Graph::kVelocity ? VelocityToY(graphValue) : ValueToY(graphValue);
}

double ControlPointViewer::YToGraphValue(int y) const {
  const double height = mDrawRect.Height();
  // This is NormalisedToY run backwards, without the clamp, so a y outside the drawing rectangle
  // gives a value outside the range. A zero height gives norm 0, which is the bottom's value.
  double norm = height > 0.0 ? (mDrawRect.bottom - y) / height : 0.0;
  if (mInverted) {
    norm = 1.0 - norm;
  }
  if (mGraph == Graph::kVelocity) {
    return mShownMinimum + norm * (mShownMaximum - mShownMinimum);
  }
  // A gain is interpolated between fader positions and then turned back into a gain, which mirrors
  // ValueToY.
  if (IsAudioGain()) {
    const double low = TransformValue(mShownMinimum);
    const double high = TransformValue(mShownMaximum);
    return FaderTranslator::PositionToGain(low + norm * (high - low));
  }
  return mShownMinimum + norm * (mShownMaximum - mShownMinimum);
}

// --- Keyframes ---

const KeyframeCurve* ControlPointViewer::GetCurve() const {
  // A curve exists only for a time-varying parameter that has keyframes; otherwise callers fall
  // back to the constant value.
  if (!mParam || !mParam->IsTimeVarying() || !mParam->HasKeyframes()) {
    return nullptr;
  }
  return &mParam->GetKeyframes();
}

std::optional<int> ControlPointViewer::GetInterpolationAtTime(TickTime clipTime) const {
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr) {
    return std::nullopt;
  }
  const std::optional<std::size_t> index = curve->FindAt(clipTime);
  if (!index) {
    return std::nullopt;
  }
  return static_cast<int>(curve->At(*index).interpolation);
}

bool ControlPointViewer::HasCurveInterpolationAtTime(TickTime clipTime) const {
  const std::optional<int> code = GetInterpolationAtTime(clipTime);
  // Codes 2 to 4 are the curve interpolations named in the header.
  return code && *code >= 2 && *code <= 4;
}

double ControlPointViewer::GetVelocityAt(TickTime clipTime) const {
  const KeyframeCurve* curve = GetCurve();
  return curve != nullptr ? curve->VelocityAt(clipTime) : 0.0;
}

std::optional<Point> ControlPointViewer::GetKeyframePoint(std::size_t index,
                                                          KeyframeSide side) const {
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr || index >= curve->Size()) {
    return std::nullopt;
  }
  const Keyframe& key = curve->At(index);
  std::optional<int> y;
  // On a velocity graph a keyframe can have two points at the same x when its in and out speeds
  // differ. On a value graph, a value that is not scalar gives no point.
  if (mGraph == Graph::kVelocity) {
    y = VelocityToY(side == KeyframeSide::In ? key.inSpeed : key.outSpeed);
  } else if (const std::optional<double> value = AsScalar(key.value)) {
    y = ValueToY(*value);
  }
  if (!y) {
    return std::nullopt;
  }
  return Point{TimeToX(ClipToSequence(key.time)), *y};
}

std::optional<ControlPointViewer::Handle> ControlPointViewer::ComputeHandle(
    std::size_t index, KeyframeSide side) const {
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr || index >= curve->Size()) {
    return std::nullopt;
  }
  const std::optional<KeyframeHandle> handle = curve->ComputeHandle(index, side);
  if (!handle) {
    return std::nullopt;
  }
  const Keyframe& key = curve->At(index);
  Handle result;
  result.clipTime = handle->time;
  // On the velocity graph a handle's height is the side's speed, in value units per second.
  result.graphValue = mGraph == Graph::kVelocity
                          ? (side == KeyframeSide::In ? key.inSpeed : key.outSpeed)
                          : handle->value;
  // A non-finite value drops the whole handle.
  const std::optional<int> y = GraphValueToY(result.graphValue);
  if (!y) {
    return std::nullopt;
  }
  result.point = Point{TimeToX(ClipToSequence(handle->time)), *y};
  return result;
}

// --- Sampling ---

std::optional<ControlPointViewer::SampleKey> ControlPointViewer::MakeSampleKey() const {
  const auto columns = GetColumns();
  // With no columns there is no key, and KeptForCurrentKey then empties its cache.
  if (!columns) {
    return std::nullopt;
  }
  SampleKey key;
  key.curve = GetCurve();
  // With a curve, the revision tracks edits to it; without one, the constant value is what changes
  // the drawing.
  if (key.curve != nullptr) {
    key.revision = key.curve->Revision();
  } else {
    key.constant = AsScalar(mParam->GetConstantValue());
  }
  key.columns = *columns;
  // The first column's clip time changes when the track item moves, even if the curve does not.
  key.firstTime = SequenceToClip(XToTime(columns->first));
  key.ticksPerPixel = mTicksPerPixel;
  key.drawRect = mDrawRect;
  key.inverted = mInverted;
  key.shownMinimum = mShownMinimum;
  key.shownMaximum = mShownMaximum;
  key.storedMinimum = mStoredMinimum;
  key.storedMaximum = mStoredMaximum;
  key.graphRect = mGraphRect;
  key.visibleStart = mVisibleStart;
  key.pinToClip = mPinToClip;
  return key;
}

const std::vector<Point>& ControlPointViewer::GetSampledCurve() const {
  return KeptForCurrentKey(mSampledKey, mSampled, [this] { return SampleCurve(); });
}

std::vector<Point> ControlPointViewer::SampleCurve() const {
  std::vector<Point> points;
  const auto columns = GetColumns();
  if (!columns) {
    return points;
  }
  // One point per column, plus two for the velocity graph's flat runs.
  points.reserve(static_cast<std::size_t>(columns->second - columns->first) + 2);
  if (mGraph == Graph::kVelocity) {
    AppendVelocitySamples(columns->first, columns->second, points);
  } else {
    AppendValueSamples(columns->first, columns->second, points);
  }
  DropCollinearPoints(points);
  return points;
}

void ControlPointViewer::AppendValueSamples(int first, int last, std::vector<Point>& points) const {
  const KeyframeCurve* curve = GetCurve();
  const std::size_t count = static_cast<std::size_t>(last - first) + 1;
  // A constant is a horizontal line, and its two ends are enough.
  if (curve == nullptr) {
    const std::optional<double> constant = AsScalar(mParam->GetConstantValue());
    const std::optional<int> y = constant ? ValueToY(*constant) : std::nullopt;
    if (y) {
      points.push_back({first, *y});
      points.push_back({last, *y});
    }
    return;
  }
  // Each column is sampled at its left edge, converted to clip time.
  std::vector<TickTime> times(count);
  for (std::size_t i = 0; i < count; ++i) {
    times[i] = SequenceToClip(XToTime(first + static_cast<int>(i)));
  }
  std::vector<double> values(count);
  KeyframeCurve::Sampler sampler(*curve);
  // The batch sampler is tried first. If it reports failure, each time is read alone, and a sample
  // that is not scalar becomes NaN, which ValueToY then drops.
  if (!sampler.ScalarsAt(times, values)) {
    for (std::size_t i = 0; i < count; ++i) {
      values[i] = curve->ScalarAt(times[i]).value_or(std::numeric_limits<double>::quiet_NaN());
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    // A non-finite sample is left out: converting it to a pixel would be undefined.
    if (const std::optional<int> y = ValueToY(values[i])) {
      points.push_back({first + static_cast<int>(i), *y});
    }
  }
}

void ControlPointViewer::AppendVelocitySamples(int first, int last,
                                               std::vector<Point>& points) const {
  const KeyframeCurve* curve = GetCurve();
  // The input is finite, so VelocityToY always yields a y here.
  const std::optional<int> rest = VelocityToY(0.0);
  if (curve == nullptr) {
    points.push_back({first, *rest});
    points.push_back({last, *rest});
    return;
  }
  const std::vector<Keyframe>& keys = curve->Keyframes();
  // Before the first keyframe and after the last the value holds: velocity 0.
  const int firstKeyX = TimeToX(ClipToSequence(keys.front().time));
  const int lastKeyX = TimeToX(ClipToSequence(keys.back().time));
  // A flat run at zero from the first column to the first keyframe's column, stopping at `last`.
  if (firstKeyX > first) {
    points.push_back({first, *rest});
    points.push_back({std::min(firstKeyX, last), *rest});
  }
  for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
    const int segmentFirst = TimeToX(ClipToSequence(keys[k].time));
    const int segmentLast = TimeToX(ClipToSequence(keys[k + 1].time));
    // Each segment is cut to the drawn columns; a segment wholly off screen is skipped.
    const int from = std::max(segmentFirst, first);
    const int to = std::min(segmentLast, last);
    if (to < from) {
      continue;
    }
    // Limiting to the keyframes' own times keeps a segment's samples from crossing into its
    // neighbours.
    const TickTime fromTime = std::max(keys[k].time, SequenceToClip(XToTime(from)));
    const TickTime toTime = std::min(keys[k + 1].time, SequenceToClip(XToTime(to)));
    const int count = to - from + 1;
    // A segment one column wide, or one with no time, gets a single point at its start velocity.
    if (count < 2 || toTime <= fromTime) {
      if (const std::optional<int> y = VelocityToY(curve->VelocityAt(fromTime))) {
        points.push_back({from, *y});
      }
      continue;
    }
    // Sample i is placed at column from + i.
    const std::vector<VelocitySample> samples =
        curve->CreateVelocitySegment(fromTime, toTime, count);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (const std::optional<int> y = VelocityToY(samples[i].velocity)) {
        points.push_back({from + static_cast<int>(i), *y});
      }
    }
  }
  // A flat run at zero from the last keyframe's column to the last column.
  if (lastKeyX < last) {
    points.push_back({std::max(lastKeyX, first), *rest});
    points.push_back({last, *rest});
  }
}
