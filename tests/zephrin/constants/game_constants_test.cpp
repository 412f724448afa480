// The constant sets on the main state. A recording metatable installed on
// the globals before the registrations sees every ordinary assignment of a
// new global, in order: the tables as they are made and the globals stored
// between them. Raw stores pass it by.
#include "zephrin/game_constants.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "zephrin/global_stores.h"

namespace zephrin {
namespace {

const std::vector<std::string> kTables = {"ITEMBIND",
                                          "EQUIP_SET",
                                          "VIPTYPE",
                                          "ENUMRACE",
                                          "ENUMCLASSES",
                                          "ENUMMOB",
                                          "EQUIPTYPE",
                                          "ITEMFUNC",
                                          "FUNCAFFECTMODE",
                                          "CONDITION",
                                          "PLAYER_PROPERTY",
                                          "BUFFTYPE",
                                          "SKILLCOMMON",
                                          "MOBTALKCONDITION",
                                          "SKILLTYPE",
                                          "SKILLEFFECT_MEDIA",
                                          "TRADE_MODEL",
                                          "ERROR_CODE",
                                          "QUEST_ACTION",
                                          "ENTITY_TYPE",
                                          "NPC_TYPE",
                                          "CHATTYPE",
                                          "ENTITY_STATE",
                                          "ENTITY_ACTION",
                                          "REPUTATION_RANK",
                                          "SKILLTARGETNEED",
                                          "LOOTBAGATTACH",
                                          "ATTACKABLE",
                                          "ITEMTYPE",
                                          "MERCENARY_AI_STATE",
                                          "ITEM_CONTAINER",
                                          "PROFESSION_TYPE",
                                          "SKILLFROM",
                                          "UPGRADE_QUALITY_TYPE",
                                          "ITEM_SLOTTYPE",
                                          "RANK_CAHRT_TYPE",
                                          "MAP_TYPE",
                                          "GOLD_TYPE",
                                          "GLOBAL_CONFIG_TYPE",
                                          "ITEM_USE_TARGET",
                                          "ENCOURAGE_STATE",
                                          "ENCOURAGE_ALARM_TYPE",
                                          "GROUP_OPEATION_TYPE",
                                          "PLAYER_EXTDATA",
                                          "MANOR_LOG_TYPE"};

const std::vector<std::string> kRawGlobals = {
    "ITEM_SET_MAX_COUNT",   "SPEEDBAR_NULL",   "SPEEDBAR_SKILL",
    "SPEEDBAR_ITEM",        "GAME_DB",         "LOG_DB",
    "PROFESSION_LEVEL_MAX", "ITEMSLOT_INVALID"};

class GameConstantsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(test::recordGlobalStores());
    regGameConst();
    gameStores_ = test::recordedGlobalStores();
    regLuaMsgConst();
    regFuncActionConst();
    allStores_ = test::recordedGlobalStores();
    test::stopRecordingGlobalStores();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  static double number(const std::string& expression) {
    EXPECT_TRUE(run("__value = " + expression)) << expression;
    luabind::object value = LuaManager::getInstance()->getGlobals()["__value"];
    EXPECT_EQ(luabind::type(value), LUA_TNUMBER) << expression;
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<double>(value) : -1e9;
  }
  static bool isNil(const std::string& expression) {
    run("__value = " + expression);
    return luabind::type(LuaManager::getInstance()->getGlobals()["__value"]) == LUA_TNIL;
  }
  static size_t position(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  }

