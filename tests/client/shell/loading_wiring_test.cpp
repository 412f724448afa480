// The loading screen as the game's map load drives it: the game's loading
// interface over the screen, the screen's frame step through the game's
// dialog point, and a screen without its layout that still ends its load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/data/icon_res.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/common/resurrection_dialogs.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/loading_wiring.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/popup_menu_dialog.h"

namespace client::shell {
namespace {

using client::hud::CLoading;

class ScreenLoadingTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("loading.xml", hud_tests::LoadingLayout());
    writeLayout("resloadstatus.xml", hud_tests::ResLoadStatusLayout());
    requestedLoads = finishedLoads = 3;
    client::hud::DlgResLoadStatus::Instance()->update(0.1f);
  }

  // Frames of the game update's row: "shown", then "update" with 500 ms.
  int framesUntilCompleted(int most) {
    for (int frame = 1; frame <= most; ++frame) {
      if (AnswerGameDialog("CLoading", "shown", 0) == 0) return -1;
      AnswerGameDialog("CLoading", "update", 500);
      if (!completions.empty()) return frame;
    }
    return 0;
  }

  int countLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : log.messages())
      if (line.find(text) != std::string::npos) ++lines;
    return lines;
  }

  ScreenLoading loading;
  std::vector<std::string> completions;
};

TEST_F(ScreenLoadingTest, TheMapLoadShowsTheScreenAndItsEndCompletesWhenTheScreenHides) {
  loading.setCompletion([this] { completions.push_back("entry"); });
  loading.setMinimumTime(4.0f);
  EXPECT_FALSE(loading.shown());
  EXPECT_EQ(AnswerGameDialog("CLoading", "shown", 0), 0);
  loading.show(1);
  EXPECT_FLOAT_EQ(CLoading::existing()->minimumTime(), 4.0f);
  EXPECT_TRUE(loading.shown());
  EXPECT_EQ(AnswerGameDialog("CLoading", "shown", 0), 1);
  EXPECT_EQ(record.volumesSet, (std::vector<float>{0.0f}));
  for (const int32_t step : {5, 5, 15, 40, 20, 10, 100}) loading.advance(step);
  EXPECT_EQ(CLoading::existing()->target(), 99);
  EXPECT_GE(record.frames, 8) << "begin and every step draw the screen";
  loading.finish();
  EXPECT_TRUE(completions.empty()) << "the screen stays its 2 s";
  EXPECT_TRUE(loading.shown());
  // 0.5 s frames: past 2 s at the fifth.
  EXPECT_EQ(framesUntilCompleted(20), 5);
  EXPECT_EQ(completions, (std::vector<std::string>{"entry"}));
  EXPECT_FALSE(loading.shown());
  EXPECT_EQ(CLoading::existing(), nullptr);
  EXPECT_EQ(record.volumesSet, (std::vector<float>{0.0f, 0.75f}));
  // Steps after the end reach no screen and make none.
  loading.advance(10);
  loading.finish();
  EXPECT_EQ(CLoading::existing(), nullptr);
}

TEST_F(ScreenLoadingTest, WithoutItsLayoutTheLoadCountsAsShownAndItsEndCompletesAtOnce) {
  std::filesystem::remove(gui() + "/loading.xml");
  loading.setCompletion([this] { completions.push_back("entry"); });
  loading.show(2);
  EXPECT_TRUE(loading.shown()) << "the game finishes only a shown load";
  loading.advance(50);
  EXPECT_TRUE(completions.empty());
  loading.finish();
  EXPECT_EQ(completions, (std::vector<std::string>{"entry"}));
  EXPECT_FALSE(loading.shown());
}

