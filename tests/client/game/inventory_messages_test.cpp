// The decoders of the inventory and equipment-record messages and the
// client's inventory, item-use and equipment requests: each at its least
// length and one byte either side, the requests' exact bytes, the two
// forms of taking off, the lists' walk within both the data length and
// the bytes present, the count's key field, the quality's property step,
// records whose length runs past the message, and the string-property
// walk that stays inside the message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::inventory_test {
namespace {

using test::badLength;
using test::encoded;
using Sample = test::LeastLengthSample;

// Checks message encoding and decoding from both sides: encoded structs are compared with literal
// bytes, and literal or altered bytes are decoded and compared field by field. Most tests walk a
// local table of cases, and those about refused input set up a log capture before decoding, so the
// report can be compared too. The rows here feed the shared length check; a row's third value is
// its example's full size, the two id bytes and any record included. An item get is 5 + 5 = 10, an
// equip show 13 + 5 = 18, or 13 with no record.
std::vector<Sample> samples() {
  // Shared by the rows below that name a player. It takes eight bytes in a message, two four-byte
  // words with the low byte first.
  const Mpid who{{7, 1}};
  return {
      {"GMA2C_ITEM_EQUIPLIST", encoded(ItemEquipList{}), 4, false, true},
      {"GMA2C_ITEM_INVENTORY", encoded(ItemInventory{}), 4, false, true},
      {"GMA2C_ITEM_GET", encoded(ItemGet{.mode = 3, .record = Bytes(5, 1)}), 10, false},
      {"GMC2A_ITEM_MOVE", encoded(ItemMoveRequest{{.from = 1, .to = 2, .count = 3}}), 6, true},
      {"GMA2C_ITEM_MOVE", encoded(ItemMove{{.from = 1, .to = 2, .count = 3}}), 6, false},
      {"GMC2A_ITEM_DROP", encoded(ItemDrop{.slot = 4}), 3, true},
      {"GMA2C_ITEM_SIGN_INFO", encoded(ItemSignInfo{.slot = 2, .signature = "Ann"}), 34, true},
      {"GMA2C_ITEM_COUNT", encoded(ItemCount{.reason = 1, .slot = 2, .count = 3}), 6, false},
      {"GMA2C_ITEM_ENDURE", encoded(ItemEndure{.location = 1, .endurance = 9, .player = who}), 14,
       false},
      {"GMA2C_ITEM_FIX", encoded(ItemFix{.slot = 1, .endurance = 5, .maximum = 9}), 7, false},
      {"GMA2C_ITEM_GOLD", encoded(ItemGold{.money = -5}), 6, false},
      {"GMA2C_ENCHANT_ITEM_OK", encoded(EnchantItemOk{.slot = 3}), 3, false},
      {"GMA2C_ITEM_QUALITY", encoded(ItemQuality{.player = who, .itemId = 8, .step = 15}), 16,
       false},
      {"GMA2C_ITEM_QUALITY_FAILED",
       encoded(ItemQualityFailed{{.player = who, .enduranceLoss = 4, .result = 2}}), 14, false},
      {"GMA2C_ITEM_HOLE", encoded(ItemHole{.player = who, .slot = 1}), 11, false},
      {"GMA2C_ITEM_HOLE_FAILED", encoded(ItemHoleFailed{.player = who, .result = 2}), 11, false},
      {"GMA2C_ITEM_GEM", encoded(ItemGem{.player = who, .hole = 3, .gem = 700}), 14, false},
      {"GMA2C_ITEM_GEM_FAILED", encoded(ItemGemFailed{{.player = who, .result = 1}}), 14, false},
      {"GMA2C_PRIVITY_CHANGE", encoded(PrivityChange{.index = 27, .privity = 600}), 5, false},
      {"GMA2C_GEM_REMOVE", encoded(GemRemove{.player = who, .hole = 1}), 12, false},
      {"GMC2A_SETTING_CHOICE", encoded(SettingChoice{.value = 2}), 3, true},
      {"GMC2A_PLAYER_SETFLAGS", encoded(PlayerFlags{.low = 1, .high = 0x10000, .argument = 1}), 11,
       true},
      {"GMA2C_GEM_REMOVE_FAILED", encoded(GemRemoveFailed{.player = who}), 10, false},
      {"GMA2C_RECORD_TELEPORT_POINT",
       encoded(RecordTeleportPoint{.itemId = 9, .mapId = 4, .position = {1, 2, 3}}), 21, true},
      {"GMC2A_REMOVEFREEZE", encoded(RemoveFreeze{.location = 1, .slot = 6}), 4, true},
      {"GMA2C_REMOVEFREEZE_REPLY", encoded(RemoveFreezeReply{.location = 2, .time = 77}), 8, true},
      {"GMA2C_HOME_UNLOCKITEM", encoded(HomeUnlockItem{.slot = 9}), 3, true},
      {"GMA2C_ITEM_SET_HOME_TIME", encoded(ItemSetHomeTime{.slot = 9, .time = 5}), 7, true},
      {"GMA2C_ITEM_TIME", encoded(ItemTime{.slot = 1, .time = 0xFFFFFFF0u}), 7, false},
      {"GMA2C_ITEM_FREEZE", encoded(ItemFreeze{.slot = 1, .frozen = 1}), 4, false},
      {"GMA2C_ITEM_LOCK", encoded(ItemLock{.slot = 1, .locked = 1}), 4, false},
      {"GMC2A_CALLBACK_MERCENARY", encoded(CallBackMercenary{.slot = 8}), 3, true},
      {"GMC2A_FETCH_TO_ITEM", encoded(FetchToItemRequest{.slot = 8}), 3, true},
      {"GMA2C_FETCH_TO_ITEM", encoded(FetchToItem{.slot = 8, .amount = 40}), 7, false},
      {"GMA2C_FETCH_TO_ITEM_FAILED", encoded(FetchToItemFailed{}), 2, false},
      {"GMA2C_EQUIP_SHOW", encoded(EquipShow{.player = who, .position = 4, .record = Bytes(5, 1)}),
       18, false},
      {"GMA2C_EQUIP_SHOW", encoded(EquipShow{.player = who, .position = 13, .record = {}}), 13,
       false},
      {"GMA2C_EQUIP_GET", encoded(EquipGet{.unread = 9, .record = Bytes(5, 2)}), 10, false},
      {"GMA2C_EQUIP_FIX",
       encoded(EquipFix{.index = 20, .endurance = 5, .maximum = 90, .player = who}), 15, false},
      {"GMA2C_ENCHANT_EQUIP_OK", encoded(EnchantEquipOk{.index = 27}), 3, false},
      {"GMA2C_EQUIP_ABANDON", encoded(EquipAbandon{.index = 3, .itemId = 70001}), 7, false},
      {"GMC2A_ITEM_USE", encoded(ItemUseRequest{{.slot = 2, .targetKind = 1, .target = who}}), 13,
       true},
      {"GMC2A_ITEM_USE_TEXT",
       encoded(ItemUseTextRequest{{.slot = 2, .targetKind = 3, .target = {}}, "Ann"}), 44, true},
      {"GMC2A_ENCHANT_START", encoded(EnchantStartRequest{}), 2, true},
      {"GMC2A_EQUIP_CHANGE", encoded(EquipChangeRequest{.set = 1}), 3, true},
      {"GMC2A_ITEM_EQUIP", encoded(ItemEquipRequest{.inventorySlot = 40, .position = 13}), 4, true},
      {"GMC2A_ITEM_UNEQUIP", encoded(ItemUnequipRequest{.from = 8, .to = 255}), 4, true},
      {"GMC2A_BANK_MOVE", encoded(BankMoveRequest{.from = 3, .to = 140}), 4, true},
      {"GMC2A_ITEM_DEPOSIT",
       encoded(ItemDepositRequest{.inventorySlot = 2, .bankSlot = 149, .count = 30}), 8, true},
      {"GMC2A_ITEM_WITHDRAW", encoded(ItemWithdrawRequest{.bankSlot = 130, .inventorySlot = 3}), 4,
       true},
      {"GMA2C_BANK_MOVE", encoded(BankMove{.from = 0, .to = 5}), 4, false},
      {"GMA2C_BANK_ABANDON", encoded(BankAbandon{.slot = 5, .itemId = 70002}), 7, false},
      {"GMC2A_ITEM_GIVE",
       encoded(ItemGiveRequest{.target = {{43, 1}}, .slot = 4, .count = 3, .gold = 500}), 21, true},
      {"GMC2A_NPC_BUY", encoded(ShopBuyRequest{.goodsIndex = 12, .slot = 3, .count = 99}), 6, true},
      {"GMC2A_NPC_SELL", encoded(ShopSellRequest{.slot = 4, .count = 20}), 5, true},
      {"GMC2A_NPC_RESTORE", encoded(ShopRestoreRequest{.slot = 7}), 3, true},
      {"GMC2A_ITEM_FIX", encoded(ItemFixRequest{.slot = 29}), 3, true},
      {"GMC2A_EQUIP_FIX", encoded(EquipFixRequest{.index = 27}), 3, true},
  };
}

// The work is in the table: a message gets this check by having a row in samples(), and a change
// to its encoded size must be matched by that row's length.
TEST(InventoryMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  test::checkLeastLengths(samples());
}

// Resizing a vector upwards appends zero bytes, so a fixed text field can be written as its
// letters alone: the 15 bytes listed for request 317 grow to its 44. A size below the current one
// would cut bytes off instead.
Bytes withZeros(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// The row names are message ids in decimal, and each message starts with that id, low byte first:
// 312 is 0x138, hence 0x38, 1. The row without a target also fixes two defaults of the use
// request, a target kind of 0 and a target slot of 127.
TEST(InventoryMessagesTest, TheRequestsHaveTheirExactBytes) {
  struct Case {
    const char* name;
    Bytes bytes;
    // Written out as literals rather than built by the encoder, so an error that encoder and
    // decoder share, which a round trip would hide, still shows here.
    Bytes expected;
  } cases[] = {
      {"312", encoded(ItemMoveRequest{{.from = 0, .to = 4, .count = 0}}), {0x38, 1, 0, 4, 0, 0}},
      {"312 split",
       encoded(ItemMoveRequest{{.from = 2, .to = 9, .count = 0x0105}}),
       {0x38, 1, 2, 9, 5, 1}},
      {"314", encoded(ItemDrop{.slot = 7}), {0x3A, 1, 7}},
      {"249",
       encoded(ShopBuyRequest{.goodsIndex = 12, .slot = 3, .count = 0x0163}),
       {0xF9, 0, 12, 3, 0x63, 1}},
      {"250", encoded(ShopSellRequest{.slot = 4, .count = 20}), {0xFA, 0, 4, 20, 0}},
      {"251", encoded(ShopRestoreRequest{.slot = 7}), {0xFB, 0, 7}},
      {"321", encoded(ItemFixRequest{.slot = 29}), {0x41, 1, 29}},
      {"343", encoded(EquipFixRequest{.index = 27}), {0x57, 1, 27}},
      {"757", encoded(RemoveFreeze{.location = 1, .slot = 33}), {0xF5, 2, 1, 33}},
      {"1348", encoded(CallBackMercenary{.slot = 12}), {0x44, 5, 12}},
      {"1387", encoded(FetchToItemRequest{.slot = 149}), {0x6B, 5, 149}},
      {"593",
       encoded(PlayerFlags{.low = 0x04030201, .high = 0x00070000, .argument = 0}),
       {0x51, 2, 1, 2, 3, 4, 0, 0, 7, 0, 0}},
      {"592", encoded(SettingChoice{.value = 3}), {0x50, 2, 3}},
      {"315",
       encoded(ItemUseRequest{
           {.slot = 5, .targetKind = 4, .target = {{0x01020304, 0x0A0B0C0D}}, .targetSlot = 27}}),
       {0x3B, 1, 5, 4, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 27}},
      {"315 without a target",
       encoded(ItemUseRequest{{.slot = 149, .target = {}}}),
       {0x3B, 1, 149, 0, 0, 0, 0, 0, 0, 0, 0, 0, 127}},
      {"317",
       encoded(
           ItemUseTextRequest{{.slot = 1, .targetKind = 3, .target = {}, .targetSlot = 6}, "ab"}),
       withZeros({0x3D, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 6, 'a', 'b'}, 44)},
      {"403", encoded(EnchantStartRequest{}), {0x93, 1}},
      {"337", encoded(EquipChangeRequest{.set = 1}), {0x51, 1, 1}},
      {"338", encoded(ItemEquipRequest{.inventorySlot = 40, .position = 13}), {0x52, 1, 40, 13}},
      {"339", encoded(ItemUnequipRequest{.from = 8, .to = 255}), {0x53, 1, 8, 255}},
      {"345", encoded(BankMoveRequest{.from = 3, .to = 140}), {0x59, 1, 3, 140}},
      {"346",
       encoded(ItemDepositRequest{.inventorySlot = 2, .bankSlot = 149, .count = 0x01020304}),
       {0x5A, 1, 2, 149, 4, 3, 2, 1}},
      {"347", encoded(ItemWithdrawRequest{.bankSlot = 0, .inventorySlot = 3}), {0x5B, 1, 0, 3}},
      // Kind at 2, the target's words at 3 and 7, the slot at 11, the
      // count at 12, the gold at 16, and the zero at 20.
      {"351",
       encoded(ItemGiveRequest{.target = {{0x0A0B0C0D, 0x01020304}},
                               .slot = 7,
                               .count = 0x11121314,
                               .gold = 0x21222324}),
       {0x5F, 1,    0,    0x0D, 0x0C, 0x0B, 0x0A, 4,    3,    2, 1,
        7,    0x14, 0x13, 0x12, 0x11, 0x24, 0x23, 0x22, 0x21, 0}},
      {"339 absolute",
       encoded(ItemUnequipRequest{.from = 20, .to = 3, .absolute = true}),
       {0x53, 1, 20, 3, 1}},
  };
  // Whole vectors are compared, so a missing or extra byte at the end fails as surely as a wrong
  // one.
  for (const Case& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
  // The two halves join into one 64-bit word with high in the upper 32 bits: 0x10000 is bit 16 of
  // high, so it lands at bit 16 + 32 = 48, while low stays at the bottom. The shift needs a 64-bit
  // operand, as 48 is past the width of an int.
  PlayerFlags flags{.low = 1, .high = 0x10000};
  EXPECT_EQ(flags.word(), (uint64_t{1} << 48) | 1);
}

// Most messages here are spelled out byte by byte, with different values in neighbouring fields,
// so that a decoder reading the wrong offset or swapping two fields cannot pass by chance.
TEST(InventoryMessagesTest, FieldsReadBackAtTheirOffsets) {
  // 320: location, position, endurance, then the MPID.
  const Bytes endure{0x40, 1, 1, 5, 19, 0, 9, 0, 0, 0, 1, 0, 0, 0};
  ItemEndure e;
  // The decoder returns the number of bytes it read. The assert stops the test when that is wrong,
  // since the field checks after it would then mean nothing.
  ASSERT_EQ(decode(endure.data(), static_cast<uint32_t>(endure.size()), e), 14);
  EXPECT_EQ(e.location, 1);
  EXPECT_EQ(e.position, 5);
  EXPECT_EQ(e.endurance, 19);
  EXPECT_EQ(e.player, (Mpid{{9, 1}}));
  // 322: endurance at 3, maximum at 5.
  const Bytes fix{0x42, 1, 4, 10, 0, 100, 0};
  ItemFix f;
  ASSERT_EQ(decode(fix.data(), static_cast<uint32_t>(fix.size()), f), 7);
  EXPECT_EQ(f.slot, 4);
  EXPECT_EQ(f.endurance, 10);
  EXPECT_EQ(f.maximum, 100);
  // 489: the slot at 10, the id at 11, the step at 15; step 9 adds 1 to
  // property byte 2.
  Bytes quality = encoded(ItemQuality{.player = {{3, 1}}, .slot = 6, .itemId = 1234, .step = 9});
  EXPECT_EQ(quality[10], 6);
  // Puts the low two bytes of the id together, low byte first: 1234 is 0x04D2, so byte 11 holds
  // 0xD2 and byte 12 holds 0x04.
  EXPECT_EQ(quality[11] | quality[12] << 8, 1234);
  EXPECT_EQ(quality[15], 9);
  ItemQuality q;
  ASSERT_EQ(decode(quality.data(), static_cast<uint32_t>(quality.size()), q), 16);
  // The single step byte carries both answers, which property is raised and by how much, so the
  // two are checked from the same decoded value.
  EXPECT_EQ(q.propertyIndex(), 2);
  EXPECT_EQ(q.propertyGain(), 1);
  // 747: slot, id, map, then x, y, z.
  Bytes card = encoded(RecordTeleportPoint{.slot = 3, .itemId = 7, .mapId = 2, .position = {1.5f}});
  // The slot at 2 and the four-byte item id at 3 put the map at 7. The map takes two bytes, which
  // is why x begins at 9.
  EXPECT_EQ(card[7], 2);
  // 1.5f has the bit pattern 0x3FC00000. With the low byte first, bytes 9 and 10 are zero and the
  // two that tell anything are 11 and 12.
  EXPECT_EQ(card[11], 0xC0);  // 1.5f from byte 9
  EXPECT_EQ(card[12], 0x3F);
  // 357: the money is signed.
  const Bytes gold{0x65, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  ItemGold g;
  ASSERT_EQ(decode(gold.data(), static_cast<uint32_t>(gold.size()), g), 6);
  // Four bytes of 0xFF read as unsigned would give 4294967295; the expected -1 holds only for a
  // signed read.
  EXPECT_EQ(g.money, -1);
  // 318: the signature's 31 bytes after the slot.
  ItemSignInfo sign;
  // Encoding a normal signature first gives a message of the right size and id, whose text field
  // can then be overwritten in place.
  Bytes signBytes = encoded(ItemSignInfo{.slot = 150, .signature = "Ann"});
  std::fill(signBytes.begin() + 3, signBytes.end(), 'x');  // no zero in the field
  ASSERT_EQ(decode(signBytes.data(), 34, sign), 34);
  EXPECT_EQ(sign.slot, 150);  // the handler, not the decoder, refuses the slot
  // With no zero to stop at, the reader has to stop at the field's own size. All 31 bytes count as
  // text, and nothing after the field is touched.
  EXPECT_EQ(fieldText(sign.signature, sizeof sign.signature).size(), 31u);
}

// The equipment messages begin alike but place their fields differently: the record's length is at
// 11 after a player id and a position, but at 3 in message 311. Each is therefore read from its
// own literal bytes.
TEST(InventoryMessagesTest, TheEquipmentMessagesReadTheirFieldsAtTheirOffsets) {
  // 299: the MPID, the position at 10, the record's length at 11.
  const Bytes show{0x2B, 1, 9, 0, 0, 0, 1, 0, 0, 0, 12, 2, 0, 0xAA, 0xBB};
  EquipShow s;
  ASSERT_EQ(decode(show.data(), static_cast<uint32_t>(show.size()), s), 15);
  EXPECT_EQ(s.player, (Mpid{{9, 1}}));
  EXPECT_EQ(s.position, 12);
  // The length bytes 2, 0 match the two bytes that follow them, so the record is just those two,
  // without the length itself.
  EXPECT_EQ(s.record, (Bytes{0xAA, 0xBB}));
  // 311: byte 2 kept unread, the record's length at 3.
  const Bytes get{0x37, 1, 0x77, 1, 0, 0xCC};
  EquipGet g;
  ASSERT_EQ(decode(get.data(), static_cast<uint32_t>(get.size()), g), 6);
  EXPECT_EQ(g.unread, 0x77);
  EXPECT_EQ(g.record, (Bytes{0xCC}));
  // The byte at 2 has no further use in this test, yet it must survive decoding, or encoding the
  // message again would not give the same bytes.
  EXPECT_EQ(encoded(g), get);
  // 344: the index, endurance at 3, maximum at 5, the MPID at 7.
  const Bytes fix{0x58, 1, 21, 10, 0, 0x2C, 1, 9, 0, 0, 0, 1, 0, 0, 0};
  EquipFix f;
  ASSERT_EQ(decode(fix.data(), static_cast<uint32_t>(fix.size()), f), 15);
  EXPECT_EQ(f.index, 21);
  EXPECT_EQ(f.endurance, 10);
  // This value needs both bytes of its field: 0x2C is 44, and the 1 after it adds 256, which makes
  // 300.
  EXPECT_EQ(f.maximum, 300);
  EXPECT_EQ(f.player, (Mpid{{9, 1}}));
  // 637: the index, the item id at 3.
  const Bytes abandon{0x7D, 2, 27, 0x71, 0x11, 1, 0};
  EquipAbandon a;
  ASSERT_EQ(decode(abandon.data(), static_cast<uint32_t>(abandon.size()), a), 7);
  EXPECT_EQ(a.index, 27);
  // The id does not fit in 16 bits: 70001 is 0x00011171, stored as 0x71, 0x11, 1, 0. A two-byte
  // read would give 4465.
  EXPECT_EQ(a.itemId, 70001u);
  // 495: the index, the privity at 3.
  const Bytes privity{0xEF, 1, 27, 0x58, 2};
  PrivityChange p;
  ASSERT_EQ(decode(privity.data(), static_cast<uint32_t>(privity.size()), p), 5);
  EXPECT_EQ(p.index, 27);
  // 0x58 is 88 and the following 2 counts 512, together 600.
  EXPECT_EQ(p.privity, 600);
}

// Covers a record that has bytes and one that has none, since a claimed length of one byte with
// nothing behind it must be refused just like a length of five with four present.
TEST(InventoryMessagesTest, AnEquipmentRecordThatRunsPastTheMessageIsRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    // Offset of the low byte of the record's length within the message, which differs between the
    // two message types.
    size_t lengthAt;
  } cases[] = {
      {"GMA2C_EQUIP_SHOW", encoded(EquipShow{.player = {{9, 1}}, .record = Bytes(4, 1)}), 11},
      {"GMA2C_EQUIP_SHOW", encoded(EquipShow{.player = {{9, 1}}, .record = {}}), 11},
      {"GMA2C_EQUIP_GET", encoded(EquipGet{.record = Bytes(4, 1)}), 3},
  };
  // The loop takes its cases by non-const reference because it alters the bytes in place.
  for (Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    // Raises the claimed length by one, 4 to 5 or 0 to 1, and leaves the message itself as long as
    // before. The size given in the expected log line therefore stays true.
    ++c.bytes[c.lengthAt];
    // Has to be in place before the decoding call, or the line logged by the refusal would be
    // missed.
    orvix::test::CaptureAppender log;
    Bytes again;
    // Both start at values other than the expected ones, so -1 and true can only have been set by
    // the call.
    int read = 0;
    bool known = false;
    EXPECT_FALSE(
        reencode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), again, read, known));
    // The refusal must be told apart from an unknown id: the message type was recognised, and its
    // content was turned down.
    EXPECT_TRUE(known);
    EXPECT_EQ(read, -1);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(log.messages(), std::vector<std::string>{badLength(c.name, c.bytes.size())});
  }
}

// Length and mark decide together. Four bytes are the short form, five bytes are accepted only
// with a last byte of 1, and each other combination in the table is refused whole.
TEST(InventoryMessagesTest, TakingOffHasAShortAndAnAbsoluteForm) {
  struct Case {
    const char* name;
    Bytes bytes;
    // Bytes the decoder reports as read, or -1 where the request must be refused.
    int read;
    bool absolute;
  } cases[] = {
      {"a position of the shown set", {0x53, 1, 8, 255}, 4, false},
      {"a record index, marked 1", {0x53, 1, 20, 3, 1}, 5, true},
      {"a mark of 0", {0x53, 1, 20, 3, 0}, -1, false},
      {"a mark of 2", {0x53, 1, 20, 3, 2}, -1, false},
      {"a byte past the mark", {0x53, 1, 20, 3, 1, 1}, -1, false},
      {"no destination", {0x53, 1, 20}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvix::test::CaptureAppender log;
    ItemUnequipRequest request;
    // A marker that no row's bytes contain. If it is still there after a refusal, the decoder has
    // not written to the caller's struct before it finished checking.
    request.from = 99;
    const auto length = static_cast<uint32_t>(c.bytes.size());
    ASSERT_EQ(decode(c.bytes.data(), length, request), c.read);
    if (c.read < 0) {
      EXPECT_EQ(request.from, 99);  // nothing taken
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{badLength("GMC2A_ITEM_UNEQUIP", c.bytes.size())});
      continue;
    }
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(request.from, c.bytes[2]);
    EXPECT_EQ(request.to, c.bytes[3]);
    EXPECT_EQ(request.absolute, c.absolute);
    // The flag also chooses the form written: false gives back the four-byte request, true the
    // five-byte one with its mark, so both forms survive a round trip.
    EXPECT_EQ(encoded(request), c.bytes);
  }
}

// The text starts at 13 and its field is 31 bytes long, which gives the 44 of the whole message.
TEST(InventoryMessagesTest, AUseTextTakesThirtyBytesAndItsZero) {
  ItemUseTextRequest request{{.slot = 4, .targetKind = 3, .target = {}, .targetSlot = 9}};
  // Forty letters are more than the field holds, so the setter has to cut them to 30 and keep the
  // last byte for the zero.
  setFieldText(request.text, sizeof request.text, std::string(40, 'x'));
  const Bytes bytes = encoded(request);
  ASSERT_EQ(bytes.size(), 44u);
  // Counting over the whole rest of the message shows that no letter was written beyond the
  // thirty: they fill 13 to 42, and 43 is the zero.
  EXPECT_EQ(std::count(bytes.begin() + 13, bytes.end(), 'x'), 30);
  EXPECT_EQ(bytes[43], 0);
  ItemUseTextRequest read;
  ASSERT_EQ(decode(bytes.data(), 44, read), 44);
  EXPECT_EQ(read.slot, 4);
  EXPECT_EQ(read.targetSlot, 9);
  EXPECT_EQ(fieldText(read.text, sizeof read.text), std::string(30, 'x'));
}

// The key is read only when the message is exactly ten bytes long. With 8, 9 or 11 bytes the
// message is still accepted, but as the plain six-byte form, and what follows byte 5 is ignored.
TEST(InventoryMessagesTest, ACountOfTenBytesNamesTheStoredItem) {
  struct Case {
    Bytes bytes;
    bool hasKey;
    int read;
  } cases[] = {
      {{0x3F, 1, 70, 4, 5, 0, 0x2A, 0x10, 0xEE, 0xFF}, true, 10},
      {{0x3F, 1, 70, 4, 5, 0}, false, 6},
      {{0x3F, 1, 70, 4, 5, 0, 0x2A, 0x10}, false, 6},
      {{0x3F, 1, 70, 4, 5, 0, 0x2A, 0x10, 0xEE}, false, 6},
      {{0x3F, 1, 70, 4, 5, 0, 0x2A, 0x10, 0xEE, 0xFF, 0}, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    ItemCount count;
    ASSERT_EQ(decode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), count), c.read);
    EXPECT_EQ(count.reason, 70);
    EXPECT_EQ(count.slot, 4);
    EXPECT_EQ(count.count, 5);
    EXPECT_EQ(count.hasKey, c.hasKey);
    // The key comes from bytes 6 and 7, low byte first: 0x2A and 0x10 give 0x102A. The 0xEE and
    // 0xFF after them are not part of its value.
    EXPECT_EQ(count.storedKey, c.hasKey ? 0x102A : 0);
    // Only the bytes that were read come back. The ten-byte row must return its last two bytes as
    // well, while the longer rows without a key shrink to six.
    EXPECT_EQ(encoded(count), Bytes(c.bytes.begin(), c.bytes.begin() + c.read));
  }
}

