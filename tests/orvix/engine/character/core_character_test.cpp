// The character core: skeleton, meshes and actions registered into the core
// model at once and in the background, with their answer codes; the bone
// slots and the skin descriptions.
#include "orvix/engine/character/core_character.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <thread>

#include "cal3d/coreanimation.h"
#include "cal3d/coremodel.h"
#include "figure_files.h"
#include "orvix/engine/character/action.h"
#include "orvix/engine/character/cal_load_helpers.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/core_animation_actions.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/background_loads.h"
#include "support/capture_appender.h"
#include "test_classes.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using orvix::kernel::q5Resource;
using orvix::kernel::ResLoader;

orvix::utils::AutoRef<FigureCore> NewFigureCore() {
  return orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
}

class CoreCharacters : public ::testing::Test {
 protected:
  void SetUp() override {
    SettleBackgroundLoads();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterCharacterLoaderClasses();
    RegisterTestClass<FigureCore>("FigureCore");
    q5Kernel_CreateDirectory("/fig");
    ASSERT_TRUE(q5Kernel_MountVFS("/fig", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    WriteFigureFiles(disk_);
  }
  void TearDown() override {
    SettleBackgroundLoads();
    ResLoader::instance().setAsyncLoad(wasAsync_);
    q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/fig");
  }
  // A core whose skeleton file is the figure's, loaded through the loader.
  orvix::utils::AutoRef<FigureCore> makeCore(const char* skeleton = "/fig/figure.csf") {
    auto core = NewFigureCore();
    core->setSkeletonFile(skeleton);
    ResLoader::instance().load(core.get(), true);
    return core;
  }
  // Waits for the background load of the named mesh loader.
  // Each wait stands for a later frame, with its upload time at 0.
  static void waitMeshLoader(const char* name) {
    orvix::utils::AutoRef<CalMeshLoadHelper> loader(q5Kernel_FindObject(name));
    ASSERT_TRUE(loader);
    orvix::kernel::loadToDeviceTicks.store(0);
    loader->waitLoaded();
  }
  static void waitActionLoader(const char* file) {
    auto loader = q5Kernel_LoadResource("CalActionLoadHelper", file, true, 0, false);
    ASSERT_TRUE(loader);
    orvix::kernel::loadToDeviceTicks.store(0);
    loader->waitLoaded();
  }

  TempDir disk_;
  CaptureAppender log_;
  bool wasAsync_ = ResLoader::instance().isAsyncLoad();
};

TEST_F(CoreCharacters, MeshCodesAtOnceAndInTheBackground) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "at once");
    q5Resource::clearCache();
    ResLoader::instance().setAsyncLoad(background);
    auto core = makeCore();
    ASSERT_TRUE(core->checkLoaded());
    CalCoreModel* model = core->getCoreModel();
    ASSERT_NE(model, nullptr);

    // Look-up only: nothing is started.
    EXPECT_EQ(core->loadMesh("/fig/arm.cmf", -1), kLoadNotYet);
    EXPECT_EQ(core->pendingMeshCount(), 0u);
    EXPECT_EQ(model->getCoreMeshCount(), 0);

    HeldUploads held;
    const int32_t first = core->loadMesh("/fig/arm.cmf", 3);
    held.release();
    if (background) {
      EXPECT_EQ(first, kLoadNotYet);
      EXPECT_EQ(core->pendingMeshCount(), 1u);
      waitMeshLoader("/fig/arm.cmf");
      EXPECT_EQ(core->loadMesh("/fig/arm.cmf", 3), 0) << "the first call after the load";
      EXPECT_EQ(core->pendingMeshCount(), 0u);
    } else {
      EXPECT_EQ(first, 0);
    }
    // Known meshes answer at once, whatever the part.
    EXPECT_EQ(core->loadMesh("/fig/arm.cmf", -1), 0);
    EXPECT_EQ(core->loadMesh("/fig/arm.cmf", 7), 0);
    EXPECT_EQ(model->getCoreMeshCount(), 1);

