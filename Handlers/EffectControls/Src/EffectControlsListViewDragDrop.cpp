// Dragging effects within the list and dropping effects onto it from the effects browser: the
// start of a drag, where a drop goes (with its insertion mark), and the one undoable step a
// drop makes.
//
// A mask from the browser goes into the effect it is dropped on (a frame marks the effect).
//
// Sections and chain order: the video section lists its chain last first (intrinsics, then the
// applied effects, each last first); the graphics section and the audio parts list theirs first
// to last. A mark above or below a row becomes "after this component" in chain order.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentActions.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentChainActions.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/EffectSelectionItem.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/MasterClipEffects.h"
#include "Host/Model/SequenceActions.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/DataObject.h"

namespace {

constexpr const char* kColorDropMark = "colors.effectscontrols.listview.selected";
constexpr int kDropMarkThickness = 2;

using ComponentVector = std::vector<ComponentRef>;
using EffectSelection = std::vector<EffectSelectionItem>;

std::shared_ptr<const ComponentVector> DraggedComponents(const DataObject& data) {
  return data.GetPayload<ComponentVector>(kDataTypeName_EffectControlsComponent);
}

std::shared_ptr<const EffectSelection> DraggedEffectSelection(const DataObject& data) {
  return data.GetPayload<EffectSelection>(kDataTypeName_EffectSelection);
}

ComponentVector TemplatesOf(const EffectSelection& items) {
  ComponentVector templates;
  for (const EffectSelectionItem& item : items) {
    if (item.effect) {
      templates.push_back(item.effect);
    }
  }
  return templates;
}

// What the drag carries, as components (the browser's templates for its items).
ComponentVector DraggedEffects(const DataObject& data) {
  if (const auto components = DraggedComponents(data)) {
    ComponentVector present = *components;
    std::erase(present, nullptr);
    return present;
  }
  if (const auto items = DraggedEffectSelection(data)) {
    return TemplatesOf(*items);
  }
  return {};
}

bool IsMaskTemplate(const ComponentRef& effect) {
  return effect && effect->GetMatchName() == kMatchName_Mask;
}

bool HoldsMask(const ComponentVector& effects) {
  return std::any_of(effects.begin(), effects.end(), IsMaskTemplate);
}

// The effects that show a mask-shape row take a mask dropped onto them.
bool TakesDroppedMask(const Component& effect) {
  return effect.GetMediaType() == MediaType::Video && effect.CanTakeMasks() && !effect.IsMask() &&
         !effect.IsOffline() &&
         (!effect.IsIntrinsic() || effect.GetMatchName() == kMatchName_Opacity);
}

std::shared_ptr<FilterItem> LastEffectWhere(const EffectItemList& section,
                                            bool (*test)(const Component&)) {
  std::shared_ptr<FilterItem> last;
  for (const auto& row : section) {
    auto effect = std::dynamic_pointer_cast<FilterItem>(row);
    if (effect && effect->Component() && test(*effect->Component())) {
      last = std::move(effect);
    }
  }
  return last;
}

std::shared_ptr<FilterItem> FindLastIntrinsic(const EffectItemList& section) {
  return LastEffectWhere(section, [](const Component& c) { return c.IsIntrinsic(); });
}

std::shared_ptr<FilterItem> FindLastArchivedFilter(const EffectItemList& section) {
  return LastEffectWhere(section, [](const Component& c) { return c.IsArchived(); });
}

}  // namespace

// --- Starting a drag ---

void EffectControlsListView::StartDraggingSelection() {
  std::vector<ComponentRef> components;
  std::vector<TrackItemRef> trackItems;
  GetSelectedComponents(components, trackItems);
  std::erase_if(components, [](const ComponentRef& component) {
    return !component || component->IsIntrinsic() || component->IsArchived();
  });
  if (components.empty()) {
    return;
  }
  auto data = std::make_shared<DataObject>();
  data->SetPayload(kDataTypeName_EffectControlsComponent,
                   std::make_shared<const ComponentVector>(std::move(components)));
  DoDragDrop(std::move(data), kDropEffectMove);
}

