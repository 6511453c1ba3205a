/*
 * Shows a text parameter's value as the label of a button and edits it through an input box.
 * Pressing the button sends kEditTextCommand back to this row, and ObeyCommand applies any changed
 * text and then resyncs. The row's height follows the text's line count, capped at kMaxShownLines.
 * CreateControlsSelf sets the first count quietly. SynchToCurrentTime recounts and broadcasts a
 * resize only when the count changes.
 */
#include "Host/Rows/TextParameter.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "Host/Messaging/Station.h"
#include "Host/Model/EffectUIMessages.h"
#include "Host/Model/ParamValue.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/TextButton.h"

TextParameter::TextParameter(const ParameterControlInfo& info, bool editable)
    : ParameterControl(info), mEditable(editable) {}

void TextParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  if (mButton) {
    const int left = GetControlsLeft() + 10;
    // Each shown line after the first adds one font height. For example, with 3 lines and a font
    // height of 14 the button is 18 + 2 * 14 = 46 high.
    const int height = kButtonHeight + (mShownLines - 1) * GetLineHeight();
    // The width is clamped at 0, so a row narrower than its left offset plus the 4-pixel margin
    // gets no negative size.
    PlaceView(*mButton, Rect::FromSize(left, top + 1, std::max(width - left - 4, 0), height));
  }
}

int TextParameter::OwnHeight() const {
  return ParameterControl::OwnHeight() + (mShownLines - 1) * GetLineHeight();
}

int TextParameter::CountShownLines(std::string_view text) {
  const auto breaks = std::count(text.begin(), text.end(), '\n');
  // Lines are newlines plus one: "a\nb\n" has 2 breaks, so 3 lines. Empty text gives 1, and 20
  // breaks are capped at 8.
  return static_cast<int>(std::min<std::ptrdiff_t>(breaks + 1, kMaxShownLines));
}

int TextParameter::GetLineHeight() {
  return Font(kFont_Normal).GetHeight();
}

void TextParameter::SynchToCurrentTime() {
  const std::string text = GetText();
  if (mButton) {
    mButton->SetLabel(text);
  }
  const int lines = CountShownLines(text);
  // Broadcasting only on a change keeps the list from relaying out on every sync.
  if (lines != mShownLines) {
    mShownLines = lines;
    BroadcastMessage(kTextControlResizeStation, TextControlViewResize());
  }
}

bool TextParameter::FindCommandStatus(CommandID command, CommandStatus& status) {
  if (command == kEditTextCommand) {
    status.enabled = IsEditable();
    return true;
  }
  return ParameterControl::FindCommandStatus(command, status);
}

bool TextParameter::ObeyCommand(CommandID command) {
  if (command != kEditTextCommand) {
    return ParameterControl::ObeyCommand(command);
  }
  // The command is still consumed when the row is not editable, so the base class never sees it.
  if (!IsEditable()) {
    return true;
  }
  const std::string current = GetText();
  const std::optional<std::string> answer =
      InputBox::Ask("$$$/Vantile/Host/Rows/EditTextTitle=Edit Text", GetName(), current);
  // A cancel (nullopt) or unchanged text applies nothing, so no undo step is made.
  if (answer && *answer != current) {
    ApplyValue(*answer);
  }
  // This runs even after a cancel.
  SynchToCurrentTime();
  return true;
}

std::string TextParameter::GetText() const {
  const ParamValue value = GetValueAtEditTime();
  // A value that does not hold a string shows as empty text.
  if (const auto* text = std::get_if<std::string>(&value)) {
    return *text;
  }
  return {};
}

void TextParameter::CreateControlsSelf() {
  // Built at its size: only later changes are news to the list.
  mShownLines = CountShownLines(GetText());
  mButton =
      AdoptControl(std::make_shared<TextButton>(Rect{}, std::string(), kEditTextCommand, this));
}

void TextParameter::DestroyControlsSelf() {
  DestroyControl(mButton);
}

void TextParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  if (mButton) {
    mButton->SetVisible(show);
  }
}

void TextParameter::UpdateControlsEnabled(bool enabled) {
  if (mButton) {
    // The button is enabled only when both the row and the parameter allow editing.
    mButton->SetEnabled(enabled && mEditable);
  }
}
