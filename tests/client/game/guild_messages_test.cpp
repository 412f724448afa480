// The guild's messages and requests on the wire: each at its least length,
// the records' fields at their offsets, the member state's value width by
// kind, the result's target by kind, texts ending at their zero byte or the
// message's end, and the requests' bytes.
#include "client/game/messages/guild_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

// Puts the id in front of the body, low byte first, so a body's offset is 2 less than the same
// field's offset in the message.
Bytes guildMessage(uint16_t id, Bytes body) {
  body.insert(body.begin(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)});
  return body;
}

// Writes the value's low byte first: 0x01020304 at 10 with width 4 gives 04 03 02 01. The buffer
// must already reach at + width, as nothing here grows it, and the width may be at most 8, the
// bytes of the shifted value.
void putGuildBytes(Bytes& bytes, size_t at, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The value is held as a u16 whatever the kind; how many of its bytes go out is the encoder's
// choice by kind.
GuildMemberState memberState(uint32_t kind, uint16_t value) {
  GuildMemberState message;
  message.kind = kind;
  message.member = 7;
  message.value = value;
  return message;
}

// The id is set for every kind, though only kind 0 sends it: that form is 12 bytes long, while
// kind 1 with an empty name is 8.
GuildBack resultBack(uint8_t kind) {
  GuildBack message;
  message.code = 13;
  message.targetKind = kind;
  message.targetId = 9;
  return message;
}

GuildRankName rankNameMessage(std::string name) {
  GuildRankName message;
  message.rank = 2;
  message.name = std::move(name);
  return message;
}

// The member state appears once per width and kind: 2 for the id, 4 for the kind and 4 for the
// member, then 2 or 1 for the value, giving 12 or 11. Kind 9, which has no name here, takes the
// byte form. The fifth value is set just on the rows whose closing text carries no length of its
// own.
TEST(GuildMessagesTest, EachAtItsLeastLength) {
  GuildAnnounceRequest announce;
  announce.text = "hi";
  GuildRankNameRequest rename;
  rename.rank = 3;
  rename.name = "Elder";
  checkLeastLengths(
      {
          {"GMA2C_GUILD_DATA", encoded(GuildDataMessage{}), 1823, false},
          {"GMA2C_GUILD_INVITE", encoded(GuildInvite{}), 45, false, true},
          {"GMA2C_GUILD_ADDMEMBER", encoded(GuildAddMember{}), 49, false},
          {"GMA2C_GUILD_KICK", encoded(GuildKick{3, 4}), 10, false},
          {"GMA2C_GUILD_LEAVE", encoded(GuildLeave{3}), 6, false},
          {"GMA2C_GUILD_RANK", encoded(GuildRank{3, 4}), 7, false},
          {"GMA2C_GUILD_DISMISS", encoded(GuildDismiss{-1, 1}), 7, false},
          {"GMA2C_GUILD_ANNOUNCE", encoded(GuildAnnounce{}), 4, false, true},
          {"GMA2C_GUILD_MEMBERSTATE", encoded(memberState(GuildMemberState::kMap, 300)), 12, false},
          {"GMA2C_GUILD_MEMBERSTATE", encoded(memberState(GuildMemberState::kOnline, 1)), 11,
           false},
          {"GMA2C_GUILD_MEMBERSTATE", encoded(memberState(GuildMemberState::kLevel, 60)), 12,
           false},
          {"GMA2C_GUILD_MEMBERSTATE", encoded(memberState(GuildMemberState::kRank, 4)), 11, false},
          {"GMA2C_GUILD_MEMBERSTATE", encoded(memberState(9, 4)), 11, false},
          {"GMA2C_GUILD_ERROR", encoded(GuildError{12}), 3, false},
          {"GMA2C_GUILD_RANKNAME", encoded(rankNameMessage("")), 5, false},
          {"GMA2C_GUILD_RANKNAME", encoded(rankNameMessage("Elder")), 10, false},
          {"GMA2C_GUILD_JOIN", encoded(GuildJoin{}), 11, false, true},
          {"GMA2C_GUILD_EXIT", encoded(GuildExit{}), 10, false},
          {"GMA2C_GUILD_BACK", encoded(resultBack(0)), 12, false},
          {"GMA2C_GUILD_BACK", encoded(resultBack(1)), 8, false, true},
          {"GMA2C_GUILD_MEMBERNAME", encoded(GuildMemberName{}), 6, false, true},
          {"GMC2A_GUILD_CREATE", encoded(GuildCreateRequest::named("Oak")), 33, true},
          {"GMC2A_GUILD_INVITE", encoded(GuildInviteRequest::byId(5)), 7, true},
          {"GMC2A_GUILD_INVITE", encoded(GuildInviteRequest::byName("Ash")), 7, true},
          {"GMC2A_GUILD_INVITE_ANSWER", encoded(GuildInviteAnswer{{{1, 2}}, 3, 1}), 15, true},
          {"GMC2A_GUILD_KICK", encoded(GuildKickRequest{5}), 6, true},
          {"GMC2A_GUILD_LEAVE", encoded(GuildLeaveRequest{}), 3, true},
          {"GMC2A_GUILD_RANK", encoded(GuildRankRequest{5, 3}), 7, true},
          {"GMC2A_GUILD_ANNOUNCE", encoded(announce), 6, true},
          {"GMC2A_GUILD_RANKNAME", encoded(rename), 10, true},
      },
      &reencodeGuild);
}

// The guild record travels whole at offset 10, the reason behind it; the
// member record at offset 2 with its reason at 48.
TEST(GuildMessagesTest, RecordsSitAtTheirOffsets) {
  // The filler is not zero, so a field read from a wrong place shows up as 0xEE, and each text
  // below has to bring its own zero byte.
  Bytes data(1823, 0xEE);
  putGuildBytes(data, 0, kGuildData, 2);
  putGuildBytes(data, 10, 0x01020304, 4);
  std::memcpy(data.data() + 14, "Oak\0", 4);
  putGuildBytes(data, 45, 77, 4);
  putGuildBytes(data, 70, 3600, 8);  // the dismissal state at 60
  std::memcpy(data.data() + 846, "hello\0", 6);
  // The rank names start at 1606 within the record and take 22 bytes each, so the sixth is at 10 +
  // 1606 + 110 = 1726.
  std::memcpy(data.data() + 10 + 1606 + 22 * 5, "Boss\0", 5);
  // The record runs from 10 to 1821, 1812 bytes, which leaves 1822 for the reason.
  putGuildBytes(data, 1821, 0x5A, 1);  // the record's last byte
  putGuildBytes(data, 1822, 1, 1);
  GuildDataMessage message;
  ASSERT_EQ(decode(data.data(), static_cast<uint32_t>(data.size()), message), 1823);
  EXPECT_EQ(message.guild.nDBID, 0x01020304);
  EXPECT_EQ(zephrin::fieldText(message.guild.name), "Oak");
  // The braces make a copy: the field is at 35 within the record, not a multiple of four, and
  // EXPECT_EQ takes its arguments by reference. The member record's contribution, level and map
  // below are copied for the same reason.
  EXPECT_EQ(int32_t{message.guild.nChairmanDBID}, 77);
  EXPECT_EQ(message.guild.dismissState(), 3600);
  EXPECT_EQ(zephrin::fieldText(message.guild.announce), "hello");
  EXPECT_EQ(zephrin::fieldText(message.guild.rankName[5]), "Boss");
  EXPECT_EQ(message.guild.reserved2[29], 0x5A);
  EXPECT_EQ(message.reason, GuildDataMessage::kCreated);

  // Zeros this time, so "Ash" is ended by the filler and three bytes are enough to copy.
  Bytes add(49, 0);
  putGuildBytes(add, 0, kGuildAddMember, 2);
  putGuildBytes(add, 2, 0x0A0B0C0D, 4);
  std::memcpy(add.data() + 6, "Ash", 3);
  putGuildBytes(add, 37, 500, 4);
  putGuildBytes(add, 41, 4, 1);
  putGuildBytes(add, 42, 0x21, 1);
  putGuildBytes(add, 43, 60, 2);
  // The two bytes differ, so a swapped order would read 0x0201 and fail.
  putGuildBytes(add, 45, 0x0102, 2);
  putGuildBytes(add, 47, 1, 1);
  putGuildBytes(add, 48, 2, 1);
  GuildAddMember member;
  ASSERT_EQ(decode(add.data(), static_cast<uint32_t>(add.size()), member), 49);
  EXPECT_EQ(member.member.nDBID, 0x0A0B0C0D);
  EXPECT_EQ(zephrin::fieldText(member.member.name), "Ash");
  EXPECT_EQ(int32_t{member.member.nContribute}, 500);
  EXPECT_EQ(member.member.cRank, 4);
  EXPECT_EQ(member.member.cJob, 0x21);
  EXPECT_EQ(uint16_t{member.member.wLvl}, 60);
  EXPECT_EQ(uint16_t{member.member.wMapID}, 0x0102);
  EXPECT_EQ(member.member.cOnline, 1);
  EXPECT_EQ(member.reason, 2);
}

// The value is a u16 for kinds 0 (map) and 2 (level), a byte otherwise;
// the result's target is an id for kind 0, a name for any other.
TEST(GuildMessagesTest, ValueAndTargetFollowTheirKind) {
  const struct {
    uint32_t kind;
    int read;
    uint16_t value;
  } states[] = {{0, 12, 0x2211}, {1, 11, 0x11}, {2, 12, 0x2211}, {3, 11, 0x11}, {4, 11, 0x11}};
  for (const auto& c : states) {
    SCOPED_TRACE(c.kind);
    // At 13 bytes this is one longer than the widest form, so 0x33 stays unread for every kind.
    // Kind 0 stops at 12 with 0x2211; kind 1 stops at 11 and must leave the value's high byte
    // zero.
    Bytes bytes = guildMessage(kGuildMemberState, {0, 0, 0, 0, 7, 0, 0, 0, 0x11, 0x22, 0x33});
    putGuildBytes(bytes, 2, c.kind, 4);
    GuildMemberState message;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), c.read);
    EXPECT_EQ(message.member, 7u);
    EXPECT_EQ(message.value, c.value);
  }
  const struct {
    uint8_t kind;
    Bytes target;
    int read;
    uint32_t id;
    // The fixed part takes 8 bytes. An id ends at 12 with the 'x' unread; "Bo" with its zero ends
    // at 11, and without one at 10, the message's end. Three bytes of an id make 11 in all, one
    // short of the 12 needed, so the last row is refused.
    std::string name;
  } backs[] = {
      {0, {9, 0, 0, 0, 'x'}, 12, 9, ""},
      {1, {'B', 'o', 0, 'x'}, 11, 0, "Bo"},
      {2, {'B', 'o'}, 10, 0, "Bo"},
      {0, {9, 0, 0}, -1, 0, ""},
  };
  for (const auto& c : backs) {
    // The braces turn the kind into an int, as a uint8_t would be printed as a character.
    SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.read);
    Bytes bytes = guildMessage(kGuildBack, {1, 2, 3, 4, 13, c.kind});
    bytes.insert(bytes.end(), c.target.begin(), c.target.end());
    orvix::test::CaptureAppender log;
    GuildBack message;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), c.read);
    if (c.read < 0) {
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{badLength("GMA2C_GUILD_BACK", bytes.size())});
      continue;
    }
    EXPECT_EQ(message.code, 13);
    // Whichever of id and name the kind does not use must keep its default, 0 or empty.
    EXPECT_EQ(message.targetId, c.id);
    EXPECT_EQ(message.targetName.text, c.name);
  }
}

