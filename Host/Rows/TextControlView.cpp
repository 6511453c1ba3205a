/*
 * Shows and edits the source text of a graphics text layer. SetComponent and SetClipTime pick the
 * layer and the time, and GetText reads the "Source Text" parameter at that time. Both the edit
 * button (through ObeyCommand) and a double click on the preview call EditText, which asks through
 * an InputBox, then writes the answer with a ComponentParamActor and commits it. The button's
 * enabled state comes from CanEdit when the button is made and again on each SetComponent.
 */
#include "Host/Rows/TextControlView.h"

#include <optional>
#include <utility>
#include <variant>

#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ComponentParamActor.h"
#include "Host/Model/GraphicsLayer.h"
#include "Host/Rows/ColorPickerParameter.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/TextButton.h"

namespace {

constexpr int kPreviewTextInset = 6;

}  // namespace

TextControlView::TextControlView() = default;
TextControlView::~TextControlView() = default;

int TextControlView::GetTextControlHeight() {
  return kPreviewHeight + kGap + kButtonHeight + kGap;
}

void TextControlView::SetComponent(ComponentRef layer, bool readOnly) {
  mLayer = std::move(layer);
  mReadOnly = readOnly;
  // Before FinishCreateSelf there is no button; it sets the state itself when it makes one.
  if (mButton) {
    mButton->SetEnabled(CanEdit());
  }
  Invalidate();
}

void TextControlView::SetClipTime(TickTime clipTime) {
  // A new clip time only repaints; the button's state is not updated here.
  if (mClipTime != clipTime) {
    mClipTime = clipTime;
    Invalidate();
  }
}

std::string TextControlView::GetText() const {
  if (!mLayer || !Graphics::IsTextLayer(*mLayer)) {
    return {};
  }
  const ParamValue value = mLayer->FindParam(Graphics::kSourceTextParam)->GetValueAt(mClipTime);
  const auto* text = std::get_if<std::string>(&value);
  // A value that is not a string reads as empty.
  return text != nullptr ? *text : std::string();
}

bool TextControlView::CanEdit() const {
  if (mReadOnly || !mLayer || !Graphics::IsTextLayer(*mLayer)) {
    return false;
  }
  const ComponentParamRef param = mLayer->FindParam(Graphics::kSourceTextParam);
  return !param->IsReadOnly() && param->IsEnabled();
}

bool TextControlView::EditText() {
  if (!CanEdit()) {
    return false;
  }
  const std::string current = GetText();
  const std::optional<std::string> answer = InputBox::Ask(
      "$$$/Vantile/Host/Rows/EditTextTitle=Edit Text", mLayer->GetDisplayName(), current);
  // A cancelled prompt (no answer) or an unchanged text makes no edit and returns false.
  if (!answer || *answer == current) {
    return false;
  }
  ComponentParamActor actor(mLayer->FindParam(Graphics::kSourceTextParam), mClipTime);
  // Commit runs only after SetValue succeeds; the view repaints either way.
  const bool applied = actor.SetValue(*answer) && actor.Commit();
  Invalidate();
  return applied;
}

void TextControlView::FinishCreateSelf() {
  mButton = std::make_shared<TextButton>(Rect{}, "$$$/Vantile/Host/Rows/EditText=Edit Text...",
                                         kEditTextCommand, this);
  AddChild(mButton);
  mButton->SetEnabled(CanEdit());
  SetBoundsSelf(GetBounds());
}

void TextControlView::DestroySelf() {
  mButton.reset();
}

void TextControlView::SetBoundsSelf(const Rect& /*bounds*/) {
  if (mButton) {
    mButton->SetBounds(Rect::FromSize(0, kPreviewHeight + kGap, kButtonWidth, kButtonHeight));
  }
}

Rect TextControlView::GetPreviewRect() const {
  return Rect::FromSize(0, 0, GetBounds().Width(), kPreviewHeight);
}

void TextControlView::PaintSelf(DC& dc) {
  const Rect preview = GetPreviewRect();
  dc.FillRect(preview, ColorManager::GetColor(kColor_ContentBackground));
  dc.FrameRect(preview, ColorManager::GetColor(kColor_Divider));
  Color ink = ColorManager::GetColor(kColor_InteractiveControl);
  if (mLayer) {
    if (const ComponentParamRef fill = mLayer->FindParam(Graphics::kFillColorParam)) {
      const ParamValue value = fill->GetValueAt(mClipTime);
      if (const auto* color = std::get_if<ParamColor>(&value)) {
        ink = ColorPickerParameter::ToColor(*color);
      }
    }
  }
  // The text area is inset 6 pixels left and right and 2 pixels top and bottom; a preview 200 wide
  // gives x from 6 to 194.
  const Rect textRect{preview.left + kPreviewTextInset, preview.top + 2,
                      preview.right - kPreviewTextInset, preview.bottom - 2};
  // The text is read again through GetText at each paint and drawn vertically centred.
  dc.DrawText(GetText(), textRect, Font(18.0, true), ink, TextAlign::kLeft, TextVAlign::kCenter);
}

void TextControlView::LeftButtonMultiClickSelf(Point point, KeyModifiers /*modifiers*/,
                                               int clickCount) {
  // Only a double click inside the preview edits; other click counts and points outside it are
  // ignored.
  if (clickCount == 2 && GetPreviewRect().Contains(point)) {
    EditText();
  }
}

bool TextControlView::ObeyCommand(CommandID command) {
  // Other commands go to SubView; the edit command counts as handled even when nothing changes.
  if (command != kEditTextCommand) {
    return SubView::ObeyCommand(command);
  }
  EditText();
  return true;
}
