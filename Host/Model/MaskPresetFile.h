#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Host/Model/ParamValue.h"

class Component;

// The mask presets the host ships ("MaskPresets.kzfpset" in its settings folder): preset 0 is
// the ellipse, preset 1 the four-point polygon. The file is JSON:
//   {"presets": [{"name": "Ellipse",
//                 "values": {"Mask Path": [[860, 440], [1060, 440], ...], "Mask Feather": 10}}]}
// Values are keyed by parameter name: a number for a scalar, a string for text, a list of [x, y]
// for the mask path (frame pixels).
struct MaskPreset {
  std::string name;
  std::vector<std::pair<std::string, ParamValue>> values;

  // Gives `mask` the preset's values (not undoable: for a mask not yet in any effect). Values
  // for parameters the mask lacks, or that it refuses, are skipped. False when any was skipped.
  bool ApplyTo(Component& mask) const;
};

class MaskPresetFile {
 public:
  static constexpr std::string_view kFileName = "MaskPresets.kzfpset";

  // The presets of `path`, in order. Empty when the file is missing; empty with `*error` set
  // when it cannot be read or is not a preset file (nothing half-read).
  static std::vector<MaskPreset> Load(const std::filesystem::path& path,
                                      std::string* error = nullptr);
  // The presets of the file in the registered settings folder (empty when none is registered).
  static std::vector<MaskPreset> LoadInstalled(std::string* error = nullptr);
};
