// The OpenGL pass on the recording device: stage textures by their type
// flags, the end of the stage chain, texture coordinates from the maps,
// render states sent only when the description changed or the device's
// state was disturbed, the fog colour overridden and put back, and blend
// stages on a capability table without multi-texturing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/shaders/pass_device.h"

namespace orvix::test {
namespace {

using Calls = std::vector<std::string>;

// The device's time for these tests. The tick source is a plain function pointer that can carry no
// state, hence the variable at file level; SetUp puts it at 1000 and nothing moves it on
// afterwards.
uint32_t glPassNow = 0;
uint32_t GLPassClock() { return glPassNow; }

// The pass device with a texture-map registry, every call the OpenGL pass
// makes written out with its arguments, the camera the tests set, and the
// lighting and fog switches kept as a device keeps them.
class GLPassDevice : public MapDeviceOn<PassDevice> {
 public:
  // Identity until a test sets it. The translation sits in elements 3, 7 and 11, the last of each
  // of the first three rows.
  std::array<float, 16> camera{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The last matrix given for the texture transform, all zeros until one arrives.
  std::array<float, 16> textureMatrix{};

  void BindTexture(ITexture* texture) override {
    log("BindTexture", texture ? texture->GetName() : "null");
  }
  // Written under the same name as a real binding, so a count of "BindTexture" calls includes the
  // blank texture.
  void BindBlankTexture() override { log("BindTexture", "blank"); }
  void EnableTexture(TextureKind kind, bool enable) override {
    log("EnableTexture", static_cast<int>(kind), enable);
  }
  // The camera is handed out whichever transform is asked for, so a test has one matrix to set.
  void GetTransform(TransformType type, float* m) override {
    std::copy(camera.begin(), camera.end(), m);
  }
  // The recorded line says just "SetTransform 3 matrix", without the numbers. The copy kept here
  // is what lets a test compare the sixteen values.
  void SetTransform(TransformType type, const float* m) override {
    if (type == TRANSFORM_TEXTURE && m != nullptr) std::copy(m, m + 16, textureMatrix.begin());
    PassDevice::SetTransform(type, m);
  }
  void LoadIdentity(TransformType type) override { log("LoadIdentity", type); }
  void PushMatrix(TransformType type) override { log("PushMatrix", type); }
  void PopMatrix(TransformType type) override { log("PopMatrix", type); }
  // The last number of the recorded line is the mark flag. "SetTextureFilter t 0 2 0" reads:
  // texture t, filter 0 (minification), mode 2, mark false. The trailing 0 in most expected calls
  // below is this same flag.
  void SetTextureFilter(ITexture* texture, int which, FilterMode mode, bool mark) override {
    log("SetTextureFilter", texture->GetName(), which, mode, mark);
  }
  void SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool mark) override {
    log("SetTextureWrapping", texture->GetName(), axis, mode, mark);
  }
  void EnableAnisotropicFilter(ITexture* texture, bool enable, bool mark) override {
    log("EnableAnisotropicFilter", texture->GetName(), enable, mark);
  }
  void SetTextureGenMode(orvix::glrender::TexCoord coord, TexGenMode mode, bool mark) override {
    log("SetTextureGenMode", coord, mode, mark);
  }
  // The four plane coefficients are written out one by one, so a wrong plane shows in the compared
  // text and not just a wrong number of calls.
  void SetTextureGenEyePlane(orvix::glrender::TexCoord coord, const float* p, bool mark) override {
    log("EyePlane", coord, p[0], p[1], p[2], p[3], mark);
  }
  void SetTextureGenObjectPlane(orvix::glrender::TexCoord coord, const float* p,
                                bool mark) override {
    log("ObjectPlane", coord, p[0], p[1], p[2], p[3], mark);
  }
  void SetColorMaterial(ColorMaterial mode, bool mark) override {
    log("SetColorMaterial", mode, mark);
  }
  void SetPolygonOffset(float factor) override { log("SetPolygonOffset", factor); }
  void EnablePolygonOffset(bool enable) override { log("EnablePolygonOffset", enable); }
  // The switch is kept as well as recorded, because what the pass sends depends on whether
  // lighting was on before it. The fog switch below is kept for the same reason: the pass puts it
  // back at the end.
  void EnableLighting(bool enable, bool mark) override {
    lightingEnabled_ = enable;
    PassDevice::EnableLighting(enable, mark);
  }
  void EnableFog(bool enable, bool mark) override {
    fogEnabled_ = enable;
    PassDevice::EnableFog(enable, mark);
  }
};

// A pass of one stage that modulates its texture by the diffuse colour,
// its group in the fixture, known states, a capability table with
// multi-texturing and the constant blend colour, four texture units.
class GLPass : public MapTestOn<GLPassDevice> {
 protected:
  GLPass() : MapTestOn<GLPassDevice>("GLPassDevice") {}
  void SetUp() override {
    MapTestOn<GLPassDevice>::SetUp();
    // The capability table is shared by the whole process, so it is emptied before a test fills it
    // and again in TearDown; a flag left behind would change which path the next test takes.
    GetGLCapabilities()->reset();
    GetGLCapabilities()->setFlag("GL_ARB_multitexture", true);
    GetGLCapabilities()->setFlag("GL_EXT_blend_color", true);
    device_->SetTickSource(&GLPassClock);
    // The time is set before the empty frame below, so whatever BeginFrame and EndFrame read from
    // the clock is 1000.
    glPassNow = 1000;
    device_->BeginFrame();
    device_->EndFrame();
    // Built directly, not through CreateShaderPass, which gives this recording device an
    // ID3D9ShaderPass, as the last test shows.
    pass_ = std::make_unique<IGLShaderPass>(device_.get());
    ShaderPassDesc& d = pass_->Desc();
    SetKnownStates(d);
    addStage();
    pass_->SetTexMapGroup(&group_);
    // Comes last so that nothing done above leaves a flag up. From here on a test that wants
    // render states sent has to mark the description or the device itself.
    clearFlags();
  }
  void TearDown() override {
    // The pass goes first, since it was given the addresses of the group and the device. The
    // group's layers are emptied next, then the texture references are dropped, and the base
    // fixture is taken down last.
    pass_.reset();
    group_.SetlayerCount(0);
    for (uint32_t layer = 0; layer < TexMapGroup::kLayers; ++layer)
      group_.SetlayerTexMap(layer, nullptr);
    textures_.clear();
    GetGLCapabilities()->reset();
    MapTestOn<GLPassDevice>::TearDown();
  }

