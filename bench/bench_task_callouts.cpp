// The task call-outs and the script message sender against their floors,
// on the script manager's main state:
// - 10^6 calls each of luaTaskCheckComplete_c and luaTaskonNPCShowTag
//   against a hand-written lua_getglobal / lua_getfield / lua_pcall loop
//   over the same "Task" functions, and against the same million protected
//   calls run by Debian's stock lua5.1 interpreter as a child process,
//   timed inside it with os.clock; ten alternating rounds, medians and
//   ratios (aim: at most 1.5 times the floor);
// - "Msg_Send1" of a 1 MiB table against ReadSendMsg alone plus copying
//   the bytes into frames (aim: at most 1.2 times).
// Google Benchmark's best times of the same pairs follow.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/bindings/script_sender.h"
#include "client/bindings/task_callouts.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "stock_lua_child.h"
#include "timing_reporter.h"
#include "zephrin/lua_msg_buffer.h"
#include "zephrin/table_codec_state.h"

namespace {

constexpr int kCalls = 1000000;

// The same "Task" functions for our state and the stock interpreter.
constexpr const char* kTaskScript =
    "Task = {}\n"
    "function Task.checkComplete(user, id) return id % 2 == 0 end\n"
    "function Task.onNPCShowTag(user, id) return id % 7 end\n";

// The stock interpreter's loop: the same million protected calls of each
// function, with a nil user, timed by os.clock; prints milliseconds.
constexpr const char* kStockLoop =
    "local pcall, checkComplete, onNPCShowTag = pcall, Task.checkComplete, Task.onNPCShowTag\n"
    "local sum = 0\n"
    "local start = os.clock()\n"
    "for i = 1, 1000000 do\n"
    "  local ok, done = pcall(Task.checkComplete, nil, i)\n"
    "  if done then sum = sum + 1 end\n"
    "  local ok2, tag = pcall(Task.onNPCShowTag, nil, i)\n"
    "  sum = sum + tag\n"
    "end\n"
    "io.write(string.format('%.3f %d\\n', (os.clock() - start) * 1000, sum))\n";

lua_State* mainState() { return LuaManager::getInstance()->getCurrentState(); }

size_t callOuts() {
  size_t sum = 0;
  for (int i = 1; i <= kCalls; ++i) {
    sum += cvbind::luaTaskCheckComplete_c(i) ? 1 : 0;
    sum += static_cast<size_t>(cvbind::luaTaskonNPCShowTag(i));
  }
  return sum;
}

// The plain way on the same state: no type checks, no guard, no player.
size_t floorCalls() {
  lua_State* L = mainState();
  const int top = lua_gettop(L);
  size_t sum = 0;
  for (int i = 1; i <= kCalls; ++i) {
    lua_getglobal(L, "Task");
    lua_getfield(L, -1, "checkComplete");
    lua_pushnil(L);
    lua_pushinteger(L, i);
    if (lua_pcall(L, 2, 1, 0) == 0 && lua_toboolean(L, -1)) ++sum;
    lua_settop(L, top);
    lua_getglobal(L, "Task");
    lua_getfield(L, -1, "onNPCShowTag");
    lua_pushnil(L);
    lua_pushinteger(L, i);
    if (lua_pcall(L, 2, 1, 0) == 0) sum += static_cast<size_t>(lua_tointeger(L, -1));
    lua_settop(L, top);
  }
  return sum;
}

// The stock interpreter's own time for the loop, 0 when it cannot run.
double stockMilliseconds() {
  return orvix::bench::StockLuaChildMilliseconds(std::string(kTaskScript) + kStockLoop,
                                                 "task_loop");
}

void printMedians() {
  std::vector<double> ours, floors, stock;
  for (int round = 0; round < 10; ++round) {
    ours.push_back(orvix::bench::MillisecondsOf(&callOuts));
    floors.push_back(orvix::bench::MillisecondsOf(&floorCalls));
    stock.push_back(stockMilliseconds());
  }
  const double a = orvix::bench::Median(ours);
  const double f = orvix::bench::Median(floors);
  const double s = orvix::bench::Median(stock);
  std::printf("10^6 calls of each call-out, medians of 10 alternating rounds:\n");
  std::printf("  call-outs %9.2f ms   floor %9.2f ms   ratio to floor %.2f (aim <= 1.5)\n", a, f,
              f > 0 ? a / f : 0);
  if (s > 0)
    std::printf("  stock lua5.1 child %9.2f ms (os.clock)   ratio to stock %.2f\n", s, a / s);
  else
    std::printf("  stock lua5.1 child: could not run lua5.1\n");
}

// A table of about 1 MiB: 64 strings of 16 KiB.
void makeMegabyteTable() {
  LuaManager::getInstance()->DoString(
      "SendMsg = {wMsgType = 77}\n"
      "for i = 1, 64 do SendMsg[i] = string.rep(string.char(64 + i % 26), 16384) end\n");
}

size_t sentBytes = 0;

size_t sendMegabyte() {
  for (int i = 0; i < 20; ++i) cvbind::luaCMsg_Send();
  return sentBytes;
}

// ReadSendMsg alone and the bytes copied into frames for the same sink.
size_t encodeAndCopy() {
  static LuaMsgBuffer buffer(cvbind::kFragmentDataBytes);
  static uint8_t frame[cvbind::kFrameBytes];
  for (int i = 0; i < 20; ++i) {
    if (zephrin::codec::readSendMsgOn(mainState(), "SendMsg", buffer) !=
        zephrin::codec::StepResult::Done)
      continue;
    const uint8_t* data = buffer.data();
    uint32_t left = static_cast<uint32_t>(buffer.used());
    while (left > 0) {
      const uint32_t part = std::min(left, cvbind::kFragmentDataBytes);
      std::memcpy(frame + cvbind::kFrameHeaderBytes, data, part);
      sentBytes += part;
      benchmark::DoNotOptimize(frame);
      data += part;
      left -= part;
    }
  }
  return sentBytes;
}

void BM_CallOuts(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cvbind::luaTaskCheckComplete_c(++i));
    benchmark::DoNotOptimize(cvbind::luaTaskonNPCShowTag(i));
  }
}
BENCHMARK(BM_CallOuts);

void BM_FloorCalls(benchmark::State& state) {
  lua_State* L = mainState();
  const int top = lua_gettop(L);
  int i = 0;
  for (auto _ : state) {
    ++i;
    for (const char* name : {"checkComplete", "onNPCShowTag"}) {
      lua_getglobal(L, "Task");
      lua_getfield(L, -1, name);
      lua_pushnil(L);
      lua_pushinteger(L, i);
      lua_pcall(L, 2, 1, 0);
      benchmark::DoNotOptimize(lua_toboolean(L, -1));
      lua_settop(L, top);
    }
  }
}
BENCHMARK(BM_FloorCalls);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  LuaManager* manager = LuaManager::getInstance();
  if (!manager->DoString(kTaskScript)) return 1;
  cvbind::setMessageSink([](const uint8_t*, uint32_t length, bool) {
    sentBytes += length;
    return true;
  });
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("call-outs / floor", "BM_CallOuts", "BM_FloorCalls");
  printMedians();
  makeMegabyteTable();
  orvix::bench::AlternatingRounds("Msg_Send1 1 MiB / encode + copy", &sendMegabyte, &encodeAndCopy);
  benchmark::Shutdown();
  return 0;
}
