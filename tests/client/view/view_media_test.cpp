// The view's media: the music switches, screenshot numbering in a real
// folder mounted as "/game", the saved-screenshot hints, videos, camera
// paths, the look-at, the render states, the level switch and the soul
// effect.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <thread>

#include "orvix/engine/group.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/camera_path_writer.h"
#include "support/stub_texture.h"
#include "support/temp_dir.h"
#include "view_fixture.h"

namespace client::view::test {
namespace {

// The keep flag passed to switchBgmMusic() matters only while battle music is on. The two
// playlists carry their own gaps, 20000 for the default list and 15000 as set here for the battle
// list, so the gap in each recorded step tells which list was started.
TEST_F(MainViewTest, MusicSwitchesFollowTheBattleAndTheSettings) {
  const std::vector<std::string> town = {"a.ogg", "b.ogg"};
  view->setBattleMusicGap(15000);
  view->addBattleMusicFile("battle.ogg");
  // Outside the game battle music stays off.
  view->setBattleMusic(true);
  EXPECT_FALSE(view->battleMusicOn());
  // The refused switch still starts the default list. That list is empty at this point, so the
  // step names no file between its start and the gap.
  EXPECT_EQ(recorder.only({"play music"}), (std::vector<std::string>{"play music gap 20000"}));
  recorder.clear();
  // Keep is asked for, but no battle music is running that could be kept, so the town list starts
  // at once.
  view->switchBgmMusic(&town, true);
  EXPECT_EQ(view->defaultPlaylist(), town);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"play music a.ogg b.ogg gap 20000", "music volume"}));
  // The lists compared after this call hold only later steps, so inGame() has to leave the
  // recorder empty; the tests that call it rely on that instead of clearing by hand.
  inGame();
  view->setBattleMusic(true);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"play music battle.ogg gap 15000", "music volume"}));
  // Keep: the default list does not interrupt the battle.
  recorder.clear();
  view->switchBgmMusic(nullptr, true);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"music volume"}));
  recorder.clear();
  // Without keep the current music starts again from the top. In the game with battle music on
  // that is still the battle list, not the default one.
  view->switchBgmMusic(nullptr, false);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"play music battle.ogg gap 15000", "music volume"}));
  // Music switched off: the lists change, nothing plays.
  recorder.clear();
  answers.musicEnabled = false;
  SetGameStage(GAMESTAGE_LOGIN);
  // The same flag restarted battle.ogg in the game. At the login stage battle music ends up off,
  // and with music disabled not even the volume step is recorded.
  view->switchBgmMusic(&town, false);
  EXPECT_FALSE(view->battleMusicOn());
  EXPECT_TRUE(recorder.steps.empty());
}

