/*
 * Chooses the row class for each parameter in the effect list. CreateParameterRows switches on the
 * parameter's type and refines the choice by the list style, the effect's media type, and whether
 * the effect is a capsule, a graphics component, a mask or the effect matched by
 * kMatchnameChromil; it returns zero, one or two rows. CreateGroupRow picks a group row by group
 * kind and falls back to the plain GroupBeginParameter. The remaining factories verify their model
 * reference before building rows that are not parameters, and GetRowClassName gives a row's
 * dynamic class as readable text.
 */
#include "Handlers/EffectControls/Src/ParameterRowFactory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <utility>

#include "Handlers/EffectControls/Src/AngleSliderParameter.h"
#include "Handlers/EffectControls/Src/AudioFloatSliderParameter.h"
#include "Handlers/EffectControls/Src/AudioTransitionItem.h"
#include "Handlers/EffectControls/Src/ButtonParameter.h"
#include "Handlers/EffectControls/Src/CustomAudioFilterItem.h"
#include "Handlers/EffectControls/Src/CustomParameter.h"
#include "Handlers/EffectControls/Src/FilterItem.h"
#include "Handlers/EffectControls/Src/GraphicsParameter.h"
#include "Handlers/EffectControls/Src/GroupButtonsBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupColorPickerRangeBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupCurveBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupHueBalanceAndPhaseBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupHueRangeDefinitionBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupLevelsBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupLumaRangeDefinitionBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupRGBCurvesBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupSaturationRangeDefinitionBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupSecondaryColorCorrectionBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupThreeWayHueBalanceBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupTonalRangeDefinitionBeginParameter.h"
#include "Handlers/EffectControls/Src/GroupTrackerButtonsBeginParameter.h"
#include "Handlers/EffectControls/Src/MaskShapeControl.h"
#include "Handlers/EffectControls/Src/OffscreenPickerParameter.h"
#include "Handlers/EffectControls/Src/OpaqueParameter.h"
#include "Handlers/EffectControls/Src/PointSliderParameter.h"
#include "Handlers/EffectControls/Src/TimecodeParameter.h"
#include "Handlers/EffectControls/Src/TrackMenuParameter.h"
#include "Handlers/EffectControls/Src/VideoFloatSliderParameter.h"
#include "Handlers/EffectControls/Src/VideoTransitionItem.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/ModelTypes.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/AngleParameter.h"
#include "Host/Rows/CheckboxParameter.h"
#include "Host/Rows/ColorPickerParameter.h"
#include "Host/Rows/DoubleSliderParameter.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/GroupBeginParameter.h"
#include "Host/Rows/InfoParameter.h"
#include "Host/Rows/LinkedPointPickerParameter.h"
#include "Host/Rows/MenuParameter.h"
#include "Host/Rows/PointPickerParameter.h"
#include "Host/Rows/SliderParameter.h"
#include "Host/Rows/SpreadsheetParameter.h"
#include "Host/Rows/TextParameter.h"

namespace {

// The effect the parameter belongs to; null when the row is bound to none.
const Component* ComponentOf(const ParameterControlInfo& info) {
  // A binding that has no component also gives null.
  return info.binding ? info.binding->component.get() : nullptr;
}

// A template's scale starts with its coordinates linked.
bool IsTemplateScale(const ParameterControlInfo& info) {
  // Only the parameter named exactly "Scale" on a capsule effect counts; the result sets the
  // linked flag passed to LinkedPointPickerParameter.
  const Component* component = ComponentOf(info);
  return component != nullptr && component->IsCapsule() && info.param->GetName() == "Scale";
}

// Accepts null, so callers can pass the result of ComponentOf directly.
bool IsChromil(const Component* component) {
  return component != nullptr && component->GetMatchName() == kMatchnameChromil;
}

// Turns a typeid name into readable C++ through the Itanium ABI demangler. On any failure, either
// a nonzero status or a null buffer, the raw name is returned unchanged.
std::string Demangle(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (status != 0 || readable == nullptr) {
    return mangled;
  }
  std::string result(readable);
  std::free(readable);  // NOLINT: allocated by the demangler with malloc
  return result;
}

}  // namespace

