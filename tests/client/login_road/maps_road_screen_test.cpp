// The world map and the mini-map through the real cv_clients on the sample
// world. Once the world is entered the mini-map (gui/smallmap.xml) shows
// the tile under the user (folder meadow's 20_20, world 0 to 256 on both
// axes) with the user's dot in its middle and the banker's dot (npc.xml's
// 1004, the stand-in's NPC) where it stands; the master registration
// filled the maps' steps 21 and 22. A test build's addition to the
// sample's scripts calls "WorldMap.showPlayerCurrentMap" once the test
// asks: the world map (gui/map.xml) opens on the sample green with the
// user's dot and the field's NPCs in its tree, the banker in the folder
// of services. Zoomed on the walk by the test's script, an XTest click on
// the map walks the user there: the stand-in records the run, the route
// dots show on the world map 10 pixels apart while the user walks, and
// they are gone once the walk has ended. The mini-map's mall button asks
// for the mall once within two seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "client/game/messages/movement_messages.h"
#include "maps_road_places.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using maps_road_places::ColourWrong;
using maps_road_places::kBankDot;
using maps_road_places::kSpawn;
using maps_road_places::kTileBeside;
using maps_road_places::kTileUnderUser;
using maps_road_places::kTreeLeft;
using maps_road_places::kTreeRowHeight;
using maps_road_places::kTreeTop;
using maps_road_places::kUserDot;
using maps_road_places::kWalkTo;
using maps_road_places::kWholeGreen;
using maps_road_places::kZoomCentre;
using maps_road_places::kZoomedOnTheWalk;
using maps_road_places::kZoomSpan;
using maps_road_places::MiniX;
using maps_road_places::MiniY;
using maps_road_places::RouteDotsOfTheWalk;
using maps_road_places::RouteWrong;
using maps_road_places::SystemLinesWrong;
using maps_road_places::TreeRow;
using maps_road_places::TreeRowWrong;

// The banker's place: right of the user and towards the far edge, on
// tile 20_19 (world z below 0).
constexpr float kBankerAt[3] = {40.0f, 0.0f, -30.0f};

constexpr const char* kMapAsked = "[test] the world map asked for";
constexpr const char* kMapZoomed = "[test] the world map zoomed on the walk: true";

class MapsRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  MapsRoadOnScreen() : WorldScriptsOnScreen(&showTheMapOnSignal) {
    configureStandIn = [](LoginRoadConfig& config) {
      config.npcId = 1004;
      std::memcpy(config.npcPosition, kBankerAt, sizeof kBankerAt);
    };
  }
  static inline fs::path go, zoom;
  // Once its signal file is there, the scripts open the world map; once
  // the second is, they zoom its dot map on the walk.
  static void showTheMapOnSignal(const fs::path& templates) {
    go = templates.parent_path() / "world-map-open";
    zoom = templates.parent_path() / "world-map-zoom";
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nAddTimer('world map', 0.1, function()\n"
           "  if not os.remove('"
        << go.string()
        << "') then return false end\n"
           "  LogInfo('"
        << kMapAsked
        << "\\r\\n')\n"
           "  WorldMap.showPlayerCurrentMap(true, true)\n"
           "  return true\n"
           "end)\n"
           "AddTimer('world map zoom', 0.1, function()\n"
           "  if not os.remove('"
        << zoom.string()
        << "') then return false end\n"
           "  local zoomed = GetWidget('map.dotmap.map'):Dotmap_SetCamera("
        << kZoomCentre << ", " << kZoomCentre << ", " << kZoomSpan << ", " << kZoomSpan
        << ")\n"
           "  LogInfo('[test] the world map zoomed on the walk: ' .. tostring(zoomed) .. "
           "'\\r\\n')\n"
           "  return true\n"
           "end)\n";
  }
};

