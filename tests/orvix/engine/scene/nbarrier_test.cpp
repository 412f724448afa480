// The barrier node: its two attributes, loading a model that becomes ready
// late, wrapped collision for unscaled and baked collision for scaled world
// matrices (rays hit where the model stands), the air-wall flag on existing
// properties, moves between collision spaces, meshes that cannot be baked,
// a model shared by two barriers, drawing under the show switch, and the
// tool that writes the model's optimised form.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/nbarrier.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/file.h"
#include "scene_fixture.h"
#include "support/matrix_builders.h"
#include "support/recording_collector.h"
#include "support/standin_core_drawable.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Nbarrier;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using BarrierRef = orvix::utils::AutoRef<Nbarrier>;

struct BarrierRayHit {
  bool hit = false;
  float depth = 0;
  float pos[3] = {0, 0, 0};
  uint32_t flags = 0;
};

void nearestBarrierContact(void* data, dGeomID ray, dGeomID other) {
  auto* best = static_cast<BarrierRayHit*>(data);
  dContactGeom contacts[16];
  const int n = dCollide(ray, other, 16, contacts, sizeof(dContactGeom));
  for (int c = 0; c < n; ++c) {
    if (best->hit && contacts[c].depth >= best->depth) continue;
    best->hit = true;
    best->depth = static_cast<float>(contacts[c].depth);
    for (int k = 0; k < 3; ++k) best->pos[k] = static_cast<float>(contacts[c].pos[k]);
    best->flags =
        orvix::engine::collidePropertyMask(contacts[c].g1 == ray ? contacts[c].g2 : contacts[c].g1,
                                           {best->pos[0], best->pos[1], best->pos[2]});
  }
}

// The nearest contact of a ray from (x, y, z) along -z (length 100) with
// the geometries of the space.
BarrierRayHit castIntoSpace(dSpaceID space, float x, float y, float z) {
  BarrierRayHit best;
  dGeomID ray = dCreateRay(nullptr, 100);
  dGeomRaySet(ray, x, y, z, 0, 0, -1);
  dSpaceCollide2(ray, reinterpret_cast<dGeomID>(space), &best, &nearestBarrierContact);
  dGeomDestroy(ray);
  return best;
}

class NbarrierTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    registerStandInCoreDrawable();
    orvix::engine::registerEngineObjectTypes();
    defineStandInModel("barriers/wall.pgs", {standInWall(4, 2)});
    root = makeGroup();
    root->createODESpace();
    orvix::engine::g_bShowBarrier = false;
  }
  void TearDown() override {
    orvix::engine::g_bShowBarrier = false;
    root = nullptr;
    clearStandInModels();
    SceneTest::TearDown();
  }
  BarrierRef barrier(const char* file, const Matrix44f& world, GroupRef parent = {}) {
    BarrierRef node = make<Nbarrier>("Nbarrier");
    (parent ? parent : root)->append(NodeRef(node.get()));
    Matrix44f inverse = world;
    inverse.invert();
    node->setMatrices(world, inverse, false);
    q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue(file));
    return node;
  }
  dSpaceID space() const { return static_cast<dSpaceID>(root->getCollisionSpace()->space); }

  GroupRef root;
};

TEST_F(NbarrierTest, AttributeTableLeadsWithFileAndAirwall) {
  auto& table = Nbarrier::Nbarrier_ScriptInterface::instance();
  auto& nodeTable = orvix::engine::Node::Node_ScriptInterface::instance();
  EXPECT_EQ(table.GetAttribCount(), nodeTable.GetAttribCount() + 2);
  EXPECT_STREQ(table.GetAttribAccessorAt(0)->name(), "file");
  EXPECT_STREQ(table.GetAttribAccessorAt(0)->description(),
               "filter=polygonsoup file|*.polygonsoup||filename");
  EXPECT_STREQ(table.GetAttribAccessorAt(1)->name(), "airwall");
  EXPECT_EQ(table.GetAttribAccessorAt(2), nodeTable.GetAttribAccessorAt(0));

  BarrierRef node = make<Nbarrier>("Nbarrier");
  EXPECT_EQ(node->getSortKey(), 16384);
  AttribValue value;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "airwall", value));
  EXPECT_EQ(*value.get<int32_t>(), 0);
  q5Kernel_SetObjectAttrib(node.get(), "airwall", AttribValue(int32_t{7}));
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "airwall", value));
  EXPECT_EQ(*value.get<int32_t>(), 1);
}

