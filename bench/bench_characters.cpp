// The pose mixer's skeleton update against the library's own mixer on the
// same models and animation; a frame of 100 skinned NPCs through the
// character node (update, collect step, processor-path batches) against the
// library's own update and renderer on the same model; and key lookup along
// a chained attribute table against one hash map over the same keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cal3d/coremodel.h"
#include "cal3d/model.h"
#include "cal3d/renderer.h"
#include "cal3d/saver.h"
#include "class_tables/golden_attribute_tables.h"
#include "orvix/engine/character/cal_load_helpers.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/character/core_character.h"
#include "orvix/engine/character/mixer_pose.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/cal3d_fixtures.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kBones = 60;
// Divides kBones evenly: the step 60 / 10 = 6 poses bone0, bone6 and so on up to bone54. A count
// above kBones would make the step zero and pose bone0 over and over.
constexpr int kPosedBones = 10;

// One core model (60-bone skeleton, an animation over every bone) and 200
// models playing it, each with the pose mixer or with the library's mixer.
struct Crowd {
  // Both variants get the same core, clip and weight, so the mixer is the only difference between
  // two crowds. Model c starts 0.01 * c seconds into the clip, from 0 to 1.99 s, which keeps the
  // models from sharing one pose.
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
        // The installed mixer replaces the local pointer below, so the cycle is started on the
        // same mixer that is later timed, not on the one fetched before the install.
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
  // Declared before the models, so it is destroyed after them; each model was built on a raw
  // pointer to this core.
  std::unique_ptr<CalCoreModel> core;
  std::vector<std::unique_ptr<CalModel>> models;
  // Borrowed pointers, index for index with models; they are used only while the crowd lives.
  std::vector<CalMixer*> mixers;
};

// Only the skeleton update is timed. Time is not advanced inside the loop, so each iteration
// repeats the same work, and one reported time covers all 200 models.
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

// 100 NPCs of one model: a 60-bone skeleton, one mesh of about 5,000
// vertices bound to two bones each, a cycle over every bone. Each frame is
// 0.05 s, above the 0.02 s update interval, so every model updates.
constexpr int kNpcs = 100;
constexpr int kNpcVertices = 5001;
constexpr float kFrame = 0.05f;

// Adds nothing to its base; it gives the kernel a concrete type to create under a name of its own.
class BenchCore : public orvix::engine::CoreCharacter {};

class BenchNpc : public orvix::engine::Character {
 public:
  BenchNpc() { table[1] = orvix::engine::Action{1, "/npc/walk.caf", 0, 0}; }
  // Ignores the table passed in and searches the NPC's own, where only id 1 is entered. An unknown
  // id gives null. The result points into the table, so it holds only while that entry and the NPC
  // exist.
  orvix::engine::Action* findAction(int32_t id, orvix::engine::ActionTable*) override {
    auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
  }
  orvix::engine::ActionTable table;
};

