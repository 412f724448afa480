// The C interface additions and limits, coroutine reset, precompiled chunks
// and the long source names of messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lundump.h"

namespace {

using orvix::test::g_finalised;
using Interface = orvix::test::ScriptCore;

// The limit covers slots in use plus those asked for: with two nils on the stack, 32765 more gives
// 32767 and is granted, 32766 more gives 32768 and returns 0 without raising an error.
TEST_F(Interface, CheckstackAllowsUpTo32767SlotsInUse) {
  lua_pushnil(L);
  lua_pushnil(L);
  EXPECT_EQ(lua_checkstack(L, 32767 - 2), 1);
  EXPECT_EQ(lua_checkstack(L, 32767 - 1), 0);
  // the stack really holds that many
  for (int i = 0; i < 32767 - 2; i++) lua_pushinteger(L, i);
  EXPECT_EQ(lua_gettop(L), 32767);
  // The loop's last value is i = 32764, which is 32767 - 3, so the topmost slot proves that the
  // last of the granted slots was written.
  EXPECT_EQ(lua_tointeger(L, -1), 32767 - 3);
}

TEST_F(Interface, SettopWithANegativeIndexNeverGoesBelowTheFrame) {
  lua_pushinteger(L, 1);
  // With one value on the stack, -3 asks for a top of 1 - 3 + 1 = -1; it has to stop at 0, the
  // bottom of the frame.
  lua_settop(L, -3);
  EXPECT_EQ(lua_gettop(L), 0);
  lua_settop(L, 3);  // raised slots are nil
  EXPECT_EQ(lua_gettop(L), 3);
  for (int i = 1; i <= 3; i++) EXPECT_TRUE(lua_isnil(L, i));
}

// a native function that reports the top it sees: a finaliser run by a pop
// must find the stack already lowered to the slot being given back
int g_topSeenByFinaliser = -1;
// The state being popped is passed through a global because a finaliser runs on a thread of its
// own: the top of the state it receives says nothing about the stack that is giving back the slot.
lua_State* g_poppedState = nullptr;
int recordTopAtFinaliser(lua_State*) {
  g_topSeenByFinaliser = lua_gettop(g_poppedState);
  return 0;
}

TEST_F(Interface, SettopGivesBackEveryCountedSlotItDrops) {
  g_poppedState = L;
  lua_newtable(L);
  // luaL_ref pops the table, so the registry is its one holder until the rawgeti below pushes a
  // second reference.
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushinteger(L, 1);  // stays
  lua_newuserdata(L, 8);  // freed by the pop, its finaliser watching the top
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, recordTopAtFinaliser);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_pushnumber(L, 2.5);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);  // a second holder of the table
  lua_pushboolean(L, 1);
  lua_pushstring(L, "dropped");
  lua_pushlightuserdata(L, L);
  // Seven slots are in use: the integer, the userdata, 2.5, the table, the boolean, the string and
  // the light userdata. -6 therefore gives 7 - 6 + 1 = 2, which drops counted and uncounted values
  // in a single call.
  lua_settop(L, -6);  // down to the number and the userdata
  EXPECT_EQ(lua_gettop(L), 2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  EXPECT_EQ(lua_getrefcount(L, -1), 2);  // the registry and this probe
  lua_pop(L, 1);
  // The userdata still sits in slot 2, so its finaliser must not have run; -1 is the value set
  // before the test.
  EXPECT_EQ(g_topSeenByFinaliser, -1);
  lua_settop(L, 1);
  EXPECT_EQ(g_topSeenByFinaliser, 1);  // run at the pop, the top below it
  EXPECT_EQ(lua_tointeger(L, 1), 1);
  lua_settop(L, 0);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

// a native closure reading its pseudo-indices
int readPseudoIndices(lua_State* L) {
  lua_pushboolean(L, lua_type(L, LUA_REGISTRYINDEX) == LUA_TTABLE);
  lua_pushboolean(L, lua_type(L, LUA_GLOBALSINDEX) == LUA_TTABLE);
  lua_pushboolean(L, lua_type(L, LUA_ENVIRONINDEX) == LUA_TTABLE);
  lua_pushvalue(L, lua_upvalueindex(1));
  // The closure is made with one upvalue, so index 2 lies past its last one and has to read as
  // none, which differs from an upvalue holding nil.
  lua_pushboolean(L, lua_type(L, lua_upvalueindex(2)) == LUA_TNONE);
  return 5;
}

TEST_F(Interface, PseudoIndicesReachTheirPlaces) {
  lua_pushstring(L, "upvalue");
  lua_pushcclosure(L, readPseudoIndices, 1);
  ASSERT_EQ(lua_pcall(L, 0, 5, 0), 0);
  EXPECT_TRUE(lua_toboolean(L, 1));
  EXPECT_TRUE(lua_toboolean(L, 2));
  EXPECT_TRUE(lua_toboolean(L, 3));
  EXPECT_STREQ(lua_tostring(L, 4), "upvalue");
  EXPECT_TRUE(lua_toboolean(L, 5));
  // The stack is emptied so that index 1, read at the end of the test, lies above the top and
  // gives none.
  lua_settop(L, 0);
  // without a calling function there is no environment and no upvalue
  EXPECT_EQ(lua_type(L, LUA_ENVIRONINDEX), LUA_TNONE);
  EXPECT_EQ(lua_type(L, lua_upvalueindex(1)), LUA_TNONE);
  EXPECT_EQ(lua_type(L, 1), LUA_TNONE);
}

// The threshold is checked both through the interface and in the global state, so a getter and
// setter that agreed on some other field would still fail. The old value goes back at the end.
TEST_F(Interface, TheCollectorsThresholdIsReadAndSet) {
  lua_LiveCounts counts;
  lua_getlivecounts(L, &counts);
  const size_t before = lua_getgcthreshold(L);
  EXPECT_EQ(before, G(L)->GCthreshold);
  lua_setgcthreshold(L, 2 * counts.totalbytes);
  EXPECT_EQ(lua_getgcthreshold(L), 2 * counts.totalbytes);
  lua_setgcthreshold(L, before);
  EXPECT_EQ(G(L)->GCthreshold, before);
}

TEST_F(Interface, RawLightUserdataKeys) {
  // Both variables hold 0, so a lookup through &b that finds nothing shows that the key is the
  // address and not what is stored there.
  int a = 0, b = 0;
  lua_newtable(L);
  lua_pushstring(L, "stored");
  lua_rawsetlud(L, 1, &a);
  EXPECT_EQ(lua_gettop(L), 1);
  lua_rawgetlud(L, 1, &a);
  EXPECT_STREQ(lua_tostring(L, -1), "stored");
  lua_rawgetlud(L, 1, &b);
  EXPECT_TRUE(lua_isnil(L, -1));
  // The set popped its value and each get pushed one, a miss included: 1 + 2 = 3.
  EXPECT_EQ(lua_gettop(L), 3);
}

// Unlike lua_getmetatable, which pushes nothing when there is no metatable, this call pushes nil,
// so a caller can pop one slot without testing a result.
TEST_F(Interface, PushMetatableGrowsTheStackByOneEitherWay) {
  lua_newtable(L);
  lua_pushmetatable(L, 1);
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_TRUE(lua_isnil(L, 2));
  lua_newtable(L);
  // Setting the metatable pops it, leaving the first table and the nil; the push that follows
  // therefore lands in slot 3.
  lua_setmetatable(L, 1);
  lua_pushmetatable(L, 1);
  EXPECT_TRUE(lua_istable(L, 3));
  EXPECT_EQ(lua_getrefcount(L, 3), 2);  // the table's pointer and this slot
}

int replaceEnvironment(lua_State* L) {
  lua_newtable(L);
  lua_pushstring(L, "new");
  lua_setfield(L, -2, "marker");
  // The replace pops the new table into the environment of the running function. The reference to
  // the old environment is given up here, while that function is still being called.
  lua_replace(L, LUA_ENVIRONINDEX);
  return 0;
}

TEST_F(Interface, ReplacingTheEnvironmentFreesTheOldOneAtOnce) {
  lua_newtable(L);  // the old environment, held only by the closure below
  lua_pushcfunction(L, replaceEnvironment);
  lua_pushvalue(L, 1);
  lua_setfenv(L, -2);
  // Removing slot 1 leaves the closure as the sole holder of the old environment and moves the
  // closure down to index 1.
  lua_remove(L, 1);
  int tables = counts().ntables;
  // The call consumes a copy of the closure; the one at index 1 stays so that its environment can
  // be read afterwards. Both slots refer to the same closure, so the replacement is visible
  // through either.
  lua_pushvalue(L, 1);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  EXPECT_EQ(counts().ntables, tables);  // one freed, one made
  lua_getfenv(L, 1);
  lua_getfield(L, -1, "marker");
  EXPECT_STREQ(lua_tostring(L, -1), "new");
}

// Thrown by the panic function to leave the failing call. A panic function that returned would let
// Lua end the process.
struct PanicThrown {};

TEST_F(Interface, ReplacingTheEnvironmentWithoutAFunctionIsAnError) {
  // outside any function there is no protected call: the panic function
  // gets the error (it throws here, so the test goes on)
  lua_CFunction old = lua_atpanic(L, [](lua_State*) -> int { throw PanicThrown{}; });
  lua_newtable(L);
  EXPECT_THROW(lua_replace(L, LUA_ENVIRONINDEX), PanicThrown);
  // The error message was pushed before the panic function was called and is still on top after
  // the C++ exception has been caught.
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("no calling environment"), std::string::npos);
  lua_atpanic(L, old);
  lua_settop(L, 0);
}

