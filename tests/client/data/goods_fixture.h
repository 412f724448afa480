/*
 * Puts what a price or condition check reads under the test's control: SetUp writes the data
 * files, clears the cached strings, runs the scripts and points the inventory callbacks at the
 * fixture's own counters. A test then sets those counters and the character, builds an entry from
 * record bytes, and looks at the result, the logged messages and the hints. The inventory is
 * shared and its callbacks hold the fixture's this, so TearDown puts an empty one back before the
 * fixture goes.
 */
#pragma once
// The shop goods fixture: generated records, trade_config.xml, item and
// string tables, a script fixture, a recording inventory and a test
// character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/goods.h"
#include "client/data/string_res.h"
#include "data_folder.h"
#include "goods_writer.h"
#include "item_writer.h"
#include "script/lua_manager.h"

namespace cvdata::test {

// Id 2 comes twice: the later element replaces the prompt and, having no icon, leaves 12 in place.
// The element without an id adds no price, and ids 6 and 8 are not configured.
inline constexpr const char* kTradeConfig = R"xml(<root>
  <color_n r="200" g="10" b="x" />
  <color_y r="20" g="210" b="30" a="255" />
  <color_n r="1" />
  <price id="1" icon="11" prompt="glory %d" />
  <price id="2" icon="12" prompt="gold %s" />
  <price id="3" icon="13" prompt="buff %s x%d" />
  <price id="4" icon="14" prompt="item %s x%d" />
  <price id="5" prompt="token %s" />
  <price id="7" icon="17" prompt="battle %d" />
  <price icon="99" prompt="no id" />
  <price id="2" prompt="gold! %s" />
</root>)xml";

// Buff 9 allows 6 stacks, so 3 x 2 passes and 3 x 3 fails. The glory of 500 belongs to player 77,
// which must stay the number databaseId() gives.
inline constexpr const char* kGoodsScripts = R"lua(
PLAYER = { name = 'me' }
ACTOR = { values = { BATTLE_VALUE = 40, HONOR = 7 },
          funcGetClassExtValue = function(self, key) return self.values[key] end }
lua_buffer = {
  checkStackByID = function(who, id, stacks) return who == PLAYER and id == 9 and stacks <= 6 end,
  getBuffIcon = function(id) return id * 2 end,
  getBuffName = function(id) return 'Buff' .. id end,
}
Sociality = {
  getGuildMemberGlory = function(dbid) return dbid == 77 and 500 or 0 end,
  getPlayerTeachValue = function(dbid) return 30 end,
}
REPUTATION = { getReputationConditionString = function(id, rank) return 'rep' .. id .. '>=' .. rank end }
Peerage = {
  checkPeerage = function(who, v) return who == PLAYER and v == 5 end,
  makeConditionString = function(flag, v) return tostring(flag) .. ':' .. v end,
}
)lua";

class TradeTestCharacter : public TradeCharacter {
 public:
  float shopDiscount() const override { return discount; }
  uint32_t databaseId() const override { return 77; }
  int32_t reputationRank(uint16_t id) const override { return id == 7 ? rank : 0; }
  luabind::object scriptObject() const override { return global("PLAYER"); }
  luabind::object actorTable() const override { return global("ACTOR"); }

  float discount = 0.0f;
  int32_t rank = 0;

 private:
  // Looks the global up at each call, so a table that a test's script has replaced is the one
  // handed out.
  static luabind::object global(const char* name) {
    return LuaManager::getInstance()->getGlobals()[name];
  }
};

class GoodsTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    write("stringres.xml", dataXml({stringEntry("TRADE_PRICE_FAILED", "cannot pay: %s"),
                                    stringEntry("TRADE_CONDITION_FAILED", "not met: %s"),
                                    stringEntry("NAME_NULL", "none")}));
    StringRes::instance().clearStrings();
    write("trade_config.xml", kTradeConfig);
    TestItem ore;
    ore.id = 1234;
    ore.name = "Ore";
    ore.icon = 321;
    write("item.bin", itemBin({ore}));
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(L, kGoodsScripts), 0) << lua_tostring(L, -1);
    TradeInventory& inventory = GetTradeInventory();
    // A need of 100 with 30 tokens asks 70 of the money. The need is recorded before the answer,
    // so refused requests are in needs too.
    inventory.checkMoneyEnough = [this](int32_t need, bool tokensFirst) {
      needs.push_back(need);
      if (tokensFirst && tokens >= need) return true;
      return money >= int64_t{need} - (tokensFirst ? tokens : 0);
    };
    inventory.getItemCount = [this](uint32_t id) { return id == 1234 ? ores : 0; };
    log_.clear();
  }
  void TearDown() override {
    GetTradeInventory() = TradeInventory{};
    DataFolderTest::TearDown();
  }
  // The bytes end with this function, so the entry must own its copy of the record by the time it
  // is returned.
  static ClientGoods goods(const TestGoods& record) {
    const std::string bytes = goodsRecord(record);
    ClientGoods entry;
    entry.setGoodsData(reinterpret_cast<const uint8_t*>(bytes.data()));
    return entry;
  }
  static ClientGoods priced(uint8_t type, uint32_t value) {
    TestGoods record;
    record.id = 55;
    record.priceType[0] = type;
    record.priceValue[0] = value;
    return goods(record);
  }
  std::vector<std::string> hints() const {
    std::vector<std::string> texts;
    for (const Shown& shown : shown_) texts.push_back(shown.text);
    return texts;
  }

  TradeTestCharacter user;
  int64_t money = 0;
  int64_t tokens = 0;
  int32_t ores = 0;
  std::vector<int32_t> needs;
};

}  // namespace cvdata::test
