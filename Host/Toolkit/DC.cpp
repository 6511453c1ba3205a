/*
 * Draws into an Image through Cairo in logical coordinates. These are shifted by mOrigin and
 * limited by a stack of clip rectangles kept in target coordinates. When the image's scale factor
 * is a whole number from 1 to 8, rectangle fills and image copies write straight to mPixels, and
 * so do text sprites and one-pixel polylines at scale 1; everything else goes to Cairo. Context
 * applies the Cairo clip lazily, only when a clip change is pending. Geometry is widened to 64
 * bits and clipped or culled before Cairo sees it, and huge circles become clipped polygons.
 */
#include "Host/Toolkit/DC.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Toolkit/Bitmap.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ImageList.h"
#include "Host/Toolkit/Sprite.h"
#include "Host/Toolkit/TextLayout.h"
#include "Host/Toolkit/TextSpriteCache.h"

namespace {

// Geometry beyond the clip box by more than this (logical pixels) is cut away before it reaches
// Cairo, whose fixed-point coordinates overflow near 2^23 device pixels.
constexpr double kCullMargin = 64.0;
// Circles larger than this are drawn as clipped polygons instead of Cairo arcs.
constexpr double kMaxArcRadius = 1 << 20;

// A point in target coordinates held as doubles, for clipping geometry before it is handed to
// Cairo.
struct PointD {
  double x;
  double y;
};

// A rectangle in 64-bit target coordinates, half open like Rect.
struct RectL {
  std::int64_t left, top, right, bottom;
  // Half open: a rectangle whose right equals its left holds no pixels.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Rectangles that do not meet give an inverted result (right below left). Callers test IsEmpty
  // rather than use it.
  RectL Intersect(const Rect& r) const {
    return {std::max<std::int64_t>(left, r.left), std::max<std::int64_t>(top, r.top),
            std::min<std::int64_t>(right, r.right), std::min<std::int64_t>(bottom, r.bottom)};
  }
};

// Only call when the rect lies within the clip box (so within int range).
Rect ToRect(const RectL& r) {
  return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
          static_cast<int>(r.bottom)};
}

void SetSource(cairo_t* cr, Color color, double alpha = 1.0) {
  // Channels are mapped from 0–255 to 0–1, and alpha multiplies the colour's own. For example, a =
  // 128 with alpha 0.5 gives about 0.25.
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0,
                        color.a / 255.0 * alpha);
}

// Adds a rectangle in target pixels (64-bit, already clipped to the target) to the path.
void AddRectangle(cairo_t* cr, const RectL& rect) {
  // The width and height are taken as 64-bit differences before conversion, so they cannot wrap.
  cairo_rectangle(cr, static_cast<double>(rect.left), static_cast<double>(rect.top),
                  static_cast<double>(rect.right - rect.left),
                  static_cast<double>(rect.bottom - rect.top));
}

// Fills a rectangle in target pixels with the current operator.
void FillTargetRect(cairo_t* cr, const RectL& rect, Color color) {
  SetSource(cr, color);
  AddRectangle(cr, rect);
  cairo_fill(cr);
}

// `rect` in view coordinates, in the target's pixels: 64-bit, so far-off rects do not wrap.
RectL InTarget(const Rect& rect, Point origin) {
  // For example, a left of 2^31-10 with an origin x of 100 would wrap in int. In 64 bits it stays
  // 2^31+90 and simply misses the clip box.
  return {std::int64_t{rect.left} + origin.x, std::int64_t{rect.top} + origin.y,
          std::int64_t{rect.right} + origin.x, std::int64_t{rect.bottom} + origin.y};
}

// Liang-Barsky: clips the segment a-b to `box`; false when nothing is left.
bool ClipSegment(PointD& a, PointD& b, double left, double top, double right, double bottom) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  // The four entries stand for the left, right, top and bottom edges; t is where the segment
  // crosses that edge. Entering edges (p < 0) raise t0 and leaving edges lower t1, while a
  // parallel edge rejects the segment when it lies outside. Example: a=(-10,5) and b=(10,5)
  // against a box from 0 to 20. The left edge gives t = -10/-20 = 0.5, so a becomes (0,5).
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0)
        return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1)
        return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0)
        return false;
      t1 = std::min(t1, t);
    }
  }
  // Both ends are computed from the original a before either is overwritten.
  const PointD start{a.x + t0 * dx, a.y + t0 * dy};
  const PointD end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

// Sutherland-Hodgman against one edge of an axis-aligned box.
template <class Inside, class Cross>
std::vector<PointD> ClipPolygonEdge(const std::vector<PointD>& in, Inside inside, Cross cross) {
  std::vector<PointD> out;
  if (in.empty())
    return out;
  // Starts from the last vertex so the closing edge is tested too. Each edge that crosses the
  // boundary adds its crossing point, and each inside vertex is kept.
  PointD previous = in.back();
  bool previousInside = inside(previous);
  for (const PointD& current : in) {
    const bool currentInside = inside(current);
    if (currentInside != previousInside)
      out.push_back(cross(previous, current));
    if (currentInside)
      out.push_back(current);
    previous = current;
    previousInside = currentInside;
  }
  return out;
}

