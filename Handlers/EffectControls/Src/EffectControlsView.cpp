/*
 * Builds the effect-controls tab: a header, the effect list, a keyframe area with its ruler and
 * zoom bar, a vertical scroll bar, a timecode field and audio play and loop buttons, where the
 * list and keyframe view share one panel timeline. The constructor creates most children and
 * listens on their stations, CreateChildrenSelf attaches them, seeds the ruler and adds the bottom
 * bar, and LayoutPanel places everything from the separator ratio. Two ratios are kept, one for a
 * maximized frame and one otherwise, and they are saved and restored with the keyframe visibility
 * in the tab state. FillStateDump reports layout, rows, keyframes and direct manipulation in panel
 * coordinates for scripts.
 */
#include "Handlers/EffectControls/Src/EffectControlsView.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/EffectControlsListHeader.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Localization.h"
#include "Host/Messaging/Preferences.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/DirectManipulationManager.h"
#include "Host/Model/KeyframeCurve.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Model/KeyframeSelection.h"
#include "Host/Model/Sequence.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Shell/ShellMessages.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Decals.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/PictureButton.h"
#include "Host/Toolkit/ScrollBar.h"
#include "Host/Toolkit/TimeBarControl.h"
#include "Host/Toolkit/ZoomBar.h"

namespace {

// Keys in the tab state. The ruler-numbers key instead names an application preference, read in
// CreateChildrenSelf and written in DestroySelf.
constexpr std::string_view kSeparatorRatioKey = "HandlerEffectControls.SeparatorRatio";
constexpr std::string_view kSeparatorRatioMaximizedKey =
    "HandlerEffectControls.SeparatorRatioWhenMaximized";
constexpr std::string_view kKeyframesVisibleKey = "HandlerEffectControls.AreKeyframesVisible";
constexpr std::string_view kRulerNumbersKey = "be.prefs.effectcontrols.showtimerulernumbers";
constexpr TickTime kDefaultRulerEnd = 25401600000000;  // 100 s

}  // namespace

EffectControlsView::EffectControlsView(Commander* parent, std::string contextName)
    : TabView(parent),
      mContextName(std::move(contextName)),
      mStation(RegisterUniqueStation("EffectControlsView")),
      mTimeline(std::make_shared<PanelTimeline>()) {
  // The list and keyframe view receive the same timeline, so zoom and edit time stay in step
  // between them.
  mHeader = std::make_shared<EffectControlsListHeader>(this);
  mListView = std::make_shared<EffectControlsListView>(this, mStation, mTimeline);
  mListView->SetEffectControlsView(this);
  // The own-slider-rows style comes from an application preference read once, at construction.
  if (Preferences::Application().Properties().GetBool(kOwnSliderRowsKey, false)) {
    mListView->SetStyle(mListView->GetStyle() | kStyleOwnSliderRows);
  }
  mKeyframeView = std::make_shared<EffectControlsKeyframeView>(this);
  mKeyframeView->SetListView(mListView);
  mKeyframeView->SetTimeline(mTimeline);
  mKeyframeView->SetPinToClip(mPinned);
  mRulerHolder = std::make_shared<SubView>(this);
  // The ruler sits under the zoom bar inside its holder. Widths of 1 are placeholders until
  // LayoutPanel.
  mRuler = std::make_shared<TimeBarControl>(
      Rect::FromSize(0, kZoomBarHeight, 1, TimeBarControl::GetDefaultSmallHeight() + 4), this);
  mZoomBar = std::make_shared<ZoomBar>(Rect::FromSize(0, 0, 1, kZoomBarHeight), this);
  mZoomBar->AttachTo(mRuler.get());
  mRuler->SetZoomLimiter(&mZoomLimiter);
  mScrollBar =
      std::make_shared<ScrollBar>(Rect::FromSize(0, 0, ScrollBar::GetDefaultScrollBarSize(), 1),
                                  ScrollBar::Orientation::kVertical, this);
  mScrollBar->SetStep(kScrollStep);

  mHeader->SetMasterClipHandler([this](const MasterClipRef& clip) { TargetMasterClip(clip); });
  // Choosing the sequence in the header drops the master-clip target, sets the mode to none and
  // re-reads the clip selection if a sequence is set.
  mHeader->SetSequenceHandler([this]() {
    SetMasterClip(nullptr);
    mTargetMode = kTargetNone;
    if (mSequence) {
      SequenceClipSelectionChanged(mSequence);
    }
  });

  AddListener(mStation, *this);
  AddListener(mListView->GetKeyframeViewStation(), *this);
  AddListener(mRuler->GetStation(), *this);
  AddListener(mScrollBar->GetStation(), *this);
  AddListener(kSequenceActivationStation, *this);
  AddListener(kTrackItemActivationStation, *this);
  AddListener(kMasterClipActivationStation, *this);
  AddListener(kDirectManipulationStation, *this);
}

