/*
 * Runs a colour row's eyedropper pick as a small state machine kept in mMode. StartPick takes the
 * mouse through mCapture and enters kSampling. When a monitor and a sequence exist it enters
 * kWaitingForFrame instead and posts a message to the row's own station; ListenToMessage routes
 * that message to RenderFrame, which renders the frame and returns to kSampling. Pointer moves and
 * the button release call SampleAt, which writes the sampled colour as an edit value. EndPick
 * commits that edit or rolls it back and clears the frame, and mPick numbers the picks so a
 * message from an earlier pick is ignored.
 */
#include "Handlers/EffectControls/Src/OffscreenPickerParameter.h"

#include <algorithm>
#include <variant>

#include "Host/Model/Sequence.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Toolkit/ColorPickerControl.h"
#include "Host/Toolkit/CommandStatus.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/ModalCaptureView.h"
#include "Host/Toolkit/MonitorRegistry.h"
#include "Host/Toolkit/MonitorWindow.h"
#include "Host/Toolkit/PictureButton.h"
#include "Host/Toolkit/PixelSampler.h"
#include "Host/Toolkit/ViewBase.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

// Horizontal space between the swatch and the eyedropper button, used by PositionSelf.
constexpr int kEyedropperGap = 6;

// Maps one coordinate of the on-screen picture to a frame pixel, rounding down. For a picture 201
// wide starting at x 100 over a frame 1921 wide, x 200 gives offset 100, and 1920 x 100 / 200 =
// 960. A point left of the picture clamps to 0; a point past its right edge clamps to the last
// pixel.
int MapAxis(int value, int start, int length, int frameLength) {
  // A frame one pixel wide, or empty, has only index 0.
  if (frameLength <= 1) {
    return 0;
  }
  if (length <= 1) {
    return (frameLength - 1) / 2;
  }
  // The offset is 64-bit so the product below cannot overflow int for large frames and pictures.
  const std::int64_t offset = std::clamp(value - start, 0, length - 1);
  return static_cast<int>(static_cast<std::int64_t>(frameLength - 1) * offset / (length - 1));
}

}  // namespace

// Each row registers its own uniquely named station and listens on it, so the render message
// posted in StartPick reaches only this row.
OffscreenPickerParameter::OffscreenPickerParameter(const ParameterControlInfo& info)
    : ColorPickerParameter(info),
      mPickerStation(RegisterUniqueStation("OffscreenPickerParameter")) {
  AddListener(mPickerStation, *this);
}

OffscreenPickerParameter::~OffscreenPickerParameter() {
  DisposeStation(mPickerStation);
}

Point OffscreenPickerParameter::MapToFrame(Point point, const Rect& imageRect, Size frameSize) {
  return Point{MapAxis(point.x, imageRect.left, imageRect.Width(), frameSize.width),
               MapAxis(point.y, imageRect.top, imageRect.Height(), frameSize.height)};
}

void OffscreenPickerParameter::ListenToMessage(const Message& message) {
  // The render request comes back here after StartPick has returned to the loop. The pick number
  // it carries lets RenderFrame drop requests that are out of date.
  if (const auto* setup = message.As<SetupRenderingContextCompleteMsg>()) {
    RenderFrame(setup->pick);
    return;
  }
  ColorPickerParameter::ListenToMessage(message);
}

void OffscreenPickerParameter::Destroy() {
  // A running pick is rolled back before the station is disposed and the base row is destroyed.
  EndPick(false);
  DisposeStation(mPickerStation);
  ColorPickerParameter::Destroy();
}

// Hiding abandons a running pick as a rollback.
void OffscreenPickerParameter::Hide() {
  EndPick(false);
  ColorPickerParameter::Hide();
}

void OffscreenPickerParameter::PositionSelf(int top, int depth, int width) {
  ColorPickerParameter::PositionSelf(top, depth, width);
  // The eyedropper sits 1 below the row's top, right of the swatch, at controls left + 10 + swatch
  // width + 6.
  if (mEyedropper) {
    PlaceView(*mEyedropper, Rect::FromSize(GetControlsLeft() + 10 + kSwatchWidth + kEyedropperGap,
                                           top + 1, kEyedropperSize, kEyedropperSize));
  }
}

void OffscreenPickerParameter::SynchToCurrentTime() {
  // While picking the swatch shows the sample, which the model has too.
  if (!IsPicking()) {
    ColorPickerParameter::SynchToCurrentTime();
  }
}

