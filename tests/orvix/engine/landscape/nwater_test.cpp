// The water node: the flat grid of a new node with its box collision in the
// scene's space, tagged barrier and water without an owner; the mesh that
// reloads only when it changes; the world plane and volume of a tilted node
// and the volume's lower boundary; the surface and foam batches with their
// queues, the foam switches that leave the particles ageing; the geometry
// that follows the node and never keeps a mesh its drawable replaced.
#include <ode/ode.h>

#include <cmath>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/environment/water_render_datas.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/view.h"
#include "support/recording_collector.h"
#include "water_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Nwater;
using orvix::engine::WaterManager;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using WaterRef = orvix::utils::AutoRef<Nwater>;

// The geometry a transform wraps (the library keeps transforms deprecated).
dGeomID wrappedGeom(dGeomID transform) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
  return dGeomTransformGetGeom(transform);
#pragma clang diagnostic pop
}

// The recording collector with the queue argument of each batch.
class QueueCollector : public RecordingCollector {
 public:
  std::vector<int> queues;
  void addSkin2RenderDatas(orvix::glrender::IRenderDevice* device, int bucket,
                           orvix::engine::RenderDatas* data, const Matrix44f& world,
                           const Matrix44f& model, orvix::engine::Node* node,
                           orvix::engine::Skin2* skin, int queue) override {
    RecordingCollector::addSkin2RenderDatas(device, bucket, data, world, model, node, skin, queue);
    queues.push_back(queue);
  }
};

class NwaterTest : public WaterTest {
 protected:
  void SetUp() override {
    WaterTest::SetUp();
    registerWaterNodes();
    scene_ = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    scene_->createODESpace();
    WaterManager::getInstance().releaseAll();
  }
  void TearDown() override {
    WaterManager::getInstance().releaseAll();
    scene_->clear();
    scene_.reset();
    WaterTest::TearDown();
  }

  WaterRef makeWater() {
    WaterRef water(q5Kernel_CreateObject("Nwater"));
    EXPECT_TRUE(water);
    if (water) scene_->append(orvix::engine::Group::NodeRef(water.get()));
    return water;
  }
  static void place(Nwater& water, const Matrix44f& world) {
    Matrix44f inverse = world;
    inverse.invert();
    water.setMatrices(world, inverse, true);
  }
  // Loads until the drawable is ready (or its load ended).
  static void loadFully(Nwater& water) {
    for (int i = 0; i < 1000 && (water.load(nullptr, nullptr), water.renderDatas().isLoading());
         ++i)
      std::this_thread::yield();
    water.load(nullptr, nullptr);
  }
  // The contacts of a ray straight down from (x, top, z).
  static int hitsBelow(dGeomID geometry, float x, float top, float z) {
    dGeomID ray = dCreateRay(nullptr, 100);
    dGeomRaySet(ray, x, top, z, 0, -1, 0);
    dContactGeom contacts[4];
    const int n = dCollide(ray, geometry, 4, contacts, sizeof(dContactGeom));
    dGeomDestroy(ray);
    return n;
  }

  orvix::utils::AutoRef<orvix::engine::Group> scene_;
};

TEST_F(NwaterTest, NewNodeShowsTheGridWithABoxInTheScenesSpace) {
  WaterRef water = makeWater();
  ASSERT_TRUE(water);
  EXPECT_STREQ(water->GetClassName(), "Nwater");
  loadFully(*water);
  orvix::engine::WaterRenderDatas& data = water->renderDatas();
  EXPECT_EQ(data.getVertexCount(), 4096u);
  EXPECT_EQ(data._positions.front(), Vector3f(-32, 0, -32));
  EXPECT_EQ(data._positions.back(), Vector3f(31, 0, 31));
  const orvix::engine::Box& box = water->getBoundingBox(false);
  EXPECT_EQ(box.extent[0], 32.0f);
  EXPECT_EQ(box.extent[1], 0.01f);
  EXPECT_EQ(box.extent[2], 32.0f);

  dGeomID geometry = water->collisionGeometry();
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(dGeomGetSpace(geometry), static_cast<dSpaceID>(scene_->getCollisionSpace()->space));
  EXPECT_EQ(wrappedGeom(geometry), data.collisionGeometry());
  EXPECT_EQ(orvix::engine::collidePropertyMask(geometry, {}), 9u);
  EXPECT_EQ(orvix::engine::collidePropertyOf(geometry)->getOwnerNode(), nullptr);
  EXPECT_EQ(orvix::engine::collidePropertyOf(geometry),
            &orvix::engine::CollidePropertyWater::instance());
  EXPECT_GT(hitsBelow(geometry, 10, 5, 10), 0);
  EXPECT_EQ(hitsBelow(geometry, 40, 5, 10), 0);  // beyond the grid's 32
  ASSERT_EQ(WaterManager::getInstance().waterNodes().size(), 1u);
  EXPECT_EQ(WaterManager::getInstance().waterNodes()[0].get(), water.get());
}

