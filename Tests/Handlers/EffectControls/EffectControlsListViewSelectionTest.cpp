/*
 * Tests the effect controls list's mouse selection rules by driving a host window with presses,
 * moves and releases, then reading back which effect rows, parameters and keyframes the list
 * reports as selected. The fixture constructor installs fresh preferences, a reset cursor, the
 * list's menu definitions and a scripted menu tracker. The destructor undoes each of these, so
 * every test starts from the same global state. ShowClip builds and shows a four-effect clip, and
 * the locator helpers turn its rows into window points for the click helpers. Selected,
 * SelectedParameters and SelectedKeyframes flatten the list's three selections into plain values
 * that gtest can compare.
 */
#include <string>
#include <vector>

#include "Handlers/EffectControls/Src/EffectControlsMessages.h"
#include "Host/Messaging/DebugFlags.h"
#include "Host/Messaging/Preferences.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/DirectManipulationManager.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/Menu.h"
#include "Host/Toolkit/MenuRegistry.h"
#include "Host/Toolkit/MenuTracker.h"
#include "Host/Toolkit/ScriptedMenuTracker.h"
#include "Tests/Handlers/EffectControls/EffectControlsListViewTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Clicks reach the list through a window, as a user's would; the edit menu is answered (and
// recorded) by a scripted tracker.
class ListSelectionTest : public ListViewTest {
 protected:
  // Global state is replaced here and put back in the destructor, so no test's preferences, cursor
  // or menus leak into the next.
  ListSelectionTest() {
    Preferences::SetApplication(std::make_unique<Preferences>());
    ResetCursorForTesting();
    MenuRegistry::Instance().RegisterFromText(
        ReadTextFile("Handlers/EffectControls/Resources/EffectControlsMenus.txt"));
    // SetMenuTrackerForTesting hands back the tracker it replaces; keeping it is what lets the
    // destructor restore it.
    previousMenus = SetMenuTrackerForTesting(menus);
  }
  // Teardown runs in roughly the reverse order of setup: the old tracker comes back before the
  // edit menu registered from the resource text is removed by name.
  ~ListSelectionTest() override {
    SetMenuTrackerForTesting(previousMenus);
    MenuRegistry::Instance().Remove(EffectControlsListView::kEditMenuName);
    Preferences::SetApplication(nullptr);
    ResetCursorForTesting();
  }

  // A clip with Motion (its Position keyframed), Opacity, Gaussian Blur and Crop, shown.
  TrackItemRef ShowClip() {
    // Only Motion's first parameter gets keyframes, at 0 and at one second, so a click on
    // Position's name has exactly two keyframes to select.
    motion = Make(kMatchName_Motion);
    ProjectBuilder::AddKeyframes(
        motion->GetParams().front(),
        {{.time = 0, .value = ParamPoint{1, 2}}, {.time = kSecond, .value = ParamPoint{5, 6}}});
    clip = AddClip(v1, {motion, Make(kMatchName_Opacity), Make(kMatchName_GaussianBlur),
                        Make(kMatchName_Crop)});
    Open();
    Select({clip});
    return clip;
  }