// Makes T creatable by name through q5Kernel_CreateObject, so T needs a default constructor. The
// deleter casts back to T first; an object of another type casts to null, and deleting null does
// nothing.
template <class T>
void registerBenchClass(const char* name) {
  q5Kernel_RegisterObjectType(
      name, []() -> orvix::kernel::q5Object* { return new T; },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

// The model's files in a folder mounted at "/npc", loaded at once.
struct NpcFiles {
  // The order matters: the kernel is initialized before classes are registered and the folder is
  // mounted, and the skeleton file is written before the core that names it is loaded. Files are
  // written under the physical root but read back through the "/npc" mount.
  NpcFiles() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterCharacterLoaderClasses();
    registerBenchClass<BenchCore>("BenchCore");
    registerBenchClass<BenchNpc>("BenchNpc");
    q5Kernel_CreateDirectory("/npc");
    q5Kernel_MountVFS("/npc", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
    // With asynchronous loading off, loads finish inside the call that asks for them and do not
    // run on into the timed loops.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    const std::string root = folder.root() + "/";
    CalCoreSkeletonPtr skeleton = orvix::test::BuildChainSkeleton(kBones);
    CalSaver::saveCoreSkeleton(root + "npc.csf", skeleton.get());
    CalCoreMeshPtr mesh = orvix::test::BuildSkinnedMesh(kBones, 2, {0}, kNpcVertices);
    CalSaver::saveCoreMesh(root + "body.cmf", mesh.get());
    std::vector<int> bones;
    for (int i = 0; i < kBones; ++i) bones.push_back(i);
    CalCoreAnimationPtr walk = orvix::test::BuildAnimation(bones, 2.0f, 8);
    CalSaver::saveCoreAnimation(root + "walk.caf", walk.get());
    core = orvix::utils::AutoRef<BenchCore>(q5Kernel_CreateObject("BenchCore"));
    core->setSkeletonFile("/npc/npc.csf");
    orvix::kernel::ResLoader::instance().load(core.get(), true);
  }
  // Built on the first call and kept until exit. The benchmark library may call a benchmark
  // function several times while it settles on an iteration count; the mount and registrations
  // still happen once, and both NPC benchmarks share one core.
  static NpcFiles& instance() {
    static NpcFiles files;
    return files;
  }
  // Declared before core, so the folder outlives the reference to the object loaded from it.
  orvix::test::TempDir folder;
  orvix::utils::AutoRef<BenchCore> core;
};

void BM_CharacterNpcFrame(benchmark::State& state) {
  NpcFiles& files = NpcFiles::instance();
  orvix::engine::RenderCollector collector;
  std::vector<orvix::utils::AutoRef<BenchNpc>> npcs;
  for (int n = 0; n < kNpcs; ++n) {
    orvix::utils::AutoRef<BenchNpc> npc(q5Kernel_CreateObject("BenchNpc"));
    npc->create(files.core.get());
    npc->attachMesh("/npc/body.cmf", 0);
    npc->doCycle(1, 1.0f, 0.0f, 0);
    // Staggers the NPCs from 0 to 0.99 s, the same offsets the library's models get below.
    npc->updateTime(0, 0.01f * n);
    // One collect before the loop keeps first-use work out of the measured frames.
    npc->collectRenderDatas(nullptr, &collector);
    npcs.push_back(npc);
  }
  for (auto _ : state) {
    for (auto& npc : npcs) {
      npc->updateTime(0, kFrame);
      npc->collectRenderDatas(nullptr, &collector);
      auto* renderer = dynamic_cast<orvix::engine::CharacterRenderCommon*>(npc->getRenderer());
      // Nothing in this loop draws, so the batches are prepared by a direct call; otherwise their
      // vertex work would be missing from the time set against the library's getVertices and
      // getNormals.
      for (auto& [slot, batch] : renderer->batches()) batch->prepare(nullptr);
    }
  }
  // The NPC references are dropped before the shared pools are released. Both steps lie outside
  // the timed loop and run at the end of each call of this function.
  npcs.clear();
  orvix::engine::Character::releasePools();
}

void BM_LibraryNpcFrame(benchmark::State& state) {
  NpcFiles& files = NpcFiles::instance();
  CalCoreModel* core = files.core->getCoreModel();
  // Mesh and animation are loaded into the core the NPCs use, and the returned ids are what the
  // library's models attach and blend.
  const int mesh = files.core->loadMesh("/npc/body.cmf", 0);
  orvix::engine::Action walk{1, "/npc/walk.caf", 0, 0};
  const int animation = files.core->loadAction(walk);
  std::vector<std::unique_ptr<CalModel>> models;
  for (int n = 0; n < kNpcs; ++n) {
    auto model = std::make_unique<CalModel>(core);
    model->attachMesh(mesh);
    model->getMixer()->blendCycle(animation, 1.0f, 0.0f);
    model->update(0.01f * n);
    models.push_back(std::move(model));
  }
  // Three floats per vertex, 15,003 in each buffer, allocated once and overwritten by each model.
  // The library writes without being told a length, so these sizes must follow kNpcVertices.
  std::vector<float> vertices(3 * kNpcVertices), normals(3 * kNpcVertices);
  for (auto _ : state) {
    for (auto& model : models) {
      model->update(kFrame);
      CalRenderer* renderer = model->getRenderer();
      renderer->beginRendering();
      // Each model has one mesh attached, so mesh 0, submesh 0 is the one read.
      renderer->selectMeshSubmesh(0, 0);
      renderer->getVertices(vertices.data());
      renderer->getNormals(normals.data());
      renderer->endRendering();
      benchmark::DoNotOptimize(vertices.data());
    }
  }
}
BENCHMARK(BM_CharacterNpcFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryNpcFrame)->Unit(benchmark::kMillisecond);

// The avatar's chain: its own table, the character's, the node's and the
// root's, with their keys, every entry a member entry.
class ChainProbe : public orvix::kernel::q5Object {
 public:
  // Every accessor in the chain points at this one member, since only finding an entry is
  // measured, not reading through it.
  int32_t value = 0;
};

class ChainLevel : public orvix::kernel::ScriptInterfaceTable {
 public:
  // Adds one accessor per golden row, differing only in key; base is the level searched beyond
  // this one, null for the root.
  ChainLevel(ScriptInterfaceBase* base, const orvix::test::GoldenTable& table)
      : ScriptInterfaceTable(base) {
    for (int i = 0; i < table.count; ++i)
      add(std::make_unique<orvix::kernel::NodeMemberAttribAcccessor<ChainProbe, int32_t>>(
          table.rows[i].key, "", &ChainProbe::value, 0));
  }
};

struct AvatarChain {
  AvatarChain() {
    // The outer loop runs over the names, so the order is root first whatever the order of the
    // golden tables. Each level needs its base to exist already.
    std::vector<const orvix::test::GoldenTable*> order;
    for (const char* name : {"q5Object", "Node", "Character", "CharacterPlayer"})
      for (const auto& table : orvix::test::kGoldenTables)
        if (std::string(table.table) == name) order.push_back(&table);
    ScriptInterfaceBase* base = nullptr;
    for (const auto* table : order) {
      // Levels are held by pointer, so the base addresses stay valid when the vector grows. After
      // the loop, base is the CharacterPlayer level.
      levels.push_back(std::make_unique<ChainLevel>(base, *table));
      base = levels.back().get();
    }
    for (int i = 0; i < base->GetAttribCount(); ++i) {
      auto* entry = base->GetAttribAccessorAt(i);
      keys.push_back(entry->name());
      // For a repeated name, emplace keeps the first entry while keys keeps both, so both
      // benchmarks still make the same number of lookups.
      map.emplace(entry->name(), entry);
    }
  }
  using ScriptInterfaceBase = orvix::kernel::ScriptInterfaceBase;
  ScriptInterfaceBase* top() const { return levels.back().get(); }
  std::vector<std::unique_ptr<ChainLevel>> levels;
  std::vector<std::string> keys;
  std::unordered_map<std::string, orvix::kernel::AttribAccessorBase*> map;
};

// One iteration looks up every key once, so the time is for the whole set. The hash map benchmark
// walks the same list, which makes the two times comparable.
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
  // Handed to the run so that the times can be looked up by name afterwards; the names below must
  // match the registered functions.
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each ratio divides the first time by the second, so below 1 the engine is faster. The targets
  // are only printed: the exit code is 0 whatever the ratios.
  std::printf("\nratio engine / anchor (targets: pose mixer 1.15, NPC frame 1.3, chain find 3)\n");
  reporter.printRatio("pose mixer update", "BM_PoseMixerUpdate", "BM_LibraryMixerUpdate");
  reporter.printRatio("100 NPCs a frame", "BM_CharacterNpcFrame", "BM_LibraryNpcFrame");
  reporter.printRatio("chained table find", "BM_ChainFind", "BM_HashMapFind");
  benchmark::Shutdown();
  return 0;
}
