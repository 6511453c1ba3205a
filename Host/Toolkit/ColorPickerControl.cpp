/*
 * Implements a clickable colour swatch. A click runs Pick, which broadcasts a swatch-clicked
 * message and checks again that the control still exists, is enabled and is visible. It then calls
 * AskForColor, which shows the current colour as FormatHex text in the input box and reads each
 * answer with ParseHex, asking again with the refused text until it parses or kMaxAttempts run
 * out. A changed colour goes through SetColor, which repaints, and is then broadcast. PaintSelf
 * draws the swatch, with a checkerboard behind translucent colours and a frame that shows the
 * highlight state.
 */
#include "Host/Toolkit/ColorPickerControl.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Host/Messaging/Localization.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/InputBox.h"

namespace {

constexpr std::string_view kDefaultTitle = "$$$/Vantile/Host/ColorPicker/Title=Color";
constexpr std::string_view kPrompt =
    "$$$/Vantile/Host/ColorPicker/Prompt=Enter the color as #RRGGBB (hexadecimal red, green, "
    "blue):";
constexpr std::string_view kRefusedPrompt =
    "$$$/Vantile/Host/ColorPicker/NotAColor=\"@0\" is not a color. Enter six hexadecimal digits "
    "as #RRGGBB, for example #FF8000:";

// Gives the value of one hexadecimal digit in either case, so 'b' and 'B' both give 11. Any other
// character gives -1, which makes ParseHex refuse the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// The button carries no command of its own (kNoCommand); clicks reach ClickSelf instead. The title
// starts as the default key until SetTitle replaces it.
ColorPickerControl::ColorPickerControl(const Rect& bounds, Color color, std::int32_t id,
                                       Commander* commander)
    : ButtonControl(kNoCommand, commander), mColor(color), mID(id), mTitle(kDefaultTitle) {
  SetBounds(bounds);
}

void ColorPickerControl::SetColor(Color color) {
  // Only a real change repaints, so setting the same colour again costs no Invalidate.
  if (color != mColor) {
    mColor = color;
    Invalidate();
  }
}

std::string ColorPickerControl::FormatHex(Color color) {
  // The buffer holds seven characters and the terminator: '#' and two upper-case digits per
  // channel. For example, red 255, green 128 and blue 0 give #FF8000. Alpha is left out.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color.r, color.g, color.b);
  return text;
}

std::optional<Color> ColorPickerControl::ParseHex(std::string_view text, std::uint8_t alpha) {
  // Blanks are trimmed before the optional '#' is removed. So " #ff8000\n" parses, but "# ff8000"
  // does not: the blank after '#' leaves seven characters.
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
  }
  if (text.size() != 6) {
    return std::nullopt;
  }
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // The high digit counts sixteens, so "80" gives 8*16+0 = 128.
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  // Alpha never comes from the text; the caller supplies it.
  return Color(channels[0], channels[1], channels[2], alpha);
}

bool ColorPickerControl::ClickSelf(KeyModifiers /*modifiers*/) {
  // The click counts as handled whether or not a colour was chosen.
  Pick();
  return true;
}

std::optional<Color> ColorPickerControl::Pick() {
  if (!IsEnabledInTree() || !IsVisible()) {
    return std::nullopt;
  }
  // Holds an owning reference, when one exists, so that a listener that destroys the control
  // during the broadcast cannot free it while Pick is still running.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  mStation.Broadcast(ColorPickerSwatchClickedMessage(mColor, mID));
  // The listener may have disabled, hidden or destroyed the swatch.
  if (IsDestroyed() || !IsEnabledInTree() || !IsVisible()) {
    return std::nullopt;
  }
  const std::optional<Color> color = AskForColor(mTitle, mColor);
  // The control may be destroyed while the box is open, so it is checked again. An unchanged
  // answer returns nullopt and broadcasts nothing.
  if (!color || IsDestroyed() || *color == mColor) {
    return std::nullopt;
  }
  SetColor(*color);
  // The broadcast comes after SetColor, so listeners that call GetColor already see the new
  // colour.
  mStation.Broadcast(ColorPickerControlChangedMessage(*color, mID));
  return color;
}

std::optional<Color> ColorPickerControl::AskForColor(std::string_view title, Color current) {
  std::string prompt = LocalizeString(kPrompt);
  std::string text = FormatHex(current);
  // Each refused answer becomes the box's text again so it can be corrected, and the new prompt
  // quotes it. A cancel ends at once and uses up no more attempts.
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::optional<std::string> answer = InputBox::Ask(title, prompt, text);
    if (!answer) {
      return std::nullopt;
    }
    // The text carries no alpha, so the current colour's alpha is kept.
    if (const std::optional<Color> color = ParseHex(*answer, current.a)) {
      return color;
    }
    text = *answer;
    prompt = LocalizeString(kRefusedPrompt, {*answer});
  }
  return std::nullopt;
}

void ColorPickerControl::PaintSelf(DC& dc) {
  const Rect bounds = GetLocalBounds();
  const bool enabled = IsEnabledInTree();
  // The swatch sits one pixel inside the bounds, which leaves a ring for FrameRect.
  const Rect swatch = bounds.Inset(1, 1);
  if (!mColor.IsOpaque()) {
    // A checkerboard shows through a translucent colour.
    const Color light(204, 204, 204);
    const Color dark(153, 153, 153);
    constexpr int kCell = 4;
    for (int y = swatch.top; y < swatch.bottom; y += kCell) {
      for (int x = swatch.left; x < swatch.right; x += kCell) {
        // Cells alternate by column index plus row index. For example, the cell at x offset 4 and
        // y offset 0 is (1,0), which is odd and so dark. The min calls cut the last row and column
        // to the swatch.
        const bool odd = ((x - swatch.left) / kCell + (y - swatch.top) / kCell) % 2 != 0;
        dc.FillRect(
            Rect{x, y, std::min(x + kCell, swatch.right), std::min(y + kCell, swatch.bottom)},
            odd ? dark : light);
      }
    }
  }
  Color shown = mColor;
  if (!enabled) {
    // A disabled swatch is mixed with the control background by the factor 0.6.
    shown = shown.Mix(ColorManager::GetColor(kColor_ControlBackground), 0.6);
  }
  dc.FillRect(swatch, shown);
  // Hovering, pressing or being the target shows the focus colour, but only while the control is
  // enabled.
  const bool highlighted = enabled && (IsHovered() || IsPressed() || IsTarget());
  dc.FrameRect(bounds, ColorManager::GetColor(highlighted ? kColor_Focus : kColor_ControlBorder));
}
