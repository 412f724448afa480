// The inventory's answers through the client's wiring: the action bars'
// world, the user dialogs' money test, the item functions' inventory
// points, the shop goods' money test and count, and the item texts' money
// and item extra data. Each answers from a headless inventory (and
// equipment dialog and game object) once it is made, and the point's
// neutral answer before.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/characters/user_dialogs.h"
#include "client/data/goods.h"
#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game_fakes.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/inventory_answers_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "support/data_config_mount.h"
#include "support/state_rule_scope.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"
#include "zephrin/lua_enum.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgEquip;
using client::dialogs::CDlgItem;

constexpr uint32_t kPotion = 1001;     // stackable, 20 to a stack
constexpr uint32_t kCharges = 1002;    // charged, 10 uses at most
constexpr uint32_t kPouch = 1003;      // container of function 7
constexpr uint32_t kSword = 1004;      // equipment, cool-down 9
constexpr uint32_t kMercenary = 1006;  // calls a mercenary, cool-down 33
constexpr uint32_t kHerb = 1007;       // stackable of function 7
constexpr uint32_t kFeather = 1010;    // usable only while dead, never held

std::vector<cvdata::test::TestItem> ItemTable() {
  const auto type = &cvdata::test::ItemOfKind;
  cvdata::test::TestItem pouch = type(kPouch, 0x2000000, 1);
  pouch.func[0] = 7;
  cvdata::test::TestItem sword = type(kSword, 0x1, 100);
  sword.cdid = 9;
  cvdata::test::TestItem mercenary = type(kMercenary, 0, 1);
  mercenary.func[2] = CDlgItem::kMercenaryFunction;
  mercenary.cdid = 33;
  cvdata::test::TestItem herb = type(kHerb, 0x1000, 20);
  herb.func[0] = 7;
  cvdata::test::TestItem feather = type(kFeather, 0x1000, 20);
  feather.occasion = 4;
  return {type(kPotion, 0x1000, 20),
          type(kCharges, 0x8000000, 10),
          pouch,
          sword,
          mercenary,
          herb,
          feather};
}

class InventoryAnswersTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    cvgame::world::GameServices withConnection = services();
    withConnection.connection = &connection_;
    game_ = std::make_unique<cvgame::world::CGame>(withConnection);
    std::ofstream(data_.path() / "item.bin", std::ios::binary)
        << cvdata::test::itemBin(ItemTable());
    mount_ = std::make_unique<orvix::test::DataConfigMount>(data_.path().string());
    ASSERT_TRUE(mount_->mounted());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    savedPoints_ = cvbind::itemScriptPoints();
    savedTrade_ = cvdata::GetTradeInventory();
    savedTexts_ = cvdata::GetItemTextWorld();
    WireInventoryAnswers();
    WireUserRecord();
    client::hud::SetActionBarWorld(&bars_);
    log_.clear();
  }
  void TearDown() override {
    client::hud::SetActionBarWorld(nullptr);
    client::characters::setUserDialogs(nullptr);
    cvbind::itemScriptPoints() = savedPoints_;
    cvdata::GetTradeInventory() = savedTrade_;
    cvdata::GetItemTextWorld() = savedTexts_;
    luaL_dostring(lua_, "ItemManager = nil cleared = nil userTable = nil");
    HeadlessGameTest::TearDown();
    CDlgItem::destroy();
    CDlgEquip::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    mount_.reset();
  }

  // The inventory made, holding: 0 a sword, 2 potions (18, locked), 3
  // potions (4), 4 herbs (3), 5 a pouch keeping 5 herbs, 6 the mercenary
  // item (locked, frozen), 7 charges with 6 uses, 8 a fresh split stack of
  // 2 potions (unique id 0). Unique ids are 100 + slot otherwise.
  CDlgItem& inventory() {
    CDlgItem& items = *CDlgItem::Instance();
    auto put = [&](uint8_t slot, uint32_t id, uint16_t count) -> zephrin::Item& {
      zephrin::Item& item = *items.GetInvItem(slot);
      item = zephrin::Item{};
      item.nID = id;
      item.cSlot = slot;
      item.wCountOrEndure = count;
      item.nUID = 100 + slot;
      return item;
    };
    put(0, kSword, 100);
    put(2, kPotion, 18);
    items.setInvItemIsLock(2, true);
    put(3, kPotion, 4);
    put(4, kHerb, 3);
    zephrin::Item& pouch = put(5, kPouch, 1);
    pouch.use[2] = static_cast<uint8_t>(kHerb & 0xFF);  // the herb kept inside
    pouch.use[3] = static_cast<uint8_t>(kHerb >> 8);
    pouch.use[4] = 5;
    put(6, kMercenary, 1).bFreeze = true;
    items.setInvItemIsLock(6, true);
    put(7, kCharges, 1).setNumberOfUses(6);
    put(8, kPotion, 2).nUID = 0;
    return items;
  }
  // The local player, whose actor table answers 40 tokens, with 60 money.
  void addUser() {
    auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    ASSERT_EQ(luaL_dostring(lua_,
                            "userTable = { funcGetClassExtValue = function(self, key) "
                            "if key == 'TOKEN' then return 40 end return 0 end }"),
              0);
    user->_objActor = LuaManager::getInstance()->getGlobals()["userTable"];
    game_->userRecord()->dwGold = 60;
  }
  size_t errorLines(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_.errorMessages()) n += line.find(text) != std::string::npos;
    return n;
  }

  // An answer as a number, before the inventory is made and after.
  struct Answer {
    const char* name;
    std::function<int64_t()> ask;
    int64_t before, after;
  };
  void expectAnswers(const std::vector<Answer>& answers, const std::function<void()>& make) {
    for (const Answer& a : answers) EXPECT_EQ(a.ask(), a.before) << "before: " << a.name;
    make();
    for (const Answer& a : answers) EXPECT_EQ(a.ask(), a.after) << "after: " << a.name;
  }

  cvgame::world::test::RecordingConnection connection_{recorder_};
  GameActionBarWorld bars_;

 private:
  orvix::test::TempDir data_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  cvbind::ItemScriptPoints savedPoints_;
  cvdata::TradeInventory savedTrade_;
  cvdata::ItemTextWorld savedTexts_;
};