TEST_F(NbarrierTest, LoadWaitsForTheModelThenBuildsBoxAndCollision) {
  StandInModel& model = standInModels()[standInKey("barriers/wall.pgs")];
  model.ready = false;
  BarrierRef node = barrier("barriers/wall.pgs", translationMatrix(10, 0, 0));
  EXPECT_FALSE(node->load(nullptr, nullptr));
  EXPECT_FALSE(node->load(nullptr, nullptr));
  EXPECT_TRUE(node->geometries().empty());
  EXPECT_FALSE(castIntoSpace(space(), 10, 1, 5).hit);

  model.ready = true;
  EXPECT_TRUE(node->load(nullptr, nullptr));
  EXPECT_TRUE(node->isLoaded());
  EXPECT_EQ(model.loads, 1);
  ASSERT_EQ(node->geometries().size(), 1u);
  EXPECT_FALSE(node->bakedLastBuild());
  ASSERT_TRUE(node->updateBounds());
  EXPECT_FLOAT_EQ(node->box().center[1], 1.0f);
  EXPECT_FLOAT_EQ(node->box().extent[0], 2.0f);

  const BarrierRayHit hit = castIntoSpace(space(), 10, 1, 5);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.pos[0], 10.0f, 1e-4f);
  EXPECT_NEAR(hit.pos[2], 0.0f, 1e-4f);
  EXPECT_EQ(hit.flags, 5u);
  EXPECT_FALSE(castIntoSpace(space(), 0, 1, 5).hit);  // where the model is not
}

TEST_F(NbarrierTest, EmptyOrUnknownFileGivesNoCollision) {
  BarrierRef empty = barrier("", Matrix44f());
  EXPECT_TRUE(empty->load(nullptr, nullptr));
  EXPECT_EQ(empty->drawable(), nullptr);
  EXPECT_FALSE(empty->updateBounds());
  // A model that never becomes ready: the load is tried again each time.
  BarrierRef unknown = barrier("barriers/none.pgs", Matrix44f());
  EXPECT_FALSE(unknown->load(nullptr, nullptr));
  EXPECT_FALSE(unknown->load(nullptr, nullptr));
  EXPECT_TRUE(unknown->geometries().empty());
  EXPECT_EQ(dSpaceGetNumGeoms(space()), 0);
}

// Row lengths decide: within 0.05 of 1 the model's meshes are wrapped,
// beyond it they are baked; either way the ray meets the wall where the
// world matrix puts it.
TEST_F(NbarrierTest, RowLengthsChooseWrappedOrBaked) {
  struct Case {
    float sx, sy, sz;
    bool baked;
  };
  const Case cases[] = {{1.04f, 1.0f, 0.96f, false},
                        {1.06f, 1.0f, 1.0f, true},
                        {1.0f, 0.94f, 1.0f, true},
                        {2.0f, 2.0f, 2.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << c.sz);
    const Matrix44f world = productOf(translationMatrix(-5, 0, 3), scaleMatrix(c.sx, c.sy, c.sz));
    BarrierRef node = barrier("barriers/wall.pgs", world);
    ASSERT_TRUE(node->load(nullptr, nullptr));
    EXPECT_EQ(node->bakedLastBuild(), c.baked);
    // The wall's right edge is at x = 2·sx, its top at y = 2·sy: a baked
    // wall is met near its scaled corner, which the model's own mesh does
    // not reach when scaled by 2.
    const float reach = c.baked ? 1.9f : 1.0f;
    const BarrierRayHit inside = castIntoSpace(space(), -5 + reach * c.sx, reach * c.sy, 10);
    ASSERT_TRUE(inside.hit);
    EXPECT_NEAR(inside.pos[2], 3.0f, 1e-3f);
    EXPECT_EQ(inside.flags, 5u);
    root->remove(NodeRef(node.get()));
    node = nullptr;
    EXPECT_EQ(dSpaceGetNumGeoms(space()), 0);
  }
}

