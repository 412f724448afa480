#pragma once
// What the render-queue benchmarks share: the recording device with
// old-style shaders of its own, old-style skins and textures made in code,
// sets of Skin2 materials and skins (one texture each), and the run that
// prints the ratio of the engine's way to its anchor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/recording_device.h"
#include "support/scene_test_nodes.h"
#include "support/stub_texture.h"
#include "timing_reporter.h"

namespace orvix::bench {

template <class T>
using BenchRef = orvix::utils::AutoRef<T>;

// The recording device, finding the shaders the benchmark made by name.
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

// An old-style skin made in code, always loaded.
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
void registerBenchType(const char* name) {
  q5Kernel_RegisterObjectType(
      name, [] { return static_cast<orvix::kernel::q5Object*>(new T); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

template <class T>
BenchRef<T> makeBenchObject(const char* className) {
  return BenchRef<T>(q5Kernel_CreateObject(className));
}

// Starts the kernel and registers the scene's test classes, the render and
// material classes and the three above ("BenchDevice", "BenchSkin",
// "BenchTexture"). Once per program.
inline void registerRenderBenchTypes() {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::test::registerSceneTestClasses();
  orvix::glrender::RegisterRenderClasses();
  orvix::engine::Skin2::registerClass();
  registerBenchType<BenchDevice>("BenchDevice");
  registerBenchType<BenchSkin>("BenchSkin");
  registerBenchType<BenchTexture>("BenchTexture");
}

// kinds Skin2 materials (shader ids firstShaderId onwards, the last one
// blended) and kinds old-style skins on shaders "<prefix><k>" of the
// device (the first one blended), each skin with a texture of its own.
struct BenchMaterials {
  std::vector<BenchRef<orvix::engine::Skin2>> materials;
  std::vector<BenchRef<BenchSkin>> skins;
  std::vector<BenchRef<BenchTexture>> textures;

  void make(BenchDevice& device, int kinds, uint32_t firstShaderId, const std::string& prefix) {
    for (int kind = 0; kind < kinds; ++kind) {
      auto material = makeBenchObject<orvix::engine::Skin2>("Skin2");
      material->_nShaderId = firstShaderId + kind;
      material->addNewTech("default")->addPass()->_bEnableAlphaBlend = kind == kinds - 1;
      materials.push_back(material);

      const std::string name = prefix + std::to_string(kind);
      auto shader = std::make_unique<orvix::glrender::IShader>(name.c_str(), &device);
      shader->AddPass()->Desc().SetAlphaEnable(kind == 0);
      device.shaders.push_back(std::move(shader));
      auto texture = makeBenchObject<BenchTexture>("BenchTexture");
      auto map = makeBenchObject<orvix::glrender::INormalTexMap>("INormalTexMap");
      map->SetTexture(BenchRef<orvix::glrender::ITexture>(texture.get()));
      auto group = makeBenchObject<orvix::glrender::TexMapGroup>("TexMapGroup");
      group->SetlayerCount(1);
      group->SetlayerTexMap(0, map.get());
      auto skin = makeBenchObject<BenchSkin>("BenchSkin");
      skin->shader = name;
      skin->groups.push_back(group);
      skins.push_back(skin);
      textures.push_back(texture);
    }
  }
};

// The anchor: a plain std::sort of a fresh copy of the keys per iteration.
inline void sortKeysPerIteration(benchmark::State& state, const std::vector<uint64_t>& source) {
  std::vector<uint64_t> keys(source.size());
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), keys.begin());
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}

// Runs the registered benchmarks through the timing reporter, then prints
// the ratio of name to base under the label.
inline void runBenchmarksWithRatio(int* argc, char** argv, const char* label,
                                   const std::string& name, const std::string& base) {
  benchmark::Initialize(argc, argv);
  TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio(label, name, base);
  benchmark::Shutdown();
}

}  // namespace orvix::bench
