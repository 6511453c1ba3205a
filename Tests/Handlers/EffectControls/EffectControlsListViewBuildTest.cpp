/*
 * Checks how the effect-controls list view turns a selection into rows: a clip's effects, its
 * linked audio parts, a transition, or a master clip's chain. Each test adds clips to the
 * fixture's tracks and selects them, and the list builds from that selection. A style set with
 * SetStyle is checked after ClearAndRebuildList. Two helpers at the top build a test effect with a
 * counted group and flatten a row tree into one string, so a nested structure can be compared in
 * one expectation. Later tests cover selection bookkeeping, the messages a rebuild announces,
 * builds that fail and leave an empty list, and the Alt toggle that bypasses every effect of the
 * target as one undo step.
 */
#include <algorithm>
#include <string>

#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Handlers/EffectControls/Src/ParameterRowFactory.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Tests/Handlers/EffectControls/EffectControlsListViewTestSupport.h"
#include "Tests/Host/Model/WideText.h"

namespace {

using Strings = std::vector<std::string>;

// Makes a video effect whose first parameter opens a counted group described by the span text,
// followed by one float slider per name. In the group test, the spans "Smoothness;Settings;" with
// the names Smoothness, Settings and After give Counted{Smoothness@1, Settings@1}, After. The
// group holds the two named parameters, and After stays beside it one level up.
ComponentRef CountedGroupEffect(std::string_view spans, std::vector<std::string> following) {
  ComponentRef effect = Component::Create("XO.KRVN Test", "Test", MediaType::Video, false);
  effect->AddParam(ComponentParam::Create("Counted", ParamType::GroupBegin, WideText(spans))
                       ->SetGroupKind(GroupKind::Counted));
  for (const std::string& name : following) {
    effect->AddParam(ComponentParam::Create(name, ParamType::FloatSlider, 1.0));
  }
  return effect;
}

bool ClassIs(const EffectItem& row, std::string_view name) {
  // Compares only the start of the factory's class name, so a row kind matches whatever follows
  // that prefix.
  return ParameterRowFactory::GetRowClassName(row).starts_with(name);
}

// A row and every row under it on one line, "Name@level{Child, ...}", masks marked.
std::string Outline(const EffectItem& row) {
  // The cast gives null for rows that are not FilterItem, so only filter rows can carry the mask
  // mark.
  const auto* filter = dynamic_cast<const FilterItem*>(&row);
  std::string text = (filter != nullptr && filter->IsMask() ? "mask " : "") + row.GetName();
  // Level-0 rows get no suffix. "Timecode" stays bare, while its group's children print as
  // "Position@1".
  if (row.GetGroupLevel() > 0) {
    text += "@" + std::to_string(row.GetGroupLevel());
  }
  std::string children;
  // Children are outlined recursively in their stored order, which gives one depth-first line for
  // the whole subtree.
  for (const auto& child : row.GetItems()) {
    children += (children.empty() ? "" : ", ") + Outline(*child);
  }
  // A leaf prints without braces. An empty pair would otherwise appear after every parameter.
  return children.empty() ? text : text + "{" + children + "}";
}

std::string Outline(const EffectItemList& rows) {
  // Top-level rows are joined in list order. An empty list yields an empty string.
  std::string text;
  for (const auto& row : rows) {
    text += (text.empty() ? "" : ", ") + Outline(*row);
  }
  return text;
}

TEST_F(ListViewTest, ClipOpensTheVideoSectionWithFinishedShownRows) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Motion), Make(kMatchName_GaussianBlur),
                                         Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  Open();
  Select({clip});

  // A selected clip makes the view target the clip, and all four effects land in the video
  // section, with none in the graphics section.
  EXPECT_EQ(list->GetTargetKind(), EffectControlsListView::kTargetClip);
  EXPECT_EQ(list->GetVideoItems().Size(), 4u);
  EXPECT_TRUE(list->GetGraphicsItems().IsEmpty());
  EXPECT_TRUE(list->IsVideoExpanded());
  EXPECT_EQ(list->GetVideoTrackItem(), clip);
  // The keyframe selection is created for the clip's sequence. ClearList later sets it back to
  // null.
  ASSERT_NE(list->GetKeyframeSelection(), nullptr);
  EXPECT_EQ(list->GetKeyframeSelection()->GetSequence(), sequence);
  ASSERT_NE(list->GetVideoExpander(), nullptr);
  EXPECT_TRUE(list->GetVideoExpander()->IsVisible());
  // The expander value is 0 while the section is open. After ClearList the test further down
  // expects 1.
  EXPECT_EQ(list->GetVideoExpander()->GetValue(), 0);
  // Every row must be both created and shown once the build finishes, with no row left half made.
  for (const auto& row : list->GetVideoItems()) {
    EXPECT_TRUE(row->IsCreated());
    EXPECT_TRUE(row->IsShown());
  }
}

