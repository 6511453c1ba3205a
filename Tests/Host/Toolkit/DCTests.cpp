/*
 * Checks DC, the drawing context over an Image, on fills, frames, lines, polylines, circles,
 * polygons, text, bitmaps and copies, pixel by pixel against a canvas of one background colour.
 * Rects are left, top, right, bottom with right and bottom excluded, so {3, 4, 8, 10} covers 5 x 6
 * pixels. Clips nest by intersection and pop in order, an origin offsets later drawing, and a
 * canvas made at scale 2 takes logical coordinates and draws them at twice the pixels. Several
 * tests use coordinates near kFar to check that drawing far off the canvas neither overflows nor
 * paints stray pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Toolkit/Bitmap.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/Image.h"
#include "Tests/Host/Toolkit/DrawingTestSupport.h"

namespace {

// 2^30: the sum of two of these exceeds the largest 32-bit int, which is what the far-coordinate
// tests exercise.
constexpr int kFar = 1 << 30;

TEST(DCFill, OpaqueRectPaintsExactlyItsPixels) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.FillRect({3, 4, 8, 10}, kTestRed);
  EXPECT_EQ(image.GetPixel(3, 4), kTestRed);
  EXPECT_EQ(image.GetPixel(7, 9), kTestRed);
  // Right and bottom are excluded: x 8 and y 10 lie outside.
  EXPECT_EQ(image.GetPixel(8, 9), kTestBackground);
  EXPECT_EQ(image.GetPixel(7, 10), kTestBackground);
  EXPECT_EQ(CountChangedInside(image, {3, 4, 8, 10}, kTestBackground), 5 * 6);
  EXPECT_EQ(CountChangedOutside(image, {3, 4, 8, 10}, kTestBackground), 0);
}

// Translucent, so that a pixel filled twice shows: every pixel of the rect outside the holes
// is blended once, and nothing else, however the holes overlap, nest or stick out.
TEST(DCFill, FillExceptHolesBlendsEachPixelOutsideThemOnce) {
  // A fixed seed, so a failing trial number repeats the same holes.
  std::mt19937 random(3);
  // The range runs past both sides of the 20 x 20 canvas and of rect, so holes stick out.
  std::uniform_int_distribution<int> coordinate(-4, 24);
  const Rect rect{2, 3, 18, 17};
  // The reference colour comes from one blend through DC itself, so the comparison can be exact
  // rather than within a tolerance.
  const Color once = [] {
    Image probe = MakeCanvas({1, 1}, kTestBackground);
    DC(probe).FillRect({0, 0, 1, 1}, Color(200, 40, 40, 100));
    return probe.GetPixel(0, 0);
  }();
  for (int trial = 0; trial < 200; ++trial) {
    // Between 0 and 4 holes, cycling with the trial.
    std::vector<Rect> holes(static_cast<std::size_t>(trial % 5));
    for (Rect& hole : holes) {
      const int x0 = coordinate(random);
      const int y0 = coordinate(random);
      // % keeps the sign of a negative left operand, so the right edge ranges from x0 - 4 to x0 +
      // 8; a draw of -4 puts the right edge left of the left edge.
      hole = Rect{std::min(x0, x0 + 6), y0, x0 + coordinate(random) % 9, y0 + 5};
    }
    Image image = MakeCanvas({20, 20}, kTestBackground);
    DC(image).FillRectExcept(rect, holes, Color(200, 40, 40, 100));
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inHole = std::any_of(holes.begin(), holes.end(), [&](const Rect& hole) {
          return hole.Contains(Point{x, y});
        });
        // The expected picture comes from Contains alone, not from however FillRectExcept splits
        // the rect.
        const bool filled = rect.Contains(Point{x, y}) && !inHole;
        ASSERT_EQ(image.GetPixel(x, y), filled ? once : kTestBackground)
            << "trial " << trial << " at " << x << "," << y;
      }
    }
  }
}

TEST(DCFill, AlphaBlendsOverTheBackground) {
  Image image = MakeCanvas({4, 4}, Color(255, 255, 255));
  DC dc(image);
  // Alpha 128 over white: 255 x (1 - 128/255) is 127.
  dc.FillRect({0, 0, 4, 4}, Color(0, 0, 0, 128));
  const Color c = image.GetPixel(1, 1);
  EXPECT_TRUE(NearColor(c, Color(127, 127, 127), 1)) << c.ToHex();
  dc.FillRect({0, 0, 2, 4}, Color(255, 0, 0, 0));  // fully transparent: no change
  EXPECT_EQ(image.GetPixel(0, 0), c);
}

TEST(DCFill, ClearRectReplacesAlpha) {
  Image image = MakeCanvas({4, 4}, kTestRed);
  DC dc(image);
  dc.ClearRect({0, 0, 2, 2});
  EXPECT_EQ(image.GetPixel(0, 0).a, 0);
  EXPECT_EQ(image.GetPixel(3, 3), kTestRed);
}

TEST(DCFill, FrameRectDrawsOnlyTheBorder) {
  Image image = MakeCanvas({10, 10}, kTestBackground);
  DC dc(image);
  dc.FrameRect({1, 1, 9, 9}, kTestRed);
  EXPECT_EQ(image.GetPixel(1, 1), kTestRed);
  EXPECT_EQ(image.GetPixel(8, 8), kTestRed);
  EXPECT_EQ(image.GetPixel(4, 4), kTestBackground);
  // The frame of an 8 x 8 rect has four sides of 8 with 4 shared corners: 32 - 4 = 28 pixels.
  EXPECT_EQ(CountChangedInside(image, {0, 0, 10, 10}, kTestBackground), 8 * 4 - 4);
}

TEST(DCFill, TranslucentFramesOfThinRectsBlendEachPixelOnce) {
  Image image = MakeCanvas({10, 10}, Color(255, 255, 255));
  DC dc(image);
  dc.FrameRect({1, 1, 9, 2}, Color(0, 0, 0, 128), 2);  // one pixel high: top and bottom coincide
  dc.FrameRect({1, 4, 2, 9}, Color(0, 0, 0, 128), 2);  // one pixel wide
  // About 127 means the black was blended once; a second blend would darken the pixel to about 63.
  EXPECT_TRUE(NearColor(image.GetPixel(4, 1), Color(127, 127, 127), 1));
  EXPECT_TRUE(NearColor(image.GetPixel(1, 6), Color(127, 127, 127), 1));
}

TEST(DCLine, HorizontalAndVerticalLinesEndBeforeTheirEndPoint) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.DrawLine({2, 5}, {12, 5}, kTestRed);
  // From x 2 up to but not including x 12: 10 pixels.
  EXPECT_EQ(CountChangedInside(image, {2, 5, 12, 6}, kTestBackground), 10);
  EXPECT_EQ(CountChangedOutside(image, {2, 5, 12, 6}, kTestBackground), 0);

  Image vertical = MakeCanvas({20, 20}, kTestBackground);
  DC vdc(vertical);
  vdc.DrawLine({7, 15}, {7, 3}, kTestRed);  // drawn upwards: 15 down to 4
  // The start point is drawn and the end point is not, whatever the direction: 12 pixels.
  EXPECT_EQ(CountChangedInside(vertical, {7, 4, 8, 16}, kTestBackground), 12);
  EXPECT_EQ(CountChangedOutside(vertical, {7, 4, 8, 16}, kTestBackground), 0);
}

TEST(DCLine, WideLinesAreCentredOnTheirRow) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.DrawLine({0, 10}, {20, 10}, kTestRed, 3);
  // Width 3 around row 10 covers rows 9, 10 and 11: 3 x 20 = 60 pixels.
  EXPECT_EQ(CountChangedInside(image, {0, 9, 20, 12}, kTestBackground), 60);
  EXPECT_EQ(CountChangedOutside(image, {0, 9, 20, 12}, kTestBackground), 0);
}

TEST(DCLine, DiagonalLineFollowsTheDiagonal) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.DrawLine({0, 0}, {19, 19}, kTestRed);
  for (int i = 2; i < 17; ++i) {
    // A tolerance of 20 accepts partly covered diagonal pixels, while pixels three rows below must
    // stay untouched.
    EXPECT_FALSE(NearColor(image.GetPixel(i, i), kTestBackground, 20)) << i;
    EXPECT_EQ(image.GetPixel(i, i + 3), kTestBackground) << i;
  }
}

TEST(DCLine, PolylineConnectsItsPoints) {
  Image image = MakeCanvas({30, 30}, kTestBackground);
  DC dc(image);
  const std::array<Point, 3> points = {Point{2, 2}, Point{20, 2}, Point{20, 25}};
  dc.Polyline(points, kTestGreen, 1.0);
  EXPECT_TRUE(NearColor(image.GetPixel(10, 2), kTestGreen, 2));
  EXPECT_TRUE(NearColor(image.GetPixel(20, 15), kTestGreen, 2));
  EXPECT_EQ(image.GetPixel(10, 15), kTestBackground);
  Image single = MakeCanvas({30, 30}, kTestBackground);
  DC singleDC(single);
  singleDC.Polyline(std::span<const Point>(points.data(), 1), kTestRed);  // one point: nothing
  // A single point draws nothing at all.
  EXPECT_EQ(CountChangedInside(single, {0, 0, 30, 30}, kTestBackground), 0);
}

TEST(DCLine, ShallowLineSplitsItsCoverageBetweenTheTwoRowsItPassesBetween) {
  Image image = MakeCanvas({20, 20}, Color(255, 255, 255));
  DC dc(image);
  dc.DrawLine({0, 0}, {10, 5}, Color(0, 0, 0));
  // At x = 2 the line is exactly on row 1; at x = 1 it is half-way between rows 0 and 1.
  EXPECT_EQ(image.GetPixel(2, 1), Color(0, 0, 0));
  EXPECT_EQ(image.GetPixel(2, 0), Color(255, 255, 255));
  // Half coverage of black over white gives about 127 in each of the two rows.
  EXPECT_TRUE(NearColor(image.GetPixel(1, 0), Color(127, 127, 127), 2));
  EXPECT_TRUE(NearColor(image.GetPixel(1, 1), Color(127, 127, 127), 2));
  EXPECT_EQ(image.GetPixel(10, 5), Color(255, 255, 255));  // the end point is left out
}

TEST(DCLine, TranslucentPolylineBlendsEachSharedCornerOnce) {
  Image image = MakeCanvas({30, 30}, Color(255, 255, 255));
  DC dc(image);
  const std::array<Point, 4> points = {Point{2, 5}, Point{10, 5}, Point{20, 5}, Point{20, 15}};
  dc.Polyline(points, Color(0, 0, 0, 128));
  const Color once = image.GetPixel(5, 5);
  EXPECT_TRUE(NearColor(once, Color(127, 127, 127), 1)) << once.ToHex();
  // The shared corner 10,5 ends one segment and starts the next, yet it is blended only once.
  EXPECT_EQ(image.GetPixel(10, 5), once);
  EXPECT_EQ(image.GetPixel(20, 5), once);
  EXPECT_EQ(image.GetPixel(20, 15), once);  // the last point belongs to the line
}

TEST(DCLine, LinesAndFillsStayInsideTheClip) {
  Image image = MakeCanvas({30, 30}, kTestBackground);
  DC dc(image);
  dc.PushClip({5, 5, 15, 15});
  dc.FillRect({0, 0, 30, 30}, Color(0, 0, 255, 100));
  const std::array<Point, 3> points = {Point{0, 0}, Point{29, 17}, Point{0, 29}};
  dc.Polyline(points, kTestRed);
  dc.DrawLine({29, 0}, {0, 29}, kTestGreen);
  dc.PopClip();
  EXPECT_EQ(CountChangedOutside(image, {5, 5, 15, 15}, kTestBackground), 0);
  // The clip is 10 x 10 and the translucent fill reaches all of it, giving 100 changed pixels; the
  // lines add none outside.
  EXPECT_EQ(CountChangedInside(image, {5, 5, 15, 15}, kTestBackground), 100);
}

TEST(DCShapes, CircleFillCoversItsDiscOnly) {
  Image image = MakeCanvas({40, 40}, kTestBackground);
  DC dc(image);
  dc.DrawCircleFill({20, 20}, 6, kTestRed);
  EXPECT_EQ(image.GetPixel(20, 20), kTestRed);
  // x 24 is 4 from the centre, inside radius 6, while x 28 is 8 away.
  EXPECT_EQ(image.GetPixel(24, 20), kTestRed);
  EXPECT_EQ(image.GetPixel(28, 20), kTestBackground);
  EXPECT_EQ(image.GetPixel(25, 25), kTestBackground);  // outside the disc, inside its box
  // Symmetric around the centre pixel.
  EXPECT_EQ(image.GetPixel(14, 20), image.GetPixel(26, 20));
  // A radius of 0 draws nothing.
  dc.DrawCircleFill({5, 5}, 0, kTestGreen);
  EXPECT_EQ(image.GetPixel(5, 5), kTestBackground);
}

TEST(DCShapes, PolygonFillsItsInside) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  const std::array<Point, 3> triangle = {Point{0, 0}, Point{20, 0}, Point{0, 20}};
  dc.FillPolygon(triangle, kTestRed);
  EXPECT_EQ(image.GetPixel(3, 3), kTestRed);
  // The hypotenuse runs along x + y = 20: 3,3 (sum 6) is inside and 16,16 (sum 32) is outside.
  EXPECT_EQ(image.GetPixel(16, 16), kTestBackground);
}

TEST(DCClip, PixelsOutsideTheClipStayUntouched) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.PushClip({5, 5, 10, 12});
  EXPECT_EQ(dc.GetClipBox(), (Rect{5, 5, 10, 12}));
  dc.FillRect({0, 0, 20, 20}, kTestRed);
  dc.DrawLine({0, 6}, {20, 6}, kTestGreen);
  dc.DrawCircleFill({10, 10}, 9, kTestGreen);
  dc.DrawText("Clipped text", {0, 0, 20, 20}, Font(), kTestGreen);
  EXPECT_EQ(CountChangedOutside(image, {5, 5, 10, 12}, kTestBackground), 0);
  // The fill alone covers every pixel of the 5 x 7 clip, which is 35 pixels.
  EXPECT_EQ(CountChangedInside(image, {5, 5, 10, 12}, kTestBackground), 35);
  dc.PopClip();
  // After PopClip the whole canvas is drawable again.
  dc.FillRect({0, 0, 1, 1}, kTestRed);
  EXPECT_EQ(image.GetPixel(0, 0), kTestRed);
}

TEST(DCClip, NestedClipsIntersectAndPopInOrder) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.PushClip({0, 0, 10, 10});
  dc.PushClip({5, 5, 15, 15});
  EXPECT_EQ(dc.GetClipBox(), (Rect{5, 5, 10, 10}));
  dc.PushClip({12, 12, 14, 14});  // disjoint: nothing visible
  // An empty intersection hides all later drawing until it is popped.
  EXPECT_TRUE(dc.GetClipBox().IsEmpty());
  dc.FillRect({0, 0, 20, 20}, kTestRed);
  EXPECT_EQ(CountChangedInside(image, {0, 0, 20, 20}, kTestBackground), 0);
  dc.PopClip();
  dc.PopClip();
  // Two pops remove the disjoint clip and then the second, leaving the first.
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 10, 10}));
}

TEST(DCClip, UnmatchedPopIsReportedAndIgnored) {
  MessagingTestScope scope;
  Image image = MakeCanvas({8, 8}, kTestBackground);
  DC dc(image);
  // Nothing was pushed, so the pop is recorded as one debug assertion and the clip stays the whole
  // canvas.
  dc.PopClip();
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 8, 8}));
  ASSERT_EQ(RecordedDebugAssertions().size(), 1u);
  EXPECT_EQ(RecordedDebugAssertions()[0].message, "PopClip without PushClip");
}

TEST(DCOrigin, ChildViewsPaintInTheirOwnCoordinates) {
  Image image = MakeCanvas({30, 30}, kTestBackground);
  DC dc(image);
  {
    // ScopedState restores the origin and the clip when it goes out of scope.
    DC::ScopedState child(dc);
    dc.OffsetOrigin(10, 12);
    dc.PushClip({0, 0, 5, 5});  // the child's bounds, in its coordinates
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 5, 5}));
    // The child's 5 x 5 clip at origin 10,12 covers device 10..15 and 12..17, which is 25 pixels,
    // however far the rect reaches.
    dc.FillRect({-100, -100, 100, 100}, kTestRed);
  }
  EXPECT_EQ(dc.GetOrigin(), (Point{0, 0}));
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 30, 30}));
  EXPECT_EQ(CountChangedInside(image, {10, 12, 15, 17}, kTestBackground), 25);
  EXPECT_EQ(CountChangedOutside(image, {10, 12, 15, 17}, kTestBackground), 0);
}

TEST(DCFarCoordinates, HugeRectsAndLinesDrawOnlyTheirVisiblePart) {
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  dc.FillRect({kFar, kFar, kFar + 10, kFar + 10}, kTestRed);
  dc.FillRect({-kFar, -kFar, -kFar + 10, 5}, kTestRed);
  EXPECT_EQ(CountChangedInside(image, {0, 0, 20, 20}, kTestBackground), 0);

  // A rect spanning -kFar to kFar is cut to the canvas: one row of 20 pixels.
  dc.FillRect({-kFar, 3, kFar, 4}, kTestRed);
  EXPECT_EQ(CountChangedInside(image, {0, 3, 20, 4}, kTestBackground), 20);
  EXPECT_EQ(CountChangedOutside(image, {0, 3, 20, 4}, kTestBackground), 0);

  // A vertical line with both ends far off still covers all of column 5.
  dc.DrawLine({5, -kFar}, {5, kFar}, kTestGreen);
  EXPECT_EQ(image.GetPixel(5, 0), kTestGreen);
  EXPECT_EQ(image.GetPixel(5, 19), kTestGreen);
  EXPECT_EQ(image.GetPixel(6, 10), kTestBackground);
}

TEST(DCFarCoordinates, HugeDiagonalsPolylinesAndCirclesKeepTheirGeometry) {
  Image image = MakeCanvas({40, 40}, kTestBackground);
  DC dc(image);
  dc.DrawLine({-kFar, -kFar}, {kFar, kFar}, kTestRed);
  // The diagonal from -kFar to kFar runs through 20,20, while 20,30 lies 10 rows off it.
  EXPECT_FALSE(NearColor(image.GetPixel(20, 20), kTestBackground, 20));
  EXPECT_EQ(image.GetPixel(20, 30), kTestBackground);

  const std::array<Point, 4> points = {Point{-kFar, 10}, Point{30, 10}, Point{30, kFar},
                                       Point{kFar, -kFar}};
  dc.Polyline(points, kTestGreen);
  // The first segment, from -kFar, runs along row 10 through x 2; the second, from 30,10 down to y
  // kFar, passes through 30,35.
  EXPECT_TRUE(NearColor(image.GetPixel(2, 10), kTestGreen, 2));
  EXPECT_TRUE(NearColor(image.GetPixel(30, 35), kTestGreen, 2));

  Image circles = MakeCanvas({40, 40}, kTestBackground);
  DC cdc(circles);
  cdc.DrawCircleFill({kFar, kFar}, 10, kTestRed);  // far away
  EXPECT_EQ(CountChangedInside(circles, {0, 0, 40, 40}, kTestBackground), 0);
  cdc.DrawCircleFill({20, kFar}, kFar - 20, kTestRed);  // an enormous disc whose top is at y 20
  EXPECT_EQ(circles.GetPixel(20, 10), kTestBackground);
  // The disc's top edge is at row 20, so row 30 is inside and row 10 is outside.
  EXPECT_EQ(circles.GetPixel(20, 30), kTestRed);
  // At x 0, 20 columns from the centre, the edge curves by far less than a pixel over that radius,
  // so 0,30 is still inside.
  EXPECT_EQ(circles.GetPixel(0, 30), kTestRed);
  cdc.DrawCircleFill({20, 20}, kFar, kTestGreen);  // covers everything
  // This counts pixels that differ from green and finds none, so the disc covers the whole canvas.
  EXPECT_EQ(CountChangedInside(circles, {0, 0, 40, 40}, kTestGreen), 0);
  cdc.DrawCircle({kFar, 20}, kFar - 10, kTestRed);  // outline through x 10
  EXPECT_FALSE(NearColor(circles.GetPixel(10, 20), kTestGreen, 20));
  // DrawCircle draws only the outline, so 30,20, inside the circle, keeps its green.
  EXPECT_EQ(circles.GetPixel(30, 20), kTestGreen);
}

TEST(DCFarCoordinates, FarTextImagesAndOriginsDrawNothing) {
  Image image = MakeCanvas({40, 40}, kTestBackground);
  DC dc(image);
  const Font font;
  dc.DrawText("far away", {kFar, kFar, kFar + 100, kFar + 20}, font, kTestRed);
  dc.DrawText("far away", {-kFar, 0, -kFar + 200, 20}, font, kTestRed);
  dc.DrawTextAt("far away", {-kFar, -kFar}, font, kTestRed);
  dc.DrawBitmap(*Bitmap::GetBitmap(kPlayNormalDecal), {kFar, 0});
  dc.DrawImage(Bitmap::GetBitmap(kPlayNormalDecal)->GetImage(1.0), Rect{-kFar, 0, -kFar + 16, 16});
  dc.SetOrigin({kFar, kFar});
  dc.FillRect({kFar, kFar, kFar + 5, kFar + 5}, kTestRed);  // sums beyond int: no overflow
  // A zero-size clip at far coordinates, pushed and popped, leaves the clip as it was.
  dc.PushClip({kFar, kFar, kFar, kFar});
  dc.PopClip();
  EXPECT_EQ(CountChangedInside(image, {0, 0, 40, 40}, kTestBackground), 0);
  // A rect spanning everything still centres its text in the visible middle.
  dc.SetOrigin({0, 0});
  dc.DrawText("centre", {-kFar, 10, kFar, 30}, font, kTestRed, TextAlign::kCenter);
  const int half = font.StringWidth("centre") / 2;
  // The rect's middle is x 0, so the text is centred there and only its right half, about half
  // pixels wide, lands on the canvas.
  EXPECT_GT(CountChangedInside(image, {0, 10, half + 1, 30}, kTestBackground), 0);
  EXPECT_EQ(CountChangedOutside(image, {0, 10, half + 2, 30}, kTestBackground), 0);
}

TEST(DCText, TextDrawsInsideItsRectOnly) {
  Image image = MakeCanvas({120, 40}, kTestBackground);
  DC dc(image);
  const Rect rect{10, 10, 110, 30};
  dc.DrawText("Opacity", rect, Font(), Color(230, 230, 230));
  // More than 20 inked pixels shows the text was drawn at all.
  EXPECT_GT(CountChangedInside(image, rect, kTestBackground), 20);
  EXPECT_EQ(CountChangedOutside(image, rect, kTestBackground), 0);
}

TEST(DCText, AlignmentMovesTheInk) {
  auto inkLeft = [](TextAlign align) {
    Image image = MakeCanvas({200, 20}, kTestBackground);
    DC dc(image);
    dc.DrawText("Scale", {0, 0, 200, 20}, Font(), Color(255, 255, 255), align);
    for (int x = 0; x < 200; ++x) {
      for (int y = 0; y < 20; ++y) {
        // With tolerance 0, the first column with any change is the ink's left edge.
        if (!NearColor(image.GetPixel(x, y), kTestBackground, 0))
          return x;
      }
    }
    return -1;
  };
  const int left = inkLeft(TextAlign::kLeft);
  const int centre = inkLeft(TextAlign::kCenter);
  const int right = inkLeft(TextAlign::kRight);
  const int width = Font().StringWidth("Scale");
  EXPECT_LE(left, 2);
  // The first ink can sit a few pixels from the text's box, hence the tolerance of 3.
  EXPECT_NEAR(centre, (200 - width) / 2, 3);
  EXPECT_NEAR(right, 200 - width, 3);
}

TEST(DCText, LongTextIsEllipsizedWithinItsRect) {
  Image image = MakeCanvas({80, 20}, kTestBackground);
  DC dc(image);
  const Font font;
  const std::string text = "A very long effect name that cannot fit";
  const auto layout = font.GetLayout(text, 60);
  EXPECT_LT(font.StringWidth(text), 1000);
  dc.DrawText(text, {0, 0, 60, 20}, font, Color(255, 255, 255));
  // The text is much wider than 60 pixels, yet nothing is drawn past the rect.
  EXPECT_EQ(CountChangedOutside(image, {0, 0, 60, 20}, kTestBackground), 0);
  // The ellipsis ends the text before the rect's right edge: the last columns carry ink of "…".
  EXPECT_GT(CountChangedInside(image, {40, 0, 60, 20}, kTestBackground), 0);
}

TEST(DCText, VerticalCentringUsesTheFontHeight) {
  Image image = MakeCanvas({60, 60}, kTestBackground);
  DC dc(image);
  dc.DrawText("Hg", {0, 0, 60, 60}, Font(), Color(255, 255, 255), TextAlign::kLeft,
              TextVAlign::kCenter);
  EXPECT_EQ(CountChangedInside(image, {0, 0, 60, 18}, kTestBackground), 0);
  EXPECT_EQ(CountChangedInside(image, {0, 42, 60, 60}, kTestBackground), 0);
  // Rows 18..42 are the middle 24 of the 60 rows, and ink only there shows the text is centred by
  // the font's height.
  EXPECT_GT(CountChangedInside(image, {0, 18, 60, 42}, kTestBackground), 0);
}

TEST(DCScale, ScaleTwoDrawsTheSamePictureAtTwiceThePixels) {
  auto scene = [](DC& dc) {
    dc.FillRect({0, 0, 40, 30}, Color(40, 40, 40));
    dc.FillRect({3, 4, 20, 9}, kTestRed);
    dc.DrawLine({0, 20}, {40, 20}, kTestGreen);
    dc.DrawCircleFill({30, 10}, 5, Color(200, 200, 50));
  };
  Image one = MakeCanvas({40, 30}, kTestBackground, 1.0);
  Image two = MakeCanvas({40, 30}, kTestBackground, 2.0);
  // Scale 2 doubles the pixel size while the logical size stays 40 x 30.
  ASSERT_EQ(two.GetPixelSize(), (Size{80, 60}));
  EXPECT_EQ(two.GetLogicalSize(), (Size{40, 30}));
  DC dcOne(one);
  DC dcTwo(two);
  // Bounds are logical, so drawing code is the same at both scales.
  EXPECT_EQ(dcTwo.GetBounds(), (Rect{0, 0, 40, 30}));
  scene(dcOne);
  scene(dcTwo);
  // Exact-pixel shapes: each logical pixel is a 2 x 2 block of the same colour.
  EXPECT_EQ(two.GetPixel(6, 8), kTestRed);
  // The red rect spanning 3..20 across and 4..9 down becomes device 6..40 and 8..18, so 39,17 is
  // its last pixel and 40,17 is the fill behind it.
  EXPECT_EQ(two.GetPixel(39, 17), kTestRed);
  EXPECT_EQ(two.GetPixel(40, 17), Color(40, 40, 40));
  // The line at logical row 20 covers device rows 40 and 41.
  EXPECT_EQ(two.GetPixel(10, 40), kTestGreen);
  EXPECT_EQ(two.GetPixel(10, 41), kTestGreen);
  EXPECT_EQ(two.GetPixel(10, 42), Color(40, 40, 40));
  // Away from the antialiased circle edge the two pictures agree pixel for pixel.
  const Rect circleBox{24, 4, 37, 17};
  int differing = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (circleBox.Contains({x, y}))
        continue;
      // This checks two of the four device pixels of each logical pixel, its top-left and its
      // bottom-right.
      if (one.GetPixel(x, y) != two.GetPixel(2 * x, 2 * y) ||
          one.GetPixel(x, y) != two.GetPixel(2 * x + 1, 2 * y + 1)) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(two.GetPixel(60, 20), one.GetPixel(30, 10));  // the circle's centre
}

TEST(DCScale, TextHasTheSameLogicalExtentAtScaleTwo) {
  Image one = MakeCanvas({100, 20}, kTestBackground, 1.0);
  Image two = MakeCanvas({100, 20}, kTestBackground, 2.0);
  DC dcOne(one);
  DC dcTwo(two);
  dcOne.DrawText("Position", {0, 0, 100, 20}, Font(), Color(255, 255, 255));
  dcTwo.DrawText("Position", {0, 0, 100, 20}, Font(), Color(255, 255, 255));
  auto rightmostInk = [](const Image& image) {
    int right = -1;
    CountPixels(image, [&](int x, int, Color c) {
      if (!NearColor(c, kTestBackground, 0))
        right = std::max(right, x);
      return false;
    });
    return right;
  };
  // The scale-2 extent, halved, must lie within 1.5 logical pixels of the scale-1 extent.
  EXPECT_NEAR(rightmostInk(two) / 2.0, rightmostInk(one), 1.5);
}

TEST(DCBitBlt, CopiesFromAnotherDCAtItsOrigin) {
  Image source = MakeCanvas({20, 20}, kTestBackground);
  DC sourceDC(source);
  sourceDC.FillRect({10, 10, 14, 14}, kTestRed);
  // With origin 10,10, the copy's source point 0,0 refers to canvas pixel 10,10, where the red
  // square starts.
  sourceDC.SetOrigin({10, 10});
  Image target = MakeCanvas({20, 20}, Color(0, 0, 0));
  DC targetDC(target);
  targetDC.BitBlt({2, 2, 6, 6}, sourceDC, {0, 0});
  // All 16 pixels of 2..6 are red, so the 4 x 4 square was copied whole.
  EXPECT_EQ(CountChangedInside(target, {2, 2, 6, 6}, kTestRed), 0);
  EXPECT_EQ(CountChangedOutside(target, {2, 2, 6, 6}, Color(0, 0, 0)), 0);
}

TEST(DCBitBlt, ReplacesPixelsIncludingAlphaAndCopiesOnlyWhatTheSourceHas) {
  Image source = MakeCanvas({4, 4}, Color(255, 0, 0, 0));
  Image target = MakeCanvas({10, 10}, kTestGreen);
  DC dc(target);
  dc.BitBlt({0, 0, 10, 10}, source, {-2, -2});  // source covers target (2..6, 2..6)
  // A blend of a fully transparent pixel would leave green, but the copy replaces it, alpha
  // included.
  EXPECT_EQ(target.GetPixel(3, 3).a, 0);
  EXPECT_EQ(target.GetPixel(0, 0), kTestGreen);
  EXPECT_EQ(target.GetPixel(6, 6), kTestGreen);
  // A far source offset leaves nothing of the source inside the destination, so nothing is copied.
  dc.BitBlt({0, 0, 10, 10}, source, {-kFar, kFar});
  EXPECT_EQ(target.GetPixel(0, 0), kTestGreen);
}

// A window and its back buffer at twice the pixels: the copy lands on whole device pixels, the
// source's own offset and the target's origin both counted.
TEST(DCBitBlt, CopiesAtTwiceThePixelsWithOriginAndOffset) {
  Image source = MakeCanvas({8, 8}, kTestGreen, 2.0);
  {
    DC sourceDC(source);
    sourceDC.FillRect({3, 3, 4, 4}, kTestRed);  // device pixels 6..8
  }
  Image target = MakeCanvas({10, 10}, Color(0, 0, 0), 2.0);
  DC dc(target);
  // Origin 1,0 moves the destination one logical pixel right, which is two device pixels at this
  // scale.
  dc.SetOrigin({1, 0});
  dc.BitBlt({1, 1, 5, 5}, source, {2, 2});           // source (2..6) onto target (2..6, 1..5)
  EXPECT_EQ(target.GetPixel(4, 2), kTestGreen);      // source (2, 2), the copy's first pixel
  EXPECT_EQ(target.GetPixel(3, 2), Color(0, 0, 0));  // left of the destination
  EXPECT_EQ(target.GetPixel(6, 4), kTestRed);        // source (3, 3)
  EXPECT_EQ(target.GetPixel(7, 5), kTestRed);
  EXPECT_EQ(target.GetPixel(8, 4), kTestGreen);
  EXPECT_EQ(target.GetPixel(11, 9), kTestGreen);  // the last copied pixel
  EXPECT_EQ(target.GetPixel(12, 9), Color(0, 0, 0));
  EXPECT_EQ(target.GetPixel(11, 10), Color(0, 0, 0));
}

TEST(DCBitBlt, OverlappingCopyOntoItselfScrollsCorrectly) {
  Image image = MakeCanvas({10, 1}, kTestBackground);
  DC dc(image);
  for (int x = 0; x < 10; ++x)
    dc.FillRect({x, 0, x + 1, 1}, Color(static_cast<std::uint8_t>(x * 20), 0, 0));
  // A forward pixel-by-pixel copy would read pixels already overwritten: x 4 would get x 2's new
  // value 0 instead of its old 40. The test expects each pixel to end with the value held two to
  // its left before the copy.
  dc.BitBlt({2, 0, 10, 1}, dc, {0, 0});  // shift right by two
  for (int x = 2; x < 10; ++x)
    EXPECT_EQ(image.GetPixel(x, 0).r, (x - 2) * 20) << x;
}

TEST(DCImages, BitmapsDrawAtTheirPositionAndScale) {
  Image image = MakeCanvas({32, 32}, kTestBackground, 2.0);
  DC dc(image);
  const auto bitmap = Bitmap::GetBitmap(kStopNormalDecal);
  // At scale 2 the logical point 4,4 is device 8,8, and all ink is expected within device 8..40.
  dc.DrawBitmap(*bitmap, {4, 4});
  EXPECT_GT(CountChangedInside(image, {8, 8, 40, 40}, kTestBackground), 100);
  EXPECT_EQ(CountChangedOutside(image, {8, 8, 40, 40}, kTestBackground), 0);
}

TEST(DCImages, StretchedImagesFillTheirRect) {
  Image small = MakeCanvas({2, 2}, kTestRed);
  Image image = MakeCanvas({20, 20}, kTestBackground);
  DC dc(image);
  // A NaN or negative last argument draws nothing, as the check at 0,0 shows.
  dc.DrawImage(small, Rect{0, 0, 4, 4}, std::numeric_limits<double>::quiet_NaN());
  dc.DrawImage(small, Point{0, 0}, -1.0);
  EXPECT_EQ(image.GetPixel(0, 0), kTestBackground);
  // The 2 x 2 image stretched to 10 x 10 fills 5..15 exactly and nothing beyond.
  dc.DrawImage(small, Rect{5, 5, 15, 15});
  EXPECT_EQ(image.GetPixel(5, 5), kTestRed);
  EXPECT_EQ(image.GetPixel(14, 14), kTestRed);
  EXPECT_EQ(CountChangedOutside(image, {5, 5, 15, 15}, kTestBackground), 0);
}

TEST(DCEmpty, DrawingIntoAnEmptyImageDoesNothing) {
  Image empty;
  DC dc(empty);
  dc.FillRect({0, 0, 10, 10}, kTestRed);
  dc.DrawText("x", {0, 0, 10, 10}, Font(), kTestRed);
  dc.DrawCircleFill({0, 0}, 4, kTestRed);
  // An empty image has an empty clip box, so every drawing call above is cut to nothing.
  EXPECT_TRUE(dc.GetClipBox().IsEmpty());
}

}  // namespace
