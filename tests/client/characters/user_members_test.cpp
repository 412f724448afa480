// The local player's script members: guide marks and reward states with
// the bytes of their requests, the switch-word bits, the team-size check
// without and with a team, the target distance and the duel opponent.
#include <cfloat>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "request_points_fixture.h"
#include "zephrin/team_manager.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;

// Tests call the player's methods from Lua through the global "u" and then compare what was
// recorded. A Lua assert that fails makes run() return false, so most checks of a returned value
// sit inside the script text.
class UserMembersTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // Set after the base SetUp so that this recorder is the last one installed; the tests read the
    // request bytes from requests_, not from the base fixture's points_.
    client::characters::setCharKindPoints(&requests_);
    world_.user = &user_;
    // The script gets a plain pointer and does not own the player, so "u" must be dropped before
    // user_ is destroyed; TearDown does that.
    luabind::globals(L)["u"] = luabind::object(L, &user_);
  }
  void TearDown() override {
    // joinTeam installs a manager that is a local of the test body and is already destroyed when
    // TearDown runs, so the pointer is cleared before anything else here.
    client::characters::setCharTeamManager(nullptr);
    // The globals are released and collected while the Lua state is open and user_ still exists. A
    // test that creates other globals has to clear them itself.
    EXPECT_TRUE(run("u = nil; p = nil; got = nil; Encourage = nil; asked = nil; collectgarbage()"));
    KindTest::TearDown();
  }
  // Taking the list also empties it, so each expectation covers just the requests sent since the
  // previous call.
  std::vector<std::string> sent() { return std::exchange(requests_.requests, {}); }
  // The local player joins the team of the id, whose members are the
  // (slot, database id) pairs, held by the team manager given.
  void joinTeam(zephrin::TeamManager_Local& teams, const orvix::kernel::bxMPID& id,
                std::initializer_list<std::pair<uint8_t, uint32_t>> members) {
    // One object serves all the pairs: the team id is set once, and only the slot and the database
    // id change before each add.
    zephrin::TeamMember member;
    member._mpidTeam = id;
    for (const auto& [slot, dbid] : members) {
      member._cIndex = slot;
      member._nDBID = dbid;
      // The slot is cast because a uint8_t would be printed as a character, not as a number.
      EXPECT_TRUE(teams.addTeamMember(&member)) << int(slot);
    }
    // The manager belongs to the caller and must outlive every team call the test makes.
    client::characters::setCharTeamManager(&teams);
    // The field takes the manager's entry for the team, not the id. The entry exists only because
    // the adds above created it, so the member list must not be empty.
    user_._mpidTeamLocal = teams._mapTeamLocal.at(id);
  }

  // Declared before user_ and therefore destroyed after it, so the recorder is still there while
  // the player is torn down.
  RequestPoints requests_;
  // Built together with the fixture, before SetUp runs. A test that needs the player's own script
  // object to have its registered class builds a later player instead.
  CClientCharUser user_{0};
};