TEST_F(ListViewTest, GroupsAndCountedGroupsHoldTheirParametersAtEveryDepth) {
  const TrackItemRef clip = AddClip(
      v1, {Make(kMatchName_Timecode),
           CountedGroupEffect("Smoothness;Settings;", {"Smoothness", "Settings", "After"})});
  Select({clip});
  // The chain is Timecode then Test, yet Test prints first because the video section lists applied
  // effects last first. Timecode's own group "Position and Size" holds its two members at level 1,
  // and the rest of its parameters stay at level 0.
  EXPECT_EQ(Outline(list->GetVideoItems()),
            "Test{Counted{Smoothness@1, Settings@1}, After}, "
            "Timecode{Position and Size{Position@1, Size@1}, Time Display, Field Symbol, "
            "Starting Timecode, Offset}");
  // The Test row's first child is the counted group row itself, and it carries the group-begin
  // flag.
  const EffectItem& group = *list->GetVideoItems().At(0)->GetItems().front();
  EXPECT_TRUE(group.IsGroupBegin());
}

TEST_F(ListViewTest, TimeRemappingStyleBitDropsOnlyThatIntrinsic) {
  const TrackItemRef clip = AddClip(v1, Catalogue().CreateIntrinsics(MediaType::Video));
  Open();
  Select({clip});
  // Building the video intrinsics gives three rows in this order.
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Time Remapping", "Opacity", "Motion"}));

  // The style bit alone changes nothing already built. It is ClearAndRebuildList that drops the
  // Time Remapping row, and the other two rows stay in order.
  list->SetStyle(kStyleHideTimeRemapping);
  list->ClearAndRebuildList();
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Opacity", "Motion"}));
}

TEST_F(ListViewTest, GraphicsClipOpensTheGraphicsSectionAboveTheVideoSection) {
  ComponentRef text = Component::Create("XO.KRVN TextLayer", "Text", MediaType::Video, false);
  text->SetRole(ComponentRole::Graphics);
  ComponentRef shape = Component::Create("XO.KRVN ShapeLayer", "Shape", MediaType::Video, false);
  shape->SetRole(ComponentRole::Graphics);
  // Two of the five components have the graphics role. They are placed between the video effects
  // in the chain.
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Motion), text, Make(kMatchName_Opacity),
                                         shape, Make(kMatchName_GaussianBlur)});
  Open();
  Select({clip});

  // The five components split into two video rows and three graphics rows.
  EXPECT_EQ(list->GetVideoItems().Size(), 2u);
  EXPECT_EQ(list->GetGraphicsItems().Size(), 3u);
  EXPECT_TRUE(list->IsGraphicsExpanded());
  ASSERT_NE(list->GetGraphicsExpander(), nullptr);
  EXPECT_TRUE(list->GetGraphicsExpander()->IsVisible());
  // The graphics section comes first, the video section under it.
  EXPECT_LT(list->GetGraphicsHeaderTop(), list->GetVideoHeaderTop());
  // The graphics header starts at the list's initial baseline, so nothing sits above it.
  EXPECT_EQ(list->GetGraphicsHeaderTop(), EffectControlsListView::kInitialBaseline);
}

TEST_F(ListViewTest, MasterClipModeShowsTheMasterClipsChainAndNoAudio) {
  masterClip->GetVideoChain()->Append(Make(kMatchName_Tint));
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_GaussianBlur)});
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume)});
  clip->SetLinkGroup(1);
  sound->SetLinkGroup(1);
  // Master-clip mode is set before the view opens and the clip is selected, so the first build
  // already uses the master clip's chain.
  list->SetMasterClip(masterClip);
  Open();
  Select({clip});

  // Audio is shown because the clip is linked to a sound clip, yet master-clip mode loads no audio
  // parts.
  ASSERT_TRUE(list->GetShowAudio());
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Tint"}));
  EXPECT_EQ(list->GetVideoChain(), masterClip->GetVideoChain());
  EXPECT_TRUE(list->GetAudioParts().empty());

  // The same clip outside master-clip mode has its own effects and a mask-shape row.
  list->ClearMasterClip();
  // ClearMasterClip alone does not rebuild. The list only changes after ClearAndRebuildList.
  list->ClearAndRebuildList();
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Opacity", "Gaussian Blur"}));
  const EffectItem& blurRow = *list->GetVideoItems().At(1);
  ASSERT_FALSE(blurRow.GetItems().empty());
  // The first child of an effect that takes masks is its mask-shape row, which master-clip mode's
  // Tint row is not checked for.
  EXPECT_TRUE(ClassIs(*blurRow.GetItems().front(), "MaskShapeControl"));
  EXPECT_EQ(list->GetAudioParts().size(), 1u);
}

