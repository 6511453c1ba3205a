// Building the rows of the effect list from its target, and tearing them down.
#include <cstddef>
#include <optional>
#include <utility>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/EffectRowPlan.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Handlers/EffectControls/Src/FilterItemOptions.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Handlers/EffectControls/Src/ParameterRowFactory.h"
#include "Handlers/EffectControls/Src/TransitionItem.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Media.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/GroupBeginParameter.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/MultiPictureButton.h"

namespace {

// The first item of a group's video or audio items; a group that lists a missing item is a
// broken model, reported as a missing interface (the rebuild then ends).
const TrackItemRef* FirstItem(const std::vector<TrackItemRef>& items) {
  // An empty list gives nullptr, which every caller treats as nothing to show.
  if (items.empty()) {
    return nullptr;
  }
  if (!items.front()) {
    throw NullInterfaceException("ITrackItem");
  }
  return &items.front();
}

}  // namespace

// --- Whole list ---

void EffectControlsListView::ClearAndRebuildList() {
  // Every rebuild starts from an empty list; a target of any other kind leaves the list empty.
  ClearList();
  if (mTarget.kind == kTargetClip || mTarget.kind == kTargetTransition ||
      mTarget.kind == kTargetTransitionComponent) {
    try {
      RebuildClipOrTransitionView();
    } catch (...) {
      // A model object the build needs was missing (the dispatch reports it). Half a list,
      // unfinished and unplaced, must not stay on screen: show none and say so.
      ClearList();
      PositionItems();
      UpdateVScrollBar();
      BroadcastListChanged();
      Invalidate();
      BroadcastRefreshKeyframes();
      // The failure is rethrown after the list is emptied; mBuiltTarget, reset by ClearList, stays
      // unset.
      throw;
    }
  }
  // The built target is recorded only when the rebuild got through without throwing.
  mBuiltTarget = mTarget;
  UpdateVScrollBar();
  BroadcastListChanged();
  Invalidate();
  BroadcastRefreshKeyframes();
  AutoSelectNthEmbeddedEffect();
}

void EffectControlsListView::ClearList() {
  // The selection is cleared before the rows go, so it never points at removed rows.
  ClearSelection();
  {
    // Rows take their controls out in an order of their own; a batch keeps that linear.
    RemovalBatch batch(*this);
    mVideoItems.Clear();
    mGraphicsItems.Clear();
    // The audio parts' rows are cleared inside the same batch; the parts themselves are removed
    // afterwards by ClearAudioPartsList.
    for (const auto& part : mAudioParts) {
      part->GetItems().Clear();
    }
  }
  // This also stops any playing part before the parts and their listeners go.
  ClearAudioPartsList();
  mVideoExpanded = false;
  if (mVideoExpander) {
    // Value 1 pairs with the collapsed state and value 0 with the expanded state (LoadVideoFilters
    // sets 0 when it expands).
    mVideoExpander->SetValue(1);
    mVideoExpander->Hide();
  }
  mGraphicsExpanded = false;
  if (mGraphicsExpander) {
    mGraphicsExpander->SetValue(1);
    mGraphicsExpander->Hide();
  }
  StopListeningTo(mVideoTrackItemStation);
  mVideoTrackItemStation.clear();
  // The chains are let go: their changes are no longer the list's business.
  StopListeningTo(mChainStation);
  StopListeningTo(mMasterGraphicChainStation);
  mChainStation.clear();
  mMasterGraphicChainStation.clear();
  mVideoTrackItem.reset();
  mVideoChain.reset();
  mMasterGraphicChain.reset();
  mAudioTransitionItem.reset();
  // The transition chain is what the selection chose to show; the rebuild that follows needs it.
  mKeyframeSelection.reset();
  mTextExpanded = false;
  if (mTextExpander) {
    mTextExpander->SetValue(1);
    mTextExpander->Hide();
  }
  // -1 means that no header has been placed yet.
  mVideoHeaderTop = -1;
  mGraphicsHeaderTop = -1;
  // No target counts as built until ClearAndRebuildList finishes.
  mBuiltTarget.reset();
}

