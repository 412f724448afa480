#pragma once
// The named events of a render window, their argument records, and the
// handling of window messages that raises them: the window procedure's body
// shared by the window kinds, which runs without a platform window so that
// it can be driven message by message.
#include <cstdint>

#include "orvix/glrender/device_objects.h"
#include "orvix/kernel/named_handler_table.h"

namespace orvix::glrender {

// "pre_trans_msg": a result of 0 drops the message.
struct PreTransMsgRecord {
  uint32_t message;
  uint32_t wParam;
  int32_t lParam;
  WindowId window;
};
struct SizeRecord {  // "resize"
  int32_t width;
  int32_t height;
};
struct FlagRecord {  // "active", "focus": 1 or 0
  uint8_t value;
};
struct KeyRecord {  // "keydown", "keyup": the engine key code
  uint32_t key;
};
struct CharRecord {  // "char": the code page's bytes (lead byte high), the UTF-16 unit
  uint16_t code;
  uint16_t unit;
};
struct MouseMoveRecord {  // "mousemove"
  int32_t x;
  int32_t y;
  int32_t dx;
  int32_t dy;
  uint32_t buttons;
};
struct MouseWheelRecord {  // "mousewheel": client position, whole notches
  int32_t x;
  int32_t y;
  int32_t delta;
  uint32_t buttons;
  uint32_t modifiers;  // 12 with Ctrl, 3 more with Shift
};
struct ButtonRecord {  // "buttondown", "buttonup", "buttondblclk"
  int32_t x;
  int32_t y;
  uint32_t button;
};

// A result of the handling that lets the message go to the system.
constexpr int32_t kNotHandled = 100;

class WindowMessageHandler {
 public:
  // Handles one message of platform/window/messages.h, firing its events
  // on `events`; kNotHandled for messages it leaves to the window.
  int32_t handle(orvix::kernel::Signaler& events, uint32_t message, uint32_t wParam,
                 int32_t lParam);

  // The code page of character messages (0: the system's).
  void setCodePage(uint32_t codePage) { codePage_ = codePage; }
  // The screen position of the client area, for the wheel's position.
  void setClientOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
  }
  // Makes (x, y) the last "mousemove" position (after moving the mouse).
  void setLastMousePos(int32_t x, int32_t y) {
    lastX_ = x;
    lastY_ = y;
  }
  // Whether a paint request may raise "expose" (the device can draw).
  void setCanDraw(bool canDraw) { canDraw_ = canDraw; }
  // The cursor the program wants, and whether it is shown now.
  void setCursorWanted(bool wanted) { cursorWanted_ = wanted; }
  bool cursorShown() const { return cursorShown_; }
  void setCursorShown(bool shown) { cursorShown_ = shown; }

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  bool hasFocus() const { return hasFocus_; }
  bool active() const { return active_; }
  bool minimized() const { return minimized_; }

 private:
  int32_t onActivate(orvix::kernel::Signaler& events, bool activated);
  int32_t onFocus(orvix::kernel::Signaler& events, bool gained);
  int32_t onChar(orvix::kernel::Signaler& events, uint8_t byte);
  int32_t onMouseMove(orvix::kernel::Signaler& events, uint32_t buttons, int32_t position);
  int32_t onWheel(orvix::kernel::Signaler& events, uint32_t wParam, int32_t position);

  uint32_t codePage_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t originX_ = 0;
  int32_t originY_ = 0;
  int32_t lastX_ = -1;
  int32_t lastY_ = -1;
  uint8_t pendingLead_ = 0;
  bool canDraw_ = true;
  bool cursorWanted_ = true;
  bool cursorShown_ = true;
  bool hasFocus_ = false;
  bool active_ = false;
  bool minimized_ = false;
};

}  // namespace orvix::glrender
