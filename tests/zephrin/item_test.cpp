/*
 * Tests the Item record in C++: its compact byte form, its time handling and its field accessors.
 * Expected bytes come from the separate writer CompactFields, so the encoder is not checked
 * against itself. The forms are decoded again, cut short and followed by sale or stall data. The
 * time tests pass the current time in as an argument, so results do not depend on a clock.
 */
#include "zephrin/item.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "item_bytes.h"

namespace zephrin::test {
namespace {

// The pointer is valid only as long as the string. A temporary passed here lives until the end of
// the full expression, which covers the call that uses it.
const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

// Builds the string from the returned length, because the encoded bytes may contain zeros.
std::string encoded(const Item& item, bool relative = false, uint32_t now = 0) {
  CompactItem out;
  const int32_t n = item.encode(out, relative, now);
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

Item emptyItem() {
  Item item;
  item.clear();
  return item;
}

// Sets a value in each optional group of the form: name, uid, block, additional properties, holes
// and time. Properties 0 and 2 stay absent, and holes 1 and 2 stay zero.
Item fullItem() {
  Item item = emptyItem();
  item.nID = 70001;
  item.cSlot = 9;
  item.wCountOrEndure = 300;
  item.wCurrEndureMax = 400;
  std::strcpy(item.name, "Blade");
  item.nUID = 0xDEADBEEF;
  item.setNumberOfUses(0x01020304);
  item.setMapId(0x0506);
  item.use[6] = 7;
  item.setAdditional(1, 0x11);
  item.setAdditional(3, 0x33);
  item.setHole(0, 0xAAAA);
  item.setHole(3, 0xBBBB);
  item.nTime = -123456;
  return item;
}

TEST(ItemCompactTest, MatchesTheTableAndRoundTrips) {
  Item plain = emptyItem();
  plain.nID = 5;
  plain.wCountOrEndure = 2;
  plain.wCurrEndureMax = 3;
  CompactFields fields;
  fields.id = 5;
  fields.count = 2;
  fields.endureMax = 3;
  EXPECT_EQ(encoded(plain), fields.bytes());
  // The smallest form: id 4, slot 1, count 2, maximum 2 and flags 4 make 13 bytes.
  EXPECT_EQ(encoded(plain).size(), 13u);

  const Item full = fullItem();
  CompactFields f;
  f.id = 70001;
  f.slot = 9;
  f.count = 300;
  f.endureMax = 400;
  f.name = "Blade";
  f.hasUid = true;
  f.uid = 0xDEADBEEF;
  f.hasBlock = true;
  // The number of uses fills use[0] to use[3] and the map id use[4] and use[5], each low byte
  // first; use[6] is the seventh byte.
  f.block = std::string("\x04\x03\x02\x01\x06\x05\x07", 7);
  f.addPro[1] = 0x11;
  f.addPro[3] = 0x33;
  f.hasHoles = true;
  f.holes[0] = 0xAAAA;
  f.holes[3] = 0xBBBB;
  f.hasTime = true;
  f.time = -123456;
  const std::string bytes = f.bytes();
  EXPECT_EQ(encoded(full), bytes);
  Item back;
  ASSERT_EQ(back.decode(u8(bytes), len(bytes), false, 0), len(bytes));
  EXPECT_EQ(+back.wFlag, f.flags());
  // Decoding keeps the received flags in wFlag, which the source item never had, so they are reset
  // before the bytes are compared.
  back.wFlag = 0;
  EXPECT_EQ(std::memcmp(&back, &full, sizeof(Item)), 0);
}

TEST(ItemCompactTest, EdgesOfTheForm) {
  Item item = emptyItem();
  std::memset(item.name, 'n', 30);
  EXPECT_EQ(encoded(item).size(), 13u + 30);
  // A received name length of 31 reads 30 bytes and goes on after them.
  CodecBytes received;
  received.u32(1).u8(0).u16(0).u16(0).u32(31u | (1u << 5)).raw(std::string(30, 'a')).u32(77);
  Item decoded;
  EXPECT_EQ(decoded.decode(u8(received.str()), len(received.str()), false, 0), 13 + 30 + 4);
  EXPECT_EQ(std::string(decoded.name), std::string(30, 'a'));
  EXPECT_EQ(+decoded.nUID, 77u);

  item = emptyItem();
  // One hole is enough to write all four: the size grows by 8 and the flags gain 0xF << 11 =
  // 0x7800.
  item.setHole(2, 9);
  std::string bytes = encoded(item);
  ASSERT_EQ(bytes.size(), 13u + 8);
  Item holes;
  holes.decode(u8(bytes), len(bytes), false, 0);
  EXPECT_EQ(+holes.wFlag, 0x7800u);
  EXPECT_EQ(holes.hole(2), 9);
  EXPECT_EQ(holes.hole(0) + holes.hole(1) + holes.hole(3), 0);

  item = emptyItem();
  item.use[7] = 1;  // byte 24: sets the block bit, itself lost
  bytes = encoded(item);
  ASSERT_EQ(bytes.size(), 13u + 7);
  Item block;
  block.decode(u8(bytes), len(bytes), false, 0);
  EXPECT_EQ(+block.wFlag, 1u << 6);
  EXPECT_EQ(+block.use[7], 0);

  item = emptyItem();
  item.bFreeze = true;
  bytes = encoded(item);
  Item unfrozen;
  unfrozen.decode(u8(bytes), len(bytes), false, 0);
  // The frozen state does not survive the form: the decoded item is not frozen.
  EXPECT_FALSE(unfrozen.bFreeze);

  // One byte less than the fixed 13 gives 0.
  EXPECT_EQ(unfrozen.decode(u8(bytes), 12, false, 0), 0);
  // Every cut of a full form fails.
  const std::string full = encoded(fullItem());
  // The full form has 43 bytes, so lengths 0 to 42 are tried, each on a new item. A return of 0
  // means failure, not an empty item.
  for (int32_t cut = 0; cut < len(full); ++cut)
    EXPECT_EQ(Item().decode(u8(full), cut, false, 0), 0) << cut;
}

TEST(ItemCompactTest, RelativeTimes) {
  Item item = emptyItem();
  item.nTime = -1500;
  std::string bytes = encoded(item, true, 1000);
  CompactFields f;
  f.hasTime = true;
  // A negative time is sent relative to now: -1500 + 1000 = -500. The decoder needs the same now
  // to get -1500 back.
  f.time = -500;
  EXPECT_EQ(bytes, f.bytes());
  Item back;
  back.decode(u8(bytes), len(bytes), true, 1000);
  EXPECT_EQ(+back.nTime, -1500);
  item.nTime = 1500;
  // The length 17 is the 13-byte head plus the 4-byte time.
  back.decode(u8(encoded(item, true, 1000)), 17, true, 1000);
  EXPECT_EQ(+back.nTime, 1500);
  // The most negative time wraps instead of overflowing.
  item.nTime = INT32_MIN;
  bytes = encoded(item, true, 1);
  back.decode(u8(bytes), len(bytes), true, 1);
  EXPECT_EQ(+back.nTime, INT32_MIN);
}

TEST(ItemCompactTest, SaleAndStallEntries) {
  const std::string item = encoded(fullItem());
  CodecBytes sale;
  sale.raw(item).u32(4242);
  Item entry;
  uint32_t extra = 0;
  uint8_t position = 0;
  // The item has no length in front of it, so the entry decoder finds the extra value where the
  // item's own flags say it ends. The result counts both parts.
  EXPECT_EQ(entry.decodeSaleEntry(u8(sale.str()), len(sale.str()), extra), len(item) + 4);
  EXPECT_EQ(extra, 4242u);
  EXPECT_EQ(entry.decodeSaleEntry(u8(sale.str()), len(sale.str()) - 1, extra), 0);
  CodecBytes stall;
  // A stall entry has one more byte, the position, and fails when just that byte is missing.
  stall.raw(item).u32(99).u8(19);
  EXPECT_EQ(entry.decodeStallEntry(u8(stall.str()), len(stall.str()), extra, position),
            len(item) + 5);
  EXPECT_EQ(extra, 99u);
  EXPECT_EQ(position, 19);
  EXPECT_EQ(entry.decodeStallEntry(u8(stall.str()), len(stall.str()) - 1, extra, position), 0);
}

TEST(ItemTimeTest, FreezingExpiryAndRemainingTime) {
  struct Freeze {
    int32_t time;
    bool frozen;
    uint32_t now;
    // While running, the time is an end point; while frozen, it is what remains. Freezing 5000 at
    // 1000 leaves 4000, and unfreezing 4000 at 1000 gives 5000. Negative times mirror this, and
    // the extremes wrap.
    int32_t expected;
  } freezes[] = {
      {5000, true, 1000, 4000},
      {-5000, true, 1000, -4000},
      {4000, false, 1000, 5000},
      {-4000, false, 1000, -5000},
      {INT32_MIN, true, 1, INT32_MIN + 1},
      {INT32_MIN, false, 1, INT32_MAX},
      {INT32_MAX, false, 1, INT32_MIN},
  };
  for (const Freeze& c : freezes) {
    Item item = emptyItem();
    item.nTime = c.time;
    // Starts in the opposite state, since setFreeze does nothing when the state is already the
    // requested one.
    item.bFreeze = !c.frozen;
    item.setFreeze(c.frozen, c.now);
    EXPECT_EQ(+item.nTime, c.expected) << c.time;
    EXPECT_EQ(+item.bFreeze, c.frozen);
    item.setFreeze(c.frozen, c.now);  // the same state again changes nothing
    EXPECT_EQ(+item.nTime, c.expected);
  }
  Item item = emptyItem();
  item.nID = 1;
  item.wCountOrEndure = 4;
  item.nTime = -1000;
  // Exactly at the end the result is 0xFFFFFFFF, not 0. Later times give the negative difference
  // as an unsigned number, and a now of 0 gives 0.
  EXPECT_EQ(item.getTimeRemain(1000), 0xFFFFFFFFu);
  EXPECT_EQ(item.getTimeRemain(400), 600u);
  EXPECT_EQ(item.getTimeRemain(1010), 0u - 10u);
  EXPECT_EQ(item.getTimeRemain(0), 0u);
  // True means that the item is kept. A now of 0 does not expire it either.
  EXPECT_TRUE(item.updateExpiry(999));
  EXPECT_TRUE(item.updateExpiry(0));
  item.bFreeze = true;
  // A frozen item has its 1000 left whatever the time is, so it cannot expire.
  EXPECT_EQ(item.getTimeRemain(5000), 1000u);
  EXPECT_TRUE(item.updateExpiry(5000));
  item.unfreeze(5000);
  // The remaining 1000 is counted from the time of unfreezing: 5000 + 1000, stored as negative.
  EXPECT_EQ(+item.nTime, -6000);
  // Reaching the end point already counts as expired, and the call then empties the item itself.
  EXPECT_FALSE(item.updateExpiry(6000));
  EXPECT_EQ(+item.nID, 0u);
  EXPECT_EQ(+item.wCountOrEndure, 0);
}

TEST(ItemTest, EquipSlotsAndAccessors) {
  // Combinations take precedence over their single bits: 0x200 alone gives slot 7 but 0x201 gives
  // 0, and 0x80, 0x180 and 0x980 give 9, 10 and 11. Bits without a slot give -1.
  struct Case {
    uint32_t bits;
    int8_t slot;
  } cases[] = {{0x201, 0},  {0x20000200, 12}, {0x2, 1},  {0x4, 2},   {0x8, 3},
               {0x10, 6},   {0x20, 4},        {0x40, 5}, {0x200, 7}, {0x400, 8},
               {0x980, 11}, {0x180, 10},      {0x80, 9}, {0, -1},    {0x10000000, -1}};
  for (const Case& c : cases) EXPECT_EQ(getEquipSlot(c.bits), c.slot) << c.bits;
  EXPECT_EQ(getEquipIndex(3, 2), 31);

  Item item = emptyItem();
  // As an unsigned index, -1 becomes a huge number. This write and the one to property 4 must be
  // ignored, which the byte comparison with an empty item confirms.
  item.setHole(static_cast<uint32_t>(-1), 5);
  item.setAdditional(4, 5);
  const Item empty = emptyItem();
  EXPECT_EQ(std::memcmp(&item, &empty, sizeof(Item)), 0);
  EXPECT_EQ(item.hole(4), 0);
  // The skill id is stored low byte first from use[0], and the level follows in use[2], so these
  // share bytes with the number of uses.
  item.setSkillId(0x1234);
  item.setSkillLevel(9);
  EXPECT_EQ(+item.use[0], 0x34);
  EXPECT_EQ(+item.use[2], 9);
  item.setX(1.5f);
  item.setY(2.5f);
  item.setZ(3.5f);
  EXPECT_EQ(item.x(), 1.5f);
  EXPECT_EQ(item.y(), 2.5f);
  EXPECT_EQ(item.z(), 3.5f);
  // As a float, 2.5 is 0x40200000, and its upper half 0x4020 lands in hole 1. Setting y therefore
  // overwrites holes 0 and 1.
  EXPECT_EQ(item.hole(1), 0x4020);  // y (2.5f) shares the first holes
}

}  // namespace
}  // namespace zephrin::test
