// Decoding team members from their wire form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_bytes.h"
#include "support/capture_appender.h"
#include "zephrin/team_member.h"

namespace zephrin::test {
namespace {

// Feeds built records to TeamMember::decode and checks the result, the fields, the buff slots and
// the log. A good record returns the number of bytes read, a refused one -1. On the wire and in
// delBuffInfo buffs are numbered from 1, while getBuffInfo counts slots from 0, so buff 1 is found
// in slot 0. decode stores each buff as it reads it, so a record that fails late leaves the
// earlier ones in the member.
TEST(TeamMemberDecode, HeadFieldsLandInTheirMemoryFields) {
  MemberFields f;
  f.name = std::string(31, 'n');  // fills the field without a zero byte
  const std::vector<uint8_t> bytes = memberRecord(f, {});
  TeamMember m;
  ASSERT_EQ(m.decode(bytes.data(), static_cast<uint32_t>(bytes.size())), 157);
  EXPECT_EQ(m._mpidTeam, (bxMPID{0x11, 0x22}));
  EXPECT_EQ(m._cIndex, 2);
  EXPECT_EQ(m._nDBID, 0xA0B0C0D0u);
  EXPECT_EQ(m._mpidSA, (bxMPID{1, 2}));
  EXPECT_EQ(m._mpidSGW, (bxMPID{3, 4}));
  EXPECT_EQ(m._mpidServerArea, (bxMPID{5, 6}));
  EXPECT_EQ(m._mpidServerGateway, (bxMPID{7, 8}));
  // All 31 wire bytes are letters, but the last byte in memory is needed for the terminator, so 30
  // remain.
  EXPECT_EQ(std::string(m._sName), std::string(30, 'n'));
  EXPECT_EQ(m._nHP, 100);
  EXPECT_EQ(m._nMP, 50);
  EXPECT_EQ(m._nEP, 25);
  EXPECT_EQ(m._nHPMax, 200);
  EXPECT_EQ(m._nMPMax, 150);
  EXPECT_EQ(m._nEPMax, 125);
  EXPECT_EQ(m._nHPRecover, 10);
  EXPECT_EQ(m._nMPRecover, 5);
  EXPECT_EQ(m._nEPRecover, 3);
  // The level was sent as the unsigned value 0xFFFE and must come back with its sign.
  EXPECT_EQ(m._wLv, -2);
  EXPECT_EQ(m._cJobIndex, 3);
  EXPECT_EQ(m._nMapID, 1001u);
  EXPECT_EQ(m._nMapImplID, 7u);
  EXPECT_EQ(m._vPos.x, 1.5f);
  EXPECT_EQ(m._vPos.y, -2.25f);
  EXPECT_EQ(m._vPos.z, 3.0f);
  EXPECT_EQ(m._nSightCellX, -4);
  EXPECT_EQ(m._nSightCellY, 9);
  EXPECT_EQ(m._cState, 3);
  EXPECT_EQ(m._nRoll, 77);
  EXPECT_EQ(m._nRace, 2);
  EXPECT_EQ(m._nSex, 1);
  // The recovery counters are not part of the record, so this one keeps its starting value.
  EXPECT_EQ(m._nHPRecoverTime, 0);
  EXPECT_TRUE(m.isValid());
}

TEST(TeamMemberDecode, NewMemberDefaults) {
  TeamMember m;
  EXPECT_EQ(m._cIndex, 255);
  EXPECT_EQ(m._cState, 1);
  // A new member has no team id and index 255. With an id set, index 4 is accepted and 5 is not;
  // an id whose second half is 0 still counts as set.
  EXPECT_FALSE(m.isValid());
  for (int slot = 0; slot < 100; ++slot) EXPECT_TRUE(m.getBuffInfo(slot)->isEmpty());
  m._mpidTeam = bxMPID{1, 0};
  m._cIndex = 4;
  EXPECT_TRUE(m.isValid());
  m._cIndex = 5;
  EXPECT_FALSE(m.isValid());
}

// count may disagree with entries, and cut shortens the finished record, so a case can make decode
// stop at a chosen byte.
struct DecodeCase {
  const char* what;
  int count;       // buff count byte
  size_t entries;  // buff entries actually written
  size_t cut;      // bytes removed from the end
  int32_t result;
  const char* line;  // expected Error text, empty for none
  int storedBuffs;   // slots filled afterwards
};

class TeamMemberDecodeCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TeamMemberDecodeCases, ResultLogAndBuffs) {
  const DecodeCase& c = GetParam();
  std::vector<BuffEntry> buffs = numberedBuffs(static_cast<int>(c.entries));
  std::vector<uint8_t> bytes = memberRecord(MemberFields{}, static_cast<uint8_t>(c.count), buffs);
  bytes.resize(bytes.size() - c.cut);
  orvix::test::CaptureAppender log;
  TeamMember m;
  EXPECT_EQ(m.decode(bytes.data(), static_cast<uint32_t>(bytes.size())), c.result) << c.what;
  // A case without a line demands a log that is empty altogether, not just one without errors.
  if (*c.line)
    EXPECT_TRUE(log.contains(c.line)) << c.what;
  else
    EXPECT_TRUE(log.lines().empty()) << c.what;
  int stored = 0;
  for (int slot = 0; slot < 100; ++slot) stored += m.getBuffInfo(slot)->isEmpty() ? 0 : 1;
  EXPECT_EQ(stored, c.storedBuffs) << c.what;
}

// In the cut case 16 of the second entry's 18 bytes are gone, which leaves 2 to report and one
// stored buff. 101 buffs are refused by the count itself, before any entry is looked for.
INSTANTIATE_TEST_SUITE_P(
    Table, TeamMemberDecodeCases,
    ::testing::Values(DecodeCase{"no buffs", 0, 0, 0, 157, "", 0},
                      DecodeCase{"two buffs", 2, 2, 0, 157 + 36, "", 2},
                      DecodeCase{"a hundred buffs", 100, 100, 0, 157 + 1800, "", 100},
                      DecodeCase{"101 buffs", 101, 0, 0, -1,
                                 "[TeamMember::decode] error buff count <101>!\r\n", 0},
                      DecodeCase{"head one byte short", 0, 0, 1, -1,
                                 "[TeamMember::decode] size<156> less than TeamMemberData!\r\n", 0},
                      DecodeCase{"second entry cut to 2 bytes", 2, 2, 16, -1,
                                 "[TeamMember::decode] size <2> less than LuaBufferInfo size!\r\n",
                                 1},
                      DecodeCase{"entries missing", 3, 0, 0, -1,
                                 "[TeamMember::decode] size <0> less than LuaBufferInfo size!\r\n",
                                 0}));

TEST(TeamMemberDecode, BadSlotNumbersAreSkippedAndCounted) {
  std::vector<BuffEntry> buffs = numberedBuffs(3);
  // Wire index 0 becomes slot -1 and 101 becomes slot 100, both outside 0..99. They are logged and
  // skipped, yet their bytes still count: 157 + 54 = 211.
  buffs[0].index = 0;
  buffs[2].index = 101;
  const std::vector<uint8_t> bytes = memberRecord(MemberFields{}, buffs);
  orvix::test::CaptureAppender log;
  TeamMember m;
  EXPECT_EQ(m.decode(bytes.data(), static_cast<uint32_t>(bytes.size())), 157 + 3 * 18);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                "[TeamMember::addBuffInfo] buff index <-1> over flow!\r\n",
                                "[TeamMember::addBuffInfo] buff index <100> over flow!\r\n"}));
  const TeamMember::LuaBufferInfo* kept = m.getBuffInfo(1);
  ASSERT_NE(kept, nullptr);
  // The unary plus hands over a copied value, as EXPECT_EQ takes references, and widens byte
  // fields to int so that a failure prints a number.
  EXPECT_EQ(+kept->_nID, 1002);
  EXPECT_EQ(+kept->_nTime, 20);
  EXPECT_EQ(+kept->_nIndex, 2);
  EXPECT_EQ(+kept->_nValue1, -2);
  EXPECT_EQ(+kept->_nValue2, 14);
  EXPECT_EQ(+kept->_nStack, 2);
  EXPECT_TRUE(m.getBuffInfo(0)->isEmpty());
  EXPECT_TRUE(m.getBuffInfo(99)->isEmpty());
}

