// The tile layer group's fixed-function shaders: (layers, texture units,
// Direct3D 9 flag) choosing the one-pass form (only when 2n + 1 <= 8) or
// the blended passes, with their groups; the stage, blend and fog values
// of both columns pass by pass; shaders shared by name and bound again
// before every draw; the base-map shader for far tiles; nothing built with
// one unit or while a coverage image is missing, and the coverage images
// left to the material builder.
#include <memory>

#include "orvix/engine/landscape/splatting.h"
#include "orvix/engine/landscape/terrain_layer_group.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/tex_map_group.h"
#include "terrain_fixture.h"

namespace orvix::test {
namespace {

using namespace orvix::glrender;
using orvix::engine::landscape::SplatLayer;
using orvix::engine::landscape::TerrainLayerGroup;
using orvix::math::Matrix44f;

// Real shaders, passes and texture maps; every made texture a new one
// named "tex<serial>".
class ShaderTestDevice : public TerrainTestDevice {
 public:
  // The maps hold the device: the manager goes first (forget()).
  std::unique_ptr<ITexMapManager> maps = std::make_unique<ITexMapManager>(this);
  // The shader names live with the device, so a fresh device has none and a second getShader() on
  // the same device finds the shader made before. The tests that count or compare shaders depend
  // on this.
  IShaderManager shaders{this};
  // Counts only textures made without a name. The blend-factor textures therefore come out as
  // "tex1", "tex2" in the order they are made, and a new device starts from 1 again.
  int serial = 0;
  AutoRef<ITexMap> AllocTexMap(TexMapType type, const char* name) override {
    return maps->AllocTexMap(type, name);
  }
  AutoRef<ITexMap> LookupTexMap(const char* name) override {
    return AutoRef<ITexMap>(maps->LookupTexMap(name));
  }
  IShader* AllocShader(const char* name) override {
    // Recorded before the manager is asked, so a test can count how often a name was really
    // allocated and not just looked up.
    record(std::string("AllocShader ") + name);
    return shaders.AllocShader(name);
  }
  IShader* LookupShader(const char* name) override { return shaders.LookupShader(name); }
  IShaderPass* AllocShaderPass() override { return new ID3D9ShaderPass(this); }
  void FreeShaderPass(IShaderPass* pass) override { delete pass; }
  // Stands in for texture creation: the pixel data and the unnamed depth argument are ignored, and
  // what remains is a named object plus a line in the call record. Null and "" both count as no
  // name.
  AutoRef<ITexture> CreateTexture(const char* name, const void*, uint32_t width, uint32_t height,
                                  uint32_t, int format, uint32_t flags) override {
    auto texture = orvix::utils::AutoRef<TerrainTestTexture>(
        dynamic_cast<TerrainTestTexture*>(q5Kernel_CreateObject("TerrainTestTexture").get()));
    const std::string given =
        name != nullptr && name[0] != '\0' ? name : "tex" + std::to_string(++serial);
    texture->SetName(given.c_str());
    // The order name, size, format, flags is matched as a text prefix by the stage test, with the
    // numbers in decimal: flags 0x82 appear as 130.
    record("CreateTexture " + given + " " + std::to_string(width) + "x" + std::to_string(height) +
           " " + std::to_string(format) + " " + std::to_string(flags));
    // The extra reference lets a test change the state of a texture after the group has made it.
    // dropDevice() has to clear the list again.
    made.push_back(texture);
    return AutoRef<ITexture>(texture.get());
  }
  std::vector<orvix::utils::AutoRef<TerrainTestTexture>> made;
};

// The expected operation and arguments of one stage. A row of three values such as {R, T, N}
// leaves alphaOp at -1, and expectPass() then skips the alpha half of that stage.
struct Stage {
  int colorOp, color1, color2;
  int alphaOp = -1, alpha1 = 0, alpha2 = 0;  // -1: as a new stage has it
};
// The expected state of one pass. The source and destination factors are compared only when blend
// is true, so the 0, 0 in unblended rows carries no meaning.
struct PassValues {
  uint32_t mask;
  bool blend;
  int source, destination;
  bool lighting, fog;
  std::vector<Stage> stages;  // empty: not checked
};

// Added to an argument to form the single number GetColorOp() and GetAlphaOp() hand back, as in T
// + kInvert for one minus the texture's value.
constexpr int kInvert = TEXTUREARGMOD_INVERT;

// Replaces the base fixture's device with one that builds real shaders, and guards the two global
// settings the tests change: the number of texture units and the Direct3D 9 flag.
class LayerGroupShaderTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    // SetUp() runs for each test, but a static local is initialised once per process, so the type
    // is registered a single time.
    static bool registered = [] {
      auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
      q5Kernel_RegisterObjectType(
          "ShaderTestDevice",
          [] { return static_cast<orvix::kernel::q5Object*>(new ShaderTestDevice()); },
          [](orvix::kernel::q5Object* object) { delete dynamic_cast<ShaderTestDevice*>(object); },
          typeId);
      return true;
    }();
    (void)registered;
    orvix::glrender::RegisterRenderClasses();
    // The base fixture's device stays alive but gives up its name, because the next object is
    // created as "$RenderDevice".
    device_->SetObjectName(nullptr);
    shaderDevice_ = orvix::utils::AutoRef<ShaderTestDevice>(dynamic_cast<ShaderTestDevice*>(
        q5Kernel_CreateObject("ShaderTestDevice", "$RenderDevice").get()));
    ASSERT_TRUE(shaderDevice_);
    // Both settings outlive a test, so the values found here are put back in TearDown().
    units_ = GetRenderConfig()->textureUnits;
    direct3D9_ = useDirect3D9;
    // Four 32 x 32 coverage images, c0 to c3, each a ramp over the columns. The largest value is
    // 31 * 8 + 3 = 251, so nothing wraps in the 8 bits. The image size is also the size expected
    // of the blend-factor textures.
    for (int i = 0; i < 4; ++i)
      putHeights("terrain/c" + std::to_string(i) + ".png", 32,
                 [i](uint32_t c, uint32_t) { return uint8_t(c * 8 + i); });
  }
  void TearDown() override {
    GetRenderConfig()->textureUnits = units_;
    useDirect3D9 = direct3D9_;
    dropDevice();
    TerrainTest::TearDown();
  }
  // Unnames the device and lets it go, its maps first (they hold it).
  void dropDevice() {
    // The name is cleared first so that freshDevice() can create the next device under the same
    // one.
    shaderDevice_->SetObjectName(nullptr);
    shaderDevice_->maps.reset();
    shaderDevice_->made.clear();
    shaderDevice_->loaded.clear();
    shaderDevice_ = nullptr;
  }
  // A new device as "$RenderDevice": no shaders, maps or textures yet.
  void freshDevice() {
    dropDevice();
    shaderDevice_ = orvix::utils::AutoRef<ShaderTestDevice>(dynamic_cast<ShaderTestDevice*>(
        q5Kernel_CreateObject("ShaderTestDevice", "$RenderDevice").get()));
    ASSERT_TRUE(shaderDevice_);
  }
  // n layers with ready coverage images.
  static std::vector<SplatLayer> layersOf(int n) {
    // n may be at most 4, since SetUp() writes only the images c0 to c3.
    std::vector<SplatLayer> layers(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      SplatLayer& layer = layers[static_cast<size_t>(i)];
      // The capitals matter: a later check expects "detail0.dds", which proves the lower-casing
      // only if the name starts out different.
      layer.texture = "Detail" + std::to_string(i) + ".DDS";
      layer.tile = 4;
      auto resource = orvix::kernel::ResLoader::instance().Load(
          "q5Image", "", ("/tr/terrain/c" + std::to_string(i) + ".png").c_str(), true, 0, true);
      // The cast gives null for a resource of another type, and a layer without its image would
      // keep the group from building a shader.
      layer.alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
          dynamic_cast<orvix::basic::q5Image*>(resource.get()));
    }
    return layers;
  }
  // Compares one pass with its row. The ASSERT lines leave only this function, so a caller's loop
  // still goes on to the remaining passes.
  static void expectPass(IShaderPass* pass, const PassValues& v, const std::string& where) {
    ASSERT_NE(pass, nullptr) << where;
    const ShaderPassDesc& d = pass->Desc();
    EXPECT_EQ(d.GetStreamMask(), v.mask) << where;
    EXPECT_EQ(d.GetAlphaEnable(), v.blend) << where;
    // A blended pass draws the same triangles again at the same depth. LESSEQUAL lets them through
    // where a strict LESS would reject them, and the depth is already in place, so it is not
    // written again.
    if (v.blend) {
      EXPECT_EQ(d.GetAlphaSrcBlend(), v.source) << where;
      EXPECT_EQ(d.GetAlphaDestBlend(), v.destination) << where;
      EXPECT_FALSE(d.GetZWriteEnable()) << where;
      EXPECT_EQ(d.GetZFunc(), COMPAREFUNC_LESSEQUAL) << where;
    }
    EXPECT_EQ(d.GetLightEnable(), v.lighting) << where;
    // The descriptor stores the opposite sense, hence the negation: fog = true in a row means the
    // pass is fogged.
    EXPECT_EQ(!d.GetNoFog(), v.fog) << where;
    if (v.stages.empty()) return;
    // Must stop here on a mismatch, because the loop below asks the descriptor for as many stages
    // as the row has.
    ASSERT_EQ(d.GetNumberStages(), static_cast<int>(v.stages.size())) << where;
    for (size_t s = 0; s < v.stages.size(); ++s) {
      // The third argument and the scale are fetched because the getters demand them; they are not
      // compared.
      int op, a1, a2, a3, scale;
      d.GetColorOp(static_cast<int>(s), &op, &a1, &a2, &a3, &scale);
      EXPECT_EQ(op, v.stages[s].colorOp) << where << " stage " << s;
      EXPECT_EQ(a1, v.stages[s].color1) << where << " stage " << s;
      EXPECT_EQ(a2, v.stages[s].color2) << where << " stage " << s;
      if (v.stages[s].alphaOp < 0) continue;
      d.GetAlphaOp(static_cast<int>(s), &op, &a1, &a2, &a3, &scale);
      EXPECT_EQ(op, v.stages[s].alphaOp) << where << " alpha stage " << s;
      EXPECT_EQ(a1, v.stages[s].alpha1) << where << " alpha stage " << s;
      EXPECT_EQ(a2, v.stages[s].alpha2) << where << " alpha stage " << s;
    }
  }

  orvix::utils::AutoRef<ShaderTestDevice> shaderDevice_;
  uint32_t units_ = 1;
  uint8_t direct3D9_ = 0;
};