TEST_F(Interface, ARefusedResumeGivesBackItsArguments) {
  // The new thread stays on L's stack, which keeps it referenced for the whole test.
  lua_State* co = lua_newthread(L);
  ASSERT_EQ(luaL_loadstring(co, "error({})"), 0);
  ASSERT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  // The error value of the dead coroutine is itself a table. It is dropped before the count is
  // taken, so that the later comparison covers just the two arguments.
  lua_settop(co, 0);
  int tables = counts().ntables;
  lua_newtable(co);
  lua_newtable(co);
  // The refused resume has to replace both tables with the message; if they stayed on the
  // coroutine's stack, the count would be higher by two.
  ASSERT_EQ(lua_resume(co, 2), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(co, -1), "cannot resume non-suspended coroutine");
  EXPECT_EQ(counts().ntables, tables);
}

// Finalisers run at close on the main thread's stack, over whatever the
// host left on it.
int g_closeLocals = -1;

// A state of its own is needed because closing it is the step under test. The global kept holds
// the userdata, so the finaliser first runs inside lua_close.
TEST(InterfaceClose, FinalisersAtCloseStartWithNilLocals) {
  lua_State* S = luaL_newstate();
  ASSERT_NE(S, nullptr);
  luaL_openlibs(S);
  lua_register(S, "note", [](lua_State* T) -> int {
    g_closeLocals = static_cast<int>(lua_tointeger(T, 1));
    return 0;
  });
  ASSERT_EQ(
      luaL_dostring(S,
                    "local function c() local a, b, c, d, e, f, g, h, i, j "
                    "return (a or b or c or d or e or f or g or h or i or j) and 1 or 0 end "
                    "local u = newproxy(true) getmetatable(u).__gc = function() note(c()) end "
                    "kept = u"),
      0);
  // These tables fill the slots that the finaliser's calls will reuse. If one of the ten locals of
  // c kept such a leftover, the or-chain would be true and note would receive 1 instead of 0.
  for (int i = 0; i < 16; i++) lua_newtable(S);
  // Set to -1 so that a finaliser that never ran cannot pass for one that reported 0.
  g_closeLocals = -1;
  lua_close(S);
  EXPECT_EQ(g_closeLocals, 0);
}

