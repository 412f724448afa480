// The player pop-up menu: the rows shown for a target, stacked without
// gaps, the window kept on screen, the team caption, the entries' requests
// and refusals, the head-icon dialog placed beside the menu, and the rows
// of a layout with a missing entry or no row height.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "script/lua_manager.h"
#include "team_head_icon_fixture.h"

namespace hud_tests {
namespace {

using client::hud::DlgPlayerPopMenu;
using orvix::kernel::bxMPID;

// Adds to the head-icon fixture a Sociality table in Lua whose three checks answer true, so that
// by default no row is hidden by the scripts. Tests replace single functions to change an answer.
class PopMenuTest : public HeadIconTest {
 public:
  void SetUp() override {
    HeadIconTest::SetUp();
    script(
        "Sociality = { checkAddGuildMember = function() return true end,"
        "  checkAddStudent = function() return true end,"
        "  CheckFamilyAddMember = function() return true end }");
  }
  void TearDown() override {
    // The Lua state is reached through a singleton, so globals left behind would be seen by later
    // tests. Ai is set only by the follow test; clearing it elsewhere does nothing.
    script("Sociality = nil Ai = nil");
    HeadIconTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test is still marked
  // as failed.
  static void script(const char* text) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, text), 0);
  }
  // The names of the shown entries from top to bottom, and each one's y.
  std::vector<std::string> shownRows() {
    // The y comes first in the pair so that sorting orders the rows from top to bottom, whatever
    // the order of the enum.
    std::vector<std::pair<int32_t, std::string>> rows;
    for (int which = 0; which < DlgPlayerPopMenu::kEntries; ++which) {
      orvix::engine::Widget* button = menu().entry(static_cast<DlgPlayerPopMenu::Entry>(which));
      // An entry that the layout lacks is null and is treated like a hidden one.
      if (button != nullptr && button->isVisible())
        rows.emplace_back(button->getY(), DlgPlayerPopMenu::kEntryNames[which]);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    // The first row starts at 4 and each next one 20 lower. Any gap or overlap fails here, so each
    // test that calls shownRows() checks the stacking too.
    int32_t expectedY = 4;
    for (const auto& [y, name] : rows) {
      EXPECT_EQ(y, expectedY) << name;
      expectedY += 20;
      // Cuts off the shared prefix, so "PlayerPopMenu.button.card" is returned as "card".
      names.push_back(name.substr(std::string("PlayerPopMenu.button.").size()));
    }
    return names;
  }
  int32_t windowHeight() { return menu().getWindow()->getHeight(); }
};

TEST_F(PopMenuTest, OnlyTheHeadIconRowForANonPlayerTheUserAndAnEnemy) {
  struct Case {
    const char* what;
    bxMPID target;
    uint8_t kind;
  };
  // Marks only the third case's target as an enemy; the first two lose their rows for being of
  // kind 2 and for being the user.
  world.enemies[other.get()] = true;
  for (const Case& c : {Case{"kind 2", bxMPID{7, 3}, 2}, Case{"self", bxMPID{50, 1}, 1},
                        Case{"enemy", bxMPID{60, 2}, 1}}) {
    menu().show(100, 100, c.target, c.kind, 0);
    EXPECT_EQ(shownRows(), std::vector<std::string>{"team_head_icon"}) << c.what;
    // The window shrinks to its rows: 4 above them and 20 for the single one.
    EXPECT_EQ(windowHeight(), 4 + 20) << c.what;
  }
}

TEST_F(PopMenuTest, AHiddenStudentRowMovesTheRowsBelowUp) {
  menu().show(100, 100, bxMPID{60, 2}, 1, 0);
  EXPECT_EQ(shownRows().size(), 11u);
  EXPECT_EQ(windowHeight(), 4 + 11 * 20);
  // Only a real true shows the row. The number 1 counts as true in a Lua condition, yet here it
  // hides the row just as false does.
  for (const char* answer : {"false", "1"}) {
    script(
        (std::string("Sociality.checkAddStudent = function() return ") + answer + " end").c_str());
    menu().show(100, 100, bxMPID{60, 2}, 1, 0);
    const std::vector<std::string> rows = shownRows();
    EXPECT_EQ(rows.size(), 10u) << answer;
    // Index 6 is the seventh place, at y 4 + 6 * 20 = 124, which shownRows() has already checked.
    EXPECT_EQ(rows[6], "addtoguild") << answer;
    EXPECT_EQ(windowHeight(), 4 + 10 * 20) << answer;
  }
}

TEST_F(PopMenuTest, TheWindowStaysOnScreen) {
  struct Case {
    int32_t x, y, left, top;
  };
  // The kind-2 menu is 90 wide and 24 high on the 640 x 480 screen.
  for (const Case& c : {Case{100, 100, 100, 100}, Case{630, 100, 540, 100}, Case{100, -5, 100, 0},
                        Case{-3, 470, 0, 446}}) {
    menu().show(c.x, c.y, bxMPID{7, 3}, 2, 0);
    EXPECT_EQ(menu().getWindow()->getX(), c.left) << c.x;
    EXPECT_EQ(menu().getWindow()->getY(), c.top) << c.y;
  }
}

TEST_F(PopMenuTest, TheTeamCaptionFollowsTheTeamState) {
  zephrin::Team theirs;
  const auto text = [](const char* key) {
    return std::string(cvdata::StringRes::instance().getString(key));
  };
  menu().show(100, 100, bxMPID{60, 2}, 1, 0);
  // The caption is read after update(), which has to run again after each change of the teams
  // below.
  menu().update(0);
  EXPECT_EQ(menu().entry(DlgPlayerPopMenu::kTeam)->getCaption(), text("INVITE_PLAYER"));
  world.teamOf[other.get()] = &theirs;
  menu().update(0);
  EXPECT_EQ(menu().entry(DlgPlayerPopMenu::kTeam)->getCaption(), text("JOIN_TEAM"));
  // With both players in the same team the entry turns from joining into kicking.
  world.teamOf[local.get()] = &theirs;
  menu().update(0);
  EXPECT_EQ(menu().entry(DlgPlayerPopMenu::kTeam)->getCaption(), text("KICK_PLAYER_TEAM"));
  // A name that belongs to no player here falls back to the invitation text.
  EXPECT_EQ(DlgPlayerPopMenu::teamActionTextFor("Nobody"), text("INVITE_PLAYER"));
}

TEST_F(PopMenuTest, EntriesAskTheGameOrRefuseByTheSwitches) {
  struct Case {
    DlgPlayerPopMenu::Entry entry;
    uint64_t switches;
    bool localDead;
    int32_t friends;
    std::string action;
    std::string hint;
  };
  // Trade needs bit 0x4 of the target's switches and duel needs bit 0x1, while for friend a set
  // bit 0x80 refuses. The friend list is full at 60, so 59 still passes. A dead user is refused
  // trade and duel even when the target's switch allows them.
  const std::vector<Case> cases = {
      {DlgPlayerPopMenu::kTrade, 0x4, false, 0, "trade Other", ""},
      {DlgPlayerPopMenu::kTrade, 0x0, false, 0, "", "TRADE_SWITCH_IS_OFF"},
      {DlgPlayerPopMenu::kTrade, 0x4, true, 0, "", "TRADE_PLAYER_DEAD"},
      {DlgPlayerPopMenu::kFriend, 0x0, false, 59, "friend 600", ""},
      {DlgPlayerPopMenu::kFriend, 0x0, false, 60, "", "FRIENDLIST_FULL 60"},
      {DlgPlayerPopMenu::kFriend, 0x80, false, 0, "", "FRIEND_TARGET_SWITCHOFF"},
      {DlgPlayerPopMenu::kDuel, 0x1, false, 0, "duel Other", ""},
      {DlgPlayerPopMenu::kDuel, 0x0, false, 0, "", "SWITCH_DUEL_OFF_TARGET"},
      {DlgPlayerPopMenu::kDuel, 0x1, true, 0, "", "CAN_NOT_DUEL"},
      {DlgPlayerPopMenu::kTalk, 0x0, false, 0, "whisper Other", ""},
      {DlgPlayerPopMenu::kTeam, 0x0, false, 0, "invite Other", ""},
  };
  for (const Case& c : cases) {
    // The world's records outlast a row, so they are emptied here, and every row sets the
    // switches, the dead flag and the friend count anew.
    world.actions.clear();
    world.hints.clear();
    *other->getPlayerInfo() = c.switches;
    local->setDead(c.localDead);
    world.friends = c.friends;
    menu().show(100, 100, bxMPID{60, 2}, 1, 0);
    EXPECT_EQ(click(menu(), menu().entry(c.entry)), 2);
    // Both lists are compared whole: a refused entry must leave no request, and an accepted one no
    // hint.
    EXPECT_EQ(world.actions,
              c.action.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.action})
        << c.entry << " " << c.switches;
    EXPECT_EQ(world.hints,
              c.hint.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.hint})
        << c.entry << " " << c.switches;
    // Accepted or refused, the click closes the menu, which is why each row opens it again.
    EXPECT_FALSE(DlgPlayerPopMenu::isShow());
  }
}

