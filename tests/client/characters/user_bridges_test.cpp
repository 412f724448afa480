// The local player's script bridges, each with its script table good,
// missing and raising: reputation, guild and social values, the class
// extension values and data, the GM console's extension data, the reward
// news, the mount's quality, the mercenary, the battle music and the
// same-team flags of a team change.
#include <string>
#include <vector>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_player.h"
#include "user_bridges_fixture.h"
#include "zephrin/game_records.h"
#include "zephrin/team_manager.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharPlayer;

// Drives the player's bridges from both sides: a Lua chunk installs or breaks a script table, then
// an expression on "u" or a direct C++ call runs the member, and the test compares the answer, the
// calls the script functions noted with rec, and the log lines. The rows of a case list share one
// Lua state and run in order, so a row with an empty chunk works on the tables the rows before it
// left. Tests that count log lines over such a list clear the log first where earlier lines could
// count. The team tests instead hand the player a team manager that lives in the test body, which
// is why TearDown takes it away again.
class UserBridgesScriptTest : public UserBridgesTest {
 protected:
  void TearDown() override {
    client::characters::setCharTeamManager(nullptr);
    UserBridgesTest::TearDown();
  }
  // One step of a list: scripts may be empty, which keeps the tables of the step before, and
  // expected is the text of the value, so a missing object would be "nil" and a number has no type
  // of its own here.
  struct BridgeCase {
    const char* scripts;
    const char* expression;
    const char* expected;
  };
  // Runs the chunk, then gives the expression's value as tostring shows it.
  std::string after(const std::string& chunk, const std::string& expression) {
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value; a chunk that fails is reported with its text and the expression is still evaluated.
    EXPECT_TRUE(run(chunk)) << chunk;
    return shown(expression);
  }
  // The order of the list is part of the test: moving or dropping a row changes the tables that
  // the later rows with empty chunks see.
  void expectAll(const std::vector<BridgeCase>& cases) {
    for (const BridgeCase& c : cases)
      EXPECT_EQ(after(c.scripts, c.expression), c.expected) << c.scripts << " | " << c.expression;
  }
};

TEST_F(UserBridgesScriptTest, ReputationFromItsManagerOrTheDefaults) {
  define(user(), "");
  // No manager has been given yet, so the faction counts as not attackable.
  EXPECT_FALSE(user().getAttackable(3));
  // The fallbacks differ: reputation falls back to 0, the rank to 4. A usable answer is cut to a
  // whole number, so 2.7 gives rank 2, and 3 * 40 gives 120. An answer that fits no 32-bit
  // integer, such as 1/0 or 2^40, counts as no answer and gives the fallback.
  const std::vector<BridgeCase> cases = {
      {"A._tReputationManager = nil", "u:getReputation(3)", "0"},
      {"", "u:getReputationRank(3)", "4"},
      {"A._tReputationManager = {getReputation = function(m, f) return f * 40 end,\n"
       "  getReputationRank = function(m, f) return 2.7 end,\n"
       "  getAttackable = function(m, f) return f == 3 end}",
       "u:getReputation(3)", "120"},
      {"", "u:getReputationRank(3)", "2"},
      {"A._tReputationManager.getReputation = function() return 1/0 end", "u:getReputation(3)",
       "0"},
      {"A._tReputationManager.getReputationRank = function() return 2^40 end",
       "u:getReputationRank(3)", "4"},
      {"", "u:getReputation(0/0)", "0"},
      {"A._tReputationManager = {getReputation = function() error('broken') end,\n"
       "  getReputationRank = function() error('broken') end}",
       "u:getReputation(3)", "0"},
      {"", "u:getReputationRank(3)", "4"},
  };
  expectAll(cases);
  // The last row left a manager whose functions raise; this one has getAttackable alone, so
  // faction 3 is attackable and 4 is not by the script's own comparison.
  ASSERT_TRUE(run("A._tReputationManager = {getAttackable = function(m, f) return f == 3 end}"));
  EXPECT_TRUE(user().getAttackable(3));
  EXPECT_FALSE(user().getAttackable(4));
  // One failure line is expected for each member, from the row whose function raises. The rows
  // with the infinite and the 2^40 answers reach the same fallbacks without adding to the count.
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::getReputation", "")), 1);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::getReputationRank", "")), 1);
}