TEST_F(ListViewTest, EveryAudioPartGetsAnExpanderAndOnlySeveralPartsGetPlayButtons) {
  const TrackItemRef keyTwo = AddClip(a1, {Make(kMatchName_Volume)});
  const TrackItemRef keyZero = AddClip(a2, {Make(kMatchName_Panner)});
  const TrackItemRef keyOne = AddClip(a3, {Make(kMatchName_Delay)});
  // The order keys are set against track order, a1 then a2 then a3. The display order therefore
  // comes from the keys: keyZero, then keyOne, then keyTwo.
  keyTwo->SetPartOrderKey(2);
  keyZero->SetPartOrderKey(0);
  keyOne->SetPartOrderKey(1);
  // A shared link group makes the three clips parts of one selection, whichever of them is
  // clicked.
  for (const TrackItemRef& item : {keyTwo, keyZero, keyOne}) {
    item->SetLinkGroup(4);
  }
  Open();
  Select({keyTwo});

  ASSERT_EQ(list->GetNumberOfAudioParts(), 3);
  // The buttons are numbered in display order.
  EXPECT_EQ(list->GetAudioParts()[0]->GetTrackItem(), keyZero);
  EXPECT_EQ(Titles(list->GetAudioParts()[0]->GetItems()), (Strings{"Panner"}));
  // Command ids are a base plus the display index. The third part's play button is
  // kPlayAudioPartCommand + 2.
  for (int index = 0; index < 3; ++index) {
    const AudioPartInfo& part = *list->GetAudioParts()[static_cast<std::size_t>(index)];
    EXPECT_TRUE(part.IsExpanded());
    ASSERT_NE(part.GetExpanderButton(), nullptr);
    EXPECT_EQ(part.GetExpanderButton()->GetCommand(),
              EffectControlsListView::kAudioExpanderCommand + index);
    ASSERT_NE(part.GetPlayButton(), nullptr);
    EXPECT_EQ(part.GetPlayButton()->GetCommand(),
              EffectControlsListView::kPlayAudioPartCommand + index);
    EXPECT_TRUE(part.GetPlayButton()->IsEnabled());
  }
  // An audio-only selection leaves the video section empty.
  EXPECT_TRUE(list->GetVideoItems().IsEmpty());

  Select({keyZero});  // same clip: nothing to rebuild
  // The selection is emptied so that the next Select is a real change.
  sequence->SetSelection({});
  // This clip sits at 20 to 25 seconds and belongs to no link group, so it forms a selection of
  // one part.
  const TrackItemRef single = AddClip(a1, {Make(kMatchName_Volume)}, 20 * kSecond, 25 * kSecond);
  Select({single});
  ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
  // With a single part there is no play button, but the expander is still made.
  EXPECT_EQ(list->GetAudioParts()[0]->GetPlayButton(), nullptr);
  EXPECT_NE(list->GetAudioParts()[0]->GetExpanderButton(), nullptr);
}

TEST_F(ListViewTest, SlowedAudioPartCannotPlayOnItsOwn) {
  const TrackItemRef first = AddClip(a1, {Make(kMatchName_Volume)});
  const TrackItemRef second = AddClip(a2, {Make(kMatchName_Volume)});
  first->SetLinkGroup(3);
  second->SetLinkGroup(3);
  second->SetPartOrderKey(1);
  // Playing at half speed is what makes the second part refuse to play.
  second->SetSpeed(0.5);
  Open();
  Select({first});
  // Only part 0 can play. Index 2 is past the last part and -1 is before the first, and both
  // return false instead of failing.
  EXPECT_TRUE(list->CanPlayAudioPart(0));
  EXPECT_FALSE(list->CanPlayAudioPart(1));
  EXPECT_FALSE(list->CanPlayAudioPart(2));
  EXPECT_FALSE(list->CanPlayAudioPart(-1));
  EXPECT_FALSE(list->GetAudioParts()[1]->GetPlayButton()->IsEnabled());
}

TEST_F(ListViewTest, AudioEffectWithItsOwnWindowGetsTheTwoCustomRowsFirst) {
  ComponentRef plugin = Make(kMatchName_Delay);
  // Only the effect marked as having a setup dialog should get the custom rows.
  plugin->SetHasSetupDialog(true);
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume), plugin});
  Select({sound});
  ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
  const EffectItemList& rows = list->GetAudioParts()[0]->GetItems();
  ASSERT_EQ(Titles(rows), (Strings{"Volume", "Delay"}));
  const auto& children = rows.At(1)->GetItems();
  // Five children: two custom rows, then Delay's three parameters.
  ASSERT_EQ(children.size(), 5u);
  EXPECT_TRUE(ClassIs(*children[0], "CustomAudioFilterItem"));
  EXPECT_TRUE(ClassIs(*children[1], "CustomAudioFilterItem"));
  // The names of the custom rows are read from the rows themselves, so the test does not fix their
  // text.
  EXPECT_EQ(ChildTitles(*rows.At(1)),
            (Strings{children[0]->GetName(), children[1]->GetName(), "Delay", "Feedback", "Mix"}));
  // An audio effect without its own window has none.
  for (const auto& child : rows.At(0)->GetItems()) {
    EXPECT_FALSE(ClassIs(*child, "CustomAudioFilterItem"));
  }
}

