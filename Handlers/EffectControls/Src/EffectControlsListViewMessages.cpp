// The list's answers to the host's model messages that are not about building or selection:
// sequence changes, presentation updates of effects, the player, tracking, media, requests to
// show an effect, and sequences being opened and closed.
#include <algorithm>
#include <memory>

#include "Handlers/EffectControls/Public/EffectControlsListScroller.h"
#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"
#include "Host/Model/EditableTextChange.h"
#include "Host/Model/EffectUIMessages.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Media.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Shell/ShellMessages.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/MultiPictureButton.h"

// Answers by message type and returns true for every type handled here, including the two that are
// deliberately ignored. For any other message it returns false so the caller can pass it on.
bool EffectControlsListView::ListenToHostMessage(const Message& message) {
  if (message.Is<TextControlViewResize>()) {
    // A text control changing size changes row heights, so it takes the same path as opening or
    // closing a row.
    OnDisclosureStateChanged();
  } else if (const auto* changed = message.As<SequenceChangedMessage>()) {
    OnSequenceChanged(changed->sequence);
  } else if (const auto* filterUI = message.As<VideoFilterUpdateUIMessage>()) {
    OnVideoFilterUpdateUI(filterUI->filter, filterUI->updates);
  } else if (const auto* clipUI = message.As<VideoClipComponentUpdateUIMessage>()) {
    // A clip component update reuses the filter handler, since both carry a component and its
    // parameter updates.
    OnVideoFilterUpdateUI(clipUI->component, clipUI->updates);
  } else if (const auto* position = message.As<PlayerPositionChangedMessage>()) {
    OnPlayerPositionChanged(position->time, position->playMode);
  } else if (const auto* tracking = message.As<PlayerTrackingStateChanged>()) {
    OnTrackingStateChanged(tracking->tracking);
  } else if (const auto* media = message.As<MediaChangedMessage>()) {
    OnMediaChanged(media->media);
  } else if (const auto* scroll = message.As<ScrollEffectControlsToComponentMessage>()) {
    OnScrollToComponent(scroll->component);
  } else if (const auto* opened = message.As<SequenceOpenedMessage>()) {
    OnSequenceOpened(opened->sequence);
  } else if (const auto* closed = message.As<SequenceClosedMessage>()) {
    OnSequenceClosed(closed->sequence);
  } else if (message.Is<ShotComparisonReferenceInfoMessage>() ||
             message.Is<MasterClipClipChangedMessage>()) {
    // No colour matching rows here; a master clip's own changes come as chain messages.
  } else {
    return false;
  }
  return true;
}

// --- Sequence ---

void EffectControlsListView::OnSequenceChanged(const SequenceRef& sequence) {
  // A null sequence fails the check and ends the handler without touching the list.
  if (!HOST_VERIFY(sequence != nullptr, "inChange.mSequence != NULL")) {
    return;
  }
  // Changes to any sequence other than the shown one are ignored.
  if (sequence != mTarget.sequence) {
    return;
  }
  // If a shown item has left the sequence, the list is rebuilt from the current clip selection.
  // Otherwise only the audio play buttons and a repaint need refreshing.
  if (ShowsItemGoneFromSequence()) {
    DoSequenceClipSelectionChanged(sequence);
    return;
  }
  // Each audio part's play button is enabled again from CanPlayAudioPart for that index; parts
  // without a button are skipped.
  for (int index = 0; index < GetNumberOfAudioParts(); ++index) {
    if (const auto& play = mAudioParts[static_cast<std::size_t>(index)]->GetPlayButton()) {
      play->SetEnabled(CanPlayAudioPart(index));
    }
  }
  Invalidate();
}

// Reports true when the video item, the audio transition item or any audio part's item is set but
// not contained in the target sequence; unset items never count as gone. It dereferences
// mTarget.sequence, so callers must have a target sequence, as OnSequenceChanged does by matching
// it against a non-null sequence first.
bool EffectControlsListView::ShowsItemGoneFromSequence() const {
  const Sequence& sequence = *mTarget.sequence;
  auto gone = [&sequence](const TrackItemRef& item) {
    return item && !sequence.Contains(item.get());
  };
  if (gone(mVideoTrackItem) || gone(mAudioTransitionItem)) {
    return true;
  }
  // A part whose item left would keep editing an item no longer in the sequence.
  return std::any_of(mAudioParts.begin(), mAudioParts.end(),
                     [&gone](const auto& part) { return gone(part->GetTrackItem()); });
}