// Returns a list because a point in own-slider style yields two rows, X before Y. An empty list
// means the parameter gets no row.
ParameterRows ParameterRowFactory::CreateParameterRows(const ParameterRowRequest& request) {
  const ParameterControlInfo& info = request.info;
  // A request without a parameter yields no rows, and the verify reports it.
  if (!HOST_VERIFY(info.param, "Invalid ComponentParam")) {
    return {};
  }
  // The kOwnSliderRowsStyle bit of the list style makes angles and points use their slider rows.
  const bool ownSliderRows = (request.listStyle & kOwnSliderRowsStyle) != 0;
  const Component* component = ComponentOf(info);
  // Audio is decided by the bound effect; a row with no effect counts as video.
  const bool audio = component != nullptr && component->GetMediaType() == MediaType::Audio;

  ParameterRows rows;
  switch (info.param->GetType()) {
    case ParamType::Slider:
      rows.push_back(std::make_shared<SliderParameter>(info));
      break;
    case ParamType::AudioGain:
      // Gains made in code with the old type code; a gain means nothing to a video effect.
      if (audio) {
        // An audio gain on an audio effect uses the same row as an audio float slider.
        rows.push_back(std::make_shared<AudioFloatSliderParameter>(info));
      }
      break;
    case ParamType::FloatSlider:
      // An audio effect gets the audio slider; any other effect, including a missing one, gets the
      // video slider.
      if (audio) {
        rows.push_back(std::make_shared<AudioFloatSliderParameter>(info));
      } else {
        rows.push_back(std::make_shared<VideoFloatSliderParameter>(info));
      }
      break;
    case ParamType::Angle:
      // Angles follow the same style bit as points: the slider row with own slider rows, otherwise
      // AngleParameter.
      if (ownSliderRows) {
        rows.push_back(std::make_shared<AngleSliderParameter>(info));
      } else {
        rows.push_back(std::make_shared<AngleParameter>(info));
      }
      break;
    case ParamType::Checkbox:
      rows.push_back(std::make_shared<CheckboxParameter>(info));
      break;
    case ParamType::Color:
      // Only the effect matched by kMatchnameChromil gets the eyedropper row; other colours use
      // the plain picker.
      if (IsChromil(component)) {
        rows.push_back(std::make_shared<OffscreenPickerParameter>(info));
      } else {
        rows.push_back(std::make_shared<ColorPickerParameter>(info));
      }
      break;
    case ParamType::Point:
      if (ownSliderRows) {
        // One row per coordinate: horizontal, then vertical.
        rows.push_back(
            std::make_shared<PointSliderParameter>(info, PointSliderParameter::Coordinate::X));
        rows.push_back(
            std::make_shared<PointSliderParameter>(info, PointSliderParameter::Coordinate::Y));
      } else if (component != nullptr && component->IsCapsule()) {
        // Without own slider rows, a capsule's point uses the linked picker, which starts linked
        // only for the capsule's Scale.
        rows.push_back(std::make_shared<LinkedPointPickerParameter>(info, IsTemplateScale(info)));
      } else {
        rows.push_back(std::make_shared<PointPickerParameter>(info));
      }
      break;
    case ParamType::Menu:
      rows.push_back(std::make_shared<MenuParameter>(info));
      break;
    case ParamType::DoubleSlider:
    case ParamType::TimeRemapping:
      // Time remapping shares the double slider row.
      rows.push_back(std::make_shared<DoubleSliderParameter>(info));
      break;
    case ParamType::Custom:
      // A mask's path is drawn over the picture, not in the list: its row shows the name, the
      // stopwatch and the keyframes, and the tracker's buttons on its line.
      if (request.componentIsMask) {
        // A mask's custom parameter uses the same class as ParamType::Opaque.
        rows.push_back(std::make_shared<OpaqueParameter>(info));
      } else if (component != nullptr && component->IsGraphicsComponent()) {
        // Graphics components get their own custom row; any other custom parameter gets the
        // generic one.
        rows.push_back(std::make_shared<GraphicsParameter>(info));
      } else {
        rows.push_back(std::make_shared<CustomParameter>(info));
      }
      break;
    case ParamType::TrackMenu:
      rows.push_back(std::make_shared<TrackMenuParameter>(info));
      break;
    case ParamType::Timecode:
      rows.push_back(std::make_shared<TimecodeParameter>(info));
      break;
    case ParamType::Button:
      rows.push_back(std::make_shared<ButtonParameter>(info));
      break;
    case ParamType::Opaque:
      rows.push_back(std::make_shared<OpaqueParameter>(info));
      break;
    case ParamType::Text:
      // Whether the text can be edited comes from the request, not from the parameter.
      rows.push_back(std::make_shared<TextParameter>(info, request.textEditable));
      break;
    case ParamType::Info:
      rows.push_back(std::make_shared<InfoParameter>(info));
      break;
    case ParamType::Spreadsheet:
      rows.push_back(std::make_shared<SpreadsheetParameter>(info));
      break;
    case ParamType::GroupBegin:
    case ParamType::GroupEnd:
      break;  // groups have rows of their own
  }
  return rows;
}

