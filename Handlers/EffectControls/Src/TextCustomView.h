#pragma once

#include <memory>

#include "Handlers/EffectControls/Src/GraphicsCustomView.h"

class TextControlView;

// The editing area of a text layer: the host's TextControlView, made as a child when the view is
// finished, placed 20 pixels right of the view's left edge across the rest of its width, hidden
// with the view and destroyed before it.
class TextCustomView final : public GraphicsCustomView {
 public:
  static constexpr int kControlIndent = 20;

  TextCustomView();
  ~TextCustomView() override;

  int GetHeight() const override;
  void SetComponent(const SequenceRef& sequence, const ComponentRef& layer,
                    const ComponentParamRef& param, bool readOnly) override;
  void SetClipTime(TickTime clipTime) override;

  void FinishCreateSelf() override;
  void DestroySelf() override;
  void SetBoundsSelf(const Rect& bounds) override;
  TextControlView* GetTextControl() const { return mControl.get(); }

 private:
  std::shared_ptr<TextControlView> mControl;
  bool mReadOnly = false;
  TickTime mClipTime = 0;
};
