// Window-system events turned into window messages.
#include "platform/window/event_pump.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/codepage.h"
#include "platform/window/window.h"
#include "window_impl.h"

namespace platform::window {
namespace {

uint32_t buttonFlag(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kButtonLeft;
    case SDL_BUTTON_MIDDLE: return kButtonMiddle;
    case SDL_BUTTON_RIGHT: return kButtonRight;
    default: return 0;
  }
}

uint32_t buttonsHeld(uint32_t sdlState) {
  uint32_t buttons = 0;
  if (sdlState & SDL_BUTTON_LMASK) buttons |= kButtonLeft;
  if (sdlState & SDL_BUTTON_MMASK) buttons |= kButtonMiddle;
  if (sdlState & SDL_BUTTON_RMASK) buttons |= kButtonRight;
  return buttons;
}

// Keys that come as system keys: anything with Alt held, Alt itself, F10.
bool isSystemKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  return (key.keysym.mod & KMOD_ALT) != 0 || code == SDL_SCANCODE_LALT ||
         code == SDL_SCANCODE_RALT || code == SDL_SCANCODE_F10;
}

// The control character that a key press types besides its key message
// (the Enter and Escape characters, which text input never carries); 0
// for any other key.
uint32_t typedControlCharacter(const SDL_KeyboardEvent& key) {
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    default: return 0;
  }
}

// The wheel's platform delta: 120 per notch, from the precise value.
int32_t wheelDelta(const SDL_MouseWheelEvent& wheel) {
  float precise = wheel.preciseY;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) precise = -precise;
  return static_cast<int32_t>(std::lround(precise * 120.0f));
}

// Reads one UTF-8 character; its UTF-16 units in out (1 or 2), the bytes
// used as the result (0 at the end or on a broken sequence: then one byte
// is skipped by the caller).
int nextCharacter(const char* text, char16_t out[2], int* units) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  int length = 1;
  if (bytes[0] >= 0xF0)
    length = 4;
  else if (bytes[0] >= 0xE0)
    length = 3;
  else if (bytes[0] >= 0xC0)
    length = 2;
  for (int i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
  }
  *units = platform::codePageToUtf16(CodePageUtf8, text, length, out, 2);
  return *units > 0 ? length : 0;
}

}  // namespace

bool EventPump::poll(Message* message) {
  while (pending_.empty()) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) return false;
    translate(&event);
  }
  *message = pending_.front();
  pending_.pop_front();
  return true;
}

void EventPump::translate(const void* raw) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  switch (event.type) {
    case SDL_QUIT: pending_.push_back({kMsgQuit, 0, 0, 0}); return;
    case SDL_WINDOWEVENT: {
      const SDL_WindowEvent& w = event.window;
      switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          pending_.push_back({kMsgSize, kSizeRestored, packPoint(w.data1, w.data2), w.windowID});
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
          pending_.push_back({kMsgSize, kSizeMinimized, 0, w.windowID});
          return;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
          Window* window = Window::fromId(w.windowID);
          int width = 0;
          int height = 0;
          if (window != nullptr) window->clientSize(&width, &height);
          const uint32_t kind =
              w.event == SDL_WINDOWEVENT_MAXIMIZED ? kSizeMaximized : kSizeRestored;
          pending_.push_back({kMsgSize, kind, packPoint(width, height), w.windowID});
          return;
        }
        case SDL_WINDOWEVENT_EXPOSED: pending_.push_back({kMsgPaint, 0, 0, w.windowID}); return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          pending_.push_back({kMsgActivate, 1, 0, w.windowID});
          pending_.push_back({kMsgSetFocus, 0, 0, w.windowID});
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pending_.push_back({kMsgActivate, 0, 0, w.windowID});
          pending_.push_back({kMsgKillFocus, 0, 0, w.windowID});
          return;
        case SDL_WINDOWEVENT_CLOSE: pending_.push_back({kMsgClose, 0, 0, w.windowID}); return;
        case SDL_WINDOWEVENT_LEAVE: pending_.push_back({kMsgMouseLeave, 0, 0, w.windowID}); return;
        default: return;
      }
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_KeyboardEvent& key = event.key;
      const bool down = event.type == SDL_KEYDOWN;
      const uint32_t message = isSystemKey(key) ? (down ? kMsgSysKeyDown : kMsgSysKeyUp)
                                                : (down ? kMsgKeyDown : kMsgKeyUp);
      pending_.push_back({message, static_cast<uint32_t>(key.keysym.scancode), 0, key.windowID});
      if (message == kMsgKeyDown) {
        if (const uint32_t typed = typedControlCharacter(key))
          pending_.push_back({kMsgChar, typed, 0, key.windowID});
      }
      return;
    }
    case SDL_TEXTINPUT: translateText(event.text.windowID, event.text.text); return;
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      pending_.push_back({kMsgMouseMove, buttonsHeld(m.state), packPoint(m.x, m.y), m.windowID});
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      const uint32_t flag = buttonFlag(b.button);
      if (flag == 0) return;
      uint32_t message = event.type == SDL_MOUSEBUTTONUP ? kMsgButtonUp : kMsgButtonDown;
      if (message == kMsgButtonDown && b.clicks == 2) message = kMsgButtonDblClk;
      pending_.push_back({message, flag, packPoint(b.x, b.y), b.windowID});
      return;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& wheel = event.wheel;
      int x = 0;
      int y = 0;
      const uint32_t buttons = buttonsHeld(SDL_GetGlobalMouseState(&x, &y));
      const SDL_Keymod mods = SDL_GetModState();
      uint32_t low = buttons;
      if (mods & KMOD_SHIFT) low |= kWheelShift;
      if (mods & KMOD_CTRL) low |= kWheelControl;
      const uint32_t delta = static_cast<uint32_t>(wheelDelta(wheel)) & 0xFFFF;
      pending_.push_back({kMsgMouseWheel, low | (delta << 16), packPoint(x, y), wheel.windowID});
      return;
    }
    case SDL_SYSWMEVENT: {
      Message message;
      if (event.syswm.msg != nullptr && hostMessageFromEvent(*event.syswm.msg, &message))
        pending_.push_back(message);
      return;
    }
    default: return;
  }
}

void EventPump::translateText(uint32_t window, const char* utf8) {
  for (const char* at = utf8; *at != '\0';) {
    char16_t units[2];
    int unitCount = 0;
    const int used = nextCharacter(at, units, &unitCount);
    if (used == 0) {
      ++at;
      continue;
    }
    at += used;
    // The character in the input code page, when it holds it: converting
    // back must give the same character (a missing one comes back as "?").
    char bytes[8];
    const int byteCount = utf16ToCodePage(codePage_, units, unitCount, bytes, sizeof bytes);
    char16_t back[2];
    const int backCount = byteCount > 0 ? codePageToUtf16(codePage_, bytes, byteCount, back, 2) : 0;
    const bool held = backCount == unitCount && back[0] == units[0] &&
                      (unitCount == 1 || back[1] == units[1]) && byteCount <= 2;
    if (!held) {
      for (int i = 0; i < unitCount; ++i) pending_.push_back({kMsgImeChar, units[i], 0, window});
      continue;
    }
    for (int i = 0; i < byteCount; ++i) {
      pending_.push_back({kMsgChar, static_cast<unsigned char>(bytes[i]), 0, window});
    }
  }
}

void postQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace platform::window
