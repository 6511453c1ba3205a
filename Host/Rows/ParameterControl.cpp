/*
 * Base row for one effect parameter. It binds to a ComponentParam through a ParameterBinding and
 * listens to the parameter's station, and to the player's station while an edit is open or
 * HearsPlayerAlways holds. Edits go through one ComponentParamActor, opened lazily by
 * SynchParamActor, then committed, rolled back or released; a player stop releases it. Controls
 * are made in CreateRowControls, and number fields are borrowed from the shared ParameterCache.
 * The row also draws and hit-tests keyframe glyphs, and it hosts value and velocity graph viewers
 * built by a process-wide factory.
 */
#include "Host/Rows/ParameterControl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/ComponentParamActor.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/ParameterCache.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/ImageList.h"
#include "Host/Toolkit/MultiPictureButton.h"

namespace {

// Keyframe x positions are limited so that far-off times never overflow the drawing.
constexpr std::int64_t kMaxKeyframeX = 65536;

// Shared by all rows. It stays empty until set, or until GetKeyframeImageList builds the standard
// list.
std::shared_ptr<const ImageList>& KeyframeImages() {
  static std::shared_ptr<const ImageList> images;
  return images;
}

// While this is empty, EnsureGraphViewers makes no viewers.
ParameterControl::GraphViewerFactory& GraphFactory() {
  static ParameterControl::GraphViewerFactory factory;
  return factory;
}

enum KeyframeGlyphKind { kLinear, kBezier, kAutoBezier, kHold, kEaseIn, kEaseOut };

KeyframeGlyphKind GlyphKind(const Keyframe& key) {
  // Hold, Linear and AutoBezier map directly; both Bezier kinds fall through and are decided by
  // their speeds.
  switch (key.interpolation) {
    case TemporalInterpolation::Hold:
      return kHold;
    case TemporalInterpolation::Linear:
      return kLinear;
    case TemporalInterpolation::AutoBezier:
      return kAutoBezier;
    case TemporalInterpolation::Bezier:
    case TemporalInterpolation::ContinuousBezier:
      break;
  }
  // A curved keyframe that stops on one side only reads as an ease on that side.
  if (key.inSpeed == 0.0 && key.outSpeed != 0.0) {
    return kEaseIn;
  }
  if (key.outSpeed == 0.0 && key.inSpeed != 0.0) {
    return kEaseOut;
  }
  // Both speeds zero, or both nonzero, give the plain Bezier glyph.
  return kBezier;
}

std::int64_t PixelOf(TickTime time, TickTime origin, const FrameRate& rate) {
  // The pixel is the frame count from the origin at the given rate, clamped to ±65536. A time far
  // off screen lands at the limit instead of overflowing.
  return std::clamp(ToFrame(SubtractTimes(time, origin), rate), -kMaxKeyframeX, kMaxKeyframeX);
}

}  // namespace

ParameterControl::ParameterControl(const ParameterControlInfo& info)
    : EffectItem(info.parentView,
                 !info.name.empty() ? info.name
                 : info.param       ? info.param->GetDisplayName()
                                    : std::string(),
                 info.station),
      // Joins the list's command chain with its controls (CreateRowControls): commands reach a
      // row only through them, and a long list must not register thousands of rows.
      Commander(nullptr),
      mBinding(info.binding ? info.binding : std::make_shared<const ParameterBinding>()),
      mParam(info.param),
      mReadOnly(info.readOnly) {
  HOST_ASSERT(mParam != nullptr, "Invalid ComponentParam");
}

ParameterControl::~ParameterControl() {
  // An open edit commits as it ends; the messages it sends must not reach this half-destroyed
  // row.
  RemoveListenerFromAllStations(*this);
  mActor.reset();
  // The stopwatch is destroyed here too, in case Destroy never ran.
  DestroyControl(mStopwatch);
}

void ParameterControl::ListenToMessage(const Message& message) {
  if (const auto* changed = message.As<ParamChangedMessage>()) {
    OnParamChanged(changed->param);
    return;
  }
  if (const auto* stopped = message.As<PlayerIsStoppedMessage>()) {
    // A stop with no sequence applies to every row; otherwise it applies only to rows of that
    // sequence.
    if (!stopped->sequence || stopped->sequence == GetSequence()) {
      OnPlayerIsStopped();
    }
    return;
  }
  EffectItem::ListenToMessage(message);
}