// Only a reopened target sequence rebuilds the list from its clip selection; null or other
// sequences do nothing.
void EffectControlsListView::OnSequenceOpened(const SequenceRef& sequence) {
  if (sequence && sequence == mTarget.sequence) {
    DoSequenceClipSelectionChanged(sequence);
  }
}

// Closing the target sequence empties the list. The sequence and target are dropped, rows are
// cleared and placed again, and listeners are told that the list and the keyframes changed.
void EffectControlsListView::OnSequenceClosed(const SequenceRef& sequence) {
  if (!sequence || sequence != mTarget.sequence) {
    return;
  }
  SetSequence(nullptr);
  mTarget = ChooseTarget({});
  ClearList();
  PositionItems();
  BroadcastListChanged();
  BroadcastRefreshKeyframes();
  Invalidate();
}

// --- Track item ---

void EffectControlsListView::InvalidateCustomUIRects() {
  // Only clip and transition component targets have their custom view rects invalidated; any other
  // target returns at once.
  if (mTarget.kind != kTargetClip && mTarget.kind != kTargetTransitionComponent) {
    return;
  }
  ForEachTopRow([this](const std::shared_ptr<EffectItem>& top) {
    // Depth-first walk with an explicit stack. Every row under each top row is visited, including
    // rows under hidden ones, but only shown rows with a custom view are invalidated.
    std::vector<std::shared_ptr<EffectItem>> pending{top};
    while (!pending.empty()) {
      const std::shared_ptr<EffectItem> row = pending.back();
      pending.pop_back();
      if (row->HasCustomView() && row->IsShown()) {
        InvalidateRect(row->GetCustomViewRect());
      }
      pending.insert(pending.end(), row->GetItems().begin(), row->GetItems().end());
    }
  });
}

// --- Presentation updates ---

namespace {

// The row of parameter `paramIndex` of `component` under `row`, at any depth; null for none.
ParameterControl* FindParameterRow(const EffectItem& row, const Component& component,
                                   std::size_t paramIndex) {
  // Searches depth first: a child's own rows are searched before its next sibling, so the first
  // match in that order wins.
  for (const auto& child : row.GetItems()) {
    auto* parameter = dynamic_cast<ParameterControl*>(child.get());
    if (parameter != nullptr && parameter->GetParam() &&
        component.GetParamIndex(parameter->GetParam().get()) == paramIndex + 1) {
      return parameter;
    }
    if (ParameterControl* deeper = FindParameterRow(*child, component, paramIndex)) {
      return deeper;
    }
  }
  return nullptr;
}

}  // namespace

void EffectControlsListView::OnVideoFilterUpdateUI(const ComponentRef& filter,
                                                   const std::vector<ParameterUIUpdate>& updates) {
  if (!filter) {
    return;
  }
  // Collects over all matching top rows; a single row reporting a layout change is enough.
  bool layoutChanged = false;
  ForEachTopRow([&](const std::shared_ptr<EffectItem>& row) {
    const auto* effect = dynamic_cast<const FilterItem*>(row.get());
    if (effect == nullptr || effect->Component() != filter) {
      return;
    }
    // Visibility and enabled state come from the model; a new name only from the update.
    layoutChanged = row->RecursiveUpdateParameterUI() || layoutChanged;
    // RecursiveUpdateParameterUI stands before the || so it still runs once layoutChanged is
    // already true. Renames then apply only to updates that carry a display name and whose
    // parameter row is found.
    for (const ParameterUIUpdate& update : updates) {
      ParameterControl* parameter =
          update.displayName ? FindParameterRow(*row, *filter, update.paramIndex) : nullptr;
      if (parameter != nullptr) {
        parameter->SetName(*update.displayName);
      }
    }
  });
  // A changed layout needs rows placed again, the scroll bar resized and listeners told. Renames
  // alone need only the repaint.
  if (layoutChanged) {
    PositionItems();
    UpdateVScrollBar();
    BroadcastListChanged();
    BroadcastRefreshKeyframes();
  }
  Invalidate();
}

// --- Player ---

void EffectControlsListView::OnPlayerPositionChanged(TickTime time, int playMode) {
  // While parameter updates are suspended, player moves leave the rows as they are.
  if (mParamUpdatesSuspended) {
    return;
  }
  // Only playing and scrubbing refresh parameter values here; other play modes do nothing.
  if (playMode == kPlayModePlaying || playMode == kPlayModeScrubbing) {
    UpdateParamsUI(time, false);
  }
}

