/*
 * Paints a transition between clip A and clip B as three bands on the panel timeline's scale, and
 * lets the user trim, slide, roll or ripple them by dragging. ReadTransition caches the
 * transition's sequence, its neighbouring clips and their linked items, and every change message
 * about the transition re-reads them. A drag goes through three calls. On press, HitTest fixes a
 * zone. On each move, LimitAndSnap snaps the delta and limits it through SequenceActions queries,
 * and the painter previews it through mDragOffset. On release, CarryOut performs the edit.
 * Alignment commands and the duration field read and set the transition through TransitionActions.
 */
#include "Handlers/EffectControls/Src/TransitionItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/EditPermissions.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/SequenceActions.h"
#include "Host/Model/SequenceEditing.h"
#include "Host/Model/TimelineEditMessages.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TransitionActions.h"
#include "Host/Toolkit/Bitmap.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/TextPopup.h"

namespace {

using Edge = SequenceEditing::Edge;
using Zone = TransitionItem::Zone;

// The roll zone at the cut reaches from the row's top down to this y.
constexpr int kRollZoneBottom = 83;
constexpr int kNameInset = 4;
constexpr int kBarInset = 5;

// The label colour is packed as 0xRRGGBB, so 0x3366CC gives red 0x33, green 0x66 and blue 0xCC;
// any bits above 24 are dropped.
Color ClipColor(const TrackItem& clip) {
  const std::uint32_t rgb = clip.GetLabelColor();
  return Color(static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
               static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF));
}

// These are the zones whose drag moves the transition's start; LimitAndSnap tests that start
// against clip A's edges.
bool MovesStart(Zone zone) {
  return zone == Zone::kTrimStart || zone == Zone::kSlide || zone == Zone::kRoll ||
         zone == Zone::kRippleClipA;
}

// These are the zones whose drag moves the transition's end; LimitAndSnap tests that end against
// clip B's edges.
bool MovesEnd(Zone zone) {
  return zone == Zone::kTrimEnd || zone == Zone::kSlide || zone == Zone::kRoll ||
         zone == Zone::kRippleClipB;
}

// The edge of `clip` nearest `time` when it lies closer than `distance`.
std::optional<TickTime> NearestEdge(const TrackItem& clip, TickTime time, double distance) {
  // An edge must be strictly closer than the distance, and on a tie the start is kept. For
  // example, with start 0, end 100, time 95 and distance 10, the start's gap of 95 fails and the
  // end's gap of 5 wins, giving 100.
  std::optional<TickTime> best;
  double bestDistance = distance;
  for (const TickTime edge : {clip.GetStart(), clip.GetEnd()}) {
    const double gap = std::abs(static_cast<double>(edge) - static_cast<double>(time));
    if (gap < bestDistance) {
      best = edge;
      bestDistance = gap;
    }
  }
  return best;
}

// Any command other than the three presets maps to Custom, kAlignCustomCommand included.
TransitionActions::Alignment AlignmentOf(CommandID command) {
  switch (command) {
    case TransitionItem::kAlignCenterCommand:
      return TransitionActions::Alignment::CenterAtCut;
    case TransitionItem::kAlignStartCommand:
      return TransitionActions::Alignment::StartAtCut;
    case TransitionItem::kAlignEndCommand:
      return TransitionActions::Alignment::EndAtCut;
    default:
      return TransitionActions::Alignment::Custom;
  }
}

}  // namespace

TransitionItem::TransitionItem(ViewBase* parentView, TrackItemRef transition, bool audio,
                               StationName station, TransitionRowContext context)
    : EffectItem(parentView, transition ? transition->GetName() : std::string(),
                 std::move(station)),
      mTransition(std::move(transition)),
      mAudio(audio),
      mContext(std::move(context)) {
  // A null transition is flagged, but the row is still built, with its name empty and all cached
  // state reset.
  HOST_ASSERT(mTransition, "Invalid TrackItem");
  if (mTransition) {
    mTransitionStation = mTransition->GetStation();
  }
  // ReadTransition sets mSequence, so the alignment can only be read after it.
  ReadTransition();
  if (mSequence) {
    SetAudioFrameAlignment(mSequence->IsAudioFrameAligned());
  }
}

