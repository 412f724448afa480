// The home's place in the master registration: step 8 filled once however
// often the installer runs, the step putting the one home into the script
// manager's state as "g_ClientHome", and "isPlayerHome" answering the
// home's map instance id, 0 before the first home data.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lualib.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/bindings/item_functions.h"
#include "client/game/home/client_home.h"
#include "client/game/home/client_home_script.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace cvgame::home::binding_test {
namespace {

constexpr int kHomeStep = 8;

TEST(ClientHomeBinding, InstallerFillsStepEightOnce) {
  orvix::test::CaptureAppender errors{orvix::kernel::LOG_ERROR};
  InstallClientHomeBindings();
  InstallClientHomeBindings();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(kHomeStep));
  EXPECT_STREQ(cvbind::bindingStepName(kHomeStep), "ClientHome");
  EXPECT_FALSE(errors.contains("[setBindingStep]")) << "the filler is added once";
  EXPECT_FALSE(cvbind::setBindingStep(kHomeStep, &ClientHome::registerScript)) << "already there";
}

TEST(ClientHomeBinding, StepPutsTheOneHomeIntoTheManagersState) {
  LuaManager& lua = *LuaManager::getInstance();
  lua_State* L = lua.getCurrentState();
  ASSERT_NE(L, nullptr);
  ClientHome::registerScript();
  ClientHome::registerScript();
  luabind::object global;
  ASSERT_TRUE(lua.getLuaObj(global, "g_ClientHome", LUA_TUSERDATA));
  EXPECT_EQ(luabind::object_cast<ClientHome*>(global), &ClientHome::Instance());
  ASSERT_TRUE(lua.DoString("home_step_answer = g_ClientHome:goHome(0) g_ClientHome = nil"));
  luabind::object answer;
  ASSERT_TRUE(lua.getLuaObj(answer, "home_step_answer", LUA_TNUMBER));
  EXPECT_EQ(luabind::object_cast<int>(answer), 2);
  ASSERT_TRUE(lua.DoString("home_step_answer = nil"));
}

// The game object's own check needs an id of at least 1; the script's
// compares alone, so 0 is the home before any home data.
TEST(ClientHomeBinding, IsPlayerHomeAnswersTheHomesMapInstance) {
  InstallClientHomeBindings();
  ClientHome& home = ClientHome::Instance();
  const uint32_t kept = home._nMapImplID;
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  luabind::open(L);
  luabind::module(L)[cvbind::itemFunctions()];
  const auto ask = [L](const char* chunk) {
    if (luaL_dostring(L, chunk) != 0) return std::string("error: ") + lua_tostring(L, -1);
    std::string text = lua_toboolean(L, -1) ? "true" : "false";
    lua_pop(L, 1);
    return text;
  };
  struct Case {
    uint32_t mapImplId;
    const char* chunk;
    const char* answer;
  };
  const Case cases[] = {
      {0, "return isPlayerHome(0, 0)", "true"},
      {0, "return isPlayerHome(1, 0)", "false"},
      {4464, "return isPlayerHome(4464, 0)", "true"},
      {4464, "return isPlayerHome(0, 0)", "false"},
  };
  for (const Case& c : cases) {
    home._nMapImplID = c.mapImplId;
    EXPECT_EQ(ask(c.chunk), c.answer) << c.mapImplId << ": " << c.chunk;
  }
  home._nMapImplID = kept;
  lua_close(L);
}

}  // namespace
}  // namespace cvgame::home::binding_test
