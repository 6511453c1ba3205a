#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/Sprite.h"
#include "Host/Toolkit/TextLayout.h"
#include "Host/Toolkit/TextSpriteCache.h"
#include "Tests/Host/Toolkit/DrawingTestSupport.h"

namespace {

constexpr Size kCanvas{160, 40};
constexpr Color kTranslucentText{250, 240, 120, 150};

// The text as the back end draws it, clipped to `clip`.
Image DrawnByTheBackEnd(std::string_view text, Point at, const Rect& clip, Color color) {
  Image image = MakeCanvas(kCanvas, kTestBackground);
  cairo_t* cr = cairo_create(image.GetNativeSurface());
  cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
  cairo_clip(cr);
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
  cairo_move_to(cr, at.x, at.y);
  pango_cairo_show_layout(cr, Font(kFont_Normal).GetLayout(text)->GetPangoLayout());
  cairo_destroy(cr);
  image.MarkDirty();
  return image;
}

Image DrawnByTheDC(std::string_view text, Point at, const Rect& clip, Color color) {
  Image image = MakeCanvas(kCanvas, kTestBackground);
  DC dc(image);
  const DC::ScopedClip clipped(dc, clip);
  dc.DrawTextAt(text, at, Font(kFont_Normal), color);
  return image;
}

int FarPixels(const Image& a, const Image& b) {
  return CountPixels(a, [&](int x, int y, Color c) { return !NearColor(c, b.GetPixel(x, y), 1); });
}

class TextSpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Font::ClearLayoutCache(); }
  void TearDown() override { Font::ClearLayoutCache(); }
};

// The sprite is the text drawn once on transparent pixels; blended in, it must look as the
// back end's drawing of the same layout (to the rounding of one blend), wherever it is cut.
TEST_F(TextSpriteCacheTest, TextFromItsSpriteLooksAsTheBackEndDrawsIt) {
  const Rect whole{0, 0, kCanvas.width, kCanvas.height};
  for (const Color color : {kTestRed, kTranslucentText}) {
    for (const Rect clip : {whole, Rect{20, 0, 47, 40}, Rect{0, 12, 160, 17}}) {
      for (const Point at : {Point{4, 6}, Point{-9, 30}, Point{140, 2}}) {
        const std::string text = "Opacity 100.0 % Äg";
        const Image expected = DrawnByTheBackEnd(text, at, clip, color);
        const Image actual = DrawnByTheDC(text, at, clip, color);
        EXPECT_EQ(FarPixels(expected, actual), 0) << clip.top << " " << at.x;
        EXPECT_EQ(CountChangedOutside(actual, clip, kTestBackground), 0);
      }
    }
    const Image drawn = DrawnByTheDC("Opacity", {4, 6}, whole, color);
    EXPECT_GT(CountChangedInside(drawn, whole, kTestBackground), 40) << "the text shows";
  }
  EXPECT_GT(Font::GetSpriteCache().GetCount(), 0u);
}

TEST_F(TextSpriteCacheTest, OneSpritePerLayoutAndColour) {
  TextSpriteCache& cache = Font::GetSpriteCache();
  const auto layout = Font(kFont_Normal).GetLayout("Position");
  const TextSpriteCache::Found red = cache.Find(layout, kTestRed);
  ASSERT_NE(red.sprite, nullptr);
  EXPECT_EQ(cache.Find(layout, kTestRed).sprite, red.sprite);
  EXPECT_NE(cache.Find(layout, kTestGreen).sprite, red.sprite);
  EXPECT_EQ(cache.GetCount(), 2u);
  // The ink box with its margin, placed where the layout's ink is.
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout->GetPangoLayout(), &ink, nullptr);
  EXPECT_EQ(red.offset, (Point{ink.x - 1, ink.y - 1}));
  EXPECT_EQ(red.sprite->GetImage().GetPixelSize(), (Size{ink.width + 2, ink.height + 2}));
  // Blank text has nothing to keep.
  EXPECT_EQ(cache.Find(Font(kFont_Normal).GetLayout("   "), kTestRed).sprite, nullptr);
}

// A long run of distinct labels (a list scrolled end to end) keeps to the budget, and text too
// large for a sprite is still drawn, by the back end.
TEST_F(TextSpriteCacheTest, TheCacheKeepsToItsBudgetAndLargeTextIsStillDrawn) {
  TextSpriteCache& cache = Font::GetSpriteCache();
  for (int i = 0; i < 6000; ++i) {
    cache.Find(Font(kFont_Normal).GetLayout("Parameter " + std::to_string(i)), kTestRed);
    ASSERT_LE(cache.GetPixelCount(), TextSpriteCache::kMaxPixels);
    ASSERT_LE(cache.GetCount(), TextSpriteCache::kMaxEntries);
  }
  const std::string wide(3000, 'W');
  const auto layout = Font(kFont_Title).GetLayout(wide);
  EXPECT_EQ(cache.Find(layout, kTestRed).sprite, nullptr);
  const Image drawn = DrawnByTheDC(wide, {0, 0}, {0, 0, kCanvas.width, kCanvas.height}, kTestRed);
  EXPECT_GT(CountChangedInside(drawn, {0, 0, kCanvas.width, kCanvas.height}, kTestBackground), 100);
}

}  // namespace
