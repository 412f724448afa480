// Skin2 creation: factories and the fallback, reuse of a material, the
// owner's priority, script texts and files, old-style skins, technique
// choice by name, kind, "default" and first, the named values, and loading
// through the passes.
#include <luabind/luabind.hpp>

#include <string>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/skin_view.h"
#include "script_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin2;
using orvix::engine::Skin2Config;
using orvix::engine::Technique2;

class Skin2CreateTest : public MaterialScriptTest {};

TEST_F(Skin2CreateTest, AFactoryFillsTechniquesPassesStagesAndDefinitions) {
  Skin2::Ref skin = create("createSkin2_TwoTech()", 3);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->_nType, 3u);
  EXPECT_EQ(skin->getTechCount(), 2u);
  // The factory added techniques of its own, so the fallback must not have run.
  EXPECT_EQ(number("fallbackRuns"), 0);
  Technique2* technique = skin->getTech("default");
  ASSERT_NE(technique, nullptr);
  ASSERT_EQ(technique->getPassCount(), 2);
  orvix::engine::Pass2* first = technique->getPass(0);
  // The script still writes to the first pass after adding a second, so adding a pass must not
  // move or replace the earlier ones.
  EXPECT_EQ(first->_nCullMode, 2) << "written through a pass kept while another was added";
  EXPECT_EQ(first->getStage(0)->_OpColor._nOperate, 2);
  EXPECT_EQ(first->getStage(0)->_OpColor._nArg1, 3);
  EXPECT_EQ(first->getStage(0)->_OpAlpha._nOperate, 1);
  EXPECT_FLOAT_EQ(first->_Material.diffuse[1], 0.25f);
  EXPECT_EQ(first->getTextureDef(1)->_files.size(), 2u);
  EXPECT_EQ(first->_ConstColor[0].GetKeyCount(), 2);
  EXPECT_TRUE(technique->getPass(1)->getTextureDef(0)->_AutoTransform.HasActions());
  EXPECT_EQ(technique->getPass(1)->getTextureDef(1)->_nType, 3);
}