// Ids 0..255 can be marked, and each accepted mark sends one request with the id in two bytes, low
// byte first: 255 becomes "ff 00". Ids outside send nothing and read as unmarked.
TEST_F(UserMembersTest, GuideMarksWithinTheirSet) {
  struct Case {
    int id;
    bool marked;
    std::vector<std::string> requests;
  };
  // Id 0 is marked first on purpose: 256 and -256 both have the low byte 0, so a check that cut
  // the id to one byte would find them marked.
  const Case cases[] = {
      {0, true, {"e7 04 00 00"}}, {255, true, {"e7 04 ff 00"}}, {256, false, {}}, {-1, false, {}},
      {-256, false, {}},
  };
  // The marks add up on one player over the cases. Because sent() runs before the read, a request
  // caused by haveBeginnersGuide would turn up in the next expectation.
  for (const Case& c : cases) {
    const std::string id = std::to_string(c.id);
    EXPECT_TRUE(run("u:markBeginnersGuide(" + id + ")"));
    EXPECT_EQ(sent(), c.requests) << c.id;
    EXPECT_TRUE(
        run("assert(u:haveBeginnersGuide(" + id + ") == " + (c.marked ? "true" : "false") + ")"))
        << c.id;
  }
  // Ids 0 and 255 carry marks from the loop, so the reset has something to clear. Id 200 was never
  // marked singly, so only closing the guide can have set it, and closing still leaves 256 and -1
  // unmarked.
  EXPECT_TRUE(
      run("u:resetBeginnersGuide()\n"
          "assert(not u:haveBeginnersGuide(0) and not u:haveBeginnersGuide(255), 'reset')\n"
          "u:closeBeginnersGuide()\n"
          "assert(u:haveBeginnersGuide(0) and u:haveBeginnersGuide(200), 'closed')\n"
          "assert(not u:haveBeginnersGuide(256) and not u:haveBeginnersGuide(-1), 'outside')"));
  // Resetting and closing send a bare request number with no id after it.
  EXPECT_EQ(sent(), (std::vector<std::string>{"e8 04", "e9 04"}));
}

// Fly points 1..32 are bits 0..31 of the mask; ids outside shift by no
// count: inactive, and activating them changes nothing.
TEST_F(UserMembersTest, FlyPointsWithinTheirMask) {
  struct Case {
    int id;
    uint32_t mask;
  };
  // The mask builds up over the cases: id 1 sets bit 0, id 32 adds bit 31, and the rest must leave
  // 0x80000001. The shift would be id - 1, and a count cut to five bits would turn 0 into 31, 33
  // into 0 and -1 into 30, so each bad id would hit a real bit.
  const Case cases[] = {{1, 1u},           {32, 0x80000001u},  {0, 0x80000001u}, {33, 0x80000001u},
                        {-1, 0x80000001u}, {-31, 0x80000001u}, {64, 0x80000001u}};
  for (const Case& c : cases) {
    const std::string id = std::to_string(c.id);
    EXPECT_TRUE(run("u:activeFlyPoint(" + id + ")"));
    EXPECT_EQ(user_._nFlyPointMask, c.mask) << c.id;
    const bool active = c.id >= 1 && c.id <= 32;
    EXPECT_TRUE(
        run("assert(u:isFlyPointActive(" + id + ") == " + (active ? "true" : "false") + ")"))
        << c.id;
  }
  // With all the bits set, an id outside 1..32 cannot read as inactive merely because its wrapped
  // bit happens to be clear; only the range check can refuse it.
  user_._nFlyPointMask = 0xFFFFFFFFu;
  EXPECT_TRUE(
      run("assert(not u:isFlyPointActive(0) and not u:isFlyPointActive(-1) and "
          "not u:isFlyPointActive(33) and u:isFlyPointActive(17))"));
  // Activating and asking change or read the local mask alone; the server is told nothing.
  EXPECT_EQ(sent(), std::vector<std::string>{});
}

// Only a skill being cast is cancelled: state 4 with the actor reporting
// the skill; the request carries the player's id and index.
TEST_F(UserMembersTest, SkillCancelWhileCasting) {
  // Every byte of the id differs, so a swapped half or a wrong byte order would show in the
  // request.
  user_.MPID = orvix::kernel::bxMPID{0x01020304u, 0x0A0B0C0Du};
  // The actor's function reads the global "skill" when it is called, so each case changes the
  // answer by setting that global.
  define(user_, "skill = 0\nfunction A.getSkillUsing(self) return skill end");
  struct Case {
    int state, skill;
    std::vector<std::string> requests;
  };
  // After the request number come the two halves of the id and the skill in four bytes, low byte
  // first: 300 is 0x012c, sent as "2c 01 00 00". The other two cases each drop one of the
  // conditions, and either is enough to stop the request.
  const Case cases[] = {
      {4, 300, {"65 04 04 03 02 01 0d 0c 0b 0a 2c 01 00 00"}},
      {4, 0, {}},
      {2, 300, {}},
  };
  for (const Case& c : cases) {
    user_._eState = c.state;
    ASSERT_TRUE(run("skill = " + std::to_string(c.skill)));
    EXPECT_TRUE(run("u:useSkillCancel()"));
    EXPECT_EQ(sent(), c.requests) << c.state << " " << c.skill;
  }
  // TearDown does not clear these two globals, so the test does it.
  EXPECT_TRUE(run("A = nil; skill = nil"));
}

