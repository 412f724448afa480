// Skill effects: the game object's handling of a 225 with 16 effect
// records, half of them with the script flag, each flagged record calling
// "SKILLEFFECT.useSkillInfoByCombat" with its source, a list of the target
// and three values; against the same eight calls made by hand through the
// plain Lua API (lua_getfield of the table and the function, the same
// arguments, lua_pcall) on the same state. Aim: at most 2 times. Google
// Benchmark measures both; then ten alternating rounds give medians and
// their ratio. Meaningful in a release build.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <memory>

#include "alternating_rounds.h"
#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_player.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/world/game.h"
#include "client/view/view_services.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharNPC;
using client::characters::CClientCharPlayer;

constexpr int kMessages = 10000;
constexpr int kRecords = 16;
constexpr int kFlagged = kRecords / 2;
bool failed = false;

lua_State* state() { return LuaManager::getInstance()->getCurrentState(); }

// The game object with one player as the source and one NPC as the
// target, the effects counted, and the script counting its calls.
struct World {
  World() {
    orvix::bench::SilenceConsoleLog();
    lua_State* L = state();
    orvix::script::regObjectScript(L);
    orvix::script::regMathTypes(L);
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    cvgame::world::GameServices services;
    services.magicEffect = [this](client::characters::CClientCharBase*, uint16_t, uint32_t,
                                  uint32_t, uint8_t, const orvix::kernel::bxMPID&) { ++effects; };
    game = std::make_unique<cvgame::world::CGame>(services);
    source = new CClientCharPlayer(0);
    source->MPID = {7, 1};
    game->addPlayer(source);
    target = new CClientCharNPC();
    target->MPID = {40, 2};
    game->addNPC(target);
    LuaManager::getInstance()->DoString(
        "combatCalls = 0\n"
        "SKILLEFFECT = {useSkillInfoByCombat = function(s, list, v, a, b)\n"
        "  combatCalls = combatCalls + 1 end}");
    cvgame::msg::SkillEffect effect;
    effect.targetType = cvgame::world::ENTITY_NPC;
    effect.target.words[0] = 40;
    effect.target.words[1] = 2;
    for (int i = 0; i < kRecords; ++i) {
      cvgame::msg::SkillEffect::Record record;
      record.kind = static_cast<uint16_t>(i + 1);
      record.sourceType = cvgame::world::ENTITY_PLAYER;
      record.source.words[0] = 7;
      record.source.words[1] = 1;
      record.scriptFlag = i % 2 == 0 ? 1 : 0;
      record.scriptValue = static_cast<uint16_t>(300 + i);
      record.scriptByteA = 4;
      record.scriptByteB = 9;
      effect.records.push_back(record);
    }
    cvgame::msg::encode(effect, message);
  }
  double combatCalls() {
    lua_State* L = state();
    lua_getglobal(L, "combatCalls");
    const double calls = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return calls;
  }
  std::unique_ptr<cvgame::world::CGame> game;
  CClientCharPlayer* source = nullptr;
  CClientCharNPC* target = nullptr;
  cvgame::msg::Bytes message;
  size_t effects = 0;
};

World& world() {
  static World made;
  return made;
}

size_t gameEffects() {
  World& w = world();
  const double before = w.combatCalls();
  int handled = 0;
  for (int i = 0; i < kMessages; ++i)
    handled += w.game->handleMessage(cvgame::msg::kSkillEffect, nullptr, w.message.data(),
                                     static_cast<uint32_t>(w.message.size())) == 0;
  if (handled != kMessages || w.combatCalls() - before != kMessages * kFlagged) failed = true;
  return static_cast<size_t>(handled);
}

// The same script calls by hand: the table and the function by name, the
// source, a list of the target and the three values, a protected call.
size_t plainCalls() {
  World& w = world();
  lua_State* L = state();
  const double before = w.combatCalls();
  int called = 0;
  for (int i = 0; i < kMessages; ++i)
    for (int record = 0; record < kRecords; record += 2) {
      lua_getfield(L, LUA_GLOBALSINDEX, "SKILLEFFECT");
      lua_getfield(L, -1, "useSkillInfoByCombat");
      lua_remove(L, -2);
      w.source->_objUnit.push(L);
      lua_createtable(L, 1, 0);
      w.target->_objUnit.push(L);
      lua_rawseti(L, -2, 1);
      lua_pushinteger(L, 300 + record);
      lua_pushinteger(L, 4);
      lua_pushinteger(L, 9);
      called += lua_pcall(L, 5, 0, 0) == 0;
    }
  if (called != kMessages * kFlagged || w.combatCalls() - before != called) failed = true;
  return static_cast<size_t>(called);
}

void BM_GameSkillEffects(benchmark::State& run) {
  for (auto _ : run) benchmark::DoNotOptimize(gameEffects());
}
BENCHMARK(BM_GameSkillEffects)->Unit(benchmark::kMillisecond);

void BM_PlainCombatCalls(benchmark::State& run) {
  for (auto _ : run) benchmark::DoNotOptimize(plainCalls());
}
BENCHMARK(BM_PlainCombatCalls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  world();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n%d messages of %d effect records (%d with the script flag), game / plain Lua "
      "API (aim: 2):\n",
      kMessages, kRecords, kFlagged);
  reporter.printRatio("225 skill effects", "BM_GameSkillEffects", "BM_PlainCombatCalls");
  std::printf("\nTen alternating rounds:\n");
  orvix::bench::AlternatingRounds("225 / plain useSkillInfoByCombat", gameEffects, plainCalls);
  benchmark::Shutdown();
  if (world().effects == 0) failed = true;
  if (failed) std::fprintf(stderr, "FAILED: a message or a script call did not go through\n");
  return failed ? 1 : 0;
}
