/*
 * Drives the four tonal children, indexes 0 to 3, from a TonalRangeDefinitionControl between
 * kMinimum and kMaximum. Control messages, expanded by EC_TONAL_CASE into changing/changed pairs,
 * go to OnRangeChange. It writes the moved children through one MultiComponentParamActor over all
 * four and commits on the finished message. SynchGroupToTime copies the model into the control
 * when no write is under way. A TonalRangeLimiter, given this row, is registered on each value row
 * with the handle LimiterHandle picks.
 */
#include "Handlers/EffectControls/Src/GroupTonalRangeDefinitionBeginParameter.h"

#include <algorithm>
#include <utility>

#include "Handlers/EffectControls/Src/TonalRangeLimiter.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/MultiComponentParamActor.h"
#include "Host/Rows/DoubleSliderParameter.h"

namespace {

// Children 0 to 3 are the range's values; rows past them get no limiter.
constexpr std::size_t kChildCount = 4;
// The control sits 5 below the top and is 33 high, inside a 38-high area.
constexpr int kControlTop = 5;
constexpr int kControlHeight = 33;
constexpr int kAreaHeight = 38;

}  // namespace

GroupTonalRangeDefinitionBeginParameter::GroupTonalRangeDefinitionBeginParameter(
    const ParameterControlInfo& info)
    : GroupWithControlBeginParameter(info, {kControlTop, kControlHeight, kAreaHeight}) {}

GroupTonalRangeDefinitionBeginParameter::~GroupTonalRangeDefinitionBeginParameter() = default;

// Maps each child to the limiter handle its row is registered with; the trailing 0 is reached only
// for a value outside the enum.
int GroupTonalRangeDefinitionBeginParameter::LimiterHandle(Child child) {
  switch (child) {
    case Child::kShadowThreshold:
      return 2;
    case Child::kShadowSoftness:
      return 3;
    case Child::kHighlightThreshold:
      return 4;
    case Child::kHighlightSoftness:
      return 1;
  }
  return 0;
}

float GroupTonalRangeDefinitionBeginParameter::GetMinValue() const {
  return static_cast<float>(kMinimum);
}
float GroupTonalRangeDefinitionBeginParameter::GetMaxValue() const {
  return static_cast<float>(kMaximum);
}
// Without a control, the thresholds fall back to the ends of the range: kMinimum for shadow and
// kMaximum for highlight.
float GroupTonalRangeDefinitionBeginParameter::GetShadowThreshold() const {
  return static_cast<float>(mControl ? mControl->GetValues().shadowThreshold : kMinimum);
}
float GroupTonalRangeDefinitionBeginParameter::GetHighlightThreshold() const {
  return static_cast<float>(mControl ? mControl->GetValues().highlightThreshold : kMaximum);
}

ComponentParamRef GroupTonalRangeDefinitionBeginParameter::ChildParam(Child child) const {
  return ChildParamAt(static_cast<std::size_t>(child));
}

// All or nothing: one missing child gives an empty list, which OnRangeChange takes as a reason not
// to start. Otherwise child i sits at slot i.
std::vector<ComponentParamRef> GroupTonalRangeDefinitionBeginParameter::AllParams() const {
  std::vector<ComponentParamRef> params;
  for (std::size_t i = 0; i < kChildCount; ++i) {
    ComponentParamRef param = ChildParam(static_cast<Child>(i));
    if (!param) {
      return {};
    }
    params.push_back(std::move(param));
  }
  return params;
}

void GroupTonalRangeDefinitionBeginParameter::CreateControlsSelf() {
  GroupBeginParameter::CreateControlsSelf();
  mControl =
      AdoptControl(std::make_shared<TonalRangeDefinitionControl>(Rect{}, kMinimum, kMaximum, this));
  if (mControl) {
    AddListener(mControl->GetStation(), *this);
  }
  // The limiter is given this row, and the row's getters read the control created just above.
  mLimiter = std::make_shared<TonalRangeLimiter>(this);
  const auto& children = GetItems();
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto* row = dynamic_cast<ParameterControl*>(children[i].get());
    if (row == nullptr) {
      continue;
    }
    if (i < kChildCount) {
      DoubleSliderParameter::RegisterLimiter(*row, LimiterHandle(static_cast<Child>(i)), mLimiter);
    }
  }
  ListenToChildParams(true);
}

void GroupTonalRangeDefinitionBeginParameter::DestroyControlsSelf() {
  // A gesture under way is dropped without a commit before the children stop being heard.
  mActor.reset();
  ListenToChildParams(false);
  // The rows hold the limiter weakly; it goes before the control it reads.
  mLimiter.reset();
  if (mControl) {
    RemoveListener(mControl->GetStation(), *this);
  }
  DestroyControl(mControl);
  GroupBeginParameter::DestroyControlsSelf();
}

