#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "Host/Messaging/Message.h"
#include "Host/Model/ParamValue.h"
#include "Host/Time/TickTime.h"

// What the mask tracker reports to the station named in its request (the tracker group row's
// own station). Posted to the UI thread; payloads are plain values.

// One tracked frame: the mask path (MaskPath text) at a frame-aligned clip time.
struct TrackedMaskSample {
  TickTime clipTime = 0;
  ParamBlob path;
  friend bool operator==(const TrackedMaskSample&, const TrackedMaskSample&) = default;
};

// Frames in [firstClipTime, lastClipTime] were tracked; their samples, in tracking order.
struct TrackingProgressMessage : MessageOf<TrackingProgressMessage> {
  static constexpr std::string_view kTypeName = "TrackingProgressMessage";
  TrackingProgressMessage(TickTime first, TickTime last, std::vector<TrackedMaskSample> s)
      : firstClipTime(first), lastClipTime(last), samples(std::move(s)) {}
  TickTime firstClipTime;
  TickTime lastClipTime;
  std::vector<TrackedMaskSample> samples;
};

// The tracker has nothing more to do: the single step was made, or the clip's edge was reached.
struct TrackingCompleteMessage : MessageOf<TrackingCompleteMessage> {
  static constexpr std::string_view kTypeName = "TrackingCompleteMessage";
};
