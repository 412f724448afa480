// Collecting a frame of 10 000 batches into the render queue, half with
// Skin2 materials and half with old-style skins (eight of each kind, each
// with its own texture), spread over 100 nodes: every batch is measured,
// given its material, technique and list, and filed under its 64-bit state
// key; against a plain std::sort of the same 10 000 keys. Prints the time
// ratio (queue / sort) at the end; the target is at most 10.
//
// This measures the queue alone. The full frame (culling 10 000 nodes in
// nested transforms and groups, then collecting and sorting) follows once
// the visibility pass walks the scene into the collector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "render_bench_world.h"

namespace {

using orvix::bench::BenchDevice;
using orvix::bench::BenchRef;
using orvix::engine::Node;
using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::math::Matrix44f;

constexpr int kBatches = 10000;
constexpr int kMaterials = 8;
constexpr int kNodes = 100;

struct Scene {
  BenchRef<BenchDevice> device;
  orvix::engine::PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  orvix::bench::BenchMaterials kinds;
  std::vector<BenchRef<Node>> nodes;
  std::vector<std::unique_ptr<RenderDatas>> batches;
  Matrix44f identity;

  void build() {
    device = BenchRef<BenchDevice>(q5Kernel_CreateObject("BenchDevice", "$RenderDevice"));
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.setPerspective(1.2f, 1.0f, 0.5f, 1000.0f);
    collector = std::make_unique<RenderCollector>();
    collector->_mainCamera = &camera;
    kinds.make(*device, kMaterials, 100, "bench");
    for (int n = 0; n < kNodes; ++n) nodes.push_back(orvix::bench::makeBenchObject<Node>("Node"));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-300.0f, 300.0f);
    for (int b = 0; b < kBatches; ++b) {
      auto data = std::make_unique<RenderDatas>();
      data->setBoundingBox({spread(random), spread(random) * 0.1f, -std::fabs(spread(random))},
                           {1, 1, 1});
      batches.push_back(std::move(data));
    }
  }

  // One frame: reset, collect every batch, walk the state list once.
  uint64_t collect() {
    collector->reset();
    RenderQueue::pendingUpdates().clear();
    for (int b = 0; b < kBatches; ++b) {
      // Every third batch belongs to no node and is measured by its own box.
      Node* node = b % 3 == 0 ? nullptr : nodes[b % kNodes].get();
      if (b % 2 == 0)
        collector->addSkin2RenderDatas(device.get(), 1, batches[b].get(), identity, identity, node,
                                       kinds.materials[b % kMaterials].get(), 1);
      else
        collector->addRenderDatas(device.get(), 1, batches[b].get(), identity, identity, node,
                                  kinds.skins[b % kMaterials].get(), 1);
    }
    collector->sortQueue();
    uint64_t sum = 0;
    for (auto& [key, entry] : collector->bucket(1)._byState) sum += key;
    return sum;
  }

  std::vector<uint64_t> keys() const {
    std::vector<uint64_t> out;
    for (auto& [key, entry] : collector->bucket(1)._byState) out.push_back(key);
    return out;
  }
};

Scene* g_scene = nullptr;
std::vector<uint64_t> g_keys;

void BM_CollectQueue(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_scene->collect());
  state.counters["batches"] = kBatches;
}
BENCHMARK(BM_CollectQueue)->Unit(benchmark::kMicrosecond);

void BM_SortKeys(benchmark::State& state) { orvix::bench::sortKeysPerIteration(state, g_keys); }
BENCHMARK(BM_SortKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::registerRenderBenchTypes();
  auto scene = std::make_unique<Scene>();
  scene->build();
  g_scene = scene.get();
  g_scene->collect();
  g_keys = g_scene->keys();
  std::shuffle(g_keys.begin(), g_keys.end(), std::mt19937(11));
  std::printf("state-sorted batches per frame: %zu of %d\n", g_keys.size(), kBatches);
  orvix::bench::runBenchmarksWithRatio(&argc, argv, "collect 10000 (target <= 10)",
                                       "BM_CollectQueue", "BM_SortKeys");
  g_scene->collector->reset();
  g_scene->device->SetObjectName(nullptr);
  return 0;
}