EffectControlsView::~EffectControlsView() {
  // Clears the back pointer handed to the list and the zoom limiter handed to the ruler, so
  // neither outlives this object pointing into it.
  RemoveListenerFromAllStations(*this);
  if (mListView) {
    mListView->SetEffectControlsView(nullptr);
  }
  if (mRuler) {
    mRuler->SetZoomLimiter(nullptr);
  }
  DisposeStation(mStation);
}

std::string EffectControlsView::GetName() const {
  return LocalizeString("$$$/Vantile/Handlers/EffectControls/EffectControls=Effect Controls");
}

std::string EffectControlsView::GetFlyoutMenuName() const {
  return "HandlerEffectControls_Flyout_Menu";
}

void EffectControlsView::SetToolMode(ToolMode mode) {
  mToolMode = mode;
  mKeyframeView->SetToolMode(mode);
}

// --- Children and layout ---

void EffectControlsView::CreateChildrenSelf() {
  const Rect bounds = GetLocalBounds();
  AddChild(mRulerHolder);
  mRulerHolder->AddChild(mZoomBar);
  mRulerHolder->AddChild(mRuler);
  // Until a sequence is loaded the ruler spans 0 to kDefaultRulerEnd, has no in or out marks and
  // shows time 0.
  mRuler->SetTimeRange(0, kDefaultRulerEnd);
  mRuler->SetZoomInOutTime(0, kDefaultRulerEnd);
  mRuler->SetCurrentTime(0);
  mRuler->SetInOutMarks(std::nullopt, std::nullopt);
  // Marker selection on the ruler is stored in mMarkers. Selecting one repaints the ruler.
  mRuler->SetMarkerSelectionFunctions([this](std::int64_t id) { return mMarkers.IsSelected(id); },
                                      [this](std::int64_t id) {
                                        mMarkers.Select(id);
                                        mRuler->Invalidate();
                                      });
  mRuler->SetShowNumbers(Preferences::Application().Properties().GetBool(kRulerNumbersKey, true));

  mTimecode = std::make_shared<HotTimecodeControl>(
      Rect::FromSize(5, bounds.Height() - 20, 105, 20),
      mSequence ? mSequence->GetVideoTimeDisplay() : kFrameRate_25, 0, this);
  mTimecode->SetTakesFocusOnClick(false);
  // The edit line never goes before the sequence's start, however far it is scrubbed or typed.
  mTimecode->SetMinTime(0);
  AddChild(mTimecode);
  AddListener(mTimecode->GetStation(), *this);

  mPlayButton = std::make_shared<MultiPictureButton>(
      Rect::FromSize(0, 0, 25, 17), kPlayAudioCommand,
      std::initializer_list<Decal>{kPlayNormalDecal, kStopNormalDecal}, this);
  mPlayButton->SetToolTip(LocalizeString(
      "$$$/Vantile/Handlers/EffectControls/PlayAudio=Play only the audio for this clip"));
  mPlayButton->SetTakesFocusOnClick(false);
  mLoopButton = std::make_shared<PictureButton>(Rect::FromSize(0, 0, 25, 18), kLoopAudioCommand,
                                                kLoopNormalDecal, kLoopOnDecal, this);
  mLoopButton->SetToolTip(LocalizeString(
      "$$$/Vantile/Handlers/EffectControls/LoopAudio=Toggle looping audio playback"));
  mLoopButton->SetTakesFocusOnClick(false);
  AddChild(mPlayButton);
  AddChild(mLoopButton);

  AddChild(mScrollBar);
  AddChild(mHeader);
  AddChild(mListView);
  AddChild(mKeyframeView);
  SetDoubleBuffered(true);
  SetOpaque(true);  // PaintSelf fills the whole view first
  // The sequence-based reloads run only when a sequence already exists at creation.
  if (mSequence) {
    ReloadTimeDisplays();
    ReloadInOutMarks();
    ReloadMarkers();
    SetEditTime(mSequence->GetCurrentTime());
  }
  ApplyKeyframesVisible();
  UpdateAudioButtons();
  LayoutPanel();
}

