// A full paint of a 1920x1080 panel whose rows are expanded to value and velocity graphs, beside
// clearing a 1920x1080 surface, so both figures come from the same run:
//   - 40 parameter rows of one effect expanded to their graphs (the smallest graph heights, so
//     as many as fit are on screen), 60 keyframes each, at the top of the list, repainted
//     whole (goal: at most 8 times the clear);
//   - the same 40 rows at the top of an effect of many more rows (goal: 100,000 rows at most
//     1.05 times the 100-row panel);
//   - "newLayouts": text layouts the repeat paints made (goal: none; the first paint makes them);
//   - a frame of playback: the edit line moved one frame and the panel repainted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/EffectControlsResources.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/Preferences.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/Media.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

constexpr TickTime kSec = kTicksPerSecond;
constexpr int kExpandedRows = 40;
constexpr int kKeyframesPerRow = 60;
const Size kPanel{1920, 1080};

ComponentRef MakeEffect(int rows) {
  ComponentRef effect = Component::Create("Bench.Levels", "Levels", MediaType::Video, false);
  for (int i = 0; i < rows; ++i) {
    ComponentParamRef param =
        ComponentParam::Create("Level " + std::to_string(i), ParamType::FloatSlider, 50.0)
            ->SetRange(0.0, 100.0);
    if (i < kExpandedRows) {
      ComponentParam::State state = param->GetState();
      state.timeVarying = true;
      for (int k = 0; k < kKeyframesPerRow; ++k) {
        Keyframe key;
        key.time = k * kSec / 4;
        key.value = static_cast<double>((k * 37 + i * 11) % 100);
        key.interpolation = static_cast<TemporalInterpolation>(k % 5);
        state.keyframes.Add(key);
      }
      param->ApplyState(std::move(state));
    }
    effect->AddParam(param);
  }
  return effect;
}

// The panel on one clip with the effect, its first 40 parameter rows expanded to graphs.
class GraphPanel {
 public:
  struct Options {
    bool graphs = true;
    bool handles = true;
  };
  GraphPanel(int rows, Options options) {
    Preferences::SetApplication(std::make_unique<Preferences>());
    ColorManager::ResetForTesting();
    ColorManager::RegisterColorSet("EFFECTCONTROLSCOLORS", EffectControlsColorsResource());
    ControlPointViewer::RegisterWithRows();
    const SequenceRef sequence = mBuilder.AddSequence("Sequence 01", kFrameRate_25);
    mSequence = sequence;
    const TrackRef track = mBuilder.AddTrack(sequence, MediaType::Video, "V1");
    const MediaRef media =
        mBuilder.AddMedia("Beach.mov", 600 * kSec, ProjectBuilder::Streams::VideoAndAudio);
    const MasterClipRef master = mBuilder.AddMasterClip("Beach.mov", media);
    mEffect = MakeEffect(rows);
    const TrackItemRef clip = mBuilder.AddClip(
        track, master,
        {.start = 0, .end = 16 * kSec, .withIntrinsics = false, .effects = {mEffect}});
    mView = std::make_shared<EffectControlsView>(nullptr, "effectcontrols");
    mView->Create("effectcontrols", "Effect Controls", nullptr, true);
    mHost = std::make_unique<ViewHost>(kPanel);
    mHost->SetRootView(mView);
    mView->SetBounds(Rect::FromSize(0, 0, kPanel.width, kPanel.height));
    mView->OnSequenceActivated(sequence);
    sequence->SetCurrentTime(0);
    sequence->SetSelection({clip});
    mView->RefreshFromClipSelection();
    if (options.graphs) {
      ExpandGraphs();
    }
    mHost->Render();
    if (!options.handles) {
      HideHandles();
    }
  }
  ~GraphPanel() {
    mView->Destroy();
    mHost.reset();
    mView.reset();
    ControlPointViewer::UnregisterFromRows();
    ColorManager::ResetForTesting();
    Preferences::SetApplication(nullptr);
  }

