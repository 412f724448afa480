// The client's skill record: names kept to the record's room, and the
// fields carried in the shared record's reserved bytes at the places the
// binary form of skillbase.bin holds them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/data/skill_info_client.h"
#include "client/data/skill_record_bytes.h"

namespace cvdata::test {
namespace {

TEST(SkillInfoClientRecord, ANameKeepsItsFirstThirtyBytes) {
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {{"", ""},
               {"Slash", "Slash"},
               {std::string(30, 'a'), std::string(30, 'a')},
               {std::string(40, 'b'), std::string(30, 'b')}};
  for (const auto& c : cases) {
    SkillInfoClient record;
    std::memset(record.name, 'x', sizeof record.name);
    record.setName(c.text);
    EXPECT_EQ(std::string(record.name), c.kept) << c.text;
  }
}

// Resource at reserved bytes 0-1, the three kinds at 2-4, their parameters
// at 5-16 (little-endian), the weapon mask in the second reserved word.
TEST(SkillInfoClientRecord, TheReservedFieldsSitWhereTheFileKeepsThem) {
  SkillInfoClient record;
  record.setResource(0x3302);
  record.setLearnLimit(0, 1, 40);
  record.setLearnLimit(2, 3, 0x45464748);
  record.setNeedWeapon(0x71727374);
  const uint8_t reserved[17] = {0x02, 0x33, 1, 0, 3,    40,   0,    0,   0,
                                0,    0,    0, 0, 0x48, 0x47, 0x46, 0x45};
  EXPECT_EQ(std::memcmp(record.reserved0, reserved, sizeof reserved), 0);
  const uint8_t weapon[4] = {0x74, 0x73, 0x72, 0x71};
  EXPECT_EQ(std::memcmp(record.reserved1, weapon, sizeof weapon), 0);
  EXPECT_EQ(record.resource(), 0x3302);
  EXPECT_EQ(record.learnLimitKind(0), 1);
  EXPECT_EQ(record.learnLimitParameter(2), 0x45464748u);
  EXPECT_EQ(record.needWeapon(), 0x71727374u);
}

TEST(SkillInfoClientRecord, LearnLimitsOutsideZeroToTwoReadZeroAndAreNotWritten) {
  SkillInfoClient record;
  std::memset(record.reserved0, 0xEE, sizeof record.reserved0);
  const SkillInfoClient before = record;
  for (int i : {-1, 3, 100}) {
    record.setLearnLimit(i, 9, 9);
    EXPECT_EQ(record.learnLimitKind(i), 0) << i;
    EXPECT_EQ(record.learnLimitParameter(i), 0u) << i;
  }
  EXPECT_EQ(std::memcmp(record.reserved0, before.reserved0, sizeof record.reserved0), 0);
}

// The encoder refuses what the form cannot hold; the decoder leaves used
// alone when the bytes end inside the record.
TEST(SkillInfoClientRecord, TheBinaryFormRefusesALongDescriptionAndACutRecord) {
  SkillInfoClient record;
  record._sDesc.assign(0x10000, 'd');
  std::string out = "kept";
  EXPECT_FALSE(EncodeSkillRecord(record, out));
  EXPECT_EQ(out, "kept");
  record._sDesc.assign(0xFFFF, 'd');
  out.clear();
  ASSERT_TRUE(EncodeSkillRecord(record, out));
  EXPECT_EQ(out.size(), 5 + kSkillFixedBlockBytes + 2 + 0xFFFF);
  SkillInfoClient read;
  size_t used = 7;
  const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
  EXPECT_FALSE(DecodeSkillRecord(bytes, out.size() - 1, read, used));
  EXPECT_EQ(used, 7u);
  ASSERT_TRUE(DecodeSkillRecord(bytes, out.size(), read, used));
  EXPECT_EQ(used, out.size());
  EXPECT_EQ(read._sDesc, record._sDesc);
}

}  // namespace
}  // namespace cvdata::test
