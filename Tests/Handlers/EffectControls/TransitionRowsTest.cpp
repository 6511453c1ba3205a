// The transition rows in the panel: the A/B picture's zones and drags in the keyframe area (with
// snapping, the host's limits and ripple with and without the linked items), the video row's
// controls, the sample views and the preview, and the audio row. Input goes through the window
// as a user's would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Handlers/EffectControls/Src/AudioPartInfo.h"
#include "Handlers/EffectControls/Src/AudioTransitionItem.h"
#include "Handlers/EffectControls/Src/TransitionVideoFrameView.h"
#include "Handlers/EffectControls/Src/VideoTransitionItem.h"
#include "Handlers/EffectControls/Src/VideoTransitionSampleView.h"
#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/SequenceActions.h"
#include "Host/Model/SequenceEditing.h"
#include "Host/Model/TimelineEditMessages.h"
#include "Host/Model/TimelineSnapping.h"
#include "Host/Model/TransitionActions.h"
#include "Host/Toolkit/CheckBoxControl.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/FloatSliderControl.h"
#include "Host/Toolkit/HotFloatControl.h"
#include "Host/Toolkit/HotTimecodeControl.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/KeyModifiers.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/RepeatTimer.h"
#include "Host/Toolkit/TextPopup.h"
#include "Tests/Handlers/EffectControls/KeyframeAreaTestSupport.h"

namespace {

using namespace keyframe_area_test;
using Zone = TransitionItem::Zone;

// Clips A (0 to 8 s) and B (8 to 16 s) on V1 with linked audio on A1, and a transition over the
// cut from 7.5 s to 8.5 s; both clips have media on either side.
class TransitionRowTest : public KeyframeAreaTest {
 protected:
  // Link group 1 pairs clip A with its audio and group 2 pairs clip B with its audio. These groups
  // are what let a ripple of clip A carry audio A along.
  TransitionRowTest() {
    a1 = builder.AddTrack(sequence, MediaType::Audio, "A1");
    clipA = builder.AddClip(v1, master,
                            {.start = 0, .end = 8 * kSec, .mediaIn = 100 * kSec, .linkGroup = 1});
    clipB = builder.AddClip(
        v1, master, {.start = 8 * kSec, .end = 16 * kSec, .mediaIn = 300 * kSec, .linkGroup = 2});
    audioA = builder.AddClip(a1, master,
                             {.start = 0, .end = 8 * kSec, .mediaIn = 100 * kSec, .linkGroup = 1});
    audioB = builder.AddClip(
        a1, master, {.start = 8 * kSec, .end = 16 * kSec, .mediaIn = 300 * kSec, .linkGroup = 2});
  }

  // A caller that leaves the match name empty gets a wipe that allows four directions, with west
  // and east current as a pair. Any other data is used as given.
  TrackItemRef AddVideoTransition(TransitionData data, TickTime start = 7 * kSec + kSec / 2,
                                  TickTime end = 8 * kSec + kSec / 2) {
    if (data.matchName.empty()) {
      data.matchName = "XO.KRVN Wipe";
      data.displayName = "Wipe";
      data.allowedDirections = kTransitionDirectionWest | kTransitionDirectionEast |
                               kTransitionDirectionNorth | kTransitionDirectionSouth;
      data.directions = {kTransitionDirectionWest, kTransitionDirectionEast};
      data.takesDirectionPair = true;
    }
    return builder.AddTransition(v1, start, end, std::move(data));
  }

  // The panel on `item`, its keyframe area showing 0.01 s per pixel from 6 s.
  void Open(const TrackItemRef& item, Size size = {1300, 900}) {
    // The panel is built without a parent and sized to the window before the sequence is
    // activated.
    view = std::make_shared<EffectControlsView>(nullptr, "effectcontrols");
    view->Create("effectcontrols", "Effect Controls", nullptr, true);
    host = std::make_unique<ViewHost>(size);
    host->SetRootView(view);
    view->SetBounds(Rect::FromSize(0, 0, size.width, size.height));
    view->OnSequenceActivated(sequence);
    // The edit line goes to the item's start and the item becomes the only selection, so the
    // refresh builds a row for it.
    sequence->SetCurrentTime(item->GetStart());
    sequence->SetSelection({item});
    view->RefreshFromClipSelection();
    // One render lays the rows out, so later hit tests and coordinate conversions see real bounds.
    // The transition is recorded only after that.
    host->Render();
    transition = item;
  }

