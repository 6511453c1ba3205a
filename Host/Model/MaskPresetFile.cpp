/*
 * Reads a JSON preset file into MaskPreset values and writes a preset's values onto a mask
 * component. Load checks the document's shape, then hands each entry of "presets" to ReadPreset,
 * which turns every entry of "values" into a ParamValue through ReadValue; a list of [x, y] pairs
 * becomes a mask path stored as its encoded text. A failure at any level makes Load return an
 * empty list with the error text set, so callers never get part of a file.
 */
#include "Host/Model/MaskPresetFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "Host/Messaging/HostDirectories.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/MaskPath.h"

namespace {

using json = nlohmann::json;

std::optional<ParamPoint> ReadVertex(const json& node) {
  // A vertex must be exactly a two-element array of numbers: [860, 440] reads as (860, 440), while
  // [860] or [860, 440, 0] gives nullopt.
  if (!node.is_array() || node.size() != 2 || !node[0].is_number() || !node[1].is_number()) {
    return std::nullopt;
  }
  const ParamPoint vertex{node[0].get<double>(), node[1].get<double>()};
  if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
    return std::nullopt;
  }
  return vertex;
}

// Types are tried in the order number, boolean, string, array; an object or null fails.
std::optional<ParamValue> ReadValue(const json& node) {
  if (node.is_number()) {
    const double value = node.get<double>();
    // A number too large for a double can parse as infinity; it is refused here rather than
    // stored.
    return std::isfinite(value) ? std::optional<ParamValue>(value) : std::nullopt;
  }
  if (node.is_boolean()) {
    return ParamValue(node.get<bool>());
  }
  if (node.is_string()) {
    return ParamValue(node.get<std::string>());
  }
  // The length is capped before any vertex is read. An empty array passes and becomes the empty
  // path.
  if (!node.is_array() || node.size() > MaskPath::kMaxVertices) {
    return std::nullopt;
  }
  MaskPath path;
  for (const json& item : node) {
    const std::optional<ParamPoint> vertex = ReadVertex(item);
    // One bad vertex rejects the whole value, and with it the preset and the file.
    if (!vertex) {
      return std::nullopt;
    }
    path.vertices.push_back(*vertex);
  }
  // The path is kept as its encoded blob, the form the mask path parameter holds.
  return ParamValue(path.Encode());
}

std::optional<MaskPreset> ReadPreset(const json& node) {
  if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
    return std::nullopt;
  }
  MaskPreset preset;
  preset.name = node["name"].get<std::string>();
  // "values" is optional, so a preset without it has no values; present but not an object is an
  // error.
  if (!node.contains("values")) {
    return preset;
  }
  if (!node["values"].is_object()) {
    return std::nullopt;
  }
  // With the default nlohmann::json, object keys come out in sorted order, so values are kept in
  // key order, not file order.
  for (const auto& [name, value] : node["values"].items()) {
    std::optional<ParamValue> read = ReadValue(value);
    if (!read) {
      return std::nullopt;
    }
    preset.values.emplace_back(name, std::move(*read));
  }
  return preset;
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) {
    *error = std::move(text);
  }
}

}  // namespace

// Keeps going after a failure, so the remaining values are still written; each is set at time 0.
bool MaskPreset::ApplyTo(Component& mask) const {
  bool all = true;
  for (const auto& [paramName, value] : values) {
    const ComponentParamRef param = mask.FindParam(paramName);
    if (param == nullptr || !param->SetValueAt(0, value)) {
      all = false;
    }
  }
  return all;
}

std::vector<MaskPreset> MaskPresetFile::Load(const std::filesystem::path& path,
                                             std::string* error) {
  std::error_code exists;
  // The error_code overload keeps a failed existence check from throwing; it is treated like a
  // missing file, with no error text.
  if (!std::filesystem::exists(path, exists)) {
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, path.string() + ": cannot be read");
    return {};
  }
  // With exceptions off, malformed JSON yields a discarded value instead of throwing.
  const json document = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object() || !document.contains("presets") ||
      !document["presets"].is_array()) {
    SetError(error, path.string() + ": not a mask preset file");
    return {};
  }
  std::vector<MaskPreset> presets;
  for (const json& node : document["presets"]) {
    std::optional<MaskPreset> preset = ReadPreset(node);
    if (!preset) {
      SetError(error,
               path.string() + ": preset " + std::to_string(presets.size()) + " is not understood");
      return {};
    }
    presets.push_back(std::move(*preset));
  }
  return presets;
}

std::vector<MaskPreset> MaskPresetFile::LoadInstalled(std::string* error) {
  const std::string folder = HostDirectories::Get(HostDirectories::kSettingsNonLocalized);
  if (folder.empty()) {
    return {};
  }
  // The file name is appended to the folder text as is, with no separator added.
  return Load(folder + std::string(kFileName), error);
}
