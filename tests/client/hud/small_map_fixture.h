#pragma once
// The mini-map's fixture: "smallmap.xml" with every control, the styles of
// its buttons and dots, the string-table texts it shows, a world that
// records what the mini-map asks of the game, and a clock the test moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "client/hud/maps/small_map.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_style.h"
#include "support/gui_style_writer.h"

namespace hud_tests {

using client::hud::CDlgSamllMap;

class RecordingSmallMapWorld : public client::hud::SmallMapWorld {
 public:
  bool localPlayer(int32_t& id, float& x, float& z) override {
    if (!hasPlayer) return false;
    id = playerId;
    x = playerX;
    z = playerZ;
    return true;
  }
  bool regionTileFolder(std::string& folder) override {
    if (!hasRegion) return false;
    folder = tileFolder;
    return true;
  }
  std::vector<int32_t> professions() override { return professionList; }
  bool hasProfession(int32_t id) override {
    for (int32_t own : professionList)
      if (own == id) return true;
    return false;
  }
  bool walkToMapPoint(float x, float y, orvix::engine::GUI_dotmap* map, int32_t& result) override {
    calls.push_back("walk " + std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)) + (map != nullptr ? " on map" : ""));
    result = walkResult;
    return hasPlayer;
  }
  std::vector<client::hud::MapNpc> activeNpcs() override { return npcs; }
  std::string npcDotImage(uint32_t databaseId, int32_t npcType, int32_t displayByte) override {
    calls.push_back("image " + std::to_string(databaseId) + " " + std::to_string(npcType) + " " +
                    std::to_string(displayByte));
    return "npc_bank";
  }
  float dotRenewDiff() override { return renewDiff; }
  bool worldMapShown() override { return worldMapOpen; }
  void hideWorldMap() override { calls.push_back("hide world map"); }
  void showWorldMap() override { calls.push_back("show world map"); }
  bool mallShown() override { return mallOpen; }
  void hideMall() override { calls.push_back("hide mall"); }
  void requestMallOpen() override { calls.push_back("656"); }
  void showHint(const char* key) override { calls.push_back(std::string("hint ") + key); }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& made : calls) n += made == call ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  bool hasPlayer = true;
  int32_t playerId = 7;
  float playerX = 128.0f, playerZ = 128.0f;
  bool hasRegion = true;
  std::string tileFolder = "meadow";
  std::vector<int32_t> professionList;
  int32_t walkResult = 2;
  std::vector<client::hud::MapNpc> npcs;
  float renewDiff = 0.0f;
  bool worldMapOpen = false;
  bool mallOpen = false;
};

inline std::string SmallMapLayout() {
  LayoutControl window{"window", "smallmap", {480, 0, 160, 220}, {}, "", "default"};
  auto add = [&window](const char* type, const char* name, std::array<int32_t, 4> rect) {
    window.children.push_back({type, name, rect, {}, "", ""});
  };
  add("dotmap", "smallmap.dotmap.smallmap", {20, 20, 120, 120});
  add("button", "smallmap.button.itemmall", {0, 150, 20, 20});
  add("label", "smallmap.label.npctype", {20, 150, 60, 16});
  add("button", "smallmap.btn.npcchange", {80, 150, 20, 20});
  add("button", "smallmap.btn.map", {100, 150, 20, 20});
  add("button", "smallmap.btn.zoomin", {120, 150, 20, 20});
  add("button", "smallmap.btn.zoomout", {140, 150, 20, 20});
  add("button", "smallmap.btn.shrinksmall", {0, 0, 16, 16});
  add("label", "smallmap.label.mapname", {20, 0, 120, 16});
  add("label", "smallmap.label.coord", {20, 140, 120, 16});
  add("label", "smallmap.window.shrink", {0, 170, 160, 40});
  add("label", "smallmap.label.grid", {20, 20, 120, 120});
  add("label", "smallMap.window.cover", {20, 20, 120, 120});
  add("button", "smallmap.btn.newmail", {0, 190, 20, 20});
  add("button", "smallmap.btn.battlefield", {20, 190, 20, 20});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string SmallMapStyles() {
  using orvix::test::StylePlan;
  orvix::test::StyleGroupPlan buttons{"button", {}};
  for (const char* name : {"default", "mail_button", "mail_button2"})
    buttons.styles.push_back(StylePlan{name, "", "", {}});
  orvix::test::StyleGroupPlan dots{"dot", {}};
  for (const char* name : {"default", "user_r", "userhint", "npc_bank", "npc_quest_complete",
                           "npc_quest_accept", "npc_quest_complete_re", "npc_quest_accept_re"})
    dots.styles.push_back(StylePlan{name, "", "", {}});
  return orvix::test::WriteGuiStyleXml({buttons, dots});
}

class SmallMapTest : public HudDialogTest {
 public:
  void SetUp() override {
    HudDialogTest::SetUp();
    ASSERT_TRUE(orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(SmallMapStyles()));
    writeLayout("smallmap.xml", SmallMapLayout());
    writeData("stringres.xml",
              "<root>"
              "<string id=\"PROFESSION_NAME_NORMAL\" str=\"all\"/>"
              "<string id=\"PROFESSION_COLLECT\" str=\"collect\"/>"
              "<string id=\"PROFESSION_HARVEST\" str=\"harvest\"/>"
              "<string id=\"SMALL_MAP_LABEL_COORDINATE_CAPTION\" str=\"%.0f,%.0f\"/>"
              "<string id=\"MAILBTN_NO_NEW_MAIL\" str=\"no mail\"/>"
              "<string id=\"MAILBTN_HAVE_NEW_MAIL\" str=\"new mail\"/>"
              "<string id=\"MAIL_HAVE_NEWMAIL\" str=\"%d new\"/>"
              "<string id=\"MAIL_NOT_NEWMAIL\" str=\"none\"/>"
              "</root>");
    cvdata::StringRes::instance().load();
    client::hud::SetSmallMapWorld(&world);
    client::hud::SetHudClock([this] { return now; });
    map = CDlgSamllMap::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->dotMap(), nullptr);
    map->Show(true, false);
  }
  void TearDown() override {
    CDlgSamllMap::destroy();
    client::hud::SetSmallMapWorld(nullptr);
    client::hud::SetMapWorld(nullptr);
    client::hud::PathDotConfig::forget();
    client::hud::SetHudClock(nullptr);
    cvdata::StringRes::instance().clearStrings();
    HudDialogTest::TearDown();
  }

  // A left click on a control, as the toolkit hands it to the dialog.
  int32_t click(orvix::engine::Widget* widget, uint32_t data2 = 0) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    event.data1 = static_cast<uint32_t>(-1);
    event.data2 = data2;
    return map->ProcessMsg(&event);
  }
  orvix::engine::Widget* control(const char* name) { return map->findCtrl(name); }
  static std::string styleOf(const orvix::engine::Widget* widget) {
    return widget != nullptr && widget->getStyle() != nullptr ? widget->getStyle()->name : "";
  }

  RecordingSmallMapWorld world;
  uint32_t now = 100000;
  CDlgSamllMap* map = nullptr;
};

}  // namespace hud_tests
