/*
 * Base for a range row whose four value children, 1 to 4, are driven by an
 * HSLRangeDefinitionControl; subclasses give the range's bounds and first limiter handle, and
 * build the limiter in MakeLimiter. Route matches the control's messages and passes them to
 * OnRangeChange, which writes the moved children through one MultiComponentParamActor and commits
 * on the finished message. SynchGroupToTime copies the model back into the control whenever no
 * write is under way. The HSLRangeValues getters read the control, so the limiter sees the current
 * handles.
 */
#include "Handlers/EffectControls/Src/GroupHSLRangeDefinitionBeginParameter.h"

#include <algorithm>
#include <utility>

#include "Host/Messaging/Station.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/MultiComponentParamActor.h"
#include "Host/Rows/DoubleSliderParameter.h"
#include "Host/Rows/Limiter.h"

// The control sits 5 below the top and is 33 high, inside a 38-high area.
GroupHSLRangeDefinitionBeginParameter::GroupHSLRangeDefinitionBeginParameter(
    const ParameterControlInfo& info, Range range)
    : GroupWithControlBeginParameter(info, {.top = 5, .height = 33, .areaHeight = 38}),
      mRange(range) {}

GroupHSLRangeDefinitionBeginParameter::~GroupHSLRangeDefinitionBeginParameter() = default;

float GroupHSLRangeDefinitionBeginParameter::GetMinValue() const {
  return static_cast<float>(mRange.minimum);
}
float GroupHSLRangeDefinitionBeginParameter::GetMaxValue() const {
  return static_cast<float>(mRange.maximum);
}
// Each handle getter reads the control's current values, or gives 0 before the control exists.
float GroupHSLRangeDefinitionBeginParameter::GetStartThreshold() const {
  return mControl ? static_cast<float>(mControl->GetValues().startThreshold) : 0.0f;
}
float GroupHSLRangeDefinitionBeginParameter::GetStartSoftness() const {
  return mControl ? static_cast<float>(mControl->GetValues().startSoftness) : 0.0f;
}
float GroupHSLRangeDefinitionBeginParameter::GetEndThreshold() const {
  return mControl ? static_cast<float>(mControl->GetValues().endThreshold) : 0.0f;
}
float GroupHSLRangeDefinitionBeginParameter::GetEndSoftness() const {
  return mControl ? static_cast<float>(mControl->GetValues().endSoftness) : 0.0f;
}

ComponentParamRef GroupHSLRangeDefinitionBeginParameter::ChildParam(Child child) const {
  return ChildParamAt(static_cast<std::size_t>(child));
}

void GroupHSLRangeDefinitionBeginParameter::CreateControlsSelf() {
  GroupBeginParameter::CreateControlsSelf();
  mControl = AdoptControl(
      std::make_shared<HSLRangeDefinitionControl>(Rect{}, mRange.minimum, mRange.maximum, this));
  if (mControl) {
    AddListener(mControl->GetStation(), *this);
  }
  // Made once the control exists, so the getters the limiter may read return the control's values
  // rather than zeros.
  mLimiter = MakeLimiter();
  const int f = mRange.firstHandle;
  // Indexed by child. With firstHandle 5, children 1 to 4 get handles 6, 5, 8 and 7; children past
  // index 4 get no limiter.
  const int handles[] = {0, f + 1, f, f + 3, f + 2};  // by child; the first child has none
  const auto& children = GetItems();
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto* row = dynamic_cast<ParameterControl*>(children[i].get());
    if (row == nullptr) {
      continue;
    }
    // Every parameter row gets 100 + its index, so child 0 is 100 and child 4 is 104.
    row->SetControlID(kFirstControlID + static_cast<int>(i));
    if (i == 0) {
      // Not placed by this group: left shown it would sit wherever it was last put.
      row->SetAside(true);
    } else if (i < std::size(handles)) {
      DoubleSliderParameter::RegisterLimiter(*row, handles[i], mLimiter);
    }
  }
  ListenToChildParams(true);
}

