// The local player's record as the client's user dialogs give it: the
// equipment dialog's record, the one the game object is handed and the
// world entry copies into, with the dialog's equipment records; the other
// rows stay silent.
#include <gtest/gtest.h>

#include <cstring>

#include "client/characters/user_dialogs.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/portraits/portrait_user.h"
#include "client/hud/toolbars/exp_progress.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "zephrin/game_records.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgEquip;

class UserRecordWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    game_.reset();
    cvgame::world::GameServices handed = services();
    handed.userRecord = ClientUserRecord();
    game_ = std::make_unique<cvgame::world::CGame>(handed);
  }
  void TearDown() override {
    client::characters::setUserDialogs(nullptr);
    HeadlessGameTest::TearDown();
    CDlgEquip::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
  }
};

TEST_F(UserRecordWiringTest, TheRecordIsTheEquipmentDialogsOneRecord) {
  EXPECT_EQ(client::characters::userDialogs().playerData(), nullptr);
  WireUserRecord();
  CDlgEquip* equip = CDlgEquip::existing();
  ASSERT_NE(equip, nullptr);
  zephrin::PlayerData* data = client::characters::userDialogs().playerData();
  ASSERT_EQ(data, equip->getUserProperty());
  ASSERT_EQ(data, game_->userRecord());
  // The record's bytes are the ones the world entry copies in.
  const uint32_t dbid = 42;
  std::memcpy(game_->userProperty(), &dbid, sizeof dbid);
  std::memcpy(game_->userProperty() + 6, "Sample", 7);
  EXPECT_EQ(data->nDBID, 42);
  EXPECT_STREQ(data->name, "Sample");
  // A whole record written through it replaces the game's.
  zephrin::PlayerData written{};
  written.Level = 12;
  *data = written;
  EXPECT_EQ(game_->userRecord()->Level, 12);
  EXPECT_EQ(game_->userRecord()->nDBID, 0);
  // The equipment rows are the dialog's records.
  EXPECT_EQ(client::characters::userDialogs().equipItem(0), equip->getEquipItem(0));
  EXPECT_EQ(client::characters::userDialogs().equipItem(27), equip->getEquipItem(27));
  EXPECT_EQ(client::characters::userDialogs().equipItem(28), nullptr);
  EXPECT_EQ(client::characters::userDialogs().equipArray(), equip->getEquipArray());
  // The record outlives the game object.
  game_.reset();
  EXPECT_EQ(client::characters::userDialogs().playerData(), equip->getUserProperty());
}

// The inventory's page row answers the inventory dialog's page once the
// dialog is made, and 0 before.
TEST_F(UserRecordWiringTest, TheInventoryPageIsTheInventoryDialogs) {
  WireUserRecord();
  EXPECT_EQ(client::characters::userDialogs().inventoryPage(), 0);
  client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::Instance();
  ASSERT_NE(items, nullptr);
  struct Unmake {
    ~Unmake() { client::dialogs::CDlgItem::destroy(); }
  } unmake;
  items->setPage(3);
  EXPECT_EQ(client::characters::userDialogs().inventoryPage(), 3);
  client::characters::userDialogs().refreshInvImage(95);  // no cells: nothing to redraw
  EXPECT_EQ(client::characters::userDialogs().inventoryPage(), 3);
}

TEST_F(UserRecordWiringTest, TheUseSlotAndTheUseAreTheInventoryDialogs) {
  using client::dialogs::CDlgItem;
  WireUserRecord();
  client::characters::UserDialogs& rows = client::characters::userDialogs();
  EXPECT_EQ(rows.currentUseItem(), -1);
  CDlgItem* items = CDlgItem::Instance();
  ASSERT_NE(items, nullptr);
  struct Unmake {
    ~Unmake() { CDlgItem::destroy(); }
  } unmake;
  EXPECT_EQ(rows.currentUseItem(), -1);
  items->setUseSlot(9);
  EXPECT_EQ(rows.currentUseItem(), 9);
  rows.useItem(12);
  EXPECT_EQ(items->useSlot(), 12);
  rows.useItem(-3);
  EXPECT_EQ(items->useSlot(), 12);
}