// The bars' searches and counts are the inventory's; ids 0, unique id 0
// and function 0 name nothing (the inventory's own searches would take an
// empty slot, a fresh split stack and any item with an unused function
// place).
TEST_F(InventoryAnswersTest, TheActionBarsSearchAndCountTheInventory) {
  client::hud::ActionBarWorld& w = client::hud::actionBarWorld();
  ASSERT_EQ(&w, &bars_);
  const std::vector<Answer> answers = {
      {"first unlocked potion", [&] { return w.findItemSlot(kPotion, false); }, -1, 3},
      {"first potion, locked too", [&] { return w.findItemSlot(kPotion, true); }, -1, 2},
      {"an item not held", [&] { return w.findItemSlot(kFeather, true); }, -1, -1},
      {"item id 0", [&] { return w.findItemSlot(0, true); }, -1, -1},
      {"slot of a unique id", [&] { return w.slotOfUid(103); }, -1, 3},
      {"unique id 0", [&] { return w.slotOfUid(0); }, -1, -1},
      {"a unique id not held", [&] { return w.slotOfUid(999); }, -1, -1},
      {"a locked slot", [&] { return w.slotLocked(2); }, 0, 1},
      {"an unlocked slot", [&] { return w.slotLocked(3); }, 0, 0},
      {"a slot past the records", [&] { return w.slotLocked(200); }, 0, 0},
      {"a free slot", [&] { return w.hasFreeSlot(); }, 0, 1},
      {"first unlocked item of function 7", [&] { return w.findItemByFunc(7); }, 255, 4},
      {"function of locked items only",
       [&] { return w.findItemByFunc(CDlgItem::kMercenaryFunction); }, 255, 255},
      {"function 0", [&] { return w.findItemByFunc(0); }, 255, 255},
      {"function past 16 bits", [&] { return w.findItemByFunc(0x10007); }, 255, 255},
      {"potions, every stack", [&] { return w.itemCount(kPotion); }, 0, 24},
      {"herbs, with those a pouch keeps", [&] { return w.itemCount(kHerb); }, 0, 8},
      {"uses of the charged kind", [&] { return w.itemCount(kCharges); }, 0, 6},
      {"a record of another kind", [&] { return w.itemCount(kSword); }, 0, 1},
      {"id 0", [&] { return w.itemCount(0); }, 0, 0},
  };
  expectAnswers(answers, [&] { inventory(); });

  // A full inventory has no free slot.
  CDlgItem& items = *CDlgItem::existing();
  for (uint8_t slot = 0; slot < CDlgItem::kBaseRoom; ++slot)
    if (items.GetInvItem(slot)->nID == 0) items.GetInvItem(slot)->nID = kSword;
  EXPECT_FALSE(w.hasFreeSlot());
}

