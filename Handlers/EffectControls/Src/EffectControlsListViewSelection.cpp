// Mouse handling of the effect list: hit testing, the effect and parameter selections, the
// separator at the right edge, the start of a drag, and the direct-manipulation effect.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Host/Messaging/DebugFlags.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/DirectManipulationManager.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Project.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Cursor.h"

// --- Selections ---

void EffectControlsListView::SelectItem(const std::shared_ptr<EffectItem>& row, bool select) {
  // Only effect rows take part, and any other row is ignored. The effect selection is keyed by the
  // pair of component and track item, so selecting an already selected pair adds nothing.
  // SetSelected still runs in every case, which keeps the row's own flag in step with the set.
  auto* filter = dynamic_cast<FilterItem*>(row.get());
  if (filter == nullptr) {
    return;
  }
  const ComponentRef& component = filter->Component();
  const TrackItemRef& trackItem = filter->GetTrackItem();
  const bool found = mSelectedFilters.Contains(component.get(), trackItem.get());
  if (select && !found) {
    mSelectedFilters.Add(component, trackItem);
  } else if (!select && found) {
    mSelectedFilters.Remove(component.get(), trackItem.get());
  }
  filter->SetSelected(select);
}

// Parameters are keyed by the parameter alone, not by track item. A row with no parameter is
// ignored and its flag is left as it was.
void EffectControlsListView::SelectParameter(const std::shared_ptr<EffectItem>& row, bool select) {
  auto* parameter = dynamic_cast<ParameterControl*>(row.get());
  if (parameter == nullptr || !parameter->GetParam()) {
    return;
  }
  const ComponentParamRef& param = parameter->GetParam();
  const bool found = mSelectedParameters.Contains(param.get());
  if (select && !found) {
    mSelectedParameters.Add(parameter->GetComponent(), param, parameter->GetTrackItem());
  } else if (!select && found) {
    mSelectedParameters.Remove(param.get());
  }
  parameter->SetSelected(select);
}

void EffectControlsListView::ClearSelection() {
  // With nothing selected this only repaints and broadcasts no change message, so callers that
  // clear before selecting produce no extra message.
  if (mSelectedFilters.IsEmpty() && mSelectedParameters.IsEmpty()) {
    Invalidate();
    return;
  }
  mSelectedFilters.Clear();
  mSelectedParameters.Clear();
  // Only the rows of the selectable lists are reset, so rows in audio parts that are not clip
  // parts keep their flags.
  ForEachSelectableList([](const EffectItemList& list) {
    list.ForEachRow([](const EffectItemList::Row& row) {
      row->SetSelected(false);
      return true;
    });
  });
  BroadcastMessage(mOwnStation, EffectControlsFilterSelectionChangedMessage());
  Invalidate();
}

void EffectControlsListView::SelectParameterExclusively(const std::shared_ptr<EffectItem>& row) {
  // The direct-manipulation update runs on the emptied selection, before the parameter is added.
  ClearSelection();
  UpdateDirectManipulation();
  SelectParameter(row, true);
  Invalidate();
}

void EffectControlsListView::ShiftClickSelection(const std::shared_ptr<EffectItem>& row) {
  // Effects in display order; only top rows and their masks are effects.
  std::vector<std::shared_ptr<EffectItem>> effects;
  ForEachSelectableList([&effects](const EffectItemList& list) {
    list.ForEachRow([&effects](const EffectItemList::Row& candidate) {
      if (dynamic_cast<const FilterItem*>(candidate.get()) != nullptr) {
        effects.push_back(candidate);
      }
      return true;
    });
  });
  const auto clicked = std::find(effects.begin(), effects.end(), row);
  // A click on a row that is not among the collected effects changes nothing.
  if (clicked == effects.end()) {
    return;
  }
  const auto clickedIndex = clicked - effects.begin();
  // The anchor: the selected effect nearest to the click, the earlier one on a tie.
  std::ptrdiff_t anchor = clickedIndex;
  std::ptrdiff_t bestDistance = -1;
  // Example with five effects, indices 1 and 3 selected and a click on 2: both lie at distance 1,
  // the strict < keeps the first found, and the anchor is 1. A click on 0 with 2 and 4 selected
  // gives anchor 2 and selects 0 to 2.
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(effects.size()); ++i) {
    if (!effects[static_cast<std::size_t>(i)]->IsSelected()) {
      continue;
    }
    const std::ptrdiff_t distance = std::abs(i - clickedIndex);
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      anchor = i;
    }
  }
  // Selected effects outside the new range are dropped. The change message comes only from
  // ClearSelection, and only if something was selected before.
  ClearSelection();
  const auto [first, last] = std::minmax(anchor, clickedIndex);
  for (std::ptrdiff_t i = first; i <= last; ++i) {
    SelectItem(effects[static_cast<std::size_t>(i)], true);
  }
  // A range selection of effects always empties the keyframe selection.
  if (mKeyframeSelection) {
    mKeyframeSelection->Clear();
  }
}

