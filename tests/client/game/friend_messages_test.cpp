// The friend list's messages and requests on the wire: each at its least
// length, the card's fields at their offsets, the list bounded by its
// count, the state's value width by kind, names ending at their zero byte,
// and the requests' bytes.
#include "client/game/messages/friend_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

// The two messages that carry an id and a name share this builder, and the template argument picks
// which one. With the default the name is followed by its zero byte, so an empty name still
// encodes to 7 bytes: 2 of message id, 4 of id and the zero.
template <uint16_t Id>
FriendNamed<Id> named(uint32_t id, std::string name, bool terminated = true) {
  FriendNamed<Id> message;
  message.id = id;
  message.name = std::move(name);
  message.terminated = terminated;
  return message;
}

// The id is fixed at 5. The value is taken as 16 bits for every kind, though the encoder writes
// only its low byte for some of them.
FriendState state(uint8_t kind, uint16_t value = 0, uint8_t announce = 0) {
  FriendState message;
  message.id = 5;
  message.kind = kind;
  message.value = value;
  message.announce = announce;
  return message;
}

// Puts the message id in front, low byte first: 731 becomes 219, 2. The body is taken by value, so
// a caller can build a second message from the same bytes, as the card test does.
Bytes withId(uint16_t id, Bytes body) {
  body.insert(body.begin(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)});
  return body;
}

// Overwrites bytes in place, lowest first: 0x0304 at 39 puts 04 at 39 and 03 at 40. Nothing is
// bounds-checked, so the vector must already reach at + width.
void putLittle(Bytes& bytes, size_t at, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each row gives the encoded bytes, the least length and whether that length is exact. A state
// takes 2 + 4 + 1 bytes before its value, then 1 or 2 for the value and 1 for an announce flag,
// hence 8, 9 or 10; the unlisted kind 200 falls to the one-byte form. The two 245s differ: a
// friend add is 2 + 243, a list record is the 243-byte card and two state bytes.
TEST(FriendMessagesTest, EachAtItsLeastLength) {
  FriendList one;
  one.friends.resize(1);
  FriendSmsChange change;
  change.kind = 4;
  checkLeastLengths(
      {
          {"GMA2C_FRIEND_LIST", encoded(FriendList{}), 3, false},
          {"GMA2C_FRIEND_LIST", encoded(one), 3 + 245, false},
          {"GMA2C_FRIEND_ADD", encoded(FriendAdd{}), 245, false},
          {"GMA2C_FRIEND_ADDANSWER", encoded(FriendAddAnswer{}), 33, false},
          {"GMA2C_FRIEND_DELETE", encoded(FriendDelete{kFriendDeleteAll}), 6, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kOnline, 1)), 8, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kMap, 300)), 9, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kLevel, 40)), 9, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kFavorToOther, 9, 1)), 10, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kFavorToSelf, 9, 0)), 10, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kRoleDeleted)), 8, false},
          {"GMA2C_FRIEND_STATE", encoded(state(FriendState::kManor, 1)), 8, false},
          {"GMA2C_FRIEND_STATE", encoded(state(200, 7)), 8, false},
          {"GMA2M_PLAYER_IMMEDIATE", encoded(change), 7, false, true},
          {"GMA2C_FRIEND_ADDREQUEST", encoded(named<kFriendRequest>(77, "")), 7, false},
          {"GMA2C_FRIEND_NAME", encoded(named<kFriendName>(5, "")), 7, false},
          {"GMC2A_FRIEND_ADD", encoded(FriendAddRequest::byId(9)), 34, true},
          {"GMC2A_FRIEND_DELETE", encoded(FriendDeleteRequest{9}), 6, true},
          {"GMC2A_FRIEND_ADDREQUEST_ANSWER", encoded(FriendRequestAnswer{77, 1}), 7, true},
          {"GMC2A_FRIEND_SUMMON", encoded(FriendSummonRequest{9}), 6, true},
          {"GMC2A_FRIEND_TELEPORT", encoded(FriendTeleportRequest::to("Bo")), 34, true},
      },
      &reencodeFriend);
}