TEST_F(Interface, GcStepReportsOnlyTheEndOfACycle) {
  lua_gc(L, LUA_GCRESTART, 0);
  // A full collection first ends whatever cycle was under way, so the steps counted below start
  // from a fresh one.
  lua_gc(L, LUA_GCCOLLECT, 0);
  run("garbage = {} for i = 1, 2000 do garbage[i] = {i} end garbage = nil");
  int finished = 0, steps = 0;
  // The bound turns a collector that never reports the end of a cycle into a failed check instead
  // of an endless loop.
  while (!finished && steps < 100000) {
    finished = lua_gc(L, LUA_GCSTEP, 0);
    steps++;
  }
  EXPECT_EQ(finished, 1);
  EXPECT_GT(steps, 1);  // small steps do not finish a cycle at once
  // An unknown option is answered with -1, which cannot be mistaken for the 0 or 1 of a step.
  EXPECT_EQ(lua_gc(L, 99, 0), -1);
  lua_gc(L, LUA_GCSTOP, 0);
}

TEST_F(Interface, ResetRestartsADeadCoroutineWithANewFunction) {
  // The first resume fails, so ok is false and the coroutine is dead. After the reset it is
  // suspended again, the arguments 2 and 3 reach the new function and come back as the yielded 5,
  // and the next resume returns "done" and ends it.
  run(R"(
    local co = coroutine.create(function() error("dies") end)
    local ok = coroutine.resume(co)
    coroutine.reset(co, function(a, b) coroutine.yield(a + b) return "done" end)
    local status = coroutine.status(co)
    local _, sum = coroutine.resume(co, 2, 3)
    local _, last = coroutine.resume(co)
    return ok, status, sum, last, coroutine.status(co))");
  EXPECT_FALSE(lua_toboolean(L, -5));
  EXPECT_STREQ(lua_tostring(L, -4), "suspended");
  EXPECT_EQ(lua_tointeger(L, -3), 5);
  EXPECT_STREQ(lua_tostring(L, -2), "done");
  EXPECT_STREQ(lua_tostring(L, -1), "dead");
}

