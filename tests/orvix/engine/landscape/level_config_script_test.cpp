// The level configuration from scripts: "LookupNlevelconfig" finds the
// node of a level, "OVNlevelconfig" answers as a transform node, the
// parameter sets it hands out are the node's own (vector properties too),
// "Assign" copies every field, the override flags read and write, and the
// custom flag keeps its value whatever a script assigns.
#include <luabind/luabind.hpp>

#include "level_config_fixture.h"
#include "orvix/engine/scene/scene_script_fixture.h"

namespace orvix::test {
namespace {

class LevelConfigScriptTest : public LevelConfigTest {
 protected:
  void SetUp() override {
    LevelConfigTest::SetUp();
    registerSceneScripts();
    run("probe = {}");
  }
  void TearDown() override {
    run("probe = nil; level = nil; inner = nil; collectgarbage()");
    LevelConfigTest::TearDown();
  }
  static void run(const std::string& text) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }
  template <class T>
  static void setGlobal(const char* name, const T& value) {
    luabind::globals(LuaManager::getInstance()->getMainState())[name] = value;
  }
  static double probe(const char* field) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    lua_getglobal(L, "probe");
    lua_getfield(L, -1, field);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 2);
    return value;
  }
};

TEST_F(LevelConfigScriptTest, ScriptsReachTheNodesOwnParameterSets) {
  LevelRef level = makeLevel();
  orvix::utils::AutoRef<orvix::engine::Node> inner(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(level->append(inner));
  setGlobal("inner", inner.get());
  run("level = LookupNlevelconfig(inner)\n"
      "probe.found = level ~= nil and 1 or 0\n"
      "level:setOrigin(Vector3f(4, 0, 0))\n"
      "local p = level:GetCurrEnvParam()\n"
      "p._fFogNear = 12\n"
      "p._vFogColor.x = 0.25\n"
      "local c = level:GetCurrEnvParam()._vFogColor\n"
      "c.y = 0.75\n"
      "p._sSkybox = '/sky/s.xml'\n"
      "level:GetCustomEnvParam():Assign(p)\n"
      "level:GetOverrideEnvParam()._fWindFrequence = 7\n"
      "level._nOverrideEnvParamFlag = 129\n"
      "probe.flags = level._nOverrideEnvParamFlag\n"
      "level._bEnableCustomEnvParam = true\n"
      "probe.custom = level._bEnableCustomEnvParam and 1 or 0\n"
      "probe.missing = LookupNlevelconfig(nil) == nil and 1 or 0\n");
  EXPECT_EQ(probe("found"), 1);
  EXPECT_FLOAT_EQ(level->getMatrix()[3], 4);  // the transform's methods
  EXPECT_FLOAT_EQ(level->applied().fogNear, 12);
  EXPECT_FLOAT_EQ(level->applied().fogColor.x, 0.25f);
  EXPECT_FLOAT_EQ(level->applied().fogColor.y, 0.75f);
  EXPECT_EQ(level->custom().skybox, "/sky/s.xml");
  EXPECT_FLOAT_EQ(level->custom().fogColor.y, 0.75f);
  EXPECT_EQ(level->custom().waterParticle, level->applied().waterParticle);
  EXPECT_FLOAT_EQ(level->overrideParam().windFrequency, 7);
  EXPECT_EQ(level->overrideFlags(), 129u);
  EXPECT_EQ(probe("flags"), 129);
  EXPECT_FALSE(level->customEnabled());
  EXPECT_EQ(probe("custom"), 0);
  EXPECT_EQ(probe("missing"), 1);
}

}  // namespace
}  // namespace orvix::test