TEST(InventoryMessagesTest, AQualityStepOfSixteenOrMoreIsRefused) {
  // 15 is the last step accepted and 16 the first refused; 255 is the largest the byte can hold.
  for (int value : {15, 16, 63, 255}) {
    SCOPED_TRACE(value);
    const auto step = static_cast<uint8_t>(value);
    const Bytes bytes = encoded(ItemQuality{.player = {{3, 1}}, .slot = 1, .step = step});
    orvix::test::CaptureAppender log;
    ItemQuality quality;
    // Differs from the encoded slot of 1, so a decoder that filled the struct before refusing the
    // step would be noticed.
    quality.slot = 99;
    const int read = decode(bytes.data(), static_cast<uint32_t>(bytes.size()), quality);
    if (step < 16) {
      EXPECT_EQ(read, 16);
      EXPECT_TRUE(log.messages().empty());
      continue;
    }
    EXPECT_EQ(read, -1);
    EXPECT_EQ(quality.slot, 99);  // nothing taken
    // Two lines are expected, in this order: the reason first, then the general length report,
    // which gives 16 although that length is the right one. The step is a byte, but to_string
    // takes it as a number and not as a character.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[GMA2C_ITEM_QUALITY] property step " +
                                                            std::to_string(step) +
                                                            " names no property of the item\r\n",
                                                        badLength("GMA2C_ITEM_QUALITY", 16)}));
  }
}

