#pragma once
// The window messages of this system: what the event pump hands the render
// windows, each a message number, two parameter words and the window's id.
// The attach and detach notices, the host's mode message, its notice and the
// host commands keep the numbers the host programs use; the other numbers
// are this system's own.
#include <cstdint>

#include "platform/host_protocol.h"

namespace platform::window {

struct Message {
  uint32_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
  uint32_t window = 0;  // Window::id(), 0 for messages to the whole program
};

// The attach and detach notices and the host's mode message and notice come
// from host_protocol.h; these are this system's own.
enum MessageNumber : uint32_t {
  kMsgQuit = 0x1000,
  kMsgDestroy = 0x1001,
  kMsgSize = 0x1002,      // wParam: kSize*; lParam: width | height << 16
  kMsgActivate = 0x1003,  // wParam: 1 active, 0 inactive
  kMsgSetFocus = 0x1004,
  kMsgKillFocus = 0x1005,
  kMsgPaint = 0x1006,
  kMsgClose = 0x1007,
  kMsgKeyDown = 0x1008,  // wParam: the key's scan code (the virtual key)
  kMsgKeyUp = 0x1009,
  kMsgSysKeyDown = 0x100A,  // a key with Alt held, Alt itself or F10
  kMsgSysKeyUp = 0x100B,
  kMsgChar = 0x100C,        // wParam: one byte of the character in the input code page
  kMsgImeChar = 0x100D,     // wParam: one UTF-16 unit the input code page cannot hold
  kMsgMouseMove = 0x100E,   // wParam: buttons held; lParam: x | y << 16 (client, signed)
  kMsgButtonDown = 0x100F,  // wParam: the button (MouseButton); lParam as mouse move
  kMsgButtonUp = 0x1010,
  kMsgButtonDblClk = 0x1011,
  kMsgMouseWheel = 0x1012,  // wParam: buttons | modifiers, delta << 16; lParam: screen x | y << 16
  kMsgMouseLeave = 0x1013,  // the pointer left the client area
};

// Mouse buttons as bit flags: 1 left, 2 middle, 4 right.
enum MouseButton : uint32_t { kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 4 };
// The size message's wParam.
enum SizeKind : uint32_t { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };
// Modifier bits in the wheel message's wParam, above the buttons (1, 2, 4).
enum WheelModifier : uint32_t { kWheelControl = 0x8, kWheelShift = 0x10 };

// Two signed 16-bit values packed into a parameter word, and back.
constexpr int32_t packPoint(int x, int y) {
  return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                              ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}
constexpr int pointX(int32_t packed) { return static_cast<int16_t>(packed & 0xFFFF); }
constexpr int pointY(int32_t packed) {
  return static_cast<int16_t>((static_cast<uint32_t>(packed) >> 16) & 0xFFFF);
}
// A size packed the same way (width low, height high) reads unsigned.
constexpr int sizeWidth(int32_t packed) { return pointX(packed) & 0xFFFF; }
constexpr int sizeHeight(int32_t packed) { return pointY(packed) & 0xFFFF; }

}  // namespace platform::window
