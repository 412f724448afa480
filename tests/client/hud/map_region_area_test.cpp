// A region away from the origin on both maps: the maps hold it as its
// low corner with its width and depth, the dot map takes its two corners,
// so a view at the region's far edge stays there and its dots are drawn
// where they stand.
#include <tinyxml.h>

#include "small_map_fixture.h"
#include "world_map_fixture.h"

namespace hud_tests {
namespace {

// The region's low corner (100, 50), 400 wide and 300 deep: its far
// corner is (500, 350).
constexpr float kMinX = 100.0f, kMinZ = 50.0f, kWidth = 400.0f, kDepth = 300.0f;
// A 40 x 40 view whose right and bottom edges are the region's.
constexpr float kViewX = 480.0f, kViewZ = 330.0f, kView = 40.0f;

// The camera set at the far edge stays there (a dot map taking the width
// and depth for the far corner would pull it back to 380, 280), and a dot
// at the view's centre is drawn at the dot map's centre.
void ExpectViewAtTheFarEdge(orvix::engine::GUI_dotmap& dots) {
  ASSERT_TRUE(dots.setCamera(kViewX, kViewZ, kView, kView));
  orvix::engine::GUI_dot* dot = dots.addDot(5, kViewX, kViewZ, 10, 10, "", "");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->isVisible());
  EXPECT_EQ(dot->getRect()[0], dots.getWidth() / 2 - 5);
  EXPECT_EQ(dot->getRect()[1], dots.getHeight() / 2 - 5);
  float x = static_cast<float>(dots.getWidth()) / 2, z = static_cast<float>(dots.getHeight()) / 2;
  int32_t originX = 0, originY = 0;
  dots.clientToScreen(&originX, &originY);
  x += static_cast<float>(originX);
  z += static_cast<float>(originY);
  dots.screenToWorld(&x, &z);
  EXPECT_FLOAT_EQ(x, kViewX);
  EXPECT_FLOAT_EQ(z, kViewZ);
}

TEST_F(WorldMapTest, ARegionAwayFromTheOriginKeepsTheViewAndDotsAtItsFarEdge) {
  TiXmlDocument document;
  document.Parse(
      "<root><region index=\"1\" boundingbox=\"100,0,50,500,100,350\" name=\"Offset\"/></root>");
  zephrin::CClientRegionManager regions;
  regions.initRegions(document.RootElement());
  auto* region = dynamic_cast<zephrin::CClientRegion*>(regions.getRegion(1));
  ASSERT_NE(region, nullptr);
  ASSERT_FLOAT_EQ(region->getMapRange()[0], kMinX);
  ASSERT_FLOAT_EQ(region->getMapRange()[2], kWidth);
  client::hud::CDlgMap* dialog = map();
  dialog->Show(true, false);
  dialog->setMap("", region);
  ExpectViewAtTheFarEdge(*dialog->dotMap());
}

TEST_F(SmallMapTest, ARegionAwayFromTheOriginKeepsTheViewAndDotsAtItsFarEdge) {
  map->setMapRect("", "", kMinX, kMinZ, kWidth, kDepth);
  ExpectViewAtTheFarEdge(*map->dotMap());
}

}  // namespace
}  // namespace hud_tests