void ParameterControl::FinishCreateSelf() {
  // Runs once per row and never on a destroyed one.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  EffectItem::FinishCreateSelf();
  ListenToBinding();
  // A row of a list that makes its controls once it is scrolled to reads what it shows then:
  // a long list must not read thousands of values nobody sees. Any other row without controls
  // reads now (its ranges, labels and velocity are asked for).
  if (!HasMadeControls() && !(DefersControls() && GetParentView() != nullptr)) {
    RefreshSliderParameters();
    SynchToCurrentTime();
  }
  // Recording the time makes a later SynchToTime(false) at the same time a no-op.
  mLastSynchTime = GetEditTime();
}

void ParameterControl::CreateRowControls() {
  // Attaches to the parent view's command chain only now, when controls exist that can send
  // commands.
  if (GetSuperCommander() == nullptr) {
    SetSuperCommander(GetParentView());
  }
  if (CanTimeVary()) {
    // Only a parameter that can vary over time gets the stopwatch. Its command is handled by
    // FindCommandStatus and ObeyCommand.
    mStopwatch = AdoptControl(std::make_shared<MultiPictureButton>(
        Rect::FromSize(0, 0, kStopwatchSize, kStopwatchSize), kToggleTimeVaryingCommand,
        std::initializer_list<Decal>{kStopwatchOffDecal, kStopwatchOnDecal}, this));
    if (mStopwatch) {
      mStopwatch->SetTakesFocusOnClick(false);
      mStopwatch->SetToolTip("$$$/Vantile/Host/Rows/ToggleAnimation=Toggle animation");
    }
  }
  // Order matters: the button shows the model first. Then subclass controls are made, enabled,
  // given their ranges, filled with the value, and finally shown or hidden.
  UpdateStopwatch();
  CreateControlsSelf();
  UpdateControlsEnabled(IsParamEnabled() && !IsReadOnly());
  RefreshSliderParameters();
  SynchToCurrentTime();
  ShowControls(IsShown());
}

void ParameterControl::CommitPendingInput() {
  EffectItem::CommitPendingInput();
  if (mBorrowedFields.empty()) {
    return;
  }
  // Locked first: applying a value may give fields back.
  std::vector<std::shared_ptr<HotFloatControl>> fields;
  for (const std::weak_ptr<HotFloatControl>& weak : mBorrowedFields) {
    if (std::shared_ptr<HotFloatControl> field = weak.lock()) {
      fields.push_back(std::move(field));
    }
  }
  for (const std::shared_ptr<HotFloatControl>& field : fields) {
    field->CommitPendingInput();
  }
}

std::shared_ptr<HotFloatControl> ParameterControl::BorrowHotFloat(ViewBase& parent) {
  std::shared_ptr<HotFloatControl> field = GetParameterCache().CreateHotFloat(parent, this);
  // Expired entries are pruned on each borrow, so the list does not grow across rebuilds.
  std::erase_if(mBorrowedFields, [](const auto& weak) { return weak.expired(); });
  mBorrowedFields.push_back(field);
  return field;
}

void ParameterControl::ReturnHotFloat(std::shared_ptr<HotFloatControl>& field) {
  if (!field) {
    return;
  }
  std::erase_if(mBorrowedFields,
                [&field](const auto& weak) { return weak.expired() || weak.lock() == field; });
  GetParameterCache().ReturnHotFloat(field);
  field.reset();
}

void ParameterControl::Destroy() {
  if (IsDestroyed()) {
    return;
  }
  // Order: typed input is committed before the edit is released, which ends it. Listening stops
  // before the controls go.
  CommitPendingInput();
  ReleaseParamActor();
  StopListeningToBinding();
  DestroyControl(mStopwatch);
  if (HasMadeControls()) {
    DestroyControlsSelf();
  }
  EffectItem::Destroy();
}

bool ParameterControl::IsParamEnabled() const {
  return mParam && mParam->IsEnabled();
}

bool ParameterControl::CanTimeVary() const {
  return mParam && mParam->CanVaryOverTime();
}

int ParameterControl::GetExpandedAreaHeight() const {
  // The graphs take the value graph, a 1 px divider and the velocity graph. For example, 60 + 1 +
  // 40 = 101, or the control area if that is taller.
  const int graphs = HasGraphs() ? mValueGraphHeight + 1 + mVelocityGraphHeight : 0;
  return std::max(GetControlAreaHeight(), graphs);
}