  void addStage() {
    ShaderPassDesc& d = pass_->Desc();
    d.AddStage();
    const int stage = d.GetNumberStages() - 1;
    // On the recording device this stage reads "ColorOp 2 3 2 0 1 0" and "AlphaOp 1 3 0 0 1 0":
    // operation, three arguments, the 1 passed here, and the mark flag. That is the key to the
    // ColorOp and AlphaOp lines expected below.
    d.SetColorOp(stage, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, TEXTUREARG_NONE,
                 1);
    d.SetAlphaOp(stage, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE, TEXTUREARG_NONE, 1);
  }
  // With all four flags down, Apply sends textures, lighting and fog but no render states or stage
  // operations. Tests that change the description call this again before Apply when those calls
  // would get into the span they compare.
  void clearFlags() {
    ShaderPassDesc& d = pass_->Desc();
    d.SetStateDirty(false);
    d.SetStateChanged(false);
    d.SetLightingChanged(false);
    device_->SetStateChanged(false);
  }
  // A texture on the device (state 3) unless loaded is false.
  ITexture* tex(const char* name, uint32_t flags, bool loaded = true) {
    AutoRef<ITexture> made = manager_.make(name, flags);
    made->setState(loaded ? 3 : 0);
    // The reference kept here is what makes the returned plain pointer usable: it holds until
    // textures_ is cleared, which looping tests do at the start of each round.
    textures_.push_back(made);
    return made.get();
  }
  // A plain map of the texture in the group's layer.
  AutoRef<INormalTexMap> layer(uint32_t index, ITexture* texture) {
    // The name depends on the index alone, so a second map for layer 0 is again "map0". Tests that
    // loop free the old map from the device before they make the next one.
    const std::string name = "map" + std::to_string(index);
    AutoRef<INormalTexMap> map(
        dynamic_cast<INormalTexMap*>(device_->AllocTexMap(TEXMAP_NORMAL, name.c_str()).get()));
    map->SetTexture(AutoRef<ITexture>(texture));
    // The layer count grows to take in the index but does not shrink: filling layer 2 and then
    // layer 0 leaves it at 3.
    group_.SetlayerCount(std::max(group_.GetlayerCount(), index + 1));
    group_.SetlayerTexMap(index, map.get());
    return map;
  }
  Calls apply(int passIndex = 0) {
    // Clearing first keeps the calls made while a test sets up its device out of the result, which
    // is then what this one Apply sent.
    device_->calls.clear();
    pass_->Apply(passIndex, 0);
    return device_->calls;
  }
  Calls restore() {
    device_->calls.clear();
    pass_->Restore();
    return device_->calls;
  }
  static bool Has(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Matches by prefix, so the arguments narrow the count: "SetTextureGenMode" counts every
  // coordinate, "SetTextureGenMode 3" just the fourth.
  static int Count(const Calls& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.compare(0, prefix.size(), prefix) == 0;
    }));
  }
  // The calls from the first that begins with `from` up to (not with) the
  // first after it that begins with `to`.
  static Calls Between(const Calls& calls, const std::string& from, const std::string& to) {
    auto begin = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.compare(0, from.size(), from) == 0;
    });
    // A start that is not found gives one line naming it, so the comparison fails with a message
    // that says what was missing instead of showing an empty list.
    if (begin == calls.end()) return {"no " + from};
    // The search for the end starts one call after the beginning, so the two prefixes may be the
    // same. Without a match the span runs to the last call.
    auto end = std::find_if(begin + 1, calls.end(),
                            [&](const std::string& c) { return c.compare(0, to.size(), to) == 0; });
    return Calls(begin, end);
  }

  // Declared before the pass so that it outlives it: members are destroyed in reverse order, and
  // the pass was given this group's address.
  TexMapGroup group_;
  std::unique_ptr<IGLShaderPass> pass_;
  std::vector<AutoRef<ITexture>> textures_;
};

