#pragma once
// The keys the engine names, and their virtual keys on this system: the
// keyboard's scan codes, which key messages carry in wParam (all below 256).
#include <cstdint>

namespace platform::window {

enum class Key : uint8_t {
  Backspace, Tab, Clear, Return, Pause, Escape, Space, Apostrophe, Comma, Minus, Period, Slash,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Semicolon, Equals, LeftBracket, RightBracket, Grave,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete, Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8,
  Keypad9, KeypadPeriod, KeypadSlash, KeypadAsterisk, KeypadMinus, KeypadPlus,
  Up, Down, Left, Right, Insert, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  NumLock, CapsLock, ScrollLock, RightShift, LeftShift, RightControl, LeftControl, RightAlt,
  LeftAlt, LeftSystem, RightSystem, Help, PrintScreen, Break, Menu,
  Count
};

// The key's virtual key (0..255); 0 for Count.
uint32_t virtualKey(Key key);

}  // namespace platform::window
