// debug.sethook and debug.gethook on a core whose hook belongs to the whole
// state: one script hook, whichever thread set it or runs.
#include <gtest/gtest.h>

#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

// Runs chunks that set, read and clear the debug hook, each test on a fresh Lua state, and
// compares the text they return. Inside one test the hook stays with the state from chunk to
// chunk, so the chunks clear it themselves before they return. A failing chunk gives its message
// with "error: " in front, so it shows up as a mismatch in the comparison.
class DebugHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    lua_pushthread(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "test.mainthread");
    luaL_openlibs(L);
  }
  void TearDown() override { lua_close(L); }

  // Runs text and returns its first result as a string ("error: ..." on failure).
  std::string run(const char* text) {
    if (luaL_loadstring(L, text) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      std::string message = std::string("error: ") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return message;
    }
    const char* result = lua_tostring(L, -1);
    // Copied before the pop, because the characters belong to a Lua string that may be collected
    // once it leaves the stack.
    std::string text_result = result ? result : "(not a string)";
    lua_pop(L, 1);
    return text_result;
  }

  lua_State* L = nullptr;
};

void nativeHook(lua_State*, lua_Debug*) {}

TEST_F(DebugHooks, MaskAndCountRoundTrip) {
  // gethook writes the mask in the fixed order c, r, l, so 'lc' comes back as "cl". An empty mask
  // with count 1000 is still a hook and gives " 1000". With no hook the parts are "nil ", an empty
  // mask, a space and 0, hence the two spaces in "nil  0".
  struct Case {
    const char* set;
    const char* expected;
  } cases[] = {
      {"debug.sethook(function() end, 'crl', 0)", "crl 0"},
      {"debug.sethook(function() end, 'lc', 0)", "cl 0"},
      {"debug.sethook(function() end, '', 1000)", " 1000"},
      {"debug.sethook(function() end, 'r', 7)", "r 7"},
      {"debug.sethook()", "nil  0"},
  };
  for (const Case& c : cases) {
    // The hook is read before it is cleared, and clearing it keeps it from running into the next
    // case.
    std::string text = std::string(c.set) +
                       " local f, m, n = debug.gethook() debug.sethook() "
                       "return (f == nil and 'nil ' or '') .. m .. ' ' .. n";
    EXPECT_EQ(run(text.c_str()), c.expected) << c.set;
  }
}

TEST_F(DebugHooks, AHookSetInACoroutineServesEveryThread) {
  // The coroutine has ended when f runs twice on the main thread, so the calls are counted only if
  // the hook is not bound to the thread that set it. The test asks for at least 2 because the
  // closing debug.sethook call is counted too.
  EXPECT_EQ(
      run("local calls = 0 "
          "coroutine.wrap(function() debug.sethook(function(e) calls = calls + 1 end, 'c') end)() "
          "local function f() end f() f() "
          "debug.sethook() return tostring(calls >= 2)"),
      "true");
  // an explicit thread argument is accepted and still sets the state's hook
  EXPECT_EQ(run("local co = coroutine.create(function() end) local seen = 0 "
                "debug.sethook(co, function() seen = seen + 1 end, 'c') "
                "local function f() end f() local hook = debug.gethook(co) "
                "debug.sethook() return tostring(seen > 0 and hook ~= nil)"),
            "true");
}

TEST_F(DebugHooks, LineEventsCarryTheLine) {
  EXPECT_EQ(run("local lines = {} "
                "local function body()\n"
                "  local a = 1\n"
                "  return a\n"
                "end\n"
                "debug.sethook(function(event, line) lines[#lines + 1] = event .. line end, 'l') "
                "body() debug.sethook() return table.concat(lines, ',', 1, 2)"),
            "line2,line3");
}

TEST_F(DebugHooks, ANativeHookIsReportedAsExternal) {
  // Set through the C API, so there is no Lua function to hand back; gethook gives the string
  // "external hook" instead, which is why f can be concatenated.
  lua_sethook(L, nativeHook, LUA_MASKCALL, 0);
  EXPECT_EQ(run("local f, m = debug.gethook() return f .. ' ' .. m"), "external hook c");
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(run("return tostring(debug.gethook())"), "nil");
}

TEST_F(DebugHooks, WrongArgumentsAreArgumentErrors) {
  // pcall calls sethook directly, so Lua finds no name for it and the message says '?'. select(2,
  // ...) drops pcall's false and keeps the message.
  EXPECT_EQ(run("return select(2, pcall(debug.sethook, 1, 'c'))"),
            "bad argument #1 to '?' (function expected, got number)");
  // Once a function is given the mask has no default, unlike the count, which other chunks here
  // leave out.
  EXPECT_EQ(run("return select(2, pcall(debug.sethook, function() end))"),
            "bad argument #2 to '?' (string expected, got no value)");
}

}  // namespace
