#pragma once

#include <string_view>
#include <vector>

#include "Host/Messaging/Message.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/ModelRefs.h"

// Where the audio-effect window manager announces that its windows changed.
inline constexpr const char* kAudioFilterWindowStation = "Host.AudioFilterWindows";

// The two windows an audio plug-in may bring: its own setup and its channel map.
enum class AudioFilterWindowKind { Setup, ChannelMap };

// A window opened, closed or came to the front.
struct AudioFilterWindowsChangedMessage : MessageOf<AudioFilterWindowsChangedMessage> {
  static constexpr std::string_view kTypeName = "AudioFilterWindowsChangedMessage";
};

// The windows audio effects show of their own. The stand-in host runs no plug-in that could draw
// one, so a window is its record: which effect, which kind, and the stacking order. One per
// project; opening, raising and closing a window is view state, not an edit, and has no undo
// step. The manager keeps the effects of its open windows alive. UI thread only.
class AudioFilterWindowManager {
 public:
  struct Window {
    ComponentRef component;
    AudioFilterWindowKind kind = AudioFilterWindowKind::Setup;
  };

  explicit AudioFilterWindowManager(StationName station = kAudioFilterWindowStation);

  // Whether the effect brings windows of its own: an audio effect with a setup dialog that is
  // not offline.
  static bool HasWindows(const Component& component);

  // Opens the effect's window of `kind` in front of the others, or brings it to the front when
  // it is open. False, with nothing changed, for a null effect or one without windows.
  bool ShowWindow(const ComponentRef& component, AudioFilterWindowKind kind);
  // False when that window was not open.
  bool CloseWindow(const Component* component, AudioFilterWindowKind kind);
  void CloseAll();

  bool IsWindowShown(const Component* component, AudioFilterWindowKind kind) const;
  // The open windows, back to front.
  const std::vector<Window>& GetWindows() const { return mWindows; }
  // Null when no window is open.
  const Window* GetFrontWindow() const { return mWindows.empty() ? nullptr : &mWindows.back(); }

 private:
  std::vector<Window>::iterator Find(const Component* component, AudioFilterWindowKind kind);
  void Announce() const;

  StationName mStation;
  std::vector<Window> mWindows;
};