TEST_F(ScreenLoadingTest, TheRoleCreationHidesTheScreenAtOnceAndItsSoundComesBack) {
  loading.show(2);
  loading.advance(25);
  ASSERT_TRUE(loading.shown());
  loading.hide();
  EXPECT_FALSE(loading.shown());
  EXPECT_EQ(CLoading::existing(), nullptr);
  EXPECT_EQ(record.volumesSet, (std::vector<float>{0.0f, 0.75f}));
  // Hiding with no screen does nothing; the next show is a new screen.
  loading.hide();
  loading.show(2);
  EXPECT_TRUE(loading.shown());
  EXPECT_EQ(CLoading::existing()->target(), 0);
}

namespace {
int countdownEnds = 0;
void CountdownEnded(uint32_t argument) { countdownEnds += static_cast<int>(argument); }
}  // namespace

// The count-down box's row: every frame, with the frame time in
// thousandths of a second, whether the box exists or not.
TEST_F(ScreenLoadingTest, TheCountDownBoxRunsOnTheGameUpdatesFrameTime) {
  EXPECT_EQ(AnswerGameDialog("Msgbox_Cancel", "update", 500), 0);
  EXPECT_FALSE(client::hud::Msgbox_Cancel::hasInstance()) << "the row creates nothing";
  writeLayout("msgbox_cancel.xml", hud_tests::MsgboxCancelLayout());
  countdownEnds = 0;
  client::hud::Msgbox_Cancel::Instance()->show("%s", 2.0f, nullptr, 0, CountdownEnded, 1, 0);
  for (int frame = 0; frame < 3; ++frame) AnswerGameDialog("Msgbox_Cancel", "update", 500);
  EXPECT_TRUE(client::hud::Msgbox_Cancel::isShow());
  AnswerGameDialog("Msgbox_Cancel", "update", 500);
  EXPECT_FALSE(client::hud::Msgbox_Cancel::isShow());
  EXPECT_EQ(countdownEnds, 1);
  EXPECT_EQ(countLines("[GameDialogs] Msgbox_Cancel"), 0);
}

// The timed dialogs' rows: the timer when it exists, the fading message
// always (made on first use), the count-down while shown.
TEST_F(ScreenLoadingTest, TheTimedDialogsRunOnTheGameUpdatesRows) {
  writeLayout("dlgcount.xml", hud_tests::CountLayout());
  writeLayout("message_on_user.xml", hud_tests::MessageLayout());
  writeLayout("timer.xml", hud_tests::TimerLayout());
  EXPECT_EQ(AnswerGameDialog("DlgTimer", "created", 0), 0);
  EXPECT_FALSE(client::hud::DlgTimer::hasInstance());
  EXPECT_EQ(AnswerGameDialog("CDlgCount", "shown", 0), 0);
  EXPECT_FALSE(client::hud::CDlgCount::hasInstance());
  EXPECT_EQ(AnswerGameDialog("DlgMessageOnUser", "update", 16), 0);
  EXPECT_TRUE(client::hud::DlgMessageOnUser::hasInstance());

  client::hud::CDlgCount::Instance()->show("%d", 2, 1);
  EXPECT_EQ(AnswerGameDialog("CDlgCount", "shown", 0), 1);
  AnswerGameDialog("CDlgCount", "update", 1500);
  EXPECT_EQ(AnswerGameDialog("CDlgCount", "shown", 0), 1);
  AnswerGameDialog("CDlgCount", "update", 500);
  EXPECT_EQ(AnswerGameDialog("CDlgCount", "shown", 0), 0);

  client::hud::DlgMessageOnUser::Instance()->show("hi", 1.0f);
  AnswerGameDialog("DlgMessageOnUser", "update", 1000);
  EXPECT_FALSE(client::hud::DlgMessageOnUser::isShow());

  uint32_t now = 0;
  client::hud::SetHudClock([&now] { return now; });
  EXPECT_EQ(AnswerGameDialog("DlgWait", "shown", 0), 0);
  EXPECT_FALSE(client::hud::DlgWait::hasInstance());
  writeLayout("wait.xml", hud_tests::WaitLayout());
  int waited = 0;
  client::hud::DlgWait::Instance()->start(1500);
  client::hud::DlgWait::existing()->setCompletion([&waited] { ++waited; });
  EXPECT_EQ(AnswerGameDialog("DlgWait", "shown", 0), 1);
  now = 1500;
  AnswerGameDialog("DlgWait", "update", 16);
  EXPECT_EQ(waited, 1);

  client::hud::DlgTimer::Instance()->setRow(0, 5000, 0);
  EXPECT_EQ(AnswerGameDialog("DlgTimer", "created", 0), 1);
  now = 2000;
  AnswerGameDialog("DlgTimer", "update", 16);
  EXPECT_EQ(client::hud::DlgTimer::existing()->rowRemaining(0), 3000u);
  client::hud::SetHudClock(nullptr);
  for (const char* name : {"DlgTimer", "DlgWait", "CDlgCount", "DlgMessageOnUser"})
    EXPECT_EQ(countLines(std::string("[GameDialogs] ") + name), 0) << name;
}

