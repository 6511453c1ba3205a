#pragma once

#include <cstdint>
#include <span>

#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/PixelWriter.h"

class DC;

// Fills rects and draws 1-pixel lines of one colour through a DC, the same pixels as the DC's
// FillRect and DrawLine, with the origin, clip, scale and colour worked out once: graphs draw
// their glyphs by the thousand, each a handful of tiny rects. Where the DC cannot draw
// straight into the pixels it goes through the DC. The DC's origin and clip must not change
// while the pen is in use. UI thread only.
class DirectPen {
 public:
  DirectPen(DC& dc, Color color);

  void FillRect(const Rect& rect) {
    if (mPixels == nullptr) {
      FillThroughDC(rect);
      return;
    }
    Fill(rect.left, rect.top, rect.right, rect.bottom);
  }
  // Fills the pixels whose bits are set in `rows`: bit c of rows[r] is the pixel at `topLeft`
  // + (c, r). The same pixels as a FillRect of each; a glyph of a few dozen pixels in one call.
  // Inline for a glyph wholly inside the clip, which graphs stamp by the ten thousand.
  void Stamp(Point topLeft, std::span<const std::uint8_t> rows) {
    if (mPixels != nullptr && mScale == 1) {
      const std::int64_t left = std::int64_t{topLeft.x} + mOrigin.x;
      const std::int64_t top = std::int64_t{topLeft.y} + mOrigin.y;
      // Eight columns at most.
      if (left >= mStampClip.left && left + 8 <= mStampClip.right && top >= mStampClip.top &&
          top + static_cast<std::int64_t>(rows.size()) <= mStampClip.bottom) {
        mPixels->PlotRows(static_cast<int>(left), static_cast<int>(top), rows, mInk);
        return;
      }
    }
    StampClipped(topLeft, rows);
  }
  // From `from` up to, not including, `to`, as DC::DrawLine at width 1.
  void DrawLine(Point from, Point to);

 private:
  // `rect` moved to the target and clipped, to the image too, in device pixels; empty when
  // nothing shows.
  Rect ToDevice(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;
  void FillThroughDC(const Rect& rect);
  // Stamp for a glyph that may cross the clip, or a DC that is not drawn straight into.
  void StampClipped(Point topLeft, std::span<const std::uint8_t> rows);
  // Fills the rect straight into the pixels (mPixels must be set). Inline for a rect wholly
  // inside the clip at scale 1: graphs fill their markers and handle lines by the thousand.
  void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    if (mScale == 1) {
      const std::int64_t l = left + mOrigin.x;
      const std::int64_t t = top + mOrigin.y;
      const std::int64_t r = right + mOrigin.x;
      const std::int64_t b = bottom + mOrigin.y;
      if (l >= mStampClip.left && r <= mStampClip.right && t >= mStampClip.top &&
          b <= mStampClip.bottom) {
        if (l < r && t < b) {
          mPixels->FillInside(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                                   static_cast<int>(b)},
                              mInk);
        }
        return;
      }
    }
    FillClipped(left, top, right, bottom);
  }
  // Fill for a rect that may cross the clip, or at another scale.
  void FillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

  DC& mDC;
  Color mColor;
  PixelWriter::Ink mInk;
  PixelWriter* mPixels;  // null: everything through mDC
  int mScale;
  Point mOrigin;
  Rect mClip;         // target logical pixels
  Rect mImageBounds;  // device pixels
  Rect mStampClip;    // at scale 1: the clip within the image, where Stamp writes pixel by pixel
};
