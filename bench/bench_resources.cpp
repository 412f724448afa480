// The resource loader's hot paths against plain containers in the same run:
// the per-frame check of many resources waiting for their upload (the frame's
// budget is spent, so every check answers "not yet") against scanning the
// same number of plain state words, and the lookup of an already loaded
// resource by path against a std::unordered_map lookup of the path. Prints
// the time ratios (loader / plain) at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::kernel;
using ResourceRef = orvix::utils::AutoRef<q5Resource>;

constexpr int kWaiting = 1000;

class BenchResource : public q5Resource {
 public:
  bool canLoadAsync() override { return true; }
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
};

q5Object* createBenchResource() { return new BenchResource; }
void destroyBenchResource(q5Object* object) { delete object; }

std::string pathOf(int n) { return "/bench/textures/t" + std::to_string(n) + ".dds"; }

// Resources read in the background, waiting in state 2 for an upload.
std::vector<ResourceRef>& waitingResources() {
  static std::vector<ResourceRef> resources = [] {
    std::vector<ResourceRef> made;
    for (int n = 0; n < kWaiting; ++n) {
      ResourceRef resource(q5Kernel_CreateObject("BenchResource", pathOf(n).c_str()));
      resource->setState(RES_STATE_LOADED);
      made.push_back(resource);
    }
    return made;
  }();
  return resources;
}

void BM_LoaderCheckWaiting(benchmark::State& state) {
  std::vector<ResourceRef>& resources = waitingResources();
  ResLoader::instance().setAsyncLoad(true);
  for (auto _ : state) {
    loadToDeviceTicks.store(kUploadBudgetMs + 1);  // this frame's budget is spent
    int ready = 0;
    for (ResourceRef& resource : resources) ready += resource->checkLoaded() ? 1 : 0;
    benchmark::DoNotOptimize(ready);
  }
}
BENCHMARK(BM_LoaderCheckWaiting);

void BM_PlainCheckWaiting(benchmark::State& state) {
  std::vector<std::unique_ptr<std::atomic<uint32_t>>> states;
  for (int n = 0; n < kWaiting; ++n)
    states.push_back(std::make_unique<std::atomic<uint32_t>>(RES_STATE_LOADED));
  std::atomic<uint32_t> budget{0};
  for (auto _ : state) {
    budget.store(kUploadBudgetMs + 1);
    int ready = 0;
    for (auto& word : states)
      ready += word->load(std::memory_order_acquire) == RES_STATE_ON_DEVICE ||
                       budget.load(std::memory_order_relaxed) <= kUploadBudgetMs
                   ? 1
                   : 0;
    benchmark::DoNotOptimize(ready);
  }
}
BENCHMARK(BM_PlainCheckWaiting);

// A loaded resource asked for again by path: found by name, one reference
// for the caller, released at the end of the iteration.
void BM_LoaderLookupLoaded(benchmark::State& state) {
  waitingResources();
  const std::string path = pathOf(kWaiting / 2);
  for (auto _ : state) {
    ResourceRef resource =
        ResLoader::instance().Load("BenchResource", nullptr, path.c_str(), true, 0, true);
    benchmark::DoNotOptimize(resource.get());
  }
}
BENCHMARK(BM_LoaderLookupLoaded);

void BM_PlainMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, BenchResource*> byPath;
  std::vector<std::unique_ptr<BenchResource>> owned;
  for (int n = 0; n < kWaiting; ++n) {
    owned.push_back(std::make_unique<BenchResource>());
    byPath[pathOf(n)] = owned.back().get();
  }
  const std::string path = pathOf(kWaiting / 2);
  for (auto _ : state) {
    auto found = byPath.find(path);
    benchmark::DoNotOptimize(found->second);
  }
}
BENCHMARK(BM_PlainMapLookup);

}  // namespace

int main(int argc, char** argv) {
  // The run's log file goes to a private temporary folder, not the working
  // one.
  const orvix::test::TempDir logs;
  CoreConfig::instance().setStringVar("logdir", logs.root().c_str());
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_RegisterObjectType("BenchResource", &createBenchResource, &destroyBenchResource,
                              &q5Object::q5Object_ScriptInterface::Instance());
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio loader / plain (above 1: the loader is slower)\n");
  reporter.printRatio("check 1000 waiting", "BM_LoaderCheckWaiting", "BM_PlainCheckWaiting");
  reporter.printRatio("lookup of a loaded one", "BM_LoaderLookupLoaded", "BM_PlainMapLookup");
  waitingResources().clear();
  q5Resource::clearCache();
  benchmark::Shutdown();
  return 0;
}
