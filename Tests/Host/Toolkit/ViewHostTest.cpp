/*
 * Tests how a ViewHost paints its views into an image, keeps its dirty region, hands results to a
 * presenter, and routes keys, shortcuts, modifier state and text. The fixture gives a red root
 * that fills a 100x80 window and a green child A at (10,10)-(60,60). It attaches a ShortcutManager
 * and renders once, so every test starts from a painted image with an empty dirty region.
 * ViewHostKeyTest also makes A the target, so key and text input starts at A and moves up to root.
 */
#include <gtest/gtest.h>

#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ShortcutManager.h"
#include "Host/Toolkit/StandardCommands.h"
#include "Host/Toolkit/ViewHost.h"
#include "Tests/Host/Toolkit/ToolkitTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

constexpr Color kRed(255, 0, 0);
constexpr Color kGreen(0, 255, 0);
constexpr Color kBlue(0, 0, 255);

class ViewHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetShortcutManager(&shortcuts);
    // The empty Rect does not matter: SetRootView sizes the root to the window, as the first test
    // shows.
    root = RecordingView::Make("root", log, Rect{}, kRed);
    host.SetRootView(root);
    a = RecordingView::Make("A", log, Rect{10, 10, 60, 60}, kGreen);
    root->AddChild(a);
    host.Render();
    log->Clear();
  }

  ToolkitTestScope scope;
  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  ShortcutManager shortcuts;
  ViewHost host{Size{100, 80}};
  std::shared_ptr<RecordingView> root;
  std::shared_ptr<RecordingView> a;
};

// --- Painting ---

TEST_F(ViewHostTest, TheRootFillsTheWindowAndFollowsItsSize) {
  EXPECT_EQ(root->GetBounds(), (Rect{0, 0, 100, 80}));
  // Resizing refits the root and the image and marks the whole window dirty.
  host.Resize(Size{120, 90});
  EXPECT_EQ(root->GetBounds(), (Rect{0, 0, 120, 90}));
  EXPECT_EQ(host.GetImage().GetPixelSize(), (Size{120, 90}));
  EXPECT_EQ(host.GetDirtyRegion().Bounds(), (Rect{0, 0, 120, 90}));
}

TEST_F(ViewHostTest, ChildrenPaintOverTheirParentClippedToTheirBounds) {
  const Image& image = host.GetImage();
  EXPECT_EQ(image.GetPixel(5, 5), kRed);
  EXPECT_EQ(image.GetPixel(10, 10), kGreen);
  // Bounds are half-open: 59 is A's last pixel and 60 is root again.
  EXPECT_EQ(image.GetPixel(59, 59), kGreen);
  EXPECT_EQ(image.GetPixel(60, 60), kRed);
}

TEST_F(ViewHostTest, InvalidationsAccumulateInWindowCoordinatesUntilRendered) {
  EXPECT_TRUE(host.GetDirtyRegion().IsEmpty());
  // A sits at (10,10), so local (0,0)-(5,5) is recorded as window (10,10)-(15,15).
  a->InvalidateRect(Rect{0, 0, 5, 5});
  a->InvalidateRect(Rect{40, 40, 45, 45});
  EXPECT_EQ(host.GetDirtyRegion().Rects(), (std::vector<Rect>{{10, 10, 15, 15}, {50, 50, 55, 55}}));
  // Parts outside the view or the window are dropped.
  a->InvalidateRect(Rect{45, -20, 200, 3});
  EXPECT_EQ(host.GetDirtyRegion().Rects().size(), 3u);
  EXPECT_EQ(host.GetDirtyRegion().Rects()[2], (Rect{55, 10, 60, 13}));

  // Render returns the region it painted and empties the dirty region, so a second Render paints
  // nothing.
  const Region painted = host.Render();
  EXPECT_EQ(painted.Rects().size(), 3u);
  EXPECT_TRUE(host.GetDirtyRegion().IsEmpty());
  EXPECT_TRUE(host.Render().IsEmpty());
}

TEST_F(ViewHostTest, RenderPaintsOnlyTheDirtyRegion) {
  // SetFill alone does not invalidate, so only the 10x10 corner picks up the new colour.
  a->SetFill(kBlue);
  a->InvalidateRect(Rect{0, 0, 10, 10});
  host.Render();
  const Image& image = host.GetImage();
  EXPECT_EQ(image.GetPixel(12, 12), kBlue);
  EXPECT_EQ(image.GetPixel(25, 25), kGreen);  // not invalidated: not repainted
}