TEST_F(MapsRoadOnScreen, TheMiniMapShowsItsTileAndDotsAndAClickOnTheWorldMapWalksTheUser) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // The mini-map: the tile under the user beside the one towards lower z,
  // the user's dot in the middle and the banker's where he stands.
  EXPECT_EQ(awaitPicture("maps_road_mini_map", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return ColourWrong(pixel, "the tile under the user", MiniX(40),
                                              MiniY(30), kTileUnderUser) +
                                  ColourWrong(pixel, "the tile towards lower z", MiniX(20),
                                              MiniY(-40), kTileBeside) +
                                  ColourWrong(pixel, "the user's dot", MiniX(kSpawn), MiniY(kSpawn),
                                              kUserDot) +
                                  ColourWrong(pixel, "the banker's dot", MiniX(kBankerAt[0]),
                                              MiniY(kBankerAt[2]), kBankDot);
                         }),
            "");

  // The scripts' way to the world map: the green with the user's dot.
  std::ofstream(go) << "open\n";
  ASSERT_EQ(awaitLogLines("maps_road_world_asked", {kMapAsked}), "");
  ASSERT_EQ(awaitPicture("maps_road_world_map", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return ColourWrong(pixel, "the user's dot on the world map",
                                              kWholeGreen.x(kSpawn), kWholeGreen.y(kSpawn),
                                              kUserDot);
                         }),
            "");
  // The level's NPCs in the tree by npctree.xml's folders: the guide's
  // townsfolk and the banker's services, folded; unfolded, the services
  // hold the banker.
  EXPECT_EQ(awaitPicture("maps_road_tree", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return TreeRowWrong(pixel, 0, TreeRow::Folder) +
                                  TreeRowWrong(pixel, 1, TreeRow::Folder) +
                                  TreeRowWrong(pixel, 2, TreeRow::Empty);
                         }),
            "");
  ASSERT_TRUE(click(kTreeLeft + kTreeRowHeight / 2, kTreeTop + kTreeRowHeight * 3 / 2));
  EXPECT_EQ(awaitPicture("maps_road_tree_open", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return TreeRowWrong(pixel, 1, TreeRow::Folder) +
                                  TreeRowWrong(pixel, 2, TreeRow::Npc);
                         }),
            "");

  // Zoomed on the walk, a click on the map walks the user: the run goes
  // out, the route shows while the user walks, dot after dot 10 pixels
  // apart from its end at the destination, and goes with the walk's end.
  std::ofstream(zoom) << "zoom\n";
  ASSERT_EQ(awaitLogLines("maps_road_world_zoomed", {kMapZoomed}), "");
  const size_t runs = standIn->countOf(cvgame::msg::kAbilityUseRunToPos);
  ASSERT_TRUE(click(kZoomedOnTheWalk.x(kWalkTo[0]), kZoomedOnTheWalk.y(kWalkTo[1])));
  const bool ran = standIn->awaitCount(cvgame::msg::kAbilityUseRunToPos, runs + 1, kScreenWithinMs);
  if (!ran) keep("maps_road_walk");
  ASSERT_TRUE(ran);
  EXPECT_EQ(awaitPicture("maps_road_route", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return RouteWrong(pixel, 5); }),
            "");
  EXPECT_EQ(awaitPicture("maps_road_route_gone", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return ColourWrong(pixel, "the user's dot at the destination",
                                              kZoomedOnTheWalk.x(kWalkTo[0]),
                                              kZoomedOnTheWalk.y(kWalkTo[1]), kUserDot) +
                                  (RouteDotsOfTheWalk(pixel).empty()
                                       ? std::string()
                                       : std::string("route dots after the walk\n"));
                         }),
            "");

  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  // Both maps' steps were filled, and every call of the two dialogs found
  // them.
  std::smatch found;
  EXPECT_FALSE(std::regex_search(log, found, std::regex("step 2[12] \\([^)]*\\) is empty")))
      << found.str();
  for (const char* dialog : {"CDlgMap", "CDlgSamllMap", "CDlgSmallMap", "CDlgWorldMap"})
    EXPECT_FALSE(
        std::regex_search(log, found, std::regex(std::string(dialog) + "[^\\n]* is not there yet")))
        << found.str();
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("maps_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

// The mini-map's item-mall button (gui/smallmap.xml: 14 x 14 at 2, 80 of
// the window at 8, 52) asks for the mall with the bare request 656.
constexpr int kMallButtonX = 17, kMallButtonY = 139;
constexpr uint16_t kMallOpen = 656;

// Two clicks on the mall button, the second within 2000 ms of the first:
// the first asks for the mall, the second only shows the hint to wait.
// The second comes four keep-alives (200 ms apart) after the request, so
// that the interface takes it for a click of its own, not the second half
// of a double click (500 ms).
TEST_F(MapsRoadOnScreen, TheMallButtonAsksForTheMallOnceWithinTwoSeconds) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_TRUE(pointAt(chat_log_pane::kLogHoverX, chat_log_pane::kLogHoverY));
  ASSERT_EQ(awaitPicture("maps_road_mall_entry", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return ColourWrong(pixel, "the user's dot", MiniX(kSpawn), MiniY(kSpawn),
                                              kUserDot) +
                                  SystemLinesWrong(pixel, 1);
                         }),
            "");
  ASSERT_TRUE(click(kMallButtonX, kMallButtonY));
  const bool asked = standIn->awaitCount(kMallOpen, 1, kScreenWithinMs);
  if (!asked) keep("maps_road_mall");
  ASSERT_TRUE(asked);
  ASSERT_TRUE(awaitKeepAlives(4, "maps_road_mall_pause"));
  ASSERT_TRUE(click(kMallButtonX, kMallButtonY));
  ASSERT_TRUE(pointAt(chat_log_pane::kLogHoverX, chat_log_pane::kLogHoverY));
  EXPECT_EQ(awaitPicture("maps_road_mall_hint", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return SystemLinesWrong(pixel, 2); }),
            "");
  parkPointer();
  // The second click was handled with the hint; what it would have sent
  // came before the client's next keep-alives.
  ASSERT_TRUE(awaitKeepAlives(2, "maps_road_mall_sent"));
  EXPECT_EQ(standIn->countOf(kMallOpen), 1u);
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("maps_road_mall_end");
}

}  // namespace
}  // namespace world_scripts_screen
