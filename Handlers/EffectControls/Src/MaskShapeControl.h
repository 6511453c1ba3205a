#pragma once

#include <array>
#include <memory>

#include "Host/Messaging/Station.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Toolkit/Commander.h"

class PictureButton;

// The row under the title of an effect that takes masks: three buttons that add a mask to the
// effect, an ellipse, a four-point polygon or a free-drawn path. Not a parameter row: it has no
// name, no value and cannot be selected; the buttons draw themselves.
//
// A new mask takes its shape from the host's mask presets (preset 0 the ellipse, 1 the polygon)
// and is empty without them (free draw always is); it is named after the number of masks the
// effect has so far + 1 and added as one undoable step. Once added, EmbeddedEffectAdded on the
// list's station asks the list to select it. A read-only or offline effect takes no mask.
class MaskShapeControl : public EffectItem, public Commander {
 public:
  static constexpr CommandID kEllipseCommand = 18310;
  static constexpr CommandID kPolygonCommand = 18311;
  static constexpr CommandID kFreeDrawCommand = 18312;
  static constexpr int kButtonWidth = 22;
  static constexpr int kButtonHeight = 17;
  static constexpr int kButtonGap = 5;
  static constexpr int kFirstButtonLeft = 20;
  static constexpr const char* kAddMaskUndoText = "$$$/Vantile/MZ/AttachMask=Add Effect Mask";
  static constexpr const char* kChromilAddMaskAction = "MZ.ChromilColor.AddMask";

  // `parentView`: the list view (not owned, see EffectItem); `station`: the list's own station;
  // `effect`: the effect that gets the masks.
  MaskShapeControl(ViewBase* parentView, const StationName& station, ComponentRef effect);
  ~MaskShapeControl() override;

  // --- EffectItem ---
  void FinishCreateSelf() override;
  void Destroy() override;
  void PositionSelf(int top, int depth, int width) override;
  bool ShouldIndentTitleToCurrentLevel() const override { return false; }
  bool IsFolder() const override { return false; }
  bool IsSelectable() const override { return false; }
  bool IsParameter() const override { return false; }
  bool IsCustom() const override { return false; }
  bool IsGroupBegin() const override { return false; }
  bool IsGenericGroup() const override { return false; }
  bool IsTransition() const override { return false; }
  bool CanTimeVary() const override { return false; }
  bool IsParamEnabled() const override { return true; }
  bool ShouldDrawDivider() const override { return true; }
  void DrawTitle(DC& dc, const Rect& rect, const Font& font, Color color) const override;
  void PaintSelf(DC& dc, const Rect& rowRect) override;

  // --- Commander ---
  bool FindCommandStatus(CommandID command, CommandStatus& status) override;
  // 18310 to 18312 add a mask (taken, and nothing happens, when the effect is blocked); other
  // commands go to CommandHandler. The row may be destroyed by the rebuild the new mask causes:
  // it is kept alive for the dispatch.
  bool ObeyCommand(CommandID command) override;

  const ComponentRef& GetEffect() const { return mEffect; }
  // The buttons in command order (null before FinishCreateSelf and after Destroy).
  PictureButton* GetButton(std::size_t index) const;

 protected:
  std::shared_ptr<const void> KeepAliveForDispatch() const override;
  void ShowControls(bool show) override;

 private:
  // The state in which the effect must not change: its container is read only, or it is offline.
  bool IsEffectBlocked() const;

  ComponentRef mEffect;
  std::array<std::shared_ptr<PictureButton>, 3> mButtons;
};