// For each component the row walk of a list stops at its first matching row, but every list is
// still visited. A component that no row shows selects nothing.
void EffectControlsListView::SelectComponents(const std::vector<ComponentRef>& components) {
  ClearSelection();
  for (const ComponentRef& component : components) {
    ForEachSelectableList([&](const EffectItemList& list) {
      list.ForEachRow([&](const EffectItemList::Row& row) {
        const auto* filter = dynamic_cast<const FilterItem*>(row.get());
        if (filter != nullptr && filter->Component() == component) {
          SelectItem(row, true);
          return false;
        }
        return true;
      });
    });
  }
  UpdateDirectManipulation();
  BroadcastMessage(mOwnStation, EffectControlsFilterSelectionChangedMessage());
  Invalidate();
}

void EffectControlsListView::AutoSelectNthEmbeddedEffect() {
  // Asked for by a paste, for the rows that paste made: a later build (another clip) finds
  // none of these components and selects nothing.
  std::vector<ComponentRef> pending = std::move(mPendingSelection);
  mPendingSelection.clear();
  if (!pending.empty()) {
    SelectComponents(pending);
  }
}

void EffectControlsListView::ForEachSelectableList(
    const std::function<void(const EffectItemList&)>& visit) const {
  // Display order: a Shift range runs down the list as the user sees it.
  visit(mGraphicsItems);
  // FindItemFromPoint tests video before graphics, the reverse of this order.
  visit(mVideoItems);
  for (const auto& part : mAudioParts) {
    if (part->IsClipPart()) {
      visit(part->GetItems());
    }
  }
}

// A null trackItem matches a row of any track item. The first match in display order wins, and
// once one is found the remaining lists are skipped.
std::shared_ptr<FilterItem> EffectControlsListView::FindFilterRow(
    const Component* component, const TrackItem* trackItem) const {
  std::shared_ptr<FilterItem> found;
  ForEachSelectableList([&](const EffectItemList& list) {
    if (found) {
      return;
    }
    list.ForEachRow([&](const EffectItemList::Row& row) {
      auto filter = std::dynamic_pointer_cast<FilterItem>(row);
      if (filter && filter->Component().get() == component &&
          (trackItem == nullptr || filter->GetTrackItem().get() == trackItem)) {
        found = std::move(filter);
        return false;
      }
      return true;
    });
  });
  return found;
}

// --- Queries ---

void EffectControlsListView::GetSelectedComponents(std::vector<ComponentRef>& components,
                                                   std::vector<TrackItemRef>& trackItems) const {
  // Mask entries are skipped. The two vectors are appended to, not cleared, and stay paired index
  // by index.
  for (const auto& entry : mSelectedFilters.GetEntries()) {
    if (!entry.IsSubsidiary()) {
      components.push_back(entry.component);
      trackItems.push_back(entry.trackItem);
    }
  }
}

std::vector<ComponentRef> EffectControlsListView::GetSelectedComponentsWithOptions(
    const SelectedComponentOptions& options) const {
  std::vector<ComponentRef> components;
  for (const auto& entry : mSelectedFilters.GetEntries()) {
    if (options.includeMasks || !entry.IsSubsidiary()) {
      components.push_back(entry.component);
    }
  }
  // Parameter owners are used only when no effect at all is selected.
  if (components.empty() && options.includeParameterOwners) {
    components = mSelectedParameters.GetComponents();
  }
  return components;
}

void EffectControlsListView::GetSelectedComponentsFromComponentChain(
    const ComponentChain& chain, std::vector<ComponentRef>& components,
    std::vector<TrackItemRef>& trackItems) const {
  for (const auto& entry : mSelectedFilters.GetEntries()) {
    // A mask counts toward the chain of its parent effect. An entry without such a component is
    // left out.
    const Component* effect = entry.IsSubsidiary() ? entry.parent.get() : entry.component.get();
    if (effect != nullptr && effect->GetChain() == &chain) {
      components.push_back(entry.component);
      trackItems.push_back(entry.trackItem);
    }
  }
}

