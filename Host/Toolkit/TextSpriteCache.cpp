#include "Host/Toolkit/TextSpriteCache.h"

#include <pango/pangocairo.h>

#include <functional>
#include <utility>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/Sprite.h"
#include "Host/Toolkit/TextLayout.h"

TextSpriteCache::TextSpriteCache() = default;
TextSpriteCache::~TextSpriteCache() = default;

std::size_t TextSpriteCache::KeyHash::operator()(const Key& key) const {
  return std::hash<const void*>()(key.layout) ^ (std::hash<std::uint32_t>()(key.color) << 1);
}

TextSpriteCache::Found TextSpriteCache::Find(const std::shared_ptr<const TextLayout>& layout,
                                             Color color) {
  if (!layout) {
    return {};
  }
  const Key key{layout.get(), (std::uint32_t{color.r} << 24) | (std::uint32_t{color.g} << 16) |
                                  (std::uint32_t{color.b} << 8) | color.a};
  if (const auto found = mIndex.find(key); found != mIndex.end()) {
    mEntries.splice(mEntries.begin(), mEntries, found->second);
    return {found->second->sprite.get(), found->second->offset};
  }
  mEntries.push_front(Make(layout, color, key));
  mIndex.emplace(key, mEntries.begin());
  mPixels += mEntries.front().pixels;
  // The newest entry stays, however large: it is within kMaxSpritePixels.
  while ((mPixels > kMaxPixels || mEntries.size() > kMaxEntries) && mEntries.size() > 1) {
    mPixels -= mEntries.back().pixels;
    mIndex.erase(mEntries.back().key);
    mEntries.pop_back();
  }
  return {mEntries.front().sprite.get(), mEntries.front().offset};
}

void TextSpriteCache::Clear() {
  mIndex.clear();
  mEntries.clear();
  mPixels = 0;
}

TextSpriteCache::Entry TextSpriteCache::Make(const std::shared_ptr<const TextLayout>& layout,
                                             Color color, const Key& key) const {
  Entry entry{key, layout, nullptr, {}, 0};
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout->GetPangoLayout(), &ink, nullptr);
  // A pixel of margin all round: antialiasing may reach past the rounded ink box.
  const std::int64_t width = std::int64_t{ink.width} + 2;
  const std::int64_t height = std::int64_t{ink.height} + 2;
  if (ink.width <= 0 || ink.height <= 0 ||
      width * height > static_cast<std::int64_t>(kMaxSpritePixels)) {
    return entry;
  }
  Image image(Size{static_cast<int>(width), static_cast<int>(height)});
  if (image.IsEmpty()) {
    return entry;
  }
  entry.offset = Point{ink.x - 1, ink.y - 1};
  cairo_t* cr = cairo_create(image.GetNativeSurface());
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
  cairo_move_to(cr, -entry.offset.x, -entry.offset.y);
  pango_cairo_show_layout(cr, layout->GetPangoLayout());
  cairo_destroy(cr);
  image.MarkDirty();
  entry.pixels = static_cast<std::size_t>(width * height);
  entry.sprite = std::make_unique<const Sprite>(std::move(image));
  return entry;
}