TEST_F(NwaterTest, MeshReloadsOnlyWhenItChanges) {
  defineStandInModel("pond.polygonsoup", {standInWall(4, 2)});
  defineStandInModel("lake.polygonsoup", {standInWall(8, 2)});
  WaterRef water = makeWater();
  water->setAttribMesh("pond.polygonsoup");
  loadFully(*water);
  ASSERT_EQ(water->renderDatas().getVertexCount(), 4u);
  water->renderDatas()._colors[0] = 0x12345678u;  // a mark a rebuild would whiten
  water->setAttribMesh("pond.polygonsoup");
  loadFully(*water);
  EXPECT_EQ(water->renderDatas()._colors[0], 0x12345678u);
  water->setAttribMesh("lake.polygonsoup");
  loadFully(*water);
  EXPECT_EQ(water->renderDatas()._colors[0], 0xFFFFFFFFu);
  EXPECT_EQ(water->renderDatas()._positions[1].x, 4.0f);
  // Width and height reach a grid only through the next load.
  water->setAttribMesh("");
  water->setAttribWidth(4);
  water->setAttribHeight(2);
  loadFully(*water);
  EXPECT_EQ(water->renderDatas().getVertexCount(), 8u);
}

TEST_F(NwaterTest, TiltedNodeKeepsItsVolumeBelowTheWorldPlane) {
  WaterRef water = makeWater();
  loadFully(*water);
  const float angle = 0.5235988f;  // 30 degrees about x
  Matrix44f rotation;
  rotation.MakeRotation(angle, 1, 0, 0);
  Matrix44f world;
  world.MakeTranslation(3, 5, -2);
  world.PostMultiply(rotation);
  place(*water, world);
  const orvix::math::Vector4f plane = water->worldPlane();
  EXPECT_NEAR(plane.x, 0.0f, 1e-6);
  EXPECT_NEAR(plane.y, std::cos(angle), 1e-6);
  EXPECT_NEAR(plane.z, std::sin(angle), 1e-6);
  EXPECT_NEAR(plane.w, -(5 * std::cos(angle) - 2 * std::sin(angle)), 1e-5);
  water->setAttribDepth(6.0f);
  orvix::engine::Box worldBox;
  water->getWorldBox(worldBox, false);
  const orvix::engine::Box& volume = water->getVolumeBox();
  EXPECT_NEAR(volume.center[1], -plane.w - 3.0f, 1e-5);
  EXPECT_FLOAT_EQ(volume.extent[1], 3.0f);
  EXPECT_FLOAT_EQ(volume.center[0], worldBox.center[0]);
  EXPECT_FLOAT_EQ(volume.center[2], worldBox.center[2]);
  EXPECT_FLOAT_EQ(volume.extent[0], worldBox.extent[0]);
  EXPECT_FLOAT_EQ(volume.extent[2], worldBox.extent[2]);
}

