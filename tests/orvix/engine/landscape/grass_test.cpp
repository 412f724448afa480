// The grass nodes: the grass distance replacing the cull distance, the
// billboards built from groups of four vertices (a degenerate quad and a
// short trailing group among them), what billboard grass draws with while
// its material loads, models without second texture coordinates, a later
// model with fewer sub-meshes, and the collision that billboard grass
// starts without and still saves.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "orvix/engine/environment/grass.h"
#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/engine/render_datas.h"
#include "soup_fixture.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using model_files::OptimisedBlockPlan;
using model_files::OptimisedStaticFile;
using model_files::OptimisedStaticPlan;
using orvix::engine::Nbbgrass;
using orvix::engine::Nwindgrass;
using orvix::engine::RenderDatas;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

// A quad of four vertices in the plane z = 0 with its second texture
// coordinates (u: height above the anchor, v: sway weight), or without.
OptimisedBlockPlan grassQuad(bool secondSet) {
  OptimisedBlockPlan block;
  // Two wide and three high with its bottom edge at y 0, which is why the top vertices carry a
  // height of 3 in the second set.
  block.positions = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
  block.texCoords1 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (secondSet) block.texCoords2 = {{0, 0}, {0, 0}, {3, 1}, {3, 1}};
  block.indices = {0, 1, 2, 0, 2, 3};
  block.present[2] = true;
  // This flag has to agree with the coordinates filled in above, so that a block without the
  // second set also declares it absent.
  block.present[3] = secondSet;
  block.present[4] = true;
  return block;
}

// Packs the blocks into the bytes of a model file. The box is that of a single quad, x 0 .. 2 and
// y 0 .. 3, since all the blocks lie in the same place.
std::string grassModel(std::vector<OptimisedBlockPlan> blocks) {
  OptimisedStaticPlan plan;
  plan.boxCentre = {1, 1.5f, 0};
  plan.boxSize = {2, 3, 0};
  for (size_t i = 0; i < blocks.size(); ++i)
    plan.skinRefs.push_back({"grass" + std::to_string(i), {}});
  // Moved only after the loop, which still needs the number of blocks to give each one its skin
  // reference.
  plan.blocks = std::move(blocks);
  return OptimisedStaticFile(plan);
}

class GrassTest : public SoupTest {
 protected:
  void SetUp() override {
    SoupTest::SetUp();
    // The second sub-mesh has no second texture coordinates; the material test relies on this
    // order.
    writeFile("tufts.pgs", grassModel({grassQuad(true), grassQuad(false)}));
    writeFile("tuft.pgs", grassModel({grassQuad(true)}));
    // The distance is static and shared by all grass nodes, so it is reset before and after each
    // test to keep one test's value out of the next.
    Nwindgrass::setGrassDistance(Nwindgrass::kDefaultGrassDistance);
  }
  void TearDown() override {
    Nwindgrass::setGrassDistance(Nwindgrass::kDefaultGrassDistance);
    SoupTest::TearDown();
  }
  using GrassRef = orvix::utils::AutoRef<Nbbgrass>;
};

TEST_F(GrassTest, TheGrassDistanceReplacesTheCullDistanceEveryFrame) {
  EXPECT_FLOAT_EQ(Nwindgrass::grassDistance(), 64.0f);
  struct Case {
    int32_t grass;
    float globalDistance;
    float expected;
  };
  // With the attribute at 0 the node keeps its own 12; any other value here, 7 as well as 1, takes
  // the global distance.
  const Case cases[] = {{0, 64, 12}, {1, 64, 64}, {7, 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grass);
    Nwindgrass::setGrassDistance(c.globalDistance);
    auto node =
        place<Nwindgrass>("Nwindgrass", "tuft.pgs", Matrix44f(),
                          {{"grass", AttribValue(c.grass)}, {"CullDistance", AttribValue(12.0f)}});
    RecordingCollector collector;
    // Two frames are needed: the script's 12 set after the first must be overwritten again in the
    // second, which a replacement made only once would miss.
    for (int frame = 0; frame < 2; ++frame) {
      node->cullAndCollect(nullptr, &collector);
      EXPECT_FLOAT_EQ(node->attribCullDistance(), c.expected);
      // A script sets it between frames.
      q5Kernel_SetObjectAttrib(node.get(), "CullDistance", AttribValue(12.0f));
    }
    root->clear();
  }
}

