// The render pass's texture layers: the pass's texture-map group is brought
// up to date on Apply, and each stage binds its map's texture with the
// texture matrix, coordinate generation and sampling state the map asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "orvix/glrender/dynamic_transform.h"
#include "orvix/glrender/shaders/pass_device.h"

namespace orvix::test {
namespace {

using Calls = std::vector<std::string>;
using Matrix = std::array<float, 16>;

// Applies a one-stage render pass to a device that logs its calls as text, then compares the log,
// or the last texture matrix, with what the map in the pass's group should cause. The fixture
// builds the device, the pass and a shared "stone" texture; a test puts a map in layer 0, changes
// its flags and calls apply(), which empties the log first so that it holds that Apply alone. Time
// comes from this variable, which tests move by hand. The pass and the group must release their
// references before the base fixture counts the textures still alive.
uint32_t passNow = 0;
uint32_t PassClock() { return passNow; }

// The pass device with a texture-map registry, a camera the tests set and
// the last texture matrix kept.
class MapPassDevice : public MapDeviceOn<PassDevice> {
 public:
  // Sixteen floats row by row, with the translation in elements 3, 7 and 11; the tests below set
  // and compare matrices in this layout.
  Matrix camera{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Matrix textureMatrix{};
  int active = 0;

  // The layer is remembered here because GetActiveTextureLayer answers from it; the base call
  // still runs after that.
  void ActivateTextureLayer(int layer) override {
    active = layer;
    PassDevice::ActivateTextureLayer(layer);
  }
  int GetActiveTextureLayer() override { return active; }
  void BindTexture(ITexture* texture) override {
    log("BindTexture", texture ? texture->GetName() : "null");
  }
  // The type is ignored: whichever transform is asked for, the caller gets camera.
  void GetTransform(TransformType type, float* m) override {
    std::copy(camera.begin(), camera.end(), m);
  }
  void SetTransform(TransformType type, const float* m) override {
    // The pass also sends a null matrix, logged as "SetTransform 3 null". Copying is skipped then,
    // so textureMatrix keeps the last real matrix.
    if (type == TRANSFORM_TEXTURE && m != nullptr) std::copy(m, m + 16, textureMatrix.begin());
    PassDevice::SetTransform(type, m);
  }
  // Logged only; textureMatrix is not reset, so after this call it still holds the matrix set
  // before.
  void LoadIdentity(TransformType type) override { log("LoadIdentity", type); }
  void SetTextureTransformFlags(int stage, int count) override {
    log("SetTextureTransformFlags", stage, count);
  }
  // Arguments are logged in order, with mark as 0 or 1: "SetTextureFilter stone 0 2 0" is which 0,
  // mode 2, mark false.
  void SetTextureFilter(ITexture* texture, int which, FilterMode mode, bool mark) override {
    log("SetTextureFilter", texture->GetName(), which, mode, mark);
  }
  void SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool mark) override {
    log("SetTextureWrapping", texture->GetName(), axis, mode, mark);
  }
  void SetTextureGenMode(orvix::glrender::TexCoord coord, TexGenMode mode, bool mark) override {
    log("SetTextureGenMode", coord, mode, mark);
  }
};

// A pass with one stage that modulates its texture by the diffuse colour,
// its group in the fixture, on the device clock the tests set.
class PassTexMaps : public MapTestOn<MapPassDevice> {
 protected:
  PassTexMaps() : MapTestOn<MapPassDevice>("MapPassDevice") {}
  void SetUp() override {
    // The base creates device_, which everything below uses, so it has to run first.
    MapTestOn<MapPassDevice>::SetUp();
    device_->SetTickSource(&PassClock);
    // The clock is a global that outlives each test, so it is put back to a fixed start here.
    passNow = 1000;
    pass_ = std::make_unique<ID3D9ShaderPass>(device_.get());
    ShaderPassDesc& d = pass_->Desc();
    d.SetNoFog(true);
    // Creates stage 0, the one both operations below address.
    d.AddStage();
    d.SetColorOp(0, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, TEXTUREARG_NONE, 1);
    d.SetAlphaOp(0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE, TEXTUREARG_NONE, 1);
    pass_->SetTexMapGroup(&group_);
    stone_ = texture("stone");
  }
  void TearDown() override {
    // The pass goes first because it was given a pointer to group_, which is emptied next. The
    // loop then clears every layer up to kLayers, whatever the count was, and stone_ is dropped
    // before the base TearDown, which fails the test if more textures are alive than at the start.
    pass_.reset();
    group_.SetlayerCount(0);
    for (uint32_t layer = 0; layer < TexMapGroup::kLayers; ++layer)
      group_.SetlayerTexMap(layer, nullptr);
    stone_ = nullptr;
    MapTestOn<MapPassDevice>::TearDown();
  }