class TransitionListTest : public ListViewTest {
 protected:
  // Adds a cross-dissolve spanning 6 to 7 seconds on v1 and appends the given components to its
  // own chain in order. The transition is then added to the track.
  TrackItemRef AddTransition(std::vector<ComponentRef> ownChain) {
    TransitionData data;
    data.matchName = "XO.KRVN CrossDissolve";
    data.displayName = "Cross Dissolve";
    TrackItemRef item =
        TrackItem::CreateTransition(MediaType::Video, 6 * kSecond, 7 * kSecond, data);
    for (const ComponentRef& component : ownChain) {
      item->GetComponentChain()->Append(component);
    }
    v1->AddItem(item);
    return item;
  }
};

TEST_F(TransitionListTest, TransitionShowsOnlyItsRow) {
  const TrackItemRef transition = AddTransition({});
  Open();
  Select({transition});
  // A transition with an empty chain of its own gives the transition target and a single
  // transition row.
  EXPECT_EQ(list->GetTargetKind(), EffectControlsListView::kTargetTransition);
  ASSERT_EQ(list->GetVideoItems().Size(), 1u);
  EXPECT_TRUE(ClassIs(*list->GetVideoItems().At(0), "VideoTransitionItem"));
  EXPECT_EQ(list->GetVideoTrackItem(), transition);
  // For a transition the video expander exists but is hidden.
  EXPECT_FALSE(list->GetVideoExpander()->IsVisible());
}

TEST_F(TransitionListTest, OwnChainOfOneComponentShowsOnlyTheTransitionRow) {
  const TrackItemRef transition = AddTransition({Make(kMatchName_Opacity)});
  Open();
  Select({transition});
  // A single component in the transition's own chain changes the target kind and the chain used,
  // but it adds no row.
  EXPECT_EQ(list->GetTargetKind(), EffectControlsListView::kTargetTransitionComponent);
  EXPECT_EQ(list->GetTransitionChain(), transition->GetComponentChain());
  ASSERT_EQ(list->GetVideoItems().Size(), 1u);
  EXPECT_TRUE(ClassIs(*list->GetVideoItems().At(0), "VideoTransitionItem"));
}

TEST_F(TransitionListTest, OwnChainOfTwoComponentsAddsAnEffectRowAfterTheTransition) {
  const TrackItemRef transition =
      AddTransition({Make(kMatchName_Opacity), Make(kMatchName_GaussianBlur)});
  Open();
  Select({transition});
  ASSERT_EQ(list->GetVideoItems().Size(), 2u);
  EXPECT_TRUE(ClassIs(*list->GetVideoItems().At(0), "VideoTransitionItem"));
  // The second row belongs to the component at chain index 1. The component at index 0 gets no row
  // of its own.
  EXPECT_EQ(Filter(list->GetVideoItems(), 1).Component(),
            transition->GetComponentChain()->GetAt(1));
  // No masks for a transition's effect.
  for (const auto& child : list->GetVideoItems().At(1)->GetItems()) {
    EXPECT_FALSE(ClassIs(*child, "MaskShapeControl"));
  }
}

TEST_F(ListViewTest, NullGroupIsAFailedPreconditionAndBuildsNothing) {
  // Assertions recorded earlier are cleared so that the count below covers only these four calls.
  ClearRecordedDebugAssertions();
  // Each rebuild records a debug assertion for a null group instead of throwing, and the calls
  // carry on to the next one.
  list->RebuildVideoClipView(nullptr);
  list->RebuildAudioClipView(nullptr);
  list->RebuildTransitionView(nullptr);
  list->RebuildTransitionComponentView(nullptr);
  const auto& records = RecordedDebugAssertions();
  ASSERT_EQ(records.size(), 4u);
  for (const DebugAssertionRecord& record : records) {
    EXPECT_EQ(record.message, "Invalid inTrackItemGroup");
    EXPECT_EQ(record.condition, "inTrackItemGroup != NULL");
    // The function name only needs to contain the Rebuild prefix, which matches all four entry
    // points.
    EXPECT_NE(record.function.find("EffectControlsListView::Rebuild"), std::string::npos);
  }
  EXPECT_TRUE(list->GetVideoItems().IsEmpty());
  EXPECT_TRUE(list->GetAudioParts().empty());
  // A failed precondition also leaves the video section closed.
  EXPECT_FALSE(list->IsVideoExpanded());
}

