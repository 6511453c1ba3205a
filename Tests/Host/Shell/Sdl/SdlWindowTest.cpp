/*
 * Exercises the SDL window over a ViewHost whose root RecordingView paints two coloured halves and
 * logs each input it receives as a short string. Tests read pixels back from the window, send
 * input straight through the window's input route, and check closing with and without a close
 * guard. The popup menu tracker, input box and progress dialog run loops of their own, so their
 * input is pushed onto SDL's event queue before the call that starts the loop. SetUp skips each
 * test when DISPLAY is unset.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/Station.h"
#include "Host/Shell/ScriptInputRoute.h"
#include "Host/Shell/Sdl/SdlInputBox.h"
#include "Host/Shell/Sdl/SdlMenuTracker.h"
#include "Host/Shell/Sdl/SdlProgressDialog.h"
#include "Host/Shell/Sdl/SdlWindow.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ViewBase.h"
#include "Host/Toolkit/ViewHost.h"

// These tests need a display. Without one (a plain ctest run) they skip; ctest also runs them
// under xvfb-run, where they must pass.

namespace {

// Expected pixel colours of the two halves, compared exactly after readback.
constexpr Color kLeftColor(200, 40, 40);
constexpr Color kRightColor(30, 90, 220);

// Paints two halves and writes down the input it gets as short strings.
class RecordingView : public ViewBase {
 public:
  std::vector<std::string> events;

  // The left fill ends at Width()/2, where the right one begins; at width 240, x 10 lies in the
  // left half and x 230 in the right.
  void PaintSelf(DC& dc) override {
    const Rect bounds = GetLocalBounds();
    dc.FillRect({0, 0, bounds.Width() / 2, bounds.Height()}, kLeftColor);
    dc.FillRect({bounds.Width() / 2, 0, bounds.Width(), bounds.Height()}, kRightColor);
  }
  void LeftButtonDownSelf(Point p, KeyModifiers m) override { Note("down", p, m); }
  // The click count goes into the name, so a double click logs 'multi2' instead of 'down'.
  void LeftButtonMultiClickSelf(Point p, KeyModifiers m, int count) override {
    Note("multi" + std::to_string(count), p, m);
  }
  void LeftButtonUpSelf(Point p, KeyModifiers m) override { Note("up", p, m); }
  void RightButtonDownSelf(Point p, KeyModifiers m) override { Note("rdown", p, m); }
  void MouseMoveSelf(Point p, KeyModifiers m) override { Note("move", p, m); }
  bool MouseWheelSelf(const WheelEvent& e) override {
    Note("wheel" + std::to_string(e.deltaY), e.point, e.modifiers);
    return true;
  }
  // Logs the key's name and the modifier bits as a number, e.g. 'key Delete m4' for ctrl.
  bool KeyDownSelf(const KeyEvent& e) override {
    events.push_back("key " + std::string(KeyCodeName(e.key)) + " m" + std::to_string(e.modifiers));
    return true;
  }
  bool TextInputSelf(std::string_view text) override {
    events.push_back("text " + std::string(text));
    return true;
  }

 private:
  // Logs as '<what> x,y m<bits>'; the tests match these strings exactly.
  void Note(const std::string& what, Point p, KeyModifiers m) {
    events.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " m" +
                     std::to_string(m));
  }
};

class SdlWindowTest : public ::testing::Test {
 protected:
  // The check comes before any SDL call. The view becomes the input target before the window
  // opens, and one Pump(0) runs before any test reads back or sends input.
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no display (DISPLAY is not set); ctest runs this under xvfb-run";
    mView = std::make_shared<RecordingView>();
    mHost.SetRootView(mView);
    mView->BecomeTarget();
    std::string error;
    mWindow = SdlWindow::Open(mHost, "SdlWindowTest", &error);
    ASSERT_NE(mWindow, nullptr) << error;
    mWindow->Pump(0);
  }

  // Queues input for a modal loop that has not started yet.
  void QueueMouse(Uint32 type, int x, int y) {
    // Motion and button events fill different union members, so the window ID and position go into
    // the one that matches the type.
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = mWindow->GetWindowID();
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.windowID = mWindow->GetWindowID();
      event.button.button = SDL_BUTTON_LEFT;
      // state follows the event type, and clicks is 1, so each queued press is a single click.
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }
  // Moves the pointer to the point first, so a modal sees the hover before the press and release.
  void QueueClick(int x, int y) {
    QueueMouse(SDL_MOUSEMOTION, x, y);
    QueueMouse(SDL_MOUSEBUTTONDOWN, x, y);
    QueueMouse(SDL_MOUSEBUTTONUP, x, y);
  }
  void QueueKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = mWindow->GetWindowID();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  void QueueText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = mWindow->GetWindowID();
    // SDL_strlcpy cuts the text to the event's fixed buffer and keeps it terminated.
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
  }

  // Exact match against any logged event, in any order.
  bool Has(const std::string& event) const {
    for (const auto& e : mView->events) {
      if (e == event)
        return true;
    }
    return false;
  }

  MessagingTestScope mMessaging;
  // The host starts at 240 by 200, the size the readback test expects.
  ViewHost mHost{Size{240, 200}};
  std::shared_ptr<RecordingView> mView;
  std::unique_ptr<SdlWindow> mWindow;
};

TEST_F(SdlWindowTest, ShowsTheRenderedImage) {
  const Image shown = mWindow->ReadBack();
  ASSERT_EQ(shown.GetPixelSize(), (Size{240, 200}));
  EXPECT_EQ(shown.GetPixel(10, 50), kLeftColor);
  EXPECT_EQ(shown.GetPixel(230, 50), kRightColor);
}

// With the view hidden, the black background shows at x 10 after a Pump; showing it again and
// pumping brings back the left colour.
TEST_F(SdlWindowTest, RepaintsWhatWasInvalidated) {
  mHost.SetBackgroundColor(Color(0, 0, 0));
  mView->Hide();
  mWindow->Pump(0);
  EXPECT_EQ(mWindow->ReadBack().GetPixel(10, 50), Color(0, 0, 0));
  mView->Show();
  mWindow->Pump(0);
  EXPECT_EQ(mWindow->ReadBack().GetPixel(10, 50), kLeftColor);
}

// The route delivers to the view at once. The expected strings show shift with ctrl as 6, ctrl
// alone as 4, alt as 16 and none as 0.
TEST_F(SdlWindowTest, DeliversMouseWithModifiers) {
  auto& route = mWindow->GetInputRoute();
  route.MouseMove({12, 14}, kKeyModifierNone);
  route.MouseDown(MouseButton::kLeft, {12, 14}, kKeyModifierShift | kKeyModifierCtrl, 1);
  route.MouseUp(MouseButton::kLeft, {12, 14}, kKeyModifierShift | kKeyModifierCtrl);
  route.MouseDown(MouseButton::kLeft, {12, 14}, kKeyModifierNone, 2);
  route.MouseUp(MouseButton::kLeft, {12, 14}, kKeyModifierNone);
  route.MouseDown(MouseButton::kRight, {30, 40}, kKeyModifierAlt, 1);
  route.MouseUp(MouseButton::kRight, {30, 40}, kKeyModifierAlt);
  route.Wheel({50, 60}, -2, kKeyModifierNone);
  EXPECT_TRUE(Has("move 12,14 m0"));
  EXPECT_TRUE(Has("down 12,14 m6"));
  EXPECT_TRUE(Has("up 12,14 m6"));
  EXPECT_TRUE(Has("multi2 12,14 m0"));
  EXPECT_TRUE(Has("rdown 30,40 m16"));
  EXPECT_TRUE(Has("wheel-2 50,60 m0"));
}

TEST_F(SdlWindowTest, DeliversKeysAndText) {
  auto& route = mWindow->GetInputRoute();
  route.Key(KeyCode::kDelete, kKeyModifierCtrl);
  route.Key(KeyCode::kA, kKeyModifierNone);
  // Longer than one SDL text event, with a two-byte character across the cut.
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123\xC3\xA9xyz";
  route.Text(text);
  EXPECT_TRUE(Has("key Delete m4"));
  EXPECT_TRUE(Has("key A m0"));
  // Text may reach the view in several pieces; joined in order they must give back the string byte
  // for byte.
  std::string typed;
  for (const auto& e : mView->events) {
    if (e.rfind("text ", 0) == 0)
      typed += e.substr(5);
  }
  EXPECT_EQ(typed, text);
}

// Resizing updates the host size, the root view's bounds and the readback size. x 310 falls in the
// right half of 320.
TEST_F(SdlWindowTest, ResizeReachesTheViewTree) {
  mWindow->GetInputRoute().Resize({320, 150});
  EXPECT_EQ(mHost.GetSize(), (Size{320, 150}));
  EXPECT_EQ(mView->GetBounds(), Rect::FromSize(0, 0, 320, 150));
  const Image shown = mWindow->ReadBack();
  ASSERT_EQ(shown.GetPixelSize(), (Size{320, 150}));
  EXPECT_EQ(shown.GetPixel(310, 140), kRightColor);
}

// Pump returns true while the window stays open and false once a close request has been handled.
TEST_F(SdlWindowTest, ClosingTheWindowEndsTheLoop) {
  EXPECT_TRUE(mWindow->Pump(0));
  mWindow->RequestClose();
  EXPECT_FALSE(mWindow->Pump(0));
  EXPECT_TRUE(mWindow->IsClosed());
}

// The guard is asked once for each close request that Pump handles. A refusal keeps Pump returning
// true; agreeing on the second request closes the window.
TEST_F(SdlWindowTest, AGuardThatRefusesKeepsTheWindowOpenUntilItAgrees) {
  int asked = 0;
  bool agree = false;
  mWindow->SetCloseGuard([&] {
    ++asked;
    return agree;
  });
  mWindow->RequestClose();
  EXPECT_TRUE(mWindow->Pump(0));
  EXPECT_FALSE(mWindow->IsClosed());
  EXPECT_EQ(asked, 1);
  agree = true;
  mWindow->RequestClose();
  EXPECT_FALSE(mWindow->Pump(0));
  EXPECT_EQ(asked, 2);
}

// One, separator, Two (disabled), Three, More > Four; opened at (10, 10).
PopupMenuRequest SampleMenu() {
  // Builds a command entry with its enabled flag; the separator and the submenu set kind instead.
  auto command = [](CommandID id, const char* text, bool enabled) {
    PopupMenuEntry entry;
    entry.command = id;
    entry.text = text;
    entry.enabled = enabled;
    return entry;
  };
  PopupMenuRequest request;
  request.menuName = "Sample";
  request.windowPoint = {10, 10};
  request.entries.push_back(command(1, "One", true));
  PopupMenuEntry separator;
  separator.kind = MenuItem::Kind::kSeparator;
  request.entries.push_back(separator);
  request.entries.push_back(command(2, "Two", false));
  request.entries.push_back(command(3, "Three", true));
  PopupMenuEntry more;
  more.kind = MenuItem::Kind::kSubmenu;
  more.text = "More";
  more.submenu.push_back(command(4, "Four", true));
  request.entries.push_back(more);
  return request;
}

// Vertical centre of entry rows in SampleMenu (separator rows are shorter).
int RowCenter(int row) {
  // Offset of each row's top inside the menu. Rows 0 to 4 are One, the separator, Two, Three and
  // More, so rows after the separator add kSeparatorHeight instead of a full item height. The
  // menu's y of 10 plus kPadding places the list, and half an item height reaches a row's centre.
  const int rows[] = {0, SdlMenuTracker::kItemHeight,
                      SdlMenuTracker::kItemHeight + SdlMenuTracker::kSeparatorHeight,
                      2 * SdlMenuTracker::kItemHeight + SdlMenuTracker::kSeparatorHeight,
                      3 * SdlMenuTracker::kItemHeight + SdlMenuTracker::kSeparatorHeight};
  return 10 + SdlMenuTracker::kPadding + rows[row] + SdlMenuTracker::kItemHeight / 2;
}

// A click on Three returns command 3. A click on the disabled Two leaves the menu open until
// Escape, which returns nothing, as does a click outside. Logged events are cleared before the
// menus run, and none of these clicks may reach the view as a press or a release.
TEST_F(SdlWindowTest, PopupMenusChooseEnabledCommandsWithThePointer) {
  SdlMenuTracker tracker(*mWindow);
  const PopupMenuRequest menu = SampleMenu();
  mWindow->Pump(0);
  mView->events.clear();  // the system pointer may enter the window first
  QueueClick(40, RowCenter(3));
  EXPECT_EQ(tracker.TrackPopupMenu(menu), 3);

  QueueClick(40, RowCenter(2));  // disabled: the menu stays open
  QueueKey(SDLK_ESCAPE);
  EXPECT_EQ(tracker.TrackPopupMenu(menu), std::nullopt);

  QueueClick(230, 190);  // outside
  EXPECT_EQ(tracker.TrackPopupMenu(menu), std::nullopt);
  for (const auto& event : mView->events) {
    EXPECT_NE(event.rfind("down", 0), 0u) << "the view got a press meant for the menu";
    EXPECT_NE(event.rfind("up", 0), 0u) << "the view got a release meant for the menu";
  }
}

TEST_F(SdlWindowTest, PopupMenusOpenSubmenusAndFollowTheKeys) {
  SdlMenuTracker tracker(*mWindow);
  const PopupMenuRequest menu = SampleMenu();
  QueueMouse(SDL_MOUSEMOTION, 40, RowCenter(4));  // hover "More": the submenu opens beside it
  QueueKey(SDLK_RIGHT);
  QueueKey(SDLK_RETURN);
  EXPECT_EQ(tracker.TrackPopupMenu(menu), 4);

  QueueKey(SDLK_DOWN);  // One
  QueueKey(SDLK_DOWN);  // skips the separator and the disabled Two
  QueueKey(SDLK_RETURN);
  EXPECT_EQ(tracker.TrackPopupMenu(menu), 3);
}

// The answer starts from 'Blur'. ' 2x' is typed, Backspace drops the 'x', and the two-byte é is
// added and removed whole, so Return answers 'Blur 2'. The second run types 'gone', and Escape
// answers nothing.
TEST_F(SdlWindowTest, InputBoxesEditAndAnswer) {
  SdlInputBox box(*mWindow);
  const InputBoxRequest request{"Rename Item", "New Name", "Blur"};
  QueueText(" 2x");
  QueueKey(SDLK_BACKSPACE);
  QueueText("\xC3\xA9");
  QueueKey(SDLK_BACKSPACE);  // a whole two-byte character
  QueueKey(SDLK_RETURN);
  EXPECT_EQ(box.Answer(request), "Blur 2");

  QueueText("gone");
  QueueKey(SDLK_ESCAPE);
  EXPECT_EQ(box.Answer(request), std::nullopt);
}

// A close already requested makes the modal answer nothing, and the window ends up closed.
TEST_F(SdlWindowTest, ClosingTheWindowCancelsAModal) {
  SdlInputBox box(*mWindow);
  mWindow->RequestClose();
  EXPECT_EQ(box.Answer({"Title", "Prompt", "x"}), std::nullopt);
  EXPECT_TRUE(mWindow->IsClosed());
}

// Work posted step by step, as the mask tracker posts its frames; `total` 0 never ends.
class EndlessOrCountedWork {
 public:
  // The first step is posted here, so work begins as soon as a loop drains the queue.
  explicit EndlessOrCountedWork(std::size_t total) : mTotal(total) {
    AddListener("Work", mListener);
    Post();
  }
  // The first lambda reports finished only for a counted total that has been reached; the second
  // reports steps done. Both capture this, so the object must outlive the dialog run.
  ProgressDialogRequest Request() {
    return {"Tracking", [this] { return mTotal != 0 && mDone >= mTotal; },
            [this] { return mDone; }};
  }
  std::size_t Done() const { return mDone; }

 private:
  struct Step : MessageOf<Step> {
    static constexpr std::string_view kTypeName = "SdlWindowTest.Step";
  };
  void Post() { PostMessageToUIThread("Work", std::make_shared<Step>()); }
  std::size_t mTotal;
  std::size_t mDone = 0;
  // Each delivered step counts one and, until the total is reached, queues the next post as an
  // idle task. With total 5 this stops after the fifth step; with 0, the mTotal == 0 test keeps it
  // going.
  FunctionListener mListener{[this](const Message& message) {
    if (message.Is<Step>() && (++mDone < mTotal || mTotal == 0))
      MessageLoop::Instance().AddIdleTask([this] { Post(); });
  }};
};

// Counted work ends by itself after five steps, and Run returns false. Endless work is stopped by
// a click on the centre of the stop button, whose rect is offset by the dialog's origin in the
// window, or by Escape; each makes Run return true. Steps still queued are discarded before the
// work object is destroyed.
TEST_F(SdlWindowTest, AProgressDialogRunsTheWorkUntilItEndsOrStopIsPressed) {
  SdlProgressDialog dialog(*mWindow);
  {
    EndlessOrCountedWork work(5);
    EXPECT_FALSE(dialog.Run(work.Request()));
    EXPECT_EQ(work.Done(), 5u);
  }
  {
    EndlessOrCountedWork endless(0);
    const Point origin = SdlProgressDialog::BoundsIn(mWindow->GetSize()).TopLeft();
    const Rect stop = SdlProgressDialog::StopButtonRect().Offset(origin.x, origin.y);
    QueueClick(stop.left + stop.Width() / 2, stop.top + stop.Height() / 2);
    EXPECT_TRUE(dialog.Run(endless.Request()));
    MessageLoop::Instance().DiscardPending();
  }
  {
    EndlessOrCountedWork endless(0);
    QueueKey(SDLK_ESCAPE);
    EXPECT_TRUE(dialog.Run(endless.Request()));
    MessageLoop::Instance().DiscardPending();
  }
}

TEST_F(SdlWindowTest, ClosingTheWindowStopsAProgressDialog) {
  SdlProgressDialog dialog(*mWindow);
  EndlessOrCountedWork endless(0);
  mWindow->RequestClose();
  // A pending close request stops the dialog the same way the stop button does, so Run returns
  // true.
  EXPECT_TRUE(dialog.Run(endless.Request()));
  MessageLoop::Instance().DiscardPending();
}

}  // namespace
