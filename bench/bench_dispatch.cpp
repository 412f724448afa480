// Network messages of one frame dispatched to script handlers, against the
// same number of plain protected calls of the same script function with the
// same bytes. Prints the time ratio (dispatcher / plain) at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <luabind/luabind.hpp>
#include <lualib.h>
#include <map>
#include <string>
#include <vector>

#include "script/event_dispatcher.h"
#include "timing_reporter.h"

namespace {

constexpr int kMessagesPerFrame = 1000;
const char* const kHandler =
    "function handler(m) count = count + #m return true end count = 0 "
    "RegNMsgHandler(42, 'bench', handler)";

struct BenchState {
  BenchState() {
    L = luaL_newstate();
    luaL_openlibs(L);
    luabind::open(L);
    orvix::script::regEventScript(L);
    if (luaL_dostring(L, kHandler) != 0) std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    message.assign(32, 'x');
    uint16_t id = 42;
    std::memcpy(message.data(), &id, 2);
  }
  ~BenchState() {
    orvix::kernel::getScriptListenerRegistry().clear();
    lua_close(L);
  }
  lua_State* L;
  std::vector<uint8_t> message;
};

void BM_DispatchNetMsgs(benchmark::State& state) {
  BenchState bench;
  auto& dispatcher = orvix::kernel::getScriptListenerRegistry();
  for (auto _ : state) {
    for (int i = 0; i < kMessagesPerFrame; ++i)
      benchmark::DoNotOptimize(
          dispatcher.onNetMsg(bench.message.data(), static_cast<uint32_t>(bench.message.size())));
  }
  state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_DispatchNetMsgs);

void BM_PlainPcalls(benchmark::State& state) {
  BenchState bench;
  lua_State* L = bench.L;
  for (auto _ : state) {
    for (int i = 0; i < kMessagesPerFrame; ++i) {
      lua_getglobal(L, "handler");
      lua_pushlstring(L, reinterpret_cast<const char*>(bench.message.data()), bench.message.size());
      if (lua_pcall(L, 1, 1, 0) == 0) benchmark::DoNotOptimize(lua_toboolean(L, -1));
      lua_pop(L, 1);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_PlainPcalls);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d messages per frame, dispatcher / plain pcall:\n", kMessagesPerFrame);
  reporter.printRatio("dispatch", "BM_DispatchNetMsgs", "BM_PlainPcalls");
  benchmark::Shutdown();
  return 0;
}
