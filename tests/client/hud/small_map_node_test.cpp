// The mini-map's tile node: the four quads split at slot 0's share, the
// crops with the seam inset on the inner edges, the slots queued in bucket
// 3 in order, a slot switched off, and the materials made again only for a
// picture name that changed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "client/hud/maps/small_map_node.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/gui_test_manager.h"
#include "support/recording_collector.h"

namespace client::hud::test {
namespace {

using orvix::engine::RenderDatas;

class SmallMapNodeTest : public ::testing::Test {
 public:
  static constexpr int32_t kScreenW = 320, kScreenH = 240;
  static constexpr int32_t kLeft = 150, kTop = 20, kSide = 160;

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::Skin2::registerClass();
    manager_ = std::make_unique<orvix::test::GuiTestManager>();
    const int32_t rect[4] = {0, 0, kScreenW, kScreenH};
    manager_->setRect(rect);
    desktop_ = orvix::utils::AutoRef<orvix::engine::GUIVNode_desktop>(
        q5Kernel_CreateObject("GUIVNode_desktop"));
    desktop_->setWidget(manager_.get());
    collector_ = std::make_unique<orvix::test::RecordingCollector>(kScreenW, kScreenH);
    map_ = orvix::utils::AutoRef<orvix::engine::Widget>(q5Kernel_CreateObject("GUI_dotmap"));
    node_ = MakeSmallMapNode();
    ASSERT_TRUE(node_);
    node_->setWidget(map_.get());
    map_->setManager(manager_.get());
    manager_->addChild(map_.get());
    const int32_t place[4] = {kLeft, kTop, kSide, kSide};
    map_->setRect(place);
  }

  void TearDown() override {
    if (map_) manager_->destroyWidget(map_.get());
    map_.reset();
    node_.reset();
    manager_.reset();
    desktop_.reset();
    collector_.reset();
  }

  void frame() {
    collector_->batches.clear();
    desktop_->collectRenderDatas(nullptr, collector_.get());
  }

  // A slot set in the dialog's order: crop, share, picture.
  void setSlot(int k, float u0, float v0, float u1, float v1, float across, float down,
               const char* picture) {
    node_->setTileTexMin(k, u0, v0);
    node_->setTileTexMax(k, u1, v1);
    node_->setTileShare(k, across, down);
    node_->setTilePicture(k, picture);
  }

  // A vertex in screen pixels through the last world matrix.
  float pixelX(RenderDatas& quad, size_t vertex) const {
    const float* m = node_->lastWorld().data();
    const auto& p = quad._positions[vertex];
    return (m[0] * p.x + m[1] * p.y + m[3] + 1.0f) * kScreenW / 2.0f;
  }
  float pixelY(RenderDatas& quad, size_t vertex) const {
    const float* m = node_->lastWorld().data();
    const auto& p = quad._positions[vertex];
    return (1.0f - (m[4] * p.x + m[5] * p.y + m[7])) * kScreenH / 2.0f;
  }

  // The texture file of a slot's one pass; empty without.
  std::string passFile(int k) const {
    orvix::engine::Skin2* material = node_->tileMaterial(k);
    if (material == nullptr) return "";
    orvix::engine::Technique2* technique = material->getTech("default");
    if (technique == nullptr || technique->getPassCount() != 1) return "";
    const auto& files = technique->getPass(0)->getTextureDef(0)->_files;
    return files.size() == 1 ? files[0] : "";
  }

 protected:
  std::unique_ptr<orvix::test::GuiTestManager> manager_;
  orvix::utils::AutoRef<orvix::engine::GUIVNode_desktop> desktop_;
  std::unique_ptr<orvix::test::RecordingCollector> collector_;
  orvix::utils::AutoRef<orvix::engine::Widget> map_;
  orvix::utils::AutoRef<GUIVSmallMap> node_;
};

TEST_F(SmallMapNodeTest, OneSlotWithTheWholeShareFillsTheMap) {
  setSlot(0, 0.2f, 0.3f, 0.8f, 0.9f, 1.0f, 1.0f, "/minimap/a/0_0.png");
  frame();
  const auto batches = collector_->of(node_.get());
  ASSERT_EQ(batches.size(), 1u);
  RenderDatas& quad = node_->quad(0);
  EXPECT_EQ(batches[0]->data, &quad);
  EXPECT_EQ(quad._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP);
  EXPECT_EQ(quad._primitiveCount, 2u);
  const float want[4][2] = {
      {kLeft, kTop}, {kLeft, kTop + kSide}, {kLeft + kSide, kTop}, {kLeft + kSide, kTop + kSide}};
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_NEAR(pixelX(quad, v), want[v][0], 0.01f) << v;
    EXPECT_NEAR(pixelY(quad, v), want[v][1], 0.01f) << v;
  }
}

