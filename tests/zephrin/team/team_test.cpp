// Team records: member slots, captain, text fields, loot rules and icons.
#include "zephrin/team.h"

#include <gtest/gtest.h>

#include <string>

#include "support/capture_appender.h"

namespace zephrin::test {
namespace {

TeamMember testTeamMember(uint8_t slot, uint32_t dbid) {
  TeamMember m;
  m._mpidTeam = bxMPID{9, 1};
  m._cIndex = slot;
  m._nDBID = dbid;
  return m;
}

TEST(Team, NewTeamDefaults) {
  Team t;
  EXPECT_EQ(t._MPID, bxMPID{});
  EXPECT_STREQ(t.getName(), "");
  EXPECT_EQ(t._cMemberCount, 0);
  EXPECT_EQ(t._cCaptain, 0);
  EXPECT_EQ(t._bNameShow, 1);
  EXPECT_EQ(t._nLootMode, 0);
  EXPECT_EQ(t._nAssignRare, 1);
  EXPECT_EQ(t._nAssignMode, 0);
  for (const TeamMember& m : t._members) EXPECT_EQ(m._cIndex, 255);
  EXPECT_EQ(t._headIconTargets[7], HeadIconTarget());
  EXPECT_EQ(t._mapImpl[19].second, 0u);
}

TEST(Team, MembersJoinLeaveAndAreFound) {
  orvix::test::CaptureAppender log;
  Team t;
  for (uint8_t slot = 0; slot < 5; ++slot)
    EXPECT_TRUE(t.setMember(testTeamMember(slot, 100 + slot)));
  EXPECT_TRUE(t.isFull());
  EXPECT_EQ(t.getMemberByDBID(103), &t._members[3]);
  EXPECT_EQ(t.getMember(4)->_nDBID, 104u);
  EXPECT_EQ(t.getMember(5), nullptr);

  EXPECT_EQ(t.delMember(3), 4);
  EXPECT_EQ(t.delMember(3), 4);  // already empty
  EXPECT_EQ(t.delMember(7), 4);
  EXPECT_EQ(t.getMember(3), nullptr);
  EXPECT_EQ(t.getMemberByDBID(103), nullptr);
  EXPECT_EQ(t._members[3]._nDBID, 103u);  // other fields stay
  EXPECT_FALSE(t.isFull());
  EXPECT_TRUE(log.lines().empty());
}

TEST(Team, AMembersMpidInSightIsZeroForAnEmptyOrUnknownSlot) {
  Team t;
  TeamMember member = testTeamMember(2, 102);
  member._mpidSA = bxMPID{77, 3};
  ASSERT_TRUE(t.setMember(member));
  EXPECT_EQ(t.getMemberMPID(2), (bxMPID{77, 3}));
  EXPECT_EQ(t.getMemberMPID(1), bxMPID{});
  EXPECT_EQ(t.getMemberMPID(5), bxMPID{});
  EXPECT_EQ(t.getMemberMPID(255), bxMPID{});
  t.delMember(2);
  EXPECT_EQ(t.getMemberMPID(2), bxMPID{}) << "an emptied slot keeps its fields but no MPID";
}

TEST(Team, RefusedMembers) {
  orvix::test::CaptureAppender log;
  Team t;
  ASSERT_TRUE(t.setMember(testTeamMember(0, 100)));
  EXPECT_FALSE(t.setMember(testTeamMember(1, 100)));  // its slot is free, its id is not
  TeamMember noTeam = testTeamMember(2, 5);
  noTeam._mpidTeam = bxMPID{};
  EXPECT_FALSE(t.setMember(noTeam));
  EXPECT_FALSE(t.setMember(testTeamMember(5, 6)));
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[Team::setMember]: member already in team! \r\n",
                                      "[Team::setMember]: invalid member! \r\n",
                                      "[Team::setMember]: invalid member! \r\n"}));
  EXPECT_EQ(t._cMemberCount, 1);
}