void EffectControlsListView::RebuildClipOrTransitionView() {
  // Without a sequence nothing is built, and ResetTimes and PositionItems are skipped as well.
  if (!mTarget.sequence) {
    return;
  }
  // Reset before the plans run, because each load ORs its own flag into it.
  mVideoLimiterPresent = false;
  const std::vector<TrackItemGroup>& selection = mTarget.sequence->GetSelection();
  if (!selection.empty()) {
    // Linked video and audio items selected as two groups are one clip.
    TrackItemGroup group = selection.front();
    // Example: with the video group selected first and the audio group second, and both shown, the
    // first group has no audio items and takes the second group's.
    if (selection.size() == 2 && mTarget.showVideo && mTarget.showAudio &&
        group.audioItems.empty()) {
      group.audioItems = selection[1].audioItems;
    }
    // A transition target shows the transition, a transition chain shows that chain's effects, and
    // otherwise the clip's video and audio sections are built, each only if shown.
    if (mTarget.kind == kTargetTransition) {
      RebuildTransitionView(&group);
    } else if (mTarget.transitionChain) {
      RebuildTransitionComponentView(&group);
    } else {
      if (mTarget.showVideo) {
        RebuildVideoClipView(&group);
      }
      if (mTarget.showAudio) {
        RebuildAudioClipView(&group);
      }
    }
  }
  // The time reference is chosen after the load because it depends on which item was loaded.
  ResetTimes();
  // With no video item, the list gets the filter placeholder instead.
  if (!mVideoTrackItem) {
    LoadFilterPlaceholder();
  }
  PositionItems();
}

void EffectControlsListView::ResetTimes() {
  // The video item is preferred; the audio transition item is used only when there is no video
  // item, and the result may be null.
  mTimeReferenceItem = mVideoTrackItem ? mVideoTrackItem : mAudioTransitionItem;
}

SequenceTime EffectControlsListView::ClipTimeToSequenceTime(ClipTime clipTime) const {
  // With no reference item the ticks pass through unchanged, so clip time 500 gives sequence time
  // 500.
  return mTimeReferenceItem ? mTimeReferenceItem->ClipTimeToSequenceTime(clipTime)
                            : SequenceTime(clipTime.Ticks());
}

void EffectControlsListView::NewKeyframeSelection() {
  // Each call replaces the earlier selection with a new one for the target's sequence.
  mKeyframeSelection = std::make_shared<KeyframeMultiSelection>(mTarget.sequence);
}

void EffectControlsListView::UpdateParamsUI(TickTime editTime, bool force) {
  // The timeline gets the new time first, so the rows read it while they sync.
  mTimeline->SetEditTime(editTime);
  SyncRowsToTime(force);
}

void EffectControlsListView::SyncRowsToTime(bool force) {
  ForEachTopRow(
      [force](const std::shared_ptr<EffectItem>& row) { row->RecursiveSynchToTime(force); });
}

// --- Video clip ---

void EffectControlsListView::RebuildVideoClipView(const TrackItemGroup* inTrackItemGroup) {
  HOST_ASSERT(inTrackItemGroup != NULL, "Invalid inTrackItemGroup");
  // Even past the assertion, a null group builds nothing.
  if (inTrackItemGroup == nullptr) {
    return;
  }
  const TrackItemRef* first = FirstItem(inTrackItemGroup->videoItems);
  // Only a clip is listed here; transitions go through RebuildTransitionView.
  if (first == nullptr || !(*first)->IsClip()) {
    return;
  }
  const TrackItemRef item = *first;
  mVideoTrackItemStation = item->GetStation();
  ListenTo(mVideoTrackItemStation);
  // A master-clip target lists the master clip's video chain, in master-clip mode, instead of the
  // track item's chain.
  if (mTarget.masterClip) {
    LoadVideoFilters(item, mTarget.masterClip->GetVideoChain(), true);
  } else {
    LoadVideoFilters(item, item->GetComponentChain(), false);
  }
  // Set last; RebuildClipOrTransitionView reads it to decide on the placeholder and the time
  // reference.
  mVideoTrackItem = item;
}

