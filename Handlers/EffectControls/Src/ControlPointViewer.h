#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Host/Model/Keyframe.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Rows/ControlPointViewerHSLBase.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/Geometry.h"

class KeyframeCurve;

// One graph of one time-varying parameter in its row of the keyframe area: the value graph (the
// value over time, keyframe markers and Bezier handles) or the velocity graph (the rate of change
// in value units per second, with the keyframes' speed handles). It owns the mapping between the
// graph's pixels and (time, value) as of the last SetupForPaint, draws, and says what lies under
// a point; the control point editor edits through that mapping.
//
// Coordinates: x and y in the keyframe area's pixels; x = pixels of (time - visible start) at one
// pixel per `secondsPerPixel`, as the area's own keyframe strip. Times: "sequence" or "clip" as
// named; keyframes are in clip time, converted through the track item (identity without one).
//
// Values are drawn in the drawing rectangle (the graph's rectangle less kInset at top and
// bottom). The value graph shows the stored range (the slider's at binding), or 0..100 or
// -100..100 when the range mode says so; a gain is placed on the host's fader scale. The
// velocity graph shows the curve's own velocity extremes over the span.
//
// Made by the graph viewer factory for each parameter row (RegisterWithRows); owned by that
// row. UI thread only.
class ControlPointViewer : public ControlPointViewerHSLBase {
 public:
  enum class Graph { kValue, kVelocity };
  enum class RangeMode { kStored, kZeroToHundred, kMinusHundredToHundred };

  // Pixels taken off the graph's top and bottom for drawing.
  static constexpr int kInset = 5;
  // A point within this many pixels of a marker, handle or the curve hits it.
  static constexpr int kHitTolerance = 3;
  static constexpr int kMarkerSize = 5;

  explicit ControlPointViewer(Graph graph);
  ~ControlPointViewer() override;

  // Makes every parameter row's graphs from now on ControlPointViewers; Unregister stops it.
  static void RegisterWithRows();
  static void UnregisterFromRows();

  // --- ControlPointViewerHSLBase ---
  void SetOwner(ParameterControl* owner) override { mOwner = owner; }
  ParameterControl* GetOwner() const override { return mOwner; }
  void BindToParameter(const SequenceRef& sequence, const TrackItemRef& trackItem,
                       const ComponentRef& component, const ComponentParamRef& param) override;
  bool IsVelocityGraph() const override { return mGraph == Graph::kVelocity; }
  void SetupForPaint(EffectControlsKeyframeViewHSLBase* view, const Rect& graphRect, bool pinToClip,
                     TickTime visibleStart, double secondsPerPixel) override;
  void DrawGraph(DC& dc) override;
  ControlPointHit HitTest(Point point) override;
  void SetHandlesHidden(bool hidden) override { mHandlesHidden = hidden; }

  // --- Binding ---
  const ComponentParamRef& GetParam() const { return mParam; }
  const TrackItemRef& GetTrackItem() const { return mTrackItem; }
  const SequenceRef& GetSequence() const { return mSequence; }
  // Audio gains are shown on the fader scale (value graph only).
  bool IsAudioGain() const;
  // Point values and time remapping have no scalar value graph of their own.
  bool IsPointOrTimeRemapping() const;

  // --- Mapping, as of the last SetupForPaint ---
  const Rect& GetGraphRect() const { return mGraphRect; }
  const Rect& GetDrawingRect() const { return mDrawRect; }
  TickTime GetVisibleStartTime() const { return mVisibleStart; }
  double GetSecondsPerPixel() const { return mSecondsPerPixel; }
  // The sequence span the graph covers: the visible span, with pin-to-clip limited to the clip.
  std::pair<TickTime, TickTime> GetGraphTimeSpan() const;
  int TimeToX(TickTime sequenceTime) const;
  // The sequence time at the left edge of pixel column `x`.
  TickTime XToTime(int x) const;
  TickTime ClipToSequence(TickTime clipTime) const;
  TickTime SequenceToClip(TickTime sequenceTime) const;

