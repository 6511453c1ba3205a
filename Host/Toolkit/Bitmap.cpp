/*
 * Gives out shared, immutable bitmaps. GetBitmap creates each decal's bitmap lazily in a
 * process-wide array, and FromImage wraps a fixed image. GetSprite returns either the fixed
 * picture or a per-scale cache of decal renders drawn with cairo. That cache is emptied whenever
 * ColorManager's generation changes, so a theme or colour-set change redraws the glyphs.
 */
#include "Host/Toolkit/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DecalPainter.h"

namespace {

// Counts actual glyph draws; GlyphRenderCount exposes it.
std::size_t gGlyphRenders = 0;

int ScalePercent(double scale) {
  // Scale 1 too: every glyph draw asks.
  if (!std::isfinite(scale) || scale <= 0.0 || scale == 1.0)
    return 100;
  // Scales are rounded to whole percent so that nearby scales share one render. Examples: 1.5
  // gives 150, 100 is clamped to 16 and gives 1600, 0.1 is clamped to 0.25 and gives 25.
  return static_cast<int>(std::lround(std::clamp(scale, 0.25, 16.0) * 100));
}

}  // namespace

Bitmap::Bitmap(std::optional<Decal> decal, Size size, Image image)
    : mDecal(decal), mSize(size), mFixed(std::move(image)) {}

Bitmap::~Bitmap() = default;

std::shared_ptr<const Bitmap> Bitmap::GetBitmap(Decal decal) {
  // One slot per decal, filled on first request and then kept for the life of the process.
  static std::array<std::shared_ptr<const Bitmap>, kDecalCount> bitmaps;
  if (!HOST_VERIFY(decal >= 0 && decal < kDecalCount, "Unknown decal")) {
    // Built once and returned for every out-of-range decal.
    static const std::shared_ptr<const Bitmap> placeholder = [] {
      Image image(Size{16, 16});
      image.Clear(ColorManager::kFallbackColor);
      return std::shared_ptr<const Bitmap>(new Bitmap(std::nullopt, {16, 16}, std::move(image)));
    }();
    return placeholder;
  }
  auto& bitmap = bitmaps[decal];
  if (!bitmap)
    bitmap.reset(new Bitmap(decal, GetDecalSize(decal), Image()));
  return bitmap;
}

std::shared_ptr<const Bitmap> Bitmap::FromImage(Image image) {
  const Size size = image.GetLogicalSize();
  return std::shared_ptr<const Bitmap>(new Bitmap(std::nullopt, size, std::move(image)));
}

const Sprite& Bitmap::GetSprite(double scale) const {
  if (!mDecal)
    return mFixed;
  const std::uint64_t generation = ColorManager::GetGeneration();
  // The stored generation starts at 0 and ColorManager's starts at 1, so the first call always
  // takes this branch.
  if (generation != mRenderedGeneration) {
    mRendered.clear();
    mRenderedGeneration = generation;
  }
  const Key key{ScalePercent(scale)};
  auto found = mRendered.find(key);
  if (found != mRendered.end())
    return found->second;
  // The glyph is drawn at the quantised scale, not the requested one, so the cached render matches
  // its key.
  const double exactScale = key.scalePercent / 100.0;
  Image image(mSize, exactScale);
  // An empty image is cached as it is, without a draw.
  if (!image.IsEmpty()) {
    ++gGlyphRenders;
    cairo_t* cr = cairo_create(image.GetNativeSurface());
    cairo_scale(cr, exactScale, exactScale);
    PaintDecal(cr, *mDecal);
    cairo_destroy(cr);
    image.MarkDirty();
  }
  return mRendered.try_emplace(key, std::move(image)).first->second;
}

std::size_t Bitmap::GlyphRenderCount() {
  return gGlyphRenders;
}
