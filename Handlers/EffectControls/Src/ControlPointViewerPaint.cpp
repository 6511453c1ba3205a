#include <cmath>
#include <string_view>

#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/KeyframeCurve.h"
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

// Rows 1, 3, 5, 3, 1 pixels wide around `centre`.
void FillDiamond(DirectPen& pen, Point centre) {
  for (int row = -2; row <= 2; ++row) {
    const int half = 2 - std::abs(row);
    pen.FillRect(Rect{centre.x - half, centre.y + row, centre.x + half + 1, centre.y + row + 1});
  }
}

// A hollow box `width` x 5; `shortenedEdges` takes a pixel off both ends of the top and bottom.
void FrameGlyph(DirectPen& pen, Point centre, int width, bool shortenedEdges) {
  const int left = centre.x - width / 2;
  const int top = centre.y - 2;
  const int inset = shortenedEdges ? 1 : 0;
  pen.FillRect(Rect{left + inset, top, left + width - inset, top + 1});
  pen.FillRect(Rect{left + inset, top + 4, left + width - inset, top + 5});
  pen.FillRect(Rect{left, top + 1, left + 1, top + 4});
  pen.FillRect(Rect{left + width - 1, top + 1, left + width, top + 4});
}

// From `from` towards `to`, starting `gap` pixels out so the glyph at `from` stays clear.
void DrawConnector(DirectPen& pen, Point from, Point to, int gap) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length <= gap) {
    return;
  }
  const Point start{from.x + static_cast<int>(std::lround(dx * gap / length)),
                    from.y + static_cast<int>(std::lround(dy * gap / length))};
  pen.DrawLine(start, to);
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
  const Palette palette = LookUpPalette();
  const std::vector<Point>& points = GetSampledCurve();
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

ControlPointViewer::Palette ControlPointViewer::LookUpPalette() {
  return {CurveColor(), HandleColor(), ConnectorColor(),
          ColorManager::GetColor(kColor_InteractiveControl)};
}

void ControlPointViewer::DrawMarkers(DC& dc, const Palette& palette) const {
  const KeyframeCurve* curve = GetCurve();
  if (curve == nullptr) {
    return;
  }
  const auto* area = dynamic_cast<const EffectControlsKeyframeView*>(mView);
  const auto [start, end] = GetGraphTimeSpan();
  DirectPen selectedPen(dc, palette.selected);
  DirectPen pen(dc, palette.connector);
  for (const std::size_t index : curve->FindInRange(SequenceToClip(start), SequenceToClip(end))) {
    const std::optional<Point> point = GetKeyframePoint(index, KeyframeSide::In);
    if (!point || !mGraphRect.Contains(*point)) {
      continue;
    }
    const bool selected =
        area != nullptr && area->IsKeyframeSelected(mParam.get(), curve->At(index).time);
    const int half = kMarkerSize / 2;
    (selected ? selectedPen : pen)
        .FillRect(Rect::FromSize(point->x - half, point->y - 2, kMarkerSize, kMarkerSize));
  }
}

void ControlPointViewer::DrawHandles(DC& dc, const Palette& palette) const {
  DirectPen pen(dc, palette.handle);
  for (const HandleGlyph& glyph : GetHandleGlyphs()) {
    if (glyph.diamond) {
      FillDiamond(pen, glyph.handle);
    } else {
      FrameGlyph(pen, glyph.handle, 5, true);
    }
    if (glyph.keyBox) {
      FrameGlyph(pen, glyph.key, 3, false);
    }
    if (glyph.connected) {
      DrawConnector(pen, glyph.key, glyph.handle, glyph.keyBox ? 2 : 3);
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
  glyphs.push_back({.handle = handle->point,
                    .key = *keyPoint,
                    .diamond = !velocity || static_cast<int>(interpolation) < 2,
                    .keyBox = velocity,
                    // An auto Bezier keyframe's handles follow its neighbours: no line invites a
                    // drag.
                    .connected = interpolation != TemporalInterpolation::AutoBezier});
}
