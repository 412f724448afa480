// A duel in the regions of the entered map: the user's region, or the
// nearest region above it with a flag value, must allow duels (bit 0);
// a region without a flag on the way up forbids nothing.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <tinyxml.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/map_info.h"
#include "client/game/messages/duel_messages.h"
#include "client/game/world/game_notices.h"
#include "entry_fixture.h"
#include "player_notice_fixture.h"

namespace cvgame::world::test::duels {
namespace {

namespace msgs = cvgame::msg;

// Land 1 allows duels and holds the market 2 (no flag of its own) and the
// arena 3 (PK only); land 4 has no flag at all; land 5 allows nothing
// (a flag value of 4, punishment only).
constexpr const char* kRegions = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" name="Land" flag_pk="1">
    <region index="2" boundingbox="0,0,0,500,100,500" name="Market"/>
    <region index="3" boundingbox="600,0,600,700,100,700" name="Arena" flag_pk="2"/>
  </region>
  <region index="4" boundingbox="-100,0,-100,-50,10,-50" name="Shore"/>
  <region index="5" boundingbox="-300,0,-300,-200,10,-200" name="Fen" flag_pk="4"/>
</root>)xml";

class DuelRegionTest : public WorldEntryTest {
 protected:
  void SetUp() override {
    TiXmlDocument document;
    document.Parse(kRegions);
    ASSERT_TRUE(map_.regions.initRegions(document.RootElement()));
    map_.id = 1;
    WorldEntryTest::SetUp();
  }
  void TearDown() override {
    WorldEntryTest::TearDown();
    map_.unload();
  }
  void addServices(GameServices& services) override {
    services.mapRecord = [this](int32_t mapId) { return mapId == 1 ? &map_ : nullptr; };
    services.notices = &notices_;
  }

  cvdata::MapInfo map_;
  RecordingNotices notices_;
};

TEST_F(DuelRegionTest, TheNearestFlagOnTheWayUpDecidesWhetherADuelMayStart) {
  ASSERT_EQ(receive(bytesOf(entry(0, 1))), 0);
  CClientCharUser* me = game_->getUser();
  ASSERT_NE(me, nullptr);
  ASSERT_EQ(game_->levelRecord(), &map_);
  me->_eState = 2;
  me->_nPlayerSwitch = 1;
  ASSERT_EQ(luaL_dostring(lua_, R"(
    DUEL_REGION_ACTOR = {funcGetClassExtValue = function(self, key) return 50 end})"),
            0);
  const luabind::object ownActor = me->_objActor;
  me->_objActor = luabind::globals(lua_)["DUEL_REGION_ACTOR"];
  auto* ann = new CClientCharPlayer(0);
  ann->MPID = bxMPID{70, 1};
  ann->Name = "ann";
  ann->DBID = 70;
  ann->_nCharType = client::characters::CHARTYPE_PLAYER;
  ann->_nPlayerSwitch = 1;
  ann->_vPosition = me->_vPosition;
  game_->addPlayer(ann);
  struct Case {
    int32_t region;
    bool refused;
  } cases[] = {{1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {-1, false}, {99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    me->_nRegionIndex = c.region;
    notices_.shown.clear();
    connection_.requests.clear();
    EXPECT_EQ(game_->PKRequest(ann, 4), !c.refused);
    EXPECT_EQ(notices_.shown, c.refused ? std::vector<std::string>{"hint DUEL_REGION_NO_DUEL"}
                                        : std::vector<std::string>{});
    EXPECT_EQ(connection_.requests.size(), c.refused ? 0u : 1u);
  }
  me->_objActor = ownActor;
  ASSERT_EQ(luaL_dostring(lua_, "DUEL_REGION_ACTOR = nil"), 0);
}

}  // namespace
}  // namespace cvgame::world::test::duels
