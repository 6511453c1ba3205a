#pragma once

#include <memory>
#include <string>

#include "Host/Messaging/Station.h"
#include "Host/Model/AudioFilterWindowManager.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Toolkit/Commander.h"

class TextButton;
class ViewBase;

// A row of an audio effect that brings windows of its own: its title, then one button that
// opens the effect's window through the project's audio-filter window manager, or brings it to
// the front when it is open already. The list makes two per such effect, the custom-setup row
// and the channel-map row. Opening a window is not an edit: no undo step, and a read-only effect
// may still show its window. Held by std::shared_ptr like every row; Destroy before letting go.
// UI thread only.
class CustomAudioFilterItem : public EffectItem, public Commander {
 public:
  static constexpr CommandID kEditCommand = 18301;
  // Space between the title's end and the button.
  static constexpr int kButtonGap = 12;
  static constexpr int kButtonHeight = 18;
  static constexpr int kButtonPadding = 20;

  // `channelMap` true makes the channel-map row, false the custom-setup row. `parentView`: the
  // list view holding the button; not owned (the list owns the row and destroys it first).
  CustomAudioFilterItem(ViewBase* parentView, StationName station, ComponentRef component,
                        bool channelMap);
  ~CustomAudioFilterItem() override;

  void FinishCreateSelf() override;
  void Destroy() override;
  void PositionSelf(int top, int depth, int width) override;
  bool IsSelectable() const override { return false; }

  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  bool ObeyCommand(CommandID command) override;

  AudioFilterWindowKind GetWindowKind() const { return mKind; }
  const ComponentRef& GetComponent() const { return mComponent; }
  TextButton* GetButton() const { return mButton.get(); }
  // Null when the effect belongs to no project (nothing to show a window in).
  AudioFilterWindowManager* GetWindowManager() const;
  bool CanShowWindow() const;
  // Shows the effect's window of this row's kind; false when there is none to show.
  bool ShowWindow();

 protected:
  void ShowControls(bool show) override;
  std::shared_ptr<const void> KeepAliveForDispatch() const override;

 private:
  ComponentRef mComponent;
  AudioFilterWindowKind mKind;
  std::shared_ptr<TextButton> mButton;
};
