#pragma once

class MonitorWindow;
class ViewHost;

// The process-wide list of the monitor windows that show the program's picture, so that a panel
// can find the monitor beside it without knowing the host's monitor class. A monitor registers
// for its whole life (ScopedMonitorRegistration). UI thread only.
class MonitorRegistry {
 public:
  // Registering twice, or unregistering an absent monitor, is a no-op.
  static void Register(MonitorWindow& monitor);
  static void Unregister(MonitorWindow& monitor);
  // The first registered monitor whose view is shown in `host`'s window; null when none.
  static MonitorWindow* FindMonitorWindow(const ViewHost& host);
};

// Registers `monitor` for the lifetime of this object. `monitor` must outlive it.
class ScopedMonitorRegistration {
 public:
  explicit ScopedMonitorRegistration(MonitorWindow& monitor) : mMonitor(monitor) {
    MonitorRegistry::Register(mMonitor);
  }
  ~ScopedMonitorRegistration() { MonitorRegistry::Unregister(mMonitor); }
  ScopedMonitorRegistration(const ScopedMonitorRegistration&) = delete;
  ScopedMonitorRegistration& operator=(const ScopedMonitorRegistration&) = delete;

 private:
  MonitorWindow& mMonitor;
};
