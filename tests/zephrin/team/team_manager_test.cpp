// The team manager: pool, map, hooks and their log lines.
#include "zephrin/team_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_appender.h"

namespace zephrin::test {
namespace {

// Counts the hook calls and keeps their arguments; the pool is sized small
// so that growth is exercised.
class CountingManager : public TeamManager_Local {
 public:
  explicit CountingManager(uint32_t teams = 1) { _Pool.sizing(teams); }

  struct Call {
    std::string hook;
    bxMPID localId;
    uint32_t dbid = 0;
    int a = 0, b = 0;
  };
  std::vector<Call> calls;

  bool onAddTeamMember(const bxMPID& localId, const TeamMember* member) override {
    calls.push_back({"add", localId, member->_nDBID});
    return false;
  }
  bool onKickTeamMember(const bxMPID& localId, const TeamMember* member, bool empty) override {
    calls.push_back({"kick", localId, member->_nDBID, member->_cIndex, empty});
    return false;
  }
  bool onChangeCaptain(const bxMPID& localId, uint8_t oldCaptain, uint8_t newCaptain) override {
    calls.push_back({"captain", localId, 0, oldCaptain, newCaptain});
    return false;
  }
};

const bxMPID kServerTeam{0x10, 0x20};

TeamMember member(uint8_t slot, uint32_t dbid, bxMPID team = kServerTeam) {
  TeamMember m;
  m._mpidTeam = team;
  m._cIndex = slot;
  m._nDBID = dbid;
  return m;
}

TEST(TeamManager, AddTeamAndItsEdges) {
  orvix::test::CaptureAppender log;
  CountingManager manager;
  EXPECT_EQ(manager.addTeam(bxMPID{}), bxMPID{});
  const bxMPID local = manager.addTeam(kServerTeam);
  ASSERT_NE(local, bxMPID{});
  Team* team = manager.getTeam(local);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->_MPID, kServerTeam);
  EXPECT_EQ(manager._mapTeamLocal.at(kServerTeam), local);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(manager.getTeam(bxMPID{}), nullptr);
  EXPECT_EQ(manager.getTeam(bxMPID{local.key, local.index + 1}), nullptr);  // a free slot
  EXPECT_TRUE(log.lines().empty());
  // An index beyond the pool is the pool's Error line.
  EXPECT_EQ(manager.getTeam(bxMPID{1, 64}), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("]mpid._Index(64) >=_nMaxCount(64).mpid._Key:1"));
}

TEST(TeamManager, ASecondTeamForTheSameServerIdReleasesTheFirst) {
  CountingManager manager;
  const bxMPID first = manager.addTeam(kServerTeam);
  const bxMPID second = manager.addTeam(kServerTeam);
  EXPECT_NE(first, second);
  EXPECT_EQ(manager.getTeam(first), nullptr);
  EXPECT_NE(manager.getTeam(second), nullptr);
  EXPECT_EQ(manager._mapTeamLocal.at(kServerTeam), second);
  EXPECT_EQ(manager._Pool.usedCount(), 1u);
}

TEST(TeamManager, MembersOfAnUnknownTeamCreateIt) {
  orvix::test::CaptureAppender log;
  CountingManager manager;
  const TeamMember first = member(1, 501);
  EXPECT_TRUE(manager.addTeamMember(&first));
  ASSERT_EQ(manager.calls.size(), 1u);
  const bxMPID local = manager._mapTeamLocal.at(kServerTeam);
  EXPECT_EQ(manager.calls[0].hook, "add");
  EXPECT_EQ(manager.calls[0].localId, local);
  EXPECT_EQ(manager.calls[0].dbid, 501u);
  Team* team = manager.getTeam(local);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->_MPID, kServerTeam);
  EXPECT_EQ(team->getMember(1)->_nDBID, 501u);

  const TeamMember again = member(2, 501);
  EXPECT_FALSE(manager.addTeamMember(&again));
  TeamMember invalid = member(5, 9);
  EXPECT_FALSE(manager.addTeamMember(&invalid));
  EXPECT_FALSE(manager.addTeamMember(nullptr));
  EXPECT_EQ(manager.calls.size(), 1u);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[Team::setMember]: member already in team! \r\n",
                                      "[TeamManager_Local::addTeamMember]: member invalid! \r\n",
                                      "[TeamManager_Local::addTeamMember]: member invalid! \r\n"}));
}

