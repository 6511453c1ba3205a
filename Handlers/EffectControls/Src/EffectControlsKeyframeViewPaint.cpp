/*
 * Paints the keyframe area beside the effect list, layer by layer, with each later step drawing
 * over the earlier ones. PaintSelf fills the backgrounds and the bands outside the clip, then
 * draws the clip bar and the intro and outro regions. After that come each section's track rows,
 * the transition rows, the edit line per section, and finally the marquee and graph feedback.
 * Times become columns through TimeToX, and rows are placed by the tops the list gives them.
 * PaintSelf stores the edit line's column in mPaintedEditX, so InvalidateEditLine can repaint both
 * the old column and the new one. Colours come from panel colour keys, each with a toolkit colour
 * used as fallback.
 */
#include <algorithm>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Bitmap.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/ImageList.h"

namespace {

// The panel's colour when its set is registered, else the toolkit's.
Color PanelColor(std::string_view key, std::string_view fallback) {
  // The key is checked before it is read, so a panel colour set that lacks this key falls back to
  // the toolkit colour.
  return ColorManager::HasColor(key) ? ColorManager::GetColor(key)
                                     : ColorManager::GetColor(fallback);
}

// Beside the clip where there is no media, and over the media beyond the clip's ends.
Color NoClipBandColor() {
  return PanelColor("colors.effectscontrols.keyframeview.noclipband", kColor_WindowBackground);
}
Color TrimBandColor() {
  return PanelColor("colors.effectscontrols.keyframeview.trimband", kColor_ControlBackground);
}

// Works on a copy: only the alpha of the returned colour changes, and the caller's colour stays as
// it was.
Color WithAlpha(Color color, std::uint8_t alpha) {
  color.a = alpha;
  return color;
}

// Pixel sizes of the tab drawn for a zero-length intro or outro, and its inset below the clip
// bar's top. The alpha values are out of 255, so 50 gives a faint region fill and 144 a stronger
// tab.
constexpr int kZeroHandleWidth = 5;
constexpr int kZeroHandleHeight = 15;
constexpr int kZeroHandleInset = 3;
constexpr std::uint8_t kRegionAlpha = 50;
constexpr std::uint8_t kZeroHandleAlpha = 144;
constexpr int kNameLeftInset = 4;
constexpr int kNameRightInset = 2;

}  // namespace

void EffectControlsKeyframeView::PaintSelf(DC& dc) {
  const Rect bounds = GetLocalBounds();
  const Color window = ColorManager::GetColor(kColor_WindowBackground);
  const auto list = mList.lock();
  // Without a list or a timeline, or with a scale that is not positive, no time can be mapped to a
  // column. The negated comparison also catches a NaN scale. In these cases the whole area is
  // window background.
  if (!list || !mTimeline || !(GetSecondsPerPixel() > 0.0)) {
    dc.FillRect(bounds, window);
    return;
  }
  const TrackItemRef clip = GetClip();
  const bool transitionOnly = list->GetTargetKind() == EffectControlsListView::kTargetTransition;
  // The clip's own span shows the area's working background, under the guide; opaque bands
  // cover the rest, else the window's background shows there. Each pixel is filled once.
  const bool bands = clip && !transitionOnly;
  int start = 0;
  int end = 0;
  if (bands) {
    // Clamping keeps 0 <= start <= end <= right. Example: the clip maps to -40..300 in a 200-pixel
    // area, which gives start 0 and end 200.
    start = std::clamp(TimeToX(clip->GetStart()), 0, bounds.right);
    end = std::clamp(TimeToX(clip->GetEnd()), start, bounds.right);
  }
  // When there are no bands, start and end stay 0, so the second fill covers the whole area. A
  // translucent band needs the window colour beneath it.
  if (!bands || !NoClipBandColor().IsOpaque() || !TrimBandColor().IsOpaque()) {
    dc.FillRect(Rect{bounds.left, 0, start, bounds.bottom}, window);
    dc.FillRect(Rect{end, 0, bounds.right, bounds.bottom}, window);
  }
  if (end > start) {
    dc.FillRect(
        Rect{start, 0, end, bounds.bottom},
        PanelColor("colors.effectscontrols.keyframeview.background", kColor_ContentBackground));
  }
  if (HasDragGuide()) {
    // A one-pixel column, black when the drag has snapped and white otherwise.
    dc.FillRect(
        Rect{mGuideX, 0, mGuideX + 1, bounds.bottom},
        ColorManager::GetColor(mGuideSnapped ? kColor_ReversibleBlack : kColor_ReversibleWhite));
  }
  if (bands) {
    // For a transition's own component chain, only the no-clip bands are drawn. Media beyond the
    // clip's ends is not shown as trim.
    PaintBands(dc, *clip,
               list->GetTargetKind() == EffectControlsListView::kTargetTransitionComponent);
    const std::optional<int> barTop = GetClipBarTop();
    if (barTop) {
      PaintClipBar(dc, *clip, *barTop);
    }
    PaintIntroOutro(dc, *clip, barTop);
  }
  // Sections are painted before the transition rows, and the edit lines come last, so the line
  // stays above keyframe glyphs.
  const std::vector<Section> sections = CollectSections(true);
  for (const Section& section : sections) {
    PaintSection(dc, section);
  }
  PaintTransitionRows(dc);
  for (const Section& section : sections) {
    PaintCurrentTime(dc, section);
  }
  // Records the column actually painted, which InvalidateEditLine erases on the next move.
  mPaintedEditX = TimeToX(GetEditTime());
  PaintMarquee(dc);
  PaintGraphFeedback(dc);
}