bool OffscreenPickerParameter::FindCommandStatus(CommandID command, CommandStatus& status) {
  // The button stays checked for the whole pick, both while waiting and while sampling. It is
  // enabled only for an editable, enabled parameter.
  if (command == kEyedropperCommand) {
    status.enabled = !IsReadOnly() && IsParamEnabled();
    status.checked = IsPicking();
    return true;
  }
  return ColorPickerParameter::FindCommandStatus(command, status);
}

bool OffscreenPickerParameter::ObeyCommand(CommandID command) {
  if (command == kEyedropperCommand) {
    StartPick();
    return true;
  }
  return ColorPickerParameter::ObeyCommand(command);
}

void OffscreenPickerParameter::StartPick() {
  // A running pick, a read-only or disabled parameter, or a capture that cannot begin leaves
  // everything unchanged, with the mode still kIdle.
  if (IsPicking() || IsReadOnly() || !IsParamEnabled() || !mCapture || !mCapture->Begin()) {
    return;
  }
  // Each start bumps the count, so a render message posted for an earlier pick no longer matches.
  ++mPick;
  // A frame from an earlier pick is dropped; until the new frame is rendered, Sample reads the
  // window.
  mFrame = Image();
  mMode = Mode::kSampling;
  if (mEyedropper) {
    mEyedropper->SetSelected(true);
  }
  SetCurrentCursor(Cursor::kEyedropper);
  const ViewHost* host = mCapture->GetHost();
  // A frame is requested only when the capture's host window has a monitor and the row has a
  // sequence. Otherwise the pick samples the window throughout.
  if (host != nullptr && GetSequence() && MonitorRegistry::FindMonitorWindow(*host) != nullptr) {
    mMode = Mode::kWaitingForFrame;
    PostMessageToUIThread(mPickerStation,
                          std::make_shared<SetupRenderingContextCompleteMsg>(mPick));
  }
}

void OffscreenPickerParameter::RenderFrame(std::uint64_t pick) {
  if (pick != mPick || mMode != Mode::kWaitingForFrame || !GetSequence()) {
    return;  // a request of an abandoned pick
  }
  const Sequence& sequence = *GetSequence();
  const Sequence::FrameSize& frame = sequence.GetFrameSize();
  // The frame is rendered at the sequence's own frame size for the current edit time, and that
  // time is kept in mFrameTime.
  mFrameTime = GetEditTime();
  mFrame = FrameRenderer::Render(sequence, mFrameTime, Size{frame.width, frame.height});
  mMode = Mode::kSampling;
}

std::optional<Color> OffscreenPickerParameter::Sample(Point windowPoint,
                                                      KeyModifiers modifiers) const {
  const ViewHost* host = mCapture ? mCapture->GetHost() : nullptr;
  if (host == nullptr) {
    return std::nullopt;
  }
  // Samples a 5 x 5 area only while Ctrl is held, otherwise a single pixel.
  const int area = (modifiers & kAreaModifier) != 0 ? kAreaSampleSize : 1;
  // The rendered frame serves only points inside the monitor's image rectangle, converted to
  // window coordinates. Any other point, or a pick still waiting for its frame, reads the window's
  // pixels.
  if (!mFrame.IsEmpty()) {
    if (MonitorWindow* monitor = MonitorRegistry::FindMonitorWindow(*host)) {
      const Rect image = monitor->GetMonitorView().LocalToWindow(monitor->GetImageRect());
      if (image.Contains(windowPoint)) {
        return PixelSampler::SampleImage(
            mFrame, MapToFrame(windowPoint, image, mFrame.GetPixelSize()), area);
      }
    }
  }
  return PixelSampler::SampleWindow(*host, windowPoint, area);
}

void OffscreenPickerParameter::SampleAt(Point windowPoint, KeyModifiers modifiers) {
  SetCurrentCursor((modifiers & kAreaModifier) != 0 ? Cursor::kEyedropperArea
                                                    : Cursor::kEyedropper);
  const std::optional<Color> sample = Sample(windowPoint, modifiers);
  if (!sample) {
    return;
  }
  // The sample replaces the colour but keeps the parameter's current alpha.
  const ParamColor after = ToParamColor(*sample, GetParamColor().a);
  // While an edit is open, a sample equal to the current colour is skipped. With no edit open, the
  // value is set even when it is equal.
  if (ToColor(GetParamColor()) == ToColor(after) && IsEditOpen()) {
    return;
  }
  // The swatch is updated here only when the value was accepted, since SynchToCurrentTime is
  // skipped while picking.
  if (SetEditValue(after) && GetSwatch() != nullptr) {
    GetSwatch()->SetColor(ToColor(after));
  }
}