TransitionItem::~TransitionItem() = default;

void TransitionItem::FinishCreateSelf() {
  // The guard keeps the listeners from being added twice.
  if (IsCreated() || IsDestroyed()) {
    return;
  }
  EffectItem::FinishCreateSelf();
  if (mTransition) {
    AddListener(mTransitionStation, *this);
  }
  AddListener(kTimelineEditingStation, *this);
  // Requests the snapping state, so that ListenToMessage can pick it up from a
  // TimelineSnappingStateChangedMessage.
  BroadcastMessage(kTimelineEditingStation, TimelineSnappingStateRequestMessage());
}

void TransitionItem::ListenToMessage(const Message& message) {
  if (const auto* snapping = message.As<TimelineSnappingStateChangedMessage>()) {
    mSnapping = snapping->snapping;
  } else if (const auto* changed = message.As<TrackItemChangedMessage>()) {
    // Only changes to this row's own transition re-read the clips and repaint the row.
    if (changed->trackItem == mTransition) {
      ReadTransition();
      OnTransitionChanged();
      if (ViewBase* view = GetParentView()) {
        view->Invalidate();
      }
    }
  } else if (message.Is<DisclosureTriangleStateChangedMessage>()) {
    OnDisclosureStateChanged();
  }
}

void TransitionItem::SynchToAudioFrameAlignment() {
  // The duration field follows with the rest of the row's controls.
  OnTransitionChanged();
}

void TransitionItem::ReadTransition() {
  // Everything is cleared first, so a null transition or a missing neighbour leaves empty state
  // rather than stale clips.
  mClipA.reset();
  mClipB.reset();
  mLinkedA.clear();
  mLinkedB.clear();
  mSequence.reset();
  if (!mTransition) {
    return;
  }
  mSequence = SequenceRef(mTransition->GetSequence());
  // Either clip may be absent, and every later use checks each one separately.
  const SequenceEditing::TransitionClips clips = SequenceEditing::FindTransitionClips(*mTransition);
  mClipA = clips.clipA;
  mClipB = clips.clipB;
  if (mClipA) {
    mLinkedA = mClipA->GetLinkedItems();
  }
  if (mClipB) {
    mLinkedB = mClipB->GetLinkedItems();
  }
  SetName(mTransition->GetName());
}

bool TransitionItem::IsReadOnly() const {
  // A null transition counts as read-only, which also turns off hit testing and therefore every
  // drag.
  return !mTransition || EditPermissions::IsReadOnly(*mTransition);
}

// --- Scale ---

double TransitionItem::TicksPerPixel() const {
  // The result is 0 without a timeline, and callers treat a scale that is not positive as meaning
  // no movement and no snapping.
  if (!mContext.timeline) {
    return 0.0;
  }
  return mContext.timeline->GetSecondsPerPixel() * static_cast<double>(kTicksPerSecond);
}

int TransitionItem::XOfTime(TickTime time) const {
  if (!mContext.timeline) {
    return 0;
  }
  // Far-off times stay far off without overflowing the view's coordinates.
  const double x = std::floor(mContext.timeline->TimeToX(time));
  // The clamp limit is 2^28 = 268435456 pixels, far inside int's range, so a far-off time clamps
  // instead of overflowing the int conversion.
  constexpr double kFar = 1 << 28;
  return static_cast<int>(std::clamp(x, -kFar, kFar));
}

TransitionItem::Geometry TransitionItem::ComputeGeometry() const {
  Geometry g;
  if (!mTransition) {
    return g;
  }
  // Starts are clamped to 0 and ends are never before their starts, so a band running off the left
  // edge paints from 0 and no width is negative.
  g.start = std::max(0, XOfTime(mTransition->GetStart()));
  g.end = std::max(g.start, XOfTime(mTransition->GetEnd()));
  if (mClipA) {
    g.clipAStart = std::max(0, XOfTime(mClipA->GetStart()));
    g.clipAEnd = std::max(g.clipAStart, XOfTime(mClipA->GetEnd()));
    // The cut is clip A's end, left unclamped; without clip A it is clip B's start.
    g.cut = XOfTime(mClipA->GetEnd());
  }
  if (mClipB) {
    g.clipBStart = std::max(0, XOfTime(mClipB->GetStart()));
    g.clipBEnd = std::max(g.clipBStart, XOfTime(mClipB->GetEnd()));
    if (!mClipA) {
      g.cut = XOfTime(mClipB->GetStart());
    }
  }
  return g;
}

