// Playback on the pose mixer with its real callbacks: the events of actions
// and cycles, their double sending near the ends, completions, the record
// an animation was started with, and requests that wait for their
// animation to load.
#include "orvix/engine/character/character_playback.h"

#include <gtest/gtest.h>

#include <memory>

#include "action_event_log.h"
#include "cal3d/coremodel.h"
#include "cal3d/model.h"
#include "figure_files.h"
#include "orvix/engine/character/animation_callback.h"
#include "orvix/engine/character/cal_load_helpers.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/core_animation_actions.h"
#include "orvix/engine/character/core_character.h"
#include "orvix/engine/character/mixer_pose.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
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

// A character whose implementation operations are the playback's.
class PlayingNode : public orvix::kernel::q5Object, public ICharacter {
 public:
  PlayingNode() : playback(*this) {
    // clang-format off
    table_ = {{1, Action{1, "/fig/wave.caf", 0, 0}}, {2, Action{2, "/fig/bow.caf", 0, 0}},
              {3, Action{3, "/fig/bow.caf", 0, 0}},  {4, Action{4, "/fig/bow.caf", 0, 0}},
              {5, Action{5, "", 0, 0}},              {6, Action{6, "/fig/none.caf", 0, 0}}};
    // clang-format on
    setActionTables(&table_, nullptr);
    playback.setAccumulatedTime(&accumulated);
  }
  Action* findAction(int32_t id, ActionTable* table) override {
    if (table == nullptr) return nullptr;
    auto found = table->find(id);
    return found == table->end() ? nullptr : &found->second;
  }
  bool imDoCycle(Action* a, float w, float d) override { return playback.doCycle(a, w, d); }
  bool imClearCycle(Action* a, float d) override { return playback.clearCycle(a, d); }
  bool imClearAllCycle(float d) override { return playback.clearAllCycle(d); }
  bool imDoAction(Action* a, float in, float out, bool lock) override {
    return playback.doAction(a, in, out, lock);
  }
  bool imRemoveAction(Action* a) override { return playback.removeAction(a); }
  bool imRemoveAllAction() override { return playback.removeAllAction(); }
  Action& action(int32_t id) { return table_.at(id); }

  CharacterPlayback playback;
  float accumulated = 5.0f;

 private:
  ActionTable table_;
};

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    SettleBackgroundLoads();
    orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
    RegisterCharacterLoaderClasses();
    RegisterTestClass<FigureCore>("FigureCore");
    RegisterTestClass<PlayingNode>("PlayingNode");
    q5Kernel_CreateDirectory("/fig");
    ASSERT_TRUE(q5Kernel_MountVFS("/fig", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    WriteFigureFiles(disk_);
    InstallEventRecorder();
    ResLoader::instance().setAsyncLoad(false);
    core_ = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
    core_->setSkeletonFile("/fig/figure.csf");
    ResLoader::instance().load(core_.get(), true);
    ASSERT_NE(core_->getCoreModel(), nullptr);
    node_ = orvix::utils::AutoRef<PlayingNode>(q5Kernel_CreateObject("PlayingNode", "actor"));
    RunLua(
        "AutorefObject2ICharacter(CreateObject('PlayingNode', 'actor'))"
        ":setActionEventCallback(record)");
    model_ = std::make_unique<CalModel>(core_->getCoreModel());
    mixer_ = CalMixerPose::Install(model_.get());
    model_->setUserData(static_cast<ICharacter*>(node_.get()));
    node_->playback.attach(model_.get(), mixer_, core_.get());
  }
  void TearDown() override {
    model_.reset();
    node_.reset();
    // The script's object of "actor" is garbage by now; collected here, so
    // the next case of the suite makes a new node under that name.
    RunLua("collectgarbage()");
    EXPECT_FALSE(orvix::utils::AutoRef<PlayingNode>(q5Kernel_FindObject("actor")));
    core_.reset();
    SettleBackgroundLoads();
    ResLoader::instance().setAsyncLoad(wasAsync_);
    q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/fig");
  }
  void advance(float dt) { model_->getAbstractMixer()->updateAnimation(dt); }

  TempDir disk_;
  CaptureAppender log_;
  bool wasAsync_ = ResLoader::instance().isAsyncLoad();
  orvix::utils::AutoRef<FigureCore> core_;
  orvix::utils::AutoRef<PlayingNode> node_;
  std::unique_ptr<CalModel> model_;
  CalMixerPose* mixer_ = nullptr;
};

TEST_F(Playback, ActionEventsArriveTwiceNearTheEnds) {
  PlayingNode& n = *node_;
  n.doAction(2, 0.0f, 0.0f, false, 0);
  n.updateActions(0.0f);
  EXPECT_EQ(n.accumulated, 0.0f) << "a started action restarts the animation time";
  EXPECT_FLOAT_EQ(n.action(2).time, 1.2f) << "the duration is filled at the first update";
  EXPECT_EQ(TakeEvents(), "1 2 0.00 1.20; 1 2 0.00 1.20");
  advance(0.01f);
  EXPECT_EQ(TakeEvents(), "1 2 0.01 1.20; 1 2 0.01 1.20");
  EXPECT_FLOAT_EQ(n.playback.getActionTime(), 0.01f);
  advance(0.59f);
  EXPECT_EQ(TakeEvents(), "1 2 0.60 1.20");
  advance(0.59f);
  EXPECT_EQ(TakeEvents(), "1 2 1.19 1.20; 1 2 1.19 1.20");
  advance(0.02f);
  EXPECT_EQ(TakeEvents(), "3 2 0.00 1.20") << "completed";
  EXPECT_EQ(n.playback.getActionTime(), 0.0f);
}