void ParameterControl::PositionSelf(int top, int depth, int width) {
  EffectItem::PositionSelf(top, depth, width);
  // Asked first: a row out of view leaves the cache lines of its control members alone.
  if (HasMadeControls() && mStopwatch) {
    PlaceView(*mStopwatch, Rect::FromSize(GetGroupLevelIndentInPixels() + kStopwatchOffset, top + 2,
                                          kStopwatchSize, kStopwatchSize));
  }
}

void ParameterControl::GetKeyframeTimes(std::set<TickTime>& times, TimeLine line) const {
  if (!mParam) {
    return;
  }
  for (const TickTime time : mParam->GetKeyframeTimes()) {
    // Keyframes are stored in clip time and converted only when sequence time is asked for.
    times.insert(line == TimeLine::kSequence ? ClipTimeToSequenceTime(ClipTime(time)).Ticks()
                                             : time);
  }
}

int ParameterControl::GetControlsLeft() const {
  // The value column starts 20 px left of the row's middle, plus the parameter indent. For
  // example, indent 30 and width 400 give 210.
  return GetParameterIndentInPixels() + GetWidth() / 2 - 20;
}

bool ParameterControl::FindCommandStatus(CommandID command, CommandStatus& status) {
  if (command == kToggleTimeVaryingCommand) {
    // The toggle's enabled and checked state follows the model, so a read-only row shows the state
    // but cannot change it.
    status.enabled = CanTimeVary() && !IsReadOnly();
    status.checked = IsTimeVarying();
    return true;
  }
  return false;
}

bool ParameterControl::ObeyCommand(CommandID command) {
  if (command == kToggleTimeVaryingCommand) {
    if (CanTimeVary() && !IsReadOnly()) {
      SetTimeVarying(!IsTimeVarying());
    }
    // The button shows the model's state, whatever its click advanced it to.
    UpdateStopwatch();
    return true;
  }
  return false;
}

const StationName& ParameterControl::GetPlayerStation() const {
  // A player station named in the binding wins; an empty one falls back to the sequence's station.
  if (mBinding->playerStation.empty() && GetSequence()) {
    return GetSequence()->GetPlayerStation();
  }
  return mBinding->playerStation;
}

void ParameterControl::UpdateParamBinding(const SequenceRef& sequence,
                                          const ComponentRef& component,
                                          const ComponentParamRef& param,
                                          const TrackItemRef& trackItem,
                                          const StationName& playerStation) {
  // The edit ends and listeners are removed while the old binding and parameter are still in
  // place, so they detach from the old stations.
  ReleaseParamActor();
  StopListeningToBinding();
  mBinding = std::make_shared<const ParameterBinding>(
      ParameterBinding{sequence, component, trackItem, mBinding->editTime, playerStation});
  mParam = param;
  // A row that is not created yet, or already destroyed, only stores the new binding;
  // FinishCreateSelf starts listening later.
  if (!IsCreated() || IsDestroyed()) {
    return;
  }
  ListenToBinding();
  BindGraphViewers();
  RefreshDisplayName();
  UpdateStopwatch();
  UpdateControlsEnabled(IsParamEnabled() && !IsReadOnly());
  RefreshSliderParameters();
  SynchToCurrentTime();
}

bool ParameterControl::IsParamVisible() const {
  return mParam && mParam->IsVisible();
}

bool ParameterControl::IsReadOnly() const {
  // Read-only if the row, the parameter or its sequence says so, or if there is no parameter.
  return mReadOnly || !mParam || mParam->IsReadOnly() ||
         (GetSequence() && GetSequence()->IsReadOnly());
}

TickTime ParameterControl::GetEditTime() const {
  // A fixed edit time in the binding wins, then the sequence's current time, then zero.
  if (mBinding->editTime) {
    return *mBinding->editTime;
  }
  return GetSequence() ? GetSequence()->GetCurrentTime() : kTime_Zero;
}

ParamValue ParameterControl::GetValueAtEditTime() const {
  return mParam ? mParam->GetValueAt(GetClipEditTime()) : ParamValue(0.0);
}

ClipTime ParameterControl::SequenceTimeToClipTime(SequenceTime sequenceTime) const {
  // Without a track item, clip time and sequence time share the same ticks.
  return GetTrackItem() ? GetTrackItem()->SequenceTimeToClipTime(sequenceTime)
                        : ClipTime(sequenceTime.Ticks());
}

