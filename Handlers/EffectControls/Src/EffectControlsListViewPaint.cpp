// Painting the effect list: background, section headers, effect rows and parameter rows. The
// rows' controls are child views and paint themselves afterwards.
#include <string>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Host/Messaging/Localization.h"
#include "Host/Model/Component.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"

namespace {

// Colour keys looked up through ColorManager::GetColor.
constexpr const char* kColorBackground = "colors.effectscontrols.listview.background";
constexpr const char* kColorRemoveable = "colors.effectscontrols.listview.removeable";
constexpr const char* kColorNonRemoveable = "colors.effectscontrols.listview.nonremoveable";
constexpr const char* kColorHSeparator = "colors.effectscontrols.listview.Hseparator";
constexpr const char* kColorVSeparator = "colors.effectscontrols.listview.Vseparator";
constexpr const char* kColorExpander = "colors.effectscontrols.listview.expander";
constexpr const char* kColorSelected = "colors.effectscontrols.listview.selected";

// Localization keys passed to LocalizeString.
constexpr const char* kLabelVideo = "$$$/Vantile/Handlers/EffectControls/Video=Video";
constexpr const char* kLabelAudio = "$$$/Vantile/Handlers/EffectControls/Audio=Audio";
constexpr const char* kLabelGraphics = "$$$/Vantile/Handlers/EffectControls/Graphic=Graphics";
constexpr const char* kLabelMasterGraphics =
    "$$$/Vantile/Handlers/EffectControls/MasterGraphics=Master Graphics";

// Where a header's label and a row's name sit.
constexpr int kHeaderLabelLeft = 7;
// Offsets and height of a section header's label, measured from the header's top.
constexpr int kHeaderLabelTop = 4;
constexpr int kHeaderLabelHeight = 17;
// kNameInset shifts a name right inside its title rect; kNameTop places it below the row's top.
constexpr int kNameInset = 2;
constexpr int kNameTop = 4;

// A one-pixel-high filled rectangle at y, spanning left to right.
void DrawHLine(DC& dc, int left, int right, int y, Color color) {
  dc.FillRect(Rect{left, y, right, y + 1}, color);
}

}  // namespace

void EffectControlsListView::PaintSelf(DC& dc) {
  PaintBackground(dc);
  // The list counts as empty only when the video, graphics and audio collections are all empty.
  const bool empty = mVideoItems.IsEmpty() && mGraphicsItems.IsEmpty() && mAudioParts.empty();
  // Clip and transition component targets draw the graphics, video and audio sections in that
  // order. Any other non-empty target draws all its rows without headers.
  if (!empty && (mTarget.kind == kTargetClip || mTarget.kind == kTargetTransitionComponent)) {
    if (!mGraphicsItems.IsEmpty()) {
      DrawItemList(dc, mGraphicsItems, mGraphicsHeaderTop,
                   LocalizeString(mMasterGraphicChain ? kLabelMasterGraphics : kLabelGraphics),
                   mGraphicsExpanded, 0);
    }
    // Under a transition chain the video section gets no label, so it draws no header. It is also
    // drawn open whatever mVideoExpanded says.
    const std::string videoLabel =
        mTarget.transitionChain ? std::string() : LocalizeString(kLabelVideo);
    if (!mVideoItems.IsEmpty()) {
      DrawItemList(dc, mVideoItems, mVideoHeaderTop, videoLabel,
                   mVideoExpanded || mTarget.transitionChain != nullptr, 0);
    }
    const std::string audioLabel = LocalizeString(kLabelAudio);
    const int width = GetBounds().Width();
    // number counts every part, so clip part labels skip any non-clip parts between them: parts
    // [clip, other, clip] give "Audio 1" and "Audio 3". A single part gets no number.
    int number = 1;
    for (const auto& part : mAudioParts) {
      // A clip part whose header top is negative is drawn like a non-clip part: no header and
      // always open.
      if (part->IsClipPart() && part->GetHeaderTop() >= 0) {
        // This separator sits one pixel above the header, whose own top line DrawItemList draws.
        DrawHLine(dc, 0, width, part->GetHeaderTop() - 1, ColorManager::GetColor(kColorHSeparator));
        const std::string label =
            mAudioParts.size() > 1 ? audioLabel + " " + std::to_string(number) : audioLabel;
        DrawItemList(dc, part->GetItems(), part->GetHeaderTop(), label, part->IsExpanded(), 0);
      } else {
        DrawItemList(dc, part->GetItems(), -1, std::string(), true, 0);
      }
      ++number;
    }
  } else if (!empty) {
    // A transition: its rows paint themselves, without section headers.
    DrawItemList(dc, mVideoItems, -1, std::string(), true, 0);
    for (const auto& part : mAudioParts) {
      DrawItemList(dc, part->GetItems(), -1, std::string(), true, 0);
    }
  }
  // Drop marks and the vertical separator are painted last, over the rows.
  DrawDropMarks(dc);
  if (mShowVerticalSeparator) {
    const Rect bounds = GetLocalBounds();
    dc.FillRect(Rect{bounds.right - 1, bounds.top, bounds.right, bounds.bottom},
                ColorManager::GetColor(kColorVSeparator));
  }
}