  static inline std::vector<std::string> gameStores_;
  static inline std::vector<std::string> allStores_;
};

TEST_F(GameConstantsTest, TablesAppearInOrderWithTheirGlobalsBetween) {
  std::vector<std::string> tables;
  for (const std::string& name : gameStores_)
    if (std::find(kTables.begin(), kTables.end(), name) != kTables.end()) tables.push_back(name);
  EXPECT_EQ(tables, kTables);
  EXPECT_EQ(gameStores_.size(), 45u + 135u - kRawGlobals.size());
  EXPECT_EQ(gameStores_.front(), "MAX_MONEY_ONBODY");
  // 57 globals stand between the tables; the other 78 lead.
  EXPECT_EQ(position(gameStores_, "ITEMBIND"), 78u);
  const std::vector<std::pair<std::string, std::string>> next = {
      {"EQUIP_SET", "VIPTYPE"},  // ITEM_SET_MAX_COUNT is raw
      {"SKILLTYPE", "BUFFFUNC_COUNT"},
      {"TRADE_MODEL", "LUA_BUFFER_FUNC_PLAYER"},
      {"MAX_ROLEPET_NUM", "ERROR_CODE"},
      {"CHATTYPE", "PLAYER_CORPSE_DIS_MAX_S"},
      {"LOOTBAGATTACH", "MAX_SKILL_COUNT"},
      {"ATTACKABLE", "SEX_MALE"},
      {"MERCENARY_AI_STATE", "ITEM_CONTAINER"},  // the five stored raw
      {"SKILLFROM", "MAX_ROLENAME_LEN"},
      {"GOLD_TYPE", "MAPIMPL_DIFFICULTY_NORMAL"},
      {"EQUIP_COUNT_ALL", "GLOBAL_CONFIG_TYPE"},
      {"ITEM_USE_TARGET", "COMPETE_SIDE_NONE"},
      {"COMPETE_SIDE_BLUE", "ENCOURAGE_STATE"},
  };
  for (const auto& [before, after] : next) {
    const size_t at = position(gameStores_, before);
    ASSERT_LT(at + 1, gameStores_.size()) << before;
    EXPECT_EQ(gameStores_[at + 1], after) << before;
  }
}

TEST_F(GameConstantsTest, RawGlobalsPassTheMetatable) {
  for (const std::string& name : kRawGlobals) {
    EXPECT_EQ(position(allStores_, name), allStores_.size()) << name;
    EXPECT_FALSE(isNil(name)) << name;
  }
  EXPECT_EQ(number("ITEMSLOT_INVALID"), 255);
  EXPECT_EQ(number("SPEEDBAR_ITEM"), 3);
}

TEST_F(GameConstantsTest, FieldCounts) {
  size_t fields = 0;
  for (const std::string& table : kTables) {
    run("__value = 0 for _ in pairs(" + table + ") do __value = __value + 1 end");
    fields += static_cast<size_t>(number("__value"));
  }
  EXPECT_EQ(fields, 595u);
  EXPECT_EQ(number("(function() local n = 0 for _ in pairs(PLAYER_PROPERTY) do n = n + 1 end "
                   "return n end)()"),
            52);
  EXPECT_EQ(number("(function() local n = 0 for _ in pairs(ENTITY_ACTION) do n = n + 1 end "
                   "return n end)()"),
            32);
}

TEST_F(GameConstantsTest, RoutesAndActionCodes) {
  const std::vector<std::string> routes(allStores_.begin() + gameStores_.size(),
                                        allStores_.begin() + gameStores_.size() + 32);
  EXPECT_EQ(routes.front(), "LUA_MSG_C2A");
  EXPECT_EQ(routes[17], "LUA_MSG_M2A_ALL");
  EXPECT_EQ(routes[18], "LUA_MSG_A2C_PLAYER_GATEWAY") << "then the right column";
  EXPECT_EQ(routes.back(), "LUA_MSG_A2SR");
  std::vector<int> values;
  for (const std::string& route : routes) values.push_back(static_cast<int>(number(route)));
  std::sort(values.begin(), values.end());
  for (int i = 0; i < 32; ++i) EXPECT_EQ(values[i], i + 1);
  ASSERT_EQ(allStores_.size(), gameStores_.size() + 32 + 17);
  EXPECT_EQ(allStores_[gameStores_.size() + 32], "FUNC_ACTION_ITEM");
  EXPECT_EQ(number("FUNC_ACTION_ITEM"), 1);
  EXPECT_EQ(number("FUNC_CLICK_SKILL"), 16);
  EXPECT_EQ(number("FUNC_ACTION_ITEM_CHECK"), 17);
}

TEST_F(GameConstantsTest, EdgeCases) {
  EXPECT_EQ(number("ENTITY_TYPE.ENTITY_TYPE_VEHICLE"), 8);
  EXPECT_TRUE(isNil("ENTITY_TYPE_VEHICLE"));
  EXPECT_EQ(number("SKILLTYPE_DEBUFF"), 2);
  EXPECT_EQ(number("SKILLTYPE.SKILLTYPE_DEBUFF"), 2);
  EXPECT_EQ(number("SKILLTYPE.SKILLTYPE_ATTACK_RANGE"), number("SKILLTYPE_ATTACK_RANGE"));
  EXPECT_EQ(number("ROLE_REPUTATION_MIN"), -65536);
  EXPECT_EQ(number("ITEMTYPE.ITEM_EQUIPMASK"), 536875007);
  EXPECT_EQ(number("ITEMTYPE.ITEM_HOLY_EQUIP + 4095"), 536875007);
  EXPECT_EQ(number("SKILLFROM.SPEEDBAR_PETSKILL"), 2);
  EXPECT_TRUE(isNil("SPEEDBAR_PETSKILL"));
  EXPECT_EQ(number("TRADE_MODEL_CONSUME"), 11);
  EXPECT_TRUE(isNil("TRADE_MODEL.TRADE_MODEL_CONSUME"));
  EXPECT_EQ(number("ATTACKABLE.ATTACKABLE"), 0);
  EXPECT_EQ(number("PLAYER_PROPERTY.PRO_RACE"), 32);
  EXPECT_EQ(number("PROFESSION_TYPE.MANUFACTURE_SKILL_ALCHEMY"), 213);
}

TEST_F(GameConstantsTest, AFewValuesPerFamily) {
  const std::vector<std::pair<std::string, double>> values = {
      {"MAX_MONEY_INBANK", 20000000},
      {"SKILLPROPERTY_PRIOR", 196},
      {"TAEGETTYPE_CORPSE", 128},
      {"MOBTYPE_VIP", 255},
      {"SKILLRANGE_TARGET_RAND8", 18},
      {"MAX_ROLEPET_NUM", 41},
      {"ITEMBIND.BINDED", 4},
      {"VIPTYPE.VIPTYPE_MP_GATHER", 36},
      {"ENUMRACE.RACE_MACHINE", 1024},
      {"EQUIPTYPE.EQUIP_COUNT", 14},
      {"ITEMFUNC.FUNC_MAX", 443},
      {"ITEMFUNC.FUNC_NOT_TO_DIE", 103},
      {"PLAYER_PROPERTY.PRO_EP", 63},
      {"SKILLTYPE.BUFFFUNC_POISON", 41},
      {"SKILLEFFECT_MEDIA.SKILL", 1},
      {"TRADE_MODEL.TRADE_MODEL_END", 67},
      {"CHATTYPE.CHAT_P2P_OFFLINE", 22},
      {"ENTITY_STATE.STATE_RIDING", 16},
      {"ENTITY_ACTION.ACTION_LOGINOUT", 25},
      {"ENTITY_ACTION.ACTION_PRAY", 36},
      {"REPUTATION_RANK.REP_RANK_MAX", 8},
      {"ITEM_SLOTTYPE.SLOTTYPE_GUILD_COMTAINER", 26},
      {"RANK_CAHRT_TYPE.RANKING_MAX", 6},
      {"GROUP_OPEATION_TYPE.GROUP_REPORT", 13},
      {"MANOR_LOG_TYPE.MANOR_LOG_TYPE_JOKE", 11},
      {"ENCOURAGE_ALARM_TYPE.ENCOURAGE_ALARM_TYPE_MONTHLY", 4},
  };
  for (const auto& [expression, value] : values) EXPECT_EQ(number(expression), value) << expression;
}

TEST_F(GameConstantsTest, AnEarlierGlobalOfATableNameIsReplaced) {
  ASSERT_TRUE(run("ITEMBIND = 'old' __oldEnum = ENTITY_TYPE"));
  regGameConst();
  EXPECT_EQ(number("ITEMBIND.OBTAINBIND"), 3);
  EXPECT_TRUE(run("assert(__oldEnum ~= ENTITY_TYPE, 'each table is made anew')"));
}

}  // namespace
}  // namespace zephrin
