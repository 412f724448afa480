// The wire forms of the vehicle motion messages and of the local player's
// reports from a seat: sizes, field offsets, the action's x, z, y order,
// the passengers' locations by count, and the round trip of each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/game/messages/vehicle_motion_messages.h"

namespace cvgame::msg::vehicle_motion_codec {
namespace {

// Encodes vehicle messages without a game object and checks the bytes: total sizes, the offsets of
// chosen fields and what decode answers. bytesOf makes the bytes the tests look at, floatAt reads
// a float out of them, and expectRoundTrip decodes them and encodes the result again. decode
// answers the number of bytes it read, or -1 when it refuses.
template <typename Message>
Bytes bytesOf(const Message& message) {
  Bytes bytes;
  encode(message, bytes);
  return bytes;
}
float floatAt(const Bytes& bytes, size_t offset) {
  float value = 0;
  // Offsets such as 11 and 15 are not aligned for a float, so the bytes are copied out and not
  // read through a cast pointer.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}
template <typename Message>
void expectRoundTrip(const Message& message, const char* label) {
  const Bytes bytes = bytesOf(message);
  Message back;
  // A fatal assertion returns from this helper only, which is why it has to be void; the calling
  // test goes on. The label tells which message failed.
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), back),
            static_cast<int>(bytes.size()))
      << label;
  EXPECT_EQ(bytesOf(back), bytes) << label;
}

TEST(VehicleMotionMessagesTest, TheActionKeepsTheWiresOrderAndReadsOnlyItsKindsFields) {
  VehicleAction move{.vehicle = Mpid{{500, 8}}, .kind = 1, .speed = 2.0f};
  move.target[0] = 1;
  move.target[1] = 2;
  move.target[2] = 3;
  move.moveMode = 4;
  const Bytes bytes = bytesOf(move);
  ASSERT_EQ(bytes.size(), 43u);
  // The speed follows the 11 bytes of id, vehicle and kind. The target starts at 15 and the
  // position at 27, which puts the move mode at 39.
  EXPECT_EQ(floatAt(bytes, 11), 2.0f);
  EXPECT_EQ(floatAt(bytes, 15), 1.0f);
  EXPECT_EQ(floatAt(bytes, 19), 2.0f) << "the second float of the target is its z";
  EXPECT_EQ(bytes[39], 4);
  // A longer message is taken with the bytes of its kind read.
  Bytes longer = bytes;
  // The filler is not zero, so a decoder that read past byte 43 or took a field from the end would
  // not give back the move mode 4.
  longer.resize(60, 0xee);
  VehicleAction back;
  EXPECT_EQ(decode(longer.data(), static_cast<uint32_t>(longer.size()), back), 43);
  EXPECT_EQ(back.moveMode, 4u);
}

TEST(VehicleMotionMessagesTest, TheReportsHaveTheirSizesAndOffsets) {
  struct Row {
    Bytes bytes;
    uint32_t size;
    size_t seatAt;  // the offset of the seat byte
  };
  const Row rows[] = {
      {bytesOf(VehicleAbilityReport{.vehicle = Mpid{{9, 8}}, .seat = 3}), 39, 38},
      {bytesOf(VehicleRunReport{.vehicle = Mpid{{9, 8}}, .seat = 3}), 48, 47},
      {bytesOf(VehicleRunToPosReport{.vehicle = Mpid{{9, 8}}, .seat = 3}), 40, 39},
      {bytesOf(VehicleTurnReport{.vehicle = Mpid{{9, 8}}, .seat = 3}), 43, 42},
      {bytesOf(VehicleJumpReport{.vehicle = Mpid{{9, 8}}, .seat = 3}), 47, 46},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(row.bytes.size(), row.size);
    EXPECT_EQ(row.bytes[row.seatAt], 3) << row.size;
    // The vehicle takes the 8 bytes before the seat, with its key first and low byte first. In the
    // 39 byte report the seat is at 38, so the 9 of the key is at 30.
    EXPECT_EQ(row.bytes[row.seatAt - 8], 9) << row.size << ": the vehicle before the seat";
  }
  const Bytes run = bytesOf(VehicleRunReport{.moveAngle = 0.5f, .speed = 4.0f});
  EXPECT_EQ(floatAt(run, 30), 0.5f);
  EXPECT_EQ(floatAt(run, 34), 4.0f);
  EXPECT_EQ(run[38], 0);
  // These two carry neither vehicle nor seat: the id and two floats make 10 bytes, the id and one
  // float 6.
  EXPECT_EQ(bytesOf(TurnBoneReport{.pitch = 1, .turnTime = 2}).size(), 10u);
  EXPECT_EQ(bytesOf(AttachBoneReport{.angle = 1}).size(), 6u);
}

