// The visibility pass of a frame: 10 000 drawable nodes in nested,
// turned transform nodes and groups (100 outer transforms, each a group of
// 5 inner transforms of 20 drawables), a third of them above the view, are
// culled against the camera carried into each transform's space, and the
// visible ones collected into the render queue with Skin2 materials or
// old-style skins (eight of each kind). Against a plain std::sort of 10 000
// 64-bit keys taken from the queue's state lists. Prints the time ratio
// (frame / sort) at the end; the target is at most 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/matrix_builders.h"
#include "support/recording_device.h"
#include "support/scene_test_nodes.h"
#include "support/stub_texture.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::engine::Skin2;
using orvix::math::Matrix44f;
template <class T>
using AutoRef = orvix::utils::AutoRef<T>;

constexpr int kOuter = 100;
constexpr int kInner = 5;
constexpr int kDrawables = 20;
constexpr int kNodes = kOuter * kInner * kDrawables;
constexpr int kKinds = 8;

// The recording device, with the old-style shaders of the scene.
class CullBenchDevice : public orvix::test::RecordingDevice {
 public:
  std::vector<std::unique_ptr<orvix::glrender::IShader>> ownShaders;
  orvix::glrender::IShader* LookupShader(const char* name) override {
    auto found = std::find_if(ownShaders.begin(), ownShaders.end(), [name](const auto& shader) {
      return std::strcmp(shader->GetName(), name) == 0;
    });
    return found == ownShaders.end() ? nullptr : found->get();
  }
  orvix::glrender::IShaderPass* AllocShaderPass() override {
    return orvix::glrender::CreateShaderPass(this);
  }
  void FreeShaderPass(orvix::glrender::IShaderPass* pass) override { delete pass; }
};

class CullBenchSkin : public orvix::engine::RenderSkin {
 public:
  std::string shaderText;
  orvix::engine::TexMapGroupList layers;
  uint32_t updateLoadState() override { return 3; }
  const char* shaderName() const override { return shaderText.c_str(); }
  const orvix::engine::TexMapGroupList& texMapGroups() const override { return layers; }
};

class CullBenchTexture : public orvix::test::StubTexture {};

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

