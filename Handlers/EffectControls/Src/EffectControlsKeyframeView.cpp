/*
 * Implements the keyframe area's state that does not involve painting or pointer handling. This
 * covers snap flags persisted through application preferences, and tracking the panel timeline's
 * station. It maps sequence times to pixel columns and back. It walks the list's shown rows into
 * sections of tracks, which the glyph, time-collection and navigation methods all read. Rows,
 * selection and time are borrowed: the list is held weakly and every method copes with it being
 * gone. Messages to the list and the panel go out on the list's stations.
 */
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/ControlPointEditor.h"
#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Preferences.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/KeyframeMultiSelectionActor.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/HotTextControl.h"
#include "Host/Toolkit/PersistentToolTip.h"
#include "Host/Toolkit/RepeatTimer.h"

namespace {

// Pairs each snap flag with its preference key. The constructor and SetSnapFlags both walk this
// one table, so the bits and the keys stay in step.
struct SnapPreference {
  unsigned flag;
  std::string_view key;
};
constexpr SnapPreference kSnapPreferences[] = {
    {EffectControlsKeyframeView::kSnapKeyframes, "effect.controls.is.keyframe.snapping"},
    {EffectControlsKeyframeView::kSnapVideo, "effect.controls.issnapping.to.video"},
    {EffectControlsKeyframeView::kSnapAudio, "effect.controls.issnapping.to.audio"},
    {EffectControlsKeyframeView::kSnapMarkers, "effect.controls.is.snapping.to.sequence.markers"},
    {EffectControlsKeyframeView::kSnapCurrentTime, "effect.controls.is.snapping.to.cti"},
    {EffectControlsKeyframeView::kSnapClip, "effect.controls.is.snapping.to.clip"},
};

}  // namespace

EffectControlsKeyframeView::EffectControlsKeyframeView(Commander* superCommander)
    : SubView(superCommander) {
  SetOpaque(true);  // PaintSelf fills every pixel before drawing on it
  const PropertyList& properties = Preferences::Application().Properties();
  // The member's default value is replaced: only the preferences decide the starting flags.
  mSnapFlags = 0;
  for (const SnapPreference& preference : kSnapPreferences) {
    // A preference absent from the store counts as on.
    if (properties.GetBool(preference.key, true)) {
      mSnapFlags |= preference.flag;
    }
  }
}

EffectControlsKeyframeView::~EffectControlsKeyframeView() = default;

void EffectControlsKeyframeView::DestroySelf() {
  // The rows may outlive this area: none may keep pointing at it, shown or not.
  if (const auto list = mList.lock()) {
    // Recursive, so parameter rows nested at any depth are reached. A row's viewer is cleared only
    // when it is this area, so one pointing at another area is left as it is.
    std::function<void(const std::shared_ptr<EffectItem>&)> forget =
        [&](const std::shared_ptr<EffectItem>& row) {
          auto* param = dynamic_cast<ParameterControl*>(row.get());
          if (param != nullptr && param->GetKeyframeViewer() == this) {
            param->SetKeyframeViewer(nullptr);
          }
          for (const auto& child : row->GetItems()) {
            forget(child);
          }
        };
    const auto forgetAll = [&](const EffectItemList& rows) {
      for (const auto& row : rows) {
        forget(row);
      }
    };
    // Every audio part is walked here, expanded or not and clip part or not, unlike
    // ForEachSectionList. Rows in closed sections may still point at the area.
    forgetAll(list->GetGraphicsItems());
    forgetAll(list->GetVideoItems());
    for (const auto& part : list->GetAudioParts()) {
      forgetAll(part->GetItems());
    }
  }
  // The actor and tooltip go before the base class destroys the view.
  mActor.reset();
  mToolTip.reset();
  RemoveListenerFromAllStations(*this);
  SubView::DestroySelf();
}

// Only flags that differ from the current ones are written. Example: current 63, `flags` 62. Only
// the keyframe-snapping key is set to false and the result is 62. If that key is read-only, the
// result stays 63. Bits outside the table are dropped.
void EffectControlsKeyframeView::SetSnapFlags(unsigned flags) {
  PropertyList& properties = Preferences::Application().Properties();
  unsigned stored = mSnapFlags;
  for (const SnapPreference& preference : kSnapPreferences) {
    const bool wanted = (flags & preference.flag) != 0;
    if (wanted == ((mSnapFlags & preference.flag) != 0)) {
      continue;
    }
    // A property the user may not change keeps the area's flag as it was.
    if (properties.IsReadOnly(preference.key)) {
      continue;
    }
    properties.SetBool(preference.key, wanted);
    stored = wanted ? (stored | preference.flag) : (stored & ~preference.flag);
  }
  mSnapFlags = stored;
}