// "synchronizeAbility" reaches the player's own operation with its force
// flag.
TEST_F(UserMembersTest, AbilityReportsReachThePlayersOperation) {
  // The override answers true for id 7 alone, so the test sees the result travel back to the
  // script as well as the arguments travel in.
  struct ReportingUser : CClientCharUser {
    ReportingUser() : CClientCharUser(0) {}
    bool synchronizeAbility(int32_t id, bool force) override {
      reported.push_back(std::to_string(id) + (force ? " forced" : ""));
      return id == 7;
    }
    std::vector<std::string> reported;
  } reporting;
  // The cast hands Lua the player class and not this local subclass; the call still reaches the
  // override because the method is virtual. The script drops "r" at its end because the object
  // lives only as long as the test.
  luabind::globals(L)["r"] = luabind::object(L, static_cast<CClientCharUser*>(&reporting));
  EXPECT_TRUE(
      run("assert(r:synchronizeAbility(7, true) and not r:synchronizeAbility(3, false))\n"
          "r = nil"));
  EXPECT_EQ(reporting.reported, (std::vector<std::string>{"7 forced", "3"}));
}

// The state that is stored and sent is not the number the script reads back: 0, 1 and 2 read as 3,
// 2 and 1, and any other state tried reads as 0.
TEST_F(UserMembersTest, RewardStatesAndSelection) {
  struct Case {
    int id, state, read;
    std::vector<std::string> requests;
  };
  // State 9 is still sent as given although it reads as 0. Ids 256 and -1 lie outside the array:
  // no request goes out, and 0 is read.
  const Case cases[] = {
      {5, 0, 3, {"ea 04 05 00 00 00"}},
      {6, 1, 2, {"ea 04 06 00 01 00"}},
      {7, 2, 1, {"ea 04 07 00 02 00"}},
      {255, 9, 0, {"ea 04 ff 00 09 00"}},
      {256, 1, 0, {}},
      {-1, 1, 0, {}},
  };
  for (const Case& c : cases) {
    const std::string id = std::to_string(c.id);
    EXPECT_TRUE(run("u:markNewEncourage(" + id + ", " + std::to_string(c.state) + ")\n" +
                    "assert(u:getNewEncourageState(" + id + ") == " + std::to_string(c.read) + ")"))
        << c.id;
    EXPECT_EQ(sent(), c.requests) << c.id;
  }
  // An end before the start is refused with a log line and clears nothing, so reward 6 keeps the
  // state 1 from the loop.
  user_.resetNewEncourage(6, 5);
  EXPECT_EQ(linesWith("[CClientCharUser::resetNewEncourage] error nTo(5) < nFrom(6)"), 1);
  EXPECT_EQ(user_._acNewEncourage[6], 1);
  // A start below 0 is accepted and the end is inclusive: reward 6 is cleared while 7 keeps its 2.
  user_.resetNewEncourage(-3, 6);
  EXPECT_EQ(user_._acNewEncourage[6], 0);
  EXPECT_EQ(user_._acNewEncourage[7], 2);
  EXPECT_TRUE(run("assert(u:selectEncourage(3) == true)"));
  // The resets above send nothing, otherwise their requests would stand before this one.
  EXPECT_EQ(sent(), (std::vector<std::string>{"40 05 03 00"}));
}