  // Titles are hit 60 px from the left and 5 px into the row. NameOf instead aims 2 px inside the
  // name rectangle the list itself reports, so it follows the list's own layout.
  Point TitleOf(const EffectItem& row) const { return Point{60, row.GetTop() + 5}; }
  Point NameOf(const EffectItem& row) const {
    const Rect name = list->GetParameterNameRect(row);
    return Point{name.left + 2, row.GetTop() + 5};
  }
  // Press sends only the button-down, so a test can move the mouse or check capture before
  // releasing.
  void Press(Point at, KeyModifiers modifiers = kKeyModifierNone) {
    host->MouseDown(MouseButton::kLeft, at, modifiers);
  }
  void Click(Point at, KeyModifiers modifiers = kKeyModifierNone) {
    Press(at, modifiers);
    host->MouseUp(MouseButton::kLeft, at, modifiers);
  }
  void RightClick(Point at) {
    host->MouseDown(MouseButton::kRight, at, kKeyModifierNone);
    host->MouseUp(MouseButton::kRight, at, kKeyModifierNone);
  }
  // The top row of the named effect (the build orders intrinsics its own way).
  const EffectItem& Effect(const std::string& name) const {
    // Rows are searched by display name rather than by position, because the build places the
    // intrinsic effects in its own order.
    for (const auto& row : list->GetVideoItems()) {
      if (row->GetName() == name) {
        return *row;
      }
    }
    // On a miss the failure is recorded but not fatal, and the first row is returned so the caller
    // still gets a reference.
    ADD_FAILURE() << "no row " << name;
    return *list->GetVideoItems().At(0);
  }
  const EffectItem& Child(const EffectItem& row, const std::string& name) const {
    for (const auto& child : row.GetItems()) {
      if (child->GetName() == name) {
        return *child;
      }
    }
    ADD_FAILURE() << "no row " << name;
    // A missing child falls back to the parent row itself after recording the failure.
    return row;
  }
  const EffectItem& PositionRow() const { return Child(Effect("Motion"), "Position"); }

  // Names come in the order the selection stores its entries, which the tests compare literally:
  // for example, Opacity, Gaussian Blur, Crop after two Ctrl-clicks.
  Strings Selected() const {
    Strings names;
    for (const auto& entry : list->GetSelectedItems().GetEntries()) {
      names.push_back(entry.component->GetDisplayName());
    }
    return names;
  }
  Strings SelectedParameters() const {
    Strings names;
    for (const auto& entry : list->GetSelectedParameters().GetEntries()) {
      names.push_back(entry.param->GetName());
    }
    return names;
  }
  std::size_t SelectedKeyframes() const {
    // With no keyframe selection object at all, the count is zero.
    return list->GetKeyframeSelection() ? list->GetKeyframeSelection()->GetKeyframeCount() : 0;
  }
  DirectManipulationManager& DM() { return project->GetDirectManipulationManager(); }

  // Each fixture gets its own tracker, so request counts in one test start from zero.
  std::shared_ptr<ScriptedMenuTracker> menus = std::make_shared<ScriptedMenuTracker>();
  std::shared_ptr<MenuTracker> previousMenus;
  ComponentRef motion;
  TrackItemRef clip;
};

TEST_F(ListSelectionTest, AClickNearTheRightEdgeDragsTheSeparatorAndChangesNoSelection) {
  ShowClip();
  Click(TitleOf(Effect("Gaussian Blur")));
  ASSERT_EQ(Selected(), Strings{"Gaussian Blur"});
  MessageRecorder recorder;
  recorder.Listen(list->GetOwnStation());

  // A press 3 px inside the right edge lands in the separator's grab zone rather than on a row, so
  // the title selection made before survives the drag.
  const int right = list->GetBounds().Width();
  Press(Point{right - 3, Effect("Motion").GetTop() + 5});
  EXPECT_TRUE(list->IsDraggingSeparator());
  EXPECT_EQ(GetCurrentCursor(), Cursor::kSplitterHorizontal);
  host->MouseMove(Point{right - 40, 30}, kKeyModifierNone);
  host->MouseUp(MouseButton::kLeft, Point{right - 40, 30}, kKeyModifierNone);

  EXPECT_FALSE(list->IsDraggingSeparator());
  EXPECT_EQ(Selected(), Strings{"Gaussian Blur"});
  EXPECT_EQ(recorder.names, Strings{"EffectControlsListSeparatorMoved"});
}

TEST_F(ListSelectionTest, LosingTheCaptureEndsASeparatorDrag) {
  ShowClip();
  Press(Point{list->GetBounds().Width() - 2, 40});
  ASSERT_TRUE(list->IsDraggingSeparator());
  // Hiding the list while the button is still down is enough to end the drag; no release is sent.
  list->Hide();
  EXPECT_FALSE(list->IsDraggingSeparator());
}