void EffectControlsKeyframeView::SetTimeline(std::shared_ptr<const PanelTimeline> timeline) {
  // The listener moves from the old timeline's station to the new one, so only one timeline is
  // heard at a time.
  if (mTimeline) {
    RemoveListener(mTimeline->GetStation(), *this);
  }
  mTimeline = std::move(timeline);
  if (mTimeline) {
    AddListener(mTimeline->GetStation(), *this);
  }
  Invalidate();
}

void EffectControlsKeyframeView::ListenToMessage(const Message& message) {
  if (const auto* changed = message.As<PanelTimelineChangedMessage>()) {
    // `Has` tests one bit. The equality below is true only when the edit time is the sole change.
    // Example: edit time plus another change still repaints the whole area.
    if (changed->Has(PanelTimeline::kEditTimeChanged) && mTimeline) {
      SetCurrentTime(mTimeline->GetEditTime());
    }
    if (changed->changes == PanelTimeline::kEditTimeChanged) {
      InvalidateEditLine();
    } else {
      Invalidate();
    }
  } else if (message.Is<RepeatMessage>()) {
    // Repeats drive marquee auto-scrolling and are ignored during any other gesture.
    if (mGesture == Gesture::kMarquee) {
      AutoScrollMarquee();
    }
  }
}

void EffectControlsKeyframeView::SetPinToClip(bool pinned) {
  mPinned = pinned;
  Invalidate();
}

TickTime EffectControlsKeyframeView::GetEditTime() const {
  return mTimeline ? mTimeline->GetEditTime() : 0;
}

// The time itself is unused. The report only decides whether the area takes the keyboard: that
// needs a non-empty selection, a shown area that is not already the target, and a super commander
// on duty.
void EffectControlsKeyframeView::SetCurrentTime(TickTime /*time*/) {
  const auto selection = GetSelection();
  if (!selection || selection->IsEmpty() || !IsShown() || IsTarget()) {
    return;
  }
  Commander* super = GetSuperCommander();
  if (super == nullptr || !super->IsOnDuty()) {
    return;
  }
  // Typing in a field of the panel goes on: the keys stay with it.
  if (const auto* field = dynamic_cast<const HotTextControl*>(&GetTarget());
      field != nullptr && field->IsEditing()) {
    return;
  }
  BecomeTarget();
}

// --- Time mapping ---

TickTime EffectControlsKeyframeView::GetVisibleStartTime() const {
  return mTimeline ? mTimeline->GetVisibleStart() : 0;
}

double EffectControlsKeyframeView::GetSecondsPerPixel() const {
  return mTimeline ? mTimeline->GetSecondsPerPixel() : 0.0;
}

int EffectControlsKeyframeView::TimeToX(TickTime sequenceTime) const {
  if (!mTimeline) {
    return 0;
  }
  // The offset from the visible start is counted in frames of the pixel rate. For times far off
  // screen, the clamp keeps the value within int range.
  const std::int64_t frames =
      ToFrame(SubtractTimes(sequenceTime, GetVisibleStartTime()), mTimeline->GetPixelFrameRate());
  return static_cast<int>(std::clamp<std::int64_t>(frames, -kMaxPixel, kMaxPixel));
}

TickTime EffectControlsKeyframeView::XToTime(int x) const {
  if (!mTimeline) {
    return 0;
  }
  // Points left of the area give the visible start. Example: 0.5 seconds per pixel and x 4 give
  // the visible start plus 2 seconds of ticks, truncated toward zero.
  const int clamped = std::clamp(x, 0, GetLocalBounds().right);
  const double ticks =
      static_cast<double>(clamped) * GetSecondsPerPixel() * static_cast<double>(kTicksPerSecond);
  return AddTimes(GetVisibleStartTime(), static_cast<TickTime>(std::trunc(ticks)));
}

