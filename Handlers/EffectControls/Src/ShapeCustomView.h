#pragma once

#include <memory>

#include "Handlers/EffectControls/Src/GraphicsCustomView.h"

class ShapeControlView;

// The editing area of a shape layer: the host's ShapeControlView across the whole view, made
// when the view is finished and destroyed before it.
class ShapeCustomView final : public GraphicsCustomView {
 public:
  ShapeCustomView();
  ~ShapeCustomView() override;

  int GetHeight() const override;
  void SetComponent(const SequenceRef& sequence, const ComponentRef& layer,
                    const ComponentParamRef& param, bool readOnly) override;
  void SetClipTime(TickTime clipTime) override;

  void FinishCreateSelf() override;
  void DestroySelf() override;
  void SetBoundsSelf(const Rect& bounds) override;
  ShapeControlView* GetShapeControl() const { return mControl.get(); }

 private:
  std::shared_ptr<ShapeControlView> mControl;
  bool mReadOnly = false;
  TickTime mClipTime = 0;
};