// --- Zones ---

TransitionItem::Zone TransitionItem::HitTest(Point point) const {
  if (IsReadOnly()) {
    return Zone::kNone;
  }
  const Geometry g = ComputeGeometry();
  const int x = point.x;
  const int y = point.y;
  // A point is near an edge within kEdgeTolerance on either side, exclusive: an edge at 100 with a
  // tolerance of 3 accepts x from 98 to 102.
  const auto near = [x](int edge) {
    return edge - kEdgeTolerance < x && x < edge + kEdgeTolerance;
  };
  // Order matters where zones overlap. The edge trims are tested first, then the roll at the cut,
  // then the slide in the transition's middle, and finally the ripples over the clip bands.
  if (mClipA && near(g.start) && y >= kTransitionBandTop && y <= kPictureHeight) {
    return Zone::kTrimStart;
  }
  if (mClipB && near(g.end) && y >= 0 && y <= kClipBBandTop - 1) {
    return Zone::kTrimEnd;
  }
  if (mClipA && mClipB && near(g.cut) && y >= 0 && y <= kRollZoneBottom) {
    return Zone::kRoll;
  }
  // The slide needs both clips, and x must lie at least the tolerance inside each transition edge,
  // so it never takes a point from the trims.
  if (mClipA && mClipB && g.start + kEdgeTolerance <= x && x < g.end - kEdgeTolerance &&
      y >= kTransitionBandTop && y <= kClipBBandTop - 1) {
    return Zone::kSlide;
  }
  if (mClipA && x >= g.clipAStart && x < g.clipAEnd && y >= 0 && y <= kTransitionBandTop) {
    return Zone::kRippleClipA;
  }
  if (mClipB && x >= g.clipBStart && x < g.clipBEnd && y >= kClipBBandTop - 1 &&
      y <= kPictureHeight) {
    return Zone::kRippleClipB;
  }
  return Zone::kNone;
}

Cursor TransitionItem::GetKeyframeAreaCursor(Point point) const {
  // While dragging, the cursor stays that of the pressed zone wherever the pointer goes.
  switch (IsDragging() ? mDragZone : HitTest(point)) {
    case Zone::kTrimStart:
      return Cursor::kTrimHead;
    case Zone::kTrimEnd:
      return Cursor::kTrimTail;
    case Zone::kRoll:
      return Cursor::kRoll;
    case Zone::kSlide:
      return Cursor::kSlideA;
    case Zone::kRippleClipA:
      return Cursor::kRippleTail;
    case Zone::kRippleClipB:
      return Cursor::kRippleHead;
    case Zone::kNone:
      break;
  }
  return Cursor::kOSArrow;
}

// --- Drag ---

bool TransitionItem::KeyframeAreaMouseDown(Point point, KeyModifiers modifiers) {
  // Every press resets the drag state, and the zone hit here decides the whole gesture; the return
  // value tells the caller whether a drag began.
  mPressX = point.x;
  mDragDelta = 0;
  mDragOffset = 0;
  mSnappedAtStart = false;
  mSnappedAtEnd = false;
  mDragZone = HitTest(point);
  mDragModifiers = modifiers;
  return IsDragging();
}

TickTime TransitionItem::DeltaForPointer(int x) const {
  const double ticksPerPixel = TicksPerPixel();
  // The test is written as !(x > 0), so a NaN scale also gives no movement.
  if (!(ticksPerPixel > 0.0)) {
    return 0;
  }
  // The delta is measured from the press point, not from the last move: 10 pixels at 1000 ticks
  // per pixel is 10000 ticks.
  const double delta = static_cast<double>(x - mPressX) * ticksPerPixel;
  return static_cast<TickTime>(std::llround(delta));
}

