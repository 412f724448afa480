// The pose mixer's skeleton update against the library's own mixer on the
// same models and animation, and key lookup along a chained attribute table
// against one hash map over the same keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cal3d/coremodel.h"
#include "cal3d/model.h"
#include "class_tables/golden_attribute_tables.h"
#include "orvix/engine/character/mixer_pose.h"
#include "orvix/kernel/attrib_accessor.h"
#include "support/cal3d_fixtures.h"
#include "timing_reporter.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kBones = 60;
constexpr int kPosedBones = 10;

// One core model (60-bone skeleton, an animation over every bone) and 200
// models playing it, each with the pose mixer or with the library's mixer.
struct Crowd {
  explicit Crowd(bool posed) {
    core = std::make_unique<CalCoreModel>("crowd");
    core->setCoreSkeleton(orvix::test::BuildChainSkeleton(kBones));
    std::vector<int> bones;
    for (int i = 0; i < kBones; ++i) bones.push_back(i);
    const int animation = core->addCoreAnimation(orvix::test::BuildAnimation(bones, 2.0f, 8));
    for (int c = 0; c < kCharacters; ++c) {
      auto model = std::make_unique<CalModel>(core.get());
      CalMixer* mixer = model->getMixer();
      if (posed) {
        orvix::engine::CalMixerPose* pose = orvix::engine::CalMixerPose::Install(model.get());
        for (int b = 0; b < kPosedBones; ++b) {
          const std::string name = "bone" + std::to_string(b * (kBones / kPosedBones));
          pose->pose().setRotation(name, 0.1f * b, 0.05f, -0.1f);
          pose->pose().setScale(name, CalVector(1.1f, 1.0f, 0.9f));
        }
        mixer = pose;
      }
      mixer->blendCycle(animation, 1.0f, 0.0f);
      mixer->updateAnimation(0.01f * c);
      mixers.push_back(mixer);
      models.push_back(std::move(model));
    }
  }
  std::unique_ptr<CalCoreModel> core;
  std::vector<std::unique_ptr<CalModel>> models;
  std::vector<CalMixer*> mixers;
};

void BM_PoseMixerUpdate(benchmark::State& state) {
  Crowd crowd(true);
  for (auto _ : state)
    for (CalMixer* mixer : crowd.mixers) mixer->updateSkeleton();
}
void BM_LibraryMixerUpdate(benchmark::State& state) {
  Crowd crowd(false);
  for (auto _ : state)
    for (CalMixer* mixer : crowd.mixers) mixer->updateSkeleton();
}
BENCHMARK(BM_PoseMixerUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryMixerUpdate)->Unit(benchmark::kMillisecond);

// The avatar's chain: its own table, the character's, the node's and the
// root's, with their keys, every entry a member entry.
class ChainProbe : public orvix::kernel::q5Object {
 public:
  int32_t value = 0;
};

class ChainLevel : public orvix::kernel::ScriptInterfaceTable {
 public:
  ChainLevel(ScriptInterfaceBase* base, const orvix::test::GoldenTable& table)
      : ScriptInterfaceTable(base) {
    for (int i = 0; i < table.count; ++i)
      add(std::make_unique<orvix::kernel::NodeMemberAttribAcccessor<ChainProbe, int32_t>>(
          table.rows[i].key, "", &ChainProbe::value, 0));
  }
};

struct AvatarChain {
  AvatarChain() {
    std::vector<const orvix::test::GoldenTable*> order;
    for (const char* name : {"q5Object", "Node", "Character", "CharacterPlayer"})
      for (const auto& table : orvix::test::kGoldenTables)
        if (std::string(table.table) == name) order.push_back(&table);
    ScriptInterfaceBase* base = nullptr;
    for (const auto* table : order) {
      levels.push_back(std::make_unique<ChainLevel>(base, *table));
      base = levels.back().get();
    }
    for (int i = 0; i < base->GetAttribCount(); ++i) {
      auto* entry = base->GetAttribAccessorAt(i);
      keys.push_back(entry->name());
      map.emplace(entry->name(), entry);
    }
  }
  using ScriptInterfaceBase = orvix::kernel::ScriptInterfaceBase;
  ScriptInterfaceBase* top() const { return levels.back().get(); }
  std::vector<std::unique_ptr<ChainLevel>> levels;
  std::vector<std::string> keys;
  std::unordered_map<std::string, orvix::kernel::AttribAccessorBase*> map;
};

void BM_ChainFind(benchmark::State& state) {
  AvatarChain chain;
  for (auto _ : state)
    for (const std::string& key : chain.keys)
      benchmark::DoNotOptimize(chain.top()->GetAttribAccessor(key.c_str()));
}
void BM_HashMapFind(benchmark::State& state) {
  AvatarChain chain;
  for (auto _ : state)
    for (const std::string& key : chain.keys) benchmark::DoNotOptimize(chain.map.find(key));
}
BENCHMARK(BM_ChainFind);
BENCHMARK(BM_HashMapFind);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio engine / anchor (targets: pose mixer 1.15, chain find 3)\n");
  reporter.printRatio("pose mixer update", "BM_PoseMixerUpdate", "BM_LibraryMixerUpdate");
  reporter.printRatio("chained table find", "BM_ChainFind", "BM_HashMapFind");
  benchmark::Shutdown();
  return 0;
}