// Each test gets its own empty folder, so numbering starts at 0. Files written with touch()
// through the ordinary file system are seen by the view through the mount, under their "/game"
// names.
class MainViewScreenshotTest : public MainViewTest {
 protected:
  void SetUp() override {
    MainViewTest::SetUp();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/game");
    // A fatal failure in SetUp() keeps GoogleTest from running the test body, so no test goes on
    // to look for screenshots in a folder that was never mounted.
    ASSERT_TRUE(q5Kernel_MountVFS("/game", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
  }
  // Puts a one-byte file where a saved screenshot would be. The number is padded to at least four
  // digits, so 3 gives screenshot0003.jpg and 10000 gives screenshot10000.jpg. An ofstream makes
  // no folders: the file appears only if the screenshot folder is already there.
  void touch(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "screenshot%04d.jpg", number);
    std::ofstream(disk_.path() / "screenshot" / name) << "x";
  }
  orvix::test::TempDir disk_;
};

TEST_F(MainViewScreenshotTest, ScreenshotsTakeTheFirstFreeNumberWithAtLeastFourDigits) {
  EXPECT_EQ(view->takeScreenshot(), "/game/screenshot/screenshot0000.jpg");
  // The first call makes the folder itself, and the touch() calls below depend on that.
  EXPECT_TRUE(std::filesystem::is_directory(disk_.path() / "screenshot"));
  EXPECT_EQ(view->getScreenshotPath(), "/game/screenshot/screenshot0000.jpg");
  // A number counts as taken when its file is in the folder. With 0, 1 and 3 present the answer is
  // 2: the first gap is used, not the number after the highest.
  touch(0);
  touch(1);
  touch(3);
  EXPECT_EQ(view->takeScreenshot(), "/game/screenshot/screenshot0002.jpg");
  // With 0 to 9999 all taken the search goes on to 10000. Four digits are the least width of the
  // number, not its limit.
  for (int n = 0; n < 10000; ++n) touch(n);
  EXPECT_EQ(view->takeScreenshot(), "/game/screenshot/screenshot10000.jpg");
}

TEST_F(MainViewScreenshotTest, PrintScreenTakesOneAndTheSavedHintShowsTheRealPath) {
  // The shot belongs to the release of the key. The true result says that the view dealt with the
  // key, and the check for keyboard and game steps shows that it was not passed on as well.
  EXPECT_TRUE(view->onKeyUp(kKeyPrintScreen));
  EXPECT_EQ(view->getScreenshotPath(), "/game/screenshot/screenshot0000.jpg");
  EXPECT_TRUE(recorder.only({"keyboard", "game"}).empty());
  recorder.clear();
  // The first argument is the result of the save: 1 leads to the failure hint, 0 to the success
  // hint. The file is put on disk only before the successful report, whose hint has to turn the
  // virtual path into the real one.
  view->onScreenshotSaved(1, "/game/screenshot/screenshot0000.jpg");
  touch(0);
  view->onScreenshotSaved(0, "/game/screenshot/screenshot0000.jpg");
  const std::string real = (disk_.path() / "screenshot" / "screenshot0000.jpg").string();
  // The size is asserted rather than expected because the lines below index both steps.
  ASSERT_EQ(recorder.steps.size(), 2u);
  EXPECT_EQ(recorder.steps[0], "hint SCREEN_SHOT_FAIL");
  // Cutting off the prefix, with its trailing space, leaves just the path. Both sides are
  // normalised so that a doubled or different separator between the mounted folder and the rest
  // does not count as a difference.
  EXPECT_EQ(
      std::filesystem::path(recorder.steps[1].substr(std::string("hint SCREEN_SHOT_OK ").size()))
          .lexically_normal(),
      std::filesystem::path(real).lexically_normal());
}

// The engine reports a screenshot on its render thread while that runs:
// the hint waits for the next frame pass and is shown on the view's thread.
TEST_F(MainViewScreenshotTest, AScreenshotSavedOnTheRenderThreadIsShownByTheNextFrame) {
  view->setStarted();
  // Collects the thread on which each hint is shown. Both hint services are replaced, since the
  // plain failure hint and the success hint with its path go through different ones, and both
  // write to the same recorder so that their order can be compared.
  std::vector<std::thread::id> shownOn;
  view->services().showHint = [&](const char* key) {
    recorder(std::string("hint ") + key);
    shownOn.push_back(std::this_thread::get_id());
  };
  view->services().showHintWith = [&](const char* key, const std::string&) {
    recorder(std::string("hint ") + key);
    shownOn.push_back(std::this_thread::get_id());
  };
  touch(0);
  std::thread render([&] {
    view->onScreenshotSaved(0, "/game/screenshot/screenshot0000.jpg");
    view->onScreenshotSaved(1, "/game/screenshot/screenshot0001.jpg");
  });
  // Joining first makes the next check meaningful: both reports have surely been made, so an empty
  // list means that the hints are waiting and not that the thread has yet to run.
  render.join();
  EXPECT_TRUE(recorder.only({"hint SCREEN"}).empty());
  view->OnIdle();
  // The waiting hints are shown between the sound commit and the sleep of the pass, in the order
  // in which they were reported: result 0 first, then result 1.
  EXPECT_EQ(recorder.only({"hint SCREEN", "sound commit", "sleep"}),
            (std::vector<std::string>{"sound commit", "hint SCREEN_SHOT_OK",
                                      "hint SCREEN_SHOT_FAIL", "sleep 5"}));
  EXPECT_EQ(shownOn,
            (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
  recorder.clear();
  // A second pass shows nothing, so a hint leaves the queue once it has been shown.
  view->OnIdle();
  EXPECT_TRUE(recorder.only({"hint SCREEN"}).empty());
}

TEST_F(MainViewTest, AVideoThatCannotStartCallsItsCallbackAtOnce) {
  answers.video = false;
  int finished = 0;
  // The callback runs although the start failed. A caller that goes on from its callback would
  // otherwise wait for a video that never began.
  EXPECT_FALSE(view->playVideo(
      "missing.bik", [&] { ++finished; }, true, true));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(view->videoPlaying());
  // A second video while one plays is refused without touching the first.
  answers.video = true;
  ASSERT_TRUE(view->playVideo(
      "a.bik", [&] { ++finished; }, true, true));
  // The refused video would add 10 to the counter, so a count that stays at 1 shows that neither
  // its callback nor that of the running video was called.
  EXPECT_FALSE(view->playVideo(
      "b.bik", [&] { finished += 10; }, true, true));
  EXPECT_EQ(finished, 1);
  // Stopping runs the callback of the running video once, and the second stop finds nothing to do.
  // The count goes from 1 to 2; a repeated callback would make it 3, and the refused one would
  // make it 12.
  view->stopVideo();
  view->stopVideo();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(
      recorder.only({"video"}),
      (std::vector<std::string>{"video start missing.bik", "video start a.bik", "video stop"}));
}

TEST_F(MainViewTest, CameraPathsPlayOnlyWhenSwitchedOnAndLoaded) {
  // A null path is a request to stop. It succeeds even when nothing plays and while camera paths
  // are still switched off.
  EXPECT_TRUE(view->playCameraPath(nullptr, nullptr, {}, false, 0, false, 0));  // stops
  EXPECT_FALSE(view->getMainCamera().isPlaying());
  EXPECT_FALSE(view->playCameraPath("/data/path.cam", nullptr, {}, false, 0, false, 0));
  view->setCameraPathsOn(true);
  // Switching paths on is not enough: a file that cannot be loaded is refused and leaves the
  // camera not playing.
  EXPECT_FALSE(view->playCameraPath("/nowhere/missing.cam", nullptr, {}, false, 0, false, 0));
  EXPECT_FALSE(view->getMainCamera().isPlaying());

  // A path file that loads plays on the main camera until it is stopped.
  orvix::test::TempDir disk;
  // The same keys serve for the eye track and the at track, which is all this test needs for a
  // path that loads.
  const orvix::test::PathFileWriter keys =
      orvix::test::PathFileWriter().key(0, 0, 2, 6).key(1000, 4, 2, 6);
  disk.write("fly.cam",
             orvix::test::CameraPathWriter().track("eye", keys).track("at", keys).text());
  q5Kernel_CreateDirectory("/campaths");
  ASSERT_TRUE(q5Kernel_MountVFS("/campaths", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()));
  EXPECT_TRUE(view->playCameraPath("/campaths/fly.cam", nullptr, {}, false, 0, false, 0));
  EXPECT_TRUE(view->getMainCamera().isPlaying());
  EXPECT_TRUE(view->playCameraPath(nullptr, nullptr, {}, false, 0, false, 0));
  EXPECT_FALSE(view->getMainCamera().isPlaying());
  // Switched off, even a path that loads does not play.
  view->setCameraPathsOn(false);
  EXPECT_FALSE(view->playCameraPath("/campaths/fly.cam", nullptr, {}, false, 0, false, 0));
  EXPECT_FALSE(view->getMainCamera().isPlaying());
  // The resource cache and the kernel server's mounts are not owned by this test. They are cleaned
  // up while the temporary folder still exists, since it is deleted when the test returns.
  orvix::kernel::q5Resource::clearCache();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/campaths");
}

TEST_F(MainViewTest, LookAtPlacesTheCameraTheListenerAndTheRay) {
  inGame();
  view->setCameraLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  orvix::math::Matrix44f expected;
  expected.MakeLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(view->getMainCamera().getViewMatrix()[i], expected.data()[i]) << i;
  // From (0, 0, 10) to (0, 0, 0) the difference is (0, 0, -10): length 10 and, divided by it,
  // direction (0, 0, -1). These values are exact in floating point, so plain equality will do.
  EXPECT_EQ(view->cameraRay().length, 10.0f);
  EXPECT_EQ(view->cameraRay().direction.z, -1.0f);
  // In the game one look-at moves the listener first and then updates the map markers and the
  // region effect.
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"listener", "game map markers", "game region effect"}));
  // Outside the game the maps are left alone.
  recorder.clear();
  SetGameStage(GAMESTAGE_LOGIN);
  view->setCameraLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"listener"}));
}