void TransitionItem::KeyframeAreaMouseMove(Point point, KeyModifiers modifiers) {
  if (!IsDragging()) {
    return;
  }
  mDragModifiers = modifiers;
  // mDragDelta holds ticks after snapping and limits, and mDragOffset turns them back into pixels
  // for painting. For example, 10000 ticks at 1000 ticks per pixel gives 10 pixels, so the preview
  // follows the allowed edit rather than the raw pointer.
  mDragDelta = LimitAndSnap(DeltaForPointer(point.x));
  const double ticksPerPixel = TicksPerPixel();
  mDragOffset = ticksPerPixel > 0.0
                    ? static_cast<int>(std::lround(static_cast<double>(mDragDelta) / ticksPerPixel))
                    : 0;
  BroadcastEditOccurring();
}

void TransitionItem::KeyframeAreaMouseUp(Point point, KeyModifiers modifiers) {
  if (!IsDragging()) {
    return;
  }
  mDragModifiers = modifiers;
  // The delta is recomputed from the release point, so the edit matches the last position; a zero
  // delta or a read-only row changes nothing.
  const TickTime delta = LimitAndSnap(DeltaForPointer(point.x));
  if (delta != 0 && !IsReadOnly()) {
    CarryOut(delta);
  }
  EndDrag();
}

void TransitionItem::CancelKeyframeAreaDrag() {
  // Cancelling clears the drag without any edit.
  EndDrag();
}

void TransitionItem::EndDrag() {
  mDragZone = Zone::kNone;
  mDragDelta = 0;
  mDragOffset = 0;
  mSnappedAtStart = false;
  mSnappedAtEnd = false;
}

TickTime TransitionItem::LimitAndSnap(TickTime delta) {
  // The snap flags are recomputed on every step, so only the last step's snap is marked.
  mSnappedAtStart = false;
  mSnappedAtEnd = false;
  if (!mTransition) {
    return 0;
  }
  const double snapDistance = kSnapPixels * TicksPerPixel();
  // Snapping needs snapping turned on, both clips and a timeline scale; kSnapPixels of screen
  // distance is converted to ticks.
  if (mSnapping && mClipA && mClipB && snapDistance > 0.0) {
    // The nearer of the two sides wins when both may snap (a slide or a roll).
    std::optional<TickTime> snapped;
    double gap = snapDistance;
    if (MovesStart(mDragZone)) {
      const TickTime moved = mTransition->GetStart() + delta;
      if (const auto edge = NearestEdge(*mClipA, moved, snapDistance)) {
        gap = std::abs(static_cast<double>(*edge - moved));
        // The delta becomes the one that puts the start exactly on clip A's edge.
        snapped = *edge - mTransition->GetStart();
        mSnappedAtStart = true;
      }
    }
    if (MovesEnd(mDragZone)) {
      const TickTime moved = mTransition->GetEnd() + delta;
      if (const auto edge = NearestEdge(*mClipB, moved, snapDistance)) {
        // The end snap wins only if it is strictly closer than the start snap, or within the snap
        // distance when the start did not snap. For example, a start gap of 4 and an end gap of 2
        // let the end win, and the flags swap.
        if (std::abs(static_cast<double>(*edge - moved)) < gap) {
          snapped = *edge - mTransition->GetEnd();
          mSnappedAtStart = false;
          mSnappedAtEnd = true;
        }
      }
    }
    if (snapped) {
      delta = *snapped;
    }
  }
  // The delta, snapped or not, goes through the model's query. If the query shortens it, the edge
  // no longer sits on the snap point, so the marks are cleared.
  const TickTime allowed = AllowedDelta(delta);
  if (allowed != delta) {
    mSnappedAtStart = false;
    mSnappedAtEnd = false;
  }
  return allowed;
}

