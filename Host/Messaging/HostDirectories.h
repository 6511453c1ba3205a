#pragma once

#include <string>
#include <string_view>

// The application's named folders ("settings.nonlocalized": settings shipped with the
// application, such as the mask presets). Process-wide; UI thread only.
class HostDirectories {
 public:
  static constexpr std::string_view kSettingsNonLocalized = "settings.nonlocalized";

  // Registers `path` under `key`, replacing an earlier one; an empty path unregisters it.
  static void Register(std::string_view key, std::string path);
  // The folder with a trailing separator, so that a file name can be appended; empty when
  // nothing is registered under `key`.
  static std::string Get(std::string_view key);
  static void ResetForTesting();
};
