// The wedding messages and requests on the wire: each at its least
// length, the slot's and the guest's fields at their offsets, the board
// and the batch bounded by their counts, and the invitation's forms with
// their lengths.
#include "client/game/messages/wedding_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

// Stores the low width bytes of value from index at, lowest byte first, so 1500 in two bytes
// becomes 0xDC, 0x05. It writes by index and does not grow the vector, so callers resize first;
// width must not pass 4, since a 32-bit value cannot be shifted by 32 or more.
void putLittle(Bytes& bytes, size_t at, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The message id is part of the type, so requests with the same two fields differ only in the
// template argument, which the caller has to name because it cannot be deduced.
template <uint16_t Id>
WeddingSlotRequest<Id> slotRequest(uint8_t index, uint16_t limit) {
  WeddingSlotRequest<Id> request;
  request.index = index;
  request.guestLimit = limit;
  return request;
}

TEST(WeddingMessagesTest, EachAtItsLeastLength) {
  // The counts are nonzero here so that the record size is checked too: a board is 3 bytes plus 85
  // for each entry (173 for two), a guest batch 5 bytes plus 36 for each guest (113 for three).
  WeddingBoard two;
  two.entries.resize(2);
  WeddingGuests three;
  three.guests.resize(3);
  checkLeastLengths(
      {
          {"GMA2C_APPLY_WEDDING", encoded(WeddingBoard{}), 3, false},
          {"GMA2C_APPLY_WEDDING", encoded(two), 3 + 2 * 85, false},
          {"GMA2C_APPLY_WEDDING_TIME", encoded(WeddingBooked{}), 87, false},
          {"GMA2C_ADD_WEDDING_GUEST_MAX", encoded(WeddingGuestLimit{3, 0, 500}), 6, false},
          {"GMA2C_DEL_WEDDING_APPLY", encoded(WeddingCancelled{4}), 3, false},
          {"GMA2C_WEDDING_ADD_GUEST", encoded(WeddingGuests{}), 5, false},
          {"GMA2C_WEDDING_ADD_GUEST", encoded(three), 5 + 3 * 36, false},
          {"GMC2A_APPLY_WEDDING_TIME", encoded(slotRequest<kWeddingBookRequest>(1, 100)), 5, true},
          {"GMC2A_ADD_WEDDING_GUEST_MAX", encoded(slotRequest<kWeddingRaiseLimitRequest>(1, 300)),
           5, true},
          {"GMC2A_DEL_WEDDING_APPLY", encoded(slotRequest<kWeddingCancelRequest>(1, 0)), 5, true},
          {"GMC2A_WEDDING_ADD_GUEST", encoded(WeddingInviteRequest::byName("")), 5, false, true},
          {"GMC2A_WEDDING_ADD_GUEST", encoded(WeddingInviteRequest::byId(7)), 9, false},
          {"GMC2A_WEDDING_ADD_GUEST",
           encoded(WeddingInviteRequest::many(WeddingInviteRequest::kFriends, {1, 2, 3})), 17,
           false},
          {"GMC2A_WEDDING_GUEST_LIST", encoded(WeddingGuestListRequest{}), 2, true},
      },
      &reencodeWedding);
}

// A slot and a guest built byte by byte read their fields at their
// offsets; the board keeps each entry's index as sent.
TEST(WeddingMessagesTest, SlotAndGuestFieldsSitAtTheirOffsets) {
  // The id 0x0204 goes low byte first, then a count of 1 and the entry's index 11. An entry is
  // that index byte plus an 84-byte slot, which gives the 85 in the resize.
  Bytes board = {0x04, 0x02, 1, 11};
  board.resize(3 + 85, 0);
  constexpr size_t kSlot = 4;  // the id, the count and the entry's index
  putLittle(board, kSlot + 0, 0x01020304, 4);
  putLittle(board, kSlot + 4, 0x0A0B0C0D, 4);
  // Only the letters are copied; the zeros from the resize end the text. The offsets 8, 39 and 70
  // leave 31 bytes for each name.
  std::memcpy(board.data() + kSlot + 8, "Ash", 3);
  std::memcpy(board.data() + kSlot + 39, "Birch", 5);
  putLittle(board, kSlot + 70, 1500, 2);
  putLittle(board, kSlot + 72, 7200, 4);
  putLittle(board, kSlot + 76, 10800, 4);
  putLittle(board, kSlot + 80, 14400, 4);
  WeddingBoard read;
  ASSERT_EQ(decode(board.data(), static_cast<uint32_t>(board.size()), read), 88);
  ASSERT_EQ(read.entries.size(), 1u);
  const WeddingSlot slot = read.entries[0].slot;
  EXPECT_EQ(read.entries[0].index, 11);
  // The braces make a temporary of the plain type, so the macro's reference parameters bind to
  // that and not to the field inside the wire record.
  EXPECT_EQ(uint32_t{slot.firstId}, 0x01020304u);
  EXPECT_EQ(uint32_t{slot.secondId}, 0x0A0B0C0Du);
  EXPECT_EQ(fieldText(slot.bridegroom, sizeof slot.bridegroom), "Ash");
  EXPECT_EQ(fieldText(slot.bride, sizeof slot.bride), "Birch");
  EXPECT_EQ(uint16_t{slot.guestLimit}, 1500);
  EXPECT_EQ(uint32_t{slot.startTime}, 7200u);
  EXPECT_EQ(uint32_t{slot.middleTime}, 10800u);
  EXPECT_EQ(uint32_t{slot.endTime}, 14400u);

  // After the id come the last flag and a two-byte count, here 1. The guest starts at 5 with its
  // id, its name follows at 9, and its gift is the record's final byte, 5 + 35 = 40.
  Bytes batch = {0x0C, 0x02, 1, 1, 0};
  batch.resize(5 + 36, 0);
  putLittle(batch, 5, 99, 4);
  std::memcpy(batch.data() + 9, "Cole", 4);
  batch[40] = 2;
  WeddingGuests guests;
  ASSERT_EQ(decode(batch.data(), static_cast<uint32_t>(batch.size()), guests), 41);
  EXPECT_EQ(guests.last, 1);
  ASSERT_EQ(guests.guests.size(), 1u);
  const WeddingGuest guest = guests.guests[0];
  EXPECT_EQ(uint32_t{guest.id}, 99u);
  EXPECT_EQ(fieldText(guest.name, kWeddingNameBytes), "Cole");
  EXPECT_EQ(guest.gift, 2);
}

// A limit cut short, and a count that promises more records than the
// message holds, are refused with the message's line.
TEST(WeddingMessagesTest, CutFieldsAndCountsBeyondTheMessageAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Three of the samples fall one byte short: the limit has 5 bytes of 6, the board 172 of 173,
  // and the two-id invitation 12 of 13.
  const std::vector<Case> cases = {
      {"GMA2C_ADD_WEDDING_GUEST_MAX", Bytes{0x08, 0x02, 1, 0, 0xF4}},
      {"GMA2C_APPLY_WEDDING",
       [] {
         Bytes bytes = {0x04, 0x02, 2};
         bytes.resize(3 + 85 + 84, 0);
         return bytes;
       }()},
      {"GMA2C_WEDDING_ADD_GUEST",
       [] {
         // Both count bytes are set, so 257 guests are promised and 256 follow. A reader that took
         // only the low byte would see 1 guest and find more than enough data.
         Bytes bytes = {0x0C, 0x02, 1, 0x01, 0x01};  // 257 guests
         bytes.resize(5 + 36 * 256, 0);
         return bytes;
       }()},
      {"GMC2A_WEDDING_ADD_GUEST", Bytes{0x0B, 0x02, 3, 2, 0, 1, 0, 0, 0, 2, 0, 0}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.name);
    // Made anew for each sample, so the log compared below holds that sample's line alone.
    orvix::test::CaptureAppender log;
    Bytes again;
    int read = 0;
    bool known = false;
    EXPECT_FALSE(reencodeWedding(static_cast<uint16_t>(sample.bytes[0] | sample.bytes[1] << 8),
                                 sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()),
                                 again, read, known));
    // The id is recognised even though decoding fails, which tells a bad length apart from an
    // unknown message.
    EXPECT_TRUE(known);
    EXPECT_EQ(read, -1);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{badLength(sample.name, sample.bytes.size())});
  }
}

