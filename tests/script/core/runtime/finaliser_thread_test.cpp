// The thread that runs finalisers at zero: one kept per state and reused,
// a second one only while a finaliser runs another, and never one that a
// script still holds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core_fixture.h"
#include "lstate.h"

namespace {

using FinaliserThread = orvix::test::ScriptCore;

// An allocator in front of the state's own that counts new thread states.
struct ThreadAllocCounter {
  lua_Alloc inner = nullptr;
  void* innerData = nullptr;
  int threads = 0;

  static void* alloc(void* ud, void* block, size_t osize, size_t nsize) {
    auto* self = static_cast<ThreadAllocCounter*>(ud);
    if (block == nullptr && nsize == sizeof(lua_State)) self->threads++;
    return self->inner(self->innerData, block, osize, nsize);
  }

  void install(lua_State* L) {
    inner = lua_getallocf(L, &innerData);
    lua_setallocf(L, alloc, this);
  }
  void remove(lua_State* L) const { lua_setallocf(L, inner, innerData); }
};

std::set<const void*> g_finaliserThreads;

int recordThread(lua_State* L) {
  g_finaliserThreads.insert(L);
  return 0;
}

int newRecorder(lua_State* L) {
  lua_newuserdata(L, 8);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, recordThread);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  return 1;
}

TEST_F(FinaliserThread, ManyFinalisersShareOneThread) {
  g_finaliserThreads.clear();
  lua_register(L, "newrecorder", newRecorder);
  int threadsBefore = counts().nthreads;
  ThreadAllocCounter counter;
  counter.install(L);
  run("for i = 1, 200 do local r = newrecorder() end\n"
      "local list = {} for i = 1, 50 do list[i] = newrecorder() end list = nil");
  counter.remove(L);
  EXPECT_LE(counter.threads, 1);
  EXPECT_EQ(g_finaliserThreads.size(), 1u);
  EXPECT_LE(counts().nthreads, threadsBefore + 1);
}

TEST_F(FinaliserThread, FinaliserThatFreesAnotherRunsItOnASecondThread) {
  // b's finaliser grows its stack by deep recursion while a's finaliser is
  // suspended in the middle of its own frame: sharing one stack would move
  // a's frame under it.
  run("order = {}\n"
      "local function deep(n) if n == 0 then return 0 end return 1 + deep(n - 1) end\n"
      "local b = newproxy(true)\n"
      "getmetatable(b).__gc = function() order[#order + 1] = 'b' .. deep(400) end\n"
      "local a = newproxy(true)\n"
      "local held = b b = nil\n"
      "getmetatable(a).__gc = function()\n"
      "  local x, y, z = 'kept', {1, 2, 3}, coroutine.running()\n"
      "  held = nil\n"
      "  order[#order + 1] = x .. y[3] .. tostring(coroutine.running() == z)\n"
      "end\n"
      "a = nil\n"
      "return table.concat(order, ',')");
  EXPECT_STREQ(lua_tostring(L, -1), "b400,kept3true");
  lua_pop(L, 1);
  // both finalisers ran once, and the next one reuses a kept thread
  run("order = {} local c = newproxy(true)\n"
      "getmetatable(c).__gc = function() order[1] = 'c' end c = nil\n"
      "return order[1]");
  EXPECT_STREQ(lua_tostring(L, -1), "c");
  lua_pop(L, 1);
}

TEST_F(FinaliserThread, ThreadKeptByAFinaliserIsNotReused) {
  int threadsBefore = counts().nthreads;
  run("local p = newproxy(true)\n"
      "getmetatable(p).__gc = function() kept = coroutine.running() end p = nil\n"
      "local q = newproxy(true)\n"
      "getmetatable(q).__gc = function() other = coroutine.running() end q = nil\n"
      "return kept ~= other and debug.getfenv(kept) == _G and coroutine.status(kept)");
  EXPECT_STREQ(lua_tostring(L, -1), "dead");
  lua_pop(L, 1);
  // the kept thread is an ordinary thread now: dropping it frees it
  run("kept = nil other = nil");
  EXPECT_LE(counts().nthreads, threadsBefore + 1);
}

TEST_F(FinaliserThread, FailingFinaliserLeavesTheThreadReusable) {
  run("local p = newproxy(true)\n"
      "getmetatable(p).__gc = function() error('finaliser fails') end p = nil\n"
      "local ran = false\n"
      "local q = newproxy(true)\n"
      "getmetatable(q).__gc = function() ran = select('#', 1, 2, 3) end q = nil\n"
      "return ran");
  EXPECT_EQ(lua_tointeger(L, -1), 3);
  lua_pop(L, 1);
}

}  // namespace
