// The splatting material: by layer count the factory called with its names
// ("dummy" entries included), detail matrices S·P or S·M, the light map and
// the flag; the alpha texture's bytes (layer 1 red, 2 green, 3 blue) and
// its name; five layers refused; a missing factory releasing the material
// and a raising one logged under "SplattingLg::GetSkin"; "orvix_load".
// "skin2" nil and the stack as before afterwards; the alpha images let go;
// and the frame's upload budget putting the material off.
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include "orvix/engine/landscape/splatting.h"
#include "orvix/engine/landscape/terrain_layer_group.h"
#include "support/splatting_scripts.h"
#include "terrain_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::SplatLayer;
using orvix::engine::landscape::SplattingLg;
using orvix::math::Matrix44f;

// Stub factories: each call appends {name, names, matrices (16 numbers
// each, row by row), flag, material bound} to "calls".
constexpr const char* kStubFactories = R"(
calls = {}
local function record(name, names, ...)
  local entry = {name = name, names = {}, matrices = {}, bound = orvix_load.skin2 ~= nil}
  for i = 0, names:size() - 1 do entry.names[#entry.names + 1] = names:get(i) end
  local args = {...}
  for i = 1, #args - 1 do
    local m = {}
    for r = 0, 3 do for c = 0, 3 do m[#m + 1] = args[i]:get(r, c) end end
    entry.matrices[#entry.matrices + 1] = m
  end
  entry.flag = args[#args]
  calls[#calls + 1] = entry
end
function createSkin2_TerrainD1(...) record("D1", ...) end
function createSkin2_TerrainD2(...) record("D2", ...) end
function createSkin2_TerrainD3(...) record("D3", ...) end
function createSkin2_TerrainD4(...) record("D4", ...) end
)";

// The script state is the process's own: a later test's patches meet no
// stub factory.
constexpr const char* kForgetStubFactories = R"(
calls = nil
createSkin2_TerrainD1, createSkin2_TerrainD2 = nil, nil
createSkin2_TerrainD3, createSkin2_TerrainD4 = nil, nil
)";

// Adds to the terrain world a script state whose factories only record their arguments, and three
// coverage images on the mounted disk. A test lets the landscape code call a factory, then reads
// the Lua table "calls" back through calls(), names() and matrix(). Calls and matrices count from
// 1 there, as Lua arrays do.
class SplattingTest : public TerrainTest {
 protected:
  void SetUp() override {
    // The base goes first: it mounts "/tr" and creates the "terrain" folder that putHeights writes
    // into below.
    TerrainTest::SetUp();
    orvix::engine::Skin2::registerClass();
    L_ = SplattingScriptState();
    ASSERT_EQ(luaL_dostring(L_, kStubFactories), 0);
    // Image i holds i * 10 plus a wave of 0 to 6, so the three ranges (10 to 16, 20 to 26, 30 to
    // 36) never overlap and a byte read later tells which layer it came from.
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "terrain/alpha" + std::to_string(i) + ".png";
      putHeights(name, 32,
                 [i](uint32_t c, uint32_t r) { return uint8_t(i * 10 + (r * 32 + c) % 7); });
    }
  }
  void TearDown() override {
    // An EXPECT, not an ASSERT: a failure here must not return before the base teardown has run.
    EXPECT_EQ(luaL_dostring(L_, kForgetStubFactories), 0);
    TerrainTest::TearDown();
  }
  // n layers with tiles 2, 3, 4, ...; layers 1.. have alpha maps.
  static std::vector<SplatLayer> layersOf(int n) {
    // Layer 0 is the ground the others blend over and gets no alpha file. layersOf(3) gives t0.dds
    // with tile 2, t1.dds with tile 3 and alpha1.png, t2.dds with tile 4 and alpha2.png. SetUp
    // writes images for up to four layers only.
    std::vector<SplatLayer> layers(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      layers[static_cast<size_t>(i)].texture = "t" + std::to_string(i) + ".dds";
      layers[static_cast<size_t>(i)].tile = i + 2;
      if (i > 0)
        layers[static_cast<size_t>(i)].alphaFile = "/tr/terrain/alpha" + std::to_string(i) + ".png";
    }
    return layers;
  }
  // Looks the global up anew each time, because tests replace the table with "calls = {}" and a
  // kept object would still refer to the old one.
  luabind::object calls() { return luabind::globals(L_)["calls"]; }
  int callCount() {
    int n = 0;
    for (luabind::iterator i(calls()), end; i != end; ++i) ++n;
    return n;
  }
  std::vector<std::string> names(int call) {
    std::vector<std::string> out;
    luabind::object list = calls()[call]["names"];
    for (luabind::iterator i(list), end; i != end; ++i)
      out.push_back(luabind::object_cast<std::string>(*i));
    return out;
  }
  // Element k is row (k - 1) / 4, column (k - 1) % 4, the order in which the stub stored it: m[7]
  // is get(1, 2), which the tests compare with data()[6].
  std::vector<float> matrix(int call, int index) {
    std::vector<float> out;
    luabind::object m = calls()[call]["matrices"][index];
    for (int k = 1; k <= 16; ++k) out.push_back(luabind::object_cast<float>(m[k]));
    return out;
  }
  static std::vector<float> elements(const Matrix44f& m) {
    return std::vector<float>(m.data(), m.data() + 16);
  }
  // Multiplies the first two rows by the tile count and leaves the other two alone. With tile 2
  // the patch matrix below has element 0 go from 0.5 to 1, element 3 from -2 to -4 and element 6
  // from 0.25 to 0.5.
  static Matrix44f scaled(int tile, const Matrix44f& m) {
    Matrix44f out = m;
    for (int c = 0; c < 4; ++c) out.data()[c] *= float(tile), out.data()[4 + c] *= float(tile);
    return out;
  }
  bool skin2Nil() {
    luabind::object load = luabind::globals(L_)["orvix_load"];
    // The table check has to come first, since "skin2" can only be looked up in a table.
    return luabind::type(load) == LUA_TTABLE && luabind::type(load["skin2"]) == LUA_TNIL;
  }

  lua_State* L_ = nullptr;
};

TEST_F(SplattingTest, TheFactoryOfTheLayerCountGetsItsNamesMatricesAndFlag) {
  // The two matrices differ, so one passed in place of the other shows, and element 6 has no equal
  // at its mirrored place, so a transposed one shows too. All values are powers of two: scaled by
  // 2 to 5 they stay exact and can be compared with ==.
  Matrix44f patch, lightMap;
  patch.data()[0] = 0.5f, patch.data()[3] = -2.0f, patch.data()[6] = 0.25f;
  lightMap.data()[0] = 0.125f, lightMap.data()[6] = 0.0625f;
  auto lightTexture = orvix::utils::AutoRef<TerrainTestTexture>(
      dynamic_cast<TerrainTestTexture*>(q5Kernel_CreateObject("TerrainTestTexture").get()));
  lightTexture->SetName("light.dds");
  struct Case {
    int layers;
    const char* factory;
    std::vector<std::string> names;
  };
  // From two layers on, the list is n detail textures, n - 1 dummies, the alpha texture and the
  // light map, 2n + 1 names: 5, 7 and 9. A single layer needs no alpha and lists just its texture
  // and the light map.
  const Case cases[] = {
      {1, "D1", {"t0.dds", "light.dds"}},
      {2, "D2", {"t0.dds", "t1.dds", "dummy", "alphaname", "light.dds"}},
      {3, "D3", {"t0.dds", "t1.dds", "t2.dds", "dummy", "dummy", "alphaname", "light.dds"}},
      {4,
       "D4",
       {"t0.dds", "t1.dds", "t2.dds", "t3.dds", "dummy", "dummy", "dummy", "alphaname",
        "light.dds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factory);
    ASSERT_EQ(luaL_dostring(L_, "calls = {}"), 0);
    std::vector<SplatLayer> layers = layersOf(c.layers);
    auto alphaTexture = orvix::utils::AutoRef<orvix::glrender::ITexture>();
    auto made = orvix::utils::AutoRef<TerrainTestTexture>(
        dynamic_cast<TerrainTestTexture*>(q5Kernel_CreateObject("TerrainTestTexture").get()));
    // This name is expected back in the list just before "light.dds", which shows that the texture
    // the device created is the one handed to the factory.
    made->SetName("alphaname");
    device_->createdTexture = orvix::utils::AutoRef<orvix::glrender::ITexture>(made.get());
    device_->calls.clear();
    const int top = lua_gettop(L_);
    orvix::engine::Skin2::Ref material =
        SplattingLg::GetSkin(device_.get(), layers, patch, lightMap, alphaTexture,
                             lightTexture.get(), true, nullptr, 100);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->_nType, 4u);
    // The priority passed in is lowered by 16384, here from 100 to -16284.
    EXPECT_EQ(material->_texturePriority, 100 - 16384);
    EXPECT_EQ(lua_gettop(L_), top);
    EXPECT_TRUE(skin2Nil());
    ASSERT_EQ(callCount(), 1);
    EXPECT_EQ(luabind::object_cast<std::string>(calls()[1]["name"]), c.factory);
    EXPECT_TRUE(luabind::object_cast<bool>(calls()[1]["bound"]));
    EXPECT_TRUE(luabind::object_cast<bool>(calls()[1]["flag"]));
    EXPECT_EQ(names(1), c.names);
    // One alpha texture from two layers on, none asked for one layer. The
    // tiled terrain's comes without a name: the device names each its own.
    EXPECT_EQ(device_->callsStartingWith("CreateTexture").size(), c.layers >= 2 ? 1u : 0u);
    if (c.layers >= 2) EXPECT_TRUE(device_->called("CreateTexture (null) 32x32 1 0 130"));
    // A single layer tiles the patch matrix, while several layers tile the light map matrix and
    // get the plain patch matrix after the details. For three layers, matrices 1 to 3 are the
    // light map's scaled by 2, 3 and 4, the fourth is the patch's and the fifth the light map's.
    if (c.layers == 1) {
      EXPECT_EQ(matrix(1, 1), elements(scaled(2, patch)));
      EXPECT_EQ(matrix(1, 2), elements(lightMap));
    } else {
      for (int i = 0; i < c.layers; ++i)
        EXPECT_EQ(matrix(1, i + 1), elements(scaled(i + 2, lightMap))) << i;
      EXPECT_EQ(matrix(1, c.layers + 1), elements(patch));
      EXPECT_EQ(matrix(1, c.layers + 2), elements(lightMap));
    }
    // GetSkin changes the caller's own layers: whoever still needs the coverage images must pass a
    // copy.
    for (const SplatLayer& layer : layers) EXPECT_FALSE(layer.alphaImage);
  }
  // Five layers: none, and no script runs.
  ASSERT_EQ(luaL_dostring(L_, "calls = {}"), 0);
  std::vector<SplatLayer> five = layersOf(5);
  auto alphaTexture = orvix::utils::AutoRef<orvix::glrender::ITexture>();
  EXPECT_FALSE(SplattingLg::GetSkin(device_.get(), five, patch, lightMap, alphaTexture, nullptr,
                                    true, nullptr, 0));
  EXPECT_EQ(callCount(), 0);
  // No layer: a material without a script run.
  std::vector<SplatLayer> none;
  EXPECT_TRUE(SplattingLg::GetSkin(device_.get(), none, patch, lightMap, alphaTexture, nullptr,
                                   true, nullptr, 0));
  EXPECT_EQ(callCount(), 0);
}

TEST_F(SplattingTest, TheAlphaTextureTakesLayerOneRedTwoGreenThreeBlue) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    std::vector<SplatLayer> layers = layersOf(n);
    std::vector<uint8_t> pixels;
    // Not asked for yet: not ready.
    EXPECT_EQ(SplattingLg::packAlpha(layers, pixels), n == 1);
    for (size_t i = 1; i < layers.size(); ++i) {
      auto resource = orvix::kernel::ResLoader::instance().Load(
          "q5Image", "", layers[i].alphaFile.c_str(), true, 0, true);
      layers[i].alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
          dynamic_cast<orvix::basic::q5Image*>(resource.get()));
    }
    ASSERT_TRUE(SplattingLg::packAlpha(layers, pixels));
    // One layer has no image to take a size from and still yields 32 x 32 pixels of four bytes.
    ASSERT_EQ(pixels.size(), 32u * 32 * 4);
    // The first pixel, one in the second row and the last, with waves 0, 5 and 1. With four
    // layers, pixel 33 holds 35, 25, 15, 0: blue is stored first, then green, red and a fourth
    // byte that stays 0.
    for (size_t k : {size_t(0), size_t(33), size_t(1023)}) {
      const uint8_t wave = uint8_t(k % 7);
      EXPECT_EQ(pixels[k * 4 + 2], n >= 2 ? 10 + wave : 0) << k;
      EXPECT_EQ(pixels[k * 4 + 1], n >= 3 ? 20 + wave : 0) << k;
      EXPECT_EQ(pixels[k * 4 + 0], n >= 4 ? 30 + wave : 0) << k;
      EXPECT_EQ(pixels[k * 4 + 3], 0) << k;
    }
  }
}

