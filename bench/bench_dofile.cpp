// Script loading and script calls through the script manager, each against
// the plain way in the same run:
// - a generated 1 MB script file run through LuaUtil::DoFile (read through
//   the virtual file system, decoded, loaded and run in the main state)
//   against Debian's lua5.1 running the same file in a process of its own;
// - a function found by its dotted name with getLuaObj and called, against
//   the same function reached with a chain of lua_getfield and called.
// Prints the time ratios at the end.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <stdlib.h>

#include <luabind/luabind.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::kernel;

// About 1 MB of script: 10,000 small functions, each defined and called once.
std::string generatedScript() {
  std::string text;
  text.reserve(1100000);
  text += "Total = 0\n";
  for (int i = 0; text.size() < 1000000; ++i) {
    const std::string n = std::to_string(i);
    text += "function BenchFunction" + n + "(a) local s = 0 for k = 1, 10 do s = s + a * k end " +
            "return s end\nTotal = Total + BenchFunction" + n + "(" + n + ") % 7\n";
  }
  return text;
}

struct Fixture {
  Fixture() {
    CoreConfig::instance().setStringVar("logdir", root.c_str());  // the run's log file
    diskPath = root + "/big.lua";
    std::ofstream(diskPath, std::ios::binary) << generatedScript();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/bench");
    mounted = q5Kernel_MountVFS("/bench", VFS_TYPE_PHYSICS, root.c_str());
  }
  orvix::test::TempDir folder;
  std::string root = folder.root();
  std::string diskPath;
  bool mounted = false;
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_DoFile(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.mounted) return state.SkipWithError("mount failed");
  for (auto _ : state)
    if (!LuaUtil::DoFile("/bench/big.lua")) return state.SkipWithError("DoFile failed");
  state.SetBytesProcessed(state.iterations() * 1000000);
}

void BM_Lua51Process(benchmark::State& state) {
  const std::string command = "lua5.1 '" + fixture().diskPath + "'";
  for (auto _ : state) {
    FILE* process = popen(command.c_str(), "r");
    if (process == nullptr || pclose(process) != 0) return state.SkipWithError("lua5.1 failed");
  }
  state.SetBytesProcessed(state.iterations() * 1000000);
}

constexpr const char* kCallScript =
    "Bench = { inner = { deeper = { add = function(a, b) return a + b end } } }";

lua_State* callState() {
  LuaManager* manager = LuaManager::getInstance();
  manager->DoString(kCallScript);
  return manager->getCurrentState();
}

void BM_DottedNameCall(benchmark::State& state) {
  lua_State* L = callState();
  LuaManager* manager = LuaManager::getInstance();
  double sum = 0;
  for (auto _ : state) {
    FpuControlGuard guard;
    luabind::object function;
    if (!manager->getLuaObj(function, "Bench.inner.deeper.add", LUA_TFUNCTION)) break;
    function.push(L);
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    lua_pcall(L, 2, 1, 0);
    sum += lua_tonumber(L, -1);
    lua_pop(L, 1);
  }
  benchmark::DoNotOptimize(sum);
}

void BM_RawGetfieldCall(benchmark::State& state) {
  lua_State* L = callState();
  double sum = 0;
  for (auto _ : state) {
    FpuControlGuard guard;
    lua_getfield(L, LUA_GLOBALSINDEX, "Bench");
    lua_getfield(L, -1, "inner");
    lua_getfield(L, -1, "deeper");
    lua_getfield(L, -1, "add");
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    lua_pcall(L, 2, 1, 0);
    sum += lua_tonumber(L, -1);
    lua_pop(L, 4);
  }
  benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_Lua51Process)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DoFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGetfieldCall);
BENCHMARK(BM_DottedNameCall);

}  // namespace

int main(int argc, char** argv) {
  LOGGER::instance().removeAppender(&Appender_Console::instance());
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("DoFile / lua5.1", "BM_DoFile/real_time", "BM_Lua51Process/real_time");
  reporter.printRatio("dotted name / getfield", "BM_DottedNameCall", "BM_RawGetfieldCall");
  benchmark::Shutdown();
  return 0;
}