// A card built byte by byte reads its fields at their offsets; the list's
// online and manor bytes of any value count as set.
TEST(FriendMessagesTest, CardFieldsSitAtTheirOffsets) {
  // The card has no padding: the id at 0, 32 bytes of name at 4, three single bytes from 36, three
  // u16 from 39, and the settings from 45 to 242.
  Bytes card(243, 0);
  putLittle(card, 0, 0x01020304, 4);
  // Only the three letters are copied; the zero that ends the name comes from the vector's fill.
  std::memcpy(card.data() + 4, "Ann", 3);
  putLittle(card, 36, 0x0A, 1);
  putLittle(card, 37, 55, 1);
  putLittle(card, 38, 1, 1);
  putLittle(card, 39, 0x0304, 2);
  putLittle(card, 41, 0xFFFF, 2);
  putLittle(card, 43, 0x0102, 2);
  putLittle(card, 45, 0xA1B2C3D4, 4);  // the settings' first word
  putLittle(card, 242, 0x5A, 1);       // the settings' last byte
  FriendAdd add;
  const Bytes added = withId(kFriendAdd, card);
  ASSERT_EQ(decode(added.data(), static_cast<uint32_t>(added.size()), add), 245);
  const zephrin::FriendCard& read = add.card;
  EXPECT_EQ(read.nDBID, 0x01020304);
  EXPECT_EQ(fieldText(read.sName, sizeof read.sName), "Ann");
  EXPECT_EQ(read.cJob, 0x0A);
  EXPECT_EQ(read.cLvl, 55);
  EXPECT_EQ(read.cSex, 1);
  // The braces pass a copy, since gtest takes its arguments by reference and an odd offset such as
  // 39 is not aligned for a u16.
  EXPECT_EQ(uint16_t{read.wMapID}, 0x0304);
  EXPECT_EQ(uint16_t{read.wFavorToOther}, 0xFFFF);
  EXPECT_EQ(uint16_t{read.wFavorToSelf}, 0x0102);
  EXPECT_EQ(uint32_t{read.smsInfo._personalInfo.ID}, 0xA1B2C3D4u);
  // Reads the last byte through the raw card, which shows that the struct spans all 243 bytes.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&read)[242], 0x5A);

  Bytes listed = card;
  listed.push_back(2);  // online: any value but 0
  listed.push_back(0);
  Bytes list = withId(kFriendList, {1});
  list.insert(list.end(), listed.begin(), listed.end());
  FriendList friends;
  ASSERT_EQ(decode(list.data(), static_cast<uint32_t>(list.size()), friends), 248);
  ASSERT_EQ(friends.friends.size(), 1u);
  // Only info() reduces the byte 2 to true. The list record must keep the raw value, or the
  // re-encoding below would give 1.
  const zephrin::FriendInfo info = friends.friends[0].info();
  EXPECT_TRUE(info.bOnline);
  EXPECT_FALSE(info.bManor);
  EXPECT_EQ(info.friendCard.nDBID, 0x01020304);
  Bytes again;
  encode(friends, again);
  EXPECT_EQ(again, list) << "the online byte goes back as it came";
}

// The list reads exactly its count of records: a count above the records
// present is refused, bytes behind them are left unread.
TEST(FriendMessagesTest, TheListIsBoundedByItsCount) {
  // A tail of 244 is the longest that is still no whole record. Two records read 3 + 2 * 245 = 493
  // bytes whatever follows, while a count of 1 needs 248 and gets only 247.
  const struct {
    uint8_t count;
    size_t records;
    size_t tail;
    int read;
  } cases[] = {
      {0, 0, 0, 3}, {0, 0, 10, 3}, {2, 2, 0, 493}, {2, 2, 244, 493}, {3, 2, 0, -1}, {1, 0, 244, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.count} << " " << c.records << " " << c.tail);
    Bytes bytes = withId(kFriendList, {c.count});
    bytes.resize(bytes.size() + c.records * 245 + c.tail, 0);
    // A new capture for each case, so the single refusal line compared below belongs to this case.
    orvix::test::CaptureAppender log;
    FriendList list;
    EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), list), c.read);
    if (c.read < 0) {
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{badLength("GMA2C_FRIEND_LIST", bytes.size())});
    } else {
      EXPECT_EQ(list.friends.size(), c.count);
    }
  }
}

// The value is a u16 for kinds 1 to 4, a byte for the others; the
// announce flag follows for kinds 3 and 4.
TEST(FriendMessagesTest, TheStateValueWidthFollowsTheKind) {
  const struct {
    uint8_t kind;
    int read;
    uint16_t value;
    uint8_t announce;
  } cases[] = {
      {0, 8, 0x11, 0},       {1, 9, 0x2211, 0}, {2, 9, 0x2211, 0}, {3, 10, 0x2211, 0x33},
      {4, 10, 0x2211, 0x33}, {5, 8, 0x11, 0},   {6, 8, 0x11, 0},   {7, 8, 0x11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.kind});
    // The 11 bytes outlast the longest form, so the length read shows the width chosen and not the
    // end of the buffer. Kind 3 takes 11 22 as 0x2211 and 33 as the flag; kind 5 stops after 11
    // and leaves the flag 0.
    const Bytes bytes = withId(kFriendState, {5, 0, 0, 0, c.kind, 0x11, 0x22, 0x33, 0x44});
    FriendState message;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), c.read);
    EXPECT_EQ(message.id, 5);
    EXPECT_EQ(message.value, c.value);
    EXPECT_EQ(message.announce, c.announce);
  }
}