// --- Drag over ---

DropEffect EffectControlsListView::DragEnterSelf(const DataObject& data, KeyModifiers modifiers,
                                                 Point point) {
  mLastDragPoint.reset();
  ClearDropIndicator();
  return DragOverSelf(data, modifiers, point);
}

DropEffect EffectControlsListView::DragOverSelf(const DataObject& data, KeyModifiers /*modifiers*/,
                                                Point point) {
  std::vector<DropDestinationInfo> destinations;
  if (mTarget.kind != kTargetTransition && DropDataIsLegal(data)) {
    destinations = DetermineDropDestination(data, point);
  }
  if (destinations.empty()) {
    SetCurrentCursor(Cursor::kFistNo);
    ClearDropIndicator();
    return kDropEffectNone;
  }
  mDropIndicator = true;
  mDropMarks = std::move(destinations);
  if (mLastDragPoint != point) {
    mLastDragPoint = point;
    Invalidate();
  }
  SetCurrentCursor(Cursor::kFistAdd);
  return DraggedComponents(data) ? kDropEffectMove : kDropEffectCopy;
}

void EffectControlsListView::DragLeaveSelf() {
  SetCurrentCursor(Cursor::kFistNo);
  ClearDropIndicator();
}

void EffectControlsListView::ClearDropIndicator() {
  if (!mDropIndicator) {
    return;
  }
  mDropIndicator = false;
  mDropMarks.clear();
  Invalidate();
}

bool EffectControlsListView::DropDataIsLegal(const DataObject& data) const {
  if (IsReadOnlyEffectContainer()) {
    return false;
  }
  if (const auto components = DraggedComponents(data)) {
    return std::any_of(components->begin(), components->end(), [](const ComponentRef& c) {
      return c && !c->IsIntrinsic() && !c->IsMask();
    });
  }
  const ComponentVector templates = DraggedEffects(data);
  if (templates.empty()) {
    return false;
  }
  if (HoldsMask(templates)) {
    // A mask goes into one effect of the clip, alone; master clips' effects take none.
    return templates.size() == 1 && !IsViewingMasterClip() && mVideoTrackItem &&
           mVideoTrackItem->IsClip();
  }
  if (IsViewingMasterClip()) {
    return MasterClipEffects::QueryApplyEffects(mTarget.masterClip, templates);
  }
  if (mVideoTrackItem && mVideoTrackItem->IsClip() &&
      SequenceActions::QueryApplyTrackItemEffects(mVideoTrackItem, templates)) {
    return true;
  }
  return std::any_of(mAudioParts.begin(), mAudioParts.end(), [&templates](const auto& part) {
    return part->IsClipPart() &&
           SequenceActions::QueryApplyTrackItemEffects(part->GetTrackItem(), templates);
  });
}

// --- Where a drop goes ---

std::vector<EffectControlsListView::DropDestinationInfo>
EffectControlsListView::DetermineDropDestination(const DataObject& data, Point point) const {
  if (mTarget.kind == kTargetTransition) {
    return {};
  }
  DropDestinationInfo destination;
  if (!DetermineDropDestinationFilterItem(data, point, destination)) {
    return {};
  }
  return {destination};
}

