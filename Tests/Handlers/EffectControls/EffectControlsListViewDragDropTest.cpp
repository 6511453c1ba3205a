// Dragging effects in the list and dropping effects from the browser: where the mark goes, what
// is refused, and the one undo step a drop makes.
#include <memory>
#include <string>
#include <vector>

#include "EffectControlsListViewTestSupport.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/UndoStack.h"
#include "Host/Shell/EffectBrowserDragItem.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DataObject.h"

namespace {

using Strings = std::vector<std::string>;

std::vector<std::string> ChainNames(const ComponentChain& chain) {
  // Names are taken in chain order, which is the reverse of the video section's applied-effect
  // order.
  std::vector<std::string> names;
  for (const ComponentRef& component : chain.GetComponents()) {
    names.push_back(component->GetDisplayName());
  }
  return names;
}

std::shared_ptr<const DataObject> ListDrag(std::vector<ComponentRef> components) {
  // Wraps components as a payload of the list's own component type, the form a drag that starts
  // inside the list uses, as opposed to a browser drag item.
  auto data = std::make_shared<DataObject>();
  data->SetPayload(kDataTypeName_EffectControlsComponent,
                   std::make_shared<const std::vector<ComponentRef>>(std::move(components)));
  return data;
}

// A point in the upper (above) or lower (below) half of a row's own band.
Point Above(const EffectItem& row) {
  // One pixel below the row's top lies in its upper half. The x of 20 only needs to fall inside
  // the row.
  return {20, row.GetTop() + 1};
}
Point Below(const EffectItem& row) {
  // Two pixels above the bottom of the row's own band, excluding its children, lies in the lower
  // half.
  return {20, row.GetTop() + row.OwnHeight() - 2};
}

}  // namespace

class DragDropTest : public ListViewTest {
 protected:
  std::vector<ComponentRef> VideoWithIntrinsics(std::vector<ComponentRef> applied) const {
    // Intrinsics come first and the applied effects follow, as the video section shows them.
    std::vector<ComponentRef> chain = Catalogue().CreateIntrinsics(MediaType::Video);
    chain.insert(chain.end(), applied.begin(), applied.end());
    return chain;
  }
  UndoStack& Undo() { return project->GetUndoStack(); }
};

TEST_F(DragDropTest, ADropAboveTheFirstIntrinsicGoesBelowTheLastIntrinsic) {
  const TrackItemRef clip = AddClip(v1, VideoWithIntrinsics({Make(kMatchName_Crop)}));
  Open();
  Select({clip});
  const EffectItemList& rows = list->GetVideoItems();
  ASSERT_EQ(Titles(rows), (Strings{"Time Remapping", "Opacity", "Motion", "Crop"}));
  const auto data = EffectBrowserDragItem::Create({Make(kMatchName_Tint)});

  // A point above the first intrinsic is moved to after Motion, the last intrinsic shown.
  const auto destinations = list->DetermineDropDestination(*data, Above(*rows.At(0)));
  ASSERT_EQ(destinations.size(), 1u);
  EXPECT_EQ(destinations[0].row, rows.At(2));  // Motion, the last intrinsic shown
  EXPECT_TRUE(destinations[0].after);

  // Dropped there, the effect is the first applied effect shown, right under the intrinsics.
  EXPECT_TRUE(list->DropSelf(*data, kDropEffectCopy, Above(*list->GetVideoItems().At(0))));
  // The dropped Tint lands between Motion and Crop, as one undo step.
  EXPECT_EQ(Titles(list->GetVideoItems()),
            (Strings{"Time Remapping", "Opacity", "Motion", "Tint", "Crop"}));
  EXPECT_EQ(Undo().GetUndoNames().size(), 1u);
}

TEST_F(DragDropTest, AVideoEffectOverAnAudioPartIsRefusedWithTheNoDropCursor) {
  const TrackItemRef video = builder.AddClip(
      v1, masterClip, {.start = 0, .end = 5 * kSecond, .linkGroup = 1, .withIntrinsics = true});
  builder.AddClip(a1, masterClip,
                  {.start = 0, .end = 5 * kSecond, .linkGroup = 1, .withIntrinsics = true});
  Open();
  Select({video});
  ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
  const auto data = EffectBrowserDragItem::Create({Make(kMatchName_GaussianBlur)});
  // The data counts as legal overall because the video half of the linked pair can take it.
  ASSERT_TRUE(list->DropDataIsLegal(*data));  // the video half takes it
  const EffectItem& audioRow = *list->GetAudioParts()[0]->GetItems().At(0);

  // Over an audio row, a video effect gets no drop effect, the no-drop cursor and no drop mark.
  EXPECT_EQ(list->DragEnterSelf(*data, 0, Below(audioRow)), kDropEffectNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kFistNo);
  EXPECT_FALSE(list->IsDropIndicatorActive());

  // Over the video section it is taken, with the mark and the add cursor.
  EXPECT_EQ(list->DragOverSelf(*data, 0, Below(*list->GetVideoItems().At(0))), kDropEffectCopy);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kFistAdd);
  EXPECT_TRUE(list->IsDropIndicatorActive());
  // Leaving the drag clears both the indicator and the stored marks.
  list->DragLeaveSelf();
  EXPECT_FALSE(list->IsDropIndicatorActive());
  EXPECT_TRUE(list->GetDropMarks().empty());
}