TEST_F(ListViewTest, MasksBecomeRowsUnderTheMaskShapeRowOneLevelDeeper) {
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  blur->SetMasks({Make(kMatchName_Mask), Make(kMatchName_Mask)});
  const TrackItemRef clip = AddClip(v1, {blur});
  Select({clip});
  const EffectItem& row = *list->GetVideoItems().At(0);
  // At least three children: the mask-shape row and the two masks.
  ASSERT_GE(row.GetItems().size(), 3u);
  EXPECT_TRUE(ClassIs(*row.GetItems()[0], "MaskShapeControl"));
  for (std::size_t i = 1; i <= 2; ++i) {
    const auto* mask = dynamic_cast<const FilterItem*>(row.GetItems()[i].get());
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->IsMask());
    EXPECT_EQ(mask->GetGroupLevel(), 1);
    // Masks are filter rows, but they sit one level deep and are not marked top-level the way
    // effect rows are.
    EXPECT_FALSE(mask->GetOptions().topLevel);
  }
  // The effect's own parameters follow the masks, starting at index 3.
  EXPECT_EQ(row.GetItems()[3]->GetName(), "Blurriness");

  // With the no-mask style, both the shape row and the mask rows go away, and only the three blur
  // parameters remain.
  list->SetStyle(kStyleNoMaskControls);
  list->ClearAndRebuildList();
  EXPECT_EQ(ChildTitles(*list->GetVideoItems().At(0)),
            (Strings{"Blurriness", "Blur Dimensions", "Repeat Edge Pixels"}));
}

TEST_F(ListViewTest, HiddenParametersAreSetAside) {
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  // The parameter is made invisible on the model before the clip is built.
  blur->FindParam("Blur Dimensions")->SetVisible(false);
  Select({AddClip(v1, {blur})});
  const auto& children = list->GetVideoItems().At(0)->GetItems();
  const auto hidden = std::find_if(children.begin(), children.end(), [](const auto& row) {
    return row->GetName() == "Blur Dimensions";
  });
  ASSERT_NE(hidden, children.end());
  // A hidden parameter still gets a row, which is why it can be found by name. The row is set
  // aside and not shown.
  EXPECT_TRUE((*hidden)->IsSetAside());
  EXPECT_FALSE((*hidden)->IsShown());
}

TEST_F(ListViewTest, RebuildDestroysTheOldRowsAndAnnouncesTheNewList) {
  MessageRecorder own;
  MessageRecorder keyframes;
  own.Listen(list->GetOwnStation());
  keyframes.Listen(list->GetKeyframeViewStation());
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  Open();
  Select({clip});
  // Keeping a shared pointer keeps the old row object alive after the rebuild, so its destroyed
  // flag can be read.
  const std::shared_ptr<EffectItem> before = list->GetVideoItems().At(0);
  // The first build sends one list-changed message to the view's own station and one keyframe
  // refresh to the keyframe view.
  EXPECT_EQ(own.Count("EffectControlsListChangedMessage"), 1);
  EXPECT_EQ(keyframes.Count("EffectControlsRefreshKeyframesMessage"), 1);

  // Appending to the chain rebuilds the list with no explicit call, and the old row is destroyed.
  clip->GetComponentChain()->Append(Make(kMatchName_Crop));  // a structure change rebuilds
  EXPECT_TRUE(before->IsDestroyed());
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Opacity", "Crop"}));
  EXPECT_EQ(own.Count("EffectControlsListChangedMessage"), 2);

  // ClearList empties the section and resets every value the first test saw: the expander is
  // hidden with value 1, and the track item and keyframe selection are null.
  list->ClearList();
  EXPECT_TRUE(list->GetVideoItems().IsEmpty());
  EXPECT_FALSE(list->IsVideoExpanded());
  EXPECT_FALSE(list->GetVideoExpander()->IsVisible());
  EXPECT_EQ(list->GetVideoExpander()->GetValue(), 1);
  EXPECT_EQ(list->GetVideoTrackItem(), nullptr);
  EXPECT_EQ(list->GetKeyframeSelection(), nullptr);
}