// Texts without a field end at their zero byte, or at the message's end,
// and go back as they came; a text inside a field ends at the field.
TEST(GuildMessagesTest, TextsEndAtTheirZeroByteOrTheEnd) {
  // The last two rows both give an empty text and differ in the terminated flag alone. That flag
  // is what lets the encoder write the zero byte back in one case and nothing in the other.
  const struct {
    Bytes text;
    int read;  // past the fixed fields
    std::string value;
    bool terminated;
  } cases[] = {
      {{'D', 'e', 'e', 0, 'x', 'y'}, 4, "Dee", true},
      {{'D', 'e', 'e'}, 3, "Dee", false},
      {{0, 'x'}, 1, "", true},
      {{}, 0, "", false},
  };
  // The fixed bytes are counted without the id, so the invite's 43 stand for its least length of
  // 45. The result's last byte is kind 1, which selects the name; with 0 the text would be read as
  // an id.
  const struct {
    uint16_t id;
    Bytes fixed;
  } messages[] = {
      {kGuildInvite, Bytes(43, 1)},      {kGuildAnnounce, {5, 6}},
      {kGuildJoin, Bytes(9, 2)},         {kGuildMemberName, {8, 0, 0, 0}},
      {kGuildBack, {0, 0, 0, 0, 14, 1}},
  };
  for (const auto& m : messages) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << m.id << " " << c.value << " " << c.read);
      Bytes bytes = guildMessage(m.id, m.fixed);
      const size_t fixed = bytes.size();
      bytes.insert(bytes.end(), c.text.begin(), c.text.end());
      Bytes again;
      int read = 0;
      bool known = false;
      ASSERT_TRUE(reencodeGuild(m.id, bytes.data(), static_cast<uint32_t>(bytes.size()), again,
                                read, known));
      EXPECT_EQ(read, static_cast<int>(fixed) + c.read);
      // Just the part that was read comes back. The announcement with "Dee", a zero and "xy" has
      // 10 bytes, of which 8 are read and written again.
      EXPECT_EQ(again, Bytes(bytes.begin(), bytes.begin() + read));
      // reencodeGuild hands back bytes alone, so the message is decoded once more by its own type
      // to look at the text and its flag.
      TrailingText text;
      if (m.id == kGuildInvite) {
        GuildInvite message;
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message);
        text = message.inviterName;
      } else if (m.id == kGuildAnnounce) {
        GuildAnnounce message;
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message);
        text = message.text;
      } else if (m.id == kGuildJoin) {
        GuildJoin message;
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message);
        text = message.guildName;
      } else if (m.id == kGuildMemberName) {
        GuildMemberName message;
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message);
        text = message.name;
      } else {
        GuildBack message;
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message);
        text = message.targetName;
      }
      EXPECT_EQ(text.text, c.value);
      EXPECT_EQ(text.terminated, c.terminated);
    }
  }
  Bytes invite = guildMessage(kGuildInvite, Bytes(43, 0));
  // The 31 letters fill 14 to 44, up to the message's last byte, so there is no zero behind them
  // to stop at and the inviter's name is empty.
  std::memset(invite.data() + 14, 'g', 31);
  GuildInvite full;
  ASSERT_EQ(decode(invite.data(), static_cast<uint32_t>(invite.size()), full), 45);
  EXPECT_EQ(full.guildNameText(), std::string(31, 'g')) << "the guild name ends at its field";
}

