// Window input of the main view: keys to the chat, the keyboard and the
// game with the modifier flags; characters; buttons with the widget log,
// the mouse operations and the double click as a right click; mouse moves
// and the wheel; exposure, resizing with the hints re-centred and custom
// event 24; activation; the window rectangle and the outcodes.
#include "orvix/glrender/window_events.h"
#include "view_fixture.h"

namespace client::view::test {
namespace {

TEST_F(MainViewTest, KeyDownGoesToTheChatThenTheKeyboardAndTheGame) {
  inGame();
  EXPECT_TRUE(view->onKeyDown(116));  // left Shift
  EXPECT_TRUE(view->shiftHeld());
  EXPECT_TRUE(view->onKeyDown(117));
  EXPECT_TRUE(view->onKeyDown(120));
  EXPECT_TRUE(view->ctrlHeld());
  EXPECT_TRUE(view->altHeld());
  // The order is chat, keyboard object, game. Shift alone adds "game names 1", which comes before
  // the game sees the key itself.
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"chat keydown 116", "keyboard down 116", "game names 1",
                                      "game keydown 116", "chat keydown 117", "keyboard down 117",
                                      "game keydown 117", "chat keydown 120", "keyboard down 120",
                                      "game keydown 120"}));
  // A focused control keeps the key from the keyboard object; the chat
  // taking it ends everything.
  recorder.clear();
  answers.guiFocus = true;
  view->onKeyDown(44);
  answers.chatTakesKey = true;
  view->onKeyDown(45);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"chat keydown 44", "game keydown 44", "chat keydown 45"}));
  // While a video plays keys go nowhere.
  recorder.clear();
  ASSERT_TRUE(view->playVideo("v", nullptr, true, true));
  recorder.clear();
  // The false result tells the caller that the key was not taken, unlike the true results above.
  EXPECT_FALSE(view->onKeyDown(44));
  EXPECT_TRUE(recorder.steps.empty());
}

TEST_F(MainViewTest, KeyUpClearsTheModifiersAndReachesTheGame) {
  inGame();
  // Key 115 counts as Shift just as 116 does in the test above.
  view->onKeyDown(115);
  recorder.clear();
  EXPECT_TRUE(view->onKeyUp(115));
  EXPECT_FALSE(view->shiftHeld());
  answers.guiFocus = true;
  view->onKeyUp(50);
  // Releases do not pass through the chat. Unlike a press, a release reaches the keyboard object
  // even when a control has the focus, and the last digit tells it so: 0 without focus, 1 with it.
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"game names 0", "keyboard up 115 0", "game keyup 115",
                                      "keyboard up 50 1", "game keyup 50"}));
}

TEST_F(MainViewTest, KeysControlAPlayingVideo) {
  int finished = 0;
  // The last two arguments are skippable and pausable, in that order: this video can be paused but
  // not skipped, and the second one the other way round.
  ASSERT_TRUE(view->playVideo(
      "v", [&] { ++finished; }, false, true));
  recorder.clear();
  view->onKeyUp(kKeyEnter);  // not skippable
  view->onKeyUp(kKeySpace);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"video pause"}));
  EXPECT_EQ(finished, 0);
  view->stopVideo();
  ASSERT_TRUE(view->playVideo(
      "w", [&] { ++finished; }, true, false));
  recorder.clear();
  view->onKeyUp(kKeySpace);  // not pausable
  view->onKeyUp(kKeyEscape);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"video stop", "clear focused edit"}));
  // Each video reports its end once: "v" through stopVideo and "w" through Escape. A total of 2
  // also shows that the refused keys ended nothing.
  EXPECT_EQ(finished, 2);
}