void GroupHSLRangeDefinitionBeginParameter::DestroyControlsSelf() {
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

void GroupHSLRangeDefinitionBeginParameter::Destroy() {
  mActor.reset();
  GroupBeginParameter::Destroy();
}

void GroupHSLRangeDefinitionBeginParameter::SynchGroupToTime() {
  if (mWriting || !mControl) {
    return;
  }
  const TickTime time = GetClipEditTime();
  // Fallbacks passed to ChildScalarAt: start softness and start threshold to the minimum, end
  // threshold to the maximum, end softness to 0.
  const auto read = [&](Child child, double fallback) {
    return ChildScalarAt(static_cast<std::size_t>(child), time, fallback);
  };
  // The limiter reads the control, so it follows the model even while the group is closed.
  mControl->SetValues({read(Child::kStartSoftness, mRange.minimum),
                       read(Child::kStartThreshold, mRange.minimum),
                       read(Child::kEndThreshold, mRange.maximum), read(Child::kEndSoftness, 0.0)});
}

void GroupHSLRangeDefinitionBeginParameter::OnParamChanged(const ComponentParamRef& param) {
  GroupBeginParameter::OnParamChanged(param);
  SynchGroupToTime();
}

// Tries the unfinished message type, then the finished one; whichever matches decides the finished
// flag.
template <typename Changing, typename Changed>
bool GroupHSLRangeDefinitionBeginParameter::Route(const Message& message,
                                                  std::initializer_list<Child> moved) {
  if (const auto* m = message.As<Changing>()) {
    OnRangeChange(*m, moved, false);
    return true;
  }
  if (const auto* m = message.As<Changed>()) {
    OnRangeChange(*m, moved, true);
    return true;
  }
  return false;
}

void GroupHSLRangeDefinitionBeginParameter::ListenToMessage(const Message& message) {
  using C = Child;
  // The || chain stops at the first Route that matches, so each message is handled once, and only
  // unmatched messages reach the base.
  const bool routed =
      Route<HSLRangeDefinitionControlStartThresholdChangingQuickMessage,
            HSLRangeDefinitionControlStartThresholdChangedQuickMessage>(message,
                                                                        {C::kStartThreshold}) ||
      Route<HSLRangeDefinitionControlStartSoftnessChangingQuickMessage,
            HSLRangeDefinitionControlStartSoftnessChangedQuickMessage>(message,
                                                                       {C::kStartSoftness}) ||
      Route<HSLRangeDefinitionControlEndThresholdChangingQuickMessage,
            HSLRangeDefinitionControlEndThresholdChangedQuickMessage>(message,
                                                                      {C::kEndThreshold}) ||
      Route<HSLRangeDefinitionControlEndSoftnessChangingQuickMessage,
            HSLRangeDefinitionControlEndSoftnessChangedQuickMessage>(message, {C::kEndSoftness}) ||
      Route<HSLRangeDefinitionControlStartEndThresholdChangingQuickMessage,
            HSLRangeDefinitionControlStartEndThresholdChangedQuickMessage>(
          message, {C::kStartThreshold, C::kEndThreshold}) ||
      Route<HSLRangeDefinitionControlStartSoftnessAndThresholdChangingQuickMessage,
            HSLRangeDefinitionControlStartSoftnessAndThresholdChangedQuickMessage>(
          message, {C::kStartSoftness, C::kStartThreshold}) ||
      Route<HSLRangeDefinitionControlEndSoftnessAndThresholdChangingQuickMessage,
            HSLRangeDefinitionControlEndSoftnessAndThresholdChangedQuickMessage>(
          message, {C::kEndThreshold, C::kEndSoftness}) ||
      Route<HSLRangeDefinitionControlAllChangingQuickMessage,
            HSLRangeDefinitionControlAllChangedQuickMessage>(
          message, {C::kStartSoftness, C::kStartThreshold, C::kEndThreshold, C::kEndSoftness});
  if (!routed) {
    GroupBeginParameter::ListenToMessage(message);
  }
}

void GroupHSLRangeDefinitionBeginParameter::OnRangeChange(const HSLRangeDefinitionValues& values,
                                                          std::initializer_list<Child> moved,
                                                          bool finished) {
  if (IsReadOnly()) {
    return;
  }
  // Picks the moved child's new value out of the control's message.
  const auto valueOf = [&](Child child) {
    switch (child) {
      case Child::kStartThreshold:
        return values.startThreshold;
      case Child::kStartSoftness:
        return values.startSoftness;
      case Child::kEndThreshold:
        return values.endThreshold;
      case Child::kEndSoftness:
        return values.endSoftness;
    }
    return 0.0;
  };
  // Opened on the first message of a gesture. If any of the four children is missing, nothing is
  // written and no actor is made, so the next message tries again.
  if (!mActor) {
    std::vector<ComponentParamRef> params;
    for (const Child child : kValueChildren) {
      ComponentParamRef param = ChildParam(child);
      if (!param) {
        return;
      }
      params.push_back(std::move(param));
    }
    // Over all four: a gesture commits as one step whatever it moved.
    mActor = std::make_unique<MultiComponentParamActor>(std::move(params), GetClipEditTime());
  }
  mWriting = true;
  for (const Child child : moved) {
    // The actor holds the children in kValueChildren order, so a child's slot is its number less
    // one. For example, a start-and-end threshold drag writes children 1 and 3 into slots 0 and 2.
    mActor->SetValue(static_cast<std::size_t>(child) - 1, ParamValue(valueOf(child)));
  }
  // Committed only if something was set; reset either way so the next message opens a new gesture.
  if (finished) {
    if (mActor->IsValueSet()) {
      mActor->Commit();
    }
    mActor.reset();
  }
  // Cleared before the resync so it is not skipped, letting the control take the values as the
  // model stored them.
  mWriting = false;
  if (finished) {
    SynchGroupToTime();
    RedrawKeyframeView();
  }
}

// The control the base places in the group's area.
ViewBase* GroupHSLRangeDefinitionBeginParameter::GetAreaControl() const {
  return mControl.get();
}
