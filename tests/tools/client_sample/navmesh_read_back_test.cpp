// The sample world's navigation mesh read back through the map record's
// own loader: level.xml's world map names the served file, and the mesh
// it holds answers the point test and the path search on its L of ground
// beside the spawn point, with nothing beyond its floors: a walk across
// the L's corner bends there; ahead of the spawn point it rises with the
// terrain's slope.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "client/data/maps/map_info.h"
#include "sample_tree.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace orvix::sample {
namespace {

TEST(ClientSampleNavMesh, TheWorldMapsMeshCoversTheGroundAroundTheSpawnPoint) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  TiXmlDocument levels;
  levels.Parse(tree.served("/data/config/level.xml").c_str());
  const TiXmlElement* world = levels.FirstChildElement("root")->FirstChildElement("level");
  ASSERT_NE(world, nullptr);
  ASSERT_STREQ(world->Attribute("id"), "1");
  ASSERT_NE(world->Attribute("navmesh"), nullptr);
  const std::string bytes = tree.served(world->Attribute("navmesh"));
  ASSERT_FALSE(bytes.empty()) << world->Attribute("navmesh");

  // The record loads the file from the data folder.
  orvix::test::TempDir disk;
  std::ofstream(disk.path() / "field.nav", std::ios::binary) << bytes;
  orvix::test::DataConfigMount mount(disk.path().string());
  ASSERT_TRUE(mount.mounted());
  cvdata::MapInfo map;
  map.navMeshFile = "field.nav";
  map.load();
  ASSERT_NE(map.navMesh(), nullptr);

  struct PointCase {
    std::array<float, 3> at;
    bool onMesh;
  };
  for (const PointCase& c :
       {PointCase{{10, 0, 10}, true}, PointCase{{20, 0, 30}, true}, PointCase{{30, 0.5f, 2}, true},
        PointCase{{4, 0, 24}, false}, PointCase{{40, 0, 40}, false},
        PointCase{{-12, 0, -10}, false}, PointCase{{10, 9, 10}, false}}) {
    float out[3];
    EXPECT_EQ(map.isOnMesh(c.at.data(), out, 2.0f), c.onMesh)
        << c.at[0] << " " << c.at[1] << " " << c.at[2];
    if (c.onMesh) EXPECT_NEAR(out[1], 0.0f, 0.3f);
  }
  // A walk from the spawn point across the corner ends at its target: the
  // start, then a walk of three points, two round the corner's cut edge
  // and the target.
  std::vector<std::array<float, 3>> path;
  const float from[3] = {10, 0, 10}, to[3] = {13.5f, 0, 12.5f};
  ASSERT_TRUE(map.findPath(path, from, to));
  ASSERT_EQ(path.size(), 4u);
  EXPECT_NEAR(path[0][0], 10.0f, 0.1f);
  EXPECT_NEAR(path[0][2], 10.0f, 0.1f);
  for (size_t k = 1; k <= 2; ++k) {
    EXPECT_GE(path[k][0], 11.5f) << k;
    EXPECT_LE(path[k][2], 11.5f) << k;
  }
  EXPECT_NEAR(path.back()[0], 13.5f, 0.1f);
  EXPECT_NEAR(path.back()[2], 12.5f, 0.1f);
  for (const auto& point : path) EXPECT_NEAR(point[1], 0.0f, 0.3f);

  // Ahead of the spawn point the mesh follows the terrain's slope (x from
  // 11 to 15, z from 6 to 9, rising along x from 0 to 1), lying on the
  // builder's cells up to 0.35 above the ground, and a walk up it ends on
  // it.
  struct HeightCase {
    float x, z, ground;
  };
  const float extents[3] = {1, 2, 1};
  for (const HeightCase& c :
       {HeightCase{10, 7.5f, 0}, HeightCase{12, 7.5f, 0.25f}, HeightCase{13, 7.5f, 0.5f},
        HeightCase{14.5f, 7.5f, 0.875f}, HeightCase{13, 6.5f, 0.5f}, HeightCase{20, 7.5f, 0}}) {
    const float at[3] = {c.x, c.ground + 0.5f, c.z};
    float height = -100;
    ASSERT_TRUE(map.meshHeight(at, extents, height)) << c.x << " " << c.z;
    EXPECT_GE(height, c.ground - 0.05f) << c.x << " " << c.z;
    EXPECT_LE(height, c.ground + 0.35f) << c.x << " " << c.z;
  }
  const float foot[3] = {10.5f, 0, 7.5f}, up[3] = {14.5f, 0.875f, 7.5f};
  ASSERT_TRUE(map.findPath(path, foot, up));
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.back()[0], 14.5f, 0.1f);
  EXPECT_NEAR(path.back()[2], 7.5f, 0.1f);
  EXPECT_GE(path.back()[1], 0.8f);
  map.unload();
}

}  // namespace
}  // namespace orvix::sample