// Walks a table of settings on one device and checks the chosen shader, its pass count and the
// texture groups bound to its passes, then the layer order of the one-pass group.
TEST_F(LayerGroupShaderTest, LayersUnitsAndTheFlagChooseTheFormPassesAndGroups) {
  struct Case {
    int layers;
    uint32_t units;
    bool direct3D9;
    const char* shader;  // null: none
    int passes;
    // Texture layers in each pass's group. The one-pass group has 2n: n details, n - 1 blend
    // factors and the light map, so 6 for three layers. Blended passes pair a detail with its
    // factor, which gives the 2s between the single ones.
    std::vector<uint32_t> groupLayers;
    const char* line;
  };
  // One pass takes 2n + 1 units. Three layers need 7, so 8 and 7 units allow it and 6 do not. Four
  // layers need 9, which fails even with 9 units because of the limit of 8. Without the flag the
  // blended passes are used whatever the units. From two layers on they number n + 2, while a
  // single layer needs just one.
  const Case cases[] = {
      {3, 8, true, "MT$3$Trn", 1, {6}, "using multi tex\n"},
      {3, 7, true, "MT$3$Trn", 1, {6}, "using multi tex\n"},
      {3, 6, true, "MP$3$Trn", 5, {1, 2, 2, 1, 1}, "using multi pass\n"},
      {3, 8, false, "MP$3$Trn", 5, {1, 2, 2, 1, 1}, "using multi pass\n"},
      {4, 9, true, "MP$4$Trn", 6, {1, 2, 2, 2, 1, 1}, "using multi pass\n"},
      {1, 4, true, "MT$1$Trn", 1, {2}, "using multi tex\n"},
      {1, 4, false, "MP$1$Trn", 1, {2}, "using multi pass\n"},
      {2, 1, true, nullptr, 0, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layers) + " layers, " + std::to_string(c.units) + " units" +
                 (c.direct3D9 ? ", Direct3D 9" : ""));
    GetRenderConfig()->textureUnits = c.units;
    useDirect3D9 = c.direct3D9 ? 1 : 0;
    TerrainLayerGroup group;
    group.init(layersOf(c.layers), nullptr, Matrix44f(), Matrix44f());
    // The line must come from this case: earlier cases log the same text.
    log_.clear();
    IShader* shader = group.getShader(shaderDevice_.get(), false);
    if (c.shader == nullptr) {
      EXPECT_EQ(shader, nullptr);
      EXPECT_TRUE(group.passGroups.empty());
      continue;
    }
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->GetName(), c.shader);
    EXPECT_EQ(shader->GetNumPasses(), c.passes);
    ASSERT_EQ(group.passGroups.size(), c.groupLayers.size());
    for (size_t i = 0; i < c.groupLayers.size(); ++i) {
      EXPECT_EQ(group.passGroups[i]->GetlayerCount(), c.groupLayers[i]) << i;
      // Rows that repeat a name get the shader an earlier row made, so this also shows that its
      // passes were switched to the new group.
      EXPECT_EQ(shader->GetPass(static_cast<int>(i))->GetTexMapGroup(), group.passGroups[i].get());
    }
    EXPECT_TRUE(logged(c.line));
    // Detail names are lower-cased; the coverage stays with the layers.
    EXPECT_EQ(group.layers[0].texture, "detail0.dds");
    for (const SplatLayer& layer : group.layers) EXPECT_TRUE(layer.alphaImage);
    // One fewer than the layers, as the first layer lies at the bottom and is not blended over
    // anything; a single layer has none.
    EXPECT_EQ(group.factorImages.size(), static_cast<size_t>(c.layers - 1));
  }
  // The one-pass group of three layers in order.
  freshDevice();
  // The fresh device restarts the texture serial, so the names below can be fixed as tex1 and
  // tex2.
  GetRenderConfig()->textureUnits = 8;
  useDirect3D9 = 1;
  TerrainLayerGroup group;
  group.init(layersOf(3), nullptr, Matrix44f(), Matrix44f());
  ASSERT_NE(group.getShader(shaderDevice_.get(), false), nullptr);
  // The bottom detail comes first, then a factor and its detail for each further layer, and the
  // light map last: 1 + 2 * 2 + 1 = 6. The group was given no terrain, and the light map's place
  // is taken by "$terrain_nolightmap".
  TexMapGroup& layers = *group.passGroups[0];
  EXPECT_STREQ(layers.GetlayerName(0), "detail0.dds&Trn");
  EXPECT_STREQ(layers.GetlayerName(1), "tex1&Trn");
  EXPECT_STREQ(layers.GetlayerName(2), "detail1.dds&Trn");
  EXPECT_STREQ(layers.GetlayerName(3), "tex2&Trn");
  EXPECT_STREQ(layers.GetlayerName(4), "detail2.dds&Trn");
  EXPECT_STREQ(layers.GetlayerName(5), "$terrain_nolightmap&Trn");
}

