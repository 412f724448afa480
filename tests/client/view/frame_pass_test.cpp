// The frame pass: nothing before ready, every step in order by stage, the
// quit at the end of the same frame, the video short-cut, the stop after a
// clear, the statistics, the script memory report, the battle-music hold
// under a set clock, the interface events, the mouse movement and the pick
// ray.
#include <cmath>

#include "view_fixture.h"

namespace client::view::test {
namespace {

// These strings hold the clock of the first frame, 1100 after a step of 100, so the list fits only
// a test's first pass. Queued interface events are dispatched right behind its last step; with
// none queued, nothing is recorded between this list and the next.
const std::vector<std::string> kFrameHead = {
    "fit window",     "frame clock", "view update 1100", "script OnIdle", "luaEventDrive 1100 100",
    "checkTime 1100", "exeQueueFunc"};
// The steps that follow the input step. A cleared view never gets this far, and a playing video
// cuts the pass short even earlier.
const std::vector<std::string> kFrameMiddle = {
    "keyboard update", "net process",    "script timers", "client events",
    "camera update",   "ambient sounds", "hint update",   "load status update"};

// Appends the lists in the order given, so that a test can compare a whole pass with one vector,
// where an extra, missing or swapped step fails.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Without setStarted() a direct call, an expose and the window's own idle event must all leave the
// recorder empty.
TEST_F(MainViewTest, NothingRunsBeforeReadyNotEvenAnExpose) {
  view->OnIdle();
  view->onExpose();
  window.Fire("idle", nullptr);
  EXPECT_TRUE(recorder.steps.empty());
}

// Three frames, one for each screen: login, selection, game. The clock moves on by 100 each time,
// so the game's update in the third frame carries 1300 (1100, 1200, 1300).
TEST_F(MainViewTest, EveryStepRunsInOrderOnEachScreen) {
  view->setStarted();
  view->OnIdle();
  EXPECT_EQ(recorder.steps, joined({kFrameHead,
                                    kFrameMiddle,
                                    {"login update", "sound update", "tooltip update", "render",
                                     "sound commit", "sleep 5", "play modes"}}));

  recorder.clear();
  SetGameStage(GAMESTAGE_SELECT);
  view->getSelect();
  // Drops whatever the change of stage and getSelect() recorded, so that the next check sees the
  // frame alone.
  recorder.clear();
  view->OnIdle();
  // The login and game filters are there to catch strays: a step of either would show up in the
  // list and fail the comparison.
  EXPECT_EQ(recorder.only({"select", "login", "game"}),
            (std::vector<std::string>{"select update"}));

  RecordingGame& playing = inGame();
  // With a player position the render step is recorded as "render at player" instead of plain
  // "render".
  playing.playerPosition = true;
  view->OnIdle();
  const std::vector<std::string> tail = {"game update 1300", "sound update",     "tooltip update",
                                         "game labels",      "render at player", "sound commit",
                                         "sleep 5",          "play modes"};
  // Guards the iterator arithmetic below: with fewer steps than the tail has, end() minus its size
  // would lie before begin().
  ASSERT_GE(recorder.steps.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(recorder.steps.end() - static_cast<long>(tail.size()),
                                     recorder.steps.end()),
            tail);
}

TEST_F(MainViewTest, AVanishedLauncherQuitsAndTheViewClosesAtTheEndOfTheSameFrame) {
  view->setStarted();
  // With the login dialog up, the quit saves the account before the configuration. The
  // closed-window test leaves this unset and sees only "save config".
  login.dialog = true;
  // The failed fit is how the view learns that the launcher is gone. It is the pass's first step,
  // so both saves come before the frame clock.
  answers.fitEmbedded = false;
  view->OnIdle();
  const auto& steps = recorder.steps;
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(steps.begin(), steps.begin() + 4),
      (std::vector<std::string>{"fit window", "login save account", "save config", "frame clock"}));
  // The whole pass runs, then the close: the clear ends the process.
  EXPECT_EQ(std::vector<std::string>(steps.end() - 3, steps.end()),
            (std::vector<std::string>{"sleep 5", "play modes", "end process 3"}));
  EXPECT_TRUE(log.contains("client quit...........\r\n"));
  EXPECT_EQ(GetGameStage(), GAMESTAGE_QUIT);
  EXPECT_TRUE(view->viewCleared());
}

// onClose() saves the configuration at once but leaves the end of the process to the next
// OnIdle(); the count makes sure that it is asked for only once.
TEST_F(MainViewTest, AClosedWindowOnTheLoginScreenEndsTheProcessAtTheEndOfTheFrame) {
  view->setStarted();
  view->onClose();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"save config"}));
  view->OnIdle();
  ASSERT_FALSE(recorder.steps.empty());
  EXPECT_EQ(recorder.steps.back(), "end process 3");
  EXPECT_EQ(recorder.count("end process 3"), 1u);
}