TEST_F(UserBridgesScriptTest, GuildAndSocialValues) {
  // The guild id takes two steps: Sociality.getGuildData gives an object, then its GetGroupDBID
  // gives the number. Each step is broken in turn (no table, a string for the object, an object
  // without the function, an error), and each time the id is 0. The two value members pass their
  // argument on, so 5 comes back as 10 and as 6.
  const std::vector<BridgeCase> cases = {
      {"Sociality = nil", "u:getGuildID()", "0"},
      {"", "u:getGuildMemberGlory(5)", "0"},
      {"Sociality = {getGuildData = function() return {GetGroupDBID = function(t) return 77 end} "
       "end,\n"
       "  getGuildMemberGlory = function(v) return v * 2 end,\n"
       "  getPlayerTeachValue = function(v) return v + 1 end}",
       "u:getGuildID()", "77"},
      {"", "u:getGuildMemberGlory(5)", "10"},
      {"", "u:getPlayerTeachValue(5)", "6"},
      {"Sociality.getGuildData = function() return 'none' end", "u:getGuildID()", "0"},
      {"Sociality.getGuildData = function() return {} end", "u:getGuildID()", "0"},
      {"Sociality = {getGuildData = function() error('broken') end,\n"
       "  getPlayerTeachValue = function() error('broken') end}",
       "u:getGuildID()", "0"},
      {"", "u:getPlayerTeachValue(5)", "0"},
  };
  // Drops what the set-up logged, so that the counts below belong to these rows alone.
  log_.clear();
  expectAll(cases);
  // Only the first row asks for the guild id without a Sociality table; the glory row on the same
  // missing table doesn't write under this member's name.
  EXPECT_EQ(linesWith("[CClientCharUser::getGuildID] - Sociality"), 1);
  // Two rows give an unusable guild object, 'none' and {}, but just one of them ends in the
  // GetGroupDBID line.
  EXPECT_EQ(linesWith("[CClientCharUser::getGuildID] - GetGroupDBID"), 1);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::getGuildID", "")), 1);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::getPlayerTeachValue", "")), 1);
}

TEST_F(UserBridgesScriptTest, ClassExtensionValues) {
  // The script function looks its key up in the global EXT, so a row changes the values by
  // replacing EXT. The keys asked are "RACE" for the property and "TOKEN" for the method.
  define(user(), "function A.funcGetClassExtValue(self, key) return EXT[key] end");
  const std::vector<BridgeCase> cases = {
      {"EXT = {RACE = 3, TOKEN = 50}", "u.Race", "3"},
      {"", "u:getToken()", "50"},
      {"EXT = {}", "u.Race", "0"},
      {"", "u:getToken()", "0"},
      {"function A.funcGetClassExtValue() error('broken') end", "u.Race", "0"},
  };
  log_.clear();
  expectAll(cases);
  // Two lines, for the two rows in which the race has no value: the empty EXT and the function
  // that raises. The token's row with the empty EXT adds none.
  EXPECT_EQ(
      linesWith("[CClientCharUser::getRace]: extdata._nRace not find! return RACE_NONE! \r\n"), 2);
}

TEST_F(UserBridgesScriptTest, ClassExtensionDataReachTheActorTable) {
  // The clean function notes its argument count as well, because -1 must arrive as an absent
  // argument and not as a number or nil.
  define(user(),
         "function A.funcChangeAccept2Data(self, data) rec('accept', self, data.x) end\n"
         "function A.funcChangeAcceptPetList2Data(self, data) rec('pets', self, data.x) end\n"
         "function A.funcCleanClassExtPetData_Trade(...) rec('clean', select('#', ...), ...) end");
  // A member answers true when its script function ran to the end. It answers false for an
  // argument that is no finite number, for a field that is nil or holds a number in place of a
  // function, and for a function that raises.
  const std::vector<BridgeCase> cases = {
      {"", "u:acceptClassExt({x = 4})", "true"},
      {"", "u:acceptPetClassExtList({x = 5})", "true"},
      {"", "u:cleanPetClassExt_Trade(-1)", "true"},
      {"", "u:cleanPetClassExt_Trade(2)", "true"},
      {"", "u:cleanPetClassExt_Trade(1/0)", "false"},
      {"A.funcChangeAccept2Data = nil; A.funcCleanClassExtPetData_Trade = 3",
       "u:acceptClassExt({x = 4})", "false"},
      {"", "u:cleanPetClassExt_Trade(-1)", "false"},
      {"function A.funcChangeAcceptPetList2Data() error('broken') end",
       "u:acceptPetClassExtList({})", "false"},
  };
  log_.clear();
  expectAll(cases);
  // With -1 the clean function gets the player alone ("clean 1 A"), with 2 also the number ("clean
  // 2 A 2"). The call with 1/0 left no entry, so it was refused before the script was reached.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"accept A 4", "pets A 5", "clean 1 A", "clean 2 A 2"}));
  EXPECT_EQ(linesWith("CClientCharUser::acceptClassExt -- funcChangeAccept2Data"), 1);
  EXPECT_EQ(linesWith("CClientCharUser::cleanPetClassExt_Trade -- funcCleanClassExtPetData_Trade"),
            1);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::acceptPetClassExtList -- "
                                  "funcChangeAcceptPetList2Data",
                                  "")),
            1);
}