std::shared_ptr<GroupBeginParameter> ParameterRowFactory::CreateGroupRow(
    const ParameterRowRequest& request) {
  const ParameterControlInfo& info = request.info;
  if (!HOST_VERIFY(info.param, "Invalid ComponentParam")) {
    return nullptr;
  }
  // Each listed kind maps to its own row class. None and Counted leave the switch and get the
  // plain group row below.
  switch (info.param->GetGroupKind()) {
    case GroupKind::HueBalanceAndPhase:
      return std::make_shared<GroupHueBalanceAndPhaseBeginParameter>(info);
    case GroupKind::ThreeWayHueBalance:
      return std::make_shared<GroupThreeWayHueBalanceBeginParameter>(info);
    case GroupKind::TonalRangeDefinition:
      return std::make_shared<GroupTonalRangeDefinitionBeginParameter>(info);
    case GroupKind::Levels:
      return std::make_shared<GroupLevelsBeginParameter>(info);
    case GroupKind::RGBCurves:
      return std::make_shared<GroupRGBCurvesBeginParameter>(info);
    case GroupKind::Buttons:
      // A mask's button group gets the tracker buttons; any other effect gets the generic buttons
      // group.
      if (request.componentIsMask) {
        return std::make_shared<GroupTrackerButtonsBeginParameter>(info);
      }
      return std::make_shared<GroupButtonsBeginParameter>(info);
    case GroupKind::Curve:
      return std::make_shared<GroupCurveBeginParameter>(info);
    case GroupKind::ColorPickerRange:
      return std::make_shared<GroupColorPickerRangeBeginParameter>(info);
    case GroupKind::HueRangeDefinition:
      return std::make_shared<GroupHueRangeDefinitionBeginParameter>(info);
    case GroupKind::SaturationRangeDefinition:
      return std::make_shared<GroupSaturationRangeDefinitionBeginParameter>(info);
    case GroupKind::LumaRangeDefinition:
      return std::make_shared<GroupLumaRangeDefinitionBeginParameter>(info);
    case GroupKind::SecondaryColorCorrection:
      return std::make_shared<GroupSecondaryColorCorrectionBeginParameter>(info);
    case GroupKind::None:
    case GroupKind::Counted:
      break;
  }
  return std::make_shared<GroupBeginParameter>(info);
}

std::shared_ptr<EffectItem> ParameterRowFactory::CreateMaskShapeRow(ViewBase* parentView,
                                                                    const StationName& station,
                                                                    const ComponentRef& component) {
  // A null component is reported through the verify and yields no row.
  if (!HOST_VERIFY(component, "Invalid Component")) {
    return nullptr;
  }
  return std::make_shared<MaskShapeControl>(parentView, station, component);
}

std::shared_ptr<EffectItem> ParameterRowFactory::CreateCustomAudioFilterRow(
    ViewBase* parentView, const StationName& station, const ComponentRef& component, bool second) {
  if (!HOST_VERIFY(component, "Invalid Component")) {
    return nullptr;
  }
  // The first row is the custom setup, the second the channel map.
  return std::make_shared<CustomAudioFilterItem>(parentView, station, component, second);
}

std::shared_ptr<EffectItem> ParameterRowFactory::CreateVideoTransitionRow(
    ViewBase* parentView, const StationName& station, const TrackItemRef& transition,
    const TransitionRowContext& context) {
  if (!HOST_VERIFY(transition, "Invalid TrackItem")) {
    return nullptr;
  }
  // Transition rows take the transition's track item rather than a component, and the station
  // comes after the model reference, unlike the effect rows above.
  return std::make_shared<VideoTransitionItem>(parentView, transition, station, context);
}

std::shared_ptr<EffectItem> ParameterRowFactory::CreateAudioTransitionRow(
    ViewBase* parentView, const StationName& station, const TrackItemRef& transition,
    const TransitionRowContext& context) {
  if (!HOST_VERIFY(transition, "Invalid TrackItem")) {
    return nullptr;
  }
  return std::make_shared<AudioTransitionItem>(parentView, transition, station, context);
}

std::string ParameterRowFactory::GetRowClassName(const EffectItem& row) {
  // Every subclass of FilterItem reports the single name "FilterItem". Other rows give their
  // demangled dynamic class name.
  if (dynamic_cast<const FilterItem*>(&row) != nullptr) {
    return "FilterItem";
  }
  // typeid on a reference to a polymorphic row gives its most derived type, not EffectItem.
  return Demangle(typeid(row).name());
}
