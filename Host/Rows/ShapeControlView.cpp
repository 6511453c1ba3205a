/*
 * Shows and edits the outline choice of a graphics shape layer. SetComponent and SetClipTime pick
 * the layer and the time. GetShape reads the layer's "Shape" choice parameter at that time, and
 * CanEdit combines the view's read-only flag with the parameter's own read-only and enabled state.
 * The buttons made in FinishCreateSelf send commands kFirstShapeCommand + i, which ObeyCommand
 * turns into SetShape(i); SetShape writes through a ComponentParamActor and commits. UpdateButtons
 * runs after each change of layer, time or outline, so the enabled states follow.
 */
#include "Host/Rows/ShapeControlView.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <variant>

#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActor.h"
#include "Host/Model/GraphicsLayer.h"
#include "Host/Rows/ColorPickerParameter.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/TextButton.h"

namespace {

// One button and one command for each entry of Graphics::kShapeNames.
constexpr int kShapeCount = static_cast<int>(std::size(Graphics::kShapeNames));
constexpr int kEllipseSegments = 48;

// Null when the layer is null or is not a shape layer; otherwise whatever FindParam returns.
ComponentParamRef ShapeParam(const ComponentRef& layer) {
  return layer && Graphics::IsShapeLayer(*layer) ? layer->FindParam(Graphics::kShapeParam)
                                                 : nullptr;
}

void FillEllipse(DC& dc, const Rect& box, Color color) {
  std::vector<Point> outline;
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  // Steps 48 points around the box's centre, each rounded to a whole pixel; at i = 12 the angle is
  // pi/2, giving (cx, cy + half the height).
  for (int i = 0; i < kEllipseSegments; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kEllipseSegments;
    outline.push_back({static_cast<int>(std::lround(cx + box.Width() / 2.0 * std::cos(angle))),
                       static_cast<int>(std::lround(cy + box.Height() / 2.0 * std::sin(angle)))});
  }
  dc.FillPolygon(outline, color);
}

}  // namespace

ShapeControlView::ShapeControlView() = default;
ShapeControlView::~ShapeControlView() = default;

int ShapeControlView::GetHeight() {
  return kPreviewHeight + kGap + kButtonHeight + kGap;
}

void ShapeControlView::SetComponent(ComponentRef layer, bool readOnly) {
  mLayer = std::move(layer);
  mReadOnly = readOnly;
  UpdateButtons();
  Invalidate();
}

void ShapeControlView::SetClipTime(TickTime clipTime) {
  // The same time triggers no button update or repaint.
  if (mClipTime != clipTime) {
    mClipTime = clipTime;
    UpdateButtons();
    Invalidate();
  }
}

int ShapeControlView::GetShape() const {
  const ComponentParamRef param = ShapeParam(mLayer);
  if (!param) {
    return -1;
  }
  const ParamValue value = param->GetValueAt(mClipTime);
  const auto* choice = std::get_if<ParamChoice>(&value);
  // A value of any other type also reads as -1.
  return choice != nullptr ? choice->index : -1;
}

bool ShapeControlView::CanEdit() const {
  const ComponentParamRef param = ShapeParam(mLayer);
  return !mReadOnly && param && !param->IsReadOnly() && param->IsEnabled();
}

bool ShapeControlView::SetShape(int shape) {
  // Returns false with no actor created when editing is not allowed, the index is outside
  // 0..kShapeCount-1, or the outline is already current.
  if (!CanEdit() || shape < 0 || shape >= kShapeCount || shape == GetShape()) {
    return false;
  }
  ComponentParamActor actor(ShapeParam(mLayer), mClipTime);
  // Commit runs only after SetValue succeeds; the buttons update and the view repaints either way.
  const bool applied = actor.SetValue(ParamChoice{shape}) && actor.Commit();
  UpdateButtons();
  Invalidate();
  return applied;
}

void ShapeControlView::FinishCreateSelf() {
  for (int i = 0; i < kShapeCount; ++i) {
    auto button = std::make_shared<TextButton>(Rect{}, std::string(Graphics::kShapeNames[i]),
                                               kFirstShapeCommand + i, this);
    AddChild(button);
    mButtons.push_back(std::move(button));
  }
  UpdateButtons();
  // Places the new buttons at once with the current bounds.
  SetBoundsSelf(GetBounds());
}

void ShapeControlView::DestroySelf() {
  mButtons.clear();
}

void ShapeControlView::SetBoundsSelf(const Rect& /*bounds*/) {
  // Lays the buttons out in one row under the preview and ignores the bounds passed in; button i
  // starts at i * (80 + 6), so the third starts at 172.
  int left = 0;
  for (const auto& button : mButtons) {
    button->SetBounds(Rect::FromSize(left, kPreviewHeight + kGap, kButtonWidth, kButtonHeight));
    left += kButtonWidth + kGap;
  }
}

void ShapeControlView::UpdateButtons() {
  const int shape = GetShape();
  for (int i = 0; i < static_cast<int>(mButtons.size()); ++i) {
    // The current outline's button has nothing left to do.
    mButtons[static_cast<std::size_t>(i)]->SetEnabled(CanEdit() && i != shape);
  }
}

void ShapeControlView::PaintSelf(DC& dc) {
  const Rect preview = Rect::FromSize(0, 0, GetBounds().Width(), kPreviewHeight);
  dc.FillRect(preview, ColorManager::GetColor(kColor_ContentBackground));
  dc.FrameRect(preview, ColorManager::GetColor(kColor_Divider));
  Color fill = ColorManager::GetColor(kColor_InteractiveControl);
  if (mLayer) {
    if (const ComponentParamRef param = mLayer->FindParam(Graphics::kFillColorParam)) {
      const ParamValue value = param->GetValueAt(mClipTime);
      if (const auto* color = std::get_if<ParamColor>(&value)) {
        fill = ColorPickerParameter::ToColor(*color);
      }
    }
  }
  // The shape box is `side` tall and twice as wide: with a preview height of 40, side is 28 and
  // the box is 56 by 28 at (8, 6).
  const int side = kPreviewHeight - 12;
  const Rect box = Rect::FromSize(preview.left + 8, preview.top + 6, side * 2, side);
  // Index 0 fills a rectangle and 1 an ellipse; -1 or any other index draws nothing.
  switch (GetShape()) {
    case 0:
      dc.FillRect(box, fill);
      break;
    case 1:
      FillEllipse(dc, box, fill);
      break;
    default:
      break;
  }
}

bool ShapeControlView::ObeyCommand(CommandID command) {
  // Commands outside the button range go to SubView; a command in range counts as handled even
  // when SetShape refuses it.
  if (command < kFirstShapeCommand || command >= kFirstShapeCommand + kShapeCount) {
    return SubView::ObeyCommand(command);
  }
  SetShape(static_cast<int>(command - kFirstShapeCommand));
  return true;
}