TEST_F(UserBridgesScriptTest, GmExtensionDataAndRewardNews) {
  ASSERT_TRUE(
      run("PlayerExtData = {setExtDataGM = function(p, ...) rec('set', p == u, ...) end,\n"
          "  clearAllExtDataGM = function(p, ...) rec('clear', p == u, select('#', ...)) end}\n"
          "Encourage = {onEncourageDataChange = function(...) rec('change', ...) end,\n"
          "  onSelectEncourage = function(...) rec('select', ...) end}"));
  // The second value is optional: without it the script gets one value after the player, so the
  // record reads "set true 5" with nothing behind the 5. The "true" shows that the player passed
  // is the very object held in "u".
  user().setExtDataGM(5, 10);
  user().setExtDataGM(5);
  user().clearAllExtDataGM();
  user().onEncourageDataChange(-1);
  user().onSelectEncourage(7);
  // The chunk itself must succeed: a number that is infinite or not a number is dropped quietly
  // instead of raising in the calling script. So eight calls, five above and three here, leave six
  // records.
  EXPECT_TRUE(run("u:setExtDataGM(6, 1); u:setExtDataGM(1/0); u:onSelectEncourage(0/0)"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"set true 5 10", "set true 5", "clear true 0",
                                               "change -1", "select 7", "set true 6 1"}));
  // Missing and raising: nothing else happens.
  ASSERT_TRUE(
      run("calls = {}; PlayerExtData = nil\n"
          "Encourage = {onEncourageDataChange = function() error('broken') end}"));
  // Here PlayerExtData is missing as a whole, while Encourage exists with one function that raises
  // and without the other, so three of the four calls have nothing to run.
  user().setExtDataGM(5, 10);
  user().clearAllExtDataGM();
  user().onEncourageDataChange(-1);
  user().onSelectEncourage(7);
  EXPECT_EQ(calls(), std::vector<std::string>{});
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::onEncourageDataChange", "")), 1);
  // The roles are swapped: now PlayerExtData raises and Encourage is gone.
  ASSERT_TRUE(
      run("Encourage = nil\n"
          "PlayerExtData = {setExtDataGM = function() error('broken') end,\n"
          "  clearAllExtDataGM = function() error('broken') end}"));
  user().setExtDataGM(5, 10);
  user().clearAllExtDataGM();
  user().onSelectEncourage(7);
  EXPECT_EQ(calls(), std::vector<std::string>{});
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::setExtDataGM", "")), 1);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::clearAllExtDataGM", "")), 1);
  // This member met a missing function and then a missing table, but no error, so no failure line
  // may carry its name.
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::onSelectEncourage", "")), 0);
}

