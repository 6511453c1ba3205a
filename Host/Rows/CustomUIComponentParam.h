#pragma once

#include <memory>
#include <string_view>

#include "Host/Messaging/Message.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/ModelRefs.h"
#include "Host/Rows/CustomUIProvider.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Geometry.h"

class CustomUIRegistry;
class DC;

// On a custom-UI object's station (GetStationID): what the interface shows changed; the row
// that shows it redraws its area.
struct InvalidateParameterDirectManipulatorMessage
    : MessageOf<InvalidateParameterDirectManipulatorMessage> {
  static constexpr std::string_view kTypeName = "InvalidateParameterDirectManipulatorMessage";
};

// The host's object behind a custom parameter's area in the effect list: it finds the effect's
// custom user interface (CustomUIRegistry, by match name), keeps the time and the display it
// draws into, passes the mouse on and announces on its own station when the area must be
// redrawn. An effect without a custom user interface reports a size of 0 x 0 and draws nothing.
//
// Owned by the row that shows it; destroying it ends a gesture in progress without keeping its
// changes (CancelTracking) and disposes the station. UI thread only.
class CustomUIComponentParam {
 public:
  CustomUIComponentParam(SequenceRef sequence, ComponentRef component, ComponentParamRef param,
                         const CustomUIRegistry& registry);
  // With the process-wide registry.
  CustomUIComponentParam(SequenceRef sequence, ComponentRef component, ComponentParamRef param);
  ~CustomUIComponentParam();
  CustomUIComponentParam(const CustomUIComponentParam&) = delete;
  CustomUIComponentParam& operator=(const CustomUIComponentParam&) = delete;

  bool HasCustomUI() const { return mProvider != nullptr; }
  // The natural size as the effect reports it (unchecked: any int).
  void GetUIDimensions(int& width, int& height) const;
  bool ScalesToWidth() const;

  // The edit line in clip time; what the interface draws and edits.
  void SetTime(TickTime clipTime) { mContext.clipTime = clipTime; }
  TickTime GetTime() const { return mContext.clipTime; }
  // Where DrawCustomUI draws: `dc` (not owned, may be null to forget it) and the rectangle in
  // its coordinates. Valid until the next SetDisplay.
  void SetDisplay(DC* dc, const Rect& rect);
  void DrawCustomUI();

  // Mouse events in display coordinates.
  void LeftButtonDown(Point point, CustomUIKeyModifiers modifiers);
  void LeftButtonUp(Point point, CustomUIKeyModifiers modifiers);
  void LeftButtonDoubleClick(Point point, CustomUIKeyModifiers modifiers);
  void RightButtonDown(Point point, CustomUIKeyModifiers modifiers);
  void RightButtonUp(Point point, CustomUIKeyModifiers modifiers);
  void MouseMove(Point point, CustomUIKeyModifiers modifiers);
  // True when the interface set the cursor.
  bool SetCursor(Point point, CustomUIKeyModifiers modifiers);
  // Ends a gesture without its button-up, leaving the model as it was before it.
  void CancelTracking();

  const StationName& GetStationID() const { return mStation; }
  const ComponentParamRef& GetParam() const { return mContext.param; }

 private:
  void InvalidateIf(bool changed) const;

  SequenceRef mSequence;
  CustomUIContext mContext;
  std::unique_ptr<CustomUIProvider> mProvider;
  DC* mDisplay = nullptr;  // not owned; see SetDisplay
  StationName mStation;
};
