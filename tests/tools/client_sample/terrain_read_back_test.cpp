// The sample world's terrain read back through the engine's own readers:
// the landscape node of the world map's scene takes its inline description
// as an 8 x 8 grid of patch records over the served terrain folder, placed
// so that the stand-in's spawn point lies in its middle, and every packed
// patch loads through the loader on a recording device as a patch on y = 0
// (but for the slope ahead of the spawn point) of one detail in the
// ground's texture, with its surface table, beside its light map. In the
// node's collision space the ground height query finds the slope.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/terrain_height.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/glrender/dds_level_plan.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tree.h"
#include "served_world_fixture.h"
#include "support/recording_device.h"

namespace orvix::sample {
namespace {

using engine::landscape::keyColumn;
using engine::landscape::keyRow;
using engine::landscape::PatchLg;
using engine::landscape::TerrainLg;

// Where the stand-in puts the role (tools/game_server_peer/login_road.h).
constexpr float kRoleSpawn[3] = {10.0f, 0.0f, 10.0f};

// The sample's ground in the world (data/client-sample/manifest.txt): y = 0
// but for the slope from x = 11 to 15 and z = 6 to 9, rising along x from 0
// to 1.
float SampleGround(float x, float z) {
  return x >= 11 && x <= 15 && z >= 6 && z <= 9 ? (x - 11) / 4 : 0.0f;
}
// Where the landscape node puts the terrain's origin in the world.
constexpr float kTerrainOrigin = -118.0f;

class ClientSampleTerrain : public test::ServedWorldTest {
 protected:
  // The landscape node of the world map's scene, read from its element
  // (kept in scene_); null with a failure when either is missing.
  utils::AutoRef<engine::Nlandscape> sceneLandscape(TiXmlElement*& element) {
    scene_.Parse(tree_.served("/data/level/field/field.3sg").c_str());
    EXPECT_FALSE(scene_.Error()) << scene_.ErrorDesc();
    element = scene_.FirstChildElement("node");
    while (element != nullptr && std::string(element->Attribute("class")) != "Nlandscape")
      element = element->NextSiblingElement("node");
    utils::AutoRef<engine::Nlandscape> node;
    if (element == nullptr) {
      ADD_FAILURE() << "no landscape node";
      return node;
    }
    node = utils::AutoRef<engine::Nlandscape>(
        dynamic_cast<engine::Nlandscape*>(q5Kernel_CreateObject("Nlandscape").get()));
    if (!node || !node->loadAttribute(element)) {
      ADD_FAILURE() << "the landscape node does not read its element";
      return utils::AutoRef<engine::Nlandscape>();
    }
    return node;
  }

  TiXmlDocument scene_;
};

TEST_F(ClientSampleTerrain, TheLandscapeNodeHoldsAnEightByEightPackedTerrainAroundTheSpawnPoint) {
  TiXmlElement* element = nullptr;
  utils::AutoRef<engine::Nlandscape> node = sceneLandscape(element);
  ASSERT_TRUE(node);
  TerrainLg* terrain = node->getLargeFormatTerrain();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->directory, "/data/level/field/terrain/");
  EXPECT_EQ(terrain->formatVersion, 1);
  EXPECT_EQ(terrain->heightMapSize, 256);
  ASSERT_EQ(terrain->patches.size(), 64u);
  for (const auto& [key, record] : terrain->patches) {
    EXPECT_GE(keyColumn(key), 0);
    EXPECT_LT(keyColumn(key), 8);
    EXPECT_GE(keyRow(key), 0);
    EXPECT_LT(keyRow(key), 8);
  }
  // The node's translation puts the middle of the 256 units on the spawn
  // point.
  kernel::AttribValue matrix{kernel::AttribMat44{}};
  ASSERT_EQ(kernel::ReadAttribXml(*element, "matrix", matrix), kernel::AttribReadResult::Loaded);
  const float* m = matrix.get<kernel::AttribMat44>()->m;
  EXPECT_EQ(m[3] + 128, kRoleSpawn[0]);
  EXPECT_EQ(m[7], kRoleSpawn[1]);
  EXPECT_EQ(m[11] + 128, kRoleSpawn[2]);

