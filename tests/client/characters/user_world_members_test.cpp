// The local player's members on the world around it: the current map's
// base map, the client map of a log-book entry, the region the server
// confirmed with its ancestors and their kinds, and which characters its
// reputation manager lets it attack.
#include <gtest/gtest.h>
#include <lua.h>
#include <tinyxml.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "kind_points_fixture.h"
#include "region_scripts.h"
#include "script/lua_manager.h"
#include "suite_data_folder.h"
#include "zephrin/region_script.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;

// Land 1 is a siege-war region holding manor 2 (planting), which holds the
// yard 3 (building); land 4 has no purpose of its own.
constexpr const char* kRegions = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" name="Land" purpose="1">
    <region index="2" boundingbox="0,0,0,500,100,500" name="Manor" purpose="2">
      <region index="3" boundingbox="10,0,20,110,100,220" name="Yard" purpose="3"/>
    </region>
  </region>
  <region index="4" boundingbox="-100,0,-100,-50,10,-50" name="Shore"/>
</root>)xml";

class UserWorldMembersTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    data_.open({{"logBook.xml", R"xml(<root><log id="5" questID1="7" condition1="1" nmapid="30"/>
      <log id="9" questID1="8" condition1="2" nmapid="65535"/></root>)xml"}});
  }
  static void TearDownTestSuite() { data_.close(); }
  void SetUp() override {
    KindTest::SetUp();
    registerRegionScriptsOnce();
    TiXmlDocument document;
    document.Parse(kRegions);
    ASSERT_TRUE(map_.regions.initRegions(document.RootElement()));
    map_.base = 17;
    map_.purpose = 2;
    world_.user = &user_;
    luabind::globals(L)["u"] = luabind::object(L, &user_);
  }
  void TearDown() override {
    world_.map = nullptr;
    EXPECT_TRUE(run("u = nil; p = nil; got = nil; asked = nil; collectgarbage()"));
    KindTest::TearDown();
  }

  cvdata::MapInfo map_;
  CClientCharUser user_{0};
  static SuiteDataFolder data_;
};

SuiteDataFolder UserWorldMembersTest::data_;

TEST_F(UserWorldMembersTest, BaseMapOfTheCurrentMap) {
  EXPECT_EQ(shown("u:getMapBaseID()"), "-1");
  world_.map = &map_;
  EXPECT_EQ(shown("u:getMapBaseID()"), "17");
}

// The log book's map of an entry, all 16 bits of it; -1 for no entry.
TEST_F(UserWorldMembersTest, ClientMapOfALogBookEntry) {
  EXPECT_EQ(shown("u:GetClientMapFromServer(5)"), "30");
  EXPECT_EQ(shown("u:GetClientMapFromServer(9)"), "65535");
  EXPECT_EQ(shown("u:GetClientMapFromServer(6)"), "-1");
  EXPECT_EQ(shown("u:GetClientMapFromServer(-5)"), "-1");
}

// The confirmed region, its ancestors by depth and the kinds of its
// purpose; without such a region the map's purpose, without a map none.
TEST_F(UserWorldMembersTest, ConfirmedRegionItsAncestorsAndItsKind) {
  ASSERT_TRUE(
      run("function id(r) return r and tostring(r:getID()) or 'nil' end\n"
          "function regions()\n"
          "  return id(u:getCurRegion()) .. ' ' .. id(u:getCurClientRegionByLevel(1)) .. ' ' ..\n"
          "      id(u:getCurClientRegionByLevel(2)) .. ' ' .. id(u:getCurClientRegionByLevel(3))\n"
          "      .. ' ' .. id(u:getCurClientRegionByLevel(0))\n"
          "end\n"
          "function kinds()\n"
          "  return tostring(u:isInSiegeWarRegion()) .. ' ' .. tostring(u:isInManorPlantRegion())\n"
          "      .. ' ' .. tostring(u:isInManorBuildRegion())\n"
          "end"));
  struct Case {
    bool map;
    int index;
    const char* regions;  // current, depths 1, 2, 3 and 0
    const char* kinds;    // siege war, manor planting, manor building
  };
  const Case cases[] = {
      {false, 3, "nil nil nil nil nil", "false false false"},
      {true, -1, "nil nil nil nil nil", "false true false"},
      {true, 1, "1 1 nil nil nil", "true false false"},
      {true, 2, "2 1 2 nil nil", "false true false"},
      {true, 3, "3 1 2 3 nil", "false false true"},
      {true, 4, "4 4 nil nil nil", "false false false"},
      {true, 99, "nil nil nil nil nil", "false true false"},
  };
  for (const Case& c : cases) {
    world_.map = c.map ? &map_ : nullptr;
    user_._nRegionIndex = c.index;
    EXPECT_EQ(shown("regions()"), c.regions) << c.map << " " << c.index;
    EXPECT_EQ(shown("kinds()"), c.kinds) << c.map << " " << c.index;
  }
  EXPECT_TRUE(run("id = nil; regions = nil; kinds = nil"));
}

// The reputation manager of the player's actor table answers for the
// target's faction; nil, a missing manager or method, or a failing one
// give false.
TEST_F(UserWorldMembersTest, AttackableByTheReputationManager) {
  CClientCharPlayer enemy(0), friendly(0);
  enemy._nFaction = 3;
  friendly._nFaction = 2;
  luabind::globals(L)["p"] = luabind::object(L, &enemy);
  luabind::globals(L)["f"] = luabind::object(L, &friendly);
  define(user_,
         "asked = {}\n"
         "A._tReputationManager = {getAttackable = function(self, faction)\n"
         "  asked[#asked + 1] = tostring(self == A._tReputationManager) .. ':' .. faction\n"
         "  return faction == 3\n"
         "end}");
  EXPECT_EQ(shown("u:getAttackable(p)"), "true");
  EXPECT_EQ(shown("u:getAttackable(f)"), "false");
  EXPECT_EQ(shown("u:getAttackable(nil)"), "false");
  EXPECT_EQ(shown("table.concat(asked, ',')"), "true:3,true:2");
  struct Case {
    const char* manager;
    int failureLines;
  };
  const Case cases[] = {
      {"nil", 0},
      {"5", 0},
      {"{}", 0},
      {"{getAttackable = function() error('no ledger') end}", 1},
  };
  for (const Case& c : cases) {
    log_.clear();
    define(user_, std::string("A._tReputationManager = ") + c.manager);
    EXPECT_EQ(shown("u:getAttackable(p)"), "false") << c.manager;
    EXPECT_EQ(linesWith(failureLine("CClientCharUser::getAttackable", "")), c.failureLines)
        << c.manager;
  }
  EXPECT_TRUE(run("f = nil"));
}

}  // namespace
}  // namespace cvchars::test
