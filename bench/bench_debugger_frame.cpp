// What an open debugger costs a game frame while nothing stops: a frame of
// script work (tables, calls, strings) with the debugger switched on, its
// windows open when there is a display, against the same frame with it off.
// Prints the ratio after the runs.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "debugger_ui.h"
#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script_debugger/break_engine.h"
#include "script_debugger/debugger_install.h"
#include "timing_reporter.h"
#include "workspace.h"

namespace {

using orvix::script::debugger::BreakEngine;

const char kFrame[] =
    "function frame()\n"
    "  local t = {}\n"
    "  for i = 1, 200 do t[i] = i * 2 end\n"
    "  local s = 0\n"
    "  for _, v in ipairs(t) do s = s + v end\n"
    "  local parts = {}\n"
    "  for i = 1, 20 do parts[#parts + 1] = tostring(i) end\n"
    "  local text = table.concat(parts, ',')\n"
    "  local function step(x) return x + 1 end\n"
    "  for i = 1, 100 do s = step(s) end\n"
    "  return s + #text\n"
    "end\n";

// A front end that never sees a stop, for runs without a display.
class IdleView : public orvix::script::debugger::DebuggerView {};

// The fastest batch of frames seen in each mode: on a loaded machine the
// minimum is what the code costs, the rest is other programs' time.
double gBest[3] = {1e300, 1e300, 1e300};

double batch(lua_State* L, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    lua_getglobal(L, "frame");
    lua_pcall(L, 0, 1, 0);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
             .count() /
         frames;
}

// Rounds of frames with the debugger off, on, and on with a breakpoint in
// another file, in turn, so that all modes meet the same load. Each mode
// first lets the debugger's thread finish what the switch gave it (showing
// or hiding the windows, writing the workspace) and runs a batch unmeasured.
void BM_FramesOffAndOn(benchmark::State& state) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  luaL_loadbuffer(L, kFrame, sizeof kFrame - 1, "frame.lua");
  lua_pcall(L, 0, 0, 0);
  auto& ui = orvix::script::debugger::ui::DebuggerUi::instance();
  // The windows read the breakpoints of the workspace file as they open:
  // none of them counts here.
  BreakEngine::instance().enable(true);
  ui.run([] {});
  BreakEngine::instance().clearBreakpoints();
  BreakEngine::instance().enable(false);
  for (auto _ : state) {
    for (int mode = 0; mode < 3; ++mode) {
      BreakEngine::instance().enable(mode != 0);
      if (mode && !BreakEngine::instance().enabled())
        state.SkipWithError("the debugger did not switch on");
      if (mode == 2) BreakEngine::instance().toggleBreakpoint("elsewhere.lua", 1);
      ui.run([] {});
      batch(L, 50);
      for (int i = 0; i < 10; ++i) gBest[mode] = std::min(gBest[mode], batch(L, 20));
      if (mode == 2) BreakEngine::instance().toggleBreakpoint("elsewhere.lua", 1);
    }
    BreakEngine::instance().enable(false);
  }
}

BENCHMARK(BM_FramesOffAndOn)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  const char* display = std::getenv("DISPLAY");
  const bool windows = display && *display;
  static IdleView idle;
  if (windows) {
    orvix::script::debugger::ui::InstallDebuggerWindows();
  } else {
    orvix::script::debugger::InstallScriptDebugger();
    BreakEngine::instance().attach(&idle);
  }
  std::printf("debugger front end: %s\n", windows ? "the windows" : "none (no display)");
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (windows) {
    orvix::script::debugger::ui::DebuggerUi::instance().stop();
    std::remove(orvix::script::debugger::ui::Workspace::DefaultPath().c_str());
  }
  std::printf("%-28s %10.1f vs %10.1f   ratio %.3f\n", "frame (ns), debugger on / off", gBest[1],
              gBest[0], gBest[1] / gBest[0]);
  std::printf("%-28s %10.1f vs %10.1f   ratio %.3f\n", "frame (ns), breakpoint elsewhere", gBest[2],
              gBest[0], gBest[2] / gBest[0]);
  return 0;
}
