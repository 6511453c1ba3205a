#pragma once

#include <memory>
#include <vector>

#include "Host/Model/ModelRefs.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/SubView.h"

class TextButton;

// The host's editing view of a graphics shape layer, shown inside the effect list: a preview of
// the shape in its fill colour and one button per outline (Graphics::kShapeNames); a button sets
// the layer's "Shape" as one undoable "MZ.ComponentParam.SetValue". Read-only layers show the
// shape and take no edit. UI thread only.
class ShapeControlView : public SubView {
 public:
  // Button i sets outline i.
  static constexpr CommandID kFirstShapeCommand = 17920;
  static constexpr int kPreviewHeight = 40;
  static constexpr int kButtonHeight = 18;
  static constexpr int kButtonWidth = 80;
  static constexpr int kGap = 6;

  ShapeControlView();
  ~ShapeControlView() override;

  static int GetHeight();
  void SetComponent(ComponentRef layer, bool readOnly);
  void SetClipTime(TickTime clipTime);
  // The outline index at the clip time; -1 when the layer is no shape layer.
  int GetShape() const;
  bool CanEdit() const;
  // Sets the outline; false when refused or unchanged.
  bool SetShape(int shape);

  void FinishCreateSelf() override;
  void DestroySelf() override;
  void SetBoundsSelf(const Rect& bounds) override;
  void PaintSelf(DC& dc) override;
  bool ObeyCommand(CommandID command) override;
  const std::vector<std::shared_ptr<TextButton>>& GetButtons() const { return mButtons; }

 private:
  void UpdateButtons();

  ComponentRef mLayer;
  TickTime mClipTime = 0;
  bool mReadOnly = false;
  std::vector<std::shared_ptr<TextButton>> mButtons;
};