    // A file that does not exist stays "not yet".
    core->loadMesh("/fig/missing.cmf", 0);
    if (background) waitMeshLoader("/fig/missing.cmf");
    EXPECT_EQ(core->loadMesh("/fig/missing.cmf", 0), kLoadNotYet);
    EXPECT_EQ(model->getCoreMeshCount(), 1);
  }
}

// Two cores asking for one mesh while it loads share its loader, which is
// read once.
TEST_F(CoreCharacters, CoresShareALoadingMeshLoader) {
  ResLoader::instance().setAsyncLoad(true);
  auto first = makeCore();
  auto second = makeCore();
  uint32_t submitted = 0, completed = 0;
  ResLoader::instance().getProgress(&submitted, &completed);
  const uint32_t before = submitted;
  HeldUploads held;
  EXPECT_EQ(first->loadMesh("/fig/head.cmf", 0), kLoadNotYet);
  const int32_t answer = second->loadMesh("/fig/head.cmf", 0);
  held.release();
  ResLoader::instance().getProgress(&submitted, &completed);
  EXPECT_EQ(submitted - before, 1u) << "one background read";
  waitMeshLoader("/fig/head.cmf");
  EXPECT_EQ(first->loadMesh("/fig/head.cmf", 0), 0);
  EXPECT_EQ(answer == kLoadNotYet ? second->loadMesh("/fig/head.cmf", 0) : answer, 0);
}

TEST_F(CoreCharacters, NoSkeletonAnswersMinusTwoAndActionsWait) {
  auto core = makeCore("/fig/nothing.csf");
  EXPECT_FALSE(core->checkLoaded());
  EXPECT_EQ(core->getCoreModel(), nullptr);
  EXPECT_EQ(core->loadMesh("/fig/arm.cmf", 0), kLoadNoSkeleton);
  Action wave{1, "/fig/wave.caf", 0.0f, 0.0f};
  EXPECT_EQ(core->loadAction(wave), kLoadNotYet);
  EXPECT_EQ(core->pendingActionCount(), 0u) << "nothing started";
  EXPECT_FLOAT_EQ(core->getActionDuration(wave), 0.0f);

  // No skeleton file at all: the device step fails with its Info line.
  auto empty = NewFigureCore();
  ResLoader::instance().load(empty.get(), true);
  EXPECT_EQ(empty->getState(), orvix::kernel::RES_STATE_FAILED);
  EXPECT_TRUE(log_.contains("[CoreCharacter::loadToDevice]: load skeleton <> failed."));
}

// Meshes naming bones the skeleton or the 256-entry bone tables do not
// have are refused with one Error line and a final answer, in both modes.
TEST_F(CoreCharacters, MeshesWithStrayBonesAreRefused) {
  struct Case {
    const char* file;
    int bone;
  };
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "at once");
    q5Resource::clearCache();
    ResLoader::instance().setAsyncLoad(background);
    auto core = makeCore();
    for (const Case& c : {Case{"/fig/stray.cmf", kFigureBones}, Case{"/fig/beyond.cmf", 300}}) {
      log_.clear();
      HeldUploads held;
      int32_t answer = core->loadMesh(c.file, 0);
      held.release();
      if (background) {
        EXPECT_EQ(answer, kLoadNotYet);
        waitMeshLoader(c.file);
        answer = core->loadMesh(c.file, 0);
      }
      EXPECT_EQ(answer, kLoadMeshRefused) << c.file;
      EXPECT_LT(answer, -1);
      const std::string line = std::string("[CoreCharacter::loadMesh]: mesh <") + c.file +
                               "> refused, bone id " + std::to_string(c.bone);
      EXPECT_TRUE(log_.contains(line)) << c.file;
      // Final: later calls answer at once, without another line or load.
      EXPECT_EQ(core->loadMesh(c.file, 0), kLoadMeshRefused);
      EXPECT_EQ(core->pendingMeshCount(), 0u);
      size_t lines = 0;
      for (const std::string& text : log_.lines()) lines += text.find(line) != std::string::npos;
      EXPECT_EQ(lines, 1u);
    }
    EXPECT_EQ(core->getCoreModel()->getCoreMeshCount(), 0);
    // A good mesh still joins.
    int32_t torso = core->loadMesh("/fig/torso.cmf", 0);
    if (background) {
      waitMeshLoader("/fig/torso.cmf");
      torso = core->loadMesh("/fig/torso.cmf", 0);
    }
    EXPECT_EQ(torso, 0);
  }
}