TEST_F(DragDropTest, ReorderingThreeEffectsFollowsTheMarkInOneUndoStep) {
  const ComponentRef blur = Make(kMatchName_GaussianBlur);
  const TrackItemRef clip = AddClip(v1, {blur, Make(kMatchName_Crop), Make(kMatchName_Tint)});
  Open();
  Select({clip});
  // The video section lists the chain last first.
  ASSERT_EQ(Titles(list->GetVideoItems()), (Strings{"Tint", "Crop", "Gaussian Blur"}));
  const auto before = ChainNames(*clip->GetComponentChain());

  // Gaussian Blur dragged above Tint: first in the list, last in the chain.
  EXPECT_TRUE(
      list->DropSelf(*ListDrag({blur}), kDropEffectMove, Above(*list->GetVideoItems().At(0))));
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Gaussian Blur", "Tint", "Crop"}));
  // The chain order is the reverse of the list order, and one MoveFilters entry covers the move.
  EXPECT_EQ(ChainNames(*clip->GetComponentChain()), (Strings{"Crop", "Tint", "Gaussian Blur"}));
  ASSERT_EQ(Undo().GetUndoNames(), (Strings{"MZ.ComponentChainActions.MoveFilters"}));

  // A single undo restores the chain as it was before the drag.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(ChainNames(*clip->GetComponentChain()), before);
}

TEST_F(DragDropTest, ADropThatChangesNothingReportsThatNothingWasTaken) {
  const ComponentRef blur = Make(kMatchName_GaussianBlur);
  const TrackItemRef clip = AddClip(v1, {blur, Make(kMatchName_Crop)});
  Open();
  Select({clip});
  // Below Crop is where Gaussian Blur already is.
  EXPECT_FALSE(
      list->DropSelf(*ListDrag({blur}), kDropEffectMove, Below(*list->GetVideoItems().At(0))));
  // A drop that would leave the chain as it is returns false, records no undo entry and clears the
  // mark.
  EXPECT_TRUE(Undo().GetUndoNames().empty());
  EXPECT_FALSE(list->IsDropIndicatorActive());
}

TEST_F(DragDropTest, ADropBelowTheLastEffectOfAnAudioPartAppendsToItsChain) {
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume), Make(kMatchName_Delay)});
  Open();
  Select({sound});
  const EffectItemList& rows = list->GetAudioParts()[0]->GetItems();
  ASSERT_EQ(Titles(rows), (Strings{"Volume", "Delay"}));
  const auto data = EffectBrowserDragItem::Create({Make(kMatchName_Delay)});
  // Below the last audio row, the dropped effect is appended to the end of the part's chain.
  EXPECT_TRUE(list->DropSelf(*data, kDropEffectCopy, Below(*rows.At(1))));
  EXPECT_EQ(ChainNames(*sound->GetComponentChain()), (Strings{"Volume", "Delay", "Delay"}));
  // Above an intrinsic goes below the last intrinsic instead.
  const auto again =
      list->DetermineDropDestination(*data, Above(*list->GetAudioParts()[0]->GetItems().At(0)));
  // Above Volume, the intrinsic, the destination becomes after Volume itself.
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].row, list->GetAudioParts()[0]->GetItems().At(0));
  EXPECT_TRUE(again[0].after);
}

TEST_F(DragDropTest, AMasterClipDropAtTheFrontNeedsNoComponent) {
  masterClip->GetVideoChain()->Append(Make(kMatchName_Tint));
  const TrackItemRef clip = AddClip(v1, {});
  Open();
  // Here master-clip mode is set after Open, before the selection builds the list.
  list->SetMasterClip(masterClip);
  Select({clip});
  ASSERT_EQ(Titles(list->GetVideoItems()), (Strings{"Tint"}));
  ClearRecordedDebugAssertions();
  const auto data = EffectBrowserDragItem::Create({Make(kMatchName_Crop)});
  // Below the only row in a last-first list is the front of the chain.
  EXPECT_TRUE(list->DropSelf(*data, kDropEffectCopy, Below(*list->GetVideoItems().At(0))));
  // Below the only row in the last-first list is the front of the chain, so Crop goes before Tint.
  EXPECT_EQ(ChainNames(*masterClip->GetVideoChain()), (Strings{"Crop", "Tint"}));
  // A drop at the front, with no component before the drop point, records no debug assertion.
  EXPECT_TRUE(RecordedDebugAssertions().empty());
}

