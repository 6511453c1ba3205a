#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Host/Time/TickTime.h"

class Component;

// What the host knows of a graphics clip's layers (components whose role is Graphics): a text
// layer carries its text in a "Source Text" parameter, a shape layer its outline in a "Shape"
// menu parameter (the kShapeNames, in menu order). Other graphics layers have neither.
namespace Graphics {

inline constexpr std::string_view kSourceTextParam = "Source Text";
inline constexpr std::string_view kShapeParam = "Shape";
inline constexpr std::string_view kFillColorParam = "Fill Color";
inline constexpr std::string_view kShapeNames[] = {"Rectangle", "Ellipse"};
// A layer title's text is cut here (an ellipsis follows), so a long text keeps the row readable.
inline constexpr std::size_t kTitleTextLength = 24;

bool IsTextLayer(const Component& layer);
bool IsShapeLayer(const Component& layer);
// "Text (<the layer's text at clipTime>)", the text cut at kTitleTextLength characters (not
// bytes) and its line breaks shown as spaces; empty when the layer is no text layer.
std::string GetTextTitle(const Component& layer, TickTime clipTime);

}  // namespace Graphics
