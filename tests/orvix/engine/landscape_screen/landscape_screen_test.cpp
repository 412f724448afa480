// A landscape node over a bumpy 129-pixel terrain drawn by the view under
// Xvfb on the OpenGL device, the camera looking down at a slant so that
// the near tiles take full detail and the far ones coarser levels, the
// picture cleared to magenta: inside the ground no magenta pixel shows (no
// crack between tiles of different levels), and a tile named in
// "InvisiblePatch" shows magenta at its centre; a node that places the
// terrain elsewhere shows its tiles alike. With a splatting material
// from the material scripts (a red layer, a green one over the left half
// of each tile, a white light map), a tile seen from above shows the
// colours computed from those inputs on either side of its middle.
#include <gtest/gtest.h>
#include <lauxlib.h>

// Before the image libraries' headers, whose FAR and NEAR macros would
// break the frustum's plane names.
#include "orvix/engine/frustum.h"
// clang-format off
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/landscape_impl.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "support/cannot_run.h"
#include "support/colour_quads.h"
#include "support/landscape_writer.h"
#include "support/splatting_scripts.h"
#include "support/temp_dir.h"
#include "landscape_screen_fixture.h"
// clang-format on

namespace orvix::test {
namespace {

constexpr uint32_t kGroundShader = 741;

// Every tile of the terrain drawn with one plain material of a constant
// green.
void paintGreen(orvix::engine::landscape::Terrain& terrain, orvix::engine::Skin2::Ref& plain) {
  orvix::engine::Pass2* pass = UnlitSkin2Pass(kGroundShader, plain);
  pass->_nStreamMask = orvix::engine::RenderDatas::kPositionFlag;
  pass->_bEnableConstColor = true;
  pass->_vCurrConstColor = orvix::math::Vector4f(0, 1, 0, 1);
  pass->getStage(0)->_OpColor = {1, 4, 0, 0, 1};
  pass->getStage(0)->_OpAlpha = {1, 4, 0, 0, 1};
  plain->loadToDevice(nullptr);
  for (int i = 0; i < terrain.patchCount(); ++i) terrain.patch(i)->layerGroup.material = plain;
}

// The ground of the next checks: from (48, 40, 20) at 60 degrees down
// the picture's top edge meets the ground near z = 90 and its bottom edge
// below the eye: the ground fills the picture, tile 5 (x and z 32 to 64)
// under its centre. For a terrain placed elsewhere, the camera moves with
// it.
void lookDownAtTheGround(ScreenFrameView& view, const orvix::math::Vector3f& place = {0, 0, 0}) {
  view.getMainCamera().setClearColourValue(1.0f, 0.0f, 1.0f, 1.0f);
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 500.0f);
  view.getMainCamera().setLookAt({48 + place.x, 40 + place.y, 20 + place.z},
                                 {48 + place.x, place.y, 43.09f + place.z}, {0, 1, 0});
}

orvix::utils::AutoRef<orvix::engine::Nlandscape> groundUnder(orvix::engine::Group& root) {
  orvix::utils::AutoRef<orvix::engine::Nlandscape> ground(
      dynamic_cast<orvix::engine::Nlandscape*>(q5Kernel_CreateObject("Nlandscape").get()));
  if (!ground || ground->getLoader() == nullptr) return nullptr;
  q5Kernel_SetObjectAttrib(ground.get(), "file",
                           orvix::kernel::AttribValue("/lscreen/ground.landscape"));
  root.append(orvix::utils::AutoRef<orvix::engine::Node>(ground.get()));
  return ground;
}

TEST_P(LandscapeScreenDevices, TilesOfDifferentLevelsMeetWithoutCracksAndAHiddenTileShowsThrough) {
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  if (!openScreenView(view, root.get())) ORVIX_TEST_CANNOT_RUN("no window on the display");
  lookDownAtTheGround(view);
  orvix::utils::AutoRef<orvix::engine::Nlandscape> ground = groundUnder(*root);
  ASSERT_TRUE(ground);
  // The first frame loads the terrain and makes its tiles; they then draw
  // with one plain material of a constant green.
  view.renderScene(nullptr, nullptr, true);
  orvix::engine::landscape::Terrain* terrain = ground->getLoader()->getTerrain();
  ASSERT_NE(terrain, nullptr);
  ASSERT_EQ(terrain->patchCount(), 16);
  orvix::engine::Skin2::Ref plain;
  paintGreen(*terrain, plain);
  view.renderScene(nullptr, nullptr, true);
  int lowest = 99, highest = -1;
  for (int i = 0; i < 16; ++i) {
    lowest = std::min(lowest, terrain->patch(i)->lod);
    highest = std::max(highest, terrain->patch(i)->lod);
  }
  q5Kernel_SetObjectAttrib(ground.get(), "InvisiblePatch", orvix::kernel::AttribValue("5"));
  view.renderScene(nullptr, nullptr, true);
  view.setRootNode(nullptr);
  ground = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 3u);
  EXPECT_LT(lowest, highest);
  EXPECT_EQ(magentaPixels(view.frames[1]), 0);
  EXPECT_TRUE(screenClose(screenPixel(view.frames[2], 32, 32), kMagenta));
  EXPECT_GT(magentaPixels(view.frames[2]), 0);
  if (HasFailure()) {
    const std::string device = GetParam() ? "d3d9" : "gl";
    keep(view.frames[1], "landscape_screen_ground_" + device + ".png");
    keep(view.frames[2], "landscape_screen_hidden_" + device + ".png");
  }
}