// Slot 0's share puts the split at 40 and 120 pixels; every quad takes its
// corner of the map and its crop, the inner edges inset by 0.001.
TEST_F(SmallMapNodeTest, FourSlotsSplitAtSlotZerosShareWithTheSeamInset) {
  setSlot(0, 0.75f, 0.25f, 1.0f, 1.0f, 0.25f, 0.75f, "t00");
  setSlot(1, 0.0f, 0.25f, 0.375f, 1.0f, 0.75f, 0.75f, "t10");
  setSlot(2, 0.75f, 0.0f, 1.0f, 0.125f, 0.25f, 0.25f, "t01");
  setSlot(3, 0.0f, 0.0f, 0.375f, 0.125f, 0.75f, 0.25f, "t11");
  frame();
  EXPECT_EQ(node_->splitX(), 40);
  EXPECT_EQ(node_->splitY(), 120);
  struct SlotCase {
    float left, top, right, bottom;  // screen pixels
    float a, b, c, d;                // crop corners with the inset
  };
  constexpr float e = GUIVSmallMap::kSeamInset;
  const float x0 = kLeft, x1 = kLeft + 40, x2 = kLeft + kSide;
  const float y0 = kTop, y1 = kTop + 120, y2 = kTop + kSide;
  const SlotCase cases[4] = {
      {x0, y0, x1, y1, 0.75f, 0.25f, 1.0f - e, 1.0f - e},
      {x1, y0, x2, y1, 0.0f + e, 0.25f, 0.375f, 1.0f - e},
      {x0, y1, x1, y2, 0.75f, 0.0f + e, 1.0f - e, 0.125f},
      {x1, y1, x2, y2, 0.0f + e, 0.0f + e, 0.375f, 0.125f},
  };
  const auto batches = collector_->of(node_.get());
  ASSERT_EQ(batches.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const SlotCase& c = cases[k];
    RenderDatas& quad = node_->quad(k);
    EXPECT_EQ(batches[k]->data, &quad);
    EXPECT_EQ(batches[k]->renderClass, GUIVSmallMap::kBucket);
    EXPECT_EQ(batches[k]->skin2, node_->tileMaterial(k));
    const float corners[4][2] = {
        {c.left, c.top}, {c.left, c.bottom}, {c.right, c.top}, {c.right, c.bottom}};
    const float uv[4][2] = {{c.a, c.b}, {c.a, c.d}, {c.c, c.b}, {c.c, c.d}};
    for (size_t v = 0; v < 4; ++v) {
      EXPECT_NEAR(pixelX(quad, v), corners[v][0], 0.01f) << v;
      EXPECT_NEAR(pixelY(quad, v), corners[v][1], 0.01f) << v;
      EXPECT_FLOAT_EQ(quad._texCoords2[0][v].x, uv[v][0]) << v;
      EXPECT_FLOAT_EQ(quad._texCoords2[0][v].y, uv[v][1]) << v;
    }
  }
  // Four materials, one per slot, each showing its own tile.
  const char* pictures[4] = {"t00", "t10", "t01", "t11"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(passFile(k), pictures[k]) << k;
  EXPECT_NE(node_->tileMaterial(0), node_->tileMaterial(1));
}

TEST_F(SmallMapNodeTest, AChangedPictureReloadsOnceAnUnchangedOneNever) {
  setSlot(0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "first");
  EXPECT_EQ(node_->tileSlot(0).materialBuilds, 0u) << "pictures load on the frame";
  frame();
  EXPECT_EQ(node_->tileSlot(0).materialBuilds, 1u);
  orvix::engine::Skin2* material = node_->tileMaterial(0);
  ASSERT_NE(material, nullptr);
  // View moves inside the same tile: crops and shares change, the picture
  // name is set again unchanged.
  for (int move = 0; move < 20; ++move) {
    const float u = 0.01f * static_cast<float>(move);
    setSlot(0, u, u, u + 0.5f, u + 0.5f, 1.0f, 1.0f, "first");
    frame();
  }
  EXPECT_EQ(node_->tileSlot(0).materialBuilds, 1u);
  EXPECT_FLOAT_EQ(node_->quad(0)._texCoords2[0][0].x, 0.19f);
  // A new name: the same material, its one pass showing the new picture.
  node_->setTilePicture(0, "second");
  node_->setTilePicture(0, nullptr);
  frame();
  frame();
  EXPECT_EQ(node_->tileSlot(0).materialBuilds, 2u);
  EXPECT_EQ(node_->tileMaterial(0), material);
  EXPECT_EQ(passFile(0), "second");
  EXPECT_EQ(node_->tileSlot(1).materialBuilds, 0u);
  EXPECT_EQ(node_->tileMaterial(1), nullptr);
}

TEST_F(SmallMapNodeTest, ASwitchedOffSlotDrawsNothingAndKeepsItsPicture) {
  setSlot(0, 0.5f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0f, "left");
  setSlot(1, 0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 1.0f, "right");
  frame();
  ASSERT_EQ(collector_->of(node_.get()).size(), 2u);
  orvix::engine::Skin2* kept = node_->tileMaterial(1);
  setSlot(0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "left");
  node_->setTileShare(1, 0.0f, 0.0f);
  frame();
  const auto batches = collector_->of(node_.get());
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]->data, &node_->quad(0));
  EXPECT_FALSE(node_->tileSlot(1).enabled);
  EXPECT_EQ(node_->tileSlot(1).picture, "right");
  EXPECT_EQ(node_->tileMaterial(1), kept);
  // Back on with the same picture: drawn again without a reload.
  node_->setTileShare(1, 0.25f, 0.0f);
  frame();
  EXPECT_EQ(collector_->of(node_.get()).size(), 2u);
  EXPECT_EQ(node_->tileSlot(1).materialBuilds, 1u);
}