// Gives the count and its maximum the same value and leaves every field not named here as the
// item's constructor set it.
zephrin::Item sampleItem(uint32_t id, uint8_t slot, uint16_t count) {
  zephrin::Item item;
  item.nID = id;
  item.cSlot = slot;
  item.wCountOrEndure = count;
  item.wCurrEndureMax = count;
  return item;
}

// Two limits apply at once, the length the message states and the bytes it really holds, and the
// smaller one ends the walk. Unlike a single record that is too long, a list with a wrong length
// is still accepted and yields the items that fit whole.
TEST(InventoryMessagesTest, AListWalksWithinItsDataLengthAndTheBytesPresent) {
  const InventoryList full =
      InventoryList::of({sampleItem(1001, 0, 5), sampleItem(1002, 1, 80), sampleItem(1003, 40, 1)});
  const auto whole = static_cast<uint16_t>(full.records.size());
  zephrin::CompactItem first{};
  // Records are compact and their size comes from the encoder, so the cuts below are placed by
  // measuring the first record. Three bytes more than this reach into the second record without
  // completing it.
  const int32_t firstSize = sampleItem(1001, 0, 5).encode(first, false);
  struct Case {
    const char* name;
    uint16_t dataLength;
    size_t bytesPresent;
    size_t items;
  } cases[] = {
      {"whole", whole, whole, 3},
      {"length below the bytes", static_cast<uint16_t>(firstSize), whole, 1},
      {"length cutting the second", static_cast<uint16_t>(firstSize + 3), whole, 1},
      {"bytes below the length", whole, static_cast<size_t>(firstSize) + 3, 1},
      {"length beyond the message", 0xFFFF, whole, 3},
      {"length 0", 0, whole, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemInventory list;
    // Set apart from the records, so that the stated length can disagree with them in either
    // direction.
    list.dataLength = c.dataLength;
    list.records.assign(full.records.begin(),
                        full.records.begin() + static_cast<std::ptrdiff_t>(c.bytesPresent));
    const Bytes bytes = encoded(list);
    ItemInventory read;
    // Every byte counts as read, even those beyond the stated length, and the check on the next
    // line shows that the wrong length itself is kept unchanged.
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(encoded(read), bytes);
    // The template argument is spelled out because the operands are a uint16_t and a size_t, from
    // which std::min cannot deduce one type.
    EXPECT_EQ(read.listedBytes(), std::min<size_t>(c.dataLength, c.bytesPresent));
    const std::vector<zephrin::Item> items = read.items();
    // Asserted rather than expected, because the loop below goes by the number of items returned
    // and would pass without checking anything on an empty list.
    ASSERT_EQ(items.size(), c.items);
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(+items[i].nID, 1001 + i);          // packed fields, read by value
      EXPECT_EQ(items[i].cSlot, i == 2 ? 40 : i);  // the handler drops slot 40 at room 30
    }
  }
}