TEST_F(MainViewTest, EnterAndEscapeCharactersReachTheChatInGame) {
  // The character is accepted with true even though nobody receives it at the login stage.
  EXPECT_TRUE(view->onChar(13, 13));
  EXPECT_TRUE(recorder.steps.empty());  // not in game
  inGame();
  view->onChar(13, 13);
  view->onChar(27, 27);
  view->onChar(13, 10);  // the two arguments differ
  view->onChar(65, 65);
  // Of the four characters only 13 and 27 with equal arguments arrive; the pair 13 and 10 and the
  // letter 65 are dropped.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"chat char 13", "chat char 27"}));
  ASSERT_TRUE(view->playVideo("v", nullptr, false, false));
  EXPECT_FALSE(view->onChar(13, 13));
}

TEST_F(MainViewTest, ButtonsReachTheSelectionScreenAndTheGame) {
  SetGameStage(GAMESTAGE_SELECT);
  // Makes the selection object now, so that the steps of its creation are cleared away before the
  // presses are compared.
  view->getSelect();
  recorder.clear();
  view->onButtonDown(kButtonLeft, 5, 6);
  view->onButtonDown(kButtonRight, 5, 6);
  // The selection screen is told of the left press only; the right one leaves no step.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"select lbdown 5 6"}));
  EXPECT_EQ(view->mouseX(), 5);

  inGame();
  view->onButtonDown(kButtonLeft, 7, 8);
  view->onButtonUp(kButtonLeft, 7, 8);
  view->onButtonDown(kButtonRight, 9, 10);
  view->onButtonUp(kButtonRight, 9, 10);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game lbdown 7 8", "game lbup 7 8",
                                                      "game rbdown 9 10", "game rbup 9 10"}));
}

// A right press during an operation is used up by cancelling it, so the game gets no rbdown.
// Operation 25 is ended first and then cancelled, while 28 is left running and the press goes
// through.
TEST_F(MainViewTest, ARightPressCancelsMouseOperationsExceptTwentyEight) {
  struct Case {
    int32_t operation;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {25, {"game end operation 25", "game cancel operation 25"}},
      {3, {"game cancel operation 3"}},
      {28, {"game rbdown 1 1"}},
  };
  RecordingGame& playing = inGame();
  for (const Case& c : cases) {
    recorder.clear();
    // Set anew for each case, because a cancel resets the number to 0 in the game object.
    playing.operation = c.operation;
    view->onButtonDown(kButtonRight, 1, 1);
    EXPECT_EQ(recorder.steps, c.steps) << c.operation;
  }
}

TEST_F(MainViewTest, ADoubleClickReachesTheGameAsARightPressAndRelease) {
  inGame();
  orvix::glrender::ButtonRecord left{30, 40, 1};
  // Fired through the window and not called on the view, so this also covers the handler connected
  // by attach. The record's button is the left one, yet the game sees the right.
  window.Fire("buttondblclk", &left);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game rbdown 30 40", "game rbup 30 40"}));
}

