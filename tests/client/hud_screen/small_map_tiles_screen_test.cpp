// The mini-map's tile mosaic on a real window: a dot map of 160 x 160 at
// (60, 40) drawn by the tile node, its view crossing a tile corner, so that
// with the slots the mini-map computes four tiles of 16 x 16 texels (red, green, blue, yellow) meet
// at the split of slot 0's share. Each tile carries white texels on the two edges that lie outside
// the view, next to the far side of the seam: a texture that wrapped at the seam would blend them
// into the pixels beside it, so every pixel up to the seam must show its tile's colour alone. A
// failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/hud/maps/small_map_node.h"
#include "client/hud/maps/small_map_tiles.h"
#include "screen_colour_match.h"
#include "screen_gui_fixture.h"

namespace small_map_tiles_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

constexpr int kLeft = 60, kTop = 40, kSide = 160;
constexpr int kTexels = 16;
const Rgba kWhite{255, 255, 255, 255};
const Rgba kTileColours[4] = {
    {220, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 220, 255}, {210, 210, 0, 255}};

// A tile of one colour with white texels on the column and row given
// (0 or kTexels - 1).
std::vector<uint8_t> TileImage(const Rgba& colour, int whiteColumn, int whiteRow) {
  std::vector<uint8_t> rows(kTexels * kTexels * 4);
  for (int y = 0; y < kTexels; ++y)
    for (int x = 0; x < kTexels; ++x) {
      const Rgba& use = (x == whiteColumn || y == whiteRow) ? kWhite : colour;
      for (int i = 0; i < 4; ++i) rows[(y * kTexels + x) * 4 + i] = static_cast<uint8_t>(use[i]);
    }
  return orvix::test::WritePng(kTexels, kTexels, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

// The view: 160 world units centred on (272, 288), from 3/4 across and
// 13/16 down tile (20, 20); the crops and shares as the mini-map computes
// them. Each tile's white edges are the two that lie outside the view.
constexpr float kCentreX = 272.0f, kCentreZ = 288.0f, kView = 160.0f;
constexpr int kWhiteEdges[4][2] = {
    {0, 0}, {kTexels - 1, 0}, {0, kTexels - 1}, {kTexels - 1, kTexels - 1}};

class SmallMapTilesOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "mini-map tiles screen test"; }
  const char* mountFolder() const override { return "/tilescreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({{0, 0, 0, 255}});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override { return {}; }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    for (int k = 0; k < 4; ++k)
      folder_.write(tileName(k), TileImage(kTileColours[k], kWhiteEdges[k][0], kWhiteEdges[k][1]));
    ASSERT_TRUE(client::hud::ComputeMiniMapTiles(kCentreX, kCentreZ, kView, kView, slots_));
    for (const client::hud::MiniMapTileSlot& slot : slots_) ASSERT_TRUE(slot.needed);
    ASSERT_FLOAT_EQ(slots_[0].texMin[0], 0.75f);
    ASSERT_FLOAT_EQ(slots_[0].texMin[1], 0.8125f);
    const int32_t place[4] = {kLeft, kTop, kSide, kSide};
    map_ = GUIManager::instance().createWidget("dotmap", "", "", nullptr, place, 0);
    ASSERT_TRUE(map_);
    node_ = client::hud::MakeSmallMapNode();
    ASSERT_TRUE(node_);
    // As the mini-map does: the node draws the dot map.
    map_->setRenderNode(node_.get());
    ASSERT_EQ(map_->getNode(), node_.get());
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("small_map_tiles.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "small_map_tiles.png").c_str());
    if (map_) GUIManager::instance().destroyWidget(map_.get());
    map_.reset();
    node_.reset();
    ScreenGuiTest::TearDown();
  }

  static std::string tileName(int k) { return "tile" + std::to_string(k) + ".png"; }

  void setSlots() {
    for (int k = 0; k < 4; ++k) {
      const client::hud::MiniMapTileSlot& s = slots_[static_cast<size_t>(k)];
      node_->setTileTexMin(k, s.texMin[0], s.texMin[1]);
      node_->setTileTexMax(k, s.texMax[0], s.texMax[1]);
      node_->setTileShare(k, s.share[0], s.share[1]);
      node_->setTilePicture(k, (std::string(mountFolder()) + "/" + tileName(k)).c_str());
    }
  }

  // Draws until the last tile shows (the textures reach the device on a
  // pass of their own).
  void drawTiles() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      drawFrame(nullptr);
      if (NearColour(pixelAt(kLeft + kSide - 4, kTop + kSide - 4), kTileColours[3])) break;
    }
    host_->pumpUntil([] { return true; });
  }

  // The pixel shows the tile's colour and nothing of the white edges.
  void expectTile(int x, int y, int k, const char* where) {
    const Rgba got = pixelAt(x, y);
    EXPECT_TRUE(NearColour(got, kTileColours[k], 6))
        << where << " at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2]
        << " want tile " << k;
  }

  std::array<client::hud::MiniMapTileSlot, 4> slots_;
  orvix::utils::AutoRef<Widget> map_;
  orvix::utils::AutoRef<client::hud::GUIVSmallMap> node_;
};

