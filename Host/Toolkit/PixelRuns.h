#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Image;

// Where an image's pixels show, row by row: runs of opaque pixels, to be copied, and runs to be
// blended; fully transparent pixels are in no run. Small pictures drawn by the thousand
// (keyframe glyphs) are mostly margin and solid fill, and this spares their draws a test of
// every pixel. A blended run may hold a few opaque or transparent pixels, which source-over
// leaves as the copy or the skip would: a glyph's row is then one run rather than three.
// Describes the image as it was when the runs were made.
class PixelRuns {
 public:
  struct Run {
    int y;
    int left;
    int right;    // exclusive
    bool opaque;  // every pixel opaque: copied, not blended
  };

  PixelRuns() = default;
  explicit PixelRuns(const Image& image);

  // Every run, top to bottom and left to right in each row.
  std::span<const Run> All() const { return mRuns; }
  // The runs of device row `y`, left to right; none outside the image. Inline: a glyph's draw
  // asks for each of its rows.
  std::span<const Run> Row(int y) const {
    if (y < 0 || static_cast<std::size_t>(y) + 1 >= mRowStarts.size()) {
      return {};
    }
    const std::uint32_t start = mRowStarts[static_cast<std::size_t>(y)];
    return {mRuns.data() + start, mRowStarts[static_cast<std::size_t>(y) + 1] - start};
  }
  // The pixels of every run of `image` (the image these runs describe) composited over the
  // premultiplied pixel `background`, run after run: what drawing them over a plain background
  // gives, so that such a draw copies instead of blending. The last two backgrounds asked for
  // are kept (a glyph's rows and the rows beside them).
  std::span<const std::uint32_t> OverBackground(const Image& image, std::uint32_t background) const;

 private:
  struct Composite {
    std::uint32_t background = 0;
    std::vector<std::uint32_t> pixels;  // empty until made
  };

  std::vector<Run> mRuns;
  mutable Composite mComposites[2];       // the newest first
  std::vector<std::uint32_t> mRowStarts;  // row y's runs are [mRowStarts[y], mRowStarts[y + 1])
};