  for (const auto& [key, record] : terrain->patches) {
    const int32_t column = keyColumn(key), row = keyRow(key);
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    // Each patch and its light map are served and listed.
    const std::string at = std::to_string(column) + "." + std::to_string(row);
    for (const std::string& name :
         {"/data/level/field/terrain/t" + at + ".p", "/data/level/field/terrain/lm" + at + ".dds"})
      EXPECT_NE(std::find(tree_.result().listed.begin(), tree_.result().listed.end(), name),
                tree_.result().listed.end())
          << name;
    utils::AutoRef<PatchLg> patch(
        dynamic_cast<PatchLg*>(q5Kernel_CreateObject("landscape::PatchLg").get()));
    ASSERT_TRUE(patch);
    patch->setup(column, row, terrain, false);
    kernel::ResLoader::instance().load(patch.get(), true);
    ASSERT_EQ(patch->getState(), kernel::RES_STATE_ON_DEVICE) << patch->resourceFile;
    ASSERT_EQ(patch->_positions.size(), 1089u);
    // Each vertex on the sample's ground; only the patch ahead of the
    // spawn point holds the slope.
    int offGround = 0;
    float high = 0;
    for (const auto& p : patch->_positions) {
      const float ground = SampleGround(p.x + kTerrainOrigin, p.z + kTerrainOrigin);
      offGround += std::fabs(p.y - ground) > 1e-5f;
      high = std::max(high, p.y);
    }
    EXPECT_EQ(offGround, 0);
    EXPECT_EQ(high, column == 4 && row == 3 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(patch->_positions.front().x, column * 32.0f);
    EXPECT_FLOAT_EQ(patch->_positions.back().z, row * 32.0f + 32);
    ASSERT_EQ(patch->details.size(), 1u);
    EXPECT_EQ(patch->details[0].texture, "/data/level/field/ground.png");
    EXPECT_FALSE(tree_.served(patch->details[0].texture).empty());
    EXPECT_TRUE(patch->collideProperty);
    EXPECT_EQ(patch->lightMapFile, "/data/level/field/terrain/lm" + at + ".dds");
    // The light map reads through the engine's DDS reader as one white
    // level of 32 x 32 pixels of 32 bits.
    const std::string light = tree_.served(patch->lightMapFile);
    glrender::DDSLevelPlan plan;
    ASSERT_EQ(glrender::PlanDDSLevels(light.data(), static_cast<uint32_t>(light.size()), plan),
              glrender::DDSPlanResult::Ok);
    EXPECT_EQ(plan.width, 32u);
    EXPECT_EQ(plan.height, 32u);
    EXPECT_EQ(plan.format.unitBytes, 4u);
    ASSERT_EQ(plan.levels.size(), 1u);
    EXPECT_TRUE(plan.levels[0].hasData);
    EXPECT_EQ(light.substr(plan.levels[0].offset, 4), std::string("\xFF\xFF\xFF\xFF"));
  }
}

// The patches round the spawn point in the landscape node's collision
// space, placed by its matrix: the ground height under points along the
// slope and beside it.
TEST_F(ClientSampleTerrain, TheGroundHeightRisesAlongTheSlopeAheadOfTheSpawnPoint) {
  TiXmlElement* element = nullptr;
  utils::AutoRef<engine::Nlandscape> node = sceneLandscape(element);
  ASSERT_TRUE(node);
  node->setMatrices(math::Matrix44f(), math::Matrix44f(), false);
  node->createODESpace();
  TerrainLg* terrain = node->getLargeFormatTerrain();
  ASSERT_NE(terrain, nullptr);
  std::vector<utils::AutoRef<PatchLg>> patches;
  for (const auto& [column, row] :
       {std::pair{3, 3}, std::pair{4, 3}, std::pair{3, 4}, std::pair{4, 4}}) {
    utils::AutoRef<PatchLg> patch(
        dynamic_cast<PatchLg*>(q5Kernel_CreateObject("landscape::PatchLg").get()));
    ASSERT_TRUE(patch);
    patch->setup(column, row, terrain, false);
    kernel::ResLoader::instance().load(patch.get(), true);
    ASSERT_EQ(patch->getState(), kernel::RES_STATE_ON_DEVICE) << column << "," << row;
    patch->updateODEGeom();
    patches.push_back(patch);
  }
  struct Case {
    float x, z, ground;
  };
  // Along the slope's middle line, across its foot, top and sides, and on
  // the flat ground round it.
  for (const Case& c :
       {Case{10, 7.5f, 0}, Case{11, 7.5f, 0}, Case{12, 7.5f, 0.25f}, Case{13, 7.5f, 0.5f},
        Case{14.5f, 7.5f, 0.875f}, Case{15, 7.5f, 1}, Case{16, 7.5f, 0}, Case{13, 6, 0.5f},
        Case{13, 9, 0.5f}, Case{13, 4.5f, 0}, Case{13, 10.5f, 0}, Case{10, 10, 0}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
    EXPECT_EQ(SampleGround(c.x, c.z), c.ground);
    // Looked for from just above and from just below the ground.
    for (const float from : {c.ground + 0.5f, c.ground - 0.5f}) {
      float y = -100;
      ASSERT_TRUE(engine::TerrainHeight(node.get(), math::Vector3f(c.x, from, c.z), y)) << from;
      EXPECT_NEAR(y, c.ground, 1e-3f) << from;
    }
  }
  // Beyond the loaded patches nothing answers.
  float y = 0;
  EXPECT_FALSE(engine::TerrainHeight(node.get(), math::Vector3f(80, 0, 80), y));
}

}  // namespace
}  // namespace orvix::sample