ComponentRef EffectControlsListView::GetSingleSelectComponent() const {
  // Masks count here, so one effect with one selected mask gives null.
  return mSelectedFilters.Size() == 1 ? mSelectedFilters.At(0).component : nullptr;
}

bool EffectControlsListView::FirstSelectedComponent(ComponentRef& component,
                                                    TrackItemRef& trackItem) const {
  if (mSelectedFilters.IsEmpty()) {
    return false;
  }
  component = mSelectedFilters.At(0).component;
  trackItem = mSelectedFilters.At(0).trackItem;
  return true;
}

// --- Hit testing ---

bool EffectControlsListView::IsInSeparatorZone(Point point) const {
  // Both bounds are strict. With a zone width of 5 and right at 300, x from 296 to 299 is inside.
  // A disabled separator has no zone.
  const int right = GetLocalBounds().right;
  return mSeparatorEnabled && right - kSeparatorZoneWidth < point.x && point.x < right;
}

bool EffectControlsListView::HitTestCustomUIRectangles(Point point) const {
  bool inside = false;
  ForEachTopRow([&](const std::shared_ptr<EffectItem>& top) {
    std::function<void(const std::shared_ptr<EffectItem>&)> visit =
        [&](const std::shared_ptr<EffectItem>& row) {
          if (inside || !row->IsShown()) {
            return;
          }
          if (row->HasCustomView() && row->GetCustomViewRect().Contains(point)) {
            inside = true;
            return;
          }
          for (const auto& child : row->GetItems()) {
            visit(child);
          }
        };
    visit(top);
  });
  return inside;
}

std::shared_ptr<EffectItem> EffectControlsListView::FindItemFromPoint(Point point) const {
  std::shared_ptr<EffectItem> found;
  // Collapsed sections are skipped, and the first section with a row at that height wins. All
  // audio parts are searched here, not only clip parts.
  auto look = [&](const EffectItemList& list, bool expanded) {
    if (!found && expanded) {
      found = list.FindRowAt(point.y);
    }
  };
  look(mVideoItems, mVideoExpanded);
  look(mGraphicsItems, mGraphicsExpanded);
  for (const auto& part : mAudioParts) {
    look(part->GetItems(), part->IsExpanded());
  }
  // A hidden row under the point gives null. The search does not go on to later sections.
  return found && found->IsShown() ? found : nullptr;
}

Rect EffectControlsListView::GetParameterNameRect(const EffectItem& row) const {
  // An empty rect is returned when half the width leaves no room, and every point then misses the
  // name.
  const int halfWidth = GetLocalBounds().Width() / 2;
  if (halfWidth <= kParameterNameEndBeforeMiddle) {
    return {};
  }
  const int left = row.GetGroupLevelIndentInPixels() + EffectItem::kTitleOffset;
  const int right = halfWidth - kParameterNameEndBeforeMiddle;
  // right is raised to left, so a narrow list gives a zero-width rect rather than an inverted one.
  return Rect{left, row.GetTop(), std::max(left, right), row.GetTop() + row.OwnHeight()};
}

bool EffectControlsListView::ClickedItem(Point point, KeyModifiers modifiers, MouseButton button) {
  // The selections are copied so that the direct-manipulation update and the repaint below run
  // only when the click changed one of them.
  const FilterMultiSelection::Selection filtersBefore = mSelectedFilters;
  const ParameterMultiSelection::Selection parametersBefore = mSelectedParameters;

  // Every section keeps the keyframe selection when it misses: only a click that hits nothing
  // at all may empty it (a later section can still be the one clicked).
  const HitTestOptions keep{.keepKeyframesOnMiss = true};
  bool hit = mVideoExpanded && HitTestAndSelect(mVideoItems, point, modifiers, button, keep);
  hit = hit ||
        (mGraphicsExpanded && HitTestAndSelect(mGraphicsItems, point, modifiers, button, keep));
  for (const auto& part : mAudioParts) {
    if (hit) {
      break;
    }
    if (part->IsClipPart() && part->IsExpanded()) {
      hit = HitTestAndSelect(part->GetItems(), point, modifiers, button, keep);
    }
  }
  // Right here the click hit no section, so only now may the keyframe selection go.
  if (!hit && mKeyframeSelection) {
    mKeyframeSelection->Clear();
  }
  if (!hit && button == MouseButton::kRight) {
    OpenEditMenu(point);
  }

  if (!(filtersBefore == mSelectedFilters) || !(parametersBefore == mSelectedParameters)) {
    UpdateDirectManipulation();
    Invalidate();
  }
  // The change message goes out after every click, whether or not anything changed.
  BroadcastMessage(mOwnStation, EffectControlsFilterSelectionChangedMessage());
  return hit;
}