void EffectControlsListView::LoadVideoFilters(const TrackItemRef& trackItem,
                                              const ComponentChainRef& chain, bool masterClipMode) {
  // Loading filters always turns the target's kind into a clip.
  mTarget.kind = kTargetClip;
  mVideoExpanded = true;
  if (mVideoExpander) {
    mVideoExpander->SetValue(0);
  }

  mVideoChain = chain;
  const MasterClipRef masterClip = trackItem ? trackItem->GetMasterClip() : nullptr;
  mMasterGraphicChain.reset();
  // A master graphic's own chain gets its rows only when it differs from the chain being shown, so
  // one chain is never listed twice.
  if (masterClip && masterClip->IsMasterGraphic() && masterClip->GetVideoChain() != chain) {
    mMasterGraphicChain = masterClip->GetVideoChain();
  }

  // The old listeners are dropped before the stations are replaced; a missing chain leaves an
  // empty StationName.
  StopListeningTo(mChainStation);
  StopListeningTo(mMasterGraphicChainStation);
  mChainStation = mVideoChain ? mVideoChain->GetStation() : StationName();
  mMasterGraphicChainStation =
      mMasterGraphicChain ? mMasterGraphicChain->GetStation() : StationName();
  ListenTo(mChainStation);
  ListenTo(mMasterGraphicChainStation);

  // The keyframe selection is renewed even when there is no chain to list.
  NewKeyframeSelection();
  if (!mVideoChain) {
    return;
  }
  EffectRowSource source;
  source.mode = masterClipMode ? EffectRowMode::MasterClip : EffectRowMode::Clip;
  source.videoChain = mVideoChain;
  source.masterGraphicChain = mMasterGraphicChain;
  // Capsules are shown only when the track item's master clip is a template.
  source.showCapsules = masterClip && masterClip->IsTemplate();
  const EffectRowPlan plan = PlanEffectRows(source, MakeRowRules());
  // The graphics rows are added before the video rows.
  AddEffectRows(mGraphicsItems, plan.graphics, trackItem);
  AddEffectRows(mVideoItems, plan.video, trackItem);
  // The OR keeps a flag set by an earlier load in the same rebuild.
  mVideoLimiterPresent = mVideoLimiterPresent || plan.videoLimiterPresent;
  // The graphics section opens only when the plan has layers and rows were actually added.
  if (plan.graphicsLayers && !mGraphicsItems.IsEmpty()) {
    mGraphicsExpanded = true;
    if (mGraphicsExpander) {
      mGraphicsExpander->SetValue(0);
    }
  }

  // ClearList hid both expanders; each comes back only for a section that now has rows.
  if (mVideoExpander && !mVideoItems.IsEmpty()) {
    mVideoExpander->Show();
  }
  if (mGraphicsExpander && !mGraphicsItems.IsEmpty()) {
    mGraphicsExpander->Show();
  }
  // No walk to bring the rows to the edit time: each read at it as it was finished.
}

// --- Audio clip ---

void EffectControlsListView::RebuildAudioClipView(const TrackItemGroup* inTrackItemGroup) {
  HOST_ASSERT(inTrackItemGroup != NULL, "Invalid inTrackItemGroup");
  if (inTrackItemGroup == nullptr) {
    return;
  }
  // This style leaves out the whole audio section.
  if (HasECPStyle(kStyleNoAudio)) {
    return;
  }
  const std::vector<TrackItemRef>& items = inTrackItemGroup->audioItems;
  const TrackItemRef* first = FirstItem(items);
  // A master-clip target gets no audio parts here.
  if (first == nullptr || !(*first)->IsClip() || mTarget.masterClip) {
    return;
  }
  LoadAudioFilters(items);
}