  // Returns the first transition row among the video rows, then within each audio part, or null
  // when the selection has none; tests assert on that null before using the row.
  TransitionItem* Row() const {
    const auto list = view->GetListView();
    for (const auto& row : list->GetVideoItems()) {
      if (auto* item = dynamic_cast<TransitionItem*>(row.get())) {
        return item;
      }
    }
    for (const auto& part : list->GetAudioParts()) {
      for (const auto& row : part->GetItems()) {
        if (auto* item = dynamic_cast<TransitionItem*>(row.get())) {
          return item;
        }
      }
    }
    return nullptr;
  }
  // Null when the first transition row found is of the other kind.
  VideoTransitionItem* VideoRow() const { return dynamic_cast<VideoTransitionItem*>(Row()); }
  AudioTransitionItem* AudioRow() const { return dynamic_cast<AudioTransitionItem*>(Row()); }

  // Window coordinates of row point (x in the keyframe area, y from the row's top).
  Point AtRow(int x, int y) const {
    // Calls Row on each use, so it needs a transition row to exist.
    return Point{Area().GetBounds().left + x, Area().GetBounds().top + Row()->GetTop() + y};
  }
  // Keyframe-area x of a sequence time.
  int X(TickTime time) const { return Area().TimeToX(time); }

  std::vector<std::string> UndoNames() { return Undo().GetUndoNames(); }

  TrackRef a1;
  TrackItemRef clipA;
  TrackItemRef clipB;
  TrackItemRef audioA;
  TrackItemRef audioB;
  TrackItemRef transition;
  // Built with snapping on; tests switch it off through SetEnabled, and the row's IsSnapping
  // reflects the change.
  TimelineSnapping snapping{true};
};

// --- Zones ---

TEST_F(TransitionRowTest, ZonesAtOverlappingEdgesFollowTheirOrder) {
  // At the 0.01 s per pixel the panel opens with, the 1 s transition is 100 pixels wide, well past
  // the 20-pixel guard.
  Open(AddVideoTransition({}));
  TransitionItem* row = Row();
  ASSERT_NE(row, nullptr);
  const int start = X(transition->GetStart());
  const int cut = X(8 * kSec);
  const int end = X(transition->GetEnd());
  ASSERT_GT(end - start, 20) << "the transition must be wide enough to tell the zones apart";
  // The trim zone reaches 3 pixels in from the edge; a fourth is already outside it.
  EXPECT_EQ(row->HitTest({start + 3, 30}), Zone::kTrimStart);
  EXPECT_NE(row->HitTest({start + 4, 30}), Zone::kTrimStart) << "4 px off is outside";
  EXPECT_EQ(row->HitTest({end - 3, 30}), Zone::kTrimEnd);
  // The cut inside the transition band is a roll, not a slide.
  EXPECT_EQ(row->HitTest({cut, 40}), Zone::kRoll);
  EXPECT_EQ(row->HitTest({cut + 6, 40}), Zone::kSlide);
  // The area shows a transition's duration on either side of it.
  EXPECT_EQ(row->HitTest({X(7 * kSec), 10}), Zone::kRippleClipA);
  EXPECT_EQ(row->HitTest({X(9 * kSec), 60}), Zone::kRippleClipB);
  EXPECT_EQ(row->HitTest({X(7 * kSec), 40}), Zone::kNone);
}

TEST_F(TransitionRowTest, ATransitionWithoutClipAOffersOnlyTheEndAndClipBZones) {
  TransitionData data;
  data.matchName = "XO.KRVN CrossDissolve";
  data.displayName = "Cross Dissolve";
  // A cut ratio of 0 puts the whole transition after the cut, on clip C's head; the gap before it
  // leaves no clip A.
  data.cutRatio = 0.0;
  // Clip C after a gap: no clip A.
  const TrackItemRef clipC = builder.AddClip(v1, master, {.start = 20 * kSec, .end = 26 * kSec});
  Open(builder.AddTransition(v1, 20 * kSec, 21 * kSec, data));
  TransitionItem* row = Row();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetClipA(), nullptr);
  ASSERT_EQ(row->GetClipB(), clipC);
  std::set<Zone> zones;
  // Every pixel column is probed, with every third row down to 84, and the zones seen are
  // gathered; with no clip A, only the end trim and clip B's ripple are left.
  for (int x = 0; x < Area().GetBounds().Width(); x += 1) {
    for (int y = 0; y < 84; y += 3) {
      zones.insert(row->HitTest({x, y}));
    }
  }
  zones.erase(Zone::kNone);
  EXPECT_EQ(zones, (std::set<Zone>{Zone::kTrimEnd, Zone::kRippleClipB}));
}

