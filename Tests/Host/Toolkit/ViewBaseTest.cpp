/*
 * Tests how a ViewHost routes mouse input through a tree of views, and how views handle capture,
 * cursors, wheel and gestures, coordinate conversion, destruction and reparenting. ViewTreeTest
 * nests three RecordingViews that share one EventLog. Each view logs what it receives in its own
 * coordinates, and the tests compare those lines. ManyChildrenTest puts 300 rows in a tall root
 * view to check batch removal, hit testing and painting after rows move, hide or are covered. The
 * ToolkitTestScope member is declared first, so it is destroyed last, after the host and the
 * views.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ViewBase.h"
#include "Host/Toolkit/ViewHost.h"
#include "Tests/Host/Toolkit/ToolkitTestSupport.h"

namespace {

// root (0,0 200x200) > A (10,10 100x100) > B (20,20 40x40): B covers window (30,30)-(70,70).
class ViewTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = RecordingView::Make("root", log, Rect{0, 0, 200, 200});
    host.SetRootView(root);
    a = RecordingView::Make("A", log, Rect{10, 10, 110, 110});
    root->AddChild(a);
    b = RecordingView::Make("B", log, Rect{20, 20, 60, 60});
    a->AddChild(b);
    // Clearing here keeps notices from building the tree (such as "created" lines) out of every
    // test's expected log.
    log->Clear();
  }

  // One click always logs a down line followed by an up line at the same point.
  void Click(Point point, KeyModifiers modifiers = kKeyModifierNone) {
    host.MouseDown(MouseButton::kLeft, point, modifiers);
    host.MouseUp(MouseButton::kLeft, point, modifiers);
  }

  ToolkitTestScope scope;
  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  ViewHost host{Size{200, 200}};
  std::shared_ptr<RecordingView> root;
  std::shared_ptr<RecordingView> a;
  std::shared_ptr<RecordingView> b;
};

using Lines = std::vector<std::string>;

// The lines without the pointer-left notices, for tests about where events land.
Lines WithoutLeaves(const Lines& lines) {
  // For example {"B down 5,5", "B leave", "A down 5,5"} becomes {"B down 5,5", "A down 5,5"}.
  Lines kept;
  for (const std::string& line : lines) {
    if (!line.ends_with(" leave")) {
      kept.push_back(line);
    }
  }
  return kept;
}

TEST_F(ViewTreeTest, ClicksGoToTheDeepestViewInItsOwnCoordinates) {
  // B's window origin is (30,30), so (35,36) arrives at B as 5,6.
  Click({35, 36}, kKeyModifierShift);
  // (15,15) is inside A but before B starts at 30, so A gets it as 5,5, and B, which last had the
  // pointer, is told it left.
  Click({15, 15});
  // (150,150) is past A's right edge at 110, so only root is hit, and in window coordinates.
  Click({150, 150});
  EXPECT_EQ(log->lines, (Lines{"B down 5,6 mods 2", "B up 5,6 mods 2", "B leave", "A down 5,5",
                               "A up 5,5", "A leave", "root down 150,150", "root up 150,150"}));
}

TEST_F(ViewTreeTest, HiddenViewsAndTheirChildrenAreSkipped) {
  b->Hide();
  // With B hidden, A is the deepest view under (35,35), at A-local 25,25.
  Click({35, 35});
  b->Show();
  a->Hide();
  Click({35, 35});
  EXPECT_EQ(WithoutLeaves(log->lines),
            (Lines{"A down 25,25", "A up 25,25", "root down 35,35", "root up 35,35"}));
  // IsShown is false because ancestor A is hidden, while IsVisible reflects B's own flag, which
  // Show set back.
  EXPECT_FALSE(b->IsShown());
  EXPECT_TRUE(b->IsVisible());
}

TEST_F(ViewTreeTest, TheLaterSiblingIsOnTop) {
  // C spans window (10,10)-(60,60) and so overlaps B. It was added after B, so it is hit first, at
  // C-local 25,25.
  auto c = RecordingView::Make("C", log, Rect{0, 0, 50, 50});
  a->AddChild(c);
  log->Clear();
  Click({35, 35});
  EXPECT_EQ(log->Last(), "C up 25,25");
}

TEST_F(ViewTreeTest, ChildrenOutsideTheirParentAreNotHit) {
  // In window terms B now spans 100..160, but A ends at 110.
  b->SetBounds(Rect{90, 90, 150, 150});  // sticks out of A at the bottom right
  log->Clear();
  Click({105, 105});  // inside A and B
  Click({130, 130});  // inside B's bounds, outside A
  EXPECT_EQ(WithoutLeaves(log->lines),
            (Lines{"B down 5,5", "B up 5,5", "root down 130,130", "root up 130,130"}));
}

// Only leave notices may be logged while A is disabled; no down or up reaches A or B.
TEST_F(ViewTreeTest, ADisabledViewSwallowsClicksForItselfAndItsChildren) {
  a->Disable();
  Click({35, 35});
  Click({15, 15});
  EXPECT_TRUE(WithoutLeaves(log->lines).empty());
  a->Enable();
  Click({35, 35});
  EXPECT_EQ(log->Last(), "B up 5,5");
}

TEST_F(ViewTreeTest, MultiClicksAndTheRightButtonReachTheirHooks) {
  // The trailing 2 is the click count. It makes B log a multiclick line before the ordinary down.
  host.MouseDown(MouseButton::kLeft, {35, 35}, kKeyModifierNone, 2);
  host.MouseDown(MouseButton::kRight, {35, 35}, kKeyModifierNone);
  host.MouseUp(MouseButton::kRight, {36, 35}, kKeyModifierNone);
  EXPECT_EQ(log->lines, (Lines{"B multiclick 2 5,5", "B down 5,5", "B rdown 5,5", "B rup 6,5"}));
}

TEST_F(ViewTreeTest, CaptureSendsEveryMouseEventToTheCapturingViewEvenOutsideIt) {
  // Capturing inside the down handler keeps every later event on B until it is released.
  b->onLeftDown = [](RecordingView& view, Point) { view.CaptureMouse(); };
  host.MouseDown(MouseButton::kLeft, {35, 35}, kKeyModifierNone);
  EXPECT_TRUE(b->HasMouseCapture());
  // (190,5) minus B's origin (30,30) gives 160,-25, which is outside B.
  host.MouseMove({190, 5}, kKeyModifierNone);
  host.MouseDown(MouseButton::kRight, {150, 150}, kKeyModifierNone);
  // Even a point outside the window reaches B: (-10,195) becomes -40,165.
  host.MouseUp(MouseButton::kLeft, {-10, 195}, kKeyModifierNone);
  EXPECT_EQ(log->lines, (Lines{"B down 5,5", "B move 160,-25", "B rdown 120,120", "B up -40,165"}));

  b->ReleaseMouse();
  log->Clear();
  // Once released, hit testing resumes: B gets a leave and root gets the move.
  host.MouseMove({190, 5}, kKeyModifierNone);
  EXPECT_EQ(log->lines, (Lines{"B leave", "root move 190,5"}));
}

TEST_F(ViewTreeTest, CaptureEndsWhenTheCapturingViewIsHiddenOrRemoved) {
  b->CaptureMouse();
  // Hiding the capturing view drops the capture, so the next move is hit-tested normally.
  b->Hide();
  EXPECT_EQ(host.GetCaptureView(), nullptr);
  host.MouseMove({150, 150}, kKeyModifierNone);
  EXPECT_EQ(log->Last(), "root move 150,150");

  b->Show();
  b->CaptureMouse();
  // Removing the capturing view from its parent also drops the capture.
  a->RemoveChild(*b);
  EXPECT_FALSE(b->HasMouseCapture());
  host.MouseMove({35, 35}, kKeyModifierNone);
  EXPECT_EQ(log->Last(), "A move 25,25");
}

TEST_F(ViewTreeTest, CapturingAHiddenViewIsRefused) {
  // Clears assertions recorded earlier, so the count below covers only the refused capture.
  ClearRecordedDebugAssertions();
  b->Hide();
  b->CaptureMouse();
  EXPECT_EQ(host.GetCaptureView(), nullptr);
  ASSERT_EQ(RecordedDebugAssertions().size(), 1u);
}

TEST_F(ViewTreeTest, MovingBetweenViewsTellsTheOldOneThePointerLeft) {
  host.MouseMove({35, 35}, kKeyModifierNone);
  host.MouseMove({36, 35}, kKeyModifierNone);
  host.MouseMove({15, 15}, kKeyModifierNone);
  // MouseExit tells the view under the pointer that it left, and afterwards B reports no mouse
  // location.
  host.MouseExit();
  EXPECT_EQ(log->lines, (Lines{"B move 5,5", "B move 6,5", "B leave", "A move 5,5", "A leave"}));
  EXPECT_EQ(b->GetMouseLocation(), std::nullopt);
}

TEST_F(ViewTreeTest, TheCursorComesFromTheInnermostViewThatSetsOneElseTheArrow) {
  // Returning true claims the cursor. B sets none, so the query moves on to B's parent A.
  a->onSetCursor = [](RecordingView&, Point) {
    SetCurrentCursor(Cursor::kHand);
    return true;
  };
  host.MouseMove({35, 35}, kKeyModifierNone);  // B sets none, its parent A does
  EXPECT_EQ(GetCurrentCursor(), Cursor::kHand);
  // Only root lies under (150,150), and it sets no cursor, so the arrow is used.
  host.MouseMove({150, 150}, kKeyModifierNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kOSArrow);

  // A cursor set in the move hook wins over the cursor query, which runs first.
  b->onMouseMove = [](RecordingView&, Point) { SetCurrentCursor(Cursor::kFist); };
  host.MouseMove({35, 35}, kKeyModifierNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kFist);
}

TEST_F(ViewTreeTest, WhileCapturedTheCursorIsLeftToTheCapturingView) {
  root->onSetCursor = [](RecordingView&, Point) {
    SetCurrentCursor(Cursor::kHand);
    return true;
  };
  // While B holds capture, root's cursor hook is not consulted, so the cursor set just before
  // survives the move.
  b->CaptureMouse();
  SetCurrentCursor(Cursor::kSplitterHorizontal);
  host.MouseMove({150, 150}, kKeyModifierNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kSplitterHorizontal);
}

TEST_F(ViewTreeTest, WheelAndGesturesBubbleUpToTheFirstViewThatTakesThem) {
  // B declines the wheel and A takes it, so the event stops at A and MouseWheel reports it
  // handled.
  a->takesWheel = true;
  EXPECT_TRUE(host.MouseWheel(WheelEvent{{35, 35}, 0, -2, kKeyModifierNone}));
  EXPECT_EQ(log->lines, (Lines{"B wheel -2 at 5,5", "A wheel -2 at 25,25"}));
  log->Clear();
  // No view takes magnify, so it climbs to root, and MouseMagnify returns false.
  EXPECT_FALSE(host.MouseMagnify(MagnifyEvent{{35, 35}, 0.5, kKeyModifierNone}));
  EXPECT_EQ(log->lines, (Lines{"B magnify at 5,5", "A magnify at 25,25", "root magnify at 35,35"}));
}

TEST_F(ViewTreeTest, CoordinatesConvertBetweenViewAndWindow) {
  // B's window origin is (30,30), so local (1,2) maps to (31,32) and back.
  EXPECT_EQ(b->LocalToWindow(Point{1, 2}), (Point{31, 32}));
  EXPECT_EQ(b->WindowToLocal(Point{31, 32}), (Point{1, 2}));
  EXPECT_EQ(b->LocalToWindow(Rect{0, 0, 5, 5}), (Rect{30, 30, 35, 35}));
  EXPECT_EQ(host.GetViewAt({30, 30}), b.get());
  EXPECT_EQ(host.GetViewAt({70, 70}), a.get());  // half-open: B ends before 70
  // A point outside every view, here left of the window, hits nothing.
  EXPECT_EQ(host.GetViewAt({-1, 0}), nullptr);
}

TEST_F(ViewTreeTest, AViewDestroyedDuringItsOwnHandlerIsKeptAliveUntilItReturns) {
  // Dropping the test's own reference leaves the tree and the dispatch as B's only owners, so the
  // weak pointer shows when B is freed.
  std::weak_ptr<RecordingView> weakB = b;
  b->onLeftDown = [](RecordingView& view, Point) {
    view.Destroy();
    // Still usable here: the dispatch holds it.
    view.Invalidate();
    EXPECT_EQ(view.GetParent(), nullptr);
  };
  b.reset();
  // B is gone once MouseDown returns, so the following up at (35,35) lands on A at 25,25.
  host.MouseDown(MouseButton::kLeft, {35, 35}, kKeyModifierNone);
  EXPECT_TRUE(weakB.expired());
  host.MouseUp(MouseButton::kLeft, {35, 35}, kKeyModifierNone);
  EXPECT_EQ(log->lines, (Lines{"B down 5,5", "B destroyed", "A up 25,25"}));
}

TEST_F(ViewTreeTest, AHandlerMayDestroyItsOwnParent) {
  std::weak_ptr<RecordingView> weakA = a;
  std::weak_ptr<RecordingView> weakB = b;
  // Destroying A from inside B's handler also tears down B. The log shows A first, then B.
  b->onLeftDown = [this](RecordingView&, Point) {
    a->Destroy();
    a.reset();
  };
  b.reset();
  host.MouseDown(MouseButton::kLeft, {35, 35}, kKeyModifierNone);
  EXPECT_TRUE(weakA.expired());
  EXPECT_TRUE(weakB.expired());
  EXPECT_EQ(log->lines, (Lines{"B down 5,5", "A destroyed", "B destroyed"}));
  EXPECT_TRUE(root->GetChildren().empty());
}

// C is added after B, so children are destroyed in reverse order: C before B.
TEST_F(ViewTreeTest, DestroyTearsDownOnceParentFirstThenChildrenLastToFirst) {
  auto c = RecordingView::Make("C", log, Rect{0, 0, 5, 5});
  a->AddChild(c);
  log->Clear();
  a->Destroy();
  // The second Destroy logs nothing; teardown happens once.
  a->Destroy();
  EXPECT_EQ(log->lines, (Lines{"A destroyed", "C destroyed", "B destroyed"}));
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_TRUE(a->GetChildren().empty());
}

TEST_F(ViewTreeTest, FinishCreateRunsOnceWhenTheViewIsFirstAdopted) {
  auto c = RecordingView::Make("C", log, Rect{0, 0, 5, 5});
  log->Clear();
  EXPECT_FALSE(c->IsCreated());
  a->AddChild(c);
  // AddChild on a view that already has a parent moves it, leaving A with only B.
  b->AddChild(c);  // moved: not created again
  EXPECT_EQ(log->lines, (Lines{"C created"}));
  EXPECT_EQ(c->GetParent(), b.get());
  EXPECT_EQ(a->GetChildren().size(), 1u);
}

TEST_F(ViewTreeTest, AdoptingAnAncestorOrItselfIsRefused) {
  ClearRecordedDebugAssertions();
  // The first two calls would create a cycle and the third passes null; each is refused and the
  // tree is unchanged.
  b->AddChild(a);
  b->AddChild(b);
  b->AddChild(nullptr);
  EXPECT_EQ(a->GetParent(), root.get());
  EXPECT_TRUE(b->GetChildren().empty());
  ASSERT_EQ(RecordedDebugAssertions().size(), 1u);  // one site, fired three times
  EXPECT_EQ(RecordedDebugAssertions()[0].count, 3);
}

TEST_F(ViewTreeTest, AReleasedChildLivesOnWhileHeldAndKnowsNoParent) {
  // RemoveChild hands back ownership of the child, and returns null for a view that is not its
  // child.
  std::shared_ptr<ViewBase> released = a->RemoveChild(*b);
  EXPECT_EQ(released, b);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(b->GetHost(), nullptr);
  EXPECT_EQ(a->RemoveChild(*b), nullptr);
  // A parent that goes away while a child is held elsewhere leaves the child parentless.
  a->AddChild(b);
  // The returned pointer is discarded, so a is A's last owner and resetting it frees A while b
  // still holds B.
  root->RemoveChild(*a);
  a.reset();
  EXPECT_EQ(b->GetParent(), nullptr);
}

TEST_F(ViewTreeTest, NegativeSizesAreTakenAsEmpty) {
  // Right 40 < left 50 and bottom 30 < top 50, so each edge is clamped to its start, giving a 0x0
  // rect at 50,50.
  b->SetBounds(Rect{50, 50, 40, 30});
  EXPECT_EQ(b->GetBounds(), (Rect{50, 50, 50, 50}));
  EXPECT_EQ(log->Last(), "B bounds 50,50 0x0");
}

// A long list's worth of children, 10 px each, alternately red and green, in a view 3,000 px
// tall shown in a 100x200 window: more children than the toolkit visits one by one.
class ManyChildrenTest : public ::testing::Test {
 protected:
  static constexpr int kCount = 300;
  static constexpr Color kRed{255, 0, 0};
  static constexpr Color kGreen{0, 255, 0};
  static constexpr Color kBlue{0, 0, 255};

  void SetUp() override {
    // The empty Rect is replaced once the root is set; the bounds below then make it 3,000 px
    // tall.
    root = RecordingView::Make("root", log, Rect{}, kBlue);
    host.SetRootView(root);
    root->SetBounds(Rect{0, 0, 100, 10 * kCount});
    for (int i = 0; i < kCount; ++i) {
      // Rows are 50 px wide, so x from 50 to 100 hits root. Even rows are red and odd rows are
      // green.
      rows.push_back(RecordingView::Make("R" + std::to_string(i), log,
                                         Rect{0, 10 * i, 50, 10 * i + 10},
                                         i % 2 == 0 ? kRed : kGreen));
      root->AddChild(rows.back());
    }
  }

  // Every child added in these tests is a RecordingView, which makes the downcast valid.
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (const auto& child : root->GetChildren()) {
      names.push_back(static_cast<const RecordingView&>(*child).Name());
    }
    return names;
  }
  // Invalidating everything makes the render repaint the whole window, whatever changed.
  Color PixelAfterRender(int x, int y) {
    host.InvalidateAll();
    host.Render();
    return host.GetImage().GetPixel(x, y);
  }

  ToolkitTestScope scope;
  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  ViewHost host{Size{100, 200}};
  std::shared_ptr<RecordingView> root;
  std::vector<std::shared_ptr<RecordingView>> rows;
};

TEST_F(ManyChildrenTest, ABatchTakesChildrenOutInAnyOrderAndKeepsTheRestInTheirOrder) {
  {
    // Removals inside this scope are batched; the remaining children's order is checked after the
    // batch ends.
    ViewBase::RemovalBatch batch(*root);
    // Front to back, back to front and by the child itself, as rows taking their controls do.
    for (int i = 0; i < kCount; i += 3) {
      EXPECT_EQ(root->RemoveChild(*rows[i]), rows[i]);
    }
    rows[298]->RemoveFromParent();
    rows[1]->Destroy();
    // Row 0 went out in the loop, so a second removal finds nothing.
    EXPECT_EQ(root->RemoveChild(*rows[0]), nullptr);  // already out
  }
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i) {
    if (i % 3 != 0 && i != 298 && i != 1) {
      expected.push_back("R" + std::to_string(i));
    }
  }
  EXPECT_EQ(ChildNames(), expected);
  EXPECT_EQ(rows[3]->GetParent(), nullptr);
  // Afterwards children come and go one at a time, anywhere, and are still found.
  EXPECT_EQ(root->RemoveChild(*rows[100]), rows[100]);
  EXPECT_EQ(root->RemoveChild(*rows[299]), rows[299]);
  // A re-added child goes to the back.
  root->AddChild(rows[0]);
  EXPECT_EQ(root->RemoveChild(*rows[2]), rows[2]);
  EXPECT_EQ(root->GetChildren().back(), rows[0]);
  // Rows 0 to 3 are all out at this point, so row 4 comes first.
  EXPECT_EQ(root->GetChildren().front(), rows[4]);
  // 975 / 10 = 97, and row 97 (97 % 3 = 1) is still a child.
  EXPECT_EQ(root->FindViewAt(Point{5, 975}), rows[97].get());
  EXPECT_TRUE(RecordedDebugAssertions().empty());
}

TEST_F(ManyChildrenTest, ClicksAndPaintsFindChildrenThatMovedHidOrLieOnTop) {
  // y 1505 falls in row 150's 1500..1510; at x 75 it is past the 50 px row width, so root is hit.
  EXPECT_EQ(root->FindViewAt(Point{5, 1505}), rows[150].get());
  EXPECT_EQ(root->FindViewAt(Point{75, 1505}), root.get());
  EXPECT_EQ(PixelAfterRender(5, 35), kGreen);
  // Only what meets the window paints.
  EXPECT_GT(rows[19]->paintCount, 0);
  EXPECT_EQ(rows[20]->paintCount, 0);

  // A later sibling over row 3 is on top; hidden, it lets row 3 show again.
  auto cover = RecordingView::Make("cover", log, Rect{0, 30, 50, 40}, kRed);
  root->AddChild(cover);
  EXPECT_EQ(root->FindViewAt(Point{5, 35}), cover.get());
  EXPECT_EQ(PixelAfterRender(5, 35), kRed);
  cover->Hide();
  EXPECT_EQ(root->FindViewAt(Point{5, 35}), rows[3].get());
  EXPECT_EQ(PixelAfterRender(5, 35), kGreen);

  // Row 3 moves right and row 4 hides: each is found only where it now is.
  rows[3]->SetBounds(Rect{60, 30, 100, 40});
  rows[4]->Hide();
  EXPECT_EQ(root->FindViewAt(Point{5, 35}), root.get());
  EXPECT_EQ(root->FindViewAt(Point{65, 35}), rows[3].get());
  EXPECT_EQ(root->FindViewAt(Point{5, 45}), root.get());
  EXPECT_EQ(PixelAfterRender(5, 35), kBlue);
  EXPECT_EQ(host.GetImage().GetPixel(65, 35), kGreen);
  EXPECT_EQ(host.GetImage().GetPixel(5, 45), kBlue);
  // A row from far below moved into the window paints there.
  rows[250]->SetBounds(Rect{0, 40, 50, 50});
  EXPECT_EQ(PixelAfterRender(5, 45), kRed);
  EXPECT_EQ(root->FindViewAt(Point{5, 45}), rows[250].get());
}

}  // namespace
