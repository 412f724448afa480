// The world map and the mini-map inside the client: the game's dialog
// rows of "CDlgMap" and "CDlgSamllMap" answered without a game (each map
// made only by the rows that show or draw on it), the dialog port's
// automatic movement as the world map's state and event, the local
// player's route rows drawing on both maps and clearing them, and the
// points that the wiring fills.
#include "client/shell/map_wiring.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "client/game/world/game_points.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/hud/maps/map_heading.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "client/hud/maps/small_map.h"
#include "client/hud/maps/world_map.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/point_census.h"
#include "client/shell/user_record_wiring.h"
#include "point_filled.h"
#include "script/event_dispatcher.h"

namespace client::shell {
namespace {

using client::hud::CDlgMap;
using client::hud::CDlgSamllMap;

// The data words of the events 23 heard.
std::vector<std::array<int32_t, 2>>& heardEvents() {
  static std::vector<std::array<int32_t, 2>> events;
  return events;
}
void hearEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  heardEvents().push_back({event->data1, event->data2});
}

// The route starts where the player stands.
class PlayerAt : public client::hud::MapWorld {
 public:
  bool localPlayerPosition(float& x, float& z) override {
    x = 10.0f;
    z = 10.0f;
    return true;
  }
};

class MapWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    hud_tests::LayoutControl world{"window", "map", {0, 0, 400, 300}, {}, "", "default"};
    world.children.push_back({"dotmap", "map.dotmap.map", {0, 0, 400, 300}, {}, "", ""});
    writeLayout("map.xml", orvix::test::WriteAttributeLayout({world}));
    hud_tests::LayoutControl small{"window", "smallmap", {500, 100, 130, 130}, {}, "", "default"};
    small.children.push_back({"dotmap", "smallmap.dotmap.smallmap", {0, 0, 128, 128}, {}, "", ""});
    writeLayout("smallmap.xml", orvix::test::WriteAttributeLayout({small}));
  }
  void TearDown() override {
    CDlgMap::destroy();
    CDlgSamllMap::destroy();
    client::hud::PathDotConfig::forget();
    client::hud::SetMapWorld(nullptr);
    client::hud::SetSmallMapWorld(nullptr);
    HudDialogTest::TearDown();
  }
  static int64_t row(const char* name, const char* operation, int64_t value = 0) {
    return AnswerGameDialog(name, operation, value);
  }
};

TEST_F(MapWiringTest, TheFrameAndQuestionRowsMakeNoMap) {
  for (const char* name : {"CDlgMap", "CDlgSamllMap"}) {
    EXPECT_EQ(row(name, "update", 16), 0) << name;
    EXPECT_EQ(row(name, "shown"), 0) << name;
    EXPECT_EQ(row(name, "mouse", (int64_t{10} << 32) | 20), 0) << name;
  }
  EXPECT_EQ(row("CDlgSamllMap", "removeDot", 40), 0);
  EXPECT_EQ(row("CDlgSamllMap", "reset"), 0);
  // Without a game there is neither a region nor a character.
  EXPECT_EQ(row("CDlgMap", "region", cvgame::world::packFloatPair(10, 10)), 0);
  EXPECT_EQ(row("CDlgSamllMap", "addChar", 77), 0);
  EXPECT_FALSE(CDlgMap::hasInstance());
  EXPECT_FALSE(CDlgSamllMap::hasInstance());
  int64_t answer = -1;
  EXPECT_FALSE(MapDialogCall("CDlgSmallMap", "removeDot", 40, answer));
  EXPECT_FALSE(MapDialogCall("CDlgWorldMap", "region", 0, answer));
  EXPECT_FALSE(MapDialogCall("CDlgMap", "fill", 0, answer));
}

TEST_F(MapWiringTest, TheMiniMapShowsAndHidesByItsRows) {
  row("CDlgSamllMap", "show");
  ASSERT_TRUE(CDlgSamllMap::hasInstance());
  EXPECT_EQ(row("CDlgSamllMap", "shown"), 1);
  row("CDlgSamllMap", "hide");
  EXPECT_EQ(row("CDlgSamllMap", "shown"), 0);
}

