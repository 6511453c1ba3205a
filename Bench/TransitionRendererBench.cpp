// The transition pictures the sample views and the preview paint on every repeat (each 50 ms
// while playing): a 160 x 120 dissolve and a bordered wipe, and the clip frames they start from.
#include <benchmark/benchmark.h>

#include "Host/Model/TrackItem.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Shell/TransitionRenderer.h"
#include "Host/Toolkit/Image.h"

namespace {

// Every source picture in this file is made at this size, so both inputs of a transition have the
// same dimensions.
constexpr Size kSampleSize{160, 120};

Image Filled(Color color) {
  Image image(kSampleSize);
  image.Clear(color);
  return image;
}

void BM_DissolveSample(benchmark::State& state) {
  const Image a = Filled(Color(200, 40, 40));
  const Image b = Filled(Color(40, 40, 200));
  // Left at its defaults, unlike the wipe benchmark below, which sets the match name, direction
  // and border.
  TransitionData data;
  double percent = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransitionRenderer::Render(data, a, b, percent));
    // Steps the progress 0, 10, … 100 and then back to 0 rather than on to 110, so every eleven
    // iterations cover the whole transition, both ends included.
    percent = percent >= 100.0 ? 0.0 : percent + 10.0;
  }
}
BENCHMARK(BM_DissolveSample);

void BM_BorderedWipeSample(benchmark::State& state) {
  const Image a = Filled(Color(200, 40, 40));
  const Image b = Filled(Color(40, 40, 200));
  TransitionData data;
  // These three fields are what separate this benchmark from the default-data one above.
  data.matchName = "XO.KRVN Wipe";
  data.directions = {kTransitionDirectionNorthwest};
  data.borderWidth = 4.0f;
  double percent = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransitionRenderer::Render(data, a, b, percent));
    percent = percent >= 100.0 ? 0.0 : percent + 10.0;
  }
}
BENCHMARK(BM_BorderedWipeSample);

void BM_ClipFrameForSample(benchmark::State& state) {
  const TrackItemRef clip =
      TrackItem::CreateClip(MediaType::Video, 0, 10 * kTicksPerSecond, nullptr);
  TickTime time = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FrameRenderer::RenderClipFrame(*clip, time, kSampleSize));
    // Advances one 1/25-second frame per iteration and wraps modulo the clip's ten-second length,
    // so every requested time stays in [0, 10 s).
    time = (time + kTicksPerSecond / 25) % (10 * kTicksPerSecond);
  }
}
BENCHMARK(BM_ClipFrameForSample);

}  // namespace