TEST_F(Interface, ResetGivesBackTheStackAndClosesUpvaluesHoldingNil) {
  // The resume must reach the yield, as that is what puts held and v on the coroutine's stack and
  // leaves v an open upvalue of get. Ordinary closing would copy "inside" into the upvalue; a
  // reset clears it, so get() returns nil.
  run(R"(
    local get
    local co = coroutine.create(function()
      local held = {}
      local v = "inside"
      get = function() return v end
      coroutine.yield()
    end)
    coroutine.resume(co)
    local tables = live()
    coroutine.reset(co, function() end)
    return tables - live(), get())");
  EXPECT_EQ(lua_tointeger(L, -2), 1);  // the table only the coroutine held
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(Interface, ResetRefusesBadArguments) {
  struct Case {
    const char* code;
    const char* message;
  };
  // print is a function but a native one, so it is refused just like the number 5. In the last
  // case the coroutine resets itself; the resume catches that error and level 0 raises it again
  // without adding a position.
  const Case cases[] = {
      {"coroutine.reset(1, function() end)", "bad argument #1 to 'reset' (Lua thread expected)"},
      {"coroutine.reset(coroutine.create(function() end), print)",
       "bad argument #2 to 'reset' (Lua function expected)"},
      {"coroutine.reset(coroutine.create(function() end), 5)",
       "bad argument #2 to 'reset' (Lua function expected)"},
      {"local co co = coroutine.create(function() coroutine.reset(co, function() end) end)"
       " local ok, e = coroutine.resume(co) error(e, 0)",
       "cannot reset a running coroutine"},
  };
  for (const Case& c : cases) {
    std::string message = runError(c.code);
    // The text is searched for, not compared whole, so a source position in front of it does not
    // matter.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.code << " -> " << message;
  }
}

TEST_F(Interface, CoresetNeedsTheCoroutineLibrary) {
  // No library is opened in this state, so the coroutine table that luaopen_coreset extends is
  // absent.
  lua_State* bare = luaL_newstate();
  lua_pushthread(bare);
  lua_setfield(bare, LUA_REGISTRYINDEX, "test.mainthread");
  lua_pushcfunction(bare, luaopen_coreset);
  ASSERT_NE(lua_pcall(bare, 0, 0, 0), 0);
  EXPECT_STREQ(lua_tostring(bare, -1), "module not opened yet'coroutine'");
  lua_close(bare);
}

TEST_F(Interface, StackOperationsKeepExactCounts) {
  // a table held by the registry, then moved around the stack
  lua_newtable(L);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  // Reading the count needs the table on the stack, which adds a holder; the lambda subtracts that
  // one and pops the probe, leaving the stack as the next step expects it.
  auto count = [&]() {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    int c = lua_getrefcount(L, -1) - 1;  // without this probe's own slot
    lua_pop(L, 1);
    return c;
  };
  struct Step {
    const char* what;
    void (*op)(lua_State*);
    int expected;  // holders after the step: the registry plus stack copies
  };
  // The steps are plain function pointers, and a lambda converts to one only if it captures
  // nothing. A static variable can be used without a capture, so it carries the reference number.
  static int tableRef;
  tableRef = ref;
  // The steps build on each other's stack. With T for the table it goes: T; T T; 7 T T; T T; 1 T;
  // then T moves to the thread and 1 is left. Reordering or removing a step changes the counts
  // expected after it.
  const Step steps[] = {
      {"push", [](lua_State* L) { lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef); }, 2},
      {"pushvalue", [](lua_State* L) { lua_pushvalue(L, -1); }, 3},
      {"insert below a number",
       [](lua_State* L) {
         lua_pushinteger(L, 7);
         lua_insert(L, 1);
       },
       3},
      {"remove the number", [](lua_State* L) { lua_remove(L, 1); }, 3},
      {"replace a copy by a number",
       [](lua_State* L) {
         lua_pushinteger(L, 1);
         lua_replace(L, 1);
       },
       2},
      {"xmove to a thread",
       [](lua_State* L) {
         // The thread is stored in the registry before the move, which keeps it alive and puts the
         // table back on top of L for lua_xmove. A move changes the holder but not the count;
         // freeing the thread later drops it from 2 to 1.
         lua_State* co = lua_newthread(L);
         lua_setfield(L, LUA_REGISTRYINDEX, "test.co");
         lua_xmove(L, co, 1);
       },
       2},
      {"drop the thread",
       [](lua_State* L) {
         lua_pushnil(L);
         lua_setfield(L, LUA_REGISTRYINDEX, "test.co");
       },
       1},
  };
  for (const Step& step : steps) {
    step.op(L);
    EXPECT_EQ(count(), step.expected) << step.what;
  }
}