TEST_F(ListViewTest, ClearSelectionEmptiesBothSelectionsAndEveryFlag) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  Select({clip});
  MessageRecorder own;
  own.Listen(list->GetOwnStation());

  // Clearing an empty selection announces nothing.
  list->ClearSelection();  // nothing selected: no announcement
  EXPECT_EQ(own.Count("EffectControlsFilterSelectionChangedMessage"), 0);

  const auto& rows = list->GetVideoItems();
  list->SelectItem(rows.At(0), true);
  list->SelectItem(rows.At(1), true);
  // Selecting the same row twice leaves two selected items, not three.
  list->SelectItem(rows.At(1), true);  // twice is once
  // Crop takes no masks: its first child is its first parameter.
  list->SelectParameter(rows.At(1)->GetItems().front(), true);
  EXPECT_EQ(list->GetSelectedItems().Size(), 2u);
  EXPECT_EQ(list->GetSelectedParameters().Size(), 1u);
  EXPECT_TRUE(rows.At(1)->IsSelected());

  // Deselecting removes only that row and clears its selected flag.
  list->SelectItem(rows.At(0), false);
  EXPECT_EQ(list->GetSelectedItems().Size(), 1u);
  EXPECT_FALSE(rows.At(0)->IsSelected());

  // One clear empties both item and parameter selections and the flags of the rows. The final
  // count of 1 shows that the SelectItem and SelectParameter calls above sent none of these
  // messages.
  list->ClearSelection();
  EXPECT_TRUE(list->GetSelectedItems().IsEmpty());
  EXPECT_TRUE(list->GetSelectedParameters().IsEmpty());
  EXPECT_FALSE(rows.At(1)->IsSelected());
  EXPECT_FALSE(rows.At(1)->GetItems().front()->IsSelected());
  EXPECT_EQ(own.Count("EffectControlsFilterSelectionChangedMessage"), 1);
}

TEST_F(ListViewTest, PastedEffectIsSelectedAfterTheRebuild) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  Select({clip});
  const ComponentRef crop = clip->GetComponentChain()->GetAt(1);
  // The message marks Crop to be selected by the next rebuild.
  BroadcastMessage(list->GetOwnStation(), EmbeddedEffectAdded(crop));
  // The rebuild selects Crop, and its row at index 1 is marked selected.
  list->ClearAndRebuildList();
  ASSERT_EQ(list->GetSelectedItems().Size(), 1u);
  EXPECT_EQ(list->GetSelectedItems().At(0).component, crop);
  EXPECT_TRUE(list->GetVideoItems().At(1)->IsSelected());
  // Only once.
  list->ClearSelection();
  // The mark is used up by the first rebuild, so a second rebuild after clearing selects nothing.
  list->ClearAndRebuildList();
  EXPECT_TRUE(list->GetSelectedItems().IsEmpty());
}

TEST_F(ListViewTest, DumpListsEveryRowInDisplayOrderWithItsPath) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Timecode)});
  Open();
  Select({clip});
  const std::vector<StateDumpRow> rows = list->GetDumpRows();
  ASSERT_GE(rows.size(), 4u);
  // Each dump row carries the path of names from the top-level effect down to itself.
  EXPECT_EQ(rows[0].path, (Strings{"Timecode"}));
  EXPECT_EQ(rows[0].className, "FilterItem");
  EXPECT_TRUE(rows[0].expanded);
  EXPECT_TRUE(rows[0].shown);
  EXPECT_EQ(rows[1].path, (Strings{"Timecode", "Position and Size"}));
  EXPECT_EQ(rows[2].path, (Strings{"Timecode", "Position and Size", "Position"}));
  EXPECT_EQ(rows[2].groupLevel, 1);
  // A row's first child starts one folder title height below the row.
  EXPECT_EQ(rows[1].top, rows[0].top + EffectItem::kFolderTitleHeight);
  // Among shown rows, tops strictly increase in dump order. Pairs that involve a row that is not
  // shown are skipped.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].shown && rows[i - 1].shown) {
      EXPECT_GT(rows[i].top, rows[i - 1].top) << i;
    }
  }
}

TEST_F(ListViewTest, SelectionOfLinkedClipShowsVideoAndAudioAndSameSelectionDoesNotRebuild) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume)});
  clip->SetLinkGroup(7);
  sound->SetLinkGroup(7);
  Open();
  Select({clip});
  // Selecting the video half of a linked pair shows both sections.
  EXPECT_TRUE(list->GetShowVideo());
  EXPECT_TRUE(list->GetShowAudio());
  const std::shared_ptr<EffectItem> row = list->GetVideoItems().At(0);
  // Running the selection handler again with an unchanged selection leaves the rows in place; a
  // rebuild would have destroyed them.
  list->DoSequenceClipSelectionChanged(sequence);
  EXPECT_FALSE(row->IsDestroyed());

  // An empty selection clears both the video rows and the audio parts.
  Select({});
  EXPECT_TRUE(list->GetVideoItems().IsEmpty());
  EXPECT_TRUE(list->GetAudioParts().empty());
}

}  // namespace