int EffectControlsView::GetScrollBarWidth() const {
  // When stacked, the scroll bar takes no width and is hidden in LayoutPanel.
  return IsStacked() ? 0 : ScrollBar::GetDefaultScrollBarSize();
}

float EffectControlsView::CurrentRatio() const {
  // Callers read and write the ratio for the frame's current state, so the maximized split and the
  // normal split never overwrite each other.
  return IsFrameMaximized() ? mSeparatorRatioMaximized : mSeparatorRatio;
}

void EffectControlsView::StoreRatio(float ratio) {
  if (IsFrameMaximized()) {
    mSeparatorRatioMaximized = ratio;
  } else {
    mSeparatorRatio = ratio;
  }
}

void EffectControlsView::SetBoundsSelf(const Rect& /*bounds*/) {
  LayoutPanel();
}

int EffectControlsView::ListWidthFor(int panelWidth) const {
  // Example: a panel 1000 wide with ratio 0.3 gives 300. A ratio of 0, the unset value, gives
  // kMinListWidth.
  return std::max(kMinListWidth,
                  static_cast<int>(std::lround(static_cast<float>(panelWidth) * CurrentRatio())));
}

void EffectControlsView::LayoutPanel() {
  // Guards against a nested layout while the children are being placed. The zoom step runs after
  // the guard is released.
  if (mLayingOut) {
    return;
  }
  mLayingOut = true;
  const int width = GetBounds().Width();
  const int height = GetBounds().Height();
  const int scrollBarWidth = GetScrollBarWidth();
  // The keyframe area keeps room for its horizontal scroll bar even when stacked.
  const int hScrollBarHeight = ScrollBar::GetDefaultScrollBarSize();
  const int listWidth = ListWidthFor(width);
  // Example: width 1000, scroll bar 15 and list 300 leave 685 minus the gap. The value can be
  // negative, and the ruler width clamps it to 0.
  const int keyframeWidth = width - scrollBarWidth - listWidth - kSeparatorGap;
  const int rulerWidth = std::max(0, keyframeWidth);
  if (mKeyframesVisible) {
    // The zoom limiter is given at least 1 pixel so a collapsed area still has a width.
    mZoomLimiter.SetScrollWidth(std::max(1, keyframeWidth));
    mRulerHolder->SetBounds(Rect::FromSize(listWidth, 0, rulerWidth, kRulerHeight));
    mZoomBar->SetBounds(Rect::FromSize(0, 0, rulerWidth, kZoomBarHeight));
    mRuler->SetBounds(Rect::FromSize(0, kZoomBarHeight, rulerWidth, kRulerBarHeight));
  }
  const int headerWidth =
      mKeyframesVisible ? (listWidth <= width - scrollBarWidth ? listWidth : width) : width - 4;
  mHeader->SetBounds(Rect::FromSize(0, 0, std::max(0, headerWidth), kRulerHeight));
  const int listRight =
      mKeyframesVisible ? std::min(listWidth, width - scrollBarWidth) : width - 4 - scrollBarWidth;
  const int belowRuler = height - kRulerHeight - kBottomBarHeight;
  mListView->SetBounds(
      Rect::FromSize(5, kRulerHeight, std::max(0, listRight - 5), std::max(0, belowRuler)));
  mKeyframeView->SetBounds(Rect::FromSize(listWidth, kRulerHeight, rulerWidth,
                                          std::max(0, belowRuler - hScrollBarHeight)));
  mKeyframeAreaWidth = rulerWidth;
  if (mTimecode) {
    mTimecode->SetBounds(Rect::FromSize(5, height - 19, 105, 20));
  }
  if (mPlayButton) {
    mPlayButton->SetBounds(Rect::FromSize(width - 67, height - 18, 25, 18));
    mLoopButton->SetBounds(Rect::FromSize(width - 40, height - 18, 25, 18));
  }
  mScrollBar->SetBounds(Rect::FromSize(width - scrollBarWidth, kRulerHeight, scrollBarWidth,
                                       std::max(0, belowRuler)));
  mScrollBar->SetVisible(!IsStacked());
  mLayingOut = false;

  if (mKeyframesVisible) {
    // The ruler's zoomed span is kept across the resize. For example, 100 s over 500 pixels gives
    // 0.2 s per pixel.
    const TickTime span = mRuler->GetZoomOutTime() - mRuler->GetZoomInTime();
    if (span > 0) {
      ZoomToTimePerPixel(static_cast<double>(span) / kTicksPerSecond / std::max(1, keyframeWidth),
                         false);
    }
  }
  mListView->UpdateVScrollBar();
  Invalidate();
}