  // The stored value range (the value graph shows it in RangeMode::kStored).
  void SetValueRange(double minimum, double maximum);
  void SetRangeMode(RangeMode mode) { mRangeMode = mode; }
  // Inverted: larger values lower on the graph.
  void SetInverted(bool inverted) { mInverted = inverted; }
  bool IsInverted() const { return mInverted; }
  // Refreshes the shown range (and, on a velocity graph, the velocity extremes over the span),
  // unless frozen: a drag keeps the scale it started with.
  void ComputeRanges();
  void FreezeRanges(bool frozen) { mRangesFrozen = frozen; }
  // What the graph shows from bottom to top: values, or velocities on a velocity graph.
  std::pair<double, double> GetShownRange() const { return {mShownMinimum, mShownMaximum}; }

  // Identity, or the fader position of a gain.
  double TransformValue(double value) const;
  // y of a value on the value graph's scale (also used by the editor on either graph); an equal
  // range gives the middle; limited to the drawing rectangle. Nullopt for a non-finite value.
  std::optional<int> ValueToY(double value) const;
  std::optional<int> VelocityToY(double velocity) const;
  // The inverse of the graph's own mapping (value, or velocity on a velocity graph) at y.
  double YToGraphValue(int y) const;
  // The graph's own mapping: ValueToY on a value graph, VelocityToY on a velocity graph.
  std::optional<int> GraphValueToY(double graphValue) const;

  // --- Keyframes (clip times) ---
  // The temporal interpolation code (0 hold .. 4 auto Bezier) of the keyframe at `clipTime`;
  // nullopt when there is none.
  std::optional<int> GetInterpolationAtTime(TickTime clipTime) const;
  // Bezier, continuous or auto Bezier.
  bool HasCurveInterpolationAtTime(TickTime clipTime) const;
  // The keyframe's point on this graph; on a velocity graph the side picks the speed.
  std::optional<Point> GetKeyframePoint(std::size_t index, KeyframeSide side) const;
  // The handle of one side: its time (clip), its graph value and its point. Nullopt without a
  // neighbour on that side.
  struct Handle {
    TickTime clipTime = 0;
    double graphValue = 0.0;
    Point point;
  };
  std::optional<Handle> ComputeHandle(std::size_t index, KeyframeSide side) const;
  // The velocity of the curve at a clip time (value units per second).
  double GetVelocityAt(TickTime clipTime) const;
  // The value graph's polyline, sampled once per pixel column of the span (non-finite samples
  // left out), or the velocity graph's polyline of the velocity segments; points on the straight
  // line between their neighbours are left out.
  std::vector<Point> SampleCurve() const;
  // SampleCurve's points, sampled again only when something they depend on changed: a repaint
  // with nothing changed reads no curve.
  const std::vector<Point>& GetSampledCurve() const;
  // One handle as drawn: a diamond or a box at the handle, on a velocity graph a small box at
  // its keyframe, and a line between the two unless the handle cannot be dragged.
  struct HandleGlyph {
    Point handle;
    Point key;
    bool diamond = true;
    bool keyBox = false;
    // Where the line to the handle starts, clear of the key's glyph; none for a handle that
    // follows its neighbours, or one too close to its key for a line.
    std::optional<Point> lineStart;
    // Every pixel the glyph, its key box and its line may touch.
    Rect bounds;
    friend bool operator==(const HandleGlyph&, const HandleGlyph&) = default;
  };
  // A keyframe's marker on the value graph: its clip time and point, left to right, kept like
  // the handles' glyphs.
  struct Marker {
    TickTime time;
    Point point;
    friend bool operator==(const Marker&, const Marker&) = default;
  };
  const std::vector<Marker>& GetMarkers() const;
  std::vector<Marker> CollectMarkers() const;
  // The handles' glyphs, worked out again only when something they depend on changed: a
  // repaint with nothing changed computes no handle.
  const std::vector<HandleGlyph>& GetHandleGlyphs() const;
  std::vector<HandleGlyph> CollectHandleGlyphs() const;

 private:
  const KeyframeCurve* GetCurve() const;
  // The columns [first, last] the span covers; nullopt when nothing is drawn.
  std::optional<std::pair<int, int>> GetColumns() const;
  void AppendValueSamples(int first, int last, std::vector<Point>& points) const;
  void AppendVelocitySamples(int first, int last, std::vector<Point>& points) const;
  std::optional<int> NormalisedToY(double norm) const;

