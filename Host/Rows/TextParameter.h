#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Host/Rows/ParameterControl.h"

class TextButton;

// The row of a text parameter: the text in the value column, on a button that asks for a new
// text (an input box) and sets it at the edit time as one undoable step. `editable` false (a
// template whose texts are locked) shows the text without letting it change.
//
// A text of several lines shows them all (up to kMaxShownLines): the row grows by a line height
// for each. When the number of lines shown changes (an edit, an undo, a move of the edit time
// across keyframes), the row announces TextControlViewResize on kTextControlResizeStation so
// that the list lays its rows out again.
class TextParameter : public ParameterControl {
 public:
  static constexpr CommandID kEditTextCommand = 17902;
  static constexpr int kMaxShownLines = 8;
  static constexpr int kButtonHeight = 18;

  TextParameter(const ParameterControlInfo& info, bool editable = true);

  void PositionSelf(int top, int depth, int width) override;
  int OwnHeight() const override;
  void SynchToCurrentTime() override;
  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  bool ObeyCommand(CommandID command) override;

  bool IsEditable() const { return mEditable && !IsReadOnly() && IsParamEnabled(); }
  // The text at the edit time.
  std::string GetText() const;
  TextButton* GetButton() const { return mButton.get(); }
  // The lines the row shows now: 1 to kMaxShownLines.
  int GetShownLineCount() const { return mShownLines; }
  // The lines a row would show for `text`.
  static int CountShownLines(std::string_view text);

 protected:
  void CreateControlsSelf() override;
  void DestroyControlsSelf() override;
  void ShowControls(bool show) override;
  void UpdateControlsEnabled(bool enabled) override;

 private:
  // The extra height of each line after the first.
  static int GetLineHeight();

  std::shared_ptr<TextButton> mButton;
  bool mEditable;
  int mShownLines = 1;
};
