// The system menu on its layout with a recording world: exit and return in
// and out of battle, the menu refused while a leave waits and opened again
// when no answer comes, the cut-line message's boxes by case and its wrong
// lengths, Cancel sending once and calling the script, the consumed server
// button, the help call's variants and the page toggles.
#include "client/hud/settings/system_menu.h"

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/game/handlers/message_handlers.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/sound_config.h"
#include "client/hud/settings/system_menu_scripts.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace hud_tests {
namespace {

using client::hud::CDlgSystem;
using client::hud::Msgbox_Cancel;
using Bytes = std::vector<uint8_t>;

// The two leave requests share their first two bytes and differ in the third: 0 for exit, 5 for
// the return to selection. Tests compare the whole vector, so a wrong, extra or lacking byte fails
// them.
const Bytes kLeaveGame{0xAB, 0x04, 0};
const Bytes kLeaveToSelect{0xAB, 0x04, 5};
const Bytes kCancelLeave{0xAC, 0x04};

// Stands in for the game behind the menu. A test sets player and inBattle to steer whether a leave
// is allowed, and reads the outgoing messages back from sent in the order they went. The owner id
// is ignored, so whichever id the menu asks about gets the same answer.
class MenuWorld : public client::hud::ActionBarWorld {
 public:
  std::vector<Bytes> sent;
  bool player = true;
  bool inBattle = false;
  bool hasOwner(int32_t) override { return player; }
  bool ownerInBattle(int32_t) override { return inBattle; }
  void send(const Bytes& bytes) override { sent.push_back(bytes); }
};

// Lets the service lambdas record without capturing the fixture. The list is static and outlives
// each test, which is why SetUp has to empty it.
std::vector<std::string>& gameCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Stacks the eight buttons 30 apart, from y = 10 down to y = 220. The names are the same suffixes
// that click() appends to "system.button.", so renaming one here means renaming it in the tests
// too.
std::string SystemLayout() {
  LayoutControl window{"window", "system", {200, 100, 200, 300}, {}, "", "default"};
  const char* buttons[] = {"gameconfig",         "charconfig",       "displayconfig", "soundconfig",
                           "returntoselectplay", "returntoselectsv", "exit",          "help"};
  int y = 10;
  for (const char* name : buttons) {
    window.children.push_back(
        {"button", std::string("system.button.") + name, {10, y, 120, 24}, {}, "", ""});
    y += 30;
  }
  return orvix::test::WriteAttributeLayout({window});
}

class SystemMenuTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("system.xml", SystemLayout());
    writeLayout("msgbox_cancel.xml", MsgboxCancelLayout());
    // Each settings page is a bare window, enough for tests that only ask whether the page is
    // shown.
    for (const char* page : {"systemChatConfig.xml", "systemDisplayConfig.xml",
                             "systemGameConfig.xml", "systemSoundConfig.xml"}) {
      LayoutControl window{"window", page, {10, 10, 100, 80}, {}, "", "default"};
      writeLayout(page, orvix::test::WriteAttributeLayout({window}));
    }
    client::hud::SetActionBarWorld(&world_);
    // The lambda reads now_ on each call, so a test moves time just by adding to now_. It holds
    // this, so TearDown has to take it out again before the fixture dies.
    client::hud::SetHudClock([this] { return now_; });
    client::hud::SystemMenuServices services;
    // Recorders in place of really leaving: the tests see which of the two ways out was taken, and
    // how often, from the names in gameCalls().
    services.exitGame = [] { gameCalls().push_back("exitGame"); };
    services.backToSelect = [] { gameCalls().push_back("backToSelect"); };
    CDlgSystem::setServices(services);
    gameCalls().clear();
  }
  // The order matters. Script globals go first, then the dialogs while world and clock are still
  // installed, and only then the hooks, which point into this fixture and must not outlive it.
  void TearDown() override {
    run("Help = nil Pray = nil seen = nil");
    CDlgSystem::destroy();
    client::hud::CDlgSystem_ChatConfig::destroy();
    client::hud::CDlgSystem_DisplayConfig::destroy();
    client::hud::CDlgSystem_GameConfig::destroy();
    client::hud::CDlgSystem_SoundConfig::destroy();
    CDlgSystem::setServices({});
    client::hud::SetHudClock(nullptr);
    client::hud::SetActionBarWorld(nullptr);
    HudDialogTest::TearDown();
  }

  // Passes on whether the chunk ran without an error. A Lua assert that fails raises one, so
  // ASSERT_TRUE around this call turns a check made in Lua into a test failure.
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  CDlgSystem* menu() {
    CDlgSystem* menu = CDlgSystem::Instance();
    menu->Show(true, false);
    return menu;
  }
  // Builds the click by hand and gives it straight to the menu. A result of 2 means the menu
  // consumed the event, 0 that it left it alone.
  int32_t click(CDlgSystem* menu, const char* button) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = menu->findCtrl((std::string("system.button.") + button).c_str());
    return menu->ProcessMsg(&event);
  }
  // Takes the message by value, so tests can pass brace lists and the handler works on a private
  // copy. The length comes from the vector, which is how the wrong-length cases are made.
  int32_t cutline(CDlgSystem* menu, Bytes message) {
    return menu->onA2CStartCutline(message.data(), static_cast<uint32_t>(message.size()));
  }
  std::string boxText() {
    return Msgbox_Cancel::Instance()->findCtrl("msgbox_cancel.label.message")->getCaption();
  }
  std::string boxCaption() {
    return Msgbox_Cancel::Instance()->findCtrl("msgbox_cancel.button.cancel")->getCaption();
  }
  // Expected texts are looked up by key, so the tests hold whatever the string table's wording is.
  std::string text(const char* key) { return cvdata::StringRes::instance().getString(key); }

  MenuWorld world_;
  uint32_t now_ = 1000;
  orvix::test::CaptureAppender log_;
};

