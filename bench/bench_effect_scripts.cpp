// 1,000 sleeping effect scripts advanced by the effects manager's frame
// update against bare lua_resume of the same coroutines (target at most
// 1.5). Each script sleeps 0 seconds in a loop, so every frame resumes
// every one of them.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <vector>

#include "orvix/engine/effects/se_mgr.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::SEMgr;

constexpr int kScripts = 1000;

void startScripts() {
  static const bool started = [] {
    orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_Console::instance());
    q5Kernel_GetKernelServer()->Initialize();
    SEMgr::registerScript(LuaManager::getInstance()->getMainState());
    for (int i = 0; i < kScripts; ++i) SEMgr::instance().AddScript("while true do SESleep(0) end");
    return true;
  }();
  (void)started;
}

void BM_ScriptFrame(benchmark::State& state) {
  startScripts();
  for (auto _ : state) SEMgr::instance().update(0.016f);
}
BENCHMARK(BM_ScriptFrame);

void BM_BareResume(benchmark::State& state) {
  startScripts();
  std::vector<lua_State*> threads;
  for (const auto& [thread, entry] : SEMgr::instance().scripts()) threads.push_back(thread);
  for (auto _ : state)
    for (lua_State* thread : threads) benchmark::DoNotOptimize(lua_resume(thread, 0));
}
BENCHMARK(BM_BareResume);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  startScripts();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%zu sleeping scripts per frame against bare lua_resume (target at most 1.5)\n",
              SEMgr::instance().scripts().size());
  reporter.printRatio("scripts", "BM_ScriptFrame", "BM_BareResume");
  benchmark::Shutdown();
  return 0;
}