// The result of a load follows its least advanced stage: 1 while a named texture is missing, 2
// while one exists but is still in state 2, and 3 once all are in state 3. The steps below move
// $f2 through these in turn.
TEST_F(Skin2CreateTest, LoadingWaitsForEveryStageAndAdvancesColours) {
  Skin2::Ref skin = create("createSkin2_TwoTech()");
  EXPECT_EQ(skin->loadToDevice(nullptr), 1u) << "named textures missing";
  device_->add("$base");
  device_->add("$f1");
  device_->add("$f2", 2);
  EXPECT_EQ(skin->loadToDevice(nullptr), 2u);
  // Only $f2 was holding the material back, so raising its state alone takes the result from 2 to
  // 3.
  device_->named["$f2"]->setState(3);
  frame(499);
  EXPECT_EQ(skin->loadToDevice(nullptr), 3u);
  EXPECT_TRUE(skin->isReady(nullptr));
  orvix::engine::Pass2* first = skin->getTech("default")->getPass(0);
  // The colour is sampled as the material loads, so the frame advance before the load has moved x
  // about halfway between its two keys.
  EXPECT_NEAR(first->currentConstColor().x, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(first->currentConstColor().y, 1.0f) << "channels without keys stay";
  EXPECT_EQ(first->stageTexture(0).get(), device_->named["$base"].get());
  EXPECT_TRUE(skin->loadAllTechniques(nullptr));
}

// A factory that succeeds but leaves the material without techniques counts as having given
// nothing. The fallback then runs one time and supplies a single "default" technique with lighting
// off.
TEST_F(Skin2CreateTest, AFactoryThatAddsNothingGetsTheFallbackOnce) {
  Skin2::Ref skin = create("createSkin2_Nothing()");
  EXPECT_EQ(number("fallbackRuns"), 1);
  ASSERT_EQ(skin->getTechCount(), 1u);
  EXPECT_FALSE(skin->getTech("default")->getPass(0)->_bEnableLight);
}

TEST_F(Skin2CreateTest, WithoutTheFallbackTheMaterialStaysEmpty) {
  // Removing the global takes the fallback away for this test only, since SetUp runs the templates
  // again before the next one.
  run("createSkin2_NoTex = nil");
  Skin2::Ref skin = create("createSkin2_Nothing()");
  EXPECT_EQ(skin->getTechCount(), 0u);
  // 4 is the result for a material with no technique at all, distinct from the 1 to 3 that
  // describe texture progress.
  EXPECT_EQ(skin->loadToDevice(nullptr), 4u);
  EXPECT_EQ(skin->chooseTechnique(nullptr), nullptr);
  // A text that does not even parse still yields a material and a true result, which create()
  // checks. Callers must look at the technique count to notice.
  Skin2::Ref broken = create("this is not lua");
  EXPECT_EQ(broken->getTechCount(), 0u) << "a script error is logged and creation goes on";
}

// A creation text that comes with data reads every global and fills its
// material, but finds none of the process functions and no debug library,
// and its assignments stay in its own environment; the engine's own texts
// still see everything. One that calls a hidden function fails with one
// Error line and the material gets the fallback.
TEST_F(Skin2CreateTest, ACreationTextOfDataRunsInTheRestrictedEnvironment) {
  // noteReach is defined by an engine text, so its assignment to reached lands in the real globals
  // even when a restricted text calls it. That lets the test read the answers, while leaked is
  // assigned by the probe itself and stays in the probe's environment.
  run("function noteReach(...) reached = {...} end");
  const char* probe =
      "noteReach(os.execute ~= nil, os.remove ~= nil, os.getenv ~= nil, debug ~= nil, "
      "os.time ~= nil, orvix_load.skin2 ~= nil) createSkin2_TwoTech() leaked = 1";
  struct Case {
    bool fromData;
    int hidden;  // 1 where the process functions and debug are reachable
  };
  for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.fromData ? "data" : "engine");
    // Both globals are cleared first, so the second case cannot pass on what the first one left
    // behind.
    run("reached = nil leaked = nil");
    Skin2::Ref skin;
    if (c.fromData)
      EXPECT_TRUE(Skin2::CreateSkin2FromData(skin, probe, 0, nullptr, nullptr));
    else
      EXPECT_TRUE(Skin2::CreateSkin2(skin, probe, 0, nullptr, nullptr));
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getTechCount(), 2u);
    // The first four entries are the three process functions and debug, counted from 1 as Lua
    // does. The "and 1 or 0" turns each boolean into a number, because number() gives -1 for
    // anything else.
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(number(("reached[" + std::to_string(i) + "] and 1 or 0").c_str()), c.hidden) << i;
    EXPECT_EQ(number("reached[5] and 1 or 0"), 1) << "os.time stays";
    EXPECT_EQ(number("reached[6] and 1 or 0"), 1) << "the material is in orvix_load";
    EXPECT_EQ(isNil("leaked"), c.fromData);
  }
  // Emptied so that the count below covers only the failing text.
  log_.clear();
  const double fallbacks = number("fallbackRuns");
  Skin2::Ref failed;
  Skin2::CreateSkin2FromData(failed, "os.execute('true')", 0, nullptr, nullptr);
  EXPECT_EQ(loggedCount("[Skin2::CreateSkin2]"), 1);
  EXPECT_TRUE(logged("execute"));
  EXPECT_EQ(number("fallbackRuns"), fallbacks + 1);
  // The global that hands the material to the text is cleared even when the text stops with an
  // error.
  EXPECT_TRUE(isNil("orvix_load.skin2"));
}

// A reference that already holds a material is kept, not replaced. The type changes to 4, but the
// count stays at 2, so neither the factory nor the fallback adds to a material that has
// techniques.
TEST_F(Skin2CreateTest, AnExistingMaterialIsReusedWithItsTechniques) {
  Skin2::Ref skin = create("createSkin2_TwoTech()");
  Skin2* before = skin.get();
  EXPECT_TRUE(Skin2::CreateSkin2(skin, "createSkin2_Nothing()", 4, nullptr, nullptr));
  EXPECT_EQ(skin.get(), before);
  EXPECT_EQ(skin->getTechCount(), 2u);
  EXPECT_EQ(skin->_nType, 4u);
}

TEST_F(Skin2CreateTest, TheOwnersPriorityIsSetBeforeTheFactoryRuns) {
  TestMaterialSource owner;
  // The material stores the priority without the 0x4000 base, so 0x4005 reads back as 5. The
  // texture definition made by the factory keeps its own 0.
  owner.priority = 0x4000 + 5;
  Skin2::Ref skin = create("createSkin2_TwoTech()", 0, &owner);
  EXPECT_EQ(skin->_texturePriority, 5);
  EXPECT_EQ(skin->getTech("default")->getPass(0)->getTextureDef(0)->_texturePriority, 0);
  Skin2::Ref folder;
  Skin2::CreateSkin2(folder, nullptr, 0, nullptr, "/skin2/water");
  EXPECT_EQ(folder->_basePath, "/skin2/water");
}