  void Paint() {
    mHost->InvalidateAll();
    mHost->Render();
  }
  // A frame of playback: the edit line one frame on, and what that repaints.
  void StepEditLine() {
    mSequence->SetCurrentTime((mSequence->GetCurrentTime() + kSec / 25) % (16 * kSec));
    mHost->Render();
  }
  std::size_t VisibleKeyframes() const {
    return mView->GetKeyframeView()->GetKeyframeGlyphs().size();
  }

 private:
  void HideHandles() {
    for (const auto& glyph : mView->GetKeyframeView()->GetKeyframeGlyphs()) {
      for (auto* viewer : {glyph.row->GetValueGraphViewer(), glyph.row->GetVelocityGraphViewer()}) {
        if (viewer != nullptr) {
          viewer->SetHandlesHidden(true);
        }
      }
    }
  }
  void ExpandGraphs() {
    for (const auto& top : mView->GetListView()->GetVideoItems()) {
      const auto* filter = dynamic_cast<const FilterItem*>(top.get());
      if (filter == nullptr || filter->Component() != mEffect) {
        continue;
      }
      top->SetIsExpanded(true);
      int expanded = 0;
      for (const auto& child : top->GetItems()) {
        auto* row = dynamic_cast<ParameterControl*>(child.get());
        if (row == nullptr || expanded == kExpandedRows) {
          break;
        }
        row->SetValueGraphHeight(0);
        row->SetVelocityGraphHeight(0);
        row->SetIsExpanded(true);
        ++expanded;
      }
      top->OnDisclosureStateChanged();
    }
  }

  MessagingTestScope mScope;
  ProjectBuilder mBuilder{"Graphs"};
  ComponentRef mEffect;
  SequenceRef mSequence;
  std::shared_ptr<EffectControlsView> mView;
  std::unique_ptr<ViewHost> mHost;
};

void PaintPanel(benchmark::State& state, int rows, GraphPanel::Options options = {}) {
  GraphPanel panel(rows, options);
  panel.Paint();
  const std::size_t layouts = Font::CachedLayoutCount();
  for (auto _ : state) {
    panel.Paint();
  }
  state.counters["visibleKeyframes"] = static_cast<double>(panel.VisibleKeyframes());
  state.counters["newLayouts"] = static_cast<double>(Font::CachedLayoutCount() - layouts);
}

void BM_ClearSurface1920x1080(benchmark::State& state) {
  Image image(kPanel);
  for (auto _ : state) {
    image.Clear(Color(40, 40, 40));
    benchmark::DoNotOptimize(image.GetData());
  }
}
BENCHMARK(BM_ClearSurface1920x1080)->Unit(benchmark::kMicrosecond);

void BM_PaintPanelOf100RowsWith40Graphs(benchmark::State& state) {
  PaintPanel(state, 100);
}
BENCHMARK(BM_PaintPanelOf100RowsWith40Graphs)->Unit(benchmark::kMicrosecond);

// The same panel with its rows closed: what the graphs add to a paint.
void BM_PaintPanelOf100RowsWithoutGraphs(benchmark::State& state) {
  PaintPanel(state, 100, {.graphs = false});
}
BENCHMARK(BM_PaintPanelOf100RowsWithoutGraphs)->Unit(benchmark::kMicrosecond);

// The graphs without their handles: what the handles' glyphs and connectors add.
void BM_PaintPanelOf100RowsWith40GraphsWithoutHandles(benchmark::State& state) {
  PaintPanel(state, 100, {.handles = false});
}
BENCHMARK(BM_PaintPanelOf100RowsWith40GraphsWithoutHandles)->Unit(benchmark::kMicrosecond);

// Playback: each frame moves the edit line, and the panel repaints what that changed.
void BM_MoveEditLineOverPanelWith40Graphs(benchmark::State& state) {
  GraphPanel panel(100, {});
  panel.Paint();
  for (auto _ : state) {
    panel.StepEditLine();
  }
}
BENCHMARK(BM_MoveEditLineOverPanelWith40Graphs)->Unit(benchmark::kMicrosecond);

void BM_PaintPanelOfManyRowsWith40Graphs(benchmark::State& state) {
  PaintPanel(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PaintPanelOfManyRowsWith40Graphs)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