TEST_F(MainViewTest, AVideoLeavesOnlyThePlayerRunningAndEndsOnce) {
  view->setStarted();
  int finished = 0;
  // The player runs for two updates: the first frame finds it still playing, the second gets its
  // end.
  answers.videoFrames = 2;
  ASSERT_TRUE(view->playVideo(
      "intro.bik", [&] { ++finished; }, true, false));
  recorder.clear();
  view->OnIdle();
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"fit window", "frame clock", "video update"}));
  EXPECT_TRUE(view->videoPlaying());
  recorder.clear();
  view->OnIdle();  // the player reports the end
  // The frame in which the video ends still skips the rest of the pass; ordinary steps can return
  // with the next frame at the earliest.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"fit window", "frame clock", "video update",
                                                      "video stop", "clear focused edit"}));
  EXPECT_FALSE(view->videoPlaying());
  EXPECT_EQ(finished, 1);
  // The end has already used up the callback, so a late stop must not run it a second time.
  view->stopVideo();
  EXPECT_EQ(finished, 1);
}

TEST_F(MainViewTest, AfterTheClearThePassStopsBehindTheInputStep) {
  view->setStarted();
  view->clear();
  recorder.clear();
  // An event is queued to show where the pass stops: it still reaches the dialogs after the head,
  // and nothing of the middle follows.
  answers.guiEvents = {GuiEvent{3, nullptr, 1, 0}};
  view->OnIdle();
  EXPECT_EQ(recorder.steps, joined({kFrameHead, {"dialogs event 3 1"}}));
}

TEST_F(MainViewTest, StatisticsArePublishedEachFullSecond) {
  view->setStarted();
  answers.nowStep = 2;  // each read of the clock: 2 ms later
  // Nine frames of 100 ms make 900 ms, short of the full second, so the counters only add up. The
  // tenth publishes them and sets the frame count back to 0.
  for (int i = 0; i < 9; ++i) view->OnIdle();
  EXPECT_TRUE(recorder.only({"statistics"}).empty());
  EXPECT_EQ(view->statistics().frames, 9u);
  view->OnIdle();  // ten frames of 100 ms
  // Update, render, logic and sleep each took one step of the clock per
  // frame: 2 ms, ten times.
  EXPECT_EQ(recorder.only({"statistics"}), (std::vector<std::string>{"statistics 20 20 20 20"}));
  EXPECT_EQ(view->framesPerSecond(), 10.0f);
  EXPECT_EQ(view->statistics().frames, 0u);
}

TEST_F(MainViewTest, ScriptMemoryIsReportedEveryTenMinutes) {
  view->setStarted();
  // One frame is one minute. The eleventh lands exactly on the report time and stays silent, since
  // the time has to be passed, not just reached.
  answers.clockStepMs = 60000;
  // The first frame sets the report time ten minutes ahead; the twelfth
  // frame is past it.
  for (int i = 0; i < 11; ++i) view->OnIdle();
  EXPECT_TRUE(recorder.only({"script memory"}).empty());
  view->OnIdle();
  EXPECT_EQ(recorder.only({"script memory"}), (std::vector<std::string>{"script memory 2000000"}));
  EXPECT_TRUE(log.contains("lua memory usage: 512Kbyte \r\n"));
  recorder.clear();
  // The next report time counts from the frame that reported, not from the time it was due: ten
  // more frames only reach it, the eleventh passes it. Counted from the old due time, the report
  // would come one frame earlier.
  for (int i = 0; i < 10; ++i) view->OnIdle();
  EXPECT_TRUE(recorder.only({"script memory"}).empty());
  view->OnIdle();
  EXPECT_EQ(recorder.only({"script memory"}).size(), 1u);
}