void EffectControlsView::SetStackedSelf(bool /*stacked*/) {
  LayoutPanel();
}

int EffectControlsView::GetMaxStackedHeight() const {
  return mListView->GetMaxHeight() + 60;
}

void EffectControlsView::OnSeparatorMoved(int listWidth) {
  // Too narrow a panel to fit both minimums ignores the drag.
  const int width = GetBounds().Width();
  const int scrollBarWidth = GetScrollBarWidth();
  if (width < scrollBarWidth + kMinListWidth + kMinKeyframeWidth) {
    return;
  }
  const int widest = width - scrollBarWidth - kMinKeyframeWidth;
  // The list is kept between kMinListWidth and the widest size that still leaves kMinKeyframeWidth
  // for keyframes.
  const int kept = std::max(std::min(listWidth, widest), kMinListWidth);
  StoreRatio(static_cast<float>(kept) / static_cast<float>(width));
  LayoutPanel();
}

void EffectControlsView::ApplyKeyframesVisible() {
  mRulerHolder->SetVisible(mKeyframesVisible);
  // The zoom bar also stays hidden while nothing is targeted.
  mZoomBar->SetVisible(mKeyframesVisible && mTargetMode != kTargetNone);
  mKeyframeView->SetVisible(mKeyframesVisible);
  mKeyframeView->SetKeyframesVisible(mKeyframesVisible);
  mHeader->SetKeyframesVisible(mKeyframesVisible);
  // The list draws its vertical separator only beside a visible keyframe area.
  mListView->SetDoShowVerticalSeparator(mKeyframesVisible);
}

void EffectControlsView::SetKeyframesVisible(bool visible) {
  // Setting the current value does nothing, so only a real change toggles and lays out.
  if (visible == mKeyframesVisible) {
    return;
  }
  ToggleKeyframesVisible();
}

