/*
 * Drives the colour-grading effect's offscreen colour picker row through a test list view. Show
 * builds a clip carrying the effect, opens the list, optionally adds a painted monitor, expands
 * the rows and finds the Tint Color row; each test then clicks its eyedropper and feeds mouse and
 * key events through the host. A pick waits for a frame until the message loop runs pending work,
 * then samples. Moves write the colour live and a click commits one undo step, while Escape, lost
 * capture or a destroyed row leave the value and the undo stack as before. FramePixel
 * independently renders the frame and maps the window point with the formula MapToFrame is tested
 * for below, and the secondary-correction tests check that a group's corrections are read-only
 * only while its picker drags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Handlers/EffectControls/Src/GroupSecondaryColorCorrectionBeginParameter.h"
#include "Handlers/EffectControls/Src/OffscreenPickerParameter.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/UndoStack.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/MonitorRegistry.h"
#include "Host/Toolkit/MonitorWindow.h"
#include "Host/Toolkit/PictureButton.h"
#include "Host/Toolkit/PixelSampler.h"
#include "Host/Toolkit/ViewHost.h"
#include "Tests/Handlers/EffectControls/EffectControlsListViewTestSupport.h"

namespace {

// The monitor paints its whole area in this colour; the first test asserts the expected frame
// pixel differs from it, so a sample equal to it would mean the screen was read instead of the
// frame.
constexpr Color kMonitorPaint{255, 0, 255};

// A monitor whose picture on screen is plain magenta: a sample that comes from the rendered frame
// cannot be magenta, one that comes from the screen is.
class PaintedMonitor : public SubView, public MonitorWindow {
 public:
  ViewBase& GetMonitorView() override { return *this; }
  // The whole monitor counts as the image rectangle, which is why FramePixel maps against
  // kMonitorBounds.
  Rect GetImageRect() const override { return GetLocalBounds(); }
  void PaintSelf(DC& dc) override { dc.FillRect(GetLocalBounds(), kMonitorPaint); }

 private:
  // Constructed and destroyed with the monitor, so whatever registration it holds lasts exactly as
  // long as the monitor object.
  ScopedMonitorRegistration mRegistration{*this};
};

// Maps a 0..1 channel to the nearest 0..255 value by adding 0.5 and truncating, e.g. 0.5f gives
// 127.5 + 0.5 = 128.
int Byte(float channel) {
  return static_cast<int>(channel * 255.0f + 0.5f);
}

class OffscreenPickerTest : public ListViewTest {
 protected:
  // FramePixel divides by Width() - 1 = 199 and Height() - 1 = 111.
  static constexpr Rect kMonitorBounds{10, 440, 210, 552};  // 200 x 112 at the list's bottom

  // Groups are expanded and the list positioned before FindTint, so nested rows exist and have
  // geometry; Render runs before the eyedropper's visibility is checked. A failed ASSERT here
  // returns only from this helper.
  void Show(bool withMonitor = true) {
    effect = Make(kMatchName_ChromilColor);
    clip = AddClip(v1, {effect});
    // FramePixel renders at GetCurrentTime, so its expected pixel comes from this same time.
    sequence->SetCurrentTime(3 * kSecond);
    Open();
    if (withMonitor) {
      monitor = std::make_shared<PaintedMonitor>();
      list->AddChild(monitor);
      monitor->SetBounds(kMonitorBounds);
    }
    Select({clip});
    // The effect is the only video item (the Delete test checks a size of 1); expanding it makes
    // its parameter rows children.
    Filter(list->GetVideoItems(), 0).SetIsExpanded(true);
    Each([](EffectItem& row) {
      if (auto* group = dynamic_cast<GroupSecondaryColorCorrectionBeginParameter*>(&row)) {
        group->SetIsExpanded(true);
      }
    });
    list->PositionItems();
    FindTint();
    host->Render();
    ASSERT_NE(tint, nullptr);
    ASSERT_TRUE(tint->GetEyedropper()->IsShown());
  }
  // The list may rebuild its rows: the row is looked for again.
  void FindTint() {
    // Reset first, so a search that finds nothing leaves nullptr instead of a pointer into a
    // destroyed row; if several rows match, the last one visited wins.
    tint = nullptr;
    Each([this](EffectItem& row) {
      auto* picker = dynamic_cast<OffscreenPickerParameter*>(&row);
      if (picker != nullptr && picker->GetName() == "Tint Color") {
        tint = picker;
      }
    });
  }
  // Depth-first pre-order walk over every video row and all its descendants; walk captures itself
  // by reference so it can recurse, and it lives until the loop below ends.
  void Each(const std::function<void(EffectItem&)>& visit) {
    std::function<void(EffectItem&)> walk = [&](EffectItem& row) {
      visit(row);
      for (const auto& child : row.GetItems()) {
        walk(*child);
      }
    };
    for (const auto& row : list->GetVideoItems()) {
      walk(*row);
    }
  }
  Point Centre(const ViewBase& view) const {
    const Size size = view.GetSize();
    // Integer halving rounds odd sizes down, e.g. a 21 x 15 view gives local (10, 7) before
    // conversion to window coordinates.
    return view.LocalToWindow(Point{size.width / 2, size.height / 2});
  }
  // A full press and release at one point with the same modifiers: this starts a pick on the
  // eyedropper and commits one elsewhere.
  void Click(Point p, KeyModifiers modifiers = kKeyModifierNone) {
    host->MouseDown(MouseButton::kLeft, p, modifiers);
    host->MouseUp(MouseButton::kLeft, p, modifiers);
  }
  // Clicks the eyedropper and lets the loop run the frame's set-up.
  void StartPick() {
    Click(Centre(*tint->GetEyedropper()));
    ASSERT_TRUE(tint->IsPicking());
    // The click leaves the picker waiting for a frame; running pending messages performs the frame
    // set-up.
    MessageLoop::Instance().RunPending();
  }
  ParamColor Tint() const {
    // Reads the effect's parameter rather than the row, so checks see what the model holds after
    // live writes, commits and undo; std::get throws if the value is not a ParamColor.
    return std::get<ParamColor>(effect->FindParam("Tint Color")->GetValueAt(0));
  }
  // The pixel of the sequence's frame at its own size under window point `p` of the monitor,
  // mapped as the picker's documentation says.
  Color FramePixel(Point p) const {
    const Sequence::FrameSize& frame = sequence->GetFrameSize();
    const Image image =
        FrameRenderer::Render(*sequence, sequence->GetCurrentTime(), {frame.width, frame.height});
    const Rect r = kMonitorBounds;
    // 64-bit products keep the scaling from overflowing; edges map to 0 and width - 1. E.g. p.x =
    // left + 57 with a 1920-wide frame gives 1919 * 57 / 199 = 549.
    const int x =
        static_cast<int>(std::int64_t{frame.width - 1} * (p.x - r.left) / (r.Width() - 1));
    const int y =
        static_cast<int>(std::int64_t{frame.height - 1} * (p.y - r.top) / (r.Height() - 1));
    Color color = image.GetPixel(x, y);
    // Sets the returned colour opaque whatever alpha the rendered frame holds at that pixel.
    color.a = 255;
    return color;
  }
  UndoStack& Undo() const { return project->GetUndoStack(); }

  ComponentRef effect;
  TrackItemRef clip;
  std::shared_ptr<PaintedMonitor> monitor;
  OffscreenPickerParameter* tint = nullptr;  // owned by the list
};

TEST_F(OffscreenPickerTest, APickOverTheMonitorTakesTheRenderedFramesPixelLiveAndCommitsOnce) {
  Show();
  const Point over{kMonitorBounds.left + 57, kMonitorBounds.top + 31};
  // Computed from a fresh render before the pick begins.
  const Color expected = FramePixel(over);
  // If the frame pixel equalled the monitor's paint, a screen sample could pass for a frame
  // sample.
  ASSERT_NE(expected, kMonitorPaint);
  // Undo step count before the pick; later counts are compared against it.
  const std::size_t steps = Undo().GetUndoNames().size();

  Click(Centre(*tint->GetEyedropper()));
  EXPECT_EQ(tint->GetMode(), OffscreenPickerParameter::Mode::kWaitingForFrame)
      << "the frame is rendered once the click has returned to the loop";
  EXPECT_TRUE(tint->GetEyedropper()->IsSelected());
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(tint->GetMode(), OffscreenPickerParameter::Mode::kSampling);

  // A move over the monitor while sampling writes the frame's colour at once but adds no undo
  // step.
  host->MouseMove(over, kKeyModifierNone);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kEyedropper);
  EXPECT_EQ(Byte(Tint().r), expected.r) << "the colour is set live while moving";
  EXPECT_EQ(Undo().GetUndoNames().size(), steps) << "no step before the click";

  Click(over);
  EXPECT_FALSE(tint->IsPicking());
  EXPECT_FALSE(tint->GetEyedropper()->IsSelected());
  EXPECT_EQ(Undo().GetUndoNames().size(), steps + 1);
  const ParamColor picked = Tint();
  EXPECT_EQ(Byte(picked.r), expected.r);
  EXPECT_EQ(Byte(picked.g), expected.g);
  EXPECT_EQ(Byte(picked.b), expected.b);
  EXPECT_FLOAT_EQ(picked.a, 1.0f) << "the parameter's alpha is kept";

  // Undoing the single committed step brings each channel back to 128.
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(Byte(Tint().r), 128) << "undo restores the catalogue's grey";
  // A second click over the monitor once the pick has ended must not sample again.
  Click(over);
  EXPECT_EQ(Byte(Tint().r), 128) << "the pick has ended: a click no longer picks";
}

TEST_F(OffscreenPickerTest, AnEyedropperPickCancelledWithEscapeWritesNothing) {
  Show();
  const std::size_t steps = Undo().GetUndoNames().size();
  StartPick();
  // (30, 460) lies inside the monitor, so the live sample is a frame pixel, not grey.
  host->MouseMove({kMonitorBounds.left + 20, kMonitorBounds.top + 20}, kKeyModifierNone);
  ASSERT_NE(Byte(Tint().r), 128) << "the live sample changed the value";
  // KeyDown returns true because the pick consumes Escape, which restores the earlier value, adds
  // no step, resets the cursor and releases capture.
  EXPECT_TRUE(host->KeyDown(KeyEvent{KeyCode::kEscape, kKeyModifierNone}));
  EXPECT_FALSE(tint->IsPicking());
  EXPECT_EQ(Byte(Tint().r), 128);
  EXPECT_EQ(Byte(Tint().g), 128);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kOSArrow);
  EXPECT_EQ(host->GetCaptureView(), nullptr);
}

TEST_F(OffscreenPickerTest, KeysDuringAPickRunNoShortcut) {
  Show();
  StartPick();
  host->MouseMove({kMonitorBounds.left + 20, kMonitorBounds.top + 20}, kKeyModifierNone);
  // Counted after the live move, so only a shortcut's step could change it.
  const std::size_t steps = Undo().GetUndoNames().size();
  // Delete is consumed (true) yet neither ends the pick nor removes the effect.
  EXPECT_TRUE(host->KeyDown(KeyEvent{KeyCode::kDelete, kKeyModifierNone}));
  EXPECT_TRUE(tint->IsPicking());
  EXPECT_EQ(list->GetVideoItems().Size(), 1u) << "Delete did not remove the effect mid-pick";
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
}

TEST_F(OffscreenPickerTest, ALostCaptureRollsBack) {
  Show();
  StartPick();
  host->MouseMove({kMonitorBounds.left + 20, kMonitorBounds.top + 20}, kKeyModifierNone);
  // Capture moving to another view ends the pick like a cancel: the tint returns to 128.
  monitor->CaptureMouse();  // something else takes the mouse
  EXPECT_FALSE(tint->IsPicking());
  EXPECT_EQ(Byte(Tint().r), 128);
  // Gives back the capture taken above.
  monitor->ReleaseMouse();
}

TEST_F(OffscreenPickerTest, ARowDestroyedMidPickRollsBackAndItsFrameRequestIsDropped) {
  Show();
  const std::size_t steps = Undo().GetUndoNames().size();
  Click(Centre(*tint->GetEyedropper()));
  ASSERT_EQ(tint->GetMode(), OffscreenPickerParameter::Mode::kWaitingForFrame);
  // (5, 5) is outside the monitor, so this samples the screen while the frame is pending, which
  // opens an edit.
  host->MouseMove({5, 5}, kKeyModifierNone);  // a screen sample before the frame exists
  ASSERT_TRUE(tint->IsEditOpen());
  // Cleared because the row is about to be destroyed and the pointer would dangle.
  tint = nullptr;
  Select({});  // the list rebuilds: the row goes
  // Runs the frame request queued by the click after its row is gone; the value, undo stack and
  // capture must all be as before the pick.
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(Byte(Tint().r), 128);
  EXPECT_EQ(Undo().GetUndoNames().size(), steps);
  EXPECT_EQ(host->GetCaptureView(), nullptr);
}

TEST_F(OffscreenPickerTest, OffTheMonitorTheScreenIsSampledAndCtrlAveragesFiveByFive) {
  Show(/*withMonitor=*/false);
  StartPick();
  EXPECT_EQ(tint->GetMode(), OffscreenPickerParameter::Mode::kSampling)
      << "without a monitor there is no frame to wait for";
  // The eyedropper's own picture: not flat, so the 5 x 5 mean differs from its centre pixel.
  const Point p = Centre(*tint->GetEyedropper());
  // Ctrl switches to the area cursor and the five-by-five average.
  host->MouseMove(p, kKeyModifierCtrl);
  EXPECT_EQ(GetCurrentCursor(), Cursor::kEyedropperArea);
  // The same sampler over the host's window with side 5 gives the expected average.
  const Color area = *PixelSampler::SampleWindow(*host, p, 5);
  Click(p, kKeyModifierCtrl);
  EXPECT_EQ(Byte(Tint().r), area.r);
  EXPECT_EQ(Byte(Tint().g), area.g);
  EXPECT_EQ(Byte(Tint().b), area.b);
}