TEST_F(SmallMapNodeTest, SharesEnableASlotUnlessBothAreZeroOrLess) {
  struct Case {
    float across, down;
    bool enabled;
  };
  for (const Case& c : {Case{0.0f, 0.0f, false}, Case{-0.5f, 0.0f, false}, Case{0.0f, 0.3f, true},
                        Case{0.4f, -1.0f, true}}) {
    node_->setTileShare(2, c.across, c.down);
    EXPECT_EQ(node_->tileSlot(2).enabled, c.enabled) << c.across << " " << c.down;
  }
  // Slots outside 0..3 change nothing.
  node_->setTileShare(4, 1.0f, 1.0f);
  node_->setTilePicture(-1, "nowhere");
  for (int k = 0; k < GUIVSmallMap::kSlots; ++k) EXPECT_NE(node_->tileSlot(k).picture, "nowhere");
}

TEST_F(SmallMapNodeTest, EachNodeKeepsItsOwnSlots) {
  orvix::utils::AutoRef<GUIVSmallMap> other = MakeSmallMapNode();
  ASSERT_TRUE(other);
  node_->setTilePicture(0, "mine");
  node_->setTileTexMin(0, 0.5f, 0.5f);
  EXPECT_TRUE(other->tileSlot(0).picture.empty());
  EXPECT_FLOAT_EQ(other->tileSlot(0).texMin[0], 0.0f);
  EXPECT_FLOAT_EQ(other->tileSlot(0).texMax[0], 1.0f);
}

TEST_F(SmallMapNodeTest, TheQuadsTurnAboutTheMapsCentre) {
  setSlot(0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "p");
  map_->setAngle(0.5f);
  frame();
  const float* m = node_->lastWorld().data();
  EXPECT_NEAR(m[0], std::cos(0.5f), 1e-6f);
  EXPECT_NEAR(m[1], -std::sin(0.5f) * kScreenH / kScreenW, 1e-6f);
  EXPECT_NEAR(m[4], std::sin(0.5f) * kScreenW / kScreenH, 1e-6f);
  EXPECT_FLOAT_EQ(m[3], node_->placement()[0]);
  EXPECT_FLOAT_EQ(m[7], node_->placement()[1]);
  map_->setAngle(0.0f);
  map_->setScale(1.5f);
  frame();
  m = node_->lastWorld().data();
  EXPECT_FLOAT_EQ(m[0], 1.5f);
  EXPECT_FLOAT_EQ(m[5], 1.5f);
  // The centre stays where it was.
  EXPECT_NEAR((pixelX(node_->quad(0), 0) + pixelX(node_->quad(0), 3)) / 2.0f, kLeft + kSide / 2,
              0.01f);
}

}  // namespace
}  // namespace client::hud::test
