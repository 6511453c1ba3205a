#pragma once

#include "Host/Model/ModelRefs.h"
#include "Host/Time/TickTime.h"
#include "Host/Toolkit/Geometry.h"

class DC;

// Modifier keys as an effect's custom user interface receives them. `command` is the platform's
// command key, which is Ctrl on this platform (so it reads like `control`).
struct CustomUIKeyModifiers {
  bool command = false;
  bool shift = false;
  bool control = false;
  bool alt = false;
  friend bool operator==(const CustomUIKeyModifiers&, const CustomUIKeyModifiers&) = default;
};

// What a custom user interface draws and edits: the effect, its custom parameter, the time of
// the edit line in clip time, and where it draws (display coordinates; mouse points arrive in
// the same coordinates).
struct CustomUIContext {
  ComponentRef component;
  ComponentParamRef param;
  TickTime clipTime = 0;
  Rect display;
};

// An effect's own user interface, drawn into an area of the effect list: the host makes one
// per custom parameter row (CustomUIRegistry), so a provider may keep the state of a gesture.
// Edits go through the model's undoable actions, one undo step per gesture.
//
// Mouse hooks return true when what the interface shows changed (the owner then redraws it).
// A gesture that began with LeftButtonDown ends with LeftButtonUp or, when the owner lost the
// mouse or goes away, with CancelTracking, which must leave the model as it was before the
// gesture. UI thread only.
class CustomUIProvider {
 public:
  virtual ~CustomUIProvider() = default;

  // The natural size in pixels, as the effect reports it: any int, negative or huge included;
  // the caller sizes the area from it with care.
  virtual Size GetUIDimensions(const CustomUIContext& context) const = 0;
  // Whether the interface wants to be stretched across the width the list leaves it.
  virtual bool ScalesToWidth() const { return false; }
  // Draws into `dc` inside context.display; the background is already filled.
  virtual void Draw(DC& dc, const CustomUIContext& context) = 0;

  virtual bool LeftButtonDown(const CustomUIContext& /*context*/, Point /*point*/,
                              CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  virtual bool LeftButtonUp(const CustomUIContext& /*context*/, Point /*point*/,
                            CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  virtual bool LeftButtonDoubleClick(const CustomUIContext& /*context*/, Point /*point*/,
                                     CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  virtual bool RightButtonDown(const CustomUIContext& /*context*/, Point /*point*/,
                               CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  virtual bool RightButtonUp(const CustomUIContext& /*context*/, Point /*point*/,
                             CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  virtual bool MouseMove(const CustomUIContext& /*context*/, Point /*point*/,
                         CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  // True when the interface set the cursor (SetCurrentCursor).
  virtual bool SetCursor(const CustomUIContext& /*context*/, Point /*point*/,
                         CustomUIKeyModifiers /*modifiers*/) {
    return false;
  }
  // Ends a gesture without its button-up; see the class comment. Returns whether to redraw.
  virtual bool CancelTracking() { return false; }
};
