/*
 * Supplies three pixel loops, source-over of a run, drawing of image runs and plotting of glyph
 * bit rows, each in a plain or SSE2 form and, on x86-64 with a GCC-style compiler, an AVX2 form.
 * Choose picks one set once per process from CPU support and the environment variable, and
 * ForThisCpu hands the same table out from then on. Pixels are premultiplied ARGB32 words, and
 * strides are in bytes, so rows are stepped through byte pointers.
 */
#include "Host/Toolkit/PixelKernels.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Only GCC-style compilers on x86-64 have the target attribute and the CPU query that the AVX2
// forms use.
#define PIXEL_KERNELS_AVX2 1
#endif

namespace {

std::uint32_t* RowBelow(std::uint32_t* row, std::ptrdiff_t stride) {
  // Strides count bytes and may not be a multiple of four, so the step is taken on a byte pointer.
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(row) + stride);
}

// The pixels of `run` in an image whose top-left pixel is at `image`, its rows `stride` bytes
// apart.
template <typename Pixel, typename Byte>
Pixel* RunStart(Byte* image, std::ptrdiff_t stride, const PixelRuns::Run& run) {
  return reinterpret_cast<Pixel*>(image + static_cast<std::ptrdiff_t>(run.y) * stride) + run.left;
}

void CopyRun(const std::uint32_t* from, std::uint32_t* to, int count) {
  std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

void PlotRowsPlain(std::uint32_t* topLeft, std::ptrdiff_t stride,
                   std::span<const std::uint8_t> rows, std::uint32_t pixel) {
  for (const std::uint8_t bits : rows) {
    // Clearing the lowest set bit each pass visits only the set bits, e.g. bits 0b101 write
    // columns 0 and 2.
    for (unsigned left = bits; left != 0; left &= left - 1) {
      topLeft[std::countr_zero(left)] = pixel;
    }
    topLeft = RowBelow(topLeft, stride);
  }
}

#if defined(__SSE2__)
// Source-over of premultiplied pixels held a channel a 16-bit lane, with Over's rounding.
__m128i OverLanes(__m128i src, __m128i dst) {
  // With a pixel's bytes widened to lanes blue, green, red, alpha, shuffle pattern 0xFF copies
  // lane 3, the alpha, into all four lanes of each pixel.
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
  // The product plus the 128 bias tops out at 255 * 255 + 128 = 65153, which fits in an unsigned
  // 16-bit lane, and the logical shifts keep it unsigned.
  __m128i kept = _mm_add_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                               _mm_set1_epi16(128));
  // Adding the high byte before shifting divides by 255 rounded to the nearest, the same as Over;
  // e.g. 255 at alpha 128 gives 32513, then (32513 + 127) >> 8 = 127.
  kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
  return _mm_add_epi16(src, kept);
}
#endif

// Four pixels at a time where the CPU has 16-bit lanes, then two, then one.
void OverRunNarrow(const std::uint32_t* from, std::uint32_t* to, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    const __m128i low = OverLanes(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i high = OverLanes(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    // Packing saturates at 255; a premultiplied source, whose channels do not exceed its alpha,
    // keeps every sum within that.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
  }
  if (i + 2 <= count) {
    const __m128i src =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i)), zero);
    const __m128i dst =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(to + i)), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i),
                     _mm_packus_epi16(OverLanes(src, dst), zero));
    i += 2;
  }
#endif
  for (; i < count; ++i) {
    // The scalar tail takes each pixel's alpha from its top byte, as the vector lanes do.
    to[i] = PixelKernels::Over(from[i], from[i] >> 24, to[i]);
  }
}

void DrawRunsNarrow(std::span<const PixelRuns::Run> runs, const std::uint8_t* source,
                    std::ptrdiff_t sourceStride, std::uint8_t* target, std::ptrdiff_t targetStride,
                    std::uint32_t background, const std::uint32_t* composite) {
  for (const PixelRuns::Run& run : runs) {
    const auto* from = RunStart<const std::uint32_t>(source, sourceStride, run);
    auto* to = RunStart<std::uint32_t>(target, targetStride, run);
    const int count = run.right - run.left;
    if (run.opaque) {
      CopyRun(from, to, count);
    } else if (std::all_of(to, to + count,
                           [background](std::uint32_t p) { return p == background; })) {
      CopyRun(composite, to, count);
    } else {
      OverRunNarrow(from, to, count);
    }
    // Advanced for every run, opaque ones too, so composite holds one pixel for each run pixel in
    // run order.
    composite += count;
  }
}

#if defined(PIXEL_KERNELS_AVX2)
// OverLanes in 256-bit registers.
__attribute__((target("avx2"))) inline __m256i OverLanes256(__m256i src, __m256i dst) {
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xFF), 0xFF);
  __m256i kept =
      _mm256_add_epi16(_mm256_mullo_epi16(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)),
                       _mm256_set1_epi16(128));
  kept = _mm256_srli_epi16(_mm256_add_epi16(kept, _mm256_srli_epi16(kept, 8)), 8);
  return _mm256_add_epi16(src, kept);
}