TEST_F(TransitionRowTest, AReadOnlyTransitionHasNoZonesAndItsControlsAreDisabled) {
  Open(AddVideoTransition({}));
  // Read-only is set after the row exists: hit tests turn it off at once, while the controls are
  // checked only after a refresh and a render.
  sequence->SetReadOnly(true);
  TransitionItem* row = Row();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->HitTest({X(transition->GetStart()) + 1, 30}), Zone::kNone);
  EXPECT_EQ(row->HitTest({X(8 * kSec), 40}), Zone::kNone);
  view->RefreshFromClipSelection();
  host->Render();
  VideoTransitionItem* video = VideoRow();
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->GetStartSlider()->IsEnabled());
  EXPECT_FALSE(video->GetDurationControl()->IsEnabled());
  EXPECT_FALSE(video->GetDirectionButton(18450)->IsEnabled());
  const TransitionData before = transition->GetTransitionData();
  // The commands still report themselves handled, yet the data is unchanged and no step is
  // recorded.
  EXPECT_TRUE(video->ObeyCommand(18454));
  EXPECT_TRUE(video->ObeyCommand(18463));
  EXPECT_EQ(transition->GetTransitionData(), before);
  EXPECT_TRUE(UndoNames().empty());
}

// --- Drags ---

TEST_F(TransitionRowTest, ATrimOfTheStartSnapsToClipAsEdgeWithinEightPixelsAsOneStep) {
  Open(AddVideoTransition({}));
  const TickTime startBefore = transition->GetStart();
  const int start = X(startBefore);
  const int cut = X(8 * kSec);
  // 5 px short of the cut: snaps onto it.
  Drag(AtRow(start + 1, 40), AtRow(cut - 5, 40));
  EXPECT_EQ(transition->GetStart(), 8 * kSec);
  EXPECT_EQ(transition->GetEnd(), 8 * kSec + kSec / 2);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{SequenceActions::kTrimTransitions}));
  // One undo restores the start, so the trim was a single step.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(transition->GetStart(), startBefore);
}

TEST_F(TransitionRowTest, WithSnappingOffTheTrimStopsWhereThePointerDoes) {
  Open(AddVideoTransition({}));
  snapping.SetEnabled(false);
  ASSERT_FALSE(Row()->IsSnapping());
  const int start = X(transition->GetStart());
  const int cut = X(8 * kSec);
  // The same drag without snapping leaves the start between 7.5 s and the cut, about 50 ms short
  // of 8 s.
  Drag(AtRow(start + 1, 40), AtRow(cut - 5, 40));
  EXPECT_LT(transition->GetStart(), 8 * kSec);
  EXPECT_GT(transition->GetStart(), 7 * kSec + kSec / 2);
}

TEST_F(TransitionRowTest, ASlideSnapsOntoTheCutWithinEightPixelsOnlyWhileSnappingIsOn) {
  Open(AddVideoTransition({}));
  const int start = X(transition->GetStart());
  const int cut = X(8 * kSec);
  ASSERT_EQ(Row()->HitTest({start + 6, 40}), Zone::kSlide);
  // The start comes to 5 px short of clip A's end.
  Drag(AtRow(start + 6, 40), AtRow(cut + 1, 40));
  EXPECT_EQ(transition->GetStart(), 8 * kSec);
  EXPECT_EQ(transition->GetDuration(), kSec);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{SequenceActions::kSlideTransition}));
  ASSERT_TRUE(Undo().Undo());
  snapping.SetEnabled(false);
  // The same slide without snapping stops short of 8 s.
  Drag(AtRow(start + 6, 40), AtRow(cut + 1, 40));
  EXPECT_LT(transition->GetStart(), 8 * kSec);
  EXPECT_GT(transition->GetStart(), 7 * kSec + kSec / 2);
}