  // A map of the kind in layer 0 of the pass's group.
  template <class Kind>
  AutoRef<Kind> layerMap(TexMapType type, const char* name) {
    // The temporary reference returned by AllocTexMap lives until the end of this statement, so
    // the map stays alive until the new reference holds it. A map of another kind makes the cast,
    // and so the result, null.
    AutoRef<Kind> map(dynamic_cast<Kind*>(device_->AllocTexMap(type, name).get()));
    group_.SetlayerCount(1);
    group_.SetlayerTexMap(0, map.get());
    return map;
  }
  AutoRef<INormalTexMap> stoneMap() {
    AutoRef<INormalTexMap> map = layerMap<INormalTexMap>(TEXMAP_NORMAL, "stoneMap");
    map->SetTexture(AutoRef<ITexture>(stone_.get()));
    // The two filters differ, and so do the three address modes, so a swapped filter or axis shows
    // up in the log.
    map->minFilter = 2;
    map->magFilter = 1;
    map->address[0] = 0;
    map->address[1] = 1;
    map->address[2] = 2;
    return map;
  }
  Calls apply() {
    device_->calls.clear();
    pass_->Apply(0, 0);
    return device_->calls;
  }
  // The calls from the texture's binding to its first sampling state.
  static Calls Coordinates(const Calls& calls) {
    // The range excludes both the binding and the first filter call. Without a binding the result
    // is a list that no case expects, so the comparison fails; without a filter call it runs to
    // the end of the log.
    auto from = std::find(calls.begin(), calls.end(), "BindTexture stone");
    if (from == calls.end()) return {"no binding"};
    auto to = std::find_if(from, calls.end(), [](const std::string& c) {
      return c.rfind("SetTextureFilter", 0) == 0;
    });
    return Calls(from + 1, to);
  }

  AutoRef<MemoryTexture> stone_;
  TexMapGroup group_;
  // Declared after group_, so it is also destroyed before the group it points to.
  std::unique_ptr<ID3D9ShaderPass> pass_;
};

TEST_F(PassTexMaps, AStageBindsItsMapsTextureWithTheMapsSamplingState) {
  stoneMap();
  const Calls calls = apply();
  // Starts one call before the binding, with the layer's activation, and ends with the three
  // further layers, each activated and bound to null.
  const Calls expected{"ActivateTextureLayer 0",
                       "BindTexture stone",
                       "LoadIdentity 3",
                       "SetTransform 3 null",
                       "SetTextureFilter stone 0 2 0",
                       "SetTextureFilter stone 1 1 0",
                       "SetTextureWrapping stone 0 0 0",
                       "SetTextureWrapping stone 1 1 0",
                       "SetTextureWrapping stone 2 2 0",
                       "SetTextureGenMode 0 0 0",
                       "ActivateTextureLayer 1",
                       "BindTexture null",
                       "ActivateTextureLayer 2",
                       "BindTexture null",
                       "ActivateTextureLayer 3",
                       "BindTexture null"};
  auto first = std::find(calls.begin(), calls.end(), "BindTexture stone");
  ASSERT_NE(first, calls.end());
  // Counts the calls from the one before the binding to the end, so the slice below stays inside
  // the log. With 15 calls from the binding on, 15 + 1 = 16 is just enough for the 16 expected.
  ASSERT_GE(calls.end() - first + 1, static_cast<long>(expected.size()));
  EXPECT_EQ(Calls(first - 1, first - 1 + static_cast<long>(expected.size())), expected);
  // The stage had its texture: nothing asks for the states again.
  EXPECT_FALSE(pass_->Desc().IsStateDirty());
}

TEST_F(PassTexMaps, APendingLayerIsLookedUpOnceOnTheDevice) {
  // Only layer 0 has a name; the other entries are null.
  const char* names[TexMapGroup::kLayers] = {"later"};
  TexMapGroup pending(1, names);
  pass_->SetTexMapGroup(&pending);
  // Allocated after the group was built from the bare name; the layer is still pending until Apply
  // resolves it.
  AutoRef<INormalTexMap> later(
      dynamic_cast<INormalTexMap*>(device_->AllocTexMap(TEXMAP_NORMAL, "later").get()));
  later->SetTexture(AutoRef<ITexture>(stone_.get()));
  ASSERT_TRUE(pending.IsPending(0));
  const Calls calls = apply();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LookupTexMap later"), 1);
  EXPECT_FALSE(pending.IsPending(0));
  EXPECT_EQ(pending.GetlayerTexMap(0), later.get());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "BindTexture stone"), calls.end());
  // The first Apply stored the map in the group, so a second one finds nothing pending and makes
  // no lookup.
  const Calls again = apply();
  EXPECT_EQ(std::count(again.begin(), again.end(), "LookupTexMap later"), 0);
  // pending is local to this test while the pass lives on until TearDown, so the pass must let go
  // of it here.
  pass_->SetTexMapGroup(nullptr);
  pending.SetlayerTexMap(0, nullptr);
}