// The lanes of the first `count` pixels (all eight from eight on).
__attribute__((target("avx2"))) inline __m256i FirstLanes(int count) {
  // Lanes whose index is below `count` are set, e.g. count 3 sets lanes 0 to 2 and any count of
  // eight or more sets all eight.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Source-over of the pixels of `from` in the lanes of `mask` onto those of `to`.
__attribute__((target("avx2"))) inline void OverLanesMasked(const std::uint32_t* from,
                                                            std::uint32_t* to, __m256i mask) {
  const __m256i zero = _mm256_setzero_si256();
  auto* target = reinterpret_cast<int*>(to);
  // Masked loads and stores do not touch memory in unset lanes, so a short tail never reads or
  // writes past the run.
  const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(from), mask);
  const __m256i dst = _mm256_maskload_epi32(target, mask);
  const __m256i low =
      OverLanes256(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
  const __m256i high =
      OverLanes256(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
  // AVX2 unpacks and packs each work within 128-bit halves, so the pack undoes the unpacks'
  // interleaving and the pixels come back in order.
  _mm256_maskstore_epi32(target, mask, _mm256_packus_epi16(low, high));
}

// Eight pixels a step, the last few through a lane mask: a glyph's row in one or two steps.
__attribute__((target("avx2"))) inline void OverRunAvx2(const std::uint32_t* from,
                                                        std::uint32_t* to, int count) {
  // E.g. 11 pixels take one full step and one step with three lanes.
  for (int i = 0; i < count; i += 8) {
    OverLanesMasked(from + i, to + i, FirstLanes(count - i));
  }
}

// DrawRunsNarrow with the blend inline: a glyph's dozen runs in one call. Eight target pixels
// that all are the background take the composite's pixels with one compare.
__attribute__((target("avx2"))) void DrawRunsAvx2(std::span<const PixelRuns::Run> runs,
                                                  const std::uint8_t* source,
                                                  std::ptrdiff_t sourceStride, std::uint8_t* target,
                                                  std::ptrdiff_t targetStride,
                                                  std::uint32_t background,
                                                  const std::uint32_t* composite) {
  const __m256i plain = _mm256_set1_epi32(static_cast<int>(background));
  for (const PixelRuns::Run& run : runs) {
    const auto* from = RunStart<const std::uint32_t>(source, sourceStride, run);
    auto* to = RunStart<std::uint32_t>(target, targetStride, run);
    const int count = run.right - run.left;
    if (run.opaque) {
      CopyRun(from, to, count);
    } else {
      for (int i = 0; i < count; i += 8) {
        const __m256i mask = FirstLanes(count - i);
        auto* at = reinterpret_cast<int*>(to + i);
        const __m256i same = _mm256_cmpeq_epi32(_mm256_maskload_epi32(at, mask), plain);
        // testc returns nonzero when every lane set in the mask also matched the background;
        // unmasked lanes do not count.
        if (_mm256_testc_si256(same, mask) != 0) {
          // Decided per block of eight rather than per run, so part of a run can take composite
          // pixels while the rest is blended.
          _mm256_maskstore_epi32(
              at, mask, _mm256_maskload_epi32(reinterpret_cast<const int*>(composite + i), mask));
        } else {
          OverLanesMasked(from + i, to + i, mask);
        }
      }
    }
    composite += count;
  }
}

// A row's bits as a lane mask: one masked store a row, no pixel outside the bits touched.
__attribute__((target("avx2"))) void PlotRowsAvx2(std::uint32_t* topLeft, std::ptrdiff_t stride,
                                                  std::span<const std::uint8_t> rows,
                                                  std::uint32_t pixel) {
  const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const __m256i ink = _mm256_set1_epi32(static_cast<int>(pixel));
  for (const std::uint8_t bits : rows) {
    // Each lane keeps its own bit of the row and the comparison turns it into a full lane mask;
    // e.g. bits 5 set lanes 0 and 2, and at most eight columns fit a byte of bits.
    const __m256i set = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), bit), bit);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(topLeft), set, ink);
    topLeft = RowBelow(topLeft, stride);
  }
}

bool Avx2Wanted() {
  const char* disabled = std::getenv("PIXEL_WRITER_DISABLE");
  // Any value containing "avx2" turns the AVX2 forms off; an unset variable leaves them on.
  return __builtin_cpu_supports("avx2") &&
         (disabled == nullptr || std::string_view(disabled).find("avx2") == std::string_view::npos);
}
#endif

PixelKernels Choose() {
#if defined(PIXEL_KERNELS_AVX2)
  if (Avx2Wanted()) {
    return {.overRun = OverRunAvx2, .drawRuns = DrawRunsAvx2, .plotRows = PlotRowsAvx2};
  }
#endif
  return {.overRun = OverRunNarrow, .drawRuns = DrawRunsNarrow, .plotRows = PlotRowsPlain};
}

}  // namespace

const PixelKernels& PixelKernels::ForThisCpu() {
  // Built once on first use, thread-safely per the language; a later change to the environment has
  // no effect.
  static const PixelKernels kernels = Choose();
  return kernels;
}