// A landscape node that places its terrain elsewhere shows the tiles in
// view as one at the origin does: seen from the same place relative to the
// terrain, the ground fills the picture with no magenta, the tiles under
// the near half of the picture included.
TEST_P(LandscapeScreenDevices, ATerrainPlacedByItsNodeShowsEveryTileInView) {
  for (const orvix::math::Vector3f& place :
       {orvix::math::Vector3f(-64, 0, -64), orvix::math::Vector3f(30, -5, 10)}) {
    const std::string name = std::to_string(static_cast<int>(place.x)) + "_" +
                             std::to_string(static_cast<int>(place.y)) + "_" +
                             std::to_string(static_cast<int>(place.z));
    SCOPED_TRACE(name);
    ScreenFrameView view;
    orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
    if (!openScreenView(view, root.get())) ORVIX_TEST_CANNOT_RUN("no window on the display");
    lookDownAtTheGround(view, place);
    orvix::utils::AutoRef<orvix::engine::Nlandscape> ground = groundUnder(*root);
    ASSERT_TRUE(ground);
    ground->setTranslation(place);
    view.renderScene(nullptr, nullptr, true);
    orvix::engine::landscape::Terrain* terrain = ground->getLoader()->getTerrain();
    ASSERT_NE(terrain, nullptr);
    orvix::engine::Skin2::Ref plain;
    paintGreen(*terrain, plain);
    view.renderScene(nullptr, nullptr, true);
    view.setRootNode(nullptr);
    ground = nullptr;
    root = nullptr;
    view.clear();

    ASSERT_EQ(view.frames.size(), 2u);
    EXPECT_EQ(magentaPixels(view.frames[1]), 0);
    if (HasFailure())
      keep(view.frames[1],
           "landscape_screen_placed_" + name + "_" + (GetParam() ? "d3d9" : "gl") + ".png");
  }
}

// Tiles collected while the view's render thread holds the device's
// context: their index lists are made where the context is, as device
// jobs, so after a few threaded frames a frame that the main thread draws
// (collected beside the render thread) shows the ground with no magenta.
TEST_P(LandscapeScreenDevices, TilesCollectedBesideTheRenderThreadShowToo) {
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  if (!openScreenView(view, root.get())) ORVIX_TEST_CANNOT_RUN("no window on the display");
  lookDownAtTheGround(view);
  // No list is left from an earlier view: every one is made here.
  orvix::engine::landscape::PatchExIndexCache::instance().forget();
  orvix::utils::AutoRef<orvix::engine::Nlandscape> ground = groundUnder(*root);
  ASSERT_TRUE(ground);
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, false);
  orvix::engine::landscape::Terrain* terrain = ground->getLoader()->getTerrain();
  ASSERT_NE(terrain, nullptr);
  orvix::engine::Skin2::Ref plain;
  paintGreen(*terrain, plain);
  for (int i = 0; i < 4; ++i) view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, true);
  view.setAsynRender(false);
  const size_t made = orvix::engine::landscape::PatchExIndexCache::instance().size();
  view.setRootNode(nullptr);
  ground = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_FALSE(view.frames.empty());
  EXPECT_GT(made, 0u);
  EXPECT_EQ(magentaPixels(view.frames.back()), 0);
  if (HasFailure())
    keep(view.frames.back(),
         std::string("landscape_screen_threaded_") + (GetParam() ? "d3d9" : "gl") + ".png");
}

