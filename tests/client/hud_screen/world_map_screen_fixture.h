#pragma once
// The world map on a real window: "map.xml" of the map window at (10, 20),
// 200 x 200, with the region picture and the dot map over it; a square
// region of 400 x 400 world units (two world units a pixel) whose picture
// is one flat colour; a local player the test places; and the dots' styles
// from one picture written here: the player's two-colour arrow (pointing
// right, along the heading 0), the pulses' white, the route dots' yellow
// and the destination's magenta. A frame is drawn until it stops changing,
// presented, and read back from the window system (XGetImage). A failed
// check keeps the screen's picture.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/data/maps/client_region.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "client/hud/maps/small_map.h"
#include "client/hud/maps/world_map.h"
#include "screen_gui_fixture.h"
#include "support/data_config_mount.h"
#include "support/gui_script_support.h"
#include "support/layout_writer.h"

namespace world_map_screen {

using namespace orvix::engine;
using orvix::test::Rgba;
using orvix::test::StylePart;

constexpr int kMapLeft = 10, kMapTop = 20, kMapSide = 200;
constexpr float kRegionSide = 400.0f;
constexpr int32_t kLevel = 3, kRegion = 1;

const Rgba kWindowGrey{50, 50, 50, 255};
const Rgba kGround{40, 100, 160, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kRouteYellow{255, 255, 0, 255};
const Rgba kGoalMagenta{255, 0, 255, 255};
// The arrow: its right half (the head) red, its tail green above and blue
// below, so that a turn and a mirror image both show.
const Rgba kHeadRed{230, 0, 0, 255};
const Rgba kTailGreen{0, 210, 0, 255};
const Rgba kTailBlue{0, 0, 230, 255};

// The style picture, 64 x 64: blocks of 16 x 16 along the top (grey, white,
// yellow, magenta; their parts are the 4 x 4 middles) and the arrow's
// 16 x 16 at (0, 32).
inline std::vector<uint8_t> StylePicture() {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  auto put = [&rows](int x, int y, const Rgba& colour) {
    for (int c = 0; c < 4; ++c) rows[(y * 64 + x) * 4 + c] = static_cast<uint8_t>(colour[c]);
  };
  const Rgba blocks[4] = {kWindowGrey, kWhite, kRouteYellow, kGoalMagenta};
  for (int k = 0; k < 4; ++k)
    for (int y = 0; y < 16; ++y)
      for (int x = 16 * k; x < 16 * k + 16; ++x) put(x, y, blocks[k]);
  for (int y = 32; y < 48; ++y)
    for (int x = 0; x < 16; ++x) put(x, y, x >= 8 ? kHeadRed : (y < 40 ? kTailGreen : kTailBlue));
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

inline std::vector<uint8_t> FlatPicture(const Rgba& colour) {
  std::vector<uint8_t> rows;
  for (int i = 0; i < 16 * 16; ++i)
    for (int c = 0; c < 4; ++c) rows.push_back(static_cast<uint8_t>(colour[c]));
  return orvix::test::WritePng(16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

inline std::string ScreenMapLayout() {
  orvix::test::LayoutControl top{"window", "map", {0, 0, 320, 240}, {}, "", "default"};
  orvix::test::LayoutControl window{"window", "map.window", {kMapLeft, kMapTop, kMapSide, kMapSide},
                                    {},       "",           "default"};
  window.children.push_back(
      {"label", "map.window.fine_map", {0, 0, kMapSide, kMapSide}, {}, "", ""});
  top.children.push_back(window);
  top.children.push_back(
      {"dotmap", "map.dotmap.map", {kMapLeft, kMapTop, kMapSide, kMapSide}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({top});
}

class ScreenPlayer : public client::characters::CClientCharBase {
 public:
  ScreenPlayer() : CClientCharBase(0) { Name = "Hero"; }
};

// The player, level 3 with region 1 of the flat picture.
class ScreenMapWorld : public client::hud::MapWorld {
 public:
  explicit ScreenMapWorld(const std::string& picture) {
    TiXmlDocument document;
    const std::string text =
        "<root><region index=\"1\" boundingbox=\"0,0,0,400,100,400\" name=\"Field\" map=\"" +
        picture + "\" maprange=\"0,0,400,400\"/></root>";
    document.Parse(text.c_str());
    regions.initRegions(document.RootElement());
  }
  bool localPlayerPosition(float& x, float& z) override {
    x = player._vPosition.x;
    z = player._vPosition.z;
    return true;
  }
  client::characters::CClientCharBase* localPlayer() override { return &player; }
  zephrin::CClientRegion* levelRegion(int32_t level, int32_t index) override {
    if (level != kLevel) return nullptr;
    return dynamic_cast<zephrin::CClientRegion*>(regions.getRegion(index));
  }
  void requestFactionMemberPos() override {}
  void stopFactionMemberPos() override {}
  void refreshPathOnMaps() override {}

  ScreenPlayer player;
  zephrin::CClientRegionManager regions;
};

// The window's pixels (0xRRGGBB) as the window system shows them.
struct ShownFrame {
  std::vector<uint32_t> pixels;
  Rgba at(int x, int y) const {
    if (x < 0 || y < 0 || x >= orvix::test::kScreenWidth || y >= orvix::test::kScreenHeight)
      return {0, 0, 0, 0};
    const uint32_t p = pixels[static_cast<size_t>(y) * orvix::test::kScreenWidth + x];
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
            static_cast<int>(p & 0xFF), 255};
  }
};

class WorldMapOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "world map screen test"; }
  const char* mountFolder() const override { return "/mapscreen"; }
  std::vector<uint8_t> styleImage() const override { return StylePicture(); }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const char* image = "/mapscreen/blocks.png";
    auto dot = [image](const char* name, const char* part) {
      return orvix::test::StylePlan{name, "normal", image, {StylePart("enable", part)}};
    };
    return {
        {"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
        {"dot",
         {dot("userhint", "20,4,4,4"), dot("route_dot", "36,4,4,4"), dot("route_goal", "52,4,4,4"),
          dot("user_r", "0,32,16,16")}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
    device_->SetWindow(&host_->window());
    std::filesystem::create_directories(folder_.root() + "/config");
    std::filesystem::create_directories(folder_.root() + "/gui");
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(mount_->mounted());
    folder_.write("gui/map.xml", ScreenMapLayout());
    folder_.write("ground.png", FlatPicture(kGround));
    // Route dots 6 x 6, 10 pixels apart; the destination 8 x 8.
    folder_.write("config/pathdot.xml",
                  "<root><pathinfo id=\"0\" length=\"10\" width=\"6\" height=\"6\" destwidth=\"8\""
                  " destheight=\"8\" style=\"route_dot\" deststyle=\"route_goal\"/></root>");
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS,
                                  (folder_.root() + "/gui").c_str()));
    client::hud::PathDotConfig::forget();
    world_ = std::make_unique<ScreenMapWorld>("/mapscreen/ground.png");
    client::hud::SetMapWorld(world_.get());
    map_ = client::hud::CDlgMap::Instance();
    ASSERT_NE(map_, nullptr);
    ASSERT_NE(map_->dotMap(), nullptr);
    // As the level loader and the scripts do: the region's rectangle, then
    // the whole region in view with its picture.
    map_->setMap("", world_->levelRegion(kLevel, kRegion));
    map_->setMapCamera(kLevel, kRegion);
    ASSERT_FLOAT_EQ(map_->dotMap()->getViewWidth(), kRegionSide);
  }

  void TearDown() override {
    if (HasFailure()) {
      const std::string name =
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png";
      if (screen_.savePng(name))
        std::fprintf(stderr, "the screen's picture: %s\n",
                     (std::filesystem::current_path() / name).c_str());
    }
    client::hud::CDlgMap::destroy();
    client::hud::CDlgSamllMap::destroy();
    client::hud::SetMapWorld(nullptr);
    client::hud::PathDotConfig::forget();
    client::hud::WorldMapWindowRect() = {0, 0, 0, 0};
    world_.reset();
    if (device_) device_->SetWindow(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    mount_.reset();
    ScreenGuiTest::TearDown();
  }

  // The world point's pixel on the screen, as a continuous position (a
  // pixel's middle is at its index + 0.5).
  static double screenX(float worldX) { return kMapLeft + worldX * kMapSide / kRegionSide; }
  static double screenY(float worldZ) { return kMapTop + worldZ * kMapSide / kRegionSide; }

  // Frames drawn until two in a row match (the pictures reach the device
  // on passes of their own), that frame presented, and the window read
  // back once it shows it.
  ShownFrame showFrame() {
    ShownFrame shown;
    shown.pixels = showDrawnFrame([this] { drawFrame(nullptr); });
    return shown;
  }

  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  std::unique_ptr<ScreenMapWorld> world_;
  client::hud::CDlgMap* map_ = nullptr;
};

}  // namespace world_map_screen