// Each row sets the world, presses one button and checks what was sent, whether the menu stayed
// open and which leave waits. A refused leave sends nothing and keeps the menu open; an accepted
// one sends its request, closes the menu and starts the wait.
TEST_F(SystemMenuTest, LeavingIsRefusedInBattleAndWithoutAPlayer) {
  const struct {
    const char* button;
    bool player;
    bool inBattle;
    std::vector<Bytes> sent;
    bool menuOpen;
    int32_t pending;
  } cases[] = {
      {"exit", true, true, {}, true, CDlgSystem::kNoLeave},
      {"returntoselectplay", true, true, {}, true, CDlgSystem::kNoLeave},
      {"exit", false, false, {}, true, CDlgSystem::kNoLeave},
      {"exit", true, false, {kLeaveGame}, false, CDlgSystem::kLeaveGame},
      {"returntoselectplay", true, false, {kLeaveToSelect}, false, CDlgSystem::kLeaveToSelect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.inBattle ? " in battle" : ""));
    // The rows share one world_, so an earlier row's request must go before the next comparison.
    world_.sent.clear();
    world_.player = c.player;
    world_.inBattle = c.inBattle;
    CDlgSystem* m = menu();
    // The click counts as consumed even when the leave itself is refused.
    EXPECT_EQ(click(m, c.button), 2);
    EXPECT_EQ(world_.sent, c.sent);
    EXPECT_EQ(CDlgSystem::isShow(), c.menuOpen);
    EXPECT_EQ(m->pendingLeave(), c.pending);
    // Destroying the menu also drops its waiting leave. Without this, the exit row's wait would
    // keep the menu shut in the row after it.
    CDlgSystem::destroy();
  }
}

// Nothing but Show is called while the clock moves, so the deadline is judged when somebody tries
// to open the menu. With a wait of 30 s, an exit pressed at 1000 still blocks at 30999 and is
// given up at 31000.
TEST_F(SystemMenuTest, AWaitingLeaveKeepsTheMenuShutUntilTheAnswerOrThirtySeconds) {
  CDlgSystem* m = menu();
  click(m, "exit");
  m->Show(true, true);  // the key's toggle
  EXPECT_FALSE(CDlgSystem::isShow());
  // One millisecond short of the deadline; the single step added below lands exactly on it, which
  // fixes the limit as inclusive.
  now_ += CDlgSystem::kLeaveAnswerMs - 1;
  m->Show(true, true);
  EXPECT_FALSE(CDlgSystem::isShow());
  now_ += 1;
  m->Show(true, true);
  EXPECT_TRUE(CDlgSystem::isShow()) << "no answer in 30 s: the leave is given up";
  EXPECT_EQ(m->pendingLeave(), CDlgSystem::kNoLeave);
  EXPECT_TRUE(log_.contains("no answer to the leave request within 30 s"));

  // A second leave, now answered. The clock stands still from here on, so it is the answer and not
  // the time that opens the menu.
  click(m, "exit");
  EXPECT_EQ(cutline(m, {0x2E, 0x05, 3, 0}), 0);
  m->Show(true, true);
  EXPECT_TRUE(CDlgSystem::isShow()) << "answered: the menu opens";
}

