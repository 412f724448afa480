// The world map and the mini-map through the real cv_clients on the sample
// world. Once the world is entered the mini-map (gui/smallmap.xml) shows
// the tile under the user (folder meadow's 20_20, world 0 to 256 on both
// axes) with the user's dot in its middle and the banker's dot (npc.xml's
// 1004, the stand-in's NPC) where it stands; the master registration
// filled the maps' steps 21 and 22. A test build's addition to the
// sample's scripts calls "WorldMap.showPlayerCurrentMap" once the test
// asks: the world map (gui/map.xml) opens on the sample green with the
// user's dot and the field's NPCs in its tree, the banker in the folder
// of services. An XTest click on the map walks the user there: the
// stand-in records the run, the route dots show on the world map while
// the user walks, and they are gone once the walk has ended.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "chat_log_pane.h"
#include "client/game/messages/movement_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The mini-map's dot map (128 x 128 at 26, 52) shows 160 world units
// (the start's 128 x 1.25) round the user at the spawn point (10, 10).
constexpr int kMiniLeft = 26, kMiniTop = 52, kMiniSide = 128;
constexpr float kMiniView = 160.0f, kSpawn = 10.0f;
// The banker's place: right of the user and towards the far edge, on
// tile 20_19 (world z below 0).
constexpr float kBankerAt[3] = {40.0f, 0.0f, -30.0f};
// The sample's colours (manifest-maps.txt): the tiles, the dots and the
// route.
constexpr uint32_t kTileUnderUser = 0xa0a020;  // meadow/20_20.png
constexpr uint32_t kTileBeside = 0xb03020;     // meadow/20_19.png
constexpr uint32_t kUserDot = 0xf0f0f0;        // user_r.png
constexpr uint32_t kBankDot = 0xe040e0;        // npc_bank.png
constexpr uint32_t kRouteDot = 0xf0c000;       // path_hint.png

// The mini-map's window point of a world point.
int MiniX(float x) {
  return kMiniLeft + static_cast<int>(std::lround((x - kSpawn) * kMiniSide / kMiniView)) +
         kMiniSide / 2;
}
int MiniY(float z) {
  return kMiniTop + static_cast<int>(std::lround((z - kSpawn) * kMiniSide / kMiniView)) +
         kMiniSide / 2;
}

// The world map's dot map (280 x 280 at 128, 68) shows the green's map
// rectangle, -256 to 256 on both axes.
constexpr int kWorldLeft = 128, kWorldTop = 68, kWorldSide = 280;
constexpr float kWorldLow = -256.0f, kWorldSpan = 512.0f;
int WorldX(float x) {
  return kWorldLeft + static_cast<int>(std::lround((x - kWorldLow) * kWorldSide / kWorldSpan));
}
int WorldY(float z) {
  return kWorldTop + static_cast<int>(std::lround((z - kWorldLow) * kWorldSide / kWorldSpan));
}
// The world map's NPC tree (96 x 224 at 296, 64 of the window): rows 20
// high from its top, each folder with its 20-wide toggle at the row's left
// and its caption after it, the NPCs under a folder 30 further in.
constexpr int kTreeLeft = 416, kTreeTop = 124, kTreeRight = 512, kTreeRowHeight = 20;
constexpr int kFolderCaption = kTreeLeft + 20, kChildCaption = kTreeLeft + 30;
// The captions' light text on the tree's dark ground, smoothed at its
// edges.
constexpr uint32_t kTreeText = 0xf0f0f0;
constexpr int kTreeTextTolerance = 64, kCaptionPixels = 12;

// The caption pixels of the tree's row between two columns.
int TreeTextPixels(const PixelAt& pixel, int row, int fromX, int toX) {
  int count = 0;
  for (int y = kTreeTop + row * kTreeRowHeight; y < kTreeTop + (row + 1) * kTreeRowHeight; ++y)
    for (int x = fromX; x < toX; ++x)
      count += NearColour(pixel(x, y), kTreeText, kTreeTextTolerance) ? 1 : 0;
  return count;
}

// What the row lacks for a folder's caption, an NPC's (under a folder) or,
// with no kind, for none.
std::string TreeRowWrong(const PixelAt& pixel, int row, const char* kind) {
  const int folder = TreeTextPixels(pixel, row, kFolderCaption, kChildCaption);
  const int child = TreeTextPixels(pixel, row, kChildCaption, kTreeRight);
  const bool npc = kind != nullptr && std::string(kind) == "an NPC";
  bool right = false;
  if (kind == nullptr)
    right = folder + child == 0;
  else if (npc)
    right = folder == 0 && child >= kCaptionPixels;
  else
    right = folder > 0 && folder + child >= kCaptionPixels;
  if (right) return {};
  return "the tree's row " + std::to_string(row) + " does not show " +
         (kind != nullptr ? kind : "nothing") + " (" + std::to_string(folder) + " and " +
         std::to_string(child) + " caption pixels)\n";
}