TEST_F(CoreCharacters, ActionCodesDurationsAndRecords) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "at once");
    q5Resource::clearCache();
    ResLoader::instance().setAsyncLoad(background);
    auto core = makeCore();
    Action wave{1, "/fig/wave.caf", 0.0f, 0.0f};
    Action waveAgain{2, "/fig/wave.caf", 0.0f, 0.0f};
    Action bow{3, "/fig/bow.caf", 1.5f, 0.0f};

    // A set time is answered without loading.
    EXPECT_FLOAT_EQ(core->getActionDuration(bow), 1.5f);
    EXPECT_EQ(core->getCoreModel()->getCoreAnimationCount(), 0);

    HeldUploads held;
    int32_t id = core->loadAction(wave);
    if (background) {
      EXPECT_EQ(id, kLoadNotYet);
      EXPECT_EQ(core->pendingActionCount(), 1u);
      EXPECT_EQ(core->loadAction(wave), kLoadNotYet);
      held.release();
      waitActionLoader("/fig/wave.caf");
      // The second record completes the registration.
      id = core->loadAction(waveAgain);
      EXPECT_EQ(core->pendingActionCount(), 0u);
    }
    held.release();
    ASSERT_EQ(id, 0);
    EXPECT_EQ(core->loadAction(background ? wave : waveAgain), 0) << "one id for the file";
    CalCoreAnimation* animation = core->getCoreModel()->getCoreAnimation(0);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(GetCoreAnimationAction(animation), background ? &waveAgain : &wave);

    // The duration is filled from the animation and stays.
    EXPECT_FLOAT_EQ(core->getActionDuration(wave), 1.0f);
    EXPECT_FLOAT_EQ(wave.time, 1.0f);

    // A missing file keeps answering "not yet".
    Action missing{4, "/fig/gone.caf", 0.0f, 0.0f};
    EXPECT_EQ(core->loadAction(missing), kLoadNotYet);
    if (background) waitActionLoader("/fig/gone.caf");
    EXPECT_EQ(core->loadAction(missing), kLoadNotYet);
    EXPECT_FLOAT_EQ(core->getActionDuration(missing), 0.0f);
  }
}

// A loader thread may read a background load's file before the caller
// first looks at it; that look then answers the loaded result, as a look
// after the wait does. Forced here: the caller's queueing waits for the
// loader's lock, which a helper holds until the loader thread has read the
// file.
TEST_F(CoreCharacters, ABackgroundLoadReadBeforeTheFirstLookAnswersAtOnce) {
  ResLoader::instance().setAsyncLoad(true);
  auto core = makeCore();
  static std::atomic<bool> read;
  read = false;
  ResLoader::instance().setTaskHook([](q5Resource*) { read = true; });
  std::atomic<bool> locked{false};
  std::thread holder([&locked] {
    orvix::kernel::ScopedLock guard(ResLoader::instance());
    locked = true;
    while (!read.load()) std::this_thread::yield();
  });
  while (!locked.load()) std::this_thread::yield();
  EXPECT_EQ(core->loadMesh("/fig/arm.cmf", 0), 0);
  holder.join();
  EXPECT_TRUE(read.load());
  EXPECT_EQ(core->pendingMeshCount(), 0u);
  EXPECT_EQ(core->getCoreModel()->getCoreMeshCount(), 1);
}