TEST_F(NbarrierTest, AirWallFlipsTheFlagsOfBuiltPropertiesOnly) {
  BarrierRef node = barrier("barriers/wall.pgs", Matrix44f());
  ASSERT_TRUE(node->load(nullptr, nullptr));
  const void* geometry = node->geometries()[0];
  q5Kernel_SetObjectAttrib(node.get(), "airwall", AttribValue(int32_t{1}));
  EXPECT_EQ(node->collideProperties()[0]->flags, 21u);
  EXPECT_EQ(node->geometries()[0], geometry);  // not rebuilt
  EXPECT_EQ(castIntoSpace(space(), 0, 1, 5).flags, 21u);
  q5Kernel_SetObjectAttrib(node.get(), "airwall", AttribValue(int32_t{0}));
  EXPECT_EQ(castIntoSpace(space(), 0, 1, 5).flags, 5u);
  EXPECT_EQ(node->collideProperties()[0]->getOwnerNode(), node.get());
}

TEST_F(NbarrierTest, PropertiesGrowWithMoreMeshesAndStayWithFewer) {
  defineStandInModel("barriers/three.pgs",
                     {standInWall(1, 1), standInWall(2, 2), standInWall(3, 3)});
  BarrierRef node = barrier("barriers/wall.pgs", Matrix44f());
  ASSERT_TRUE(node->load(nullptr, nullptr));
  EXPECT_EQ(node->collideProperties().size(), 1u);
  q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue("barriers/three.pgs"));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  EXPECT_EQ(node->collideProperties().size(), 3u);
  EXPECT_EQ(dSpaceGetNumGeoms(space()), 3);
  q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue("barriers/wall.pgs"));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  EXPECT_EQ(node->collideProperties().size(), 3u);
  EXPECT_EQ(node->geometries().size(), 1u);
  EXPECT_EQ(dSpaceGetNumGeoms(space()), 1);
}

TEST_F(NbarrierTest, MovingFollowsTheMatrixAndTheSpace) {
  BarrierRef node = barrier("barriers/wall.pgs", Matrix44f());
  ASSERT_TRUE(node->load(nullptr, nullptr));
  Matrix44f moved = translationMatrix(0, 0, -4);
  Matrix44f inverse = moved;
  inverse.invert();
  node->setMatrices(moved, inverse, true);
  EXPECT_NEAR(castIntoSpace(space(), 0, 1, 5).pos[2], -4.0f, 1e-4f);

  // Into another group's space: out of the old one, into the new.
  GroupRef other = makeGroup();
  other->createODESpace();
  root->remove(NodeRef(node.get()));
  other->append(NodeRef(node.get()));
  node->setMatrices(moved, inverse, true);
  EXPECT_EQ(dSpaceGetNumGeoms(space()), 0);
  EXPECT_EQ(dSpaceGetNumGeoms(static_cast<dSpaceID>(other->getCollisionSpace()->space)), 1);

  // Under a parent without a space the geometry stays outside any.
  GroupRef bare = makeGroup();
  other->remove(NodeRef(node.get()));
  bare->append(NodeRef(node.get()));
  node->setMatrices(moved, inverse, true);
  EXPECT_EQ(dSpaceGetNumGeoms(static_cast<dSpaceID>(other->getCollisionSpace()->space)), 0);
  EXPECT_EQ(dGeomGetSpace(static_cast<dGeomID>(node->geometries()[0])), nullptr);
  bare->remove(NodeRef(node.get()));
}

TEST_F(NbarrierTest, BakingWithoutIndicesNumbersTheVertices) {
  StandInMesh loose;
  loose.positions = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 0, 0}, {1, 2, 0}, {-1, 2, 0}};
  defineStandInModel("barriers/loose.pgs", {loose});
  BarrierRef node = barrier("barriers/loose.pgs", scaleMatrix(3, 3, 3));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  ASSERT_TRUE(node->bakedLastBuild());
  ASSERT_EQ(node->geometries().size(), 1u);
  ASSERT_NE(node->geometries()[0], nullptr);
  const BarrierRayHit hit = castIntoSpace(space(), 2.5f, 5.5f, 5);
  EXPECT_TRUE(hit.hit);
}