TEST(Team, AMemberForAnOccupiedSlotReplacesItOnce) {
  Team t;
  for (uint8_t slot = 0; slot < 5; ++slot)
    ASSERT_TRUE(t.setMember(testTeamMember(slot, 100 + slot)));
  EXPECT_TRUE(t.setMember(testTeamMember(2, 200)));
  EXPECT_EQ(t._cMemberCount, 5);
  EXPECT_TRUE(t.isFull());
  EXPECT_EQ(t.getMember(2)->_nDBID, 200u);
  EXPECT_EQ(t.getMemberByDBID(102), nullptr);
}

TEST(Team, CaptainAndRules) {
  Team t;
  EXPECT_FALSE(t.setCaptain(0));  // already captain
  EXPECT_FALSE(t.setCaptain(5));
  EXPECT_TRUE(t.setCaptain(3));
  EXPECT_TRUE(t.isCaptain(3));
  EXPECT_FALSE(t.isCaptain(0));
  t._cCaptain = 7;
  EXPECT_FALSE(t.isCaptain(7));

  struct Rule {
    void (Team::*set)(int32_t);
    int32_t Team::*field;
    int32_t kept, stored, refused[3];
  };
  const Rule rules[] = {{&Team::setLootMode, &Team::_nLootMode, 0, 1, {2, -1, INT32_MIN}},
                        {&Team::setAssignMode, &Team::_nAssignMode, 0, 1, {2, -1, 100}},
                        {&Team::setAssignRare, &Team::_nAssignRare, 1, 5, {6, -1, 1000}}};
  for (const Rule& rule : rules) {
    Team team;
    for (int32_t bad : rule.refused) {
      (team.*rule.set)(bad);
      EXPECT_EQ(team.*rule.field, rule.kept) << bad;
    }
    (team.*rule.set)(rule.stored);
    EXPECT_EQ(team.*rule.field, rule.stored);
  }
}

TEST(Team, TextFieldsAreBoundedAndTerminated) {
  Team t;
  t.setName(std::string(50, 'a').c_str());
  EXPECT_EQ(std::string(t.getName()), std::string(39, 'a'));
  t.setName("ab");
  EXPECT_EQ(std::string(t.getName()), "ab");
  EXPECT_EQ(t._sName[2], 0);
  EXPECT_EQ(t._sName[38], 0);
  t.setPassword("0123456789abcdef");
  EXPECT_EQ(std::string(t.getPassword()), "0123456789ab");
  t._sName[39] = 'x';  // the reader restores the terminator
  t.setName(nullptr);
  EXPECT_STREQ(t.getName(), "");
}

TEST(Team, HeadIconsAndMapRecords) {
  Team t;
  const HeadIconTarget player(HeadIconTarget::kPlayer, 42u);
  t.setHeadIconTarget(7, player);
  t.setHeadIconTarget(8, player);
  EXPECT_EQ(t._headIconTargets[7], player);
  EXPECT_EQ(t._headIconTargets[0], HeadIconTarget());

  EXPECT_EQ(HeadIconTarget(1, 42u), HeadIconTarget(1, bxMPID{42, 99}));  // kind 1: id only
  EXPECT_FALSE(HeadIconTarget(2, bxMPID{42, 99}) == HeadIconTarget(2, bxMPID{42, 98}));
  EXPECT_EQ(HeadIconTarget(2, bxMPID{42, 99}), HeadIconTarget(2, bxMPID{42, 99}));
  EXPECT_FALSE(HeadIconTarget(1, 42u) == HeadIconTarget(2, 42u));
  EXPECT_EQ(HeadIconTarget(3, bxMPID{1, 2}).mpid(), (bxMPID{1, 2}));

  for (TeamMapImpl& record : t._mapImpl) record = {1, 2};
  t.clearMapImpl();
  for (const TeamMapImpl& record : t._mapImpl) EXPECT_EQ(record.first + record.second, 0u);
}

}  // namespace
}  // namespace zephrin::test