// An entry's item record: the item table's type with the frozen state of
// the first slot holding it; nothing for an id the table lacks.
TEST_F(InventoryAnswersTest, TheActionBarsItemRecordIsTheTablesTypeWithTheInventorysCopy) {
  client::hud::ActionBarWorld& w = client::hud::actionBarWorld();
  client::hud::ActionBarItem item;
  EXPECT_FALSE(w.itemRecord(kMercenary, item)) << "no inventory yet";
  inventory();
  const struct {
    uint32_t id;
    bool known;
    uint32_t typeBits;
    int32_t cooldownId;
    bool usesLockedSlot, onlyWhileDead, frozen;
  } cases[] = {{kMercenary, true, 0, 33, true, false, true},
               {kSword, true, 0x1, 9, false, false, false},
               {kFeather, true, 0x1000, 0, false, true, false},
               {5555, false, 0, 0, false, false, false},
               {0, false, 0, 0, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    item = client::hud::ActionBarItem{};
    ASSERT_EQ(w.itemRecord(c.id, item), c.known);
    if (!c.known) continue;
    EXPECT_EQ(item.id, c.id);
    EXPECT_EQ(item.typeBits, c.typeBits);
    EXPECT_EQ(item.cooldownId, c.cooldownId);
    EXPECT_EQ(item.usesLockedSlot, c.usesLockedSlot);
    EXPECT_EQ(item.onlyWhileDead, c.onlyWhileDead);
    EXPECT_EQ(item.frozen, c.frozen);
    EXPECT_EQ(item.name, "item" + std::to_string(c.id));
  }
  // An item entry of the local player finds its slot through them, or
  // asks for the item it lacks.
  addUser();
  client::hud::ActionBarInfo potion;
  potion._cType = client::hud::kBarItem;
  potion.setItemId(kPotion);
  potion.Validate(nullptr, nullptr);
  EXPECT_EQ(potion._nInvalid, 0u);
  EXPECT_EQ(potion._nRefPos, 3);
  client::hud::ActionBarInfo feather;
  feather._cType = client::hud::kBarItem;
  feather.setItemId(kFeather);
  feather.Validate(nullptr, nullptr);
  EXPECT_EQ(feather._nInvalid, 14u);
  EXPECT_EQ(feather._nNeed, kFeather);
}

// The user dialogs' money test: tokens first with sources bit 1, money
// with bit 0; a negative amount is refused with an Error line.
TEST_F(InventoryAnswersTest, TheUserDialogsMoneyTestIsTheInventorys) {
  client::characters::UserDialogs& dialogs = client::characters::userDialogs();
  addUser();
  const std::vector<Answer> answers = {
      {"tokens then money", [&] { return dialogs.checkGold(100, 3); }, 0, 1},
      {"too few tokens alone", [&] { return dialogs.checkGold(100, 2); }, 0, 0},
      {"enough tokens alone", [&] { return dialogs.checkGold(40, 2); }, 0, 1},
      {"too little money", [&] { return dialogs.checkGold(100, 1); }, 0, 0},
      {"enough money", [&] { return dialogs.checkGold(60, 1); }, 0, 1},
      {"no source", [&] { return dialogs.checkGold(0, 0); }, 0, 0},
      {"a negative amount", [&] { return dialogs.checkGold(-1, 3); }, 0, 0},
  };
  expectAnswers(answers, [&] { inventory(); });
  EXPECT_EQ(errorLines("[ClientUser::checkGold] the amount -1 is negative"), 1u);
}

// The item functions' inventory points: counts, room, records, locks and
// the drop request (314 with the slot) of a slot within the room.
TEST_F(InventoryAnswersTest, TheItemFunctionsInventoryPointsAreTheInventorys) {
  cvbind::ItemScriptPoints& p = cvbind::itemScriptPoints();
  auto uidAt = [&](uint8_t slot) -> int64_t {
    const zephrin::Item* item = p.getInvItem(slot);
    return item != nullptr ? int64_t{item->nUID} : -1;
  };
  auto lockThenRead = [&](uint8_t slot) -> int64_t {
    p.setInvItemIsLock(slot, true);
    const bool locked = p.isInvItemLocked(slot);
    p.setInvItemIsLock(slot, false);
    return locked;
  };
  auto dropsSent = [&](uint8_t slot) -> int64_t {
    const size_t before = connection_.requests.size();
    p.dropItem(slot);
    return static_cast<int64_t>(connection_.requests.size() - before);
  };
  const std::vector<Answer> answers = {
      {"count of potions", [&] { return p.getItemCount(kPotion); }, 0, 24},
      {"room", [&] { return p.getInvRoomCount(); }, 0, 30},
      {"record of slot 3", [&] { return uidAt(3); }, -1, 103},
      {"record past the room", [&] { return uidAt(30); }, -1, -1},
      {"a locked slot", [&] { return p.isInvItemLocked(2); }, 0, 1},
      {"an unlocked slot", [&] { return p.isInvItemLocked(3); }, 0, 0},
      {"locking a slot", [&] { return lockThenRead(3); }, 0, 1},
      {"locking a slot past the room", [&] { return lockThenRead(40); }, 0, 0},
      {"dropping slot 3", [&] { return dropsSent(3); }, 0, 1},
      {"dropping past the room", [&] { return dropsSent(40); }, 0, 0},
  };
  expectAnswers(answers, [&] { inventory(); });
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{0x3A, 0x01, 3}));
}