SequenceTime ParameterControl::ClipTimeToSequenceTime(ClipTime clipTime) const {
  return GetTrackItem() ? GetTrackItem()->ClipTimeToSequenceTime(clipTime)
                        : SequenceTime(clipTime.Ticks());
}

void ParameterControl::RefreshDisplayName() {
  if (mParam) {
    SetName(mParam->GetDisplayName());
  }
}

void ParameterControl::OnParamChanged(const ComponentParamRef& param) {
  // Messages about other parameters, or arriving after Destroy, are ignored.
  if (!param || param != mParam || IsDestroyed()) {
    return;
  }
  UpdateStopwatch();
  UpdateControlsEnabled(IsParamEnabled() && !IsReadOnly());
  SynchToCurrentTime();
  // A parameter the effect hides or shows changes the list's layout.
  if (UpdateSetAside() && !GetStation().empty()) {
    BroadcastMessage(GetStation(), EffectControlsDisclosureStateChanged());
  }
}

void ParameterControl::OnPlayerPositionChanged(TickTime /*sequenceTime*/) {
  if (!IsDestroyed()) {
    SynchToCurrentTime();
  }
}

void ParameterControl::OnPlayerIsStopped() {
  ReleaseParamActor();
}

void ParameterControl::RedrawKeyframeView() {
  if (!GetStation().empty()) {
    BroadcastMessage(GetStation(), ParameterControlChangedMessage(mParam));
  }
}

void ParameterControl::UpdateCurrentVelocity() {
  // Velocity is zero for a parameter that does not vary over time.
  mCurrentVelocity = mParam && mParam->IsTimeVarying()
                         ? mParam->GetKeyframes().VelocityAt(GetClipEditTime())
                         : 0.0;
}

// Opens the edit lazily and reuses an open one. Returns false for read-only or destroyed rows, so
// every setter refuses on them.
bool ParameterControl::SynchParamActor() {
  if (mActor) {
    return true;
  }
  if (IsReadOnly() || IsDestroyed()) {
    return false;
  }
  mActor = std::make_unique<ComponentParamActor>(mParam, GetClipEditTime());
  if (mListening) {
    JoinPlayer();  // its stop ends the edit
  }
  return true;
}

void ParameterControl::ReleaseParamActor() {
  // Off the player first: the commit's messages may lead anywhere. reset() clears the member
  // before the actor commits, so those messages see no open edit.
  if (!HearsPlayerAlways()) {
    LeavePlayer();
  }
  mActor.reset();
}

bool ParameterControl::SetEditValue(const ParamValue& value) {
  if (!SynchParamActor()) {
    return false;
  }
  return mActor->SetValue(value);
}

bool ParameterControl::CommitEdit() {
  // Nothing is committed without an open edit, a value set, or when the edit was already
  // committed.
  if (!mActor || !mActor->IsValueSet() || mActor->IsCommitted()) {
    return false;
  }
  return mActor->Commit();
}

void ParameterControl::RollbackEdit() {
  // Taken out first, so the messages of the rollback see no open edit.
  std::unique_ptr<ComponentParamActor> actor = std::move(mActor);
  // The player is kept only when the row always listens to it.
  if (!HearsPlayerAlways()) {
    LeavePlayer();
  }
  if (actor) {
    actor->Rollback();
  }
}

// One undoable step: open, set, commit, release. The actor is released even when setting fails, so
// the next edit starts fresh. The keyframe view is told in either case.
bool ParameterControl::ApplyValue(const ParamValue& value) {
  if (!SynchParamActor()) {
    return false;
  }
  bool done = mActor->SetValue(value);
  if (done) {
    done = CommitEdit();
  }
  ReleaseParamActor();
  RedrawKeyframeView();
  return done;
}

bool ParameterControl::IsTimeVarying() const {
  return mParam && mParam->IsTimeVarying();
}

void ParameterControl::SetTimeVarying(bool timeVarying) {
  if (!CanTimeVary() || IsReadOnly()) {
    return;
  }
  // Any open edit is ended before the time-varying state changes.
  ReleaseParamActor();
  ComponentParamActions::SetTimeVarying(mParam, timeVarying, GetClipEditTime());
  UpdateStopwatch();
  RedrawKeyframeView();
}

