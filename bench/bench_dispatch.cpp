// Network messages of one frame dispatched to script handlers, against the
// same number of plain protected calls of the same script function with the
// same bytes. Both sides run as the client does: the dispatcher with the
// byte-buffer lender the client installs (each handler gets a "luaBuffer"
// borrowing the message), the plain calls with the same kind of borrowed
// buffer made and ended by hand. The handler counts its calls and the bytes
// it was lent; a run where any handler call is missing fails the program.
// Prints the time ratio (dispatcher / plain) at the end.
#include <benchmark/benchmark.h>

#include <lualib.h>
#include <cstdio>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/event_dispatcher.h"
#include "script/lua_buffer.h"
#include "script/lua_buffer_script.h"
#include "script/message_buffer_lender.h"
#include "timing_reporter.h"

namespace {

constexpr int kMessagesPerFrame = 1000;
constexpr size_t kMessageSize = 32;
const char* const kHandler =
    "calls = 0 bytes = 0 "
    "function handler(m) calls = calls + 1 bytes = bytes + m.Size return true end "
    "RegNMsgHandler(42, 'bench', handler)";

bool failed = false;

struct BenchState {
  BenchState() {
    L = luaL_newstate();
    luaL_openlibs(L);
    luabind::open(L);
    orvix::kernel::regLuaBuffer(L);
    orvix::script::regEventScript(L);
    orvix::kernel::installMessageBufferLender(orvix::kernel::getScriptListenerRegistry());
    if (luaL_dostring(L, kHandler) != 0) std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    message.assign(kMessageSize, 'x');
    uint16_t id = 42;
    std::memcpy(message.data(), &id, 2);
  }
  ~BenchState() {
    orvix::kernel::getScriptListenerRegistry().clear();
    lua_close(L);
  }

  double global(const char* name) {
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }

  // Every handler call happened and saw the whole message.
  void check(benchmark::State& state, const char* side) {
    const double expected = static_cast<double>(state.iterations()) * kMessagesPerFrame;
    if (global("calls") != expected || global("bytes") != expected * kMessageSize) {
      std::fprintf(stderr, "%s: %.0f handler calls and %.0f bytes, expected %.0f calls\n", side,
                   global("calls"), global("bytes"), expected);
      failed = true;
      state.SkipWithError("handler calls missing");
    }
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
  bench.check(state, "dispatch");
  state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_DispatchNetMsgs);

void BM_PlainPcalls(benchmark::State& state) {
  BenchState bench;
  lua_State* L = bench.L;
  for (auto _ : state) {
    for (int i = 0; i < kMessagesPerFrame; ++i) {
      lua_getglobal(L, "handler");
      luabind::object view(L,
                           orvix::kernel::luaBuffer(bench.message.data(),
                                                    static_cast<uint32_t>(bench.message.size())));
      view.push(L);
      if (lua_pcall(L, 1, 1, 0) == 0) benchmark::DoNotOptimize(lua_toboolean(L, -1));
      lua_pop(L, 1);
      luabind::object_cast<orvix::kernel::luaBuffer*>(view)->EndBorrow();
    }
  }
  bench.check(state, "plain pcalls");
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
  if (failed) std::fprintf(stderr, "FAILED: handlers did not all run\n");
  return failed ? 1 : 0;
}