// ODE reads every index as a vertex and the list in threes: a mesh that
// breaks either gets no collision, with an Error line, and the others keep
// theirs.
TEST_F(NbarrierTest, MeshesThatFormNoTriangleListAreNotBaked) {
  StandInMesh outOfRange = standInWall(1, 1);
  outOfRange.indices[4] = 40;
  StandInMesh ragged = standInWall(1, 1);
  ragged.indices.pop_back();
  defineStandInModel("barriers/broken.pgs", {outOfRange, ragged, standInWall(2, 2)});
  BarrierRef node = barrier("barriers/broken.pgs", scaleMatrix(2, 2, 2));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  ASSERT_EQ(node->geometries().size(), 3u);
  EXPECT_EQ(node->geometries()[0], nullptr);
  EXPECT_EQ(node->geometries()[1], nullptr);
  EXPECT_NE(node->geometries()[2], nullptr);
  EXPECT_TRUE(log_.contains("form no triangle list"));
  EXPECT_EQ(dSpaceGetNumGeoms(space()), 1);
  EXPECT_TRUE(castIntoSpace(space(), 0, 3, 5).hit);
}

// The model owns its collision meshes: two barriers on one model wrap the
// same mesh, and neither takes it down with its transform.
TEST_F(NbarrierTest, TwoBarriersShareTheModelsMeshAndLeaveIt) {
  BarrierRef first = barrier("barriers/wall.pgs", translationMatrix(-3, 0, 0));
  BarrierRef second = barrier("barriers/wall.pgs", translationMatrix(3, 0, 0));
  ASSERT_TRUE(first->load(nullptr, nullptr));
  ASSERT_TRUE(second->load(nullptr, nullptr));
  EXPECT_EQ(first->drawable(), second->drawable());
  auto* model = first->drawable();
  dGeomID inner = static_cast<dGeomID>(model->collisionGeometry(0));
  EXPECT_TRUE(castIntoSpace(space(), -3, 1, 5).hit);
  EXPECT_TRUE(castIntoSpace(space(), 3, 1, 5).hit);

  root->remove(NodeRef(first.get()));
  first = nullptr;
  EXPECT_EQ(dGeomGetClass(inner), dTriMeshClass);
  EXPECT_TRUE(castIntoSpace(space(), 3, 1, 5).hit);
  EXPECT_FALSE(castIntoSpace(space(), -3, 1, 5).hit);
  root->remove(NodeRef(second.get()));
  second = nullptr;
  EXPECT_EQ(dGeomGetClass(inner), dTriMeshClass);
  BarrierRef third = barrier("barriers/wall.pgs", Matrix44f());
  ASSERT_TRUE(third->load(nullptr, nullptr));
  EXPECT_TRUE(castIntoSpace(space(), 0, 1, 5).hit);
}

TEST_F(NbarrierTest, DrawnOnlyUnderTheShowSwitch) {
  BarrierRef node = barrier("barriers/wall.pgs", Matrix44f());
  RecordingCollector collector;
  node->cullAndCollect(nullptr, &collector);
  EXPECT_TRUE(node->isLoaded());
  EXPECT_TRUE(collector.batches.empty());
  EXPECT_FALSE(node->isDebugVisible());
  orvix::engine::g_bShowBarrier = true;
  EXPECT_TRUE(node->isDebugVisible());
  node->cullAndCollect(nullptr, &collector);
  ASSERT_EQ(collector.batches.size(), 1u);
  EXPECT_EQ(collector.batches[0].renderClass, 1);
  EXPECT_EQ(collector.batches[0].node, node.get());
  EXPECT_TRUE(collector.batches[0].skinName.empty());
}