TEST_F(OffscreenPickerTest, AReadOnlySequenceStartsNoPick) {
  Show();
  // Turning the sequence read-only can rebuild rows, so the row is laid out and looked up again
  // before clicking.
  sequence->SetReadOnly(true);
  list->PositionItems();
  FindTint();
  ASSERT_NE(tint, nullptr);
  host->Render();
  Click(Centre(*tint->GetEyedropper()));
  EXPECT_FALSE(tint->IsPicking());
  EXPECT_EQ(host->GetCaptureView(), nullptr);
}

TEST(OffscreenPickerMapping, EdgesMapToTheFramesEdgesAndAOnePixelPictureToItsMiddle) {
  const Rect image{100, 50, 300, 150};  // 200 x 100
  const Size frame{1920, 1080};
  // The top-left corner maps to the frame's origin.
  EXPECT_EQ(OffscreenPickerParameter::MapToFrame({100, 50}, image, frame), (Point{0, 0}));
  // (299, 149) is the last pixel inside the rectangle, as right and bottom are exclusive; the
  // scale is (frame - 1) / (image - 1).
  EXPECT_EQ(OffscreenPickerParameter::MapToFrame({299, 149}, image, frame), (Point{1919, 1079}));
  // With integer division this is 1919 * 100 / 199 = 964 and 1079 * 50 / 99 = 544.
  EXPECT_EQ(OffscreenPickerParameter::MapToFrame({200, 100}, image, frame),
            (Point{1919 * 100 / 199, 1079 * 50 / 99}));
  // A one-pixel picture maps to the frame's middle: 1919 / 2 = 959 and 1079 / 2 = 539.
  EXPECT_EQ(OffscreenPickerParameter::MapToFrame({7, 7}, Rect{7, 7, 8, 8}, frame),
            (Point{959, 539}));
  // A one-pixel frame maps every point to (0, 0), since frame - 1 is zero.
  EXPECT_EQ(OffscreenPickerParameter::MapToFrame({7, 7}, image, Size{1, 1}), (Point{0, 0}));
}