TEST_F(MainViewTest, TheDefaultPlaylistReturnsInTheTenthSecondAfterTheBattle) {
  view->setStarted();
  inGame();
  view->addBattleMusicFile("battle.ogg");
  const std::vector<std::string> town = {"town.ogg"};
  view->switchBgmMusic(&town, false);
  view->setBattleMusic(true);
  EXPECT_TRUE(view->battleMusicOn());
  EXPECT_EQ(recorder.only({"play music"}),
            (std::vector<std::string>{"play music town.ogg gap 20000",
                                      "play music battle.ogg gap 20000"}));
  recorder.clear();
  // Ending the battle only starts the hold. The battle music stays on until the frames have used
  // up its ten seconds.
  view->setBattleMusic(false);
  EXPECT_EQ(view->battleMusicHold(), 10.0f);
  answers.clockStepMs = 250;
  for (int frame = 1; frame < 40; ++frame) view->OnIdle();  // 9.75 s
  EXPECT_TRUE(view->battleMusicOn());
  EXPECT_TRUE(recorder.only({"play music"}).empty());
  view->OnIdle();  // 10 s
  EXPECT_FALSE(view->battleMusicOn());
  EXPECT_EQ(view->battleMusicHold(), 0.0f);
  EXPECT_EQ(recorder.only({"play music", "music volume"}),
            (std::vector<std::string>{"play music town.ogg gap 20000", "music volume"}));
}

TEST_F(MainViewTest, ABattleWithinTheHoldKeepsItsMusicWithoutRestart) {
  view->setStarted();
  inGame();
  view->addBattleMusicFile("battle.ogg");
  view->setBattleMusic(true);
  view->setBattleMusic(false);
  answers.clockStepMs = 1000;
  for (int i = 0; i < 5; ++i) view->OnIdle();
  recorder.clear();
  // Five of the ten seconds are gone when the new battle starts. It sets the hold to 0 and leaves
  // the running music alone, so no new play is recorded.
  view->setBattleMusic(true);
  EXPECT_TRUE(view->battleMusicOn());
  EXPECT_EQ(view->battleMusicHold(), 0.0f);
  // Twenty seconds outlast a full hold, so a countdown still running would have brought the music
  // to an end here.
  for (int i = 0; i < 20; ++i) view->OnIdle();
  EXPECT_TRUE(recorder.only({"play music"}).empty());
  EXPECT_TRUE(view->battleMusicOn());
}

// The first number is the kind of event, the second its id. Kind 3 is offered to the team label,
// then the stall label; kind 1 to the stall prompt; kind 2 goes straight to the dialogs. What the
// game does not take falls through to the dialogs, in queue order.
TEST_F(MainViewTest, InterfaceEventsOfTheGameViewGoToItsLabelsFirst) {
  RecordingGame& playing = inGame();
  answers.guiEvents = {
      {3, nullptr, 1, 0}, {1, nullptr, 2, 0}, {2, nullptr, 3, 0}, {3, nullptr, 4, 0}};
  view->dispatchGUIEvents();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{
                                "game team label 1", "game stall label 1", "dialogs event 3 1",
                                "game stall prompt 2", "dialogs event 1 2", "dialogs event 2 3",
                                "game team label 4", "game stall label 4", "dialogs event 3 4"}));
  recorder.clear();
  // Once the game takes an event, the dialogs no longer see it. The team label is still asked
  // before the stall label.
  playing.takesStallClick = true;
  playing.takesStallPrompt = true;
  answers.guiEvents = {{3, nullptr, 5, 0}, {1, nullptr, 6, 0}};
  view->dispatchGUIEvents();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game team label 5", "game stall label 5",
                                                      "game stall prompt 6"}));
  // While a video plays the dialogs get nothing; the queue still empties.
  recorder.clear();
  ASSERT_TRUE(view->playVideo("v", nullptr, false, false));
  answers.guiEvents = {{2, nullptr, 7, 0}};
  view->dispatchGUIEvents();
  EXPECT_TRUE(recorder.only({"dialogs"}).empty());
  // Events left in the queue would reach the dialogs after the video, so they are removed even
  // though nobody receives them.
  EXPECT_TRUE(answers.guiEvents.empty());
}

