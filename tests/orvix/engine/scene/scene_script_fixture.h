#pragma once
// The scene tests' script world: the main state with the object, math,
// TinyXML and node classes registered, a global table "probe" emptied for
// each test, and readers of its fields.
#include <gtest/gtest.h>
#include <lua.h>

#include <string>

#include "orvix/engine/node_script.h"
#include "scene_fixture.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "script/xml_script.h"

namespace orvix::test {

// The object, math, TinyXML and node classes in the main state, once.
inline void registerSceneScripts() {
  static bool registered = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regObjectScript(L);
    orvix::script::regMathTypes(L);
    orvix::script::regTinyXml(L);
    orvix::engine::registerNodeScripts(L);
    return true;
  }();
  (void)registered;
}

class SceneScriptTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    registerSceneScripts();
    run("probe = {}");
  }
  static void run(const std::string& text) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }
  // probe[field] as a number (nil gives -1), as a flag, or as a text ("nil"
  // for anything but a string or number).
  static double probeNumber(const char* field) {
    lua_State* L = pushProbe(field);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 2);
    return value;
  }
  static bool probeFlag(const char* field) {
    lua_State* L = pushProbe(field);
    const bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return value;
  }
  static std::string probeText(const char* field) {
    lua_State* L = pushProbe(field);
    const char* text = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    std::string value = text != nullptr ? text : "nil";
    lua_pop(L, 2);
    return value;
  }

 private:
  static lua_State* pushProbe(const char* field) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    lua_getglobal(L, "probe");
    lua_getfield(L, -1, field);
    return L;
  }
};

}  // namespace orvix::test