// The shop goods' inventory: the money test (tokens first when asked) and
// the count of an id; a negative need is refused with an Error line.
TEST_F(InventoryAnswersTest, TheShopGoodsAskTheInventory) {
  cvdata::TradeInventory& trade = cvdata::GetTradeInventory();
  addUser();
  const std::vector<Answer> answers = {
      {"tokens then money", [&] { return trade.checkMoneyEnough(100, true); }, 0, 1},
      {"money alone, too little", [&] { return trade.checkMoneyEnough(100, false); }, 0, 0},
      {"money alone, enough", [&] { return trade.checkMoneyEnough(60, false); }, 0, 1},
      {"a negative need", [&] { return trade.checkMoneyEnough(-5, true); }, 0, 0},
      {"count of herbs", [&] { return trade.getItemCount(kHerb); }, 0, 8},
  };
  expectAnswers(answers, [&] { inventory(); });
  EXPECT_EQ(errorLines("[TradeInventory::checkMoneyEnough] the need -5 is negative"), 1u);
}

// The item texts' money is the user record's, once the equipment dialog
// holds it (read unsigned); the extra data goes through the game object's
// script call, and nowhere without a game.
TEST_F(InventoryAnswersTest, TheItemTextsMoneyAndExtraDataAreTheUserRecordsAndTheGames) {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  const std::vector<Answer> answers = {
      {"money", [&] { return texts.playerMoney(); }, 0, 1234},
  };
  expectAnswers(answers, [] { CDlgEquip::Instance()->getUserProperty()->dwGold = 1234; });
  CDlgEquip::existing()->getUserProperty()->dwGold = -1;
  EXPECT_EQ(texts.playerMoney(), 0xFFFFFFFFu);

  ASSERT_EQ(luaL_dostring(lua_,
                          "cleared = 0 ItemManager = { clearItemExtraPrompt = function() "
                          "cleared = cleared + 1 end }"),
            0);
  texts.clearItemExtraPrompt();
  EXPECT_EQ(evaluate("return cleared"), "1");
  game_.reset();
  texts.clearItemExtraPrompt();
  EXPECT_EQ(evaluate("return cleared"), "1") << "no game: nothing called";
}

