// Object churn and weak locks of the kernel's reference counting, against
// std::shared_ptr / std::weak_ptr doing the same work on the same class in
// the same run. Prints the time ratios (kernel / standard) at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/weak_object_ref.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::kernel;

class BenchObject : public q5Object {
 public:
  int payload = 0;
};

q5Object* createBenchObject() { return new BenchObject; }
void destroyBenchObject(q5Object* object) { delete object; }

// Create by class name and release the only reference.
void BM_KernelCreateRelease(benchmark::State& state) {
  for (auto _ : state) {
    AutorefObject object = q5Kernel_CreateObject("BenchObject");
    benchmark::DoNotOptimize(object.get());
  }
}
BENCHMARK(BM_KernelCreateRelease);

void BM_SharedCreateRelease(benchmark::State& state) {
  for (auto _ : state) {
    std::shared_ptr<BenchObject> object = std::make_shared<BenchObject>();
    benchmark::DoNotOptimize(object.get());
  }
}
BENCHMARK(BM_SharedCreateRelease);

// Copy a counted pointer to a living object and drop the copy.
void BM_KernelCopyRelease(benchmark::State& state) {
  AutorefObject object = q5Kernel_CreateObject("BenchObject");
  for (auto _ : state) {
    AutorefObject copy = object;
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_KernelCopyRelease);

void BM_SharedCopyRelease(benchmark::State& state) {
  auto object = std::make_shared<BenchObject>();
  for (auto _ : state) {
    std::shared_ptr<BenchObject> copy = object;
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_SharedCopyRelease);

// Lock a weak reference to a living object and drop the result.
void BM_KernelWeakLock(benchmark::State& state) {
  AutorefObject object = q5Kernel_CreateObject("BenchObject");
  WeakObjectRef weak(object);
  for (auto _ : state) {
    AutorefObject locked = weak.lock();
    benchmark::DoNotOptimize(locked.get());
  }
}
BENCHMARK(BM_KernelWeakLock);

void BM_SharedWeakLock(benchmark::State& state) {
  auto object = std::make_shared<BenchObject>();
  std::weak_ptr<BenchObject> weak = object;
  for (auto _ : state) {
    std::shared_ptr<BenchObject> locked = weak.lock();
    benchmark::DoNotOptimize(locked.get());
  }
}
BENCHMARK(BM_SharedWeakLock);

// Weak locks from four threads at once on one object.
BENCHMARK(BM_KernelWeakLock)->Threads(4);
BENCHMARK(BM_SharedWeakLock)->Threads(4);

}  // namespace

int main(int argc, char** argv) {
  // The run's log file goes to a private temporary folder, not the working
  // one.
  const orvix::test::TempDir logs;
  CoreConfig::instance().setStringVar("logdir", logs.root().c_str());
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_RegisterObjectType("BenchObject", &createBenchObject, &destroyBenchObject,
                              &q5Object::q5Object_ScriptInterface::Instance());
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio kernel / std (above 1: the kernel is slower)\n");
  reporter.printRatio("create/release", "BM_KernelCreateRelease", "BM_SharedCreateRelease");
  reporter.printRatio("copy/release", "BM_KernelCopyRelease", "BM_SharedCopyRelease");
  reporter.printRatio("weak lock", "BM_KernelWeakLock", "BM_SharedWeakLock");
  reporter.printRatio("weak lock, 4 threads", "BM_KernelWeakLock/threads:4",
                      "BM_SharedWeakLock/threads:4");
  benchmark::Shutdown();
  return 0;
}