void EffectControlsView::ToggleKeyframesVisible() {
  mKeyframesVisible = !mKeyframesVisible;
  ApplyKeyframesVisible();
  const int width = GetBounds().Width();
  // When keyframes reappear in a panel too narrow for the current split, the list ratio is lowered
  // so the keyframe area gets its minimum. A zero width is skipped, which also avoids dividing by
  // zero.
  if (mKeyframesVisible && width > 0) {
    const int scrollBarWidth = GetScrollBarWidth();
    if (width - scrollBarWidth - ListWidthFor(width) - kSeparatorGap < kMinKeyframeWidth) {
      const int widest = std::max(kMinListWidth, width - scrollBarWidth - kMinKeyframeWidth);
      StoreRatio(static_cast<float>(widest) / static_cast<float>(width));
    }
  }
  LayoutPanel();
}

// --- Tab state ---

void EffectControlsView::SaveStateSelf(PropertyList& state) const {
  // A ratio of 0 means unset and is not saved, so a restore keeps the key missing.
  if (mSeparatorRatio != 0.0F) {
    state.SetFloat(kSeparatorRatioKey, mSeparatorRatio);
  }
  if (mSeparatorRatioMaximized != 0.0F) {
    state.SetFloat(kSeparatorRatioMaximizedKey, mSeparatorRatioMaximized);
  }
  state.SetBool(kKeyframesVisibleKey, mKeyframesVisible);
}

void EffectControlsView::RestoreStateSelf(const PropertyList& state) {
  // A stored ratio outside (0, 1) cannot be a split of the panel: it is ignored.
  const auto readRatio = [&state](std::string_view key) {
    const float ratio = state.GetFloat(key, 0.0F);
    return (ratio > 0.0F && ratio < 1.0F) ? ratio : 0.0F;
  };
  // The maximized ratio is always replaced, becoming 0 when it is missing or out of range. The
  // normal ratio changes only when its key exists, and the list then scrolls to the top.
  mSeparatorRatioMaximized = readRatio(kSeparatorRatioMaximizedKey);
  if (state.Has(kSeparatorRatioKey)) {
    mSeparatorRatio = readRatio(kSeparatorRatioKey);
    LayoutPanel();
    SetListScrollPosition(0);
  }
  if (state.Has(kKeyframesVisibleKey)) {
    // Visibility changes only when stored. It keeps its current value otherwise.
    mKeyframesVisible = state.GetBool(kKeyframesVisibleKey, true);
    ApplyKeyframesVisible();
  }
  LayoutPanel();
}

// --- Vertical scrolling ---

void EffectControlsView::SizeListScrollBar(int contentHeight, int visibleHeight) {
  // Content that fits shows from the top. Otherwise the current position is kept.
  const int position = contentHeight <= visibleHeight ? 0 : mScrollBar->GetPosition();
  mScrollBar->SetScrollInfo(0, std::max(0, contentHeight), std::max(0, visibleHeight), position);
}

int EffectControlsView::GetListScrollPosition() const {
  return mScrollBar->GetPosition();
}

void EffectControlsView::SetListScrollPosition(int position) {
  mScrollBar->SetPosition(position);
}

bool EffectControlsView::MouseWheelSelf(const WheelEvent& event) {
  if (event.deltaY != 0) {
    // A positive deltaY scrolls toward the top by that many steps. The wheel is always taken, even
    // with no vertical delta.
    mScrollBar->ScrollBy(-event.deltaY * mScrollBar->GetStep());
  }
  return true;
}

bool EffectControlsView::MouseMagnifySelf(const MagnifyEvent& event) {
  const double secondsPerPixel =
      std::clamp(mTimeline->GetSecondsPerPixel() - event.amount * 0.5, 0.001, 1.0);
  ZoomToTimePerPixel(secondsPerPixel, true);
  return true;
}

bool EffectControlsView::MousePanSelf(const PanEvent& event) {
  // Unlike the wheel, a pan's deltaY is used as pixels and is not negated.
  mScrollBar->ScrollBy(event.deltaY);
  return true;
}