// The invitation's forms: (request) -> its bytes.
TEST(WeddingMessagesTest, InvitationFormsHaveTheirLengths) {
  struct Case {
    const char* what;
    WeddingInviteRequest request;
    Bytes bytes;
  };
  const std::string thirty(30, 'n');
  // Form 1 with a count of 1, then the bare letters. No name length is sent, so the reader can
  // only take it from the size of the message, here 35 - 5 = 30.
  Bytes byThirty = {0x0B, 0x02, 1, 1, 0};
  byThirty.insert(byThirty.end(), thirty.begin(), thirty.end());
  std::vector<uint32_t> most(kWeddingMostGuests);
  // The ids all differ, so a lost, repeated or reordered one would show in the final comparison.
  for (uint32_t i = 0; i < most.size(); ++i) most[i] = i + 1;
  const Bytes manyBytes = encoded(WeddingInviteRequest::many(WeddingInviteRequest::kGuild, most));
  const std::vector<Case> cases = {
      {"a name without its zero",
       WeddingInviteRequest::byName("Ash"),
       {0x0B, 0x02, 1, 1, 0, 'A', 's', 'h'}},
      {"a 30-character name", WeddingInviteRequest::byName(thirty), byThirty},
      {"a database id",
       WeddingInviteRequest::byId(0x01020304),
       {0x0B, 0x02, 2, 1, 0, 0x04, 0x03, 0x02, 0x01}},
      {"two friends",
       WeddingInviteRequest::many(WeddingInviteRequest::kFriends, {5, 0x100}),
       {0x0B, 0x02, 3, 2, 0, 5, 0, 0, 0, 0, 1, 0, 0}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.what);
    EXPECT_EQ(encoded(sample.request), sample.bytes);
    // A fresh request for each case keeps fields of an earlier form from leaking in; all three
    // members are compared, including those the form does not use.
    WeddingInviteRequest back;
    ASSERT_EQ(decode(sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()), back),
              static_cast<int>(sample.bytes.size()));
    EXPECT_EQ(back.form, sample.request.form);
    EXPECT_EQ(back.name, sample.request.name);
    EXPECT_EQ(back.ids, sample.request.ids);
  }
  ASSERT_EQ(manyBytes.size(), 5u + 4 * kWeddingMostGuests);
  // 2000 is 0xD0, 0x07 on the wire, so this largest list needs both count bytes; the whole message
  // is 5 + 4 * 2000 = 8005 bytes.
  EXPECT_EQ(manyBytes[3] | manyBytes[4] << 8, 2000);
  WeddingInviteRequest back;
  ASSERT_EQ(decode(manyBytes.data(), static_cast<uint32_t>(manyBytes.size()), back),
            static_cast<int>(manyBytes.size()));
  EXPECT_EQ(back.ids, most);
}

}  // namespace
}  // namespace cvgame::msg::test