// Reads the two head entries of the open list without testing for null, so it may be called only
// while at least two upvalues are open on this thread.
int checkOpenList(lua_State* L) {
  UpVal* first = ngcotouv(L->openupval);
  UpVal* second = ngcotouv(first->next);
  lua_pushboolean(L,
                  first->prev == nullptr && second->prev == obj2gco(first) && first->v > second->v);
  return 1;
}

TEST_F(Interface, OpenUpvaluesAreOrderedWithBackLinks) {
  lua_register(L, "checkopen", checkOpenList);
  // y is captured before x but lives in the higher slot. The list must run from high to low slots,
  // so y comes first; a list that merely put the newest upvalue in front would start with x and
  // fail.
  run(R"(
    local function f()
      local x, y = {}, {}
      local g1 = function() return y end
      local g2 = function() return x end
      return checkopen()
    end
    return f())");
  EXPECT_TRUE(lua_toboolean(L, -1));
}

// ---- precompiled chunks

int appendBytes(lua_State*, const void* p, size_t size, void* ud) {
  auto* out = static_cast<std::string*>(ud);
  out->append(static_cast<const char*>(p), size);
  // The dumper calls the writer once per piece; 0 tells it to go on, any other value would stop
  // the dump.
  return 0;
}

// The value on top must be a Lua function, since a native closure has no prototype to read. It
// stays on the stack, so the caller still has to pop it. luaU_dump is called directly because
// lua_dump takes no strip argument in Lua 5.1.
std::string dumpTop(lua_State* L, int strip = 0) {
  std::string out;
  Proto* f = clvalue(L->top - 1)->l.p;
  EXPECT_EQ(luaU_dump(L, f, appendBytes, &out, strip), 0);
  return out;
}

// Gives 42, "hello world" and "hello". It has two nested functions, one of them reading an
// upvalue, so a dump has to carry constants, nested prototypes and upvalue counts. Users pass
// sizeof - 1 to leave out the closing zero.
const char kProgram[] = R"(
  local function add(a, b) local sum = a + b return sum end
  local greeting = "hello"
  return add(40, 2), greeting .. " world", (function() return greeting end)())";

TEST_F(Interface, ChunkHeaderHasFourByteIntAndSize) {
  ASSERT_EQ(luaL_loadbuffer(L, kProgram, sizeof(kProgram) - 1, "=prog"), 0);
  std::string chunk = dumpTop(L);
  // The three 4s are the sizes of int, size_t and an instruction, and the 8 is that of a number.
  // The size_t entry is expected to be 4 whatever its width on the host.
  const unsigned char expected[12] = {0x1B, 'L', 'u', 'a', 0x51, 0, 1, 4, 4, 4, 8, 0};
  ASSERT_GE(chunk.size(), 12u);
  EXPECT_EQ(std::memcmp(chunk.data(), expected, 12), 0);
}

