#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/PixelRuns.h"
#include "Host/Toolkit/PixelWriter.h"
#include "Tests/Host/Toolkit/DrawingTestSupport.h"

namespace {

constexpr Size kCanvas{40, 30};
constexpr Color kTranslucent{200, 90, 30, 140};

// The pixels that differ between two images of the same size.
int DifferingPixels(const Image& a, const Image& b) {
  return CountPixels(a, [&](int x, int y, Color c) { return c != b.GetPixel(x, y); });
}

// The polyline the slow way: one DrawLine per segment, in doubles.
void DrawSegmentBySegment(PixelWriter& pixels, const std::vector<Point>& points, Point offset,
                          const Rect& clip, Color color, bool includeEnd) {
  auto at = [offset](Point p) {
    return std::pair{static_cast<double>(p.x) + offset.x, static_cast<double>(p.y) + offset.y};
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto [x0, y0] = at(points[i - 1]);
    const auto [x1, y1] = at(points[i]);
    pixels.DrawLine(x0, y0, x1, y1, clip, color, includeEnd && i + 1 == points.size());
  }
}

// Paints `points` both ways onto equal canvases and counts the pixels that differ.
int PolylineDifference(const std::vector<Point>& points, Point offset, const Rect& clip,
                       Color color, bool includeEnd) {
  Image expected = MakeCanvas(kCanvas, kTestBackground);
  Image actual = MakeCanvas(kCanvas, kTestBackground);
  PixelWriter slow(expected);
  PixelWriter fast(actual);
  DrawSegmentBySegment(slow, points, offset, clip, color, includeEnd);
  fast.DrawPolyline(points, offset, clip, color, includeEnd);
  return DifferingPixels(expected, actual);
}

// One point a column, as a graph samples its curve: flat runs, single-pixel steps and cliffs.
std::vector<Point> SampledCurve(int first, int last, int amplitude) {
  std::vector<Point> points;
  for (int x = first; x <= last; ++x) {
    const double wave = std::sin(x * 0.35) * amplitude + (x % 7 == 0 ? amplitude / 2 : 0);
    points.push_back({x, 15 + static_cast<int>(std::lround(wave))});
  }
  return points;
}

// Short runs and long ones take different stores: both cover exactly their pixels.
TEST(PixelWriterFill, RunsOfEveryWidthCoverExactlyTheirPixelsInsideTheImage) {
  const Rect whole{0, 0, kCanvas.width, kCanvas.height};
  for (int left = -3; left <= 4; ++left) {
    for (int width = 1; width <= kCanvas.width + 6; ++width) {
      Image image = MakeCanvas(kCanvas, kTestBackground);
      const Rect rect{left, 28, left + width, 33};  // past the right and bottom edges too
      PixelWriter(image).FillRect(rect, whole, kTestRed);
      const Rect inside = rect.Intersect(whole);
      ASSERT_EQ(CountPixels(image, [](int, int, Color c) { return c == kTestRed; }),
                inside.Width() * inside.Height())
          << left << " " << width;
      ASSERT_EQ(CountChangedOutside(image, inside, kTestBackground), 0) << left << " " << width;
    }
  }
}

TEST(PixelWriterPolyline, SampledCurvesMatchTheSegmentWalkPixelForPixel) {
  const Rect whole{0, 0, kCanvas.width, kCanvas.height};
  for (const int amplitude : {0, 1, 2, 9, 40}) {
    for (const Color color : {kTestRed, kTranslucent}) {
      for (const bool includeEnd : {false, true}) {
        const std::vector<Point> curve = SampledCurve(-5, 45, amplitude);
        EXPECT_EQ(PolylineDifference(curve, {}, whole, color, includeEnd), 0)
            << "amplitude " << amplitude << ", alpha " << int{color.a};
      }
    }
  }
}

TEST(PixelWriterPolyline, ClippingAtTheClipAndTheImageEdgesMatchesTheSegmentWalk) {
  const std::vector<Point> curve = SampledCurve(0, 39, 20);
  const Rect clips[] = {{5, 4, 31, 22},     {-10, -10, 15, 12}, {20, 18, 60, 50},
                        {-50, -50, 90, 90}, {39, 0, 40, 30},    {0, 29, 40, 30}};
  for (const Rect& clip : clips) {
    for (const Point offset : {Point{0, 0}, Point{-3, 7}, Point{12, -16}}) {
      EXPECT_EQ(PolylineDifference(curve, offset, clip, kTranslucent, true), 0)
          << "clip " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    }
  }
  // Nothing lands outside the clip.
  Image image = MakeCanvas(kCanvas, kTestBackground);
  PixelWriter(image).DrawPolyline(curve, {}, {5, 4, 31, 22}, kTestRed, true);
  EXPECT_GT(CountChangedInside(image, {5, 4, 31, 22}, kTestBackground), 0);
  EXPECT_EQ(CountChangedOutside(image, {5, 4, 31, 22}, kTestBackground), 0);
}

TEST(PixelWriterPolyline, RandomPolylinesInAnyDirectionMatchTheSegmentWalk) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-25, 65);
  std::uniform_int_distribution<int> count(2, 9);
  const Rect clip{2, 3, 37, 28};
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<Point> points(static_cast<std::size_t>(count(random)));
    for (Point& point : points) {
      point = {coordinate(random), coordinate(random)};
    }
    // Repeated points and backward columns as well as the sampler's forward steps.
    if (trial % 5 == 0) {
      points.push_back(points.back());
      points.push_back(points.back() + Point{-1, 1});
    }
    const Color color = trial % 2 == 0 ? kTestRed : kTranslucent;
    ASSERT_EQ(PolylineDifference(points, {}, clip, color, trial % 3 == 0), 0) << "trial " << trial;
  }
}

