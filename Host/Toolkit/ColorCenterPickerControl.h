#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Host/Messaging/Message.h"
#include "Host/Toolkit/Color.h"
#include "Host/Toolkit/ControlStation.h"
#include "Host/Toolkit/SubView.h"

// What the picker's messages carry: the colour picked (or shown, for a click) and the owner's
// cookie.
struct ColorCenterPick {
  Color color;
  std::int32_t cookie = 0;
};

#define EC_COLOR_CENTER_MESSAGE(Name)                              \
  struct Name : MessageOf<Name>, ColorCenterPick {                 \
    static constexpr std::string_view kTypeName = #Name;           \
    explicit Name(ColorCenterPick pick) : ColorCenterPick(pick) {} \
  };
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerControlCenterChangingMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerControlCenterChangedMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerControlPlusChangingMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerControlPlusChangedMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerControlMinusChangingMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerControlMinusChangedMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerSwatchClickedMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerSwatchStartEyedropperModeMessage)
EC_COLOR_CENTER_MESSAGE(ColorCenterPickerSwatchEndEyedropperModeMessage)
#undef EC_COLOR_CENTER_MESSAGE

// A centre colour with two eyedroppers beside it: the swatch, then "+" (take a colour into the
// range) and "-" (leave a colour out). Pressing one of the three and dragging is an eyedropper:
// the colour under the pointer anywhere in the window is sampled from the window's last picture
// on every move and reported with the changing message of what was pressed, the release with the
// changed one; eyedropper mode starts at the first sample and ends at the release, each with its
// message. A press on the swatch released before the pointer moved kDragThreshold is a click: it
// broadcasts ColorCenterPickerSwatchClickedMessage (the owner then asks for a colour). Escape or a
// lost capture ends the mode and reports the pick unfinished: the owner rolls it back. SetColor
// sends nothing. UI thread only.
class ColorCenterPickerControl : public SubView {
 public:
  enum class Part { kCenter, kPlus, kMinus };
  static constexpr int kDropperWidth = 22;
  static constexpr int kGap = 4;
  static constexpr int kDragThreshold = 3;

  explicit ColorCenterPickerControl(const Rect& bounds, Commander* commander = nullptr);

  const StationName& GetStation() const { return mStation.GetName(); }
  void SetOwnerCookie(std::int32_t cookie) { mCookie = cookie; }

  void SetColor(Color color);
  Color GetColor() const { return mColor; }
  bool IsPicking() const { return mPicking; }
  // The part at a local point, if any.
  std::optional<Part> PartAt(Point point) const;
  Rect PartRect(Part part) const;

  void LeftButtonDownSelf(Point point, KeyModifiers modifiers) override;
  void MouseMoveSelf(Point point, KeyModifiers modifiers) override;
  void LeftButtonUpSelf(Point point, KeyModifiers modifiers) override;
  bool KeyDownSelf(const KeyEvent& event) override;
  void MouseCaptureLostSelf() override;
  void HideSelf() override;
  void PaintSelf(DC& dc) override;

 private:
  // The colour of the window's picture under a local point; nullopt off the picture.
  std::optional<Color> Sample(Point point) const;
  void Report(Color color, bool finished) const;
  // Leaves eyedropper mode; the pick counts as finished or is abandoned.
  void EndPick(bool finished);
  void Broadcast(const Message& message) const;

  ControlStation mStation{"ColorCenterPickerControl"};
  Color mColor;
  std::int32_t mCookie = 0;
  std::optional<Part> mPressed;
  Point mPressPoint;
  bool mDragging = false;  // the pointer went past the drag threshold: no click
  bool mPicking = false;   // eyedropper mode: a sample was taken since the press
  Color mPicked;
};
