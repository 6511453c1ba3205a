/*
 * Tests how the effect controls list view lays out, scrolls, paints and styles its rows, using the
 * ListViewTest fixture's host, list, tracks and clip helpers. Each test builds clips with effects,
 * opens the host at a size and selects items. It then checks row tops and heights, the values the
 * list hands to a FakeScroller, the rows and header labels the list records while drawing, or
 * pixels of the rendered image. Pixel checks compare colours packed as 0xRRGGBB with colours
 * looked up by key from ColorManager. Tests that attach a local FakeScroller detach it with
 * SetEffectControlsView(nullptr) before returning.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActions.h"
#include "Host/Model/ParamValue.h"
#include "Host/Rows/SliderParameter.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/Static.h"
#include "Tests/Handlers/EffectControls/EffectControlsListViewTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Colour keys read through ColorManager; several tests also expect ReportedUnknownKeys to stay
// empty, so an unknown key used in painting would show up there.
constexpr const char* kBackgroundKey = "colors.effectscontrols.listview.background";
constexpr const char* kVSeparatorKey = "colors.effectscontrols.listview.Vseparator";

// Every pixel of the image, counted by colour.
std::set<std::uint32_t> Colours(const Image& image, const Rect& area) {
  // A set keeps each distinct colour once, so an area painted in one colour yields a one-element
  // set; the area is half-open, covering x from left to right-1 and y from top to bottom-1.
  std::set<std::uint32_t> colours;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const Color c = image.GetPixel(x, y);
      // Only r, g and b enter the key, e.g. r=0x12, g=0x34, b=0x56 gives 0x123456.
      colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
    }
  }
  return colours;
}

// Same packing as Colours, so a packed pixel can be compared directly with a member of its sets.
std::uint32_t Packed(Color c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Adds clip builders and a row-collecting helper to the shared list view fixture.
class ListLayoutTest : public ListViewTest {
 protected:
  // A clip with several effects, all open: taller than a small window.
  TrackItemRef AddBusyClip() {
    // Six effects on track v1; in a 200 or 160 px high view the list must scroll to reach the
    // lowest rows.
    return AddClip(
        v1, {Make(kMatchName_Motion), Make(kMatchName_Opacity), Make(kMatchName_GaussianBlur),
             Make(kMatchName_Crop), Make(kMatchName_Tint), Make(kMatchName_BrightnessContrast)});
  }
  // One video clip and two audio clips joined by link group 9; selecting the returned video clip
  // also brings in both audio clips as two audio parts.
  TrackItemRef AddTwoPartClip() {
    const TrackItemRef picture = AddClip(v1, {Make(kMatchName_Opacity)});
    const TrackItemRef left = AddClip(a1, {Make(kMatchName_Volume), Make(kMatchName_Delay)});
    const TrackItemRef right = AddClip(a2, {Make(kMatchName_Volume)});
    // Part order key 1 puts the a2 clip after the a1 clip, making it the second audio part.
    right->SetPartOrderKey(1);
    for (const TrackItemRef& item : {picture, left, right}) {
      item->SetLinkGroup(9);
    }
    return picture;
  }
  int Width() const { return list->GetBounds().Width(); }
  // The busy clip shown in a 300x200 list; its slider rows, top first.
  std::vector<std::shared_ptr<SliderParameter>> ShowBusyClipSliders(FakeScroller& scroller) {
    const TrackItemRef clip = AddBusyClip();
    // The scroller is attached before opening, so the list reports its content and visible heights
    // to it.
    list->SetEffectControlsView(&scroller);
    Open({300, 200});
    Select({clip});
    std::vector<std::shared_ptr<SliderParameter>> sliders;
    // Returning true from the callback keeps the walk going over every row.
    list->GetVideoItems().ForEachRow([&](const EffectItemList::Row& row) {
      if (auto slider = std::dynamic_pointer_cast<SliderParameter>(row)) {
        sliders.push_back(std::move(slider));
      }
      return true;
    });
    // Sorting by top makes front the highest row on screen and back the lowest, which the callers
    // use as the near and far rows.
    std::sort(sliders.begin(), sliders.end(),
              [](const auto& a, const auto& b) { return a->GetTop() < b->GetTop(); });
    return sliders;
  }
};

TEST_F(ListLayoutTest, EmptyListPaintsOnlyTheBackgroundAndTheSeparatorWhenShown) {
  // Nothing is selected, so there are no rows and no section headers to draw.
  Open({200, 120});
  host->Render();
  const Color background = ColorManager::GetColor(kBackgroundKey);
  EXPECT_EQ(Colours(host->GetImage(), Rect{0, 0, 200, 120}),
            (std::set<std::uint32_t>{Packed(background)}));
  EXPECT_TRUE(list->drawn.empty());
  EXPECT_TRUE(list->labels.empty());

  list->SetDoShowVerticalSeparator(true);
  host->Render();
  // With the separator on, only the rightmost column, x = 199, takes the separator colour; the
  // rest of the 200 px width keeps the background.
  EXPECT_EQ(Colours(host->GetImage(), Rect{0, 0, 199, 120}),
            (std::set<std::uint32_t>{Packed(background)}));
  EXPECT_EQ(Colours(host->GetImage(), Rect{199, 0, 200, 120}),
            (std::set<std::uint32_t>{Packed(ColorManager::GetColor(kVSeparatorKey))}));
  EXPECT_TRUE(ColorManager::ReportedUnknownKeys().empty());
}

TEST_F(ListLayoutTest, RowsStackUnderTheSectionHeaderAndButtonsSitAtTheRightEdge) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  Open();
  Select({clip});
  const EffectItemList& rows = list->GetVideoItems();
  // The video header starts at the initial baseline and its first row at the section header
  // height.
  EXPECT_EQ(list->GetVideoHeaderTop(), EffectControlsListView::kInitialBaseline);
  EXPECT_EQ(rows.At(0)->GetTop(), EffectControlsListView::kSectionHeaderHeight);
  EXPECT_EQ(rows.At(1)->GetTop(), rows.At(0)->GetTop() + rows.At(0)->Height());
  EXPECT_EQ(rows.At(0)->GetWidth(), Width());
  // The 16x16 expander sits 3 px from the top and 4 px inside the right edge (Width() - 20 + 16).
  EXPECT_EQ(list->GetVideoExpander()->GetBounds(), Rect::FromSize(Width() - 20, 3, 16, 16));
  // Headers, the rows and the margin.
  EXPECT_EQ(list->GetMaxHeight(), 21 + rows.At(0)->Height() + rows.At(1)->Height() + 2);
}

TEST_F(ListLayoutTest, ScrollingIsClampedToTheContent) {
  const TrackItemRef clip = AddBusyClip();
  FakeScroller scroller;
  list->SetEffectControlsView(&scroller);
  Open({300, 200});
  Select({clip});
  const int content = list->GetMaxHeight();
  // Clamping only shows when the content, for the busy clip, is taller than the 200 px view.
  ASSERT_GT(content, 200);
  EXPECT_EQ(scroller.contentHeight, content);
  EXPECT_EQ(scroller.visibleHeight, 200);

  // A bar position beyond the content comes back as content - visible.
  scroller.position = content + 500;
  // UpdateVScrollBar reads the bar position and clamps it: with content 600 the offset and the
  // position become 400, and the video header moves up by the same amount.
  list->UpdateVScrollBar();
  EXPECT_EQ(list->GetScrollOffset(), content - 200);
  EXPECT_EQ(scroller.position, content - 200);
  EXPECT_EQ(list->GetVideoHeaderTop(), -(content - 200));

  // A scroll message beyond either end is clamped as well.
  list->OnVScroll(ScrollCode::kThumbTrack, content * 3, 0);
  EXPECT_EQ(list->GetScrollOffset(), content - 200);
  list->OnVScroll(ScrollCode::kThumbTrack, -40, 0);
  EXPECT_EQ(list->GetScrollOffset(), 0);
  MessageRecorder keyframes;
  keyframes.Listen(list->GetKeyframeViewStation());
  // A scroll message broadcast on the list's station name takes the same path as OnVScroll and
  // asks the keyframe view to refresh once.
  BroadcastMessage("EffectControlsTest.List",
                   ScrollVerticalMessage(ScrollCode::kThumbTrack, 30, 0));
  EXPECT_EQ(list->GetScrollOffset(), 30);
  EXPECT_EQ(list->GetVideoHeaderTop(), -30);
  EXPECT_EQ(keyframes.Count("EffectControlsRefreshKeyframesMessage"), 1);
  list->OnVScroll(ScrollCode::kThumbTrack, 30, 0);  // no change, no message
  EXPECT_EQ(keyframes.Count("EffectControlsRefreshKeyframesMessage"), 1);

  // Content shorter than the view forces the offset to 0.
  host->Resize({300, content + 100});
  scroller.position = 70;
  list->UpdateVScrollBar();
  EXPECT_EQ(list->GetScrollOffset(), 0);
  EXPECT_EQ(scroller.position, 0);
  list->SetEffectControlsView(nullptr);
}

TEST_F(ListLayoutTest, RowsMakeTheirControlsWhenScrolledToAndShowTheValueOfThatMoment) {
  FakeScroller scroller;
  const std::vector<std::shared_ptr<SliderParameter>> sliders = ShowBusyClipSliders(scroller);
  ASSERT_GE(sliders.size(), 2u);
  const std::shared_ptr<SliderParameter> top = sliders.front();
  const std::shared_ptr<SliderParameter> far = sliders.back();
  ASSERT_TRUE(top->IsShown());
  ASSERT_TRUE(far->IsShown());
  // The far row lies more than 400 px down, well beyond the 200 px view, so it starts off screen.
  ASSERT_LT(top->GetTop(), 200);
  ASSERT_GT(far->GetTop(), 400);

  // Only rows inside the view have made their controls; the off-screen row has no hot text and no
  // controls yet.
  EXPECT_TRUE(top->HasMadeControls());
  ASSERT_NE(top->GetHotText(), nullptr);
  EXPECT_TRUE(top->GetHotText()->IsVisible());
  EXPECT_FALSE(far->HasMadeControls());
  EXPECT_EQ(far->GetHotText(), nullptr);
  EXPECT_TRUE(far->GetControls().empty());

  // The model moves on while the row has no controls; they show the value they are made at.
  const ComponentParamRef param = far->GetParam();
  // Halfway between minimum and maximum, plus 1, so the value lies inside the range and, for the
  // later check, is not 0.
  const double value = (param->GetMinimum() + param->GetMaximum()) / 2 + 1;
  param->SetValueAt(0, value);
  // Counted so the scroll can be seen to add the new controls to the list's children.
  const std::size_t children = list->GetChildren().size();
  // Scrolls so the far row sits 50 px below the top of the view.
  list->OnVScroll(ScrollCode::kThumbTrack, far->GetTop() - 50, 0);

  ASSERT_TRUE(far->HasMadeControls());
  HotFloatControl* field = far->GetHotText();
  ASSERT_NE(field, nullptr);
  EXPECT_GT(list->GetChildren().size(), children);
  EXPECT_TRUE(field->IsVisible());
  EXPECT_TRUE(field->IsEnabled());
  // The field made on scrolling shows the row's value at the edit time, not a value held from when
  // the row was built.
  EXPECT_DOUBLE_EQ(field->GetValue(), AsScalar(far->GetValueAtEditTime()).value_or(-1));
  EXPECT_NE(AsScalar(far->GetValueAtEditTime()).value_or(-1), 0.0);
  // Placed in the row's band, now in the view.
  ASSERT_GE(far->GetTop(), 0);
  ASSERT_LT(far->GetTop(), 200);
  EXPECT_GE(field->GetBounds().top, far->GetTop());
  // The field lies within the row's own band, from its top to top + OwnHeight.
  EXPECT_LT(field->GetBounds().bottom, far->GetTop() + far->OwnHeight() + 1);
  // The range labels, kept unformatted until now, read as the row says.
  std::vector<std::string> labels;
  // Gathers the text of every Static among the row's controls to find the minimum and maximum
  // labels.
  for (const std::shared_ptr<ViewBase>& control : far->GetControls()) {
    if (const auto* label = dynamic_cast<const Static*>(control.get())) {
      labels.push_back(label->GetText());
    }
  }
  EXPECT_EQ(std::count(labels.begin(), labels.end(), far->GetMinLabel()), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), far->GetMaxLabel()), 1);
  EXPECT_NE(far->GetMinLabel(), far->GetMaxLabel());

  // Scrolling back leaves the made controls where they are owned: nothing is made twice.
  const std::size_t made = list->GetChildren().size();
  // Away and back again; the child count must stay as it was after the first scroll.
  list->OnVScroll(ScrollCode::kThumbTrack, 0, 0);
  list->OnVScroll(ScrollCode::kThumbTrack, far->GetTop() - 50, 0);
  EXPECT_EQ(list->GetChildren().size(), made);
  list->SetEffectControlsView(nullptr);
}

TEST_F(ListLayoutTest, ARowOutOfViewShowsTheValueOfTheEditTimeItIsScrolledToAfterTheTimeMoved) {
  FakeScroller scroller;
  const std::vector<std::shared_ptr<SliderParameter>> sliders = ShowBusyClipSliders(scroller);
  ASSERT_FALSE(sliders.empty());
  const std::shared_ptr<SliderParameter> far = sliders.back();
  ASSERT_NE(far, nullptr);
  ASSERT_FALSE(far->HasMadeControls());

  // A ramp over the clip's first ten seconds, then the edit line moves while the row is away.
  const ComponentParamRef param = far->GetParam();
  // Both ramp ends stay inside the range and at most 99 apart, e.g. minimum 0 and maximum 200 give
  // low 1 and high 100.
  const double low = param->GetMinimum() + 1;
  const double high = std::min(param->GetMaximum(), low + 100) - 1;
  ASSERT_EQ(ComponentParamActions::AddKeyframe(param, 0, low), EditStatus::Done);
  ASSERT_EQ(ComponentParamActions::AddKeyframe(param, 10 * kSecond, high), EditStatus::Done);
  const double before = AsScalar(far->GetValueAtEditTime()).value_or(-1);
  // Moves the edit line to 5 s of clip time, converted to sequence ticks, halfway up the ramp, so
  // the value there differs from the one at the old edit time.
  list->UpdateParamsUI(far->ClipTimeToSequenceTime(ClipTime(5 * kSecond)).Ticks(), false);
  const double now = AsScalar(far->GetValueAtEditTime()).value_or(-1);
  ASSERT_NE(now, before);
  // Moving the edit time does not make controls for a row out of view.
  EXPECT_FALSE(far->HasMadeControls());

  list->OnVScroll(ScrollCode::kThumbTrack, far->GetTop() - 50, 0);
  ASSERT_TRUE(far->HasMadeControls());
  ASSERT_NE(far->GetHotText(), nullptr);
  // Controls made later read the value at the new edit time.
  EXPECT_DOUBLE_EQ(far->GetHotText()->GetValue(), now);
  list->SetEffectControlsView(nullptr);
}

TEST_F(ListLayoutTest, CollapsedSectionTakesNoHeightAndItsRowsAreHidden) {
  const TrackItemRef clip = AddTwoPartClip();
  Open();
  Select({clip});
  // The two linked audio clips give two audio parts.
  ASSERT_EQ(list->GetNumberOfAudioParts(), 2);
  AudioPartInfo& first = *list->GetAudioParts()[0];
  AudioPartInfo& second = *list->GetAudioParts()[1];
  const int before = list->GetMaxHeight();
  const int firstRows = first.GetItems().TotalHeight();
  ASSERT_GT(firstRows, 0);
  // Each section header is 21 px high, so the second part's header follows the first header and
  // all of its rows.
  EXPECT_EQ(second.GetHeaderTop(), first.GetHeaderTop() + 21 + firstRows);

  // The audio expander command acts on the first part; its expander button holds 1 while
  // collapsed.
  ASSERT_TRUE(list->ObeyCommand(EffectControlsListView::kAudioExpanderCommand));
  EXPECT_FALSE(first.IsExpanded());
  EXPECT_EQ(first.GetExpanderButton()->GetValue(), 1);
  // The header stays; the rows sit at its bottom and take no height.
  EXPECT_GE(first.GetHeaderTop(), 0);
  EXPECT_EQ(first.GetItems().At(0)->GetTop(), first.GetHeaderTop() + 21);
  EXPECT_EQ(second.GetHeaderTop(), first.GetHeaderTop() + 21);
  EXPECT_FALSE(first.GetItems().At(0)->IsShown());
  EXPECT_EQ(list->GetMaxHeight(), before - firstRows);

  // The same command toggles the part open again, restoring its rows and the full height.
  list->OnAudioExpander(EffectControlsListView::kAudioExpanderCommand);
  EXPECT_TRUE(first.GetItems().At(0)->IsShown());
  EXPECT_EQ(list->GetMaxHeight(), before);

  // The video section's expander works the same way.
  const int videoRows = list->GetVideoItems().TotalHeight();
  list->OnVideoExpander();
  EXPECT_FALSE(list->IsVideoExpanded());
  EXPECT_EQ(list->GetVideoExpander()->GetValue(), 1);
  // With video collapsed, the first audio header comes straight after the 21 px video header.
  EXPECT_EQ(first.GetHeaderTop(), list->GetVideoHeaderTop() + 21);
  EXPECT_EQ(list->GetMaxHeight(), before - videoRows);
}

TEST_F(ListLayoutTest, AudioPartHeadersAreNumberedOnlyWhenThereAreSeveral) {
  Open();
  Select({AddTwoPartClip()});
  // The label list is cleared so it holds only the headers drawn by the next render.
  list->labels.clear();
  host->Render();
  EXPECT_EQ(list->labels, (Strings{"Video", "Audio 1", "Audio 2"}));

  // A lone audio clip on a3 at 30 to 35 s, in no link group, gives one audio part, whose header
  // carries no number.
  const TrackItemRef lone = AddClip(a3, {Make(kMatchName_Volume)}, 30 * kSecond, 35 * kSecond);
  Select({lone});
  list->labels.clear();
  // The whole host is invalidated so the next render repaints the headers and refills the cleared
  // labels.
  host->InvalidateAll();
  host->Render();
  EXPECT_EQ(list->labels, (Strings{"Audio"}));
}

TEST_F(ListLayoutTest, TransitionTargetDrawsNoSectionHeaders) {
  TransitionData data;
  data.displayName = "Cross Dissolve";
  const TrackItemRef transition =
      TrackItem::CreateTransition(MediaType::Video, 6 * kSecond, 7 * kSecond, data);
  v1->AddItem(transition);
  Open();
  Select({transition});
  host->Render();
  for (const std::string& label : list->labels) {
    EXPECT_EQ(label, "");
  }
  // A header top of -1 goes with no section header: the transition's row starts at the initial
  // baseline and the height is that row plus the 2 px margin.
  EXPECT_EQ(list->GetVideoHeaderTop(), -1);
  EXPECT_EQ(list->GetVideoItems().At(0)->GetTop(), EffectControlsListView::kInitialBaseline);
  EXPECT_EQ(list->GetMaxHeight(), list->GetVideoItems().At(0)->Height() + 2);
}

TEST_F(ListLayoutTest, PaintingSkipsRowsAboveTheViewAndStopsBelowIt) {
  const TrackItemRef clip = AddBusyClip();
  Open({300, 160});
  Select({clip});
  int total = 0;
  list->GetVideoItems().ForEachRow([&total](const auto&) {
    ++total;
    return true;
  });
  list->drawn.clear();
  host->Render();
  ASSERT_FALSE(list->drawn.empty());
  // With a 160 px view, fewer than half of the busy clip's rows are drawn.
  EXPECT_LT(static_cast<int>(list->drawn.size()), total / 2);
  for (const EffectItem* row : list->drawn) {
    EXPECT_LT(row->GetTop(), 160);
    // Each drawn row overlaps the visible band from 0 to 160.
    EXPECT_GT(row->GetTop() + row->Height(), 0);
  }

  // Scrolled to the middle: nothing above the view is drawn either.
  list->OnVScroll(ScrollCode::kThumbTrack, 300, 0);
  list->drawn.clear();
  host->InvalidateAll();
  host->Render();
  ASSERT_FALSE(list->drawn.empty());
  for (const EffectItem* row : list->drawn) {
    EXPECT_LT(row->GetTop(), 160);
    EXPECT_GT(row->GetTop() + row->OwnHeight(), 0) << row->GetName();
  }
}

TEST_F(ListLayoutTest, DisclosureChangeMovesTheRowsBelowAndAnnouncesIt) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  Open();
  Select({clip});
  MessageRecorder own;
  MessageRecorder keyframes;
  own.Listen(list->GetOwnStation());
  keyframes.Listen(list->GetKeyframeViewStation());
  const auto& rows = list->GetVideoItems();
  const int opacityHeight = rows.At(0)->Height();
  // The flag alone does not move anything; OnDisclosureStateChanged lays out again, so Crop moves
  // up to just below Opacity's folder title.
  rows.At(0)->SetIsExpanded(false);
  rows.At(0)->OnDisclosureStateChanged();
  EXPECT_EQ(rows.At(1)->GetTop(), rows.At(0)->GetTop() + EffectItem::kFolderTitleHeight);
  EXPECT_LT(rows.At(0)->Height(), opacityHeight);
  EXPECT_GE(own.Count("EffectControlsListChangedMessage"), 1);
  EXPECT_GE(keyframes.Count("EffectControlsRefreshKeyframesMessage"), 1);

  // Broadcasting a collapse-all on the list's station closes every effect row.
  BroadcastMessage(list->GetOwnStation(), DisclosureStateAllChanged(false));
  for (const auto& row : rows) {
    EXPECT_FALSE(row->IsExpanded());
  }
  // One 21 px header, two folder titles and the 2 px margin.
  EXPECT_EQ(list->GetMaxHeight(), 21 + 2 * EffectItem::kFolderTitleHeight + 2);
}

TEST_F(ListLayoutTest, TheZoomSettersWriteTheTimelineTheRowsAndKeyframeAreaRead) {
  // The refusals and the pixel frame rate are the timeline's (PanelTimelineTest).
  EXPECT_TRUE(list->SetTimePerPixel(0.5));
  // A setter returns true only when the value changes; a repeat, and a time per pixel of 0, give
  // false.
  EXPECT_FALSE(list->SetTimePerPixel(0.5));
  EXPECT_FALSE(list->SetTimePerPixel(0.0));
  EXPECT_DOUBLE_EQ(list->GetTimeline().GetSecondsPerPixel(), 0.5);
  // At 0.5 s per pixel, one pixel frame lasts half a second of ticks.
  EXPECT_EQ(list->GetPixelFrameRate().GetTicksPerFrame(), kTicksPerSecond / 2);

  EXPECT_TRUE(list->SetVisibleKeyframeTime(5 * kSecond));
  EXPECT_FALSE(list->SetVisibleKeyframeTime(5 * kSecond));
  EXPECT_EQ(list->GetTimeline().GetVisibleStart(), 5 * kSecond);
}

TEST_F(ListLayoutTest, SelectedEffectTitleIsFilledWithTheSelectionColour) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  Open({300, 200});
  Select({clip});
  const auto& row = list->GetVideoItems().At(0);
  const Color selected = ColorManager::GetColor("colors.effectscontrols.listview.selected");
  host->Render();
  // A pixel just inside the title and 2 px below the row top, where the selection fill should
  // appear.
  const int x = row->GetTitleLeft() + 1;
  const int y = row->GetTop() + 2;
  EXPECT_NE(Packed(host->GetImage().GetPixel(x, y)), Packed(selected));
  list->SelectItem(row, true);
  // The list is invalidated so the render repaints the row with its new selection.
  list->Invalidate();
  host->Render();
  EXPECT_EQ(Packed(host->GetImage().GetPixel(x, y)), Packed(selected));
  // The fill stops short of the row's buttons.
  EXPECT_NE(Packed(host->GetImage().GetPixel(300 - 54 + 1, y)), Packed(selected));
}

// Writes a picture of a built list for a person to look at (EC_LIST_PNG=path).
TEST_F(ListLayoutTest, RendersABuiltListToPng) {
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  // A mask on the blur gives the picture a mask row as well.
  blur->SetMasks({Make(kMatchName_Mask)});
  const TrackItemRef picture =
      AddClip(v1, {Make(kMatchName_Motion), Make(kMatchName_Opacity),
                   Make(kMatchName_TimeRemapping), blur, Make(kMatchName_Timecode)});
  const TrackItemRef left = AddClip(a1, {Make(kMatchName_Volume), Make(kMatchName_Delay)});
  const TrackItemRef right = AddClip(a2, {Make(kMatchName_Volume)});
  right->SetPartOrderKey(1);
  for (const TrackItemRef& item : {picture, left, right}) {
    item->SetLinkGroup(5);
  }
  list->SetDoShowVerticalSeparator(true);
  Open({420, 900});
  Select({picture});
  // Selects the second video row and collapses the first, then lays out again so the picture shows
  // both states.
  list->SelectItem(list->GetVideoItems().At(1), true);
  list->GetVideoItems().At(0)->SetIsExpanded(false);
  list->OnDisclosureStateChanged();
  host->Render();
  // The output goes to EC_LIST_PNG when set, otherwise to a fixed name in the temporary directory.
  const char* path = std::getenv("EC_LIST_PNG");
  const std::string out =
      path != nullptr
          ? path
          : (std::filesystem::temp_directory_path() / "effect-controls-list.png").string();
  std::string error;
  // SavePNG fills error on failure, and the text is printed with the expectation.
  EXPECT_TRUE(host->GetImage().SavePNG(out, &error)) << error;
  EXPECT_TRUE(ColorManager::ReportedUnknownKeys().empty());
}

}  // namespace

namespace {

TEST_F(ListLayoutTest, TheTextExpanderIsMadeHiddenUnlessTheStyleLeavesItOut) {
  Open();
  ASSERT_NE(list->GetTextExpander(), nullptr);
  EXPECT_FALSE(list->GetTextExpander()->IsVisible());
  EXPECT_FALSE(list->IsTextExpanded());

  // The first list and its host are dropped so a second list, styled before it is opened, can be
  // built.
  list->Destroy();
  host.reset();
  list = std::make_shared<CountingListView>(nullptr, "EffectControlsTest.Styled");
  // The style is set before Open, so the list is made without a text expander while keeping the
  // video expander.
  list->SetStyle(kStyleNoXOTextExpander);
  Open();
  EXPECT_EQ(list->GetTextExpander(), nullptr);
  EXPECT_NE(list->GetVideoExpander(), nullptr);
}

TEST_F(ListLayoutTest, TheWideNameStyleMovesASelectedParametersNameBand) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Crop)});
  Open({400, 200});
  Select({clip});
  // The first parameter row of Crop, selected so that its name band gets the selection fill.
  const std::shared_ptr<EffectItem> param = list->GetVideoItems().At(0)->GetItems().front();
  list->SelectParameter(param, true);
  const Color selected = ColorManager::GetColor("colors.effectscontrols.listview.selected");
  const int y = param->GetTop() + param->OwnHeight() - 4;
  auto isSelected = [&](int x) {
    return Packed(host->GetImage().GetPixel(x, y)) == Packed(selected);
  };
  host->InvalidateAll();
  host->Render();
  const int titleLeft = param->GetTitleLeft();
  const int indent = param->GetParameterIndentInPixels();
  // The name band runs from the title to 20 px before the middle.
  EXPECT_FALSE(isSelected(12));
  EXPECT_TRUE(isSelected(titleLeft + 1));
  EXPECT_TRUE(isSelected(400 / 2 - 20 + indent - 1));
  EXPECT_FALSE(isSelected(400 / 2 - 20 + indent + 1));

  // In the wide style the band runs from 10 px to 300 - 30 + i = 270 + i.
  list->SetStyle(kStyleWideParameterNames);
  host->InvalidateAll();
  host->Render();
  // From 10 px to three quarters of the width, less 30.
  EXPECT_FALSE(isSelected(9));
  EXPECT_TRUE(isSelected(11));
  EXPECT_TRUE(isSelected(400 * 3 / 4 + indent - 30 - 1));
  EXPECT_FALSE(isSelected(400 * 3 / 4 + indent - 30 + 1));
}

}  // namespace
