// Effect script texts through "AddScript" with a fixed sequence of frames:
// the main state's stack top is the same after every call, and once every
// script has ended or failed no entry is left. Up to four scripts come
// from one input, split at zero bytes. Scripts run under a memory budget,
// without the libraries that reach the process or its files and without
// the ones that compile text; texts with loops or function definitions
// are left out (the interpreter's count hook does not reach coroutines
// here, so nothing else would bound them), which leaves every script a
// bounded number of steps and sleeps.
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine_fuzz_world.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/node_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"

namespace {

using orvix::engine::SEMgr;

// Blocks above kLargeBlock stop at the budget; smaller ones (which the
// instruction budget bounds) pass, so the manager's own small blocks never
// fail outside a script.
constexpr int64_t kMemoryBudget = int64_t{32} << 20;
constexpr size_t kLargeBlock = 1024;
constexpr float kFrames[] = {0.1f, 0.2f, 0.5f, 0.0f, 1.0f, 0.3f};
constexpr int kDrainFrames = 100000;
constexpr float kWholeSleep = 3e38f;  // every sleep is over after it
constexpr const char* kUnbounded[] = {"while", "repeat", "for", "function", "goto"};

int64_t g_used = 0;
int g_globals = LUA_NOREF;
lua_Alloc g_baseAlloc = nullptr;
void* g_baseData = nullptr;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "effect script invariant broken: %s\n", what);
  std::abort();
}

void* budgetAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
  const int64_t growth = static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
  if (growth > 0 && newSize > kLargeBlock && g_used + growth > kMemoryBudget) return nullptr;
  void* result = g_baseAlloc(g_baseData, block, oldSize, newSize);
  if (result != nullptr || newSize == 0) g_used += growth;
  return result;
}

// Copies every pair of the table on top into a new table left on top.
void copyTable(lua_State* L) {
  lua_newtable(L);
  lua_pushnil(L);
  while (lua_next(L, -3) != 0) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
}

// The globals as the start left them, so that what one input stores does
// not reach the next one.
void snapshotGlobals(lua_State* L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  copyTable(L);
  g_globals = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
}

void restoreGlobals(lua_State* L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  for (;;) {
    lua_pushnil(L);
    if (lua_next(L, -2) == 0) break;
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, g_globals);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -5);
  }
  lua_pop(L, 2);
}

lua_State* startScripts() {
  startEngineClassesForFuzzing();
  lua_State* L = LuaManager::getInstance()->getMainState();
  if (L == nullptr) fail("no main state");
  orvix::script::regObjectScript(L);
  orvix::script::regMathTypes(L);
  orvix::engine::registerNodeScripts(L);
  SEMgr::registerScript(L);
  if (!LuaManager::getInstance()->DoString(
          "os = nil; io = nil; debug = nil; package = nil; require = nil; dofile = nil; "
          "loadfile = nil; load = nil; loadstring = nil; collectgarbage('collect')"))
    fail("the libraries stayed");
  snapshotGlobals(L);
  g_baseAlloc = lua_getallocf(L, &g_baseData);
  lua_setallocf(L, &budgetAlloc, nullptr);
  return L;
}

void checkTop(lua_State* L, int top, const char* after) {
  if (lua_gettop(L) != top) fail(after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = startScripts();
  SEMgr& manager = SEMgr::instance();
  std::vector<std::string> texts(1);
  for (size_t i = 0; i < size && texts.size() <= 4; ++i) {
    if (data[i] == 0)
      texts.emplace_back();
    else
      texts.back().push_back(static_cast<char>(data[i]));
  }
  for (const std::string& text : texts)
    for (const char* word : kUnbounded)
      if (text.find(word) != std::string::npos) return 0;
  const int top = lua_gettop(L);
  for (size_t i = 0; i < texts.size() && i < 4; ++i) {
    manager.AddScript(texts[i].c_str());
    checkTop(L, top, "AddScript moved the stack top");
  }
  for (float dt : kFrames) {
    manager.update(dt);
    checkTop(L, top, "a frame moved the stack top");
  }
  // Every script ends: each frame ends every sleep.
  for (int frame = 0; frame < kDrainFrames && !manager.scripts().empty(); ++frame) {
    manager.update(kWholeSleep);
    checkTop(L, top, "a frame moved the stack top");
  }
  if (!manager.scripts().empty()) fail("a script is left after every one ended");
  manager.clear();
  restoreGlobals(L);
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