TEST_F(SmallMapTilesOnScreen, FourTilesMeetAtTheSplitWithoutBleedingAcrossTheSeam) {
  setSlots();
  drawTiles();
  const int splitX = node_->splitX(), splitY = node_->splitY();
  ASSERT_EQ(splitX, static_cast<int>(slots_[0].share[0] * kSide));
  ASSERT_EQ(splitY, static_cast<int>(slots_[0].share[1] * kSide));
  ASSERT_EQ(splitX, 64);
  ASSERT_EQ(splitY, 48);
  const int seamX = kLeft + splitX, seamY = kTop + splitY;
  // Along the vertical seam, in both rows of tiles: the columns beside it.
  for (int y : {kTop + 2, seamY - 3, seamY + 2, kTop + kSide - 3}) {
    const int upper = y < seamY ? 0 : 2;
    for (int dx = 1; dx <= 3; ++dx) {
      expectTile(seamX - dx, y, upper, "left of the seam");
      expectTile(seamX + dx - 1, y, upper + 1, "right of the seam");
    }
  }
  // Along the horizontal seam, in both columns.
  for (int x : {kLeft + 2, seamX - 3, seamX + 2, kLeft + kSide - 3}) {
    const int left = x < seamX ? 0 : 1;
    for (int dy = 1; dy <= 3; ++dy) {
      expectTile(x, seamY - dy, left, "above the seam");
      expectTile(x, seamY + dy - 1, left + 2, "below the seam");
    }
  }
  // The mosaic fills the dot map and nothing beside it.
  const Rgba black{0, 0, 0, 255};
  EXPECT_TRUE(NearColour(pixelAt(kLeft - 2, kTop + 10), black, 10));
  EXPECT_TRUE(NearColour(pixelAt(kLeft + kSide + 1, kTop + 10), black, 10));
  EXPECT_TRUE(NearColour(pixelAt(kLeft + 10, kTop + kSide + 1), black, 10));
}

// One tile alone: slot 0's share of the whole map covers it; a slot
// switched off draws nothing although its picture stays set.
TEST_F(SmallMapTilesOnScreen, OneSlotFillsTheMapAndSwitchedOffSlotsDrawNothing) {
  setSlots();
  node_->setTileTexMin(0, 0.25f, 0.25f);
  node_->setTileTexMax(0, 0.75f, 0.75f);
  node_->setTileShare(0, 1.0f, 1.0f);
  for (int k = 1; k < 4; ++k) node_->setTileShare(k, 0.0f, 0.0f);
  for (int attempt = 0; attempt < 10; ++attempt) {
    drawFrame(nullptr);
    if (NearColour(pixelAt(kLeft + kSide / 2, kTop + kSide / 2), kTileColours[0])) break;
  }
  for (int x : {kLeft + 1, kLeft + kSide / 2, kLeft + kSide - 2})
    for (int y : {kTop + 1, kTop + kSide / 2, kTop + kSide - 2}) expectTile(x, y, 0, "one tile");
}

}  // namespace small_map_tiles_screen