TEST_F(TransitionRowTest, ADragBeyondWhatTheSequenceAllowsIsLimitedNotDropped) {
  Open(AddVideoTransition({}));
  snapping.SetEnabled(false);
  // The end cannot move before the cut: a drag far to the left stops at the cut.
  const int end = X(transition->GetEnd());
  // 400 pixels is 4 s, far beyond the cut. The target is kept at or right of the area's left edge,
  // and the end is clamped to between the cut and its old place while still being recorded as a
  // step.
  Drag(AtRow(end - 1, 10), AtRow(std::max(0, end - 400), 10));
  EXPECT_EQ(UndoNames().size(), 1u);
  EXPECT_LT(transition->GetEnd(), 8 * kSec + kSec / 2);
  EXPECT_GE(transition->GetEnd(), 8 * kSec);
}

TEST_F(TransitionRowTest, ARippleOfClipAMovesItsLinkedAudioUnlessAltIsHeld) {
  Open(AddVideoTransition({}));
  snapping.SetEnabled(false);
  std::vector<TickTime> scrolls;
  // Collects each auto-scroll amount the keyframe view is told about during the drag.
  FunctionListener autoScroll([&](const Message& message) {
    if (const auto* scroll = message.As<EffectControlsAutoScrollMessage>()) {
      scrolls.push_back(scroll->amount);
    }
  });
  AddListener(view->GetListView()->GetKeyframeViewStation(), autoScroll);
  const int x = X(7 * kSec);
  // Dragging 50 pixels left from 7 s in clip A's band ripples its end earlier. The single scroll
  // message carries exactly that negative shift.
  Drag(AtRow(x, 10), AtRow(x - 50, 10));
  const TickTime moved = clipA->GetEnd() - 8 * kSec;
  EXPECT_LT(moved, 0);
  EXPECT_EQ(audioA->GetEnd(), clipA->GetEnd()) << "the linked audio rippled along";
  EXPECT_EQ(scrolls, (std::vector<TickTime>{moved}));
  const TickTime audioEnd = audioA->GetEnd();
  // With Alt held, clip A moves again but audio A stays at the end it reached in the first drag.
  Drag(AtRow(x, 10), AtRow(x - 50, 10), kKeyModifierAlt);
  EXPECT_LT(clipA->GetEnd(), audioEnd);
  EXPECT_EQ(audioA->GetEnd(), audioEnd) << "Alt ripples the clip alone";
  EXPECT_EQ(UndoNames().size(), 2u);
}

TEST_F(TransitionRowTest, TheDragReportsItsKindOfEditToTheTimeline) {
  Open(AddVideoTransition({}));
  std::vector<std::string> kinds;
  // Records each kind of edit report the timeline station receives, in order.
  FunctionListener feedback([&](const Message& message) {
    if (message.Is<RollEditOccurringMessage>())
      kinds.push_back("roll");
    if (message.Is<MoveEditOccurringMessage>())
      kinds.push_back("move");
    if (message.Is<TrimEditOccurringMessage>())
      kinds.push_back("trim");
  });
  AddListener(kTimelineEditingStation, feedback);
  const int cut = X(8 * kSec);
  // Grabbing at the cut is a roll. This drag, with its final argument of 2, yields exactly two
  // roll reports and no move or trim ones, and clip A's end and clip B's start stay together past
  // 8 s.
  Drag(AtRow(cut, 40), AtRow(cut + 20, 40), kKeyModifierNone, 2);
  EXPECT_EQ(kinds, (std::vector<std::string>{"roll", "roll"}));
  EXPECT_EQ(clipA->GetEnd(), clipB->GetStart());
  EXPECT_GT(clipA->GetEnd(), 8 * kSec);
}