TEST_F(MainViewTest, LevelsSwitchOnlyWhenTheirConfigurationDiffers) {
  ASSERT_TRUE(view->initialize());
  // The values of these integers are not read. Only their addresses are used, as two distinct
  // configuration identities.
  int configA = 0;
  int configB = 0;
  // These two references keep the levels alive for the whole test, also after the view has dropped
  // them, so the raw pointers below stay valid.
  orvix::kernel::AutorefObject a = q5Kernel_CreateObject("Group", nullptr);
  orvix::kernel::AutorefObject b = q5Kernel_CreateObject("Group", nullptr);
  auto* levelA = dynamic_cast<orvix::engine::Node*>(a.get());
  auto* levelB = dynamic_cast<orvix::engine::Node*>(b.get());
  ASSERT_NE(levelA, nullptr);
  // Returning true says that the level has a configuration. The identity is what marks two
  // configurations as the same or different; the other fields are the values that the view takes
  // over.
  view->services().levelConfig = [&](orvix::engine::Node* level, LevelConfig& out) {
    out.identity = level == levelA ? static_cast<void*>(&configA) : static_cast<void*>(&configB);
    out.music = {level == levelA ? "a.ogg" : "b.ogg"};
    out.nearPlane = 2.0f;
    out.farPlane = 800.0f;
    return true;
  };
  view->services().buildAmbientSounds = [&](const LevelConfig&) { recorder("ambient build"); };
  view->services().clearAmbientSounds = [&] { recorder("ambient clear"); };
  view->services().setViewDistance = [&](float d) {
    // The cast to int gives the step "view distance 800"; a float passed to to_string would bring
    // six decimals with it.
    recorder("view distance " + std::to_string(static_cast<int>(d)));
  };
  recorder.clear();
  view->setLevel(levelA);
  // The root level is a group that holds the shown level as its single child, so a switch replaces
  // that child and leaves the holder itself in place.
  auto* holder = dynamic_cast<orvix::engine::Group*>(view->getRootLevel());
  ASSERT_EQ(holder->children().size(), 1u);
  EXPECT_EQ(holder->children()[0].get(), levelA);
  EXPECT_EQ(view->defaultPlaylist(), (std::vector<std::string>{"a.ogg"}));
  EXPECT_EQ(view->getMainCamera().farPlane, 800.0f);
  EXPECT_FLOAT_EQ(view->getMainCamera().fovY, 0.7854f);
  // No clear is recorded for the first level, because no ambient sounds had been built before it.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"ambient build", "view distance 800"}));
  recorder.clear();
  view->setLevel(levelA);  // the same configuration: nothing
  EXPECT_TRUE(recorder.steps.empty());
  // With another configuration the old ambient sounds are cleared before the new ones are built.
  // The view distance is set again even though both levels use 800.
  view->setLevel(levelB);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"ambient clear", "ambient build", "view distance 800"}));
  EXPECT_EQ(holder->children()[0].get(), levelB);
  recorder.clear();
  // No level means an empty holder and cleared sounds. Nothing is built and the view distance is
  // left alone.
  view->setLevel(nullptr);
  EXPECT_TRUE(holder->children().empty());
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"ambient clear"}));
}

