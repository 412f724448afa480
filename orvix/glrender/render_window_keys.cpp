// The two key tables of the render windows.
#include "orvix/glrender/render_window_keys.h"

#include <array>
#include <mutex>
#include <utility>

#include "platform/window/keys.h"

namespace orvix::glrender {
namespace {

using platform::window::Key;

// Engine codes in the order of Key: runs of consecutive codes are given by
// their first code and length.
struct Run {
  uint8_t firstCode;
  Key firstKey;
  uint8_t length;
};

// clang-format off
constexpr Run kRuns[] = {
    {1, Key::Backspace, 7},     // Backspace, Tab, Clear, Return, Pause, Escape, Space
    {13, Key::Apostrophe, 1},
    {18, Key::Comma, 4},        // comma, minus, period, slash
    {22, Key::Digit0, 10},
    {33, Key::Semicolon, 1},
    {35, Key::Equals, 1},
    {39, Key::LeftBracket, 2},
    {43, Key::Grave, 1},
    {44, Key::A, 26},
    {70, Key::Delete, 1},
    {71, Key::Keypad0, 15},     // keypad 0-9, period, slash, asterisk, minus, plus
    {88, Key::Up, 9},           // arrows, Insert, Home, End, Page Up, Page Down
    {97, Key::F1, 15},
    {112, Key::NumLock, 9},     // the locks, shifts, controls and alts
    {123, Key::LeftSystem, 2},
    {127, Key::Help, 2},        // Help, Print Screen
    {130, Key::Break, 2},       // Break, Applications
};
// clang-format on

std::array<uint8_t, 256> keyOfVirtual{};
std::array<uint8_t, 256> virtualOfKey{};
std::once_flag built;

void fill() {
  for (const Run& run : kRuns) {
    for (uint8_t i = 0; i < run.length; ++i) {
      const uint8_t code = run.firstCode + i;
      const auto key = static_cast<Key>(static_cast<uint8_t>(run.firstKey) + i);
      const uint32_t virtualKey = platform::window::virtualKey(key);
      if (virtualKey == 0 || virtualKey > 255) continue;
      keyOfVirtual[virtualKey] = code;
      virtualOfKey[code] = static_cast<uint8_t>(virtualKey);
    }
  }
}

}  // namespace

void BuildKeyTables() { std::call_once(built, fill); }

uint32_t KeyFromVirtualKey(uint32_t virtualKey) {
  BuildKeyTables();
  return virtualKey < 256 ? keyOfVirtual[virtualKey] : 0;
}

uint32_t VirtualKeyFromKey(uint32_t key) {
  BuildKeyTables();
  return key < 256 ? virtualOfKey[key] : 0;
}

}  // namespace orvix::glrender