TEST_F(ListSelectionTest, AClickBelowTheLastRowClearsBothSelectionsAndTheOnScreenControls) {
  ShowClip();
  Click(TitleOf(Effect("Motion")));
  ASSERT_EQ(Selected(), Strings{"Motion"});
  EXPECT_EQ(DM().GetFilter(), motion);
  // SelectParameter takes a non-const shared pointer, so the const row found by Child is cast back
  // to one.
  list->SelectParameter(
      std::const_pointer_cast<EffectItem>(Child(Effect("Crop"), "Left").shared_from_this()), true);
  ASSERT_FALSE(list->GetSelectedParameters().IsEmpty());

  // GetMaxHeight plus 10 is below every row, so this click hits nothing.
  Click(Point{60, list->GetMaxHeight() + 10});
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(SelectedParameters().empty());
  EXPECT_EQ(DM().GetFilter(), nullptr);
  EXPECT_FALSE(Effect("Motion").IsSelected());
}

TEST_F(ListSelectionTest, AClickSelectsOneEffectAndCtrlClickTogglesOneAtATime) {
  ShowClip();
  Click(TitleOf(Effect("Opacity")));
  EXPECT_EQ(Selected(), Strings{"Opacity"});
  Click(TitleOf(Effect("Gaussian Blur")), kKeyModifierCtrl);
  Click(TitleOf(Effect("Crop")), kKeyModifierCtrl);
  EXPECT_EQ(Selected(), (Strings{"Opacity", "Gaussian Blur", "Crop"}));
  // A Ctrl-click on an already selected effect removes only that one and leaves the others in
  // their order.
  Click(TitleOf(Effect("Gaussian Blur")), kKeyModifierCtrl);
  EXPECT_EQ(Selected(), (Strings{"Opacity", "Crop"}));
  EXPECT_FALSE(Effect("Gaussian Blur").IsSelected());
  EXPECT_TRUE(Effect("Crop").IsSelected());
  Click(TitleOf(Effect("Motion")));
  EXPECT_EQ(Selected(), Strings{"Motion"});
}

TEST_F(ListSelectionTest, ARightClickOnAnUnselectedEffectSelectsItAloneAndOpensTheEditMenu) {
  ShowClip();
  Click(TitleOf(Effect("Opacity")));
  Click(TitleOf(Effect("Gaussian Blur")), kKeyModifierCtrl);
  // Crop was not selected, so the right-click replaces the two-effect selection with Crop before
  // the menu is requested.
  RightClick(TitleOf(Effect("Crop")));
  EXPECT_EQ(Selected(), Strings{"Crop"});
  ASSERT_EQ(menus->GetRequests().size(), 1u);
  EXPECT_EQ(menus->GetRequests().front().menuName, EffectControlsListView::kEditMenuName);
}

TEST_F(ListSelectionTest, ARightClickOnASelectedEffectKeepsTheSelectionAndOpensTheEditMenu) {
  ShowClip();
  Click(TitleOf(Effect("Opacity")));
  Click(TitleOf(Effect("Gaussian Blur")), kKeyModifierCtrl);
  RightClick(TitleOf(Effect("Gaussian Blur")));
  EXPECT_EQ(Selected(), (Strings{"Opacity", "Gaussian Blur"}));
  ASSERT_EQ(menus->GetRequests().size(), 1u);
  // Below the rows the menu still opens, and what was selected stays.
  RightClick(Point{60, list->GetMaxHeight() + 10});
  EXPECT_EQ(menus->GetRequests().size(), 2u);
  EXPECT_EQ(Selected(), (Strings{"Opacity", "Gaussian Blur"}));
}