// The walk's rows: the heading on the world map, the walk's start and
// target recorded there, the destination pulse on each map, the state with
// its event 23 (state, 0).
TEST_F(MapWiringTest, TheWalksRowsReachBothMaps) {
  row("CDlgSamllMap", "show");
  row("CDlgMap", "setUserDirAngle", cvgame::world::packFloatPair(0, 5));
  EXPECT_FLOAT_EQ(CDlgMap::existing()->getUserDirAngle(), client::hud::MapHeading(0, 5));
  row("CDlgMap", "setAutoMoveStart", cvgame::world::packFloatPair(1, 2));
  row("CDlgMap", "setAutoMoveTarget", cvgame::world::packFloatPair(30, 40));
  EXPECT_FLOAT_EQ(CDlgMap::existing()->getAutoMoveStart().x, 1.0f);
  EXPECT_FLOAT_EQ(CDlgMap::existing()->getAutoMoveStart().z, 2.0f);
  EXPECT_FLOAT_EQ(CDlgMap::existing()->getAutoMoveTarget().x, 30.0f);
  EXPECT_FLOAT_EQ(CDlgMap::existing()->getAutoMoveTarget().z, 40.0f);
  row("CDlgMap", "showTargetHint", cvgame::world::packFloatPair(30, 40));
  row("CDlgSamllMap", "showTargetHint", cvgame::world::packFloatPair(30, 40));
  for (orvix::engine::GUI_dotmap* dots :
       {CDlgMap::existing()->dotMap(), CDlgSamllMap::existing()->dotMap()}) {
    const orvix::engine::GUI_dot* pulse = dots->getDot(-2);
    ASSERT_NE(pulse, nullptr);
    EXPECT_FLOAT_EQ(pulse->getWorldX(), 30.0f);
    EXPECT_FLOAT_EQ(pulse->getWorldY(), 40.0f);
  }
  orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
  dispatcher.dispatchCustomEvents();
  heardEvents().clear();
  dispatcher.regCustomEventHandler(23, "map_wiring_test", &hearEvent, 0);
  row("CDlgMap", "setAutoMoveState", 1);
  EXPECT_EQ(CDlgMap::existing()->getAutoMoveState(), 1);
  // The port's (0, 0, 1) stops the walk with its event.
  SetWorldMapAutoMoveState(0, 0, 1);
  EXPECT_EQ(CDlgMap::existing()->getAutoMoveState(), 0);
  dispatcher.dispatchCustomEvents();
  dispatcher.regCustomEventHandler(23, "map_wiring_test", nullptr, 0);
  dispatcher.flushRemovals();
  EXPECT_EQ(heardEvents(), (std::vector<std::array<int32_t, 2>>{{1, 0}, {0, 0}}));
}

// The route from the player's place: dots from -10 down on both maps, all
// gone when the path ends.
TEST_F(MapWiringTest, TheRouteRowsDrawOnBothMapsAndClearThem) {
  writeData("pathdot.xml",
            "<root><pathinfo id=\"0\" length=\"10\" width=\"4\" height=\"4\" destwidth=\"8\""
            " destheight=\"6\" style=\"route\" deststyle=\"goal\"/></root>");
  PlayerAt player;
  client::hud::SetMapWorld(&player);
  CDlgMap* world = CDlgMap::Instance();
  CDlgSamllMap* small = CDlgSamllMap::Instance();
  for (orvix::engine::GUI_dotmap* dots : {world->dotMap(), small->dotMap()}) {
    ASSERT_NE(dots, nullptr);
    ASSERT_TRUE(dots->setMap("", 0, 0, 200, 200));
    ASSERT_TRUE(dots->setCamera(50, 50, 100, 100));
  }
  ClientUserDialogs rows;
  rows.showPathOnMaps({{10, 0, 10}, {40, 0, 10}, {40, 0, 60}});
  for (orvix::engine::GUI_dotmap* dots : {world->dotMap(), small->dotMap()}) {
    EXPECT_NE(dots->getDot(-10), nullptr);
    EXPECT_NE(dots->getDot(-11), nullptr);
  }
  rows.clearPathOnMaps();
  for (orvix::engine::GUI_dotmap* dots : {world->dotMap(), small->dotMap()})
    EXPECT_EQ(dots->getDot(-10), nullptr);
}

TEST_F(MapWiringTest, TheWiringFillsTheMapsPoints) {
  orvix::kernel::ResetPointsForTest();
  DeclareClientPoints();
  WireMaps();
  for (const char* point : {"GameDialogs.CDlgMap", "GameDialogs.CDlgSamllMap",
                            "GameDialogPort.CDlgMap", "GameDialogPort.CDlgSamllMap"})
    EXPECT_TRUE(test::PointFilled(point)) << point;
  orvix::kernel::ResetPointsForTest();
}

}  // namespace
}  // namespace client::shell
