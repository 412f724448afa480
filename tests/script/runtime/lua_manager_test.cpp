// The script manager: its start-up, libraries, chunks, dotted names, tables
// and type checks on the process's main script state.
#include "script/lua_manager.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdlib>
#include <string>
#include <utility>

#include "runtime_fixture.h"
#include "script/thread_script_state.h"

namespace {

using orvix::test::CaptureAppender;
using orvix::test::CountLines;
using orvix::test::ManagerTest;

// Start-up and shutdown need a process of their own: the manager lives once
// per process. The child is a fresh run of this program.
class ManagerLifetime : public ::testing::Test {
 protected:
  // This style starts the program again for each EXPECT_EXIT. The "fast" style would merely fork,
  // and the child would inherit a manager already created by an earlier test.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ManagerLifetime, FirstUseLogsTheStartUpLineOnce) {
  // The log capture is set up before the first getInstance, or the start-up line would be gone by
  // the time it is counted. The child cannot report through gtest, so all conditions are joined
  // into one exit code; _Exit then leaves without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        CaptureAppender log;
        LuaManager* first = LuaManager::getInstance();
        LuaManager* second = LuaManager::getInstance();
        const bool ok = first == second && first->getMainState() != nullptr &&
                        first->getCurrentState() == first->getMainState() &&
                        CountLines(log, "LuaManager created.\r\n") == 1 &&
                        getThreadScriptState() == first->getMainState();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ManagerLifetime, ShutdownClearsTheCurrentStateAndLogsEachTime) {
  // The manager is created before the capture, so the log holds just shutdown lines. A second
  // shutdown is allowed and logs again. The main state pointer keeps its value afterwards, while
  // the current state becomes null, and with it DoString returns false.
  EXPECT_EXIT(
      {
        LuaManager* manager = LuaManager::getInstance();
        lua_State* main = manager->getMainState();
        CaptureAppender log;
        manager->shutdown();
        manager->shutdown();
        const bool ok = manager->getCurrentState() == nullptr && manager->getMainState() == main &&
                        CountLines(log, "LuaManager Destroyed.\r\n") == 2 &&
                        !manager->DoString("x = 1");
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

using ScriptManager = ManagerTest;

// Scripts get no io, package or require, so these libraries give them no file access and no module
// loading. A global that does not exist is pushed as nil, which lets the same loop check present
// and absent names; class comes from luabind.
TEST_F(ScriptManager, MainStateOpensTheClientLibrariesOnly) {
  const struct {
    const char* global;
    int type;
  } cases[] = {
      {"print", LUA_TFUNCTION}, {"coroutine", LUA_TTABLE}, {"math", LUA_TTABLE},
      {"os", LUA_TTABLE},       {"table", LUA_TTABLE},     {"string", LUA_TTABLE},
      {"debug", LUA_TTABLE},    {"class", LUA_TFUNCTION},  {"io", LUA_TNIL},
      {"package", LUA_TNIL},    {"require", LUA_TNIL},
  };
  for (const auto& c : cases) {
    lua_getglobal(L, c.global);
    EXPECT_EQ(lua_type(L, -1), c.type) << c.global;
    // The state is the process's main one and is used by later tests, so each pushed value is
    // popped again.
    lua_pop(L, 1);
  }
}

TEST_F(ScriptManager, DoStringRunsTextAndKeepsTheStack) {
  ASSERT_TRUE(manager_->DoString("ManagerRan = 6 * 7"));
  lua_getglobal(L, "ManagerRan");
  EXPECT_EQ(lua_tointeger(L, -1), 42);
  lua_pop(L, 1);
  // A null text is refused with false instead of being passed on to Lua.
  EXPECT_FALSE(manager_->DoString(nullptr));
}

// The log line quotes the text and then Lua's own message. Lua in turn names the chunk after its
// text, which is why a short script appears twice in the expected line. The first row fails while
// compiling, the second while running, and both are reported in the same form.
TEST_F(ScriptManager, FailedDoStringLogsWhereItFailedNotTheWholeText) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"x = = 1",
       "[LuaManager::DoString]: string(x = = 1). error:[string \"x = = 1\"]:1: unexpected symbol "
       "near '='.\r\n"},
      {"error('stop here')",
       "[LuaManager::DoString]: string(error('stop here')). error:[string \"error('stop "
       "here')\"]:1: stop here.\r\n"},
  };
  for (const auto& c : cases) {
    log_.clear();
    EXPECT_FALSE(manager_->DoString(c.text.c_str()));
    EXPECT_EQ(CountLines(log_, c.line), 1) << c.text;
    // Lua leaves its error message on the stack when a chunk fails; DoString has to remove it, or
    // the stack would grow with each failure.
    EXPECT_EQ(lua_gettop(L), top_);
  }

  // A long chunk failing deep inside: the line names the place, and the
  // text itself is not copied into the log.
  std::string text;
  for (int i = 1; i <= 200; ++i)
    text += "value" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  text += "broken = = 3\n";
  log_.clear();
  EXPECT_FALSE(manager_->DoString(text.c_str()));
  ASSERT_EQ(log_.lines().size(), 1u);
  const std::string line = log_.lines()[0];
  // Of a text with several lines, the first is quoted, followed by dots.
  EXPECT_NE(line.find("string(value1 = 1...)"), std::string::npos) << line;
  EXPECT_NE(line.find(":201: unexpected symbol near '='"), std::string::npos) << line;
  // The script is well over two thousand bytes long, so a line below 400 cannot contain it.
  EXPECT_LT(line.size(), 400u);
}

TEST_F(ScriptManager, DoBufferNamesTheChunk) {
  const char good[] = "BufferRan = 'yes'";
  // The terminator is not part of the chunk, hence the - 1.
  EXPECT_TRUE(manager_->DoBuffer(good, sizeof good - 1, "good_chunk"));
  // The length counts: the rest of the bytes is not part of the chunk.
  const char cut[] = "BufferCut = 1 + + +";
  // The first 13 bytes are "BufferCut = 1". Reading on would meet "+ + +" and fail to compile.
  EXPECT_TRUE(manager_->DoBuffer(cut, 13, "cut_chunk"));
  lua_getglobal(L, "BufferCut");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);

