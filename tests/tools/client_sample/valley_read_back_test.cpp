// The showcase valley (map 4) read back through the engine's own readers:
// its tiled terrain's description through the terrain resource (4 x 4
// tiles of the four served detail layers with their coverage maps), the
// 16-bit height image through the height field (the generator's heights,
// row by row, with the meadow under the spawn point, the lake's basin
// ahead of it and the hills round them), the coverage maps, light map and
// detail textures through the image loader, and the scene through the
// scene reader: its level configuration (fog, sun, music), the terrain
// placed under the spawn point, the lake, the models standing on the
// ground, the grass, the fire's particles and its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/audio/nsnd.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/env_region.h"
#include "orvix/engine/environment/grass.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/splatting.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "png_raster.h"
#include "sample_makers.h"
#include "sample_tree.h"
#include "sample_valley.h"
#include "served_world_fixture.h"
#include "support/recording_device.h"

namespace orvix::sample {
namespace {

constexpr const char* kFolder = "/data/level/valley/terrain/";
constexpr int kSide = kValleyCells + 1;
// One step of the 16-bit heights.
constexpr float kHeightStep = kValleyHeightScale / 65535.0f;

class ClientSampleValley : public test::ServedWorldTest {
 protected:
  void TearDown() override {
    terrain_ = nullptr;
    ServedWorldTest::TearDown();
  }

  // The terrain of the served description, with its height field loaded;
  // null with a failure otherwise.
  engine::landscape::Terrain* terrain() {
    terrain_ = utils::AutoRef<engine::landscape::Terrain>(dynamic_cast<engine::landscape::Terrain*>(
        q5Kernel_CreateObject("landscape::Terrain").get()));
    if (!terrain_) {
      ADD_FAILURE() << "no terrain class";
      return nullptr;
    }
    if (!terrain_->Load(tree_.served("/data/level/valley/valley.landscape"))) {
      ADD_FAILURE() << "the description does not read";
      return nullptr;
    }
    if (!terrain_->heightField || !terrain_->heightField->checkLoaded()) {
      ADD_FAILURE() << "the height field does not load";
      return nullptr;
    }
    return terrain_.get();
  }

  utils::AutoRef<engine::landscape::Terrain> terrain_;
};

TEST_F(ClientSampleValley, TheDescriptionNamesFourByFourTilesOfTheFourServedLayers) {
  engine::landscape::Terrain* ground = terrain();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->heightMapFile, std::string(kFolder) + "height.png");
  EXPECT_EQ(ground->scale[0], 1.0f);
  EXPECT_EQ(ground->scale[1], kValleyHeightScale);
  EXPECT_EQ(ground->scale[2], 1.0f);
  EXPECT_EQ(ground->lightMapFile, std::string(kFolder) + "light.png");
  EXPECT_TRUE(listed(ground->lightMapFile));
  EXPECT_EQ(ground->heightField->size, kValleyCells);
  ASSERT_EQ(ground->tileDetails.size(), 16u);
  for (size_t tile = 0; tile < 16; ++tile) {
    SCOPED_TRACE(tile);
    const std::vector<engine::landscape::TerrainDetail>& details = ground->tileDetails[tile];
    ASSERT_EQ(details.size(), kValleyLayers.size());
    for (size_t layer = 0; layer < details.size(); ++layer) {
      EXPECT_EQ(details[layer].texture, std::string(kFolder) + kValleyLayers[layer] + ".png");
      EXPECT_TRUE(listed(details[layer].texture));
      // The ground's footstep kind.
      EXPECT_EQ(details[layer].collide, 0x20);
      EXPECT_EQ(details[layer].tile, 8);
      // Tiles run along x first: tile 5 is column 1 of row 1.
      const std::string cover = std::string(kFolder) + "cover" + std::to_string(tile % 4) + "." +
                                std::to_string(tile / 4) + "." + std::to_string(layer) + ".png";
      EXPECT_EQ(details[layer].alphaFile, layer == 0 ? "" : cover);
      if (layer > 0) EXPECT_TRUE(listed(cover)) << cover;
    }
  }
}

// Every sample of the image is the generator's height at its cell (rows
// along z, columns along x), to the image's precision; the spawn point's
// cell is the meadow's height, the lake's middle lies well under its
// surface and the hills round the valley stand well over the meadow.
TEST_F(ClientSampleValley, TheHeightImageHoldsTheMeadowTheLakeAndTheHills) {
  engine::landscape::Terrain* ground = terrain();
  ASSERT_NE(ground, nullptr);
  const std::vector<math::Vector3f>& grid = ground->heightField->positions;
  ASSERT_EQ(grid.size(), static_cast<size_t>(kSide * kSide));
  int off = 0;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      const math::Vector3f& p = grid[static_cast<size_t>(r * kSide + c)];
      off +=
          p.x != static_cast<float>(c) || p.z != static_cast<float>(r) ||
          std::fabs(p.y - ValleyHeight(static_cast<float>(c), static_cast<float>(r))) > kHeightStep;
    }
  EXPECT_EQ(off, 0);
  const auto at = [&](int x, int z) { return grid[static_cast<size_t>(z * kSide + x)].y; };
  EXPECT_NEAR(at(64, 40), kValleyMeadow, kHeightStep);
  EXPECT_LT(at(static_cast<int>(kValleyLakeX), static_cast<int>(kValleyLakeZ)),
            kValleyWater - 2.0f);
  for (const auto& [x, z] : {std::pair{0, 0}, std::pair{128, 0}, std::pair{0, 128},
                             std::pair{128, 128}, std::pair{64, 128}})
    EXPECT_GT(at(x, z), kValleyMeadow + 12.0f) << x << "," << z;
  // The meadow is level round the spawn point.
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) EXPECT_NEAR(at(64 + dx, 40 + dz), kValleyMeadow, kHeightStep);
}

