// The rows of an audio effect that brings its own windows, the audio frame alignment the list
// hands every row, and the update list of a clip's own effect.
#include <memory>
#include <string>
#include <vector>

#include "EffectControlsListViewTestSupport.h"
#include "Handlers/EffectControls/Src/CustomAudioFilterItem.h"
#include "Handlers/EffectControls/Src/TimecodeParameter.h"
#include "Host/Model/AudioFilterWindowManager.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectUIUpdates.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/TextButton.h"

namespace {

using Strings = std::vector<std::string>;
using Kind = AudioFilterWindowKind;

// Depth-first search for the first descendant whose name matches exactly. At each level a child is
// checked before its own subtree. It returns nullptr when nothing under the row matches, so
// callers can ASSERT on the result.
std::shared_ptr<EffectItem> ChildNamed(const EffectItem& row, const std::string& name) {
  for (const auto& child : row.GetItems()) {
    if (child->GetName() == name) {
      return child;
    }
    if (auto deeper = ChildNamed(*child, name)) {
      return deeper;
    }
  }
  return nullptr;
}

// Each test must call OpenReverb first: it is the only code that fills sound, reverb, setup and
// channelMap, and they stay empty until it runs.
class CustomAudioRowsTest : public ListViewTest {
 protected:
  // A sound clip whose second effect is the Reverb plug-in; the list open on it.
  void OpenReverb() {
    // Volume comes first so that Reverb sits at index 1, the index that both GetAt(1) and the
    // audio part's At(1) below depend on.
    sound = AddClip(a1, {Make(kMatchName_Volume), Make(kMatchName_Reverb)});
    reverb = sound->GetComponentChain()->GetAt(1);
    Open();
    Select({sound});
    ASSERT_EQ(list->GetNumberOfAudioParts(), 1);
    // Row 1 of the audio part is the Reverb effect row. Its first two children must be the two
    // window rows, setup before channel map.
    const EffectItem& effect = *list->GetAudioParts()[0]->GetItems().At(1);
    ASSERT_GE(effect.GetItems().size(), 2u);
    setup = std::dynamic_pointer_cast<CustomAudioFilterItem>(effect.GetItems()[0]);
    channelMap = std::dynamic_pointer_cast<CustomAudioFilterItem>(effect.GetItems()[1]);
    ASSERT_TRUE(setup && channelMap);
  }
  AudioFilterWindowManager& Windows() { return project->GetAudioFilterWindowManager(); }

