// The world's start-up hooks: "HeightField" made by class name, the
// landscape-loader switch on, and client regions with "polygonsoup"
// narrowed by the closed model it names, read through the level table's
// loader thread with the models of the model library, as the client's
// start-up installs them.
#include "client/shell/world_startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "client/data/data_files.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/level_res.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/scene_startup.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/data_config_mount.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

namespace client::shell::test {
namespace {

namespace files = orvix::test::model_files;

// A closed cube from -1 to 1, every face two triangles wound
// counter-clockwise seen from outside.
files::ModelPlan closedCube() {
  files::MeshPlan mesh;
  mesh.name = "cube";
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {1.0f, -1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
      // Corners (-u -v), (+u -v), (+u +v), (-u +v): u x v points along
      // +axis, so the far side's corners run the other way round.
      const float a[4] = {-1, 1, 1, -1};
      const float b[4] = {-1, -1, 1, 1};
      for (int corner = 0; corner < 4; ++corner) {
        files::Vec3 p{};
        p[axis] = side;
        p[u] = a[corner];
        p[v] = side > 0 ? b[corner] : -b[corner];
        mesh.positions.push_back(p);
      }
      files::FacePlan f1, f2;
      f1.vertex = {first, first + 1, first + 2};
      f2.vertex = {first, first + 2, first + 3};
      mesh.faces.push_back(f1);
      mesh.faces.push_back(f2);
    }
  }
  files::ModelPlan model;
  model.boxCentre = {0, 0, 0};
  model.boxSize = {2, 2, 2};
  model.meshes = {mesh};
  model.skinRefs = {{"cube", {"cube.skin"}}};
  return model;
}

// A quarter of a right angle about y, then moved to x = 10: the placed box
// reaches sqrt(2) from the centre in x and z, past the turned cube's faces.
std::string turnedAndMovedMatrix() {
  const float c = std::sqrt(0.5f);
  orvix::kernel::AttribMat44 matrix;
  const float m[16] = {c, 0, c, 10, 0, 1, 0, 0, -c, 0, c, 0, 0, 0, 0, 1};
  std::copy(m, m + 16, matrix.m);
  return orvix::kernel::AttribScalarToText(orvix::kernel::AttribValue(matrix));
}

// The data folder at "/data/config" holds the level table, the region
// file and the model.
class WorldStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mount_.mounted());
    // The class registration of the client's start-up: the scene's hooks,
    // the world's, then the engine's class table handed to the factory (as
    // the font system's start does).
    static const bool started = [] {
      orvix::engine::startCollisionLibrary();
      orvix::engine::installSceneStartHooks();
      InstallWorldStartHooks();
      orvix::engine::registerEngineObjectTypes();
      return true;
    }();
    (void)started;
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(true);
    write("cube.sm", files::SimpleModelFile(closedCube()));
  }
  void TearDown() override {
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.path().string()};
  bool wasAsync_ = false;
};

TEST_F(WorldStartupTest, TheHeightFieldIsMadeByClassName) {
  orvix::kernel::AutorefObject field = q5Kernel_CreateObject("HeightField", nullptr);
  EXPECT_NE(dynamic_cast<orvix::engine::HeightField*>(field.get()), nullptr);
}

TEST_F(WorldStartupTest, LandscapeNodesMadeAfterStartUpOwnALoader) {
  EXPECT_TRUE(orvix::engine::Nlandscape::landscapeLoaderEnabled);
  orvix::engine::Nlandscape node;
  EXPECT_NE(node.getLoader(), nullptr);
}

TEST_F(WorldStartupTest, ARegionWithAPolygonSoupIsNarrowedByItsClosedMesh) {
  write("level.xml", R"xml(<root><level id="1" name="Cave" region="cave_regions.xml"/></root>)xml");
  write("cave_regions.xml",
        "<root>"
        "<region index=\"1\" boundingbox=\"-100,-100,-100,100,100,100\" name=\"Cave\" "
        "polygonsoup=\"/data/config/cube.sm\" matrix=\"" +
            turnedAndMovedMatrix() +
            "\"/>"
            "<region index=\"2\" boundingbox=\"200,0,0,300,10,10\" name=\"Field\" "
            "polygonsoup=\"/data/config/missing.sm\"/>"
            "</root>");
  cvdata::CLevelRes table;
  table.startLoadThread();  // the regions are read on the loader's thread
  cvdata::MapInfo& level = table.GetLevel(1);
  auto* cave = dynamic_cast<zephrin::CClientRegion*>(level.regions.getRegion(1));
  ASSERT_NE(cave, nullptr);
  ASSERT_TRUE(cave->hasCollision());
  EXPECT_NEAR(cave->centre()[0], 10, 1e-5);
  EXPECT_NEAR(cave->halfExtent()[0], std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(cave->halfExtent()[1], 1, 1e-5);
  struct Case {
    const char* name;
    float point[3];
    bool inside;
  };
  const Case cases[] = {
      {"the centre", {10, 0, 0}, true},
      {"inside the turned cube", {11.2f, 0.5f, 0}, true},
      {"in the box, outside the cube", {11.2f, 0, 1.2f}, false},
      {"outside the box", {12, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cave->getDistance(c.point, nullptr), c.inside);
    EXPECT_EQ(level.regions.findRegion(c.point, -1) == cave, c.inside);
  }
  // A model that cannot be loaded leaves the region its box.
  auto* field = dynamic_cast<zephrin::CClientRegion*>(level.regions.getRegion(2));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->hasCollision());
  EXPECT_FLOAT_EQ(field->halfExtent()[0], 50);
  const float corner[3] = {299, 9, 9};
  EXPECT_TRUE(field->getDistance(corner, nullptr));
}

}  // namespace
}  // namespace client::shell::test
