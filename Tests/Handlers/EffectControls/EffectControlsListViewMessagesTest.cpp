// The list following the host: presentation updates, sequence changes, tracking, read-only
// state, the player, media of a master clip and requests to show an effect.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EffectControlsListViewTestSupport.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EditableTextChange.h"
#include "Host/Model/EffectUIUpdates.h"
#include "Host/Model/ModelTypes.h"
#include "Host/Model/SequenceActions.h"
#include "Host/Model/TrackingSession.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Shell/ShellMessages.h"
#include "Host/Toolkit/DisclosureTriangle.h"

namespace {

using Strings = std::vector<std::string>;

// Searches only the row's direct children and returns the first whose name matches, or nullptr if
// none does.
std::shared_ptr<EffectItem> ChildNamed(const EffectItem& row, const std::string& name) {
  for (const auto& child : row.GetItems()) {
    if (child->GetName() == name) {
      return child;
    }
  }
  return nullptr;
}

// The parameter's position in its effect (GetParamIndex counts from 1).
std::size_t ParamIndex(const ComponentRef& effect, const char* name) {
  // Subtracting 1 turns the 1-based index into the 0-based index that UpdateFilterUI takes.
  return effect->GetParamIndex(effect->FindParam(name).get()) - 1;
}

// Counts every enabled control, the disclosure triangle included.
std::size_t EnabledControlCount(const EffectItem& row) {
  const auto controls = row.GetControls();
  return static_cast<std::size_t>(std::count_if(
      controls.begin(), controls.end(), [](const auto& control) { return control->IsEnabled(); }));
}

// The row's value controls; its disclosure triangle opens and closes even when read only.
bool AnyControlEnabled(const EffectItem& row) {
  // Triangles are skipped, so the result reflects only the value controls.
  const auto controls = row.GetControls();
  return std::any_of(controls.begin(), controls.end(), [](const auto& control) {
    return control->IsEnabled() &&
           dynamic_cast<const DisclosureTriangle*>(control.get()) == nullptr;
  });
}

}  // namespace

TEST_F(ListViewTest, AParameterUIUpdateThatHidesARowLaysTheListOutWithoutIt) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_GaussianBlur)});
  const ComponentRef blur = clip->GetComponentChain()->GetAt(0);
  Open();
  Select({clip});
  const auto& effect = *list->GetVideoItems().At(0);
  const auto dimensions = ChildNamed(effect, "Blur Dimensions");
  const auto repeat = ChildNamed(effect, "Repeat Edge Pixels");
  ASSERT_TRUE(dimensions && repeat);
  const int repeatTop = repeat->GetTop();
  MessageRecorder own;
  own.Listen(list->GetOwnStation());

  // Hides the Blur Dimensions parameter through the filter UI update path that effects use.
  ASSERT_TRUE(EffectUIUpdates::UpdateFilterUI(
      blur, {{.paramIndex = ParamIndex(blur, "Blur Dimensions"), .visible = false}}));

  // The hidden row is set aside and the rows below move up by its own height.
  EXPECT_TRUE(dimensions->IsSetAside());
  EXPECT_EQ(repeat->GetTop(), repeatTop - dimensions->OwnHeight());
  EXPECT_GE(own.Count("EffectControlsListChangedMessage"), 1);
  // The state dump still lists the hidden row, with height 0.
  const auto dump = list->GetDumpRows();
  const auto hidden = std::find_if(dump.begin(), dump.end(), [](const StateDumpRow& row) {
    return row.path.back() == "Blur Dimensions";
  });
  ASSERT_NE(hidden, dump.end());
  EXPECT_EQ(hidden->height, 0);
}

TEST_F(ListViewTest, AParameterUIUpdateRenamesAndDisablesTheRowOfThatEffectOnly) {
  const TrackItemRef clip =
      AddClip(v1, {Make(kMatchName_GaussianBlur), Make(kMatchName_GaussianBlur)});
  // The list shows the chain last first.
  const ComponentRef blur = clip->GetComponentChain()->GetAt(1);
  Open();
  Select({clip});
  const std::size_t index = ParamIndex(blur, "Blurriness");

  ASSERT_TRUE(EffectUIUpdates::UpdateFilterUI(
      blur, {{.paramIndex = index, .enabled = false, .displayName = "Softness"}}));

  const auto renamed = ChildNamed(*list->GetVideoItems().At(0), "Softness");
  const auto untouched = ChildNamed(*list->GetVideoItems().At(1), "Blurriness");
  ASSERT_TRUE(renamed && untouched);
  // Its value controls are off; the other effect's row keeps all of its own.
  EXPECT_LT(EnabledControlCount(*renamed), EnabledControlCount(*untouched));
  EXPECT_TRUE(AnyControlEnabled(*untouched));
}