  // --- Paint ---
  // The colours of the graph, looked up again only when the colours change: a repaint of a
  // column (the edit line) of 80 graphs would otherwise spend most of its time on the lookups.
  struct Palette {
    Color curve;
    Color handle;
    Color connector;
    Color selected;
  };
  static Palette LookUpPalette();
  const Palette& GetPalette();
  void DrawMarkers(DC& dc, const Palette& palette) const;
  void DrawHandles(DC& dc, const Palette& palette) const;
  void AddHandleGlyph(std::size_t index, KeyframeSide side, std::vector<HandleGlyph>& glyphs) const;

  // --- Hit ---
  bool HitHandle(Point point, ControlPointHit& hit) const;
  bool HitKeyframe(Point point, ControlPointHit& hit) const;
  bool HitCurve(Point point, ControlPointHit& hit) const;

  Graph mGraph;
  ParameterControl* mOwner = nullptr;  // the row that owns this viewer
  // The keyframe area drawing the graph (not owned; registered for the paint by the row).
  EffectControlsKeyframeViewHSLBase* mView = nullptr;
  SequenceRef mSequence;
  TrackItemRef mTrackItem;
  ComponentRef mComponent;
  ComponentParamRef mParam;

  TickTime mVisibleStart = 0;
  double mSecondsPerPixel = 0.0;
  TickTime mTicksPerPixel = 0;
  Rect mGraphRect;
  Rect mDrawRect;
  bool mPinToClip = true;
  bool mHandlesHidden = false;
  bool mInverted = false;
  bool mRangesFrozen = false;
  RangeMode mRangeMode = RangeMode::kStored;
  double mStoredMinimum = 0.0;
  double mStoredMaximum = 0.0;
  double mShownMinimum = 0.0;
  double mShownMaximum = 0.0;

  // Everything the sampled points and the handles' glyphs depend on.
  struct SampleKey {
    const KeyframeCurve* curve = nullptr;
    std::uint64_t revision = 0;
    std::optional<double> constant;
    std::pair<int, int> columns;
    TickTime firstTime = 0;
    TickTime ticksPerPixel = 0;
    Rect drawRect;
    bool inverted = false;
    double shownMinimum = 0.0;
    double shownMaximum = 0.0;
    double storedMinimum = 0.0;
    double storedMaximum = 0.0;
    Rect graphRect;
    TickTime visibleStart = 0;
    bool pinToClip = true;
    friend bool operator==(const SampleKey&, const SampleKey&) = default;
  };
  std::optional<SampleKey> MakeSampleKey() const;
  // `value` as kept for the current key, made again by `make` once the key has moved on (no key:
  // nothing to draw, `value` is emptied).
  template <class T, class Make>
  const T& KeptForCurrentKey(std::optional<SampleKey>& keptKey, T& value, Make make) const {
    const std::optional<SampleKey> key = MakeSampleKey();
    if (!key) {
      keptKey.reset();
      value = T{};
    } else if (key != keptKey) {
      value = make();
      keptKey = key;
    }
    return value;
  }
  mutable std::optional<SampleKey> mSampledKey;
  mutable std::vector<Point> mSampled;
  // The velocity graph's range: the curve's extremes over a clip-time span.
  struct VelocityRangeKey {
    const KeyframeCurve* curve = nullptr;
    std::uint64_t revision = 0;
    TickTime from = 0;
    TickTime to = 0;
    friend bool operator==(const VelocityRangeKey&, const VelocityRangeKey&) = default;
  };
  std::optional<VelocityRangeKey> mVelocityRangeKey;
  std::pair<double, double> mVelocityRange;
  mutable std::optional<SampleKey> mHandleGlyphsKey;
  mutable std::vector<HandleGlyph> mHandleGlyphs;
  mutable std::optional<SampleKey> mMarkersKey;
  mutable std::vector<Marker> mMarkers;
  Palette mPalette;
  std::uint64_t mPaletteGeneration = 0;  // the colours' generation mPalette was looked up in
};