void ParameterControl::SetKeyframeViewer(EffectControlsKeyframeViewHSLBase* viewer, bool flag) {
  mKeyframeViewer = viewer;
  mKeyframeViewerFlag = flag;
}

void ParameterControl::DrawKeyframes(DC& dc, const Rect& rowRect, TickTime visibleStart,
                                     const FrameRate& pixelRate,
                                     const std::set<TickTime>& selectedClipTimes) {
  if (!mParam || !mParam->HasKeyframes()) {
    return;
  }
  const std::shared_ptr<const ImageList> images = GetKeyframeImageList();
  const Rect clip = dc.GetClipBox();
  const std::vector<Keyframe>& keys = mParam->GetKeyframes().Keyframes();
  // Glyphs sit 8 px above the middle of the keyframe strip. Keyframes more than 16 px outside the
  // clip box are skipped.
  const int glyphTop = rowRect.top + kKeyframeStripHeight / 2 - 8;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::int64_t x =
        rowRect.left +
        PixelOf(ClipTimeToSequenceTime(ClipTime(keys[i].time)).Ticks(), visibleStart, pixelRate);
    if (x + 16 < clip.left || x - 16 > clip.right) {
      continue;
    }
    // Selection is matched by clip time, the time keyframes are stored in.
    const bool selected = selectedClipTimes.count(keys[i].time) != 0;
    images->Draw(dc, GetKeyframeImageIndex(*mParam, i, selected),
                 {static_cast<int>(x) - 7, glyphTop});
  }
}

bool ParameterControl::HitKeyframe(Point point, TickTime originTime, const FrameRate& timeScale,
                                   TickTime& hitTime) const {
  if (!mParam) {
    return false;
  }
  const KeyframeCurve& curve = mParam->GetKeyframes();
  const std::vector<Keyframe>& keys = curve.Keyframes();
  // Keyframes left of the tolerance are skipped by a binary search on the earliest time whose
  // pixel could be in reach; one step back covers the rounding of the two conversions.
  std::size_t index = 0;
  const TickTime frame = timeScale.GetTicksPerFrame();
  // The leftmost pixel that can still hit. For example, with point.x 100 and a tolerance of 5,
  // that is 96. It is then turned into a time 96 frames past the origin, and into clip time for
  // FindAtOrAfter.
  const std::int64_t firstPixel = static_cast<std::int64_t>(point.x) - kKeyframeHitTolerance + 1;
  // With a zero frame length, or a pixel outside the clamp range, the scan starts at the first
  // keyframe.
  if (frame > 0 && firstPixel > -kMaxKeyframeX && firstPixel < kMaxKeyframeX) {
    const double offset = static_cast<double>(firstPixel) * static_cast<double>(frame);
    const TickTime firstTime = AddTimes(originTime, SecondsToTicks(offset / kTicksPerSecond));
    const TickTime firstClipTime = SequenceTimeToClipTime(SequenceTime(firstTime)).Ticks();
    index = curve.FindAtOrAfter(firstClipTime).value_or(keys.size());
    index = index > 0 ? index - 1 : 0;
  }
  for (; index < keys.size(); ++index) {
    const TickTime time = ClipTimeToSequenceTime(ClipTime(keys[index].time)).Ticks();
    const std::int64_t x = PixelOf(time, originTime, timeScale);
    // The scan stops at the first keyframe at or right of point.x + tolerance.
    if (x >= point.x + kKeyframeHitTolerance) {
      break;
    }
    // A hit needs x strictly within tolerance (96 to 104 for point 100 and tolerance 5), and
    // keyframes at negative sequence times are never hit.
    if (point.x < x + kKeyframeHitTolerance && time >= 0) {
      hitTime = time;
      return true;
    }
  }
  return false;
}

