// The inventory window's input where it ends in the item use and the
// equipment's equip and take-off: a right click that uses an item, the
// clicks of the use, enchant and repair mouse operations, the signature's
// answer and the drops between the equipment and the inventory. Each case
// checks the request the use chain or the equipment sends.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/hud/common/wait_dialog.h"
#include "inventory_input_fixture.h"
#include "support/state_rule_scope.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kClickHealing = 1301;  // used on oneself anywhere
inline constexpr uint32_t kClickEnchant = 1302;  // enchants equipment
inline constexpr uint32_t kClickOnItem = 1303;   // used on an inventory item
inline constexpr uint32_t kClickSigner = 1304;   // signs an inventory item

uint16_t requestIdOf(const Bytes& request) {
  return request.size() >= 2 ? static_cast<uint16_t>(request[0] | (request[1] << 8)) : 0;
}

class InventoryInputUseTest : public InventoryInputTest {
 protected:
  void SetUp() override {
    InventoryInputTest::SetUp();
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    cvdata::test::TestItem healing = cvdata::test::ItemOfKind(kClickHealing, 0x1000, 20);
    healing.targetSort = 0x20;
    healing.occasion = 3;
    cvdata::test::TestItem enchant = cvdata::test::ItemOfKind(kClickEnchant, 0, 1);
    enchant.targetSort = 0x20;
    enchant.occasion = 3;
    // A self-only item refuses every other target: the clicks on an
    // inventory slot use items aimed at inventory items.
    cvdata::test::TestItem onItem = cvdata::test::ItemOfKind(kClickOnItem, 0x1000, 20);
    onItem.targetSort = 0x80;
    onItem.occasion = 3;
    cvdata::test::TestItem signer = onItem;
    signer.id = kClickSigner;
    signer.func[0] = CDlgItem::kSignFunction;
    types.push_back(healing);
    types.push_back(enchant);
    types.push_back(onItem);
    types.push_back(signer);
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    // Nothing cools down, binds or hides what it is; every state may use
    // an item and change the equipment.
    runScript(
        "ItemManager.useItemCheckCD = function() return true end "
        "ItemManager.getItemExtraBind = function() return 0 end "
        "ItemManager.getItemExtraIdentify = function() return true end");
    RegisterItemScriptOnce(lua_);
    // The scripts get a stand-in for the user (its class is not registered
    // here).
    EquipServices services;
    services.userScriptObject = [](lua_State* L) { return luabind::object(L, "user"); };
    SetEquipServices(std::move(services));
    useRule_.emplace(lua_, kUseItemAction);
    equipRule_.emplace(lua_, kEquipAction);
  }
  void TearDown() override {
    equipRule_.reset();
    useRule_.reset();
    SetEquipServices({});
    client::hud::DlgWait::destroy();
    InventoryInputTest::TearDown();
  }
  CDlgEquip& equipment() {
    writeLayout("equip.xml", EquipLayout());
    return *CDlgEquip::Instance();
  }

  static constexpr int kEquipAction = 0;
  static constexpr int kUseItemAction = 28;
  std::optional<orvix::test::StateRuleScope> useRule_;
  std::optional<orvix::test::StateRuleScope> equipRule_;
};

TEST_F(InventoryInputUseTest, ARightClickWithNoReceiverOpenUsesTheItem) {
  CDlgItem& items = shownInventory({record(kClickHealing, 0, 5)});
  addUser();
  EXPECT_EQ(rightClick(items, 0), 2);
  const std::vector<Bytes> sent = requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(requestIdOf(sent[0]), 315);
  ASSERT_EQ(sent[0].size(), 13u);
  EXPECT_EQ(sent[0][2], 0) << "the used slot";
}

TEST_F(InventoryInputUseTest, TheUseModeClickSendsTheUseAndEndsTheMode) {
  CDlgItem& items = shownInventory({record(kClickOnItem, 0, 5), record(kSword, 2, 100)});
  addUser();
  items.setUseSlot(0);
  game_->SetMouseOperation(CDlgItem::kPickTargetMouseOperation, false);
  EXPECT_EQ(click(items, 2), 2);
  ASSERT_FALSE(requests().empty());
  EXPECT_EQ(requestIdOf(requests().back()), 315);
  EXPECT_EQ(mouseOperation(), 0);
}

TEST_F(InventoryInputUseTest, TheEnchantModeClickStartsTheEnchantOnTheInventorySlot) {
  CDlgItem& items = shownInventory({record(kClickEnchant, 0, 1), record(kSword, 2, 100)});
  addUser();
  items.setUseSlot(0);
  game_->SetMouseOperation(CDlgItem::kEnchantMouseOperation, false);
  EXPECT_EQ(click(items, 2), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{Bytes({0x93, 0x01})});
  EXPECT_EQ(mouseOperation(), 0);
}

TEST_F(InventoryInputUseTest, TheRepairModeClickRepairsADamagedItem) {
  CDlgItem& items = shownInventory({record(kClickOnItem, 0, 5), record(kSword, 2, 40)});
  addUser();
  items.setUseSlot(0);
  game_->SetMouseOperation(CDlgItem::kRepairUseMouseOperation, false);
  EXPECT_EQ(click(items, 2), 2);
  ASSERT_FALSE(requests().empty());
  EXPECT_EQ(requestIdOf(requests().back()), 315);
}

TEST_F(InventoryInputUseTest, TheSignaturesOkSendsTheText) {
  CDlgItem& items = shownInventory({record(kClickSigner, 0, 5), record(kSword, 1, 100)});
  addUser();
  // The signer's use chose the use slot and started the signing mode.
  items.setUseSlot(0);
  runScript("ItemManager.checkItemCanSigned = function(slot) return true end");
  game_->SetMouseOperation(CDlgItem::kSignMouseOperation, false);
  EXPECT_EQ(click(items, 1), 2);
  ASSERT_TRUE(inputBoxShown());
  auto* field = dynamic_cast<orvix::engine::GUI_edit*>(named("inputbox.edit.input"));
  ASSERT_NE(field, nullptr);
  field->setCaption("abc");
  client::hud::CInputBox::Instance()->pressOk();
  const std::vector<Bytes> sent = requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(requestIdOf(sent[0]), 317);
  ASSERT_EQ(sent[0].size(), 44u);
  EXPECT_EQ(sent[0][2], 0) << "the signer's slot";
  EXPECT_EQ(sent[0][3], CDlgItem::kTargetInventoryItem);
  EXPECT_EQ(sent[0][12], 1) << "the signed slot";
  EXPECT_EQ(std::memcmp(&sent[0][13], "abc", 4), 0) << "the text and its zero";
}

TEST_F(InventoryInputUseTest, EquipmentDroppedOnTheInventoryTakesOffOrSwaps) {
  CDlgEquip& worn = equipment();
  addUser();
  const uint8_t position = static_cast<uint8_t>(zephrin::getEquipSlot(0x1));
  zephrin::Item sword = record(kSword, position, 100);
  *worn.getEquipItem(position) = sword;
  CDlgItem& items = shownInventory({record(kSword, 2, 100)});
  EXPECT_EQ(drop(items, 0, position, 1, 5), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{Bytes({0x53, 0x01, position, 5})})
      << "taken off into the empty slot";
  connection_.requests.clear();
  EXPECT_EQ(drop(items, 0, position, 1, 2), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{Bytes({0x52, 0x01, 2, position})})
      << "swapped with the slot's sword";
}

}  // namespace
}  // namespace client::dialogs::test
