// One frame of the per-frame script passes: the event drive, the timed
// triggers with 100 due entries and the queued functions with 100 queued
// objects (201 script calls). In the same run and on the same state a plain
// C loop makes the same 201 calls, each looking its function up with
// lua_getfield and calling it with lua_pcall (the floor). The entries and
// objects are put back between frames with the clock stopped, on both
// sides. A second pair runs a four-argument formula through the formula
// manager and the same call made by hand through the Lua API.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "timing_reporter.h"
#include "zephrin/event_drive.h"
#include "zephrin/formula_manager.h"
#include "zephrin/trigger_queues.h"

namespace {

constexpr int kEntries = 100;

const char* const kScripts = R"lua(
handled = 0
TRIGGER = {Event_Drive = {}, Event_Time = {}, Processor = {}}
function TRIGGER.Event_Drive.drive(tick, interval) handled = handled + 1 end
function TRIGGER.Event_Time.trigList(entry) handled = handled + 1 end
function TRIGGER.Processor.exeQueue(object) handled = handled + 1 end
function formula_sellgold(a, b, c, d) return (a + b) * c - d end
benchObjects = {}
for i = 1, 100 do benchObjects[i] = {i} end
)lua";

struct BenchState {
  BenchState() {
    manager = LuaManager::getInstance();
    L = manager->getMainState();
    zephrin::regEventTimeLua();
    zephrin::regQueueFuncLua();
    manager->DoString(kScripts);
    luabind::object list = manager->getGlobals()["benchObjects"];
    for (int i = 1; i <= kEntries; ++i) objects.push_back(list[i]);
    zephrin::SetEventDriveLoad(true);
    zephrin::getEventTimeMap().setLoaded(true);
    zephrin::getVQueueFunc().setLoaded(true);
  }
  LuaManager* manager;
  lua_State* L;
  std::vector<luabind::object> objects;
};

BenchState& bench() {
  static BenchState state;
  return state;
}

void refill(BenchState& b, uint32_t now) {
  for (int i = 0; i < kEntries; ++i) {
    zephrin::getEventTimeMap().addTime(now - static_cast<uint32_t>(i));
    zephrin::getVQueueFunc().push_back(b.objects[static_cast<size_t>(i)]);
  }
}

void BM_FramePasses(benchmark::State& state) {
  BenchState& b = bench();
  uint32_t now = 1000000;
  for (auto _ : state) {
    state.PauseTiming();
    refill(b, now);
    state.ResumeTiming();
    zephrin::luaEventDrive(now, 16);
    zephrin::getEventTimeMap().checkTime(now);
    zephrin::getVQueueFunc().exeQueueFunc();
    now += 16;
  }
}
BENCHMARK(BM_FramePasses);

void callTrigger(lua_State* L, const char* table, const char* function) {
  lua_getfield(L, LUA_GLOBALSINDEX, "TRIGGER");
  lua_getfield(L, -1, table);
  lua_getfield(L, -1, function);
}

// The same 201 calls by hand; the objects come from a table, as the
// passes' objects come from their containers.
void BM_PlainCallsFloor(benchmark::State& state) {
  BenchState& b = bench();
  lua_State* L = b.L;
  uint32_t now = 1000000;
  for (auto _ : state) {
    state.PauseTiming();
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "benchObjects");
    const int objects = lua_gettop(L);
    state.ResumeTiming();
    callTrigger(L, "Event_Drive", "drive");
    lua_pushnumber(L, now);
    lua_pushnumber(L, 16);
    if (lua_pcall(L, 2, 1, 0) != 0) state.SkipWithError("drive failed");
    lua_settop(L, objects);
    for (const char* pass : {"Event_Time", "Processor"}) {
      const char* function = pass[0] == 'E' ? "trigList" : "exeQueue";
      for (int i = 1; i <= kEntries; ++i) {
        callTrigger(L, pass, function);
        lua_rawgeti(L, objects, i);
        if (lua_pcall(L, 1, 0, 0) != 0) state.SkipWithError("call failed");
        lua_settop(L, objects);
      }
    }
    lua_settop(L, top);
    now += 16;
  }
}
BENCHMARK(BM_PlainCallsFloor);

void BM_FormulaManager(benchmark::State& state) {
  bench();
  zephrin::FormulaManager& formulas = zephrin::FormulaManager::getInstance();
  const double arguments[4] = {3, 4, 5, 6};
  double result = 0;
  double* const results[1] = {&result};
  for (auto _ : state) {
    if (!formulas.getResult(0, arguments, results)) state.SkipWithError("formula failed");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_FormulaManager);

void BM_FormulaByHand(benchmark::State& state) {
  lua_State* L = bench().L;
  double result = 0;
  for (auto _ : state) {
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "formula_sellgold");
    for (double argument : {3.0, 4.0, 5.0, 6.0}) lua_pushnumber(L, argument);
    if (lua_pcall(L, 4, 1, 0) != 0) state.SkipWithError("formula failed");
    result = lua_tonumber(L, -1);
    lua_settop(L, top);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_FormulaByHand);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\none frame of 201 script calls, and a four-argument formula; against the plain "
      "Lua API:\n");
  reporter.printRatio("frame passes", "BM_FramePasses", "BM_PlainCallsFloor");
  reporter.printRatio("formula", "BM_FormulaManager", "BM_FormulaByHand");
  const double handled = luabind::object_cast<double>(bench().manager->getGlobals()["handled"]);
  benchmark::Shutdown();
  if (handled <= 0) {
    std::fprintf(stderr, "FAILED: no trigger ran\n");
    return 1;
  }
  return 0;
}
