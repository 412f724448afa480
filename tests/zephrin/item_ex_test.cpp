/*
 * Tests the compact byte form of an item's extra data, which is kept in Lua tables. Scripts fill a
 * table named ex, encodeItemEx turns it into a four-byte head followed by optional groups, and
 * decodeItemEx fills a fresh table named back from such bytes. The first head byte is a mask
 * telling which groups follow. Further tests cover too little room or input, with the logged
 * messages, and the two functions that hand data on to the script item manager.
 */
#include "zephrin/item_ex.h"

#include <gtest/gtest.h>

#include <string>

#include "codec_bytes.h"
#include "codec_fixture.h"
#include "item_ex_stubs.h"
#include "zephrin/item.h"

namespace zephrin::test {
namespace {

class ItemExTest : public CodecTest {
 protected:
  // The base SetUp has to run first, since the stub script needs its Lua state. Clearing the log
  // afterwards lets tests judge only their own messages.
  void SetUp() override {
    CodecTest::SetUp();
    ASSERT_TRUE(run(kItemManagerStub));
    log_.clear();
  }
  // Encodes a fresh table after applying the setup script. A smaller room shortens the span given
  // to the encoder, not the buffer behind it, and the returned count sets the string's length
  // because the bytes contain zeros.
  std::string encode(const std::string& setup, size_t room = kItemExMax) {
    EXPECT_TRUE(run("ex = ItemManager.ItemExtra:new() " + setup));
    uint8_t out[kItemExMax + 10] = {};
    const int32_t n = encodeItemEx(manager_->getGlobals()["ex"], std::span<uint8_t>(out, room));
    return std::string(reinterpret_cast<const char*>(out), n);
  }
  // Starts from a new table each time, so a value found in back comes from this call or from the
  // stub's defaults. The result is the number of bytes consumed.
  int32_t decode(const std::string& bytes) {
    EXPECT_TRUE(run("back = ItemManager.ItemExtra:new()"));
    return decodeItemEx(manager_->getGlobals()["back"],
                        {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  }
};

TEST_F(ItemExTest, HeadOnly) {
  const std::string bytes = encode(
      "ex._nRareLevel = 3 ex._nNameActived = 1 ex._bIdentify = true ex._nBind = 5 ex._nSex = 2");
  // The last byte packs three values: identified in bit 0, bind 5 shifted by 1 and sex 2 shifted
  // by 4, so 1 + 10 + 32 = 0x2B. The explicit length 4 is needed because the string begins with a
  // zero byte.
  EXPECT_EQ(bytes, std::string("\x00\x03\x01\x2B", 4));
  EXPECT_EQ(decode(bytes), 4);
  EXPECT_TRUE(
      check("back._nRareLevel == 3 and back._nNameActived == 1 and back._bIdentify == true "
            "and back._nBind == 5 and back._nSex == 2 and back._nFrontName == 0"));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ItemExTest, GroupsTalentsAndTheirRoundTrip) {
  // Enchant type 0 still counts as present, as absence is -1, whereas a front name of 0 sets no
  // mask bit and writes nothing.
  EXPECT_EQ(encode("ex._nEnchantType = 0 ex._nEnchantValue = 9 ex._nFrontName = 0"),
            CodecBytes().u8(1).u8(0).u8(0).u8(0).u8(0).u8(9).str());
  const std::string full = encode(
      "ex._nEnchantType = 2 ex._nEnchantValue = 3 ex._nFrontName = 70000 ex._nBehindName = 5 "
      "ex._nQualityLimit = 4 ex._nQualityLevel = 1 ex._nQuality1 = 300 ex._nQuality4 = 9 "
      "ex._nGearSkill = 77 ex._nFmtExp = 8 ex._nType = 1 ex._nExp = 123456 ex._nLevel = 12 "
      "ex._nAvailableTalent = 2 for i = 1, 10 do ex._nTalentValue[i] = i end "
      "ex._sLuckPeople = 'Mira'");
  // All eight groups are present, hence the mask 0xFF. Talents take four bits each with the
  // earlier one in the low half: 1 and 2 become 0x21, 9 and 10 become 0xA9. The unset qualities 2
  // and 3 are still written as zeros, because their group goes out whole.
  const std::string expected = CodecBytes()
                                   .u8(0xFF)
                                   .u8(0)
                                   .u8(0)
                                   .u8(0)
                                   .u8(2)
                                   .u8(3)
                                   .u32(70000)
                                   .u32(5)
                                   .u8(4)
                                   .u8(1)
                                   .u16(300)
                                   .u16(0)
                                   .u16(0)
                                   .u16(9)
                                   .u16(77)
                                   .u32(8)
                                   .u32(1)
                                   .u32(123456)
                                   .u8(12)
                                   .u8(2)
                                   .raw("\x21\x43\x65\x87\xA9")
                                   .u8(4)
                                   .raw("Mira")
                                   .str();
  EXPECT_EQ(full, expected);
  EXPECT_EQ(decode(full), static_cast<int32_t>(full.size()));
  EXPECT_TRUE(
      check("back._nFrontName == 70000 and back._nQuality1 == 300 and back._nExp == 123456 "
            "and back._nTalentValue[10] == 10 and back._nTalentValue[1] == 1 and "
            "back._sLuckPeople == 'Mira' and back._nEnchantType == 2"));
  // Encoding the decoded table again must give the same bytes, which also covers the fields not
  // checked by name above.
  ASSERT_TRUE(run("ex = back"));
  uint8_t again[kItemExMax] = {};
  EXPECT_EQ(encodeItemEx(manager_->getGlobals()["ex"], again), static_cast<int32_t>(full.size()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again), full.size()), full);
}

TEST_F(ItemExTest, TheEncoderWritesOnlyWholeGroups) {
  // Nine bytes hold the head and the front name, 4 + 4, and the one left over cannot take the
  // four-byte _nFmtExp. That group is dropped together with its mask bit, so the output still
  // describes itself correctly.
  const std::string bytes = encode("ex._nFrontName = 1 ex._nFmtExp = 2", 9);
  EXPECT_EQ(bytes, CodecBytes().u8(0x02).u8(0).u8(0).u8(0).u32(1).str());
  EXPECT_TRUE(log_.contains("[Uint8 * writeItemExBuffer] size too small! sInfo is _nFmtExp\r\n"));
  // The encoder cuts a long name to 30 bytes and writes 30 as its length, which stays below the 31
  // that the decoder refuses.
  const std::string luck = encode("ex._sLuckPeople = string.rep('x', 40)");
  EXPECT_EQ(luck, CodecBytes().u8(0x80).u8(0).u8(0).u8(0).u8(30).raw(std::string(30, 'x')).str());
}

TEST_F(ItemExTest, TheDecoderRefusesWhatDoesNotFit) {
  // The mask announces a front name but the input ends after the head, so only those 4 bytes count
  // as consumed.
  EXPECT_EQ(decode(CodecBytes().u8(0x02).u8(0).u8(0).u8(0).str()), 4);
  EXPECT_TRUE(log_.contains("[Uint8 * readItemExBuffer] size too small! sInfo is _nFrontName\r\n"));
  EXPECT_TRUE(check("back._nFrontName == 0"));
  // A field that does not fit stores 0, not the value of an earlier field.
  EXPECT_EQ(decode(CodecBytes().u8(0x06).u8(0).u8(0).u8(0).u32(77).u8(1).str()), 8);
  EXPECT_TRUE(check("back._nFrontName == 77 and back._nBehindName == 0"));
  log_.clear();
  // All 31 name bytes are there, so it is the length itself that is refused. The result 5 covers
  // the head and the length byte.
  const std::string longName =
      CodecBytes().u8(0x80).u8(0).u8(0).u8(0).u8(31).raw(std::string(31, 'y')).str();
  EXPECT_EQ(decode(longName), 5);
  EXPECT_TRUE(
      log_.contains("[Item::decodeItemEx] some error happened! role name length<31> more "
                    "than MAX_ROLENAME_LEN<31>\r\n"));
  // Here the length 5 is acceptable, but just three bytes follow.
  EXPECT_EQ(decode(CodecBytes().u8(0x80).u8(0).u8(0).u8(0).u8(5).raw("abc").str()), 5);
  EXPECT_TRUE(log_.contains("[Item::decodeItemEx] size too small for read luck people.\r\n"));
  EXPECT_EQ(decode("abc"), 0);
  EXPECT_TRUE(
      log_.contains("[Item::decodeItemEx] Buff is too small! less than ItemExStruct Size.\r\n"));
  EXPECT_EQ(decodeItemEx(eval("5"), {}), 0);
  EXPECT_TRUE(log_.contains("[Item::decodeItemEx] tItemEx not a table!\r\n"));
}

TEST_F(ItemExTest, BridgesToTheItemManager) {
  // An array of two values, decoded into a Lua table. The stub stores that table in fromArray,
  // which shows that it reached the item manager.
  const std::string array = CodecBytes().count(2).number(5).string("gem").str();
  luabind::object ex = buffer2ItemExt(reinterpret_cast<const uint8_t*>(array.data()), array.size());
  manager_->getGlobals()["made"] = ex;
  EXPECT_TRUE(
      check("made.fromArray[1] == 5 and made.fromArray[2] == 'gem' and "
            "TEMP_ITEM_EXTRA_ARRAY_TABLE[2] == 'gem'"));
  // Three values are announced and one is given, so decoding must fail.
  const std::string broken = CodecBytes().count(3).number(5).str();
  // Either an invalid object or a nil is accepted. Validity is tested first, so luabind::type runs
  // only on a valid object.
  EXPECT_FALSE(
      buffer2ItemExt(reinterpret_cast<const uint8_t*>(broken.data()), broken.size()).is_valid() &&
      luabind::type(buffer2ItemExt(reinterpret_cast<const uint8_t*>(broken.data()),
                                   broken.size())) != LUA_TNIL);
  EXPECT_TRUE(log_.contains("[buffer2ItemExt]: the item extra data does not decode! \r\n"));

  // The entry holds the id, slot, count, quality level and four holes, 16 bytes in all. The level
  // 3 has no check on the item; it goes to the script together with the slot.
  const std::string entry =
      CodecBytes().u32(90001).u8(6).u16(55).u8(3).u16(1).u16(2).u16(3).u16(4).str();
  Item item;
  setFromEquipEntry(reinterpret_cast<const uint8_t*>(entry.data()), item, 4242);
  // The unary plus makes a temporary, so the check binds its reference to that and not to the
  // field itself. It also makes small integers print as numbers.
  EXPECT_EQ(+item.nID, 90001u);
  EXPECT_EQ(+item.cSlot, 6);
  EXPECT_EQ(+item.wCountOrEndure, 55);
  EXPECT_EQ(item.hole(3), 4);
  EXPECT_TRUE(check("lastQuality[1] == 4242 and lastQuality[2] == 6 and lastQuality[3] == 3"));
  run("made = nil");
}

}  // namespace
}  // namespace zephrin::test
