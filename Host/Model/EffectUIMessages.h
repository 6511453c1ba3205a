#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Host/Messaging/Message.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Time/TickTime.h"

// Messages about how effects are presented, as opposed to what they hold: an effect that hides,
// disables or renames its own parameters, a request to bring an effect into view, the player's
// tracking state and text rows that changed size. Payload references keep their objects alive,
// so a message may be posted to the UI thread and read later.

// Effects announce presentation changes of their parameters here.
inline constexpr const char* kVideoFilterNotifierStation = "ML.VideoFilterNotifierStation";
// Text rows announce that their height changed here.
inline constexpr const char* kTextControlResizeStation = "HSL.textcontrol.resize";
// Requests to show an effect in the effect list go out here.
inline constexpr const char* kComponentUpdateStation = "Host.ComponentUpdate";

// One change to how a parameter of an effect is shown. Unset fields stay as they are.
struct ParameterUIUpdate {
  std::size_t paramIndex = 0;  // position of the parameter in its component
  std::optional<bool> visible = std::nullopt;
  std::optional<bool> enabled = std::nullopt;
  std::optional<std::string> displayName = std::nullopt;
  friend bool operator==(const ParameterUIUpdate&, const ParameterUIUpdate&) = default;
};

// kVideoFilterNotifierStation: the effect changed the presentation of the listed parameters (the
// model already holds the new state).
struct VideoFilterUpdateUIMessage : MessageOf<VideoFilterUpdateUIMessage> {
  static constexpr std::string_view kTypeName = "VideoFilterUpdateUIMessage";
  VideoFilterUpdateUIMessage(ComponentRef f, std::vector<ParameterUIUpdate> u)
      : filter(std::move(f)), updates(std::move(u)) {}
  ComponentRef filter;
  std::vector<ParameterUIUpdate> updates;
};

// kVideoFilterNotifierStation: a clip's own (intrinsic) component changed the presentation of
// the listed parameters (the model already holds the new state); the rows showing it read them
// again.
struct VideoClipComponentUpdateUIMessage : MessageOf<VideoClipComponentUpdateUIMessage> {
  static constexpr std::string_view kTypeName = "VideoClipComponentUpdateUIMessage";
  VideoClipComponentUpdateUIMessage(ComponentRef c, std::vector<ParameterUIUpdate> u)
      : component(std::move(c)), updates(std::move(u)) {}
  ComponentRef component;
  std::vector<ParameterUIUpdate> updates;
};

// kComponentUpdateStation: show this effect in the effect list (open its section, select it and
// scroll it into view).
struct ScrollEffectControlsToComponentMessage : MessageOf<ScrollEffectControlsToComponentMessage> {
  static constexpr std::string_view kTypeName = "ScrollEffectControlsToComponentMessage";
  explicit ScrollEffectControlsToComponentMessage(ComponentRef c) : component(std::move(c)) {}
  ComponentRef component;
};

// The sequence's player station: the player started or stopped tracking (a mask follows the
// picture frame by frame; the selection must not move under it meanwhile).
struct PlayerTrackingStateChanged : MessageOf<PlayerTrackingStateChanged> {
  static constexpr std::string_view kTypeName = "PlayerTrackingStateChanged";
  PlayerTrackingStateChanged(SequenceRef s, bool t) : sequence(std::move(s)), tracking(t) {}
  SequenceRef sequence;
  bool tracking;
};

// kTextControlResizeStation: a text row grew or shrank; lists lay out again.
struct TextControlViewResize : MessageOf<TextControlViewResize> {
  static constexpr std::string_view kTypeName = "TextControlViewResize";
};

// A shot-comparison reference frame was chosen. The stand-in host has no colour matching, so no
// one sends it; lists accept it and do nothing.
struct ShotComparisonReferenceInfoMessage : MessageOf<ShotComparisonReferenceInfoMessage> {
  static constexpr std::string_view kTypeName = "ShotComparisonReferenceInfoMessage";
  ShotComparisonReferenceInfoMessage(SequenceRef s, std::int64_t i, TickTime t)
      : sequence(std::move(s)), id(i), time(t) {}
  SequenceRef sequence;
  std::int64_t id;
  TickTime time;
};