// --- The video row's controls ---

TEST_F(TransitionRowTest, DraggingTheStartSliderPastTheEndPushesItAndCommitsOneStep) {
  TransitionData data;
  Open(AddVideoTransition(data));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  // The end is set to 40% first and history cleared, so the start slider can be dragged past it.
  TransitionActions::SetEndPercent(transition, 0.4f);
  Undo().Clear();
  const StationName slider = row->GetStartSlider()->GetStation();
  // Slider values run 0 to 100 against stored fractions 0 to 1. A start of 60 passes the 0.4 end
  // and pushes it to 0.6, which the end slider shows as 60.
  BroadcastMessage(slider, FloatSliderControlChangingMessage(20.0f, 160));
  BroadcastMessage(slider, FloatSliderControlChangingMessage(60.0f, 160));
  EXPECT_FLOAT_EQ(transition->GetTransitionData().endPercent, 0.6f);
  EXPECT_FLOAT_EQ(row->GetEndSlider()->GetValue(), 60.0f);
  // The release stores 0.7 for both and records one step under the start-percent name. Undoing it
  // restores the start and the pushed end together.
  BroadcastMessage(slider, FloatSliderControlChangedMessage(70.0f, 160));
  EXPECT_FLOAT_EQ(transition->GetTransitionData().startPercent, 0.7f);
  EXPECT_FLOAT_EQ(transition->GetTransitionData().endPercent, 0.7f);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{TransitionActions::kSetStartPercent}));
  ASSERT_TRUE(Undo().Undo());
  EXPECT_FLOAT_EQ(transition->GetTransitionData().startPercent, 0.0f);
  EXPECT_FLOAT_EQ(transition->GetTransitionData().endPercent, 0.4f);
}

TEST_F(TransitionRowTest, WithShiftTheEndFollowsTheStartAndARowGoneMidDragRollsBack) {
  Open(AddVideoTransition({}));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  // Shift is read when the changing message arrives, so the end follows the start to 0.3 even
  // after the modifier is released.
  SetAsyncKeyModifiers(kKeyModifierShift);
  BroadcastMessage(row->GetStartSlider()->GetStation(),
                   FloatSliderControlChangingMessage(30.0f, 160));
  SetAsyncKeyModifiers(kKeyModifierNone);
  EXPECT_FLOAT_EQ(transition->GetTransitionData().endPercent, 0.3f);
  EXPECT_TRUE(row->HasPendingPercentEdit());
  // The selection goes elsewhere before the release: the drag is undone, no step is left.
  sequence->SetSelection({clipA});
  view->RefreshFromClipSelection();
  EXPECT_FLOAT_EQ(transition->GetTransitionData().startPercent, 0.0f);
  EXPECT_FLOAT_EQ(transition->GetTransitionData().endPercent, 1.0f);
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(TransitionRowTest, AZeroOrNegativeDurationChangesNothingAndTheFieldShowsTheDuration) {
  Open(AddVideoTransition({}));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  HotTimecodeControl* field = row->GetDurationControl();
  // Each rejected value is first put into the field, so the check shows the field being reset to
  // the stored 1 s.
  for (const TickTime typed : {TickTime{0}, -kSec}) {
    field->SetTime(typed);
    BroadcastMessage(field->GetStation(), HotTimecodeValueChangedMessage(typed, 0));
    EXPECT_EQ(transition->GetDuration(), kSec);
    EXPECT_EQ(field->GetTime(), kSec);
  }
  EXPECT_TRUE(UndoNames().empty());
  // A positive duration is accepted and recorded as one step.
  BroadcastMessage(field->GetStation(), HotTimecodeValueChangedMessage(kSec / 2, 0));
  EXPECT_EQ(transition->GetDuration(), kSec / 2);
  EXPECT_EQ(field->GetTime(), kSec / 2);
  EXPECT_EQ(UndoNames().size(), 1u);
}

TEST_F(TransitionRowTest,
       DirectionArrowsSetAllowedCodesWithTheirPairAndTheCurrentOneChangesNothing) {
  Open(AddVideoTransition({}));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetDirectionButton(18450)->GetValue(), 1) << "West to East is current";
  // Clicking the current direction handles the click but records nothing.
  EXPECT_TRUE(row->GetDirectionButton(18450)->Click());
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_EQ(row->GetDirectionButton(18450)->GetValue(), 1);
  // Southwest is not allowed here.
  EXPECT_TRUE(row->GetDirectionButton(18452)->Click());
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_EQ(row->GetDirectionButton(18452)->GetValue(), 0);
  // An allowed direction stores its pair, records one step, and moves the on state from the old
  // button to the new one.
  EXPECT_TRUE(row->GetDirectionButton(18454)->Click());  // North to South
  EXPECT_EQ(transition->GetTransitionData().directions,
            (std::vector<std::uint32_t>{kTransitionDirectionNorth, kTransitionDirectionSouth}));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{TransitionActions::kSetOrientation}));
  EXPECT_EQ(row->GetDirectionButton(18454)->GetValue(), 1);
  EXPECT_EQ(row->GetDirectionButton(18450)->GetValue(), 0);
}

