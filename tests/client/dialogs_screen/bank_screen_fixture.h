#pragma once
// The bank and the item container on a real window beside the inventory:
// the item use screen's fixture with the equipment dialog hidden, the bank
// right of the inventory (a 5 x 6 grid of 24-pixel cells), the container's
// window of one cell, a stack kind of fish (purple) and a basket that keeps
// fish, the game's dialog port answering the bank group and the
// inventory's showing as the client's, and the bank's and the container's
// neighbour parts filled. Everything goes at the end: the two dialogs,
// the scripts' bank entries and the neighbour parts.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item_container.h"
#include "client/game/messages/item_messages.h"
#include "client/game/world/game_dialog_port.h"
#include "item_use_screen_fixture.h"

namespace inventory_screen {

using client::dialogs::CDlgBank;
using client::dialogs::CDlgItemContainer;

constexpr uint32_t kFish = 1007;    // stackable, 99 to a stack: purple
constexpr uint32_t kBasket = 1008;  // keeps up to 50 of a kind of function 7: orange
const Rgba kPurple{160, 0, 200, 255};

// The bank window right of the inventory, its grid under the page boxes.
constexpr int kBankLeft = 176, kBankTop = 0, kBankWidth = 144, kBankHeight = 240;
constexpr int kBankGridLeft = 12, kBankGridTop = 24, kBankCell = 24;
// The container window: one 32-pixel cell 12 pixels into a 56-pixel window.
constexpr int kContainerSize = 56, kContainerCellAt = 12;
// Where the inventory stands while the container opens beside it.
constexpr int kShiftedInventoryLeft = 120;

inline std::string BankScreenLayout() {
  orvix::test::LayoutControl window{
      "window", "bank", {kBankLeft, kBankTop, kBankWidth, kBankHeight}, {}, "", "default"};
  for (int page = 0; page < CDlgBank::kPageCount; ++page)
    window.children.push_back({"checkbox",
                               "bank.checkbox." + std::to_string(page),
                               {kBankGridLeft + page * 24, 4, 16, 16},
                               {},
                               "",
                               ""});
  orvix::test::LayoutControl grid{
      "cell", "bank.cell.item", {kBankGridLeft, kBankGridTop, 5 * kBankCell, 6 * kBankCell}, {}, "",
      ""};
  grid.attributes = {{"cellwidth", std::to_string(kBankCell)},
                     {"cellheight", std::to_string(kBankCell)}};
  window.children.push_back(grid);
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string ContainerScreenLayout() {
  orvix::test::LayoutControl window{"window", "fish", {0, 100, kContainerSize, kContainerSize},
                                    {},       "",     "default"};
  orvix::test::LayoutControl cell{
      "cell", "fish.cell", {kContainerCellAt, kContainerCellAt, kCell, kCell}, {}, "", ""};
  cell.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  window.children.push_back(cell);
  return orvix::test::WriteAttributeLayout({window});
}

// The inventory's icons with the fish's purple and the basket's orange.
inline std::string StorageIconTable() {
  std::string xml = IconTable();
  xml.erase(xml.rfind("</icons>"));
  return xml + "<icon id=\"7\" file=\"" + kFolder + "/purple.png\" rect=\"0,0,32,32\"/>\n" +
         "<icon id=\"8\" file=\"" + kFolder + "/orange.png\" rect=\"0,0,32,32\"/>\n</icons>\n";
}

inline std::vector<cvdata::test::TestItem> StorageItemTable() {
  std::vector<cvdata::test::TestItem> types = ItemTable();
  cvdata::test::TestItem fish = cvdata::test::ItemOfKind(kFish, 0x1000, 99);
  fish.icon = 7;
  fish.func[0] = 7;
  cvdata::test::TestItem basket = cvdata::test::ItemOfKind(kBasket, 0x2000000, 1);
  basket.icon = 8;
  basket.func[0] = 7;
  basket.func[1] = 50;
  types.push_back(fish);
  types.push_back(basket);
  return types;
}

// The client's bank group of the dialog port, and the inventory's showing.
class StorageScreenPort : public cvgame::world::GameDialogPort {
 public:
  bool SetBankItemList(std::span<const zephrin::Item> items) override {
    return client::dialogs::BankPortSetItemList(items);
  }
  bool onA2CDeposit(uint8_t slot, uint8_t bankSlot, uint32_t count) override {
    return client::dialogs::BankPortDeposit(slot, bankSlot, count);
  }
  bool onA2CWithdraw(uint8_t bankSlot, uint8_t slot) override {
    return client::dialogs::BankPortWithdraw(bankSlot, slot);
  }
  bool bankShown() override { return client::dialogs::BankPortShown(); }
  void showBank() override { client::dialogs::BankPortShow(); }
  bool inventoryShown() override { return CDlgItem::isShow(); }
  void showInventory() override { CDlgItem::Instance()->Show(true, false); }
};

class BankOnScreen : public ItemUseOnScreen {
 protected:
  void adjustServices(cvgame::world::GameServices& services) override {
    services.dialogPort = &port_;
  }

  void SetUp() override {
    ItemUseOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgEquip::Instance()->Show(false, false);
    folder_.write("bank.xml", BankScreenLayout());
    folder_.write("fish.xml", ContainerScreenLayout());
    folder_.write("purple.png", SolidIcon(kPurple));
    folder_.write("icon.xml", StorageIconTable());
    folder_.write("item.bin", cvdata::test::itemBin(StorageItemTable()));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CIconRes::instance().Unload();
    ASSERT_NO_FATAL_FAILURE(
        runScript("ItemManager.moveBankToItem = function() end "
                  "ItemManager.moveItemToBank = function() end "
                  "ItemManager.moveBankItem = function() end"));
    client::dialogs::FillStorageNeighbours(true);
  }

  void TearDown() override {
    CDlgItemContainer::destroy();
    CDlgBank::destroy();
    client::dialogs::FillStorageNeighbours(false);
    ItemUseOnScreen::TearDown();
  }

  // A server message through the game object, as the client takes it.
  int handle(uint16_t id, const Bytes& bytes) {
    return game_->handleMessage(id, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  static zephrin::Item banked(uint32_t id, uint8_t slot, uint16_t count) {
    zephrin::Item item;
    item.nID = id;
    item.cSlot = slot;
    item.wCountOrEndure = count;
    item.wCurrEndureMax = 100;
    return item;
  }
  // 308 with its records.
  static Bytes bankList(const std::vector<zephrin::Item>& items) {
    cvgame::msg::ItemBank list;
    list.count = static_cast<uint16_t>(items.size());
    list.records = cvgame::msg::InventoryList::of(items).records;
    return Encoded(list);
  }

  // The frame with the inventory and the bank.
  void drawBank() {
    drawFrame("item");
    drawFrame("bank");
  }

  static int bankCellX(int cell) { return kBankLeft + kBankGridLeft + cell % 5 * kBankCell; }
  static int bankCellY(int cell) { return kBankTop + kBankGridTop + cell / 5 * kBankCell; }
  static int bankMiddleX(int cell) { return bankCellX(cell) + kBankCell / 2; }
  static int bankMiddleY(int cell) { return bankCellY(cell) + kBankCell / 2; }
  // Pixels of a bank cell's bottom right quarter far from the colour under
  // them: the count's letters.
  int bankCountInk(int cell, const Rgba& under) {
    return ink(bankCellX(cell) + kBankCell / 2, bankCellY(cell) + kBankCell / 2, kBankCell / 2 - 1,
               kBankCell / 2 - 1, under);
  }

  StorageScreenPort port_;
};

}  // namespace inventory_screen
