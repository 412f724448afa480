// The main view's start-up (scene roots, interface, effects, audio, music,
// hooks, the connection), its quit and close, its clear with the process's
// end, and the game and selection objects made on first use.
#include <sys/wait.h>

#include "orvix/engine/group.h"
#include "orvix/engine/nhud3d.h"
#include "support/child_process.h"
#include "view_fixture.h"

namespace client::view::test {
namespace {

std::vector<std::string> childNames(orvix::engine::Node* node) {
  std::vector<std::string> names;
  auto* group = dynamic_cast<orvix::engine::Group*>(node);
  if (group == nullptr) return names;
  for (const auto& child : group->children()) names.emplace_back(child->GetObjectName());
  return names;
}

TEST_F(MainViewTest, InitializeBuildsTheRootsAndServicesInOrder) {
  EffectHooks effects;
  orvix::engine::Node* effectRoot = nullptr;
  view->services().installEffects = [&](orvix::engine::Node* root, const EffectHooks& hooks) {
    recorder("effects");
    effectRoot = root;
    effects = hooks;
  };
  ASSERT_TRUE(view->initialize());
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"fonts", "styles /data/config/guistyle.xml", "effects",
                                      "audio DirectSound3D", "music", "message box hooks",
                                      "dialog sound hook", "net init"}));
  ASSERT_NE(view->getRootNode(), nullptr);
  EXPECT_STREQ(view->getRootNode()->GetObjectName(), "MyView::_pRootNode");
  // The two interface groups are "Nhud3d" nodes, first below the root, then
  // the other groups in their order.
  EXPECT_NE(dynamic_cast<orvix::engine::Nhud3d*>(view->getHudGame()), nullptr);
  EXPECT_NE(dynamic_cast<orvix::engine::Nhud3d*>(view->getHudGUI()), nullptr);
  // The texts over the characters are never culled either.
  EXPECT_NE(dynamic_cast<orvix::engine::Nhud3d*>(view->getRootName()), nullptr);
  EXPECT_FALSE(log.contains("no node of class"));
  EXPECT_EQ(childNames(view->getRootNode()),
            (std::vector<std::string>{"MyView::m_lpHUD_Game", "MyView::m_lpHUD_GUI",
                                      "MyView::m_lpRootName", "MyView::m_lpRootChar",
                                      "MyView::m_lpRootLevel", "MyView::m_lpRootEffect"}));
  EXPECT_EQ(effectRoot, view->getRootEffect());
  EXPECT_FALSE(log.contains("init audio failed."));
  EXPECT_FALSE(log.contains("init background music failed."));

  // The effect hooks: sounds by name with mode 1; ground height only in game.
  recorder.clear();
  effects.sound("hit.wav", {0, 0, 0});
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"sound hit.wav 1"}));
  EXPECT_EQ(effects.groundHeight(1, 2, 3), 0.0f);
  RecordingGame& playing = inGame();
  playing.ground = 7.5f;
  EXPECT_EQ(effects.groundHeight(1, 2, 3), 7.5f);
}

TEST_F(MainViewTest, AudioAndMusicFailuresAreLoggedAndStartUpGoesOn) {
  answers.audio = false;
  answers.music = false;
  EXPECT_TRUE(view->initialize());
  EXPECT_TRUE(log.contains("<Info>"));
  EXPECT_TRUE(log.contains("init audio failed.\r\n"));
  EXPECT_TRUE(log.contains("init background music failed.\r\n"));
  ASSERT_FALSE(recorder.steps.empty());
  EXPECT_EQ(recorder.steps.back(), "net init");

  // Without the audio and music services at all: the same failure path.
  log.clear();
  MyView bare;
  bare.setConnection(&connection);
  EXPECT_TRUE(bare.initialize());
  EXPECT_TRUE(log.contains("init audio failed.\r\n"));
  EXPECT_TRUE(log.contains("init background music failed.\r\n"));
}

TEST_F(MainViewTest, AConnectionThatCannotStartFailsInitialisationAndDropsTheRoot) {
  connection.initResult = false;
  EXPECT_FALSE(view->initialize());
  EXPECT_EQ(view->getRootNode(), nullptr);
  MyView unconnected;
  EXPECT_FALSE(unconnected.initialize());
}

TEST_F(MainViewTest, MessageBoxAndDialogSoundHooks) {
  MessageBoxHooks boxes;
  std::function<void(int32_t)> dialogSound;
  view->services().installMessageBoxHooks = [&](const MessageBoxHooks& hooks) { boxes = hooks; };
  view->services().installDialogSoundHook = [&](std::function<void(int32_t)> hook) {
    dialogSound = std::move(hook);
  };
  ASSERT_TRUE(view->initialize());
  recorder.clear();
  boxes.beforeShow();
  dialogSound(12);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"hide forum frame", "sound id 12"}));
}

TEST_F(MainViewTest, QuitSavesTheAccountAndConfigurationAndLogsTheLine) {
  login.dialog = true;
  view->quit();
  EXPECT_TRUE(view->quitting());
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"login save account", "save config"}));
  EXPECT_EQ(log.messages().back(), "client quit...........\r\n");
  // Without a login dialog no account is saved.
  recorder.clear();
  login.dialog = false;
  view->quit();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"save config"}));
}

TEST_F(MainViewTest, CloseInGameStoresTheActionBarsAndRunsTheGamesQuit) {
  inGame();
  view->onClose();
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"action bars stored", "game quitGame", "save config"}));
  EXPECT_TRUE(view->quitting());
  // On the selection screen: the quit at once.
  recorder.clear();
  SetGameStage(GAMESTAGE_SELECT);
  view->onClose();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"save config"}));
}

TEST_F(MainViewTest, ClearSetsTheQuitStageAndEndsTheProcess) {
  view->clear();
  EXPECT_EQ(GetGameStage(), GAMESTAGE_QUIT);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"end process 3"}));
  EXPECT_TRUE(view->viewCleared());
  // Nothing of the engine's teardown ran: the device is still there.
  EXPECT_NE(view->getDevice(), nullptr);
}

// The real end: exit code 3 at once, without the view's teardown.
TEST(MainViewProcessEnd, ClearEndsTheProcessWithExitCodeThree) {
  orvix::test::ChildProcess child([](orvix::test::ChildProcess&) {
    MyView view;
    view.clear();
    _exit(0);  // not reached
  });
  EXPECT_EQ(child.finish(), 3);
  EXPECT_EQ(child.sanitizerReport(), "");
}

TEST_F(MainViewTest, GameAndSelectionObjectsAreMadeOnFirstUse) {
  EXPECT_EQ(view->game(), nullptr);
  GameObject* first = view->getGame();
  EXPECT_EQ(view->getGame(), first);
  SelectObject* select = view->getSelect();
  EXPECT_EQ(view->getSelect(), select);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game created", "select created"}));
  MyView plain;
  EXPECT_EQ(plain.getGame(), nullptr);
  EXPECT_EQ(plain.getSelect(), nullptr);
}

}  // namespace
}  // namespace client::view::test