TEST_F(SplattingTest, MissingAndRaisingFactoriesLeaveTheStateAsItWas) {
  struct Case {
    const char* script;
    bool material;
    bool line;
  };
  // A factory that is nil or not a function gives no material and no log line. One that raises
  // still gives the material, and the error is logged.
  const Case cases[] = {
      {"createSkin2_TerrainD2 = nil", false, false},
      {"createSkin2_TerrainD2 = 7", false, false},
      {"function createSkin2_TerrainD2() error('broken factory') end", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Brings back all the stubs first, because the case before has overwritten the two-layer
    // factory.
    ASSERT_EQ(luaL_dostring(L_, kStubFactories), 0);
    ASSERT_EQ(luaL_dostring(L_, c.script), 0);
    std::vector<SplatLayer> layers = layersOf(2);
    auto alphaTexture = orvix::utils::AutoRef<orvix::glrender::ITexture>();
    log_.clear();
    const int top = lua_gettop(L_);
    orvix::engine::Skin2::Ref material = SplattingLg::GetSkin(
        device_.get(), layers, Matrix44f(), Matrix44f(), alphaTexture, nullptr, true, nullptr, 0);
    EXPECT_EQ(static_cast<bool>(material), c.material);
    // An error message or a half-finished call left on the stack would show here.
    EXPECT_EQ(lua_gettop(L_), top);
    EXPECT_TRUE(skin2Nil());
    bool line = false;
    for (const std::string& l : log_.lines())
      line |= l.find("[LUA]error occurred when call SplattingLg::GetSkin. bug: ") !=
                  std::string::npos &&
              l.find("broken factory") != std::string::npos;
    EXPECT_EQ(line, c.line);
  }
}

TEST_F(SplattingTest, APatchMaterialIsMadeOnceAndPutOffWhileTheUploadBudgetIsSpent) {
  SplattingLg splatting;
  splatting.directory = "/t/";
  splatting.column = 3;
  splatting.row = 7;
  splatting.layers = layersOf(2);
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  // Marks the whole upload time of the frame as used, so the first request must come back empty
  // without creating a texture.
  orvix::kernel::loadToDeviceTicks = orvix::kernel::kUploadBudgetMs;
  EXPECT_FALSE(splatting.getSkin(device_.get()));
  EXPECT_TRUE(device_->callsStartingWith("CreateTexture").empty());
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::kernel::loadToDeviceTicks = 0;
  // The same object is asked again: being put off is not remembered as a failure, and the next
  // call with budget left makes the material.
  orvix::engine::Skin2::Ref material = splatting.getSkin(device_.get());
  ASSERT_TRUE(material);
  // The name is built from directory, column and row, "/t/", 3 and 7, so each patch has its own
  // alpha texture.
  EXPECT_TRUE(device_->called("CreateTexture $detailalpha_/t/_3_7 32x32 1 0 130"));
  EXPECT_EQ(splatting.getSkin(device_.get()), material);
  EXPECT_EQ(device_->callsStartingWith("CreateTexture").size(), 1u);
}

TEST_F(SplattingTest, TileGroupsOfATerrainWithoutLightMapListTheSharedWhiteOne) {
  orvix::engine::landscape::Terrain terrain;
  terrain.SetObjectName("/tr/dark.landscape");
  // Declared after the terrain they point to, so they are destroyed before it.
  std::vector<orvix::engine::landscape::TerrainLayerGroup> groups(3);
  for (auto& group : groups) group.init(layersOf(1), &terrain, Matrix44f(), Matrix44f());
  log_.clear();
  for (auto& group : groups) {
    ASSERT_EQ(luaL_dostring(L_, "calls = {}"), 0);
    ASSERT_TRUE(group.getSkin(device_.get()));
    EXPECT_EQ(names(1), (std::vector<std::string>{"t0.dds", "$terrain_nolightmap"}));
    // Made once: later calls answer the same material.
    EXPECT_EQ(group.getSkin(device_.get()), group.material);
  }
  EXPECT_TRUE(device_->called("CreateTexture $terrain_nolightmap 1x1 1 0 130"));
  int lines = 0;
  for (const std::string& l : log_.lines())
    lines += l.find("terrain /tr/dark.landscape has no light map") != std::string::npos;
  // Three groups share one terrain, yet the missing light map is reported once, not once per
  // group.
  EXPECT_EQ(lines, 1);
  terrain.SetObjectName(nullptr);
}

TEST_F(SplattingTest, TheMaterialBuilderLeavesTheGroupsCoverageImagesToTheBlendFactors) {
  std::vector<SplatLayer> layers = layersOf(2);
  auto resource = orvix::kernel::ResLoader::instance().Load(
      "q5Image", "", layers[1].alphaFile.c_str(), true, 0, true);
  layers[1].alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
      dynamic_cast<orvix::basic::q5Image*>(resource.get()));
  orvix::engine::landscape::TerrainLayerGroup group;
  // The group is given no terrain here and must still make its material.
  group.init(layers, nullptr, Matrix44f(), Matrix44f());
  ASSERT_TRUE(group.getSkin(device_.get()));
  EXPECT_EQ(callCount(), 1);
  // The group keeps two lists of layers. The builder empties the images of materialLayers, and
  // those in layers must survive it.
  EXPECT_FALSE(group.materialLayers[1].alphaImage);
  EXPECT_TRUE(group.layers[1].alphaImage);
}

