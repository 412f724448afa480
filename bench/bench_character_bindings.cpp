// Scripts reading characters through their bindings: 1,000 characters,
// ten property reads each ("HP", "Name", "_vPos", "Level", "MaxHP", "MP",
// "Dead", "Ptr", "Height", "_nType") per frame, from a script. The floor
// is the same number of lua_rawgeti reads on plain tables in the same
// state; the outside anchor is the same plain-table reads written as a
// script and run by Debian's lua5.1, timed inside it with os.clock. Aim:
// at most 4 times the floor.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <cstdio>
#include <cstdlib>
#include <luabind/luabind.hpp>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "support/character_script_bindings.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharBase;

constexpr int kCharacters = 1000;
constexpr int kReads = 10;
bool failed = false;

// The plain-table frame as a script: 1,000 tables of ten fields, each
// field read once; also what lua5.1 runs.
constexpr const char* kPlainScript =
    "local tables = {}\n"
    "for i = 1, 1000 do tables[i] = {1, 'n', 3, 4, 5, 6, false, 8, 9, 10} end\n"
    "function plainFrame()\n"
    "  local sum = 0\n"
    "  for i = 1, #tables do\n"
    "    local t = tables[i]\n"
    "    local a, b, c, d, e, f, g, h, k, l = t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],\n"
    "        t[9], t[10]\n"
    "    sum = sum + a\n"
    "  end\n"
    "  return sum\n"
    "end\n";

constexpr const char* kCharacterScript =
    "function charFrame(chars)\n"
    "  local sum = 0\n"
    "  for i = 1, #chars do\n"
    "    local c = chars[i]\n"
    "    local a, b, v, d, e, f, g, h, k, l = c.HP, c.Name, c._vPos, c.Level, c.MaxHP, c.MP,\n"
    "        c.Dead, c.Ptr, c.Height, c._nType\n"
    "    sum = sum + a\n"
    "  end\n"
    "  return sum\n"
    "end\n";

struct World {
  lua_State* L = nullptr;
  std::vector<std::unique_ptr<CClientCharBase>> chars;
  int charList = LUA_NOREF;
  int plainTables = LUA_NOREF;
};

World& world() {
  static World w = [] {
    World made;
    made.L = orvix::test::RegisterCharacterScriptBindings();
    if (luaL_dostring(made.L, kPlainScript) != 0 || luaL_dostring(made.L, kCharacterScript) != 0)
      failed = true;
    lua_newtable(made.L);
    for (int i = 0; i < kCharacters; ++i) {
      made.chars.push_back(std::make_unique<CClientCharBase>(client::characters::kCreateWorld));
      made.chars.back()->HP = 1;
      luabind::object(made.L, made.chars.back().get()).push(made.L);
      lua_rawseti(made.L, -2, i + 1);
    }
    made.charList = luaL_ref(made.L, LUA_REGISTRYINDEX);
    lua_newtable(made.L);
    for (int i = 0; i < kCharacters; ++i) {
      lua_newtable(made.L);
      for (int k = 1; k <= kReads; ++k) {
        lua_pushnumber(made.L, k);
        lua_rawseti(made.L, -2, k);
      }
      lua_rawseti(made.L, -2, i + 1);
    }
    made.plainTables = luaL_ref(made.L, LUA_REGISTRYINDEX);
    return made;
  }();
  return w;
}

double callFrame(lua_State* L, const char* function, int list) {
  lua_getglobal(L, function);
  if (list != LUA_NOREF) lua_rawgeti(L, LUA_REGISTRYINDEX, list);
  double sum = -1;
  if (lua_pcall(L, list != LUA_NOREF ? 1 : 0, 1, 0) == 0) sum = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return sum;
}

// One frame: the script reads ten properties of each character.
void BM_CharacterReads(benchmark::State& state) {
  World& w = world();
  for (auto _ : state)
    if (callFrame(w.L, "charFrame", w.charList) != kCharacters) failed = true;
}
BENCHMARK(BM_CharacterReads)->Unit(benchmark::kMicrosecond);

// The floor: the same number of lua_rawgeti reads on plain tables.
void BM_PlainRawgeti(benchmark::State& state) {
  World& w = world();
  lua_State* L = w.L;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, w.plainTables);
    const int list = lua_gettop(L);
    double sum = 0;
    for (int i = 1; i <= kCharacters; ++i) {
      lua_rawgeti(L, list, i);
      for (int k = 1; k <= kReads; ++k) {
        lua_rawgeti(L, -1, k);
        if (k == 1) sum += lua_tonumber(L, -1);
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
    lua_settop(L, list - 1);
    if (sum != kCharacters) failed = true;
  }
}
BENCHMARK(BM_PlainRawgeti)->Unit(benchmark::kMicrosecond);

// The plain-table frame as a script in this state.
void BM_PlainScriptReads(benchmark::State& state) {
  World& w = world();
  for (auto _ : state)
    if (callFrame(w.L, "plainFrame", LUA_NOREF) != kCharacters) failed = true;
}
BENCHMARK(BM_PlainScriptReads)->Unit(benchmark::kMicrosecond);

// The outside anchor: lua5.1 runs the plain-table frames and reports the
// microseconds of one, by os.clock over 200 frames.
void BM_Lua51PlainScriptReads(benchmark::State& state) {
  const std::string script = std::string(kPlainScript) +
                             "local start = os.clock()\n"
                             "for i = 1, 200 do plainFrame() end\n"
                             "io.write(string.format('%.3f', (os.clock() - start) / 200 * 1e6))\n";
  char path[] = "/tmp/bench_character_bindings_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return state.SkipWithError("no temporary file");
  FILE* out = fdopen(fd, "w");
  std::fputs(script.c_str(), out);
  std::fclose(out);
  for (auto _ : state) {
    FILE* process = popen((std::string("lua5.1 ") + path).c_str(), "r");
    char line[64] = "";
    const bool read = process != nullptr && std::fgets(line, sizeof line, process) != nullptr;
    if (process == nullptr || pclose(process) != 0 || !read) {
      std::remove(path);
      return state.SkipWithError("lua5.1 failed");
    }
    state.SetIterationTime(std::atof(line) / 1e6);
  }
  std::remove(path);
}
BENCHMARK(BM_Lua51PlainScriptReads)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d characters x %d property reads per frame (aim: at most 4 x the floor):\n",
              kCharacters, kReads);
  reporter.printRatio("bindings / rawgeti floor", "BM_CharacterReads", "BM_PlainRawgeti");
  reporter.printRatio("bindings / plain script", "BM_CharacterReads", "BM_PlainScriptReads");
  reporter.printRatio("plain script / lua5.1", "BM_PlainScriptReads",
                      "BM_Lua51PlainScriptReads/iterations:3/manual_time");
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a frame did not read every character\n");
  return failed ? 1 : 0;
}
