#pragma once
// The sample's main screen in a picture of the game window, by the window's
// coordinates (data/client-sample/gui): the main action bar with the
// entries of the game-server stand-in's list, the tool bar with its orb and
// the experience bar, the frame-rate hint, the mini-map, the buff bar, the
// beginner guide's button, the system menu and the loot box.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "sample_screen.h"
#include "sample_skill_icons.h"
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

// Bar 2 (gui/speedbarh_mirror.xml at 8, 8, its grid at 2, 2, cells of 24)
// showing the stand-in's list on its page: the skill book's skills 1 and 2
// and the potion stack (the sheet's flask) in its first three cells, each
// icon covering its cell's middle below the key label.
inline std::string SampleSecondBarMismatch(const PixelAt& pixel) {
  const uint32_t want[3] = {SampleRgb(orvix::sample::SkillIconColour(0)),
                            SampleRgb(orvix::sample::SkillIconColour(1)),
                            SampleRgb(orvix::sample::IconColour(10))};
  const char* const what[3] = {"bar 2: skill 1", "bar 2: skill 2", "bar 2: the potion stack"};
  std::string wrong;
  for (int cell = 0; cell < 3; ++cell) {
    const int x = 8 + 2 + 24 * cell + 12, y = 8 + 2 + 16;
    int near = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        near += NearColour(pixel(x + dx, y + dy), want[cell]) ? 1 : 0;
    if (near < 12) wrong += ColourAt(what[cell], x, y, pixel(x, y));
  }
  return wrong;
}

// The body of the sample's buttons.
constexpr uint32_t kSampleButtonBody = 0x305070;
// The soul orb's flat colour (s2t_entry.lua's createSkin2_SoulOrb: 0.55,
// 0.1, 0.6), which the orb's material draws in place of the widget's
// colour.
constexpr uint32_t kSampleOrbColour = 0x8c1a99;

inline bool SampleGold(uint32_t rgb) { return (rgb >> 16 & 0xFF) > (rgb & 0xFF) + 60; }

// The tool bar (gui/maintoolbar.xml, 172 x 39 at 180, 47 from the bottom
// right corner) in a window of width x height: its system button (20 x 16
// at 56, 21 in it) and its soul orb (32 x 32 at 4, 3), filled to 88 of 100
// in the orb's own colour and empty above; the experience bar along the
// bottom 8 rows at 250 of level 3's 1000 (gold to a quarter of the width)
// with its figures inside the bar's rows (gui/expprogress.xml's label in
// the small font, light ink over the gold).
inline std::string SampleToolbarMismatch(const PixelAt& pixel, int width, int height) {
  std::string wrong;
  const int left = width - 180, top = height - 47;
  if (!NearColour(pixel(left + 59, top + 24), kSampleButtonBody))
    wrong += ColourAt("no system button", left + 59, top + 24, pixel(left + 59, top + 24));
  const int orbX = left + 4 + 16;
  if (!NearColour(pixel(orbX, top + 3 + 28), kSampleOrbColour, 16))
    wrong += ColourAt("the orb is not filled in its colour", orbX, top + 31, pixel(orbX, top + 31));
  if (NearColour(pixel(orbX, top + 3 + 1), kSampleOrbColour, 16))
    wrong += ColourAt("the orb is filled to its top", orbX, top + 4, pixel(orbX, top + 4));
  const int row = height - 4;
  if (!SampleGold(pixel(width / 8, row)) || SampleGold(pixel(3 * width / 8, row)))
    wrong += "the experience bar is not filled to a quarter\n";
  int ink = 0;
  for (int y = height - 8; y < height; ++y)
    for (int x = 4; x < 104; ++x) {
      const uint32_t p = pixel(x, y);
      ink += (p >> 8 & 0xFF) >= 0xD0 && (p & 0xFF) >= 0x90 ? 1 : 0;
    }
  if (ink < 10)
    wrong += "the experience bar's figures show " + std::to_string(ink) + " ink pixels\n";
  return wrong;
}

// The user portrait (gui/portraituser.xml at 192, 38): its HP bar (60 x 8
// at 40, 16 in it) at the world entry's 60 of 100, in the more-half
// style's green (gui/hp_more.png) to 36 columns from its left and the
// track's grey beyond, read in the rows above the bar's caption; the level
// and the name in their labels' light ink (14 x 12 at 40, 2 and 52 x 12
// at 56, 2; "3" and "Sample" in the small font).
constexpr uint32_t kSampleHpMoreHalf = 0x30b040;
constexpr int kSamplePortraitX = 192, kSamplePortraitY = 38;
constexpr int kSampleHpBarX = kSamplePortraitX + 40, kSampleHpBarY = kSamplePortraitY + 16;

// The pixels in the rectangle that are light in every channel.
inline int SampleLightInk(const PixelAt& pixel, int left, int top, int width, int height) {
  int ink = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const uint32_t p = pixel(x, y);
      ink += (p >> 16 & 0xFF) >= 0xA0 && (p >> 8 & 0xFF) >= 0xA0 && (p & 0xFF) >= 0xA0 ? 1 : 0;
    }
  return ink;
}

