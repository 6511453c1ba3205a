/*
 * Hosts the host's TextControlView as a child that is indented kControlIndent pixels from the
 * left. The layer, read-only flag and clip time may arrive before the control exists, so they are
 * stored and handed over when FinishCreateSelf makes it; after that, the setters forward to the
 * control directly.
 */
#include "Handlers/EffectControls/Src/TextCustomView.h"

#include <algorithm>

#include "Host/Rows/TextControlView.h"

TextCustomView::TextCustomView() = default;
TextCustomView::~TextCustomView() = default;

int TextCustomView::GetHeight() const {
  // The height is the text control's fixed height, whether or not the control exists yet.
  return TextControlView::GetTextControlHeight();
}

void TextCustomView::SetComponent(const SequenceRef& sequence, const ComponentRef& layer,
                                  const ComponentParamRef& param, bool readOnly) {
  GraphicsCustomView::SetComponent(sequence, layer, param, readOnly);
  mReadOnly = readOnly;
  if (mControl) {
    // Before FinishCreateSelf there is no control, and the stored flag reaches it there instead.
    mControl->SetComponent(layer, readOnly);
  }
}

void TextCustomView::SetClipTime(TickTime clipTime) {
  mClipTime = clipTime;
  if (mControl) {
    mControl->SetClipTime(clipTime);
  }
}

void TextCustomView::FinishCreateSelf() {
  mControl = std::make_shared<TextControlView>();
  AddChild(mControl);
  mControl->SetComponent(GetLayer(), mReadOnly);
  mControl->SetClipTime(mClipTime);
  SetBoundsSelf(GetBounds());
}

void TextCustomView::DestroySelf() {
  // Destroys the child first and drops the pointer, so that later setters skip it.
  if (mControl) {
    mControl->Destroy();
    mControl.reset();
  }
}

void TextCustomView::SetBoundsSelf(const Rect& /*bounds*/) {
  if (mControl) {
    const Rect local = GetLocalBounds();
    // With an indent of 20, a view 300 wide gives the control x 20 and width 280. A view narrower
    // than 20 gives width 0 rather than a negative width.
    mControl->SetBounds(Rect::FromSize(
        kControlIndent, 0, std::max(local.Width() - kControlIndent, 0), local.Height()));
  }
}