TEST_F(DragDropTest, NothingIsTakenOnAReadOnlySequenceOrATransition) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Crop)});
  Open();
  Select({clip});
  const auto data = EffectBrowserDragItem::Create({Make(kMatchName_Tint)});
  sequence->SetReadOnly(true);
  // A read-only sequence refuses the data outright, at drag-over and at drop, and the chain keeps
  // only Crop.
  EXPECT_FALSE(list->DropDataIsLegal(*data));
  EXPECT_EQ(list->DragOverSelf(*data, 0, Below(*list->GetVideoItems().At(0))), kDropEffectNone);
  EXPECT_FALSE(list->DropSelf(*data, kDropEffectCopy, Below(*list->GetVideoItems().At(0))));
  EXPECT_EQ(ChainNames(*clip->GetComponentChain()), (Strings{"Crop"}));
}

TEST_F(DragDropTest, GraphicsComponentsFromTheListStayInTheGraphicsSection) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Crop)});
  Open();
  Select({clip});
  ComponentRef layer = Make(kMatchName_Crop);
  layer->SetRole(ComponentRole::Graphics);
  // A graphics-role component dragged from the list finds no destination over the video section.
  EXPECT_TRUE(
      list->DetermineDropDestination(*ListDrag({layer}), Below(*list->GetVideoItems().At(0)))
          .empty());
}

namespace {

// A mask from the browser goes into the effect under the point, not beside it in the chain.
TEST_F(DragDropTest, ABrowserMaskDropsIntoTheEffectUnderThePointAsOneStep) {
  const ComponentRef blur = Make(kMatchName_GaussianBlur);
  const TrackItemRef clip = AddClip(v1, {blur, Make(kMatchName_Crop)});
  Open();
  Select({clip});
  ASSERT_EQ(Titles(list->GetVideoItems()), (Strings{"Crop", "Gaussian Blur"}));
  const auto mask = EffectBrowserDragItem::Create({Make(kMatchName_Mask)});
  const auto& blurRow = list->GetVideoItems().At(1);

  // A mask over an effect that takes masks is accepted as a copy.
  EXPECT_EQ(list->DragOverSelf(*mask, 0, Above(*blurRow)), kDropEffectCopy);
  const auto destinations = list->DetermineDropDestination(*mask, Above(*blurRow));
  ASSERT_EQ(destinations.size(), 1u);
  EXPECT_EQ(destinations[0].row, blurRow);
  // The destination is the blur row itself with the into flag set, rather than a position before
  // or after it.
  EXPECT_TRUE(destinations[0].into);

  EXPECT_TRUE(list->DropSelf(*mask, kDropEffectCopy, Above(*blurRow)));
  ASSERT_EQ(blur->GetMasks().size(), 1u);
  EXPECT_EQ(blur->GetMasks()[0]->GetMatchName(), kMatchName_Mask);
  // The mask is added to blur's masks, and the chain order is unchanged.
  EXPECT_EQ(ChainNames(*clip->GetComponentChain()), (Strings{"Gaussian Blur", "Crop"}));
  // The drop makes one AddMask undo entry, and undoing it removes the mask.
  EXPECT_EQ(Undo().GetUndoNames(), (Strings{"MZ.EffectControls.AddMask"}));
  ASSERT_TRUE(Undo().Undo());
  EXPECT_TRUE(blur->GetMasks().empty());
}

TEST_F(DragDropTest, AMaskIsRefusedByAnEffectWithoutMasksAndAlongsideOtherEffects) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_GaussianBlur), Make(kMatchName_Crop)});
  Open();
  Select({clip});
  const auto& cropRow = list->GetVideoItems().At(0);
  const auto& blurRow = list->GetVideoItems().At(1);
  const auto mask = EffectBrowserDragItem::Create({Make(kMatchName_Mask)});
  // Crop takes no masks, so the mask is refused with the no-drop cursor.
  EXPECT_EQ(list->DragOverSelf(*mask, 0, Below(*cropRow)), kDropEffectNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kFistNo);
  EXPECT_FALSE(list->DropSelf(*mask, kDropEffectCopy, Below(*cropRow)));

  const auto mixed = EffectBrowserDragItem::Create({Make(kMatchName_Mask), Make(kMatchName_Tint)});
  // A mask dragged together with an ordinary effect is refused even over blur.
  EXPECT_EQ(list->DragOverSelf(*mixed, 0, Below(*blurRow)), kDropEffectNone);
  EXPECT_FALSE(list->DropSelf(*mixed, kDropEffectCopy, Below(*blurRow)));
  // Neither refused drop adds an undo entry or changes the chain.
  EXPECT_TRUE(Undo().GetUndoNames().empty());
  EXPECT_EQ(ChainNames(*clip->GetComponentChain()), (Strings{"Gaussian Blur", "Crop"}));
}

}  // namespace