// The background skips the custom view rects so the fill does not cover those views.
void EffectControlsListView::PaintBackground(DC& dc) {
  dc.FillRectExcept(GetLocalBounds(), GetCustomViewRects(),
                    ColorManager::GetColor(kColorBackground));
}

std::vector<Rect> EffectControlsListView::GetCustomViewRects() const {
  const Rect bounds = GetLocalBounds();
  std::vector<Rect> rects;
  // Rows lie top to bottom: the walk ends at the first row below the view, and a hidden row's
  // rows are hidden too, so a long list costs what shows of it.
  const auto visit = [&rects, &bounds](const std::shared_ptr<EffectItem>& row,
                                       const auto& self) -> bool {
    // Returning true lets the parent go on with the next sibling; a set-aside or hidden row is
    // skipped along with all its rows.
    if (row->IsSetAside() || !row->IsShown()) {
      return true;
    }
    // Returning false stops the parent's loop over its children. ForEachTopRow ignores the result,
    // so each top row still starts its own walk.
    if (row->GetTop() >= bounds.bottom) {
      return false;
    }
    if (row->HasCustomView()) {
      rects.push_back(row->GetCustomViewRect());
    }
    for (const auto& child : row->GetItems()) {
      if (!self(child, self)) {
        break;
      }
    }
    return true;
  };
  ForEachTopRow([&visit](const std::shared_ptr<EffectItem>& top) { visit(top, visit); });
  return rects;
}

// Returns false on every path, and flag is only passed down. A list draws its header and then, if
// open, each row's band followed by its open children.
bool EffectControlsListView::DrawItemList(DC& dc, const EffectItemList& list, int headerTop,
                                          const std::string& label, bool expanded, int flag) {
  const Rect bounds = GetLocalBounds();
  // Callers pass -1 and an empty label for a list without a header.
  const bool hasHeader = !label.empty() && headerTop >= 0;
  if (hasHeader) {
    const Rect header{bounds.left, headerTop, bounds.right, headerTop + kSectionHeaderHeight};
    // A header outside the view is not drawn, but its section's open or closed state still decides
    // whether rows follow.
    if (header.Intersects(bounds)) {
      DrawHLine(dc, bounds.left, bounds.right, headerTop, ColorManager::GetColor(kColorHSeparator));
      // The expander's colour marks the header's left edge.
      dc.FillRect(Rect{bounds.left, headerTop + 1, bounds.left + 2, header.bottom},
                  ColorManager::GetColor(kColorExpander));
      // The label's width leaves room on the right for the expander: view width minus
      // kHeaderLabelLeft, kExpanderRightInset and 4 more pixels.
      const Rect text = Rect::FromSize(bounds.left + kHeaderLabelLeft, headerTop + kHeaderLabelTop,
                                       bounds.Width() - kHeaderLabelLeft - kExpanderRightInset - 4,
                                       kHeaderLabelHeight);
      dc.DrawText(label, text, mNormalFont, ColorManager::GetColor(kColor_ReversibleBlack));
    }
    // A closed section draws only its header; a list without a header always draws its rows.
    if (!expanded) {
      return false;
    }
  }
  for (const auto& row : list) {
    // Set-aside rows are skipped without ending the loop, while a row below the view ends it.
    if (row->IsSetAside()) {
      continue;
    }
    const int top = row->GetTop();
    if (top >= bounds.bottom) {
      break;
    }
    // A row's height sums its rows: ask only of rows that start above the view.
    if (top < bounds.top && top + row->Height() <= bounds.top) {
      continue;
    }
    // The band covers only the row's own height; its child rows are drawn by DrawFolderItem.
    const Rect band{bounds.left, top, bounds.right, top + row->OwnHeight()};
    // A row may start above the view with its own band still hidden. Example: top -30 and own
    // height 20 give a band bottom of -10, so the band is not drawn, yet its children may be
    // visible.
    if (band.bottom > bounds.top) {
      if (auto* filter = dynamic_cast<FilterItem*>(row.get())) {
        DrawFilterItem(dc, *filter, band, flag);
      } else {
        DrawItem(dc, *row, band, flag);
      }
    }
    // Open rows draw their children even when the row's own band lies above the view.
    if (row->IsExpanded()) {
      DrawFolderItem(dc, *row, band, bounds, flag);
    }
  }
  return false;
}

