#pragma once
// What the item use and equipping screen tests add to the inventory's
// screen: the equipment dialog's layout (its 14 cells in a 4 x 4 grid of
// 32-pixel cells right of the inventory's grid, below the money label),
// the wait bar's layout under it, the places of both on the screen and
// the requests the dialogs send, as bytes.
#include <cstdint>
#include <string>

#include "client/dialogs/character/equip_dialog.h"
#include "inventory_screen_tables.h"
#include "support/layout_writer.h"

namespace inventory_screen {

// The equipment window and its cells: position p at column p % 4, row
// p / 4, 34 pixels apart.
constexpr int kEquipLeft = 176, kEquipTop = 40, kEquipSize = 142;
constexpr int kEquipCellsAt = 4, kEquipPitch = 34, kEquipColumns = 4;
constexpr uint8_t kWeaponPosition = 7;

// The wait window and its bar, under the equipment window.
constexpr int kWaitLeft = 176, kWaitTop = 200, kWaitWidth = 140, kWaitHeight = 24;
constexpr int kBarAt = 4, kBarWidth = 132, kBarHeight = 16;

inline std::string EquipScreenLayout() {
  orvix::test::LayoutControl window{
      "window", "equip", {kEquipLeft, kEquipTop, kEquipSize, kEquipSize}, {}, "", "default"};
  for (uint32_t position = 0; position < client::dialogs::kEquipPositions; ++position) {
    const int x = kEquipCellsAt + static_cast<int>(position % kEquipColumns) * kEquipPitch;
    const int y = kEquipCellsAt + static_cast<int>(position / kEquipColumns) * kEquipPitch;
    orvix::test::LayoutControl cell{
        "cell", client::dialogs::kEquipCellNames[position], {x, y, kCell, kCell}, {}, "", ""};
    cell.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
    window.children.push_back(cell);
  }
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string WaitScreenLayout() {
  orvix::test::LayoutControl window{
      "window", "wait", {kWaitLeft, kWaitTop, kWaitWidth, kWaitHeight}, {}, "", "default"};
  window.children.push_back(
      {"progressbar", "wait.bar", {kBarAt, kBarAt, kBarWidth, kBarHeight}, {}, "", "default"});
  return orvix::test::WriteAttributeLayout({window});
}

// The top left corner of an equipment cell on the screen.
inline int equipCellX(uint32_t position) {
  return kEquipLeft + kEquipCellsAt + static_cast<int>(position % kEquipColumns) * kEquipPitch;
}
inline int equipCellY(uint32_t position) {
  return kEquipTop + kEquipCellsAt + static_cast<int>(position / kEquipColumns) * kEquipPitch;
}

// The requests, as the server reads them.
inline Bytes UseRequest(uint8_t slot) {
  // 315: the slot, target kind 0 (the user), no character, no target slot.
  return {0x3b, 0x01, slot, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7f};
}
inline Bytes EquipRequest(uint8_t slot, uint8_t position) { return {0x52, 0x01, slot, position}; }
inline Bytes TakeOffRequest(uint8_t position, uint8_t slot) { return {0x53, 0x01, position, slot}; }
inline const Bytes kEnchantStartRequest = {0x93, 0x01};

}  // namespace inventory_screen
