#pragma once

#include <cstdint>

#include "Host/Model/ModelRefs.h"
#include "Host/Model/ParamValue.h"
#include "Host/Model/Sequence.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Geometry.h"

class Image;
class Sequence;
class TrackItem;

// The host's one renderer: the sequence's picture at a time. Each video track's clip at that
// time is drawn, V1 first and each higher track over it: its generated picture (its label colour,
// its name and the clip frame shown, so a person sees which frame it is, and a dark disc that
// moves from frame to frame for the mask tracker to follow), then its effects in chain
// order as far as the host renders them (Brightness & Contrast, Gaussian Blur), then placed by
// Motion (position, scale, rotation, anchor point) and composited with Opacity and its blend mode.
// Bypassed effects are skipped. Transitions are not rendered: the clips under them show.
class FrameRenderer {
 public:
  // The sequence's frame scaled to fit `size` (centred, black around it).
  static Image Render(const Sequence& sequence, TickTime time, Size size);
  // Where the sequence's frame lies in an image of `size`.
  static Rect FrameRect(const Sequence& sequence, Size size);
  // One clip's generated picture (no effects) for the frame at sequence time `time`, drawn to
  // `size`: what a transition takes from that clip.
  static Image RenderClipFrame(const TrackItem& clip, TickTime time, Size size);
  // Where the moving disc of a clip's generated picture is centred at clip frame `frameNumber`,
  // in pixels of a picture of `frame`: it starts at (0.30 w, 0.80 h) and moves 0.004 w right and
  // 0.0015 h up each frame, starting over every kTargetPeriod frames. Its radius is 0.05 h.
  static constexpr std::int64_t kTargetPeriod = 100;
  static ParamPoint TrackingTargetCentre(const Sequence::FrameSize& frame,
                                         std::int64_t frameNumber);
  // The clip of the highest video track that has one at `time`; null when none.
  static TrackItemRef TopClipAt(const Sequence& sequence, TickTime time);
};