bool EffectControlsListView::HitTestAndSelect(const EffectItemList& list, Point point,
                                              KeyModifiers modifiers, MouseButton button,
                                              const HitTestOptions& options) {
  // The first top row that reports a hit ends the scan.
  for (const auto& row : list) {
    if (HitTestRow(row, point, modifiers, button)) {
      return true;
    }
  }
  if (!options.keepKeyframesOnMiss && mKeyframeSelection) {
    mKeyframeSelection->Clear();
  }
  return false;
}

bool EffectControlsListView::HitTestRow(const std::shared_ptr<EffectItem>& row, Point point,
                                        KeyModifiers modifiers, MouseButton button) {
  // Hidden or set-aside rows, and so their children, are never hit.
  if (!row->IsShown() || row->IsSetAside()) {
    return false;
  }
  if (row->IsFolder()) {
    // The band is half-open. With top 100 and a band height of 20, y from 100 to 119 hits the
    // title.
    if (point.y >= row->GetTop() && point.y < row->GetTop() + kFolderHitBandHeight) {
      // A group's title band is hit (nothing to select), an effect's selects it.
      if (row->IsFilter()) {
        HitFilter(row, point, modifiers, button);
      }
      return true;
    }
    if (row->IsExpanded()) {
      for (const auto& child : row->GetItems()) {
        if (HitTestRow(child, point, modifiers, button)) {
          return true;
        }
      }
    }
    return false;
  }
  // Group-begin rows, and any row that is neither folder nor parameter, are never hit.
  if (row->IsParameter() && !row->IsGroupBegin()) {
    return HitParam(row, point, modifiers, button);
  }
  return false;
}

bool EffectControlsListView::IsMaskMultiSelectEnabled() const {
  return IsDebugFlagSet(kDebugFlagEnableMaskMultiSelect);
}

bool EffectControlsListView::HitFilter(const std::shared_ptr<EffectItem>& row, Point point,
                                       KeyModifiers modifiers, MouseButton button) {
  // Every effect row counts as hit whatever the modifiers, so the return value is only false for
  // non-effect rows.
  auto* filter = dynamic_cast<FilterItem*>(row.get());
  if (filter == nullptr) {
    return false;
  }
  if (filter->IsMask() && !IsMaskMultiSelectEnabled()) {
    // A mask is never selected together with other effects.
    ClearSelection();
    UpdateDirectManipulation();
  }
  // Ctrl toggles the one row and keeps the rest. This also applies to a mask, whose clear above
  // has already run.
  if (IsCtrlDown(modifiers)) {
    SelectItem(row, !row->IsSelected());
  } else if (button == MouseButton::kRight) {
    // A right click on a row that is already selected keeps the whole selection, so the menu acts
    // on all of it.
    if (!row->IsSelected()) {
      ClearSelection();
      SelectItem(row, true);
    }
    OpenEditMenu(point);
  } else if (IsShiftDown(modifiers) && mVideoTrackItem && mVideoTrackItem->IsGraphicsClip() &&
             !filter->IsMask()) {
    ShiftClickSelection(row);
  } else {
    ClearSelection();
    SelectItem(row, true);
  }
  return true;
}