TEST_F(Skin2CreateTest, LoadRunsTextsAndSkipsEmptyOnes) {
  // Without the fallback the material starts with no techniques, so a count of 0 after the empty
  // and null loads shows that they added nothing.
  run("createSkin2_NoTex = nil");
  Skin2::Ref skin = create(nullptr);
  skin->load("");
  skin->load(nullptr);
  EXPECT_EQ(skin->getTechCount(), 0u);
  // While a text runs, orvix_load.skin2 is the material being loaded. It is nil again afterwards,
  // so a script that needs the material later has to store it elsewhere.
  skin->load("orvix_load.skin2:addNewTech('from_text')");
  EXPECT_NE(skin->getTech("from_text"), nullptr);
  EXPECT_TRUE(isNil("orvix_load.skin2"));
}

TEST_F(Skin2CreateTest, AMissingScriptFileIsLoggedAndReportsFailed) {
  Skin2::Ref skin = create("createSkin2_TwoTech()");
  skin->loadFromFile("/no/such/material.lua");
  EXPECT_TRUE(logged("[Skin2::loadFromFile]open /no/such/material.lua failed."));
  // A file that cannot be opened leaves no script pending, so later loads have nothing to wait
  // for.
  EXPECT_EQ(skin->_pendingScript, nullptr);
}

// An old skin with one named layer. The null for layer 1 ends the list, so the converter receives
// two arguments: the shader name and rock_map.
class StandInSkin : public orvix::engine::OldSkinView {
 public:
  const char* skinShaderName() const override { return "rock_shader"; }
  const char* firstGroupLayerName(int layer) const override {
    return layer == 0 ? "rock_map" : nullptr;
  }
};

TEST_F(Skin2CreateTest, AnOldStyleSkinGoesThroughTheConverterFunction) {
  Skin2::Ref skin = create(nullptr);
  const int fallbacks = static_cast<int>(number("fallbackRuns"));
  skin->clearVar();
  StandInSkin old;
  Skin2::Ref fresh;
  {
    // The fallback is away while fresh is created, so fresh has no techniques before the
    // conversion. Running the templates again brings the fallback and the converter function back.
    run("createSkin2_NoTex = nil");
    fresh = create(nullptr);
    run(kMaterialTemplates);
  }
  EXPECT_TRUE(fresh->loadFromSkin(&old, nullptr));
  EXPECT_EQ(number("#fromSkinArgs"), 2);
  EXPECT_TRUE(runs("assert(fromSkinArgs[1] == 'rock_shader' and fromSkinArgs[2] == 'rock_map')"));
  // A name given by the caller takes the place of the skin's own shader name as the first
  // argument.
  EXPECT_TRUE(fresh->loadFromSkin(&old, "named"));
  EXPECT_TRUE(runs("assert(fromSkinArgs[1] == 'named')"));
  // With no converter function the call reports false, yet the material is still usable, because
  // the fallback fills it with one technique.
  run("createSkin2FromSkin = nil");
  Skin2::Ref empty;
  run("createSkin2_NoTex = nil");
  empty = create(nullptr);
  run("function createSkin2_NoTex() orvix_load.skin2:addNewTech('default') end");
  EXPECT_FALSE(empty->loadFromSkin(&old, nullptr));
  EXPECT_EQ(empty->getTechCount(), 1u) << "the fallback";
  (void)fallbacks;
}

// These tests change slot 9 of the singleton configuration. Resetting it in TearDown also covers a
// test that stops early on a failed assertion.
class Skin2ChoiceTest : public Skin2CreateTest {
 protected:
  void TearDown() override {
    Skin2Config::getInstance().SetTechName(9, "default");
    Skin2CreateTest::TearDown();
  }
};

TEST_F(Skin2ChoiceTest, AMissingConfiguredTechniqueIsLoggedOnceAndDefaultChosen) {
  Skin2Config::getInstance().SetTechName(9, "water_hi");
  Skin2::Ref skin = create("createSkin2_TwoTech()", 9);
  for (int frameCount = 0; frameCount < 3; ++frameCount) {
    // Clearing the kept choice forces a full lookup on each pass, so the single log line comes
    // from the material remembering the miss and not from a cached technique.
    skin->_chosenTechnique = nullptr;
    EXPECT_EQ(skin->chooseTechnique(nullptr), skin->getTech("default"));
  }
  EXPECT_EQ(loggedCount("[Skin2::chooseTechnique] can't find tech(water_hi)"), 1);
  Skin2::Ref other = create("createSkin2_TwoTech()", 9);
  other->chooseTechnique(nullptr);
  // The log still holds the first material's line, so 2 means one line from each material.
  EXPECT_EQ(loggedCount("can't find tech(water_hi)"), 2) << "once per material";
}

