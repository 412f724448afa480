#pragma once
// Fixture of the world map's tests: the main screen's dialog fixture with
// "map.xml" (the window 400 x 300 with the picture, the dot map over it,
// the labels and the NPC tree), "npctree.xml" with two folders, the
// coordinate strings, the interface's script classes, and a recording
// world: a local player the test places, three NPCs, level 7 with a
// region tree, the walks, faction requests, route refreshes and custom
// events asked for. The map, the scripts' tables and the world are gone
// at the end.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/data/maps/client_region.h"
#include "client/data/string_res.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/small_map.h"
#include "client/hud/maps/world_map.h"
#include "hud_dialog_fixture.h"
#include "support/gui_script_support.h"
#include "zephrin/game_records.h"

namespace hud_tests {

inline std::string WorldMapLayout() {
  LayoutControl top{"window", "map", {0, 0, 640, 480}, {}, "", "default"};
  LayoutControl window{"window", "map.window", {20, 20, 400, 300}, {}, "", "default"};
  window.children.push_back({"label", "map.window.fine_map", {0, 0, 400, 300}, {}, "", ""});
  top.children.push_back(window);
  top.children.push_back({"dotmap", "map.dotmap.map", {20, 20, 400, 300}, {}, "", ""});
  top.children.push_back({"label", "map.label.name", {440, 20, 180, 20}, {}, "", ""});
  top.children.push_back({"label", "map.label.coordinate", {440, 44, 180, 20}, {}, "", ""});
  top.children.push_back({"label", "map.label.mousecoordinate", {440, 68, 180, 20}, {}, "", ""});
  top.children.push_back({"label", "map.label.mouserect0", {440, 92, 20, 20}, {}, "", ""});
  top.children.push_back({"label", "map.label.mouse0", {470, 92, 20, 20}, {}, "", ""});
  top.children.push_back({"tree", "map.tree.npclist", {440, 120, 180, 300}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({top});
}

// Folder 1 "Shops" holds types 3 and 5, folder 2 "Guards" type 9; a
// hidden folder and a hidden type take nothing.
inline constexpr const char* kNpcTreeXml =
    "<root><npctree index=\"1\" show=\"1\" caption=\"Shops\"><type id=\"3\" show=\"1\"/>"
    "<type id=\"5\" show=\"1\"/><type id=\"6\" show=\"0\"/></npctree>"
    "<npctree index=\"2\" show=\"1\" caption=\"Guards\"><type id=\"9\" show=\"1\"/></npctree>"
    "<npctree index=\"3\" show=\"0\" caption=\"Hidden\"><type id=\"11\" show=\"1\"/></npctree>"
    "</root>";

// Level 7: region 1 is 2000 x 500 (wider than the 4 : 3 window) with the
// picture; inside it 2 is 300 x 900 (taller), and 3 has no depth.
inline constexpr const char* kLevelRegions =
    "<root><region index=\"1\" boundingbox=\"0,0,0,2000,100,500\" name=\"Plain\" map=\"plain.png\""
    " maprange=\"0,0,2000,500\"><region index=\"2\" boundingbox=\"0,0,0,300,100,900\""
    " name=\"Tower\"/><region index=\"3\" boundingbox=\"0,0,0,300,100,0\" name=\"Flat\"/>"
    "</region></root>";

struct PostedEvent {
  uint32_t type;
  int32_t data1, data2;
  bool operator==(const PostedEvent&) const = default;
};

class LocalPlayer : public client::characters::CClientCharBase {
 public:
  LocalPlayer() : CClientCharBase(0) { Name = "Hero"; }
};

class RecordingMapWorld : public client::hud::MapWorld {
 public:
  RecordingMapWorld() {
    TiXmlDocument document;
    document.Parse(kLevelRegions);
    regions.initRegions(document.RootElement());
    player._vPosition = {100, 0, 200};
    addNpc(21, 3, "Smith", 0);
    addNpc(22, 5, "Baker", 0);
    addNpc(23, 40, "Stranger", 0);
  }
  void addNpc(int32_t id, int32_t type, const char* name, int32_t flag) {
    zephrin::NPC_In_Map& npc = npcs[id];
    npc.nNPCID = id;
    npc.nNPCType = type;
    npc.sName = name;
    npc.nFlag = flag;
    npc.fPosX = 30;
    npc.fPosZ = 40;
  }
  bool localPlayerPosition(float& x, float& z) override {
    if (!present) return false;
    x = player._vPosition.x;
    z = player._vPosition.z;
    return true;
  }
  client::characters::CClientCharBase* localPlayer() override {
    return present ? &player : nullptr;
  }
  int32_t moveToMapPoint(float x, float y, orvix::engine::GUI_dotmap&) override {
    walks.push_back({x, y});
    return 2;
  }
  void requestFactionMemberPos() override { ++factionStarts; }
  void stopFactionMemberPos() override { ++factionStops; }
  void refreshPathOnMaps() override { ++pathRefreshes; }
  const zephrin::NPC_In_Map* npcInfo(int32_t id) override {
    const auto found = npcs.find(id);
    return found != npcs.end() ? &found->second : nullptr;
  }
  std::string npcDotImage(const zephrin::NPC_In_Map&) override { return "npc_image"; }
  zephrin::CClientRegion* levelRegion(int32_t level, int32_t index) override {
    if (level != 7) return nullptr;
    return dynamic_cast<zephrin::CClientRegion*>(regions.getRegion(index));
  }
  void postCustomEvent(uint32_t type, int32_t data1, int32_t data2) override {
    events.push_back({type, data1, data2});
  }

  bool present = true;
  LocalPlayer player;
  std::map<int32_t, zephrin::NPC_In_Map> npcs;
  zephrin::CClientRegionManager regions;
  std::vector<std::array<float, 2>> walks;
  std::vector<PostedEvent> events;
  int factionStarts = 0, factionStops = 0, pathRefreshes = 0;
};

class WorldMapTest : public HudDialogTest {
 public:
  static void SetUpTestSuite() { orvix::test::GuiScriptState(); }

  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("map.xml", WorldMapLayout());
    writeData("npctree.xml", kNpcTreeXml);
    writeData("stringres.xml",
              "<root><string id=\"MAP_LABEL_COORDINATE_CAPTION\" str=\"%.0f,%.0f\"/>"
              "<string id=\"MAP_LABEL_MOUSECOORDINATE_CAPTION\" str=\"at %.1f,%.1f\"/>"
              "<string id=\"NPCDESC_4\" str=\"Sells bread\"/></root>");
    cvdata::StringRes::instance().load();
    client::hud::SetMapWorld(&world);
  }

  void TearDown() override {
    client::hud::CDlgMap::destroy();
    client::hud::CDlgSamllMap::destroy();
    client::hud::SetMapWorld(nullptr);
    orvix::test::RunGuiScript("WorldMap = nil LINK = nil seen = nil");
    std::filesystem::remove(config() + "/stringres.xml");
    cvdata::StringRes::instance().load();
    client::hud::WorldMapWindowRect() = {0, 0, 0, 0};
    HudDialogTest::TearDown();
  }

  static client::hud::CDlgMap* map() { return client::hud::CDlgMap::Instance(); }
  static std::string caption(const orvix::engine::Widget* widget) {
    return widget != nullptr ? widget->getCaption() : "(none)";
  }

  RecordingMapWorld world;
};

}  // namespace hud_tests