TEST_F(Interface, DumpedChunkRoundTripsWithAndWithoutDebugInformation) {
  for (int strip = 0; strip <= 1; strip++) {
    ASSERT_EQ(luaL_loadbuffer(L, kProgram, sizeof(kProgram) - 1, "=prog"), 0);
    // This pointer stays valid because dumpTop leaves the function on the stack, below the loaded
    // one, until lua_settop clears both at the end of the round.
    Proto* original = clvalue(L->top - 1)->l.p;
    std::string chunk = dumpTop(L, strip);
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=chunk"), 0);
    Proto* loaded = clvalue(L->top - 1)->l.p;
    ASSERT_EQ(loaded->sizecode, original->sizecode);
    EXPECT_EQ(std::memcmp(loaded->code, original->code, sizeof(Instruction) * loaded->sizecode), 0);
    EXPECT_EQ(loaded->sizek, original->sizek);
    EXPECT_EQ(loaded->sizep, original->sizep);
    EXPECT_EQ(loaded->sizelineinfo, strip ? 0 : original->sizelineinfo);
    EXPECT_EQ(loaded->sizelocvars, strip ? 0 : original->sizelocvars);
    // nested sources equal to the parent's are not repeated
    EXPECT_EQ(loaded->p[0]->source, loaded->source);
    ASSERT_EQ(lua_pcall(L, 0, 3, 0), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -3), 42);
    EXPECT_STREQ(lua_tostring(L, -2), "hello world");
    EXPECT_STREQ(lua_tostring(L, -1), "hello");
    lua_settop(L, 0);
  }
}