// The four texture targets of one unit switched off. By the cases of the first test below, 0 is
// 1D, 1 is 2D, 2 is 3D and 3 is the cube.
const Calls kAllOff = {"EnableTexture 0 0", "EnableTexture 1 0", "EnableTexture 2 0",
                       "EnableTexture 3 0"};

// Five calls for each unit, one to make it active and four to switch its targets off, so
// UnitsOff(1) is 15 calls. The upper end of 4 is the number of units the device has.
Calls UnitsOff(int from, int to = 4) {
  Calls calls;
  for (int unit = from; unit < to; ++unit) {
    calls.push_back("ActivateTextureLayer " + std::to_string(unit));
    calls.insert(calls.end(), kAllOff.begin(), kAllOff.end());
  }
  return calls;
}

// Fixed-function OpenGL samples the highest enabled target of a unit, in the order cube, 3D, 2D,
// 1D. So enabling one target needs just the ones above it switched off: 2D sends "1 1", "2 0", "3
// 0" and leaves 1D alone, while a cube needs no other call.
TEST_F(GLPass, TheTypeFlagsChooseTheTargetThatIsEnabled) {
  const struct {
    const char* name;
    uint32_t flags;
    Calls binding;
  } cases[] = {
      {"cube", TEXTURE_CUBEMAP, {"EnableTexture 3 1", "BindTexture t"}},
      {"cube before 2D", TEXTURE_CUBEMAP | TEXTURE_2D, {"EnableTexture 3 1", "BindTexture t"}},
      {"1D",
       TEXTURE_1D,
       {"EnableTexture 0 1", "EnableTexture 1 0", "EnableTexture 2 0", "EnableTexture 3 0",
        "BindTexture t"}},
      {"2D",
       TEXTURE_2D,
       {"EnableTexture 1 1", "EnableTexture 2 0", "EnableTexture 3 0", "BindTexture t"}},
      {"3D", TEXTURE_3D, {"EnableTexture 2 1", "EnableTexture 3 0", "BindTexture t"}},
  };
  for (const auto& c : cases) {
    textures_.clear();
    ITexture* t = tex("t", c.flags);
    AutoRef<INormalTexMap> map = layer(0, t);
    map->useWorldRotation = false;
    const Calls calls = apply();
    // The span stops before BindTexture, so 1 is added for it. For 2D that is 3 + 1 = 4, the
    // length of the expected binding; the check catches extra switches that comparing the leading
    // calls would miss.
    EXPECT_EQ(Between(calls, "EnableTexture", "BindTexture").size() + 1, c.binding.size())
        << c.name;
    // The one call ahead of the binding is stepped over.
    EXPECT_EQ(Calls(calls.begin() + 1, calls.begin() + 1 + c.binding.size()), c.binding) << c.name;
    // The units above the one stage are switched off.
    EXPECT_EQ(Between(calls, "ActivateTextureLayer 1", "EnableLighting"), UnitsOff(1)) << c.name;
    group_.SetlayerTexMap(0, nullptr);
    device_->FreeTexMap(map.get());
  }
}