// The coverage maps as the splatting reads them: one-byte 32 x 32 images.
// The path runs through the spawn point, the sand fills the lake's basin,
// the rock covers the hills of the corner tile and neither lies on the
// meadow by the spawn point.
TEST_F(ClientSampleValley, TheCoverageMapsLayThePathSandAndRockWhereTheGroundAsks) {
  std::map<std::string, utils::AutoRef<basic::q5Image>> covers;
  for (int r = 0; r < kValleyTiles; ++r)
    for (int c = 0; c < kValleyTiles; ++c)
      for (int layer = 1; layer <= 3; ++layer) {
        const std::string name = std::string(kFolder) + "cover" + std::to_string(c) + "." +
                                 std::to_string(r) + "." + std::to_string(layer) + ".png";
        utils::AutoRef<basic::q5Image> loaded = image(name);
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->getFormat(), basic::PF_L8) << name;
        EXPECT_EQ(loaded->getWidth(), 32) << name;
        EXPECT_EQ(loaded->getHeight(), 32) << name;
        covers[std::to_string(c) + "." + std::to_string(r) + "." + std::to_string(layer)] = loaded;
      }
  const auto sample = [&](int layer, int x, int z) {
    const basic::q5Image& cover = *covers.at(std::to_string(x / 32) + "." + std::to_string(z / 32) +
                                             "." + std::to_string(layer));
    return cover.getData()[static_cast<size_t>(z % 32) * cover.GetRowBytes() + x % 32];
  };
  struct Case {
    const char* what;
    int layer, x, z;
    bool covered;
  };
  for (const Case& c :
       {Case{"path at the spawn point", 3, 64, 40, true},
        Case{"sand at the spawn point", 2, 64, 40, false},
        Case{"rock at the spawn point", 1, 64, 40, false},
        Case{"sand in the lake", 2, 67, 49, true}, Case{"rock in the lake", 1, 67, 49, false},
        Case{"rock on the corner hill", 1, 2, 2, true},
        Case{"path on the corner hill", 3, 2, 2, false},
        Case{"path on the far meadow", 3, 90, 40, false}}) {
    const int value = sample(c.layer, c.x, c.z);
    if (c.covered)
      EXPECT_GT(value, 200) << c.what;
    else
      EXPECT_LT(value, 30) << c.what;
  }
}

