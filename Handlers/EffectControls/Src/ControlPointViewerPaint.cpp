#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/KeyframeCurve.h"
#include "Host/Model/KeyframeSelection.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/DirectPen.h"

namespace {

Color GraphColor(std::string_view key, std::string_view fallback) {
  return ColorManager::HasColor(key) ? ColorManager::GetColor(key)
                                     : ColorManager::GetColor(fallback);
}

Color CurveColor() {
  return GraphColor("colors.effectscontrols.control.point", kColor_ControlText);
}

Color HandleColor() {
  return GraphColor("colors.effectscontrols.direction.handle", kColor_ControlText);
}

Color ConnectorColor() {
  return GraphColor("colors.effectscontrols.control.point.connector", kColor_ControlText);
}

// The glyphs, 5 rows each, bit c of a row is column c from the left.
constexpr std::array<std::uint8_t, 5> kDiamond{0b00100, 0b01110, 0b11111, 0b01110, 0b00100};
// A hollow 5 x 5 box with a pixel off both ends of the top and bottom.
constexpr std::array<std::uint8_t, 5> kHandleBox{0b01110, 0b10001, 0b10001, 0b10001, 0b01110};
// A hollow 3 x 5 box.
constexpr std::array<std::uint8_t, 5> kKeyBox{0b111, 0b101, 0b101, 0b101, 0b111};

// `glyph` with its middle column (for a width of `width`) and middle row at `centre`.
void StampGlyph(DirectPen& pen, Point centre, int width, const std::array<std::uint8_t, 5>& glyph) {
  pen.Stamp(Point{centre.x - width / 2, centre.y - 2}, glyph);
}

// The stretch of a sampled curve (its points run left to right) whose segments can reach into
// `clip`: from the last point two columns or more left of it to the first as far right. A
// segment paints within a pixel of its ends, and drawn from there the stretch paints the same
// pixels inside `clip` as the whole curve.
std::span<const Point> PointsMeeting(const std::vector<Point>& points, const Rect& clip) {
  auto begin = std::lower_bound(points.begin(), points.end(), clip.left - 2,
                                [](const Point& point, int x) { return point.x < x; });
  auto end = std::upper_bound(points.begin(), points.end(), clip.right + 1,
                              [](int x, const Point& point) { return x < point.x; });
  if (begin != points.begin()) {
    --begin;
  }
  if (end != points.end()) {
    ++end;
  }
  return begin < end ? std::span<const Point>(begin, end) : std::span<const Point>();
}

// Where a line from `from` towards `to` starts to stay `gap` pixels clear of `from`; none when
// `to` lies within the gap.
std::optional<Point> LineStart(Point from, Point to, int gap) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length <= gap) {
    return std::nullopt;
  }
  return Point{from.x + static_cast<int>(std::lround(dx * gap / length)),
               from.y + static_cast<int>(std::lround(dy * gap / length))};
}

// Every pixel of a handle glyph (5 x 5 round `handle`), its key box (round `key`) and the line
// between them.
Rect GlyphBounds(Point handle, Point key) {
  constexpr std::int64_t kReach = 2;
  const auto clamped = [](std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  };
  return Rect{clamped(std::int64_t{std::min(handle.x, key.x)} - kReach),
              clamped(std::int64_t{std::min(handle.y, key.y)} - kReach),
              clamped(std::int64_t{std::max(handle.x, key.x)} + kReach + 1),
              clamped(std::int64_t{std::max(handle.y, key.y)} + kReach + 1)};
}

}  // namespace

void ControlPointViewer::DrawGraph(DC& dc) {
  const auto columns = GetColumns();
  if (!columns) {
    return;
  }
  // With pin-to-clip nothing reaches past the clip's edges.
  const DC::ScopedClip clip(
      dc, Rect{columns->first, mGraphRect.top, columns->second + 1, mGraphRect.bottom});
  if (dc.GetClipBox().IsEmpty()) {
    return;
  }
  const Palette& palette = GetPalette();
  const std::span<const Point> points = PointsMeeting(GetSampledCurve(), dc.GetClipBox());
  if (points.size() >= 2) {
    dc.Polyline(points, palette.curve);
  }
  if (!mHandlesHidden) {
    DrawHandles(dc, palette);
  }
  if (mGraph == Graph::kValue) {
    DrawMarkers(dc, palette);
  }
}

const ControlPointViewer::Palette& ControlPointViewer::GetPalette() {
  const std::uint64_t generation = ColorManager::GetGeneration();
  if (generation != mPaletteGeneration) {
    mPalette = LookUpPalette();
    mPaletteGeneration = generation;
  }
  return mPalette;
}

ControlPointViewer::Palette ControlPointViewer::LookUpPalette() {
  return {CurveColor(), HandleColor(), ConnectorColor(),
          ColorManager::GetColor(kColor_InteractiveControl)};
}