  const char bad[] = "return +";
  // Lua shows a plain chunk name as [string "..."]. A name starting with '@' counts as a file name
  // and appears without the sign and without that wrapping, as the last case of this test shows.
  EXPECT_FALSE(manager_->DoBuffer(bad, sizeof bad - 1, "bad_chunk"));
  EXPECT_EQ(CountLines(log_,
                       "[LuaManager::DoBuffer]: buffer name(bad_chunk). error: [string "
                       "\"bad_chunk\"]:1: unexpected symbol near '+'.\r\n"),
            1);
  // Missing bytes are refused whatever length is given, with the manager's own message in place of
  // one from Lua.
  EXPECT_FALSE(manager_->DoBuffer(nullptr, 4, "missing_bytes"));
  EXPECT_EQ(
      CountLines(log_, "[LuaManager::DoBuffer]: buffer name(missing_bytes). error: no bytes.\r\n"),
      1);
  EXPECT_FALSE(manager_->DoBuffer(bad, sizeof bad - 1, "@/rt/file.lua"));
  EXPECT_EQ(CountLines(log_,
                       "[LuaManager::DoBuffer]: buffer name(@/rt/file.lua). error: "
                       "/rt/file.lua:1: unexpected symbol near '+'.\r\n"),
            1);
}

// Provides tables whose keys are easy to confuse: the integer 1 beside the text '1', and 12 beside
// '012'. A path that picks the wrong kind of key finds a different value rather than nil, so the
// mistake shows in the compared text.
class DottedNames : public ManagerTest {
 protected:
  // The base comes first because manager_ is needed here. If the chunk fails, the fatal assertion
  // keeps the test body from running on half-built tables.
  void SetUp() override {
    ManagerTest::SetUp();
    ASSERT_TRUE(manager_->DoString(R"(
      Dotted = { [0] = 'integer 0', [1] = 'integer 1', ['1'] = 'text 1', [12] = 'integer 12',
                 ['012'] = 'text 012', [''] = 'empty key', number = 5,
                 inner = { deeper = { leaf = 'leaf' }, call = function() return 7 end } }
      Dotted[Dotted] = nil
      DottedIndexed = setmetatable({}, { __index = function(t, k) return 'via ' .. k end })
      DottedNumber = 3
      DottedMissing = nil
    )"));
  }
};

// A leading zero selects an integer key read as decimal: "01" is 1 and "012" is 12, not octal 10.
// Without it the segment stays text, so "Dotted.1" finds the key '1'. A trailing dot adds an empty
// segment, which looks up the key ''. Lookups respect __index, as the DottedIndexed row shows.
TEST_F(DottedNames, SegmentsStartingWithZeroAreIntegerKeys) {
  const struct {
    const char* path;
    const char* value;
  } cases[] = {
      {"Dotted.0", "integer 0"},
      {"Dotted.01", "integer 1"},
      {"Dotted.1", "text 1"},
      {"Dotted.012", "integer 12"},
      {"Dotted.", "empty key"},
      {"Dotted.inner.deeper.leaf", "leaf"},
      {"DottedIndexed.name", "via name"},
  };
  for (const auto& c : cases) {
    luabind::object out;
    ASSERT_TRUE(manager_->getLuaObj(out, c.path, LUA_TSTRING)) << c.path;
    EXPECT_EQ(luabind::object_cast<std::string>(out), c.value) << c.path;
  }
  // A walk that succeeds writes nothing to the log.
  EXPECT_TRUE(log_.lines().empty());
}

// Type 0 is LUA_TNIL and here stands for any type. The value may then be absent, but only at the
// last segment: an absent table in the middle of a path fails, as the next test shows.
TEST_F(DottedNames, AnyTypeAcceptsNil) {
  for (const char* path : {"DottedMissing", "", "Dotted.nothing", "Dotted.inner.absent"}) {
    luabind::object out;
    ASSERT_TRUE(manager_->getLuaObj(out, path, 0)) << path;
    EXPECT_EQ(luabind::type(out), LUA_TNIL) << path;
  }
  luabind::object out;
  // A null path fails even when any type is accepted, and it does so without a log line.
  EXPECT_FALSE(manager_->getLuaObj(out, nullptr, 0));
  EXPECT_TRUE(log_.lines().empty());
}

// The walk stops at the first value that cannot be indexed, so for "DottedMissing.x.y" the lines
// name DottedMissing and not x or y. The last two rows reach their value but want another type.
// The numbers in the lines are Lua's type codes: 0 nil, 3 number, 4 string, 6 function.
TEST_F(DottedNames, FailedWalkLogsTheSegmentAndThePath) {
  const struct {
    const char* path;
    int type;
    const char* typeLine;
    const char* segment;
  } cases[] = {
      {"DottedNumber.x", 0, "[DottedNumber]: nObjType(3) is not table! \r\n", "DottedNumber"},
      {"DottedMissing.x.y", LUA_TSTRING, "[DottedMissing]: nObjType(0) is not table! \r\n",
       "DottedMissing"},
      {"Dotted.number.x", 0, "[number]: nObjType(3) is not table! \r\n", "number"},
      {"Dotted.inner.call", LUA_TTABLE, "[call]: nObjType(6) is not table! \r\n", "call"},
      {"Dotted.inner.deeper.leaf", LUA_TNUMBER, "[leaf]: nObjType(4) is not number! \r\n", "leaf"},
  };
  for (const auto& c : cases) {
    log_.clear();
    luabind::object out;
    EXPECT_FALSE(manager_->getLuaObj(out, c.path, c.type)) << c.path;
    const std::string noSuch = std::string("[LuaManager::getLuaObj]《tolvar》No such a lua obj:") +
                               c.segment + " in " + c.path + "\r\n";
    EXPECT_EQ(CountLines(log_, c.typeLine), 1) << c.path;
    EXPECT_EQ(CountLines(log_, noSuch), 1) << c.path;
    // Exactly two lines: the type line first built by the check, and the line that names the
    // segment with its full path.
    EXPECT_EQ(log_.lines().size(), 2u) << c.path;
  }
}

TEST_F(DottedNames, FoundFunctionCanBeCalled) {
  luabind::object call;
  ASSERT_TRUE(manager_->getLuaObj(call, "Dotted.inner.call", LUA_TFUNCTION));
  // The object refers to the function itself, so it can be called directly without walking the
  // path again.
  const int result = luabind::call_function<int>(call);
  EXPECT_EQ(result, 7);
}

TEST_F(ScriptManager, CheckObjTypeLogsOnlyWhenAsked) {
  luabind::object empty;
  // An object without a value belongs to no Lua state, so it has no type to report. It needs its
  // own message, and with the flag off it fails silently.
  EXPECT_FALSE(manager_->checkObjType(empty, LUA_TTABLE, false, "quiet"));
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_FALSE(manager_->checkObjType(empty, LUA_TTABLE, true, "Caller::empty"));
  EXPECT_EQ(CountLines(log_, "[Caller::empty]: nObjType no valid ! \r\n"), 1);

  luabind::object text(L, "words");
  EXPECT_TRUE(manager_->checkObjType(text, LUA_TSTRING, true, "Caller::text"));
  EXPECT_FALSE(manager_->checkObjType(text, LUA_TBOOLEAN, true, "Caller::text"));
  EXPECT_EQ(CountLines(log_, "[Caller::text]: nObjType(4) is not boolean! \r\n"), 1);
}

// The count is the raw field "n" when it is a number not below 0, else the
// length; this core records no size of its own ("table.setn" is refused).
TEST_F(ScriptManager, TableCountTakesTheFieldNFirst) {
  // The field is read raw: an n supplied by __index is ignored and the length 1 is used. A text
  // '5' does not count as a number, and -1 falls back to the length 2. An n of 0 is taken as it
  // is, even with an element present. 2 ^ 40 is limited to 2147483647, the largest int.
  const std::pair<const char*, int> cases[] = {
      {"local t = {} t[1] = 1 t[3] = 3 t.n = 3 return t", 3},
      {"return {n = 1, 'a', 'b'}", 1},
      {"return {n = 0, 'a'}", 0},
      {"return {n = 2.0, 'a'}", 2},
      {"return {n = 2 ^ 40}", 2147483647},
      {"return {n = -1, 'a', 'b'}", 2},
      {"return {n = '5', 'a'}", 1},
      {"return setmetatable({'a'}, {__index = {n = 4}})", 1},
      {"local t = {'a', 'b'} pcall(table.setn, t, 9) return t", 2},
  };
  for (const auto& [chunk, count] : cases) {
    // Wrapping the chunk in a function called at once lets it use locals and return its table,
    // which then becomes a global that getLuaObj can find.
    const std::string text = std::string("CountedTable = (function() ") + chunk + " end)()";
    ASSERT_TRUE(manager_->DoString(text.c_str())) << chunk;
    luabind::object table;
    ASSERT_TRUE(manager_->getLuaObj(table, "CountedTable", LUA_TTABLE));
    EXPECT_EQ(manager_->getTableCount(table), count) << chunk;
  }
  // The main state is shared with later tests, so the global is removed.
  manager_->DoString("CountedTable = nil");
}

TEST_F(ScriptManager, TablesAreMadeCountedAndFilled) {
  luabind::object& globals = manager_->getGlobals();
  manager_->newTable(globals, "MadeTable");
  luabind::object made;
  ASSERT_TRUE(manager_->getLuaObj(made, "MadeTable", LUA_TTABLE));
  EXPECT_EQ(manager_->getTableCount(made), 0);

  manager_->setTableField(made, 1, luabind::object(L, "one"));
  manager_->setTableField(made, 2, luabind::object(L, 2.5));
  manager_->setTableField(made, "name", luabind::object(L, "named"));
  manager_->setTableField(made, 3, luabind::object());  // no value: nil
  // The elements at 1 and 2 count. The text key "name" does not, and storing an object without a
  // value at 3 adds nothing.
  EXPECT_EQ(manager_->getTableCount(made), 2);
  // A failed Lua assert raises an error, which makes DoString return false and ends the test.
  ASSERT_TRUE(manager_->DoString(
      "assert(MadeTable[1] == 'one' and MadeTable[2] == 2.5 and MadeTable.name == 'named')"));

  // Stores go through the metamethods, as a script's own stores do.
  ASSERT_TRUE(manager_->DoString(
      "Proxied = setmetatable({}, { __newindex = function(t, k, v) rawset(t, k, v .. '!') end })"));
  luabind::object proxied;
  ASSERT_TRUE(manager_->getLuaObj(proxied, "Proxied", LUA_TTABLE));
  // The key is absent, so the store calls __newindex, which appends '!'. The handler uses rawset,
  // since an ordinary store there would call it again without end.
  manager_->setTableField(proxied, "k", luabind::object(L, "v"));
  ASSERT_TRUE(manager_->DoString("assert(Proxied.k == 'v!')"));

  // Not a table: 0 with the caller's type line.
  log_.clear();
  // A number has no count, so the result is 0; callers can tell it from an empty table by the log
  // line alone.
  EXPECT_EQ(manager_->getTableCount(luabind::object(L, 5)), 0);
  EXPECT_EQ(CountLines(log_, "[LuaManager::getTableCount]: nObjType(3) is not table! \r\n"), 1);
}

}  // namespace