// In these messages the third byte is the box's countdown in seconds and the fourth selects the
// case. With 0 there, the waiting leave decides the box, and no wait means no box; with 1 or 2 the
// fatigue box comes up whether or not a leave waits.
TEST_F(SystemMenuTest, TheCutlineMessageChoosesItsBox) {
  const struct {
    const char* name;
    const char* leaveButton;  // pressed first, or null
    Bytes message;
    const char* key;      // the box's text, or null for no box
    const char* caption;  // the button's key
    std::vector<std::string> afterTimeout;
  } cases[] = {
      {"exit", "exit", {0x2E, 0x05, 3, 0}, "EXIT_GAME", "STRING_CANCEL", {"exitGame"}},
      {"back to selection",
       "returntoselectplay",
       {0x2E, 0x05, 5, 0},
       "BACK_TO_SELECT",
       "STRING_CANCEL",
       {"backToSelect"}},
      {"fatigue with a leave waiting",
       "returntoselectplay",
       {0x2E, 0x05, 9, 1},
       "STRING_FATIGUE_EXIT",
       "STRING_OK",
       {"exitGame"}},
      {"fatigue alone",
       nullptr,
       {0x2E, 0x05, 9, 2},
       "STRING_FATIGUE_EXIT",
       "STRING_OK",
       {"exitGame"}},
      {"nothing waiting", nullptr, {0x2E, 0x05, 9, 0}, nullptr, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gameCalls().clear();
    // Starts each row without a box, so the last row's "no box" result can't be confused by one
    // left from an earlier row.
    Msgbox_Cancel::destroy();
    CDlgSystem* m = menu();
    if (c.leaveButton != nullptr) click(m, c.leaveButton);
    EXPECT_EQ(cutline(m, c.message), 0);
    // The wait ends with the answer in every row, including the one that shows no box.
    EXPECT_EQ(m->pendingLeave(), CDlgSystem::kNoLeave);
    EXPECT_EQ(Msgbox_Cancel::isShow(), c.key != nullptr);
    // Stops here because the checks below fetch the box through Instance(), which has nothing to
    // tell when none was shown.
    if (c.key == nullptr) continue;
    EXPECT_EQ(boxText(), text(c.key));
    EXPECT_EQ(boxCaption(), text(c.caption));
    EXPECT_EQ(Msgbox_Cancel::Instance()->remaining(), static_cast<float>(c.message[2]));
    // One step of 60 s runs past the longest countdown in the table, 9 s, so the timeout fires in
    // a single update.
    Msgbox_Cancel::Instance()->update(60.0f);
    EXPECT_EQ(gameCalls(), c.afterTimeout);
  }
}

// The accepted length is 4; these messages have 3, 5 and 0 bytes. The wait is cleared even though
// the message is rejected, so a malformed answer doesn't leave the menu shut until the deadline.
// The empty vector may hand over a null pointer with length 0.
TEST_F(SystemMenuTest, ACutlineOfAnotherLengthIsLoggedAndClearsTheWait) {
  for (const Bytes& message : {Bytes{0x2E, 0x05, 3}, Bytes{0x2E, 0x05, 3, 0, 0}, Bytes{}}) {
    CDlgSystem* m = menu();
    click(m, "exit");
    EXPECT_EQ(cutline(m, message), -1) << message.size();
    EXPECT_EQ(m->pendingLeave(), CDlgSystem::kNoLeave);
    EXPECT_FALSE(Msgbox_Cancel::isShow());
  }
  // One error per message, and nothing else in the loop logs at that level.
  EXPECT_EQ(log_.errorMessages().size(), 3u);
  EXPECT_TRUE(log_.contains("[CDlgSystem::onA2CStartCutline] Message Size Error!"));
}

// The answer has already cleared pendingLeave() by the time Cancel is pressed, so the cancel
// message can't depend on a leave still waiting.
TEST_F(SystemMenuTest, CancelSendsOnceAndTellsTheScript) {
  ASSERT_TRUE(
      run("seen = 0 Pray = { PrayOfflineDlg = { onCancelLeaveGame = function() "
          "seen = seen + 1 end } }"));
  CDlgSystem* m = menu();
  click(m, "exit");
  cutline(m, {0x2E, 0x05, 3, 0});
  // Drops the exit request, leaving only what Cancel sends.
  world_.sent.clear();
  orvix::engine::GUIEvent event;
  event.type = orvix::engine::kEventClick;
  event.widget = Msgbox_Cancel::Instance()->findCtrl("msgbox_cancel.button.cancel");
  EXPECT_EQ(Msgbox_Cancel::Instance()->ProcessMsg(&event), 2);
  EXPECT_EQ(world_.sent, std::vector<Bytes>{kCancelLeave});
  // Runs well past the 3 s countdown: a cancelled box must neither send again nor call exitGame.
  Msgbox_Cancel::Instance()->update(60.0f);
  EXPECT_EQ(world_.sent.size(), 1u);
  EXPECT_TRUE(gameCalls().empty()) << "cancelled: nobody leaves";
  ASSERT_TRUE(run("assert(seen == 1)"));
  m->Show(true, true);
  EXPECT_TRUE(CDlgSystem::isShow());

  // Without the script function, Cancel still sends.
  run("Pray = nil");
  // Called directly this time, without a box; the count goes from 1 to 2.
  CDlgSystem::cancelLeave();
  EXPECT_EQ(world_.sent.size(), 2u);
}

// The server button gives 2 yet sends nothing and leaves the menu open. The disabled return button
// is checked again after hiding and showing, since Show must not enable it anew.
TEST_F(SystemMenuTest, TheServerButtonIsConsumedAndTheReturnButtonStaysDisabled) {
  CDlgSystem* m = menu();
  EXPECT_EQ(click(m, "returntoselectsv"), 2);
  EXPECT_TRUE(world_.sent.empty());
  EXPECT_TRUE(CDlgSystem::isShow());
  m->disableReturnToSelect();
  EXPECT_FALSE(m->findCtrl("system.button.returntoselectplay")->isEnabled());
  m->Show(false, true);
  m->Show(true, true);
  EXPECT_FALSE(m->findCtrl("system.button.returntoselectplay")->isEnabled());
  orvix::engine::GUIEvent other;
  // Some type other than a click, aimed at a button that would otherwise act.
  other.type = orvix::engine::kEventClick + 1;
  other.widget = m->findCtrl("system.button.exit");
  EXPECT_EQ(m->ProcessMsg(&other), 0) << "not a left click";
}

TEST_F(SystemMenuTest, TheHelpButtonCallsTheScriptWhateverItHolds) {
  const struct {
    const char* script;
    const char* logged;
  } cases[] = {
      {"seen = 0 Help = { showHideHelpDlg = function() seen = seen + 1 end }", nullptr},
      {"Help = nil", "[CDlgSystem::ProcessMsg] - Help"},
      {"Help = { }", "[CDlgSystem::ProcessMsg] - Help.showHideHelpDlg"},
      {"Help = { showHideHelpDlg = function() error('broken') end }",
       "[LUA]error occurred when call [CDlgSystem::ProcessMsg]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    // Drops the previous row's lines, so a match can only come from this row's click.
    log_.clear();
    CDlgSystem* m = menu();
    EXPECT_EQ(click(m, "help"), 2);
    if (c.logged != nullptr) EXPECT_TRUE(log_.contains(c.logged));
  }
  // Only the first row's function touches seen, so 1 at the end means it ran exactly once and no
  // later row reached it.
  ASSERT_TRUE(run("assert(seen == 1)"));
}

TEST_F(SystemMenuTest, ThePageButtonsToggleTheirPages) {
  CDlgSystem* m = menu();
  EXPECT_EQ(click(m, "displayconfig"), 2);
  EXPECT_TRUE(client::hud::CDlgSystem_DisplayConfig::isShow());
  EXPECT_EQ(click(m, "displayconfig"), 2);
  EXPECT_FALSE(client::hud::CDlgSystem_DisplayConfig::isShow());
  // The button is named charconfig, but the page it opens is the chat page.
  EXPECT_EQ(click(m, "charconfig"), 2);
  EXPECT_TRUE(client::hud::CDlgSystem_ChatConfig::isShow());

  // The game page reads the record's flags before it shows.
  world_.storePlayerOptionFlags(1);
  EXPECT_EQ(click(m, "gameconfig"), 2);
  EXPECT_TRUE(client::hud::CDlgSystem_GameConfig::isShow());
  EXPECT_EQ(click(m, "soundconfig"), 2);
  EXPECT_TRUE(client::hud::CDlgSystem_SoundConfig::isShow());
}

TEST_F(SystemMenuTest, TheMessageTableHandsTheCutlineToTheMenu) {
  // 1326 is 0x052E, which is the 0x2E, 0x05 at the head of the message with the low byte first.
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(1326);
  ASSERT_NE(row, nullptr);
  client::hud::linkSystemMenuMessages(true);
  CDlgSystem* m = menu();
  click(m, "exit");
  const Bytes message{0x2E, 0x05, 3, 0};
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, message.data(), 4));
  EXPECT_TRUE(Msgbox_Cancel::isShow());
  // The same row with a length of 3 fails, so the handler's rejection comes back through the
  // table.
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, message.data(), 3));
  // The table is shared beyond this test, so the link is undone; after that even a good message
  // finds no handler.
  client::hud::linkSystemMenuMessages(false);
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, message.data(), 4));
}

