// Property updates of team members, recovery, distance and sight.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "member_bytes.h"
#include "support/capture_appender.h"
#include "zephrin/team.h"
#include "zephrin/team_member.h"

namespace zephrin::test {
namespace {

// Checks the parts of TeamMember that change after decoding: setPro for single properties, the
// recovery counters, and the distance and sight tests. The property table pairs a type with its
// payload and a predicate, and one loop uses it for both the accepted and the refused size.
// Recovery is tested from the inside out, first the free functions recoverTick and recoverSettle
// on plain numbers, then the member methods that feed them counters. The expected numbers include
// the ends of the int32_t range, where results must stop at the limit instead of wrapping.
struct ProCase {
  uint8_t type;
  std::vector<uint8_t> payload;
  // Must be false for a fresh memberWithBuff(), since the refused update is checked with the same
  // predicate.
  std::function<bool(const TeamMember&)> applied;
};

WireBytes le() { return WireBytes(); }

std::vector<ProCase> proCases() {
  using M = const TeamMember&;
  // Payload values avoid the member's defaults for that reason. Type 10 sends 0xFFF6, which is -10
  // as a signed level; type 19 sends buff index 7, which lands in slot 6; type 20 sends 1 and
  // empties slot 0.
  return {
      {0, le().u32(0xDEADBEEF).data(), [](M m) { return m._nDBID == 0xDEADBEEF; }},
      {1, le().u32(1).u32(2).data(),
       [](M m) {
         return m._mpidSA == bxMPID{1, 2};
       }},
      {2, le().u32(3).u32(4).data(),
       [](M m) {
         return m._mpidSGW == bxMPID{3, 4};
       }},
      {3, le().u32(5).u32(6).data(),
       [](M m) {
         return m._mpidServerArea == bxMPID{5, 6};
       }},
      {4, le().u32(7).u32(8).data(),
       [](M m) {
         return m._mpidServerGateway == bxMPID{7, 8};
       }},
      {5, le().text("Renamed", 31).data(), [](M m) { return std::string(m._sName) == "Renamed"; }},
      {6, le().i32(-6).data(), [](M m) { return m._nHP == -6; }},
      {7, le().i32(7).data(), [](M m) { return m._nMP == 7; }},
      {8, le().i32(8).data(), [](M m) { return m._nHPMax == 8; }},
      {9, le().i32(9).data(), [](M m) { return m._nMPMax == 9; }},
      {10, le().u16(0xFFF6).data(), [](M m) { return m._wLv == -10; }},
      {11, le().u8(11).data(), [](M m) { return m._cJobIndex == 11; }},
      {12, le().u32(12).data(), [](M m) { return m._nMapID == 12; }},
      {13, le().u32(13).data(), [](M m) { return m._nMapImplID == 13; }},
      {14, le().f32(1).f32(2).f32(3).data(),
       [](M m) { return m._vPos.x == 1 && m._vPos.y == 2 && m._vPos.z == 3; }},
      {15, le().i32(-15).data(), [](M m) { return m._nSightCellX == -15; }},
      {16, le().i32(16).data(), [](M m) { return m._nSightCellY == 16; }},
      {17, le().u8(3).data(), [](M m) { return m._cState == 3; }},
      {18, le().i32(18).data(), [](M m) { return m._nRoll == 18; }},
      {19, le().buff({19, 1, 7, 2, 3, 4}).data(),
       [](M m) { return m.getBuffInfo(6)->_nID == 19 && m.getBuffInfo(6)->_nStack == 4; }},
      {20, le().u8(1).data(), [](M m) { return m.getBuffInfo(0)->isEmpty(); }},
      {21, le().i32(21).data(), [](M m) { return m._nEP == 21; }},
      {22, le().i32(22).data(), [](M m) { return m._nEPMax == 22; }},
      {23, le().i32(23).data(), [](M m) { return m._nHPRecover == 23; }},
      {24, le().i32(24).data(), [](M m) { return m._nMPRecover == 24; }},
      {25, le().i32(25).data(), [](M m) { return m._nEPRecover == 25; }},
  };
}

// Fills slot 0, so that the removal case has a buff to remove and its predicate starts out false.
TeamMember memberWithBuff() {
  TeamMember m;
  TeamMember::LuaBufferInfo buff;
  buff._nID = 1;
  buff._nIndex = 1;
  m.addBuffInfo(buff);
  return m;
}

TEST(TeamMemberSetPro, EveryTypeWithItsSizeAndAWrongOne) {
  Team team;
  for (const ProCase& c : proCases()) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(teamMemberProSize(c.type), c.payload.size());
    TeamMember m = memberWithBuff();
    orvix::test::CaptureAppender log;
    EXPECT_TRUE(m.setPro(&team, c.type, c.payload.data(), static_cast<uint32_t>(c.payload.size())));
    EXPECT_TRUE(c.applied(m));
    EXPECT_TRUE(log.lines().empty());

    std::vector<uint8_t> longer = c.payload;
    // One byte too many is enough to be refused: the size must match exactly, not just suffice.
    longer.push_back(0);
    TeamMember untouched = memberWithBuff();
    EXPECT_FALSE(
        untouched.setPro(&team, c.type, longer.data(), static_cast<uint32_t>(longer.size())));
    // The log is shared with the accepted update, which was checked to be silent, so this line
    // belongs to the refused one.
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "[TeamMember::setPro]: size invalid, setPro failed! cProType<" +
                                  std::to_string(c.type) + "> \r\n"});
    EXPECT_FALSE(c.applied(untouched));
  }
}