TEST_F(UserBridgesScriptTest, HorseQualityAsksTheItemManagerInOrder) {
  RecordDialogs dialogs;
  // With this equipment set shown, the item manager is asked about position 25.
  dialogs.record.cEqp = 1;
  client::characters::setUserDialogs(&dialogs);
  user().setDBID(42);
  const char* manager =
      "ItemManager = {setUpdateEquipPlayerDBID = function(...) rec('set', ...) end,\n"
      "  getEquipQualityLevel = function(...) rec('quality', ...) return 6 end,\n"
      "  clearUpdateEquipPlayerDBID = function(...) rec('clear', ...) end}";
  // The manager works on a player set beforehand, so the call is framed: set the database id 42,
  // ask for the quality, clear. Leaving out the last step would keep this player set for whoever
  // asks next.
  EXPECT_EQ(after(manager, "u:getHorseQuality()"), "6");
  EXPECT_EQ(calls(), (std::vector<std::string>{"set 42", "quality 25", "clear"}));
  dialogs.record.cEqp = 0;
  // An answer that is no number gives quality 0, and the clear still follows. The replacement
  // function notes nothing, hence only "set 42" and "clear".
  EXPECT_EQ(after("calls = {}; ItemManager.getEquipQualityLevel = function(p) return 'x' end",
                  "u:getHorseQuality()"),
            "0");
  EXPECT_EQ(calls(), (std::vector<std::string>{"set 42", "clear"}));
  // One function missing: none is called.
  EXPECT_EQ(after(std::string("calls = {}; ") + manager +
                      "\nItemManager.clearUpdateEquipPlayerDBID = nil",
                  "u:getHorseQuality()"),
            "0");
  // All three functions are looked up before the first is called; otherwise "set 42" would be here
  // with no clear to undo it.
  EXPECT_EQ(calls(), std::vector<std::string>{});
  EXPECT_EQ(linesWith("CClientCharUser::getHorseQuality - ItemManager.clearUpdateEquipPlayerDBID"),
            1);
  EXPECT_EQ(after("ItemManager = nil", "u:getHorseQuality()"), "0");
  EXPECT_EQ(after("ItemManager = {setUpdateEquipPlayerDBID = function() error('broken') end,\n"
                  "  getEquipQualityLevel = function() return 6 end,\n"
                  "  clearUpdateEquipPlayerDBID = function() end}",
                  "u:getHorseQuality()"),
            "0");
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::getHorseQuality - ItemManager", "")), 1);
}

TEST_F(UserBridgesScriptTest, MercenaryAndBattleMusic) {
  CClientCharPlayer mercenary(0);
  mercenary.MPID = orvix::kernel::bxMPID{8, 9};
  // The global lets the script compare what it receives with this very object. The mercenary lives
  // in the test body, so the global is removed at the end of the test.
  luabind::globals(L)["m"] = luabind::object(L, &mercenary);
  ASSERT_TRUE(
      run("MERCENARY = {setMercenary = function(x) rec('mercenary', x == nil and 'nil' or "
          "tostring(x == m)) end}\n"
          "Actor = {onplayerchangebattle = function(...) rec('battle', ...) return true end}"));
  user().setMercenary(&mercenary);
  // The member keeps the MPID and not the pointer; null puts the empty MPID back and reaches the
  // script as nil.
  EXPECT_EQ(user()._mpidMercenary, mercenary.MPID);
  user().setMercenary(nullptr);
  EXPECT_EQ(user()._mpidMercenary, orvix::kernel::bxMPID{});
  user().setDBID(42);
  user()._bBattling = 1;
  EXPECT_TRUE(user().tryPlayBattleBgm(true));
  // The script gets the type, the database id, then the battling flag and the argument as
  // booleans. The type is read from the player so that the test doesn't fix its number.
  const std::string kind = std::to_string(user().getType());
  EXPECT_EQ(calls(), (std::vector<std::string>{"mercenary true", "mercenary nil",
                                               "battle " + kind + " 42 true true"}));
  ASSERT_TRUE(run("Actor = {onplayerchangebattle = function() return 1 end}"));
  EXPECT_TRUE(user().tryPlayBattleBgm(false)) << "any true answer";
  ASSERT_TRUE(run("Actor = {onplayerchangebattle = function() error('broken') end}"));
  EXPECT_FALSE(user().tryPlayBattleBgm(true));
  ASSERT_TRUE(run("Actor = nil; MERCENARY = {setMercenary = function() error('broken') end}"));
  EXPECT_FALSE(user().tryPlayBattleBgm(true));
  user().setMercenary(&mercenary);
  // The MPID is stored even though the script function raises, and below also when the table is
  // missing: the script is only told of the change.
  EXPECT_EQ(user()._mpidMercenary, mercenary.MPID);
  ASSERT_TRUE(run("MERCENARY = nil"));
  user().setMercenary(nullptr);
  EXPECT_EQ(user()._mpidMercenary, orvix::kernel::bxMPID{});
  EXPECT_EQ(linesWith("[CClientCharUser::tryPlayBattleBgm] - Actor"), 1);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::setMercenary", "")), 1);
  EXPECT_TRUE(run("m = nil"));
}