TEST(GuildMessagesTest, RequestBytes) {
  Bytes create(33, 0);
  putGuildBytes(create, 0, 435, 2);
  std::memcpy(create.data() + 2, "Oak", 3);
  EXPECT_EQ(encoded(GuildCreateRequest::named("Oak")), create);
  // The name's field covers bytes 2 to 32, so at most 30 of the 40 letters fit in front of the
  // closing zero.
  EXPECT_EQ(encoded(GuildCreateRequest::named(std::string(40, 'o')))[32], 0)
      << "a long name keeps the field's zero";

  const std::string thirty(30, 'n');
  const Bytes byName = encoded(GuildInviteRequest::byName(thirty));
  ASSERT_EQ(byName.size(), 34u);
  // The length counts the zero byte: 30 letters give 31, and the message has 2 + 1 + 31 = 34
  // bytes.
  EXPECT_EQ(byName[2], 31);
  EXPECT_EQ(std::string(byName.begin() + 3, byName.begin() + 33), thirty);
  EXPECT_EQ(byName[33], 0);
  // A length of 0 marks the id form. The length byte has to decide, since the message's size
  // cannot: "Ash" by name also takes 7 bytes, with a 4 here.
  EXPECT_EQ(encoded(GuildInviteRequest::byId(0x01020304)), (Bytes{0xB7, 1, 0, 4, 3, 2, 1}));
  GuildInviteRequest readBack;
  ASSERT_EQ(decode(byName.data(), static_cast<uint32_t>(byName.size()), readBack), 34);
  EXPECT_FALSE(readBack.byIdForm());
  EXPECT_EQ(readBack.nameText(), thirty);

  EXPECT_EQ(encoded(GuildInviteAnswer{{{0x11, 0x22}}, 0x33, 1}),
            (Bytes{0xBB, 1, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0, 1}));
  EXPECT_EQ(encoded(GuildKickRequest{9}), (Bytes{0xC0, 1, 9, 0, 0, 0}));
  EXPECT_EQ(encoded(GuildLeaveRequest{}), (Bytes{0xC4, 1, 1}));
  EXPECT_EQ(encoded(GuildRankRequest{9, 3}), (Bytes{0xC8, 1, 9, 0, 0, 0, 3}));

  const struct {
    size_t length;
    size_t bytes;
  } texts[] = {{0, 4}, {512, 516}};
  // 512 is 0x0200, so its low byte is 0 and the length comes out right only if the high byte is
  // sent too. The text has no zero behind it: 4 + 512 = 516.
  for (const auto& c : texts) {
    GuildAnnounceRequest announce;
    announce.text.assign(c.length, 'a');
    const Bytes sent = encoded(announce);
    ASSERT_EQ(sent.size(), c.bytes);
    EXPECT_EQ(sent[0] | sent[1] << 8, 461);
    EXPECT_EQ(static_cast<size_t>(sent[2] | sent[3] << 8), c.length);
  }
  GuildRankNameRequest rename;
  rename.rank = 5;
  // 21 letters and a zero fill one 22-byte rank name of the guild record. Here the length leaves
  // the zero out, unlike the invite's, so the request has 2 + 1 + 2 + 21 = 26 bytes.
  rename.name.assign(21, 'r');
  const Bytes renamed = encoded(rename);
  ASSERT_EQ(renamed.size(), 26u);
  EXPECT_EQ(renamed[0] | renamed[1] << 8, 483);
  EXPECT_EQ(renamed[2], 5);
  EXPECT_EQ(renamed[3] | renamed[4] << 8, 21);
}

}  // namespace
}  // namespace cvgame::msg::test