TEST_F(LayerGroupShaderTest, TheStagesOfBothColumnsPassByPass) {
  const int R = TEXTUREOP_REPLACE, M = TEXTUREOP_MODULATE, B = TEXTUREOP_BLENDCURRENTALPHA;
  const int P = TEXTUREARG_PREVIOUS, D = TEXTUREARG_DIFFUSE, T = TEXTUREARG_TEXTURE,
            C = TEXTUREARG_CONSTANT, N = TEXTUREARG_NONE;
  struct Column {
    bool direct3D9;
    std::vector<PassValues> passes;
  };
  // Both columns blend a detail with the same weights by different means. OpenGL inverts the
  // factor a in the stage and uses SRCALPHA, INV_SRCALPHA; Direct3D 9 passes a on unchanged and
  // swaps the two blend functions. Either way the new layer counts 1 - a and the ground below a:
  // with a = 0.25 that is 0.75 and 0.25. The fourth pass multiplies the ground by its light, and
  // the fifth is added on top.
  const Column columns[] = {
      {false,
       {{1, false, 0, 0, false, false, {{R, T, N}}},
        {1,
         true,
         BLENDFUNC_SRCALPHA,
         BLENDFUNC_INV_SRCALPHA,
         false,
         false,
         {{R, D, D, R, T + kInvert, P}, {M, T, P, R, P, T}}},
        {1,
         true,
         BLENDFUNC_SRCALPHA,
         BLENDFUNC_INV_SRCALPHA,
         false,
         false,
         {{R, D, D, R, T + kInvert, P}, {M, T, P, R, P, T}}},
        {3, true, BLENDFUNC_ZERO, BLENDFUNC_SRCCOLOR, true, true, {{M, T, D}, {M, D, P}}},
        {1, true, BLENDFUNC_ONE, BLENDFUNC_ONE, false, true, {{R, C, N}}}}},
      {true,
       {{3, false, 0, 0, false, false, {{R, T, N}}},
        {3,
         true,
         BLENDFUNC_INV_SRCALPHA,
         BLENDFUNC_SRCALPHA,
         false,
         false,
         {{R, P, N, R, T, N}, {R, T, N, R, P, T}}},
        {3,
         true,
         BLENDFUNC_INV_SRCALPHA,
         BLENDFUNC_SRCALPHA,
         false,
         false,
         {{R, P, N, R, T, N}, {R, T, N, R, P, T}}},
        {3,
         true,
         BLENDFUNC_ZERO,
         BLENDFUNC_SRCCOLOR,
         true,
         true,
         {{R, T, N, R, P, N}, {M, D, P, R, P, N}}},
        {1, true, BLENDFUNC_ONE, BLENDFUNC_ONE, false, true, {{TEXTUREOP_SUB, D, D}}}}},
  };
  for (const Column& column : columns) {
    SCOPED_TRACE(column.direct3D9 ? "Direct3D 9" : "OpenGL");
    // A fresh device each time: the shader of a name is made once.
    freshDevice();
    // Three layers need 7 units for one pass, so 4 units give the blended passes in both columns.
    GetRenderConfig()->textureUnits = 4;
    useDirect3D9 = column.direct3D9 ? 1 : 0;
    TerrainLayerGroup group;
    group.init(layersOf(3), nullptr, Matrix44f(), Matrix44f());
    IShader* shader = group.getShader(shaderDevice_.get(), false);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetNumPasses(), 5);
    for (int i = 0; i < 5; ++i)
      expectPass(shader->GetPass(i), column.passes[static_cast<size_t>(i)],
                 "pass " + std::to_string(i));
    // The light-map pass overrides the fog colour with black.
    float r = 1, g = 1, b = 1;
    // This pass multiplies what is already drawn, so fogging it towards black only scales the
    // ground down. The last pass then adds the fog colour's share; its Direct3D 9 colour is D - D,
    // zero before fog. With 0.75 of the ground visible the sum is 0.75 * lit ground + 0.25 * fog
    // colour.
    shader->GetPass(3)->Desc().GetFogColor(r, g, b);
    EXPECT_TRUE(shader->GetPass(3)->Desc().OverrideFogColorEnabled());
    EXPECT_EQ(r + g + b, 0.0f);
    // Blend-factor textures: flags 0x82 on Direct3D 9, 0x80 on OpenGL.
    EXPECT_EQ(shaderDevice_
                  ->callsStartingWith("CreateTexture tex1 32x32 23 " +
                                      std::to_string(column.direct3D9 ? 0x82 : 0x80))
                  .size(),
              1u);
  }
  // The one-pass form of three layers: seven stages.
  GetRenderConfig()->textureUnits = 8;
  // The device is still the one of the Direct3D 9 column. It holds only the shader of the blended
  // passes, and the one-pass form has a different name, so it is built anew here.
  useDirect3D9 = 1;
  TerrainLayerGroup group;
  group.init(layersOf(3), nullptr, Matrix44f(), Matrix44f());
  IShader* shader = group.getShader(shaderDevice_.get(), false);
  ASSERT_NE(shader, nullptr);
  // The first detail, two stages for each further layer, then the light map and the vertex colour:
  // 1 + 2 * 2 + 2 = 7. Of each pair the first stage only loads the factor into alpha and the
  // second blends with it, keeping a of the previous colour and 1 - a of the new detail, as the
  // blended passes do.
  expectPass(shader->GetPass(0),
             {3,
              false,
              0,
              0,
              true,
              true,
              {{R, T, N, R, P, N},
               {R, P, N, R, T, N},
               {B, P, T, R, P, N},
               {R, P, N, R, T, N},
               {B, P, T, R, P, N},
               {M, P, T},
               {M, P, D, R, P, N}}},
             "one pass");
}