TEST_F(PopMenuTest, ATargetThatLeftKeepsTheMenuOpenForTalkTradeAndTeam) {
  // No character stands behind this id. The three entries then do nothing and, unlike with a
  // present target, leave the menu open, so one show() serves all three clicks.
  menu().show(100, 100, bxMPID{61, 2}, 1, 0);
  for (auto entry : {DlgPlayerPopMenu::kTalk, DlgPlayerPopMenu::kTrade, DlgPlayerPopMenu::kTeam}) {
    EXPECT_EQ(click(menu(), menu().entry(entry)), 2);
    EXPECT_TRUE(DlgPlayerPopMenu::isShow());
  }
  EXPECT_TRUE(world.actions.empty());
}

TEST_F(PopMenuTest, TheHeadIconEntryTargetsTheCharacterAndPlacesTheDialog) {
  local->target = monster.get();
  menu().show(100, 100, bxMPID{7, 3}, 2, 0);
  const int32_t* button = menu().entry(DlgPlayerPopMenu::kHeadIcon)->getLayoutRect();
  struct Case {
    uint32_t outcode;
    int32_t x, y;
  };
  const int32_t w = 120, h = 60;
  // The cases are built once, before the first pass, so their positions come from the button's
  // rectangle after the show() above. With 8 | 4 the dialog ends where the menu begins, at x 100 -
  // 120 = -20, and its bottom meets the button's top.
  for (const Case& c :
       {Case{0, 100 + button[2], 100 + button[1] - 100}, Case{8 | 4, 100 - w, 100 + button[1] - h},
        Case{1, 100 + button[2], 100 + button[1]}}) {
    world.outcode = c.outcode;
    menu().show(100, 100, bxMPID{7, 3}, 2, 0);
    // Emptied in each pass, so the size of 1 below means one target set per click.
    local->targetsSet.clear();
    EXPECT_EQ(click(menu(), menu().entry(DlgPlayerPopMenu::kHeadIcon)), 2);
    ASSERT_EQ(local->targetsSet.size(), 1u);
    EXPECT_EQ(local->targetsSet[0].type, 2);
    EXPECT_EQ(local->targetsSet[0].index, 0x7F);
    EXPECT_TRUE(client::hud::DlgTeamHeadIcon::isShow()) << c.outcode;
    EXPECT_EQ(icons().getWindow()->getX(), c.x) << c.outcode;
    EXPECT_EQ(icons().getWindow()->getY(), c.y) << c.outcode;
    EXPECT_FALSE(DlgPlayerPopMenu::isShow());
  }
  // A member of a team who is not its captain is refused.
  world.team = &team;
  // The last click closed the menu, so it has to be opened again before the refusal can be tried.
  menu().show(100, 100, bxMPID{7, 3}, 2, 0);
  click(menu(), menu().entry(DlgPlayerPopMenu::kHeadIcon));
  EXPECT_EQ(world.hints.back(), "HINT_HEADICON_DISABLE");
}

