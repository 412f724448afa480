// The valley's sky box read back through the engine's own readers: the
// level's one environment region names the served sky scene, whose
// resources the region loads into a sky node holding the dome's polygon
// soup (drawn first, in the lake's reflection too, without collision); the
// dome's model through the static model reader (a dome about the eye from
// below the horizon to the zenith, its texture's top at the zenith), its
// skin naming the sky's pass, and its gradient picture through the image
// loader (a deep blue at the top paling row by row into a light horizon).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "one_mesh_model.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/environment/env_region.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/nconstpos.h"
#include "orvix/engine/scene_io.h"
#include "sample_tree.h"
#include "sample_valley.h"
#include "served_world_fixture.h"

namespace orvix::sample {
namespace {

constexpr const char* kSkyScene = "/data/level/valley/sky.3sg";
constexpr float kDomeRadius = 10.0f;

using ClientSampleSky = test::ServedWorldTest;

TEST_F(ClientSampleSky, TheLevelsRegionLoadsTheDomeAsItsSky) {
  utils::AutoRef<engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(root);
  ASSERT_TRUE(engine::SceneIO::instance().loadSceneText(
      nullptr, tree_.served("/data/level/valley/valley.3sg"), "/data/level/valley/valley.3sg",
      root.get()));
  engine::Nlevelconfig* level = nullptr;
  for (const auto& child : root->children())
    if (auto* found = dynamic_cast<engine::Nlevelconfig*>(child.get())) level = found;
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->regionManager().regions().size(), 1u);
  engine::RegionEnv* region =
      level->regionManager().region(level->regionManager().regions().begin()->first);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->desc().param.skybox, kSkyScene);
  EXPECT_TRUE(listed(kSkyScene));

  auto* device = dynamic_cast<glrender::IRenderDevice*>(device_.get());
  region->loadResources(device);
  ASSERT_NE(region->sky(), nullptr);
  ASSERT_EQ(region->sky()->children().size(), 1u);
  auto* dome = dynamic_cast<engine::Npolygonsoup*>(region->sky()->children().front().get());
  ASSERT_NE(dome, nullptr);
  EXPECT_EQ(dome->attribFile(), "/data/level/valley/sky.model");
  EXPECT_TRUE(listed(dome->attribFile()));
  EXPECT_NE(dome->attribRenderOrder(), 0) << "drawn first, among the backgrounds";
  EXPECT_EQ(dome->attribReflection(), 1) << "drawn in the lake's reflection";
  EXPECT_EQ(dome->attribCollision(), 0);
  region->releaseResources();
  root = nullptr;
}

TEST_F(ClientSampleSky, TheDomeSpansTheSkyWithItsGradientFromTheZenith) {
  engine::SimpleModel model;
  ASSERT_TRUE(
      test::ReadOneMeshModel(tree_.served("/data/level/valley/sky.model"), "sky.skin", model));
  const engine::SimpleMesh& mesh = model.meshes[0];
  ASSERT_FALSE(mesh.faces.empty());
  ASSERT_EQ(mesh.texCoords1.size(), mesh.positions.size());
  float lowest = kDomeRadius, highest = -kDomeRadius;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const math::Vector3f& p = mesh.positions[i];
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), kDomeRadius, 1e-3f);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    // Within the picture, short of its edges.
    EXPECT_GT(mesh.texCoords1[i].y, 0.0f);
    EXPECT_LT(mesh.texCoords1[i].y, 1.0f);
  }
  EXPECT_LT(lowest, 0.0f) << "the dome reaches below the horizon";
  EXPECT_NEAR(highest, kDomeRadius, 1e-3f) << "and up to the zenith";
  // The higher a vertex, the nearer the picture's top it samples.
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    for (size_t j = 0; j < mesh.positions.size(); ++j)
      if (mesh.positions[i].y > mesh.positions[j].y + 1e-3f)
        ASSERT_LE(mesh.texCoords1[i].y, mesh.texCoords1[j].y + 1e-5f) << i << " above " << j;

  const std::string skin = tree_.served("/data/level/valley/sky.skin");
  EXPECT_NE(skin.find("shader = \"sample_sky\""), std::string::npos) << skin;
  EXPECT_NE(tree_.served("/data/level/valley/sky.texmap").find("/data/level/valley/sky.texture"),
            std::string::npos);
  EXPECT_NE(tree_.served("/data/level/valley/sky.texture").find("/data/level/valley/sky.png"),
            std::string::npos);
}

TEST_F(ClientSampleSky, ThePictureRunsFromADeepBlueZenithToALightHorizon) {
  EXPECT_TRUE(listed("/data/level/valley/sky.png"));
  utils::AutoRef<basic::q5Image> sky = image("/data/level/valley/sky.png");
  ASSERT_TRUE(sky);
  ASSERT_EQ(sky->getWidth(), kValleySkyWidth);
  ASSERT_EQ(sky->getHeight(), kValleySkyHeight);
  sky->ConvertFormat(basic::PF_RGBA8);
  const auto pixel = [&](uint32_t x, uint32_t y) {
    return sky->getData() + static_cast<size_t>(y) * sky->GetRowBytes() + x * 4;
  };
  int previous = -1;
  for (uint32_t y = 0; y < kValleySkyHeight; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    const uint8_t* first = pixel(0, y);
    for (uint32_t x = 1; x < kValleySkyWidth; ++x)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(pixel(x, y)[c], first[c]) << "one colour a row";
    EXPECT_EQ(first[3], 255);
    EXPECT_GT(first[2], first[0]) << "blue throughout";
    const int brightness = first[0] + first[1] + first[2];
    EXPECT_GE(brightness, previous) << "paler downwards";
    previous = brightness;
  }
  const uint8_t* zenith = pixel(0, 0);
  const uint8_t* horizon = pixel(0, kValleySkyHeight - 1);
  EXPECT_GT(zenith[2], zenith[0] + 120) << "a deep blue at the top";
  EXPECT_GT(horizon[0], zenith[0] + 100) << "a light haze at the bottom";
  EXPECT_GT(horizon[0] + horizon[1] + horizon[2], 600);
}

}  // namespace
}  // namespace orvix::sample