TEST_F(ListSelectionTest, ClickingAKeyframedParametersNameSelectsItsKeyframesAndShiftAdds) {
  ShowClip();
  MessageRecorder recorder;
  // The recorder listens on the keyframe view's station to catch the become-target message the
  // name click sends.
  recorder.Listen(list->GetKeyframeViewStation());

  Click(NameOf(PositionRow()));
  EXPECT_EQ(SelectedKeyframes(), 2u);
  EXPECT_EQ(SelectedParameters(), Strings{"Position"});
  EXPECT_TRUE(Selected().empty());
  EXPECT_NE(
      std::find(recorder.names.begin(), recorder.names.end(), "EffectControlsBecomeTargetMessage"),
      recorder.names.end());

  // A second keyframed parameter: a plain click replaces, Shift and Ctrl add.
  const EffectItem& left = Child(Effect("Crop"), "Left");
  // The row is cast to ParameterControl to reach its parameter. One keyframe on Left makes the
  // counts 1 alone, and 1 + 2 = 3 together with Position.
  ProjectBuilder::AddKeyframes(dynamic_cast<const ParameterControl&>(left).GetParam(),
                               {{.time = 0, .value = 1.0}});
  Click(NameOf(left));
  EXPECT_EQ(SelectedKeyframes(), 1u);
  Click(NameOf(PositionRow()), kKeyModifierShift);
  EXPECT_EQ(SelectedKeyframes(), 3u);
  EXPECT_EQ(SelectedParameters(), (Strings{"Left", "Position"}));
  // A plain click after the additive one drops Position's two keyframes again, leaving Left's one.
  Click(NameOf(left));
  EXPECT_EQ(SelectedKeyframes(), 1u);
  Click(NameOf(PositionRow()), kKeyModifierCtrl);
  EXPECT_EQ(SelectedKeyframes(), 3u);
}

TEST_F(ListSelectionTest, AClickBesideAParametersNameIsNoHitAndEmptiesTheSelections) {
  ShowClip();
  Click(NameOf(PositionRow()));
  ASSERT_EQ(SelectedKeyframes(), 2u);
  const Rect name = list->GetParameterNameRect(PositionRow());
  // Five pixels right of the name rectangle is still on the row but outside the name, and the list
  // treats it as a miss.
  Click(Point{name.right + 5, PositionRow().GetTop() + 5});
  EXPECT_EQ(SelectedKeyframes(), 0u);
  EXPECT_TRUE(SelectedParameters().empty());
}

TEST_F(ListSelectionTest, AMoveOfTwoPixelsStartsNoDragAndAnIntrinsicShowsTheNoDropCursor) {
  ShowClip();
  const Point at = TitleOf(Effect("Motion"));
  Press(at);
  // A 2 px move stays under the drag threshold, so the list keeps capture and the arrow cursor.
  host->MouseMove(Point{at.x + 2, at.y - 2}, kKeyModifierNone);
  EXPECT_TRUE(list->HasMouseCapture());
  EXPECT_EQ(GetCurrentCursor(), Cursor::kOSArrow);

  const auto before = clip->GetComponentChain()->GetComponents();
  // This larger move starts a drag and the list loses capture. Motion is intrinsic, so the fist
  // shows no-drop, and the release leaves the chain unchanged with nothing to undo.
  host->MouseMove(Point{at.x + 3, at.y + 40}, kKeyModifierNone);
  EXPECT_FALSE(list->HasMouseCapture());
  EXPECT_EQ(GetCurrentCursor(), Cursor::kFistNo);
  host->MouseUp(MouseButton::kLeft, Point{at.x + 3, at.y + 40}, kKeyModifierNone);
  EXPECT_EQ(clip->GetComponentChain()->GetComponents(), before);
  EXPECT_FALSE(project->GetUndoStack().CanUndo());
}

// Past the threshold the effect is dragged: over a place it can go the fist shows the add
// mark, and let go where it already is nothing changes.
TEST_F(ListSelectionTest, DraggingAnAppliedEffectShowsTheFist) {
  ShowClip();
  const Point at = TitleOf(Effect("Gaussian Blur"));
  Press(at);
  // Three pixels is already past the threshold, so the host reports a drag.
  host->MouseMove(Point{at.x, at.y + 3}, kKeyModifierNone);
  EXPECT_TRUE(host->IsDragging());
  EXPECT_EQ(GetCurrentCursor(), Cursor::kFistAdd);
  host->MouseUp(MouseButton::kLeft, Point{at.x, at.y + 3}, kKeyModifierNone);
  EXPECT_FALSE(host->IsDragging());
  EXPECT_TRUE(project->GetUndoStack().GetUndoNames().empty());
}