TickTime EffectControlsKeyframeView::GetPixelSpan() const {
  // Without a timeline the seconds per pixel are 0, so the span is 0.
  return static_cast<TickTime>(
      std::trunc(GetSecondsPerPixel() * static_cast<double>(kTicksPerSecond)));
}

// --- Rows ---

std::vector<EffectControlsKeyframeView::Section> EffectControlsKeyframeView::CollectSections(
    bool stopBelow) const {
  // Empty when the list is gone.
  std::vector<Section> sections;
  const auto list = mList.lock();
  if (!list) {
    return sections;
  }
  const int bottom = GetLocalBounds().bottom;
  // Called once per section list; `stopped` covers only that list. Rows that are hidden or set
  // aside are skipped, and children of collapsed rows are not visited.
  const auto collect = [&](const EffectItemList& rows) {
    Section section;
    bool stopped = false;
    std::function<void(const std::shared_ptr<EffectItem>&)> walk =
        [&](const std::shared_ptr<EffectItem>& row) {
          if (!row->IsShown() || row->IsSetAside()) {
            return;
          }
          // Rows are in top order, so the first row below the area ends the walk of this list.
          if (stopBelow && row->GetTop() > bottom) {
            stopped = true;
            return;
          }
          section.tracks.push_back(Track{row, dynamic_cast<ParameterControl*>(row.get())});
          if (row->IsExpanded()) {
            for (const auto& child : row->GetItems()) {
              if (stopped) {
                break;
              }
              walk(child);
            }
          }
        };
    for (const auto& row : rows) {
      if (stopped) {
        break;
      }
      walk(row);
    }
    // A list with no shown rows adds no section.
    if (!section.tracks.empty()) {
      section.top = section.tracks.front().row->GetTop();
      // The bottom starts at the last row's own height. Tracks walked to the end then widen it to
      // their full bottoms.
      section.bottom = section.tracks.back().row->GetTop() + section.tracks.back().row->OwnHeight();
      if (stopped) {
        // The section goes on below the view; its rows' bottoms (sums over long lists) do not
        // matter there.
        section.bottom = std::max(section.bottom, bottom + 1);
      } else {
        for (const Track& track : section.tracks) {
          section.bottom = std::max(section.bottom, track.row->GetBottom());
        }
      }
      sections.push_back(std::move(section));
    }
  };
  ForEachSectionList(*list, collect);
  return sections;
}

void EffectControlsKeyframeView::ForEachSectionList(
    const EffectControlsListView& list, const std::function<void(const EffectItemList&)>& visit) {
  // Top-to-bottom order: graphics, video, then each audio part that is an expanded clip part.
  if (list.IsGraphicsExpanded()) {
    visit(list.GetGraphicsItems());
  }
  if (list.IsVideoExpanded()) {
    visit(list.GetVideoItems());
  }
  for (const auto& part : list.GetAudioParts()) {
    if (part->IsClipPart() && part->IsExpanded()) {
      visit(part->GetItems());
    }
  }
}

bool EffectControlsKeyframeView::IsKeyframeTrack(const Track& track) {
  // Only parameter rows with a parameter that varies over time have keyframes to draw or navigate.
  return track.param != nullptr && track.param->GetParam() && track.param->IsTimeVarying();
}

TrackItemRef EffectControlsKeyframeView::GetClip() const {
  const auto list = mList.lock();
  if (!list) {
    return nullptr;
  }
  // A video clip wins. Otherwise the first clip part among the audio parts supplies the clip.
  if (list->GetVideoTrackItem() && list->GetVideoTrackItem()->IsClip()) {
    return list->GetVideoTrackItem();
  }
  for (const auto& part : list->GetAudioParts()) {
    if (part->IsClipPart()) {
      return part->GetTrackItem();
    }
  }
  return nullptr;
}

std::shared_ptr<KeyframeMultiSelection> EffectControlsKeyframeView::GetSelection() const {
  const auto list = mList.lock();
  return list ? list->GetKeyframeSelection() : nullptr;
}

bool EffectControlsKeyframeView::IsReadOnly() const {
  const auto list = mList.lock();
  // Without a list the area counts as read-only.
  return !list || list->IsReadOnlyEffectContainer();
}

int EffectControlsKeyframeView::GetSelectedKeyframeCount() const {
  const auto selection = GetSelection();
  return selection ? static_cast<int>(selection->GetKeyframeCount()) : 0;
}