TickTime TransitionItem::AllowedDelta(TickTime delta) const {
  switch (mDragZone) {
    case Zone::kTrimStart:
      return SequenceActions::QueryTrimTransition(mTransition, Edge::Start, delta);
    case Zone::kTrimEnd:
      return SequenceActions::QueryTrimTransition(mTransition, Edge::End, delta);
    case Zone::kSlide:
      return SequenceActions::QuerySlideTransition(mTransition, delta);
    case Zone::kRoll:
      // The roll and the ripples need their clips, and a missing clip allows no movement.
      return mClipA && mClipB ? SequenceActions::QueryRollItems(mClipA, mClipB, delta) : 0;
    case Zone::kRippleClipA:
      // A ripple of clip A moves that clip's end, and a ripple of clip B moves its start.
      return mClipA ? SequenceActions::QueryTrimItems(RippleItems(mClipA), Edge::End, delta, true)
                    : 0;
    case Zone::kRippleClipB:
      return mClipB ? SequenceActions::QueryTrimItems(RippleItems(mClipB), Edge::Start, delta, true)
                    : 0;
    case Zone::kNone:
      break;
  }
  return 0;
}

std::vector<TrackItemRef> TransitionItem::RippleItems(const TrackItemRef& clip) const {
  // The clip always comes first, followed by its linked items unless Alt is held.
  std::vector<TrackItemRef> items{clip};
  // Alt ripples the clip alone.
  if (!IsAltDown(mDragModifiers)) {
    // Any clip other than mClipA takes clip B's linked items.
    const std::vector<TrackItemRef>& linked = clip == mClipA ? mLinkedA : mLinkedB;
    items.insert(items.end(), linked.begin(), linked.end());
  }
  return items;
}

void TransitionItem::CarryOut(TickTime delta) {
  switch (mDragZone) {
    case Zone::kTrimStart:
      SequenceActions::TrimTransitions(mTransition, Edge::Start, delta);
      break;
    case Zone::kTrimEnd:
      SequenceActions::TrimTransitions(mTransition, Edge::End, delta);
      break;
    case Zone::kSlide:
      SequenceActions::SlideTransition(mTransition, delta);
      break;
    case Zone::kRoll:
      SequenceActions::RollItems(mClipA, mClipB, delta);
      break;
    case Zone::kRippleClipA:
    case Zone::kRippleClipB: {
      const bool clipA = mDragZone == Zone::kRippleClipA;
      // Copies: the edit's messages re-read the row's clips while it runs.
      const TrackItemRef clip = clipA ? mClipA : mClipB;
      const std::vector<TrackItemRef> items = RippleItems(clip);
      const StationName keyframeStation = mContext.keyframeStation;
      // The keyframe view is scrolled by the delta before the trim, and only when a keyframe
      // station was given.
      if (!keyframeStation.empty()) {
        BroadcastMessage(keyframeStation, EffectControlsAutoScrollMessage(delta));
      }
      SequenceActions::TrimItems(items, clipA ? Edge::End : Edge::Start, delta, true);
      break;
    }
    case Zone::kNone:
      break;
  }
}

void TransitionItem::BroadcastEditOccurring() const {
  // Each move step tells the timeline which kind of edit is in progress.
  switch (mDragZone) {
    case Zone::kTrimStart:
    case Zone::kTrimEnd:
      BroadcastMessage(kTimelineEditingStation, TrimEditOccurringMessage());
      break;
    case Zone::kRoll:
      BroadcastMessage(kTimelineEditingStation, RollEditOccurringMessage());
      break;
    case Zone::kSlide:
      BroadcastMessage(kTimelineEditingStation, MoveEditOccurringMessage());
      break;
    case Zone::kRippleClipA:
    case Zone::kRippleClipB:
      BroadcastMessage(kTimelineEditingStation, RippleEditOccurringMessage());
      break;
    case Zone::kNone:
      break;
  }
}

// --- Alignment ---

bool TransitionItem::IsAlignmentCommand(CommandID command) {
  // Accepts every ID from kAlignCenterCommand to kAlignCustomCommand, both ends included.
  return command >= kAlignCenterCommand && command <= kAlignCustomCommand;
}

void TransitionItem::GetAlignmentStatus(CommandID command, CommandStatus& status) const {
  const TransitionActions::Alignment alignment = AlignmentOf(command);
  const bool current = mTransition && TransitionActions::GetAlignment(*mTransition) == alignment;
  // An alignment is enabled only with both clips on a writable row. The current alignment and
  // Custom are then always offered, and the others only when CanAlign allows them.
  status.enabled = !IsReadOnly() && mClipA && mClipB &&
                   (current || alignment == TransitionActions::Alignment::Custom ||
                    TransitionActions::CanAlign(mTransition, alignment));
  status.checked = current;
}

