/*
 * Lays out, draws and forwards mouse input for an effect's custom interface in the effect list.
 * ComputeArea turns the indent, group level, widths and natural size into the area. ComputeAreaAt
 * gathers those inputs from the row and shifts the result to the row's top, for use by Height and
 * PositionSelf. Draw sets the interface's time, paints it into a reused offscreen image over an
 * opaque fill, and copies the image to the view. Every mouse call goes through PrepareForMouse,
 * and Destroy, hiding, collapsing and lost capture all cancel any tracking in progress.
 */
#include "Handlers/EffectControls/Src/CustomParameter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Handlers/EffectControls/Src/CustomView.h"
#include "Host/Messaging/Station.h"
#include "Host/Rows/CustomUIComponentParam.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

constexpr const char* kListBackgroundColor = "colors.effectscontrols.listview.background";

// Example: an extent of 100000 becomes 8192, and a negative one becomes 0.
int ClampExtent(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, CustomParameter::kMaxAreaExtent));
}

}  // namespace

Rect CustomParameter::ComputeArea(const AreaInput& input) {
  std::int64_t x = input.parameterIndent;
  // This uses integer division: an indent of 30 at level 2 adds (30 / 2) * 2 = 30, making x 60.
  // Level 0 is skipped, so there is never a division by zero.
  if (input.groupLevel >= 1) {
    x += (x / input.groupLevel) * 2;
  }
  const std::int64_t left = x + 3;
  const std::int64_t naturalWidth = std::max(input.naturalSize.width, 0);
  const std::int64_t naturalHeight = std::max(input.naturalSize.height, 0);
  std::int64_t width = 0;
  std::int64_t height = naturalHeight;
  if (input.scaleToWidth) {
    std::int64_t available = std::max<std::int64_t>(input.listWidth - left, 1);
    if (available >= 5) {
      available -= 4;
    }
    // Example: with a list width of 403 and a left of 3, available is 400 - 4 = 396, and a natural
    // size of 198 x 100 gives a height of 396 * 100 / 198 = 200. A narrower space, or a zero
    // natural width, keeps the natural height.
    if (available >= naturalWidth && naturalWidth > 0) {
      height = available * naturalHeight / naturalWidth;
    }
    width = available;
  } else {
    const std::int64_t room = std::max<std::int64_t>(input.rowWidth - left, 0);
    width = std::min(naturalWidth, room);
    if (width > 4) {
      width -= 4;
    }
  }
  return Rect::FromSize(ClampExtent(left), kAreaTopOffset, ClampExtent(width), ClampExtent(height));
}

CustomUIKeyModifiers CustomParameter::MakeKeyModifiers(KeyModifiers modifiers) {
  // Ctrl sets both `command` and `control`.
  return {.command = IsCtrlDown(modifiers),
          .shift = IsShiftDown(modifiers),
          .control = IsCtrlDown(modifiers),
          .alt = IsAltDown(modifiers)};
}

CustomParameter::CustomParameter(const ParameterControlInfo& info)
    : ParameterControl(info),
      mCustomUI(
          std::make_unique<CustomUIComponentParam>(GetSequence(), GetComponent(), GetParam())),
      mExpandedProperty(GetComponent(), kExpandedPropertyKey),
      mScaleToWidth(mCustomUI->ScalesToWidth()) {
  // This goes through the base setter, so the stored state is only read here and is not written
  // back.
  EffectItem::SetIsExpanded(mExpandedProperty.Read());
}

CustomParameter::~CustomParameter() = default;

void CustomParameter::ListenToMessage(const Message& message) {
  if (message.Is<InvalidateParameterDirectManipulatorMessage>()) {
    InvalidateArea();
    return;
  }
  ParameterControl::ListenToMessage(message);
}

void CustomParameter::FinishCreateSelf() {
  if (IsCreated()) {
    return;
  }
  AddListener(mCustomUI->GetStationID(), *this);
  ParameterControl::FinishCreateSelf();
}

void CustomParameter::Destroy() {
  if (IsDestroyed()) {
    return;
  }
  // Any drag in the interface is ended before the base tears the row down.
  RemoveListener(mCustomUI->GetStationID(), *this);
  mCustomUI->CancelTracking();
  ParameterControl::Destroy();
}

void CustomParameter::CreateControlsSelf() {
  mView = AdoptControl(std::make_shared<CustomView>(*this));
}

void CustomParameter::DestroyControlsSelf() {
  DestroyControl(mView);
  mOffscreen.reset();
}

void CustomParameter::ShowControls(bool show) {
  ParameterControl::ShowControls(show);
  if (mView) {
    // Tracking is cancelled whenever the area is hidden or collapsed, so no drag continues in a
    // view that cannot be seen.
    if (!(show && IsExpanded())) {
      mCustomUI->CancelTracking();
    }
    mView->SetVisible(show && IsExpanded());
  }
}

Rect CustomParameter::ComputeAreaAt(int top, int rowWidth) const {
  AreaInput input;
  input.parameterIndent = GetParameterIndentInPixels();
  input.groupLevel = GetGroupLevel();
  const ViewBase* list = GetParentView();
  input.listWidth = list != nullptr ? list->GetBounds().Width() : rowWidth;
  input.rowWidth = rowWidth;
  int width = 0;
  int height = 0;
  mCustomUI->GetUIDimensions(width, height);
  input.naturalSize = {width, height};
  input.scaleToWidth = mScaleToWidth;
  Rect area = ComputeArea(input);
  area.top += top;
  area.bottom += top;
  return area;
}