// Names end at their zero byte within the message or the field; a name
// without one runs to the end and goes back the same way.
TEST(FriendMessagesTest, NamesEndAtTheirZeroByte) {
  // "Dee" with its zero reads 2 + 4 + 3 + 1 = 10 bytes and leaves "xy"; without it the name runs
  // to the end at 9.
  const struct {
    Bytes body;
    int read;
    std::string name;
    bool terminated;
  } cases[] = {
      {{77, 0, 0, 0, 'D', 'e', 'e', 0, 'x', 'y'}, 10, "Dee", true},
      {{77, 0, 0, 0, 'D', 'e', 'e'}, 9, "Dee", false},
      {{77, 0, 0, 0, 0, 'x'}, 7, "", true},
  };
  for (const auto& c : cases) {
    for (const uint16_t id : {kFriendRequest, kFriendName}) {
      SCOPED_TRACE(testing::Message() << id << " " << c.name << " " << c.read);
      const Bytes bytes = withId(id, c.body);
      Bytes again;
      int read = 0;
      bool known = false;
      ASSERT_TRUE(reencodeFriend(id, bytes.data(), static_cast<uint32_t>(bytes.size()), again, read,
                                 known));
      EXPECT_EQ(read, c.read);
      // The unterminated name must come back as 9 bytes, with no zero added.
      EXPECT_EQ(again, Bytes(bytes.begin(), bytes.begin() + c.read));
      FriendRequest request;
      FriendName name;
      if (id == kFriendRequest) {
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), request);
        EXPECT_EQ(request.id, 77u);
        EXPECT_EQ(request.name, c.name);
        EXPECT_EQ(request.terminated, c.terminated);
      } else {
        decode(bytes.data(), static_cast<uint32_t>(bytes.size()), name);
        EXPECT_EQ(name.name, c.name);
      }
    }
  }
  // The 31 letters fill the name field up to byte 32. The zero pushed next is byte 33, already
  // outside the 33-byte message, so nameText() has to stop at the field's end by itself.
  Bytes answer = withId(kFriendAddAnswer, Bytes(31, 'a'));
  answer.push_back(0);
  FriendAddAnswer added;
  ASSERT_EQ(decode(answer.data(), static_cast<uint32_t>(answer.size()), added), 33);
  EXPECT_EQ(added.nameText(), std::string(31, 'a')) << "a full field without its zero";
  // The field starts at 2, so byte 5 is the fourth letter and three remain.
  answer[5] = 0;
  decode(answer.data(), static_cast<uint32_t>(answer.size()), added);
  EXPECT_EQ(added.nameText(), "aaa");
}

TEST(FriendMessagesTest, RequestBytes) {
  // Byte 2 tells the forms apart, 0 for an id and 1 for a name, and the target starts at 3 in
  // both. As an id, -2 goes out as FE FF FF FF.
  Bytes byId(34, 0);
  byId[0] = 110;
  putLittle(byId, 3, static_cast<uint32_t>(-2), 4);
  EXPECT_EQ(encoded(FriendAddRequest::byId(-2)), byId);
  EXPECT_EQ(FriendAddRequest::byId(-2).targetId(), -2);

  Bytes byName(34, 0);
  byName[0] = 110;
  byName[2] = 1;
  std::memcpy(byName.data() + 3, "Dee", 3);
  EXPECT_EQ(encoded(FriendAddRequest::byName("Dee")), byName);
  EXPECT_EQ(FriendAddRequest::byName(std::string(30, 'n')).targetName(), std::string(30, 'n'));
  EXPECT_EQ(encoded(FriendAddRequest::byName(std::string(30, 'n')))[33], 0)
      << "a 30-byte name keeps its zero";

  EXPECT_EQ(encoded(FriendDeleteRequest{9}), (Bytes{117, 0, 9, 0, 0, 0}));
  EXPECT_EQ(encoded(FriendRequestAnswer{77, 1}), (Bytes{219, 2, 77, 0, 0, 0, 1}));
  EXPECT_EQ(encoded(FriendSummonRequest{9}), (Bytes{0x26, 3, 9, 0, 0, 0}));

  // Here the name comes first, in bytes 2 to 32, and a byte of 1 closes the message. Unlike the
  // add request's name, 31 letters may fill the field with no zero, and must not spill into byte
  // 33.
  const std::string full(31, 't');
  const Bytes teleport = encoded(FriendTeleportRequest::to(full));
  ASSERT_EQ(teleport.size(), 34u);
  EXPECT_EQ(teleport[0] | teleport[1] << 8, 801);
  EXPECT_EQ(std::string(teleport.begin() + 2, teleport.begin() + 33), full);
  EXPECT_EQ(teleport[33], 1);
  const Bytes shortName = encoded(FriendTeleportRequest::to("Bo"));
  EXPECT_EQ(shortName[4], 0);
  EXPECT_EQ(shortName[33], 1);
}

}  // namespace
}  // namespace cvgame::msg::test