// A two-layer splatting material as the game's material scripts make one:
// a vertex program places the tile and spreads the coverage map across it
// (the tile's constants "a" and "p") and the light map across the terrain
// ("l"); a pixel program blends the second layer over the first by layer
// 1's weight in the packed coverage map and multiplies by the light map.
// The map is made in format 0 with layer 1 in byte 2 of each pixel: red on
// the Direct3D 9 layer, whose format 0 is A8R8G8B8, blue on the OpenGL
// device, whose format 0 is R, G, B, A in that order; the program reads
// that channel (LAYER1 in its text).
constexpr const char* kSplatFactory = R"(
function createSkin2_TerrainD2(names, detail0, detail1, patch, light, tiled)
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nCullMode = CULLMODE_NONE
  pass._nStreamMask = 1
  pass._nStageCount = 4
  -- The two layers, the coverage map and the light map.
  for stage, name in ipairs({names:get(0), names:get(1), names:get(3), names:get(4)}) do
    pass:getTextureDef(stage - 1):addFile(name)
  end
  pass._sGPUProgram2VS = "/lscreen/splat.vs.lua"
  pass._sGPUProgram2PS = "/lscreen/splat.ps.lua"
end
)";
constexpr const char* kSplatVertex = R"(
local program = orvix_load.gpuprogram2
program._nType = 0
program._sSyntaxCode = "hlsl"
program._sProfile = "vs_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mWorldViewProj[4];
float4 aTile;
float4 pOrigin;
float4 lTerrain;

struct Output {
  float4 position : POSITION0;
  float2 cover : TEXCOORD0;
  float2 light : TEXCOORD1;
};

Output main(float3 position : POSITION0) {
  float4 p = float4(position, 1.0);
  Output vertexOut;
  vertexOut.position = float4(dot(p, mWorldViewProj[0]), dot(p, mWorldViewProj[1]),
                              dot(p, mWorldViewProj[2]), dot(p, mWorldViewProj[3]));
  vertexOut.cover = (position.xz - pOrigin.xz) * aTile.xy;
  vertexOut.light = position.xz * lTerrain.xy;
  return vertexOut;
}
]]
program:addConstant("mWorldViewProj", 22)
program:addConstant("aTile", 115)
program:addConstant("pOrigin", 115)
program:addConstant("lTerrain", 115)
)";
constexpr const char* kSplatPixel = R"(
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
sampler2D layer0 : register(s0);
sampler2D layer1 : register(s1);
sampler2D cover : register(s2);
sampler2D lightMap : register(s3);

float4 main(float2 uv : TEXCOORD0, float2 light : TEXCOORD1) : COLOR0 {
  float weight = tex2D(cover, uv).LAYER1;
  return lerp(tex2D(layer0, uv), tex2D(layer1, uv), weight) * tex2D(lightMap, light);
}
]]
)";

// The splatting's inputs: layer 0 solid red, layer 1 solid green under a
// coverage map of the left half of each tile, a white light map. The
// expected colour at a point is the layers' blend by layer 1's coverage
// there, times the light map.
struct SplatInputs {
  ScreenRgb layer0{255, 0, 0};
  ScreenRgb layer1{0, 255, 0};
  int light = 255;
  // Layer 1's coverage at column c of the 32 × 32 map.
  static uint8_t coverage(int c) { return c < 16 ? 255 : 0; }
  ScreenRgb expected(double u) const {
    const double w = coverage(static_cast<int>(u * 32)) / 255.0;
    ScreenRgb out{};
    for (int i = 0; i < 3; ++i)
      out[static_cast<size_t>(i)] = static_cast<int>(std::lround(
          ((1 - w) * layer0[static_cast<size_t>(i)] + w * layer1[static_cast<size_t>(i)]) * light /
          255.0));
    return out;
  }
};