// --- The secondary correction group follows its picker's eyedropper mode ---

class SecondaryCorrectionTest : public OffscreenPickerTest {
 protected:
  // Looks the group up afresh on each call, since rows can be rebuilt, and returns the last one
  // the walk visits.
  GroupSecondaryColorCorrectionBeginParameter& Group() {
    GroupSecondaryColorCorrectionBeginParameter* found = nullptr;
    Each([&](EffectItem& row) {
      if (auto* group = dynamic_cast<GroupSecondaryColorCorrectionBeginParameter*>(&row)) {
        found = group;
      }
    });
    EXPECT_NE(found, nullptr);
    return *found;
  }
  ParameterControl& Child(std::size_t index) {
    // Children by position in the group; at() throws past the end, and the reference dynamic_cast
    // throws std::bad_cast if the child is not a ParameterControl.
    return dynamic_cast<ParameterControl&>(*Group().GetItems().at(index));
  }
  Point PickerCentre() { return Centre(*Group().GetPicker()); }
};

TEST_F(SecondaryCorrectionTest, CorrectionsTakeNoInputWhilePickingAndComeBackAfter) {
  Show();
  ASSERT_EQ(Group().GetItems().size(), 4u);
  ASSERT_TRUE(Group().GetPicker()->IsShown());
  Child(3).SetReadOnly(true);  // a correction the container keeps read-only on its own
  const Point from = PickerCentre();
  // A press on the group's picker and a drag start the eyedropper mode the group follows, with the
  // button still down.
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  host->MouseMove({from.x + 20, from.y + 40}, kKeyModifierNone);
  EXPECT_TRUE(Group().IsFollowingEyedropper());
  // While following, child 2 turns read-only but children 0 and 1 do not.
  EXPECT_TRUE(Child(2).IsReadOnly());
  EXPECT_FALSE(Child(0).IsReadOnly()) << "the key stays editable";
  EXPECT_FALSE(Child(1).IsReadOnly());
  // The release ends the mode; the group undoes only the read-only state it set, so child 3 keeps
  // its own.
  host->MouseUp(MouseButton::kLeft, {from.x + 20, from.y + 40}, kKeyModifierNone);
  EXPECT_FALSE(Group().IsFollowingEyedropper());
  EXPECT_FALSE(Child(2).IsReadOnly());
  EXPECT_TRUE(Child(3).IsReadOnly()) << "a row read-only before stays so";
}

TEST_F(SecondaryCorrectionTest, AnEscapedPickGivesTheCorrectionsBackToo) {
  Show();
  const Point from = PickerCentre();
  host->MouseDown(MouseButton::kLeft, from, kKeyModifierNone);
  host->MouseMove({from.x + 20, from.y + 40}, kKeyModifierNone);
  ASSERT_TRUE(Child(2).IsReadOnly());
  // Escape mid-drag ends the mode before any release and gives the corrections back as a release
  // would.
  host->KeyDown(KeyEvent{KeyCode::kEscape, kKeyModifierNone});
  EXPECT_FALSE(Group().IsFollowingEyedropper());
  EXPECT_FALSE(Child(2).IsReadOnly());
  // The matching release, so the mouse is not left down.
  host->MouseUp(MouseButton::kLeft, {from.x + 20, from.y + 40}, kKeyModifierNone);
}

}  // namespace