TEST_F(ListViewTest, AnUpdateNamingNoParameterOfTheEffectIsDroppedAndSendsNothing) {
  const ComponentRef blur = Make(kMatchName_GaussianBlur);
  MessageRecorder notifier;
  notifier.Listen(kVideoFilterNotifierStation);
  // Index 99 names no parameter and a null effect names none either: both calls return false and
  // post no notifier message.
  EXPECT_FALSE(EffectUIUpdates::UpdateFilterUI(blur, {{.paramIndex = 99, .visible = false}}));
  EXPECT_FALSE(EffectUIUpdates::UpdateFilterUI(nullptr, {{.paramIndex = 0, .visible = false}}));
  EXPECT_EQ(notifier.Count("VideoFilterUpdateUIMessage"), 0);
}

TEST_F(ListViewTest, AReadOnlyChangeRebuildsWithTheControlsDisabled) {
  Open();
  Select({AddClip(v1, {Make(kMatchName_GaussianBlur)})});
  const std::shared_ptr<EffectItem> before = list->GetVideoItems().At(0);
  ASSERT_TRUE(AnyControlEnabled(*ChildNamed(*before, "Blurriness")));

  // Turning read-only on destroys the old rows and builds new ones whose value controls are
  // disabled.
  sequence->SetReadOnly(true);

  EXPECT_TRUE(before->IsDestroyed());
  ASSERT_EQ(list->GetVideoItems().Size(), 1u);
  EXPECT_FALSE(AnyControlEnabled(*ChildNamed(*list->GetVideoItems().At(0), "Blurriness")));
}

TEST_F(ListViewTest, RemovingTheShownClipRetargetsAndKeepsNoRowsOfIt) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  Open();
  Select({clip});
  ASSERT_EQ(list->GetVideoItems().Size(), 1u);

  // Removing the shown clip empties the video section and clears its target item.
  ASSERT_EQ(SequenceActions::RemoveItems({clip}), EditStatus::Done);

  EXPECT_TRUE(list->GetVideoItems().IsEmpty());
  EXPECT_EQ(list->GetVideoTrackItem(), nullptr);
}

TEST_F(ListViewTest, AChangeOfAnotherItemKeepsTheRows) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  const TrackItemRef other = AddClip(v1, {}, 8 * kSecond, 9 * kSecond);
  Open();
  Select({clip});
  const std::shared_ptr<EffectItem> before = list->GetVideoItems().At(0);
  // Removing a different clip leaves the same row objects in place.
  ASSERT_EQ(SequenceActions::RemoveItems({other}), EditStatus::Done);
  EXPECT_FALSE(before->IsDestroyed());
  EXPECT_EQ(list->GetVideoItems().At(0), before);
}

TEST_F(ListViewTest, ASequenceChangeWithoutASequenceIsAFailedPrecondition) {
  ClearRecordedDebugAssertions();
  // A null sequence is recorded as a debug assertion whose message is the failed condition.
  list->OnSequenceChanged(nullptr);
  ASSERT_EQ(RecordedDebugAssertions().size(), 1u);
  EXPECT_EQ(RecordedDebugAssertions()[0].message, "inChange.mSequence != NULL");
}

// A selection made while the player tracks must not be lost: the list follows it once the
// tracking ends.
TEST_F(ListViewTest, TheSelectionMadeWhileTrackingIsFollowedWhenTrackingEnds) {
  const TrackItemRef first = AddClip(v1, {Make(kMatchName_Opacity)});
  const TrackItemRef second = AddClip(v1, {Make(kMatchName_Crop)}, 8 * kSecond, 9 * kSecond);
  Open();
  Select({first});
  // Tracking lasts as long as the session object; while it lives the list keeps showing the first
  // clip.
  auto tracking = std::make_unique<TrackingSession>(sequence);
  EXPECT_TRUE(list->IsTracking());

  Select({second});
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Opacity"}));

  // Ending the session makes the list follow the selection made during tracking.
  tracking.reset();
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Crop"}));
}