// The player-killer display switches refresh the names: bit 3 the local
// player's own, bit 5 the other players' (never the local player's again).
TEST_F(UserMembersTest, PKModeSwitchesRefreshTheNames) {
  CClientCharPlayer first(0), second(0);
  first.Name = "First";
  second.Name = "Second";
  user_.Name = "Me";
  first.MPID = orvix::kernel::bxMPID{11, 1};
  second.MPID = orvix::kernel::bxMPID{12, 1};
  // The local player is in the world's list too, so the bit 5 case shows that the walk over the
  // players leaves him out.
  world_.players = {
      {first.MPID.value(), &first}, {second.MPID.value(), &second}, {user_.MPID.value(), &user_}};
  struct Case {
    uint64_t word;
    std::vector<std::string> names;
  };
  // The last word sets every bit except 3 and 5. It is built from 64-bit values because the
  // complement of a 32-bit one would leave bits 32..63 clear.
  const Case cases[] = {
      {0, {}},
      {1u << 3, {"Me"}},
      {1u << 5, {"First", "Second"}},
      {(1u << 3) | (1u << 5) | 1u, {"Me", "First", "Second"}},
      {~((uint64_t{1} << 3) | (uint64_t{1} << 5)), {}},
  };
  // The names refreshed, in the order the switches name them.
  const auto refreshed = [&] {
    // The list has a fixed order, so the comparison does not depend on the order in which the
    // method visits the world's players.
    std::vector<std::string> names;
    for (CClientCharBase* c : std::initializer_list<CClientCharBase*>{&user_, &first, &second})
      if (headTextRefreshed(*c)) names.push_back(c->Name);
    return names;
  };
  for (const Case& c : cases) {
    user_._nPlayerSwitch = c.word;
    // All three are marked again for each case, so a refresh from an earlier case cannot count for
    // this one.
    for (CClientCharBase* p : std::initializer_list<CClientCharBase*>{&user_, &first, &second})
      markHeadText(*p);
    EXPECT_TRUE(run("u:onChangePKMode()"));
    EXPECT_EQ(refreshed(), c.names) << c.word;
  }
  // The map points at players that are locals of this test, so it is emptied before they go.
  world_.players.clear();
}

// A reward whose flag the record holds is taken (1); otherwise the
// script's condition decides between ready (2) and not yet (3). Indexes
// outside the record's 1..256 write its line and still ask the script.
TEST_F(UserMembersTest, EncourageStateFromTheRecordThenTheScript) {
  // Made once the classes are registered, so that its own script object
  // is a "ClientUser".
  CClientCharUser player(0);
  // "u" now names this player instead of user_, so the script's comparison of its argument with
  // "u" tests for the right object.
  luabind::globals(L)["u"] = luabind::object(L, &player);
  // 256 is the highest index the record takes, so the upper end is covered as well as a middle
  // one.
  ASSERT_TRUE(player._encourageRecord.flags.addFlag(5));
  ASSERT_TRUE(player._encourageRecord.flags.addFlag(256));
  // Each call is noted as "is it the player:index", so an empty list proves that the script was
  // not asked. The condition holds for 0 as well as 6, so that an index outside the record can
  // also come out as ready.
  ASSERT_TRUE(
      run("asked = {}\n"
          "Encourage = {checkCondition = function(p, i)\n"
          "  asked[#asked + 1] = tostring(p == u) .. ':' .. i\n"
          "  return i == 6 or i == 0\n"
          "end}"));
  struct Case {
    int index, state;
    const char* asked;
    int overflowLines;
  };
  const Case cases[] = {
      {5, 1, "", 0},       {256, 1, "", 0},         {6, 2, "true:6", 0},   {7, 3, "true:7", 0},
      {0, 2, "true:0", 1}, {257, 3, "true:257", 1}, {-4, 3, "true:-4", 1},
  };
  for (const Case& c : cases) {
    // The log is emptied so that the record's lines are counted for one case at a time.
    log_.clear();
    ASSERT_TRUE(run("asked = {}"));
    EXPECT_EQ(value<int>("u:getEncourageState(" + std::to_string(c.index) + ")"), c.state)
        << c.index;
    EXPECT_EQ(value<std::string>("table.concat(asked, ',')"), c.asked) << c.index;
    EXPECT_EQ(linesWith("[CArrayForFlag<Size, MinValue>::checkFlag] para nData<"), c.overflowLines)
        << c.index;
  }
  // Without the condition, or when it fails, the reward is not ready.
  ASSERT_TRUE(run("Encourage = {checkCondition = function() error('broken') end}"));
  // Index 6 was ready (2) under the working condition, so the 3 here comes from the failure alone.
  EXPECT_EQ(value<int>("u:getEncourageState(6)"), 3);
  EXPECT_EQ(linesWith(failureLine("CClientCharUser::getEncourageState", "")), 1);
  ASSERT_TRUE(run("Encourage = nil; asked = nil"));
  EXPECT_EQ(value<int>("u:getEncourageState(6)"), 3);
  EXPECT_EQ(sent(), std::vector<std::string>{});
}

