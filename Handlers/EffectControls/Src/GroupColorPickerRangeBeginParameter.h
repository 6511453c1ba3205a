#pragma once

#include <memory>

#include "Handlers/EffectControls/Src/GroupWithControlBeginParameter.h"
#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/ColorCenterPickerControl.h"

class ComponentParamActor;

// A colour range picked from the picture: one centre picker over the group's children 0 centre
// colour and 1 tolerance (percent, the largest channel difference a colour may have from the
// centre and still be in the range). The swatch's eyedropper sets the centre; "+" widens the
// tolerance to take the sampled colour in, "-" narrows it to leave the sampled colour out; a
// click on the swatch asks for the centre as "#RRGGBB". Each gesture is one undoable
// "MZ.ComponentParam.SetValue"; an abandoned pick (Escape, lost capture) leaves nothing.
//
// With W the row's width and I the parameter indent: the picker at (I + 20, top + 5),
// W - I - 35 wide (never below zero) and 24 high, standing in for the group's name while
// expanded; the children from top + 34.
class GroupColorPickerRangeBeginParameter : public GroupWithControlBeginParameter {
 public:
  enum class Child : std::size_t { kCenter = 0, kTolerance = 1 };
  static constexpr int kAreaHeight = 34;
  // How far below a left-out colour's distance the tolerance is put, in percent.
  static constexpr double kLeaveOutMargin = 0.5;

  explicit GroupColorPickerRangeBeginParameter(const ParameterControlInfo& info);
  ~GroupColorPickerRangeBeginParameter() override;

  void ListenToMessage(const Message& message) override;
  void Destroy() override;
  void SynchGroupToTime() override;
  void OnParamChanged(const ComponentParamRef& param) override;

  ColorCenterPickerControl* GetPicker() const { return mPicker.get(); }
  // The largest channel difference between two colours, in percent.
  static double Distance(Color a, Color b);

 protected:
  ViewBase* GetAreaControl() const override;
  void CreateControlsSelf() override;
  void DestroyControlsSelf() override;

 private:
  enum class Edit { kCenter, kTakeIn, kLeaveOut };
  ComponentParamRef ChildParam(Child child) const;
  Color CenterAt(TickTime time) const;
  void OnPick(Edit edit, Color sampled, bool finished);
  void AskForCenter();
  // Ends the gesture under way without a step.
  void Abandon();

  std::shared_ptr<ColorCenterPickerControl> mPicker;
  std::unique_ptr<ComponentParamActor> mActor;
  double mToleranceAtStart = 0.0;  // "+" and "-" work from where the gesture began
  bool mWriting = false;
};
