/*
 * Exercises the effect row tree. Rows from a test subclass are nested with AddItem, opened with
 * SetIsExpanded and placed in an EffectItemList, and the tests check which rows are shown, how
 * heights and tops stack, and when each row makes its controls. The fixture builds one tree,
 * finishes it and shows it, so each fixture test starts from an open Blur holding Radius, a
 * set-aside Edge and an open Group with a 40-pixel Inner. The list tests at the end check the
 * order in which rows are destroyed, duplicate adds, and finding a row by vertical position. Each
 * test creates a MessagingTestScope before any row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/Station.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/EffectItemList.h"

namespace {

// Every TestRow is built with this station, and the disclosure test listens on it.
const StationName kListStation = "Test.List";

// A row whose kind and band height the test chooses; it records its Destroy calls.
class TestRow : public EffectItem {
 public:
  // The destroy log is not owned: it must outlive the row, and null turns logging off. A height of
  // zero or less falls back to the base class band height.
  TestRow(std::string name, bool folder, int ownHeight = 0,
          std::vector<std::string>* destroyLog = nullptr)
      : EffectItem(nullptr, std::move(name), kListStation),
        mFolder(folder),
        mOwnHeight(ownHeight),
        mDestroyLog(destroyLog) {}

  bool IsFolder() const override { return mFolder; }
  int OwnHeight() const override { return mOwnHeight > 0 ? mOwnHeight : EffectItem::OwnHeight(); }
  void Destroy() override {
    // Logging only while not yet destroyed keeps a second Destroy call, such as the list's after a
    // test's own, from adding the name twice.
    if (mDestroyLog != nullptr && !IsDestroyed()) {
      mDestroyLog->push_back(GetName());
    }
    EffectItem::Destroy();
  }
  // Tests clear this flag to see controls made as soon as FinishCreateSelf runs, rather than when
  // the row is placed in view.
  bool DefersControls() const override { return defers; }
  // Counts the base class's calls to CreateRowControls, so tests can see when it chose to make
  // controls.
  int controlsMade = 0;
  bool defers = true;

 protected:
  // Creates nothing. The count is the only effect.
  void CreateRowControls() override { ++controlsMade; }

 private:
  bool mFolder;
  int mOwnHeight;
  std::vector<std::string>* mDestroyLog;
};

std::shared_ptr<TestRow> Folder(std::string name) {
  return std::make_shared<TestRow>(std::move(name), true);
}
// A height of 0 keeps the base band height, so only Inner and the list tests' Param get a custom
// one.
std::shared_ptr<TestRow> Param(std::string name, int height = 0) {
  return std::make_shared<TestRow>(std::move(name), false, height);
}

// Names of the shown rows, depth first: "Blur[Radius,Edge]".
std::string Shown(const EffectItemList& list) {
  std::string out;
  // Returning true keeps the walk going over every row, shown or not.
  list.ForEachRow([&](const EffectItemList::Row& row) {
    if (row->IsShown()) {
      // Names are joined by single spaces, so expected strings read like "Blur Radius Group
      // Inner".
      out += (out.empty() ? "" : " ") + row->GetName();
    }
    return true;
  });
  return out;
}

class EffectItemTest : public ::testing::Test {
 protected:
  // Blur (folder) with Radius, Edge (set aside), Group (folder) with Inner.
  void SetUp() override {
    blur = Folder("Blur");
    radius = Param("Radius");
    edge = Param("Edge");
    group = Folder("Group");
    inner = Param("Inner", 40);
    // Edge is set aside before it joins Blur, so it is created with the others but never shown.
    edge->SetAside(true);
    blur->AddItem(radius);
    blur->AddItem(edge);
    blur->AddItem(group);
    group->AddItem(inner);
    blur->SetIsExpanded(true);
    group->SetIsExpanded(true);
    // Only the root joins the list and is finished and shown; the tests expect its descendants to
    // be created and shown through it.
    list.AddItem(blur);
    blur->FinishCreateSelf();
    blur->Show();
  }

  MessagingTestScope messaging;
  EffectItemList list;
  std::shared_ptr<TestRow> blur, radius, edge, group, inner;
};

TEST_F(EffectItemTest, ShowingAnOpenRowShowsItsChildrenButNotTheSetAsideOnes) {
  EXPECT_EQ(Shown(list), "Blur Radius Group Inner");
  EXPECT_TRUE(radius->IsCreated());
  EXPECT_TRUE(edge->IsCreated());
}

TEST_F(EffectItemTest, CollapsingHidesEveryDescendantAndExpandingRestoresTheOpenOnes) {
  group->SetIsExpanded(false);
  EXPECT_EQ(Shown(list), "Blur Radius Group");
  blur->SetIsExpanded(false);
  EXPECT_EQ(Shown(list), "Blur");
  blur->SetIsExpanded(true);
  EXPECT_EQ(Shown(list), "Blur Radius Group");  // the group stays closed
  group->SetIsExpanded(true);
  EXPECT_EQ(Shown(list), "Blur Radius Group Inner");
}

TEST_F(EffectItemTest, BringingBackASetAsideRowShowsItOnlyUnderAnOpenShownParent) {
  blur->SetIsExpanded(false);
  // Bringing Edge back while Blur is closed leaves it hidden. It appears only once Blur opens
  // again, and setting it aside removes it at once.
  edge->SetAside(false);
  EXPECT_FALSE(edge->IsShown());
  blur->SetIsExpanded(true);
  EXPECT_EQ(Shown(list), "Blur Radius Edge Group Inner");
  edge->SetAside(true);
  EXPECT_EQ(Shown(list), "Blur Radius Group Inner");
}

TEST_F(EffectItemTest, ASetAsideRowIsNeverShownEvenWhenAskedDirectly) {
  edge->Show();
  EXPECT_FALSE(edge->IsShown());
}

TEST_F(EffectItemTest, HeightCountsTheOwnBandAndTheOpenChildrenThatAreNotSetAside) {
  // Blur 21 + Radius 20 + Group 21 + Inner 40; Edge (20) is set aside.
  EXPECT_EQ(blur->Height(), 21 + 20 + 21 + 40);
  // Closing Group drops Inner's 40, leaving 62.
  group->SetIsExpanded(false);
  EXPECT_EQ(blur->Height(), 21 + 20 + 21);
  // A closed folder counts only its own 21-pixel band, and the list's total equals its single
  // root's height.
  blur->SetIsExpanded(false);
  EXPECT_EQ(blur->Height(), 21);
  EXPECT_EQ(list.TotalHeight(), 21);
}

TEST_F(EffectItemTest, PositionStacksTheChildrenUnderTheTitleOneDeeper) {
  // Worked numbers: Blur at 100 takes 21, so Radius starts at 121, Group at 141 after Radius's 20,
  // and Inner at 162 after Group's 21. The bottom is 162 + 40 = 202. The width of 400 reaches
  // Inner unchanged, two levels deep.
  blur->PositionSelf(100, 0, 400);
  EXPECT_EQ(blur->GetTop(), 100);
  EXPECT_EQ(radius->GetTop(), 121);
  EXPECT_EQ(group->GetTop(), 141);
  EXPECT_EQ(inner->GetTop(), 162);
  EXPECT_EQ(inner->GetDepth(), 2);
  EXPECT_EQ(inner->GetWidth(), 400);
  EXPECT_EQ(blur->GetBottom(), 202);
}

TEST_F(EffectItemTest, ChildrenOfACollapsedRowSitAtItsBottomAndTakeNoHeight) {
  blur->SetIsExpanded(false);
  // Closed Blur at 0 ends at 21, and its hidden children all get top 21 instead of stacked
  // positions.
  blur->PositionSelf(0, 0, 300);
  EXPECT_EQ(radius->GetTop(), 21);
  EXPECT_EQ(group->GetTop(), 21);
  EXPECT_EQ(blur->GetBottom(), 21);
}

TEST_F(EffectItemTest, IndentFollowsTheGroupLevel) {
  // Level 2 gives 34 pixels of indent and a title left of 34 + 37 = 71.
  inner->SetGroupLevel(2);
  EXPECT_EQ(inner->GetGroupLevelIndentInPixels(), 34);
  EXPECT_EQ(inner->GetTitleLeft(), 34 + 37);
  inner->SetGroupLevel(-1);  // refused: a level is never negative
  EXPECT_EQ(inner->GetGroupLevel(), 0);
  // The refusal also records a debug assertion, which the test reads back.
  EXPECT_FALSE(RecordedDebugAssertions().empty());
}

TEST_F(EffectItemTest, SetAllExpandedOpensAndClosesTheWholeTree) {
  // Unlike SetIsExpanded, this closes the nested Group as well, and reopening shows Inner again
  // without a separate call.
  blur->SetAllExpanded(false);
  EXPECT_FALSE(blur->IsExpanded());
  EXPECT_FALSE(group->IsExpanded());
  EXPECT_EQ(Shown(list), "Blur");
  blur->SetAllExpanded(true);
  EXPECT_EQ(Shown(list), "Blur Radius Group Inner");
}

TEST_F(EffectItemTest, ARowMakesItsControlsOnceTheFirstTimeItIsPlacedShownInTheView) {
  // Blur 0-21, Radius 21-41, Group 41-62, Inner 62-102; Edge is set aside.
  blur->SetViewTopAndBottom(0, 50);
  // With the view from 0 to 50, the bands that overlap it make controls. Inner's band starts at
  // 62, past the view's bottom.
  blur->PositionSelf(0, 0, 300);
  EXPECT_EQ(blur->controlsMade, 1);
  EXPECT_EQ(radius->controlsMade, 1);
  EXPECT_EQ(group->controlsMade, 1);
  EXPECT_EQ(inner->controlsMade, 0);  // starts below the view
  EXPECT_EQ(edge->controlsMade, 0);   // never shown

  // Scrolled down: Inner comes into view, the rest keep what they made.
  blur->PositionSelf(-40, 0, 300);
  EXPECT_EQ(inner->controlsMade, 1);
  EXPECT_EQ(radius->controlsMade, 1);

  // A hidden row in the view makes nothing until it is shown and placed again.
  blur->SetViewTopAndBottom(0, 100);
  auto late = Param("Late");  // 62-82 under Group
  // Group is closed before Late joins, so Late is added hidden, and placing the tree makes nothing
  // for it.
  group->SetIsExpanded(false);
  group->AddItem(late);
  blur->PositionSelf(-40, 0, 300);
  EXPECT_EQ(late->controlsMade, 0);
  // Opening Group shows Late but makes nothing yet. Making waits for the next PositionSelf, which
  // finds Late shown and in view.
  group->SetIsExpanded(true);
  EXPECT_EQ(late->controlsMade, 0);
  blur->PositionSelf(-40, 0, 300);
  EXPECT_EQ(late->controlsMade, 1);
  EXPECT_TRUE(late->HasMadeControls());
}

TEST_F(EffectItemTest, AViewWithoutASizeCountsAsSeenAndADestroyedRowMakesNothing) {
  // No view range was set in this test, so a row placed at 5000 still counts as seen.
  inner->PositionSelf(5000, 0, 300);
  EXPECT_EQ(inner->controlsMade, 1);
  // A destroyed row makes nothing, whether it is placed or MakeControls is called directly.
  radius->Destroy();
  radius->PositionSelf(0, 0, 300);
  radius->MakeControls();
  EXPECT_EQ(radius->controlsMade, 0);
  // Unfinished never went through FinishCreateSelf, so MakeControls does nothing for it.
  auto unfinished = Param("Unfinished");
  unfinished->MakeControls();
  EXPECT_EQ(unfinished->controlsMade, 0);

  // A row that does not defer makes them as it is finished, seen or not.
  auto eager = Param("Eager");
  eager->defers = false;
  eager->FinishCreateSelf();
  EXPECT_EQ(eager->controlsMade, 1);
  // Placing the row afterwards does not make the controls again.
  eager->PositionSelf(0, 0, 300);
  EXPECT_EQ(eager->controlsMade, 1);
}

TEST_F(EffectItemTest, ADisclosureChangeIsAnnouncedOnTheRowsStation) {
  int announced = 0;
  // Only disclosure-change messages are counted; anything else on the station is ignored.
  FunctionListener listener(
      [&](const Message& m) { announced += m.Is<EffectControlsDisclosureStateChanged>() ? 1 : 0; });
  AddListener(kListStation, listener);
  // Group was built with kListStation, the station the listener joined.
  group->OnDisclosureStateChanged();
  EXPECT_EQ(announced, 1);
}

TEST_F(EffectItemTest, ARowCannotJoinTwoParents) {
  auto other = Folder("Other");
  // Inner already has Group as its parent, so this AddItem is refused and Inner keeps Group. A
  // null item is refused the same way.
  other->AddItem(inner);
  EXPECT_TRUE(other->GetItems().empty());
  EXPECT_EQ(inner->GetParentItem(), group);
  other->AddItem(nullptr);
  EXPECT_TRUE(other->GetItems().empty());
}

TEST_F(EffectItemTest, AChildAddedLaterIsFinishedAndFollowsItsParent) {
  auto late = Param("Late");
  // Group is already finished and shown, so a child added now is finished and shown at once. Under
  // a closed Group, the child stays hidden.
  group->AddItem(late);
  EXPECT_TRUE(late->IsCreated());
  EXPECT_TRUE(late->IsShown());
  auto hidden = Param("Hidden");
  group->SetIsExpanded(false);
  group->AddItem(hidden);
  EXPECT_FALSE(hidden->IsShown());
}

TEST_F(EffectItemTest, KeyframeTimesOfAFolderSkipSetAsideChildren) {
  // Reports one fixed keyframe time, so the folder's merged set shows which children it asked.
  class KeyedRow : public TestRow {
   public:
    KeyedRow(std::string name, TickTime t) : TestRow(std::move(name), false), mTime(t) {}
    // The timeline argument is ignored; the same time goes in either way.
    void GetKeyframeTimes(std::set<TickTime>& times, TimeLine) const override {
      times.insert(mTime);
    }

   private:
    TickTime mTime;
  };
  auto folder = Folder("F");
  auto a = std::make_shared<KeyedRow>("A", 10);
  auto b = std::make_shared<KeyedRow>("B", 20);
  b->SetAside(true);
  folder->AddItem(a);
  folder->AddItem(b);
  std::set<TickTime> times;
  folder->GetKeyframeTimes(times, TimeLine::kSequence);
  // Only A's 10 is collected. B's 20 is skipped because B is set aside.
  EXPECT_EQ(times, (std::set<TickTime>{10}));
}

TEST(EffectItemList, ClearDestroysTheRowsLastToFirstAndTheirChildren) {
  MessagingTestScope messaging;
  std::vector<std::string> log;
  EffectItemList list;
  // All three rows log to the same vector, so the log shows the order of destruction across the
  // tree.
  auto first = std::make_shared<TestRow>("First", true, 0, &log);
  auto second = std::make_shared<TestRow>("Second", true, 0, &log);
  auto child = std::make_shared<TestRow>("Child", false, 0, &log);
  first->AddItem(child);
  list.AddItem(first);
  list.AddItem(second);
  // The second add of the same row is ignored, so the size stays 2.
  list.AddItem(second);  // already there
  EXPECT_EQ(list.Size(), 2u);
  // Clear destroys Second before First, and First's child after First, which gives the log order
  // below.
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(log, (std::vector<std::string>{"Second", "First", "Child"}));
  EXPECT_TRUE(child->IsDestroyed());
}

TEST(EffectItemList, DestroyingTheListDestroysItsRows) {
  MessagingTestScope messaging;
  auto row = Folder("Row");
  {
    // The list lives only in this block. Its destructor destroys the row while the test still
    // holds a reference.
    EffectItemList list;
    list.AddItem(row);
  }
  EXPECT_TRUE(row->IsDestroyed());
}

TEST(EffectItemList, FindRowAtReturnsTheDeepestShownRowWhoseBandHoldsThePoint) {
  MessagingTestScope messaging;
  EffectItemList list;
  auto effect = Folder("Effect");
  auto param = Param("Param", 50);
  auto aside = Param("Aside");
  aside->SetAside(true);
  effect->AddItem(aside);
  effect->AddItem(param);
  effect->SetIsExpanded(true);
  list.AddItem(effect);
  effect->Show();
  // Worked numbers: Effect's band is 10-31 (21 high) and Param's is 31-81 (50 high), each with an
  // exclusive bottom. So 30 and 31 fall on either side of the boundary, while 81 and 9 hit
  // nothing. The set-aside row takes no room.
  effect->PositionSelf(10, 0, 200);
  EXPECT_EQ(list.FindRowAt(10), effect);
  EXPECT_EQ(list.FindRowAt(30), effect);
  EXPECT_EQ(list.FindRowAt(31), param);
  EXPECT_EQ(list.FindRowAt(80), param);
  EXPECT_EQ(list.FindRowAt(81), nullptr);
  EXPECT_EQ(list.FindRowAt(9), nullptr);
  // Once Effect is closed, Param is hidden and point 31 hits nothing.
  effect->SetIsExpanded(false);
  EXPECT_EQ(list.FindRowAt(31), nullptr);
  // IndexOf looks at the list's own rows, so the nested Param gives -1.
  EXPECT_EQ(list.IndexOf(*effect), 0);
  EXPECT_EQ(list.IndexOf(*param), -1);
}

}  // namespace