TEST_F(PopMenuTest, FollowSetsTheTargetAndCallsTheScript) {
  script("followed = 0 Ai = { startFollow = function() followed = followed + 1 end }");
  menu().show(100, 100, bxMPID{60, 2}, 1, 0);
  click(menu(), menu().entry(DlgPlayerPopMenu::kFollow));
  ASSERT_EQ(local->targetsSet.size(), 1u);
  EXPECT_EQ(local->targetsSet[0].type, 1);
  // For a target of kind 1 the id is what is handed on, where the kind 2 target above is checked
  // by its index.
  EXPECT_EQ(local->targetsSet[0].id, (bxMPID{60, 2}));
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, "followed");
  EXPECT_EQ(lua_tonumber(L, -1), 1);
  // lua_getglobal pushed one value; popping it leaves the shared state's stack as it was.
  lua_pop(L, 1);
  // TearDown() clears Sociality and Ai but not this counter.
  script("followed = nil");
}

TEST_F(PopMenuTest, OpeningAnotherPopupClosesTheMenu) {
  menu().show(100, 100, bxMPID{60, 2}, 1, 0);
  EXPECT_EQ(orvix::engine::CDlgMgr::instance().getPopupDialog(), &menu());
  icons();  // a dialog of its own, hidden
  // Registering another popup is enough to close the menu; the new dialog need not be visible.
  orvix::engine::CDlgMgr::instance().setPopupDialog(&icons());
  EXPECT_FALSE(DlgPlayerPopMenu::isShow());
  orvix::engine::CDlgMgr::instance().setPopupDialog(nullptr);
}

TEST_F(PopMenuTest, AMissingEntryIsAbsentAndAZeroRowHeightCountsAsOne) {
  // The layout has to be written before the first menu() call of the test, which then works from
  // this file.
  writeLayout("PlayerPopMenu.xml", PopMenuLayout(20, "PlayerPopMenu.button.card"));
  menu().show(100, 100, bxMPID{60, 2}, 1, 0);
  EXPECT_EQ(menu().entry(DlgPlayerPopMenu::kCard), nullptr);
  EXPECT_EQ(errorLines({"[DlgPlayerPopMenu::show]: Position 4 is NULL!"}), 1);
  // Ten rows remain, and shownRows() also proves that the missing one left no gap.
  EXPECT_EQ(shownRows().size(), 10u);
  // Drops the dialog so that the next menu() call starts from the second layout.
  DlgPlayerPopMenu::destroy();

  writeLayout("PlayerPopMenu.xml", PopMenuLayout(0));
  EXPECT_EQ(menu().rowHeight(), 1);
  EXPECT_EQ(errorLines({"[DlgPlayerPopMenu::OnInitDlg] row height 0 counts as 1"}), 1);
  // Every row lies beyond the eleven positions: none is placed.
  EXPECT_GE(errorLines({"position over range!"}), 1);
  // Opening must still work when no entry has a place.
  menu().show(100, 100, bxMPID{60, 2}, 1, 0);
  EXPECT_TRUE(DlgPlayerPopMenu::isShow());
}

}  // namespace
}  // namespace hud_tests
