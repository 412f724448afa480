// The game-logic library's registration, regGameLogicLua, on a fresh main
// state: start-up time on the road to the login screen. In the same run, a
// Lua chunk generated from what the registration stored (every number
// global and every table of named numbers) rebuilds the same constants and
// tables on another fresh state; the program fails when the rebuilt state
// holds another count of them. Each sample runs in a child process of its
// own, since the script manager's main state is made once per process; the
// time is taken inside the child around the work alone. Prints both times
// and the ratio.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "script/lua_manager.h"
#include "script/math_script.h"
#include "timing_reporter.h"
#include "zephrin/game_logic_script.h"

namespace {

bool failed = false;

// Counts the number globals and the fields of the tables of named numbers;
// as a chunk's last statement it also writes the chunk that rebuilds them.
const char* const kSurvey = R"lua(
local names = {}
for k in pairs(_G) do if type(k) == "string" then names[#names + 1] = k end end
table.sort(names)
local out, count = {}, 0
for _, k in ipairs(names) do
  local v = rawget(_G, k)
  if type(v) == "number" then
    out[#out + 1] = k .. "=" .. string.format("%d", v)
    count = count + 1
  elseif type(v) == "table" and k:match("^[%u_]+$") then
    local fields, only = {}, true
    for fk, fv in pairs(v) do
      if type(fk) == "string" and type(fv) == "number" then
        fields[#fields + 1] = fk .. "=" .. string.format("%d", fv)
      else
        only = false
      end
    end
    if only and #fields > 0 then
      out[#out + 1] = k .. "={" .. table.concat(fields, ",") .. "}"
      count = count + 1 + #fields
    end
  end
end
__surveyCount = count
__surveyChunk = table.concat(out, "\n")
)lua";

// Runs work in a child process and gives what it returned.
std::string inChild(const std::function<std::string()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string result = work();
    size_t written = 0;
    while (written < result.size()) {
      const ssize_t n = write(channel[1], result.data() + written, result.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string result;
  char block[65536];
  for (ssize_t n; (n = read(channel[0], block, sizeof block)) > 0;) result.append(block, n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  return result;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string surveyOf(lua_State* L) {
  if (luaL_dostring(L, kSurvey) != 0) return "";
  lua_getglobal(L, "__surveyCount");
  const long count = static_cast<long>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return std::to_string(count);
}

// The registration on a fresh manager: its time, the survey count and the
// rebuilding chunk, separated by newlines.
std::string registerFresh() {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  orvix::script::regMathTypes(L);
  const auto start = std::chrono::steady_clock::now();
  zephrin::regGameLogicLua();
  const double seconds = secondsSince(start);
  const std::string count = surveyOf(L);
  lua_getglobal(L, "__surveyChunk");
  const std::string chunk = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return std::to_string(seconds) + "\n" + count + "\n" + chunk;
}

struct Reference {
  std::string count;
  std::string chunk;
};

Reference& reference() {
  static Reference made = [] {
    const std::string out = inChild(registerFresh);
    const size_t first = out.find('\n');
    const size_t second = out.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
      failed = true;
      return Reference{};
    }
    return Reference{out.substr(first + 1, second - first - 1), out.substr(second + 1)};
  }();
  return made;
}

void BM_RegGameLogicLua(benchmark::State& state) {
  reference();
  for (auto _ : state) {
    const std::string out = inChild(registerFresh);
    const size_t first = out.find('\n');
    if (first == std::string::npos) {
      state.SkipWithError("the registration did not report");
      failed = true;
      break;
    }
    state.SetIterationTime(std::stod(out.substr(0, first)));
  }
}
BENCHMARK(BM_RegGameLogicLua)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_LuaChunkRebuild(benchmark::State& state) {
  const Reference& expected = reference();
  for (auto _ : state) {
    const std::string out = inChild([&] {
      lua_State* L = luaL_newstate();
      luaL_openlibs(L);
      const auto start = std::chrono::steady_clock::now();
      const bool ran =
          luaL_loadbuffer(L, expected.chunk.data(), expected.chunk.size(), "rebuild") == 0 &&
          lua_pcall(L, 0, 0, 0) == 0;
      const double seconds = secondsSince(start);
      const std::string count = ran ? surveyOf(L) : "";
      lua_close(L);
      return std::to_string(seconds) + "\n" + count;
    });
    const size_t first = out.find('\n');
    if (first == std::string::npos || out.substr(first + 1) != expected.count) {
      state.SkipWithError("the chunk rebuilt another set of constants");
      failed = true;
      break;
    }
    state.SetIterationTime(std::stod(out.substr(0, first)));
  }
}
BENCHMARK(BM_LuaChunkRebuild)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("constants and table fields rebuilt: %s\n", reference().count.c_str());
  reporter.printRatio("regGameLogicLua / Lua chunk", "BM_RegGameLogicLua/iterations:30/manual_time",
                      "BM_LuaChunkRebuild/iterations:30/manual_time");
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