TEST(VehicleMotionMessagesTest, ThePassengersLocationsAreElevenBytesAndTwentyFiveASeat) {
  VehiclePassengerLocations locations{.vehicle = Mpid{{500, 8}}};
  // The sizes come to 11, 36 and 86 bytes. No passengers at all is still a valid message.
  for (const size_t count : {0u, 1u, 3u}) {
    locations.seats.resize(count);
    for (size_t i = 0; i < count; ++i) locations.seats[i].seat = static_cast<uint8_t>(i);
    const Bytes bytes = bytesOf(locations);
    ASSERT_EQ(bytes.size(), 11 + 25 * count) << count;
    expectRoundTrip(locations, "locations");
    // One byte more or less than the count says is refused.
    for (const int delta : {-1, +1}) {
      Bytes other = bytes;
      other.resize(bytes.size() + delta, 0);
      VehiclePassengerLocations back;
      EXPECT_EQ(decode(other.data(), static_cast<uint32_t>(other.size()), back), -1)
          << count << " " << delta;
    }
  }
}

TEST(VehicleMotionMessagesTest, EveryMessageEncodesAgainToItsOwnBytes) {
  // This covers kind 4 as well. Fields set here that a kind does not send are left out of its
  // bytes, so the size still has to match sizeOfKind.
  for (uint8_t kind = 0; kind <= 6; ++kind) {
    VehicleAction act{.vehicle = Mpid{{1, 2}}, .kind = kind, .action = 3, .speed = 1.5f};
    act.unread[2] = 7;
    act.direction[1] = 0.5f;
    expectRoundTrip(act, ("action " + std::to_string(kind)).c_str());
    EXPECT_EQ(bytesOf(act).size(), VehicleAction::sizeOfKind(kind));
  }
  expectRoundTrip(TurnBoneRotation{.seat = 1, .yaw = 2, .pitch = 3}, "turn bone");
  expectRoundTrip(AttachBoneRotation{.seat = 1, .angle = 2}, "attach bone");
  expectRoundTrip(VehicleAbilityUse{.ability = 4, .seat = 1, .unread = 9}, "use");
  expectRoundTrip(VehicleAbilityUseRun{.stamp = 4, .speed = 2, .unread = {1, 2, 3, 4, 5}}, "run");
  expectRoundTrip(VehicleAbilityUseRunToPos{.stamp = 4, .flag = 1}, "run to");
  expectRoundTrip(VehicleAbilityUseTurnToDir{.stamp = 4, .turn = 0.5f}, "turn");
  expectRoundTrip(VehicleAbilityUseJump{.ability = 4, .first = 1, .second = 2}, "jump");
  expectRoundTrip(VehicleAbilityReport{.ability = 4, .seat = 2}, "use report");
  expectRoundTrip(VehicleRunReport{.ability = 4, .speed = 2, .zero = 0}, "run report");
  expectRoundTrip(TurnBoneReport{.pitch = 1, .turnTime = 2}, "turn bone report");
  expectRoundTrip(AttachBoneReport{.angle = 1}, "attach bone report");
}

}  // namespace
}  // namespace cvgame::msg::vehicle_motion_codec