TEST_F(NwaterTest, VolumeReachesDepthBelowTheSurfaceBoundaryIncluded) {
  WaterRef water = makeWater();
  loadFully(*water);
  Matrix44f world;
  world.MakeTranslation(0, 10, 0);
  place(*water, world);
  water->setAttribDepth(4.0f);
  const WaterManager& manager = WaterManager::getInstance();
  struct Case {
    Vector3f point;
    bool inWater;
  };
  const Case cases[] = {{{0, 10, 0}, true},       {{0, 6, 0}, true},    {{0, 5.999f, 0}, false},
                        {{0, 10.001f, 0}, false}, {{32, 8, -32}, true}, {{32.01f, 8, 0}, false},
                        {{-20, 7, 20}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(manager.isInWater(c.point), c.inWater)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
  EXPECT_TRUE(manager.waterCovers(5, 5));
  EXPECT_FALSE(manager.waterCovers(40, 5));
  // The collision follows the node.
  EXPECT_GT(hitsBelow(water->collisionGeometry(), 0, 12, 0), 0);
  EXPECT_EQ(hitsBelow(water->collisionGeometry(), 0, 9, 0), 0);
}

TEST_F(NwaterTest, SurfaceAndFoamBatchesWithTheirSwitches) {
  WaterFileLayout layout = waterRectangle(3, 3, 5.0f);
  layout.shoreLines = {{{{0, 0, 4}, {3, 0, 4}}, {}}};
  WaterRef water = makeWater();
  water->setAttribMesh(put("shore.water", writeWaterFile(layout)));
  loadFully(*water);
  ASSERT_TRUE(water->renderDatas().hasSpindrift());
  orvix::engine::Skin2::Ref material;
  orvix::engine::Skin2::CreateSkin2(material, "createSkin2_Water_NoRefl()", 5, nullptr, nullptr);
  water->setSkin(material.get());
  const bool shown = orvix::engine::g_bShowSpindrift;
  // A frame interval of 50 ms.
  static uint32_t tick = 1000;
  q5Kernel_GetKernelServer()->setClock({[] { return tick; }, nullptr, nullptr});
  q5Kernel_GetKernelServer()->UpdateFrame();
  tick += 50;
  q5Kernel_GetKernelServer()->UpdateFrame();
  struct Case {
    bool showSwitch;
    int32_t spindrift;
    bool foam;
  };
  const Case cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showSwitch << " " << c.spindrift);
    orvix::engine::g_bShowSpindrift = c.showSwitch;
    water->spindrift = c.spindrift;
    const orvix::engine::SpindriftParticle before = water->renderDatas().spindriftParticles()[0];
    QueueCollector collector;
    WaterManager::getInstance().clearWaterEntries();
    water->collectRenderDatas(nullptr, &collector);
    ASSERT_EQ(collector.batches.size(), c.foam ? 2u : 1u);
    EXPECT_EQ(collector.batches[0].data, &water->renderDatas());
    EXPECT_EQ(collector.batches[0].skin2, material.get());
    EXPECT_EQ(collector.queues[0], 1);
    if (c.foam) {
      EXPECT_EQ(collector.batches[1].data, &water->renderDatas().spindriftRenderDatas());
      EXPECT_EQ(collector.batches[1].skin2, water->renderDatas().spindriftSkin());
      EXPECT_EQ(collector.queues[1], 4);
    }
    // The foam ages by the frame interval with or without being drawn.
    float aged = before.age + 0.05f;
    if (aged > before.period) aged -= before.period;
    EXPECT_FLOAT_EQ(water->renderDatas().spindriftParticles()[0].age, aged);
    EXPECT_EQ(water->renderDatas().spindriftRenderDatas()._primitiveCount, 8u);
    // An ordinary pass reports the plane.
    const auto& entries = WaterManager::getInstance().entries(orvix::engine::g_FrameParity);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].node.get(), water.get());
    EXPECT_EQ(entries[0].plane[1], 1.0f);
  }
  orvix::engine::g_bShowSpindrift = shown;
  q5Kernel_GetKernelServer()->setClock({});
  // A reflection pass reports nothing; without a material no surface.
  water->setSkin(nullptr);
  QueueCollector reflection;
  reflection._layerMask = 1;
  WaterManager::getInstance().clearWaterEntries();
  water->collectRenderDatas(nullptr, &reflection);
  EXPECT_TRUE(WaterManager::getInstance().entries(orvix::engine::g_FrameParity).empty());
  for (const auto& batch : reflection.batches) EXPECT_NE(batch.data, &water->renderDatas());
}

// The drawable may finish a reload inside the node's collection: the node's
// geometry takes the new mesh at once and never reaches the old one, which
// the drawable destroyed.
TEST_F(NwaterTest, GeometryNeverKeepsAReplacedMesh) {
  WaterRef water = makeWater();
  loadFully(*water);
  ASSERT_NE(water->collisionGeometry(), nullptr);
  StandInModel& model = defineStandInModel("slow.polygonsoup", {standInWall(4, 2)});
  model.ready = false;
  water->setAttribMesh("slow.polygonsoup");
  water->load(nullptr, nullptr);  // the model is not ready yet
  model.ready = true;
  RecordingCollector collector;
  water->collectRenderDatas(nullptr, &collector);  // the load ends here
  dGeomID geometry = water->collisionGeometry();
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(wrappedGeom(geometry), water->renderDatas().collisionGeometry());
  EXPECT_EQ(dGeomGetClass(wrappedGeom(geometry)), dTriMeshClass);
  hitsBelow(geometry, 0, 5, 0);  // a query through the new mesh is safe
  // A mesh that fails leaves no geometry and takes the node off the list.
  water->setAttribMesh("missing.polygonsoup");
  loadFully(*water);
  EXPECT_EQ(water->collisionGeometry(), nullptr);
  EXPECT_TRUE(WaterManager::getInstance().waterNodes().empty());
  EXPECT_TRUE(errors_.contains("missing.polygonsoup"));
}

TEST_F(NwaterTest, GeometryFollowsTheNodeIntoAnotherSpace) {
  WaterRef water = makeWater();
  loadFully(*water);
  orvix::utils::AutoRef<orvix::engine::Group> other(q5Kernel_CreateObject("Group"));
  other->createODESpace();
  scene_->remove(orvix::engine::Group::NodeRef(water.get()));
  other->append(orvix::engine::Group::NodeRef(water.get()));
  place(*water, Matrix44f());
  EXPECT_EQ(dGeomGetSpace(water->collisionGeometry()),
            static_cast<dSpaceID>(other->getCollisionSpace()->space));
  EXPECT_EQ(WaterManager::getInstance().waterNodes().size(), 1u);
  other->clear();
}

}  // namespace
}  // namespace orvix::test
