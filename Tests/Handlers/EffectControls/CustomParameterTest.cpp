/*
 * Tests CustomParameter, the row that hosts an effect's own drawn interface. Pure tests cover the
 * area geometry from ComputeArea and the translation of key modifiers. Fixture tests build rows on
 * a SubView that stands in for the list and drive them with mouse events through a ViewHost. A
 * registered RecordingUI logs each event it receives for comparison with expected sequences. The
 * Grid Distortion tests check the undo stack and the stored grid blob. Rows are built through
 * Make, which keeps them in rows for the fixture destructor to destroy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Handlers/EffectControls/Src/CustomParameter.h"
#include "Handlers/EffectControls/Src/CustomView.h"
#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/PropertyList.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/DistortionGrid.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/UndoStack.h"
#include "Host/Rows/CustomUIComponentParam.h"
#include "Host/Rows/CustomUIRegistry.h"
#include "Host/Rows/GridDistortionUI.h"
#include "Host/Toolkit/SubView.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

// One second in ticks. The clip spans 10 seconds and the edit time starts at 1 second.
constexpr TickTime kSec = kTicksPerSecond;
// The recorded component is created under this same match name, so the registry hands its row a
// RecordingUI.
constexpr const char* kRecordingMatchName = "XO.Test RecordingUI";

// A custom interface that writes down what reaches it, as "event x,y[ flags]".
class RecordingUI final : public CustomUIProvider {
 public:
  // The log is held by reference, so the vector has to outlive the provider.
  explicit RecordingUI(std::vector<std::string>& log, Size size) : mLog(log), mSize(size) {}
  // Every query gets the fixed size; the fixture passes 100 x 50.
  Size GetUIDimensions(const CustomUIContext& /*context*/) const override { return mSize; }
  void Draw(DC& /*dc*/, const CustomUIContext& /*context*/) override { mLog.push_back("draw"); }
  bool LeftButtonDown(const CustomUIContext& c, Point p, CustomUIKeyModifiers m) override {
    return Note("down", c, p, m);
  }
  bool LeftButtonUp(const CustomUIContext& c, Point p, CustomUIKeyModifiers m) override {
    return Note("up", c, p, m);
  }
  bool LeftButtonDoubleClick(const CustomUIContext& c, Point p, CustomUIKeyModifiers m) override {
    return Note("double", c, p, m);
  }
  bool RightButtonDown(const CustomUIContext& c, Point p, CustomUIKeyModifiers m) override {
    return Note("rdown", c, p, m);
  }
  bool RightButtonUp(const CustomUIContext& c, Point p, CustomUIKeyModifiers m) override {
    return Note("rup", c, p, m);
  }
  bool MouseMove(const CustomUIContext& c, Point p, CustomUIKeyModifiers m) override {
    return Note("move", c, p, m);
  }

 private:
  bool Note(const char* what, const CustomUIContext& /*context*/, Point p, CustomUIKeyModifiers m) {
    // A left press at (10,5) with shift and alt logs "down 10,5 shift alt". Flags are written in
    // the order shift, ctrl, alt, and command is never written.
    std::string line = std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    line += m.shift ? " shift" : "";
    line += m.control ? " ctrl" : "";
    line += m.alt ? " alt" : "";
    mLog.push_back(line);
    // Returns false for every event; the tests look only at the log.
    return false;
  }

  std::vector<std::string>& mLog;
  Size mSize;
};

// A clip carrying Grid Distortion and an effect with the recording interface, in a 500-pixel
// window whose root view stands in for the list.
class CustomParameterTest : public ::testing::Test {
 protected:
  CustomParameterTest() {
    // The recorded effect has one Custom parameter with an empty blob, and Make binds each row to
    // the front parameter.
    grid = builder.AddEffect(clip, kMatchName_GridDistortion);
    recorded = Component::Create(kRecordingMatchName, "Recorded", MediaType::Video, false);
    recorded->AddParam(ComponentParam::Create("UI", ParamType::Custom, ParamBlob{}));
    builder.AddComponent(clip->GetComponentChain(), recorded);
    host.SetRootView(listView);
    // The root view is 500 wide, the same width Make uses to lay out rows.
    listView->SetBounds(Rect::FromSize(0, 0, 500, 600));
  }
  ~CustomParameterTest() override {
    for (const auto& row : rows) {
      row->Destroy();
    }
  }