TEST(TeamMemberDecode, SlotsTheRecordDoesNotNameKeepTheirBuffs) {
  TeamMember m;
  TeamMember::LuaBufferInfo old;
  old._nID = 5;
  // Index 50 lands in slot 49. The record names only buff 1, so decoding into a used member merges
  // its buffs instead of replacing them.
  old._nIndex = 50;
  ASSERT_TRUE(m.addBuffInfo(old));
  const std::vector<uint8_t> bytes = memberRecord(MemberFields{}, numberedBuffs(1));
  EXPECT_EQ(m.decode(bytes.data(), static_cast<uint32_t>(bytes.size())), 175);
  EXPECT_EQ(+m.getBuffInfo(49)->_nID, 5);
  EXPECT_EQ(+m.getBuffInfo(0)->_nID, 1001);
}

TEST(TeamMemberDecode, NullDataIsRefused) {
  orvix::test::CaptureAppender log;
  TeamMember m;
  // Without data the given size of 500 is ignored and reported as 0.
  EXPECT_EQ(m.decode(nullptr, 500), -1);
  EXPECT_TRUE(log.contains("[TeamMember::decode] size<0> less than TeamMemberData!"));
}

TEST(TeamMemberBuffs, SlotAccessAndRemoval) {
  orvix::test::CaptureAppender log;
  TeamMember m;
  // A read outside 0..99 gives null and logs nothing; only removals leave lines below.
  EXPECT_EQ(m.getBuffInfo(-1), nullptr);
  EXPECT_EQ(m.getBuffInfo(100), nullptr);
  TeamMember::LuaBufferInfo buff;
  buff._nID = 9;
  buff._nIndex = 1;
  EXPECT_TRUE(m.addBuffInfo(buff));
  EXPECT_EQ(+m.getBuffInfo(0)->_nID, 9);
  EXPECT_FALSE(m.delBuffInfo(0));
  EXPECT_FALSE(m.delBuffInfo(101));
  // The log shows the number less one. For INT32_MIN that wraps to 2147483647, which is still out
  // of range.
  EXPECT_FALSE(m.delBuffInfo(INT32_MIN));
  EXPECT_TRUE(m.delBuffInfo(1));
  EXPECT_TRUE(m.getBuffInfo(0)->isEmpty());
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[TeamMember::delBuffInfo] buff index <-1> over flow!\r\n",
                "[TeamMember::delBuffInfo] buff index <100> over flow!\r\n",
                "[TeamMember::delBuffInfo] buff index <2147483647> over flow!\r\n"}));
}

}  // namespace
}  // namespace zephrin::test