TrackItemRef EffectControlsListView::LoadAudioFilters(const std::vector<TrackItemRef>& audioItems) {
  mTarget.kind = kTargetClip;
  EffectRowSource source;
  source.mode = IsViewingMasterClip() ? EffectRowMode::MasterClip : EffectRowMode::Clip;
  source.audioItems = audioItems;
  const EffectRowPlan plan = PlanEffectRows(source, MakeRowRules());

  // A part's index is its position in the plan. That matches its place in mAudioParts only because
  // ClearList empties mAudioParts first, and the second loop below relies on it.
  for (std::size_t index = 0; index < plan.audioParts.size(); ++index) {
    const TrackItemRef& item = plan.audioParts[index].item;
    auto part = std::make_shared<AudioPartInfo>(item);
    mAudioParts.push_back(part);
    // Parts start expanded, so their expanders start at 0.
    part->SetExpanded(true);
    const int partIndex = static_cast<int>(index);
    if (auto expander = CreateAudioExpanderButton(partIndex)) {
      expander->SetValue(part->IsExpanded() ? 0 : 1);
      expander->Show();
      part->SetExpanderButton(std::move(expander));
    }
    // Play buttons are made only for two or more parts, matching the checks in PlayAudioPart and
    // AudioPlayerHasStopped.
    if (plan.audioParts.size() >= 2) {
      if (auto play = CreatePlayButton(partIndex)) {
        play->Show();
        // The button is disabled when the part cannot be played, for example at a speed other than
        // 1.0.
        play->SetEnabled(CanPlayAudioPart(partIndex));
        part->SetPlayButton(std::move(play));
      }
    }
    const ComponentChainRef& chain = item->GetComponentChain();
    // The chain station stays empty when the item has no chain.
    part->SetStations(item->GetStation(), chain ? chain->GetStation() : StationName());
    ListenTo(part->GetItemStation());
    ListenTo(part->GetChainStation());
  }

  // The selection is renewed once all parts exist and before any of their rows is made.
  NewKeyframeSelection();
  for (std::size_t index = 0; index < plan.audioParts.size(); ++index) {
    const PlannedAudioPart& planned = plan.audioParts[index];
    EffectItemList& rows = mAudioParts[index]->GetItems();
    AddEffectRows(rows, planned.rows, planned.item);
  }
  // Gives the first planned part's item, or nullptr when the plan has no audio parts.
  return plan.audioParts.empty() ? nullptr : plan.audioParts.front().item;
}

bool EffectControlsListView::CanPlayAudioPart(int index) const {
  const AudioPartInfo* part = FindAudioPartInfoByIndex(index);
  // A part that is not a clip part, such as the one made for an audio transition, is never
  // playable.
  if (part == nullptr || !part->IsClipPart()) {
    return false;
  }
  const TrackItemRef& item = part->GetTrackItem();
  const MasterClipRef& masterClip = item->GetMasterClip();
  // Only normal speed plays: a speed of 2.0 or 0.5 gives false.
  return masterClip && masterClip->GetMedia() && masterClip->GetMedia()->HasAudio() &&
         item->GetSpeed() == 1.0;
}

void EffectControlsListView::ClearAudioPartsList() {
  // No player outlives its part, and no "playing" state outlives the rows.
  StopAudioPart();
  for (const auto& part : mAudioParts) {
    for (const StationName& station : {part->GetItemStation(), part->GetChainStation()}) {
      // Empty stations, and stations that no longer exist, are skipped.
      if (!station.empty() && StationExists(station)) {
        RemoveListener(station, *this);
      }
    }
    part->Clear();
  }
  mAudioParts.clear();
}

AudioPartInfo* EffectControlsListView::FindAudioPartInfoByIndex(int index) const {
  // The bounds check also covers -1, the value meaning that no part is playing, which gives
  // nullptr.
  if (index < 0 || index >= static_cast<int>(mAudioParts.size())) {
    return nullptr;
  }
  return mAudioParts[static_cast<std::size_t>(index)].get();
}

AudioPartInfo* EffectControlsListView::FindAudioPartInfo(const EffectItem& row) const {
  for (const auto& part : mAudioParts) {
    // The visitor returns false at the matching row, and a false result from ForEachRow is read as
    // found.
    const bool found = !part->GetItems().ForEachRow(
        [&row](const EffectItemList::Row& candidate) { return candidate.get() != &row; });
    if (found) {
      return part.get();
    }
  }
  return nullptr;
}

// --- Transitions ---