// The resurrection dialogs' rows: the select dialog's count-down on every
// update (made on first use), the return dialog's while it is shown.
TEST_F(ScreenLoadingTest, TheResurrectionDialogsRunOnTheGameUpdatesRows) {
  writeLayout("resurrentselect.xml", hud_tests::ResurrentSelectLayout());
  writeLayout("returnresurrentpoint.xml", hud_tests::ReturnResurrentPointLayout());
  EXPECT_EQ(AnswerGameDialog("DlgReturnResurrentPoint", "shown", 0), 0);
  EXPECT_FALSE(client::hud::DlgReturnResurrentPoint::hasInstance());
  EXPECT_EQ(AnswerGameDialog("DlgResurrentSelect", "update", 16), 0);
  ASSERT_TRUE(client::hud::DlgResurrentSelect::hasInstance());
  client::hud::DlgResurrentSelect::existing()->setTime(1.0f);
  client::hud::DlgResurrentSelect::existing()->Show(true, true);
  AnswerGameDialog("DlgResurrentSelect", "update", 1500);
  AnswerGameDialog("DlgResurrentSelect", "update", 16);
  EXPECT_FALSE(client::hud::DlgResurrentSelect::isShow());

  const uint8_t soul[6] = {0x83, 0x04, 0xE8, 0x03, 0, 0};  // 1000 ms
  ASSERT_EQ(client::hud::OnReleaseSoul(soul, 6), 0);
  EXPECT_EQ(AnswerGameDialog("DlgReturnResurrentPoint", "shown", 0), 1);
  AnswerGameDialog("DlgReturnResurrentPoint", "update", 1000);
  EXPECT_EQ(AnswerGameDialog("DlgReturnResurrentPoint", "shown", 0), 0);
  for (const char* name : {"DlgResurrentSelect", "DlgReturnResurrentPoint"})
    EXPECT_EQ(countLines(std::string("[GameDialogs] ") + name), 0) << name;
}

