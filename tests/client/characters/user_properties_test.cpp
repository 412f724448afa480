// The local player's maxima, faction and reputation kept in step with
// "EXTRA", its record, its portrait and the world; the buff list message;
// the calendar seconds of the world entry and leave; the fatigue and
// online-time starts, the landing and the account points.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "client/characters/calendar_clock.h"
#include "client/characters/char_buffers.h"
#include "user_properties_fixture.h"
#include "zephrin/server_clock.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;
using Lines = std::vector<std::string>;

// The maxima go to "EXTRA", remember the old HP and MP maxima, and show on
// the portrait only while the current value is not negative.
TEST_F(UserPropertiesTest, MaximaKeepExtraAndThePortraitInStep) {
  user_.MaxHP = 50;
  user_.HP = 20;
  user_.setMaxHP(80);
  EXPECT_EQ(user_._nLastMaxHP, 50);
  EXPECT_EQ(user_.MaxHP, 80);
  EXPECT_EQ(extra("_nHPMax"), 80.0);
  EXPECT_EQ(take(), Lines{"portraitHP 20/80"});
  user_.HP = -1;
  user_.setMaxHP(90);
  EXPECT_EQ(take(), Lines{});
  EXPECT_EQ(user_._nLastMaxHP, 80);
  user_.MaxMP = 10;
  user_.MP = 5;
  user_.setMaxMP(30);
  EXPECT_EQ(user_._nLastMaxMP, 10);
  EXPECT_EQ(take(), Lines{"portraitMP 5/30"});
  user_.setMaxMP(0);
  EXPECT_EQ(take(), Lines{});
  user_.EP = 3;
  user_.setMaxEP(9);
  EXPECT_EQ(extra("_nEPMax"), 9.0);
  EXPECT_EQ(take(), Lines{"portraitEP 3/9"});
  user_.Rage = 0;
  user_.setMaxRage(100);
  EXPECT_EQ(extra("_nRageMax"), 100.0);
  EXPECT_EQ(user_.MaxRage, 100);
  EXPECT_EQ(take(), Lines{"portraitRage 0/100"});
}

// HP, MP and EP reach the record and "EXTRA", and the portrait while they
// are not negative under a positive maximum.
TEST_F(UserPropertiesTest, CurrentValuesKeepTheRecordExtraAndThePortraitInStep) {
  user_.MaxHP = 100;
  user_.setHP(120);
  EXPECT_EQ(user_.HP, 100);
  const int32_t hp = dialogs_.record.nHP;
  EXPECT_EQ(hp, 100);
  EXPECT_EQ(extra("_nHP"), 100.0);
  EXPECT_EQ(take(), Lines{"portraitHP 100/100"});
  user_.setHP(-1);
  EXPECT_EQ(take(), Lines{});
  user_.MaxMP = 0;
  user_.setMP(0);
  const int32_t mp = dialogs_.record.nMP;
  EXPECT_EQ(mp, 0);
  EXPECT_EQ(take(), Lines{});
  user_.MaxEP = 8;
  user_.setEP(3);
  EXPECT_EQ(extra("_nEP"), 3.0);
  EXPECT_EQ(take(), Lines{"portraitEP 3/8"});
  dialogs_.hasRecord = false;
  user_.setHP(50);
  EXPECT_EQ(take(), Lines{"portraitHP 50/100"});
}

// A world character's stop tells the scripts where it stopped, its x and
// z cut to whole numbers (a coordinate that is not finite as 0); a
// figure's stop tells nothing.
TEST_F(UserPropertiesTest, AStopOfTheWorldCharacterPostsEventTwentyTwo) {
  user_._vPosition = {12.9f, 1.0f, -3.7f};
  user_.updateStopMove(0);
  user_._vPosition = {std::numeric_limits<float>::infinity(), 0.0f, 2.0f};
  user_.updateStopMove(0);
  CClientCharUser figure(1);
  figure.updateStopMove(0);
  EXPECT_EQ(take(), (Lines{"EVENT22 12 -3", "EVENT22 0 2"}));
}