bool EffectControlsListView::HitParam(const std::shared_ptr<EffectItem>& row, Point point,
                                      KeyModifiers modifiers, MouseButton button) {
  // Only the parameter's name area selects. A click on its value or controls is not a hit here.
  if (!GetParameterNameRect(*row).Contains(point)) {
    return false;
  }
  // A right click is not taken, so if nothing else is hit ClickedItem opens the edit menu.
  if (button == MouseButton::kRight) {
    return false;
  }
  auto* parameter = dynamic_cast<ParameterControl*>(row.get());
  if (parameter != nullptr && parameter->GetParam() && parameter->IsTimeVarying() &&
      mKeyframeSelection) {
    // A plain click replaces the keyframe selection with all keyframes of this parameter. Ctrl or
    // Shift adds them to it.
    if (!IsCtrlDown(modifiers) && !IsShiftDown(modifiers)) {
      mKeyframeSelection->Clear();
    }
    mKeyframeSelection->AddAllItems(parameter->GetTrackItem(), parameter->GetComponent(),
                                    parameter->GetParam());
    BroadcastMessage(mKeyframeStation, EffectControlsBecomeTargetMessage());
  }
  // A disabled parameter still counts as hit, so the click goes no further, but it is not
  // selected.
  if (!row->IsParamEnabled()) {
    return true;
  }
  if (IsCtrlDown(modifiers)) {
    SelectParameter(row, !row->IsSelected());
  } else if (IsShiftDown(modifiers)) {
    SelectParameter(row, true);
  } else {
    ClearSelection();
    SelectParameter(row, true);
  }
  return true;
}

void EffectControlsListView::OpenEditMenu(Point point) {
  // The repaint and keyframe refresh are requested before the popup is tracked.
  Invalidate();
  BroadcastRefreshKeyframes();
  TrackPopupMenu(kEditMenuName, point);
}

// --- Mouse ---

void EffectControlsListView::LeftButtonDownSelf(Point point, KeyModifiers modifiers) {
  if (IsShown()) {
    // The mouse is captured only while the view is shown. Moves and the release then come here
    // even outside the bounds.
    CaptureMouse();
  }
  if (IsInSeparatorZone(point)) {
    mSeparatorDragging = true;
    // The grab is kept as the distance from the right edge.
    mSeparatorGrabOffset = GetLocalBounds().right - point.x;
    SetCurrentCursor(Cursor::kSplitterHorizontal);
    return;
  }
  mPressPoint = point;
  if (!ClickedItem(point, modifiers, MouseButton::kLeft)) {
    // When the click hits nothing, the selection is cleared after ClickedItem's broadcast.
    ClearSelection();
    UpdateDirectManipulation();
  }
  Invalidate();
  BroadcastRefreshKeyframes();
}

// Releasing capture also ends a separator drag and forgets the press, so the next move without
// capture only hovers.
void EffectControlsListView::LeftButtonUpSelf(Point /*point*/, KeyModifiers /*modifiers*/) {
  ReleaseMouse();
  mSeparatorDragging = false;
  mPressPoint.reset();
}

void EffectControlsListView::MouseCaptureLostSelf() {
  // Nothing of a click or a separator drag was committed: forget it.
  mSeparatorDragging = false;
  mPressPoint.reset();
}

void EffectControlsListView::RightButtonDownSelf(Point point, KeyModifiers modifiers) {
  ClickedItem(point, modifiers, MouseButton::kRight);
  Invalidate();
  BroadcastRefreshKeyframes();
}

bool EffectControlsListView::SetCursorSelf(Point point, KeyModifiers /*modifiers*/) {
  // During a separator drag the cursor stays a splitter anywhere. Otherwise a custom view inside
  // the zone keeps its own cursor.
  if (mSeparatorDragging || (IsInSeparatorZone(point) && !HitTestCustomUIRectangles(point))) {
    SetCurrentCursor(Cursor::kSplitterHorizontal);
    return true;
  }
  return false;
}

void EffectControlsListView::MouseMoveSelf(Point point, KeyModifiers /*modifiers*/) {
  // Without capture this is a hover: the splitter cursor shows over the zone unless a custom view
  // covers it.
  if (!HasMouseCapture()) {
    mSeparatorHovering = IsInSeparatorZone(point) && !HitTestCustomUIRectangles(point);
    SetCurrentCursor(mSeparatorHovering ? Cursor::kSplitterHorizontal : Cursor::kOSArrow);
    return;
  }
  if (mSeparatorDragging) {
    SetCurrentCursor(Cursor::kSplitterHorizontal);
    // Each move during a separator drag broadcasts the pointer position, and the listener resizes
    // the list.
    BroadcastMessage(mOwnStation, EffectControlsListSeparatorMoved(point));
    return;
  }
  // Example with a threshold of 3 and a press at (10, 10): (13, 12) is still a click, and (14, 10)
  // begins a drag.
  if (!mPressPoint || (std::abs(point.x - mPressPoint->x) <= kDragThreshold &&
                       std::abs(point.y - mPressPoint->y) <= kDragThreshold)) {
    return;
  }
  const Point pressed = *mPressPoint;
  // The press is forgotten before the drag, so one press starts at most one drag. If the pointer
  // has left the bounds, no drag starts.
  mPressPoint.reset();
  if (GetLocalBounds().Contains(point)) {
    DragSelection(pressed);
  }
}