// A level whose scene loads in the background has no configuration when
// it is first shown; handed over again once it has one, it takes it (its
// ambient sounds, its music list); handed again after that, nothing
// changes.
TEST_F(MainViewTest, ALevelHandedAgainOnceItsConfigurationHasComeTakesIt) {
  ASSERT_TRUE(view->initialize());
  int config = 0;
  bool arrived = false;
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Group", nullptr);
  auto* level = dynamic_cast<orvix::engine::Node*>(made.get());
  ASSERT_NE(level, nullptr);
  view->services().levelConfig = [&](orvix::engine::Node*, LevelConfig& out) {
    // False stands for a configuration that has not come yet, and out is left untouched in that
    // case.
    if (!arrived) return false;
    out.identity = &config;
    out.music = {"late.ogg"};
    return true;
  };
  view->services().buildAmbientSounds = [&](const LevelConfig&) { recorder("ambient build"); };
  view->services().clearAmbientSounds = [&] { recorder("ambient clear"); };
  recorder.clear();
  view->setLevel(level);
  EXPECT_TRUE(recorder.steps.empty());
  EXPECT_TRUE(view->getMainCamera().getClearColour());
  arrived = true;
  // The pointer is the same as in the first call, so a check on the level alone would wrongly skip
  // this one. What counts is that a configuration is there now.
  view->setLevel(level);
  // There is a build without a clear, because the first call had built no sounds.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"ambient build"}));
  EXPECT_EQ(view->defaultPlaylist(), (std::vector<std::string>{"late.ogg"}));
  EXPECT_FALSE(view->getMainCamera().getClearColour());
  auto* holder = dynamic_cast<orvix::engine::Group*>(view->getRootLevel());
  // Handing the same node over again must not add it a second time.
  ASSERT_EQ(holder->children().size(), 1u);
  EXPECT_EQ(holder->children()[0].get(), level);
  recorder.clear();
  view->setLevel(level);
  EXPECT_TRUE(recorder.steps.empty());
}