// An opaque polyline inside its clip is drawn without a test per step, level and upright steps
// filled; one a point of which lies outside is not. Both paint as the segment walk.
TEST(PixelWriterPolyline, OpaquePolylinesInsideTheClipMatchTheSegmentWalk) {
  std::mt19937 random(5);
  const Rect clip{2, 3, 37, 28};
  std::uniform_int_distribution<int> xs(clip.left, clip.right - 1);
  std::uniform_int_distribution<int> ys(clip.top, clip.bottom - 1);
  std::uniform_int_distribution<int> kind(0, 4);
  std::uniform_int_distribution<int> nudge(-1, 1);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<Point> points{{xs(random), ys(random)}};
    for (int i = 0; i < 12; ++i) {
      const Point last = points.back();
      switch (kind(random)) {
        case 0:  // level, either way
          points.push_back({xs(random), last.y});
          break;
        case 1:  // upright, either way
          points.push_back({last.x, ys(random)});
          break;
        case 2:  // a column on, a pixel up or down at most
          points.push_back({std::min(last.x + 1, clip.right - 1), last.y + nudge(random)});
          points.back().y = std::clamp(points.back().y, clip.top, clip.bottom - 1);
          break;
        case 3:  // the same point again
          points.push_back(last);
          break;
        default:  // anywhere
          points.push_back({xs(random), ys(random)});
      }
    }
    // Moved a pixel, some points may leave the clip.
    for (const Point offset : {Point{0, 0}, Point{-1, 1}, Point{1, -1}}) {
      ASSERT_EQ(PolylineDifference(points, offset, clip, kTestRed, trial % 3 == 0), 0)
          << "trial " << trial << " offset " << offset.x << "," << offset.y;
    }
  }
}

// An opaque line well inside its clip is walked without a bounds test per pixel (a level line
// on a pixel row is filled); a clip that ends right at the line's last row or column forces
// the tested walk. Both must paint the same pixels inside that tight clip.
TEST(PixelWriterPolyline, LinesWellInsideTheClipMatchTheWalkThatTestsEveryPixel) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(3, 36);
  const Rect whole{0, 0, kCanvas.width, kCanvas.height};
  for (int trial = 0; trial < 400; ++trial) {
    Point from{coordinate(random), coordinate(random) % 26 + 2};
    Point to{coordinate(random), coordinate(random) % 26 + 2};
    if (trial % 4 == 0) {
      to.y = from.y;  // level
    } else if (trial % 4 == 1) {
      to.x = from.x;  // upright
    }
    const std::vector<Point> line{from, to};
    const Rect tight{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                     std::max(from.y, to.y) + 1};
    Image free = MakeCanvas(kCanvas, kTestBackground);
    Image tested = MakeCanvas(kCanvas, kTestBackground);
    PixelWriter(free).DrawPolyline(line, {}, whole, kTestRed, trial % 3 == 0);
    PixelWriter(tested).DrawPolyline(line, {}, tight, kTestRed, trial % 3 == 0);
    const int differing = CountPixels(tested, [&](int x, int y, Color c) {
      return tight.Contains(Point{x, y}) && c != free.GetPixel(x, y);
    });
    ASSERT_EQ(differing, 0) << "trial " << trial << ": " << from.x << "," << from.y << " to "
                            << to.x << "," << to.y;
    // The free walk stays on the line: nothing beyond a pixel of its box.
    EXPECT_EQ(CountChangedOutside(free, tight.Inset(-1, -1), kTestBackground), 0) << trial;
  }
}