TEST_F(CoreCharacters, RecordsAreForgottenWithTheirCore) {
  ResLoader::instance().setAsyncLoad(false);
  auto core = makeCore();
  Action wave{1, "/fig/wave.caf", 0.0f, 0.0f};
  ASSERT_EQ(core->loadAction(wave), 0);
  // Animations are shared with other cores through their loader; the
  // record is this core's.
  CalCoreAnimationPtr animation = core->getCoreModel()->getCoreAnimation(0);
  EXPECT_EQ(GetCoreAnimationAction(animation.get()), &wave);
  core.reset();
  EXPECT_EQ(GetCoreAnimationAction(animation.get()), nullptr);
}

TEST_F(CoreCharacters, BoneSlots) {
  auto core = makeCore();
  EXPECT_EQ(core->getBoneName(0), "weapon");
  EXPECT_EQ(core->getBoneName(7), "");
  EXPECT_EQ(core->getBoneName(12), "magicball");
  EXPECT_EQ(core->getBoneName(13), "");
  TiXmlDocument document;
  document.Parse("<char><bonedef weapon=\"hand\" weapon_waist=\"spine\" helm=\"\"/></char>");
  core->readBoneDef(document.RootElement());
  EXPECT_EQ(core->getBoneName(0), "hand");
  EXPECT_EQ(core->getBoneName(7), "spine");
  EXPECT_EQ(core->getBoneName(6), "");
  EXPECT_EQ(core->getBoneName(1), "weapon_l") << "absent attributes keep the name";
  TiXmlDocument none;
  none.Parse("<char/>");
  core->readBoneDef(none.RootElement());
  EXPECT_EQ(core->getBoneName(0), "hand");
}

TEST_F(CoreCharacters, SkinDescriptions) {
  using Tone = std::array<float, 4>;
  const Tone white{1, 1, 1, 1};
  const std::string longName(255, 'x');  // 260 characters joined
  struct Case {
    std::string element;
    uint32_t kind;
    std::vector<std::string> files;
    std::vector<Tone> tones;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"<s skin=\"a.skin\" skin2=\"mat\" tone0=\"0.5,0.5\"/>", 0, {"/fig/a.skin"}, {{0.5f, 0.5f, 1, 1}}},
      {"<s file=\"b.skin\" tone0=\"0,0,0,0\"/>", 0, {"/fig/b.skin"}, {}},
      {"<s skin2=\"Body_Mat\"/>", 1, {"Body_Mat"}, {}},
      {"<s tex0=\"t0.dds\" tex2=\"t2.dds\" tone0=\"1,0,0,1\"/>", 2, {"/fig/t0.dds"}, {{1, 0, 0, 1}}},
      {"<s tex0=\"t0.dds\" tex1=\"/abs/t1.dds\" tone1=\"x\"/>", 2, {"/fig/t0.dds", "/abs/t1.dds"}, {white, white}},
      {"<s/>", 2, {}, {}},
      // A joined path over 259 characters is left out with its tone.
      {"<s tex0=\"" + longName + "\" tex1=\"ok.dds\" tone1=\"0,1,0,1\"/>", 2, {"/fig/ok.dds"}, {{0, 1, 0, 1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TiXmlDocument document;
    document.Parse(c.element.c_str());
    SkinInfo info;
    log_.clear();
    info.load(document.RootElement(), "/fig");
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.files, c.files);
    EXPECT_EQ(info.tones, c.tones);
    EXPECT_EQ(log_.contains("[SkinInfo::load]path too long"),
              c.element.find(longName) != std::string::npos);
  }
  // A second load appends behind the first entries.
  TiXmlDocument document;
  document.Parse("<s skin=\"a.skin\"/>");
  SkinInfo info;
  info.load(document.RootElement(), "/fig");
  info.load(document.RootElement(), "/fig");
  EXPECT_EQ(info.files.size(), 2u);
  EXPECT_EQ(info.tones.size(), 2u);
}

}  // namespace
}  // namespace orvix::test