void EffectControlsListView::DragSelection(Point point) {
  // What moves is the row the press grabbed, wherever the pointer went since.
  const std::shared_ptr<EffectItem> row = FindItemFromPoint(point);
  auto* filter = dynamic_cast<FilterItem*>(row.get());
  if (filter == nullptr) {
    return;
  }
  // The audio part of the grabbed row is kept for the drag.
  mDragAudioPart = FindAudioPartInfo(*row);
  const ComponentRef& component = filter->Component();
  const bool movable = !IsReadOnlyEffectContainer() && !filter->IsReadOnly() && component &&
                       !component->IsIntrinsic() && !component->IsArchived();
  SetCurrentCursor(movable ? Cursor::kFist : Cursor::kFistNo);
  // Capture is released for movable and immovable effects alike. An immovable one leaves only the
  // no-entry cursor.
  ReleaseMouse();
  // An immovable effect never starts a drag.
  if (movable) {
    StartDraggingSelection();
  }
}

// --- Direct manipulation ---

Project* EffectControlsListView::GetTargetProject() const {
  // A targeted master clip wins over the sequence. With neither, there is no project and so no
  // manager.
  if (mTarget.masterClip) {
    return mTarget.masterClip->GetProject();
  }
  return mTarget.sequence ? mTarget.sequence->GetProject() : nullptr;
}

DirectManipulationManager* EffectControlsListView::GetDirectManipulationManager() const {
  Project* project = GetTargetProject();
  return project != nullptr ? &project->GetDirectManipulationManager() : nullptr;
}

ComponentRef EffectControlsListView::GetDirectManipulationComponent() const {
  // The owner of the first selected parameter.
  const auto components = mSelectedParameters.GetComponents();
  return components.empty() ? nullptr : components.front();
}

void EffectControlsListView::UpdateDirectManipulation() {
  DirectManipulationManager* manager = GetDirectManipulationManager();
  // Without a manager this returns before the listener is removed, so registration is untouched.
  if (manager == nullptr) {
    return;
  }
  // The change we make must not come back to us as a pick.
  RemoveListener(kDirectManipulationStation, *this);
  const std::vector<ComponentRef> selected =
      GetSelectedComponentsWithOptions({.includeMasks = true, .includeParameterOwners = true});
  ComponentRef chosen;
  TrackItemRef trackItem;
  // With effects selected, every selected component, masks included, must have on-screen controls.
  // Otherwise chosen stays null and the manager is set to no filter. The first component matches
  // entry 0, since masks are kept in order.
  if (!mSelectedFilters.IsEmpty()) {
    const bool allHaveControls =
        std::all_of(selected.begin(), selected.end(), [](const ComponentRef& c) {
          return c && DirectManipulationManager::HasOnScreenControls(*c);
        });
    if (allHaveControls && !selected.empty()) {
      chosen = selected.front();
      trackItem = mSelectedFilters.At(0).trackItem;
    }
  } else if (ComponentRef owner = GetDirectManipulationComponent();
             owner && DirectManipulationManager::HasOnScreenControls(*owner)) {
    chosen = owner;
    trackItem = mSelectedParameters.At(0).trackItem;
  }
  // When the chosen effect is already active but its controls are hidden, this toggles instead of
  // setting.
  if (chosen && manager->IsActive(chosen.get(), trackItem.get()) && !manager->AreControlsShown()) {
    manager->ToggleDirectManipulationFilter(chosen, trackItem);
  } else {
    manager->SetDirectManipulationFilter(chosen, trackItem);
  }
  AddListener(kDirectManipulationStation, *this);
}

void EffectControlsListView::SelectDMFilterItem(const ComponentRef& component) {
  // A null component changes nothing, not even the selection.
  if (!component) {
    return;
  }
  ClearSelection();
  // The row may belong to any track item. If none shows the component, the selection is left empty
  // but the message is still sent.
  if (const auto row = FindFilterRow(component.get(), nullptr)) {
    SelectItem(row, true);
  }
  BroadcastMessage(mOwnStation, EffectControlsFilterSelectionChangedMessage());
  Invalidate();
}
