/*
 * Recognises text and shape layers by their graphics role and a parameter of a given name and
 * type, and builds a text layer's row title.
 */
#include "Host/Model/GraphicsLayer.h"

#include <variant>

#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ModelTypes.h"

namespace Graphics {

namespace {

bool HasParam(const Component& layer, std::string_view name, ParamType type) {
  const ComponentParamRef param = layer.FindParam(name);
  return layer.IsGraphicsComponent() && param && param->GetType() == type;
}

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool IsTextLayer(const Component& layer) {
  return HasParam(layer, kSourceTextParam, ParamType::Text);
}

bool IsShapeLayer(const Component& layer) {
  return HasParam(layer, kShapeParam, ParamType::Menu);
}

std::string GetTextTitle(const Component& layer, TickTime clipTime) {
  if (!IsTextLayer(layer)) {
    return {};
  }
  const ParamValue value = layer.FindParam(kSourceTextParam)->GetValueAt(clipTime);
  const auto* text = std::get_if<std::string>(&value);
  std::string shown;
  std::size_t characters = 0;
  bool cut = false;
  for (char c : text != nullptr ? *text : std::string()) {
    // Only lead bytes are counted, so a multi-byte character counts once; the break comes at the
    // first byte of character 25, so a 24-character text is kept whole with no ellipsis.
    if (!IsUtf8Continuation(c) && characters++ == kTitleTextLength) {
      cut = true;
      break;
    }
    // Each CR and LF byte becomes its own space, so a CRLF shows as two.
    shown += (c == '\n' || c == '\r') ? ' ' : c;
  }
  return "Text (" + shown + (cut ? "\xE2\x80\xA6" : "") + ")";
}

}  // namespace Graphics