void TransitionItem::ObeyAlignmentCommand(CommandID command) {
  const TransitionActions::Alignment alignment = AlignmentOf(command);
  // Custom is never applied, so choosing it changes nothing.
  if (IsReadOnly() || alignment == TransitionActions::Alignment::Custom) {
    return;
  }
  TransitionActions::SetAlignment(mTransition, alignment);
}

// --- Painting ---

void TransitionItem::PaintClipBand(DC& dc, const Rect& rowRect, const TrackItemRef& clip, int top,
                                   int left, int right, bool headMark) const {
  // A null clip or an empty span paints nothing.
  if (!clip || right <= left) {
    return;
  }
  const Rect band{left, rowRect.top + top, right, rowRect.top + top + kBandHeight};
  dc.FillRect(band, ClipColor(*clip));
  const Font font(kFont_Normal);
  const Rect nameRect{left + kNameInset, band.top, right - kNameInset, band.bottom};
  dc.DrawText(clip->GetName(), nameRect, font, ColorManager::GetColor(kColor_ControlText),
              TextAlign::kLeft, TextVAlign::kCenter);
  // The head mark, used for clip B, flags missing material at the band's left. The tail mark, used
  // for clip A, flags it at the band's right.
  const bool noMaterial = headMark ? !clip->HasHeadMaterial() : !clip->HasTailMaterial();
  if (noMaterial) {
    const Decal decal = headMark ? kNoHeadMaterialDecal : kNoTailMaterialDecal;
    const Size size = GetDecalSize(decal);
    const int x = headMark ? left : right - size.width;
    // The decal is centred vertically: a band 20 high with a decal 8 high gives an offset of 6.
    dc.DrawBitmap(*Bitmap::GetBitmap(decal), Point{x, band.top + (kBandHeight - size.height) / 2});
  }
}

