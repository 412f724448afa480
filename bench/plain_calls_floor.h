#pragma once
// The floor of a benchmark whose engine side makes script calls: as many
// calls into one global function through the plain Lua API (lua_getfield
// and lua_pcall), on the state the engine side uses.
#include <benchmark/benchmark.h>
#include <lua.h>

namespace orvix::bench {

inline void RunPlainCalls(benchmark::State& state, lua_State* L, int calls, const char* function) {
  for (auto _ : state) {
    const int top = lua_gettop(L);
    for (int i = 0; i < calls; ++i) {
      lua_getfield(L, LUA_GLOBALSINDEX, function);
      if (lua_pcall(L, 0, 0, 0) != 0) state.SkipWithError("call failed");
    }
    lua_settop(L, top);
  }
}

}  // namespace orvix::bench