TEST_F(ListViewTest, PlayingAndScrubbingMoveTheRowsUnlessSuspendedAndASetDoesNot) {
  Open();
  Select({AddClip(v1, {Make(kMatchName_Opacity)})});
  sequence->SetCurrentTime(3 * kSecond, kPlayModePlaying);
  EXPECT_EQ(list->GetEditTime(), 3 * kSecond);
  sequence->SetCurrentTime(4 * kSecond, kPlayModeScrubbing);
  EXPECT_EQ(list->GetEditTime(), 4 * kSecond);
  // A set does not move the list's edit time, and while parameter updates are suspended neither
  // does playing.
  sequence->SetCurrentTime(5 * kSecond, kPlayModeSet);
  EXPECT_EQ(list->GetEditTime(), 4 * kSecond);  // the panel view moves the line for a set
  list->SetParamUpdatesSuspended(true);
  sequence->SetCurrentTime(6 * kSecond, kPlayModePlaying);
  EXPECT_EQ(list->GetEditTime(), 4 * kSecond);
}

TEST_F(ListViewTest, ClosingTheSequenceLeavesNoTargetAndNoRows) {
  Open();
  Select({AddClip(v1, {Make(kMatchName_Opacity)})});
  // A closed message for the shown sequence clears the list's sequence and its rows.
  BroadcastMessage(kSequenceActivationStation, SequenceClosedMessage(sequence));
  EXPECT_EQ(list->GetSequence(), nullptr);
  EXPECT_TRUE(list->GetVideoItems().IsEmpty());
}

TEST_F(ListViewTest, AMediaChangeRebuildsAMasterClipUnlessItIsTheListsOwnTextEdit) {
  const TrackItemRef clip = AddClip(v1, {});
  masterClip->GetVideoChain()->Append(Make(kMatchName_Tint));
  Open();
  list->SetMasterClip(masterClip);
  Select({clip});
  const std::shared_ptr<EffectItem> first = list->GetVideoItems().At(0);

  {
    // Inside this scope the rename counts as the list's own text edit, so the rows survive it; the
    // rename after the scope rebuilds them.
    const EditableTextChange typing(masterClip);
    media->SetName("interview (text)");
  }
  EXPECT_FALSE(first->IsDestroyed());

  media->SetName("interview (renamed)");
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_EQ(Titles(list->GetVideoItems()), (Strings{"Tint"}));
}

TEST_F(ListViewTest, ShowingAnEffectOpensItsSectionSelectsItAloneAndScrollsToIt) {
  std::vector<ComponentRef> effects;
  for (int i = 0; i < 6; ++i) {
    effects.push_back(Make(kMatchName_GaussianBlur));
  }
  FakeScroller scroller;
  list->SetEffectControlsView(&scroller);
  // Six blurs in a 150 px view need scrolling to reach the last row.
  Open(Size{420, 150});
  const TrackItemRef clip = AddClip(v1, effects);
  Select({clip});
  // Selecting the first row and collapsing the video section lets the request show that it reopens
  // the section and replaces the selection.
  list->SelectItem(list->GetVideoItems().At(0), true);
  list->OnVideoExpander();
  ASSERT_FALSE(list->IsVideoExpanded());

  // The first in the chain is the last row of the list.
  EffectUIUpdates::ScrollEffectControlsToComponent(clip->GetComponentChain()->GetAt(0));

  EXPECT_TRUE(list->IsVideoExpanded());
  ASSERT_EQ(list->GetSelectedItems().Size(), 1u);
  const auto& row = *list->GetVideoItems().At(list->GetVideoItems().Size() - 1);
  EXPECT_TRUE(row.IsSelected());
  // The list scrolled so the target row's own band lies wholly inside the view.
  EXPECT_GT(list->GetScrollOffset(), 0);
  EXPECT_GE(row.GetTop(), 0);
  EXPECT_LE(row.GetTop() + row.OwnHeight(), list->GetBounds().Height());
  list->SetEffectControlsView(nullptr);
}