// The terrain's pixel program weighs each layer by the channel the
// terrain packs that layer's coverage into: the splatting writes layer k to
// byte 3 - k of a format 0 texture, which the OpenGL device holds as red,
// green, blue and alpha in byte order. Read through the program's blends,
// the packed map of the spawn point's tile gives the path there, that of
// the lake's tile the sand and that of the corner tile the rock.
TEST_F(ClientSampleValley, TheTerrainProgramReadsEachLayerWhereTheTerrainPacksIt) {
  engine::landscape::Terrain* ground = terrain();
  ASSERT_NE(ground, nullptr);
  const std::string program = tree_.served("/data/skin/skin2/valley/terrain4.ps.lua");
  const std::regex blend(R"(tex2D\(layer([1-3]), detail\), weight\.([rgba])\))");
  constexpr std::string_view kByteOrder = "rgba";  // format 0 on the OpenGL device
  std::map<int, size_t> byteOfLayer;
  for (auto it = std::sregex_iterator(program.begin(), program.end(), blend);
       it != std::sregex_iterator(); ++it)
    byteOfLayer[std::stoi((*it)[1])] = kByteOrder.find((*it)[2].str());
  ASSERT_EQ(byteOfLayer.size(), 3u) << program;

  struct Case {
    const char* what;
    int layer, x, z;
  };
  for (const Case& c :
       {Case{"rock on the corner hill", 1, 2, 2}, Case{"sand in the lake", 2, 67, 49},
        Case{"path at the spawn point", 3, 64, 40}}) {
    SCOPED_TRACE(c.what);
    const size_t tile = static_cast<size_t>(c.z / 32 * kValleyTiles + c.x / 32);
    std::vector<engine::landscape::SplatLayer> layers;
    for (const engine::landscape::TerrainDetail& detail : ground->tileDetails[tile]) {
      engine::landscape::SplatLayer layer;
      layer.texture = detail.texture;
      layer.alphaFile = detail.alphaFile;
      if (!detail.alphaFile.empty()) layer.alphaImage = image(detail.alphaFile);
      layers.push_back(layer);
    }
    std::vector<uint8_t> packed;
    ASSERT_TRUE(engine::landscape::SplattingLg::packAlpha(layers, packed));
    const size_t pixel = static_cast<size_t>(c.z % 32 * 32 + c.x % 32);
    for (int layer = 1; layer <= 3; ++layer) {
      const int weight = packed[pixel * 4 + byteOfLayer[layer]];
      if (layer == c.layer)
        EXPECT_GT(weight, 200) << "layer " << layer;
      else
        EXPECT_LT(weight, 30) << "layer " << layer;
    }
  }
}

// The light map (one texel a cell) is lit where the ground faces the sun
// and darker where it turns away; the detail textures are 64 x 64 and
// textured, each in its own colour.
TEST_F(ClientSampleValley, TheLightMapAndDetailTexturesAreShadedAndTextured) {
  utils::AutoRef<basic::q5Image> light = image(std::string(kFolder) + "light.png");
  ASSERT_TRUE(light);
  ASSERT_EQ(light->getWidth(), kValleyCells);
  ASSERT_EQ(light->getHeight(), kValleyCells);
  light->ConvertFormat(basic::PF_L8);
  int lowest = 255, highest = 0;
  for (int z = 0; z < kValleyCells; ++z)
    for (int x = 0; x < kValleyCells; ++x) {
      const int value = light->getData()[static_cast<size_t>(z) * light->GetRowBytes() + x];
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
  EXPECT_GT(highest - lowest, 50) << lowest << " to " << highest;

  struct Case {
    const char* layer;
    int dominant;  // the strongest channel on average: 0 red, 1 green
  };
  for (const Case& c : {Case{"grass", 1}, Case{"rock", 0}, Case{"sand", 0}, Case{"path", 0}}) {
    SCOPED_TRACE(c.layer);
    utils::AutoRef<basic::q5Image> detail = image(std::string(kFolder) + c.layer + ".png");
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->getWidth(), 64);
    ASSERT_EQ(detail->getHeight(), 64);
    detail->ConvertFormat(basic::PF_RGBA8);
    double sum[3] = {}, squares = 0, luminance = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint8_t* p =
            detail->getData() + static_cast<size_t>(y) * detail->GetRowBytes() + x * 4;
        for (int i = 0; i < 3; ++i) sum[i] += p[i];
        const double l = (p[0] + p[1] + p[2]) / 3.0;
        luminance += l;
        squares += l * l;
      }
    const double mean = luminance / 4096;
    EXPECT_GT(std::sqrt(squares / 4096 - mean * mean), 4.0) << "a flat texture";
    EXPECT_EQ(std::max_element(sum, sum + 3) - sum, c.dominant);
  }
}

// The model of a node below a transform: its class, file and the
// transform's translation.
struct Placed {
  std::string nodeClass;
  engine::Node* node = nullptr;
  float x = 0, y = 0, z = 0;
};

