#pragma once
// The headless home storage beside the headless inventory: the item
// store's layout ("home_bank.xml") in the GUI folder, an item table with a
// chief key (type flag 16) and a sub key (flag 32) besides the inventory's
// kinds, a home of its own (zone 2, address 0x0107) behind the storage
// services, and the home part of the neighbour table filled. The home's
// record comes only when a test hands it the server's home data.
#include <gtest/gtest.h>

#include <vector>

#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/game/home/client_home.h"
#include "client/game/messages/home_messages.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

inline constexpr uint32_t kChiefKey = 3001;
inline constexpr uint32_t kSubKey = 3002;
inline constexpr uint8_t kHomeZone = 2;
inline constexpr uint16_t kHomeAddress = 0x0107;

inline std::string HomeItemLayout() {
  LayoutControl window{"window", "home_bank", {20, 40, 240, 330}, {}, "", "default"};
  for (int page = 0; page < CDlgHomeItem::kPageCount; ++page)
    window.children.push_back({"checkbox",
                               "home_bank.checkbox." + std::to_string(page),
                               {10 + page * 40, 10, 30, 20},
                               {},
                               "",
                               ""});
  LayoutControl grid{"cell", "home_bank.cell.item", {10, 40, 220, 280}, {}, "", ""};
  grid.attributes.push_back({"count", "90"});
  window.children.push_back(grid);
  return orvix::test::WriteAttributeLayout({window});
}

// The pet store's layout ("home_treasure_box.xml"): its nine controls, or
// all but the one named.
inline std::string HomePetLayout(const std::string& without = "") {
  LayoutControl window{"window", "home_treasure_box", {300, 40, 260, 300}, {}, "", "default"};
  const LayoutControl controls[] = {
      {"cell", "home_treasure_box.cell.petlist", {10, 10, 240, 60}, {}, "", ""},
      {"cell", "home_treasure_box.cell.boxlist", {10, 80, 240, 60}, {}, "", ""},
      {"label", "home_treasure_box.petexplabel", {10, 150, 100, 20}, {}, "", ""},
      {"progressbar", "home_treasure_box.progressbar.petexp", {120, 150, 130, 20}, {}, "", ""},
      {"label", "home_treasure_box.boxenergy", {10, 180, 100, 20}, {}, "", ""},
      {"progressbar", "home_treasure_box.progressbar.boxenergy", {120, 180, 130, 20}, {}, "", ""},
      {"label", "home_treasure_box.petname", {10, 210, 100, 20}, {}, "", ""},
      {"label", "home_treasure_box.petlvl", {10, 240, 100, 20}, {}, "", ""},
      {"label", "home_treasure_box.petfaith", {120, 240, 100, 20}, {}, "", ""},
  };
  for (LayoutControl control : controls) {
    if (control.id == without) continue;
    if (control.type == "cell") control.attributes.push_back({"count", "10"});
    window.children.push_back(control);
  }
  return orvix::test::WriteAttributeLayout({window});
}

// A key record of a home (address at byte 17, zone at byte 19, its lock at
// bytes 20-23: 0 for a key the home took out of use).
inline zephrin::Item KeyRecord(uint32_t id, uint8_t slot, uint8_t zone = kHomeZone,
                               uint16_t address = kHomeAddress, uint32_t lock = 99) {
  zephrin::Item item;
  item.nID = id;
  item.cSlot = slot;
  item.use[0] = static_cast<uint8_t>(address);
  item.use[1] = static_cast<uint8_t>(address >> 8);
  item.use[2] = zone;
  for (int i = 0; i < 4; ++i) item.use[3 + i] = static_cast<uint8_t>(lock >> (8 * i));
  return item;
}

class HomeStorageTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("home_bank.xml", HomeItemLayout());
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    for (const auto& [id, flag] : {std::pair{kChiefKey, 16u}, std::pair{kSubKey, 32u}}) {
      cvdata::test::TestItem key = cvdata::test::ItemOfKind(id, 0, 1);
      key.flags = flag;
      types.push_back(key);
    }
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    SetHomeStorageServices({.home = [this] { return &home_; }, .classifyDropWidget = {}});
    FillHomeStorageNeighbours(true);
    log_.clear();
  }

  void TearDown() override {
    CDlgHomeItem::destroy();
    SetHomeStorageServices({});
    InventoryTest::TearDown();
  }

  // The server's home record of the fixture's home.
  void receiveHomeData() {
    cvgame::msg::HomeDataMessage data;
    data.record._nZone = kHomeZone;
    data.record._nAddress = kHomeAddress;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(data, bytes);
    ASSERT_EQ(home_.onMessage(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  }
  // The inventory holding the records at their slots, nothing sent yet.
  CDlgItem& holding(const std::vector<zephrin::Item>& records) {
    CDlgItem& items = inventory();
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    connection_.requests.clear();
    return items;
  }
  int32_t send(orvix::engine::CDlgBase& dialog, uint32_t type, orvix::engine::Widget* widget,
               uint32_t data1 = 0, uint32_t data2 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return dialog.ProcessMsg(&record);
  }
  // An inventory cell dropped on the widget of a dialog.
  int32_t dropFromInventory(orvix::engine::CDlgBase& dialog, orvix::engine::Widget* target,
                            uint8_t cell, uint8_t targetCell = 0) {
    orvix::engine::GUIEvent record =
        event(orvix::engine::kEventDrop, target, 0, (uint32_t{targetCell} << 16) | cell);
    record.data1Widget = CDlgItem::Instance()->getCellGrid();
    return dialog.ProcessMsg(&record);
  }

  cvgame::home::ClientHome home_{cvgame::home::HomeConfig{}};
};

}  // namespace client::dialogs::test