TEST_F(Interface, BadChunksAreRefusedWithTheReaderMessages) {
  ASSERT_EQ(luaL_loadbuffer(L, kProgram, sizeof(kProgram) - 1, "=prog"), 0);
  std::string chunk = dumpTop(L);
  lua_pop(L, 1);
  struct Case {
    std::string bytes;
    const char* message;
  };
  std::string numberSize4 = chunk;
  // Byte 10 of the header is the size of a number, 8 in a good chunk; byte 4, changed below, is
  // the version.
  numberSize4[10] = 4;
  std::string version = chunk;
  version[4] = 0x52;
  // The stored length announces 6 bytes, "=prog" and its zero, but 3 follow, so the reader runs
  // out in the middle of the string.
  std::string cutInString = chunk.substr(0, 12 + 4 + 3);  // inside the source name
  std::string negativeInt = chunk;
  std::memset(&negativeInt[12 + 4 + 6], 0xFF, 4);  // line defined, after "=prog\0"
  std::string hugeCode = chunk;
  // Positive, so a test for negative sizes alone would let it through; it has to be refused as
  // more instructions than a chunk can hold.
  const int huge = 0x7FFFFFFF;
  // The offset is 12 + 4 + 6 = 22 for the header and source name, then 4 each for the first line,
  // the last line and the four single-byte fields: 34.
  std::memcpy(&hugeCode[12 + 4 + 6 + 4 + 4 + 4], &huge, 4);  // number of instructions
  const Case cases[] = {
      {numberSize4, "chunk: bad header in precompiled chunk"},
      {hugeCode, "chunk: bad integer in precompiled chunk"},
      {version, "chunk: bad header in precompiled chunk"},
      {cutInString, "chunk: unexpected end in precompiled chunk"},
      {negativeInt, "chunk: bad integer in precompiled chunk"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(luaL_loadbuffer(L, c.bytes.data(), c.bytes.size(), "=chunk"), LUA_ERRSYNTAX);
    EXPECT_STREQ(lua_tostring(L, -1), c.message);
    lua_pop(L, 1);
  }
  // The chunk's own bytes serve as its name here. A name starting with the signature's escape byte
  // is shown as "binary string", which keeps raw bytes out of the message.
  ASSERT_EQ(luaL_loadbuffer(L, numberSize4.data(), numberSize4.size(), numberSize4.c_str()),
            LUA_ERRSYNTAX);
  EXPECT_STREQ(lua_tostring(L, -1), "binary string: bad header in precompiled chunk");
}

TEST_F(Interface, LoadedPrototypesCountOnlyTheirHolders) {
  ASSERT_EQ(luaL_loadbuffer(L, kProgram, sizeof(kProgram) - 1, "=prog"), 0);
  std::string chunk = dumpTop(L);
  // The slot the loaded closure will take; the three after it lie above the new top, where the
  // loader's temporary references were.
  StkId above = L->top;
  ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=chunk"), 0);
  Proto* loaded = clvalue(L->top - 1)->l.p;
  EXPECT_EQ(loaded->ref, 1);        // the closure
  EXPECT_EQ(loaded->p[0]->ref, 1);  // the parent's entry
  // the loader's anchors are given back
  for (StkId slot = above + 1; slot < above + 4; slot++) EXPECT_TRUE(ttisnil(slot));
}

// A chunk of `depth` functions, each holding the next as its one nested
// function; every function is just "return".
std::string nestedChunk(int depth) {
  // Functions nest inside one another, so the fields before the nested function are written from
  // the outside in, and the closing counts follow for each level from the inside out. For depth 2:
  // outer fields, inner fields, inner counts, outer counts.
  std::string out;
  char header[LUAC_HEADERSIZE];
  luaU_header(header);
  out.append(header, sizeof(header));
  // Integers go out in the host's byte order, which matches the header that luaU_header wrote on
  // the same machine.
  auto putInt = [&out](int v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  for (int level = 0; level < depth; level++) {
    if (level == 0) {
      // The length counts the closing zero, which the append below copies as the third byte of the
      // literal.
      putInt(3);
      out.append("=n", 3);
    } else {
      putInt(0);  // source: the parent's
    }
    putInt(0);                  // line defined
    putInt(0);                  // last line defined
    // The length is given because the literal starts with a zero byte and would otherwise be taken
    // as empty.
    out.append("\0\0\2\2", 4);  // upvalues, parameters, vararg, stack
    putInt(1);
    // An operand B of 1 means B - 1 = 0 results, so this single instruction is a complete function
    // body.
    putInt(static_cast<int>(CREATE_ABC(OP_RETURN, 0, 1, 0)));
    putInt(0);                          // constants
    putInt(level + 1 < depth ? 1 : 0);  // nested functions
    if (level + 1 < depth) continue;    // the nested function follows here
  }
  for (int level = 0; level < depth; level++) {
    putInt(0);  // line info
    putInt(0);  // locals
    putInt(0);  // upvalue names
  }
  return out;
}

TEST_F(Interface, DeeplyNestedChunkIsRefusedNotOverflowed) {
  // The shallow chunk must load and run first: it shows that the builder's format is valid, so the
  // refusal of the deep one comes from its depth.
  std::string shallow = nestedChunk(50);
  ASSERT_EQ(luaL_loadbuffer(L, shallow.data(), shallow.size(), "=nested"), 0)
      << lua_tostring(L, -1);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  std::string deep = nestedChunk(100000);
  ASSERT_EQ(luaL_loadbuffer(L, deep.data(), deep.size(), "=nested"), LUA_ERRSYNTAX);
  EXPECT_STREQ(lua_tostring(L, -1), "nested: code too deep in precompiled chunk");
}

// ---- long source names in messages

TEST_F(Interface, LongSourceNamesAreCutAsMessagesShowThem) {
  std::string line(600, 'x');
  // The padding sits in a comment so that the chunk still compiles, and on the same line because a
  // source name is also cut at its first newline.
  std::string code = "error('e') --" + line;
  ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), code.c_str()), 0);
  ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
  std::string message = lua_tostring(L, -1);
  // The shown form takes 9 characters before the text and 5 after it: 9 + 483 + 5 = 497. The
  // message goes on with the line and the error text, so only its beginning is compared.
  std::string expectedSource = "[string \"" + code.substr(0, 483) + "...\"]";
  EXPECT_EQ(message.substr(0, expectedSource.size()), expectedSource);
  lua_pop(L, 1);

  std::string name = "=" + std::string(700, 'n');
  ASSERT_EQ(luaL_loadbuffer(L, "return 1", 8, name.c_str()), 0);
  lua_Debug ar;
  // The ">" takes the function from the top of the stack, so nothing is left to pop.
  lua_getinfo(L, ">S", &ar);
  // The leading "=" is removed and the 700 characters are cut to 499, which with the closing zero
  // makes 500 bytes; no dots mark the cut in this form.
  EXPECT_EQ(std::strlen(ar.short_src), 499u);
}

}  // namespace
