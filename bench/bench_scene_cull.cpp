// The visibility pass of a frame: 10 000 drawable nodes in nested,
// turned transform nodes and groups (100 outer transforms, each a group of
// 5 inner transforms of 20 drawables), a third of them above the view, are
// culled against the camera carried into each transform's space, and the
// visible ones collected into the render queue with Skin2 materials or
// old-style skins (eight of each kind), and the queue sorted. Against a
// plain std::sort of 10 000 64-bit keys taken from the queue's state lists.
// Prints the time ratio (frame / sort) at the end; the target is at most 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvix/engine/ntransform.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "render_bench_world.h"
#include "support/matrix_builders.h"

namespace {

using orvix::bench::BenchDevice;
using orvix::bench::BenchRef;
using orvix::bench::makeBenchObject;
using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::engine::Skin2;
using orvix::math::Matrix44f;

constexpr int kOuter = 100;
constexpr int kInner = 5;
constexpr int kDrawables = 20;
constexpr int kNodes = kOuter * kInner * kDrawables;
constexpr int kKinds = 8;

// A drawable that hands its render data to the collector with its world
// matrix: with a Skin2 material when it has one, else with its skin.
class CullBenchNode : public Node {
 public:
  orvix::engine::Box ownBox;
  RenderDatas* data = nullptr;
  Skin2* material = nullptr;
  orvix::engine::RenderSkin* skin = nullptr;
  bool updateBounds() override {
    box() = ownBox;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override {
    static const Matrix44f kNoProjection;
    if (material != nullptr)
      collector->addSkin2RenderDatas(device, 1, data, getWorldMatrix(), kNoProjection, this,
                                     material, 1);
    else
      collector->addRenderDatas(device, 1, data, getWorldMatrix(), kNoProjection, this, skin, 1);
  }
};

struct CullScene {
  BenchRef<BenchDevice> device;
  orvix::engine::PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  orvix::bench::BenchMaterials kinds;
  BenchRef<Group> root;
  std::vector<std::unique_ptr<RenderDatas>> datas;

  // Every third drawable sits 500 units above its inner transform, beyond
  // the top of the view; the turns are about y, so they stay there.
  BenchRef<CullBenchNode> drawable(int index, std::mt19937& random) {
    std::uniform_real_distribution<float> near(-4.0f, 4.0f);
    auto node = makeBenchObject<CullBenchNode>("CullBenchNode");
    for (int axis = 0; axis < 3; ++axis) {
      node->ownBox.center[axis] = near(random);
      node->ownBox.extent[axis] = 0.5f;
    }
    if (index % 3 == 0) node->ownBox.center[1] += 500.0f;
    node->setCullDistance(-1.0f);
    auto data = std::make_unique<RenderDatas>();
    const float* c = node->ownBox.center;
    data->setBoundingBox({c[0], c[1], c[2]}, {0.5f, 0.5f, 0.5f});
    node->data = data.get();
    datas.push_back(std::move(data));
    if (index % 2 == 0)
      node->material = kinds.materials[index % kKinds].get();
    else
      node->skin = kinds.skins[index % kKinds].get();
    return node;
  }

  void build() {
    device = BenchRef<BenchDevice>(q5Kernel_CreateObject("BenchDevice", "$RenderDevice"));
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.setPerspective(1.2f, 1.0f, 0.5f, 1000.0f);
    collector = std::make_unique<RenderCollector>();
    collector->_mainCamera = &camera;
    kinds.make(*device, kKinds, 300, "cull");
    std::mt19937 random(17);
    std::uniform_real_distribution<float> depth(40.0f, 300.0f);
    std::uniform_real_distribution<float> across(-0.5f, 0.5f);
    std::uniform_real_distribution<float> turn(-3.0f, 3.0f);
    root = makeBenchObject<Group>("Group");
    int index = 0;
    for (int o = 0; o < kOuter; ++o) {
      const float z = depth(random);
      auto outer = makeBenchObject<Ntransform>("Ntransform");
      outer->setMatrix(
          orvix::test::productOf(orvix::test::translationMatrix(across(random) * z, 0, -z),
                                 orvix::test::rotationMatrix(turn(random), 0, 1, 0))
              .data());
      auto group = makeBenchObject<Group>("Group");
      root->append(BenchRef<Node>(outer.get()));
      outer->append(BenchRef<Node>(group.get()));
      for (int i = 0; i < kInner; ++i) {
        auto inner = makeBenchObject<Ntransform>("Ntransform");
        inner->setMatrix(orvix::test::productOf(orvix::test::translationMatrix(i * 8.0f - 16, 0, 0),
                                                orvix::test::rotationMatrix(turn(random), 0, 1, 0))
                             .data());
        group->append(BenchRef<Node>(inner.get()));
        for (int d = 0; d < kDrawables; ++d)
          inner->append(BenchRef<Node>(drawable(index++, random).get()));
      }
    }
    // Boxes refresh once per frame: the pass runs in a later one.
    ++orvix::glrender::g_FrameTick;
  }

  // One frame's visibility pass into the collector, then the queue's sort.
  uint64_t frame() {
    collector->reset();
    RenderQueue::pendingUpdates().clear();
    root->cullAndCollect(device.get(), collector.get());
    collector->sortQueue();
    return batchCount();
  }

  uint64_t batchCount() const {
    const orvix::engine::RenderBucket& b = collector->bucket(1);
    return b._byPriority.size() + b._byState.size() + b._blended.size() + b._unsorted.size() +
           b._hud.size();
  }

  // 10 000 keys of the queue's state lists, repeated as needed.
  std::vector<uint64_t> keys() const {
    std::vector<uint64_t> found;
    for (auto& [key, entry] : collector->bucket(1)._byState) found.push_back(key);
    std::vector<uint64_t> out;
    while (!found.empty() && out.size() < static_cast<size_t>(kNodes))
      out.push_back(found[out.size() % found.size()]);
    return out;
  }
};

CullScene* g_cullScene = nullptr;
std::vector<uint64_t> g_sortKeys;

void BM_CullAndCollect(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_cullScene->frame());
  state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_CullAndCollect)->Unit(benchmark::kMicrosecond);

void BM_SortKeysAnchor(benchmark::State& state) {
  orvix::bench::sortKeysPerIteration(state, g_sortKeys);
}
BENCHMARK(BM_SortKeysAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::registerRenderBenchTypes();
  orvix::bench::registerBenchType<CullBenchNode>("CullBenchNode");
  orvix::glrender::g_CurrentViewMatrix.identity();
  auto scene = std::make_unique<CullScene>();
  scene->build();
  g_cullScene = scene.get();
  const uint64_t collected = g_cullScene->frame();
  g_sortKeys = g_cullScene->keys();
  std::shuffle(g_sortKeys.begin(), g_sortKeys.end(), std::mt19937(23));
  std::printf("nodes %d, batches collected %llu (a third of the nodes lie outside the view)\n",
              kNodes, static_cast<unsigned long long>(collected));
  orvix::bench::runBenchmarksWithRatio(&argc, argv, "cull and collect 10000 (target <= 10)",
                                       "BM_CullAndCollect", "BM_SortKeysAnchor");
  g_cullScene->collector->reset();
  g_cullScene->device->SetObjectName(nullptr);
  return 0;
}
