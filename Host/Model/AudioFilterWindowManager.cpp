/*
 * Keeps the open audio-effect windows in one vector ordered back to front, so the last entry is
 * the front window. Showing, closing and closing all edit that vector, and each broadcasts one
 * change message on the manager's station only when the order or the set of windows actually
 * changed.
 */
#include "Host/Model/AudioFilterWindowManager.h"

#include <algorithm>
#include <utility>

#include "Host/Model/Component.h"

AudioFilterWindowManager::AudioFilterWindowManager(StationName station)
    : mStation(std::move(station)) {}

bool AudioFilterWindowManager::HasWindows(const Component& component) {
  return component.GetMediaType() == MediaType::Audio && component.HasSetupDialog() &&
         !component.IsOffline();
}

bool AudioFilterWindowManager::ShowWindow(const ComponentRef& component,
                                          AudioFilterWindowKind kind) {
  // The null check comes first because HasWindows dereferences the effect.
  if (!component || !HasWindows(*component)) {
    return false;
  }
  const auto open = Find(component.get(), kind);
  if (open != mWindows.end()) {
    if (open + 1 == mWindows.end()) {
      return true;  // already in front: nothing to announce
    }
    // Raising moves the window to the back of the vector; with [A, B, C], showing A gives [B, C,
    // A].
    std::rotate(open, open + 1, mWindows.end());
  } else {
    mWindows.push_back(Window{component, kind});
  }
  Announce();
  return true;
}

bool AudioFilterWindowManager::CloseWindow(const Component* component, AudioFilterWindowKind kind) {
  const auto open = Find(component, kind);
  if (open == mWindows.end()) {
    return false;
  }
  // Erasing keeps the other windows in their order.
  mWindows.erase(open);
  Announce();
  return true;
}

void AudioFilterWindowManager::CloseAll() {
  // Clearing an empty list announces nothing.
  if (!mWindows.empty()) {
    mWindows.clear();
    Announce();
  }
}

bool AudioFilterWindowManager::IsWindowShown(const Component* component,
                                             AudioFilterWindowKind kind) const {
  return std::any_of(mWindows.begin(), mWindows.end(), [component, kind](const Window& window) {
    return window.component.get() == component && window.kind == kind;
  });
}

std::vector<AudioFilterWindowManager::Window>::iterator AudioFilterWindowManager::Find(
    const Component* component, AudioFilterWindowKind kind) {
  return std::find_if(mWindows.begin(), mWindows.end(), [component, kind](const Window& window) {
    return window.component.get() == component && window.kind == kind;
  });
}

void AudioFilterWindowManager::Announce() const {
  BroadcastMessage(mStation, AudioFilterWindowsChangedMessage());
}