TEST_F(NbarrierTest, ToolWritesTheOptimisedFormBesideTheModel) {
  BarrierRef unnamed = make<Nbarrier>("Nbarrier");
  unnamed->writeToPGSFile();
  EXPECT_TRUE(log_.contains("[Nbarrier::writeToPGSFile] Nbarrier输出出错，文件名为空"));

  // The model's folder is a folder on disk.
  TempDir folder;
  q5Kernel_CreateDirectory("/barriers");
  ASSERT_TRUE(q5Kernel_MountVFS("/barriers", 2, folder.root().c_str()));
  BarrierRef node = barrier("barriers/wall.pgs", Matrix44f());
  ASSERT_TRUE(node->load(nullptr, nullptr));
  node->writeToPGSFile();
  std::ifstream written(folder.file("newfile/wall.pgs"));
  const std::string text((std::istreambuf_iterator<char>(written)), {});
  EXPECT_EQ(text, "OPT_PGS 1");

  // Already optimised: nothing written.
  defineStandInModel("barriers/done.pgs", {standInWall(1, 1)}).optimised = true;
  BarrierRef done = barrier("barriers/done.pgs", Matrix44f());
  ASSERT_TRUE(done->load(nullptr, nullptr));
  done->writeToPGSFile();
  EXPECT_FALSE(std::filesystem::exists(folder.file("newfile/done.pgs")));
}

// A name from scene data never leads the tool out of the model's folder.
TEST_F(NbarrierTest, ToolRefusesNamesThatLeaveTheModelsFolder) {
  const char* names[] = {"barriers/../../escape.pgs", "/barriers/wall.pgs", "../wall.pgs"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    defineStandInModel(name, {standInWall(1, 1)});
    BarrierRef node = barrier(name, Matrix44f());
    node->load(nullptr, nullptr);
    log_.clear();
    node->writeToPGSFile();
    if (node->drawable() != nullptr) EXPECT_TRUE(log_.contains("refused file name"));
  }
  EXPECT_FALSE(q5Kernel_IsFileReady("/newfile/escape.pgs"));
  EXPECT_FALSE(q5Kernel_IsFileReady("/barriers/newfile/wall.pgs"));
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

std::vector<Matrix44f> g_barrierEffects;
void recordBarrierEffect(const NodeRef&, const Matrix44f& placement, float) {
  g_barrierEffects.push_back(placement);
}

// Barriers are invisible to effects: a dynamic transform falling through a
// barrier's wall onto a ground box places its effect on the ground.
TEST_F(NbarrierTest, EffectsPassThroughBarriersOntoTheGround) {
  g_barrierEffects.clear();
  orvix::engine::NtransdynaHooks hooks;
  hooks.insertEffect = &recordBarrierEffect;
  orvix::engine::SetNtransdynaHooks(hooks);
  dGeomID ground = dCreateBox(space(), 100, 1, 100);  // top surface at y = 0.5
  // A floor-like wall: the wall turned to lie flat at y = 3.
  BarrierRef node = barrier("barriers/wall.pgs", productOf(translationMatrix(0, 3, 1),
                                                           rotationMatrix(-1.5707964f, 1, 0, 0)));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  auto falling = make<orvix::engine::Ntransdyna>("Ntransdyna");
  root->append(NodeRef(falling.get()));
  falling->setBaseMatrix(translationMatrix(0, 5, 0));
  q5Kernel_SetObjectAttrib(falling.get(), "EffectOnCollided",
                           AttribValue("<node class=\"TestDrawable\"/>"));
  orvix::kernel::AttribVec3 down;
  down.v[0] = 0, down.v[1] = -10, down.v[2] = 0;
  q5Kernel_SetObjectAttrib(falling.get(), "Translation", AttribValue(down));
  for (int i = 0; i < 7; ++i) falling->update(0, 0.1f);
  // Read as visible, the barrier itself takes the effect.
  hooks.collideFlags = [](void*) { return 0u; };
  orvix::engine::SetNtransdynaHooks(hooks);
  falling->reset();
  for (int i = 0; i < 7; ++i) falling->update(0, 0.1f);
  orvix::engine::SetNtransdynaHooks({});
  ASSERT_EQ(g_barrierEffects.size(), 2u);
  const float heights[2] = {0.5f, 3.0f};
  for (int i = 0; i < 2; ++i) {
    Matrix44f frame = g_barrierEffects[static_cast<size_t>(i)];
    ASSERT_TRUE(frame.invertAffine());
    EXPECT_NEAR(frame.get(1, 3), heights[i], 1e-4f) << i;
  }
  root->remove(NodeRef(falling.get()));
  dGeomDestroy(ground);
}

}  // namespace
}  // namespace orvix::test