  // Fills the row's info (a station, a binding sharing editTime, the front parameter) and then
  // runs FinishCreateSelf, Show, expand and PositionSelf, so the custom view has bounds before any
  // mouse event.
  std::shared_ptr<CustomParameter> Make(const ComponentRef& component, bool readOnly = false) {
    ParameterControlInfo info;
    info.parentView = listView.get();
    info.station = std::make_shared<const StationName>("Test.CustomRows");
    info.binding = std::make_shared<const ParameterBinding>(ParameterBinding{
        .sequence = sequence, .component = component, .trackItem = clip, .editTime = editTime});
    info.param = component->GetParams().front();
    info.readOnly = readOnly;
    auto row = std::make_shared<CustomParameter>(info);
    row->FinishCreateSelf();
    row->Show();
    row->SetIsExpanded(true);
    row->PositionSelf(0, 0, 500);
    rows.push_back(row);
    return row;
  }

  Point CentreOf(const CustomParameter& row) const {
    const Rect bounds = row.GetCustomView()->GetBounds();
    // Integer midpoint of the custom view's bounds, in host coordinates.
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  }

  ParamBlob GridBlob() const {
    const ParamValue value = grid->FindParam("Grid")->GetValueAt(0);
    // std::get throws if the grid value is not a blob.
    return std::get<ParamBlob>(value);
  }

  MessagingTestScope messaging;
  ProjectBuilder builder{"Custom rows"};
  ProjectRef project = builder.GetProject();
  SequenceRef sequence = builder.AddSequence("Sequence");
  TrackRef v1 = builder.AddTrack(sequence, MediaType::Video, "V1");
  TrackItemRef clip = builder.AddClip(v1, nullptr, {.start = 0, .end = 10 * kSec});
  ComponentRef grid;
  ComponentRef recorded;
  std::shared_ptr<TickTime> editTime = std::make_shared<TickTime>(kSec);
  ViewHost host{{500, 600}};
  std::shared_ptr<SubView> listView = std::make_shared<SubView>();
  std::vector<std::shared_ptr<CustomParameter>> rows;
  std::vector<std::string> log;
  CustomUIRegistry::Registration recording{
      kRecordingMatchName, [this] {
        return std::make_unique<RecordingUI>(log, Size{100, 50});
      }};
};

// The indent grows by 17 per group level, and the row is as wide as the list.
CustomParameter::AreaInput Input(int listWidth, Size natural, bool scale, int level = 0) {
  return {.parameterIndent = level * 17,
          .groupLevel = level,
          .listWidth = listWidth,
          .rowWidth = listWidth,
          .naturalSize = natural,
          .scaleToWidth = scale};
}

TEST(CustomArea, ScaledToWidthKeepsTheAspectOfTheNaturalSize) {
  // The list leaves 300 pixels right of the area's left (3): 296 wide, 296 x 50 / 100 high.
  const Rect area = CustomParameter::ComputeArea(Input(303, {100, 50}, true));
  // Left 3 and top 25. The width is 303 - 3 - 4 = 296 and the height 296 x 50 / 100 = 148.
  EXPECT_EQ(area, Rect::FromSize(3, 25, 296, 148));
  // Inside a group the indent is widened by twice the indent per level.
  EXPECT_EQ(CustomParameter::ComputeArea(Input(303, {100, 50}, true, 1)).left, 17 + 34 + 3);
}