TEST_F(MainViewTest, MouseMovementIsDispatchedOncePerFrameByScreen) {
  RecordingGame& playing = inGame();
  view->onMouseMove(10, 20, 0, 0, 1);
  view->onMouseMove(15, 22, 0, 0, 1);
  EXPECT_TRUE(recorder.steps.empty());
  view->dispatchMouseMove();
  view->dispatchMouseMove();  // no movement since
  // Position, then distance since the last dispatch: both moves add up to 15 and 22 from the start
  // at 0, 0, not the 5 and 2 of the second move.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game mousemove 15 22 15 22 1 0"}));
  recorder.clear();
  // Over the interface the game gets only the map's mouse step, not the general mouse move.
  answers.overGui = true;
  view->onMouseMove(16, 22, 0, 0, 0);
  view->dispatchMouseMove();
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"chat mouse over", "gui cursor", "game map mouse 16 22"}));
  EXPECT_TRUE(view->mouseOverGui());
  (void)playing;

  recorder.clear();
  SetGameStage(GAMESTAGE_SELECT);
  view->getSelect();
  answers.overGui = false;
  view->onMouseMove(20, 30, 0, 0, 4);
  view->dispatchMouseMove();
  // The distance is 4 and 8, from 16, 22 to 20, 30: the dispatch over the interface also moved the
  // reference point on.
  EXPECT_EQ(recorder.only({"select mousemove"}),
            (std::vector<std::string>{"select mousemove 20 30 4 8 4"}));
}

TEST_F(MainViewTest, ThePickRayGoesThroughTheMouseAlongTheView) {
  view->setStarted();
  orvix::engine::Camera& camera = view->getMainCamera();
  camera.setViewport(0, 0, 640, 480);
  camera.setPerspective(1.0f, 640.0f / 480.0f, 1.0f, 1000.0f);
  camera.setLookAt({0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, -10.0f}, {0.0f, 1.0f, 0.0f});
  view->setMousePos(320, 239);  // the centre pixel row: ny = 0
  // The ray is worked out during the frame, so the camera and the mouse must be set before it, and
  // a later mouse position needs another frame.
  view->OnIdle();
  const Ray& ray = view->pickRay();
  EXPECT_EQ(ray.length, 300.0f);
  EXPECT_NEAR(ray.direction.x, 0.0f, 1e-4f);
  EXPECT_NEAR(ray.direction.y, 0.0f, 1e-4f);
  EXPECT_NEAR(ray.direction.z, -1.0f, 1e-4f);
  EXPECT_NEAR(ray.origin.x, 0.0f, 1e-3f);
  EXPECT_NEAR(ray.origin.y, 5.0f, 1e-3f);
  // The near plane is 1 ahead of an eye at z = 0 looking along negative z, so the origin lies at
  // about -1.
  EXPECT_LT(ray.origin.z, -0.9f);  // on the near side of the volume, ahead of the eye
  // The mouse at the left edge turns the ray to the left.
  view->setMousePos(0, 239);
  view->OnIdle();
  EXPECT_LT(view->pickRay().direction.x, -0.3f);
  // The mouse stayed on the centre row, so the direction has no y part and x and z alone must give
  // unit length.
  const float norm = std::sqrt(view->pickRay().direction.x * view->pickRay().direction.x +
                               view->pickRay().direction.z * view->pickRay().direction.z);
  EXPECT_NEAR(norm, 1.0f, 1e-4f);
}

// An inactive window sleeps 33 whatever the frame sleep is; the set value counts again once the
// window is active.
TEST_F(MainViewTest, AnInactiveWindowSleepsLonger) {
  view->setStarted();
  view->onActive(false);
  view->OnIdle();
  EXPECT_EQ(recorder.only({"sleep"}), (std::vector<std::string>{"sleep 33"}));
  recorder.clear();
  view->onActive(true);
  view->setFrameSleep(9);
  view->OnIdle();
  EXPECT_EQ(recorder.only({"sleep"}), (std::vector<std::string>{"sleep 9"}));
}

}  // namespace
}  // namespace client::view::test
