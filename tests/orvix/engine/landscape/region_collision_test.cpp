// Region collision: the region's box taken from the placed model, the centre
// test (also for a model centred at x <= 0), points judged by the last
// surface crossed from the centre (in, out and in again), the point at the
// centre, regions without a model or with a missing one, a mesh the
// collision library refuses, the note on models of several meshes, and the
// lazy rebuild behind the const point test.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <limits>
#include <memory>
#include <string>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/environment/region_collision.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/capture_appender.h"
#include "support/refused_geom.h"
#include "support/standin_core_drawable.h"

namespace orvix::test {
namespace {

using orvix::engine::CRegionCollision;
using orvix::math::Vector3f;

class RegionCollisionManager : public orvix::kernel::CRegionManager {
 public:
  orvix::kernel::CRegion* createRegion(orvix::kernel::CRegion* parent) override {
    return adopt(std::make_unique<CRegionCollision>(this, parent != nullptr ? parent : &root()));
  }
};

std::string matrixText(const float m[16]) {
  orvix::kernel::AttribMat44 matrix;
  std::copy(m, m + 16, matrix.m);
  return orvix::kernel::AttribScalarToText(orvix::kernel::AttribValue(matrix));
}

class RegionCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::startCollisionLibrary();
    registerStandInCoreDrawable();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    StandInMesh cube;
    addStandInClosedBox(cube, {-1, -1, -1}, {1, 1, 1});
    defineStandInModel("cube.polygonsoup", {cube});
    // Three boxes along x: the middle one holds the centre.
    StandInMesh row;
    addStandInClosedBox(row, {-3, -1, -1}, {-2, 1, 1});
    addStandInClosedBox(row, {-1, -1, -1}, {1, 1, 1});
    addStandInClosedBox(row, {2, -1, -1}, {3, 1, 1});
    defineStandInModel("row.polygonsoup", {row});
  }
  void TearDown() override {
    manager_.reset();
    clearStandInModels();
    removeStandInCoreDrawable();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  CRegionCollision* load(const std::string& attributes) {
    manager_ = std::make_unique<RegionCollisionManager>();
    const std::string text = "<root><region index=\"4\" " + attributes + "/></root>";
    TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_TRUE(manager_->initRegions(document.RootElement()));
    return dynamic_cast<CRegionCollision*>(manager_->getRegion(4));
  }

  std::unique_ptr<RegionCollisionManager> manager_;
  CaptureAppender log_;
  bool wasAsync_ = true;
};

const float kMovedTen[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(RegionCollisionTest, TheBoxIsThePlacedModelsAndItsInsideIsTheMeshs) {
  CRegionCollision* region =
      load("boundingbox=\"-100,-100,-100,100,100,100\" polygonsoup=\"cube.polygonsoup\" matrix=\"" +
           matrixText(kMovedTen) + "\"");
  ASSERT_NE(region, nullptr);
  ASSERT_TRUE(region->collisionModel().hasMesh());
  EXPECT_TRUE(region->collisionModel().centreInside());
  EXPECT_FLOAT_EQ(region->centre()[0], 10);
  EXPECT_FLOAT_EQ(region->halfExtent()[0], 1);
  EXPECT_FLOAT_EQ(region->halfExtent()[2], 1);
  struct Case {
    float point[3];
    bool inside;
    float distance;
  };
  const Case cases[] = {
      {{10.5f, 0.2f, 0}, true, 0},    {{10, 0, 0}, true, 0},       // the centre itself
      {{9.2f, -0.9f, 0.9f}, true, 0}, {{11.5f, 0, 0}, false, -1},  // outside the box
      {{0, 0, 0}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point[0] << " " << c.point[1] << " " << c.point[2]);
    float distance = -7;
    EXPECT_EQ(region->getDistance(c.point, &distance), c.inside);
    if (c.inside) EXPECT_NEAR(distance, c.distance, 1e-4);
  }
}

// The centre lies at x = 0: a centre ray as long as the centre's x would
// test nothing and call the centre outside; a centre ray straight along x
// would meet the middle box's face on the edge between its triangles, which
// the collider misses from behind.
TEST_F(RegionCollisionTest, PointsAreJudgedByTheLastSurfaceCrossed) {
  CRegionCollision* region = load("polygonsoup=\"row.polygonsoup\"");
  ASSERT_NE(region, nullptr);
  ASSERT_TRUE(region->collisionModel().hasMesh());
  EXPECT_TRUE(region->collisionModel().centreInside());
  struct Case {
    const char* name;
    float point[3];
    bool inside;
    float distance;
  };
  const Case cases[] = {
      {"inside the middle box", {0.5f, 0, 0}, true, 0},
      // Crossing x = 1 at a third of the way back from the point.
      {"out of the middle box", {1.5f, 0.3f, 0}, false, 0.509902f},
      {"in, out and in again", {2.5f, 0, 0}, true, 0.5f},
      {"the other way", {-2.6f, 0.3f, 0}, true, -1},
      {"in the gap", {-1.5f, 0.1f, 0.2f}, false, -1},
      {"at the centre", {0, 0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = -7;
    EXPECT_EQ(region->getDistance(c.point, &distance), c.inside);
    if (c.distance >= 0) EXPECT_NEAR(distance, c.distance, 1e-4);
  }
}

TEST_F(RegionCollisionTest, WithoutAModelTheBoxAloneDecides) {
  for (const char* soup : {"", "polygonsoup=\"\"", "polygonsoup=\"missing.polygonsoup\""}) {
    SCOPED_TRACE(soup);
    CRegionCollision* region = load(std::string("boundingbox=\"0,0,0,10,10,10\" ") + soup);
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->collisionModel().hasMesh());
    const float in[3] = {5, 5, 5}, out[3] = {11, 5, 5};
    EXPECT_TRUE(region->getDistance(in, nullptr));
    EXPECT_FALSE(region->getDistance(out, nullptr));
    EXPECT_FLOAT_EQ(region->halfExtent()[0], 5);
  }
}

// A matrix text holding a not-a-number or an infinity would give the
// region a box without order: it is refused and the model stays in place.
TEST_F(RegionCollisionTest, AMatrixThatIsNotFiniteIsRefused) {
  float bad[16];
  std::copy(kMovedTen, kMovedTen + 16, bad);
  bad[5] = std::numeric_limits<float>::quiet_NaN();
  CRegionCollision* region =
      load("polygonsoup=\"cube.polygonsoup\" matrix=\"" + matrixText(bad) + "\"");
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(log_.contains(
      "[RegionCollisionModel::load]matrix of cube.polygonsoup is not 128 hexadecimal digits of "
      "finite numbers; the matrix is kept.\r\n"));
  EXPECT_TRUE(region->hasFiniteBox());
  EXPECT_FLOAT_EQ(region->centre()[0], 0);
  EXPECT_FLOAT_EQ(region->halfExtent()[0], 1);
  // Finite, but the placed box leaves the float range: no mesh test, and
  // the region keeps its own box.
  bad[5] = 1;
  bad[10] = 2.7e38f;
  log_.clear();
  region = load("boundingbox=\"0,0,0,10,10,10\" polygonsoup=\"cube.polygonsoup\" matrix=\"" +
                matrixText(bad) + "\"");
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(log_.contains(
      "[RegionCollisionModel::rebuild]cube.polygonsoup: placed box is not finite.\r\n"));
  EXPECT_FALSE(region->collisionModel().hasMesh());
  EXPECT_TRUE(region->hasFiniteBox());
  EXPECT_FLOAT_EQ(region->halfExtent()[0], 5);
}

TEST_F(RegionCollisionTest, AChangeIsBuiltOnTheNextTest) {
  CRegionCollision* region = load("boundingbox=\"-100,-100,-100,100,100,100\"");
  ASSERT_NE(region, nullptr);
  auto& model = region->collisionModel();
  model.setModelFile("cube.polygonsoup");
  model.setMatrix(kMovedTen);
  model.markDirty();
  EXPECT_FALSE(model.hasMesh());
  const float beside[3] = {5, 0, 0};
  EXPECT_FALSE(region->getDistance(beside, nullptr)) << "the model's box replaced the region's";
  EXPECT_TRUE(model.hasMesh());
  EXPECT_FALSE(model.dirty());
  // A model that is not ready yet leaves the region without mesh test.
  standInModels()[standInKey("cube.polygonsoup")].ready = false;
  orvix::kernel::q5Resource::clearCache();
  model.markDirty();
  model.rebuild();
  EXPECT_EQ(model.boxHalfExtent()[0], 0);
}

// The library refuses the model's mesh while the region is built: one line,
// no mesh test, a zero model box, and the region's own box decides.
TEST_F(RegionCollisionTest, AMeshTheLibraryRefusesLeavesTheBoxToDecide) {
  dGeomID refused = createRefusedGeom();
  defineStandInModel("refused.polygonsoup", {standInWall(2, 2)}).collisionStandIn = refused;
  log_.clear();
  CRegionCollision* region =
      load("boundingbox=\"0,0,0,10,10,10\" polygonsoup=\"refused.polygonsoup\"");
  ASSERT_NE(region, nullptr);
  size_t lines = 0;
  for (const std::string& line : log_.messages())
    lines += line.rfind("[ODE Assert failed, ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(lines, 1u);
  EXPECT_FALSE(region->collisionModel().hasMesh());
  EXPECT_EQ(region->collisionModel().boxHalfExtent()[0], 0);
  EXPECT_FLOAT_EQ(region->halfExtent()[0], 5);
  const float in[3] = {9, 9, 9}, out[3] = {11, 5, 5};
  EXPECT_TRUE(region->getDistance(in, nullptr));
  EXPECT_FALSE(region->getDistance(out, nullptr));
  manager_.reset();
  dGeomDestroy(refused);
}

// Sub-mesh 0 tests; a model of more meshes is noted once per file, however
// many regions use it.
TEST_F(RegionCollisionTest, AModelOfSeveralMeshesIsNotedOncePerFile) {
  StandInMesh cube;
  addStandInClosedBox(cube, {-1, -1, -1}, {1, 1, 1});
  defineStandInModel("two.polygonsoup", {cube, standInWall(4, 4)});
  log_.clear();
  for (int load = 0; load < 2; ++load) {
    CRegionCollision* region = this->load("polygonsoup=\"two.polygonsoup\"");
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->collisionModel().hasMesh());
    const float beside[3] = {0.5f, 1.5f, 0};  // in the wall's box, outside the cube
    EXPECT_FALSE(region->getDistance(beside, nullptr));
  }
  size_t notes = 0;
  for (const std::string& line : log_.messages())
    notes += line ==
             "[RegionCollisionModel::rebuild]two.polygonsoup: 2 meshes, the first one "
             "tests.\r\n";
  EXPECT_EQ(notes, 1u);
}

// Reading without the build (the level loader's thread): the placed box
// comes without a mesh test, and the first rebuild gives the same box.
TEST_F(RegionCollisionTest, TheBoxIsKnownBeforeTheMeshTestIsBuilt) {
  const std::string text =
      "<region polygonsoup=\"cube.polygonsoup\" matrix=\"" + matrixText(kMovedTen) + "\"/>";
  TiXmlDocument document;
  document.Parse(text.c_str());
  orvix::engine::RegionCollisionModel model;
  model.read(document.RootElement());
  float centre[3], half[3];
  ASSERT_TRUE(model.placedModelBox(centre, half));
  EXPECT_FLOAT_EQ(centre[0], 10);
  EXPECT_FLOAT_EQ(half[1], 1);
  EXPECT_FALSE(model.hasMesh());
  EXPECT_TRUE(model.dirty());
  model.rebuild();
  ASSERT_TRUE(model.hasMesh());
  EXPECT_FLOAT_EQ(model.boxCentre()[0], centre[0]);
  EXPECT_FLOAT_EQ(model.boxHalfExtent()[2], half[2]);
  const float outside[3] = {11.5f, 0.3f, 0.2f}, inside[3] = {10.5f, 0.2f, 0};
  EXPECT_TRUE(model.testPoint(inside, nullptr));
  EXPECT_FALSE(model.testPoint(outside, nullptr));
  orvix::engine::RegionCollisionModel missing;
  missing.setModelFile("missing.polygonsoup");
  EXPECT_FALSE(missing.placedModelBox(centre, half));
}

}  // namespace
}  // namespace orvix::test