void EffectControlsListView::OnTrackingStateChanged(bool tracking) {
  // mTracking is stored before the retarget below, so the rebuild already sees tracking as ended.
  mTracking = tracking;
  if (!tracking && mRetargetAfterTracking) {
    // The selection moved while tracking: follow it now rather than lose it.
    mRetargetAfterTracking = false;
    // The flag is cleared even without a target sequence, so a stale request never fires on a
    // later tracking end.
    if (mTarget.sequence) {
      DoSequenceClipSelectionChanged(mTarget.sequence);
    }
  }
}

// --- Media ---

void EffectControlsListView::SetMasterClip(const MasterClipRef& masterClip) {
  // Listening follows the shown master clip's media. The old media's station is left before the
  // new one is joined, so changes to media no longer shown stop arriving.
  if (mTarget.masterClip && mTarget.masterClip->GetMedia()) {
    StopListeningTo(mTarget.masterClip->GetMedia()->GetStation());
  }
  mTarget.masterClip = masterClip;
  if (masterClip && masterClip->GetMedia()) {
    ListenTo(masterClip->GetMedia()->GetStation());
  }
}

void EffectControlsListView::OnMediaChanged(const MediaRef& media) {
  // Rebuilds only for a change to the media of the master clip being viewed, and not while
  // IsChangeTextDoAction reports true for that master clip.
  if (!media || !IsViewingMasterClip() || media != mTarget.masterClip->GetMedia() ||
      EditableTextChange::IsChangeTextDoAction(*mTarget.masterClip)) {
    return;
  }
  ClearAndRebuildList();
}

// --- Showing an effect ---

void EffectControlsListView::OnScrollToComponent(const ComponentRef& component) {
  if (!component) {
    return;
  }
  // A component with no row in this list is ignored.
  std::shared_ptr<FilterItem> row = FindFilterRow(component.get(), nullptr);
  if (!row) {
    return;
  }
  // The row's section is opened first so the row is placed and shown before it is selected and
  // scrolled to.
  ExpandSectionOf(*row);
  // Expanding may have placed the rows again; the row object stays the same.
  ClearSelection();
  SelectItem(row, true);
  UpdateDirectManipulation();
  ScrollRowIntoView(*row);
  // Listeners on the list's own station hear of the new selection only after the row is in view.
  BroadcastMessage(mOwnStation, EffectControlsFilterSelectionChangedMessage());
  Invalidate();
}

void EffectControlsListView::ExpandSectionOf(const EffectItem& row) {
  // An audio row opens its part through the same command a click sends: kAudioExpanderCommand plus
  // the part's index. A part that is already open is left alone.
  if (AudioPartInfo* part = FindAudioPartInfo(row)) {
    if (!part->IsExpanded()) {
      for (int index = 0; index < GetNumberOfAudioParts(); ++index) {
        if (mAudioParts[static_cast<std::size_t>(index)].get() == part) {
          OnAudioExpander(kAudioExpanderCommand + index);
        }
      }
    }
    return;
  }
  // Only the graphics section's top rows are compared, by identity; a row that matches none of
  // them opens the video section.
  const bool inGraphics = std::any_of(mGraphicsItems.begin(), mGraphicsItems.end(),
                                      [&row](const auto& top) { return top.get() == &row; });
  if (inGraphics) {
    if (!mGraphicsExpanded) {
      OnGraphicsExpander();
    }
  } else if (!mVideoExpanded) {
    OnVideoExpander();
  }
}

// Scrolls by the least distance that shows the row's own band; its child rows are not considered.
void EffectControlsListView::ScrollRowIntoView(const EffectItem& row) {
  const int visible = GetBounds().Height();
  // GetTop is in view coordinates, so adding mScrollOffset gives the row's position in the
  // content.
  const int contentTop = row.GetTop() + mScrollOffset;
  const int contentBottom = contentTop + row.OwnHeight();
  int offset = mScrollOffset;
  if (contentTop < offset) {
    offset = contentTop;
  } else if (contentBottom > offset + visible) {
    // Example: visible 100 and offset 0. A band at 150–170 gives min(150, 70) = 70, putting its
    // bottom at the view's bottom. A band at 150–300 gives min(150, 200) = 150, keeping its top in
    // view.
    offset = std::min(contentTop, contentBottom - visible);
  }
  if (offset == mScrollOffset) {
    return;
  }
  if (mScroller != nullptr) {
    mScroller->SetListScrollPosition(offset);
  }
  // Both the scroller and the list take the new position, and the scroll bar is then updated to
  // match.
  OnVScroll(ScrollCode::kThumbPosition, offset, KeyModifiers{});
  UpdateVScrollBar();
}
