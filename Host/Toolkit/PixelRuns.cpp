#include "Host/Toolkit/PixelRuns.h"

#include <cstddef>
#include <utility>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/PixelKernels.h"

namespace {

// Below this many opaque pixels a copy costs more in run set-up than blending them with their
// neighbours does: a source-over at alpha 255 leaves the source pixel as it is.
constexpr int kCopyRun = 16;
// A gap of up to this many transparent pixels is blended over rather than skipped: at alpha 0
// a source-over leaves the target pixel as it is, and a run costs more.
constexpr int kBridgedGap = 3;

// The visible runs of one row, as opaque and translucent stretches.
void AppendExactRuns(const std::uint32_t* row, int y, int width,
                     std::vector<PixelRuns::Run>& runs) {
  int x = 0;
  while (x < width) {
    const unsigned alpha = row[x] >> 24;
    if (alpha == 0) {
      ++x;
      continue;
    }
    const bool opaque = alpha == 255;
    const int left = x;
    while (x < width && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) {
      ++x;
    }
    runs.push_back({y, left, x, opaque});
  }
}

// Short opaque runs become blended ones, and blended runs a short gap apart become one.
void MergeShortRuns(std::vector<PixelRuns::Run>& runs, std::size_t from) {
  std::size_t kept = from;
  for (std::size_t i = from; i < runs.size(); ++i) {
    PixelRuns::Run run = runs[i];
    run.opaque = run.opaque && run.right - run.left >= kCopyRun;
    if (kept > from) {
      PixelRuns::Run& last = runs[kept - 1];
      if (!last.opaque && !run.opaque && run.left - last.right <= kBridgedGap) {
        last.right = run.right;
        continue;
      }
    }
    runs[kept++] = run;
  }
  runs.resize(kept);
}

}  // namespace

PixelRuns::PixelRuns(const Image& image) {
  const std::uint8_t* data = image.GetData();
  if (data == nullptr) {
    return;
  }
  const Size size = image.GetPixelSize();
  mRowStarts.reserve(static_cast<std::size_t>(size.height) + 1);
  for (int y = 0; y < size.height; ++y) {
    const std::size_t first = mRuns.size();
    mRowStarts.push_back(static_cast<std::uint32_t>(first));
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                                        image.GetStride());
    AppendExactRuns(row, y, size.width, mRuns);
    MergeShortRuns(mRuns, first);
  }
  mRowStarts.push_back(static_cast<std::uint32_t>(mRuns.size()));
}

std::span<const std::uint32_t> PixelRuns::OverBackground(const Image& image,
                                                         std::uint32_t background) const {
  if (mComposites[1].background == background && !mComposites[1].pixels.empty()) {
    std::swap(mComposites[0], mComposites[1]);
  }
  Composite& newest = mComposites[0];
  if (newest.background == background && !newest.pixels.empty()) {
    return newest.pixels;
  }
  std::swap(mComposites[0], mComposites[1]);
  newest.background = background;
  newest.pixels.clear();
  const std::uint8_t* data = image.GetData();
  for (const Run& run : mRuns) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(run.y) * image.GetStride());
    for (int x = run.left; x < run.right; ++x) {
      newest.pixels.push_back(PixelKernels::Over(row[x], row[x] >> 24, background));
    }
  }
  return newest.pixels;
}
