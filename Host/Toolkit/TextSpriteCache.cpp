/*
 * Caches rendered text layouts as sprites in an LRU cache, keyed by layout address and packed
 * colour and weighted by pixel count. On a miss, Find calls Make, which measures the ink box,
 * renders the layout with Cairo into a padded image and wraps it in a Sprite. Layouts with no ink,
 * or too large, are cached too, with no sprite and zero weight, so they are not measured again.
 */
#include "Host/Toolkit/TextSpriteCache.h"

#include <pango/pangocairo.h>

#include <functional>
#include <utility>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/Sprite.h"
#include "Host/Toolkit/TextLayout.h"

TextSpriteCache::TextSpriteCache() : mEntries(kMaxEntries, kMaxPixels) {}
TextSpriteCache::~TextSpriteCache() = default;

std::size_t TextSpriteCache::KeyHash::operator()(const Key& key) const {
  return std::hash<const void*>()(key.layout) ^ (std::hash<std::uint32_t>()(key.color) << 1);
}

TextSpriteCache::Found TextSpriteCache::Find(const std::shared_ptr<const TextLayout>& layout,
                                             Color color) {
  if (!layout) {
    return {};
  }
  // Colour packed as RGBA bytes: opaque red (255, 0, 0, 255) gives 0xFF0000FF.
  const Key key{layout.get(), (std::uint32_t{color.r} << 24) | (std::uint32_t{color.g} << 16) |
                                  (std::uint32_t{color.b} << 8) | color.a};
  const Entry* entry = mEntries.Find(key);
  if (entry == nullptr) {
    auto [made, pixels] = Make(layout, color);
    entry = &mEntries.Insert(key, std::move(made), pixels);
  }
  return {entry->sprite.get(), entry->offset};
}

void TextSpriteCache::Clear() {
  mEntries.Clear();
}

std::size_t TextSpriteCache::GetPixelCount() const {
  return mEntries.GetWeight();
}

std::size_t TextSpriteCache::GetCount() const {
  return mEntries.GetCount();
}

std::pair<TextSpriteCache::Entry, std::size_t> TextSpriteCache::Make(
    const std::shared_ptr<const TextLayout>& layout, Color color) {
  Entry entry{layout, nullptr, {}};
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout->GetPangoLayout(), &ink, nullptr);
  // A pixel of margin all round: antialiasing may reach past the rounded ink box.
  const std::int64_t width = std::int64_t{ink.width} + 2;
  const std::int64_t height = std::int64_t{ink.height} + 2;
  // 64-bit sizes keep width times height from overflowing before it is checked against
  // kMaxSpritePixels.
  if (ink.width <= 0 || ink.height <= 0 ||
      width * height > static_cast<std::int64_t>(kMaxSpritePixels)) {
    return {std::move(entry), 0};
  }
  Image image(Size{static_cast<int>(width), static_cast<int>(height)});
  if (image.IsEmpty()) {
    return {std::move(entry), 0};
  }
  // Ink 10 by 4 at (3, -12) gives a 12 by 6 image with offset (2, -13); drawing from (-2, 13) puts
  // the ink at (1, 1).
  entry.offset = Point{ink.x - 1, ink.y - 1};
  cairo_t* cr = cairo_create(image.GetNativeSurface());
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
  cairo_move_to(cr, -entry.offset.x, -entry.offset.y);
  pango_cairo_show_layout(cr, layout->GetPangoLayout());
  cairo_destroy(cr);
  image.MarkDirty();
  entry.sprite = std::make_unique<const Sprite>(std::move(image));
  return {std::move(entry), static_cast<std::size_t>(width * height)};
}
