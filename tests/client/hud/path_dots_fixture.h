#pragma once
// Fixture of the route dots' tests: the main screen's dialog fixture with
// a real dot map of 100 x 100 pixels over a map of 1000 x 1000 world
// units, its view 100 x 100 around (50, 50) (so one pixel is one world
// unit and the view's edges are 0 and 100), a local player the test
// places, and "pathdot.xml" written by the test. The dot map and the
// route table are gone at the end.
#include <cmath>
#include <string>

#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "client/hud/maps/path_dots.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_manager.h"

namespace hud_tests {

class PlacedPlayer : public client::hud::MapWorld {
 public:
  bool localPlayerPosition(float& x, float& z) override {
    if (!present) return false;
    x = this->x;
    z = this->z;
    return true;
  }
  bool present = true;
  float x = 5.0f, z = 50.0f;
};

class PathDotsTest : public HudDialogTest {
 public:
  void SetUp() override {
    HudDialogTest::SetUp();
    client::hud::PathDotConfig::forget();
    client::hud::SetMapWorld(&player);
    const int32_t rect[4] = {0, 0, 100, 100};
    map = orvix::utils::AutoRef<orvix::engine::GUI_dotmap>(
        orvix::engine::GUIManager::instance().createWidget("dotmap", "map", "", nullptr, rect, 3));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->setMap("", 0, 0, 1000, 1000));
    ASSERT_TRUE(map->setCamera(50, 50, 100, 100));
  }

  void TearDown() override {
    if (map) orvix::engine::GUIManager::instance().destroyWidget(map.get());
    map = nullptr;
    client::hud::SetMapWorld(nullptr);
    client::hud::PathDotConfig::forget();
    HudDialogTest::TearDown();
  }

  // Route dots of width 4 and a destination dot of 8 x 6, 10 px apart.
  void writeRouteLook(const std::string& length = "10") {
    writeData("pathdot.xml", "<root><pathinfo id=\"0\" length=\"" + length +
                                 "\" width=\"4\" height=\"4\" destwidth=\"8\" destheight=\"6\""
                                 " style=\"route\" deststyle=\"goal\"/></root>");
  }

  // Every dot lies strictly inside the view and is shown.
  void expectDotsInView(int32_t firstId, int32_t count) const {
    for (int32_t k = 0; k < count; ++k) {
      const orvix::engine::GUI_dot* dot = map->getDot(firstId - k);
      ASSERT_NE(dot, nullptr) << firstId - k;
      EXPECT_TRUE(dot->getWorldX() > 0 && dot->getWorldX() < 100 && dot->getWorldY() > 0 &&
                  dot->getWorldY() < 100)
          << dot->getWorldX() << ", " << dot->getWorldY();
      EXPECT_TRUE(dot->isShown());
    }
  }

  PlacedPlayer player;
  orvix::utils::AutoRef<orvix::engine::GUI_dotmap> map;
};

}  // namespace hud_tests
