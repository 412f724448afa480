#pragma once
// Actor tables written by the tests on the manager's main state. The
// script classes that the actor passes values of are registered once; each
// test gets an empty global "calls" that the fixture methods append their
// calls to, and the globals it defines are removed after it.
#include <gtest/gtest.h>
#include <lua.h>

#include <fstream>
#include <iterator>
#include <luabind/luabind.hpp>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/actor_lua.h"
#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/node_script.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "script/runtime/runtime_fixture.h"
#include "script/xml_script.h"
#include "support/engine_simple_character.h"
#include "support/sample_entry_script.h"
#include "support/scene_test_nodes.h"
#include "zephrin/ability_cache.h"

namespace cvchars::test {

using client::characters::ActorLua;

// An actor that counts the look refreshes its equip asks for.
class RecordingActor : public ActorLua {
 public:
  int lookRefreshes = 0;

 protected:
  void onLookComponentChanged() override { ++lookRefreshes; }
};

#ifdef ORVIX_CLIENT_SAMPLE_TEMPLATES
// The sample's client script, which holds its actor script, with the
// scripts it runs in place of their lines; empty when it cannot be read. The functions its top
// level calls, which the client registers before it runs the script (the ability cache's), are
// registered in the main state once.
inline std::string SampleEntryScript() {
  lua_State* main = LuaManager::getInstance()->getMainState();
  lua_getglobal(main, "setAbilityLuaType");
  const bool missing = lua_isnil(main, -1);
  lua_pop(main, 1);
  if (missing) zephrin::regAbilityLua();
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string templates = std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/script/";
  // The sample serves its scripts from "/script/client/", made from the
  // templates' "script/" folder.
  return orvix::test::WithFilesItRuns(read(templates + "entry.lua"), [&](const std::string& path) {
    return read(templates + path.substr(path.rfind('/') + 1));
  });
}
#endif

// The engine's own simple character in place of the scene tests' stand-in.
using orvix::test::UseEngineSimpleCharacter;

class ActorTest : public orvix::test::ManagerTest {
 protected:
  // The classes are registered before the fixtures' members are made, so
  // that characters made as members get their actor tables even in the
  // first test of a run.
  ActorTest() { registerActorClasses(); }
  static void registerActorClasses() {
    static bool registered = [] {
      orvix::test::registerSceneTestClasses();
      // A concrete engine character for the bones that scripts answer.
      q5Kernel_RegisterObjectType(
          "ActorTestFigure",
          []() -> orvix::kernel::q5Object* { return new orvix::engine::Ncharsimple; },
          [](orvix::kernel::q5Object* object) {
            delete dynamic_cast<orvix::engine::Ncharsimple*>(object);
          },
          &orvix::engine::Ncharsimple::Ncharsimple_ScriptInterface::instance());
      // The text nodes of the head texts.
      q5Kernel_RegisterObjectType(
          "Ntextsegment",
          []() -> orvix::kernel::q5Object* { return new orvix::engine::Ntextsegment; },
          [](orvix::kernel::q5Object* object) {
            delete dynamic_cast<orvix::engine::Ntextsegment*>(object);
          },
          &orvix::engine::Ntextsegment::Ntextsegment_ScriptInterface::instance());
      lua_State* state = LuaManager::getInstance()->getMainState();
      orvix::script::regObjectScript(state);
      orvix::script::regMathTypes(state);
      orvix::script::regTinyXml(state);
      orvix::engine::registerNodeScripts(state);
      orvix::engine::RegisterCharacterScripts(state);
      orvix::engine::RegisterCharacterNodeScripts(state);
      client::characters::regActorLua();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    ManagerTest::SetUp();
    // rec(...) appends its arguments, the actor table shown as "A", as one
    // entry.
    ASSERT_TRUE(
        manager_->DoString("calls = {}\n"
                           "function rec(...)\n"
                           "  local t = {}\n"
                           "  for i = 1, select('#', ...) do\n"
                           "    local v = select(i, ...)\n"
                           "    t[i] = (v ~= nil and v == A) and 'A' or tostring(v)\n"
                           "  end\n"
                           "  calls[#calls + 1] = table.concat(t, ' ')\n"
                           "end"));
    log_.clear();
  }
  void TearDown() override {
    actors_.clear();
    initializer() = luabind::object();
    modelInitializer() = luabind::object();
    EXPECT_TRUE(manager_->DoString(
        "calls = nil; rec = nil; A = nil; B = nil; Actor = nil; Attribute = nil; CallBack = nil; "
        "probe = nil; got = nil; collectgarbage()"));
    ManagerTest::TearDown();
  }

  static luabind::object& initializer() {
    return client::scripts::cachedFunction("Actor.initialize");
  }
  static luabind::object& modelInitializer() {
    return client::scripts::cachedFunction("Actor.modelInitialize");
  }

  // A new actor whose table the chunk fills through the global "A".
  RecordingActor& makeActor(const std::string& chunk = "") {
    actors_.push_back(std::make_unique<RecordingActor>());
    RecordingActor& actor = *actors_.back();
    actor._objUnit = luabind::object(L, static_cast<ActorLua*>(&actor));
    define(actor, chunk);
    return actor;
  }
  void define(ActorLua& actor, const std::string& chunk, const char* global = "A") {
    luabind::globals(L)[global] = actor._objActor;
    EXPECT_TRUE(manager_->DoString(chunk.c_str())) << chunk;
  }
  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  // A script expression's value, read through the global "got" (which the
  // test clears); T{} when the expression fails.
  template <class T>
  T value(const std::string& expression) {
    if (!run("got = " + expression)) return T{};
    return luabind::object_cast<T>(luabind::globals(L)["got"]);
  }
  // The expression's value as tostring shows it.
  std::string shown(const std::string& expression) {
    return value<std::string>("tostring(" + expression + ")");
  }

  // The calls the fixture methods recorded, one entry each.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    luabind::object list = luabind::globals(L)["calls"];
    if (luabind::type(list) != LUA_TTABLE) return out;
    for (luabind::iterator i(list), end; i != end; ++i)
      out.push_back(luabind::object_cast<std::string>(*i));
    return out;
  }
  // The log lines that contain the text.
  int linesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log_.lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  int lineCount() const { return static_cast<int>(log_.lines().size()); }
  // The failure line's start up to the given beginning of its text.
  static std::string failureLine(const std::string& label, const std::string& text) {
    return "[LUA]error occurred when call " + label + ". bug: " + text;
  }

  std::vector<std::unique_ptr<RecordingActor>> actors_;
};

// The character classes registered once per process, with a reader of a
// script expression's value (through the global "got").
class CharClassTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    static const bool registered = (client::characters::regCharacterLua(), true);
    (void)registered;
  }
  void TearDown() override {
    EXPECT_TRUE(run("got = nil"));
    ActorTest::TearDown();
  }
  // An index list's call, which fills the table t: its number result, then
  // the values it stored as "a,b,c".
  std::string listed(const std::string& call) {
    if (!run("t = {}\nlocal n = " + call +
             "\n"
             "local s = {} for i, v in ipairs(t) do s[i] = tostring(v) end\n"
             "got = tostring(n) .. ' ' .. table.concat(s, ',')"))
      return "<failed>";
    return luabind::object_cast<std::string>(luabind::globals(L)["got"]);
  }
};

}  // namespace cvchars::test