TEST_F(MainViewTest, ShiftCtrlAltRightClickLogsTheWidgetUnderTheMouse) {
  answers.widgetPath = {"btnLogin", "dlgLogin", "desktop"};
  // The keys go down at the login stage and stay held through the change to the game below, until
  // 120 is released near the end.
  for (uint32_t key : {116u, 118u, 120u}) view->onKeyDown(key);
  recorder.clear();
  view->onButtonDown(kButtonRight, 3, 3);
  // The path runs from the widget under the mouse outwards: the first entry is the widget itself
  // and the later ones are its parents.
  const std::vector<std::string> lines = {
      "Now Print Mouse On Widget\r\n", "Widget Name: btnLogin\r\n",
      "Parent Widget Name: dlgLogin\r\n", "Parent Widget Name: desktop\r\n"};
  EXPECT_EQ(log.messages(), lines);
  EXPECT_TRUE(recorder.only({"chat 10"}).empty());  // not in game: no chat lines

  // In game: a player without the privilege flag logs nothing; with it the
  // lines go to the chat window on channel 10 too.
  RecordingGame& playing = inGame();
  log.clear();
  playing.localPlayer = true;
  view->onButtonDown(kButtonRight, 3, 3);
  EXPECT_TRUE(log.messages().empty());
  playing.privileged = true;
  view->onButtonDown(kButtonRight, 3, 3);
  EXPECT_EQ(log.messages(), lines);
  // The record was not cleared between the two presses, so exactly four lines also proves that the
  // unprivileged press sent none to the chat.
  EXPECT_EQ(recorder.only({"chat 10"}).size(), 4u);
  // Without all three modifiers nothing is logged.
  log.clear();
  // Letting go of one of the three keys is enough to turn the logging off.
  view->onKeyUp(120);
  view->onButtonDown(kButtonRight, 3, 3);
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(MainViewTest, MouseMovesWhileTrackingIsSuspendedOnlyStoreThePosition) {
  RecordingGame& playing = inGame();
  playing.suspended = true;
  answers.overGui = true;
  view->onMouseMove(11, 12, 0, 0, 4);
  EXPECT_EQ(view->mouseX(), 11);
  EXPECT_EQ(view->mouseButtons(), 4u);
  // The mouse is set to be over the interface, so false here shows that a suspended move does not
  // even ask.
  EXPECT_FALSE(view->mouseOverGui());
  EXPECT_TRUE(recorder.steps.empty());
  // Tracking on: the first-person camera moves the position.
  playing.suspended = false;
  playing.mouseShift = 5;
  view->onMouseMove(11, 12, 0, 0, 0);
  // The stored position is the adjusted one, 11 + 5 = 16, not the one the window delivered.
  EXPECT_EQ(view->mouseX(), 16);
  EXPECT_TRUE(view->mouseOverGui());
}

TEST_F(MainViewTest, TheWheelReachesTheGameWhenTheInterfaceLeavesIt) {
  view->onMouseWheel(1, 2, 3, 0, false, false);
  EXPECT_TRUE(recorder.steps.empty());
  inGame();
  view->onMouseWheel(1, 2, -1, 4, true, false);
  // The last field holds shift and control as digits, so "10" means shift held and control not.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game wheel 1 2 -1 4 10"}));
}

TEST_F(MainViewTest, ExposeRunsAFrameOrRepaintsTheVideo) {
  view->setStarted();
  view->onExpose();
  // The first step of a frame is enough to show that the exposure ran one.
  EXPECT_EQ(recorder.steps.front(), "fit window");
  ASSERT_TRUE(view->playVideo("v", nullptr, false, false));
  recorder.clear();
  view->onExpose();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"video repaint"}));
}

TEST(MainViewHintLines, LinesAreCentredAndStackedFromSixty) {
  std::vector<HintLineBox> lines = {
      {nullptr, 0, 0, 101, 20}, {nullptr, 0, 0, 300, 16}, {nullptr, 0, 0, 900, 10}};
  // Each line is centred by its own width and moved 20 to the right; y grows by the height of the
  // line before plus 3. The third y is 83 + 16 + 3 = 102. A line wider than the window gets a
  // negative x and is not clamped.
  CentreHintLines(lines, 800);
  EXPECT_EQ(lines[0].x, 369);  // (800 - 101) / 2 = 349, rounded down, + 20
  EXPECT_EQ(lines[0].y, 60);
  EXPECT_EQ(lines[1].x, 270);
  EXPECT_EQ(lines[1].y, 83);   // 60 + 20 + 3
  EXPECT_EQ(lines[2].x, -30);  // -100 / 2 + 20
  EXPECT_EQ(lines[2].y, 102);
  lines = {{nullptr, 0, 0, 801, 5}};
  CentreHintLines(lines, 800);
  // Plain integer division in C++ would cut -1 / 2 to 0 and give 20, so the centring must round
  // down for negative differences.
  EXPECT_EQ(lines[0].x, 19);  // -1 / 2 rounds down to -1
}

