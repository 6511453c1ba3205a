/*
 * Checks TransitionRenderer::Render, which shows picture A turning into picture B at a given
 * percent. A wipe moves a front across the frame with B on the side it comes from, and reverse
 * puts B on the other side with the border on A's side. Percents are clamped, a default
 * TransitionData mixes the two pictures, and inputs of unequal size give A.
 */
#include <gtest/gtest.h>

#include "Host/Shell/TransitionRenderer.h"
#include "Host/Toolkit/Image.h"

namespace {

const Color kRed(255, 0, 0);
const Color kBlue(0, 0, 255);

// A 40 x 20 picture of one colour, so any pixel shows which input it came from.
Image Filled(Color color) {
  Image image(Size{40, 20});
  image.Clear(color);
  return image;
}

TransitionData WipeFrom(std::uint32_t direction) {
  TransitionData data;
  data.matchName = "XO.KRVN Wipe";
  data.directions = {direction};
  return data;
}

// At 50 percent the front sits at x 20: x 2 already shows B, while x 37 still shows A.
TEST(TransitionRenderer, AWipeFromTheWestUncoversBOnTheLeftFirst) {
  const Image out = TransitionRenderer::Render(WipeFrom(kTransitionDirectionWest), Filled(kRed),
                                               Filled(kBlue), 50);
  EXPECT_EQ(out.GetPixel(2, 10), kBlue);
  EXPECT_EQ(out.GetPixel(37, 10), kRed);
}

TEST(TransitionRenderer, ReverseWipesFromTheOtherSideAndTheBorderLiesOnTheFront) {
  TransitionData data = WipeFrom(kTransitionDirectionWest);
  data.reverse = true;
  // A 3 pixel border around the front at x 20 reaches x 18 on A's side.
  data.borderWidth = 3.0f;
  data.borderColor = {0.0f, 1.0f, 0.0f, 1.0f};
  const Image out = TransitionRenderer::Render(data, Filled(kRed), Filled(kBlue), 50);
  EXPECT_EQ(out.GetPixel(37, 10), kBlue);
  EXPECT_EQ(out.GetPixel(2, 10), kRed);
  // The front is halfway: the border's pixels follow it into A.
  EXPECT_EQ(out.GetPixel(18, 10), Color(0, 255, 0));
}

TEST(TransitionRenderer, TheEndsShowOnePictureEachAndBadPercentsAreClamped) {
  const TransitionData wipe = WipeFrom(kTransitionDirectionNorth);
  // At 0 percent not even the bottom row shows B.
  EXPECT_EQ(TransitionRenderer::Render(wipe, Filled(kRed), Filled(kBlue), 0).GetPixel(20, 19),
            kRed);
  // 250 is clamped to 100, so even the top row shows B.
  EXPECT_EQ(TransitionRenderer::Render(wipe, Filled(kRed), Filled(kBlue), 250).GetPixel(20, 0),
            kBlue);
  // With default data the two pictures are mixed: at 50 percent red and blue each come to about
  // half of 255.
  TransitionData dissolve;
  const Image mixed = TransitionRenderer::Render(dissolve, Filled(kRed), Filled(kBlue), 50);
  const Color middle = mixed.GetPixel(20, 10);
  EXPECT_NEAR(middle.r, 128, 1);
  EXPECT_NEAR(middle.b, 128, 1);
}

TEST(TransitionRenderer, InputsOfDifferentSizesGiveA) {
  Image small(Size{10, 10});
  small.Clear(kBlue);
  // B is 10 x 10 against A's 40 x 20, so even at 100 percent the output shows A.
  const Image out = TransitionRenderer::Render(TransitionData{}, Filled(kRed), small, 100);
  EXPECT_EQ(out.GetPixel(5, 5), kRed);
}

}  // namespace