namespace {

TEST_F(ListViewTest, StyleBitsReachTheEffectRowsOptions) {
  list->SetStyle(kStyleCheckboxSwitch | kStyleIndentFilters | kStyleStartCollapsed |
                 kStyleNoFilterIndent | kStyleNoVideoSetupButton);
  // HasECPStyle is true when any of the given bits is set. IndentFilters is set while NoAudio is
  // not, so the first call is true; neither NoAudio nor NoMaskControls is set, so the second is
  // false.
  EXPECT_TRUE(list->HasECPStyle(kStyleIndentFilters | kStyleNoAudio));
  EXPECT_FALSE(list->HasECPStyle(kStyleNoAudio | kStyleNoMaskControls));
  Select({AddClip(v1, {Make(kMatchName_Opacity)})});
  const FilterItemOptions& options = Filter(list->GetVideoItems(), 0).GetOptions();
  EXPECT_TRUE(options.topLevel);
  EXPECT_TRUE(options.checkboxSwitch);
  EXPECT_TRUE(options.noVideoSetupButton);
  // The indent style gives top-level effect rows an indent of 40. With kStyleNone it is 0.
  EXPECT_EQ(options.indent, 40);
  EXPECT_TRUE(options.startCollapsed);
  EXPECT_TRUE(options.noIndent);

  list->SetStyle(kStyleNone);
  list->ClearAndRebuildList();
  const FilterItemOptions& plain = Filter(list->GetVideoItems(), 0).GetOptions();
  EXPECT_FALSE(plain.checkboxSwitch);
  EXPECT_EQ(plain.indent, 0);
  EXPECT_FALSE(plain.startCollapsed);
  EXPECT_FALSE(plain.noIndent);
}

TEST_F(ListViewTest, NoAudioStyleLoadsNoPartsAndNoVideoExpanderStyleMakesNoButton) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume)});
  clip->SetLinkGroup(6);
  sound->SetLinkGroup(6);
  list->SetStyle(kStyleNoAudio | kStyleNoVideoExpander);
  Open();
  Select({clip});
  // The no-video-expander style removes only the video button. The graphics expander is still
  // made.
  EXPECT_EQ(list->GetVideoExpander(), nullptr);
  EXPECT_NE(list->GetGraphicsExpander(), nullptr);
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Opacity"}));
  // The no-audio style loads no parts even though the clip is linked to a sound clip.
  EXPECT_TRUE(list->GetAudioParts().empty());
  // The section keeps its header without a button.
  EXPECT_EQ(list->GetVideoItems().At(0)->GetTop(), EffectControlsListView::kSectionHeaderHeight);
}

TEST_F(ListViewTest, FindsTheAudioPartOfARowAtAnyDepth) {
  const TrackItemRef first = AddClip(a1, {Make(kMatchName_Volume)});
  const TrackItemRef second = AddClip(a2, {Make(kMatchName_Delay)});
  first->SetLinkGroup(8);
  second->SetLinkGroup(8);
  second->SetPartOrderKey(1);
  Select({first});
  ASSERT_EQ(list->GetNumberOfAudioParts(), 2);
  const EffectItem& delay = *list->GetAudioParts()[1]->GetItems().At(0);
  // The part is found from the effect row and also from its last child, so lookup works below the
  // top level.
  EXPECT_EQ(list->FindAudioPartInfo(delay), list->GetAudioParts()[1].get());
  EXPECT_EQ(list->FindAudioPartInfo(*delay.GetItems().back()), list->GetAudioParts()[1].get());
  // With two parts, index 2 is out of range and gives null.
  EXPECT_EQ(list->FindAudioPartInfoByIndex(2), nullptr);
  // A row that belongs to no part gives null.
  EffectItem stranger(nullptr, "Stranger", StationName());
  EXPECT_EQ(list->FindAudioPartInfo(stranger), nullptr);
}

}  // namespace

namespace {

// A list whose video build meets a missing model object after it made its rows.
class FailingListView : public EffectControlsListView {
 public:
  using EffectControlsListView::EffectControlsListView;
  void LoadVideoFilters(const TrackItemRef& trackItem, const ComponentChainRef& chain,
                        bool masterClipMode) override {
    // The base load runs first, so rows exist before the throw. The first row is then kept so that
    // the test can check it was destroyed.
    EffectControlsListView::LoadVideoFilters(trackItem, chain, masterClipMode);
    if (fail) {
      // Keeping the row in made holds it alive after the list drops it.
      made = GetVideoItems().Size() > 0 ? GetVideoItems().At(0) : nullptr;
      throw NullInterfaceException("IComponentChain");
    }
  }
  // Starts true, so the first build fails. The test clears it to let the next build through.
  bool fail = true;
  std::shared_ptr<EffectItem> made;
};

TEST_F(ListViewTest, ABuildThatThrowsLeavesAnEmptyAnnouncedListAndTheNextBuildWorks) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  // A separate view with a null parent, so the failure does not touch the fixture's list.
  auto failing = std::make_shared<FailingListView>(nullptr, "EffectControlsTest.Failing");
  MessageRecorder own;
  own.Listen(failing->GetOwnStation());
  // The selection is set on the sequence directly, and the handler is called by hand so that the
  // throw can be caught.
  sequence->SetSelection({clip});