int CustomParameter::Height() const {
  if (!IsExpanded()) {
    return kCollapsedHeight;
  }
  // The area is measured at top 0, because only its height counts here; for example, a 200-high
  // area makes the row 226 high.
  return ComputeAreaAt(0, GetWidth()).Height() + kExpandedExtraHeight;
}

void CustomParameter::PositionSelf(int top, int depth, int width) {
  ParameterControl::PositionSelf(top, depth, width);
  mArea = ComputeAreaAt(top, width);
  if (mView) {
    PlaceView(*mView, mArea);
  }
}

void CustomParameter::PositionSelfUsingHostSize(int top, int depth) {
  const ViewBase* list = GetParentView();
  PositionSelf(top, depth, list != nullptr ? list->GetBounds().Width() : GetWidth());
}

Rect CustomParameter::GetCustomViewRect() const {
  return IsExpanded() ? mArea : Rect{};
}

void CustomParameter::SetIsExpanded(bool expanded) {
  ParameterControl::SetIsExpanded(expanded);
  mExpandedProperty.Store(expanded);
}

void CustomParameter::SynchToCurrentTime() {
  mCustomUI->SetTime(GetClipEditTime());
  InvalidateArea();
}

void CustomParameter::SetTimeVarying(bool timeVarying) {
  ParameterControl::SetTimeVarying(timeVarying);
  InvalidateArea();
}

void CustomParameter::OnParamChanged(const ComponentParamRef& param) {
  ParameterControl::OnParamChanged(param);
  InvalidateArea();
}

void CustomParameter::SetBackgroundColorProvider(std::function<Color()> provider) {
  mBackground = std::move(provider);
  InvalidateArea();
}

void CustomParameter::InvalidateArea() {
  if (mView) {
    mView->Invalidate();
  }
}

void CustomParameter::Draw(DC& dc) {
  if (!mView) {
    return;
  }
  mCustomUI->SetTime(GetClipEditTime());
  const Rect rect = mView->GetLocalBounds();
  const double scale = dc.GetScaleFactor();
  // The image is rebuilt only when it is missing, resized or rescaled, and mOffscreenBuilds counts
  // each rebuild.
  if (!mOffscreen || mOffscreenSize != rect.GetSize() || mOffscreenScale != scale) {
    mOffscreen = std::make_unique<Image>(rect.GetSize(), scale);
    mOffscreenSize = rect.GetSize();
    mOffscreenScale = scale;
    ++mOffscreenBuilds;
  }
  if (mOffscreen->IsEmpty()) {
    return;
  }
  // The list's colours are the panel's resource; a list without them falls back to the panel's.
  Color background = mBackground ? mBackground()
                     : ColorManager::HasColor(kListBackgroundColor)
                         ? ColorManager::GetColor(kListBackgroundColor)
                         : ColorManager::GetColor(kColor_PanelBackground);
  // Alpha is forced to opaque, so the interface is always painted over a solid fill.
  background.a = 255;
  mOffscreen->Clear(background);
  {
    // The offscreen DC lives only inside this block, and the display is reset to null before the
    // block ends, so the interface is left holding no pointer to a DC that has been destroyed.
    DC offscreen(*mOffscreen);
    mCustomUI->SetDisplay(&offscreen, rect);
    mCustomUI->DrawCustomUI();
    mCustomUI->SetDisplay(nullptr, rect);
  }
  dc.DrawImage(*mOffscreen, rect.TopLeft());
}

bool CustomParameter::PrepareForMouse(bool passesReadOnly) {
  // `passesReadOnly` lets a read-only row still take the event; only the double click passes true.
  if (!mView || (IsReadOnly() && !passesReadOnly)) {
    return false;
  }
  mCustomUI->SetTime(GetClipEditTime());
  mCustomUI->SetDisplay(nullptr, mView->GetLocalBounds());
  return true;
}

void CustomParameter::LeftButtonDown(Point point, KeyModifiers modifiers) {
  if (PrepareForMouse(false)) {
    mCustomUI->LeftButtonDown(point, MakeKeyModifiers(modifiers));
  }
}

void CustomParameter::LeftButtonUp(Point point, KeyModifiers modifiers) {
  if (PrepareForMouse(false)) {
    mCustomUI->LeftButtonUp(point, MakeKeyModifiers(modifiers));
  }
}

void CustomParameter::LeftButtonDoubleClick(Point point, KeyModifiers modifiers) {
  if (PrepareForMouse(true)) {
    mCustomUI->LeftButtonDoubleClick(point, MakeKeyModifiers(modifiers));
  }
}

void CustomParameter::RightButtonDown(Point point, KeyModifiers modifiers) {
  if (PrepareForMouse(false)) {
    mCustomUI->RightButtonDown(point, MakeKeyModifiers(modifiers));
  }
}

void CustomParameter::RightButtonUp(Point point, KeyModifiers modifiers) {
  if (PrepareForMouse(false)) {
    mCustomUI->RightButtonUp(point, MakeKeyModifiers(modifiers));
  }
}

void CustomParameter::MouseMove(Point point, KeyModifiers modifiers) {
  if (PrepareForMouse(false)) {
    mCustomUI->MouseMove(point, MakeKeyModifiers(modifiers));
  }
}

bool CustomParameter::SetCursor(Point point, KeyModifiers modifiers) {
  // This is false both when the event is dropped and when the interface does not set a cursor.
  return PrepareForMouse(false) && mCustomUI->SetCursor(point, MakeKeyModifiers(modifiers));
}

void CustomParameter::MouseCaptureLost() {
  // Lost capture brings no button-up, so the interface's drag is ended here.
  mCustomUI->CancelTracking();
}