// --- Paint ---

void EffectControlsView::PaintSelf(DC& dc) {
  const Rect bounds = GetLocalBounds();
  // The keyframe area paints every pixel of its own, and so does the list unless custom views
  // show in it: the background goes around them.
  std::vector<Rect> painted;
  // An opaque keyframe view and a list without custom views are left out of the fill, so their
  // pixels are not painted twice.
  if (mKeyframeView->IsVisible() && mKeyframeView->IsOpaque()) {
    painted.push_back(mKeyframeView->GetBounds());
  }
  if (mListView->IsVisible() && mListView->GetCustomViewRects().empty()) {
    painted.push_back(mListView->GetBounds());
  }
  dc.FillRectExcept(bounds, painted, ColorManager::GetColor(kColor_WindowBackground));
  const Color divider = ColorManager::GetColor(kColor_Divider);
  const int T = kRulerHeight;
  // The dividers are one-pixel lines: under the ruler, left of the keyframe area when it shows,
  // and above the bottom bar.
  dc.FillRect(Rect{0, T - 1, bounds.Width(), T}, divider);
  if (mKeyframesVisible) {
    const int x = mKeyframeView->GetBounds().left - 1;
    dc.FillRect(Rect{x, T, x + 1, bounds.Height() - kBottomBarHeight}, divider);
  }
  dc.FillRect(Rect{0, bounds.Height() - kBottomBarHeight - 1, bounds.Width(),
                   bounds.Height() - kBottomBarHeight},
              divider);
}

void EffectControlsView::DestroySelf() {
  RemoveListenerFromAllStations(*this);
  auto& properties = Preferences::Application().Properties();
  // A read-only preference is not written. A warning message is posted to the preferences station
  // instead.
  if (properties.IsReadOnly(kRulerNumbersKey)) {
    PostMessageToUIThread(
        properties.GetStation(),
        std::make_shared<OverrideReadOnlyPropertyWarningMessage>(std::string(kRulerNumbersKey)));
  } else {
    properties.SetBool(kRulerNumbersKey, mRuler->AreNumbersShown());
  }
  // Detaches the zoom bar and limiter from the ruler.
  mZoomBar->AttachTo(nullptr);
  mRuler->SetZoomLimiter(nullptr);
}

// --- Dump ---