bool EffectControlsListView::DetermineDropDestinationFilterItem(
    const DataObject& data, Point point, DropDestinationInfo& destination) const {
  if (IsReadOnlyEffectContainer()) {
    return false;
  }
  // Filter and preset vectors are not made by this host's browser; its masks go into effects.
  const bool fromList = DraggedComponents(data) != nullptr;
  const ComponentVector dragged = DraggedEffects(data);
  if (dragged.empty()) {
    return false;
  }
  // The effect row (with the rows under it) that holds the point.
  const EffectItemList* section = nullptr;
  std::shared_ptr<FilterItem> row;
  bool after = false;
  auto look = [&](const EffectItemList& list, bool expanded) {
    if (row || !expanded) {
      return;
    }
    for (const auto& top : list) {
      if (!top->IsShown() || top->IsSetAside() || point.y < top->GetTop() ||
          point.y >= top->GetTop() + top->Height()) {
        continue;
      }
      row = std::dynamic_pointer_cast<FilterItem>(top);
      section = &list;
      after = point.y >= top->GetTop() + top->OwnHeight() / 2;
      return;
    }
  };
  look(mGraphicsItems, mGraphicsExpanded);
  look(mVideoItems, mVideoExpanded);
  for (const auto& part : mAudioParts) {
    if (part->IsClipPart()) {
      look(part->GetItems(), part->IsExpanded());
    }
  }
  if (!row || !row->Component()) {
    return false;
  }
  const AudioPartInfo* part = FindAudioPartInfo(*row);
  if (!fromList && HoldsMask(dragged)) {
    if (dragged.size() != 1 || part != nullptr || IsViewingMasterClip() ||
        !TakesDroppedMask(*row->Component())) {
      return false;
    }
    destination = {.row = std::move(row), .after = false, .into = true};
    return true;
  }
  const MediaType sectionType = part != nullptr ? MediaType::Audio : MediaType::Video;
  const bool inGraphics = section == &mGraphicsItems;
  for (const ComponentRef& effect : dragged) {
    if (effect->GetMediaType() != sectionType ||
        (fromList && effect->IsGraphicsComponent() && !inGraphics)) {
      return false;
    }
  }
  // Nothing goes among the intrinsic effects: a drop there goes below the last of them (or
  // below the last archived effect of the section).
  if (row->Component()->IsIntrinsic() || row->Component()->IsArchived()) {
    std::shared_ptr<FilterItem> target =
        part != nullptr ? nullptr : FindLastArchivedFilter(*section);
    if (!target) {
      target = FindLastIntrinsic(*section);
    }
    if (target) {
      row = std::move(target);
      after = true;
    }
  }
  destination = {.row = std::move(row), .after = after, .into = false};
  return true;
}

const EffectItemList* EffectControlsListView::FindSectionOf(const EffectItem& row) const {
  auto holds = [&row](const EffectItemList& list) {
    return !list.ForEachRow(
        [&row](const EffectItemList::Row& candidate) { return candidate.get() != &row; });
  };
  if (holds(mGraphicsItems)) {
    return &mGraphicsItems;
  }
  if (holds(mVideoItems)) {
    return &mVideoItems;
  }
  for (const auto& part : mAudioParts) {
    if (holds(part->GetItems())) {
      return &part->GetItems();
    }
  }
  return nullptr;
}

bool EffectControlsListView::FindInsertion(const DropDestinationInfo& destination,
                                           ComponentChainRef& chain,
                                           ComponentRef& insertAfter) const {
  if (!destination.row || !destination.row->Component()) {
    return false;
  }
  const FilterItem& row = *destination.row;
  const ComponentRef& component = row.Component();
  const AudioPartInfo* part = FindAudioPartInfo(row);
  const bool inGraphics = FindSectionOf(row) == &mGraphicsItems;
  if (part != nullptr) {
    chain = part->GetTrackItem()->GetComponentChain();
  } else if (mMasterGraphicChain && mMasterGraphicChain->GetIndexOf(component.get()) >= 0) {
    chain = mMasterGraphicChain;
  } else {
    chain = mVideoChain;
  }
  if (!chain || chain->GetCount() == 0) {
    return false;
  }
  const int count = chain->GetCount();
  int index = chain->GetIndexOf(component.get());
  if (index < 0) {
    // A row of no component of the chain: the end of an audio part, else the front.
    index = part != nullptr ? count : 0;
  }
  const bool reversed = part == nullptr && !inGraphics;
  const bool afterInChain = reversed ? !destination.after : destination.after;
  if (afterInChain) {
    // Past the end (an audio part's last row) means after its last component.
    insertAfter = chain->GetAt(std::min(index, count - 1));
  } else if (reversed && component->IsIntrinsic()) {
    // Below the intrinsics of the video section is above every applied effect there, which
    // the section lists last first: the end of the chain.
    insertAfter = chain->GetAt(count - 1);
  } else {
    // The front of a chain needs no insertion component.
    insertAfter = index > 0 ? chain->GetAt(index - 1) : nullptr;
  }
  return true;
}