inline std::string SamplePortraitMismatch(const PixelAt& pixel) {
  std::string wrong;
  const int row = kSampleHpBarY + 1;
  for (const int x : {kSampleHpBarX + 4, kSampleHpBarX + 33})
    if (!NearColour(pixel(x, row), kSampleHpMoreHalf))
      wrong += ColourAt("the HP bar is not in its more-half green", x, row, pixel(x, row));
  for (const int x : {kSampleHpBarX + 39, kSampleHpBarX + 56})
    if (NearColour(pixel(x, row), kSampleHpMoreHalf))
      wrong += ColourAt("the HP bar is filled beyond 60 of 100", x, row, pixel(x, row));
  const int level = SampleLightInk(pixel, kSamplePortraitX + 40, kSamplePortraitY + 2, 14, 12);
  if (level < 6) wrong += "the level shows " + std::to_string(level) + " ink pixels\n";
  const int name = SampleLightInk(pixel, kSamplePortraitX + 56, kSamplePortraitY + 2, 52, 12);
  if (name < 30) wrong += "the name shows " + std::to_string(name) + " ink pixels\n";
  return wrong;
}

// The mini-map (gui/smallmap.xml, its dot map 128 x 128 at 26, 52) round
// the user at the spawn point (10, 10) with the start's view of 160 world
// units: the tiles of folder meadow split where world x and z are 0, 8
// pixels left of and above the dot map's middle; the tile under the user
// (20_20, manifest-maps.txt) right of and below that corner, the one of
// lower x (19_20) left of it; and the dot of the valley showcase's far
// banker (20 along x from the spawn point, 16 pixels right of the middle)
// in npc_bank.png's colour.
inline std::string SampleMiniMapMismatch(const PixelAt& pixel) {
  std::string wrong;
  constexpr int kUnderX = 26 + 64 + 24, kBesideX = 26 + 64 - 40, kRow = 52 + 64 + 16;
  if (!NearColour(pixel(kUnderX, kRow), 0xa0a020))
    wrong += ColourAt("the mini-map's tile under the user", kUnderX, kRow, pixel(kUnderX, kRow));
  if (!NearColour(pixel(kBesideX, kRow), 0x20a030))
    wrong += ColourAt("the mini-map's tile of lower x", kBesideX, kRow, pixel(kBesideX, kRow));
  constexpr int kFarBankerX = 26 + 64 + 16, kMiddleRow = 52 + 64;
  if (!NearColour(pixel(kFarBankerX, kMiddleRow), 0xe040e0))
    wrong += ColourAt("the far banker's dot on the mini-map", kFarBankerX, kMiddleRow,
                      pixel(kFarBankerX, kMiddleRow));
  return wrong;
}

// The buff bar (gui/buffer.xml: its window 28 px in from the frame's
// right edge at y 40, its cells 24 x 24 and 26 apart down it) with the
// stand-in's VIP data: the HP reserve's red icon (type 0) in its first
// cell and the double experience's gold one (type 2) in its second
// (manifest-buffs.txt), each read in its cell's middle.
inline constexpr int kSampleBuffFromRight = 28, kSampleBuffCellY = 40, kSampleBuffCellStep = 26,
                     kSampleBuffCellSide = 24;
inline constexpr uint32_t kSampleHpReserveIcon = 0xd02828, kSampleDoubleExpIcon = 0xe0b020;
inline int SampleBuffCellMiddleX(int frameWidth) {
  return frameWidth - kSampleBuffFromRight + kSampleBuffCellSide / 2;
}
inline int SampleBuffCellMiddleY(int cell) {
  return kSampleBuffCellY + cell * kSampleBuffCellStep + kSampleBuffCellSide / 2;
}
inline std::string SampleBuffBarMismatch(const PixelAt& pixel, int frameWidth) {
  std::string wrong;
  const struct {
    int cell;
    uint32_t colour;
    const char* what;
  } icons[] = {{0, kSampleHpReserveIcon, "the HP reserve's buff icon"},
               {1, kSampleDoubleExpIcon, "the double experience's buff icon"}};
  for (const auto& icon : icons) {
    const int x = SampleBuffCellMiddleX(frameWidth), y = SampleBuffCellMiddleY(icon.cell);
    if (!NearColour(pixel(x, y), icon.colour)) wrong += ColourAt(icon.what, x, y, pixel(x, y));
  }
  return wrong;
}

// The beginner guide's first button at its place (gui/beginner_guide_hint.xml:
// the window at 440, 300, the button 32 x 32 at 4, 4 in it), once it has
// flown in from the start icon, in guide_hint.png's blue
// (manifest-hints.txt), read in its middle.
inline constexpr int kSampleGuideButtonX = 440 + 4 + 16, kSampleGuideButtonY = 300 + 4 + 16;
inline constexpr uint32_t kSampleGuideButton = 0x40c0f0;
inline std::string SampleGuideButtonMismatch(const PixelAt& pixel) {
  const uint32_t at = pixel(kSampleGuideButtonX, kSampleGuideButtonY);
  if (NearColour(at, kSampleGuideButton)) return std::string();
  return ColourAt("the beginner guide's button", kSampleGuideButtonX, kSampleGuideButtonY, at);
}

// The frame-rate hint (gui/fpsHint.xml at 340, 14) and its text's rows of
// glyphs; the pixels of the text are those far from the area's most
// common colour (the hint's body). A shown hint has at least
// kSampleLeastHintInk of them.
constexpr int kSampleLeastHintInk = 80;
inline int SampleFrameRateHintInk(const PixelAt& pixel) {
  constexpr int kLeft = 346, kRight = 630, kTop = 16, kBottom = 86;
  std::map<uint32_t, int> counts;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) ++counts[pixel(x, y) & 0xFFFFFF];
  uint32_t body = 0;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) {
      most = count;
      body = colour;
    }
  int ink = 0;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x)
      if (!NearColour(pixel(x, y), body, 60)) ++ink;
  return ink;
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