TEST(CustomArea, ANaturalWidthOfZeroIsNotScaledAndOddSizesStayInRange) {
  // With a natural width of 0 no scaling happens: the width is still the 296 available and the
  // height keeps the natural 50.
  EXPECT_EQ(CustomParameter::ComputeArea(Input(303, {0, 50}, true)),
            Rect::FromSize(3, 25, 296, 50));
  // Narrower than the natural width: the natural height, the available width.
  EXPECT_EQ(CustomParameter::ComputeArea(Input(53, {100, 50}, true)),
            Rect::FromSize(3, 25, 46, 50));
  // Unscaled: the natural size, less 4, within the row.
  EXPECT_EQ(CustomParameter::ComputeArea(Input(303, {100, 50}, false)),
            Rect::FromSize(3, 25, 96, 50));
  // A list of width 2 ends before the left offset of 3, and the width clamps at 0.
  EXPECT_EQ(CustomParameter::ComputeArea(Input(2, {100, 50}, false)).Width(), 0);
  // Sizes an effect reports without care: products beyond 32 bits, negatives.
  const Rect huge = CustomParameter::ComputeArea(Input(100003, {1, INT_MAX}, true));
  EXPECT_EQ(huge.Height(), CustomParameter::kMaxAreaExtent);
  EXPECT_EQ(CustomParameter::ComputeArea(Input(303, {-5, -7}, true)).Height(), 0);
  // A list width of INT_MIN yields a width of 1, not a negative or wrapped value.
  EXPECT_EQ(CustomParameter::ComputeArea(Input(INT_MIN, {100, 50}, true)).Width(), 1);
}

TEST(CustomArea, EveryModifierReachesTheInterfaceAltIncluded) {
  const CustomUIKeyModifiers alt = CustomParameter::MakeKeyModifiers(kKeyModifierAlt);
  EXPECT_TRUE(alt.alt);
  EXPECT_FALSE(alt.shift || alt.control || alt.command);
  const CustomUIKeyModifiers shift = CustomParameter::MakeKeyModifiers(kKeyModifierShift);
  EXPECT_TRUE(shift.shift);
  EXPECT_FALSE(shift.alt || shift.control);
  const CustomUIKeyModifiers ctrl = CustomParameter::MakeKeyModifiers(kKeyModifierCtrl);
  // Ctrl sets both control and command.
  EXPECT_TRUE(ctrl.control && ctrl.command);
  EXPECT_FALSE(ctrl.alt || ctrl.shift);
}

TEST_F(CustomParameterTest, TheViewForwardsTheMouseInItsOwnCoordinates) {
  auto row = Make(recorded);
  const Rect bounds = row->GetCustomView()->GetBounds();
  // The row is 26 pixels taller than its custom view.
  EXPECT_EQ(row->Height(), bounds.Height() + 26);
  const Point at{bounds.left + 10, bounds.top + 5};
  // The press lands 10,5 past the view's top-left and is logged as "10,5", so the coordinates are
  // local to the view.
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierAlt | kKeyModifierShift);
  host.MouseMove({at.x + 4, at.y}, kKeyModifierNone);
  host.MouseUp(MouseButton::kLeft, {at.x + 4, at.y}, kKeyModifierNone);
  // A click count of 2 arrives as "double", and its release still logs as "up".
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone, 2);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  host.MouseDown(MouseButton::kRight, at, kKeyModifierCtrl);
  host.MouseUp(MouseButton::kRight, at, kKeyModifierCtrl);
  const std::vector<std::string> expected = {"down 10,5 shift alt", "move 14,5", "up 14,5",
                                             "double 10,5",         "up 10,5",   "rdown 10,5 ctrl",
                                             "rup 10,5 ctrl"};
  std::vector<std::string> mouse;
  // Draw entries are dropped because rendering can put them between the mouse entries.
  for (const std::string& line : log) {
    if (line != "draw") {
      mouse.push_back(line);
    }
  }
  EXPECT_EQ(mouse, expected);
}

