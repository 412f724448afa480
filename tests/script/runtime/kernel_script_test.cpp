// The kernel's script functions, "Indexer", "MPID" and the vector classes.
#include "script/kernel_script.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "script/event_dispatcher.h"
#include "script_state_fixture.h"
#include "support/capture_appender.h"

namespace orvix::script {
namespace {

// Registers just the handle, identifier, log and vector functions on the fixture's state, calling
// the two registration functions directly instead of regKernelScript. The last test depends on
// this: Matrix44f must be absent from L, so that its absence after a second regKernelScript call
// means something.
class KernelScript : public test::ScriptState {
 protected:
  // The base runs first because both registrations need its L. The log is cleared last, so tests
  // can count lines from zero and index them directly.
  void SetUp() override {
    ScriptState::SetUp();
    regKernelFunctions(L);
    regStlVectors(L);
    log_.clear();
  }
  // Lines logged by the test itself (start-up lines of the set-up dropped).
  test::CaptureAppender& log = log_;
};

TEST_F(KernelScript, IndexerHandsOutAndReusesHandles) {
  ASSERT_EQ(run("ix = Indexer() a, b, c = ix:acquire(), ix:acquire(), ix:acquire()"), "");
  EXPECT_EQ(text("a .. b .. c"), "123");
  // Released handles come back last-released first, each only once.
  ASSERT_EQ(run("ix:release(2) ix:release(2) d = ix:acquire() e = ix:acquire()"), "");
  // Handle 2 was released twice but comes back once. Had the second release been queued too, e
  // would also be 2 instead of the fresh handle 4.
  EXPECT_EQ(number("d"), 2);
  EXPECT_EQ(number("e"), 4);
  ASSERT_EQ(run("ix:release(1) ix:release(3) f = ix:acquire() g = ix:acquire()"), "");
  EXPECT_EQ(number("f"), 3);
  EXPECT_EQ(number("g"), 1);
  // Handles never given out change nothing.
  ASSERT_EQ(run("ix:release(0) ix:release(64) ix:release(1000) ix:release(-1) h = ix:acquire()"),
            "");
  // Handles 1 to 4 are in use, so 5 is the next fresh one. Of the refused releases, 0 lies below
  // the first handle, 64 is inside the first block of slots but not yet given out, and 1000 is
  // beyond that block.
  EXPECT_EQ(number("h"), 5);
}

// Nothing is allocated until the first acquire. The 65th handle finds all 64 slots taken, which
// raises the capacity to 128.
TEST(Indexer, GrowsBySixtyFour) {
  kernel::Indexer indexer;
  EXPECT_EQ(indexer.capacity(), 0u);
  for (uint32_t i = 1; i <= 64; ++i) ASSERT_EQ(indexer.acquire(), i);
  EXPECT_EQ(indexer.capacity(), 64u);
  EXPECT_EQ(indexer.acquire(), 65u);
  EXPECT_EQ(indexer.capacity(), 128u);
  // A released handle below the growth is reused before the new slots.
  indexer.release(10);
  EXPECT_EQ(indexer.acquire(), 10u);
  EXPECT_EQ(indexer.acquire(), 66u);
}

// The index forms the high 32 bits and the key the low 32, so MPID(5, 1) is 1 * 4294967296 + 5 =
// 4294967301. The largest pair must print all twenty digits, which a Lua number, being a double,
// could not hold exactly. Equality compares the values, not the objects, and a single MPID
// argument makes a copy.
TEST_F(KernelScript, MPIDValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"tostring(MPID(5, 1))", "4294967301"},
      {"tostring(MPID(0, 0))", "0"},
      {"tostring(MPID(4294967295, 4294967295))", "18446744073709551615"},
      {"MPID(5, 1) == MPID(5, 1)", "true"},
      {"MPID(5, 1) == MPID(1, 5)", "false"},
      {"MPID(MPID(7, 9))._Key", "7"},
      {"MPID(MPID(7, 9))._Index", "9"},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(text(expression), expected) << expression;
  // The fields can be read but not assigned: the store raises a script error, which run returns as
  // non-empty text.
  EXPECT_NE(run("local id = MPID(1, 2) id._Key = 3"), "");
}

TEST_F(KernelScript, LogFunctions) {
  ASSERT_EQ(run("LogInfo('hello') LogError('bad') LogDebug('quiet') LogDebug('quiet', 2)"), "");
  auto lines = log.lines();
  // Two lines for four calls: neither LogDebug call writes one here, with or without its second
  // argument. The assertion must stop the test, because both lines are indexed next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("hello \r\n"), std::string::npos);
  EXPECT_NE(lines[1].find("bad \r\n"), std::string::npos);
  EXPECT_NE(lines[1].find("Error"), std::string::npos);
  // LogFatal writes its line and ends the chunk with an error.
  ASSERT_EQ(run("ok = pcall(LogFatal, 'fatal text') after = true"), "");
  // The pcall catches the error LogFatal raises, so the surrounding chunk still finishes and only
  // ok shows the failure.
  EXPECT_EQ(text("ok"), "false");
  EXPECT_TRUE(log.contains("fatal text \r\n"));
}

TEST_F(KernelScript, ReportLuaLogsTheStateCounts) {
  ASSERT_EQ(run("t1, t2 = {}, {} ReportLua()"), "");
  auto lines = log.lines();
  // One opening line, eight counts and one closing line. Later checks index up to lines[9], so any
  // other number has to end the test here.
  ASSERT_EQ(lines.size(), 10u);
  const std::string dashes(63, '-');
  const char* starts[] = {
      "total memory use = ", "table count=",    "userdata count=", "string count=",
      "thread count=",       "function count=", "proto count=",    "upval count="};
  EXPECT_NE(lines[0].find("LuaState Report begin " + dashes + "\r\n"), std::string::npos);
  for (int i = 0; i < 8; ++i)
    EXPECT_NE(lines[i + 1].find(starts[i]), std::string::npos) << lines[i + 1];
  EXPECT_NE(lines[1].find(", estimate actually inuse = "), std::string::npos);
  EXPECT_NE(lines[9].find("LuaState Report end   " + dashes + "\r\n"), std::string::npos);
  // Two more tables show in the count.
  auto tableCount = [&]() {
    // Clearing first makes index 2 belong to this report: 0 is the opening line, 1 the memory
    // line, 2 the table count. The 12 added below is the length of "table count=", and stoi stops
    // at the first character after the digits.
    log.clear();
    EXPECT_EQ(run("ReportLua()"), "");
    const std::string line = log.lines().at(2);
    return std::stoi(line.substr(line.find("table count=") + 12));
  };
  int before = tableCount();
  ASSERT_EQ(run("t3, t4 = {}, {}"), "");
  // t3 and t4 are globals, so a collection cannot take them away before the second report. The
  // exact match also requires that running ReportLua leaves no table of its own behind.
  EXPECT_EQ(tableCount(), before + 2);
}

// Tick in milliseconds that the test moves by hand. It sits at namespace scope because the clock
// takes the address of a plain function, which cannot capture a local.
uint32_t fakeNow = 1000;
uint32_t fakeTick() { return fakeNow; }

TEST_F(KernelScript, FrameClock) {
  auto* server = q5Kernel_GetKernelServer();
  ASSERT_NE(server, nullptr);
  server->setClock({&fakeTick, nullptr, nullptr});
  q5Kernel_UpdateFrame();
  fakeNow += 16;
  q5Kernel_UpdateFrame();
  // The first update sets the starting tick and the second sees it 16 higher: 16 ms are reported
  // as 0.016 seconds.
  EXPECT_NEAR(number("FrameInterval()"), 0.016, 1e-6);
  EXPECT_EQ(number("FrameTick()"), fakeNow);
  // Compared with the kernel's own counter rather than with 2, so frames counted earlier in the
  // process do not matter.
  EXPECT_EQ(number("FrameCount()"), q5Kernel_GetFrameCount());
}

TEST_F(KernelScript, ObjectVector) {
  ASSERT_EQ(run("v = stl_vector_object() v:push_back('a') v:push_back(2) v:push_back({x = 3}) "
                "n = v:size() first = v:get(0) same = v:get(1) == v:at(1) last = v:back().x "
                "v:set(0, 'b') v:pop_back() after = v:size() it = v:iter():size()"),
            "");
  // Indices start at 0 and elements may mix types. The pieces are size 3, 'a', true, x = 3, the
  // replaced 'b', then size 2 after pop_back, seen both directly and through iter.
  EXPECT_EQ(text("n .. first .. tostring(same) .. last .. v:get(0) .. after .. it"), "3atrue3b22");
  // The vector holds two elements by now, so index 2 is the first one outside. back() on an empty
  // vector gives the same error.
  for (const char* bad :
       {"v:at(2)", "v:at(-1)", "v:get(2)", "v:set(5, 1)", "stl_vector_object():back()"}) {
    EXPECT_NE(run(std::string("local _ = ") + bad).find("invalid vector<T> subscript"),
              std::string::npos)
        << bad;
  }
  // Unlike back(), pop_back() on an empty vector raises nothing and leaves the size at 0.
  ASSERT_EQ(run("v:clear() v:pop_back() c = v:size()"), "");
  EXPECT_EQ(number("c"), 0);
}

TEST_F(KernelScript, TextAndIntegerVectors) {
  // The texts are the vector's own copies: the script strings may go.
  ASSERT_EQ(run("s = stl_vector_cstr() for i = 1, 3 do s:push_back(string.rep('t', i)) end "
                "s:set(1, 'changed') collectgarbage()"),
            "");
  EXPECT_EQ(text("s:size() .. s:get(0) .. s:get(1) .. s:get(2)"), "3tchangedttt");
  ASSERT_EQ(run("i = stl_vector_int() i:push_back(4) i:push_back(-5) i:set(0, 7)"), "");
  EXPECT_EQ(text("i:size() .. ':' .. i:get(0) .. ':' .. i:get(1)"), "2:7:-5");
  for (const char* bad : {"s:get(3)", "s:set(-1, 'x')", "i:get(2)", "i:set(2, 1)"})
    EXPECT_NE(run(std::string("local _ = ") + bad).find("invalid vector<T> subscript"),
              std::string::npos)
        << bad;
}

// The once-only guard covers the process, not a state. This test therefore has to make the first
// regKernelScript call of its process; after an earlier one, the new state would stay bare.
TEST_F(KernelScript, KernelRegistrationRunsOncePerProcess) {
  lua_State* other = luaL_newstate();
  luaL_openlibs(other);
  luabind::open(other);
  regKernelScript(other);
  for (const char* name : {"Matrix44f", "RegNMsgHandler", "CustomEvent", "Rand", "stl_vector_int",
                           "Indexer", "MPID", "ReportLua", "class_info"}) {
    lua_getglobal(other, name);
    EXPECT_FALSE(lua_isnil(other, -1)) << name;
    lua_pop(other, 1);
  }
  lua_getglobal(other, "coroutine");
  lua_getfield(other, -1, "reset");
  EXPECT_TRUE(lua_isfunction(other, -1));
  // Two values are on the stack here, the coroutine table and its reset function.
  lua_pop(other, 2);
  // The second call registers nothing.
  regKernelScript(L);
  lua_getglobal(L, "Matrix44f");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  // The listener registry is shared by the process and outlives this state, so it is emptied and
  // detached before lua_close.
  kernel::getScriptListenerRegistry().clear();
  kernel::getScriptListenerRegistry().setScriptState(nullptr);
  lua_close(other);
}

}  // namespace
}  // namespace orvix::script