  TrackItemRef sound;
  ComponentRef reverb;
  std::shared_ptr<CustomAudioFilterItem> setup;
  std::shared_ptr<CustomAudioFilterItem> channelMap;
};

TEST_F(CustomAudioRowsTest, TheSetupRowComesFirstThenTheChannelMapEachWithItsButtonAfterTheTitle) {
  OpenReverb();
  EXPECT_EQ(setup->GetName(), "Custom Setup");
  EXPECT_EQ(setup->GetWindowKind(), Kind::Setup);
  EXPECT_EQ(channelMap->GetName(), "Channel Map");
  EXPECT_EQ(channelMap->GetWindowKind(), Kind::ChannelMap);
  for (const auto& row : {setup, channelMap}) {
    TextButton* button = row->GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_FALSE(row->IsSelectable());
    EXPECT_GT(row->Height(), 0);
    // The title's right edge is the title's left plus the normal font's width of the name, so the
    // button has to start strictly past the text.
    const int titleEnd = row->GetTitleLeft() + Font(kFont_Normal).StringWidth(row->GetName());
    EXPECT_GT(button->GetBounds().left, titleEnd);
    // The button must fit inside the row's own height, not the height that includes its children.
    EXPECT_GE(button->GetBounds().top, row->GetTop());
    EXPECT_LE(button->GetBounds().bottom, row->GetTop() + row->OwnHeight());
  }
  EXPECT_EQ(setup->GetButton()->GetLabel(), "Edit...");
  EXPECT_EQ(channelMap->GetButton()->GetLabel(), "Re-map...");
  EXPECT_EQ(setup->GetButton()->GetToolTip(), "Setup...");
  EXPECT_EQ(channelMap->GetButton()->GetToolTip(), "Assign channels...");
  // The rows take room: the plug-in's own parameters sit below them.
  const auto decay = ChildNamed(*list->GetAudioParts()[0]->GetItems().At(1), "Decay");
  ASSERT_TRUE(decay);
  EXPECT_GE(decay->GetTop(), channelMap->GetTop() + channelMap->OwnHeight());
}

TEST_F(CustomAudioRowsTest, TheButtonsOpenTheEffectsWindowsAndRaiseAnOpenOneWithoutAnUndoStep) {
  OpenReverb();
  ASSERT_TRUE(setup->ObeyCommand(CustomAudioFilterItem::kEditCommand));
  EXPECT_TRUE(Windows().IsWindowShown(reverb.get(), Kind::Setup));
  ASSERT_TRUE(channelMap->ObeyCommand(CustomAudioFilterItem::kEditCommand));
  EXPECT_EQ(Windows().GetFrontWindow()->kind, Kind::ChannelMap);

  // A second press brings the open window back rather than opening another.
  ASSERT_TRUE(setup->ObeyCommand(CustomAudioFilterItem::kEditCommand));
  EXPECT_EQ(Windows().GetWindows().size(), 2u);
  EXPECT_EQ(Windows().GetFrontWindow()->component, reverb);
  EXPECT_EQ(Windows().GetFrontWindow()->kind, Kind::Setup);
  // Opening or raising windows records nothing on the project's undo stack.
  EXPECT_FALSE(project->GetUndoStack().CanUndo());
}

TEST_F(CustomAudioRowsTest, ARowWhoseEffectBelongsToNoProjectCannotOpenAWindow) {
  // The component is never added to a clip, sequence or project.
  const ComponentRef loose = Make(kMatchName_Reverb);
  Open();
  // The row is built directly rather than by the list. FinishCreateSelf has to follow construction
  // for the button to exist, and the test destroys the row itself at the end.
  auto row =
      std::make_shared<CustomAudioFilterItem>(list.get(), list->GetOwnStation(), loose, false);
  row->FinishCreateSelf();
  ASSERT_NE(row->GetButton(), nullptr);
  EXPECT_FALSE(row->GetButton()->IsEnabled());
  CommandStatus status;
  // The command is known (the call returns true) but disabled. ObeyCommand still claims it, yet no
  // window opens.
  ASSERT_TRUE(row->FindCommandStatus(CustomAudioFilterItem::kEditCommand, status));
  EXPECT_FALSE(status.enabled);
  EXPECT_TRUE(row->ObeyCommand(CustomAudioFilterItem::kEditCommand));
  EXPECT_TRUE(Windows().GetWindows().empty());
  row->Destroy();
}

// --- Audio frame alignment ---

TEST_F(ListViewTest, AudioFrameAlignmentReachesEveryRowAndTheTimecodeFieldsFollowIt) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Timecode)});
  const TrackItemRef sound = AddClip(a1, {Make(kMatchName_Volume)});
  // Both clips share link group 1. After only the video clip is selected, the test reads the first
  // audio part as well as the video rows.
  clip->SetLinkGroup(1);
  sound->SetLinkGroup(1);
  Open();
  Select({clip});
  const auto start = std::dynamic_pointer_cast<TimecodeParameter>(
      ChildNamed(*list->GetVideoItems().At(0), "Starting Timecode"));
  ASSERT_TRUE(start && start->GetField());
  // Before alignment is turned on, the field counts in the sequence's video time display.
  EXPECT_EQ(start->GetField()->GetFrameRate(), sequence->GetVideoTimeDisplay());

  list->SetAudioFrameAlignment(true);
  EXPECT_EQ(start->GetField()->GetFrameRate(), sequence->GetAudioTimeDisplay());
  int rows = 0;
  int aligned = 0;
  // Iterative depth-first walk with an explicit stack. It counts every row in both sections,
  // nested ones included, and each must report alignment.
  std::vector<std::shared_ptr<EffectItem>> pending;
  const std::vector<const EffectItemList*> sections = {&list->GetVideoItems(),
                                                       &list->GetAudioParts()[0]->GetItems()};
  for (const EffectItemList* section : sections) {
    pending.insert(pending.end(), section->begin(), section->end());
  }
  while (!pending.empty()) {
    const auto row = pending.back();
    pending.pop_back();
    ++rows;
    aligned += row->IsAudioFrameAligned() ? 1 : 0;
    pending.insert(pending.end(), row->GetItems().begin(), row->GetItems().end());
  }
  // More than 2 rows means the walk went past the top-level rows.
  EXPECT_GT(rows, 2);
  EXPECT_EQ(aligned, rows);

  list->SetAudioFrameAlignment(false);
  EXPECT_EQ(start->GetField()->GetFrameRate(), sequence->GetVideoTimeDisplay());
}

TEST_F(ListViewTest, ARowBuiltInAnAudioAlignedSequenceStartsAligned) {
  // Alignment is set on the sequence before any row exists, so the row must pick it up when it is
  // created, with no SetAudioFrameAlignment call.
  sequence->SetAudioFrameAligned(true);
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Timecode)});
  Open();
  Select({clip});
  const auto start = std::dynamic_pointer_cast<TimecodeParameter>(
      ChildNamed(*list->GetVideoItems().At(0), "Starting Timecode"));
  ASSERT_TRUE(start && start->GetField());
  EXPECT_TRUE(start->IsAudioFrameAligned());
  EXPECT_EQ(start->GetField()->GetFrameRate(), sequence->GetAudioTimeDisplay());
}

// --- A clip's own effect ---

TEST_F(ListViewTest, AClipComponentUpdateCarriesItsListSoItsRowsAreRenamedToo) {
  const TrackItemRef clip = AddClip(v1, {Make(kMatchName_Opacity)});
  const ComponentRef opacity = clip->GetComponentChain()->GetAt(0);
  // Opacity must be the clip's intrinsic effect, the case this test is about.
  ASSERT_TRUE(opacity->IsIntrinsic());
  Open();
  Select({clip});
  // The current name of parameter 0 is kept to check that it disappears after the rename.
  const std::string first = opacity->GetParam(0)->GetName();
  ASSERT_TRUE(ChildNamed(*list->GetVideoItems().At(0), first));
  MessageRecorder notifier;
  // Listens on the video filter notifier station to count the update message.
  notifier.Listen(kVideoFilterNotifierStation);

  // Renames parameter 0 to "Fade" through the update path. The call reports success by returning
  // true.
  ASSERT_TRUE(EffectUIUpdates::UpdateFilterUI(opacity, {{.paramIndex = 0, .displayName = "Fade"}}));

  // Exactly one update message is sent, and the clip's rows then show the new name and no longer
  // the old one.
  EXPECT_EQ(notifier.Count("VideoClipComponentUpdateUIMessage"), 1);
  EXPECT_TRUE(ChildNamed(*list->GetVideoItems().At(0), "Fade"));
  EXPECT_FALSE(ChildNamed(*list->GetVideoItems().At(0), first));
}

}  // namespace
