/*
 * Tests ControlPointViewer on its own, without a panel. A parameter is bound, and the viewer is
 * set up for a graph 400 pixels wide and 100 tall, starting at time 0 with 100 pixels a second.
 * Results are read from its value-to-y mappings, sampled curve, handle glyphs, markers and hit
 * tests, or from pixels of the graph drawn on a plain image. The viewer keeps its samples, glyphs
 * and markers between calls, so several tests edit the parameter or scroll and then check that the
 * kept copies equal a fresh computation. A MessagingTestScope lives for the length of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/FaderTranslator.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Image.h"

namespace {

// Ticks in one second; keyframe times are written as multiples of it.
constexpr TickTime kSec = kTicksPerSecond;
// 100 pixels a second: 0 s at x 0, 4 s at x 400.
constexpr double kSecondsPerPixel = 0.01;
// Read as left, top, right, bottom, as the drawing-rectangle test confirms: 400 wide and 100 tall,
// with its top 100 pixels down the image.
const Rect kGraph{0, 100, 400, 200};
// A background colour the graph's ink is not expected to match, so any pixel that differs from it
// counts as drawn.
const Color kBackground{255, 0, 255, 255};

// The largest difference in any channel, alpha included; the strip test tolerates a difference of
// 1.
int Distance(Color a, Color b) {
  return std::max(
      {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

ComponentParamRef MakeParam(double minimum, double maximum) {
  return ComponentParam::Create("Level", ParamType::DoubleSlider, 0.0)->SetRange(minimum, maximum);
}

// An audio-gain parameter, which the viewer places on the fader scale instead of a linear one.
ComponentParamRef MakeGain() {
  return ComponentParam::Create("Gain", ParamType::FloatSlider, 1.0)
      ->SetRange(0.0, 10.0)
      ->SetAudioGain(true);
}

class ControlPointViewerTest : public ::testing::Test {
 protected:
  ControlPointViewer& Bind(const ComponentParamRef& param,
                           ControlPointViewer::Graph graph = ControlPointViewer::Graph::kValue) {
    // Each Bind makes a new viewer, so binding again in the same test, as the strip test does for
    // each graph, starts from a fresh state; only the parameter is passed.
    viewer = std::make_unique<ControlPointViewer>(graph);
    viewer->BindToParameter(nullptr, nullptr, nullptr, param);
    // Sets the graph rectangle, a start time of 0 and 0.01 s per pixel; calling it again with a
    // later start time scrolls the graph.
    viewer->SetupForPaint(nullptr, kGraph, false, 0, kSecondsPerPixel);
    return *viewer;
  }

  // Draws the graph alone on a plain image.
  Image Draw() {
    // The image covers the graph and 10 more rows beneath it.
    Image image(Size{kGraph.right, kGraph.bottom + 10});
    image.Clear(kBackground);
    DC dc(image);
    viewer->DrawGraph(dc);
    return image;
  }

  // Every drawn pixel of column x lies within a pixel of the model's y at x and its neighbours
  // (a steep stretch joins them), and at least one is drawn.
  void ExpectColumnFollowsModel(const Image& image, const ComponentParamRef& param, int x) {
    // The allowed y band spans the model's y at x - 1, x and x + 1, widened by one pixel on each
    // side.
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (int dx = -1; dx <= 1; ++dx) {
      // XToTime turns the column into a time, so the check compares ink against the model's own
      // value at that time.
      const double value = *param->GetScalarAt(viewer->XToTime(x + dx));
      const int y = *viewer->ValueToY(value);
      low = std::min(low, y);
      high = std::max(high, y);
    }
    int inked = 0;
    for (int y = kGraph.top; y < kGraph.bottom; ++y) {
      if (image.GetPixel(x, y) == kBackground) {
        continue;
      }
      ++inked;
      EXPECT_GE(y, low - 1) << "column " << x;
      EXPECT_LE(y, high + 1) << "column " << x;
    }
    EXPECT_GT(inked, 0) << "nothing drawn in column " << x;
  }

  MessagingTestScope scope;
  std::unique_ptr<ControlPointViewer> viewer;
};

TEST_F(ControlPointViewerTest, DrawingRectangleLeavesFivePixelsAtTopAndBottom) {
  Bind(MakeParam(0, 100));
  // The 100-pixel graph is inset by 5 at top and bottom, leaving 90 pixels for 0..100; 50 maps to
  // 195 - 45 = 150.
  EXPECT_EQ(viewer->GetDrawingRect(), (Rect{0, 105, 400, 195}));
  EXPECT_EQ(viewer->ValueToY(0.0), 195);
  EXPECT_EQ(viewer->ValueToY(100.0), 105);
  EXPECT_EQ(viewer->ValueToY(50.0), 150);
}

TEST_F(ControlPointViewerTest, AnEqualRangeDrawsAFlatLineInTheMiddle) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 20.0}, {.time = 2 * kSec, .value = 80.0}});
  // An empty shown range of 7..7 must not spread the curve out; every sample sits at the vertical
  // middle, 150.
  Bind(param).SetValueRange(7.0, 7.0);
  const std::vector<Point> points = viewer->SampleCurve();
  ASSERT_FALSE(points.empty());
  for (const Point& point : points) {
    EXPECT_EQ(point.y, 150) << "x " << point.x;
  }
}

TEST_F(ControlPointViewerTest, TheKeptSamplesFollowEditsOfTheCurveAndOfTheRange) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 20.0}, {.time = 2 * kSec, .value = 80.0}});
  Bind(param);
  // The kept samples must not change when nothing has changed.
  const std::vector<Point> before = viewer->GetSampledCurve();
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(viewer->GetSampledCurve(), before);
  ComponentParam::State state = param->GetState();
  state.keyframes.Clear();
  for (const auto& [time, value] : {std::pair{1 * kSec, 90.0}, std::pair{2 * kSec, 10.0}}) {
    Keyframe key;
    key.time = time;
    key.value = value;
    state.keyframes.Add(key);
  }
  // After ApplyState the kept samples must equal a fresh SampleCurve without any explicit refresh,
  // and the same holds after the shown range changes.
  param->ApplyState(std::move(state));
  const std::vector<Point> edited = viewer->GetSampledCurve();
  EXPECT_NE(edited, before);
  EXPECT_EQ(edited, viewer->SampleCurve());
  viewer->SetValueRange(0.0, 200.0);
  EXPECT_NE(viewer->GetSampledCurve(), edited);
  EXPECT_EQ(viewer->GetSampledCurve(), viewer->SampleCurve());
}

TEST_F(ControlPointViewerTest, AnInvertedGraphMapsTheMaximumToTheBottom) {
  Bind(MakeParam(0, 100)).SetInverted(true);
  // When inverted, the maximum maps to the bottom at 195 and the minimum to the top at 105, and
  // reading a y back gives the same value.
  EXPECT_EQ(viewer->ValueToY(100.0), 195);
  EXPECT_EQ(viewer->ValueToY(0.0), 105);
  EXPECT_NEAR(viewer->YToGraphValue(195), 100.0, 1e-9);
}

TEST_F(ControlPointViewerTest, TheRangeFlagsOverrideTheStoredRange) {
  Bind(MakeParam(0, 1000));
  // A range mode replaces the parameter's 0..1000 once ComputeRanges runs. With -100..100, zero
  // lands in the middle at 150; with 0..100, the value 100 lands at the top, 105.
  viewer->SetRangeMode(ControlPointViewer::RangeMode::kMinusHundredToHundred);
  viewer->ComputeRanges();
  EXPECT_EQ(viewer->ValueToY(0.0), 150);
  viewer->SetRangeMode(ControlPointViewer::RangeMode::kZeroToHundred);
  viewer->ComputeRanges();
  EXPECT_EQ(viewer->ValueToY(100.0), 105);
}

TEST_F(ControlPointViewerTest, NonFiniteAndFarValuesNeverLeaveTheGraph) {
  Bind(MakeParam(0, 100));
  // NaN and infinity give no y, while huge finite values are clamped to the top, 105, or the
  // bottom, 195.
  EXPECT_FALSE(viewer->ValueToY(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_FALSE(viewer->ValueToY(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_EQ(viewer->ValueToY(1e300), 105);
  EXPECT_EQ(viewer->ValueToY(-1e300), 195);
}

TEST_F(ControlPointViewerTest, AGainIsPlacedOnTheSharedFaderScale) {
  Bind(MakeGain());
  EXPECT_EQ(viewer->ValueToY(0.0), 195) << "silence at the bottom";
  // Unity gain sits at FaderTranslator's position for 1.0, times the 90-pixel drawing height and
  // truncated, counted up from the bottom at 195.
  const int unity = 195 - static_cast<int>(std::trunc(FaderTranslator::GainToPosition(1.0) * 90));
  EXPECT_EQ(viewer->ValueToY(1.0), unity);
  // Not linear: half the gain is not half way down to silence.
  EXPECT_NE(viewer->ValueToY(0.5), (unity + 195) / 2);
  // The value read back is only near 1 because the y was truncated to a whole pixel.
  EXPECT_NEAR(viewer->YToGraphValue(unity), 1.0, 0.1);
}

TEST_F(ControlPointViewerTest, AGraphWithoutKeyframesShowsTheConstantValueOverTheSpan) {
  const ComponentParamRef param = MakeParam(0, 100);
  ASSERT_TRUE(param->SetValueAt(0, 25.0));
  Bind(param);
  const std::vector<Point> points = viewer->SampleCurve();
  // With no keyframes the curve has exactly two points, at the first and last columns, 0 and 399,
  // both at the constant's y.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points.front(), (Point{0, *viewer->ValueToY(25.0)}));
  EXPECT_EQ(points.back(), (Point{399, *viewer->ValueToY(25.0)}));
}

// --- Pixels against the model ---

TEST_F(ControlPointViewerTest, ALinearCurveIsDrawnWhereTheModelIs) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 10.0}, {.time = 3 * kSec, .value = 90.0}});
  Bind(param).SetHandlesHidden(true);
  const Image image = Draw();
  // The columns fall before the first keyframe, which sits at x 100, between the keyframes, and
  // after the last one at x 300.
  for (const int x : {20, 95, 150, 222, 290, 350}) {
    ExpectColumnFollowsModel(image, param, x);
  }
}

TEST_F(ControlPointViewerTest, AHoldCurveIsDrawnAsSteps) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 10.0, .interpolation = TemporalInterpolation::Hold},
              {.time = 2 * kSec, .value = 90.0, .interpolation = TemporalInterpolation::Hold},
              {.time = 3 * kSec, .value = 40.0, .interpolation = TemporalInterpolation::Hold}});
  Bind(param).SetHandlesHidden(true);
  const Image image = Draw();
  // Hold keeps each value until the next keyframe; the columns fall before the first keyframe,
  // inside each flat run and after the last one.
  for (const int x : {50, 150, 180, 250, 330}) {
    ExpectColumnFollowsModel(image, param, x);
  }
}

TEST_F(ControlPointViewerTest, ABezierCurveWithHandlesIsDrawnWhereTheModelIs) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 10.0, .interpolation = TemporalInterpolation::Bezier},
              {.time = 3 * kSec, .value = 90.0, .interpolation = TemporalInterpolation::Bezier}});
  ComponentParam::State state = param->GetState();
  // The eases are set by speed and influence on each side: out of the first keyframe at 120 with
  // 0.8, and into the second at -30 with 0.5.
  ASSERT_EQ(state.keyframes.SetEase(0, KeyframeSide::Out, 120.0, 0.8), CurveStatus::Ok);
  ASSERT_EQ(state.keyframes.SetEase(1, KeyframeSide::In, -30.0, 0.5), CurveStatus::Ok);
  param->ApplyState(state);
  Bind(param).SetHandlesHidden(true);
  const Image image = Draw();
  for (const int x : {130, 160, 200, 240, 270}) {
    ExpectColumnFollowsModel(image, param, x);
  }
}

TEST_F(ControlPointViewerTest, AGainCurveIsDrawnOnTheFaderScale) {
  const ComponentParamRef param = MakeGain();
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 0.01}, {.time = 3 * kSec, .value = 4.0}});
  Bind(param).SetHandlesHidden(true);
  const Image image = Draw();
  for (const int x : {50, 130, 200, 270, 350}) {
    // Both the ink and the expected band go through the viewer's ValueToY, so the check follows
    // the fader scale rather than a linear one.
    ExpectColumnFollowsModel(image, param, x);
  }
}

// --- Handles and hits ---

TEST_F(ControlPointViewerTest, HandlesSitWhereTheKeyframesEasesPutThem) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 10.0, .interpolation = TemporalInterpolation::Bezier},
              {.time = 3 * kSec, .value = 90.0, .interpolation = TemporalInterpolation::Bezier}});
  ComponentParam::State state = param->GetState();
  ASSERT_EQ(state.keyframes.SetEase(0, KeyframeSide::Out, 20.0, 0.5), CurveStatus::Ok);
  param->ApplyState(state);
  Bind(param);
  // Influence 0.5 reaches a quarter of the 2 s segment: 1.5 s, 10 + 0.5 s x 20 = 20.
  const auto handle = viewer->ComputeHandle(0, KeyframeSide::Out);
  ASSERT_TRUE(handle.has_value());
  EXPECT_EQ(handle->clipTime, 1 * kSec + kSec / 2);
  EXPECT_DOUBLE_EQ(handle->graphValue, 20.0);
  // x 150 is 1.5 s at 100 pixels a second, and the y is that of the handle's value, 20.
  EXPECT_EQ(handle->point, (Point{150, *viewer->ValueToY(20.0)}));
  EXPECT_FALSE(viewer->ComputeHandle(0, KeyframeSide::In).has_value()) << "no previous keyframe";

  // A point one pixel off the handle still hits it. incomingHandle is false for the out side, and
  // keyframeTime names the handle's keyframe.
  const ControlPointHit hit = viewer->HitTest(handle->point + Point{1, -1});
  EXPECT_EQ(hit.viewer, viewer.get());
  EXPECT_TRUE(hit.onHandle);
  EXPECT_FALSE(hit.incomingHandle);
  EXPECT_EQ(hit.keyframeTime, 1 * kSec);
}

TEST_F(ControlPointViewerTest, TheKeptHandleGlyphsAndMarkersFollowEditsAndScrolling) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 10.0, .interpolation = TemporalInterpolation::Bezier},
              {.time = 3 * kSec, .value = 90.0, .interpolation = TemporalInterpolation::Bezier}});
  Bind(param);
  const auto before = viewer->GetHandleGlyphs();
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(viewer->GetHandleGlyphs(), before);
  const Point handleBefore = before[0].handle;
  // The handle point must be inked on a fresh draw before the edit.
  EXPECT_NE(Draw().GetPixel(handleBefore.x, handleBefore.y), kBackground);

  ComponentParam::State state = param->GetState();
  ASSERT_EQ(state.keyframes.SetEase(0, KeyframeSide::Out, 120.0, 0.8), CurveStatus::Ok);
  param->ApplyState(state);
  const auto edited = viewer->GetHandleGlyphs();
  EXPECT_EQ(edited, viewer->CollectHandleGlyphs());
  ASSERT_NE(edited[0].handle, handleBefore);
  const Image image = Draw();
  EXPECT_NE(image.GetPixel(edited[0].handle.x, edited[0].handle.y), kBackground);
  // After the edit the old handle position must be background, so the drawing does not use stale
  // glyphs.
  EXPECT_EQ(image.GetPixel(handleBefore.x, handleBefore.y), kBackground) << "a stale glyph";

  // Half a second later at the left edge: everything 50 pixels to the left.
  viewer->SetupForPaint(nullptr, kGraph, false, kSec / 2, kSecondsPerPixel);
  const auto scrolled = viewer->GetHandleGlyphs();
  ASSERT_EQ(scrolled.size(), edited.size());
  for (std::size_t i = 0; i < scrolled.size(); ++i) {
    EXPECT_EQ(scrolled[i].handle, edited[i].handle - (Point{50, 0}));
    EXPECT_EQ(scrolled[i].key, edited[i].key - (Point{50, 0}));
  }
  const auto markers = viewer->GetMarkers();
  ASSERT_EQ(markers.size(), 2u);
  // The keyframe markers sit exactly at the glyphs' key points.
  EXPECT_EQ(markers[0].point, scrolled[0].key);
  EXPECT_EQ(markers[1].point, scrolled[1].key);

  // A new value moves the second marker.
  state = param->GetState();
  ASSERT_EQ(state.keyframes.SetValue(1, 50.0), CurveStatus::Ok);
  param->ApplyState(state);
  const auto moved = viewer->GetMarkers();
  EXPECT_EQ(moved, viewer->CollectMarkers());
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0], markers[0]);
  // Lowering the value from 90 to 50 moves the marker down to a larger y, while the first marker
  // stays put.
  EXPECT_GT(moved[1].point.y, markers[1].point.y);
}

// A repaint of part of the area (the edit line moving) draws only the glyphs that reach into
// it; what it draws there must be what the whole paint draws. (A clipped antialiased segment
// may round its coverage one step differently: off by one in a channel at most.)
TEST_F(ControlPointViewerTest, APaintInStripsDrawsThePixelsOfTheWholePaint) {
  const ComponentParamRef param = MakeParam(0, 100);
  ComponentParam::State state = param->GetState();
  state.timeVarying = true;
  // Eight keyframes half a second apart, with values (k × 37) mod 100, i.e. 0, 37, 74, 11, 48, 85,
  // 22 and 59, and interpolation cycling through the enum values 0 to 4.
  for (int k = 0; k < 8; ++k) {
    Keyframe key;
    key.time = k * kSec / 2;
    key.value = static_cast<double>((k * 37) % 100);
    key.interpolation = static_cast<TemporalInterpolation>(k % 5);
    state.keyframes.Add(key);
  }
  param->ApplyState(std::move(state));
  for (const auto graph :
       {ControlPointViewer::Graph::kValue, ControlPointViewer::Graph::kVelocity}) {
    Bind(param, graph);
    ASSERT_FALSE(viewer->GetHandleGlyphs().empty());
    const Image whole = Draw();
    for (const bool across : {false, true}) {
      Image strips(whole.GetLogicalSize());
      strips.Clear(kBackground);
      DC dc(strips);
      // Strips 7 pixels wide, taken either as columns across or as rows down, are each drawn under
      // their own clip and together cover the whole image.
      const int extent = across ? kGraph.right : kGraph.bottom + 10;
      for (int from = 0; from < extent; from += 7) {
        const Rect strip = across ? Rect{from, 0, from + 7, kGraph.bottom + 10}
                                  : Rect{0, from, kGraph.right, from + 7};
        const DC::ScopedClip clip(dc, strip);
        viewer->DrawGraph(dc);
      }
      int differing = 0;
      for (int y = 0; y < kGraph.bottom + 10; ++y) {
        for (int x = 0; x < kGraph.right; ++x) {
          // Only pixels that differ by more than 1 in some channel count, since a clipped
          // antialiased edge may round one step differently.
          differing += Distance(strips.GetPixel(x, y), whole.GetPixel(x, y)) > 1 ? 1 : 0;
        }
      }
      EXPECT_EQ(differing, 0) << (across ? "columns" : "rows") << " of graph "
                              << static_cast<int>(graph);
    }
  }
}

TEST_F(ControlPointViewerTest, HitsTellKeyframesFromTheCurveAndEmptySpace) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(
      param, {{.time = 1 * kSec, .value = 10.0}, {.time = 3 * kSec, .value = 90.0}});
  Bind(param).SetHandlesHidden(true);
  // x 101 is one pixel past 1 s, and the y is two pixels off the keyframe's; the point still hits
  // the keyframe.
  const ControlPointHit onKey = viewer->HitTest(Point{101, *viewer->ValueToY(10.0) + 2});
  EXPECT_TRUE(onKey.onKeyframe);
  EXPECT_EQ(onKey.keyframeTime, 1 * kSec);

  // At 2 s the linear curve from 10 to 90 is at 50, so this point lies on the curve and allows a
  // keyframe to be added at that time.
  const ControlPointHit onCurve = viewer->HitTest(Point{200, *viewer->ValueToY(50.0)});
  EXPECT_TRUE(onCurve.onCurve);
  EXPECT_TRUE(onCurve.canAddKeyframe);
  EXPECT_EQ(onCurve.time, 2 * kSec);

  // At 2 s the y of 90 is far from the curve's 50, so nothing is hit.
  EXPECT_FALSE(viewer->HitTest(Point{200, *viewer->ValueToY(90.0)}).IsHit());
  EXPECT_FALSE(viewer->HitTest(Point{200, 50}).IsHit()) << "above the graph";
}

TEST_F(ControlPointViewerTest, TheVelocityGraphShowsTheSlopeOfEachSegment) {
  const ComponentParamRef param = MakeParam(0, 100);
  // 40 units a second, then -20 units a second.
  ProjectBuilder::AddKeyframes(param, {{.time = 1 * kSec, .value = 10.0},
                                       {.time = 2 * kSec, .value = 50.0},
                                       {.time = 3 * kSec, .value = 30.0}});
  Bind(param, ControlPointViewer::Graph::kVelocity);
  // The shown range is the lowest and highest slope of the segments: -20 and 40 units a second.
  EXPECT_NEAR(viewer->GetShownRange().first, -20.0, 1e-9);
  EXPECT_NEAR(viewer->GetShownRange().second, 40.0, 1e-9);
  // The slopes are computed in seconds from ticks: a pixel's rounding either way is fine.
  const auto near = [](int y, int expected) { return std::abs(y - expected) <= 1; };
  const int rising = *viewer->VelocityToY(40.0);
  const int falling = *viewer->VelocityToY(-20.0);
  const int rest = *viewer->VelocityToY(0.0);
  EXPECT_TRUE(near(rising, 105)) << rising;
  EXPECT_TRUE(near(falling, 195)) << falling;
  // Samples close to the keyframe columns 100, 200 and 300, where the slope jumps, are skipped;
  // before 1 s and after 3 s the speed is 0.
  for (const Point& point : viewer->SampleCurve()) {
    if (point.x > 101 && point.x < 199) {
      EXPECT_TRUE(near(point.y, rising)) << point.x << ": " << point.y;
    } else if (point.x > 201 && point.x < 299) {
      EXPECT_TRUE(near(point.y, falling)) << point.x << ": " << point.y;
    } else if (point.x < 99 || point.x > 301) {
      EXPECT_TRUE(near(point.y, rest)) << point.x << ": " << point.y;
    }
  }
  // A speed handle's height is the side's speed in value units per second.
  const auto handle = viewer->ComputeHandle(1, KeyframeSide::In);
  ASSERT_TRUE(handle.has_value());
  EXPECT_NEAR(handle->graphValue, 40.0, 1e-9);
}

TEST_F(ControlPointViewerTest, TheVelocityRangeFollowsEditsAndTheVisibleSpan) {
  const ComponentParamRef param = MakeParam(0, 100);
  ProjectBuilder::AddKeyframes(param, {{.time = 1 * kSec, .value = 10.0},
                                       {.time = 2 * kSec, .value = 50.0},
                                       {.time = 3 * kSec, .value = 30.0}});
  Bind(param, ControlPointViewer::Graph::kVelocity);
  EXPECT_NEAR(viewer->GetShownRange().second, 40.0, 1e-9);
  // 80 units a second now rises to the second keyframe.
  ComponentParam::State state = param->GetState();
  state.keyframes.Clear();
  for (const auto& [time, value] :
       {std::pair{1 * kSec, 10.0}, std::pair{2 * kSec, 90.0}, std::pair{3 * kSec, 30.0}}) {
    Keyframe key;
    key.time = time;
    key.value = value;
    state.keyframes.Add(key);
  }
  param->ApplyState(std::move(state));
  // Setting the viewer up for paint again after the edit gives slopes of 80 (10 to 90) and -60 (90
  // to 30).
  viewer->SetupForPaint(nullptr, kGraph, false, 0, kSecondsPerPixel);
  EXPECT_NEAR(viewer->GetShownRange().first, -60.0, 1e-9);
  EXPECT_NEAR(viewer->GetShownRange().second, 80.0, 1e-9);
  // Scrolled past the rise (the span starts at 2.5 s): the fall and the rest after it.
  viewer->SetupForPaint(nullptr, kGraph, false, 2 * kSec + kSec / 2, kSecondsPerPixel);
  EXPECT_NEAR(viewer->GetShownRange().first, -60.0, 1e-9);
  EXPECT_NEAR(viewer->GetShownRange().second, 0.0, 1e-9);
}

}  // namespace