TEST_F(GLPass, ACubeInViewSpaceTakesTheCameraRotationAsItsTextureMatrix) {
  // A quarter turn with a translation of 5, 6, 7. A cube map is looked up by direction, so the
  // translation must not reach the texture matrix: elements 3, 7 and 11 are 0 in the expected
  // rotation.
  device_->camera = {1, 0, 0, 5, 0, 0, -1, 6, 0, 1, 0, 7, 0, 0, 0, 1};
  layer(0, tex("cube", TEXTURE_CUBEMAP))->useWorldRotation = true;
  const Calls calls = apply();
  EXPECT_TRUE(Has(calls, "SetTransform 3 matrix"));
  EXPECT_FALSE(Has(calls, "LoadIdentity 3"));
  const std::array<float, 16> rotation{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(device_->textureMatrix, rotation);
}

TEST_F(GLPass, FlagsOfNoKnownKindStopTheTextureStepWithAnInfoLine) {
  addStage();
  layer(0, tex("odd", TEXTURE_RENDERTARGET));
  layer(1, tex("fine", TEXTURE_2D));
  // With states still marked as changed, the stage operations would go out too and make every unit
  // active, and the check on unit 2 below would fail for a reason that has nothing to do with the
  // texture.
  clearFlags();
  const Calls calls = apply();
  EXPECT_TRUE(log_.contains("[IGLShaderPass::SetTextures] Invalid texture flags.\n"));
  // The step stops altogether, so the good texture of stage 1 is not bound either. That differs
  // from a stage whose texture is not ready, which ends the chain and has the remaining units
  // switched off.
  EXPECT_FALSE(Has(calls, "BindTexture odd"));
  EXPECT_FALSE(Has(calls, "BindTexture fine"));
  // Units 1 and up keep their state: nothing switches them off.
  EXPECT_FALSE(Has(calls, "ActivateTextureLayer 2"));
  EXPECT_EQ(Count(calls, "EnableTexture"), 0);
}

TEST_F(GLPass, TheFirstStageWithoutAReadyTextureOrOperationsEndsTheChain) {
  addStage();
  addStage();
  // Stage 1 of three is broken in one way per case. Stage 0 must still be bound, and stage 2 must
  // not be, although its own texture is ready.
  const struct {
    const char* name;
    bool loaded;
    int colorOp, alphaOp;
    bool groupSet;
  } cases[] = {
      {"texture not on the device", false, TEXTUREOP_MODULATE, TEXTUREOP_REPLACE, true},
      {"colour operation 0", true, TEXTUREOP_DISABLE, TEXTUREOP_REPLACE, true},
      {"alpha operation 0", true, TEXTUREOP_MODULATE, TEXTUREOP_DISABLE, true},
      {"no map in the layer", true, TEXTUREOP_MODULATE, TEXTUREOP_REPLACE, false},
  };
  for (const auto& c : cases) {
    textures_.clear();
    // Each round starts from empty layers, which is what leaves layer 1 without a map in the last
    // case.
    for (uint32_t i = 0; i < TexMapGroup::kLayers; ++i) group_.SetlayerTexMap(i, nullptr);
    layer(0, tex("first", TEXTURE_2D));
    if (c.groupSet) layer(1, tex("second", TEXTURE_2D, c.loaded));
    layer(2, tex("third", TEXTURE_2D));
    // The count stays 3 even when layer 1 is empty, so the missing map lies inside the group and
    // not past its end.
    group_.SetlayerCount(3);
    pass_->Desc().SetColorOp(1, c.colorOp, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, 0, 1);
    pass_->Desc().SetAlphaOp(1, c.alphaOp, TEXTUREARG_TEXTURE, 0, 0, 1);
    clearFlags();
    const Calls calls = apply();
    EXPECT_TRUE(Has(calls, "BindTexture first")) << c.name;
    EXPECT_FALSE(Has(calls, "BindTexture second")) << c.name;
    EXPECT_FALSE(Has(calls, "BindTexture third")) << c.name;
    // Unit 1 ends the chain (switched off), then every unit from 1 up.
    Calls expected{"ActivateTextureLayer 1"};
    expected.insert(expected.end(), kAllOff.begin(), kAllOff.end());
    // Unit 1 is switched off twice, once by the end of the chain and once by the sweep over the
    // unused units: 5 + 15 = 20 calls.
    const Calls off = UnitsOff(1);
    expected.insert(expected.end(), off.begin(), off.end());
    EXPECT_EQ(Between(calls, "ActivateTextureLayer 1", "EnableLighting"), expected) << c.name;
    for (uint32_t i = 0; i < 3; ++i) {
      if (ITexMap* map = group_.GetlayerTexMap(i)) device_->FreeTexMap(map);
    }
  }
}

// A stage that combines only colours, the node colour's tint of what the
// stages before it give, does not end the chain: it runs on the device's
// blank texture, with its own constant as the environment colour.
TEST_F(GLPass, AStageThatReadsNoTextureRunsOnTheBlankTextureWithItsConstant) {
  layer(0, tex("t", TEXTURE_2D));
  addStage();
  ShaderPassDesc& d = pass_->Desc();
  d.SetColorOp(1, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 0, 1);
  d.SetAlphaOp(1, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 0, 1);
  // The two constants differ so that the recorded calls show which stage each one came from.
  d.SetConst(0, 1, 1, 1, 1);
  d.SetConst(1, 1, 0.5f, 0.25f, 0.4f);
  clearFlags();
  // With the flags cleared this round shows the bindings alone; the operations and constants are
  // looked at in the second round, after the description is marked as changed.
  Calls calls = apply();
  EXPECT_TRUE(Has(calls, "BindTexture t"));
  Calls expected{"ActivateTextureLayer 1", "BindTexture blank"};
  const Calls off = UnitsOff(2);
  expected.insert(expected.end(), off.begin(), off.end());
  EXPECT_EQ(Between(calls, "ActivateTextureLayer 1", "EnableLighting"), expected);
  restore();

  d.SetStateChanged(true);
  calls = apply();
  EXPECT_TRUE(Has(calls, "ColorOp 2 1 4 0 1 0"));
  EXPECT_TRUE(Has(calls, "AlphaOp 2 1 4 0 1 0"));
  // ConstColor does not record its unit, so the order is the evidence: stage 0's colour goes out
  // first, then unit 1 is made active, then stage 1's colour follows. Swapping the last two would
  // give unit 0 the wrong environment colour.
  const Calls colours = Between(calls, "ConstColor", "EnableLighting");
  EXPECT_EQ(colours,
            (Calls{"ConstColor 1 1 1 1 0", "ActivateTextureLayer 1", "ConstColor 1 0.5 0.25 0.4 0",
                   "UnbindGPUProgram 0", "UnbindGPUProgram 1"}));
  restore();

  // A stage that reads its missing texture still ends the chain.
  d.SetColorOp(1, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE, 0, 1);
  clearFlags();
  calls = apply();
  EXPECT_FALSE(Has(calls, "BindTexture blank"));
}

TEST_F(GLPass, APassWithoutStagesSwitchesEveryUnitOff) {
  pass_->Desc().SetNumberStages(0);
  const Calls calls = apply();
  EXPECT_EQ(Count(calls, "BindTexture"), 0);
  // All 20 calls once: with no stage there is no end of chain, so no unit is switched off twice.
  EXPECT_EQ(Between(calls, "ActivateTextureLayer 0", "EnableLighting"), UnitsOff(0));
}

// Matrix, sampling and generation of a map by its coordinate source and
// flags.
TEST_F(GLPass, AMapSetsTheUnitsMatrixSamplingAndGeneration) {
  // The three axes are given the different modes 0, 1 and 2, and the two filters 2 and 1, so that
  // a mix-up between axes or filters changes the text.
  const Calls sampling{"SetTextureWrapping t 0 0 0", "SetTextureWrapping t 1 1 0",
                       "SetTextureWrapping t 2 2 0", "SetTextureFilter t 0 2 0",
                       "SetTextureFilter t 1 1 0"};
  // Builds the expected generation calls in the order they are sent: coordinates 0 and 1, then the
  // anisotropic filter, then the coordinates from 2 on, one per entry of rest. So {4, 0} stands
  // for mode 4 on coordinate 2 and mode 0 on coordinate 3.
  auto gen = [](int s, int t, const char* aniso, std::vector<int> rest) {
    Calls calls{"SetTextureGenMode 0 " + std::to_string(s) + " 0",
                "SetTextureGenMode 1 " + std::to_string(t) + " 0", aniso};
    for (size_t i = 0; i < rest.size(); ++i)
      calls.push_back("SetTextureGenMode " + std::to_string(2 + i) + " " + std::to_string(rest[i]) +
                      " 0");
    return calls;
  };
  const char* aniso = "EnableAnisotropicFilter t 1 0";
  const struct {
    const char* name;
    uint32_t source;
    bool transformed;
    Calls matrix;
    Calls generation;
  } cases[] = {
      {"identity", 0, false, {"LoadIdentity 3"}, gen(0, 0, aniso, {0})},
      {"object", 1, false, {"LoadIdentity 3"}, gen(1, 1, aniso, {1})},
      {"sphere", 3, false, {"LoadIdentity 3"}, gen(3, 3, aniso, {0, 0})},
      {"reflection", 4, false, {"LoadIdentity 3"}, gen(4, 4, aniso, {4, 0})},
      {"normal", 5, false, {"LoadIdentity 3"}, gen(5, 5, aniso, {5, 0})},
      {"transformed", 0, true, {"SetTransform 3 matrix"}, gen(0, 0, aniso, {0})},
  };
  for (const auto& c : cases) {
    textures_.clear();
    AutoRef<INormalTexMap> map = layer(0, tex("t", TEXTURE_2D));
    map->useWorldRotation = false;
    map->minFilter = 2;
    map->magFilter = 1;
    map->address[0] = 0;
    map->address[1] = 1;
    map->address[2] = 2;
    map->coordSource = c.source;
    map->animatedTransform = c.transformed;
    const Calls calls = apply();
    Calls expected = c.matrix;
    expected.insert(expected.end(), sampling.begin(), sampling.end());
    expected.insert(expected.end(), c.generation.begin(), c.generation.end());
    const Calls got = Between(calls, "BindTexture t", "ActivateTextureLayer 1");
    // The first entry is the binding itself and is skipped. The end is cut to the shorter length,
    // so too few calls give a mismatch and not a read past the end. Calls after the expected ones,
    // such as the object planes, are not compared here but counted below.
    EXPECT_EQ(Calls(got.begin() + 1, got.begin() + std::min(got.size(), expected.size() + 1)),
              expected)
        << c.name;
    if (c.source == 1) EXPECT_EQ(Count(calls, "ObjectPlane"), 4) << c.name;
    if (c.source != 1) EXPECT_EQ(Count(calls, "ObjectPlane") + Count(calls, "EyePlane"), 0);
    group_.SetlayerTexMap(0, nullptr);
    device_->FreeTexMap(map.get());
  }
}

TEST_F(GLPass, EyeLinearPlanesAreGivenUnderIdentityMatrices) {
  AutoRef<INormalTexMap> map = layer(0, tex("t", TEXTURE_2D));
  map->coordSource = TEXCOORD_EYESPACE;
  const float planes[4][4] = {{0.5f, 0, 0, 0.5f}, {0, 0.25f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // The four planes lie in one run of 16 floats, one row for each coordinate.
  std::copy(&planes[0][0], &planes[0][0] + 16, &map->texGenPlanes[0][0]);
  const Calls calls = apply();
  // OpenGL transforms an eye plane by the inverse of the modelview matrix current when the plane
  // is set. Loading identity first makes it keep the planes as given, and the pushes and pops
  // around that put the scene's matrices back.
  const Calls expected{"PushMatrix 1",
                       "PushMatrix 0",
                       "LoadIdentity 1",
                       "LoadIdentity 0",
                       "EyePlane 0 0.5 0 0 0.5 0",
                       "EyePlane 1 0 0.25 0 0 0",
                       "EyePlane 2 0 0 1 0 0",
                       "EyePlane 3 0 0 0 1 0",
                       "PopMatrix 1",
                       "PopMatrix 0"};
  EXPECT_EQ(Between(calls, "PushMatrix", "ActivateTextureLayer 1"), expected);
  // The fourth coordinate's generation is left as it was.
  EXPECT_TRUE(Has(calls, "SetTextureGenMode 2 2 0"));
  EXPECT_EQ(Count(calls, "SetTextureGenMode 3"), 0);
}

TEST_F(GLPass, AProjectiveMapGeneratesEyeCoordinatesThroughItsProjection) {
  AutoRef<INormalTexMap> map = layer(0, tex("t", TEXTURE_2D));
  map->projected = true;
  // Both this source and the 9 below are wrong for a projected map on purpose: Apply must replace
  // them in the map itself, with eye space and with 1 for the first plane's leading coefficient.
  map->coordSource = TEXCOORD_OBJECTSPACE;
  map->texGenPlanes[0][0] = 9.0f;
  orvix::math::Matrix44f projection;
  projection.MakeScale(2.0f, 4.0f, 1.0f);
  map->projectionMatrix = projection;
  device_->camera = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
  const Calls calls = apply();
  EXPECT_EQ(map->coordSource, static_cast<uint32_t>(TEXCOORD_EYESPACE));
  EXPECT_EQ(map->texGenPlanes[0][0], 1.0f);
  EXPECT_EQ(Count(calls, "EyePlane"), 4);
  // projection × camera = (2, 4, 1 on the diagonal, translation 2, 8, 3);
  // × scale(0.5, 0.5, 1) halves the first two columns; × bias adds half of
  // each of them to the translation: 2 + 0.5, 8 + 1.
  const std::array<float, 16> expected{1, 0, 0, 2.5f, 0, 2, 0, 9, 0, 0, 1, 3, 0, 0, 0, 1};
  EXPECT_EQ(device_->textureMatrix, expected);
}

TEST_F(GLPass, AnAnimatedMapSetsSamplingAndGenerationForEveryFrame) {
  AutoRef<IAnimatedTexMap> map(
      dynamic_cast<IAnimatedTexMap*>(device_->AllocTexMap(TEXMAP_ANIMATED, "anim").get()));
  map->SetFrameCount(2);
  map->SetTexture(0, AutoRef<ITexture>(tex("f0", TEXTURE_2D)));
  map->SetTexture(1, AutoRef<ITexture>(tex("f1", TEXTURE_2D)));
  map->coordSource = TEXCOORD_OBJECTSPACE;
  group_.SetlayerCount(1);
  group_.SetlayerTexMap(0, map.get());
  // Each frame is set up on its own, in another order than a plain map: the anisotropic filter
  // comes first and the modes of all four coordinates follow together. The object planes go out
  // once per frame, 2 × 4 = 8.
  const Calls calls = apply();
  for (const char* frame : {"f0", "f1"}) {
    const std::string f(frame);
    const Calls expected{"EnableAnisotropicFilter " + f + " 1 0",
                         "SetTextureWrapping " + f + " 0 0 0",
                         "SetTextureWrapping " + f + " 1 0 0",
                         "SetTextureWrapping " + f + " 2 0 0",
                         "SetTextureFilter " + f + " 0 1 0",
                         "SetTextureFilter " + f + " 1 1 0",
                         "SetTextureGenMode 0 1 0",
                         "SetTextureGenMode 1 1 0",
                         "SetTextureGenMode 2 1 0",
                         "SetTextureGenMode 3 1 0"};
    EXPECT_EQ(Between(calls, "EnableAnisotropicFilter " + f, "PushMatrix"), expected) << frame;
  }
  EXPECT_EQ(Count(calls, "ObjectPlane"), 8);
}

// The fixture's known states in the order the pass sends them. The order matters, as whole spans
// of calls are compared with this list.
const Calls kStates = {"EnableAlphaBlend 0 0", "EnableZWrite 1 0",    "EnableZTest 1 0",
                       "SetZFunc 1 0",         "EnableNormalize 0 0", "SetCullMode 1 0",
                       "EnableAlphaTest 0 0"};

TEST_F(GLPass, StatesGoOutOnlyWhenChangedOrDisturbed) {
  layer(0, tex("t", TEXTURE_2D));
  // A new description is dirty: Compile makes it changed, Begin sends it.
  pass_->Desc().SetStateDirty(true);
  ASSERT_TRUE(pass_->Compile());
  EXPECT_EQ(pass_->GetSubPassCount(), 1);
  EXPECT_TRUE(pass_->Desc().HasStateChanged());
  Calls calls = apply();
  EXPECT_EQ(Between(calls, "EnableAlphaBlend", "ActivateTextureLayer"), kStates);
  EXPECT_FALSE(pass_->Desc().HasStateChanged());
  EXPECT_FALSE(pass_->Desc().IsStateDirty());
  restore();
  // Unchanged: textures, lighting and fog only.
  ASSERT_TRUE(pass_->Compile());
  calls = apply();
  EXPECT_EQ(Count(calls, "EnableAlphaBlend"), 0);
  EXPECT_EQ(Count(calls, "ColorOp"), 0);
  EXPECT_EQ(Count(calls, "ConstColor"), 0);
  EXPECT_TRUE(Has(calls, "BindTexture t"));
  EXPECT_TRUE(Has(calls, "EnableLighting 0 0"));
  restore();
  // Another pass made current in between disturbs the device's state.
  IGLShaderPass other(device_.get());
  // The device's changed flag stands for state that someone else has touched. The pass's own
  // description is unchanged here, so the flag alone must bring all states back out.
  device_->SetShaderPass(&other);
  device_->SetStateChanged(true);
  device_->SetShaderPass(pass_.get());
  calls = apply();
  Calls statesAndStages = kStates;
  // Unit 0 gets the stage's operations. Units 1 to 3 get operation 0 although the pass has no
  // stage for them, since the other pass may have left operations there.
  const Calls stages{"ActivateTextureLayer 0", "ColorOp 2 3 2 0 1 0", "AlphaOp 1 3 0 0 1 0",
                     "ActivateTextureLayer 1", "ColorOp 0 0 0 0 1 0", "AlphaOp 0 0 0 0 1 0",
                     "ActivateTextureLayer 2", "ColorOp 0 0 0 0 1 0", "AlphaOp 0 0 0 0 1 0",
                     "ActivateTextureLayer 3", "ColorOp 0 0 0 0 1 0", "AlphaOp 0 0 0 0 1 0"};
  statesAndStages.insert(statesAndStages.end(), stages.begin(), stages.end());
  EXPECT_EQ(Between(calls, "EnableAlphaBlend", "EnableLighting"), statesAndStages);
  // Without a diffuse track the texture environment colour is the stage's
  // own constant (a new stage's is 0).
  EXPECT_TRUE(Has(calls, "ConstColor 0 0 0 0 0"));
  EXPECT_TRUE(device_->HasStateChanged()) << "Begin leaves the flag to End";
  restore();
  EXPECT_FALSE(device_->HasStateChanged());
  device_->SetShaderPass(nullptr);
}

TEST_F(GLPass, LightingSetsTheMaterialOnlyWhileLightingIsAlreadyOn) {
  pass_->Desc().SetLightEnable(true);
  pass_->Desc().SetColorMaterial(2);
  device_->SetStateChanged(true);
  Calls calls = apply();
  EXPECT_TRUE(Has(calls, "SetColorMaterial 2 0"));
  EXPECT_FALSE(Has(calls, "SetMaterial 0")) << "lighting was off before the pass";
  EXPECT_TRUE(Has(calls, "EnableLighting 1 0"));
  restore();
  // The first round sent EnableLighting 1 and Restore did not switch it off, so this Apply finds
  // lighting on and sends the material.
  device_->SetStateChanged(true);
  calls = apply();
  EXPECT_TRUE(Has(calls, "SetMaterial 0"));
  EXPECT_FALSE(pass_->Desc().HasLightingChanged());
  // Not for a pass after the first.
  device_->SetStateChanged(true);
  calls = apply(1);
  EXPECT_FALSE(Has(calls, "SetMaterial 0"));
}

// Restore sends the fog switch in every case, even when Apply had no need to touch it, as in the
// second. The first case also asks for an override colour, but a pass without fog sends none.
TEST_F(GLPass, FogIsSwitchedForThePassAndPutBackByEnd) {
  const struct {
    const char* name;
    bool deviceFog, noFog, override;
    Calls begin, end;
  } cases[] = {
      {"pass without fog on a fogged device",
       true,
       true,
       true,
       {"EnableFog 0 0"},
       {"EnableFog 1 0"}},
      {"fogged pass on a fogged device", true, false, false, {}, {"EnableFog 1 0"}},
      {"fogged pass, colour overridden",
       false,
       false,
       true,
       {"EnableFog 1 0", "SetFogColor 0.25 0.5 0.75 1 0"},
       {"EnableFog 0 0", "SetFogColor 0.1 0.2 0.3 0.4 0"}},
  };
  for (const auto& c : cases) {
    device_->EnableFog(c.deviceFog, false);
    device_->SetFogColor(0.1f, 0.2f, 0.3f, 0.4f, false);
    pass_->Desc().SetNoFog(c.noFog);
    pass_->Desc().EnableOverrideFogColor(c.override);
    pass_->Desc().SetFogColor(0.25f, 0.5f, 0.75f);
    // The fog calls that set up the device above are dropped when apply clears the record. The
    // override colour has three components and goes out with alpha 1, while the device's own comes
    // back with its alpha of 0.4.
    const Calls begin = apply();
    Calls fog;
    for (const std::string& call : begin)
      if (call.rfind("EnableFog", 0) == 0 || call.rfind("SetFogColor", 0) == 0) fog.push_back(call);
    EXPECT_EQ(fog, c.begin) << c.name;
    const Calls end = restore();
    fog.clear();
    for (const std::string& call : end)
      if (call.rfind("EnableFog", 0) == 0 || call.rfind("SetFogColor", 0) == 0) fog.push_back(call);
    EXPECT_EQ(fog, c.end) << c.name;
  }
}

TEST_F(GLPass, ABlendColourTrackMissingKeysGivesStageZerosConstant) {
  ShaderPassDesc& d = pass_->Desc();
  d.SetAlphaEnable(true);
  d.SetAlphaSrcBlend(BLENDFUNC_CONSTALPHA);
  d.SetAlphaDestBlend(BLENDFUNC_INV_CONSTALPHA);
  d.SetConst(0, 0.5f, 0.25f, 0.125f, 0.75f);
  // Three of the four channels get a key. One empty channel sets the whole track aside: the
  // expected factor is stage 0's constant, not 0.9 in three channels with 0.75 for alpha.
  for (int channel = 0; channel < 3; ++channel)
    d.BlendColor().GetDynamicValue(channel).InsertKey(0, 0.9f);
  device_->SetStateChanged(true);
  Calls calls = apply();
  EXPECT_TRUE(Has(calls, "SetBlendFactor 0.5 0.25 0.125 0.75 0"));
  restore();
  // With keys in every channel the track's value at the animation time.
  d.BlendColor().GetDynamicValue(3).InsertKey(0, 0.9f);
  device_->SetStateChanged(true);
  calls = apply();
  EXPECT_TRUE(Has(calls, "SetBlendFactor 0.9 0.9 0.9 0.9 0"));
  restore();
  // No constant factor, or no blend colour on the driver: none sent.
  GetGLCapabilities()->setFlag("GL_EXT_blend_color", false);
  device_->SetStateChanged(true);
  calls = apply();
  EXPECT_EQ(Count(calls, "SetBlendFactor"), 0);
}

// A capability table without multi-texturing: the first pass applies the
// states and stage 0, each later pass blends its own stage over the image.
TEST_F(GLPass, WithoutMultiTexturingLaterPassesBlendOneStage) {
  GetGLCapabilities()->setFlag("GL_ARB_multitexture", false);
  addStage();
  addStage();
  ShaderPassDesc& d = pass_->Desc();
  d.SetColorOp(1, TEXTUREOP_ADD, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS, 0, 1);
  d.SetColorOp(2, TEXTUREOP_LERP, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 1);
  device_->SetStateChanged(true);
  Calls calls = apply(0);
  EXPECT_EQ(Between(calls, "EnableAlphaBlend", "ColorOp"), kStates);
  // Three stages but one unit: this pass sends the operation of stage 0 alone.
  EXPECT_EQ(Count(calls, "ColorOp"), 1);
  EXPECT_TRUE(Has(calls, "ColorOp 2 3 2 0 1 0"));
  restore();
  // The pass index is also the stage index: pass 1 draws the ADD stage with factors 1 1, pass 2
  // the LERP stage with 7 13.
  const struct {
    int pass;
    const char* factors;
  } cases[] = {{1, "SetBlendFunc 1 1 0"}, {2, "SetBlendFunc 7 13 0"}};
  for (const auto& c : cases) {
    device_->SetStateChanged(true);
    calls = apply(c.pass);
    // The stage's own operation moves into the blend factors, and the unit is left with operation
    // 1. The same surface is drawn again, so the offset of -1 pulls it towards the viewer to pass
    // the depth test, and depth writes go off because the first pass has already written them.
    const Calls expected{"ColorOp 1 1 3 0 1 0", "EnableAlphaBlend 1 0",  c.factors,
                         "SetPolygonOffset -1", "EnablePolygonOffset 1", "EnableZWrite 0 0"};
    EXPECT_EQ(Between(calls, "ColorOp", "EnableLighting"), expected) << c.pass;
    EXPECT_EQ(Count(calls, "SetZFunc"), 0) << "no render states for a later pass";
    // End switches the offset off again and depth writes back to the pass's.
    const Calls end = restore();
    EXPECT_TRUE(Has(end, "EnablePolygonOffset 0")) << c.pass;
    EXPECT_TRUE(Has(end, "EnableZWrite 1 0")) << c.pass;
  }
  // A stage with another operation blends by (0, source colour); a pass
  // that applied no blend stage leaves the offset alone at End.
  d.SetColorOp(1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS, 0, 1);
  device_->SetStateChanged(true);
  calls = apply(1);
  EXPECT_TRUE(Has(calls, "SetBlendFunc 0 2 0"));
  restore();
  // Follows a blended pass on purpose: what that pass noted for End must not carry over to this
  // one.
  apply(0);
  const Calls end = restore();
  EXPECT_FALSE(Has(end, "EnablePolygonOffset 0"));
}

TEST_F(GLPass, EndPutsBackLightingAndTheFirstUnit) {
  pass_->Desc().SetLightEnable(true);
  apply();
  const Calls end = restore();
  // The whole record of End, three calls and no more. Unit 0 must be active afterwards because
  // later texture calls act on whichever unit is active.
  EXPECT_EQ(end, (Calls{"EnableLighting 1 0", "EnableFog 0 0", "ActivateTextureLayer 0"}));
}

TEST_F(GLPass, DestroyingTheCurrentPassClearsTheDevicesCurrentPass) {
  device_->SetShaderPass(pass_.get());
  // The device holds a plain pointer to its current pass, which would dangle if the destructor did
  // not clear it. TearDown resets pass_ again, which does nothing to an empty pointer.
  pass_.reset();
  EXPECT_EQ(device_->GetShaderPass(), nullptr);
}

TEST_F(GLPass, TheCreationHookGivesOtherDevicesTheirOwnPass) {
  // The recording device is not the OpenGL one, so the hook answers with the other pass type.
  std::unique_ptr<IShaderPass> made(CreateShaderPass(device_.get()));
  EXPECT_NE(dynamic_cast<ID3D9ShaderPass*>(made.get()), nullptr);
  EXPECT_EQ(dynamic_cast<IGLShaderPass*>(made.get()), nullptr);
}

}  // namespace
}  // namespace orvix::test
