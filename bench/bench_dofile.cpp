// Script loading and script calls through the script manager, each against
// the plain way in the same run:
// - a generated 1 MB script file run through LuaUtil::DoFile (read through
//   the virtual file system, decoded, loaded and run in the main state),
//   many times in this process, against Debian's lua5.1 running the same
//   file with dofile many times in one process of its own. Both sides do the
//   same work per run: read, compile and run the file. The reference's time
//   per run is (time of a driver doing N dofiles - time of the same driver
//   doing none) / N, so the process start is not in it; the process start
//   (the driver doing none) is measured and printed apart. Both sides must
//   end with the same value of the script's global "Total".
// - a function found by its dotted name with getLuaObj and called, against
//   the same function reached with a chain of lua_getfield and called.
// Prints the time ratios at the end.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <stdlib.h>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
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
    driverPath = root + "/driver.lua";
    std::ofstream(driverPath, std::ios::binary) << "local path, runs = arg[1], tonumber(arg[2])\n"
                                                   "for i = 1, runs do dofile(path) end\n"
                                                   "print(Total)\n";
    // The run's log file goes to the temporary folder, not the working one.
    CoreConfig::instance().setStringVar("logdir", root.c_str());
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/bench");
    mounted = q5Kernel_MountVFS("/bench", VFS_TYPE_PHYSICS, root.c_str());
  }
  orvix::test::TempDir folder;
  std::string root = folder.root();
  std::string diskPath;
  std::string driverPath;
  bool mounted = false;
  // "Total" after the last run of each side, as text.
  std::string ourTotal;
  std::string referenceTotal;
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
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, "Total");
  f.ourTotal = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  state.SetBytesProcessed(state.iterations() * 1000000);
}

// Runs lua5.1 with the driver doing dofile runs times; false when it fails.
// total gets the value of "Total" that the driver prints at its end.
bool runReference(int runs, std::string& total) {
  const std::string command =
      "lua5.1 '" + fixture().driverPath + "' '" + fixture().diskPath + "' " + std::to_string(runs);
  FILE* process = popen(command.c_str(), "r");
  if (process == nullptr) return false;
  char line[64] = "";
  total = std::fgets(line, sizeof line, process) != nullptr ? line : "";
  return pclose(process) == 0;
}

double secondsOf(const std::function<bool()>& body, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kReferenceRuns = 10;

// One iteration: the driver with kReferenceRuns dofiles and the driver with
// none; the iteration's time is the difference per run.
void BM_Lua51DoFile(benchmark::State& state) {
  std::string total;
  for (auto _ : state) {
    bool ranAll = false, ranNone = false;
    const double all = secondsOf([&] { return runReference(kReferenceRuns, total); }, ranAll);
    const double none = secondsOf(
        [&] {
          std::string ignored;
          return runReference(0, ignored);
        },
        ranNone);
    if (!ranAll || !ranNone) return state.SkipWithError("lua5.1 failed");
    state.SetIterationTime(std::max(all - none, 0.0) / kReferenceRuns);
  }
  fixture().referenceTotal = total;
  state.SetBytesProcessed(state.iterations() * 1000000);
}

// Process start and the driver alone: lua5.1 doing no dofile.
void BM_Lua51ProcessStart(benchmark::State& state) {
  std::string ignored;
  for (auto _ : state)
    if (!runReference(0, ignored)) return state.SkipWithError("lua5.1 failed");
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

BENCHMARK(BM_Lua51ProcessStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lua51DoFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DoFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGetfieldCall);
BENCHMARK(BM_DottedNameCall);

}  // namespace

int main(int argc, char** argv) {
  LOGGER::instance().removeAppender(&Appender_Console::instance());
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("DoFile / lua5.1 dofile", "BM_DoFile/real_time",
                      "BM_Lua51DoFile/manual_time");
  reporter.printRatio("dotted name / getfield", "BM_DottedNameCall", "BM_RawGetfieldCall");
  std::printf("lua5.1 process start (not in the ratio): %.1f ms\n",
              reporter.time("BM_Lua51ProcessStart/real_time"));
  benchmark::Shutdown();
  // Both sides ran the same script to the same end.
  Fixture& f = fixture();
  std::string reference = f.referenceTotal;
  while (!reference.empty() && (reference.back() == '\n' || reference.back() == '\r'))
    reference.pop_back();
  if (!f.ourTotal.empty() && !reference.empty() && f.ourTotal != reference) {
    std::fprintf(stderr, "FAILED: Total is %s after DoFile, %s after lua5.1\n", f.ourTotal.c_str(),
                 reference.c_str());
    return 1;
  }
  return 0;
}