// Two groups with the same number of layers get one shader, whose passes hold one group's textures
// at a time. Whoever asked last is bound, so getShader() has to be called again before each draw,
// even when the pointer is known.
TEST_F(LayerGroupShaderTest, ShadersAreSharedAndBoundBeforeEveryDraw) {
  GetRenderConfig()->textureUnits = 4;
  useDirect3D9 = 0;
  TerrainLayerGroup a, b;
  a.init(layersOf(3), nullptr, Matrix44f(), Matrix44f());
  b.init(layersOf(3), nullptr, Matrix44f(), Matrix44f());
  IShader* shared = a.getShader(shaderDevice_.get(), false);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(b.getShader(shaderDevice_.get(), false), shared);
  EXPECT_EQ(shaderDevice_->callsStartingWith("AllocShader MP$3$Trn").size(), 1u);
  EXPECT_EQ(shared->GetPass(1)->GetTexMapGroup(), b.passGroups[1].get());
  // The pointer is the same as before, but the call is not idle: it puts a's textures back after
  // b's.
  EXPECT_EQ(a.getShader(shaderDevice_.get(), false), shared);
  EXPECT_EQ(shared->GetPass(1)->GetTexMapGroup(), a.passGroups[1].get());
}

// The second argument of getShader() asks for the far form. One group serves both distances, and
// the missing coverage image is tried first.
TEST_F(LayerGroupShaderTest, FarTilesTakeTheBaseMapAndMissingCoverageBuildsNothing) {
  GetRenderConfig()->textureUnits = 4;
  useDirect3D9 = 0;
  orvix::engine::landscape::Terrain terrain;
  auto base = orvix::utils::AutoRef<TerrainTestTexture>(
      dynamic_cast<TerrainTestTexture*>(q5Kernel_CreateObject("TerrainTestTexture").get()));
  base->SetName("base512.dds");
  terrain.baseMapTexture = orvix::utils::AutoRef<ITexture>(base.get());
  TerrainLayerGroup group;
  std::vector<SplatLayer> layers = layersOf(2);
  // The far form samples no coverage, yet one missing image holds it back as well.
  layers[1].alphaImage = nullptr;
  group.init(layers, &terrain, Matrix44f(), Matrix44f());
  EXPECT_EQ(group.getShader(shaderDevice_.get(), true), nullptr);
  // No shader may be left behind under the name, or a later lookup would find an unfinished one.
  EXPECT_EQ(shaderDevice_->shaders.size(), 0u);
  // Only the layers are replaced, without a new init(). The same group must recover at the next
  // call, so the earlier refusal may not be remembered.
  group.layers = layersOf(2);
  IShader* far = group.getShader(shaderDevice_.get(), true);
  ASSERT_NE(far, nullptr);
  EXPECT_STREQ(far->GetName(), "Basemap$Trn");
  ASSERT_EQ(far->GetNumPasses(), 1);
  EXPECT_EQ(far->GetPass(0)->GetTexMapGroup(), group.baseMapGroup.get());
  EXPECT_STREQ(group.baseMapGroup->GetlayerName(0), "base512.dds&Trn");
  IShader* near = group.getShader(shaderDevice_.get(), false);
  ASSERT_NE(near, nullptr);
  EXPECT_STREQ(near->GetName(), "MP$2$Trn");
  terrain.baseMapTexture = nullptr;
}