// Draws the full-height bands outside the clip. Example: media -20, start 30, end 180, media end
// 250, area width 200. That gives no-clip 0..-20 (empty), trim 0..30, trim 180..200, and no-clip
// 250..200 (empty). The band helper skips any span whose right edge is not past its left.
void EffectControlsKeyframeView::PaintBands(DC& dc, const TrackItem& clip, bool onlyNoClip) const {
  const Rect bounds = GetLocalBounds();
  const Color noClip = NoClipBandColor();
  const Color trim = TrimBandColor();
  const int mediaStart = TimeToX(clip.GetMediaStartInSequence());
  const int start = TimeToX(clip.GetStart());
  const int end = TimeToX(clip.GetEnd());
  const int mediaEnd = TimeToX(clip.GetMediaEndInSequence());
  const auto band = [&](int from, int to, Color color) {
    if (to > from) {
      dc.FillRect(Rect{from, 0, to, bounds.bottom}, color);
    }
  };
  if (onlyNoClip) {
    band(0, start, noClip);
    band(end, bounds.right, noClip);
    return;
  }
  // Where the media ends inside the view, the space beyond it is no-clip. Where the media runs
  // past the view, the trim band reaches the edge.
  band(0, mediaStart, noClip);
  band(std::max(0, mediaStart), start, trim);
  band(end, std::min(mediaEnd, bounds.right), trim);
  band(std::max(end, mediaEnd), bounds.right, noClip);
}

// Returns the top of a bar of height kClipBarHeight that sits directly above the first shown,
// not-set-aside top row. A first row at or above 0 leaves no room, so the result is nullopt. A
// first row with a positive top smaller than kClipBarHeight gives a negative top, and the bar is
// then drawn partly off the area.
std::optional<int> EffectControlsKeyframeView::GetClipBarTop() const {
  const auto list = mList.lock();
  if (!list) {
    return std::nullopt;
  }
  // The top of the first track: the first top row that shows (its children follow it), not a
  // walk over every row.
  std::optional<int> firstTop;
  const auto findFirst = [&firstTop](const EffectItemList& rows) {
    for (const auto& row : rows) {
      if (!firstTop && row->IsShown() && !row->IsSetAside()) {
        firstTop = row->GetTop();
      }
    }
  };
  ForEachSectionList(*list, findFirst);
  if (!firstTop) {
    return std::nullopt;
  }
  const int barBottom = *firstTop;
  if (barBottom <= 0) {
    return std::nullopt;
  }
  return barBottom - kClipBarHeight;
}

