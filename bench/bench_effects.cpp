// The effects manager's frame: SEMgr::update over 2,000 live effects
// against the same weak-reference locks and map walk in a plain loop
// (target at most 2), and the allocations of a frame without removals,
// counted by the program's own allocator (target 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "counting_new.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::engine::SEMgr;
using orvix::kernel::WeakObjectRef;

constexpr int kEffects = 2000;
constexpr float kFrame = 0.016f;

// Both benchmarks and main share this one set of objects, so the manager and the plain loop work
// over the same group and the same followed nodes.
struct World {
  orvix::utils::AutoRef<Group> root;
  // Strong references to the followed nodes. The records below hold them only weakly, so without
  // these the world would keep nothing that makes their locks succeed.
  std::vector<orvix::utils::AutoRef<Node>> followed;
  // The anchor's records: the same anchors as weak references.
  struct Plain {
    WeakObjectRef parent;
    WeakObjectRef node;
    float elapsed = 0.0f;
    float lifetime = 0.0f;
  };
  std::map<int32_t, Plain> plain;
};

// The first call builds the world and later calls return the same one. It is allocated with new
// and never deleted, so its references are not released by static destruction at exit.
World& world() {
  static World* made = [] {
    orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_Console::instance());
    q5Kernel_GetKernelServer()->Initialize();
    // Registration comes before the first q5Kernel_CreateObject, which asks for classes by name.
    orvix::engine::registerEngineObjectTypes();
    orvix::engine::registerEffectClasses();
    auto* w = new World;
    w->root = orvix::utils::AutoRef<Group>(q5Kernel_CreateObject("Group"));
    SEMgr& manager = SEMgr::instance();
    manager.SetRoot(w->root.get());
    for (int i = 0; i < kEffects; ++i) {
      orvix::utils::AutoRef<Node> follow(q5Kernel_CreateObject("Ntransform"));
      orvix::utils::AutoRef<Node> effect(q5Kernel_CreateObject("Ntransform"));
      w->followed.push_back(follow);
      const int32_t id =
          manager.insertEffect(effect.get(), nullptr, 0.0f, nullptr, follow.get(), 0.0f);
      // Keyed by the id the manager returned, so the plain map is walked in the order of those
      // ids.
      w->plain[id] = {WeakObjectRef(w->root), WeakObjectRef(follow), 0.0f, 0.0f};
    }
    return w;
  }();
  return *made;
}

void BM_ManagerUpdate(benchmark::State& state) {
  // Called outside the timed loop, so building the world is never part of a measured frame.
  world();
  for (auto _ : state) SEMgr::instance().update(kFrame);
}
BENCHMARK(BM_ManagerUpdate);

void BM_PlainRecordWalk(benchmark::State& state) {
  World& w = world();
  int live = 0;
  for (auto _ : state) {
    for (auto& [id, record] : w.plain) {
      record.elapsed += kFrame;
      if (orvix::utils::AutoRef<Group>(record.parent.lock())) ++live;
      if (orvix::utils::AutoRef<Ntransform>(record.node.lock())) ++live;
      // Every record is made with lifetime 0, so the first comparison ends this test; each record
      // adds at most 2 to live, one per successful lock.
      if (record.lifetime != 0.0f && record.elapsed > record.lifetime) ++live;
    }
    benchmark::DoNotOptimize(live);
  }
}
BENCHMARK(BM_PlainRecordWalk);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The allocations of 100 frames over the live effects.
  world();
  // One frame runs before the counter is read, which keeps allocations made only by a first update
  // out of the figure.
  SEMgr::instance().update(kFrame);
  const uint64_t before = g_allocations.load();
  for (int i = 0; i < 100; ++i) SEMgr::instance().update(kFrame);
  // The mean over the 100 frames: 250 counted allocations would give 2.50. It is taken before the
  // benchmarks run, so their own allocations are not in it.
  const double perFrame = static_cast<double>(g_allocations.load() - before) / 100.0;
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nSEMgr::update over %d effects against the plain walk (target at most 2)\n",
              kEffects);
  reporter.printRatio("update", "BM_ManagerUpdate", "BM_PlainRecordWalk");
  std::printf("allocations per frame: %.2f (target 0)\n", perFrame);
  benchmark::Shutdown();
  return 0;
}