TEST_F(PassTexMaps, ALayerWithoutMapSwitchesItsStageOff) {
  // The layer counts as used but holds no map, and its name was never given either.
  group_.SetlayerCount(1);
  const Calls calls = apply();
  // SetUp asked for a modulate of texture and diffuse; with no map, zeros reach the device in its
  // place.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ColorOp 0 0 0 0 1 0"), calls.end());
  // The state stays dirty, unlike for a stage that had its texture.
  EXPECT_TRUE(pass_->Desc().IsStateDirty());
}

// The texture matrix and coordinate generation, by the map's flags.
TEST_F(PassTexMaps, StageCoordinatesFollowTheMapsFlags) {
  struct Case {
    const char* name;
    uint32_t typeFlags;
    bool worldRotation, projected, animated, effect;
    uint32_t coordSource, streamMask;
    Calls expected;
  };
  // Shared by two cases: the animated transform is loaded when coordinates are generated, even
  // with mask 0x3, or when the mask has its top bit. With neither, only the switch of generation
  // is expected. The effect case sets projected and animated as well, yet expects no coordinate
  // calls at all.
  const Calls moved{"EnableTextureGen 0 1 0", "SetTransform 3 matrix",
                    "SetTextureTransformFlags 0 2"};
  const std::vector<Case> cases{
      {"plain",
       TEXTURE_2D,
       true,
       false,
       false,
       false,
       0,
       0x80000003,
       {"LoadIdentity 3", "SetTransform 3 null"}},
      {"cube turned with the world",
       TEXTURE_CUBEMAP,
       true,
       false,
       false,
       false,
       0,
       0x80000003,
       {"SetTransform 3 matrix"}},
      {"cube without the world",
       TEXTURE_CUBEMAP,
       false,
       false,
       false,
       false,
       0,
       0x80000003,
       {"SetTransform 3 matrix", "LoadIdentity 3", "SetTransform 3 null"}},
      {"projected", TEXTURE_2D, true, true, false, false, 0, 0x80000003, {"SetTransform 3 matrix"}},
      {"animated, generated", TEXTURE_2D, true, false, true, false, TEXCOORD_EYESPACE, 0x3, moved},
      {"animated, two-component set", TEXTURE_2D, true, false, true, false, 0, 0x80000003, moved},
      {"animated, no wide set",
       TEXTURE_2D,
       true,
       false,
       true,
       false,
       0,
       0x3,
       {"EnableTextureGen 0 1 0"}},
      {"effect", TEXTURE_2D, true, true, true, true, 0, 0x80000003, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoRef<INormalTexMap> map = stoneMap();
    // The texture and the pass are shared by all cases, so each case sets every one of these
    // values again and nothing carries over from the one before.
    stone_->SetTypeFlags(c.typeFlags);
    map->useWorldRotation = c.worldRotation;
    map->projected = c.projected;
    map->animatedTransform = c.animated;
    map->coordSource = c.coordSource;
    pass_->Desc().SetStreamMask(c.streamMask);
    pass_->Desc().SetEffectEnable(c.effect);
    EXPECT_EQ(Coordinates(apply()), c.expected);
    // The next case allocates under the same name, so this map leaves both the group and the
    // registry first. The local reference keeps it valid during the call that frees it.
    group_.SetlayerTexMap(0, nullptr);
    device_->FreeTexMap(map.get());
  }
}

TEST_F(PassTexMaps, ACubeTurnsWithTheCameraWithoutItsTranslation) {
  AutoRef<INormalTexMap> map = stoneMap();
  stone_->SetTypeFlags(TEXTURE_CUBEMAP);
  // A quarter turn about z with translation (5, 6, 7). The expected matrix has the same rotation,
  // with elements 3, 7 and 11 at zero.
  device_->camera = {0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
  apply();
  EXPECT_EQ(device_->textureMatrix, (Matrix{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(PassTexMaps, AProjectedMapMapsClipSpaceAndBecomesEyeSpaceGeneration) {
  AutoRef<INormalTexMap> map = stoneMap();
  map->projected = true;
  // Deliberately not what Apply leaves behind: the source and the planes must be overwritten in
  // the map itself, with eye space and the identity, for the checks below to hold.
  map->coordSource = TEXCOORD_OBJECTSPACE;
  map->texGenPlanes[0][0] = 3.0f;
  map->texGenPlanes[2][3] = 4.0f;
  // A scale of 2 on each axis. The x and y rows become 2 * 0.5 = 1 with an offset of 0.5, which
  // takes clip coordinates from -1..1 to 0..1; z keeps its 2 and gets no offset.
  device_->camera = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  apply();
  // projection (identity) x camera x scale(0.5, 0.5, 1) x bias(0.5, 0.5)
  EXPECT_EQ(device_->textureMatrix, (Matrix{1, 0, 0, 0.5f, 0, 1, 0, 0.5f, 0, 0, 2, 0, 0, 0, 0, 1}));
  EXPECT_EQ(map->coordSource, TEXCOORD_EYESPACE);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(map->texGenPlanes[row][col], row == col ? 1.0f : 0.0f);
}

TEST_F(PassTexMaps, AnAnimatedTransformOnTwoComponentCoordinatesMovesItsTranslation) {
  AutoRef<INormalTexMap> map = stoneMap();
  map->animatedTransform = true;
  DynamicTranslation shift;
  shift.SetConstant(0.25f, 0.5f, 0.0f, 0.0f);
  map->transform.Append(shift);
  apply();
  // The shift of 0.25 and 0.5 arrives in elements 2 and 6, the third column, instead of 3 and 7,
  // where a translation otherwise sits.
  EXPECT_EQ(device_->textureMatrix,
            (Matrix{1, 0, 0.25f, 0, 0, 1, 0.5f, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(PassTexMaps, AnAnimatedMapBindsItsCurrentFrameAndSamplesLikeItsFirst) {
  AutoRef<IAnimatedTexMap> map = layerMap<IAnimatedTexMap>(TEXMAP_ANIMATED, "flicker");
  AutoRef<MemoryTexture> ember = texture("ember");
  map->update = TEXMAP_UPDATE_TIME;
  map->minFilter = 2;
  map->interval = 10;
  map->SetFrameCount(2);
  map->SetTexture(0, AutoRef<ITexture>(stone_.get()));
  map->SetTexture(1, AutoRef<ITexture>(ember.get()));
  // Two frames of 100 ticks make a cycle of 200. Apply runs at 1000, in the first frame, then at
  // 1150, which is 150 into the cycle and so in the second, then at 1250, which is 250 - 200 = 50
  // into the next cycle and back in the first.
  map->SetInterval(0, 100);
  map->SetInterval(1, 100);
  Calls calls = apply();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "BindTexture stone"), calls.end());
  passNow += 150;  // into the second frame
  calls = apply();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "BindTexture ember"), calls.end());
  // The filter call names stone although ember is the texture bound at this moment.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextureFilter stone 0 2 0"), calls.end())
      << "sampling state comes from the first frame";
  passNow += 100;  // round to the first again
  calls = apply();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "BindTexture stone"), calls.end());
  group_.SetlayerTexMap(0, nullptr);
  map = nullptr;
  ember = nullptr;
}

}  // namespace
}  // namespace orvix::test