TEST_F(TransitionRowTest, AnAntiAliasingValueOutsideTheFourShowsOff) {
  TransitionData data;
  data.matchName = "XO.KRVN CrossDissolve";
  data.displayName = "Cross Dissolve";
  // 7 is none of the four selectable qualities.
  data.antiAliasQuality = 7;
  Open(AddVideoTransition(data));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  TextPopup* popup = row->GetAntiAliasPopup();
  // The popup falls back to the first command's item, yet the loop shows that none of the four
  // reports itself checked.
  EXPECT_EQ(popup->GetSelectedIndex(), popup->FindItemByCommand(18461));
  for (CommandID command = 18461; command <= 18464; ++command) {
    CommandStatus status;
    ASSERT_TRUE(row->FindCommandStatus(command, status));
    EXPECT_FALSE(status.checked) << command;
  }
  // Choosing a quality through its command stores it and moves the popup's selection to that item.
  EXPECT_TRUE(row->ObeyCommand(18463));
  EXPECT_EQ(transition->GetTransitionData().antiAliasQuality, 3);
  EXPECT_EQ(popup->GetSelectedIndex(), popup->FindItemByCommand(18463));
}

TEST_F(TransitionRowTest, ShowActualSourcesIsAProjectPropertyAndSwitchesTheSampleViews) {
  Open(AddVideoTransition({}));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  // The checkbox writes a project property rather than a transition field, and all three sample
  // views switch to it.
  BroadcastMessage(row->GetShowActualSourcesBox()->GetStation(),
                   CheckBoxControlChangedMessage(VideoTransitionItem::kShowActualSourcesId, true));
  EXPECT_EQ(project->GetProperties().GetInt(VideoTransitionItem::kShowActualSourcesProperty, 0), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(row->GetSampleView(i)->IsShowingActualSources()) << i;
  }
  // Clip A's last frame and clip B's first make the start view differ from the samples.
  const Image actual = row->GetSampleView(0)->RenderPicture();
  row->GetSampleView(0)->SetShowActualSources(false);
  const Image samples = row->GetSampleView(0)->RenderPicture();
  EXPECT_NE(actual.GetPixel(80, 60), samples.GetPixel(80, 60));
}

// Records the initial text of each request it is asked and returns the same fixed answer every
// time; nullopt plays a cancelled box.
class AnsweringInputBox : public InputBoxResponder {
 public:
  explicit AnsweringInputBox(std::optional<std::string> answer) : mAnswer(std::move(answer)) {}
  std::optional<std::string> Answer(const InputBoxRequest& request) override {
    asked.push_back(request.initialText);
    return mAnswer;
  }
  std::vector<std::string> asked;

 private:
  std::optional<std::string> mAnswer;
};