TEST_F(CustomParameterTest, AReadOnlyRowPassesOnlyTheDoubleClick) {
  auto row = Make(recorded, /*readOnly=*/true);
  const Point at = CentreOf(*row);
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone);
  host.MouseMove({at.x + 5, at.y + 5}, kKeyModifierNone);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  host.MouseDown(MouseButton::kRight, at, kKeyModifierNone);
  host.MouseUp(MouseButton::kRight, at, kKeyModifierNone);
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone, 2);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  // No render is requested here, so the log holds only what the mouse delivered.
  ASSERT_EQ(log.size(), 1u);
  // rfind at position 0 tests whether "double " is a prefix.
  EXPECT_EQ(log[0].rfind("double ", 0), 0u) << log[0];
}

TEST_F(CustomParameterTest, DrawingReusesTheOffscreenImageUntilTheAreaChangesSize) {
  auto row = Make(recorded);
  row->SetScaleToWidth(true);
  // Repositioning after turning on scaling makes the area be recomputed.
  row->PositionSelf(0, 0, 500);
  host.InvalidateAll();
  host.Render();
  host.InvalidateAll();
  host.Render();
  // Two full renders build the offscreen image once, yet the interface's Draw still runs on each
  // render.
  EXPECT_EQ(row->GetOffscreenBuildCount(), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "draw"), 2);
  listView->SetBounds(Rect::FromSize(0, 0, 400, 600));
  // Narrowing to 400 changes the scaled area's size, and that forces a second build.
  row->PositionSelf(0, 0, 400);
  host.InvalidateAll();
  host.Render();
  EXPECT_EQ(row->GetOffscreenBuildCount(), 2);
  // The effect asked for a redraw: the area is invalid again.
  BroadcastMessage(row->GetCustomUI().GetStationID(),
                   InvalidateParameterDirectManipulatorMessage());
  // The redraw request is broadcast on the interface's own station, and the whole custom view rect
  // must then be dirty.
  EXPECT_TRUE(host.GetDirtyRegion().Intersects(row->GetCustomViewRect()));
}

TEST_F(CustomParameterTest, ExpansionIsKeptWithTheEffectAndAReadOnlyKeyOnlyWarns) {
  auto row = Make(recorded);
  PropertyList& properties = recorded->GetExpansionProperties();
  // Make expands the row, and that state is stored in the effect's expansion properties.
  EXPECT_TRUE(properties.GetBool("ECP.Custom.Expanded", false));
  row->SetIsExpanded(false);
  // Collapsing removes the key rather than writing false. It also hides the view and leaves a
  // 20-pixel row.
  EXPECT_FALSE(properties.Has("ECP.Custom.Expanded"));
  EXPECT_FALSE(row->GetCustomView()->IsVisible());
  EXPECT_EQ(row->Height(), 20);

  // With the key read-only, expanding still expands the row. The property stays absent and a
  // warning is queued on the properties' station, which RunPending delivers.
  properties.SetStation("Test.Properties");
  properties.SetReadOnly("ECP.Custom.Expanded", true);
  std::vector<std::string> warned;
  FunctionListener listener([&](const Message& message) {
    if (const auto* warning = message.As<OverrideReadOnlyPropertyWarningMessage>()) {
      warned.push_back(warning->key);
    }
  });
  AddListener("Test.Properties", listener);
  row->SetIsExpanded(true);
  MessageLoop::Instance().RunPending();
  EXPECT_TRUE(row->IsExpanded());
  EXPECT_FALSE(properties.Has("ECP.Custom.Expanded"));
  EXPECT_EQ(warned, std::vector<std::string>{"ECP.Custom.Expanded"});

  // A new row of the same effect starts as the property says.
  properties.SetReadOnly("ECP.Custom.Expanded", false);
  properties.SetBool("ECP.Custom.Expanded", true);
  // This info has no station, track item or edit time, and FinishCreateSelf is never called. The
  // constructor alone reads the expansion state. The row goes into rows so that the fixture still
  // destroys it.
  ParameterControlInfo info;
  info.parentView = listView.get();
  info.binding = std::make_shared<const ParameterBinding>(
      ParameterBinding{.sequence = sequence, .component = recorded});
  info.param = recorded->GetParams().front();
  rows.push_back(std::make_shared<CustomParameter>(info));
  EXPECT_TRUE(rows.back()->IsExpanded());
}