TEST_F(ViewHostTest, HiddenViewsNeitherInvalidateNorPaint) {
  // Hiding marks the area the view covered as dirty, and later invalidations from the hidden view
  // are dropped.
  a->Hide();
  EXPECT_EQ(host.GetDirtyRegion().Bounds(), (Rect{10, 10, 60, 60}));  // what it uncovered
  host.Render();
  EXPECT_EQ(host.GetImage().GetPixel(20, 20), kRed);
  a->InvalidateRect(Rect{0, 0, 5, 5});
  EXPECT_TRUE(host.GetDirtyRegion().IsEmpty());
  const int paints = a->paintCount;
  host.InvalidateAll();
  host.Render();
  EXPECT_EQ(a->paintCount, paints);
}

TEST_F(ViewHostTest, MovingAViewInvalidatesWhereItWasAndWhereItIs) {
  // The new rect lies inside the old one, so the dirty bounds are A's old window rect.
  a->SetBounds(Rect{50, 20, 60, 30});
  EXPECT_EQ(host.GetDirtyRegion().Bounds(), (Rect{10, 10, 60, 60}));
  host.Render();
  EXPECT_EQ(host.GetImage().GetPixel(15, 15), kRed);
  EXPECT_EQ(host.GetImage().GetPixel(55, 25), kGreen);
}

TEST_F(ViewHostTest, ADoubleBufferedViewPaintsTheSamePicture) {
  // Inner spans window (15,15)-(25,25) at half alpha, so it blends with A's green.
  auto inner = RecordingView::Make("inner", log, Rect{5, 5, 15, 15}, kBlue.WithAlpha(128));
  a->AddChild(inner);
  host.InvalidateAll();
  host.Render();
  // The clone keeps the reference picture while later renders overwrite the host's image.
  const Image direct = host.GetImage().Clone();
  const auto expectTheDirectPicture = [&] {
    host.InvalidateAll();
    host.Render();
    // Sampling every third pixel both ways covers the window without checking each pixel.
    for (int y = 0; y < 80; y += 3) {
      for (int x = 0; x < 100; x += 3) {
        ASSERT_EQ(host.GetImage().GetPixel(x, y), direct.GetPixel(x, y)) << x << "," << y;
      }
    }
  };

  a->SetDoubleBuffered(true);
  expectTheDirectPicture();
  EXPECT_NE(host.GetImage().GetPixel(20, 20), kGreen);  // the half-transparent child shows

  // An opaque view (A fills all of itself) paints the same, straight into the window's image.
  a->SetOpaque(true);
  expectTheDirectPicture();
}

TEST_F(ViewHostTest, InvalidationsDuringAPaintWaitForTheNextRender) {
  int paints = 0;
  // The view counts its paints and asks for another paint from inside PaintSelf.
  struct SelfInvalidating : SubView {
    int* mPaints = nullptr;
    void PaintSelf(DC&) override {
      ++*mPaints;
      Invalidate();
      UpdateNow();  // ignored inside a paint
    }
  };
  auto view = std::make_shared<SelfInvalidating>();
  view->mPaints = &paints;
  view->SetBounds(Rect{0, 0, 10, 10});
  root->AddChild(view);
  host.Render();
  // One render paints once; the request made during it stays in the dirty region for the next
  // render.
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(host.GetDirtyRegion().Bounds(), (Rect{0, 0, 10, 10}));
}

TEST_F(ViewHostTest, ThePresenterGetsTheImageAndWhatWasPainted) {
  Region presented;
  // The presenter gets the host's own image, not a copy, along with the painted region.
  host.SetPresenter([&](const Image& image, const Region& painted) {
    EXPECT_EQ(&image, &host.GetImage());
    presented = painted;
  });
  a->Redraw();  // invalidates and paints at once
  EXPECT_EQ(presented.Bounds(), (Rect{10, 10, 60, 60}));
}

// --- Keys and shortcuts ---

class ViewHostKeyTest : public ViewHostTest {
 protected:
  void SetUp() override {
    ViewHostTest::SetUp();
    a->BecomeTarget();
    log->Clear();
  }

  // repeat marks a key held down and auto-repeating.
  bool Key(KeyCode key, KeyModifiers modifiers = kKeyModifierNone, bool repeat = false) {
    return host.KeyDown(KeyEvent{key, modifiers, repeat});
  }
};

TEST_F(ViewHostKeyTest, KeysGoToTheTargetAndUpItsChain) {
  a->keys = {KeyCode::kLeft};
  root->keys = {KeyCode::kRight};
  // A takes Left itself; Right is not A's, so it passes up to root; nobody takes Up, so KeyDown
  // returns false.
  EXPECT_TRUE(Key(KeyCode::kLeft));
  EXPECT_TRUE(Key(KeyCode::kRight));
  EXPECT_FALSE(Key(KeyCode::kUp));
  EXPECT_EQ(log->lines, (Lines{"A key Left", "root key Right"}));
}

