#pragma once

#include <memory>
#include <string>

#include "Host/Model/ModelRefs.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/SubView.h"

class TextButton;

// The host's editing view of a graphics text layer, shown inside the effect list: the layer's
// text as it reads at the edit time, in its fill colour, and an "Edit Text..." button (a double
// click on the text does the same) that asks for a new text and sets "Source Text" as one
// undoable "MZ.ComponentParam.SetValue". Read-only layers show the text and take no edit.
// UI thread only.
class TextControlView : public SubView {
 public:
  static constexpr CommandID kEditTextCommand = 17911;
  static constexpr int kPreviewHeight = 40;
  static constexpr int kButtonHeight = 18;
  static constexpr int kButtonWidth = 110;
  static constexpr int kGap = 6;

  TextControlView();
  ~TextControlView() override;

  // The height the view needs: preview, gap, button and a gap under it.
  static int GetTextControlHeight();
  // The layer to show (null: none) and whether the effect list accepts edits.
  void SetComponent(ComponentRef layer, bool readOnly);
  void SetClipTime(TickTime clipTime);
  // The text shown (the layer's "Source Text" at the clip time).
  std::string GetText() const;
  bool CanEdit() const;
  // Asks for a new text and applies it; false when nothing changed.
  bool EditText();

  void FinishCreateSelf() override;
  void DestroySelf() override;
  void SetBoundsSelf(const Rect& bounds) override;
  void PaintSelf(DC& dc) override;
  void LeftButtonMultiClickSelf(Point point, KeyModifiers modifiers, int clickCount) override;
  bool ObeyCommand(CommandID command) override;
  TextButton* GetButton() const { return mButton.get(); }

 private:
  Rect GetPreviewRect() const;

  ComponentRef mLayer;
  TickTime mClipTime = 0;
  bool mReadOnly = false;
  std::shared_ptr<TextButton> mButton;
};