// Two records share one animation file: each playing animation reports the
// record it was started with, not the one its file was registered for.
TEST_F(Playback, EventsNameTheRecordTheAnimationWasStartedWith) {
  PlayingNode& n = *node_;
  ASSERT_EQ(core_->loadAction(n.action(2)), 0);
  ASSERT_EQ(GetCoreAnimationAction(core_->getCoreModel()->getCoreAnimation(0)), &n.action(2));
  n.doAction(3, 0.0f, 0.0f, false, 0);
  n.updateActions(0.0f);
  EXPECT_EQ(TakeEvents(), "1 3 0.00 1.20; 1 3 0.00 1.20");
  advance(0.5f);
  EXPECT_EQ(TakeEvents(), "1 3 0.50 1.20");
  n.removeAction(3, 0);
  EXPECT_EQ(TakeEvents(), "3 3 0.00 1.20") << "removed: completed with its own record";
  EXPECT_FALSE(n.playback.removeAction(&n.action(3))) << "no longer held";
}

TEST_F(Playback, CyclesReportTheMixerTimeScaledToTheirDuration) {
  PlayingNode& n = *node_;
  n.doCycle(1, 1.0f, 0.0f, 0);  // 1.0 s
  n.doCycle(4, 1.0f, 0.0f, 0);  // 1.2 s
  n.updateActions(0.0f);
  EXPECT_EQ(n.playback.activeCycles().size(), 2u);
  TakeEvents();
  advance(0.0f);  // the mixer learns the blended duration, 1.1 s
  TakeEvents();
  advance(0.55f);
  // The most recently blended cycle first; 0.55 of 1.1 s is half of each.
  EXPECT_EQ(TakeEvents(), "4 4 0.60 1.20; 4 1 0.50 1.00");

  // Faded out: completed with its record.
  n.clearCycle(1, 0.2f, 0);
  EXPECT_EQ(n.playback.activeCycles().size(), 1u);
  TakeEvents();
  for (int i = 0; i < 4; ++i) advance(0.1f);
  const std::string events = TakeEvents();
  EXPECT_NE(events.find("3 1 0.00 1.00"), std::string::npos) << events;
  EXPECT_EQ(events.find("4 1 "), events.rfind("4 1 ")) << "no updates after the fade: " << events;
}

TEST_F(Playback, RecordsThatCannotPlayEndAtOnce) {
  PlayingNode& n = *node_;
  n.doAction(5, 0, 0, false, 0);  // no file
  n.doCycle(6, 1, 0, 0);          // a file that never loads: pending
  n.updateActions(0.0f);
  EXPECT_EQ(TakeEvents(), "3 5 0.00 0.00");
  EXPECT_EQ(n.playback.pendingCycles().size(), 1u);
  // Without model everything answers false.
  n.playback.attach(nullptr, nullptr, nullptr);
  n.doCycle(1, 1, 0, 0);
  n.updateActions(0.0f);
  EXPECT_EQ(TakeEvents(), "3 1 0.00 0.00");
}

TEST_F(Playback, PendingRequestsStartOnceTheirAnimationHasLoaded) {
  ResLoader::instance().setAsyncLoad(true);
  PlayingNode& n = *node_;
  // The loaded animations are held back from the device until released, so
  // the requests surely wait, however soon the loader threads read them.
  HeldUploads held;
  n.doCycle(1, 1.0f, 0.3f, 0);
  n.doCycle(4, 1.0f, 0.3f, 0);
  n.updateActions(0.0f);
  n.doCycle(1, 0.5f, 0.1f, 0);  // the same pending cycle: the latest values
  n.updateActions(0.0f);
  n.doAction(2, 0.1f, 0.2f, false, 0);
  n.updateActions(0.0f);
  ASSERT_EQ(n.playback.pendingCycles().size(), 2u);
  EXPECT_FLOAT_EQ(n.playback.pendingCycles().at(&n.action(1)).weight, 0.5f);
  EXPECT_EQ(n.playback.pendingActions().size(), 1u);
  n.playback.resolvePending();
  EXPECT_EQ(n.playback.pendingActions().size(), 1u) << "still loading";
  EXPECT_EQ(TakeEvents(), "");

  held.release();
  orvix::kernel::loadToDeviceTicks.store(0);  // a later frame
  for (const char* file : {"/fig/wave.caf", "/fig/bow.caf"})
    q5Kernel_LoadResource("CalActionLoadHelper", file, true, 0, false)->waitLoaded();
  n.playback.resolvePending();
  EXPECT_TRUE(n.playback.pendingCycles().empty());
  EXPECT_TRUE(n.playback.pendingActions().empty());
  EXPECT_EQ(n.playback.activeCycles().size(), 2u);
  EXPECT_EQ(n.playback.activeActions().size(), 1u);
  TakeEvents();
  // The action started by the load step is removed with all actions.
  n.removeAllAction();
  EXPECT_EQ(TakeEvents(), "3 2 0.00 1.20");
  EXPECT_TRUE(n.playback.activeActions().empty());

  // Pending cycles end with event 3 when all cycles are cleared; the
  // playing ones are cleared through the mixer.
  Action later{9, "/fig/late.caf", 0, 0};
  EXPECT_TRUE(n.playback.doCycle(&later, 1, 0));
  n.clearAllCycle(0.25f);
  // Then each playing cycle, in id order, reports the start of its fade.
  EXPECT_EQ(TakeEvents(),
            "3 9 0.00 0.00; 4 1 0.00 1.00; 4 1 0.00 1.00; 4 4 0.00 1.20; 4 4 0.00 1.20");
  EXPECT_TRUE(n.playback.activeCycles().empty());
  EXPECT_TRUE(n.playback.pendingCycles().empty());
}

}  // namespace
}  // namespace orvix::test