TEST_F(ViewHostKeyTest, StandardEditKeysSendTheirCommands) {
  for (CommandID command : {kCommandClear, kCommandCut, kCommandCopy, kCommandPaste,
                            kCommandSelectAll, kCommandUndo, kCommandRedo}) {
    root->obeys.insert(command);
  }
  // Delete and Backspace log the same command, while Ctrl+Z and Ctrl+Shift+Z log different ones.
  Key(KeyCode::kDelete);
  Key(KeyCode::kBackspace);
  Key(KeyCode::kX, kKeyModifierCtrl);
  Key(KeyCode::kC, kKeyModifierCtrl);
  Key(KeyCode::kV, kKeyModifierCtrl);
  Key(KeyCode::kA, kKeyModifierCtrl);
  Key(KeyCode::kZ, kKeyModifierCtrl);
  Key(KeyCode::kZ, kKeyModifierCtrl | kKeyModifierShift);
  EXPECT_EQ(log->lines, (Lines{"root command 57632", "root command 57632", "root command 57635",
                               "root command 57634", "root command 57637", "root command 57642",
                               "root command 57643", "root command 57644"}));
}

TEST_F(ViewHostKeyTest, AViewThatTakesTheKeyKeepsItFromTheShortcuts) {
  a->keys = {KeyCode::kBackspace};  // e.g. a text field
  root->obeys.insert(kCommandClear);
  // A consumes Backspace first, so the shortcut for root's command never fires.
  Key(KeyCode::kBackspace);
  EXPECT_EQ(log->lines, (Lines{"A key Backspace"}));
}

TEST_F(ViewHostKeyTest, AShortcutForADisabledCommandIsSwallowed) {
  root->obeys.insert(kCommandCopy);
  a->statuses[kCommandCopy] = CommandStatus{};  // known, disabled
  // The key counts as handled even though the disabled command is not sent.
  EXPECT_TRUE(Key(KeyCode::kC, kKeyModifierCtrl));
  EXPECT_TRUE(log->lines.empty());
  a->statuses[kCommandCopy].enabled = true;
  Key(KeyCode::kC, kKeyModifierCtrl);
  EXPECT_EQ(log->lines, (Lines{"root command 57634"}));
}

TEST_F(ViewHostKeyTest, HeldKeysDoNotRepeatCommandsDeclaredSo) {
  CommandContext* context = shortcuts.AddContext("panel", "Panel");
  // Declares the command in a new context and binds Space to it there; making that context active
  // lets the binding apply.
  context->DeclareCommand("cmd.panel.play", 12052, 0, "", std::nullopt, false);
  shortcuts.BindKey("panel", KeyStroke(KeyCode::kSpace), 12052);
  shortcuts.SetActiveContext("panel");
  shortcuts.DeclareKeyRepeatsDisabledCommand(12052);
  root->obeys = {12052, kCommandClear};
  Key(KeyCode::kSpace);
  // This repeated Space is dropped, because the command was declared as not repeating.
  Key(KeyCode::kSpace, kKeyModifierNone, true);
  Key(KeyCode::kDelete, kKeyModifierNone, true);  // others repeat
  EXPECT_EQ(log->lines, (Lines{"root command 12052", "root command 57632"}));
}

TEST_F(ViewHostKeyTest, TheModifierStateFollowsTheInput) {
  // The modifier state comes from each input event; here the bit beyond Alt is not kept.
  host.MouseMove({5, 5}, kKeyModifierAlt | 0x100);
  EXPECT_EQ(GetAsyncKeyModifiers(), kKeyModifierAlt);
  Key(KeyCode::kA, kKeyModifierShift);
  // A key event replaces the state taken from the earlier mouse move.
  EXPECT_EQ(GetAsyncKeyModifiers(), kKeyModifierShift);
}

TEST_F(ViewHostKeyTest, AModifierChangeRefreshesTheCursorUnderThePointer) {
  root->onSetCursor = [](RecordingView&, Point) {
    SetCurrentCursor(IsAltDown(GetAsyncKeyModifiers()) ? Cursor::kTLZoomOut : Cursor::kTLZoomIn);
    return true;
  };
  host.MouseMove({5, 5}, kKeyModifierNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kTLZoomIn);
  // A modifier change alone re-runs the cursor query at the last pointer position.
  host.ModifiersChanged(kKeyModifierAlt);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kTLZoomOut);
}

TEST_F(ViewHostKeyTest, TypedTextGoesToTheTargetChain) {
  struct TextSink : SubView {
    std::string text;
    // The sink appends each chunk it receives and claims it.
    bool TextInputSelf(std::string_view utf8) override {
      text += utf8;
      return true;
    }
  };
  auto sink = std::make_shared<TextSink>();
  root->AddChild(sink);
  sink->BecomeTarget();
  EXPECT_TRUE(host.TextInput("Blur "));
  EXPECT_TRUE(host.TextInput("\xC3\xA9"));
  EXPECT_EQ(sink->text, "Blur \xC3\xA9");
  // Empty text is not delivered, so TextInput reports it unhandled.
  EXPECT_FALSE(host.TextInput(""));
}

}  // namespace
