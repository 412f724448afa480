// Node::updateAll over 10,000 nodes with colour tracks, against calling the
// same update on each node through a vector of pointers. Target: at most 2
// times the plain loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "orvix/engine/node.h"
#include "support/scene_test_nodes.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Node;

constexpr int kNodes = 10000;

struct Nodes {
  Nodes() {
    orvix::test::registerSceneTestClasses();
    orvix::kernel::AttribVec4 red, blue;
    red.v[0] = 1, red.v[3] = 1;
    blue.v[2] = 1, blue.v[3] = 1;
    for (int i = 0; i < kNodes; ++i) {
      orvix::utils::AutoRef<Node> node(q5Kernel_CreateObject("Node"));
      node->setUpdateEnabled(true);
      node->setDynaNodeColor({red, blue});
      node->setDynaNodeColorTime({0.0f, 2.0f});
      pointers.push_back(node.get());
      held.push_back(node);
    }
    Node::updateAll(0.0f);  // the pending list goes into the update set
  }
  std::vector<orvix::utils::AutoRef<Node>> held;
  std::vector<Node*> pointers;
};

Nodes& nodes() {
  static Nodes all;
  return all;
}

void BM_UpdateAll(benchmark::State& state) {
  nodes();
  for (auto _ : state) Node::updateAll(0.016f);
  if (Node::updateSetSize() != kNodes) state.SkipWithError("the update set lost nodes");
}

void BM_UpdateVector(benchmark::State& state) {
  for (auto _ : state)
    for (Node* node : nodes().pointers) node->update(1, 0.016f);
}

BENCHMARK(BM_UpdateAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateVector)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nupdateAll over 10,000 nodes with colour tracks against a vector (target at most 2)\n");
  reporter.printRatio("update", "BM_UpdateAll", "BM_UpdateVector");
  benchmark::Shutdown();
  return 0;
}