TEST_F(CustomParameterTest, DraggingAGridPointIsOneUndoStepAndUndoRestoresTheGrid) {
  auto row = Make(grid);
  const Point centre = CentreOf(*row);
  host.MouseDown(MouseButton::kLeft, centre, kKeyModifierNone);
  // Four moves drag the centre point by 40 x 20 pixels in all.
  for (int step = 1; step <= 4; ++step) {
    host.MouseMove({centre.x + 10 * step, centre.y + 5 * step}, kKeyModifierNone);
  }
  host.MouseUp(MouseButton::kLeft, {centre.x + 40, centre.y + 20}, kKeyModifierNone);
  // The whole drag becomes a single undo step.
  ASSERT_EQ(project->GetUndoStack().GetUndoNames(),
            std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  const DistortionGrid moved = DistortionGrid::FromBlob(GridBlob());
  // Point (2,2) moves past 0.5 on both axes, while (1,1) stays at rest.
  EXPECT_GT(moved.At(2, 2).x, 0.5);
  EXPECT_GT(moved.At(2, 2).y, 0.5);
  EXPECT_EQ(moved.At(1, 1), DistortionGrid::RestPosition(1, 1));
  ASSERT_TRUE(project->GetUndoStack().Undo());
  // Undo brings back the empty blob the grid started with.
  EXPECT_TRUE(GridBlob().bytes.empty());
}

TEST_F(CustomParameterTest, ADragThatLosesTheMouseOrTheRowLeavesTheGridAsItWas) {
  auto row = Make(grid);
  const Point centre = CentreOf(*row);
  host.MouseDown(MouseButton::kLeft, centre, kKeyModifierNone);
  host.MouseMove({centre.x + 30, centre.y}, kKeyModifierNone);
  // Mid-drag moves are already written to the parameter.
  EXPECT_FALSE(GridBlob().bytes.empty()) << "the drag is live";
  row->SetIsExpanded(false);  // hides the view: the capture goes
  // Collapsing drops the capture, and the grid reverts.
  EXPECT_TRUE(GridBlob().bytes.empty());

  row->SetIsExpanded(true);
  // Repositioning puts the custom view back under centre for the second drag.
  row->PositionSelf(0, 0, 500);
  host.MouseDown(MouseButton::kLeft, centre, kKeyModifierNone);
  host.MouseMove({centre.x, centre.y + 30}, kKeyModifierNone);
  row->Destroy();
  // Destroying the row mid-drag also reverts the grid. Neither aborted drag leaves an undo step.
  EXPECT_TRUE(GridBlob().bytes.empty());
  EXPECT_TRUE(project->GetUndoStack().GetUndoNames().empty());
}

TEST_F(CustomParameterTest, ADoubleClickPutsAMovedPointBackAtRest) {
  DistortionGrid bent;
  bent.Set(2, 2, {0.8, 0.8});
  grid->FindParam("Grid")->SetValueAt(0, bent.ToBlob());
  auto row = Make(grid);
  const Rect bounds = row->GetCustomView()->GetBounds();
  // The bent point's position is computed in view-local coordinates and then offset by the view's
  // bounds to get host coordinates.
  const Point inView = GridDistortionUI::PointPosition(
      bent, 2, 2, Rect::FromSize(0, 0, bounds.Width(), bounds.Height()));
  const Point at{bounds.left + inView.x, bounds.top + inView.y};
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone, 2);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  // The double click puts the point back at rest, making the whole grid rest, and records one undo
  // step.
  EXPECT_TRUE(DistortionGrid::FromBlob(GridBlob()).IsAtRest());
  EXPECT_EQ(project->GetUndoStack().GetUndoNames().size(), 1u);
}

}  // namespace
