#pragma once

#include <memory>

#include "Handlers/EffectControls/Src/TransitionItem.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Commander.h"

class HotTimecodeControl;
class ImageList;
class Static;
class TextPopup;

// The row of a targeted audio transition: its title and fade picture (constant power or constant
// gain), duration and alignment in the list column, and the A/B picture of TransitionItem in the
// keyframe area. Edits go through the host's undoable transition and sequence actions; a
// read-only row shows its values and changes nothing. UI thread only.
class AudioTransitionItem : public TransitionItem, public Commander {
 public:
  static constexpr int kRowHeight = 84;
  static constexpr const char* kConstantPowerName = "Constant Power";

  AudioTransitionItem(ViewBase* parentView, TrackItemRef transition, StationName station,
                      TransitionRowContext context);
  ~AudioTransitionItem() override;

  void FinishCreateSelf() override;
  void Destroy() override;
  void ListenToMessage(const Message& message) override;
  void PositionSelf(int top, int depth, int width) override;
  int OwnHeight() const override { return kRowHeight; }
  void PaintSelf(DC& dc, const Rect& rowRect) override;

  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  bool ObeyCommand(CommandID command) override;

  // 0 constant power, 1 constant gain.
  int GetPictureIndex() const { return mPictureIndex; }
  const std::shared_ptr<HotTimecodeControl>& GetDurationControl() const { return mDuration; }
  const std::shared_ptr<TextPopup>& GetAlignmentPopup() const { return mAlignment; }

 protected:
  void OnTransitionChanged() override;

 private:
  void OnDurationTyped(TickTime duration);
  void UpdateAlignmentPopup();

  int mPictureIndex = 1;
  std::unique_ptr<ImageList> mPictures;
  TickTime mShownDuration = 0;
  std::shared_ptr<Static> mTitle;
  std::shared_ptr<Static> mAlignmentLabel;
  std::shared_ptr<Static> mDurationLabel;
  std::shared_ptr<TextPopup> mAlignment;
  std::shared_ptr<HotTimecodeControl> mDuration;
};