void ControlPointViewer::DrawMarkers(DC& dc, const Palette& palette) const {
  const std::vector<Marker>& markers = GetMarkers();
  if (markers.empty()) {
    return;
  }
  const auto* area = dynamic_cast<const EffectControlsKeyframeView*>(mView);
  const KeyframeSelection* selected =
      area != nullptr ? area->GetSelectedKeyframes(mParam.get()) : nullptr;
  // Only the markers that reach into the clip: a repaint of the edit line's column visits a
  // few keyframes, not all of them. Markers run left to right.
  const int half = kMarkerSize / 2;
  const Rect clip = dc.GetClipBox();
  const auto first =
      std::lower_bound(markers.begin(), markers.end(), clip.left - half - 1,
                       [](const Marker& marker, int x) { return marker.point.x < x; });
  DirectPen selectedPen(dc, palette.selected);
  DirectPen pen(dc, palette.connector);
  for (auto marker = first; marker != markers.end() && marker->point.x <= clip.right + half;
       ++marker) {
    const bool isSelected = selected != nullptr && selected->Contains(marker->time);
    (isSelected ? selectedPen : pen)
        .FillRect(
            Rect::FromSize(marker->point.x - half, marker->point.y - 2, kMarkerSize, kMarkerSize));
  }
}

const std::vector<ControlPointViewer::Marker>& ControlPointViewer::GetMarkers() const {
  return KeptForCurrentKey(mMarkersKey, mMarkers, [this] { return CollectMarkers(); });
}

std::vector<ControlPointViewer::Marker> ControlPointViewer::CollectMarkers() const {
  std::vector<Marker> markers;
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr) {
    return markers;
  }
  const auto [start, end] = GetGraphTimeSpan();
  for (const std::size_t index : curve->FindInRange(SequenceToClip(start), SequenceToClip(end))) {
    const std::optional<Point> point = GetKeyframePoint(index, KeyframeSide::In);
    if (point && mGraphRect.Contains(*point)) {
      markers.push_back({curve->At(index).time, *point});
    }
  }
  return markers;
}

void ControlPointViewer::DrawHandles(DC& dc, const Palette& palette) const {
  DirectPen pen(dc, palette.handle);
  const Rect clip = dc.GetClipBox();
  for (const HandleGlyph& glyph : GetHandleGlyphs()) {
    if (!clip.Intersects(glyph.bounds)) {
      continue;
    }
    StampGlyph(pen, glyph.handle, 5, glyph.diamond ? kDiamond : kHandleBox);
    if (glyph.keyBox) {
      StampGlyph(pen, glyph.key, 3, kKeyBox);
    }
    if (glyph.lineStart) {
      pen.DrawLine(*glyph.lineStart, glyph.handle);
    }
  }
}

const std::vector<ControlPointViewer::HandleGlyph>& ControlPointViewer::GetHandleGlyphs() const {
  return KeptForCurrentKey(mHandleGlyphsKey, mHandleGlyphs,
                           [this] { return CollectHandleGlyphs(); });
}

std::vector<ControlPointViewer::HandleGlyph> ControlPointViewer::CollectHandleGlyphs() const {
  std::vector<HandleGlyph> glyphs;
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr || curve->Size() < 2) {
    return glyphs;
  }
  const auto [start, end] = GetGraphTimeSpan();
  // The neighbours just outside the span reach into it with their handles.
  const std::optional<std::size_t> before = curve->FindBefore(SequenceToClip(start));
  const std::optional<std::size_t> after = curve->FindAfter(SequenceToClip(end));
  const std::size_t first = before.value_or(0);
  const std::size_t last = after.value_or(curve->Size() - 1);
  for (std::size_t index = first; index <= last; ++index) {
    if (index > 0) {
      AddHandleGlyph(index, KeyframeSide::In, glyphs);
    }
    if (index + 1 < curve->Size()) {
      AddHandleGlyph(index, KeyframeSide::Out, glyphs);
    }
  }
  return glyphs;
}

void ControlPointViewer::AddHandleGlyph(std::size_t index, KeyframeSide side,
                                        std::vector<HandleGlyph>& glyphs) const {
  const std::optional<Handle> handle = ComputeHandle(index, side);
  const std::optional<Point> keyPoint = GetKeyframePoint(index, side);
  if (!handle || !keyPoint) {
    return;
  }
  const TemporalInterpolation interpolation = GetCurve()->At(index).interpolation;
  const bool velocity = mGraph == Graph::kVelocity;
  // An auto Bezier keyframe's handles follow its neighbours: no line invites a drag.
  const bool connected = interpolation != TemporalInterpolation::AutoBezier;
  glyphs.push_back({.handle = handle->point,
                    .key = *keyPoint,
                    .diamond = !velocity || static_cast<int>(interpolation) < 2,
                    .keyBox = velocity,
                    .lineStart = connected ? LineStart(*keyPoint, handle->point, velocity ? 2 : 3)
                                           : std::nullopt,
                    .bounds = GlyphBounds(handle->point, *keyPoint)});
}