// Draws an open row's children the same way as the top-level loop, except that hidden children are
// skipped as well as set-aside ones.
void EffectControlsListView::DrawFolderItem(DC& dc, EffectItem& row, const Rect& rect,
                                            const Rect& clip, int flag) {
  for (const auto& child : row.GetItems()) {
    // A group may keep children hidden that it does not place (levels that diverge).
    if (child->IsSetAside() || !child->IsShown()) {
      continue;
    }
    const int top = child->GetTop();
    if (top >= clip.bottom) {
      return;
    }
    if (top < clip.top && top + child->Height() <= clip.top) {
      continue;
    }
    // Children take their parent's left and right, so every level spans the same width.
    const Rect band{rect.left, top, rect.right, top + child->OwnHeight()};
    if (band.bottom > clip.top) {
      if (auto* filter = dynamic_cast<FilterItem*>(child.get())) {
        DrawFilterItem(dc, *filter, band, flag);
      } else {
        DrawItem(dc, *child, band, flag);
      }
    }
    if (child->IsExpanded()) {
      DrawFolderItem(dc, *child, band, clip, flag);
    }
  }
}

void EffectControlsListView::DrawFilterItem(DC& dc, FilterItem& row, const Rect& rect,
                                            int /*flag*/) {
  // Intrinsic components get the non-removeable colour; a row without a component gets the
  // removeable one.
  const bool intrinsic = row.Component() && row.Component()->IsIntrinsic();
  dc.FillRect(rect, ColorManager::GetColor(intrinsic ? kColorNonRemoveable : kColorRemoveable));
  DrawHLine(dc, rect.left, rect.right, rect.top, ColorManager::GetColor(kColorHSeparator));

  // The selection highlight fills only the title rect, from the title's left to the right margin.
  const Rect title{row.GetTitleLeft(), rect.top + 1, rect.right - kFilterTitleRightMargin,
                   rect.bottom};
  Color textColor = ColorManager::GetColor(kColor_ReversibleBlack);
  // Selection wins over the offline grey.
  if (row.IsSelected()) {
    dc.FillRect(title, ColorManager::GetColor(kColorSelected));
    textColor = ColorManager::GetColor(kColor_ListBoxContentSelectedText);
  } else if (row.IsOffline()) {
    textColor = ColorManager::GetColor(kColor_ReversibleGray);
  }
  row.DrawTitle(dc, Rect{title.left + kNameInset, rect.top + kNameTop, title.right, rect.bottom},
                mLabelFont, textColor);
  // An effect's own band and area; its rows paint themselves (and would make this walk them all).
  const int ownHeight = row.OwnHeight() + (row.IsExpanded() ? row.GetExpandedAreaHeight() : 0);
  row.PaintSelf(dc, Rect{rect.left, rect.top, rect.right, rect.top + ownHeight});
}

void EffectControlsListView::DrawItem(DC& dc, EffectItem& row, const Rect& rect, int /*flag*/) {
  const int width = rect.Width();
  // Only shown rows that ask for a divider get the top line and the line under an open
  // time-varying row.
  if (row.IsShown() && row.ShouldDrawDivider()) {
    DrawHLine(dc, rect.left, rect.right, rect.top, ColorManager::GetColor(kColorHSeparator));
    if (row.CanTimeVary() && row.IsExpanded()) {
      // Between the name band and what the open parameter shows under it.
      DrawHLine(dc, rect.left, rect.right, rect.top + row.OwnHeight(),
                ColorManager::GetColor(kColorHSeparator));
    }
  }

  int left = row.GetTitleLeft();
  // Example at width 400 with an indent of 16: a parameter row ends at 200 - 20 + 16 = 196 and
  // other rows at 300. With wide names the title runs from 10 to 300 + 16 - 30 = 286.
  int right = row.IsParameter() && !row.IsGroupBegin()
                  ? width / 2 - 20 + row.GetParameterIndentInPixels()
                  : width / 2 + 100;
  if (HasECPStyle(kStyleWideParameterNames)) {
    left = 10;
    right = width * 3 / 4 + row.GetParameterIndentInPixels() - 30;
  }
  // An open row's name covers only its own band, a closed row's its whole height, less 2 pixels in
  // both cases.
  const int nameHeight = (row.IsExpanded() ? row.OwnHeight() : row.Height()) - 2;
  const Rect name{left, rect.top, right, rect.top + nameHeight};

  Color textColor = ColorManager::GetColor(kColor_ReversibleBlack);
  // The highlight starts one pixel below the top so the divider line stays visible.
  if (row.IsSelected()) {
    dc.FillRect(Rect{name.left, name.top + 1, name.right, name.bottom},
                ColorManager::GetColor(kColorSelected));
    textColor = ColorManager::GetColor(kColor_ListBoxContentSelectedText);
  } else if (!row.IsParamEnabled()) {
    textColor = ColorManager::GetColor(kColor_ReversibleGray);
  }
  row.DrawTitle(dc, Rect{name.left + kNameInset, rect.top + kNameTop, name.right, name.bottom},
                mLabelFont, textColor);
  // Unlike effect rows, plain rows are painted over their full Height, child rows included.
  row.PaintSelf(dc, Rect{rect.left, rect.top, rect.right, rect.top + row.Height()});
}