// An explicit name wins, then the technique configured for the material's type, then "default",
// and last the first technique in the material's own order.
TEST_F(Skin2ChoiceTest, ChoiceByNameKindDefaultAndFirst) {
  Skin2::Ref skin = create("createSkin2_TwoTech()", 9);
  Technique2* shadow = skin->getTech("shadow_tech");
  EXPECT_EQ(skin->chooseTechnique("shadow_tech"), shadow);
  EXPECT_EQ(skin->getChosenTechnique(), shadow);
  Skin2Config::getInstance().SetTechName(9, "shadow_tech");
  EXPECT_EQ(skin->chooseTechnique(nullptr), shadow);

  run("createSkin2_NoTex = nil");
  // This material has neither "default" nor the configured name, which leaves only the last
  // resort.
  Skin2::Ref noDefault = create(
      "local s = orvix_load.skin2; s:addNewTech('zeta'); "
      "s:addNewTech('alpha')",
      9);
  Skin2Config::getInstance().SetTechName(9, "missing_one");
  Technique2* lowest = noDefault->getTech(nullptr);
  EXPECT_EQ(noDefault->chooseTechnique(nullptr), lowest);
  // Techniques are ordered by the address of their interned names, not by spelling, so either
  // alpha or zeta may come first. The test therefore compares the pointers instead of expecting a
  // fixed name.
  EXPECT_LT(reinterpret_cast<uintptr_t>(lowest->getName()),
            reinterpret_cast<uintptr_t>(
                noDefault->getTech(lowest->getName() == std::string("zeta") ? "alpha" : "zeta")
                    ->getName()));
  Skin2::Ref none = create(nullptr);
  EXPECT_EQ(none->loadToDevice(nullptr), 4u);
  Skin2::Ref passless = create("orvix_load.skin2:addNewTech('default')");
  // No passes means no textures to wait for, so the load counts as complete, unlike the 4 of a
  // material without techniques.
  EXPECT_EQ(passless->loadToDevice(nullptr), 3u) << "a technique without passes";
}

TEST_F(Skin2CreateTest, VariablesOfEveryKindReadBack) {
  Skin2::Ref skin = create("createSkin2_Nothing()");
  // orvix_load.skin2 is cleared after the load, so the text copies the material into a global that
  // later scripts can use.
  skin->load("probe_skin = orvix_load.skin2");
  run("probe_skin:addVar('f', 1.5) probe_skin:addVar2('v2', 1, 2)"
      " probe_skin:addVar3('v3', 1, 2, 3) probe_skin:addVar4('v4', 1, 2, 3, 4)"
      " probe_skin:addVarVec3('w3', Vector3f(4, 5, 6)) probe_skin:addVarVec4('w4', Vector4f(1, 1, "
      "1, 7))"
      " probe_skin:addVarMat4('m4', Matrix44f())");
  EXPECT_EQ(number("probe_skin:getVar('f')"), 1.5);
  EXPECT_EQ(number("probe_skin:getVar('v2').y"), 2);
  // A two-component value comes back as a wider vector whose missing part is 0.
  EXPECT_EQ(number("probe_skin:getVar('v2').z"), 0);
  EXPECT_EQ(number("probe_skin:getVar('v3').z"), 3);
  EXPECT_EQ(number("probe_skin:getVar('v4').w"), 4);
  EXPECT_EQ(number("probe_skin:getVar('w3').x"), 4);
  EXPECT_EQ(number("probe_skin:getVar('w4').w"), 7);
  EXPECT_TRUE(isNil("probe_skin:getVar('never')"));
  // Scripts cannot build this type, so the value is set from C++. Element 1 of the matrix comes
  // back as y.
  orvix::kernel::AttribMat22 mat2;
  mat2.m[1] = 9;
  skin->setVar("m2", orvix::kernel::AttribValue(mat2));
  EXPECT_EQ(number("probe_skin:getVar('m2').y"), 9) << "a 2x2 matrix reads as a 4-vector";
  for (const char* value : {"Matrix33f()", "Vector4f(1, 2, 3, 4)", "{1, 2, 3, 4}"})
    EXPECT_FALSE(runs(std::string("probe_skin:addVarMat2('m2b', ") + value + ")"))
        << "scripts have no 2x2 matrix to give: " << value;
  EXPECT_EQ(skin->findVar("m2b"), nullptr);
  // A wide string can be stored but has no script form, so reading it gives nil and a log line
  // that names the variable.
  skin->setVar("wide", orvix::kernel::AttribValue(std::u16string(u"x")));
  EXPECT_TRUE(isNil("probe_skin:getVar('wide')"));
  EXPECT_TRUE(logged("[luaGetSkin2Var]not support type of var(wide)"));
  run("probe_skin:removeVar('f')");
  EXPECT_EQ(skin->findVar("f"), nullptr);
  run("probe_skin:clearVar()");
  EXPECT_EQ(skin->findVar("v2"), nullptr);
  // The script state outlives the test, so the global is dropped to stop it referring to this
  // material.
  run("probe_skin = nil");
}

}  // namespace
}  // namespace orvix::test