TEST_F(GrassTest, GroupsOfFourBecomeAnchoredBillboards) {
  RenderDatas source;
  // Quad 1 at x 1..3, bottom y 2; quad 2 with both first vertices at x 5
  // (half width 0); two trailing vertices.
  source._positions = {{1, 2, 5}, {3, 2, 6}, {3, 4, 7}, {1, 4, 8}, {5, 0, 1},
                       {5, 0, 2}, {6, 1, 3}, {6, 1, 4}, {9, 9, 9}, {9, 9, 9}};
  source._texCoords2[1] = {{0, 0.1f}, {0, 0.2f}, {2, 0.3f}, {2, 0.4f}, {1, 0},
                           {1, 0},    {2, 0},    {2, 0},    {5, 5},    {5, 5}};
  source._normals.assign(10, Vector3f(0, 0, 1));
  source._texCoords2[0].assign(10, Vector2f(0.5f, 0.5f));
  // Only the first quad is indexed; the indices are copied as they are, whatever the number of
  // vertex groups.
  source._indices = {0, 1, 2, 0, 2, 3};
  source._primitiveCount = 2;
  orvix::utils::AutoRef<orvix::kernel::q5Object> owner(q5Kernel_CreateObject("Group"));
  auto billboard = Nbbgrass::buildBillboard(source, owner.get());
  EXPECT_EQ(billboard->_pNode, owner.get());
  EXPECT_EQ(billboard->_indices, source._indices);
  EXPECT_EQ(billboard->_normals, source._normals);
  EXPECT_EQ(billboard->_texCoords2[0], source._texCoords2[0]);
  EXPECT_EQ(billboard->_primitiveCount, 2u);
  // A corner needs three numbers for each vertex, so this stage is stored with the three-component
  // coordinates.
  EXPECT_EQ(billboard->_texCoordSize[Nbbgrass::kCornerStage], 3);
  // The anchor's x is the middle of the group's first two vertices, (1 + 3) / 2 = 2, and its y is
  // each vertex's own y less its height: 2 - 0 and 4 - 2 both give 2. In the second group 0 - 1
  // and 1 - 2 give -1, and the upper vertices' x of 6 plays no part. Each vertex keeps its z. The
  // two trailing vertices stay as zeros, so the vertex count is unchanged.
  const std::vector<Vector3f> positions = {{2, 2, 5},  {2, 2, 6},  {2, 2, 7},  {2, 2, 8},
                                           {5, -1, 1}, {5, -1, 2}, {5, -1, 3}, {5, -1, 4},
                                           {0, 0, 0},  {0, 0, 0}};
  // Each corner is the signed half width, the height and the sway weight. The first group is 2
  // wide, giving -1, 1, 1, -1 in vertex order; the second has its first two vertices at the same
  // x, giving 0.
  const std::vector<Vector3f> corners = {{-1, 0, 0.1f}, {1, 0, 0.2f}, {1, 2, 0.3f}, {-1, 2, 0.4f},
                                         {0, 1, 0},     {0, 1, 0},    {0, 2, 0},    {0, 2, 0},
                                         {0, 0, 0},     {0, 0, 0}};
  // The sizes must match before the loop indexes both arrays.
  ASSERT_EQ(billboard->_positions.size(), positions.size());
  ASSERT_EQ(billboard->_texCoords3[Nbbgrass::kCornerStage].size(), corners.size());
  for (size_t v = 0; v < positions.size(); ++v) {
    SCOPED_TRACE(v);
    const Vector3f& p = billboard->_positions[v];
    const Vector3f& k = billboard->_texCoords3[Nbbgrass::kCornerStage][v];
    EXPECT_FLOAT_EQ(p.x, positions[v].x);
    EXPECT_FLOAT_EQ(p.y, positions[v].y);
    EXPECT_FLOAT_EQ(p.z, positions[v].z);
    EXPECT_FLOAT_EQ(k.x, corners[v].x);
    EXPECT_FLOAT_EQ(k.y, corners[v].y);
    EXPECT_FLOAT_EQ(k.z, corners[v].z);
  }

  source._texCoords2[1].clear();
  auto bare = Nbbgrass::buildBillboard(source, owner.get());
  EXPECT_TRUE(bare->_positions.empty()) << "without a second set nothing to draw";
  EXPECT_TRUE(bare->_texCoords3[Nbbgrass::kCornerStage].empty());
}

