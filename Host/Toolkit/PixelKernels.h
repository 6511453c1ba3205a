#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Host/Toolkit/PixelRuns.h"

// The innermost loops of PixelWriter, in the widest form this CPU runs: 256-bit lanes where it
// has AVX2, else 128-bit ones, else plain integers. All forms give the same pixels. Chosen once
// a process; PIXEL_WRITER_DISABLE=avx2 in the environment leaves the AVX2 forms out, so the
// tests can run the others on a CPU that has it.
struct PixelKernels {
  // Source-over of `count` premultiplied pixels from `from` onto `to`, each at its own alpha.
  using OverRunFunction = void (*)(const std::uint32_t* from, std::uint32_t* to, int count);
  // Sets to `pixel` each pixel (c, r) from `topLeft` whose bit c is set in rows[r], the rows
  // `stride` bytes apart.
  using PlotRowsFunction = void (*)(std::uint32_t* topLeft, std::ptrdiff_t stride,
                                    std::span<const std::uint8_t> rows, std::uint32_t pixel);

  // Draws the `runs` of an image (`source`, rows `sourceStride` bytes apart) whole, its
  // top-left pixel at `target` (rows `targetStride` bytes apart): opaque runs copied, the rest
  // blended, except that where the target pixels are `background` the pixels of `composite`
  // (PixelRuns::OverBackground for it) are copied.
  using DrawRunsFunction = void (*)(std::span<const PixelRuns::Run> runs,
                                    const std::uint8_t* source, std::ptrdiff_t sourceStride,
                                    std::uint8_t* target, std::ptrdiff_t targetStride,
                                    std::uint32_t background, const std::uint32_t* composite);

  static const PixelKernels& ForThisCpu();

  // Source-over of a premultiplied source `src` with alpha `alpha` onto `dst`, each channel
  // rounded to the nearest.
  static std::uint32_t Over(std::uint32_t src, unsigned alpha, std::uint32_t dst) {
    const unsigned keep = 255 - alpha;
    const std::uint32_t rb = ((dst & 0x00FF00FFu) * keep + 0x00800080u);
    const std::uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * keep + 0x00800080u);
    const std::uint32_t scaled = (((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) |
                                 ((ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u);
    return src + scaled;
  }

  OverRunFunction overRun;
  DrawRunsFunction drawRuns;
  PlotRowsFunction plotRows;
};
