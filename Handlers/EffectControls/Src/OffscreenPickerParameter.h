#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "Host/Messaging/Message.h"
#include "Host/Messaging/Station.h"
#include "Host/Rows/ColorPickerParameter.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Geometry.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ModalControlInterface.h"

class ModalCaptureView;
class PictureButton;

// The picker's frame for pick `pick` can be rendered now; posted to the row's own station, so it
// is dropped when the row (and its station) is gone.
struct SetupRenderingContextCompleteMsg : MessageOf<SetupRenderingContextCompleteMsg> {
  static constexpr std::string_view kTypeName = "SetupRenderingContextCompleteMsg";
  explicit SetupRenderingContextCompleteMsg(std::uint64_t p) : pick(p) {}
  std::uint64_t pick;
};

// The row of a colour parameter with an eyedropper beside its swatch. Clicking the eyedropper
// starts a pick: the row captures the mouse (no nested event loop), and every pointer move
// samples the colour under the pointer and sets it live; the next button release sets the
// colour there and commits the pick as one undoable "MZ.ComponentParam.SetValue". Ctrl held
// samples the mean of 5 x 5 pixels instead of one. Over the program monitor's picture the colour
// comes from the sequence's frame rendered at its own size for the edit time, not from the
// scaled picture on screen; elsewhere from the window's picture. Escape, a lost capture, hiding
// or destroying the row abandon the pick: the parameter is as it was and no step is left.
//
// The frame is rendered on the UI thread (the renderer reads the live model) once the start of
// the pick has returned to the loop: until then samples come from the window. UI thread only.
class OffscreenPickerParameter : public ColorPickerParameter, public ModalControlInterface {
 public:
  // The eyedropper button's command.
  static constexpr CommandID kEyedropperCommand = 18530;
  static constexpr int kEyedropperSize = 16;
  static constexpr int kAreaSampleSize = 5;
  // Area sampling while this modifier is held.
  static constexpr KeyModifiers kAreaModifier = kKeyModifierCtrl;

  enum class Mode { kIdle, kWaitingForFrame, kSampling };

  explicit OffscreenPickerParameter(const ParameterControlInfo& info);
  ~OffscreenPickerParameter() override;

  // --- EffectItem / ParameterControl ---
  void ListenToMessage(const Message& message) override;
  void Destroy() override;
  void Hide() override;
  void PositionSelf(int top, int depth, int width) override;
  void SynchToCurrentTime() override;

  // --- Commander ---
  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  bool ObeyCommand(CommandID command) override;

  // --- ModalControlInterface ---
  void ModalPointerMoved(Point windowPoint, KeyModifiers modifiers) override;
  void ModalButtonDown(Point windowPoint, KeyModifiers modifiers) override;
  void ModalButtonUp(Point windowPoint, KeyModifiers modifiers) override;
  bool ModalKeyDown(const KeyEvent& event) override;
  void ModalCaptureLost() override;

  bool IsPicking() const { return mMode != Mode::kIdle; }
  Mode GetMode() const { return mMode; }
  PictureButton* GetEyedropper() const { return mEyedropper.get(); }
  const StationName& GetPickerStation() const { return mPickerStation; }

  // The frame pixel under `point` for a picture shown at `imageRect` (same coordinates) of a
  // frame of `frameSize`: x' = (frame width - 1) x (x - left) / (image width - 1), the same for
  // y; a picture one pixel wide or high maps to the frame's middle. Clamped into the frame.
  static Point MapToFrame(Point point, const Rect& imageRect, Size frameSize);

 protected:
  void CreateControlsSelf() override;
  void DestroyControlsSelf() override;
  void ShowControls(bool show) override;
  void UpdateControlsEnabled(bool enabled) override;

 private:
  void StartPick();
  void RenderFrame(std::uint64_t pick);
  // The colour under a window point, or nullopt off every picture.
  std::optional<Color> Sample(Point windowPoint, KeyModifiers modifiers) const;
  void SampleAt(Point windowPoint, KeyModifiers modifiers);
  // Commits (or rolls back) the pick and leaves picking.
  void EndPick(bool commit);

  StationName mPickerStation;  // registered unique at construction, disposed at destruction
  std::shared_ptr<PictureButton> mEyedropper;
  std::shared_ptr<ModalCaptureView> mCapture;
  Mode mMode = Mode::kIdle;
  std::uint64_t mPick = 0;  // counts picks, so a late frame request of an earlier one is ignored
  Image mFrame;             // the sequence's frame at its own size; empty until rendered
  TickTime mFrameTime = 0;
};