TEST_F(ClientSampleValley, TheSceneHoldsTheEnvironmentTerrainLakeModelsGrassAndFire) {
  engine::landscape::Terrain* ground = terrain();
  ASSERT_NE(ground, nullptr);
  utils::AutoRef<engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(root);
  const std::string scene = tree_.served("/data/level/valley/valley.3sg");
  ASSERT_TRUE(engine::SceneIO::instance().loadSceneText(
      nullptr, scene, "/data/level/valley/valley.3sg", root.get()));
  std::vector<Placed> placed;
  std::map<std::string, engine::Node*> top;
  for (const auto& child : root->children()) {
    const std::string name = child->GetClassName();
    top.emplace(name, child.get());
    auto* group = dynamic_cast<engine::Group*>(child.get());
    auto* transform = dynamic_cast<engine::Ntransform*>(child.get());
    if (name != "Ntransform" || group == nullptr || transform == nullptr) continue;
    const kernel::AttribMat44 placement = transform->attribMatrix();
    const float* m = placement.m;
    for (const auto& inner : group->children())
      placed.push_back({inner->GetClassName(), inner.get(), m[3], m[7], m[11]});
  }

  // The level's environment: fog in the sky's colour, the sun from above,
  // the level's music.
  auto* level = dynamic_cast<engine::Nlevelconfig*>(top["Nlevelconfig"]);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->attribBGMusic(), std::vector<std::string>{"/data/music/valley.ogg"});
  ASSERT_EQ(level->regionManager().regions().size(), 1u);
  const auto* region =
      dynamic_cast<const engine::RegionEnv*>(level->regionManager().regions().begin()->second);
  ASSERT_NE(region, nullptr);
  const engine::EnvParam& env = region->desc().param;
  EXPECT_LT(env.fogNear, env.fogFar);
  EXPECT_GT(env.fogColor.z, env.fogColor.x) << "a blue sky";
  EXPECT_LT(env.sunDir.y, 0.0f);

  // The terrain under the spawn point: its meadow at y = 0 there.
  auto* landscape = dynamic_cast<engine::Nlandscape*>(top["Nlandscape"]);
  ASSERT_NE(landscape, nullptr);
  const kernel::AttribMat44 placement = landscape->attribMatrix();
  const float* m = placement.m;
  EXPECT_EQ(m[3], kValleyOffsetX);
  EXPECT_EQ(m[7], kValleyOffsetY);
  EXPECT_EQ(m[11], kValleyOffsetZ);
  EXPECT_EQ(kValleySpawnX + m[3], 10.0f);
  EXPECT_EQ(kValleyMeadow + m[7], 0.0f);
  EXPECT_EQ(kValleySpawnZ + m[11], 10.0f);

  // The ground's height under a point of the world, bilinear between the
  // height field's samples.
  const std::vector<math::Vector3f>& grid = ground->heightField->positions;
  const auto groundAt = [&](float x, float z) {
    const float u = std::clamp(x - m[3], 0.0f, 127.999f), v = std::clamp(z - m[11], 0.0f, 127.999f);
    const int c = static_cast<int>(u), r = static_cast<int>(v);
    const float fu = u - c, fv = v - r;
    const auto h = [&](int cc, int rr) { return grid[static_cast<size_t>(rr * kSide + cc)].y; };
    const float top = h(c, r) + (h(c + 1, r) - h(c, r)) * fu;
    const float bottom = h(c, r + 1) + (h(c + 1, r + 1) - h(c, r + 1)) * fu;
    return top + (bottom - top) * fv + m[7];
  };

  std::map<std::string, int> counts;
  for (const Placed& p : placed) {
    ++counts[p.nodeClass];
    SCOPED_TRACE(p.nodeClass + " at " + std::to_string(p.x) + "," + std::to_string(p.z));
    if (p.nodeClass == "Nwater") {
      // The lake over the basin ahead of the spawn point, below the
      // meadow and in a blue deeper than its other colours.
      auto* water = dynamic_cast<engine::Nwater*>(p.node);
      ASSERT_NE(water, nullptr);
      EXPECT_NEAR(p.y, kValleyWater + m[7], 1e-4f);
      EXPECT_LT(groundAt(p.x, p.z), p.y - 2.0f);
      const kernel::AttribVec4 colour = water->attribColor();
      EXPECT_GT(colour.v[2], colour.v[0] + 0.3f);
      EXPECT_GT(colour.v[2], colour.v[1] + 0.1f);
      EXPECT_GT(p.z, 10.0f) << "ahead of the spawn point";
    } else if (p.nodeClass == "Nkeyframe" || p.nodeClass == "Nwindgrass") {
      // Every model and tuft stands on the ground, its file served.
      EXPECT_NEAR(p.y, groundAt(p.x, p.z), 0.35f);
      kernel::AttribValue file{std::string()};
      ASSERT_TRUE(q5Kernel_GetObjectAttrib(p.node, "file", file));
      ASSERT_NE(file.get<std::string>(), nullptr);
      EXPECT_TRUE(listed(*file.get<std::string>())) << *file.get<std::string>();
    } else if (p.nodeClass == "Nparticlesys") {
      auto* fire = dynamic_cast<engine::Nparticlesys*>(p.node);
      ASSERT_NE(fire, nullptr);
      EXPECT_EQ(fire->getSkin2(), "createSkin2_ValleyFire()");
      EXPECT_NE(tree_.served("/data/skin/skin2/template/s2t_valley.lua")
                    .find("function createSkin2_ValleyFire()"),
                std::string::npos);
      EXPECT_NEAR(p.y, groundAt(p.x, p.z), 0.05f);
    } else if (p.nodeClass == "Nsnd") {
      auto* sound = dynamic_cast<engine::Nsnd*>(p.node);
      ASSERT_NE(sound, nullptr);
      EXPECT_EQ(sound->getFile(), "/data/sound/fire.wav");
    }
  }
  EXPECT_EQ(counts["Nwater"], 1);
  EXPECT_EQ(counts["Nparticlesys"], 1);
  EXPECT_EQ(counts["Nsnd"], 1);
  EXPECT_GE(counts["Nkeyframe"], 8);
  EXPECT_GE(counts["Nwindgrass"], 6);
  root = nullptr;
}

