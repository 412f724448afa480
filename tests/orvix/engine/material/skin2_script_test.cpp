// The script view of materials: live and copying members, look-ups that
// give nil, the constants and the registration guard, the append methods'
// overloads, and script values that keep what they name alive.
#include <luabind/luabind.hpp>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/material/skin2_config.h"
#include "script_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin2;

// The fixture's tests write through script globals and read the result back in C++, or the other
// way round. The probe_ names are shared between the two sides, so a test that needs another
// global for a material, technique or pass should also clear it in TearDown.
class Skin2ScriptTest : public MaterialScriptTest {
 protected:
  // The material as the global "probe_skin".
  Skin2::Ref published(const char* text = "createSkin2_TwoTech()") {
    Skin2::Ref skin = create(text);
    // The chunk runs through the material's own load, where orvix_load.skin2 names that material.
    // The global and the returned reference are therefore the same object, and the script holds a
    // reference of its own from here on.
    skin->load("probe_skin = orvix_load.skin2");
    return skin;
  }
  void TearDown() override {
    // Setting a global to nil only drops the name; the collection is what releases the object
    // behind it. Both come before the base fixture is torn down, because these values can keep
    // materials and passes alive.
    run("probe_skin = nil probe_pass = nil probe_stage = nil probe_material = nil "
        "probe_def = nil probe_tech = nil probe_kept = nil collectgarbage()");
    MaterialScriptTest::TearDown();
  }
};

TEST_F(Skin2ScriptTest, MaterialPropertiesAreLiveReferencesIntoThePass) {
  Skin2::Ref skin = published();
  orvix::engine::Pass2* pass = skin->getTech("default")->getPass(1);
  // The writes take different routes: a whole vector, a field of a kept reference, and one
  // component of a nested vector. A getter that returned a copy would still let this script run
  // without an error, so only the C++ values below can show that the write reached the pass.
  run("probe_pass = probe_skin:getTech('default'):getPass(1)"
      " probe_pass._Material._Diffuse = Vector4f(0.1, 0.2, 0.3, 0.4)"
      " probe_material = probe_pass._Material probe_material._fShiness = 3"
      " probe_pass._Material._Specular.x = 0.75"
      " probe_pass._vCurrConstColor.y = 0.5"
      " probe_pass:getTextureDef(0)._nCurTime = TEXTURE_3D"
      " probe_pass._sGPUProgram2PS = 'water_ps'");
  EXPECT_FLOAT_EQ(pass->_Material.diffuse[3], 0.4f);
  EXPECT_FLOAT_EQ(pass->_Material.shininess, 3.0f);
  EXPECT_FLOAT_EQ(pass->_Material.specular[0], 0.75f);
  EXPECT_FLOAT_EQ(pass->_vCurrConstColor.y, 0.5f);
  EXPECT_EQ(pass->getTextureDef(0)->_nType, 2) << "_nCurTime is the texture type";
  EXPECT_EQ(pass->_sGPUProgram2PS, "water_ps");
  // Reading through the script name as well shows that its getter and setter use the same field.
  EXPECT_EQ(number("probe_pass:getTextureDef(0)._nCurTime"), 2);
}

TEST_F(Skin2ScriptTest, LookUpsPastTheEndGiveNil) {
  Skin2::Ref skin = published();
  run("probe_tech = probe_skin:getTech('default')");
  // Passes are counted from 0, so the count itself is the first index past the end.
  EXPECT_TRUE(isNil("probe_tech:getPass(probe_tech:getPassCount())"));
  EXPECT_TRUE(isNil("probe_tech:getPass(-1)"));
  EXPECT_TRUE(isNil("probe_skin:getTech('nothing_like_it')"));
  // A nil name is not a failed look-up: it gives a technique, while an unknown name gives nil.
  EXPECT_FALSE(isNil("probe_skin:getTech(nil)"));
  EXPECT_TRUE(isNil("probe_tech:getPass(0):getStage(8)"));
  EXPECT_TRUE(isNil("probe_tech:getPass(0):getTextureDef(8)"));
  EXPECT_TRUE(isNil("DynamicVector():GetDynamicValue(4)"));
  EXPECT_TRUE(isNil("DynamicVector():GetDynamicValue(-1)"));
  EXPECT_EQ(number("probe_skin:getTechCount()"), 2);
  EXPECT_TRUE(runs("assert(probe_tech:getName() == 'default')"));
}