void EffectControlsKeyframeView::PaintClipBar(DC& dc, const TrackItem& clip, int barTop) const {
  const Rect bounds = GetLocalBounds();
  const Rect bar{0, barTop, bounds.right, barTop + kClipBarHeight};
  const Color label = Color::FromRGB(clip.GetLabelColor());
  // The label colour reaches out to the media's ends where head or tail material exists, and stops
  // at the clip's edges otherwise.
  const int left = std::max(
      0, TimeToX(clip.HasHeadMaterial() ? clip.GetMediaStartInSequence() : clip.GetStart()));
  const int right = std::min(
      bounds.right, TimeToX(clip.HasTailMaterial() ? clip.GetMediaEndInSequence() : clip.GetEnd()));
  if (right > left) {
    dc.FillRect(Rect{left, bar.top, right, bar.bottom}, label);
  }
  const int start = TimeToX(clip.GetStart());
  const int end = TimeToX(clip.GetEnd());
  // The marks tell where the media runs out at the clip's own edges.
  if (!clip.HasHeadMaterial()) {
    dc.DrawBitmap(*Bitmap::GetBitmap(kNoHeadMaterialDecal), Point{start, bar.top});
  }
  if (!clip.HasTailMaterial()) {
    const auto& tail = *Bitmap::GetBitmap(kNoTailMaterialDecal);
    // The tail decal is right-aligned so its last column is the clip's end column. Example: end
    // 180 with a 6-pixel decal gives x = 175, covering 175..180.
    dc.DrawBitmap(tail, Point{end + 1 - tail.GetSize().width, bar.top});
  }
  const Font font(kFont_Normal);
  // Centres the name vertically in the bar. A font taller than the bar keeps the text at the bar's
  // top instead.
  const int textTop = bar.top + std::max(0, (kClipBarHeight - font.GetHeight()) / 2);
  const Rect nameRect{std::max(0, start) + kNameLeftInset, textTop,
                      std::min(bounds.right, end) - kNameRightInset, bar.bottom};
  if (nameRect.right > nameRect.left) {
    // Clipping to the bar stops the text from spilling into the rows below.
    const DC::ScopedClip clipToBar(dc, bar);
    dc.DrawText(clip.GetName(), nameRect, font, ColorManager::GetColor(kColor_ControlText));
  }
}

// Only graphics clips have intro and outro regions. Each non-zero duration gets a translucent
// full-height region inside the clip's start or end. Handles are drawn only when the clip bar
// exists and the durations are unlocked. A handle is a one-pixel line at the region's inner edge,
// or, for a zero duration, a small tab at the clip's edge.
void EffectControlsKeyframeView::PaintIntroOutro(DC& dc, const TrackItem& clip,
                                                 std::optional<int> barTop) const {
  if (!clip.IsGraphicsClip()) {
    return;
  }
  const Rect bounds = GetLocalBounds();
  const Color focus = ColorManager::GetColor(kColor_Focus);
  const bool handles = barTop.has_value() && !clip.AreIntroOutroLocked();
  // The 0 here is never used, since the handles that read top require barTop to be set.
  const int top = barTop.value_or(0);
  const TickTime intro = GetShownIntroDuration();
  const TickTime outro = GetShownOutroDuration();
  const int start = TimeToX(clip.GetStart());
  const int end = TimeToX(clip.GetEnd());
  if (intro > 0) {
    const int introEnd = TimeToX(AddTimes(clip.GetStart(), intro));
    dc.FillRect(Rect{start, 0, introEnd, bounds.bottom}, WithAlpha(focus, kRegionAlpha));
    if (handles) {
      dc.FillRect(Rect{introEnd - 1, top, introEnd, top + kClipBarHeight}, focus);
    }
  } else if (handles) {
    dc.FillRect(Rect::FromSize(start, top + kZeroHandleInset, kZeroHandleWidth, kZeroHandleHeight),
                WithAlpha(focus, kZeroHandleAlpha));
  }
  if (outro > 0) {
    const int outroStart = TimeToX(SubtractTimes(clip.GetEnd(), outro));
    dc.FillRect(Rect{outroStart, 0, end, bounds.bottom}, WithAlpha(focus, kRegionAlpha));
    if (handles) {
      dc.FillRect(Rect{outroStart, top, outroStart + 1, top + kClipBarHeight}, focus);
    }
  } else if (handles) {
    dc.FillRect(Rect::FromSize(end - kZeroHandleWidth, top + kZeroHandleInset, kZeroHandleWidth,
                               kZeroHandleHeight),
                WithAlpha(focus, kZeroHandleAlpha));
  }
}