TEST(InventoryMessagesTest, AnItemGetWhoseRecordRunsPastTheMessageIsRefused) {
  Bytes bytes = encoded(ItemGet{.mode = 0, .record = Bytes(4, 1)});
  // The low byte of the record's length is at 3, after the id and the mode. It now claims five
  // bytes where four are present.
  ++bytes[3];
  orvix::test::CaptureAppender log;
  ItemGet get;
  EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), get), -1);
  EXPECT_EQ(log.messages(), std::vector<std::string>{badLength("GMA2C_ITEM_GET", bytes.size())});
}

// A record of string properties: the count, then {type, length, bytes}.
PlayerPropertyString properties(Bytes record) {
  // The player is the same throughout, as the cases differ only in the record, which is taken by
  // value and moved in.
  return PlayerPropertyString{.player = {{1, 1}}, .record = std::move(record)};
}
// The length is given separately from the text so that a case can state a false one: entry(55, 9,
// "abc") claims nine bytes and supplies three.
Bytes entry(uint8_t type, uint8_t length, const std::string& text) {
  Bytes bytes{type, length};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
// Joins the parts without adding anything, so the leading count is a part too. A braced {2} there
// is a vector holding one byte of value 2, not two zero bytes.
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Three things bound the walk: the count, each entry's length and the end of the message. An entry
// of 130 bytes yields 124 of text, yet the next starts after all 130. An entry that claims 4 bytes
// with 3 left gives those 3 and is the last, even if the count promises more.
TEST(InventoryMessagesTest, StringPropertiesStayInsideTheMessage) {
  const std::string thirty(30, 'a'), long200(200, 'b');
  using Entries = std::vector<StringPropertyEntry>;
  struct Case {
    const char* name;
    Bytes record;
    // Types are signed: 0x80 | 55 is 183 as a byte and 183 - 256 = -73 here. The walk passes such
    // an entry on instead of dropping it.
    Entries entries;
  } cases[] = {
      {"two entries", join({{2}, entry(55, 3, "abc"), entry(56, 30, thirty)}),
       Entries{{55, "abc"}, {56, thirty}}},
      {"a zero ends the text, not the entry",
       join({{2}, entry(55, 4, std::string("ab\0d", 4)), entry(56, 1, "z")}),
       Entries{{55, "ab"}, {56, "z"}}},
      {"at most 124 bytes taken", join({{1}, entry(55, 200, long200)}),
       Entries{{55, std::string(124, 'b')}}},
      {"the next entry follows the length",
       join({{2}, entry(55, 130, std::string(130, 'c')), entry(56, 1, "d")}),
       Entries{{55, std::string(124, 'c')}, {56, "d"}}},
      {"bytes only inside the message", join({{2}, entry(55, 9, "abc")}), Entries{{55, "abc"}}},
      {"one past the end ends the list", join({{3}, entry(55, 2, "ab"), entry(56, 4, "xyz")}),
       Entries{{55, "ab"}, {56, "xyz"}}},
      {"a head cut short ends the list", join({{2}, entry(55, 1, "a"), {56}}), Entries{{55, "a"}}},
      {"the count ends the list", join({{1}, entry(55, 1, "a"), entry(56, 1, "b")}),
       Entries{{55, "a"}}},
      {"a negative type is kept for the handler", join({{1}, entry(0x80 | 55, 1, "a")}),
       Entries{{-73, "a"}}},
      {"no entries", Bytes{0}, Entries{}},
      {"no count", Bytes{}, Entries{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole lists checks order and number too, so an entry made up from bytes past the
    // end would fail the case.
    EXPECT_EQ(stringPropertyEntries(properties(c.record)), c.entries);
  }
}

}  // namespace
}  // namespace cvgame::msg::inventory_test
