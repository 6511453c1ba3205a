// What a rebuild of the effect list costs, beside the cheapest thing that reads the same tree,
// so both figures come from the same run:
//   - rebuilding the list for a clip with 3,000 parameter rows (30 effects of 100 sliders),
//     beside flattening that chain into plain structs (goal: at most 20 times the flatten);
//   - rebuilding for 1,000 and for 10,000 rows (goal: 10,000 costs at most 11 times 1,000);
//   - a parameter value change, which must rebuild nothing: the "rebuilds" counter of that
//     benchmark is the number of list rebuilds the changes caused (goal: 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"

namespace {

constexpr int kParamsPerEffect = 100;

// Counts the clears that start every rebuild.
class CountingList : public EffectControlsListView {
 public:
  using EffectControlsListView::EffectControlsListView;
  void ClearList() override {
    ++clears;
    EffectControlsListView::ClearList();
  }
  int clears = 0;
};

// One sequence with one clip whose chain holds `rows` slider parameters in effects of 100.
struct RebuildFixture {
  explicit RebuildFixture(int rows) {
    const SequenceRef sequence = builder.AddSequence("Sequence", kFrameRate_25);
    const TrackRef track = builder.AddTrack(sequence, MediaType::Video, "V1");
    const MediaRef media =
        builder.AddMedia("clip.mov", 60 * kTicksPerSecond, ProjectBuilder::Streams::VideoAndAudio);
    std::vector<ComponentRef> effects;
    for (int e = 0; e < rows / kParamsPerEffect; ++e) {
      ComponentRef effect =
          Component::Create("Bench.Effect" + std::to_string(e), "Effect " + std::to_string(e),
                            MediaType::Video, false);
      for (int p = 0; p < kParamsPerEffect; ++p) {
        effect->AddParam(ComponentParam::Create("Value " + std::to_string(p),
                                                ParamType::FloatSlider, static_cast<double>(p)));
      }
      effects.push_back(effect);
    }
    clip = builder.AddClip(
        track, builder.AddMasterClip("clip", media),
        {.start = 0, .end = 10 * kTicksPerSecond, .withIntrinsics = false, .effects = effects});
    sequence->SetSelection({clip});
    list = std::make_shared<CountingList>(nullptr, "ListRebuildBench.List");
    // The list's part of a 1920x1080 panel.
    list->SetBounds(Rect::FromSize(0, 0, 640, 1000));
    list->DoSequenceClipSelectionChanged(sequence);
  }
  ~RebuildFixture() { list->Destroy(); }

  MessagingTestScope messaging;
  ProjectBuilder builder{"Bench"};
  TrackItemRef clip;
  std::shared_ptr<CountingList> list;
};

struct FlatRow {
  std::string name;
  int level = 0;
  int type = 0;
  double value = 0.0;
};

// The baseline: every effect and parameter of the chain as plain rows, in list order.
std::vector<FlatRow> Flatten(const ComponentChain& chain) {
  std::vector<FlatRow> rows;
  // Sized first: growing it made the figure swing with the allocator's state (heap trims).
  std::size_t count = 0;
  for (int position = 0; position < chain.GetCount(); ++position) {
    count += 1 + chain.GetAt(position)->GetParams().size();
  }
  rows.reserve(count);
  for (int position = chain.GetCount() - 1; position >= 0; --position) {
    const ComponentRef component = chain.GetAt(position);
    rows.push_back({component->GetDisplayName(), 0, 0, 0.0});
    for (const ComponentParamRef& param : component->GetParams()) {
      const auto value = param->GetScalarAt(0);
      rows.push_back({param->GetDisplayName(), 1, param->GetTypeCode(), value.value_or(0.0)});
    }
  }
  return rows;
}

void BM_FlattenChain(benchmark::State& state) {
  RebuildFixture fixture(static_cast<int>(state.range(0)));
  const ComponentChain& chain = *fixture.clip->GetComponentChain();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Flatten(chain));
  }
}
BENCHMARK(BM_FlattenChain)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_RebuildList(benchmark::State& state) {
  RebuildFixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fixture.list->ClearAndRebuildList();
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RebuildList)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ValueChangeRebuildsNothing(benchmark::State& state) {
  RebuildFixture fixture(3000);
  const ComponentParamRef param = fixture.clip->GetComponentChain()->GetAt(0)->GetParam(0);
  const int clearsBefore = fixture.list->clears;
  double value = 0.0;
  for (auto _ : state) {
    value += 1.0;
    param->SetValueAt(0, value);
  }
  state.counters["rebuilds"] = static_cast<double>(fixture.list->clears - clearsBefore);
}
// A fixed count: each run of the fixture builds and clears a 3,000-row list.
BENCHMARK(BM_ValueChangeRebuildsNothing)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