// Draws a real tile of a loaded terrain and looks for the indexed draw call in the device's
// record, under three combinations of units and texture state.
TEST_F(LayerGroupShaderTest, ATileDrawsOnlyWithItsShaderAndReadyMaps) {
  LandscapeText text = description(0);
  // One entry for each tile: 129 vertices a side make 4 x 4 tiles of 32 cells.
  text.tiles.assign(16, {{"a.dds", "", 4, -1}, {"b.dds", "/tr/terrain/c1.png", 4, -1}});
  putHeights("terrain/height.png", 129, [](uint32_t, uint32_t) { return uint8_t(0); });
  TerrainRef terrain = loadTerrain("drawn.landscape", text.text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  orvix::engine::landscape::PatchEx& tile = *terrain->patch(0);
  // Layer 0 has no coverage image of its own here: one is given.
  tile.layerGroup.layers[0].alphaImage = layersOf(1)[0].alphaImage;
  // Chosen once before the loop, which calls render() directly.
  tile.selectIndexBuffer(shaderDevice_.get());
  struct Case {
    uint32_t units;
    bool ready;
    bool drawn;
  };
  // The order matters: one unit builds no textures, the second case makes them, and the third
  // finds them there and only changes their state.
  for (const Case& c : {Case{1, true, false}, Case{4, false, false}, Case{4, true, true}}) {
    SCOPED_TRACE(std::to_string(c.units) + (c.ready ? " ready" : " not ready"));
    GetRenderConfig()->textureUnits = c.units;
    useDirect3D9 = 0;
    for (auto& texture : shaderDevice_->made)
      texture->setState(c.ready ? orvix::kernel::RES_STATE_ON_DEVICE
                                : orvix::kernel::RES_STATE_NONE);
    for (auto& texture : shaderDevice_->loaded)
      texture->setState(c.ready ? orvix::kernel::RES_STATE_ON_DEVICE
                                : orvix::kernel::RES_STATE_NONE);
    shaderDevice_->calls.clear();
    tile.render(shaderDevice_.get());
    // The first call with units builds the textures; the state applies
    // from the next.
    if (c.units > 1 && shaderDevice_->made.size() > 0) {
      // Textures made during the first render() missed the loop above, so the state is set again
      // on the complete lists.
      for (auto& texture : shaderDevice_->made)
        texture->setState(c.ready ? orvix::kernel::RES_STATE_ON_DEVICE
                                  : orvix::kernel::RES_STATE_NONE);
      for (auto& texture : shaderDevice_->loaded)
        texture->setState(c.ready ? orvix::kernel::RES_STATE_ON_DEVICE
                                  : orvix::kernel::RES_STATE_NONE);
      // Drops the calls of the first render(), so that the check below judges only the draw made
      // with the intended state.
      shaderDevice_->calls.clear();
      tile.render(shaderDevice_.get());
    }
    // Compares both ways: a draw call must be there in the last case and must be absent in the
    // other two.
    EXPECT_EQ(!shaderDevice_->callsStartingWith("RenderStreamsIndexed").empty(), c.drawn);
  }
}

}  // namespace
}  // namespace orvix::test
