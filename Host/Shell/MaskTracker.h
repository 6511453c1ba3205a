#pragma once

#include "Host/Messaging/Station.h"
#include "Host/Model/MaskPath.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Model/Sequence.h"
#include "Host/Time/TickTime.h"

class TrackItem;

// What a tracking step needs: the clip, the mask path where it is now, and where to answer.
struct MaskTrackingRequest {
  StationName replyStation;  // gets TrackingProgressMessage and TrackingCompleteMessage
  TrackItemRef clip;
  MaskPath path;              // at fromClipTime
  TickTime fromClipTime = 0;  // frame aligned
  bool forward = true;
  // A single step is complete after its frame; a continuous run only at the clip's edge.
  bool continuous = false;
};

// The host's mask tracker: follows the picture inside a mask from one frame of a clip to the
// next by block matching the clip's generated pictures (coarse at a quarter of the frame size,
// then refined at full size), so the path moves with what it encloses. It follows position; the
// rotation and scale methods track position as well. Deterministic: the same clip and path give
// the same result. UI thread only.
class MaskTracker {
 public:
  // How far the picture may move between two frames and still be followed, in frame pixels.
  static constexpr int kSearchRadius = 48;

  // Where `path` (drawn over the clip at `fromClipTime`) lies at `toClipTime`, for pictures of
  // `frame` size. The path unchanged when it is not trackable or lies outside the frame.
  static MaskPath Track(const TrackItem& clip, const Sequence::FrameSize& frame,
                        const MaskPath& path, TickTime fromClipTime, TickTime toClipTime);

  // Tracks the next frame in the request's direction and answers through the UI thread's queue,
  // never from inside this call: a TrackingProgressMessage with the frame's sample, then
  // TrackingCompleteMessage when the step was single or the clip's edge is reached; after them,
  // as an idle task of the same round, the sequence's edit line moves to that frame (the player
  // follows the tracker, and a run asks for its next frame from there). A step whose frame lies
  // outside the clip answers TrackingCompleteMessage alone.
  static void RequestStep(const MaskTrackingRequest& request);
};
