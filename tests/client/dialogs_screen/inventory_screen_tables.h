#pragma once
// What the inventory's screen test writes for the dialog to read: its
// layout (a 5 x 6 grid of 32-pixel cells and the money label under it), an item
// table of six types, an icon table naming one solid 32 x 32 picture per
// type, and a string table giving the equipment's star text and the
// damage text; the colours the screen shows them in, and the server's
// messages as bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/item_writer.h"
#include "client/game/messages/inventory_messages.h"
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "support/layout_writer.h"

namespace inventory_screen {

using orvix::test::Rgba;
using Bytes = std::vector<uint8_t>;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kSelectYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kCyan{0, 255, 255, 255};
const Rgba kOrange{255, 128, 0, 255};

constexpr const char* kFolder = "/invscreen";

// The item types and the colours of their icons.
constexpr uint32_t kPotion = 1001;        // stackable, 20 to a stack, used on the user: red
constexpr uint32_t kHelmet = 1002;        // equipment: blue
constexpr uint32_t kSword = 1003;         // a weapon: white
constexpr uint32_t kRing = 1004;          // neither stacks nor wears: green
constexpr uint32_t kOldSword = 1005;      // another weapon: cyan
constexpr uint32_t kEnchantStone = 1006;  // stackable, used on an equipment item: orange

struct IconPlan {
  uint32_t type;
  const char* file;
  Rgba colour;
};
inline const IconPlan kIcons[] = {
    {kPotion, "red.png", kRed},     {kHelmet, "blue.png", kBlue},
    {kSword, "white.png", kWhite},  {kRing, "green.png", kGreen},
    {kOldSword, "cyan.png", kCyan}, {kEnchantStone, "orange.png", kOrange}};

// The texts of the string table.
constexpr const char* kStarText = "+0";
constexpr const char* kDamagedText = "Dmg";

// The window at the screen's top left, leaving the right of the screen
// to the dialogs beside it; the grid's place in it and the money label's
// under the grid.
constexpr int kWindowWidth = 176, kWindowHeight = 240;
constexpr int kGridLeft = 8, kGridTop = 8, kCell = 32, kColumns = 5;
constexpr int kMoneyLeft = 8, kMoneyTop = 208, kMoneyWidth = 120, kMoneyHeight = 20;

inline std::string InventoryScreenLayout() {
  orvix::test::LayoutControl window{"window", "item", {0, 0, kWindowWidth, kWindowHeight},
                                    {},       "",     "default"};
  orvix::test::LayoutControl grid{
      "cell", "item.cell.item", {kGridLeft, kGridTop, kColumns * kCell, 6 * kCell}, {}, "", ""};
  grid.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  window.children.push_back(grid);
  window.children.push_back({"label",
                             "item.statictext.money",
                             {kMoneyLeft, kMoneyTop, kMoneyWidth, kMoneyHeight},
                             {},
                             "",
                             ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::vector<uint8_t> SolidIcon(const Rgba& colour) {
  return dialog_screen::SolidIconPng(colour, kCell);
}

inline std::string IconTable() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n";
  for (const IconPlan& icon : kIcons)
    xml += "<icon id=\"" + std::to_string(icon.type - 1000) + "\" file=\"" + kFolder + "/" +
           icon.file + "\" rect=\"0,0,32,32\"/>\n";
  return xml + "</icons>\n";
}

inline std::string StringTable() {
  return std::string("<root><string id=\"STRING_STAR0\" str=\"") + kStarText +
         "\"/><string id=\"STRING_DAMAGED\" str=\"" + kDamagedText + "\"/></root>";
}

inline std::vector<cvdata::test::TestItem> ItemTable() {
  auto type = [](uint32_t id, uint32_t bits, uint16_t count) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, count);
    item.icon = static_cast<uint16_t>(id - 1000);
    return item;
  };
  // The potion is used on the user alone (target sort 0x20), in battle
  // and out of it (need occasion 3), and asks no condition.
  cvdata::test::TestItem potion = type(kPotion, 0x1000, 20);
  potion.targetSort = 0x20;
  potion.occasion = 3;
  // The stone is used on an equipment item of the inventory (0x80) or
  // worn (0x200).
  cvdata::test::TestItem stone = type(kEnchantStone, 0x1000, 20);
  stone.targetSort = 0x80 | 0x200;
  stone.occasion = 3;
  return {potion,
          type(kHelmet, 0x1, 100),
          type(kSword, 0x200, 100),
          type(kRing, 0, 1),
          type(kOldSword, 0x200, 100),
          stone};
}

template <class Message>
Bytes Encoded(const Message& message) {
  Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

}  // namespace inventory_screen
