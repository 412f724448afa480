// The sample world's navigation mesh read back through the map record's
// own loader: level.xml's world map names the served file, and the mesh
// it holds answers the point test and the path search on the ground
// around the spawn point, with nothing beyond its floor.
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
  for (const PointCase& c : {PointCase{{10, 0, 10}, true}, PointCase{{2, 0, 30}, true},
                             PointCase{{30, 0.5f, 2}, true}, PointCase{{40, 0, 40}, false},
                             PointCase{{-12, 0, -10}, false}, PointCase{{10, 9, 10}, false}}) {
    float out[3];
    EXPECT_EQ(map.isOnMesh(c.at.data(), out, 2.0f), c.onMesh)
        << c.at[0] << " " << c.at[1] << " " << c.at[2];
    if (c.onMesh) EXPECT_NEAR(out[1], 0.0f, 0.3f);
  }
  // A walk from the spawn point across the floor ends at its target.
  std::vector<std::array<float, 3>> path;
  const float from[3] = {10, 0, 10}, to[3] = {28, 0, 26};
  ASSERT_TRUE(map.findPath(path, from, to));
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.back()[0], 28.0f, 0.5f);
  EXPECT_NEAR(path.back()[2], 26.0f, 0.5f);
  map.unload();
}

}  // namespace
}  // namespace orvix::sample