// The item texts' conditions are the inventory's test of the local player,
// the user's side only and silent; the user dialogs' attribute conditions
// are its strength, vitality, intelligence and agility of the player
// (vitality read as "_wVit").
TEST_F(InventoryAnswersTest, TheConditionsAreTheInventorysTest) {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  client::characters::UserDialogs& dialogs = client::characters::userDialogs();
  using client::characters::ItemCondition;
  addUser();
  zephrin::attributeTypeEnum().push("EXTRA", 4);
  ASSERT_EQ(luaL_dostring(lua_,
                          "Attribute = { luaGetEntityAttribute = function(u, t, k) "
                          "if k == '_wVit' then return 30 end return 0 end }"),
            0);
  CDlgEquip::Instance()->getUserProperty()->Level = 10;
  const std::vector<Answer> answers = {
      {"level 10", [&] { return texts.testCondition(1, 10, nullptr); }, 0, 1},
      {"level 11", [&] { return texts.testCondition(1, 11, nullptr); }, 0, 0},
      {"a target's level: not the user's side",
       [&] { return texts.testCondition(18, 99, nullptr); }, 0, 1},
      {"vitality 30", [&] { return dialogs.testCondition(ItemCondition::Vitality, 30, 1, false); },
       0, 1},
      {"vitality 31", [&] { return dialogs.testCondition(ItemCondition::Vitality, 31, 1, false); },
       0, 0},
      {"strength 1", [&] { return dialogs.testCondition(ItemCondition::Strength, 1, 1, false); }, 0,
       0},
      {"agility 0", [&] { return dialogs.testCondition(ItemCondition::Agility, 0, 1, false); }, 0,
       1},
      {"intelligence of a mob user",
       [&] { return dialogs.testCondition(ItemCondition::Intelligence, 0, 0, false); }, 0, 0},
  };
  expectAnswers(answers, [&] { inventory(); });
  ASSERT_EQ(luaL_dostring(lua_, "Attribute = nil"), 0);
  zephrin::attributeTypeEnum().clear();
}

// The scripts' signing question and the price text go to the inventory:
// only the inventory's own records are asked about by slot (a copy of a
// record, as the bank or a tooltip of another dialog holds, is not), and
// the price is the first value paid from the sources of the second.
TEST_F(InventoryAnswersTest, TheSigningQuestionAndThePriceTextAreTheInventorys) {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  cvbind::ItemScriptPoints& p = cvbind::itemScriptPoints();
  ASSERT_EQ(luaL_dostring(lua_,
                          "ItemManager = { checkItemCanSigned = function(slot) "
                          "return slot == 3 end }"),
            0);
  zephrin::Item copy;
  copy.nID = kPotion;
  copy.cSlot = 3;
  addUser();
  EXPECT_FALSE(texts.canBeSigned(copy)) << "no inventory yet";
  EXPECT_EQ(p.makePriceString(150, 3), "");
  CDlgItem& items = inventory();
  EXPECT_TRUE(texts.canBeSigned(*items.GetInvItem(3)));
  EXPECT_FALSE(texts.canBeSigned(*items.GetInvItem(2)));
  EXPECT_FALSE(texts.canBeSigned(copy)) << "a copy is not the inventory's record";
  std::string direct;
  items.appendPriceInfo(direct, 150, 3, nullptr, nullptr, 0);
  EXPECT_FALSE(direct.empty());
  EXPECT_EQ(p.makePriceString(150, 3), direct);
  EXPECT_EQ(p.makePriceString(-1, 3), "") << "no price below 0";
}

// The equipment's answers: the worn items of set 0 for the item sets, the
// scripts' "FindEquip" and the comparison lines, once the equipment
// dialog is made.
TEST_F(InventoryAnswersTest, TheWornItemsAndTheirComparisonAreTheEquipmentDialogs) {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  cvbind::ItemScriptPoints& p = cvbind::itemScriptPoints();
  const std::vector<Answer> answers = {
      {"worn", [&] { return texts.wearsItem(kSword); }, 0, 1},
      {"not worn", [&] { return texts.wearsItem(kPotion); }, 0, 0},
      {"id 0", [&] { return texts.wearsItem(0); }, 0, 0},
      {"found at any level", [&] { return p.findEquipRareLevel(kSword, 7, 0); }, 0, 1},
      {"not found", [&] { return p.findEquipRareLevel(kPotion, 7, 0); }, 0, 0},
  };
  expectAnswers(answers, [] {
    zephrin::Item& worn = *CDlgEquip::Instance()->getEquipItem(0);
    worn.nID = kSword;
    worn.wCountOrEndure = 100;
  });

  struct Lines : cvdata::IPromptLines {
    void AddLine(const char*, const char* text) override { lines.emplace_back(text); }
    void SetColor(uint32_t) override {}
    std::vector<std::string> lines;
  } lines;
  texts.addEquipComparePrompt(kSword, -1, lines);
  ASSERT_FALSE(lines.lines.empty());
  EXPECT_NE(lines.lines.front().find("EQUIP_CURRENT"), std::string::npos);
}