TEST(TerrainBlendFactors, WeightsBecomeSuccessiveFactorBytes) {
  struct Case {
    std::vector<uint8_t> weights;  // one pixel, layer by layer
    std::vector<uint8_t> factors;
  };
  // Factor j is 1 - w / rest, where w is the weight of layer j + 1 and rest is what the layers
  // after it leave of 255. For 26, 76, 153 the last factor is 1 - 153/255 = 0.4, byte 102. That
  // leaves 102 for the first, 1 - 76/102 = 0.255, byte 65. In the last case 200 exceeds the 55
  // left, and 0.002 rounds to byte 1.
  const Case cases[] = {
      {{26, 76, 153}, {65, 102}},
      {{0, 255, 0}, {0, 255}},
      {{255, 0, 0}, {255, 255}},
      {{0, 0, 255}, {0, 0}},
      {{128, 128}, {127}},
      {{0, 0}, {255}},
      // A later layer covering more than the rest leaves: 0.002, not below.
      {{0, 200, 200}, {1, 55}},
  };
  for (const Case& c : cases) {
    std::vector<const uint8_t*> coverage;
    // Each weight serves as a one-pixel image. The loop variable must be a reference: the stored
    // pointers have to point into c.weights, not at a copy that ends with the iteration.
    for (const uint8_t& w : c.weights) coverage.push_back(&w);
    const auto images = orvix::engine::landscape::makeBlendFactorImages(coverage, 1);
    ASSERT_EQ(images.size(), c.factors.size());
    for (size_t j = 0; j < images.size(); ++j)
      EXPECT_EQ(images[j][0], c.factors[j]) << "weights " << int(c.weights[0]) << " factor " << j;
  }
  // There is one image fewer than layers, and no layers must give an empty list rather than a
  // count below zero.
  EXPECT_TRUE(orvix::engine::landscape::makeBlendFactorImages({}, 1).empty());
}

}  // namespace
}  // namespace orvix::test
