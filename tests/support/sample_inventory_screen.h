#pragma once
// The sample's inventory in a picture of the game window, by the window's
// coordinates: gui/item.xml's window at 440, 100 with its cells of 32 x 32
// from 12, 32 in it, five to a row, and the stand-in's items in the slots
// it gives them (tools/game_server_peer/inventory_items.h), each in the
// icon the sample's item table names (the sheet's third row), whose shape
// covers the cell's middle.
#include <cstdint>
#include <string>
#include <tuple>

#include "inventory_items.h"
#include "support/sample_main_screen.h"

namespace orvix::test {

inline constexpr int kSampleInventoryX = 440, kSampleInventoryY = 100;
inline constexpr int kSampleInventoryCell = 32;

// The middle of the first page's cell of a slot.
inline int SampleInventoryCellX(uint8_t slot) {
  return kSampleInventoryX + 12 + slot % 5 * kSampleInventoryCell + kSampleInventoryCell / 2;
}
inline int SampleInventoryCellY(uint8_t slot) {
  return kSampleInventoryY + 32 + slot / 5 * kSampleInventoryCell + kSampleInventoryCell / 2;
}

// With shown, what differs from the inventory's first page showing the
// stand-in's potions, sword and hourglass; without, what still shows of
// them.
inline std::string SampleInventoryMismatch(const PixelAt& pixel, bool shown) {
  using namespace orvix::testpeer;
  struct Cell {
    uint8_t slot;
    uint32_t icon;  // index on the sheet
    const char* what;
  };
  std::string wrong;
  for (const Cell& cell :
       {Cell{kPotionSlot, 10, "the potions"}, Cell{kSecondSwordSlot, 12, "the old sword"},
        Cell{kTimedSlot, 11, "the hourglass"}}) {
    const int x = SampleInventoryCellX(cell.slot), y = SampleInventoryCellY(cell.slot);
    const uint32_t at = pixel(x, y);
    const bool there = NearColour(at, SampleRgb(orvix::sample::IconColour(cell.icon)));
    if (there != shown) wrong += ColourAt(shown ? cell.what : "still shown", x, y, at);
  }
  return wrong;
}

// What differs from the first page after the old sword was put on: the
// sword that was worn (the sheet's blade) in the old sword's cell, the
// potions still in theirs.
inline std::string SampleInventorySwapMismatch(const PixelAt& pixel) {
  using namespace orvix::testpeer;
  std::string wrong;
  for (const auto& [slot, icon, what] :
       {std::tuple<uint8_t, uint32_t, const char*>{kSecondSwordSlot, 8, "the sword worn before"},
        std::tuple<uint8_t, uint32_t, const char*>{kPotionSlot, 10, "the potions"}}) {
    const int x = SampleInventoryCellX(slot), y = SampleInventoryCellY(slot);
    const uint32_t at = pixel(x, y);
    if (!NearColour(at, SampleRgb(orvix::sample::IconColour(icon))))
      wrong += ColourAt(what, x, y, at);
  }
  return wrong;
}

}  // namespace orvix::test