TEST(TeamManager, KickingMembersAndTheEmptyFlag) {
  orvix::test::CaptureAppender log;
  CountingManager manager;
  const TeamMember a = member(0, 1), b = member(3, 2);
  ASSERT_TRUE(manager.addTeamMember(&a));
  ASSERT_TRUE(manager.addTeamMember(&b));
  manager.calls.clear();
  const bxMPID local = manager._mapTeamLocal.at(kServerTeam);

  EXPECT_TRUE(manager.kickTeamMember(kServerTeam, 3));
  EXPECT_TRUE(manager.kickTeamMember(kServerTeam, 0));
  ASSERT_EQ(manager.calls.size(), 2u);
  EXPECT_EQ(manager.calls[0].dbid, 2u);
  EXPECT_EQ(manager.calls[0].a, 3);  // the copy was taken before removal
  EXPECT_EQ(manager.calls[0].b, 0);
  EXPECT_EQ(manager.calls[1].localId, local);
  EXPECT_EQ(manager.calls[1].b, 1);
  EXPECT_NE(manager.getTeam(local), nullptr);  // the team stays until removed

  EXPECT_FALSE(manager.kickTeamMember(kServerTeam, 0));  // empty slot
  EXPECT_FALSE(manager.kickTeamMember(kServerTeam, 5));
  EXPECT_FALSE(manager.kickTeamMember(bxMPID{}, 0));
  EXPECT_FALSE(manager.kickTeamMember(bxMPID{1, 1}, 0));
  EXPECT_EQ(manager.calls.size(), 2u);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[TeamManager_Local::kickTeamMember]: NULL == pMember! \r\n",
                "[TeamManager_Local::kickTeamMember]: INVALID_MPID == mpidTeamLocal! \r\n"}));
}

TEST(TeamManager, CaptainChangesLogUnderTheKickTag) {
  orvix::test::CaptureAppender log;
  CountingManager manager;
  manager.addTeam(kServerTeam);
  EXPECT_TRUE(manager.setCaptain(kServerTeam, 4));  // the slot need not hold a member
  ASSERT_EQ(manager.calls.size(), 1u);
  EXPECT_EQ(manager.calls[0].hook, "captain");
  EXPECT_EQ(manager.calls[0].a, 0);
  EXPECT_EQ(manager.calls[0].b, 4);
  EXPECT_FALSE(manager.setCaptain(kServerTeam, 4));
  EXPECT_FALSE(manager.setCaptain(kServerTeam, 5));
  EXPECT_FALSE(manager.setCaptain(bxMPID{3, 3}, 1));
  EXPECT_EQ(manager.calls.size(), 1u);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[TeamManager_Local::kickTeamMember]: setCaptain failed! \r\n",
                "[TeamManager_Local::kickTeamMember]: INVALID_MPID == mpidTeamLocal! \r\n"}));

  // A map entry whose team is gone from the pool.
  log.clear();
  manager._mapTeamLocal[bxMPID{4, 4}] = bxMPID{77, 0};
  EXPECT_FALSE(manager.setCaptain(bxMPID{4, 4}, 1));
  EXPECT_FALSE(manager.kickTeamMember(bxMPID{4, 4}, 1));
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[TeamManager_Local::kickTeamMember]: NULL == pTeam! \r\n",
                                      "[TeamManager_Local::kickTeamMember]: NULL == pTeam! \r\n"}));
}

TEST(TeamManager, RemovedTeamsStayUnreachableAfterTheirSlotIsReused) {
  orvix::test::CaptureAppender log;
  CountingManager manager;
  const bxMPID old = manager.addTeam(kServerTeam);
  manager.removeTeam(kServerTeam);
  EXPECT_EQ(manager.getTeam(old), nullptr);
  EXPECT_EQ(manager._mapTeamLocal.count(kServerTeam), 0u);
  const bxMPID reused = manager.addTeam(bxMPID{5, 5});
  EXPECT_EQ(reused.index, old.index);
  EXPECT_EQ(manager.getTeam(old), nullptr);
  EXPECT_NE(manager.getTeam(reused), nullptr);
  manager.removeTeam(bxMPID{8, 8});
  EXPECT_EQ(manager._Pool.usedCount(), 1u);
  EXPECT_TRUE(log.lines().empty());
}

TEST(TeamManager, PoolGrowsByBlocksOf64) {
  CountingManager manager(32);
  EXPECT_EQ(manager._Pool.maxCount(), 64u);
  for (uint32_t i = 1; i <= 65; ++i) ASSERT_NE(manager.addTeam(bxMPID{i, 1}), bxMPID{});
  EXPECT_EQ(manager._Pool.maxCount(), 128u);
  EXPECT_EQ(manager._Pool.usedCount(), 65u);
  for (uint32_t i = 1; i <= 65; ++i)
    EXPECT_EQ(manager.getTeam(manager._mapTeamLocal.at(bxMPID{i, 1}))->_MPID, (bxMPID{i, 1}));
}

}  // namespace
}  // namespace zephrin::test