void OffscreenPickerParameter::ModalPointerMoved(Point windowPoint, KeyModifiers modifiers) {
  if (IsPicking()) {
    SampleAt(windowPoint, modifiers);
  }
}

void OffscreenPickerParameter::ModalButtonDown(Point /*windowPoint*/, KeyModifiers /*modifiers*/) {
  // The pick ends at the release, where the colour is taken.
}

void OffscreenPickerParameter::ModalButtonUp(Point windowPoint, KeyModifiers modifiers) {
  if (!IsPicking()) {
    return;
  }
  // EndPick checks IsDestroyed after committing, so the row may be torn down inside it; the owner
  // held here keeps its memory valid until return.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  SampleAt(windowPoint, modifiers);
  EndPick(true);
}

bool OffscreenPickerParameter::ModalKeyDown(const KeyEvent& event) {
  // Escape is consumed and rolls back; any other key returns false so it is passed on.
  if (event.key == KeyCode::kEscape) {
    EndPick(false);
    return true;
  }
  return false;
}

void OffscreenPickerParameter::ModalCaptureLost() {
  EndPick(false);
}

void OffscreenPickerParameter::EndPick(bool commit) {
  // Calls after the first do nothing, so each teardown path can call this.
  if (!IsPicking()) {
    return;
  }
  // Leaving picking first lets the SynchToCurrentTime call below reach the base row again.
  mMode = Mode::kIdle;
  mFrame = Image();
  if (mCapture) {
    mCapture->End();
  }
  if (mEyedropper) {
    mEyedropper->SetSelected(false);
  }
  SetCurrentCursor(Cursor::kOSArrow);
  if (commit) {
    // A commit keeps the sampled colour and lets go of the parameter's actor; a rollback restores
    // the value from before the pick.
    CommitEdit();
    ReleaseParamActor();
  } else {
    RollbackEdit();
  }
  // A pick ended by Destroy skips the resync and redraw of a row that is already torn down.
  if (!IsDestroyed()) {
    SynchToCurrentTime();
    RedrawKeyframeView();
  }
}

void OffscreenPickerParameter::CreateControlsSelf() {
  ColorPickerParameter::CreateControlsSelf();
  // The eyedropper has an off picture and an on picture, switched through SetSelected during a
  // pick.
  mEyedropper = AdoptControl(std::make_shared<PictureButton>(
      Rect::FromSize(0, 0, kEyedropperSize, kEyedropperSize), kEyedropperCommand,
      kUIFColorPickerOffDecal, kUIFColorPickerOnDecal, this));
  if (mEyedropper) {
    mEyedropper->SetToolTip(
        "$$$/Vantile/Handlers/EffectControls/EyedropperToolTip=Pick a colour from the picture "
        "(Ctrl: 5 x 5 average)");
  }
  // The capture view is given this row, whose Modal handlers receive the pointer and key events
  // while a pick holds the capture.
  mCapture = AdoptControl(std::make_shared<ModalCaptureView>(*this));
}

void OffscreenPickerParameter::DestroyControlsSelf() {
  // The pick ends before its capture and button are destroyed, because EndPick still calls into
  // both.
  EndPick(false);
  DestroyControl(mCapture);
  DestroyControl(mEyedropper);
  ColorPickerParameter::DestroyControlsSelf();
}

void OffscreenPickerParameter::ShowControls(bool show) {
  ColorPickerParameter::ShowControls(show);
  if (mEyedropper) {
    mEyedropper->SetVisible(show);
  }
  // Capturing needs a shown view; hiding it while a pick runs ends the pick as a lost capture.
  if (mCapture) {
    mCapture->SetVisible(show);
  }
}

// The eyedropper follows the row's enabled state, like the base controls.
void OffscreenPickerParameter::UpdateControlsEnabled(bool enabled) {
  ColorPickerParameter::UpdateControlsEnabled(enabled);
  if (mEyedropper) {
    mEyedropper->SetEnabled(enabled);
  }
}