void GroupTonalRangeDefinitionBeginParameter::Destroy() {
  mActor.reset();
  GroupBeginParameter::Destroy();
}

void GroupTonalRangeDefinitionBeginParameter::SynchGroupToTime() {
  if (mWriting || !mControl) {
    return;
  }
  const TickTime time = GetClipEditTime();
  // Fallbacks: the thresholds to the ends of the range, the softnesses to 0.
  const auto read = [&](Child child, double fallback) {
    return ChildScalarAt(static_cast<std::size_t>(child), time, fallback);
  };
  // The limiter reads the control, so it follows the model even while the group is closed.
  mControl->SetValues({read(Child::kShadowThreshold, kMinimum), read(Child::kShadowSoftness, 0.0),
                       read(Child::kHighlightThreshold, kMaximum),
                       read(Child::kHighlightSoftness, 0.0)});
}

void GroupTonalRangeDefinitionBeginParameter::OnParamChanged(const ComponentParamRef& param) {
  GroupBeginParameter::OnParamChanged(param);
  SynchGroupToTime();
}

void GroupTonalRangeDefinitionBeginParameter::ListenToMessage(const Message& message) {
  using C = Child;
// Each case turns a pair of control messages into an unfinished and a finished OnRangeChange over
// the listed children, and returns at the first match.
#define EC_TONAL_CASE(What, ...)                                                          \
  if (const auto* m = message.As<TonalRangeDefinitionControl##What##ChangingMessage>()) { \
    return OnRangeChange(*m, {__VA_ARGS__}, false);                                       \
  }                                                                                       \
  if (const auto* m = message.As<TonalRangeDefinitionControl##What##ChangedMessage>()) {  \
    return OnRangeChange(*m, {__VA_ARGS__}, true);                                        \
  }
  EC_TONAL_CASE(ShadowThreshold, C::kShadowThreshold)
  EC_TONAL_CASE(ShadowSoftness, C::kShadowSoftness)
  EC_TONAL_CASE(ShadowThresholdAndSoftness, C::kShadowThreshold, C::kShadowSoftness)
  EC_TONAL_CASE(HighlightThreshold, C::kHighlightThreshold)
  EC_TONAL_CASE(HighlightSoftness, C::kHighlightSoftness)
  EC_TONAL_CASE(HighlightThresholdAndSoftness, C::kHighlightThreshold, C::kHighlightSoftness)
  EC_TONAL_CASE(ShadowAndHighlightThreshold, C::kShadowThreshold, C::kHighlightThreshold)
  EC_TONAL_CASE(HighlightAndShadowThreshold, C::kHighlightThreshold, C::kShadowThreshold)
  EC_TONAL_CASE(ShadowAndHighlightThresholdAndShadowSoftness, C::kShadowThreshold,
                C::kHighlightThreshold, C::kShadowSoftness)
  EC_TONAL_CASE(ShadowAndHighlightThresholdAndHighlightSoftness, C::kShadowThreshold,
                C::kHighlightThreshold, C::kHighlightSoftness)
#undef EC_TONAL_CASE
  GroupBeginParameter::ListenToMessage(message);
}

void GroupTonalRangeDefinitionBeginParameter::OnRangeChange(
    const TonalRangeDefinitionValues& values, std::vector<Child> named, bool finished) {
  if (IsReadOnly()) {
    return;
  }
  const auto valueOf = [&](Child child) {
    switch (child) {
      case Child::kShadowThreshold:
        return values.shadowThreshold;
      case Child::kShadowSoftness:
        return values.shadowSoftness;
      case Child::kHighlightThreshold:
        return values.highlightThreshold;
      case Child::kHighlightSoftness:
        return values.highlightSoftness;
    }
    return 0.0;
  };
  // Opened on a gesture's first message. With a child missing, the message writes nothing and the
  // next one tries again.
  if (!mActor) {
    std::vector<ComponentParamRef> params = AllParams();
    if (params.empty()) {
      return;
    }
    // All four: a drag that pushes a second value along stays one step.
    mActor = std::make_unique<MultiComponentParamActor>(std::move(params), GetClipEditTime());
  }
  mWriting = true;
  for (const Child child : named) {
    // A child's slot equals its value because AllParams built the list in child order, so a
    // shadow-and-highlight threshold drag writes just those two slots.
    mActor->SetValue(static_cast<std::size_t>(child), ParamValue(valueOf(child)));
  }
  // Committed only when something was set; reset either way so the next message starts a new
  // gesture.
  if (finished) {
    if (mActor->IsValueSet()) {
      mActor->Commit();
    }
    mActor.reset();
  }
  // Cleared before the resync so the control takes the stored values.
  mWriting = false;
  if (finished) {
    SynchGroupToTime();
    RedrawKeyframeView();
  }
}

ViewBase* GroupTonalRangeDefinitionBeginParameter::GetAreaControl() const {
  return mControl.get();
}