TEST_F(TransitionRowTest, TheCustomSetupPassesThePrivateDataInAndStoresWhatComesBack) {
  TransitionData data;
  data.hasCustomSetup = true;
  // The private bytes are text, so the box's initial text can be compared as a string.
  data.privateData.bytes = {'a', '=', '1'};
  Open(AddVideoTransition(data));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  // The responder is swapped globally, and the old one is kept so it can be put back at the end.
  auto cancel = std::make_shared<AnsweringInputBox>(std::nullopt);
  auto previous = InputBox::SetResponder(cancel);
  // A cancelled box still sees the stored data, but stores nothing and records no step.
  EXPECT_TRUE(row->ObeyCommand(18301));
  EXPECT_EQ(cancel->asked, (std::vector<std::string>{"a=1"}));
  EXPECT_TRUE(UndoNames().empty());
  InputBox::SetResponder(std::make_shared<AnsweringInputBox>("a=2"));
  // An answer is stored byte for byte as the new private data, in one step.
  EXPECT_TRUE(row->ObeyCommand(18301));
  EXPECT_EQ(transition->GetTransitionData().privateData.bytes,
            (std::vector<std::uint8_t>{'a', '=', '2'}));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{TransitionActions::kSetPrivateData}));
  InputBox::SetResponder(previous);
}

// --- Sample views and preview ---

TEST(VideoTransitionSampleView, TheAnimationWrapsAfterOneNeverShowingTheFullProgress) {
  // The view is built outside any fixture, so the scope is needed for its messaging.
  MessagingTestScope scope;
  VideoTransitionSampleView view(nullptr, VideoTransitionSampleView::Role::kResult);
  // Nine steps of a tenth each add up, in float, to 0.90000010; the tenth step wraps to 0 instead
  // of showing 1.
  for (int i = 0; i < 9; ++i) {
    view.Step();
  }
  EXPECT_FLOAT_EQ(view.GetProgress(), 0.90000010f);
  EXPECT_LE(view.GetProgress(), 1.0f);
  view.Step();
  EXPECT_EQ(view.GetProgress(), 0.0f);
}

TEST_F(TransitionRowTest, APositionDragIsClampedToTheViewAndAClickWithoutADragWritesNothing) {
  // Left with an empty match name, this still becomes the default wipe, keeping the movable start
  // flag.
  TransitionData data;
  data.startPositionMovable = true;
  Open(AddVideoTransition(data));
  VideoTransitionSampleView* start = VideoRow()->GetSampleView(0);
  VideoTransitionSampleView* end = VideoRow()->GetSampleView(1);
  ASSERT_NE(start, nullptr);
  // A release that no press of this view began changes nothing.
  start->LeftButtonUpSelf({10, 10}, kKeyModifierNone);
  EXPECT_TRUE(UndoNames().empty());
  // The end position is not movable: its view ignores drags.
  end->LeftButtonDownSelf({10, 10}, kKeyModifierNone);
  EXPECT_FALSE(end->IsDragging());
  // The press starts a drag. The move far out of the view clamps the position to (0, 1) in the
  // view's normalised units, and the release stores it as one step.
  start->LeftButtonDownSelf({80, 60}, kKeyModifierNone);
  ASSERT_TRUE(start->IsDragging());
  start->MouseMoveSelf({-50, 500}, kKeyModifierNone);
  EXPECT_EQ(start->GetDragPosition(), (ParamPoint{0.0, 1.0}));
  start->LeftButtonUpSelf({-50, 500}, kKeyModifierNone);
  EXPECT_EQ(transition->GetTransitionData().startPosition, (ParamPoint{0.0, 1.0}));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{TransitionActions::kSetStartPosition}));
}

TEST_F(TransitionRowTest, ThePreviewPlaysOnItsOwnClockAndNeverMovesTheEditLine) {
  Open(AddVideoTransition({}));
  VideoTransitionItem* row = VideoRow();
  ASSERT_NE(row, nullptr);
  const TickTime editLine = sequence->GetCurrentTime();
  // Playing uses the third sample view, the result view.
  EXPECT_TRUE(row->ObeyCommand(VideoTransitionItem::kPlayCommand));
  ASSERT_TRUE(row->IsPreviewPlaying());
  EXPECT_TRUE(row->GetSampleView(2)->IsPlaying());
  // Advancing the shared timer by 300 ms moves the preview but not the sequence's edit line.
  RepeatTimer::Instance().AdvanceBy(std::chrono::milliseconds(300));
  EXPECT_EQ(sequence->GetCurrentTime(), editLine);
  EXPECT_GT(row->GetSampleView(2)->GetProgress(), 0.0f);
  // The row goes (another selection) while playing: nothing listens to the timer afterwards.
  const std::size_t listeners = ListenerCount(RepeatTimer::Instance().GetStation());
  sequence->SetSelection({clipA});
  view->RefreshFromClipSelection();
  EXPECT_LT(ListenerCount(RepeatTimer::Instance().GetStation()), listeners);
  RepeatTimer::Instance().AdvanceBy(std::chrono::milliseconds(300));
  EXPECT_EQ(sequence->GetCurrentTime(), editLine);
}