// The titles' answers: the user dialogs' title test and the scripts'
// title choice ("setTitleInLua", request 388) are the equipment dialog's
// once it is made.
TEST_F(InventoryAnswersTest, TheTitleTestAndChoiceAreTheEquipmentDialogs) {
  client::characters::UserDialogs& rows = client::characters::userDialogs();
  cvbind::ItemScriptPoints& p = cvbind::itemScriptPoints();
  EXPECT_FALSE(rows.checkTitle(3, false));
  p.selectTitle(255);
  EXPECT_TRUE(connection_.requests.empty());
  zephrin::PlayerData& record = *CDlgEquip::Instance()->getUserProperty();
  reinterpret_cast<uint8_t*>(&record)[329] = 1u << 3;  // title 3 owned
  record.cTitle = 3;
  EXPECT_TRUE(rows.checkTitle(3, false));
  EXPECT_TRUE(rows.checkTitle(4, true));
  p.selectTitle(256);
  p.selectTitle(-1);
  EXPECT_TRUE(connection_.requests.empty()) << "no title outside a byte";
  p.selectTitle(255);
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{0x84, 0x01, 255}));
}

// The server's equip and take-off of the user reach the equipment dialog
// through the client's dialog port (the game object's in the client), as
// the user's own operations do.
TEST_F(InventoryAnswersTest, TheUsersEquipAndTakeOffMoveTheRecords) {
  addUser();
  inventory();
  cvgame::world::GameDialogPort& port = ClientDialogPort();
  ASSERT_TRUE(port.OnA2CEquip(0, 0));
  CDlgEquip& equip = *CDlgEquip::existing();
  EXPECT_EQ(uint32_t{equip.getEquipItem(0)->nID}, kSword);
  EXPECT_EQ(uint32_t{CDlgItem::existing()->GetInvItem(0)->nID}, 0u);
  EXPECT_TRUE(game_->getUser()->removeEquip(0, 1));
  EXPECT_EQ(uint32_t{equip.getEquipItem(0)->nID}, 0u);
  EXPECT_EQ(uint32_t{CDlgItem::existing()->GetInvItem(1)->nID}, kSword);
  zephrin::Item back = *CDlgItem::existing()->GetInvItem(1);
  back.cSlot = 0;
  EXPECT_TRUE(game_->getUser()->addEquip(back, 1));
  EXPECT_EQ(uint32_t{equip.getEquipItem(0)->nID}, kSword);
  EXPECT_FALSE(port.OnA2CEquip(28, 1)) << "no record 28";
  EXPECT_TRUE(port.showEquipSet(1, true));
  EXPECT_EQ(int{equip.shownSet()}, 1);
}

// The action bars' take-off is the equipment dialog's request 339;
// values outside a byte take nothing off.
TEST_F(InventoryAnswersTest, TheActionBarsTakeOffIsTheEquipmentDialogs) {
  const orvix::test::StateRuleScope mayEquip(lua_, 0);
  addUser();
  inventory();
  zephrin::Item& worn = *CDlgEquip::Instance()->getEquipItem(3);
  worn.nID = kSword;
  worn.cSlot = 3;
  client::hud::ActionBarWorld& w = client::hud::actionBarWorld();
  w.unequip(3, -1, false);
  w.unequip(300, 255, true);
  w.unequip(3, 255, false);
  w.unequip(3, 1, true);
  ASSERT_EQ(connection_.requests.size(), 2u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{0x53, 0x01, 3, 1}));
  EXPECT_EQ(connection_.requests[1].bytes, (std::vector<uint8_t>{0x53, 0x01, 3, 1, 1}));
}

}  // namespace
}  // namespace client::shell