int ParameterControl::GetKeyframeImageIndex(const ComponentParam& param, std::size_t keyframeIndex,
                                            bool selected) {
  const KeyframeCurve& curve = param.GetKeyframes();
  // An index out of range gets image 0.
  if (keyframeIndex >= curve.Size()) {
    return 0;
  }
  const std::size_t count = curve.Size();
  if (param.GetType() == ParamType::TimeRemapping) {
    // Speed keyframes: halves at the ends (left half for the last, right half for the first),
    // with their own pictures for holds.
    const bool hold = curve.At(keyframeIndex).interpolation == TemporalInterpolation::Hold;
    const bool first = count > 1 && keyframeIndex == 0;
    const bool last = count > 1 && keyframeIndex == count - 1;
    int base = kEffectControlsKeyTRDualControlPointNormalDecal;
    if (hold) {
      base = first  ? kEffectControlsKeyTRDualHoldRightNormalDecal
             : last ? kEffectControlsKeyTRDualHoldLeftNormalDecal
                    : kEffectControlsKeyTRHoldControlPointNormalDecal;
    } else if (first) {
      base = kEffectControlsKeyTRRightControlPointNormalDecal;
    } else if (last) {
      base = kEffectControlsKeyTRLeftControlPointNormalDecal;
    }
    // The index counts from the first keyframe decal; the selected picture follows its normal one.
    return base - kFirstKeyframeDecal + (selected ? 1 : 0);
  }
  int variant = 0;
  if (count > 1 && keyframeIndex == 0) {
    variant = 1;  // nothing before it: the glyph's right half
  } else if (count > 1 && keyframeIndex == count - 1) {
    variant = 2;
  }
  if (selected) {
    variant += 3;
  }
  // Images form a table of kKeyframeDecalVariants columns per glyph kind. For example, a selected
  // last Hold keyframe has variant 2 + 3 = 5 in the kHold row.
  return kKeyframeDecalVariants * GlyphKind(curve.At(keyframeIndex)) + variant;
}

void ParameterControl::SetKeyframeImageList(std::shared_ptr<const ImageList> images) {
  KeyframeImages() = std::move(images);
}

std::shared_ptr<const ImageList> ParameterControl::GetKeyframeImageList() {
  std::shared_ptr<const ImageList>& images = KeyframeImages();
  // The first use builds the standard list from the keyframe decal range; a list set earlier is
  // kept.
  if (!images) {
    auto standard = std::make_shared<ImageList>();
    for (int decal = kEffectControlsKeyLinearNormalDecal;
         decal <= kEffectControlsKeyTRDualHoldLeftSelectedDecal; ++decal) {
      standard->Add(static_cast<Decal>(decal));
    }
    images = std::move(standard);
  }
  return images;
}

bool ParameterControl::HasGraphs() const {
  return mParam && CanExpand() && CanTimeVary() && mParam->GetValueKind() == ParamValueKind::Double;
}

void ParameterControl::SetValueGraphHeight(int height) {
  // Heights below the minimum are raised to the minimum.
  mValueGraphHeight = std::max(height, GetValueGraphMinimumHeight());
}

void ParameterControl::SetVelocityGraphHeight(int height) {
  mVelocityGraphHeight = std::max(height, GetVelocityGraphMinimumHeight());
}

Rect ParameterControl::GetValueGraphRect(const Rect& rowRect) const {
  if (!HasGraphs() || !IsExpanded()) {
    return {};
  }
  // The velocity graph sits at the bottom, with a 1 px gap and the value graph above. For example,
  // bottom 200 with heights 40 and 60 gives velocity 160 to 200 and value 99 to 159.
  const int bottom = rowRect.bottom - mVelocityGraphHeight - 1;
  return {rowRect.left, bottom - mValueGraphHeight, rowRect.right, bottom};
}

Rect ParameterControl::GetVelocityGraphRect(const Rect& rowRect) const {
  if (!HasGraphs() || !IsExpanded()) {
    return {};
  }
  return {rowRect.left, rowRect.bottom - mVelocityGraphHeight, rowRect.right, rowRect.bottom};
}

void ParameterControl::DisplayGraph(DC& dc, const Rect& rowRect, TickTime visibleStart,
                                    double secondsPerPixel, bool pinToClip) {
  const Rect valueRect = GetValueGraphRect(rowRect);
  if (valueRect.IsEmpty()) {
    return;
  }
  // Viewers are made on the first draw that needs them.
  EnsureGraphViewers();
  if (mValueViewer) {
    mValueViewer->SetupForPaint(mKeyframeViewer, valueRect, pinToClip, visibleStart,
                                secondsPerPixel);
    mValueViewer->DrawGraph(dc);
  }
  if (mVelocityViewer) {
    mVelocityViewer->SetupForPaint(mKeyframeViewer, GetVelocityGraphRect(rowRect), pinToClip,
                                   visibleStart, secondsPerPixel);
    mVelocityViewer->DrawGraph(dc);
  }
}