// The user's contact NPC changed: the rows pass it on to the game object,
// whose port closes the NPC service dialogs by role.
TEST_F(UserRecordWiringTest, TheNpcServiceDialogsCloseThroughTheGameObject) {
  WireUserRecord();
  client::characters::userDialogs().closeNpcServiceDialogs();
  EXPECT_EQ(linesWith("NpcServiceDialogs.sale.hide is not there yet"), 1u);
  EXPECT_EQ(linesWith("NpcServiceDialogs.mailWrite.close is not there yet"), 1u);
}

// With the client's dialog port, the shop is among them: its role reaches
// the shop (which closes only when shown, and is not made to close) and
// notes no absence.
TEST_F(UserRecordWiringTest, TheContactsEndReachesTheShopThroughTheClientsPort) {
  game_.reset();
  cvgame::world::GameServices handed = services();
  handed.userRecord = ClientUserRecord();
  handed.dialogPort = &ClientDialogPort();
  game_ = std::make_unique<cvgame::world::CGame>(handed);
  WireUserRecord();
  log_.clear();
  client::characters::userDialogs().closeNpcServiceDialogs();
  EXPECT_EQ(client::dialogs::CDlgTradeNPC::existing(), nullptr);
  EXPECT_EQ(linesWith("NpcServiceDialogs.npcShop"), 0u);
}

}  // namespace
}  // namespace client::shell

namespace client::shell {
namespace {

// The character panel's rows: the attribute texts, the panel's properties
// (an id it does not take is said once), the level with its level-ups,
// the HP and MP, the fame and reputation of the record, and the data
// pages' display record.
TEST_F(UserRecordWiringTest, ThePanelsRowsAreTheEquipmentDialogs) {
  WireUserRecord();
  // The level goes on to the portrait and the experience bar, made here.
  struct Unmake {
    ~Unmake() {
      client::hud::CDlgPortraitUser::destroy();
      client::hud::CDlgExpProgress::destroy();
    }
  } unmake;
  client::characters::UserDialogs& rows = client::characters::userDialogs();
  CDlgEquip* equip = CDlgEquip::existing();
  ASSERT_NE(equip, nullptr);
  zephrin::PlayerData& record = *equip->getUserProperty();
  record.Level = 4;
  rows.storeLevel(6);
  EXPECT_EQ(int{record.Level}, 6);
  EXPECT_EQ(equip->levelUpCount(), 2);
  rows.updateEquipProperty(70, 15);
  EXPECT_EQ(equip->captainBonus(), 15);
  rows.updateEquipProperty(99, 1);
  rows.updateEquipProperty(99, 2);
  rows.updateEquipProperty(-4, 2);
  EXPECT_EQ(linesWith("property 99 is not the panel's"), 1u);
  EXPECT_EQ(linesWith("property -4 is not the panel's"), 1u);
  rows.showPropertyText(3, "17");  // no layout: no text to set
  rows.showPropertyText(40, "17");
  record.nReputation = 300;
  const int32_t fame = -25;
  std::memcpy(reinterpret_cast<uint8_t*>(&record) + 173, &fame, sizeof fame);
  EXPECT_EQ(rows.reputation(), 300);
  EXPECT_EQ(rows.fame(), -25);
  record.wInt = 9;
  equip->setPendingPoints(3, 2);
  rows.updateDataPages();
  EXPECT_EQ(int{equip->getDisplayProperty()->wInt}, 11);
  rows.updateData();
  rows.refreshUserHPMP();
  EXPECT_EQ(int{equip->getDisplayProperty()->wInt}, 9) << "the points given back";
}

}  // namespace
}  // namespace client::shell