// The players of the team the user leaves lose the same-team flag, those
// of the team it joins gain it; players of no such team keep theirs.
TEST_F(UserBridgesScriptTest, ATeamChangeMarksThePlayersOfBothTeams) {
  CClientCharPlayer first(0), second(0), outsider(0);
  first.MPID = orvix::kernel::bxMPID{11, 1};
  second.MPID = orvix::kernel::bxMPID{12, 1};
  outsider.MPID = orvix::kernel::bxMPID{13, 1};
  // The world finds players by MPID and holds plain pointers to objects of this test body, so the
  // map is emptied before they go out of scope.
  for (CClientCharPlayer* p : {&first, &second, &outsider}) world_.players[p->MPID.value()] = p;
  user().MPID = orvix::kernel::bxMPID{10, 1};
  zephrin::TeamManager_Local teams;
  const orvix::kernel::bxMPID red{0x50, 1}, blue{0x60, 1};
  // An ASSERT inside the lambda leaves only the lambda, so a member that can't be added is
  // reported while the test goes on.
  auto add = [&](const orvix::kernel::bxMPID& team, uint8_t slot, uint32_t dbid,
                 const orvix::kernel::bxMPID& player) {
    zephrin::TeamMember member;
    member._mpidTeam = team;
    member._cIndex = slot;
    member._nDBID = dbid;
    member._mpidSA = player;
    ASSERT_TRUE(teams.addTeamMember(&member));
  };
  add(red, 0, 100, user().MPID);
  add(red, 1, 101, first.MPID);
  add(blue, 0, 102, second.MPID);
  client::characters::setCharTeamManager(&teams);
  // Set by hand, so that a change which simply cleared the flag of everyone in the world would
  // show.
  outsider._bSameTeamAsUser = 1;
  // The player takes the manager's local id of a team, not the id the members were added with; the
  // map translates one into the other, and at() throws if the team was not made.
  user().setTeamMPID(teams._mapTeamLocal.at(red));
  EXPECT_EQ(first._bSameTeamAsUser, 1);
  EXPECT_EQ(second._bSameTeamAsUser, 0);
  user().setTeamMPID(teams._mapTeamLocal.at(blue));
  EXPECT_EQ(first._bSameTeamAsUser, 0);
  EXPECT_EQ(second._bSameTeamAsUser, 1);
  // An empty id means no team: the old team's flags are cleared and nobody gains one.
  user().setTeamMPID(orvix::kernel::bxMPID{});
  EXPECT_EQ(second._bSameTeamAsUser, 0);
  EXPECT_EQ(outsider._bSameTeamAsUser, 1);
  world_.players.clear();
}

// A full team of five passes a count check from 2 without an upper bound.
TEST_F(UserBridgesScriptTest, AFullTeamPassesFromTwoWithoutABound) {
  zephrin::TeamManager_Local teams;
  const orvix::kernel::bxMPID team{0x70, 1};
  // Slots 0 to 4 with database ids 200 to 204. No player MPID is set, so the count can't depend on
  // the members being in view.
  for (uint8_t slot = 0; slot < 5; ++slot) {
    zephrin::TeamMember member;
    member._mpidTeam = team;
    member._cIndex = slot;
    member._nDBID = 200u + slot;
    ASSERT_TRUE(teams.addTeamMember(&member));
  }
  client::characters::setCharTeamManager(&teams);
  // Written straight to the field, since only the count is wanted here and not the marking that
  // setTeamMPID does.
  user()._mpidTeamLocal = teams._mapTeamLocal.at(team);
  // An upper bound of 0 means none: 5 members are at least 2 and pass. With the bound 4 the same
  // five are too many.
  EXPECT_TRUE(user().isTeamMemberCountOk(2, 0));
  EXPECT_FALSE(user().isTeamMemberCountOk(2, 4));
}

}  // namespace
}  // namespace cvchars::test