TEST(TeamMemberSetPro, BuffRemovalClearingAndUnknownTypes) {
  Team team;
  orvix::test::CaptureAppender log;
  TeamMember m = memberWithBuff();
  const uint8_t all = 255, zero = 0;
  // 255 stands for all buffs and logs nothing. 0 is an ordinary number below the first buff, so it
  // is logged as index -1.
  EXPECT_TRUE(m.setPro(&team, TM_PRO_DEL_BUFF, &all, 1));
  EXPECT_TRUE(m.getBuffInfo(0)->isEmpty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(m.setPro(&team, TM_PRO_DEL_BUFF, &zero, 1));
  // A full 18-byte entry with id 1 and buff index 101 in byte 8; the bytes not listed are 0.
  const uint8_t bad[18] = {1, 0, 0, 0, 0, 0, 0, 0, 101};
  EXPECT_TRUE(m.setPro(&team, TM_PRO_BUFF, bad, 18));
  // Unknown types are logged but still return true, and the size rule is not applied to them, as
  // the length 7 shows. A bad buff index also returns true.
  EXPECT_TRUE(m.setPro(&team, 26, &zero, 1));
  EXPECT_TRUE(m.setPro(&team, 255, &zero, 7));
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[TeamMember::delBuffInfo] buff index <-1> over flow!\r\n",
                                      "[TeamMember::addBuffInfo] buff index <100> over flow!\r\n",
                                      "[TeamMember::setPro] : cProType<26> invalid! \r\n",
                                      "[TeamMember::setPro] : cProType<255> invalid! \r\n"}));
  log.clear();
  // A missing team, missing data or an empty payload gives false with no line, unlike a wrong size
  // above.
  EXPECT_FALSE(m.setPro(nullptr, TM_PRO_JOB, &zero, 1));
  EXPECT_FALSE(m.setPro(&team, TM_PRO_JOB, nullptr, 1));
  EXPECT_FALSE(m.setPro(&team, TM_PRO_JOB, &zero, 0));
  EXPECT_TRUE(log.lines().empty());
}

TEST(TeamMemberSetPro, NameIsCutAtItsFirstZeroAndTerminated) {
  Team team;
  TeamMember m;
  m.setName("Previous long name here");
  const std::vector<uint8_t> short_ = le().text("Ab", 31).data();
  ASSERT_TRUE(m.setPro(&team, TM_PRO_NAME, short_.data(), 31));
  EXPECT_EQ(std::string(m._sName), "Ab");
  // The old name had a letter at position 10, so this shows that the rest of the field was cleared
  // too.
  EXPECT_EQ(m._sName[10], 0);
  const std::vector<uint8_t> full = le().text(std::string(31, 'z'), 31).data();
  ASSERT_TRUE(m.setPro(&team, TM_PRO_NAME, full.data(), 31));
  EXPECT_EQ(std::string(m.getName()), std::string(30, 'z'));
}

// The rate is added once for each whole thousand in the counter, scaled by factor.
struct TickCase {
  int32_t counter, value, rate;
  float factor;
  bool result;
  int32_t counterAfter, valueAfter;
};