ControlPointHit ParameterControl::HitControlPointGraph(Point point) {
  if (!HasGraphs() || !IsExpanded()) {
    return {};
  }
  // The value graph is tested first, so it wins where the two overlap.
  for (ControlPointViewerHSLBase* viewer : {mValueViewer.get(), mVelocityViewer.get()}) {
    if (viewer != nullptr) {
      ControlPointHit hit = viewer->HitTest(point);
      if (hit.IsHit()) {
        return hit;
      }
    }
  }
  return {};
}

void ParameterControl::SetGraphViewerFactory(GraphViewerFactory factory) {
  GraphFactory() = std::move(factory);
}

void ParameterControl::ShowControls(bool show) {
  if (mStopwatch) {
    mStopwatch->SetVisible(show);
  }
}

Point ParameterControl::GetDisclosureTrianglePosition() const {
  return {GetGroupLevelIndentInPixels() + 3, 2};
}

bool ParameterControl::UpdateSetAside() {
  // A parameter that is not visible is set aside. The result is true only when that state changed.
  const bool aside = !IsParamVisible();
  if (aside == IsSetAside()) {
    return false;
  }
  SetAside(aside);
  return true;
}

bool ParameterControl::UpdateParameterUI() {
  RefreshDisplayName();
  UpdateStopwatch();
  UpdateControlsEnabled(IsParamEnabled() && !IsReadOnly());
  return UpdateSetAside();
}

void ParameterControl::SynchToTime(bool force) {
  const TickTime time = GetEditTime();
  if (!force && mLastSynchTime == time) {
    return;
  }
  mLastSynchTime = time;
  SynchToCurrentTime();
}

std::shared_ptr<const void> ParameterControl::KeepAliveForDispatch() const {
  // Empty when the row is not owned by a shared_ptr, or is already being released.
  return weak_from_this().lock();
}

void ParameterControl::UpdateStopwatch() {
  if (!mStopwatch) {
    return;
  }
  mStopwatch->SetValue(IsTimeVarying() ? 1 : 0);
  mStopwatch->SetEnabled(CanTimeVary() && !IsReadOnly());
}

void ParameterControl::ListenToBinding() {
  // Guarded by mListening, so repeated calls add no second listener.
  if (mListening) {
    return;
  }
  // Through the model's kept station: a long list joins thousands of rows to it.
  if (mParam) {
    AddListener(mParam->GetStationHandle(), *this);
  }
  // The player is heard while an edit is open, so a stop can end it, or always when the row asks
  // for that.
  if (HearsPlayerAlways() || mActor) {
    JoinPlayer();
  }
  mListening = true;
}

void ParameterControl::StopListeningToBinding() {
  if (!mListening) {
    return;
  }
  if (mParam) {
    RemoveListener(mParam->GetStationHandle(), *this);
  }
  LeavePlayer();
  mListening = false;
}

void ParameterControl::JoinPlayer() {
  if (mHearingPlayer) {
    return;
  }
  // The binding's station is used if named, else the sequence's; with neither, the row does not
  // hear the player.
  if (!mBinding->playerStation.empty()) {
    AddListener(mBinding->playerStation, *this);
  } else if (GetSequence()) {
    AddListener(GetSequence()->GetPlayerStationHandle(), *this);
  } else {
    return;
  }
  mHearingPlayer = true;
}

void ParameterControl::LeavePlayer() {
  if (!mHearingPlayer) {
    return;
  }
  if (!mBinding->playerStation.empty()) {
    RemoveListener(mBinding->playerStation, *this);
  } else if (GetSequence()) {
    RemoveListener(GetSequence()->GetPlayerStationHandle(), *this);
  }
  mHearingPlayer = false;
}

void ParameterControl::EnsureGraphViewers() {
  // Made once. Without a factory, no graphs are drawn or hit.
  if (mValueViewer || !GraphFactory()) {
    return;
  }
  mValueViewer = GraphFactory()(*this, false);
  mVelocityViewer = GraphFactory()(*this, true);
  BindGraphViewers();
}

void ParameterControl::BindGraphViewers() {
  for (ControlPointViewerHSLBase* viewer : {mValueViewer.get(), mVelocityViewer.get()}) {
    if (viewer != nullptr) {
      viewer->SetOwner(this);
      // Binding again after UpdateParamBinding points existing viewers at the new parameter.
      viewer->BindToParameter(GetSequence(), GetTrackItem(), GetComponent(), mParam);
    }
  }
}
