// What the script debugger costs the game. A native call into a small
// script function with the debugger's call gate installed and idle, against
// the same call with no gate (the core as it runs without a debugger); and a
// script loop with the debugger switched on and no breakpoint (no line hook
// then: nothing can stop), or with a breakpoint in another file only (the
// loop's lines unhooked), against the same loop with it off. Prints the
// ratios after the runs.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script_debugger/break_engine.h"
#include "script_debugger/debugger_install.h"
#include "timing_reporter.h"

namespace {

using orvix::script::debugger::BreakEngine;

// Calls the global "f" of L once per iteration.
void callLoop(benchmark::State& state, lua_State* L) {
  luaL_dostring(L, "function f(a) return a + 1 end");
  for (auto _ : state) {
    lua_getglobal(L, "f");
    lua_pushinteger(L, 1);
    lua_pcall(L, 1, 1, 0);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
}

void BM_CallThroughIdleGate(benchmark::State& state) {
  orvix::script::debugger::InstallScriptDebugger();
  lua_State* L = luaL_newstate();
  callLoop(state, L);
  lua_close(L);
}

void BM_CallWithoutGate(benchmark::State& state) {
  lua_setdebuggerhooks(nullptr, nullptr);
  lua_State* L = luaL_newstate();
  callLoop(state, L);
  lua_close(L);
}

// A front end that never sees a stop: no breakpoint is set.
class IdleView : public orvix::script::debugger::DebuggerView {};

void lineLoop(benchmark::State& state, bool on, bool breakpointElsewhere = false) {
  orvix::script::debugger::InstallScriptDebugger();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  IdleView view;
  BreakEngine::instance().attach(&view);
  BreakEngine::instance().enable(on);
  if (breakpointElsewhere) BreakEngine::instance().toggleBreakpoint("elsewhere.lua", 1);
  luaL_dostring(L, "function loop() local s = 0 for i = 1, 1000 do s = s + i end return s end");
  for (auto _ : state) {
    lua_getglobal(L, "loop");
    lua_pcall(L, 0, 1, 0);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
  if (breakpointElsewhere) BreakEngine::instance().toggleBreakpoint("elsewhere.lua", 1);
  BreakEngine::instance().enable(false);
  BreakEngine::instance().attach(nullptr);
}

void BM_LinesWithDebuggerOn(benchmark::State& state) { lineLoop(state, true); }
void BM_LinesWithDebuggerOff(benchmark::State& state) { lineLoop(state, false); }
void BM_LinesWithBreakpointElsewhere(benchmark::State& state) { lineLoop(state, true, true); }

BENCHMARK(BM_CallThroughIdleGate);
BENCHMARK(BM_CallWithoutGate);
BENCHMARK(BM_LinesWithDebuggerOn);
BENCHMARK(BM_LinesWithDebuggerOff);
BENCHMARK(BM_LinesWithBreakpointElsewhere);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.printRatio("call, idle gate / no gate", "BM_CallThroughIdleGate", "BM_CallWithoutGate");
  reporter.printRatio("1000 lines, debugger on / off", "BM_LinesWithDebuggerOn",
                      "BM_LinesWithDebuggerOff");
  reporter.printRatio("1000 lines, breakpoint elsewhere / off", "BM_LinesWithBreakpointElsewhere",
                      "BM_LinesWithDebuggerOff");
  return 0;
}