std::vector<EffectControlsKeyframeView::KeyframeGlyph>
EffectControlsKeyframeView::GetKeyframeGlyphs() const {
  std::vector<KeyframeGlyph> glyphs;
  // The negated test also returns empty when the seconds per pixel are not a number.
  if (!mTimeline || !(GetSecondsPerPixel() > 0.0)) {
    return glyphs;
  }
  const auto selection = GetSelection();
  const int width = GetLocalBounds().Width();
  for (const Section& section : CollectSections(true)) {
    for (const Track& track : section.tracks) {
      // Rows wholly above the area are skipped. Rows below are not collected at all, because
      // CollectSections(true) stops there.
      if (!IsKeyframeTrack(track) || track.row->GetBottom() < 0) {
        continue;
      }
      const int centreY = track.row->GetTop() + ParameterControl::kKeyframeStripHeight / 2;
      for (const TickTime time : track.param->GetParam()->GetKeyframeTimes()) {
        // Keyframes are stored in clip time and converted to sequence time before mapping to x.
        const int x = TimeToX(track.param->ClipTimeToSequenceTime(ClipTime(time)).Ticks());
        // Glyphs up to 8 pixels past either edge are kept, so a partly visible glyph is still
        // drawn.
        if (x < -8 || x > width + 8) {
          continue;
        }
        glyphs.push_back(KeyframeGlyph{
            .row = track.param,
            .clipTime = time,
            .centre = Point{x, centreY},
            .selected = selection && selection->Contains(track.param->GetParam().get(), time),
        });
      }
    }
  }
  return glyphs;
}

std::set<TickTime> EffectControlsKeyframeView::CollectKeyframeTimes() const {
  std::set<TickTime> times;
  // Every shown row counts here, also those scrolled below the area. The set merges keyframes that
  // share a time.
  for (const Section& section : CollectSections(false)) {
    for (const Track& track : section.tracks) {
      if (IsKeyframeTrack(track)) {
        track.param->GetKeyframeTimes(times, TimeLine::kSequence);
      }
    }
  }
  return times;
}

std::optional<TickTime> EffectControlsKeyframeView::NavigateKeyframe(bool forward) {
  const std::set<TickTime> times = CollectKeyframeTimes();
  const TickTime now = GetEditTime();
  std::optional<TickTime> found;
  // Both searches are strict, so a keyframe exactly at the edit line is skipped. Example: times
  // {10, 20, 30} and now 20 give 30 forward and 10 backward.
  if (forward) {
    if (const auto it = times.upper_bound(now); it != times.end()) {
      found = *it;
    }
  } else if (const auto it = times.lower_bound(now); it != times.begin()) {
    found = *std::prev(it);
  }
  const auto selection = GetSelection();
  if (!found || !selection) {
    return found;
  }
  // The old selection is replaced. Each shown time-varying parameter gets an AddItem call at the
  // found time, converted to that row's clip time.
  selection->Clear();
  for (const Section& section : CollectSections(false)) {
    for (const Track& track : section.tracks) {
      if (!IsKeyframeTrack(track)) {
        continue;
      }
      const TickTime clipTime = track.param->SequenceTimeToClipTime(SequenceTime(*found)).Ticks();
      selection->AddItem(track.param->GetTrackItem(), track.param->GetComponent(),
                         track.param->GetParam(), clipTime);
    }
  }
  // Repaints only when a time was found and a selection exists.
  Invalidate();
  return found;
}

// --- Separator and announcements ---

void EffectControlsKeyframeView::ReportSeparator(Point point) const {
  const auto list = mList.lock();
  if (!list) {
    return;
  }
  // Both views are children of the panel view: their bounds share its coordinates.
  const int xInList = GetBounds().left + point.x - list->GetBounds().left;
  BroadcastMessage(list->GetOwnStation(),
                   EffectControlsListSeparatorMoved(Point{xInList, point.y}));
}

void EffectControlsKeyframeView::AnnounceDragTime(std::optional<TickTime> time) const {
  // Nothing is sent once the list is gone.
  if (const auto list = mList.lock()) {
    BroadcastMessage(list->GetKeyframeViewStation(), EffectControlsKeyframeDragTimeMessage(time));
  }
}