void TransitionItem::PaintKeyframeArea(DC& dc, const Rect& rowRect) const {
  // Painting is clipped to the picture height, or to the row if the row is shorter, so the
  // full-row fill below does not spill past the picture.
  const DC::ScopedClip clip(dc, Rect{rowRect.left, rowRect.top, rowRect.right,
                                     rowRect.top + std::min(rowRect.Height(), kPictureHeight)});
  dc.FillRect(rowRect, ColorManager::GetColor(kColor_WindowBackground));
  Geometry g = ComputeGeometry();
  const int offset = mDragOffset;
  // This previews the drag by shifting the geometry as the edit would. A ripple of A moves only
  // clip A's end, held from passing its start, and a ripple of B moves all of clip B. A roll moves
  // the transition, the cut and both clip edges at it together.
  switch (mDragZone) {
    case Zone::kRippleClipA:
      g.clipAEnd = std::max(g.clipAStart, g.clipAEnd + offset);
      break;
    case Zone::kRippleClipB:
      g.clipBStart += offset;
      g.clipBEnd += offset;
      break;
    case Zone::kTrimStart:
      g.start += offset;
      break;
    case Zone::kTrimEnd:
      g.end += offset;
      break;
    case Zone::kSlide:
      g.start += offset;
      g.end += offset;
      break;
    case Zone::kRoll:
      g.start += offset;
      g.end += offset;
      g.cut += offset;
      g.clipAEnd += offset;
      g.clipBStart += offset;
      break;
    case Zone::kNone:
      break;
  }
  const int left = rowRect.left;
  PaintClipBand(dc, rowRect, mClipA, kClipABandTop, left + g.clipAStart, left + g.clipAEnd, false);
  PaintClipBand(dc, rowRect, mClipB, kClipBBandTop, left + g.clipBStart, left + g.clipBEnd, true);

  // The transition: its span over the band, the bar inside, and its edges through all three.
  const int bandTop = rowRect.top + kTransitionBandTop;
  const int start = left + g.start;
  // The end is never left of the start, so the polygon cannot turn inside out.
  const int end = left + std::max(g.start, g.end);
  const std::array<Point, 4> polygon{Point{start, bandTop}, Point{end, bandTop},
                                     Point{end, bandTop + kBandHeight},
                                     Point{start, bandTop + kBandHeight}};
  dc.FillPolygon(polygon,
                 ColorManager::GetColor("colors.effectscontrols.transition.TransitionBack"));
  // The inner bar appears only when the span is wider than both insets; with kBarInset at 5, a
  // span of 10 pixels or fewer shows the back colour alone.
  if (end - start > 2 * kBarInset) {
    dc.FillRect(Rect{start + kBarInset, bandTop + kBarInset, end - kBarInset,
                     bandTop + kBandHeight - kBarInset},
                ColorManager::GetColor("colors.effectscontrols.transition.TransitionFore"));
  }
  const Color edges = ColorManager::GetColor("colors.effectscontrols.transition.Edges");
  dc.FillRect(Rect{start, rowRect.top, start + 1, rowRect.top + kPictureHeight}, edges);
  dc.FillRect(Rect{end, rowRect.top, end + 1, rowRect.top + kPictureHeight}, edges);
  const Font font(kFont_Normal);
  // Dark on the light bar.
  dc.DrawText(GetName(), Rect{start + kNameInset, bandTop, end - kNameInset, bandTop + kBandHeight},
              font, Color(24, 24, 24), TextAlign::kLeft, TextVAlign::kCenter);

  const Color separator = ColorManager::GetColor("colors.effectscontrols.transition.Hseparator");
  // Draws a one-pixel separator under each of the three bands.
  for (const int y : {kClipABandTop + kBandHeight, kTransitionBandTop + kBandHeight,
                      kClipBBandTop + kBandHeight}) {
    dc.FillRect(Rect{rowRect.left, rowRect.top + y, rowRect.right, rowRect.top + y + 1}, separator);
  }
  // Snap marks at the edges the last drag step snapped to.
  const Color mark = ColorManager::GetColor(kColor_ReversibleBlack);
  if (mSnappedAtStart) {
    // Each snap mark is three pixels wide and centred on the snapped edge.
    dc.FillRect(Rect{start - 1, rowRect.top, start + 2, rowRect.top + kPictureHeight}, mark);
  }
  if (mSnappedAtEnd) {
    dc.FillRect(Rect{end - 1, rowRect.top, end + 2, rowRect.top + kPictureHeight}, mark);
  }
}

// --- Shared controls ---

void TransitionItem::ShowControls(bool show) {
  // Shows or hides every control the row holds.
  for (const std::shared_ptr<ViewBase>& control : GetControls()) {
    control->SetVisible(show);
  }
}

FrameRate TransitionItem::GetDurationDisplayRate() const {
  if (!mSequence) {
    // Without a sequence, the display falls back to kFrameRate_25.
    return kFrameRate_25;
  }
  return IsAudioFrameAligned() ? mSequence->GetAudioTimeDisplay()
                               : mSequence->GetVideoTimeDisplay();
}

void TransitionItem::ApplyTypedDuration(HotTimecodeControl& field, TickTime duration) {
  // Only a positive duration on a writable transition is applied.
  if (mTransition && !IsReadOnly() && duration > 0) {
    TransitionActions::SetDuration(mTransition, duration);
  }
  // The field then shows the transition's actual duration, so a refused or adjusted value reverts.
  if (mTransition && field.GetTime() != mTransition->GetDuration()) {
    field.SetTime(mTransition->GetDuration());
  }
}

void TransitionItem::SelectAlignment(TextPopup& popup) const {
  if (!mTransition) {
    return;
  }
  // The selection is Custom unless the transition sits at one of the three preset alignments.
  CommandID command = kAlignCustomCommand;
  switch (TransitionActions::GetAlignment(*mTransition)) {
    case TransitionActions::Alignment::CenterAtCut:
      command = kAlignCenterCommand;
      break;
    case TransitionActions::Alignment::StartAtCut:
      command = kAlignStartCommand;
      break;
    case TransitionActions::Alignment::EndAtCut:
      command = kAlignEndCommand;
      break;
    case TransitionActions::Alignment::Custom:
      break;
  }
  popup.SelectCommand(command);
}