TEST_F(GrassTest, BillboardsDrawTheUntexturedMaterialUntilTheirOwnIsReady) {
  GrassRef node = place<Nbbgrass>(
      "Nbbgrass", "tufts.pgs", Matrix44f(),
      {{"Skin2",
        AttribValue(std::vector<std::string>{"createSkin2_TwoTech()", "createSkin2_Earth()"})}});
  EXPECT_EQ(node->attribCollision(), 0);
  EXPECT_EQ(node->geometryCount(), 0u) << "billboard grass does not collide by default";
  RecordingCollector collector;
  // The billboards are built by this first collection and are then kept on the node.
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_TRUE(node->billboardsBuilt());
  ASSERT_EQ(node->billboards().size(), 2u);
  ASSERT_EQ(collector.batches.size(), 1u)
      << "the sub-mesh without second coordinates draws nothing";
  orvix::engine::Skin2* untextured = orvix::engine::FoggedOptimize::instance().defaultMaterial();
  ASSERT_NE(untextured, nullptr);
  EXPECT_EQ(collector.batches[0].skin2, untextured) << "its own material is still loading";
  // The batch points at the billboard the node holds and not at the model's own geometry.
  EXPECT_EQ(collector.batches[0].data, node->billboards()[0].get());
  EXPECT_TRUE(collector.batches[0].material);

  // A ready material of its own is drawn.
  q5Kernel_SetObjectAttrib(node.get(), "Skin2",
                           AttribValue(std::vector<std::string>{"createSkin2_Earth()"}));
  // A new collector, so the count covers this collection alone. The number of batches stays at 1
  // and only the material has changed.
  RecordingCollector ready;
  node->collectRenderDatas(nullptr, &ready);
  ASSERT_EQ(ready.batches.size(), 1u);
  EXPECT_EQ(ready.batches[0].skin2, node->materialSlots()[0].skin2.get());
}

TEST_F(GrassTest, ALaterModelWithFewerSubMeshesBoundsTheDraw) {
  writeFile("pair.pgs", grassModel({grassQuad(true), grassQuad(true)}));
  GrassRef node = place<Nbbgrass>("Nbbgrass", "pair.pgs", Matrix44f());
  RecordingCollector first;
  // Builds two billboards from the first model, the state that the smaller model then has to cope
  // with.
  node->collectRenderDatas(nullptr, &first);
  EXPECT_EQ(first.batches.size(), 2u);
  q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue(std::string("/models/tuft.pgs")));
  // Loading replaces the material slots but leaves the billboards alone, so there are now two
  // billboards and one slot. The draw has to stop at the smaller count, or it would look for a
  // slot that no longer exists.
  ASSERT_TRUE(node->load(nullptr, nullptr));
  ASSERT_EQ(node->materialSlots().size(), 1u);
  RecordingCollector later;
  node->collectRenderDatas(nullptr, &later);
  EXPECT_EQ(node->billboards().size(), 2u) << "kept from the first model";
  EXPECT_EQ(later.batches.size(), 1u) << "one material slot left";
}

TEST_F(GrassTest, CollidableBillboardGrassReadsBackCollidable) {
  struct Case {
    int32_t collision;
  };
  // 0 is the value billboard grass starts with, and 5 shows that the number is kept as given and
  // not reduced to 0 or 1.
  for (const Case c : {Case{1}, Case{0}, Case{5}}) {
    SCOPED_TRACE(c.collision);
    GrassRef node(q5Kernel_CreateObject("Nbbgrass"));
    node->setAttribCollision(c.collision);
    TiXmlElement element("node");
    ASSERT_TRUE(node->saveAttribute(&element));
    // A second object that has never seen the value, so it can only come from the saved element.
    GrassRef read(q5Kernel_CreateObject("Nbbgrass"));
    ASSERT_TRUE(read->loadAttribute(&element));
    EXPECT_EQ(read->attribCollision(), c.collision);
  }
}

}  // namespace
}  // namespace orvix::test
