/*
 * Keeps named folders in one map built on first use; Register stores each path with a trailing
 * '/', and Get returns a copy or an empty string.
 */
#include "Host/Messaging/HostDirectories.h"

#include <map>

namespace {

std::map<std::string, std::string, std::less<>>& Registry() {
  static std::map<std::string, std::string, std::less<>> registry;
  return registry;
}

}  // namespace

void HostDirectories::Register(std::string_view key, std::string path) {
  if (path.empty()) {
    Registry().erase(std::string(key));
    return;
  }
  // So "/a/b" and "/a/b/" are stored as the same value.
  if (path.back() != '/') {
    path.push_back('/');
  }
  Registry().insert_or_assign(std::string(key), std::move(path));
}

std::string HostDirectories::Get(std::string_view key) {
  const auto found = Registry().find(key);
  return found == Registry().end() ? std::string() : found->second;
}

void HostDirectories::ResetForTesting() {
  Registry().clear();
}