// The environment map's source texture, which reflective materials ask
// for, is a small DDS the image loader reads.
TEST_F(ClientSampleValley, TheEnvironmentTextureIsServed) {
  EXPECT_TRUE(listed("/data/skin/skin2/reflection/env.dds"));
  utils::AutoRef<basic::q5Image> sky = image("/data/skin/skin2/reflection/env.dds");
  ASSERT_TRUE(sky);
  ASSERT_EQ(sky->getWidth(), 32);
  ASSERT_EQ(sky->getHeight(), 32);
  sky->ConvertFormat(basic::PF_RGBA8);
  // The zenith's blue at the top, the paler haze at the bottom.
  const uint8_t* top = sky->getData();
  const uint8_t* bottom = sky->getData() + 31 * static_cast<size_t>(sky->GetRowBytes());
  EXPECT_GT(top[2], top[0] + 100);
  EXPECT_GT(bottom[0], top[0] + 60);
  EXPECT_EQ(top[3], 255);
}

// The makers refuse words they cannot make a file of, with the reason,
// and the grey writer refuses what a grey PNG cannot hold.
TEST(ClientSampleValleyMakers, RefuseWordsTheyCannotMake) {
  struct Case {
    const char* maker;
    std::vector<std::string> words;
    const char* reason;
  };
  for (const Case& c : {Case{"valley-cover", {"4", "0", "0"}, "layer (1 to 3)"},
                        Case{"valley-cover", {"1", "4", "0"}, "a column and a row"},
                        Case{"valley-cover", {"1", "0"}, "a column and a row"},
                        Case{"valley-cover", {"1", "0", "x"}, "a column and a row"},
                        Case{"valley-detail", {"snow"}, "grass, rock, sand or path"},
                        Case{"valley-detail", {}, "grass, rock, sand or path"},
                        Case{"valley-landscape", {"data/level/"}, "from \"/\""},
                        Case{"valley-height", {"257"}, "takes no words"},
                        Case{"valley-sky", {"1"}, "takes no words"},
                        Case{"valley-sky-gradient", {"1"}, "takes no words"},
                        Case{"valley-terrain-program", {"5"}, "layers, 2 to 4"},
                        Case{"valley-terrain-program", {}, "layers, 2 to 4"}}) {
    SCOPED_TRACE(std::string(c.maker) + " " + std::to_string(c.words.size()));
    const SampleMaker maker = FindSampleMaker(c.maker);
    ASSERT_NE(maker, nullptr);
    ManifestEntry entry;
    entry.kind = MakeKind::Made;
    entry.source = c.maker;
    entry.arguments = c.words;
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(maker(entry, bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(EncodeGreyPng(2, 2, 4, {0, 0, 0, 0}, out));
  EXPECT_FALSE(EncodeGreyPng(2, 2, 8, {0, 0, 0}, out));
  EXPECT_FALSE(EncodeGreyPng(2, 2, 8, {0, 0, 0, 256}, out));
  EXPECT_FALSE(EncodeGreyPng(0, 0, 16, {}, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(EncodeGreyPng(2, 2, 16, {0, 1, 65534, 65535}, out));
  EXPECT_FALSE(out.empty());
}

}  // namespace
}  // namespace orvix::sample