namespace {

std::vector<std::string> RowPath(const EffectItem& row) {
  // Names run from the outermost parent down to the row, for example {"Motion", "Position"}.
  std::vector<std::string> path{row.GetName()};
  for (auto parent = row.GetParentItem(); parent; parent = parent->GetParentItem()) {
    path.insert(path.begin(), parent->GetName());
  }
  return path;
}

// The row showing `param`, or null.
const ParameterControl* FindParameterRow(const EffectControlsListView& list,
                                         const ComponentParam* param) {
  // All audio parts are searched, not only clip parts. The first row showing the parameter wins.
  const ParameterControl* found = nullptr;
  auto look = [&](const EffectItemList& rows) {
    rows.ForEachRow([&](const EffectItemList::Row& row) {
      const auto* control = dynamic_cast<const ParameterControl*>(row.get());
      if (control != nullptr && control->GetParam().get() == param) {
        found = control;
        return false;
      }
      return true;
    });
  };
  look(list.GetVideoItems());
  look(list.GetGraphicsItems());
  for (const auto& part : list.GetAudioParts()) {
    look(part->GetItems());
  }
  return found;
}

const char* ToolModeName(ToolMode mode) {
  // kPointer and any value not listed give "pointer".
  switch (mode) {
    case ToolMode::kZoom:
      return "zoom";
    case ToolMode::kHand:
      return "hand";
    case ToolMode::kPen:
      return "pen";
    case ToolMode::kPointer:
      break;
  }
  return "pointer";
}

// The keyframes and handles of the graphs of the rows that show glyphs, as they were drawn.
void AppendGraphPoints(const std::vector<EffectControlsKeyframeView::KeyframeGlyph>& glyphs,
                       Point origin, std::vector<StateDumpGraphPoint>& points) {
  // The set keeps each row once, however many glyphs it draws. Its order is by address, not by
  // display order.
  std::set<const ParameterControl*> rows;
  for (const auto& glyph : glyphs) {
    rows.insert(glyph.row);
  }
  for (const ParameterControl* row : rows) {
    // Only expanded rows with graphs have graph points.
    if (!row->HasGraphs() || !row->IsExpanded()) {
      continue;
    }
    for (const auto* base : {row->GetValueGraphViewer(), row->GetVelocityGraphViewer()}) {
      const auto* viewer = dynamic_cast<const ControlPointViewer*>(base);
      if (viewer == nullptr || !viewer->GetParam()) {
        continue;
      }
      const std::string graph = viewer->IsVelocityGraph() ? "velocity" : "value";
      const KeyframeCurve& curve = viewer->GetParam()->GetKeyframes();
      const auto add = [&](const char* kind, TickTime time, Point at) {
        // Points outside the graph rect are dropped. Kept ones are moved by origin into panel
        // coordinates.
        if (viewer->GetGraphRect().Contains(at)) {
          points.push_back({.path = RowPath(*row),
                            .graph = graph,
                            .kind = kind,
                            .time = time,
                            .x = at.x + origin.x,
                            .y = at.y + origin.y});
        }
      };
      for (std::size_t index = 0; index < curve.Size(); ++index) {
        const TickTime time = curve.At(index).time;
        // The keyframe's own point is taken from its In side, and each side's handle is added when
        // it has one.
        if (const auto point = viewer->GetKeyframePoint(index, KeyframeSide::In)) {
          add("keyframe", time, *point);
        }
        for (const KeyframeSide side : {KeyframeSide::In, KeyframeSide::Out}) {
          if (const auto handle = viewer->ComputeHandle(index, side)) {
            add(side == KeyframeSide::In ? "in" : "out", time, handle->point);
          }
        }
      }
    }
  }
}

}  // namespace

