#pragma once
// The material tests with scripts: the script classes registered once, and
// a minimal set of material template factories (what the entry template
// script defines) run into the script state before each test.
#include <lua.h>

#include <string>

#include "material_fixture.h"
#include "orvix/engine/material/material_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/material_script_bindings.h"
#include "support/material_templates.h"

namespace orvix::test {

class MaterialScriptTest : public MaterialTest {
 protected:
  void SetUp() override {
    MaterialTest::SetUp();
    orvix::test::RegisterMaterialScriptBindings();
    run(kMaterialTemplates);
  }
  static void run(const std::string& text) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }
  static bool runs(const std::string& text) {
    return LuaManager::getInstance()->DoString(text.c_str());
  }
  static double number(const char* expression) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    const std::string text = std::string("probe_value = ") + expression;
    if (!LuaManager::getInstance()->DoString(text.c_str())) return -9999;
    lua_getglobal(L, "probe_value");
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
  }
  static bool isNil(const char* expression) {
    return number((std::string("(") + expression + ") == nil and 1 or 0").c_str()) == 1;
  }
  static orvix::engine::Skin2::Ref create(const char* text, uint32_t type = 0,
                                          orvix::engine::MaterialSource* owner = nullptr) {
    orvix::engine::Skin2::Ref skin;
    EXPECT_TRUE(orvix::engine::Skin2::CreateSkin2(skin, text, type, owner, nullptr));
    return skin;
  }
};

}  // namespace orvix::test