// The click's destination: on the mesh's far floor (12 to 32 on both
// axes), a walk long enough for route dots 10 pixels apart.
constexpr float kWalkTo[2] = {28.0f, 28.0f};

std::string ColourWrong(const PixelAt& pixel, const char* what, int x, int y, uint32_t colour) {
  if (NearColour(pixel(x, y), colour)) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%s: %06x at %d, %d\n", what, pixel(x, y) & 0xFFFFFF, x, y);
  return text;
}

// The route dots in the world map's square between the user and the
// destination.
int RouteDotPixels(const PixelAt& pixel) {
  int count = 0;
  for (int y = WorldY(kSpawn) - 2; y <= WorldY(kWalkTo[1]) + 2; ++y)
    for (int x = WorldX(kSpawn) - 2; x <= WorldX(kWalkTo[0]) + 2; ++x)
      count += NearColour(pixel(x, y), kRouteDot) ? 1 : 0;
  return count;
}

constexpr const char* kMapAsked = "[test] the world map asked for";

class MapsRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  MapsRoadOnScreen() : WorldScriptsOnScreen(&showTheMapOnSignal) {
    configureStandIn = [](LoginRoadConfig& config) {
      config.npcId = 1004;
      std::memcpy(config.npcPosition, kBankerAt, sizeof kBankerAt);
    };
  }
  static inline fs::path go;
  static void showTheMapOnSignal(const fs::path& templates) {
    go = templates.parent_path() / "world-map-open";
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
                                              WorldX(kSpawn), WorldY(kSpawn), kUserDot);
                         }),
            "");
  // The level's NPCs in the tree by npctree.xml's folders: the guide's
  // townsfolk and the banker's services, folded; unfolded, the services
  // hold the banker.
  EXPECT_EQ(awaitPicture("maps_road_tree", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return TreeRowWrong(pixel, 0, "a folder") +
                                  TreeRowWrong(pixel, 1, "a folder") +
                                  TreeRowWrong(pixel, 2, nullptr);
                         }),
            "");
  ASSERT_TRUE(click(kTreeLeft + kTreeRowHeight / 2, kTreeTop + kTreeRowHeight * 3 / 2));
  EXPECT_EQ(awaitPicture("maps_road_tree_open", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return TreeRowWrong(pixel, 1, "a folder") +
                                  TreeRowWrong(pixel, 2, "an NPC");
                         }),
            "");

  // A click on the map walks the user: the run goes out, the route shows
  // while the user walks and goes with the walk's end.
  const size_t runs = standIn->countOf(cvgame::msg::kAbilityUseRunToPos);
  ASSERT_TRUE(click(WorldX(kWalkTo[0]), WorldY(kWalkTo[1])));
  const bool ran = standIn->awaitCount(cvgame::msg::kAbilityUseRunToPos, runs + 1, kScreenWithinMs);
  if (!ran) keep("maps_road_walk");
  ASSERT_TRUE(ran);
  EXPECT_EQ(awaitPicture("maps_road_route", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return RouteDotPixels(pixel) >= 4
                                      ? std::string()
                                      : std::string("no route dots on the world map\n");
                         }),
            "");
  EXPECT_EQ(awaitPicture("maps_road_route_gone", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return ColourWrong(pixel, "the user's dot at the destination",
                                              WorldX(kWalkTo[0]), WorldY(kWalkTo[1]), kUserDot) +
                                  (RouteDotPixels(pixel) == 0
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
// The chat log's system lines ("[System] ..." in channelcolor.xml's
// colour of channel 10): the region's line at the entry, then the mall's
// "REQUESTPLAYERINFO_TIME" hint, one line each.
constexpr uint32_t kSystemLineColour = 0xffff60;

// The chat log pane's lines that hold text in the system lines' colour:
// runs of pixel rows with that colour, each with enough pixels for text.
int SystemLines(const PixelAt& pixel) {
  int lines = 0, pixelsInLine = 0;
  for (int y = chat_log_pane::kPaneTop; y <= chat_log_pane::kPaneBottom; ++y) {
    int inRow = 0;
    for (int x = chat_log_pane::kPaneLeft;
         y < chat_log_pane::kPaneBottom && x < chat_log_pane::kPaneRight; ++x)
      inRow += NearColour(pixel(x, y), kSystemLineColour, chat_log_pane::kTextTolerance) ? 1 : 0;
    if (inRow > 0) {
      pixelsInLine += inRow;
      continue;
    }
    lines += pixelsInLine >= chat_log_pane::kTextPixels ? 1 : 0;
    pixelsInLine = 0;
  }
  return lines;
}

std::string SystemLinesWrong(const PixelAt& pixel, int wanted) {
  const int lines = SystemLines(pixel);
  if (lines >= wanted) return {};
  return "the chat log shows " + std::to_string(lines) + " system lines, not " +
         std::to_string(wanted) + "\n";
}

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
