#pragma once

#include "Host/Messaging/Listener.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/SubView.h"

class Image;

// The preview of a video transition: plays the transition over the real clips' frames with a
// clock of its own (the repeat station's period per repeat), looping over the transition's
// span. It never moves the sequence's edit line. Stops (and stops listening) when destroyed.
// UI thread only.
class TransitionVideoFrameView : public SubView, public Listener {
 public:
  explicit TransitionVideoFrameView(TrackItemRef transition);
  ~TransitionVideoFrameView() override;

  void Play();
  void Stop();
  bool IsPlaying() const { return mPlaying; }
  // Sequence time of the frame shown; the transition's start when stopped.
  TickTime GetPosition() const { return mPosition; }
  // Moves on by `elapsed` ticks, back to the start after the end.
  void Advance(TickTime elapsed);
  // The frame at the position, `size` large.
  Image RenderFrame(Size size) const;

  void ListenToMessage(const Message& message) override;
  void PaintSelf(DC& dc) override;
  void DestroySelf() override;

 private:
  TrackItemRef mTransition;
  bool mPlaying = false;
  TickTime mPosition = 0;
};