std::vector<PointD> ClipPolygon(std::vector<PointD> points, double left, double top, double right,
                                double bottom) {
  // Only called for an edge whose ends lie on opposite sides of x, so b.x never equals a.x and the
  // division is defined.
  auto crossX = [](double x) {
    return [x](PointD a, PointD b) {
      return PointD{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto crossY = [](double y) {
    return [y](PointD a, PointD b) {
      return PointD{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  // Clips against the four edges in turn. Fewer than three points may be left, which callers
  // check.
  points = ClipPolygonEdge(
      points, [&](PointD p) { return p.x >= left; }, crossX(left));
  points = ClipPolygonEdge(
      points, [&](PointD p) { return p.x <= right; }, crossX(right));
  points = ClipPolygonEdge(
      points, [&](PointD p) { return p.y >= top; }, crossY(top));
  points = ClipPolygonEdge(
      points, [&](PointD p) { return p.y <= bottom; }, crossY(bottom));
  return points;
}

enum class BoxAndCircle { kOutside, kInside, kCrossing };

// Where the box lies relative to the disc of radius r around c.
BoxAndCircle CircleMeetsBox(PointD c, double r, double left, double top, double right,
                            double bottom) {
  // nearX and nearY give the offset from the centre to the box's nearest point; farX and farY give
  // the offset to its farthest corner. Example: centre (0,0), r 10, box from 3 to 5 on both axes.
  // The nearest point (3,3) gives 18 <= 100 and the farthest (5,5) gives 50 <= 100, so the result
  // is kInside.
  const double nearX = std::clamp(c.x, left, right) - c.x;
  const double nearY = std::clamp(c.y, top, bottom) - c.y;
  if (nearX * nearX + nearY * nearY > r * r)
    return BoxAndCircle::kOutside;
  const double farX = std::max(std::abs(left - c.x), std::abs(right - c.x));
  const double farY = std::max(std::abs(top - c.y), std::abs(bottom - c.y));
  if (farX * farX + farY * farY <= r * r)
    return BoxAndCircle::kInside;
  return BoxAndCircle::kCrossing;
}

// Points on the circle's arc that can lie inside `box`, for a huge circle that crosses the
// box (so its centre lies outside the box): the angular span of the box seen from the centre,
// finely sampled.
std::vector<PointD> ArcThroughBox(PointD c, double r, double left, double top, double right,
                                  double bottom) {
  const PointD corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  // Angles are measured from the direction of the box's centre and brought into [-pi, pi] by
  // remainder, so corners on either side of the ±pi line still give one span. low and high start
  // at zero, so the span always includes the reference direction.
  const double reference = std::atan2((top + bottom) / 2 - c.y, (left + right) / 2 - c.x);
  double low = 0.0;
  double high = 0.0;
  for (const PointD& corner : corners) {
    double angle = std::atan2(corner.y - c.y, corner.x - c.x) - reference;
    angle = std::remainder(angle, 2 * std::numbers::pi);
    low = std::min(low, angle);
    high = std::max(high, angle);
  }
  // Samples kSamples+1 points, with both ends of the span included.
  constexpr int kSamples = 256;
  std::vector<PointD> arc;
  arc.reserve(kSamples + 1);
  for (int i = 0; i <= kSamples; ++i) {
    const double angle = reference + low + (high - low) * i / kSamples;
    arc.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
  }
  return arc;
}

}  // namespace

// An empty image gets no Cairo context, so mCairo stays null. mWholeScale stays 0 unless the scale
// is a whole number from 1 to 8, and a zero mWholeScale turns off the direct paths.
DC::DC(Image& target) : mTarget(&target), mPixels(target) {
  if (!target.IsEmpty()) {
    mCairo = cairo_create(target.GetNativeSurface());
    const double scale = target.GetScaleFactor();
    cairo_scale(Context(), scale, scale);
    if (scale >= 1.0 && scale <= 8.0 && scale == std::floor(scale)) {
      mWholeScale = static_cast<int>(scale);
    }
  }
  const Size pixels = target.GetPixelSize();
  const double scale = target.GetScaleFactor();
  // The base clip covers the target in logical pixels, rounded up. The 1e-9 keeps a quotient that
  // float error puts just above a whole number from adding a pixel. For example, 300 pixels at
  // scale 1.5 give 200, not 201. This entry is never popped.
  mClipStack.push_back({0, 0, static_cast<int>(std::ceil(pixels.width / scale - 1e-9)),
                        static_cast<int>(std::ceil(pixels.height / scale - 1e-9))});
}

DC::~DC() {
  if (mCairo != nullptr) {
    cairo_destroy(mCairo);
    // The image is marked dirty only when drawing could have reached it.
    mTarget->MarkDirty();
  }
}

double DC::GetScaleFactor() const {
  return mTarget->GetScaleFactor();
}

Rect DC::GetBounds() const {
  // The front of the clip stack is the whole target, so this gives the target's extent in view
  // coordinates.
  return mClipStack.front().Offset(-mOrigin.x, -mOrigin.y);
}

Rect DC::ClipInTarget() const {
  return mClipStack.back();
}

Rect DC::GetClipBox() const {
  return ClipInTarget().Offset(-mOrigin.x, -mOrigin.y);
}

void DC::PushClip(const Rect& rect) {
  const RectL abs = InTarget(rect, mOrigin);
  const RectL clipped = abs.Intersect(ClipInTarget());
  // An empty intersection pushes an empty Rect, so later drawing finds nothing visible. Pushing
  // can only shrink the clip.
  mClipStack.push_back(clipped.IsEmpty() ? Rect{} : ToRect(clipped));
  ApplyClip();
}

void DC::PopClip() {
  if (!HOST_VERIFY(mClipStack.size() > 1, "PopClip without PushClip"))
    return;
  mClipStack.pop_back();
  ApplyClip();
}

void DC::ApplyClip() {
  // Most fills go straight to the pixels; the back end learns the clip when it next draws.
  mClipPending = true;
}

_cairo* DC::Context() const {
  // The Cairo clip is rebuilt from the top of the stack only here. A run of PushClip and PopClip
  // calls therefore costs nothing until Cairo draws, and direct fills read ClipInTarget
  // themselves.
  if (mClipPending && mCairo != nullptr) {
    const Rect& clip = ClipInTarget();
    cairo_reset_clip(mCairo);
    cairo_rectangle(mCairo, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(mCairo);
    mClipPending = false;
  }
  return mCairo;
}

DC::ScopedState::ScopedState(DC& dc)
    : mDC(dc), mOrigin(dc.mOrigin), mClipDepth(dc.mClipStack.size()) {}

DC::ScopedState::~ScopedState() {
  mDC.mOrigin = mOrigin;
  if (mDC.mClipStack.size() != mClipDepth) {
    // Drops pushes made since construction, but never goes below the base entry. When more entries
    // were popped than pushed, the stack keeps its current size; only the clip is marked pending.
    mDC.mClipStack.resize(std::max<std::size_t>(1, std::min(mClipDepth, mDC.mClipStack.size())));
    mDC.ApplyClip();
  }
}

void DC::FillRect(const Rect& rect, Color color) {
  if (mCairo == nullptr || color.a == 0)
    return;
  const RectL visible = InTarget(rect, mOrigin).Intersect(ClipInTarget());
  // The direct fill is tried first. FillDirect returns false when there is no whole scale or no
  // pixel buffer, and Cairo fills instead.
  if (!visible.IsEmpty() && !FillDirect(ToRect(visible), color))
    FillTargetRect(Context(), visible, color);
}

void DC::FillRectExcept(const Rect& rect, std::span<const Rect> holes, Color color) {
  if (rect.IsEmpty()) {
    return;
  }
  // Only the first hole that meets rect splits it, into up to four parts that recurse with the
  // later holes. Example: a rect from 0 to 10 with a hole from 3 to 5 on both axes gives rows 0..3
  // and 5..10 across the full width, then 0..3 and 5..10 beside the hole. Empty parts return at
  // once.
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const Rect hole = holes[i].Intersect(rect);
    if (hole.IsEmpty()) {
      continue;
    }
    // Above and below the hole full width, then beside it; the later holes may cut each part.
    const std::span<const Rect> later = holes.subspan(i + 1);
    FillRectExcept(Rect{rect.left, rect.top, rect.right, hole.top}, later, color);
    FillRectExcept(Rect{rect.left, hole.bottom, rect.right, rect.bottom}, later, color);
    FillRectExcept(Rect{rect.left, hole.top, hole.left, hole.bottom}, later, color);
    FillRectExcept(Rect{hole.right, hole.top, rect.right, hole.bottom}, later, color);
    return;
  }
  FillRect(rect, color);
}

bool DC::FillDirect(const Rect& visible, Color color, bool replace) {
  if (mWholeScale == 0 || mPixels.IsEmpty())
    return false;
  const int s = mWholeScale;
  // Logical pixels are multiplied by the whole scale. For example, 2..5 at scale 2 is device
  // 4..10.
  const Rect device{visible.left * s, visible.top * s, visible.right * s, visible.bottom * s};
  // replace is true only from ClearRect, whose Cairo path uses the SOURCE operator.
  mPixels.FillRect(device, device, color, replace);
  return true;
}

DC::DirectTarget DC::GetDirectTarget() {
  if (mWholeScale == 0 || mPixels.IsEmpty())
    return {nullptr, 0, mOrigin, ClipInTarget()};
  return {&mPixels, mWholeScale, mOrigin, ClipInTarget()};
}

bool DC::DrawImageDirect(const Image& image, double x, double y, double alpha,
                         const PixelRuns* runs) {
  if (mWholeScale == 0 || mPixels.IsEmpty() || image.GetScaleFactor() != mWholeScale)
    return false;
  const double left = x * mWholeScale;
  const double top = y * mWholeScale;
  // Positions beyond 2^24 device pixels are not converted to int; Cairo draws them instead.
  if (std::abs(left) > 1 << 24 || std::abs(top) > 1 << 24)
    return false;
  const int s = mWholeScale;
  const Rect clip = ClipInTarget();
  mPixels.DrawImage(image, {static_cast<int>(left), static_cast<int>(top)},
                    {clip.left * s, clip.top * s, clip.right * s, clip.bottom * s},
                    alpha >= 1.0 ? 256u : static_cast<unsigned>(std::lround(alpha * 256.0)), runs);
  return true;
}

bool DC::DrawTextDirect(const std::shared_ptr<const TextLayout>& layout, double x, double y,
                        const Rect& visible, Color color) {
  // Whole pixels only; far from the target the sprite's corner would not fit an int.
  if (mWholeScale != 1 || mPixels.IsEmpty() || std::abs(x) > 1 << 24 || std::abs(y) > 1 << 24 ||
      x != std::floor(x) || y != std::floor(y))
    return false;
  // When the cache has no sprite for this layout and colour, the text falls back to Pango.
  const TextSpriteCache::Found found = Font::GetSpriteCache().Find(layout, color);
  if (found.sprite == nullptr)
    return false;
  mPixels.DrawImage(found.sprite->GetImage(),
                    {static_cast<int>(x) + found.offset.x, static_cast<int>(y) + found.offset.y},
                    visible, 256, &found.sprite->GetRuns());
  return true;
}

bool DC::StrokeDirect(std::span<const Point> points, Color color, bool includeEnd) {
  if (mWholeScale != 1 || mPixels.IsEmpty())
    return false;
  // Callers reach this only for one-pixel lines.
  mPixels.DrawPolyline(points, mOrigin, ClipInTarget(), color, includeEnd);
  return true;
}

void DC::ClearRect(const Rect& rect, Color color) {
  if (mCairo == nullptr)
    return;
  const RectL visible = InTarget(rect, mOrigin).Intersect(ClipInTarget());
  // An empty visible part, or one the direct path has already filled, needs no Cairo call.
  if (visible.IsEmpty() || FillDirect(ToRect(visible), color, true))
    return;
  cairo_save(Context());
  // SOURCE replaces the pixels instead of blending, so a translucent colour is stored as it is.
  cairo_set_operator(Context(), CAIRO_OPERATOR_SOURCE);
  FillTargetRect(Context(), visible, color);
  cairo_restore(Context());
}

void DC::FrameRect(const Rect& rect, Color color, int width) {
  if (rect.IsEmpty() || width <= 0)
    return;
  const std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  // The width is capped at the shorter side. For example, a 10x3 rect with width 5 uses 3.
  const std::int64_t w = std::min<std::int64_t>(width, std::min(r - l, b - t));
  auto fill = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    // Clamp to int so that FillRect's own 64-bit clipping applies; the parts are within rect.
    auto c = [](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    };
    FillRect({c(x0), c(y0), c(x1), c(y1)}, color);
  };
  // The sides never overlap, so translucent frames blend each pixel once.
  const std::int64_t bottomTop = std::max(b - w, t + w);
  const std::int64_t rightLeft = std::max(r - w, l + w);
  fill(l, t, r, t + w);
  fill(l, bottomTop, r, b);
  fill(l, t + w, l + w, bottomTop);
  fill(rightLeft, t + w, r, bottomTop);
}

void DC::DrawLine(Point from, Point to, Color color, int width) {
  if (mCairo == nullptr || color.a == 0 || from == to)
    return;
  width = std::max(width, 1);
  const std::int64_t ox = mOrigin.x;
  const std::int64_t oy = mOrigin.y;
  // The number of the width's pixels that go above or left of the line. For example, width 3 puts
  // 1 before, and width 2 puts 0.
  const std::int64_t before = (width - 1) / 2;
  if (from.y == to.y || from.x == to.x) {
    RectL line;
    if (from.y == to.y) {
      // The from end is always drawn and the to end never is. From 5 to 2 covers 3, 4 and 5; from
      // 2 to 5 covers 2, 3 and 4.
      const std::int64_t x0 = from.x < to.x ? from.x : std::int64_t{to.x} + 1;
      const std::int64_t x1 = from.x < to.x ? to.x : std::int64_t{from.x} + 1;
      line = {x0 + ox, from.y + oy - before, x1 + ox, from.y + oy - before + width};
    } else {
      const std::int64_t y0 = from.y < to.y ? from.y : std::int64_t{to.y} + 1;
      const std::int64_t y1 = from.y < to.y ? to.y : std::int64_t{from.y} + 1;
      line = {from.x + ox - before, y0 + oy, from.x + ox - before + width, y1 + oy};
    }
    const RectL visible = line.Intersect(ClipInTarget());
    if (visible.IsEmpty())
      return;
    if (!FillDirect(ToRect(visible), color))
      FillTargetRect(Context(), visible, color);
    return;
  }
  const Point points[2] = {from, to};
  // A diagonal one-pixel line goes direct and leaves out its end pixel, matching the straight
  // cases.
  if (width == 1 && StrokeDirect(points, color, false))
    return;
  cairo_save(Context());
  // Butt caps end a thick stroke flat at its endpoints.
  cairo_set_line_cap(Context(), CAIRO_LINE_CAP_BUTT);
  Polyline(points, color, width);
  cairo_restore(Context());
}

void DC::Polyline(std::span<const Point> points, Color color, double width) {
  if (mCairo == nullptr || color.a == 0 || points.size() < 2)
    return;
  // A non-finite or negative width becomes 1, and any width is then held between 0.1 and 1024.
  if (!std::isfinite(width) || width < 0.0)
    width = 1.0;
  width = std::clamp(width, 0.1, 1024.0);
  const Rect clip = ClipInTarget();
  if (clip.IsEmpty())
    return;
  if (width == 1.0 && StrokeDirect(points, color, true))
    return;
  // The margin grows with the width, so strokes near the clip edge keep their full width and
  // joins.
  const double margin = width + kCullMargin;
  const double left = clip.left - margin, top = clip.top - margin;
  const double right = clip.right + margin, bottom = clip.bottom + margin;
  // Adding 0.5 puts points on pixel centres, so a one-pixel stroke covers whole pixels.
  auto centre = [this](Point p) {
    return PointD{static_cast<double>(p.x) + mOrigin.x + 0.5,
                  static_cast<double>(p.y) + mOrigin.y + 0.5};
  };
  bool drawn = false;
  bool connected = false;
  PointD lastEnd{0, 0};
  for (std::size_t i = 1; i < points.size(); ++i) {
    PointD a = centre(points[i - 1]);
    PointD b = centre(points[i]);
    const PointD originalB = b;
    if (!ClipSegment(a, b, left, top, right, bottom)) {
      connected = false;
      continue;
    }
    // A new sub-path starts when the previous segment was cut at its end or this one was cut at
    // its start, so pieces on either side of a culled gap are not joined.
    if (!connected || a.x != lastEnd.x || a.y != lastEnd.y)
      cairo_move_to(Context(), a.x, a.y);
    cairo_line_to(Context(), b.x, b.y);
    drawn = true;
    lastEnd = b;
    connected = b.x == originalB.x && b.y == originalB.y;
  }
  if (!drawn)
    return;
  // All the sub-paths are stroked at once with one source and width.
  SetSource(Context(), color);
  cairo_set_line_width(Context(), width);
  // Round joins only show on wide lines; bevels stroke thin ones faster.
  cairo_set_line_join(Context(), width > 2.0 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_BEVEL);
  cairo_stroke(Context());
}

void DC::FillPolygon(std::span<const Point> points, Color color) {
  if (mCairo == nullptr || color.a == 0 || points.size() < 3)
    return;
  const Rect clip = ClipInTarget();
  if (clip.IsEmpty())
    return;
  std::vector<PointD> polygon;
  polygon.reserve(points.size());
  for (const Point& p : points) {
    // Polygon vertices are not shifted by half a pixel; they lie on pixel corners.
    polygon.push_back({static_cast<double>(p.x) + mOrigin.x, static_cast<double>(p.y) + mOrigin.y});
  }
  polygon = ClipPolygon(std::move(polygon), clip.left - kCullMargin, clip.top - kCullMargin,
                        clip.right + kCullMargin, clip.bottom + kCullMargin);
  if (polygon.size() < 3)
    return;
  cairo_move_to(Context(), polygon[0].x, polygon[0].y);
  for (std::size_t i = 1; i < polygon.size(); ++i)
    cairo_line_to(Context(), polygon[i].x, polygon[i].y);
  cairo_close_path(Context());
  SetSource(Context(), color);
  cairo_fill(Context());
}

void DC::DrawCircleFill(Point center, int radius, Color color) {
  if (mCairo == nullptr || color.a == 0 || radius <= 0)
    return;
  const Rect clip = ClipInTarget();
  const PointD c{static_cast<double>(center.x) + mOrigin.x + 0.5,
                 static_cast<double>(center.y) + mOrigin.y + 0.5};
  const double r = radius;
  // A box test on the centre and radius drops circles wholly outside the clip.
  if (c.x + r < clip.left || c.x - r > clip.right || c.y + r < clip.top || c.y - r > clip.bottom) {
    return;
  }
  SetSource(Context(), color);
  // Cairo draws arcs up to kMaxArcRadius. Beyond that, the clip box with its margin decides:
  // nothing is drawn when the box is outside, the clip is filled when it is inside, and a clipped
  // wedge is drawn when the circle crosses it.
  if (r <= kMaxArcRadius) {
    cairo_new_sub_path(Context());
    cairo_arc(Context(), c.x, c.y, r, 0, 2 * std::numbers::pi);
    cairo_fill(Context());
    return;
  }
  const double left = clip.left - kCullMargin, top = clip.top - kCullMargin;
  const double right = clip.right + kCullMargin, bottom = clip.bottom + kCullMargin;
  switch (CircleMeetsBox(c, r, left, top, right, bottom)) {
    case BoxAndCircle::kOutside:
      return;
    case BoxAndCircle::kInside:
      cairo_rectangle(Context(), clip.left, clip.top, clip.Width(), clip.Height());
      cairo_fill(Context());
      return;
    case BoxAndCircle::kCrossing:
      break;
  }
  // The arc samples plus the centre form a wedge. Clipping it to the box leaves roughly the part
  // of the disc that lies inside the box.
  std::vector<PointD> wedge = ArcThroughBox(c, r, left, top, right, bottom);
  wedge.push_back(c);
  wedge = ClipPolygon(std::move(wedge), left, top, right, bottom);
  if (wedge.size() < 3)
    return;
  cairo_move_to(Context(), wedge[0].x, wedge[0].y);
  for (std::size_t i = 1; i < wedge.size(); ++i)
    cairo_line_to(Context(), wedge[i].x, wedge[i].y);
  cairo_close_path(Context());
  cairo_fill(Context());
}

void DC::DrawCircle(Point center, int radius, Color color, double width) {
  if (mCairo == nullptr || color.a == 0 || radius <= 0)
    return;
  if (!std::isfinite(width) || width <= 0.0)
    width = 1.0;
  const Rect clip = ClipInTarget();
  const PointD c{static_cast<double>(center.x) + mOrigin.x + 0.5,
                 static_cast<double>(center.y) + mOrigin.y + 0.5};
  const double r = radius;
  const double reach = r + width;
  if (c.x + reach < clip.left || c.x - reach > clip.right || c.y + reach < clip.top ||
      c.y - reach > clip.bottom) {
    return;
  }
  SetSource(Context(), color);
  cairo_set_line_width(Context(), width);
  if (r <= kMaxArcRadius) {
    cairo_new_sub_path(Context());
    cairo_arc(Context(), c.x, c.y, r, 0, 2 * std::numbers::pi);
    cairo_stroke(Context());
    return;
  }
  const double margin = width + kCullMargin;
  const double left = clip.left - margin, top = clip.top - margin;
  const double right = clip.right + margin, bottom = clip.bottom + margin;
  // When the box lies wholly inside or wholly outside the disc, no part of the ring meets it.
  if (CircleMeetsBox(c, r, left, top, right, bottom) != BoxAndCircle::kCrossing)
    return;
  const std::vector<PointD> arc = ArcThroughBox(c, r, left, top, right, bottom);
  bool drawn = false;
  for (std::size_t i = 1; i < arc.size(); ++i) {
    PointD a = arc[i - 1];
    PointD b = arc[i];
    if (!ClipSegment(a, b, left, top, right, bottom))
      continue;
    // Each clipped segment is its own sub-path, so the gaps left by clipping are never bridged.
    cairo_move_to(Context(), a.x, a.y);
    cairo_line_to(Context(), b.x, b.y);
    drawn = true;
  }
  if (drawn)
    cairo_stroke(Context());
  cairo_new_path(Context());
}

void DC::DrawText(std::string_view text, const Rect& rect, const Font& font, Color color,
                  TextAlign align, TextVAlign valign) {
  if (mCairo == nullptr || color.a == 0 || text.empty() || rect.IsEmpty())
    return;
  const RectL abs = InTarget(rect, mOrigin);
  const RectL visible = abs.Intersect(ClipInTarget());
  if (visible.IsEmpty())
    return;
  // Widths in 64 bits: a rect from -2^30 to 2^30 is wider than an int.
  const std::int64_t rectWidth = abs.right - abs.left;
  const std::int64_t rectHeight = abs.bottom - abs.top;
  const auto layout = font.GetLayout(
      text, static_cast<int>(std::min<std::int64_t>(rectWidth, std::numeric_limits<int>::max())));
  const double w = layout->GetWidth();
  const double h = layout->GetHeight();
  const double scale = GetScaleFactor();
  double x = static_cast<double>(abs.left);
  // Alignment applies only to text narrower than the rect; wider text starts at the left.
  if (w < static_cast<double>(rectWidth)) {
    if (align == TextAlign::kCenter)
      x += (static_cast<double>(rectWidth) - w) / 2;
    if (align == TextAlign::kRight)
      x = static_cast<double>(abs.right) - w;
  }
  double y = static_cast<double>(abs.top);
  if (valign == TextVAlign::kCenter)
    y += (static_cast<double>(rectHeight) - h) / 2;
  if (valign == TextVAlign::kBottom)
    y = static_cast<double>(abs.bottom) - h;
  // Rounded to device pixels. For example, x 10.3 at scale 2 gives 20.6, which rounds to 21, so x
  // becomes 10.5.
  x = std::round(x * scale) / scale;
  y = std::round(y * scale) / scale;
  // Text is culled by its ink extents, not its advance width.
  if (x + layout->GetInkRight() < static_cast<double>(visible.left) ||
      x + layout->GetInkLeft() > static_cast<double>(visible.right) ||
      y + h < static_cast<double>(visible.top) || y > static_cast<double>(visible.bottom)) {
    return;
  }
  // The direct path needs scale 1 and whole-pixel x and y; DrawTextDirect checks both.
  if (DrawTextDirect(layout, x, y, ToRect(visible), color))
    return;
  cairo_save(Context());
  // Clipping to the visible part of rect cuts off text that runs past it.
  AddRectangle(Context(), visible);
  cairo_clip(Context());
  SetSource(Context(), color);
  cairo_move_to(Context(), x, y);
  pango_cairo_show_layout(Context(), layout->GetPangoLayout());
  cairo_restore(Context());
}

void DC::DrawTextAt(std::string_view text, Point topLeft, const Font& font, Color color) {
  if (mCairo == nullptr || color.a == 0 || text.empty())
    return;
  const Rect clip = ClipInTarget();
  const auto layout = font.GetLayout(text);
  // There is no rect here: the text is limited only by the clip box.
  const double x = static_cast<double>(topLeft.x) + mOrigin.x;
  const double y = static_cast<double>(topLeft.y) + mOrigin.y;
  if (x + layout->GetInkRight() < clip.left || x + layout->GetInkLeft() > clip.right ||
      y + layout->GetHeight() < clip.top || y > clip.bottom) {
    return;
  }
  if (DrawTextDirect(layout, x, y, clip, color))
    return;
  SetSource(Context(), color);
  cairo_move_to(Context(), x, y);
  pango_cairo_show_layout(Context(), layout->GetPangoLayout());
}

void DC::DrawImage(const Image& image, Point topLeft, double alpha) {
  DrawImageAt(image, topLeft, alpha, nullptr);
}

void DC::DrawImageAt(const Image& image, Point topLeft, double alpha, const PixelRuns* runs) {
  if (image.IsEmpty())
    return;
  const double imageScale = image.GetScaleFactor();
  const Size pixels = image.GetPixelSize();
  const double x = static_cast<double>(topLeft.x);
  const double y = static_cast<double>(topLeft.y);
  // The image's logical size is its pixels divided by its own scale.
  const double w = pixels.width / imageScale;
  const double h = pixels.height / imageScale;
  if (mCairo == nullptr || !(alpha > 0.0))
    return;
  const Rect clip = ClipInTarget();
  const double ax = x + mOrigin.x;
  const double ay = y + mOrigin.y;
  if (ax + w <= clip.left || ax >= clip.right || ay + h <= clip.top || ay >= clip.bottom)
    return;
  // The sprite runs, when given, are passed to the direct copy.
  if (DrawImageDirect(image, ax, ay, std::min(alpha, 1.0), runs))
    return;
  cairo_save(Context());
  cairo_translate(Context(), ax, ay);
  cairo_scale(Context(), 1.0 / imageScale, 1.0 / imageScale);
  cairo_set_source_surface(Context(), image.GetNativeSurface(), 0, 0);
  // The nearest filter is used only when the scales match and the position falls on whole device
  // pixels; otherwise the image is smoothed.
  const bool exact = imageScale == GetScaleFactor() &&
                     std::floor(ax * imageScale) == ax * imageScale &&
                     std::floor(ay * imageScale) == ay * imageScale;
  cairo_pattern_set_filter(cairo_get_source(Context()),
                           exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  // Clipping here, in the image's own pixel units, limits the paint to the image.
  cairo_rectangle(Context(), 0, 0, pixels.width, pixels.height);
  cairo_clip(Context());
  cairo_paint_with_alpha(Context(), std::min(alpha, 1.0));
  cairo_restore(Context());
}

void DC::DrawImage(const Image& image, const Rect& dest, double alpha) {
  if (mCairo == nullptr || image.IsEmpty() || dest.IsEmpty() || !(alpha > 0.0))
    return;
  const RectL abs = InTarget(dest, mOrigin);
  const RectL visible = abs.Intersect(ClipInTarget());
  if (visible.IsEmpty())
    return;
  const Size pixels = image.GetPixelSize();
  // The stretch factors. For example, a destination 100 logical pixels wide for 50 image pixels
  // gives sx = 2.
  const double sx = static_cast<double>(abs.right - abs.left) / pixels.width;
  const double sy = static_cast<double>(abs.bottom - abs.top) / pixels.height;
  // The back end's pattern matrices are fixed point: beyond this stretch they degenerate.
  constexpr double kMaxStretch = 4096.0;
  if (!HOST_VERIFY(sx <= kMaxStretch && sy <= kMaxStretch, "Image stretched too far"))
    return;
  // Anchor the pattern at the visible corner so that far-off destinations stay in range.
  const double offsetX = static_cast<double>(visible.left - abs.left) / sx;
  const double offsetY = static_cast<double>(visible.top - abs.top) / sy;
  cairo_save(Context());
  AddRectangle(Context(), visible);
  cairo_clip(Context());
  cairo_translate(Context(), static_cast<double>(visible.left), static_cast<double>(visible.top));
  cairo_scale(Context(), sx, sy);
  cairo_set_source_surface(Context(), image.GetNativeSurface(), -offsetX, -offsetY);
  cairo_pattern_set_filter(cairo_get_source(Context()), CAIRO_FILTER_GOOD);
  // PAD repeats the edge pixels, so smoothing at the borders does not fade into transparency.
  cairo_pattern_set_extend(cairo_get_source(Context()), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(Context(), std::min(alpha, 1.0));
  cairo_restore(Context());
}

void DC::DrawBitmap(const Bitmap& bitmap, Point topLeft, double alpha) {
  const Sprite& sprite = bitmap.GetSprite(GetScaleFactor());
  const Image& image = sprite.GetImage();
  const Size size = bitmap.GetSize();
  // A sprite of the bitmap's own logical size is drawn unscaled with its runs. Any other size is
  // stretched to fit.
  if (image.GetLogicalSize() == size) {
    DrawImageAt(image, topLeft, alpha, &sprite.GetRuns());
  } else {
    DrawImage(image, Rect::FromSize(topLeft.x, topLeft.y, size.width, size.height), alpha);
  }
}

void DC::DrawImageListImage(const ImageList& list, int index, Point topLeft, double alpha) {
  list.Draw(*this, index, topLeft, alpha);
}

void DC::BitBlt(const Rect& dest, const DC& source, Point sourceTopLeft) {
  const Point origin = source.GetOrigin();
  // The source origin is added in 64 bits.
  const std::int64_t sx = std::int64_t{sourceTopLeft.x} + origin.x;
  const std::int64_t sy = std::int64_t{sourceTopLeft.y} + origin.y;
  auto clampInt = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  };
  // Beyond int range nothing of the source can be copied anyway.
  if (clampInt(sx) != sx || clampInt(sy) != sy)
    return;
  BitBlt(dest, source.GetImage(), {static_cast<int>(sx), static_cast<int>(sy)});
}

void DC::BitBlt(const Rect& dest, const Image& source, Point sourceTopLeft) {
  if (mCairo == nullptr || source.IsEmpty() || dest.IsEmpty())
    return;
  const RectL abs = InTarget(dest, mOrigin);
  // Only the part that has source pixels behind it is copied.
  const Size sourceSize = source.GetLogicalSize();
  // shiftX and shiftY give where the source's (0,0) lands in the target. For example, a dest left
  // of 10 with a sourceTopLeft x of 4 gives 6, so a source 20 wide covers 6..26.
  const std::int64_t shiftX = abs.left - sourceTopLeft.x;
  const std::int64_t shiftY = abs.top - sourceTopLeft.y;
  RectL visible = abs.Intersect(ClipInTarget());
  visible.left = std::max(visible.left, shiftX);
  visible.top = std::max(visible.top, shiftY);
  visible.right = std::min(visible.right, shiftX + sourceSize.width);
  visible.bottom = std::min(visible.bottom, shiftY + sourceSize.height);
  if (visible.IsEmpty())
    return;
  const double sourceScale = source.GetScaleFactor();
  const bool ontoItself = source.GetNativeSurface() == mTarget->GetNativeSurface();
  // A copy onto a different surface at the same whole scale goes direct.
  if (!ontoItself && mWholeScale != 0 && !mPixels.IsEmpty() && sourceScale == mWholeScale) {
    // A back buffer onto its window: rows of memory, not a trip through the back end. The
    // visible part lies inside the target; the source sits less than its width from it.
    const int s = mWholeScale;
    const Rect device = ToRect(visible);
    mPixels.CopyImage(source, {static_cast<int>(shiftX) * s, static_cast<int>(shiftY) * s},
                      {device.left * s, device.top * s, device.right * s, device.bottom * s});
    return;
  }
  // Copying a surface onto itself reads what it writes: copy the source area first.
  Image copy;
  const Image* from = &source;
  double fromX = static_cast<double>(visible.left - shiftX);
  double fromY = static_cast<double>(visible.top - shiftY);
  const double width = static_cast<double>(visible.right - visible.left);
  const double height = static_cast<double>(visible.bottom - visible.top);
  if (ontoItself) {
    // An empty copy means nothing can be drawn.
    copy = Image(Size{static_cast<int>(width), static_cast<int>(height)}, sourceScale);
    if (copy.IsEmpty())
      return;
    cairo_t* cr = cairo_create(copy.GetNativeSurface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.GetNativeSurface(), -fromX * sourceScale,
                             -fromY * sourceScale);
    cairo_paint(cr);
    cairo_destroy(cr);
    from = &copy;
    fromX = 0;
    fromY = 0;
  }
  cairo_save(Context());
  cairo_set_operator(Context(), CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(Context(), static_cast<double>(visible.left), static_cast<double>(visible.top),
                  width, height);
  cairo_clip(Context());
  cairo_translate(Context(), static_cast<double>(visible.left) - fromX,
                  static_cast<double>(visible.top) - fromY);
  cairo_scale(Context(), 1.0 / sourceScale, 1.0 / sourceScale);
  cairo_set_source_surface(Context(), from->GetNativeSurface(), 0, 0);
  // The nearest filter is used when the source scale matches the target's; otherwise the copy is
  // smoothed.
  cairo_pattern_set_filter(cairo_get_source(Context()), sourceScale == GetScaleFactor()
                                                            ? CAIRO_FILTER_NEAREST
                                                            : CAIRO_FILTER_GOOD);
  cairo_paint(Context());
  cairo_restore(Context());
}