void EffectControlsView::FillStateDump(PanelStateDump& dump) const {
  dump.headerText = mHeader->GetDisplayText();
  dump.targetMode = mTargetMode;
  // Row positions are given from the list's top-left corner within the panel.
  dump.rows = mListView->GetDumpRows(mListView->GetBounds().TopLeft());
  // The keyframe area is dumped only while it is visible.
  if (mKeyframesVisible) {
    StateDumpKeyframeArea area;
    area.visibleStartTime = mTimeline->GetVisibleStart();
    area.secondsPerPixel = mTimeline->GetSecondsPerPixel();
    if (const auto& selection = mListView->GetKeyframeSelection()) {
      for (const KeyframeSelection& keys : selection->GetAllSelections()) {
        const ParameterControl* row = FindParameterRow(*mListView, keys.GetParam().get());
        for (const TickTime time : keys.GetKeyframeTimes()) {
          area.selectedKeyframes.push_back(
              {.path = row ? RowPath(*row) : std::vector<std::string>{keys.GetParam()->GetName()},
               .time = time});
        }
      }
    }
    const Point origin = mKeyframeView->GetBounds().TopLeft();
    for (const auto& glyph : mKeyframeView->GetKeyframeGlyphs()) {
      area.glyphs.push_back({.path = RowPath(*glyph.row),
                             .time = glyph.clipTime,
                             .x = glyph.centre.x + origin.x,
                             .y = glyph.centre.y + origin.y,
                             .selected = glyph.selected});
    }
    AppendGraphPoints(mKeyframeView->GetKeyframeGlyphs(), origin, area.graphPoints);
    dump.keyframeArea = area;
  }
  dump.extra.emplace_back("selectedKeyframeCount",
                          static_cast<std::int64_t>(mKeyframeView->GetSelectedKeyframeCount()));
  dump.extra.emplace_back("keyframesVisible", mKeyframesVisible);
  dump.extra.emplace_back("pinned", mPinned);
  dump.extra.emplace_back("playingAudioPart",
                          static_cast<std::int64_t>(mListView->GetPlayingAudioPartIndex()));
  dump.extra.emplace_back("editTime", static_cast<std::int64_t>(mTimeline->GetEditTime()));
  dump.extra.emplace_back("separatorRatio", static_cast<double>(mSeparatorRatio));
  dump.extra.emplace_back("keyframeAreaWidth", static_cast<std::int64_t>(mKeyframeAreaWidth));
  dump.extra.emplace_back("rulerEnabled", mRuler->IsEnabled());
  dump.extra.emplace_back("rulerZoomIn", static_cast<std::int64_t>(mRuler->GetZoomInTime()));
  dump.extra.emplace_back("rulerZoomOut", static_cast<std::int64_t>(mRuler->GetZoomOutTime()));
  dump.extra.emplace_back("audioTimeUnits", mAudioTimeUnits);
  dump.extra.emplace_back("masterClipTargeted", GetMasterClip() != nullptr);
  // The header's group texts, so a script can click or hover them (panel coordinates).
  const Rect header = mHeader->GetBounds();
  for (const auto& [key, zone] :
       {std::pair{"headerMasterZone", mHeader->GetMasterZoneRect()},
        std::pair{"headerSequenceZone", mHeader->GetSequenceZoneRect()}}) {
    // Each zone's centre is moved by the header's origin into panel coordinates, giving a pair of
    // X and Y entries.
    const Point centre = zone.Center();
    dump.extra.emplace_back(std::string(key) + "X",
                            static_cast<std::int64_t>(header.left + centre.x));
    dump.extra.emplace_back(std::string(key) + "Y",
                            static_cast<std::int64_t>(header.top + centre.y));
  }
  // "name@ticks" of each marker the ruler shows, in order.
  std::string markers;
  for (const TimeBarMarker& marker : mRuler->GetMarkers()) {
    // For example, two markers give "intro@0, end@100", with times in ticks.
    markers += (markers.empty() ? "" : ", ") + marker.name + "@" + std::to_string(marker.time);
  }
  dump.extra.emplace_back("rulerMarkers", markers);
  // Where the list lies in the panel, so a script can turn a row's top into a click.
  const Rect list = mListView->GetBounds();
  dump.extra.emplace_back("listLeft", static_cast<std::int64_t>(list.left));
  dump.extra.emplace_back("listTop", static_cast<std::int64_t>(list.top));
  dump.extra.emplace_back("listWidth", static_cast<std::int64_t>(list.Width()));
  dump.extra.emplace_back("toolMode", std::string(ToolModeName(mToolMode)));
  // Where the keyframe area lies and where the edit line crosses it, so a script can turn a
  // time into a drop point.
  const Rect keyframes = mKeyframeView->GetBounds();
  dump.extra.emplace_back("keyframeAreaLeft", static_cast<std::int64_t>(keyframes.left));
  dump.extra.emplace_back("keyframeAreaTop", static_cast<std::int64_t>(keyframes.top));
  // The edit time is mapped through the keyframe view and offset by its left edge.
  dump.extra.emplace_back(
      "currentTimeX",
      static_cast<std::int64_t>(keyframes.left + mKeyframeView->TimeToX(mTimeline->GetEditTime())));
  const DirectManipulationManager* manager = mListView->GetDirectManipulationManager();
  // The effect is named only while its on-screen controls show. Otherwise the entry is an empty
  // string.
  const ComponentRef onScreen =
      manager != nullptr && manager->AreControlsShown() ? manager->GetFilter() : nullptr;
  dump.extra.emplace_back("directManipulation",
                          onScreen ? onScreen->GetDisplayName() : std::string());
}
