#pragma once
// The sample's main screen in a picture of the game window, by the window's
// coordinates (data/client-sample/gui): the main action bar with the
// entries of the game-server stand-in's list, the system menu and the loot
// box.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sample_screen.h"
#include "support/login_dialog_places.h"

namespace orvix::test {

// The sample's colour of the plain window's body (the role list's, the
// action bar's and the system menu's).
constexpr uint32_t kSampleWindowBody = 0x203040;

inline uint32_t SampleRgb(orvix::sample::Rgba colour) {
  return static_cast<uint32_t>(colour.r) << 16 | static_cast<uint32_t>(colour.g) << 8 | colour.b;
}

inline std::string ColourAt(const char* what, int x, int y, uint32_t colour) {
  char line[128];
  std::snprintf(line, sizeof line, "%s: (%d, %d) is %06x\n", what, x, y, colour);
  return line;
}

// The main action bar (gui/speedbarh.xml at 8, 204): its eight cells of
// 24 x 24 from (10, 206), each with its key's label and an item's count
// over the icon. A cell of the stand-in's list shows its icon's colour
// (the four skills the sheet's first row, the three items its second) on
// a good part of it; the last cell, empty, shows none of the icons'
// colours and the bar's own body.
inline std::string SampleActionBarMismatch(const PixelAt& pixel) {
  std::string wrong;
  for (uint32_t cell = 0; cell < 8; ++cell) {
    const int left = 10 + 24 * static_cast<int>(cell), top = 206;
    int own = 0, anyIcon = 0, body = 0;
    for (int y = top; y < top + 24; ++y)
      for (int x = left; x < left + 24; ++x) {
        const uint32_t shown = pixel(x, y);
        own += cell < 7 && NearColour(shown, SampleRgb(orvix::sample::IconColour(cell))) ? 1 : 0;
        for (uint32_t icon = 0; icon < orvix::sample::kIconCount; ++icon)
          anyIcon += NearColour(shown, SampleRgb(orvix::sample::IconColour(icon))) ? 1 : 0;
        body += NearColour(shown, kSampleWindowBody) ? 1 : 0;
      }
    char line[96];
    if (cell < 7 && own < 12) {
      std::snprintf(line, sizeof line, "cell %u shows its icon's colour on %d pixels\n", cell, own);
      wrong += line;
    }
    if (cell == 7 && (anyIcon != 0 || body < 100)) {
      std::snprintf(line, sizeof line, "the empty cell: %d pixels of icons, %d of the body\n",
                    anyIcon, body);
      wrong += line;
    }
  }
  return wrong;
}

// The system menu (gui/system.xml at 432, 200, 160 x 260) in the plain
// window's body beside its buttons, or not, as asked.
inline std::string SampleSystemMenuMismatch(const PixelAt& pixel, bool shown) {
  const uint32_t body = pixel(438, 300);
  if (NearColour(body, kSampleWindowBody) == shown) return std::string();
  return ColourAt(shown ? "the system menu is not shown" : "the system menu still shows", 438, 300,
                  body);
}

// The loot box of the sample's script (LOOT.getLootsList's message box:
// its body of 266 x 108 centred in the window) with its one centred line,
// "2 items", 45 columns wide in the sample's font.
inline std::string SampleLootBoxMismatch(const PixelAt& pixel, int width, int height) {
  const int left = width / 2 - 133, top = height / 2 - 54;
  if (!NearColour(pixel(left + 5, top + 4), kSampleWindowBody) ||
      !NearColour(pixel(left + 261, top + 104), kSampleWindowBody))
    return ColourAt("no message box", left + 5, top + 4, pixel(left + 5, top + 4));
  int first = width, last = -1;
  for (int y = top + 29; y < top + 64; ++y)
    for (int x = left + 5; x < left + 261; ++x) {
      const uint32_t p = pixel(x, y);
      if ((p >> 16 & 0xFF) < 0xC0 || (p >> 8 & 0xFF) < 0xC0 || (p & 0xFF) < 0xC0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  const int columns = last - first + 1;
  if (last < 0 || columns < 42 || columns > 48 ||
      std::abs((first + last) / 2 - (width / 2 + 1)) > 3)
    return "the box's line is not the two items' (" + std::to_string(columns) + " columns)\n";
  return std::string();
}

}  // namespace orvix::test