TEST_F(MainViewTest, ResizeFollowsEveryLayerAndPostsCustomEventTwentyFour) {
  answers.hintLines = {{nullptr, 0, 0, 40, 10}, {nullptr, 0, 0, 20, 10}};
  // The window is given the new size first, so that whatever the view reads back from it during
  // onResize agrees with the arguments.
  window.setSize(800, 600);
  view->onResize(800, 600);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"video resize 800 600", "gui desktop 800 600", "close popup",
                                      "dialogs resized", "hint lines", "cursor again",
                                      "custom event 24 800 600"}));
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  view->getMainCamera().getViewport(x, y, w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_FLOAT_EQ(view->getMainCamera().aspect, 800.0f / 600.0f);
  // The hints are centred for the new width: (800 - 40) / 2 + 20 = 400. The second line sits at 60
  // + 10 + 3 = 73.
  EXPECT_EQ(answers.hintLines[0].x, 400);
  EXPECT_EQ(answers.hintLines[1].y, 73);
  EXPECT_EQ(view->windowRect()[0], 100.0f);
  // Index 2 holds the width, not the right edge: the window's own rectangle ends at 740, while 800
  // is the new size.
  EXPECT_EQ(view->windowRect()[2], 800.0f);
  // The same size again: the dialogs are not told; a minimised window
  // changes nothing.
  recorder.clear();
  view->onResize(800, 600);
  EXPECT_EQ(recorder.count("dialogs resized"), 0u);
  recorder.clear();
  // Either side being zero is enough to count as minimised, so both are tried separately.
  view->onResize(0, 600);
  view->onResize(800, 0);
  EXPECT_TRUE(recorder.steps.empty());
}

TEST_F(MainViewTest, ActivationRepaintsAndReleasesKeys) {
  inGame();
  view->onKeyDown(116);
  recorder.clear();
  view->onActive(false);
  // The Shift release may never arrive once the window is inactive, so the flag must be cleared
  // here or it would stay set.
  EXPECT_FALSE(view->shiftHeld());
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"repaint", "keyboard release all", "game activate 0"}));
  recorder.clear();
  view->onActive(true);
  // Keys are released on gaining the focus as well as on losing it.
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"repaint", "keyboard release all", "game activate 1"}));
}

TEST_F(MainViewTest, OutcodesTellWhereARectangleLeavesTheWindow) {
  // The outcodes are measured against the stored window rectangle, so it is refreshed before the
  // first question.
  ASSERT_TRUE(view->updateWindowRect());
  struct Case {
    int32_t x, y, w, h;
    uint32_t code;
  };
  // The code adds 1 for past the top, 2 for the left, 4 for the bottom and 8 for the right. An
  // edge that only touches the border is inside: 630 + 10 = 640 gives 0, while 631 + 10 = 641
  // gives 8. A rectangle larger than the window can leave on all four sides, 1 + 2 + 4 + 8 = 15.
  const Case cases[] = {{0, 0, 640, 480, 0},  {-1, 0, 10, 10, 2},  {0, -1, 10, 10, 1},
                        {631, 0, 10, 10, 8},  {0, 471, 10, 10, 4}, {-5, -5, 700, 500, 15},
                        {630, 470, 10, 10, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(view->getScreenOutcode(c.x, c.y, c.w, c.h), c.code) << c.x << " " << c.y;
  MyView windowless;
  EXPECT_FALSE(windowless.updateWindowRect());
}

TEST_F(MainViewTest, SetMousePosMovesTheCursorWithoutAMove) {
  inGame();
  view->setMousePos(33, 44);
  EXPECT_EQ(window.mouseX, 33);
  EXPECT_EQ(window.mouseY, 44);
  // The dispatch after the jump finds no movement to report, so the game is not told of a move the
  // user did not make.
  view->dispatchMouseMove();
  EXPECT_TRUE(recorder.steps.empty());
}

}  // namespace
}  // namespace client::view::test