// The game's casts and moves drive the wait bar: a cast of the user shows
// it for the cast time (no text, the cast mode), and its end, a move
// permission or a teleport each take it away; a time of 0 shows nothing.
TEST_F(ScreenLoadingTest, TheGamesCastsShowTheWaitBarAndItsEndsTakeItAway) {
  writeLayout("wait.xml", hud_tests::WaitLayout());
  uint32_t now = 0;
  client::hud::SetHudClock([&now] { return now; });
  EXPECT_EQ(AnswerGameDialog("DlgWait", "showProgress", 0), 0);
  EXPECT_EQ(AnswerGameDialog("DlgWait", "isShow", 0), 0);
  struct Ending {
    const char* name;
    const char* operation;
  };
  for (const Ending& ending : {Ending{"DlgWait", "closeProgress"}, Ending{"DlgWait", "stop"},
                               Ending{"CDlgWait", "close"}}) {
    SCOPED_TRACE(ending.operation);
    client::hud::DlgWait::Instance()->setMode(client::hud::DlgWait::kModeCraft);
    AnswerGameDialog("DlgWait", "showProgress", 2000);
    AnswerGameDialog("DlgWait", "completionSendsCastComplete", 0);
    ASSERT_EQ(AnswerGameDialog("DlgWait", "isShow", 0), 1);
    EXPECT_EQ(client::hud::DlgWait::existing()->mode(), client::hud::DlgWait::kModeCast);
    EXPECT_TRUE(client::hud::DlgWait::existing()->running());
    // Without a game object the time's end sends nothing and the bar stays.
    now += 2000;
    AnswerGameDialog("DlgWait", "update", 16);
    EXPECT_FALSE(client::hud::DlgWait::existing()->running());
    EXPECT_EQ(AnswerGameDialog("DlgWait", "isShow", 0), 1);
    AnswerGameDialog(ending.name, ending.operation, 0);
    EXPECT_EQ(AnswerGameDialog("DlgWait", "isShow", 0), 0);
  }
  client::hud::SetHudClock(nullptr);
  for (const char* name : {"[GameDialogs] DlgWait", "[GameDialogs] CDlgWait"})
    EXPECT_EQ(countLines(name), 0) << name;
}

// The line is written once per name and run, so the name is one that no
// other test of the program asks.
TEST_F(ScreenLoadingTest, OtherDialogsOfThePointAnswerNothingWithOneLinePerName) {
  EXPECT_EQ(AnswerGameDialog("CDlgAskedOnlyHere", "shown", 0), 0);
  EXPECT_EQ(AnswerGameDialog("CDlgAskedOnlyHere", "update", 16), 0);
  EXPECT_EQ(AnswerGameDialog("CLoading", "hide", 0), 0);
  int lines = 0;
  for (const std::string& line : log.messages())
    if (line.find("[GameDialogs] CDlgAskedOnlyHere is not there yet") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// The toolkit's parts that the game calls: the battle stance's cursor
// asks the icon table for the type, the tooltip and the popup menu hide,
// and the frame's time runs the timed message boxes down; none writes a
// "not there yet" line.
TEST_F(ScreenLoadingTest, TheGamesToolkitRowsReachTheCursorTheMenusAndTheTimedBoxes) {
  cvdata::CIconRes& icons = cvdata::CIconRes::instance();
  const int32_t before = icons.requestedType();
  const bool loaded = icons.loaded();
  for (const int32_t type : {4, 1}) {
    EXPECT_EQ(AnswerGameDialog("Cursor", "set", type), 0);
    EXPECT_EQ(icons.requestedType(), type);
  }
  icons.setCursorType(before);
  if (!loaded) icons.Unload();

  using orvix::engine::CDlgPopMenu;
  CDlgPopMenu::Reset();
  CDlgPopMenu::AddMenuItem("Trade", 1, true, false, nullptr);
  CDlgPopMenu::Popup(100, 100);
  ASSERT_TRUE(CDlgPopMenu::isShown());
  EXPECT_EQ(AnswerGameDialog("PopupMenu", "hide", 0), 0);
  EXPECT_FALSE(CDlgPopMenu::isShown());
  EXPECT_EQ(AnswerGameDialog("Tooltip", "hide", 0), 0);
  EXPECT_FALSE(orvix::engine::CDlgPrompt::isShown());

  using orvix::engine::CMsgBox;
  static int oks = 0;
  oks = 0;
  CMsgBox::Show(
      "Wait", "", 0, [](void*) { ++oks; }, nullptr, nullptr, nullptr, false, 2);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(AnswerGameDialog("MessageBoxes", "expire", 1500), 0);
  EXPECT_EQ(oks, 0) << "half a second is left";
  EXPECT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(AnswerGameDialog("MessageBoxes", "expire", 600), 0);
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  for (const char* name : {"Cursor", "PopupMenu", "Tooltip", "MessageBoxes"})
    EXPECT_EQ(countLines(std::string("[GameDialogs] ") + name), 0) << name;
}

}  // namespace
}  // namespace client::shell
