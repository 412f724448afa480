// A unit of script bindings registers once per state: the second request on
// the same state (or one of its coroutines) is refused, another state starts
// its own record, and the object bindings registered twice leave one
// "CreateObject" that scripts can call.
#include <lua.h>

#include "script/object_script.h"
#include "script/registration_once.h"
#include "script_state_fixture.h"

namespace orvix::script {
namespace {

using RegistrationOnce = test::ScriptState;

TEST_F(RegistrationOnce, EachUnitOncePerStateAndEveryStateItsOwn) {
  EXPECT_TRUE(beginScriptRegistration(L, "first"));
  EXPECT_FALSE(beginScriptRegistration(L, "first"));
  EXPECT_FALSE(beginScriptRegistration(L, "first"));
  EXPECT_TRUE(beginScriptRegistration(L, "second"));
  // A coroutine shares its state's record.
  lua_State* thread = lua_newthread(L);
  EXPECT_FALSE(beginScriptRegistration(thread, "second"));
  EXPECT_TRUE(beginScriptRegistration(thread, "third"));
  EXPECT_FALSE(beginScriptRegistration(L, "third"));
  lua_pop(L, 1);
  // Another state has registered nothing.
  lua_State* other = luaL_newstate();
  EXPECT_TRUE(beginScriptRegistration(other, "first"));
  EXPECT_FALSE(beginScriptRegistration(other, "first"));
  lua_close(other);
  EXPECT_FALSE(beginScriptRegistration(nullptr, "first"));
  EXPECT_FALSE(beginScriptRegistration(L, nullptr));
  // The record leaves nothing on the stack and no global behind.
  EXPECT_EQ(lua_gettop(L), baseTop_);
  EXPECT_EQ(text("rawget(_G, 'first')"), "nil");
}

TEST_F(RegistrationOnce, ObjectBindingsRegisteredTwiceKeepOneCreateObject) {
  regObjectScript(L);
  regObjectScript(L);
  // Two identical overloads would make the call ambiguous.
  EXPECT_EQ(run("ref = CreateObject('NoSuchClass', 'x')"), "");
  EXPECT_EQ(text("ref.pointer"), "nil");
  EXPECT_EQ(run("ref = nil holder = AutorefObject() holder = nil collectgarbage()"), "");
}

}  // namespace
}  // namespace orvix::script