void EffectControlsListView::RebuildTransitionView(const TrackItemGroup* inTrackItemGroup) {
  HOST_ASSERT(inTrackItemGroup != NULL, "Invalid inTrackItemGroup");
  if (inTrackItemGroup == nullptr) {
    return;
  }
  // Video is preferred; the audio transition is looked at only when video is not shown.
  if (mTarget.showVideo) {
    const TrackItemRef* first = FirstItem(inTrackItemGroup->videoItems);
    if (first != nullptr && (*first)->IsTransition()) {
      const TrackItemRef item = *first;
      LoadVideoTransition(item);
      // Set only when the first video item really is a transition.
      mVideoTrackItem = item;
    }
  } else if (mTarget.showAudio) {
    const TrackItemRef* first = FirstItem(inTrackItemGroup->audioItems);
    if (first != nullptr && (*first)->IsTransition()) {
      const TrackItemRef item = *first;
      LoadAudioTransition(item);
      // With no video item, ResetTimes makes this audio transition the time reference.
      mAudioTransitionItem = item;
    }
  }
}

void EffectControlsListView::RebuildTransitionComponentView(
    const TrackItemGroup* inTrackItemGroup) {
  HOST_ASSERT(inTrackItemGroup != NULL, "Invalid inTrackItemGroup");
  if (inTrackItemGroup == nullptr) {
    return;
  }
  // The video section is marked expanded even when no transition is found below.
  mVideoExpanded = true;
  if (mVideoExpander) {
    mVideoExpander->SetValue(0);
  }
  const TrackItemRef* first = FirstItem(inTrackItemGroup->videoItems);
  if (first == nullptr || !(*first)->IsTransition()) {
    return;
  }
  const TrackItemRef item = *first;
  LoadVideoTransition(item);
  mVideoTrackItem = item;
  NewKeyframeSelection();
  EffectRowSource source;
  source.mode = EffectRowMode::TransitionEffects;
  source.videoChain = mTarget.transitionChain;
  const EffectRowPlan plan = PlanEffectRows(source, MakeRowRules());
  // Counted before the add, so the loop below reaches only the rows added here.
  const std::size_t transitionRows = mVideoItems.Size();
  AddEffectRows(mVideoItems, plan.video, item);
  for (std::size_t index = transitionRows; index < mVideoItems.Size(); ++index) {
    mVideoItems[index]->FinishCreateSelf();
    mVideoItems[index]->Show();
  }
  mVideoLimiterPresent = mVideoLimiterPresent || plan.videoLimiterPresent;
  // A forced sync brings every row to the current edit time.
  UpdateParamsUI(GetEditTime(), true);
}

TransitionRowContext EffectControlsListView::MakeTransitionRowContext() const {
  return TransitionRowContext{mKeyframeStation, mTimeline};
}

void EffectControlsListView::LoadVideoTransition(const TrackItemRef& trackItem) {
  auto row = ParameterRowFactory::CreateVideoTransitionRow(this, mOwnStation, trackItem,
                                                           MakeTransitionRowContext());
  // Without a row nothing changes, not even the station being listened to.
  if (!row) {
    return;
  }
  // This replaces the station of any earlier video track item.
  StopListeningTo(mVideoTrackItemStation);
  mVideoTrackItemStation = trackItem->GetStation();
  ListenTo(mVideoTrackItemStation);
  mVideoItems.AddItem(row);
  row->FinishCreateSelf();
  row->Show();
}

void EffectControlsListView::LoadAudioTransition(const TrackItemRef& trackItem) {
  auto row = ParameterRowFactory::CreateAudioTransitionRow(this, mOwnStation, trackItem,
                                                           MakeTransitionRowContext());
  if (!row) {
    return;
  }
  auto part = std::make_shared<AudioPartInfo>(trackItem);
  part->SetExpanded(true);
  // The transition's part listens to its item only; it has no chain station.
  part->SetStations(trackItem->GetStation(), StationName());
  ListenTo(part->GetItemStation());
  part->GetItems().AddItem(row);
  mAudioParts.push_back(part);
  row->FinishCreateSelf();
  row->Show();
}

// --- One effect ---