TEST_F(ListSelectionTest, ClickingAMaskClearsTheOtherSelectedEffectsUnlessTheDebugFlagAllowsIt) {
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  blur->SetMasks({Make(kMatchName_Mask)});
  clip = AddClip(v1, {Make(kMatchName_Opacity), blur});
  Open();
  Select({clip});
  const EffectItem& blurRow = Effect("Gaussian Blur");
  std::shared_ptr<EffectItem> maskRow;
  for (const auto& child : blurRow.GetItems()) {
    // Only a FilterItem child whose IsMask is true counts as the mask row.
    if (auto* filter = dynamic_cast<FilterItem*>(child.get()); filter && filter->IsMask()) {
      maskRow = child;
    }
  }
  ASSERT_NE(maskRow, nullptr);

  Click(TitleOf(Effect("Opacity")));
  Click(TitleOf(blurRow), kKeyModifierCtrl);
  // With the debug flag off, Ctrl-clicking the mask leaves one selected item and drops Opacity.
  Click(TitleOf(*maskRow), kKeyModifierCtrl);
  EXPECT_EQ(list->GetSelectedItems().Size(), 1u);
  EXPECT_TRUE(list->SelectionContainsSubsidiaryItems());
  EXPECT_FALSE(Effect("Opacity").IsSelected());

  SetDebugFlag(kDebugFlagEnableMaskMultiSelect, true);
  Click(TitleOf(Effect("Opacity")));
  // With the flag on, the mask joins the selection and Opacity stays, giving two.
  Click(TitleOf(*maskRow), kKeyModifierCtrl);
  EXPECT_EQ(list->GetSelectedItems().Size(), 2u);
}

// A miss in the video section must not cost the keyframes a Shift-click in the audio section
// adds to.
TEST_F(ListSelectionTest, AShiftClickInTheAudioSectionKeepsTheKeyframeSelection) {
  motion = Make(kMatchName_Motion);
  ProjectBuilder::AddKeyframes(motion->GetParams().front(),
                               {{.time = 0, .value = ParamPoint{1, 2}}});
  clip = AddClip(v1, {motion});
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume)});
  // Both clips share link group 3, so selecting them together shows the audio part beside the
  // video rows.
  clip->SetLinkGroup(3);
  sound->SetLinkGroup(3);
  // A taller panel is opened here so both sections fit.
  Open({420, 900});
  Select({clip, sound});
  ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
  Click(NameOf(PositionRow()));
  ASSERT_EQ(SelectedKeyframes(), 1u);

  const EffectItem& volume = *list->GetAudioParts().front()->GetItems().At(0);
  // The Ctrl-click on Volume's title selects it as an effect but must leave Position's one
  // keyframe selected.
  Click(TitleOf(volume), kKeyModifierCtrl);
  EXPECT_EQ(SelectedKeyframes(), 1u);
  EXPECT_EQ(Selected(), Strings{"Volume"});
  // A click below every row does clear the keyframes.
  Click(Point{60, list->GetMaxHeight() + 10});
  EXPECT_EQ(SelectedKeyframes(), 0u);
}

TEST_F(ListSelectionTest, ThePickedOnScreenControlsSelectTheirEffect) {
  ShowClip();
  Click(TitleOf(Effect("Opacity")));
  // Picking Motion's on-screen controls in the direct manipulation manager moves the list's effect
  // selection from Opacity to Motion.
  DM().PickFilter(motion, clip);
  EXPECT_EQ(Selected(), Strings{"Motion"});
  EXPECT_TRUE(Effect("Motion").IsSelected());
  EXPECT_FALSE(Effect("Opacity").IsSelected());
}

TEST_F(ListSelectionTest, EffectsWithoutOnScreenControlsLeaveTheMonitorWithout) {
  ShowClip();
  Click(TitleOf(Effect("Motion")));
  EXPECT_EQ(DM().GetFilter(), motion);
  // Gaussian Blur has no on-screen controls, so selecting it leaves the manager without a filter.
  Click(TitleOf(Effect("Gaussian Blur")));
  EXPECT_EQ(DM().GetFilter(), nullptr);
  // The owner of a selected parameter is the fallback.
  Click(NameOf(PositionRow()));
  EXPECT_EQ(DM().GetFilter(), motion);
}

}  // namespace
