// The footprints of the sample read back through the engine's and the
// client's own readers: the valley's soft ground (valley.3sg's block, its
// served collision mesh) answers a ray with the soft kind's collide mask
// over the level ground about the spawn point and is not drawn; look 3's
// effect case lays footprints there, drawn with the served skin whose
// texture is the generated picture of a pair of prints on a clear ground.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/footprint_rule.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin_script.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "sample_decals.h"
#include "sample_tree.h"
#include "sample_valley.h"
#include "served_world_fixture.h"
#include "support/nearest_ray_hit.h"

namespace orvix::sample {
namespace {

constexpr const char* kSoftModel = "/data/level/valley/soft.model";

// The collide mask of the nearest hit of a ray straight down from y = 5
// at (x, z) in the space, and its height; 0 for no hit.
uint32_t maskBelow(dSpaceID space, float x, float z, float& hitY) {
  const orvix::test::RayHit best =
      orvix::test::NearestRayHit(space, math::Vector3f(x, 5, z), math::Vector3f(0, -1, 0), 10);
  hitY = best.point.y;
  return best.mask;
}

class ClientSampleDecals : public test::ServedWorldTest {
 protected:
  void TearDown() override {
    client::characters::ResetCharModelConfigForTest();
    ServedWorldTest::TearDown();
  }
};

// The scene's soft-ground block: one transform holding a polygon soup of
// the served mesh, its "collision" value of a hidden collider whose collide
// mask has the soft kind 0x80 in bits 5 to 7 (a step's kind 5). The mesh,
// loaded by the engine at that place, answers rays over the 4 x 4 units
// about the spawn point with that mask just above the terrain, which lies
// nearly level there; beyond its edge nothing of it.
TEST_F(ClientSampleDecals, TheValleysSoftGroundIsAHiddenMeshOfTheSoftKindOverTheLevelGround) {
  EXPECT_TRUE(listed(kSoftModel));
  utils::AutoRef<engine::Group> scene(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(scene);
  ASSERT_TRUE(engine::SceneIO::instance().loadSceneText(
      nullptr, tree_.served("/data/level/valley/valley.3sg"), "/data/level/valley/valley.3sg",
      scene.get()));
  int32_t collision = -1;
  const float* at = nullptr;
  kernel::AttribMat44 placement;
  int blocks = 0;
  for (const auto& child : scene->children()) {
    auto* transform = dynamic_cast<engine::Ntransform*>(child.get());
    if (transform == nullptr) continue;
    for (const auto& inner : transform->children()) {
      auto* soup = dynamic_cast<engine::Npolygonsoup*>(inner.get());
      if (soup == nullptr || soup->attribFile() != kSoftModel) continue;
      ++blocks;
      collision = soup->attribCollision();
      placement = transform->attribMatrix();
      at = placement.m;
    }
  }
  ASSERT_EQ(blocks, 1);
  ASSERT_NE(at, nullptr);
  const auto flags = static_cast<uint32_t>(collision) + engine::Npolygonsoup::kPropertyBase;
  EXPECT_EQ(flags & engine::CollidePropertyPolygonsoup::kSurfaceBits, 0x80u) << "a step's kind 5";
  EXPECT_NE(static_cast<uint32_t>(collision) & engine::Npolygonsoup::kHidden, 0u);
  const float x = at[3], y = at[7], z = at[11];
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(z, 10.0f);
  scene = nullptr;

  // The served mesh through the engine's soup, at the block's place.
  utils::AutoRef<engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(root);
  root->createODESpace();
  utils::AutoRef<engine::Npolygonsoup> soup(q5Kernel_CreateObject("Npolygonsoup"));
  ASSERT_TRUE(soup);
  root->append(utils::AutoRef<engine::Node>(soup.get()));
  math::Matrix44f world;
  world.set(0, 3, x);
  world.set(1, 3, y);
  world.set(2, 3, z);
  math::Matrix44f inverse = world;
  inverse.invert();
  soup->setMatrices(world, inverse, false);
  q5Kernel_SetObjectAttrib(soup.get(), "collision", kernel::AttribValue(collision));
  q5Kernel_SetObjectAttrib(soup.get(), "file", kernel::AttribValue(std::string(kSoftModel)));
  soup->load(nullptr, nullptr);
  ASSERT_TRUE(soup->isLoaded());
  ASSERT_GE(soup->geometryCount(), 1u);
  ASSERT_NE(soup->collideProperty(0), nullptr);
  EXPECT_EQ(soup->collideProperty(0)->flags, flags);
  const auto space = static_cast<dSpaceID>(root->getCollisionSpace()->space);
  // The terrain's height at a point of the world.
  const auto terrainAt = [](float wx, float wz) {
    return ValleyHeight(wx - kValleyOffsetX, wz - kValleyOffsetZ) + kValleyOffsetY;
  };
  const struct {
    float dx, dz;
    bool soft;
  } probes[] = {{0, 0, true},         {1.9f, 1.9f, true},  {-1.9f, 1.9f, true}, {1.9f, -1.9f, true},
                {-1.9f, -1.9f, true}, {0.7f, -0.3f, true}, {2.2f, 0, false},    {0, -2.2f, false}};
  for (const auto& probe : probes) {
    SCOPED_TRACE(std::to_string(probe.dx) + "," + std::to_string(probe.dz));
    float hitY = 0;
    const uint32_t mask = maskBelow(space, x + probe.dx, z + probe.dz, hitY);
    if (!probe.soft) {
      EXPECT_EQ(mask, 0u);
      continue;
    }
    EXPECT_EQ(mask, flags);
    // Just above the terrain, which is nearly level there.
    const float ground = terrainAt(x + probe.dx, z + probe.dz);
    EXPECT_NEAR(ground, 0.0f, 0.015f);
    EXPECT_GT(hitY, ground + 0.01f);
    EXPECT_LT(hitY, 0.05f);
  }
  root = nullptr;
}

// Look 3's effect case leaves footprints on soft ground of kind 5 only,
// 0.8 times the size its model's box gives, drawn with the served skin:
// the sample's blended shader over the texture of the generated picture,
// which the engine's image loader reads as a pair of dark prints, clear
// around them.
TEST_F(ClientSampleDecals, LookThreesStepsOnTheSoftGroundLeaveTheServedFootprint) {
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText(tree_.served("/data/config/charlook.xml")));
  const client::characters::CharModelConfig* look = client::characters::GetModelConfig(3);
  ASSERT_NE(look, nullptr);
  const float box[6] = {0, 0.9f, 0, 0.3f, 0.9f, 0.15f};
  const auto decal = client::characters::FootprintOf(look->_pEffectCase, 5, box);
  ASSERT_TRUE(decal);
  EXPECT_FLOAT_EQ(decal->width, 1.6f * 0.3f * 0.8f);
  EXPECT_FLOAT_EQ(decal->length, 1.6f * 0.15f * 0.8f);
  EXPECT_FALSE(client::characters::FootprintOf(look->_pEffectCase, 6, box));
  EXPECT_FALSE(client::characters::FootprintOf(look->_pEffectCase, 2, box));
  // The older looks leave none.
  EXPECT_FALSE(
      client::characters::FootprintOf(client::characters::GetModelConfig(1)->_pEffectCase, 5, box));

  const std::string& skinName = decal->skin;
  ASSERT_TRUE(listed(skinName)) << skinName;
  const std::string script = tree_.served(skinName);
  engine::Skin skin;
  int errorLine = -1;
  ASSERT_TRUE(engine::parseSkinScript(&skin, script.data(), script.size(), &errorLine))
      << errorLine;
  EXPECT_STREQ(skin.getShaderName(), "sample_blend");
  ASSERT_NE(skin.firstGroupLayerName(0), nullptr);
  const std::string folder = skinName.substr(0, skinName.rfind('/') + 1);
  const std::string texmap = folder + skin.firstGroupLayerName(0) + ".texmap";
  ASSERT_TRUE(listed(texmap)) << texmap;
  EXPECT_NE(tree_.served(texmap).find("/data/effect/footprint.texture"), std::string::npos);
  EXPECT_NE(tree_.served("/data/effect/footprint.texture").find("/data/effect/footprint.png"),
            std::string::npos);

  utils::AutoRef<basic::q5Image> picture = image("/data/effect/footprint.png");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->getWidth(), static_cast<int>(kFootprintSide));
  ASSERT_EQ(picture->getHeight(), static_cast<int>(kFootprintSide));
  picture->ConvertFormat(basic::PF_RGBA8);
  const auto pixel = [&](int column, int row) {
    return picture->getData() + static_cast<size_t>(row) * picture->GetRowBytes() +
           static_cast<size_t>(column) * 4;
  };
  for (const auto [column, row] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {16, 16}})
    EXPECT_EQ(pixel(column, row)[3], 0) << column << "," << row << " is clear";
  // The middle of each sole: dark earth, mostly opaque.
  for (const auto [column, row] : {std::pair{9, 9}, {23, 14}}) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    const uint8_t* p = pixel(column, row);
    EXPECT_GT(p[3], 150);
    EXPECT_LT(p[0], 90);
    EXPECT_GT(p[0], p[2]);
  }
}

// The maker takes no words.
TEST(ClientSampleDecalMakers, TheFootprintMakerRefusesWords) {
  const SampleMaker maker = FindSampleMaker("footprint-picture");
  ASSERT_NE(maker, nullptr);
  ManifestEntry entry;
  entry.kind = MakeKind::Made;
  entry.source = "footprint-picture";
  entry.arguments = {"64"};
  Bytes bytes;
  std::string error;
  EXPECT_FALSE(maker(entry, bytes, error));
  EXPECT_EQ(error, "takes no words");
}

}  // namespace
}  // namespace orvix::sample