// Before a level with its configuration (and its sky) is shown nothing
// covers the frame: the main camera clears the colour buffer, so that a
// dialog that goes leaves no pixels behind.
TEST_F(MainViewTest, TheFrameIsClearedWhileNoConfiguredLevelIsShown) {
  ASSERT_TRUE(view->initialize());
  EXPECT_TRUE(view->getMainCamera().getClearColour());
  int config = 0;
  orvix::kernel::AutorefObject a = q5Kernel_CreateObject("Group", nullptr);
  orvix::kernel::AutorefObject b = q5Kernel_CreateObject("Group", nullptr);
  auto* configured = dynamic_cast<orvix::engine::Node*>(a.get());
  auto* bare = dynamic_cast<orvix::engine::Node*>(b.get());
  ASSERT_NE(configured, nullptr);
  view->services().levelConfig = [&](orvix::engine::Node* level, LevelConfig& out) {
    if (level != configured) return false;
    out.identity = &config;
    out.farPlane = 800.0f;
    return true;
  };
  // The steps go through the changes in both directions, through no level and a level without
  // configuration. The repeated configured level checks that the early return for an unchanged
  // configuration leaves the flag off.
  struct Step {
    orvix::engine::Node* level;
    bool cleared;
  } steps[] = {{configured, false}, {nullptr, true},     {bare, true},
               {configured, false}, {configured, false}, {bare, true}};
  for (const Step& step : steps) {
    view->setLevel(step.level);
    EXPECT_EQ(view->getMainCamera().getClearColour(), step.cleared)
        << (step.level == configured ? "configured"
            : step.level == bare     ? "bare"
                                     : "none");
  }
  // The camera's draw sets the clear colour before it clears.
  view->setLevel(nullptr);
  ASSERT_NE(view->getMainCamera().getDrawCollector(), nullptr);
  // Emptied so that a call recorded earlier cannot satisfy the search below.
  device.calls.clear();
  view->getMainCamera().draw(&device);
  EXPECT_NE(std::find(device.calls.begin(), device.calls.end(), "SetClearColor"),
            device.calls.end());
}

// A device that has textures bound on layers 2 and 5 and notes the layer
// of each call.
class StateDevice : public orvix::test::RecordingDevice {
 public:
  StateDevice() {
    // The object lives on the test's stack, so it holds a reference of its own. References that
    // others take and give back then do not bring the count down to zero.
    addRef();
    texture_.addRef();  // the device owns it
  }
  // Only layers 2 and 5 report a texture, so a reset that unbinds just what is bound touches these
  // two and no other.
  orvix::utils::AutoRef<orvix::glrender::ITexture> GetBoundTexture(int layer) override {
    return orvix::utils::AutoRef<orvix::glrender::ITexture>(layer == 2 || layer == 5 ? &texture_
                                                                                     : nullptr);
  }
  void ActivateTextureLayer(int layer) override {
    active_ = layer;
    record("ActivateTextureLayer " + std::to_string(layer));
  }
  // A fixed answer: the reset has to end by activating layer 1 again, whichever layers it went
  // through in between.
  int GetActiveTextureLayer() override { return 1; }
  // Notes the layer that is active at the time of the call. An unbind made before its layer was
  // activated would show up with the wrong number.
  void BindTexture(orvix::glrender::ITexture* texture) override {
    record("BindTexture " + std::to_string(active_) + (texture == nullptr ? " none" : " some"));
  }

