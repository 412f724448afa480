// Writing team members in their wire form: the bytes decode reads.
#include <gtest/gtest.h>

#include <vector>

#include "member_bytes.h"
#include "zephrin/team_member.h"

namespace zephrin::test {
namespace {

// Decodes built records and requires encode to give back the same bytes, from no buffs up to the
// full number. The vector starts with one marker byte, because encode must append and not
// overwrite.
TEST(TeamMemberEncode, WritesTheBytesDecodeReads) {
  for (int buffs : {0, 1, 3, kMaxMemberBuffs}) {
    SCOPED_TRACE(buffs);
    const std::vector<uint8_t> wire = memberRecord(MemberFields{}, numberedBuffs(buffs));
    TeamMember member;
    ASSERT_EQ(member.decode(wire.data(), static_cast<uint32_t>(wire.size())),
              static_cast<int32_t>(wire.size()));
    std::vector<uint8_t> again{0xEE};
    member.encode(again);
    ASSERT_EQ(again.size(), wire.size() + 1);
    EXPECT_EQ(again[0], 0xEE);  // appended after what was there
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 1, again.end()), wire);
  }
}

TEST(TeamMemberEncode, LongNameEndsWithinItsField) {
  MemberFields fields;
  fields.name = std::string(40, 'n');
  const std::vector<uint8_t> wire = memberRecord(fields, {});
  TeamMember member;
  ASSERT_EQ(member.decode(wire.data(), static_cast<uint32_t>(wire.size())), 157);
  std::vector<uint8_t> again;
  member.encode(again);
  ASSERT_EQ(again.size(), 157u);
  // The name field is bytes 45 to 75, so 45 + 30 is its last. The incoming record had a letter
  // there, but decode kept 30 letters and a zero, so the output cannot be compared with the input
  // as a whole.
  EXPECT_EQ(again[45 + 30], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&again[45])), std::string(30, 'n'));
}

}  // namespace
}  // namespace zephrin::test
