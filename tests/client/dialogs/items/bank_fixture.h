#pragma once
// The headless bank and item container beside the headless inventory:
// their layouts ("bank.xml", "fish.xml") in the GUI folder, the item table
// with a stack of 99 more, the extra bank room the test sets (the buff
// records' kind 10), their neighbour parts filled, and the bank's
// "ItemManager" functions recording their calls after the inventory's.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "bank_layout.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item_container.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game_dialog_port.h"
#include "client/hud/common/input_box.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

inline constexpr uint32_t kArrow = 2001;  // stackable, 99 to a stack

inline std::string ContainerLayout() {
  LayoutControl window{"window", "fish", {0, 0, 250, 80}, {}, "", "default"};
  window.children.push_back({"cell", "fish.cell", {10, 10, 40, 40}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// The bank's script functions, recording as the inventory's do.
inline constexpr const char* kBankItemManagerStub = R"(
ItemManager.moveItemToBank = function(slot, bank, whole)
  table.insert(calls, "toBank " .. slot .. " " .. bank .. " " .. tostring(whole))
end
ItemManager.moveBankToItem = function(bank, slot)
  table.insert(calls, "toItem " .. bank .. " " .. slot)
end
ItemManager.moveBankItem = function(from, to)
  table.insert(calls, "bankMove " .. from .. " " .. to)
end
ItemManager.delBankItem = function(from) table.insert(calls, "bankDel " .. from) end
ItemManager.setBankItemEnchantPrompt = function(slot)
  table.insert(calls, "bankPrompt " .. slot)
end
)";

// A message's or request's bytes as its record encodes them.
template <class Message>
std::vector<uint8_t> EncodedBytes(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
// A record of the id at the slot with its count (stack or endurance).
inline zephrin::Item CountedRecord(uint32_t id, uint8_t slot, uint16_t count) {
  zephrin::Item item;
  item.nID = id;
  item.cSlot = slot;
  item.wCountOrEndure = count;
  return item;
}

// The game's dialog port with the bank's group and the inventory's
// showing answered by the dialogs, as the client's port answers them.
class StoragePort : public cvgame::world::GameDialogPort {
 public:
  bool SetBankItemList(std::span<const zephrin::Item> items) override {
    return BankPortSetItemList(items);
  }
  bool onA2CDeposit(uint8_t slot, uint8_t bankSlot, uint32_t count) override {
    return BankPortDeposit(slot, bankSlot, count);
  }
  bool onA2CWithdraw(uint8_t bankSlot, uint8_t slot) override {
    return BankPortWithdraw(bankSlot, slot);
  }
  bool bankShown() override { return BankPortShown(); }
  void showBank() override { BankPortShow(); }
  bool inventoryShown() override { return CDlgItem::isShow(); }
  void showInventory() override { CDlgItem::Instance()->Show(true, false); }
};

class BankTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("bank.xml", BankLayout());
    writeLayout("fish.xml", ContainerLayout());
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    cvdata::test::TestItem arrow = cvdata::test::ItemOfKind(kArrow, 0x1000, 99);
    arrow.icon = 11;
    types.push_back(arrow);
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    runScript(kBankItemManagerStub);
    FillStorageNeighbours(true);
    Neighbours().vip.value = [this](uint8_t kind) {
      return kind == CDlgItem::kVipInventoryRoom ? extraRoom
             : kind == CDlgBank::kVipBankRoom    ? bankRoom
                                                 : 0;
    };
    log_.clear();
  }

  void TearDown() override {
    CDlgItemContainer::destroy();
    CDlgBank::destroy();
    InventoryTest::TearDown();
  }

  // The bank with the extra room given and the records as 308 lists them.
  CDlgBank& bank(int32_t room = 0, std::vector<zephrin::Item> records = {}) {
    bankRoom = room;
    CDlgBank& dialog = *CDlgBank::Instance();
    dialog.SetBankItemList(records);
    connection_.requests.clear();
    log_.clear();
    return dialog;
  }
  // The inventory with the records at their slots.
  CDlgItem& stocked(std::vector<zephrin::Item> records, int32_t room = 0) {
    CDlgItem& items = inventory(room);
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    connection_.requests.clear();
    return items;
  }
  static zephrin::Item charged(uint32_t id, uint8_t slot, uint32_t uses) {
    zephrin::Item item = record(id, slot, 1);
    item.setNumberOfUses(uses);
    return item;
  }

  template <class Message>
  static std::vector<uint8_t> bytesOf(const Message& message) {
    return EncodedBytes(message);
  }
  // The whole message, or its first length bytes, through a handler.
  template <class Message>
  static int32_t deliver(int32_t (CDlgBank::*handler)(const uint8_t*, uint32_t),
                         const Message& message, size_t keep = SIZE_MAX) {
    std::vector<uint8_t> bytes = bytesOf(message);
    if (keep < bytes.size()) bytes.resize(keep);
    return (CDlgBank::Instance()->*handler)(bytes.data(), static_cast<uint32_t>(bytes.size()));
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

  // The count box's text, and its OK and cancel.
  static void typeCount(const std::string& text) {
    client::hud::CInputBox* box = client::hud::CInputBox::existing();
    ASSERT_NE(box, nullptr);
    auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(box->findCtrl("inputbox.edit.input"));
    ASSERT_NE(edit, nullptr);
    edit->setCaption(text.c_str());
  }
  static void pressOk() { client::hud::CInputBox::existing()->pressOk(); }
  static void pressCancel() { client::hud::CInputBox::existing()->pressCancel(); }

  void adjustServices(cvgame::world::GameServices& services) override {
    services.dialogPort = &port_;
  }

  int32_t bankRoom = 0;
  StoragePort port_;
};

}  // namespace client::dialogs::test