 private:
  int active_ = 0;
  orvix::test::StubTexture texture_;
};

TEST_F(MainViewTest, RenderStatesAreResetInTheirOrder) {
  StateDevice states;
  view->attach(&states, &window);
  view->resetRenderStates();
  // The whole list is compared, so order counts: fog, ambient colour, each bound layer activated
  // and then unbound, the earlier layer restored, and lighting last.
  EXPECT_EQ(states.calls, (std::vector<std::string>{"SetFogColor", "SetFogStart", "SetFogEnd",
                                                    "SetFogMode", "EnableFog", "SetAmbientColor",
                                                    "ActivateTextureLayer 2", "BindTexture 2 none",
                                                    "ActivateTextureLayer 5", "BindTexture 5 none",
                                                    "ActivateTextureLayer 1", "EnableLighting"}));
  // The local device is about to go out of scope, so the view gets the fixture's device back
  // first.
  view->attach(&device, &window);
}

// A level changes while the render thread draws: both threads go on from
// the frame's start, so nothing orders the reset against the draw. The
// states change before the next frame instead, all of them in their order.
TEST_F(MainViewTest, RenderStatesResetBesideTheDrawChangeBeforeTheNextFrame) {
  class HeldStateDevice : public StateDevice {
   public:
    std::function<void()> atBeginFrame;
    // The base class records the call before the hook runs, so the hook finds the frame already
    // begun.
    bool BeginFrame() override {
      StateDevice::BeginFrame();
      if (atBeginFrame) atBeginFrame();
      return true;
    }
  };
  HeldStateDevice states;
  view->attach(&states, &window);
  view->setAsynRender(true);
  std::latch started(1);
  std::atomic<bool> first{true};
  states.atBeginFrame = [&] {
    // The hook runs for every frame, but a latch must not be counted down below zero. The exchange
    // yields true only once, so only the first frame releases the waiting test.
    if (first.exchange(false)) started.count_down();
  };
  view->renderScene(nullptr, nullptr, false);
  // Waits until the first frame has begun, so that the reset is requested while that frame is
  // under way.
  started.wait();
  view->resetRenderStates();
  view->renderScene(nullptr, nullptr, false);
  // Below, the hook is replaced and the calls are read without a lock, so the render thread must
  // have finished with the device when this returns.
  view->setAsynRender(false);
  states.atBeginFrame = nullptr;
  const std::vector<std::string> reset = {"SetFogColor",
                                          "SetFogStart",
                                          "SetFogEnd",
                                          "SetFogMode",
                                          "EnableFog",
                                          "SetAmbientColor",
                                          "ActivateTextureLayer 2",
                                          "BindTexture 2 none",
                                          "ActivateTextureLayer 5",
                                          "BindTexture 5 none",
                                          "ActivateTextureLayer 1",
                                          "EnableLighting"};
  const std::vector<std::string>& calls = states.calls;
  // Looks for the reset as one unbroken run. A draw call that slipped in between two of the states
  // would make the search fail.
  const auto found = std::search(calls.begin(), calls.end(), reset.begin(), reset.end());
  ASSERT_NE(found, calls.end()) << ::testing::PrintToString(calls);
  const auto firstFrame = std::find(calls.begin(), calls.end(), "BeginScene");
  const auto secondFrame = std::find(firstFrame + 1, calls.end(), "BeginScene");
  // The run has to lie after the start of the first scene and before the start of the second: not
  // ahead of the frame that was being drawn, and not too late for the next one.
  EXPECT_LT(firstFrame, found);
  EXPECT_LT(found, secondFrame);
  view->attach(&device, &window);
}

TEST_F(MainViewTest, SoulEffectsAndShadowSetting) {
  view->addSoulEffect();
  view->removeSoulEffect();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{
                                "script SOUL.addSoulEffect [CClientCharUser::luaAddSoulEffect]",
                                "script SOUL.removeSoulEffect "
                                "[CClientCharUser::luaRemoveSoulEffect]"}));
  recorder.clear();
  // At this stage the game is not running, so the setting is passed to nobody. In the game the
  // value is handed on as it is, including 0.
  view->setShadowSetting(2);
  EXPECT_TRUE(recorder.steps.empty());
  inGame();
  view->setShadowSetting(0);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game shadow 0"}));
}

}  // namespace
}  // namespace client::view::test