EffectRowRules EffectControlsListView::MakeRowRules() const {
  EffectRowRules rules;
  rules.hideTimeRemapping = HasECPStyle(kStyleHideTimeRemapping);
  rules.noMaskControls = HasECPStyle(kStyleNoMaskControls);
  rules.noAudio = HasECPStyle(kStyleNoAudio);
  // The part limit passed to the planner is the same one the play commands check.
  rules.maxAudioParts = static_cast<std::size_t>(kMaxAudioParts);
  return rules;
}

void EffectControlsListView::AddEffectRows(EffectItemList& section,
                                           const std::vector<PlannedRow>& effects,
                                           const TrackItemRef& trackItem) {
  // Each effect is finished and shown as soon as its rows are made, while they are still in
  // the cache: a long list is not walked again for each step.
  for (const PlannedRow& effect : effects) {
    const std::shared_ptr<FilterItem> row = MakeEffectRow(effect, trackItem);
    section.AddItem(row);
    row->FinishCreateSelf();
    row->Show();
  }
}

std::shared_ptr<FilterItem> EffectControlsListView::MakeEffectRow(const PlannedRow& effect,
                                                                  const TrackItemRef& trackItem) {
  FilterItemOptions options;
  // Only rows at group level 0 are top-level.
  options.topLevel = effect.groupLevel == 0;
  options.checkboxSwitch = HasECPStyle(kStyleCheckboxSwitch);
  options.noVideoSetupButton = HasECPStyle(kStyleNoVideoSetupButton);
  // The indent is 40 with this style and 0 without it.
  options.indent = HasECPStyle(kStyleIndentFilters) ? 40 : 0;
  options.startCollapsed = HasECPStyle(kStyleStartCollapsed);
  options.noIndent = HasECPStyle(kStyleNoFilterIndent);

  auto row = std::make_shared<FilterItem>(
      effect.mediaType, effect.component, trackItem, mTarget.sequence,
      effect.masterClipEffect ? mTarget.masterClip : nullptr, options, mOwnStation, this);
  row->SetIsMask(effect.isMask);
  row->SetGroupLevel(effect.groupLevel);
  // The children are added before returning, so AddEffectRows finishes and shows a complete row.
  AddPlannedRows(row, effect.children, trackItem, effect.masterClipEffect);
  return row;
}

void EffectControlsListView::AddPlannedRows(const std::shared_ptr<EffectItem>& parent,
                                            const std::vector<PlannedRow>& rows,
                                            const TrackItemRef& trackItem, bool masterClipEffect) {
  // One request for the parameters of this level: from one to the next only the parameter
  // changes, so rows do not each copy the binding's references and the list's station name.
  std::optional<ParameterRowRequest> request;
  // Room is reserved for one child per planned row.
  if (parent) {
    parent->ReserveItems(rows.size());
  }
  for (const PlannedRow& planned : rows) {
    switch (planned.kind) {
      case PlannedRowKind::Effect:
        parent->AddItem(MakeEffectRow(planned, trackItem));
        break;
      case PlannedRowKind::MaskShape:
        if (auto shape =
                ParameterRowFactory::CreateMaskShapeRow(this, mOwnStation, planned.component)) {
          shape->SetGroupLevel(planned.groupLevel);
          parent->AddItem(std::move(shape));
        }
        break;
      case PlannedRowKind::CustomAudio:
        parent->AddItem(ParameterRowFactory::CreateCustomAudioFilterRow(
            this, mOwnStation, planned.component, planned.customAudioIndex == 1));
        break;
      case PlannedRowKind::Group:
        AddGroupRow(parent, planned, trackItem, masterClipEffect);
        break;
      case PlannedRowKind::Parameter:
        // Rows with no parent, parameter or component are skipped.
        if (!parent || planned.param == nullptr || planned.component == nullptr) {
          break;
        }
        // Parameters of the same component reuse the request: three parameters of one effect make
        // one request, then two swaps of the parameter.
        if (request && request->info.binding->component == planned.component) {
          request->info.param = planned.param;
        } else {
          request = MakeParameterRequest(trackItem, planned.component, planned.param);
        }
        // Asked with the request's references: the plan only borrows its objects.
        if (AcceptsParameter(request->info.binding->component, request->info.param)) {
          AddParameterRows(*request, parent, planned.groupLevel);
        }
        break;
    }
  }
}

