/*
 * Tests the Lua class Item: its properties and its two ways of storing an item in a Lua array.
 * write and read use one array entry per field, while writeEx and readEx pack the compact bytes
 * into 32-bit words behind two length entries. Each pair is checked by a round trip, and the word
 * form also with lengths that do not fit.
 */
#include "zephrin/item_script.h"

#include <gtest/gtest.h>

#include <string>

#include "codec_fixture.h"
#include "item_bytes.h"
#include "zephrin/item.h"

namespace zephrin::test {
namespace {

class ItemScriptTest : public CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    lua_getglobal(L, "Item");
    // The class is registered only when the Lua state does not have it yet.
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) registerItemScript(L);
  }
};

TEST_F(ItemScriptTest, PropertiesAndAccessors) {
  ASSERT_TRUE(run(R"lua(
    it = Item()
    it._nID = 70001; it._cSlot = 300; it._wCountOrEndure = 5; it._nUID = 9
    it._wSkillID = 0x1234; it._cSkillLevel = 7; it._nTime = -20
    it:setEquipHole(2, 77); it:setEquipHole(-1, 5); it:setEquipAddPro(1, 0x1FF)
    copy = Item(it)
    copy._nID = 1
  )lua"));
  // Slot 300 is stored in one byte and comes back as 300 - 256 = 44.
  EXPECT_TRUE(check("it._nID == 70001 and it._cSlot == 44 and it._nUID == 9"));
  EXPECT_TRUE(check("it._wSkillID == 0x1234 and it._cSkillLevel == 7 and it._nTime == -20"));
  // Writing or reading a hole outside 0 to 3 does nothing or gives 0, and the property value 0x1FF
  // keeps its low byte 0xFF.
  EXPECT_TRUE(
      check("it:GetEquipHole(2) == 77 and it:GetEquipHole(-1) == 0 and "
            "it:GetEquipHole(3) == 0 and it:GetEquipAddPro(1) == 0xFF"));
  // The copy is independent: changing its id leaves the original at 70001.
  EXPECT_TRUE(check("copy._nID == 1 and copy._wSkillID == 0x1234 and it._nID == 70001"));
  EXPECT_TRUE(check("getEquipSlot(0x201) == 0 and getEquipSlot(0) == -1"));
  EXPECT_TRUE(check("Item()._nID == 0 and Item()._bFreeze == false"));
}

TEST_F(ItemScriptTest, FieldArrayRoundTrip) {
  // The values have high bits set or distinct bytes, so a lost sign or a swapped word would show
  // in the array.
  ASSERT_TRUE(run(R"lua(
    it = Item()
    it._nID = 42; it._wCountOrEndure = 3; it._nUID = 0xFFFFFFFF
    it._nNumberOfUses = 0x01020304; it._nMapID = 0x0506
    it:setEquipAddPro(0, 4); it:setEquipHole(3, 0xBEEF); it._nTime = -100
    t = {}
    it:write(t)
    back = Item()
    back:read(t)
  )lua"));
  // 42, slot, count, max, flags, uid, block (offset 21 word, offset 17 word),
  // property 0, holes (offset 33 word, offset 29 word), time.
  EXPECT_TRUE(
      check("#t == 12 and t[1] == 42 and t[5] == 0x20 + 0x40 + 0x80 + 0x7800 + 0x8000 and "
            "t[6] == 0xFFFFFFFF and t[7] == 0x0506 and t[8] == 0x01020304 and t[9] == 4 "
            "and t[10] == 0xBEEF0000 and t[11] == 0 and t[12] == -100"));
  // The block and the holes each travel as two words with the later offset first, so read must
  // take them in that same order.
  EXPECT_TRUE(
      check("back._nUID == 0xFFFFFFFF and back._nMapID == 0x0506 and "
            "back._nNumberOfUses == 0x01020304 and back:GetEquipHole(3) == 0xBEEF and "
            "back._nTime == -100 and back:GetEquipAddPro(0) == 4"));
}

TEST_F(ItemScriptTest, WordArrayRoundTripAndItsBounds) {
  ASSERT_TRUE(run(R"lua(
    it = Item()
    it._nID = 7; it._nUID = 8; it:setEquipHole(0, 1); it._nTime = 99
    w = {}
    it:writeEx(w, false)
    back = Item()
    back:readEx(w, false)
  )lua"));
  // The second entry is the byte length: head 13, uid 4, holes 8 and time 4 make 29. These fill 8
  // words, and with the two length entries the first entry says 10.
  EXPECT_TRUE(check("w[2] == 13 + 4 + 8 + 4 and w[1] == 2 + 8 and #w == 10"));
  EXPECT_TRUE(
      check("back._nID == 7 and back._nUID == 8 and back:GetEquipHole(0) == 1 and "
            "back._nTime == 99"));
  log_.clear();
  // The 20 data words do hold the 80 bytes announced, so it is the size that is refused, and back
  // keeps its earlier contents.
  ASSERT_TRUE(run(R"lua(
    long = {22, 80}
    for k = 3, 22 do long[k] = -1 end
    back:readEx(long, false)
  )lua"));
  EXPECT_TRUE(log_.contains("[Item::luaRead] item data error! size out of range. \r\n"));
  EXPECT_TRUE(check("back._nID == 7"));
  // A length beyond the words given decodes only what they filled: the
  // name promised by the flags is not there, so nothing decodes.
  ASSERT_TRUE(run(R"lua(
    short = {6, 76, 9, 0, 0x1E00, 0}
    back:readEx(short, false)
  )lua"));
  // The id 9 was read from the head before the missing name stopped the decoding. The uid 8 from
  // the earlier read is gone.
  EXPECT_TRUE(check("back._nID == 9 and back._nUID == 0"));
}

}  // namespace
}  // namespace zephrin::test