// The game object's toggle reaches the menu through its dialog point:
// "show" 1 opens it (not while a leave waits), "show" 0 and "hide" close
// it without making it first.
TEST_F(SystemMenuTest, TheGameObjectsCallsShowAndHideTheMenu) {
  // Starts at a value that is neither 0 nor 1, so the first "shown" has to write its answer to
  // pass.
  int64_t answer = -1;
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("hide", 0, answer));
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("show", 0, answer));
  EXPECT_FALSE(CDlgSystem::hasInstance()) << "closing makes no menu";
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 0);
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("show", 1, answer));
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("show", 0, answer));
  EXPECT_FALSE(CDlgSystem::isShow());
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("show", 1, answer));
  EXPECT_EQ(click(CDlgSystem::Instance(), "exit"), 2);
  EXPECT_FALSE(CDlgSystem::isShow());
  ASSERT_TRUE(client::hud::SystemMenuDialogCall("show", 1, answer));
  EXPECT_FALSE(CDlgSystem::isShow()) << "a leave waits for its answer";
  // An unknown call name is reported as not handled.
  EXPECT_FALSE(client::hud::SystemMenuDialogCall("toggle", 0, answer));
}

TEST_F(SystemMenuTest, TheScriptFunctionsReachTheMenuAndTheDisplayPage) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  ASSERT_NE(L, nullptr);
  // A module without a name puts the functions among the Lua globals, which is why the last line
  // of this test can remove them by setting them to nil.
  luabind::module(L)[client::hud::systemMenuFunctions()];
  ASSERT_TRUE(run("assert(isGameWindowed() == true)"));
  ASSERT_TRUE(run("backToSelect()"));
  // The script's way out sends the same bytes and starts the same wait as the button.
  EXPECT_EQ(world_.sent, std::vector<Bytes>{kLeaveToSelect});
  EXPECT_EQ(CDlgSystem::Instance()->pendingLeave(), CDlgSystem::kLeaveToSelect);
  // The toggle with no modes offered here: the box turns, nothing switches.
  ASSERT_TRUE(run("changeGameWindowed() assert(isGameWindowed() == false)"));
  run("changeGameWindowed = nil isGameWindowed = nil backToSelect = nil");
}

}  // namespace
}  // namespace hud_tests
