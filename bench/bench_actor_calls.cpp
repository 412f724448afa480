// The actor's script calls against the script library itself: isMoving and
// abilityForceUse (a forwarded method call under the script-call scope),
// each 1,000,000 times, against a plain loop of lua_getfield on the same
// actor table and lua_pcall; and getNumberAttributeByName against the same
// two global lookups and call made by hand.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>

#include "client/characters/actor_lua.h"
#include "script/lua_manager.h"
#include "timing_reporter.h"
#include "zephrin/lua_enum.h"

namespace {

using client::characters::ActorLua;

constexpr int kCalls = 1000000;
bool failed = false;

lua_State* state() { return LuaManager::getInstance()->getMainState(); }

// One actor with the benchmark's methods; "Attribute" with its reader.
ActorLua& actor() {
  static ActorLua* made = [] {
    static ActorLua one;
    lua_State* L = state();
    one._objActor.push(L);
    lua_setglobal(L, "A");
    LuaManager::getInstance()->DoString(
        "function A:isMoving() return true end\n"
        "function A:useAbility(id) return 0 end\n"
        "Attribute = {luaGetEntityAttribute = function(u, t, k, z) return 7 end}\n"
        "A = nil");
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    return &one;
  }();
  return *made;
}

void BM_ActorIsMoving(benchmark::State& run) {
  ActorLua& a = actor();
  for (auto _ : run) {
    int yes = 0;
    for (int i = 0; i < kCalls; ++i) yes += a.isMoving();
    if (yes != kCalls) failed = true;
  }
}
BENCHMARK(BM_ActorIsMoving)->Unit(benchmark::kMillisecond);

void BM_ActorAbilityForceUse(benchmark::State& run) {
  ActorLua& a = actor();
  for (auto _ : run) {
    int sum = 0;
    for (int i = 0; i < kCalls; ++i) sum += a.abilityForceUse(i);
    if (sum != 0) failed = true;
  }
}
BENCHMARK(BM_ActorAbilityForceUse)->Unit(benchmark::kMillisecond);

// The library as floor: the table pushed once, the method read and called.
void plainMethodCalls(benchmark::State& run, const char* method, bool withArgument) {
  ActorLua& a = actor();
  lua_State* L = state();
  for (auto _ : run) {
    a._objActor.push(L);
    const int table = lua_gettop(L);
    int checked = 0;
    for (int i = 0; i < kCalls; ++i) {
      lua_getfield(L, table, method);
      lua_pushvalue(L, table);
      if (withArgument) lua_pushnumber(L, i);
      if (lua_pcall(L, withArgument ? 2 : 1, 1, 0) == 0)
        checked += withArgument ? lua_isnumber(L, -1) : lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    lua_settop(L, table - 1);
    if (checked != kCalls) failed = true;
  }
}
void BM_PlainIsMoving(benchmark::State& run) { plainMethodCalls(run, "isMoving", false); }
void BM_PlainUseAbility(benchmark::State& run) { plainMethodCalls(run, "useAbility", true); }
BENCHMARK(BM_PlainIsMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUseAbility)->Unit(benchmark::kMillisecond);

void BM_AttributeByName(benchmark::State& run) {
  ActorLua& a = actor();
  for (auto _ : run) {
    double sum = 0;
    for (int i = 0; i < kCalls; ++i) sum += a.getNumberAttributeByName("EXTRA", "_nRunSpeed");
    if (sum != 7.0 * kCalls) failed = true;
  }
}
BENCHMARK(BM_AttributeByName)->Unit(benchmark::kMillisecond);

// By hand: the enumeration's number, "Attribute", its reader, the call.
void BM_PlainAttribute(benchmark::State& run) {
  ActorLua& a = actor();
  lua_State* L = state();
  for (auto _ : run) {
    double sum = 0;
    for (int i = 0; i < kCalls; ++i) {
      const int type = zephrin::attributeTypeEnum().getEnum("EXTRA");
      lua_getglobal(L, "Attribute");
      lua_getfield(L, -1, "luaGetEntityAttribute");
      a._objUnit.is_valid() ? a._objUnit.push(L) : lua_pushnil(L);
      lua_pushnumber(L, type);
      lua_pushstring(L, "_nRunSpeed");
      lua_pushnumber(L, 0);
      if (lua_pcall(L, 4, 1, 0) == 0) sum += lua_tonumber(L, -1);
      lua_pop(L, 2);
    }
    if (sum != 7.0 * kCalls) failed = true;
  }
}
BENCHMARK(BM_PlainAttribute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d calls each, actor / plain Lua API (aims: 2, 2, 1.5):\n", kCalls);
  reporter.printRatio("isMoving", "BM_ActorIsMoving", "BM_PlainIsMoving");
  reporter.printRatio("abilityForceUse", "BM_ActorAbilityForceUse", "BM_PlainUseAbility");
  reporter.printRatio("getNumberAttributeByName", "BM_AttributeByName", "BM_PlainAttribute");
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a call did not answer as set\n");
  return failed ? 1 : 0;
}