TEST(PixelWriterPolyline, FarPointsAndOffsetsBeyondIntRangeMatchTheSegmentWalk) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const Rect whole{0, 0, kCanvas.width, kCanvas.height};
  const std::vector<Point> acrossTheCanvas{{-(1 << 29), 10}, {1 << 29, 20}};
  const std::vector<Point> nearTheLimits{{kMax - 2, 5}, {kMax, 6}, {kMin, 8}, {kMin + 1, 9}};
  for (const Point offset : {Point{0, 0}, Point{kMax, 0}, Point{kMin, kMax}, Point{10, -3}}) {
    EXPECT_EQ(PolylineDifference(acrossTheCanvas, offset, whole, kTestRed, true), 0);
    EXPECT_EQ(PolylineDifference(nearTheLimits, offset, whole, kTestRed, true), 0);
  }
  // The long shallow line does reach the canvas.
  Image image = MakeCanvas(kCanvas, kTestBackground);
  PixelWriter(image).DrawPolyline(acrossTheCanvas, {}, whole, kTestRed, true);
  EXPECT_GT(CountChangedInside(image, whole, kTestBackground), 0);
}

TEST(PixelWriterPolyline, SharedCornersOfATranslucentLineBlendOnce) {
  Image image = MakeCanvas(kCanvas, kTestBackground);
  PixelWriter(image).DrawPolyline(std::vector<Point>{{2, 5}, {3, 5}, {4, 5}, {5, 5}}, {},
                                  {0, 0, kCanvas.width, kCanvas.height}, kTranslucent, true);
  // Every pixel of the flat run took one coat: all four alike.
  const Color coat = image.GetPixel(2, 5);
  EXPECT_NE(coat, kTestBackground);
  for (int x = 3; x <= 5; ++x) {
    EXPECT_EQ(image.GetPixel(x, 5), coat) << x;
  }
  EXPECT_EQ(image.GetPixel(6, 5), kTestBackground);
}

TEST(PixelWriterPolyline, NothingForTooFewPointsOrAnEmptyImage) {
  Image image = MakeCanvas(kCanvas, kTestBackground);
  PixelWriter(image).DrawPolyline(std::vector<Point>{{3, 3}}, {}, {0, 0, 40, 30}, kTestRed, true);
  EXPECT_EQ(CountChangedInside(image, {0, 0, 40, 30}, kTestBackground), 0);
  Image empty;
  PixelWriter(empty).DrawPolyline(std::vector<Point>{{0, 0}, {5, 5}}, {}, {0, 0, 40, 30}, kTestRed,
                                  true);
}

// A sprite of transparent, opaque and translucent pixels in random rows, with a fully
// transparent row, a fully opaque one and one of a long opaque stretch between translucent
// edges among them (long opaque stretches are copied, the rest blended).
Image MakeSprite(std::mt19937& random) {
  constexpr Size kSprite{21, 9};
  Image sprite(kSprite);
  std::uint8_t* data = sprite.GetData();
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<int> partial(1, 254);
  for (int y = 0; y < kSprite.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * sprite.GetStride());
    for (int x = 0; x < kSprite.width; ++x) {
      const bool stretch = y == 4 && x >= 2 && x < 19;
      const int which = y == 0 ? 0 : y == 8 || stretch ? 1 : kind(random);
      const unsigned alpha = which == 0 ? 0 : which == 1 ? 255 : partial(random);
      // Premultiplied: no channel above the alpha.
      row[x] = (alpha << 24) | ((alpha * 3 / 4) << 16) | ((alpha / 2) << 8) | (alpha / 5);
    }
  }
  sprite.MarkDirty();
  return sprite;
}

// A canvas of one of `plains` with random opaque specks, one pixel in `speckEvery` (none for
// 0): a blend that mixes up its target pixels shows, and so does a plain background taken for
// another or a speck taken for the plain background.
Image MakeSpeckledCanvas(std::mt19937& random, std::span<const std::uint32_t> plains,
                         int speckEvery) {
  Image canvas(kCanvas);
  std::uniform_int_distribution<std::uint32_t> channels(0, 0xFFFFFF);
  std::uniform_int_distribution<std::size_t> plain(0, plains.size() - 1);
  const std::uint32_t background = plains[plain(random)];
  std::uniform_int_distribution<int> speck(0, std::max(speckEvery - 1, 0));
  for (int y = 0; y < kCanvas.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(canvas.GetData() + y * canvas.GetStride());
    for (int x = 0; x < kCanvas.width; ++x) {
      row[x] = speckEvery > 0 && speck(random) == 0 ? 0xFF000000u | channels(random) : background;
    }
  }
  canvas.MarkDirty();
  return canvas;
}