TEST(Recovery, TickAndSettleTable) {
  // Below 2000 nothing happens and the counter is kept. From there on whole thousands are spent
  // and the rest stays: 2500 gives 2 * 10 = 20 and leaves 500. Sums stop at the int32_t limits,
  // and a NaN factor leaves the value alone while the counter is still spent.
  const TickCase ticks[] = {
      {1999, 5, 10, 1.0f, false, 1999, 5},
      {2000, 5, 10, 1.0f, true, 0, 25},
      {2500, 0, 10, 1.0f, true, 500, 20},
      {3999, 1, -3, 0.5f, true, 999, -3},  // 1 + (-9 * 0.5) = -3.5 -> -3
      {INT32_MAX, 0, INT32_MAX, 1.0f, true, INT32_MAX % 1000, INT32_MAX},
      {INT32_MAX, 0, INT32_MIN, 1.0f, true, INT32_MAX % 1000, INT32_MIN},
      {5000, 7, 1, std::numeric_limits<float>::quiet_NaN(), true, 0, 7},
  };
  for (const TickCase& c : ticks) {
    SCOPED_TRACE(c.counter);
    int32_t counter = c.counter, value = c.value;
    EXPECT_EQ(recoverTick(counter, value, c.rate, c.factor), c.result);
    EXPECT_EQ(counter, c.counterAfter);
    EXPECT_EQ(value, c.valueAfter);
  }
  int32_t counter = 1999, value = 5;
  // Settling has no threshold of 2000 and keeps no rest: 1999 holds one whole thousand, so 5
  // becomes 15 and the 999 are dropped.
  EXPECT_TRUE(recoverSettle(counter, value, 10, 1.0f));
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(value, 15);
  counter = -2500;
  value = 0;
  // Negative counters are cut towards zero: -2500 counts as -2, which gives -20.
  EXPECT_TRUE(recoverSettle(counter, value, 10, 1.0f));
  EXPECT_EQ(value, -20);
  counter = INT32_MAX;
  value = INT32_MAX;
  EXPECT_TRUE(recoverSettle(counter, value, INT32_MAX, 2.0f));
  EXPECT_EQ(value, INT32_MAX);
}

// The three pools start equal and far below their maximum but have different rates, so a result
// tells which rate was used.
TeamMember recovering(uint8_t job, uint8_t state) {
  TeamMember m;
  m._cJobIndex = job;
  m._cState = state;
  m._nHP = 10, m._nHPMax = 1000, m._nHPRecover = 10;
  m._nMP = 10, m._nMPMax = 1000, m._nMPRecover = 20;
  m._nEP = 10, m._nEPMax = 1000, m._nEPRecover = 30;
  return m;
}

struct RecoverCase {
  uint8_t job, state;
  int32_t hpTime, mpTime, epTime;  // counters after addRecoverTime(2500)
  bool mp, ep;                     // recoverMP / recoverEP results
};

TEST(Recovery, CountersByJobAndState) {
  // In state 1 HP and one more pool gain time: MP for jobs 1 and 2, EP for 0, 3 and 5. In state 2
  // only the EP of job 0 does, and in states 0 and 3 nothing.
  const RecoverCase cases[] = {
      {0, 1, 2500, 0, 2500, false, true}, {1, 1, 2500, 2500, 0, true, false},
      {2, 1, 2500, 2500, 0, true, false}, {3, 1, 2500, 0, 2500, false, true},
      {5, 1, 2500, 0, 2500, false, true}, {1, 2, 0, 0, 0, true, false},
      {0, 2, 0, 0, 2500, false, true},    {0, 0, 0, 0, 0, false, true},
      {1, 3, 0, 0, 0, true, false},
  };
  for (const RecoverCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "job " << int(c.job) << " state " << int(c.state));
    TeamMember m = recovering(c.job, c.state);
    m.addRecoverTime(2500);
    EXPECT_EQ(m._nHPRecoverTime, c.hpTime);
    EXPECT_EQ(m._nMPRecoverTime, c.mpTime);
    EXPECT_EQ(m._nEPRecoverTime, c.epTime);
    int32_t out = -1;
    EXPECT_TRUE(m.recoverHP(&out, 1.0f));
    // 2500 holds two whole thousands, so HP goes from 10 to 10 + 2 * 10 = 30. MP reaches 50 and EP
    // 70 in the same way, and a counter of 0 leaves 10.
    EXPECT_EQ(out, c.hpTime ? 30 : 10);
    out = -1;
    EXPECT_EQ(m.recoverMP(&out, 1.0f), c.mp);
    // For a pool the job does not use the call returns false and does not write out, which still
    // holds -1.
    EXPECT_EQ(out, c.mp ? (c.mpTime ? 50 : 10) : -1);
    out = -1;
    EXPECT_EQ(m.recoverEP(&out, 1.0f), c.ep);
    EXPECT_EQ(out, c.ep ? (c.epTime ? 70 : 10) : -1);
  }
}