TEST(TransitionVideoFrameView, ThePositionLoopsOverTheTransition) {
  MessagingTestScope scope;
  TransitionData data;
  // A standalone 10 to 11 s transition that is not on any track.
  const TrackItemRef transition =
      TrackItem::CreateTransition(MediaType::Video, 10 * kSec, 11 * kSec, data);
  TransitionVideoFrameView preview(transition);
  preview.Play();
  // 0.75 s in gives 10.75 s. Another 0.5 s would reach 1.25 s, which loops back by the 1 s
  // duration to 10.25 s.
  preview.Advance(kSec * 3 / 4);
  EXPECT_EQ(preview.GetPosition(), 10 * kSec + kSec * 3 / 4);
  preview.Advance(kSec / 2);
  EXPECT_EQ(preview.GetPosition(), 10 * kSec + kSec / 4);
  // Stopping returns the position to the transition's start.
  preview.Stop();
  EXPECT_EQ(preview.GetPosition(), 10 * kSec);
}

// --- The audio row ---

TEST_F(TransitionRowTest, AnAudioTransitionShowsItsFadeAndRefusesAZeroDuration) {
  TransitionData power;
  power.matchName = "XO.KRVN ConstantPower";
  power.displayName = "Constant Power";
  Open(builder.AddTransition(a1, 7 * kSec + kSec / 2, 8 * kSec + kSec / 2, power));
  AudioTransitionItem* row = AudioRow();
  ASSERT_NE(row, nullptr);
  // A constant-power fade shows picture 0.
  EXPECT_EQ(row->GetPictureIndex(), 0);
  HotTimecodeControl& field = *row->GetDurationControl();
  // A zero duration is refused, and the field shows the stored 1 s again.
  BroadcastMessage(field.GetStation(), HotTimecodeValueChangedMessage(0, 0));
  EXPECT_EQ(transition->GetDuration(), kSec);
  EXPECT_EQ(field.GetTime(), kSec);
  // The custom alignment command is handled but changes nothing.
  EXPECT_TRUE(row->ObeyCommand(TransitionItem::kAlignCustomCommand));
  EXPECT_TRUE(UndoNames().empty());
  CommandStatus status;
  // The transition runs from 7.5 s to 8.5 s, centred on the 8 s cut, so the centre alignment
  // reports itself checked.
  ASSERT_TRUE(row->FindCommandStatus(TransitionItem::kAlignCenterCommand, status));
  EXPECT_TRUE(status.checked);
  // Start alignment moves the start onto the cut at 8 s in one step, and the popup's selection
  // follows.
  EXPECT_TRUE(row->ObeyCommand(TransitionItem::kAlignStartCommand));
  EXPECT_EQ(transition->GetStart(), 8 * kSec);
  EXPECT_EQ(UndoNames().size(), 1u);
  EXPECT_EQ(row->GetAlignmentPopup()->GetSelectedIndex(),
            row->GetAlignmentPopup()->FindItemByCommand(TransitionItem::kAlignStartCommand));
}

TEST_F(TransitionRowTest, AnAudioTransitionNotNamedConstantPowerShowsTheGainPicture) {
  TransitionData gain;
  gain.matchName = "XO.KRVN ConstantGain";
  gain.displayName = "Constant Gain";
  Open(builder.AddTransition(a1, 7 * kSec + kSec / 2, 8 * kSec + kSec / 2, gain));
  ASSERT_NE(AudioRow(), nullptr);
  // Any audio transition with another name shows picture 1.
  EXPECT_EQ(AudioRow()->GetPictureIndex(), 1);
}

}  // namespace
