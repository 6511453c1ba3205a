#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/LruCache.h"

class Sprite;
class TextLayout;

// Laid-out lines of text drawn once into sprites, one per layout and colour, the least recently
// used dropped past a budget of pixels: a panel repainted again and again then copies the pixels
// of its labels instead of running them through the text renderer each time. Sprites are drawn
// at one device pixel per logical pixel. Toolkit-internal; UI thread only.
class TextSpriteCache {
 public:
  struct Found {
    const Sprite* sprite = nullptr;  // valid until the next call
    Point offset;                    // of the sprite's top-left from the layout's
  };

  TextSpriteCache();
  ~TextSpriteCache();
  TextSpriteCache(const TextSpriteCache&) = delete;
  TextSpriteCache& operator=(const TextSpriteCache&) = delete;

  // `layout` drawn in `color`; no sprite when the text shows no pixel or is too large to keep.
  Found Find(const std::shared_ptr<const TextLayout>& layout, Color color);
  void Clear();

  std::size_t GetPixelCount() const;
  std::size_t GetCount() const;

  static constexpr std::size_t kMaxSpritePixels = 1 << 16;
  static constexpr std::size_t kMaxPixels = 1 << 21;
  static constexpr std::size_t kMaxEntries = 4096;

 private:
  struct Key {
    const TextLayout* layout;
    std::uint32_t color;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    std::shared_ptr<const TextLayout> layout;  // keeps the key's address from being reused
    std::unique_ptr<const Sprite> sprite;      // null: nothing to draw from a sprite
    Point offset;
  };

  // The entry and its pixel count.
  static std::pair<Entry, std::size_t> Make(const std::shared_ptr<const TextLayout>& layout,
                                            Color color);

  LruCache<Key, Entry, KeyHash> mEntries;
};
