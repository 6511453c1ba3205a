#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/PixelKernels.h"

class Image;
class PixelRuns;

// Blends straight into an image's device pixels (premultiplied ARGB32, source-over). The DC's
// path for the small rectangles and thin lines that glyphs and graphs draw by the thousand,
// where the back end's path set-up costs far more than the few pixels touched. Everything is
// in device pixels and clipped to the image; the caller passes its own clip. UI thread only.
class PixelWriter {
 public:
  // A colour with its premultiplied pixel worked out once, for many shapes drawn in it.
  struct Ink {
    explicit Ink(Color color);
    Color color;
    std::uint32_t full;
  };

  explicit PixelWriter(Image& target);

  bool IsEmpty() const { return mData == nullptr; }

  // Fills the pixels of `rect` that lie inside `clip`, blending, or replacing them (alpha
  // included) with `replace`.
  void FillRect(const Rect& rect, const Rect& clip, Color color, bool replace = false);
  // Blends `ink` into the pixels of `rect` inside the image: for a caller that clipped `rect`
  // itself and fills many rects in one colour.
  void FillRect(const Rect& rect, const Ink& ink);
  // The image's pixels, for a caller that clips to them once for many shapes.
  Rect GetBounds() const { return {0, 0, mSize.width, mSize.height}; }
  // FillRect(area, ink) for an `area` inside GetBounds(). Inline: glyphs fill thousands of rects
  // a few pixels wide, where a call costs as much as the stores.
  void FillInside(const Rect& area, const Ink& ink) {
    if (ink.color.a != 255 || area.right - area.left > kInlineRun) {
      FillRect(area, ink);
      return;
    }
    std::uint8_t* row = mData + static_cast<std::ptrdiff_t>(area.top) * mStride;
    for (int y = area.top; y < area.bottom; ++y, row += mStride) {
      auto* pixels = reinterpret_cast<std::uint32_t*>(row);
      for (int x = area.left; x < area.right; ++x) {
        pixels[x] = ink.full;
      }
    }
  }
  // Blends `ink` into the pixels (x + c, y) for each bit c set in `bits`, all inside
  // GetBounds(): a row of a glyph of a few pixels. Inline for opaque ink, which glyphs plot by
  // the thousand.
  void PlotBits(int x, int y, unsigned bits, const Ink& ink) {
    if (ink.color.a != 255) {
      for (; bits != 0; bits &= bits - 1) {
        const int left = x + std::countr_zero(bits);
        FillRect(Rect{left, y, left + 1, y + 1}, ink);
      }
      return;
    }
    auto* row =
        reinterpret_cast<std::uint32_t*>(mData + static_cast<std::ptrdiff_t>(y) * mStride) + x;
    const std::uint32_t pixel = ink.full;
    for (; bits != 0; bits &= bits - 1) {
      row[std::countr_zero(bits)] = pixel;
    }
  }
  // PlotBits(x, y + r, rows[r], ink) for each row r: a glyph inside GetBounds() with all eight
  // columns a row's bits can name. Inline: graphs plot glyphs by the ten thousand.
  void PlotRows(int x, int y, std::span<const std::uint8_t> rows, const Ink& ink) {
    if (ink.color.a != 255) {
      for (const std::uint8_t bits : rows) {
        PlotBits(x, y++, bits, ink);
      }
      return;
    }
    mKernels->plotRows(
        reinterpret_cast<std::uint32_t*>(mData + static_cast<std::ptrdiff_t>(y) * mStride) + x,
        mStride, rows, ink.full);
  }
  // A 1-pixel antialiased line between the pixel centres (x0, y0) and (x1, y1), inside `clip`.
  // The pixel at the end is painted only with `includeEnd`, so that the segments of a polyline
  // blend their shared pixels once.
  void DrawLine(double x0, double y0, double x1, double y1, const Rect& clip, Color color,
                bool includeEnd);
  // DrawLine from each point to the next, every point moved by `offset`; the last point is
  // painted only with `includeEnd`. One set-up for the whole line: graphs pass a point a column.
  void DrawPolyline(std::span<const Point> points, Point offset, const Rect& clip, Color color,
                    bool includeEnd);
  // Blends `source`'s pixels, one to one, with their top-left at `topLeft`, at `alpha` (0 to
  // 256), inside `clip`. `runs`, when given, must describe `source` as it is; at full alpha
  // only the pixels in them are visited.
  void DrawImage(const Image& source, Point topLeft, const Rect& clip, unsigned alpha,
                 const PixelRuns* runs = nullptr);
  // Replaces the pixels inside `clip` with `source`'s, one to one, its top-left at `topLeft`
  // (a copy, alpha included). `source` must not be the target.
  void CopyImage(const Image& source, Point topLeft, const Rect& clip);

 private:
  static constexpr int kInlineRun = 8;

  Rect ClipToImage(const Rect& clip) const;
  // Fills `area`, which lies inside the image, with the premultiplied `pixel` of alpha `alpha`,
  // blending unless `replace`.
  void FillArea(const Rect& area, std::uint32_t pixel, unsigned alpha, bool replace);
  // The target pixels inside `clip` that `source`, its top-left at `topLeft`, covers.
  Rect SourceArea(const Image& source, Point topLeft, const Rect& clip) const;
  // DrawImage at full alpha through the runs of `source`, `area` already clipped.
  void DrawRuns(const Image& source, const PixelRuns& runs, Point topLeft, const Rect& area);
  // Blends `ink` at `coverage` (0 to 256) into one pixel; (x, y) must be inside the image.
  void Blend(int x, int y, const Ink& ink, unsigned coverage);
  // Whether every point, moved by `offset`, lies inside `area`.
  static bool Inside(std::span<const Point> points, Point offset, const Rect& area);
  // DrawPolyline of opaque `ink` for points Inside `area`: a step stays within a pixel of its
  // ends, so none is tested against the clip, and level and upright steps are filled.
  void DrawOpaquePolylineInside(std::span<const Point> points, Point offset, const Rect& area,
                                const Ink& ink, bool includeEnd);
  // One step of DrawOpaquePolylineInside other than a one-column step, without its end.
  void DrawPolylineStep(Point from, Point to, const Rect& area, const Ink& ink);
  // DrawSegment for end points on whole pixels (a polyline's).
  void DrawPixelSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                        const Rect& area, const Ink& ink, bool includeEnd);
  // A segment's walk: the whole pixels `first` to `last` of the major axis (x, or y when
  // `steep`), inside the area, with the other coordinate `minor0` where the major one is
  // `major0`, moving `slope` a pixel.
  struct Walk {
    bool steep;
    int first;
    int last;
    double major0;
    double minor0;
    double slope;
  };
  void WalkSegment(const Walk& walk, const Rect& area, const Ink& ink);
  // WalkSegment's walk of opaque `ink` along `count` rows (columns) from `top` (`left`), the
  // other coordinate at `x` (`y`) in 16.16 and moving `step` a row; both pixels of every step
  // must lie inside the image.
  void WalkSteep(int top, int count, std::int64_t x, std::int64_t step, std::uint32_t ink);
  void WalkShallow(int left, int count, std::int64_t y, std::int64_t step, std::uint32_t ink);
  // DrawLine's walk, inside `area` (already within the image).
  void DrawSegment(double x0, double y0, double x1, double y1, const Rect& area, const Ink& ink,
                   bool includeEnd);

  std::uint8_t* mData = nullptr;
  int mStride = 0;
  Size mSize;
  const PixelKernels* mKernels = nullptr;
};
