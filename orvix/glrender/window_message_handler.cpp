// The render windows' handling of window messages: each message that
// matters becomes a named event with its record.
#include "orvix/glrender/render_window_keys.h"
#include "orvix/glrender/window_events.h"
#include "orvix/kernel/codepage.h"
#include "platform/window/messages.h"

namespace orvix::glrender {
namespace {

namespace pw = platform::window;
using orvix::kernel::Signaler;

// The engine keys whose release with Alt must not open the system menu:
// right Alt, left Alt and F10.
bool keepsMenuClosed(uint32_t key) { return key == 119 || key == 120 || key == 106; }

// Whether a byte starts a two-byte character of the code page.
bool isLeadByte(int codePage, uint8_t byte) {
  switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    case 65001:  // two-byte characters reach the window as two messages
      return byte >= 0xC2 && byte <= 0xDF;
    default: return false;
  }
}

uint32_t fire(Signaler& events, const char* name, void* record) {
  return events.Fire(name, record);
}

}  // namespace

int32_t WindowMessageHandler::handle(Signaler& events, uint32_t message, uint32_t wParam,
                                     int32_t lParam) {
  switch (message) {
    case pw::kMsgDestroy: fire(events, "destroy", nullptr); return 1;
    case pw::kMsgSize: {
      minimized_ = wParam == pw::kSizeMinimized;
      if (!minimized_) {
        width_ = pw::pointX(lParam) & 0xFFFF;
        height_ = pw::pointY(lParam) & 0xFFFF;
      }
      SizeRecord record{width_, height_};
      fire(events, "resize", &record);
      return kNotHandled;
    }
    case pw::kMsgActivate: return onActivate(events, wParam != 0);
    case pw::kMsgSetFocus: return onFocus(events, true);
    case pw::kMsgKillFocus: return onFocus(events, false);
    case pw::kMsgPaint:
      if (canDraw_) fire(events, "expose", nullptr);
      return 0;
    case pw::kMsgClose: fire(events, "close", nullptr); return 1;
    case pw::kMsgKeyDown:
    case pw::kMsgSysKeyDown: {
      KeyRecord record{KeyFromVirtualKey(wParam)};
      fire(events, "keydown", &record);
      return message == pw::kMsgKeyDown ? 0 : kNotHandled;
    }
    case pw::kMsgKeyUp:
    case pw::kMsgSysKeyUp: {
      KeyRecord record{KeyFromVirtualKey(wParam)};
      fire(events, "keyup", &record);
      if (message == pw::kMsgKeyUp) return 0;
      return keepsMenuClosed(record.key) ? 1 : kNotHandled;
    }
    case pw::kMsgChar: return onChar(events, static_cast<uint8_t>(wParam));
    case pw::kMsgImeChar: {
      CharRecord record{0, static_cast<uint16_t>(wParam)};
      fire(events, "char", &record);
      return 1;
    }
    case pw::kMsgMouseMove: return onMouseMove(events, wParam, lParam);
    case pw::kMsgButtonDown:
    case pw::kMsgButtonUp:
    case pw::kMsgButtonDblClk: {
      ButtonRecord record{pw::pointX(lParam), pw::pointY(lParam), wParam};
      const char* name = message == pw::kMsgButtonDown ? "buttondown"
                         : message == pw::kMsgButtonUp ? "buttonup"
                                                       : "buttondblclk";
      fire(events, name, &record);
      return 0;
    }
    case pw::kMsgMouseWheel: return onWheel(events, wParam, lParam);
    default: return kNotHandled;
  }
}

int32_t WindowMessageHandler::onActivate(Signaler& events, bool activated) {
  hasFocus_ = true;
  const bool active = activated && !minimized_;
  if (active == active_) return 0;
  active_ = active;
  FlagRecord record{static_cast<uint8_t>(active ? 1 : 0)};
  fire(events, "active", &record);
  return 0;
}

int32_t WindowMessageHandler::onFocus(Signaler& events, bool gained) {
  FlagRecord record{static_cast<uint8_t>(gained ? 1 : 0)};
  active_ = gained;
  fire(events, "active", &record);
  hasFocus_ = gained;
  fire(events, "focus", &record);
  return 0;
}

int32_t WindowMessageHandler::onChar(Signaler& events, uint8_t byte) {
  const int codePage = codePage_ != 0 ? static_cast<int>(codePage_) : kernel::GetSystemCodePage();
  char bytes[2];
  int count = 0;
  if (pendingLead_ != 0) {
    bytes[count++] = static_cast<char>(pendingLead_);
    pendingLead_ = 0;
  } else if (isLeadByte(codePage, byte)) {
    pendingLead_ = byte;
    return 0;
  }
  bytes[count++] = static_cast<char>(byte);
  char16_t unit = 0;
  if (kernel::MultiByteToWide(bytes, &unit, count, 1, codePage) != 1) unit = 0xFFFD;
  const uint16_t code = count == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                                           static_cast<uint8_t>(bytes[1]))
                                   : byte;
  CharRecord record{code, static_cast<uint16_t>(unit)};
  fire(events, "char", &record);
  return 0;
}

int32_t WindowMessageHandler::onMouseMove(Signaler& events, uint32_t buttons, int32_t position) {
  if (!cursorWanted_ && cursorShown_) cursorShown_ = false;
  const int32_t x = pw::pointX(position);
  const int32_t y = pw::pointY(position);
  if (x == lastX_ && y == lastY_) return 1;
  const bool first = lastX_ == -1 && lastY_ == -1;
  MouseMoveRecord record{x, y, first ? 0 : x - lastX_, first ? 0 : y - lastY_, buttons};
  lastX_ = x;
  lastY_ = y;
  fire(events, "mousemove", &record);
  return 0;
}

int32_t WindowMessageHandler::onWheel(Signaler& events, uint32_t wParam, int32_t position) {
  const int32_t delta = static_cast<int16_t>(wParam >> 16);
  uint32_t modifiers = 0;
  if (wParam & pw::kWheelControl) modifiers = 12;
  if (wParam & pw::kWheelShift) modifiers += 3;
  MouseWheelRecord record{pw::pointX(position) - originX_, pw::pointY(position) - originY_,
                          delta / 120, wParam & 0x7u, modifiers};
  fire(events, "mousewheel", &record);
  return 0;
}

}  // namespace orvix::glrender