// A faction change refreshes the names of all NPCs and players; the same
// faction refreshes nothing. A reputation goes to the record and the quest
// signs of all NPCs follow.
TEST_F(UserPropertiesTest, FactionAndReputationReachTheWorld) {
  EXPECT_TRUE(user_.setFaction(3));
  EXPECT_EQ(take(), (Lines{"npcNames", "playerNames"}));
  EXPECT_FALSE(user_.setFaction(3));
  EXPECT_EQ(take(), Lines{});
  user_.setReputation(-40);
  const int32_t reputation = dialogs_.record.nReputation;
  EXPECT_EQ(reputation, -40);
  EXPECT_EQ(take(), Lines{"questSigns all"});
  dialogs_.hasRecord = false;
  user_.setReputation(5);
  EXPECT_EQ(take(), Lines{"questSigns all"});
}

// One buff record of the message's form.
std::vector<uint8_t> bufferList(uint32_t count, int records) {
  std::vector<uint8_t> message(6 + records * client::characters::kBuffRecordSize, 0);
  message[0] = 833 & 0xFF;
  message[1] = 833 >> 8;
  std::memcpy(message.data() + 2, &count, sizeof count);
  for (int i = 0; i < records; ++i) {
    zephrin::LuaBufferData record{};
    record._nID = 100 + i;
    record._nIndex = i;
    std::memcpy(message.data() + 6 + i * client::characters::kBuffRecordSize, &record,
                sizeof record);
  }
  return message;
}

// The buff list: the count at byte 2 and whole records only, so a count
// that claims more than the message holds reads no further than it.
TEST_F(UserPropertiesTest, TheBufferListReadsWholeRecordsOnly) {
  const std::vector<uint8_t> two = bufferList(2, 2);
  EXPECT_EQ(user_.onBufferList(two.data(), static_cast<uint32_t>(two.size())), 0);
  EXPECT_EQ(user_._buffers.count, 2u);
  // Count 9 with one record and half of the next: the one whole record.
  std::vector<uint8_t> claims = bufferList(9, 2);
  claims.resize(claims.size() - client::characters::kBuffRecordSize / 2);
  EXPECT_EQ(user_.onBufferList(claims.data(), static_cast<uint32_t>(claims.size())), 0);
  EXPECT_EQ(user_._buffers.count, 1u);
  const int32_t kept = user_._buffers.entries[0]._nID;
  const int32_t beyond = user_._buffers.entries[1]._nID;
  EXPECT_EQ(kept, 100);
  EXPECT_EQ(beyond, 0);
}

TEST_F(UserPropertiesTest, ABufferListShorterThanItsHeadIsRefused) {
  const std::vector<uint8_t> one = bufferList(1, 1);
  ASSERT_EQ(user_.onBufferList(one.data(), static_cast<uint32_t>(one.size())), 0);
  EXPECT_EQ(user_.onBufferList(one.data(), 5), -1);
  EXPECT_EQ(linesWith("[GMA2C_PLAYER_LUA_BUFFER_LIST] bad length 5"), 1);
  EXPECT_EQ(user_.onBufferList(nullptr, 40), -1);
  // The list before stays.
  EXPECT_EQ(user_._buffers.count, 1u);
}

uint32_t g_calendar = 0;
uint32_t testCalendar() { return g_calendar; }

class UserVisitTimesTest : public UserPropertiesTest {
 protected:
  void SetUp() override {
    UserPropertiesTest::SetUp();
    client::characters::setCalendarSource(&testCalendar);
  }
  void TearDown() override {
    client::characters::setCalendarSource(nullptr);
    CClientCharUser::resetVisitTimes();
    UserPropertiesTest::TearDown();
  }
};

// The entry is the making of a world character, the leave its end; a
// character that is no world character notes neither. Before a leave the
// leave reads 0.
TEST_F(UserVisitTimesTest, EntryAndLeaveAreTheWorldCharactersMakingAndEnd) {
  CClientCharUser::resetVisitTimes();
  g_calendar = 1000;
  auto first = std::make_unique<CClientCharUser>(0);
  EXPECT_EQ(CClientCharUser::lastLoginTime(), 1000u);
  EXPECT_EQ(CClientCharUser::lastLogoutTime(), 0u);
  luabind::globals(L)["v"] = luabind::object(L, first.get());
  EXPECT_EQ(shown("v:getUserLastLogoutTime()"), "0");
  EXPECT_TRUE(run("v = nil; collectgarbage()"));
  g_calendar = 2000;
  first.reset();
  EXPECT_EQ(CClientCharUser::lastLogoutTime(), 2000u);
  g_calendar = 3000;
  { CClientCharUser figure(1); }
  EXPECT_EQ(CClientCharUser::lastLogoutTime(), 2000u);
  CClientCharUser second(0);
  luabind::globals(L)["v"] = luabind::object(L, &second);
  EXPECT_EQ(shown("v:getUserLastLogInTime()"), "3000");
  EXPECT_EQ(shown("v:getUserLastLogoutTime()"), "2000");
  EXPECT_TRUE(run("v = nil; collectgarbage()"));
}