template <class T>
void registerBenchType(const char* name) {
  q5Kernel_RegisterObjectType(
      name, [] { return static_cast<orvix::kernel::q5Object*>(new T); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

template <class T>
AutoRef<T> make(const char* className) {
  return AutoRef<T>(q5Kernel_CreateObject(className));
}

struct CullScene {
  AutoRef<CullBenchDevice> device;
  orvix::engine::PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  std::vector<AutoRef<Skin2>> materials;
  std::vector<AutoRef<CullBenchSkin>> skins;
  std::vector<AutoRef<CullBenchTexture>> textures;
  AutoRef<Group> root;
  std::vector<std::unique_ptr<RenderDatas>> datas;

  void makeMaterials() {
    for (int kind = 0; kind < kKinds; ++kind) {
      AutoRef<Skin2> material = make<Skin2>("Skin2");
      material->_nShaderId = 300 + kind;
      material->addNewTech("default")->addPass()->_bEnableAlphaBlend = kind == kKinds - 1;
      materials.push_back(material);

      const std::string name = "cull" + std::to_string(kind);
      auto shader = std::make_unique<orvix::glrender::IShader>(name.c_str(), device.get());
      shader->AddPass()->Desc().SetAlphaEnable(kind == 0);
      device->ownShaders.push_back(std::move(shader));
      auto texture = make<CullBenchTexture>("CullBenchTexture");
      auto map = make<orvix::glrender::INormalTexMap>("INormalTexMap");
      map->SetTexture(AutoRef<orvix::glrender::ITexture>(texture.get()));
      auto layer = make<orvix::glrender::TexMapGroup>("TexMapGroup");
      layer->SetlayerCount(1);
      layer->SetlayerTexMap(0, map.get());
      auto skin = make<CullBenchSkin>("CullBenchSkin");
      skin->shaderText = name;
      skin->layers.push_back(layer);
      skins.push_back(skin);
      textures.push_back(texture);
    }
  }

  // Every third drawable sits 500 units above its inner transform, beyond
  // the top of the view; the turns are about y, so they stay there.
  AutoRef<CullBenchNode> drawable(int index, std::mt19937& random) {
    std::uniform_real_distribution<float> near(-4.0f, 4.0f);
    auto node = make<CullBenchNode>("CullBenchNode");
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
      node->material = materials[index % kKinds].get();
    else
      node->skin = skins[index % kKinds].get();
    return node;
  }

  void build() {
    device = AutoRef<CullBenchDevice>(q5Kernel_CreateObject("CullBenchDevice", "$RenderDevice"));
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.setPerspective(1.2f, 1.0f, 0.5f, 1000.0f);
    collector = std::make_unique<RenderCollector>();
    collector->_mainCamera = &camera;
    makeMaterials();
    std::mt19937 random(17);
    std::uniform_real_distribution<float> depth(40.0f, 300.0f);
    std::uniform_real_distribution<float> across(-0.5f, 0.5f);
    std::uniform_real_distribution<float> turn(-3.0f, 3.0f);
    root = make<Group>("Group");
    int index = 0;
    for (int o = 0; o < kOuter; ++o) {
      const float z = depth(random);
      auto outer = make<Ntransform>("Ntransform");
      outer->setMatrix(
          orvix::test::productOf(orvix::test::translationMatrix(across(random) * z, 0, -z),
                                 orvix::test::rotationMatrix(turn(random), 0, 1, 0))
              .data());
      auto group = make<Group>("Group");
      root->append(AutoRef<Node>(outer.get()));
      outer->append(AutoRef<Node>(group.get()));
      for (int i = 0; i < kInner; ++i) {
        auto inner = make<Ntransform>("Ntransform");
        inner->setMatrix(orvix::test::productOf(orvix::test::translationMatrix(i * 8.0f - 16, 0, 0),
                                                orvix::test::rotationMatrix(turn(random), 0, 1, 0))
                             .data());
        group->append(AutoRef<Node>(inner.get()));
        for (int d = 0; d < kDrawables; ++d)
          inner->append(AutoRef<Node>(drawable(index++, random).get()));
      }
    }
    // Boxes refresh once per frame: the pass runs in a later one.
    ++orvix::glrender::g_FrameTick;
  }

  // One frame's visibility pass into the collector. The queue's sorting
  // joins the timed frame as one line after the traversal:
  // collector->sortQueue();
  uint64_t frame() {
    collector->reset();
    RenderQueue::pendingUpdates().clear();
    root->cullAndCollect(device.get(), collector.get());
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
  std::vector<uint64_t> keys(g_sortKeys.size());
  for (auto _ : state) {
    std::copy(g_sortKeys.begin(), g_sortKeys.end(), keys.begin());
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_SortKeysAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::test::registerSceneTestClasses();
  orvix::glrender::RegisterRenderClasses();
  Skin2::registerClass();
  registerBenchType<CullBenchDevice>("CullBenchDevice");
  registerBenchType<CullBenchSkin>("CullBenchSkin");
  registerBenchType<CullBenchTexture>("CullBenchTexture");
  registerBenchType<CullBenchNode>("CullBenchNode");
  orvix::glrender::g_CurrentViewMatrix.identity();
  auto scene = std::make_unique<CullScene>();
  scene->build();
  g_cullScene = scene.get();
  const uint64_t collected = g_cullScene->frame();
  g_sortKeys = g_cullScene->keys();
  std::shuffle(g_sortKeys.begin(), g_sortKeys.end(), std::mt19937(23));
  std::printf("nodes %d, batches collected %llu (a third of the nodes lie outside the view)\n",
              kNodes, static_cast<unsigned long long>(collected));

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("cull and collect 10000 (target <= 10)", "BM_CullAndCollect",
                      "BM_SortKeysAnchor");
  benchmark::Shutdown();
  g_cullScene->collector->reset();
  g_cullScene->device->SetObjectName(nullptr);
  return 0;
}