// Draws a separator one pixel above the section, then a line on the last pixel of each row's own
// height, which leaves out its children. Only rows lying wholly above the area are skipped.
// Keyframe tracks get their glyphs and graphs, and collapsed filter rows get a summary of their
// keyframes.
void EffectControlsKeyframeView::PaintSection(DC& dc, const Section& section) {
  const Rect bounds = GetLocalBounds();
  const Color separator =
      PanelColor("colors.effectscontrols.keyframeview.Hseparator", kColor_ListBoxContentDivider);
  dc.FillRect(Rect{0, section.top - 1, bounds.right, section.top}, separator);
  for (const Track& track : section.tracks) {
    const EffectItem& row = *track.row;
    if (row.GetTop() < 0 && row.GetBottom() < 0) {
      continue;
    }
    dc.FillRect(
        Rect{0, row.GetTop() + row.OwnHeight() - 1, bounds.right, row.GetTop() + row.OwnHeight()},
        separator);
    if (IsKeyframeTrack(track)) {
      PaintTrack(dc, track);
    } else if (row.IsFilter() && !row.IsExpanded()) {
      PaintSummaryTrack(dc, track);
    }
  }
}

// Draws the line under the keyframe strip and registers this view with the row before the clip-box
// test, so even rows that are not repainted know their viewer. The row then draws its keyframes
// inside its own rectangle, with this parameter's selected times highlighted. Expanded rows with
// graphs draw them over the keyframes.
void EffectControlsKeyframeView::PaintTrack(DC& dc, const Track& track) {
  if (!mKeyframesVisible) {
    return;
  }
  ParameterControl& row = *track.param;
  const Rect bounds = GetLocalBounds();
  const Color separator =
      PanelColor("colors.effectscontrols.keyframeview.Hseparator", kColor_ListBoxContentDivider);
  const int top = row.GetTop();
  dc.FillRect(Rect{0, top + ParameterControl::kKeyframeStripHeight, bounds.right,
                   top + ParameterControl::kKeyframeStripHeight + 1},
              separator);
  const Rect rowRect{0, top, bounds.right, row.GetBottom()};
  row.SetKeyframeViewer(this);
  // A repaint of part of the area (the edit line moving) leaves the other rows' glyphs alone.
  if (!rowRect.Intersects(dc.GetClipBox())) {
    return;
  }
  const DC::ScopedClip clip(dc, rowRect);
  // Stands for "nothing selected" when the selection has no entry for this parameter.
  static const std::set<TickTime> kNoneSelected;
  const auto selection = GetSelection();
  const KeyframeSelection* keys = selection ? selection->Find(row.GetParam().get()) : nullptr;
  row.DrawKeyframes(dc, rowRect, GetVisibleStartTime(), mTimeline->GetPixelFrameRate(),
                    keys != nullptr ? keys->GetTimes() : kNoneSelected);
  if (row.IsExpanded() && row.HasGraphs()) {
    row.DisplayGraph(dc, rowRect, GetVisibleStartTime(), GetSecondsPerPixel(), mPinned);
  }
}

