/*
 * Tests the effect controls panel as a whole: the zoom limiter's clamping, the separator between
 * the list and the keyframe area, saving and restoring tab state, and how the sequence selection
 * sets the target and header text. They also cover keeping the edit line anchored while zooming,
 * scroll scaling for very long clips, and how the edit line spreads to the rows and the keyframe
 * area. Most tests use the PanelViewTest fixture: Open sizes the panel, selection changes on the
 * sequence retarget the view, and getters read back the results. PanelZoomTest sets a fixed 100 s
 * window before each zoom so the anchoring rules can be checked against exact numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/ECWZoomLimiter.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Handlers/EffectControls/Src/EffectControlsListHeader.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Handlers/EffectControls/Src/PanelTimeline.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Media.h"
#include "Host/Model/Project.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/Track.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TrackingSession.h"
#include "Host/Model/TransitionData.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/MultiPictureButton.h"
#include "Host/Toolkit/ScrollBar.h"
#include "Host/Toolkit/TimeBarControl.h"
#include "Host/Toolkit/ViewHost.h"
#include "Tests/Handlers/EffectControls/EffectControlsViewTestSupport.h"

namespace {

using namespace panel_view_test;

TEST(ECWZoomLimiter, RefusesAMaximumBelowTheMinimumAndKeepsTheRange) {
  MessagingTestScope scope;
  ECWZoomLimiter limiter;
  ASSERT_TRUE(limiter.SetMinMaxTime(2 * kSec, 10 * kSec));
  // A maximum below the minimum is refused with a raised assertion, and the earlier 2–10 s range
  // stays; ClampTime then maps 0 to 2 s and 20 s to 10 s.
  EXPECT_FALSE(limiter.SetMinMaxTime(9 * kSec, 3 * kSec));
  EXPECT_TRUE(HasAssertion("Invalid Min/Max Time"));
  EXPECT_EQ(limiter.GetMinTime(), 2 * kSec);
  EXPECT_EQ(limiter.GetMaxTime(), 10 * kSec);
  EXPECT_EQ(limiter.GetDuration(), 8 * kSec);
  EXPECT_EQ(limiter.ClampTime(0), 2 * kSec);
  EXPECT_EQ(limiter.ClampTime(20 * kSec), 10 * kSec);
}

TEST(ECWZoomLimiter, ZoomsNoFinerThanAFrameAndNoWiderThanTheDuration) {
  ECWZoomLimiter limiter;
  limiter.SetMinMaxTime(0, 100 * kSec);
  limiter.SetScrollWidth(500);
  // Unset frame: the finest is 1 s per pixel, the widest 100 s / 500 px wins when they cross.
  EXPECT_DOUBLE_EQ(limiter.ClampTimePerPixel(5.0), 0.2);
  // At 25 fps the finest zoom becomes 1 / (kMaxPixelsPerFrame × 25) s per pixel, so 1e-9 is raised
  // to it, while the widest is still 100 s / 500 px = 0.2.
  limiter.SetFrameDuration(kFrameRate_25.GetTicksPerFrame());
  EXPECT_DOUBLE_EQ(limiter.ClampTimePerPixel(1e-9), 1.0 / (ZoomLimiter::kMaxPixelsPerFrame * 25));
  EXPECT_DOUBLE_EQ(limiter.ClampTimePerPixel(5.0), 0.2);
}

TEST_F(PanelViewTest, SeparatorDragsAreIgnoredInANarrowPanel) {
  // A panel only kS + 336 wide has no room to move the separator, so the ratio stays 0 and the
  // list keeps its minimum width.
  Open({kS + 336, 400});
  view->OnSeparatorMoved(280);
  EXPECT_EQ(view->GetSeparatorRatio(), 0.0F);
  EXPECT_EQ(view->GetListView()->GetBounds().right, EffectControlsView::kMinListWidth);
}

TEST_F(PanelViewTest, SeparatorDragKeepsBothSidesAtTheirMinimum) {
  const int W = 800;
  Open({W, 400});
  // The 20 px request is pushed back until the keyframe area keeps kMinKeyframeWidth.
  view->OnSeparatorMoved(W - kS - 20);  // would leave 20 px to the keyframe area
  EXPECT_EQ(KeyframeLeft(), W - kS - EffectControlsView::kMinKeyframeWidth);
  view->OnSeparatorMoved(100);  // narrower than the list may be
  EXPECT_EQ(KeyframeLeft(), EffectControlsView::kMinListWidth);
  view->OnSeparatorMoved(500);
  EXPECT_EQ(KeyframeLeft(), 500);
  // Only the unclamped move is stored as a ratio: 500 / 800 = 0.625.
  EXPECT_NEAR(view->GetSeparatorRatio(), 500.0F / W, 1e-6);
}

TEST_F(PanelViewTest, ShowingTheKeyframeAreaInANarrowPanelKeepsItsMinimumWidth) {
  const int W = 420;
  Open({W, 400});
  PropertyList state;
  state.SetFloat("HandlerEffectControls.SeparatorRatio", 0.98F);
  state.SetBool("HandlerEffectControls.AreKeyframesVisible", false);
  // A restored ratio of 0.98 would leave almost nothing for the keyframe area once it is shown.
  view->RestoreState(state);
  ASSERT_FALSE(view->AreKeyframesVisible());
  EXPECT_FALSE(view->GetKeyframeView()->IsVisible());
  view->ObeyCommand(EffectControlsView::kToggleKeyframesCommand);
  EXPECT_TRUE(view->AreKeyframesVisible());
  EXPECT_TRUE(view->GetKeyframeView()->IsVisible());
  // Toggling the area on clamps the separator so the keyframe area keeps its minimum width in the
  // 420 px panel.
  EXPECT_EQ(KeyframeLeft(), W - kS - EffectControlsView::kMinKeyframeWidth);
  EXPECT_TRUE(view->GetHeader()->AreKeyframesVisible());
}

TEST_F(PanelViewTest, TabStateRoundTrips) {
  Open({800, 400});
  view->OnSeparatorMoved(480);
  view->ToggleKeyframesVisible();
  PropertyList state;
  view->SaveState(state);
  // 480 / 800 = 0.6 is saved; the keyframe area was toggled off, so false is saved, and no ratio
  // for the maximized case is written.
  EXPECT_NEAR(state.GetFloat("HandlerEffectControls.SeparatorRatio", 0), 0.6F, 1e-6);
  EXPECT_FALSE(state.Has("HandlerEffectControls.SeparatorRatioWhenMaximized"));
  EXPECT_FALSE(state.GetBool("HandlerEffectControls.AreKeyframesVisible", true));

  // A second view with no parent, created and sized like the first, takes the same state and must
  // be destroyed explicitly.
  auto other = std::make_shared<EffectControlsView>(nullptr, "effectcontrols");
  other->Create("effectcontrols", "Effect Controls", nullptr, true);
  other->SetBounds(Rect::FromSize(0, 0, 800, 400));
  other->RestoreState(state);
  EXPECT_FALSE(other->AreKeyframesVisible());
  EXPECT_NEAR(other->GetSeparatorRatio(), 0.6F, 1e-6);
  other->Destroy();
}

TEST_F(PanelViewTest, SelectingTheSameGroupsAgainDoesNothing) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 7 * kSec);
  Open({800, 400});
  sequence->SetSelection({clip});
  ASSERT_EQ(view->GetTargetMode(), EffectControlsView::kTargetClip);
  view->ZoomToTimePerPixel(0.001, false);
  const double zoomed = view->GetTimePerPixel();
  // Refreshing with the same selected groups must not rebuild, so the finer zoom survives.
  view->RefreshFromClipSelection();
  EXPECT_EQ(view->GetTimePerPixel(), zoomed);  // a refresh would have reset the zoom to the clip
  EXPECT_EQ(view->GetClipStart(), 2 * kSec);
}

TEST_F(PanelViewTest, LinkedVideoAndAudioSelectedAsTwoGroupsTargetTheClip) {
  const TrackItemRef video = AddClip(v1, 2 * kSec, 7 * kSec, 1);
  // Both clips pass link group 1, so the two selected groups still count as one clip and the ruler
  // spans its 2–7 s.
  const TrackItemRef audio = AddClip(a1, 2 * kSec, 7 * kSec, 1);
  Open({800, 400});
  sequence->SetSelectedGroups({TrackItemGroup{{video}, {}}, TrackItemGroup{{}, {audio}}});
  EXPECT_EQ(view->GetTargetMode(), EffectControlsView::kTargetClip);
  EXPECT_EQ(view->GetHeader()->GetDisplayMode(), EffectControlsListHeader::kModeClip);
  EXPECT_TRUE(view->GetTimeRuler()->IsEnabled());
  EXPECT_EQ(view->GetTimeRuler()->GetZoomInTime(), 2 * kSec);
  EXPECT_EQ(view->GetTimeRuler()->GetZoomOutTime(), 7 * kSec);
}

TEST_F(PanelViewTest, TwoUnrelatedClipsShowTheMultipleClipsTextAndDisableTheRuler) {
  const TrackItemRef first = AddClip(v1, 2 * kSec, 7 * kSec);
  const TrackItemRef second = AddClip(v1, 9 * kSec, 12 * kSec);
  Open({800, 400});
  sequence->SetSelectedGroups({TrackItemGroup{{first}, {}}, TrackItemGroup{{second}, {}}});
  EXPECT_EQ(view->GetTargetMode(), EffectControlsView::kTargetNone);
  EXPECT_EQ(view->GetHeader()->GetDisplayText(), "Multiple clips selected");
  EXPECT_FALSE(view->GetTimeRuler()->IsEnabled());
  // With no target the limiter's range collapses to zero duration.
  EXPECT_EQ(view->GetZoomLimiter().GetDuration(), 0);
  sequence->ClearSelection();
  EXPECT_EQ(view->GetHeader()->GetDisplayText(), "(no clip selected)");
}

TEST_F(PanelViewTest, ATransitionNearTheStartShowsFromZeroToOneDurationPastItsEnd) {
  // d = 2 s at [1 s, 3 s]: s < d, so the view starts at 0 and ends at e + d.
  TransitionData data;
  data.displayName = "Cross Dissolve";
  const TrackItemRef transition =
      TrackItem::CreateTransition(MediaType::Video, 1 * kSec, 3 * kSec, data);
  v1->AddItem(transition);
  Open({800, 400});
  sequence->SetSelection({transition});
  ASSERT_EQ(view->GetTargetMode(), EffectControlsView::kTargetTransition);
  EXPECT_EQ(view->GetTimeRuler()->GetZoomInTime(), 0);
  EXPECT_EQ(view->GetTimeRuler()->GetZoomOutTime(), 5 * kSec);
  EXPECT_EQ(view->GetHeader()->GetDisplayMode(), EffectControlsListHeader::kModeTransition);
  // The header joins the sequence name and the transition's name.
  EXPECT_EQ(view->GetHeader()->GetDisplayText(), "Sequence 01 * " + transition->GetName());
}

// The view shows [0, 100 s] of a long clip; zooming in by half keeps the edit line in place
// on screen by the 10 % / 90 % / 50 % rules.
class PanelZoomTest : public PanelViewTest {
 protected:
  void SetUpAt(double fraction) {
    const TrackItemRef clip = AddClip(v1, 0, 400 * kSec);
    Open({800, 400});
    sequence->SetSelection({clip});
    // Show [100 s, 200 s].
    view->ZoomToTimePerPixel(100.0 / view->GetZoomLimiter().GetScrollWidth(), false);
    view->GetTimeRuler()->SetZoomInOutTime(100 * kSec, 200 * kSec);
    view->ZoomToTimePerPixel(100.0 / view->GetZoomLimiter().GetScrollWidth(), false);
    ASSERT_EQ(view->GetTimeRuler()->GetZoomInTime(), 100 * kSec);
    // The edit line sits at the given fraction of the window: 0.10 gives 110 s, 0.90 gives 190 s,
    // 0.50 gives 150 s.
    time = 100 * kSec + static_cast<TickTime>(fraction * 100 * kSec);
    sequence->SetCurrentTime(time);
    // Halving the time per pixel with anchoring on turns the 100 s window into 50 s.
    view->ZoomToTimePerPixel(view->GetTimePerPixel() * 0.5, true);
  }
  TickTime time = 0;
};

TEST_F(PanelZoomTest, TheCurrentTimeNearTheLeftKeepsTheLeftEdge) {
  SetUpAt(0.10);
  // 110 s is in the leftmost 10 %, so the in point stays at 100 s and the window becomes [100 s,
  // 150 s].
  EXPECT_EQ(view->GetTimeRuler()->GetZoomInTime(), 100 * kSec);
  EXPECT_NEAR(view->GetTimeRuler()->GetZoomOutTime(), 150 * kSec, kSec / 100);
}

TEST_F(PanelZoomTest, TheCurrentTimeNearTheRightKeepsTheRightEdge) {
  SetUpAt(0.90);
  // 190 s is in the rightmost 10 %, so the out point stays at 200 s and the window becomes [150 s,
  // 200 s].
  EXPECT_NEAR(view->GetTimeRuler()->GetZoomInTime(), 150 * kSec, kSec / 100);
  EXPECT_NEAR(view->GetTimeRuler()->GetZoomOutTime(), 200 * kSec, kSec / 100);
}

TEST_F(PanelZoomTest, TheCurrentTimeInTheMiddleStaysInTheMiddle) {
  SetUpAt(0.50);
  const TickTime in = view->GetTimeRuler()->GetZoomInTime();
  const TickTime out = view->GetTimeRuler()->GetZoomOutTime();
  EXPECT_NEAR(static_cast<double>(time - in) / static_cast<double>(out - in), 0.5, 1e-6);
  // The list's visible keyframe time follows the ruler's new in point.
  EXPECT_EQ(view->GetListView()->GetVisibleKeyframeTime(), in);
}

TEST_F(PanelViewTest, ZoomStaysInsideTheLimiterRange) {
  const TrackItemRef clip = AddClip(v1, 10 * kSec, 20 * kSec);
  Open({800, 400});
  sequence->SetSelection({clip});
  // 1000 s per pixel is clamped to the 10–20 s clip, and zooming in afterwards keeps within it.
  view->ZoomToTimePerPixel(1000.0, true);  // far wider than the clip
  EXPECT_EQ(view->GetTimeRuler()->GetZoomInTime(), 10 * kSec);
  EXPECT_LE(view->GetTimeRuler()->GetZoomOutTime(), 20 * kSec + kSec / 100);
  view->ObeyCommand(EffectControlsView::kZoomInCommand);
  EXPECT_GE(view->GetTimeRuler()->GetZoomInTime(), 10 * kSec);
  EXPECT_LE(view->GetTimeRuler()->GetZoomOutTime(), 20 * kSec);
}

TEST_F(PanelViewTest, ScrollValuesOfAVeryLongClipAtFineZoomStayWithinRange) {
  const TrackItemRef clip = AddClip(v1, 0, 500LL * 3600 * kSec);  // 500 hours
  Open({800, 400});
  sequence->SetSelection({clip});
  view->ZoomToTimePerPixel(0.0, false);  // the finest: 1 / (64 x 25) s per pixel
  // 500 h is 1.8e6 s; at 1600 px per second that is 2.88e9 px, past the 2147483646 limit, so the
  // scale is about 1.34.
  const double pixels = 500.0 * 3600 / view->GetTimePerPixel();
  ASSERT_GT(pixels, 2147483646.0);
  EXPECT_NEAR(view->GetScrollScale(), pixels / 2147483646.0, 1e-6);
  EXPECT_LE(view->GetScrollRange(), 2147483646);
  EXPECT_GE(view->GetScrollRange(), 2147483600);
  EXPECT_GE(view->GetScrollPosition(), 0);

  // A short clip needs no scaling.
  const TrackItemRef shortClip = AddClip(a1, 0, 10 * kSec);
  sequence->SetSelection({shortClip});
  view->ZoomToTimePerPixel(0.0, false);
  // A 10 s clip at the same zoom is 16000 px, so a scale of 0 means no scaling is applied.
  EXPECT_EQ(view->GetScrollScale(), 0.0);
}

TEST_F(PanelViewTest, HeaderTextsFollowTheTarget) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 7 * kSec);
  Open({800, 400});
  EffectControlsListHeader& header = *view->GetHeader();
  EXPECT_EQ(header.GetDisplayText(), "(no clip selected)");
  sequence->SetSelection({clip});
  EXPECT_EQ(header.GetDisplayMode(), EffectControlsListHeader::kModeClip);
  EXPECT_EQ(header.GetMasterGroupText(), "Master * Beach.mov");
  EXPECT_EQ(header.GetSequenceGroupText(), "Sequence 01 * Beach.mov");
  // The count passed to SetNoTarget picks the text: 3 gives the multiple-clips text, 1 the no-clip
  // text.
  header.SetNoTarget(3);
  EXPECT_EQ(header.GetDisplayText(), "Multiple clips selected");
  header.SetNoTarget(1);
  EXPECT_EQ(header.GetDisplayText(), "(no clip selected)");
}

// The header and the list keep showing the same clip while the player tracks, and both follow
// the selection made meanwhile once tracking ends.
TEST_F(PanelViewTest, TheHeaderIsNotRetargetedWhileTrackingAndFollowsTheSelectionAfterwards) {
  const TrackItemRef beach = AddClip(v1, 2 * kSec, 7 * kSec);
  const MasterClipRef dunesMaster = builder.AddMasterClip("Dunes.mov", media);
  const TrackItemRef dunes = builder.AddClip(
      v1, dunesMaster, {.start = 8 * kSec, .end = 9 * kSec, .withIntrinsics = false});
  Open({800, 400});
  EffectControlsListHeader& header = *view->GetHeader();
  sequence->SetSelection({beach});
  ASSERT_EQ(header.GetSequenceGroupText(), "Sequence 01 * Beach.mov");

  // While the tracking session lives, selecting Dunes must not retarget the header or the list,
  // even after pending messages run.
  auto tracking = std::make_unique<TrackingSession>(sequence);
  sequence->SetSelection({dunes});
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(header.GetSequenceGroupText(), "Sequence 01 * Beach.mov");
  EXPECT_EQ(view->GetListView()->GetVideoTrackItem(), beach);

  // Ending the session and running pending messages retargets both to the selection made
  // meanwhile.
  tracking.reset();
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(header.GetSequenceGroupText(), "Sequence 01 * Dunes.mov");
  EXPECT_EQ(view->GetListView()->GetVideoTrackItem(), dunes);
}

TEST_F(PanelViewTest, TheAudioTimeUnitsCommandAlignsTheRowsAndTheSequence) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 7 * kSec);
  // A Timecode effect is appended so the rows include one more effect beyond the intrinsics; the
  // last child row is checked after the command too.
  clip->GetComponentChain()->Append(EffectCatalogue::Standard().Create(kMatchName_Timecode));
  Open({800, 400});
  sequence->SetSelection({clip});
  const auto& rows = view->GetListView()->GetVideoItems();
  ASSERT_FALSE(rows.IsEmpty());
  ASSERT_FALSE(rows.At(0)->IsAudioFrameAligned());
  // The command sets audio frame alignment on the sequence and on the rows, down to the last
  // child.
  ASSERT_TRUE(view->ObeyCommand(EffectControlsView::kAudioTimeUnitsCommand));
  EXPECT_TRUE(sequence->IsAudioFrameAligned());
  EXPECT_TRUE(rows.At(0)->IsAudioFrameAligned());
  EXPECT_TRUE(rows.At(0)->GetItems().back()->IsAudioFrameAligned());
}

TEST_F(PanelViewTest, HeaderRefusesANonTransitionAsTransition) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 7 * kSec);
  Open({800, 400});
  EffectControlsListHeader& header = *view->GetHeader();
  // A clip passed as a transition raises an assertion and leaves the header in no mode; a null
  // item throws instead.
  header.SetTransition(sequence, clip, nullptr, nullptr);
  EXPECT_TRUE(HasAssertion("Invalid TrackItem"));
  EXPECT_EQ(header.GetDisplayMode(), EffectControlsListHeader::kModeNone);
  EXPECT_THROW(header.SetTransition(sequence, nullptr, nullptr, nullptr), NullInterfaceException);
}

TEST_F(PanelViewTest, TheExpanderStaysTwentyPixelsFromTheRightEdge) {
  Open({800, 400});
  EffectControlsListHeader& header = *view->GetHeader();
  // At each width the 16 × 16 expander sits 16 px from the top and 20 px from the right.
  for (int width : {500, 300, 120}) {
    header.SetBounds(Rect::FromSize(0, 0, width, 34));
    const Rect expander = header.GetExpander()->GetBounds();
    EXPECT_EQ(expander.left, width - 20);
    EXPECT_EQ(expander.top, 16);
    EXPECT_EQ(expander.Width(), 16);
    EXPECT_EQ(expander.Height(), 16);
  }
  EXPECT_EQ(header.GetExpander()->GetCommand(), EffectControlsView::kToggleKeyframesCommand);
}

TEST_F(PanelViewTest, TheExpanderClickTogglesTheKeyframeArea) {
  Open({800, 400});
  ASSERT_TRUE(view->AreKeyframesVisible());
  view->GetHeader()->GetExpander()->Click();
  EXPECT_FALSE(view->AreKeyframesVisible());
  EXPECT_FALSE(view->GetKeyframeView()->IsVisible());
  // The list takes the whole width but the scroll bar.
  EXPECT_EQ(view->GetListView()->GetBounds().right, 800 - 4 - kS);
}

TEST_F(PanelViewTest, TheDumpNamesTheTargetAndTheKeyframeTimeState) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 7 * kSec);
  Open({800, 400});
  sequence->SetSelection({clip});
  PanelStateDump dump;
  view->FillStateDump(dump);
  EXPECT_EQ(dump.targetMode, 1);
  EXPECT_EQ(dump.headerText, view->GetHeader()->GetDisplayText());
  ASSERT_TRUE(dump.keyframeArea.has_value());
  // The keyframe area's dumped start time is the clip's 2 s start.
  EXPECT_EQ(dump.keyframeArea->visibleStartTime, 2 * kSec);
  EXPECT_GT(dump.keyframeArea->secondsPerPixel, 0.0);
}

}  // namespace

namespace {

using namespace panel_view_test;

// The first parameter row under the list's video rows.
const ParameterControl* FirstParameterRow(const EffectControlsListView& list) {
  const ParameterControl* found = nullptr;
  // The callback returns true to keep walking until a row casts to ParameterControl; found then
  // holds it, or null if no row does.
  list.GetVideoItems().ForEachRow([&found](const EffectItemList::Row& row) {
    found = dynamic_cast<const ParameterControl*>(row.get());
    return found == nullptr;
  });
  return found;
}

// The edit line used to be copied into the list when the sequence was first shown and never
// after: a value typed later landed at that old time.
TEST_F(PanelViewTest, TheRowsAndTheKeyframeAreaReadTheEditLineWhereverItMoves) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 12 * kSec);
  clip->GetComponentChain()->Append(EffectCatalogue::Standard().Create(kMatchName_Opacity));
  Open({800, 400});
  sequence->SetSelection({clip});
  const ParameterControl* row = FirstParameterRow(*view->GetListView());
  ASSERT_NE(row, nullptr);

  // Moving the sequence's current time must reach the timeline, the list, the keyframe view and
  // each parameter row.
  sequence->SetCurrentTime(5 * kSec);
  EXPECT_EQ(view->GetTimeline().GetEditTime(), 5 * kSec);
  EXPECT_EQ(view->GetListView()->GetEditTime(), 5 * kSec);
  EXPECT_EQ(view->GetKeyframeView()->GetEditTime(), 5 * kSec);
  EXPECT_EQ(row->GetEditTime(), 5 * kSec);

  // Moved from the panel's own ruler: the sequence follows too.
  BroadcastMessage(view->GetTimeRuler()->GetStation(), EditTimeChangedMessage(9 * kSec));
  EXPECT_EQ(sequence->GetCurrentTime(), 9 * kSec);
  EXPECT_EQ(row->GetEditTime(), 9 * kSec);
  EXPECT_EQ(view->GetKeyframeView()->GetEditTime(), 9 * kSec);
}

TEST_F(PanelViewTest, TheKeyframeAreaDrawsTheSpanOfTheClipTheViewTargets) {
  const TrackItemRef clip = AddClip(v1, 2 * kSec, 12 * kSec);
  const TrackItemRef other = AddClip(v1, 20 * kSec, 26 * kSec);
  Open({800, 400});
  sequence->SetSelection({clip});
  // The keyframe area's shown band matches the targeted clip's 2–12 s span, and it follows when
  // the target changes.
  EXPECT_EQ(view->GetTimeline().GetShownStart(), 2 * kSec);
  EXPECT_EQ(view->GetTimeline().GetShownEnd(), 12 * kSec);
  sequence->SetSelection({other});
  EXPECT_EQ(view->GetClipStart(), 20 * kSec);
  EXPECT_EQ(view->GetClipEnd(), 26 * kSec);
  // Nothing targeted: no band.
  sequence->SetSelection({});
  EXPECT_EQ(view->GetTimeline().GetShownStart(), 0);
  EXPECT_EQ(view->GetTimeline().GetShownEnd(), 0);
}

}  // namespace