  EXPECT_THROW(failing->DoSequenceClipSelectionChanged(sequence), NullInterfaceException);
  ASSERT_NE(failing->made, nullptr);
  EXPECT_TRUE(failing->made->IsDestroyed());
  EXPECT_TRUE(failing->GetVideoItems().IsEmpty());
  EXPECT_EQ(failing->GetVideoTrackItem(), nullptr);
  // After the failed build the list's height is only the extra margin.
  EXPECT_EQ(failing->GetMaxHeight(), EffectControlsListView::kMaxHeightExtra);
  // The failed build still announces one list change, for the empty list.
  EXPECT_EQ(own.Count("EffectControlsListChangedMessage"), 1);

  // The same selection again is not taken for a list that is already built.
  failing->fail = false;
  // Because the failed build kept no track item, the unchanged selection is built again instead of
  // being skipped.
  failing->DoSequenceClipSelectionChanged(sequence);
  EXPECT_EQ(Titles(failing->GetVideoItems()), (Strings{"Opacity", "Crop"}));
  // This view is not the fixture's, so it is destroyed here.
  failing->Destroy();
}

}  // namespace

namespace {

TEST_F(ListViewTest, AltToggleSwitchesEveryEffectOfTheTargetAsOneUndoStep) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume), Make(kMatchName_Delay)});
  clip->SetLinkGroup(11);
  sound->SetLinkGroup(11);
  Open();
  Select({clip});
  // The effects are read again on each call, so every check sees the chains as they stand.
  auto everyEffect = [&] {
    std::vector<ComponentRef> all = clip->GetComponentChain()->GetComponents();
    const auto& audio = sound->GetComponentChain()->GetComponents();
    all.insert(all.end(), audio.begin(), audio.end());
    return all;
  };
  ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
  // The Volume row is kept so that its enabled state can be checked after the toggle and after the
  // undo.
  FilterItem& volumeRow = Filter(list->GetAudioParts()[0]->GetItems(), 0);

  // An Alt toggle on one video row bypasses all four effects, the audio ones included, and records
  // one SetBypass undo entry.
  Filter(list->GetVideoItems(), 1).Toggle(kKeyModifierAlt);
  for (const ComponentRef& component : everyEffect()) {
    EXPECT_TRUE(component->IsBypassed()) << component->GetDisplayName();
  }
  EXPECT_EQ(project->GetUndoStack().GetUndoNames(),
            (Strings{"MZ.ComponentChainActions.SetBypass"}));
  // Row 0, which was not clicked, is disabled too, and so is the audio part's row.
  EXPECT_FALSE(Filter(list->GetVideoItems(), 0).IsEnabled());
  EXPECT_FALSE(volumeRow.IsEnabled());

  // One undo turns all four back on.
  ASSERT_TRUE(project->GetUndoStack().Undo());
  for (const ComponentRef& component : everyEffect()) {
    EXPECT_FALSE(component->IsBypassed()) << component->GetDisplayName();
  }
  EXPECT_TRUE(volumeRow.IsEnabled());

  // Effects that cannot be edited stay as they are.
  sequence->SetReadOnly(true);
  // On a read-only sequence, turning all effects off changes nothing and adds no undo entry. The
  // list is empty because the earlier entry was undone.
  list->OnFilterOnOffAllChanged(false);
  for (const ComponentRef& component : everyEffect()) {
    EXPECT_FALSE(component->IsBypassed()) << component->GetDisplayName();
  }
  EXPECT_TRUE(project->GetUndoStack().GetUndoNames().empty());
}

}  // namespace

namespace {

TEST_F(ListViewTest, AGroupListingAMissingItemReportsAMissingInterfaceAndBuildsNothing) {
  TrackItemGroup video;
  // A group whose only entry is null.
  video.videoItems = {nullptr};
  TrackItemGroup audio;
  audio.audioItems = {nullptr};
  // Each rebuild throws NullInterfaceException for the null entry.
  EXPECT_THROW(list->RebuildVideoClipView(&video), NullInterfaceException);
  EXPECT_THROW(list->RebuildTransitionComponentView(&video), NullInterfaceException);
  EXPECT_THROW(list->RebuildAudioClipView(&audio), NullInterfaceException);
  // The show flag is set first to video and then to audio, so each call goes to the group of the
  // matching media type.
  list->SetShowVideo(true);
  EXPECT_THROW(list->RebuildTransitionView(&video), NullInterfaceException);
  list->SetShowVideo(false);
  list->SetShowAudio(true);
  EXPECT_THROW(list->RebuildTransitionView(&audio), NullInterfaceException);
  // After all five throws nothing has been built and no track item is kept.
  EXPECT_TRUE(list->GetVideoItems().IsEmpty());
  EXPECT_TRUE(list->GetAudioParts().empty());
  EXPECT_EQ(list->GetVideoTrackItem(), nullptr);
}

}  // namespace