class LandscapeSplatScreen : public LandscapeScreenDevices {
 protected:
  void SetUp() override {
    LandscapeScreenDevices::SetUp();
    orvix::engine::InstallGPUProgramScripts();
    L_ = SplattingScriptState();
    ASSERT_EQ(luaL_dostring(L_, kSplatFactory), 0);
    std::ofstream(disk_.path() / "splat.vs.lua") << kSplatVertex;
    std::string pixel = kSplatPixel;
    pixel.replace(pixel.find("LAYER1"), 6, GetParam() ? "r" : "b");
    std::ofstream(disk_.path() / "splat.ps.lua") << pixel;
    const auto solid = [](const ScreenRgb& colour) {
      Bytes rgb;
      for (int i = 0; i < 16; ++i)
        for (int channel : colour) rgb.push_back(static_cast<uint8_t>(channel));
      return WritePng(4, 4, PNG_COLOR_TYPE_RGB, 8, rgb);
    };
    write("red.png", solid(inputs_.layer0));
    write("green.png", solid(inputs_.layer1));
    Bytes cover(32 * 32);
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) cover[static_cast<size_t>(r * 32 + c)] = inputs_.coverage(c);
    write("cover.png", WritePng(32, 32, PNG_COLOR_TYPE_GRAY, 8, cover));
    write("light.png",
          WritePng(4, 4, PNG_COLOR_TYPE_GRAY, 8, Bytes(16, static_cast<uint8_t>(inputs_.light))));
    LandscapeText text;
    text.heightFile = "/lscreen/height.png";
    text.lightFile = "/lscreen/light.png";
    text.scale = "1,8,1";
    text.withTiles(
        16, {{"/lscreen/red.png", "", 1, -1}, {"/lscreen/green.png", "/lscreen/cover.png", 1, -1}});
    std::ofstream(disk_.path() / "splat.landscape") << text.text();
  }
  void TearDown() override {
    luaL_dostring(L_, "createSkin2_TerrainD2 = nil");
    LandscapeScreenDevices::TearDown();
  }

  SplatInputs inputs_;
  lua_State* L_ = nullptr;
};

// Straight above tile 5 (x and z 32 to 64), the picture's centre over its
// middle: its left half (x below 48) and its right half lie on either side
// of the centre, the side of lower x told by the camera's right axis.
TEST_P(LandscapeSplatScreen, ATilesCoveredLeftHalfShowsTheSecondLayerAndItsRightHalfTheFirst) {
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  if (!openScreenView(view, root.get())) ORVIX_TEST_CANNOT_RUN("no window on the display");
  orvix::engine::Camera& camera = view.getMainCamera();
  camera.setClearColourValue(1.0f, 0.0f, 1.0f, 1.0f);
  camera.setPerspective(1.0471976f, 1.0f, 0.5f, 500.0f);
  camera.setLookAt({48, 60, 48}, {48, 0, 48}, {0, 0, 1});
  const bool lowerXOnTheLeft = camera.getViewMatrix()[0] > 0;
  orvix::utils::AutoRef<orvix::engine::Nlandscape> ground(
      dynamic_cast<orvix::engine::Nlandscape*>(q5Kernel_CreateObject("Nlandscape").get()));
  ASSERT_TRUE(ground && ground->getLoader() != nullptr);
  q5Kernel_SetObjectAttrib(ground.get(), "file",
                           orvix::kernel::AttribValue("/lscreen/splat.landscape"));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(ground.get()));
  // The terrain, the tiles' materials and their programs come over the
  // first frames.
  for (int frame = 0; frame < 6; ++frame) view.renderScene(nullptr, nullptr, true);
  orvix::engine::landscape::Terrain* terrain = ground->getLoader()->getTerrain();
  ASSERT_NE(terrain, nullptr);
  ASSERT_EQ(terrain->patchCount(), 16);
  const bool made = terrain->patch(5)->layerGroup.material != nullptr;
  view.setRootNode(nullptr);
  ground = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_TRUE(made);
  ASSERT_EQ(view.frames.size(), 6u);
  const std::vector<uint8_t>& frame = view.frames.back();
  // A quarter of the tile (8 units, some 8 pixels) either side of the
  // centre.
  const int left = kScreenSide / 2 - 8, right = kScreenSide / 2 + 8;
  const int lowerX = lowerXOnTheLeft ? left : right, higherX = lowerXOnTheLeft ? right : left;
  for (int y : {kScreenSide / 2 - 4, kScreenSide / 2, kScreenSide / 2 + 4}) {
    SCOPED_TRACE(y);
    const ScreenRgb low = screenPixel(frame, lowerX, y), high = screenPixel(frame, higherX, y);
    EXPECT_TRUE(screenClose(low, inputs_.expected(0.25))) << ::testing::PrintToString(low);
    EXPECT_TRUE(screenClose(high, inputs_.expected(0.75))) << ::testing::PrintToString(high);
  }
  if (HasFailure())
    keep(frame, std::string("landscape_screen_splat_") + (GetParam() ? "d3d9" : "gl") + ".png");
}

INSTANTIATE_TEST_SUITE_P(Devices, LandscapeSplatScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

// The OpenGL device, and the Direct3D 9 layer over OpenGL that the client
// opens.
INSTANTIATE_TEST_SUITE_P(Devices, LandscapeScreenDevices, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

}  // namespace
}  // namespace orvix::test