TEST(Recovery, HpAtItsMaximumAndCappedAtIt) {
  TeamMember m = recovering(0, 1);
  m._nHP = m._nHPMax;
  m._nHPRecoverTime = 1500;
  int32_t out = 0;
  // At the maximum the saved time is thrown away, so it cannot be used after a later loss. out is
  // still written although the result is false.
  EXPECT_FALSE(m.recoverHP(&out, 1.0f));
  EXPECT_EQ(m._nHPRecoverTime, 0);
  EXPECT_EQ(out, 1000);

  m._nHP = 995;
  m._nHPRecoverTime = 2500;
  // 995 + 20 would be 1015 and is capped at 1000; the unused 500 stays in the counter.
  EXPECT_TRUE(m.recoverHP(&out, 1.0f));
  EXPECT_EQ(out, 1000);
  EXPECT_EQ(m._nHPRecoverTime, 500);

  m._nHP = 10;
  m._nHPRecoverTime = 1999;
  // Below the threshold this returns true with nothing gained, where recoverTick returns false, so
  // the result does not say that HP changed.
  EXPECT_TRUE(m.recoverHP(&out, 1.0f));
  EXPECT_EQ(out, 10);
  EXPECT_EQ(m._nHPRecoverTime, 1999);
}

TEST(Recovery, CountersSaturate) {
  TeamMember m = recovering(0, 1);
  m._nHPRecoverTime = INT32_MAX - 10;
  // The added time alone exceeds int32_t, so both counters must stop at INT32_MAX, one starting
  // near it and one at 0.
  m.addRecoverTime(UINT32_MAX);
  EXPECT_EQ(m._nHPRecoverTime, INT32_MAX);
  EXPECT_EQ(m._nEPRecoverTime, INT32_MAX);
}

struct GroundCase {
  float ax, az, bx, bz, limit;
  uint32_t otherMap;
  bool near;
};

TEST(TeamMemberDistance, DistanceAndSightTables) {
  // The offset (3, 4) is 5 apart and must be strictly below the limit. A limit of 0 therefore
  // fails even for the same point.
  const GroundCase ground[] = {
      {0, 0, 3, 4, 5.0f, 1, false},  // exactly limit apart
      {0, 0, 3, 4, 5.01f, 1, true}, {10, -10, 10, -10, 0.001f, 1, true},
      {0, 0, 0, 0, 0.0f, 1, false}, {0, 0, 0, 1, 5.0f, 2, false},  // another map
  };
  for (const GroundCase& c : ground) {
    TeamMember a, b;
    a._nMapID = 1;
    b._nMapID = c.otherMap;
    a._vPos = {c.ax, 100.0f, c.az};
    b._vPos = {c.bx, -100.0f, c.bz};  // height ignored
    EXPECT_EQ(a.checkDistance(&b, c.limit), c.near) << c.bx << "," << c.bz << " " << c.limit;
  }
  TeamMember a, b;
  // The map ids are equal here, but the second map number must match as well, however large the
  // limit.
  b._nMapImplID = 2;
  EXPECT_FALSE(a.checkDistance(&b, 1e9f));
  EXPECT_FALSE(a.checkDistance(nullptr, 1e9f));

  struct Cells {
    int32_t ax, ay, bx, by;
    bool seen;
  };
  // In sight means at most one cell away on each axis, diagonals included. INT32_MIN and INT32_MAX
  // are the farthest cells apart, yet a difference in 32 bits would wrap to 1 and count as near.
  const Cells sight[] = {{0, 0, 1, -1, true},
                         {0, 0, 2, 0, false},
                         {5, 5, 5, 3, false},
                         {INT32_MIN, 0, INT32_MAX, 0, false},
                         {INT32_MAX, 0, INT32_MAX - 1, 1, true}};
  for (const Cells& c : sight) {
    TeamMember p, q;
    p._nSightCellX = c.ax, p._nSightCellY = c.ay, q._nSightCellX = c.bx, q._nSightCellY = c.by;
    q._nMapID = 99;  // maps are not compared
    EXPECT_EQ(p.isInSight(&q), c.seen) << c.ax << "," << c.bx;
  }
  EXPECT_FALSE(a.isInSight(nullptr));
}

}  // namespace
}  // namespace zephrin::test