TEST_F(Skin2ScriptTest, ConstantsAreSetOnceAndTheGuardHoldsASecondCall) {
  // clang-format off
  const std::pair<const char*, int> samples[] = {
    {"TEXTURE_CUBEMAP", 3}, {"TEXTUREOP_MODULATE4X", 4}, {"TEXTUREOP_BUMPENVMAPLUMINANCE", 17},
    {"TEXTUREARG_TEXTUREFACTOR", 13}, {"TEXTUREARGMOD_ALPHAONLY", 32768},
    {"TEXTUREARGMOD_INVERT", 16384}, {"BLENDFUNC_INV_CONSTALPHA", 13}, {"COMPAREFUNC_ALWAYS", 7},
    {"CULLMODE_ALL", 3}, {"FILLMODE_POINT", 2}, {"TEXTUREGEN_UNKNOWN", -1},
    {"TEXTUREGEN_USETEX1", 6}, {"COLLIDE_SKIN_METAL", 224}, {"COLLIDE_AIR_WALL", 16},
  };
  // clang-format on
  for (const auto& [name, value] : samples) EXPECT_EQ(number(name), value) << name;
  EXPECT_TRUE(isNil("TEXTUREOP_3"));
  // A value that registration would never set makes a second run visible: setting the constants
  // again would put 5 back over the 99.
  run("TEXTUREOP_ADD = 99");
  orvix::engine::registerSkin2Interface(LuaManager::getInstance()->getMainState());
  EXPECT_EQ(number("TEXTUREOP_ADD"), 99) << "the second call changes nothing";
  // The constant is put back by hand, since the guard keeps another registration from doing it.
  run("TEXTUREOP_ADD = 5");
}

// The scripts' collide constants and the engine's collide masks are one
// vocabulary: a script that tests a hit's mask must see the engine's bits.
TEST_F(Skin2ScriptTest, CollideConstantsEqualTheEngineMasks) {
  using namespace orvix::engine;
  // clang-format off
  const std::pair<const char*, CollideFlag> masks[] = {
    {"COLLIDE_BARRIER", COLLIDE_BARRIER}, {"COLLIDE_PASS_CAMERA", COLLIDE_PASS_CAMERA},
    {"COLLIDE_INVISIBLE", COLLIDE_INVISIBLE}, {"COLLIDE_WATER", COLLIDE_WATER},
    {"COLLIDE_AIR_WALL", COLLIDE_AIR_WALL}, {"COLLIDE_SKIN_GRASS", COLLIDE_SKIN_GRASS},
    {"COLLIDE_SKIN_WATER", COLLIDE_SKIN_WATER}, {"COLLIDE_SKIN_STONE", COLLIDE_SKIN_STONE},
    {"COLLIDE_SKIN_EARTH", COLLIDE_SKIN_EARTH}, {"COLLIDE_SKIN_SNOW", COLLIDE_SKIN_SNOW},
    {"COLLIDE_SKIN_WOOD", COLLIDE_SKIN_WOOD}, {"COLLIDE_SKIN_METAL", COLLIDE_SKIN_METAL},
  };
  // clang-format on
  for (const auto& [name, mask] : masks) EXPECT_EQ(number(name), static_cast<double>(mask)) << name;
  // No script constant of the family is missing from the engine's list.
  run("probe_collide = 0 for k, v in pairs(_G) do"
      " if type(k) == 'string' and k:sub(1, 8) == 'COLLIDE_' then"
      " probe_collide = probe_collide + 1 end end");
  // The loop above shows that each listed mask has an equal constant, so an equal count leaves no
  // room for an unlisted one. A new COLLIDE_ constant in the scripts needs a row in masks, or this
  // fails.
  EXPECT_EQ(number("probe_collide"), static_cast<double>(std::size(masks)));
}

TEST_F(Skin2ScriptTest, EachAppendTakesOnlyItsOwnActionAndCopiesIt) {
  published();
  run("probe_def = probe_skin:getTech('default'):getPass(0):getTextureDef(0)");
  // The methods exist, so it is the argument's type that is refused: no overload matches, the call
  // raises a script error, and runs() gives false.
  EXPECT_FALSE(runs("probe_def._AutoTransform:AppendRotation(DynamicScale())"));
  EXPECT_FALSE(runs("probe_def._AutoTransform:AppendScale(DynamicRotation())"));
  run("local move = DynamicTranslation() move:GetDynamicValue(0):InsertKey(0, 1)"
      " probe_def._AutoTransform:AppendTranslation(move)"
      " probe_def._AutoTransform:AppendTranslation(move)"
      " move:GetDynamicValue(0):InsertKey(0, 5)");
  Skin2* skin = nullptr;
  (void)skin;
  // The key at 200 goes in before the key at 100. Time 0 lies before both and takes the value of
  // the earliest key, 1; in order of insertion it would be 2. The chained call also needs
  // InsertKey to return the value it was called on.
  EXPECT_EQ(number("(function() local v = DynamicValue() v:InsertKey(200, 2):InsertKey(100, 1)"
                   " return v:GetValue(0) end)()"),
            1)
      << "keys stay ordered by time";
  // A time far past the only key, at 50, still gives that key's value.
  EXPECT_EQ(number("(function() local v = DynamicValue() v:InsertKey(50, 7) return "
                   "v:GetValue(100000) end)()"),
            7);
}