// A canvas of random opaque pixels.
Image MakeNoisyCanvas(std::mt19937& random) {
  constexpr std::uint32_t kBlack = 0xFF000000u;
  return MakeSpeckledCanvas(random, std::span(&kBlack, 1), 1);
}

// The runs skip transparent pixels and copy opaque ones; everything else must stay as the pixel
// walk draws it, wherever the clip and the image edges cut the sprite.
TEST(PixelWriterImage, DrawingThroughRunsMatchesThePixelWalk) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 20; ++trial) {
    const Image sprite = MakeSprite(random);
    const PixelRuns runs(sprite);
    for (const Point at : {Point{3, 4}, Point{-5, -2}, Point{33, 25}, Point{0, 0}}) {
      for (const Rect clip : {Rect{0, 0, 40, 30}, Rect{5, 6, 9, 11}, Rect{-4, 1, 38, 3}}) {
        for (const unsigned alpha : {256u, 128u}) {
          Image expected = MakeNoisyCanvas(random);
          Image actual = expected.Clone();
          PixelWriter(expected).DrawImage(sprite, at, clip, alpha);
          PixelWriter(actual).DrawImage(sprite, at, clip, alpha, &runs);
          ASSERT_EQ(DifferingPixels(expected, actual), 0)
              << trial << " at " << at.x << "," << at.y << " alpha " << alpha;
        }
      }
    }
  }
}

// A sprite drawn whole over a plain background copies its pixels composited over that
// background, kept for the last two backgrounds; where the target is not that background it
// blends. Backgrounds in turn (more than are kept), with and without specks under the sprite.
TEST(PixelWriterImage, DrawingOverAPlainBackgroundMatchesThePixelWalk) {
  std::mt19937 random(9);
  const std::uint32_t plains[] = {0xFF262626u, 0xFF8A83C9u, 0xFF1E1E1Eu, 0x80402010u};
  for (int trial = 0; trial < 10; ++trial) {
    const Image sprite = MakeSprite(random);
    const PixelRuns runs(sprite);
    for (int draw = 0; draw < 24; ++draw) {
      Image expected = MakeSpeckledCanvas(random, plains, draw % 3 == 0 ? 0 : 7 * (draw % 3));
      Image actual = expected.Clone();
      const Point at{draw % 5, draw % 4};
      PixelWriter(expected).DrawImage(sprite, at, {0, 0, 40, 30}, 256);
      PixelWriter(actual).DrawImage(sprite, at, {0, 0, 40, 30}, 256, &runs);
      ASSERT_EQ(DifferingPixels(expected, actual), 0) << trial << " draw " << draw;
    }
  }
}

TEST(PixelWriterImage, RunsCopyLongOpaqueStretchesAndBlendTheRest) {
  Image sprite(Size{40, 3});
  auto* row = reinterpret_cast<std::uint32_t*>(sprite.GetData());
  constexpr std::uint32_t kOpaque = 0xFF102030u;
  constexpr std::uint32_t kHalf = 0x80101010u;
  // Row 0: a glyph's edge (opaque x2, translucent, a one-pixel gap, opaque), a gap of five,
  // twenty opaque pixels, two translucent ones.
  row[2] = row[3] = kOpaque;
  row[4] = kHalf;
  row[6] = kOpaque;
  std::fill(row + 12, row + 32, kOpaque);
  row[32] = row[33] = kHalf;
  sprite.MarkDirty();
  const PixelRuns runs(sprite);
  const auto first = runs.Row(0);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].left, 2);
  EXPECT_EQ(first[0].right, 7);
  EXPECT_FALSE(first[0].opaque);
  EXPECT_EQ(first[1].left, 12);
  EXPECT_EQ(first[1].right, 32);
  EXPECT_TRUE(first[1].opaque);
  EXPECT_EQ(first[2].left, 32);
  EXPECT_EQ(first[2].right, 34);
  EXPECT_FALSE(first[2].opaque);
  EXPECT_TRUE(runs.Row(1).empty());  // a new image is transparent
  EXPECT_TRUE(runs.Row(3).empty());
  EXPECT_TRUE(runs.Row(-1).empty());
  EXPECT_TRUE(PixelRuns(Image()).Row(0).empty());
}

}  // namespace