// --- Drop ---

bool EffectControlsListView::DropSelf(const DataObject& data, DropEffect /*effect*/, Point point) {
  bool dropped = false;
  if (DropDataIsLegal(data)) {
    const std::vector<DropDestinationInfo> destinations = DetermineDropDestination(data, point);
    if (!destinations.empty()) {
      if (const auto items = DraggedEffectSelection(data)) {
        dropped = DropEffectSelection(*items, destinations);
      } else if (const auto components = DraggedComponents(data)) {
        dropped = DropComponentVector(*components, destinations);
      }
    }
  }
  ClearDropIndicator();
  return dropped;
}

bool EffectControlsListView::DropEffectSelection(
    const std::vector<EffectSelectionItem>& items,
    const std::vector<DropDestinationInfo>& destinations) {
  const ComponentVector templates = TemplatesOf(items);
  if (IsReadOnlyEffectContainer() || templates.empty() || destinations.empty()) {
    return false;
  }
  if (destinations.front().into) {
    // A mask onto an effect: a copy of it becomes the effect's last mask, as one step.
    const std::shared_ptr<FilterItem>& row = destinations.front().row;
    return templates.size() == 1 && row && row->Component() &&
           ComponentActions::AddMask(row->Component(), templates.front()->Clone()) ==
               EditStatus::Done;
  }
  ComponentChainRef chain;
  ComponentRef insertAfter;
  if (!FindInsertion(destinations.front(), chain, insertAfter)) {
    return false;
  }
  const int index = insertAfter ? chain->GetIndexOf(insertAfter.get()) + 1 : 0;
  const AudioPartInfo* part = FindAudioPartInfo(*destinations.front().row);
  EditStatus status = EditStatus::InvalidArgument;
  if (part != nullptr) {
    status = SequenceActions::InsertTrackItemEffects(part->GetTrackItem(), templates, index);
  } else if (IsViewingMasterClip()) {
    status = MasterClipEffects::InsertEffects(mTarget.masterClip, templates, index);
  } else if (chain == mMasterGraphicChain && mVideoTrackItem) {
    status = MasterClipEffects::InsertEffects(mVideoTrackItem->GetMasterClip(), templates, index);
  } else if (mVideoTrackItem) {
    status = SequenceActions::InsertTrackItemEffects(mVideoTrackItem, templates, index);
  }
  return status == EditStatus::Done;
}

bool EffectControlsListView::DropComponentVector(
    const std::vector<ComponentRef>& components,
    const std::vector<DropDestinationInfo>& destinations) {
  // Effects of the list move beside other effects, never into one.
  if (IsReadOnlyEffectContainer() || components.empty() || destinations.empty() ||
      destinations.front().into) {
    return false;
  }
  ComponentChainRef chain;
  ComponentRef insertAfter;
  if (!FindInsertion(destinations.front(), chain, insertAfter)) {
    return false;
  }
  // One step however many chains the effects leave; NoChange when they stay where they were.
  return ComponentChainActions::MoveFilters(chain, components, insertAfter) == EditStatus::Done;
}

// --- Marks ---

void EffectControlsListView::DrawDropMarks(DC& dc) {
  if (!mDropIndicator) {
    return;
  }
  const Color color = ColorManager::GetColor(kColorDropMark);
  const int width = GetBounds().Width();
  for (const DropDestinationInfo& mark : mDropMarks) {
    if (!mark.row || !mark.row->IsShown()) {
      continue;
    }
    const EffectItem& row = *mark.row;
    if (mark.into) {
      dc.FrameRect(Rect{0, row.GetTop(), width, row.GetTop() + row.OwnHeight()}, color,
                   kDropMarkThickness);
      continue;
    }
    const int y = mark.after ? row.GetTop() + row.Height() : row.GetTop();
    dc.FillRect(Rect{0, y - kDropMarkThickness / 2, width, y + kDropMarkThickness / 2}, color);
  }
}