// Collects the keyframe times of the filter's rows in sequence time, so that equal times merge
// into one glyph. Image 0 is drawn offset 7 pixels left and 8 pixels up from each time's column
// and the row's centre. The 16-pixel margin lets glyphs at the edges still draw partly. Example:
// in a 300-pixel area, x = 310 is drawn and x = 317 is skipped.
void EffectControlsKeyframeView::PaintSummaryTrack(DC& dc, const Track& track) const {
  if (!mKeyframesVisible) {
    return;
  }
  std::set<TickTime> times;
  track.row->GetKeyframeTimes(times, TimeLine::kSequence);
  const auto images = ParameterControl::GetKeyframeImageList();
  if (!images || images->GetCount() == 0) {
    return;
  }
  const int centreY = track.row->GetTop() + track.row->OwnHeight() / 2;
  const int width = GetLocalBounds().Width();
  for (const TickTime time : times) {
    const int x = TimeToX(time);
    if (x < -16 || x > width + 16) {
      continue;
    }
    images->Draw(dc, 0, Point{x - 7, centreY - 8});
  }
}

// The line spans only this section's rows, clamped to the area, and is skipped when the edit time
// falls outside the visible columns.
void EffectControlsKeyframeView::PaintCurrentTime(DC& dc, const Section& section) const {
  const int x = TimeToX(GetEditTime());
  const Rect bounds = GetLocalBounds();
  if (x < 0 || x >= bounds.right) {
    return;
  }
  dc.FillRect(Rect{x, std::max(0, section.top), x + 1, std::min(bounds.bottom, section.bottom)},
              ColorManager::GetColor(kColor_InteractiveControl));
}

// Before the first paint mPaintedEditX is empty, so only the new column is invalidated. After
// that, the old column is invalidated too, which erases the stale line.
void EffectControlsKeyframeView::InvalidateEditLine() {
  const int bottom = GetLocalBounds().bottom;
  if (mPaintedEditX) {
    InvalidateRect(Rect{*mPaintedEditX, 0, *mPaintedEditX + 1, bottom});
  }
  const int x = TimeToX(GetEditTime());
  InvalidateRect(Rect{x, 0, x + 1, bottom});
}

void EffectControlsKeyframeView::PaintMarquee(DC& dc) const {
  if (mGesture != Gesture::kMarquee) {
    return;
  }
  const Rect bounds = GetLocalBounds();
  const Rect full = GetMarqueeRect();
  // Right and bottom are clamped to the last pixel inside the area. Edges are therefore inclusive,
  // which is why every fill adds 1.
  const Rect shown{std::max(full.left, bounds.left), std::max(full.top, bounds.top),
                   std::min(full.right, bounds.right - 1),
                   std::min(full.bottom, bounds.bottom - 1)};
  // An inverted rectangle means the marquee lies wholly outside the area.
  if (shown.right < shown.left || shown.bottom < shown.top) {
    return;
  }
  const Color color =
      PanelColor("colors.effectscontrols.control.point.connector", kColor_ReversibleBlack);
  // An edge clipped away is not drawn: the rectangle goes on beyond the area.
  if (full.top >= bounds.top) {
    dc.FillRect(Rect{shown.left, shown.top, shown.right + 1, shown.top + 1}, color);
  }
  if (full.bottom <= bounds.bottom - 1) {
    dc.FillRect(Rect{shown.left, shown.bottom, shown.right + 1, shown.bottom + 1}, color);
  }
  if (full.left >= bounds.left) {
    dc.FillRect(Rect{shown.left, shown.top, shown.left + 1, shown.bottom + 1}, color);
  }
  if (full.right <= bounds.right - 1) {
    dc.FillRect(Rect{shown.right, shown.top, shown.right + 1, shown.bottom + 1}, color);
  }
}

// Normalises the anchor and the current point, so left <= right and top <= bottom whichever way
// the drag went. Outside a marquee gesture the result is an empty Rect.
Rect EffectControlsKeyframeView::GetMarqueeRect() const {
  if (mGesture != Gesture::kMarquee) {
    return {};
  }
  return Rect{
      std::min(mMarqueeAnchor.x, mMarqueePoint.x), std::min(mMarqueeAnchor.y, mMarqueePoint.y),
      std::max(mMarqueeAnchor.x, mMarqueePoint.x), std::max(mMarqueeAnchor.y, mMarqueePoint.y)};
}
