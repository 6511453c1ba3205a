/*
 * Checks GraphicsParameter, the row that edits one graphics layer, against a project built in the
 * fixture. The project has a sequence, a V1 track and a ten-second clip whose chain holds three
 * Graphics-role layers: a text layer, a shape layer and a layer with neither. Each layer carries a
 * "Graphic" custom parameter, which Make binds to the layer, the clip and a shared one-second edit
 * time, inside a 500 by 600 list view. The tests check the editing view and height each layer kind
 * gets, that text and shape edits land as one undo step that undoes cleanly, that read-only rows
 * refuse edits, and the text title format. Rows are destroyed and the input-box responder is
 * cleared when each test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Handlers/EffectControls/Src/GraphicsParameter.h"
#include "Handlers/EffectControls/Src/ShapeCustomView.h"
#include "Handlers/EffectControls/Src/TextCustomView.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/GraphicsLayer.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/UndoStack.h"
#include "Host/Rows/ShapeControlView.h"
#include "Host/Rows/TextControlView.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/SubView.h"
#include "Host/Toolkit/TextButton.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

constexpr TickTime kSec = kTicksPerSecond;

// Answers every input box with the same text, so EditText can run without a real dialog.
class AnswerWith final : public InputBoxResponder {
 public:
  explicit AnswerWith(std::string answer) : mAnswer(std::move(answer)) {}
  std::optional<std::string> Answer(const InputBoxRequest& /*request*/) override { return mAnswer; }

 private:
  std::string mAnswer;
};

ComponentRef Layer(const std::string& name) {
  auto layer = Component::Create("XO.Test GraphicsLayer", name, MediaType::Video, false);
  // The Graphics role is what makes the component a graphics layer; it is created as an applied
  // effect.
  layer->SetRole(ComponentRole::Graphics);
  return layer;
}

ComponentParamRef Editor() {
  // Make finds this parameter by the name "Graphic"; its blob starts empty.
  return ComponentParam::Create("Graphic", ParamType::Custom, ParamBlob{})
      ->SetCanVaryOverTime(false);
}

// A graphics clip with a text layer, a shape layer and a layer of neither kind.
class GraphicsParameterTest : public ::testing::Test {
 protected:
  GraphicsParameterTest() {
    // The text shown in the row's title, "Text (Beach Day)".
    text->AddParam(ComponentParam::Create("Source Text", ParamType::Text, std::string("Beach Day"))
                       ->SetCanVaryOverTime(false));
    text->AddParam(
        ComponentParam::Create("Fill Color", ParamType::Color, ParamColor{1.0f, 0.8f, 0.2f, 1.0f}));
    // Choice 0 is Rectangle; the shape control gets one button per entry, two here.
    shape->AddParam(ComponentParam::Create("Shape", ParamType::Menu, ParamChoice{0})
                        ->SetMenuEntries({"Rectangle", "Ellipse"})
                        ->SetCanVaryOverTime(false));
    // Every layer gets the editor parameter before it is added to the clip's chain.
    for (const ComponentRef& layer : {text, shape, plain}) {
      layer->AddParam(Editor());
      builder.AddComponent(clip->GetComponentChain(), layer);
    }
    host.SetRootView(listView);
    // The 500-pixel width matches the width rows are positioned at in Make.
    listView->SetBounds(Rect::FromSize(0, 0, 500, 600));
  }
  ~GraphicsParameterTest() override {
    // Rows are destroyed before the views and project they refer to, and the responder is reset so
    // that no later test inherits the answer.
    for (const auto& row : rows) {
      row->Destroy();
    }
    InputBox::SetResponder(nullptr);
  }

  std::shared_ptr<GraphicsParameter> Make(const ComponentRef& layer, bool readOnly = false) {
    ParameterControlInfo info;
    info.parentView = listView.get();
    info.station = std::make_shared<const StationName>("Test.GraphicsRows");
    // The edit time is shared rather than copied, so all rows see the same one-second time.
    info.binding = std::make_shared<const ParameterBinding>(ParameterBinding{
        .sequence = sequence, .component = layer, .trackItem = clip, .editTime = editTime});
    info.param = layer->FindParam("Graphic");
    info.readOnly = readOnly;
    auto row = std::make_shared<GraphicsParameter>(info);
    // The row is finished, shown, expanded and then positioned, so the height checks see an
    // expanded row laid out at full width.
    row->FinishCreateSelf();
    row->Show();
    row->SetIsExpanded(true);
    row->PositionSelf(0, 0, 500);
    // Kept so that the destructor can destroy it.
    rows.push_back(row);
    return row;
  }

  std::vector<std::string> UndoNames() const { return project->GetUndoStack().GetUndoNames(); }

  MessagingTestScope messaging;
  ProjectBuilder builder{"Graphics rows"};
  ProjectRef project = builder.GetProject();
  SequenceRef sequence = builder.AddSequence("Sequence");
  TrackRef v1 = builder.AddTrack(sequence, MediaType::Video, "V1");
  TrackItemRef clip = builder.AddClip(v1, nullptr, {.start = 0, .end = 10 * kSec});
  ComponentRef text = Layer("Headline");
  ComponentRef shape = Layer("Banner");
  ComponentRef plain = Layer("Group");
  std::shared_ptr<TickTime> editTime = std::make_shared<TickTime>(kSec);
  ViewHost host{{500, 600}};
  std::shared_ptr<SubView> listView = std::make_shared<SubView>();
  std::vector<std::shared_ptr<GraphicsParameter>> rows;
};

