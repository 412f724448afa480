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
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/recording_device.h"
#include "support/scene_test_nodes.h"
#include "support/stub_texture.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Node;
using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::engine::Skin2;
using orvix::math::Matrix44f;
template <class T>
using AutoRef = orvix::utils::AutoRef<T>;

constexpr int kBatches = 10000;
constexpr int kMaterials = 8;
constexpr int kNodes = 100;

class BenchDevice : public orvix::test::RecordingDevice {
 public:
  std::vector<std::unique_ptr<orvix::glrender::IShader>> shaders;
  orvix::glrender::IShader* LookupShader(const char* name) override {
    for (auto& shader : shaders)
      if (std::strcmp(shader->GetName(), name) == 0) return shader.get();
    return nullptr;
  }
  orvix::glrender::IShaderPass* AllocShaderPass() override {
    return orvix::glrender::CreateShaderPass(this);
  }
  void FreeShaderPass(orvix::glrender::IShaderPass* pass) override { delete pass; }
};

class BenchSkin : public orvix::engine::RenderSkin {
 public:
  std::string shader;
  orvix::engine::TexMapGroupList groups;
  uint32_t updateLoadState() override { return 3; }
  const char* shaderName() const override { return shader.c_str(); }
  const orvix::engine::TexMapGroupList& texMapGroups() const override { return groups; }
};

class BenchTexture : public orvix::test::StubTexture {};

template <class T>
void registerType(const char* name) {
  q5Kernel_RegisterObjectType(
      name, [] { return static_cast<orvix::kernel::q5Object*>(new T); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

template <class T>
AutoRef<T> create(const char* className) {
  return AutoRef<T>(q5Kernel_CreateObject(className));
}

struct Scene {
  AutoRef<BenchDevice> device;
  orvix::engine::PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  std::vector<AutoRef<Skin2>> materials;
  std::vector<AutoRef<BenchSkin>> skins;
  std::vector<AutoRef<BenchTexture>> textures;
  std::vector<AutoRef<Node>> nodes;
  std::vector<std::unique_ptr<RenderDatas>> batches;
  Matrix44f identity;

  void build() {
    device = AutoRef<BenchDevice>(q5Kernel_CreateObject("BenchDevice", "$RenderDevice"));
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.setPerspective(1.2f, 1.0f, 0.5f, 1000.0f);
    collector = std::make_unique<RenderCollector>();
    collector->_mainCamera = &camera;
    for (int m = 0; m < kMaterials; ++m) {
      auto texture = create<BenchTexture>("BenchTexture");
      textures.push_back(texture);
      AutoRef<Skin2> material = create<Skin2>("Skin2");
      material->_nShaderId = 100 + m;
      orvix::engine::Pass2* pass = material->addNewTech("default")->addPass();
      pass->_bEnableAlphaBlend = m == kMaterials - 1;
      materials.push_back(material);

      auto shader = std::make_unique<orvix::glrender::IShader>(
          ("bench" + std::to_string(m)).c_str(), device.get());
      shader->AddPass()->Desc().SetAlphaEnable(m == 0);
      auto skin = create<BenchSkin>("BenchSkin");
      skin->shader = shader->GetName();
      auto group = create<orvix::glrender::TexMapGroup>("TexMapGroup");
      auto map = create<orvix::glrender::INormalTexMap>("INormalTexMap");
      map->SetTexture(AutoRef<orvix::glrender::ITexture>(texture.get()));
      group->SetlayerCount(1);
      group->SetlayerTexMap(0, map.get());
      skin->groups.push_back(group);
      skins.push_back(skin);
      device->shaders.push_back(std::move(shader));
    }
    for (int n = 0; n < kNodes; ++n) nodes.push_back(create<Node>("Node"));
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
                                       materials[b % kMaterials].get(), 1);
      else
        collector->addRenderDatas(device.get(), 1, batches[b].get(), identity, identity, node,
                                  skins[b % kMaterials].get(), 1);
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

void BM_SortKeys(benchmark::State& state) {
  std::vector<uint64_t> keys(g_keys.size());
  for (auto _ : state) {
    std::copy(g_keys.begin(), g_keys.end(), keys.begin());
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_SortKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::test::registerSceneTestClasses();
  orvix::glrender::RegisterRenderClasses();
  Skin2::registerClass();
  registerType<BenchDevice>("BenchDevice");
  registerType<BenchSkin>("BenchSkin");
  registerType<BenchTexture>("BenchTexture");
  auto scene = std::make_unique<Scene>();
  scene->build();
  g_scene = scene.get();
  g_scene->collect();
  g_keys = g_scene->keys();
  std::shuffle(g_keys.begin(), g_keys.end(), std::mt19937(11));
  std::printf("state-sorted batches per frame: %zu of %d\n", g_keys.size(), kBatches);

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("collect 10000 (target <= 10)", "BM_CollectQueue", "BM_SortKeys");
  benchmark::Shutdown();
  g_scene->collector->reset();
  g_scene->device->SetObjectName(nullptr);
  return 0;
}
