#pragma once

#include "Host/Messaging/Listener.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Model/ParamValue.h"
#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/SubView.h"

class Image;

// A 160 x 120 picture of a video transition: the start view shows it at its start percent, the
// end view at its end percent, and the result view animates it from 0 to 1 in steps of 0.1 at
// each repeat while playing. The inputs are the built-in sample pictures A and B, or, with show
// actual sources, the last frame of clip A and the first frame of clip B.
//
// Where the transition has a movable start (end) position, the start (end) view lets it be
// dragged: a cross follows the pointer, clamped to the view, and the release sets the position
// as one undoable step. UI thread only; listens to the repeat station only while playing.
class VideoTransitionSampleView : public SubView, public Listener {
 public:
  enum class Role { kStart, kEnd, kResult };

  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;
  static constexpr float kAnimationStep = 0.1f;

  VideoTransitionSampleView(TrackItemRef transition, Role role);
  ~VideoTransitionSampleView() override;

  Role GetRole() const { return mRole; }
  void SetShowActualSources(bool show);
  bool IsShowingActualSources() const { return mShowActualSources; }
  // Starts or stops the animation (and listening to the repeat station).
  void SetPlaying(bool playing);
  bool IsPlaying() const { return mPlaying; }
  // A read-only transition's positions cannot be dragged.
  void SetEditable(bool editable) { mEditable = editable; }

  float GetProgress() const { return mProgress; }
  // One animation step: progress + 0.1 in float arithmetic; past 1.0 it starts again at 0.
  void Step();
  // The percent the view paints the transition at.
  double GetPaintedPercent() const;
  bool IsDragging() const { return mDragging; }
  // Fractions of the view's width and height.
  ParamPoint GetDragPosition() const { return mPosition; }

  // The picture as painted (without the drag cross).
  Image RenderPicture() const;

  void ListenToMessage(const Message& message) override;
  void PaintSelf(DC& dc) override;
  void LeftButtonDownSelf(Point point, KeyModifiers modifiers) override;
  void MouseMoveSelf(Point point, KeyModifiers modifiers) override;
  void LeftButtonUpSelf(Point point, KeyModifiers modifiers) override;
  void MouseCaptureLostSelf() override;
  void DestroySelf() override;

 private:
  bool CanDragPosition() const;
  void MovePositionTo(Point point);

  TrackItemRef mTransition;
  Role mRole;
  bool mShowActualSources = false;
  bool mPlaying = false;
  bool mEditable = true;
  float mProgress = 0.0f;
  bool mDragging = false;
  ParamPoint mPosition{0.5, 0.5};
};
