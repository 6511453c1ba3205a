/*
 * Keeps a process-wide list of raw pointers to registered monitor windows in a function-local
 * static. Register adds a monitor once; Unregister removes it; FindMonitorWindow searches in
 * registration order for a monitor whose view is shown in a given host.
 */
#include "Host/Toolkit/MonitorRegistry.h"

#include <algorithm>
#include <vector>

#include "Host/Toolkit/MonitorWindow.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

// Not owned: each monitor unregisters before it goes.
std::vector<MonitorWindow*>& Monitors() {
  // A function-local static is built on first use, so registration during another file's static
  // initialisation still finds it.
  static std::vector<MonitorWindow*> monitors;
  return monitors;
}

}  // namespace

void MonitorRegistry::Register(MonitorWindow& monitor) {
  std::vector<MonitorWindow*>& monitors = Monitors();
  if (std::find(monitors.begin(), monitors.end(), &monitor) == monitors.end()) {
    monitors.push_back(&monitor);
  }
}

void MonitorRegistry::Unregister(MonitorWindow& monitor) {
  std::vector<MonitorWindow*>& monitors = Monitors();
  // The erase-remove idiom drops every copy of the pointer and does nothing when it is absent.
  monitors.erase(std::remove(monitors.begin(), monitors.end(), &monitor), monitors.end());
}

MonitorWindow* MonitorRegistry::FindMonitorWindow(const ViewHost& host) {
  for (MonitorWindow* monitor : Monitors()) {
    const ViewBase& view = monitor->GetMonitorView();
    // A hidden monitor is skipped even when it belongs to this host.
    if (view.IsShown() && view.GetHost() == &host) {
      return monitor;
    }
  }
  return nullptr;
}
