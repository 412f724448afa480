#pragma once
// Fixture of equipping and taking off: the headless inventory with its
// user (inventory_messages_fixture.h), "equip.xml", an item table with a
// piece of equipment for each position kind, weapons of one and of two
// hands, an offhand and two holy kinds, and a per-item script table
// whose identification and binding answers the test sets ("unidentified"
// and "binds" by slot), recording its calls. The equipment's script
// events 38 to 41 are recorded. The characters' state rule lets every
// state equip (action 0). Everything goes at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/inventory_messages_fixture.h"
#include "equip_fixture.h"
#include "script/event_dispatcher.h"
#include "support/state_rule_scope.h"

namespace client::dialogs::test {

inline constexpr uint32_t kHelm = 2001;      // 0x1, position 0
inline constexpr uint32_t kBlade = 2002;     // one-handed weapon, position 7
inline constexpr uint32_t kGreatAxe = 2003;  // two-handed weapon, position 7
inline constexpr uint32_t kShield = 2004;    // offhand, position 8
inline constexpr uint32_t kHolyA = 2005;     // holy kind 1
inline constexpr uint32_t kHolyA2 = 2006;    // holy kind 1 again
inline constexpr uint32_t kHolyB = 2007;     // holy kind 2
inline constexpr uint32_t kRing = 2008;      // 0x100, position 10

inline std::vector<cvdata::test::TestItem> EquipItemTable() {
  auto type = [](uint32_t id, uint32_t bits) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, 100);
    item.icon = static_cast<uint16_t>(id - 2000);
    return item;
  };
  // The weapon or holy kind: function 1 with 0x2d in the upper half of X.
  auto withKind = [](cvdata::test::TestItem item, uint32_t kind) {
    item.func[0] = 1;
    item.x[0] = 0x2D0000;
    item.y[0] = kind;
    return item;
  };
  std::vector<cvdata::test::TestItem> table = InventoryItemTable();
  for (const cvdata::test::TestItem& item :
       {type(kHelm, 0x1), withKind(type(kBlade, 0x200), 0x1),
        withKind(type(kGreatAxe, 0x200), 0x400), type(kShield, 0x400),
        withKind(type(kHolyA, 0x20000000), 1), withKind(type(kHolyA2, 0x20000000), 1),
        withKind(type(kHolyB, 0x20000000), 2), type(kRing, 0x100)})
    table.push_back(item);
  return table;
}

inline constexpr const char* kEquipItemManager = R"(
unidentified = {}
binds = {}
ItemManager.getItemExtraIdentify = function(slot) return not unidentified[slot] end
ItemManager.getItemExtraBind = function(slot) if binds[slot] then return 1 end return 0 end
ItemManager.moveItemToEquip = function(slot, index)
  table.insert(calls, "toEquip " .. slot .. " " .. index)
end
ItemManager.moveEquipToItem = function(index, slot)
  table.insert(calls, "toItem " .. index .. " " .. slot)
end
ItemManager.delEquipItem = function(index) table.insert(calls, "delEquip " .. index) end
)";

class EquipActionsTest : public InventoryMessageTest {
 protected:
  void SetUp() override {
    InventoryMessageTest::SetUp();
    writeLayout("equip.xml", EquipLayout());
    writeData("item.bin", cvdata::test::itemBin(EquipItemTable()));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    runScript(kEquipItemManager);
    stateRule_ = std::make_unique<orvix::test::StateRuleScope>(lua_, kEquipAction);
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    for (uint32_t event = CDlgEquip::kEventEquipGot; event <= CDlgEquip::kEventUnequipped; ++event)
      dispatcher.regCustomEventHandler(event, kEventName, &noteEvent, 0);
    equipEvents().clear();
    inventory();
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    for (uint32_t event = CDlgEquip::kEventEquipGot; event <= CDlgEquip::kEventUnequipped; ++event)
      dispatcher.regCustomEventHandler(event, kEventName, orvix::kernel::NativeCustomEventFn{}, 0);
    dispatcher.dispatchCustomEvents();
    dispatcher.flushRemovals();
    equipEvents().clear();
    runScript("unidentified = nil binds = nil");
    stateRule_.reset();
    CDlgEquip::destroy();
    InventoryMessageTest::TearDown();
  }

  CDlgEquip& equip() { return *CDlgEquip::Instance(); }
  // An item of the id in an inventory slot.
  void carry(uint32_t id, uint8_t slot) {
    zephrin::Item item = record(id, slot, 100);
    item.wCurrEndureMax = 100;
    put(item);
  }
  // An item of the id in an equipment record.
  void wear(uint32_t id, uint8_t index) {
    zephrin::Item* worn = equip().getEquipItem(index);
    ASSERT_NE(worn, nullptr);
    *worn = record(id, index, 100);
    worn->wCurrEndureMax = 100;
  }
  uint32_t wornId(uint8_t index) { return equip().getEquipItem(index)->nID; }
  uint32_t carriedId(uint8_t slot) { return at(slot).nID; }
  // Every usable inventory slot from the first holds a potion.
  void fillInventory() {
    for (uint8_t slot = 0; slot < CDlgItem::getInvRoomCount(); ++slot)
      if (carriedId(slot) == 0) put(record(kPotion, slot, 1));
  }
  // The requests sent, and forgotten.
  std::vector<Bytes> takeRequests() {
    std::vector<Bytes> sent = requests();
    connection_.requests.clear();
    return sent;
  }
  // The equipment's events delivered so far, as "event first second".
  std::vector<std::string> takeEquipEvents() {
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    std::vector<std::string> seen = equipEvents();
    equipEvents().clear();
    return seen;
  }
  // Occupied records over the inventory and the equipment.
  int occupied() {
    int count = 0;
    for (const zephrin::Item& item : CDlgItem::Instance()->records()) count += item.nID != 0;
    for (uint8_t index = 0; index < kEquipRecords; ++index) count += wornId(index) != 0;
    return count;
  }
  // The bytes of the equipment records and of the inventory.
  std::string equipSnapshot() {
    std::string bytes(reinterpret_cast<const char*>(equip().getEquipArray()),
                      sizeof(zephrin::Item) * kEquipRecords);
    return bytes + snapshot();
  }

 private:
  // The action that equipping and taking off ask the state rule about.
  static constexpr int kEquipAction = 0;
  static constexpr const char* kEventName = "equip actions test";
  std::unique_ptr<orvix::test::StateRuleScope> stateRule_;
  static std::vector<std::string>& equipEvents() {
    static std::vector<std::string> seen;
    return seen;
  }
  static void noteEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
    equipEvents().push_back(std::to_string(event->type) + " " + std::to_string(event->data1) + " " +
                            std::to_string(event->data2));
  }
};

// The requests of the set switch, the equip, the take-off and the
// unfreeze.
inline constexpr uint16_t kSwitch = 337, kEquip = 338, kUnequip = 339, kUnfreeze = 757;

// A request's bytes: the id, then the fields.
inline Bytes Request(uint16_t id, std::initializer_list<uint8_t> fields) {
  Bytes bytes = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  bytes.insert(bytes.end(), fields.begin(), fields.end());
  return bytes;
}

}  // namespace client::dialogs::test