TEST_F(GraphicsParameterTest, EachLayerKindGetsItsEditingViewAndHeight) {
  auto textRow = Make(text);
  auto* textView = dynamic_cast<TextCustomView*>(textRow->GetGraphicsView());
  ASSERT_NE(textView, nullptr);
  // An expanded row is 26 pixels plus its editing view, which starts at 25; a layer of neither
  // kind is 26 alone and a collapsed row is 20.
  EXPECT_EQ(textRow->Height(), TextControlView::GetTextControlHeight() + 26);
  EXPECT_EQ(textView->GetBounds().top, 25);
  // The host's text view sits 20 pixels in, across the rest.
  ASSERT_NE(textView->GetTextControl(), nullptr);
  EXPECT_EQ(textView->GetTextControl()->GetBounds().left, 20);
  EXPECT_EQ(textView->GetTextControl()->GetBounds().right, textView->GetBounds().Width());
  EXPECT_EQ(textRow->GetName(), "Text (Beach Day)");

  auto shapeRow = Make(shape);
  EXPECT_NE(dynamic_cast<ShapeCustomView*>(shapeRow->GetGraphicsView()), nullptr);
  EXPECT_EQ(shapeRow->Height(), ShapeControlView::GetHeight() + 26);
  EXPECT_EQ(shapeRow->GetName(), "Graphic");

  auto plainRow = Make(plain);
  EXPECT_EQ(plainRow->Height(), 26);

  textRow->SetIsExpanded(false);
  EXPECT_EQ(textRow->Height(), 20);
  EXPECT_FALSE(textView->IsVisible());
  // Collapsing removes the text layer's expansion key rather than storing false, while the shape
  // layer keeps the true set when Make expanded it.
  EXPECT_FALSE(text->GetExpansionProperties().Has("ECP.Graphics.Expanded"));
  EXPECT_TRUE(shape->GetExpansionProperties().GetBool("ECP.Graphics.Expanded", false));
}

TEST_F(GraphicsParameterTest, EditingTheTextIsOneUndoStepAndTheTitleFollows) {
  auto row = Make(text);
  auto* control = dynamic_cast<TextCustomView*>(row->GetGraphicsView())->GetTextControl();
  InputBox::SetResponder(std::make_shared<AnswerWith>("Sunset Walk"));
  ASSERT_TRUE(control->GetButton()->IsEnabled());
  // The answer is written to Source Text at time 0 as a single undo step, and the row title
  // follows both the edit and its undo.
  EXPECT_TRUE(control->EditText());
  EXPECT_EQ(std::get<std::string>(text->FindParam("Source Text")->GetValueAt(0)), "Sunset Walk");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  EXPECT_EQ(row->GetName(), "Text (Sunset Walk)");
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(control->GetText(), "Beach Day");
  EXPECT_EQ(row->GetName(), "Text (Beach Day)");
}

TEST_F(GraphicsParameterTest, AReadOnlyListEditsNeitherTextNorShape) {
  auto textRow = Make(text, /*readOnly=*/true);
  auto* control = dynamic_cast<TextCustomView*>(textRow->GetGraphicsView())->GetTextControl();
  InputBox::SetResponder(std::make_shared<AnswerWith>("Changed"));
  // In read-only mode the text button is disabled and EditText fails; SetShape fails too, so
  // nothing reaches the undo stack.
  EXPECT_FALSE(control->GetButton()->IsEnabled());
  EXPECT_FALSE(control->EditText());
  auto shapeRow = Make(shape, /*readOnly=*/true);
  auto* shapes = dynamic_cast<ShapeCustomView*>(shapeRow->GetGraphicsView())->GetShapeControl();
  EXPECT_FALSE(shapes->SetShape(1));
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(GraphicsParameterTest, AShapeButtonSetsTheOutlineAsOneUndoStep) {
  auto row = Make(shape);
  auto* control = dynamic_cast<ShapeCustomView*>(row->GetGraphicsView())->GetShapeControl();
  ASSERT_EQ(control->GetButtons().size(), 2u);
  // The button for the current shape, index 0, is the disabled one.
  EXPECT_FALSE(control->GetButtons()[0]->IsEnabled()) << "the current outline";
  const Rect ellipse = control->GetButtons()[1]->GetBounds();
  // The ellipse button's centre is converted to window coordinates before the press and release
  // are sent through the host.
  const Point at = control->LocalToWindow(
      Point{(ellipse.left + ellipse.right) / 2, (ellipse.top + ellipse.bottom) / 2});
  host.MouseDown(MouseButton::kLeft, at, kKeyModifierNone);
  host.MouseUp(MouseButton::kLeft, at, kKeyModifierNone);
  EXPECT_EQ(control->GetShape(), 1);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MZ.ComponentParam.SetValue"});
  ASSERT_TRUE(project->GetUndoStack().Undo());
  EXPECT_EQ(control->GetShape(), 0);
}

TEST(GraphicsTextTitle, LongTextIsCutAndLineBreaksBecomeSpaces) {
  // There is no fixture here, so the test opens its own messaging scope.
  MessagingTestScope messaging;
  ComponentRef layer = Layer("Long");
  layer->AddParam(ComponentParam::Create("Source Text", ParamType::Text,
                                         std::string("Beach\nDay at the sea, all summer long")));
  // The line break becomes a space and the long text is cut short; a layer without Source Text
  // gives an empty title.
  EXPECT_EQ(Graphics::GetTextTitle(*layer, 0), "Text (Beach Day at the sea, al\xE2\x80\xA6)");
  EXPECT_EQ(Graphics::GetTextTitle(*Layer("Empty"), 0), "");
}

}  // namespace