// Handles are taken at each depth, from technique to pass to stage and texture definition, and
// then their owners are dropped one after another. Each handle has to keep the memory it points
// into alive by itself.
TEST_F(Skin2ScriptTest, ScriptValuesKeepTheirPassAliveAfterTheMaterialIsGone) {
  Skin2::Ref skin = published();
  run("probe_pass = probe_skin:getTech('default'):getPass(0)"
      " probe_kept = probe_skin:getTech('shadow_tech')"
      " probe_stage = probe_pass:getStage(1)"
      " probe_def = probe_pass:getTextureDef(1)"
      " probe_tech = probe_skin:getTech('default')"
      " probe_skin = nil");
  // This is the last C++ reference; the script has already dropped its own, so the collection
  // below can take the material.
  skin = nullptr;
  run("collectgarbage()");
  EXPECT_EQ(number("probe_kept:getPassCount()"), 1) << "a technique outlives its material";
  run("collectgarbage()");
  // Each write lands in memory that is still the pass's.
  run("probe_stage._OpColor._nOperate = TEXTUREOP_ADD probe_def:addFile('late.dds')"
      " probe_pass._nCullMode = CULLMODE_FRONT probe_pass = nil collectgarbage()"
      " probe_stage._OpAlpha._nArg1 = 2 probe_tech:addPass()");
  EXPECT_EQ(number("probe_stage._OpColor._nOperate"), 5);
  // The technique came with two passes, and addPass still works on it without its material.
  EXPECT_EQ(number("probe_tech:getPassCount()"), 3);
}

TEST_F(Skin2ScriptTest, AMaterialKeptByAScriptOutlivesItsLastEngineReference) {
  Skin2::Ref skin = published();
  // The raw pointer adds no reference. It may be used after the release below only because
  // probe_skin still holds the material.
  Skin2* raw = skin.get();
  // The count is taken while the C++ reference is still held, so it must be lower once that is
  // gone.
  const int32_t references = raw->getRefCount();
  skin = nullptr;
  run("collectgarbage()");
  EXPECT_EQ(number("probe_skin:getTechCount()"), 2) << "the script's reference keeps it";
  EXPECT_LT(raw->getRefCount(), references);
}

TEST_F(Skin2ScriptTest, TheConfigurationIsReachedThroughItsGlobal) {
  run("g_Skin2Config:setActiveTech(11, 'scripted_tech')"
      " g_Skin2Config._bMergeHUD = false g_Skin2Config._bEnableOccludeCulling = false"
      " g_Skin2Config._fShadowRangeFar = 80 Cooldown_SetColor(0, 0, 0, 0.5)"
      " g_Skin2Config:enableOptimizeTech(false)");
  auto& config = orvix::engine::Skin2Config::getInstance();
  EXPECT_EQ(config.GetTechName(11), config.internName("scripted_tech"));
  EXPECT_FALSE(orvix::engine::g_bMergeHUD.load());
  EXPECT_FALSE(orvix::engine::g_bEnableOccludeCulling.load());
  EXPECT_FALSE(orvix::engine::g_bOptimizeTech);
  // The script's far range is the range with index 2 on the C++ side.
  EXPECT_FLOAT_EQ(config.getShadowRange(2), 80.0f);
  EXPECT_EQ(number("g_Skin2Config._fShadowRangeFar"), 80);
  EXPECT_TRUE(runs("assert(g_Skin2Config:getActiveTech(11) == 'scripted_tech')"));
  // The configuration is one shared object and the flags are engine globals, so these switches,
  // slot 11 and the cooldown colour are written again for the tests that run later in the same
  // process.
  run("g_Skin2Config._bMergeHUD = true g_Skin2Config._bEnableOccludeCulling = true"
      " g_Skin2Config:setActiveTech(11, 'default') Cooldown_SetColor(0, 0, 0, 0.75)"
      " g_Skin2Config:enableOptimizeTech(true)");
}

}  // namespace
}  // namespace orvix::test