// Request 1220: the id, the player's database id, two zero words, the
// type's low byte and the value.
TEST_F(UserMembersTest, RankingChartRequestBytes) {
  user_.setDBID(0x01020304u);
  struct Case {
    const char* arguments;
    const char* request;
  };
  // The type keeps one byte, so 300 (0x012c) is sent as 2c. The value keeps all four, low byte
  // first: 65536 is "00 00 01 00" and -1 is four times ff.
  const Case cases[] = {
      {"1, 5", "c4 04 04 03 02 01 00 00 00 00 00 00 00 00 01 05 00 00 00"},
      {"300, -1", "c4 04 04 03 02 01 00 00 00 00 00 00 00 00 2c ff ff ff ff"},
      {"0, 65536", "c4 04 04 03 02 01 00 00 00 00 00 00 00 00 00 00 00 01 00"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(run(std::string("u:requestLatestRankingChartByType(") + c.arguments + ")"));
    EXPECT_EQ(sent(), std::vector<std::string>{c.request}) << c.arguments;
  }
}

// Auto loot is bit 36 of the switch word and the guide dialog bit 51. Setting one must keep the
// other, and both lie above bit 31, so the shifts need a 64-bit operand.
TEST_F(UserMembersTest, SwitchWordBits) {
  user_._nPlayerSwitch = uint64_t{1} << 36;
  user_.setDBID(9);
  EXPECT_TRUE(
      run("assert(u:isAutoLootOn(), 'loot')\n"
          "assert(not u:isAutoShowGuideDlg(), 'guide off')\n"
          "u:setAutoShowGuideDlg(true)\n"
          "assert(u:isAutoShowGuideDlg() and u:isAutoLootOn(), 'guide on')"));
  EXPECT_EQ(user_._nPlayerSwitch, (uint64_t{1} << 36) | (uint64_t{1} << 51));
  // The change is reported once, through requests_ and with the whole word, not just the bit that
  // changed.
  EXPECT_EQ(points_.take(), std::vector<std::string>{});
  EXPECT_EQ(requests_.take(),
            (std::vector<std::string>{"equipSwitch " + std::to_string(user_._nPlayerSwitch)}));
}

TEST_F(UserMembersTest, TeamSizeWithoutAndWithATeam) {
  EXPECT_TRUE(
      run("assert(u:isTeamMemberCountOk(1, 0) == false, 'no team')\n"
          "assert(u:isTeamMemberGuildSame() == true, 'guild without a team')"));
  EXPECT_EQ(linesWith("[CClientCharUser::isTeamMemberCountOk]: User has not team! \r\n"), 1);
  zephrin::TeamManager_Local teams;
  // Slot 2 stays empty, so the size has to be the number of members, three, and not the highest
  // slot.
  joinTeam(teams, orvix::kernel::bxMPID{0x10, 0x20}, {{0, 70}, {1, 71}, {3, 73}});
  // The arguments are the least and the greatest size, both inclusive, and a greatest of 0 means
  // no upper limit. Three members pass (3, 0) and (1, 3); (4, 0) asks for more and (1, 2) allows
  // fewer.
  EXPECT_TRUE(
      run("assert(u:isTeamMemberCountOk(3, 0) and u:isTeamMemberCountOk(1, 3), 'three')\n"
          "assert(not u:isTeamMemberCountOk(4, 0) and not u:isTeamMemberCountOk(1, 2), 'range')\n"
          "assert(u:isTeamMemberGuildSame(), 'guild')"));
  // The log was not cleared, so the count of 1 is the line from before the team existed and no
  // call since has added another.
  EXPECT_EQ(linesWith("User has not team"), 1);
}

// The favour checks read the friends dialog's entries: every other member
// a friend with enough favour both ways; the captain's favour averaged over
// the members of slots 1..4, 0 when none is counted.
TEST_F(UserMembersTest, TeamFavourFromTheFriendEntries) {
  // Stands in for the friends dialog: a database id without an entry is no friend, and the two
  // favour values are then left untouched.
  struct Friends : client::characters::UserDialogs {
    std::map<uint32_t, std::pair<int32_t, int32_t>> entries;
    bool friendFavour(uint32_t dbid, int32_t& toOther, int32_t& toSelf) override {
      const auto found = entries.find(dbid);
      if (found == entries.end()) return false;
      std::tie(toOther, toSelf) = found->second;
      return true;
    }
  } friends;
  client::characters::setUserDialogs(&friends);
  EXPECT_TRUE(run("assert(u:checkTeamFavor(0, 0) == false and u:isTeamFavorOk(0) == false)"));
  EXPECT_EQ(linesWith("[CClientCharUser::isTeamFavorOk]: User has not team! \r\n"), 1);

  zephrin::TeamManager_Local teams;
  // The captain, the player and a member.
  joinTeam(teams, orvix::kernel::bxMPID{0x10, 0x20}, {{0, 501}, {1, 502}, {2, 503}});
  // The player's own slot, matching the member 502 whose database id he gets below.
  user_._cTeamIndex = 1;
  CClientCharPlayer captain(0), third(0);
  captain.MPID = orvix::kernel::bxMPID{100, 1};
  captain.setDBID(501);
  third.MPID = orvix::kernel::bxMPID{102, 1};
  third.setDBID(503);
  user_.MPID = orvix::kernel::bxMPID{101, 1};
  user_.setDBID(502);
  // The third player is left out for now: his slot is occupied but nobody in the world has his
  // database id, and each check has its own line for that.
  world_.players = {{captain.MPID.value(), &captain}, {user_.MPID.value(), &user_}};
  friends.entries = {{501, {30, 40}}};
  EXPECT_TRUE(run("assert(u:checkTeamFavor(0, 0) == false)"));
  EXPECT_EQ(linesWith("[CClientCharUser::checkTeamFavor]: team'member is NULL! \r\n"), 1);
  EXPECT_TRUE(run("assert(u:isTeamFavorOk(0) == false)"));
  EXPECT_EQ(linesWith("[CClientCharUser::isTeamFavorOk]: Find team member(2) failed! \r\n"), 1);
  world_.players[third.MPID.value()] = &third;

  struct Case {
    std::map<uint32_t, std::pair<int32_t, int32_t>> entries;
    const char* checks;  // checkTeamFavor (20, 10), (21, 10), (20, 11); isTeamFavorOk 40, 41
    int notFriendLines;  // for each member, by the two calls of isTeamFavorOk
  };
  // In the first case 20 and 10 are exactly enough for member 503, so raising either limit by one
  // fails. The average uses the favour 40 of the captain's entry for slots 1 and 2: (40 + 40) / 2
  // = 40, which passes 40 but not 41. The entry of 503 plays no part in it, as the last case
  // shows.
  const Case cases[] = {
      {{{501, {30, 40}}, {503, {20, 10}}}, "true false false true false", 0},
      {{{501, {30, 40}}, {503, {25, 15}}}, "true true true true false", 0},
      {{{503, {20, 10}}}, "false false false false false", 2},
      {{{501, {30, 40}}}, "false false false true false", 0},
  };
  for (const Case& c : cases) {
    friends.entries = c.entries;
    log_.clear();
    EXPECT_EQ(shown("tostring(u:checkTeamFavor(20, 10)) .. ' ' .. tostring(u:checkTeamFavor(21, "
                    "10)) .. ' ' .. tostring(u:checkTeamFavor(20, 11)) .. ' ' .. "
                    "tostring(u:isTeamFavorOk(40)) .. ' ' .. tostring(u:isTeamFavorOk(41))"),
              c.checks)
        << c.checks;
    for (const char* dbid : {"502", "503"})
      EXPECT_EQ(linesWith(std::string("[CClientCharUser::isTeamFavorOk]: Caption(501) is not "
                                      "TeamMember(") +
                          dbid + ")'s friend! \r\n"),
                c.notFriendLines)
          << c.checks << " " << dbid;
  }

  // A team of the captain alone counts no member: the average is 0.
  zephrin::TeamManager_Local alone;
  // This replaces both the manager and the player's team. The captain sits in slot 0, which the
  // average leaves out.
  joinTeam(alone, orvix::kernel::bxMPID{0x30, 0x40}, {{0, 501}});
  // With nobody counted there is nothing to divide by; the resulting 0 meets the limit 0 but not
  // 1.
  EXPECT_EQ(shown("tostring(u:isTeamFavorOk(0)) .. ' ' .. tostring(u:isTeamFavorOk(1))"),
            "true false");
  // The players and the friends object are locals, so the world and the dialogs let go of them
  // before the test returns.
  world_.players.clear();
  client::characters::setUserDialogs(nullptr);
}

TEST_F(UserMembersTest, TargetDistanceAndDuelOpponent) {
  // The number is FLT_MAX written as a double. Lua compares doubles, and the widening from float
  // is exact, so equality holds.
  EXPECT_TRUE(run("assert(u:getTargetDis() == 3.4028234663852886e38, 'no target')"));
  CClientCharPlayer first(0), second(0);
  first.MPID = orvix::kernel::bxMPID{1, 1};
  second.MPID = orvix::kernel::bxMPID{2, 2};
  world_.players[first.MPID.value()] = &first;
  world_.players[second.MPID.value()] = &second;
  luabind::globals(L)["p"] = luabind::object(L, &second);
  user_.setDuelTarget(first.MPID);
  // Whatever the first choice of opponent recorded is dropped, and the head texts are marked only
  // afterwards, so the checks below see the second change alone.
  points_.take();
  requests_.take();
  markHeadText(first);
  markHeadText(second);
  // The opponent is kept as an id and looked up among the world's players. The script passes
  // p.MPID, gets the same player back, and nil is never the opponent.
  EXPECT_TRUE(
      run("assert(u:getDuelTarget() ~= nil and not u:isDuelTarget(p), 'first')\n"
          "u:setDuelTarget(p.MPID)\n"
          "assert(u:getDuelTarget() == p and u:isDuelTarget(p), 'second')\n"
          "assert(not u:isDuelTarget(nil), 'nil')"));
  // The old opponent's head text and the new one's are refreshed.
  EXPECT_TRUE(headTextRefreshed(first));
  EXPECT_TRUE(headTextRefreshed(second));
  EXPECT_EQ(requests_.take(), std::vector<std::string>{});
}

// The team checks look the members up by database id: the captain and
// every occupied slot 1..4 must be found and agree.
TEST_F(UserMembersTest, TeamMembersAgreeOrSayWhoIsMissing) {
  // The names serve twice, as the method to call and as the prefix of its log line.
  const char* const labels[] = {"isTeamMemberSexSame", "isTeamMemberClassSame",
                                "isTeamMemberJobSame"};
  for (const char* label : labels) {
    EXPECT_TRUE(run(std::string("assert(u:") + label + "() == false)")) << label;
    EXPECT_EQ(linesWith(std::string("[CClientCharUser::") + label + "]: User has not team! \r\n"),
              1)
        << label;
  }
  EXPECT_TRUE(run("assert(u:checkTeamLV(1, 0) == false)"));

  zephrin::TeamManager_Local teams;
  // The ids share only the hundreds digit: 20301, 30355 and 40377 all have a 3 there. The class
  // check goes by that digit, so these members count as one class.
  const uint32_t dbids[] = {20301, 30355, 40377};  // class digits 3, 3, 3
  joinTeam(teams, orvix::kernel::bxMPID{0x10, 0x20}, {{0, dbids[0]}, {1, dbids[1]}, {2, dbids[2]}});
  // The manager already knows the team, but the world holds no players yet, so the captain's
  // database id finds nobody.
  for (const char* label : labels) {
    EXPECT_TRUE(run(std::string("assert(u:") + label + "() == false)")) << label;
    EXPECT_EQ(
        linesWith(std::string("[CClientCharUser::") + label + "]: Team has not caption! \r\n"), 1)
        << label;
  }
  CClientCharPlayer captain(0), second(0), third(0);
  CClientCharPlayer* players[] = {&captain, &second, &third};
  // Sex and classes are equal for all three while the levels run 10, 11, 12, so only the level
  // limits can tell the members apart.
  for (int i = 0; i < 3; ++i) {
    players[i]->MPID = orvix::kernel::bxMPID{100u + i, 1};
    players[i]->setDBID(dbids[i]);
    players[i]->setSex(1);
    players[i]->setClasses(2);
    players[i]->setLevel(10 + i);
  }
  // The third player is missing at first, so the lookup fails at slot 2, after the captain and
  // slot 1 were found.
  world_.players[captain.MPID.value()] = &captain;
  world_.players[second.MPID.value()] = &second;
  EXPECT_TRUE(run("assert(u:isTeamMemberSexSame() == false)"));
  EXPECT_EQ(linesWith("[CClientCharUser::isTeamMemberSexSame]: Find team member(2) failed! \r\n"),
            1);
  EXPECT_TRUE(run("assert(u:checkTeamLV(1, 0) == false)"));
  EXPECT_EQ(linesWith("[CClientCharUser::checkTeamLV]: team'member not find!\r\n"), 1);
  world_.players[third.MPID.value()] = &third;
  // Both level limits are inclusive and an upper limit of 0 means none. (11, 0) fails on the
  // captain's 10, and (10, 11) fails on the third member's 12.
  EXPECT_TRUE(
      run("assert(u:isTeamMemberSexSame() and u:isTeamMemberJobSame(), 'same')\n"
          "assert(u:isTeamMemberClassSame(), 'class digits')\n"
          "assert(u:checkTeamLV(10, 12) and u:checkTeamLV(10, 0), 'levels')\n"
          "assert(not u:checkTeamLV(11, 0) and not u:checkTeamLV(10, 11), 'level range')"));
  // One member who differs is enough. The new id 40477 has a 4 as its hundreds digit, against 3
  // for the others.
  third.setSex(0);
  third.setClasses(5);
  third.setDBID(40477);
  EXPECT_TRUE(
      run("assert(not u:isTeamMemberSexSame() and not u:isTeamMemberJobSame() and\n"
          "       not u:isTeamMemberClassSame())"));
}

}  // namespace
}  // namespace cvchars::test