// The online time counts from the tick its reset takes from the calendar.
TEST_F(UserVisitTimesTest, TheOnlineTimeCountsFromItsReset) {
  g_calendar = 5000;
  user_.resetOnlineTick();
  EXPECT_EQ(user_._nOnlineTick, 5000u);
  const uint32_t before = 7;
  std::memcpy(reinterpret_cast<uint8_t*>(&dialogs_.record) + 275, &before, sizeof before);
  g_calendar = 5030;
  EXPECT_EQ(shown("u:getOnlineTime()"), "37");
}

// The fatigue count starts at the server clock: the fatigue time is then
// the record's seconds; with the flag clear the type is 0 whatever the
// time.
TEST_F(UserPropertiesTest, FatigueStartsAtTheServerClock) {
  user_._nFatigueAux = 9;
  user_.resetFatigue();
  EXPECT_EQ(user_._nFatigueBase, static_cast<int32_t>(zephrin::getServerTime()));
  EXPECT_EQ(user_._nFatigueAux, 0);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&dialogs_.record);
  bytes[368] = 18000 & 0xFF;
  bytes[369] = 18000 >> 8;
  dialogs_.record.bFatigue = false;
  EXPECT_EQ(shown("u:GetFatigueType()"), "0");
  dialogs_.record.bFatigue = true;
  EXPECT_EQ(shown("u:GetFatigueType()"), "2");
}

// The class goes to the record; classes 1 and 8 show the portrait's
// second bar, 2 and 4 its first, any other class leaves them.
TEST_F(UserPropertiesTest, TheClassChoosesThePortraitsBar) {
  struct Case {
    int32_t classes;
    Lines lines;
  } cases[] = {{1, {"bars second"}},
               {8, {"bars second"}},
               {2, {"bars first"}},
               {4, {"bars first"}},
               {3, {}},
               {16, {}}};
  for (const Case& c : cases) {
    user_.setClasses(c.classes);
    EXPECT_EQ(user_.Classes, c.classes);
    const uint16_t job = dialogs_.record.cJob;
    EXPECT_EQ(job, c.classes);
    EXPECT_EQ(take(), c.lines) << c.classes;
  }
}

// The player flag (property 53) is the record's byte 57 too.
TEST_F(UserPropertiesTest, ThePlayerFlagIsTheRecordsByteToo) {
  EXPECT_TRUE(user_.updatePro(53, 6));
  EXPECT_EQ(user_._cPlayerFlag, 6);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&dialogs_.record)[57], 6);
  dialogs_.hasRecord = false;
  user_.setPlayerFlag(9);
  EXPECT_EQ(user_._cPlayerFlag, 9);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&dialogs_.record)[57], 6);
}

// Landing marks the character landed; the account points are copied.
TEST_F(UserPropertiesTest, LandingAndAccountPoints) {
  user_._bLanded = 0;
  user_.onLanded();
  EXPECT_EQ(user_._bLanded, 1);
  user_.setAccountPoints(1, 2, 3, 0x80000001u);
  EXPECT_EQ(user_._accountPoints.nPoint, 1);
  EXPECT_EQ(user_._accountPoints.nPhasePoint, 2);
  EXPECT_EQ(user_._accountPoints.nTotalPoint, 3);
  EXPECT_EQ(user_._accountPoints.nActivityFlag, 0x80000001u);
  user_.setShopDiscount(0.8f);
  EXPECT_FLOAT_EQ(user_.getShopDiscount(), 0.8f);
}

}  // namespace
}  // namespace cvchars::test