void EffectControlsListView::AddGroupRow(const std::shared_ptr<EffectItem>& parent,
                                         const PlannedRow& planned, const TrackItemRef& trackItem,
                                         bool masterClipEffect) {
  ParameterRowRequest request;
  // Uses the effect's own master-clip flag, while MakeParameterRequest uses IsViewingMasterClip.
  request.info = MakeParameterInfo(trackItem, planned.component, planned.param, masterClipEffect);
  request.listStyle = mStyle;
  request.componentIsMask = planned.component->IsMask();
  std::shared_ptr<GroupBeginParameter> group = ParameterRowFactory::CreateGroupRow(request);
  if (!group) {
    return;
  }
  group->SetGroupLevel(planned.groupLevel);
  // A group whose parameter is hidden is set aside, as parameter rows are in AddParameterRows.
  group->SetAside(!group->IsParamVisible());
  parent->AddItem(group);
  // The children are added before the expansion state is applied to them.
  AddPlannedRows(group, planned.children, trackItem, masterClipEffect);
  // Closed: its children follow its expansion from now on.
  group->SetIsExpanded(group->IsExpanded());
}

ParameterControlInfo EffectControlsListView::MakeParameterInfo(const TrackItemRef& trackItem,
                                                               const ComponentRef& component,
                                                               const ComponentParamRef& param,
                                                               bool masterClipMode) const {
  ParameterControlInfo info;
  // The info holds a non-const view pointer, so the const is cast away here.
  info.parentView = const_cast<EffectControlsListView*>(this);
  // Rows report to mRowStation, not to the list's own station.
  info.station = mRowStation;
  // Master-clip effects keep their keyframes in the clip's own time.
  info.binding = std::make_shared<const ParameterBinding>(
      ParameterBinding{.sequence = mTarget.sequence,
                       .component = component,
                       .trackItem = masterClipMode ? nullptr : trackItem,
                       .editTime = PanelTimeline::ShareEditTime(mTimeline)});
  info.param = param;
  // Every parameter row of a read-only effect container is read-only.
  info.readOnly = IsReadOnlyEffectContainer();
  return info;
}

void EffectControlsListView::LoadFilterParameterControls(
    const TrackItemRef& trackItem, const std::shared_ptr<EffectItem>& parentRow,
    int /*controlIndex*/, const ComponentRef& component, const ComponentParamRef& param,
    bool suppressReset, int subgroupLevel) {
  // A missing parent row, a missing parameter or a refused parameter adds nothing.
  if (!parentRow || !param || !AcceptsParameter(component, param)) {
    return;
  }
  ParameterRowRequest request = MakeParameterRequest(trackItem, component, param);
  request.suppressReset = suppressReset;
  AddParameterRows(request, parentRow, subgroupLevel);
}

bool EffectControlsListView::AcceptsParameter(const ComponentRef& component,
                                              const ComponentParamRef& param) {
  if (!component) {
    return false;
  }
  // An audio effect's plan leaves out what it hides; other effects ask the hook.
  return component->GetMediaType() == MediaType::Audio || ShouldAllowParameter(component, param);
}

ParameterRowRequest EffectControlsListView::MakeParameterRequest(
    const TrackItemRef& trackItem, const ComponentRef& component,
    const ComponentParamRef& param) const {
  ParameterRowRequest request;
  // The master-clip mode comes from what the list is viewing.
  request.info = MakeParameterInfo(trackItem, component, param, IsViewingMasterClip());
  request.listStyle = mStyle;
  request.componentIsMask = component->IsMask();
  return request;
}

void EffectControlsListView::AddParameterRows(const ParameterRowRequest& request,
                                              const std::shared_ptr<EffectItem>& parentRow,
                                              int subgroupLevel) {
  // Each row the factory returns takes the subgroup level and is set aside when its parameter is
  // hidden.
  for (std::shared_ptr<ParameterControl>& row : ParameterRowFactory::CreateParameterRows(request)) {
    row->SetGroupLevel(subgroupLevel);
    row->SetAside(!row->IsParamVisible());
    parentRow->AddItem(std::move(row));
  }
}
