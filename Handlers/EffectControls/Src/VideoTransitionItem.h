#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Handlers/EffectControls/Src/TransitionItem.h"
#include "Host/Model/TransitionPercentActor.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Commander.h"

class CheckBoxControl;
class ColorPickerControl;
class FloatSliderControl;
class HotFloatControl;
class HotTimecodeControl;
class MultiPictureButton;
class Static;
class TextButton;
class TextPopup;
class TransitionVideoFrameView;
class VideoTransitionSampleView;

// The row of a targeted video transition: its settings in the list column (duration, alignment,
// play, direction arrows, start and end in percent, border, reverse, show actual sources,
// anti-aliasing, custom setup), the start, end and result sample views and the preview, and the
// A/B picture of TransitionItem in the keyframe area.
//
// Every change goes through the host's undoable transition actions: one step per user edit; a
// slider drag holds one pending percent actor from its first move to its release. A read-only
// row disables its editing controls and its commands change nothing. UI thread only.
class VideoTransitionItem : public TransitionItem, public Commander {
 public:
  static constexpr CommandID kPlayCommand = 18458;
  static constexpr CommandID kFirstDirectionCommand = 18450;  // West to East
  static constexpr CommandID kLastDirectionCommand = 18457;   // East to West
  static constexpr CommandID kFirstAntiAliasCommand = 18461;  // Off; + quality - 1
  static constexpr CommandID kLastAntiAliasCommand = 18464;
  static constexpr CommandID kCustomSetupCommand = 18301;

  // Control ids.
  static constexpr std::int32_t kShowActualSourcesId = 140;
  static constexpr std::int32_t kReverseId = 142;
  static constexpr std::int32_t kStartValueId = 150;
  static constexpr std::int32_t kEndValueId = 151;
  static constexpr std::int32_t kBorderWidthId = 152;
  static constexpr std::int32_t kStartSliderId = 160;
  static constexpr std::int32_t kEndSliderId = 161;

  static constexpr const char* kShowActualSourcesProperty = "ECW.PJShowActualSourcesState";

  VideoTransitionItem(ViewBase* parentView, TrackItemRef transition, StationName station,
                      TransitionRowContext context);
  ~VideoTransitionItem() override;

  // --- EffectItem ---
  void FinishCreateSelf() override;
  // Stops the preview, rolls back a pending percent drag, then destroys the controls.
  void Destroy() override;
  void ListenToMessage(const Message& message) override;
  void PositionSelf(int top, int depth, int width) override;
  int OwnHeight() const override;
  void PaintSelf(DC& dc, const Rect& rowRect) override;

  // --- Commander ---
  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  bool ObeyCommand(CommandID command) override;

  // --- Inspection (tests, dumps) ---
  bool IsShowingActualSources() const { return mShowActualSources; }
  bool HasPendingPercentEdit() const { return mPendingStart || mPendingEnd; }
  bool IsPreviewPlaying() const;
  MultiPictureButton* GetDirectionButton(CommandID command) const;
  FloatSliderControl* GetStartSlider() const { return mStartSlider.get(); }
  FloatSliderControl* GetEndSlider() const { return mEndSlider.get(); }
  HotFloatControl* GetStartValue() const { return mStartValue.get(); }
  HotFloatControl* GetEndValue() const { return mEndValue.get(); }
  HotTimecodeControl* GetDurationControl() const { return mDuration.get(); }
  TextPopup* GetAntiAliasPopup() const { return mAntiAlias.get(); }
  CheckBoxControl* GetReverseBox() const { return mReverse.get(); }
  CheckBoxControl* GetShowActualSourcesBox() const { return mShowActualSourcesBox.get(); }
  VideoTransitionSampleView* GetSampleView(int index) const;  // 0 start, 1 end, 2 result

 protected:
  void OnTransitionChanged() override;

 private:
  enum class Side { kStart, kEnd };

  void CreateControls();
  void ListenToControls();
  void EnableControls();
  void PositionControls(int top);

  void ChooseDirection(CommandID command);
  void UpdateDirectionButtons();
  // A start or end value from a slider or a value field (0 to 100); `final` ends the edit.
  void OnPercentChanged(Side side, float value, bool final);
  void SetPercentControls(Side side, float value);
  void SetAntiAliasQuality(int quality);
  void SetShowActualSources(bool show);
  void RunCustomSetup();
  void TogglePreview();
  void StopPreview();
  void UpdateValueControls();

  bool mShowActualSources = false;
  std::unique_ptr<TransitionPercentActor> mPendingStart;
  std::unique_ptr<TransitionPercentActor> mPendingEnd;
  // The other value when a drag began: it goes back there when the dragged one recedes.
  float mOtherAtDragStart = 0.0f;

  std::shared_ptr<MultiPictureButton> mPlay;
  std::array<std::shared_ptr<MultiPictureButton>, 8> mDirections;
  std::shared_ptr<Static> mTitle;
  std::shared_ptr<Static> mDurationLabel;
  std::shared_ptr<HotTimecodeControl> mDuration;
  std::shared_ptr<TransitionVideoFrameView> mPreview;
  std::array<std::shared_ptr<VideoTransitionSampleView>, 3> mSamples;
  std::shared_ptr<FloatSliderControl> mStartSlider;
  std::shared_ptr<HotFloatControl> mStartValue;
  std::shared_ptr<Static> mStartEndLabel;
  std::shared_ptr<Static> mStartLabel;
  std::shared_ptr<FloatSliderControl> mEndSlider;
  std::shared_ptr<HotFloatControl> mEndValue;
  std::shared_ptr<Static> mEndLabel;
  std::shared_ptr<CheckBoxControl> mShowActualSourcesBox;
  std::shared_ptr<Static> mBorderWidthLabel;
  std::shared_ptr<HotFloatControl> mBorderWidth;
  std::shared_ptr<Static> mBorderColorLabel;
  std::shared_ptr<ColorPickerControl> mBorderColor;
  std::shared_ptr<CheckBoxControl> mReverse;
  std::shared_ptr<TextButton> mCustom;
  std::shared_ptr<Static> mAlignmentLabel;
  std::shared_ptr<TextPopup> mAlignment;
  std::shared_ptr<Static> mAntiAliasLabel;
  std::shared_ptr<TextPopup> mAntiAlias;
};
