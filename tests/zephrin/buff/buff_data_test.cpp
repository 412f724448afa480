// Buff data read into script tables by mask, for every mask and one byte
// short of each.
#include "zephrin/buff_data.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace zephrin {
namespace {

// The position in this list is the bit number in the mask, so the order must stay as it is.
constexpr const char* kKeys[] = {"_nID",     "_nTime",   "_nValue1", "_nValue2",
                                 "_nValue3", "_nValue4", "_nIndex",  "_nStack"};

// Writes the fields of a mask as the server does: i32 fields with values
// 1000 * (bit number + 1) - 1 (negative for odd bits), then the u8 fields.
std::vector<uint8_t> buffBytes(uint8_t mask) {
  std::vector<uint8_t> bytes;
  for (int bit = 0; bit < 6; ++bit) {
    if ((mask & (1 << bit)) == 0) continue;
    // Bit 0 gives 999 and bit 1 gives -1999. The values differ from field to field, so two swapped
    // fields are noticed, and the negative ones check that the sign survives.
    const int32_t value = (bit % 2 ? -1 : 1) * (1000 * (bit + 1) - 1);
    // Lowest byte first: 999 is 0x3E7 and goes out as E7 03 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  // Above 127, so that reading the byte as signed would give -2 instead of 254.
  if (mask & 0x40) bytes.push_back(0xFE);
  if (mask & 0x80) bytes.push_back(0x07);
  return bytes;
}

// Must give the same values as buffBytes for each bit, or the mask test compares against the wrong
// numbers.
double expectedValue(int bit) {
  if (bit == 6) return 0xFE;
  if (bit == 7) return 7;
  return (bit % 2 ? -1 : 1) * (1000 * (bit + 1) - 1);
}

class BuffDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LuaManager::getInstance();
    // Drops whatever was logged while the manager was obtained, because the tests compare the
    // exact list of messages.
    log_.clear();
  }
  // Each decode gets a new table, so that a field its mask leaves out reads as nil and not as the
  // value of an earlier round.
  luabind::object freshTable() {
    return luabind::newtable(LuaManager::getInstance()->getCurrentState());
  }
  orvix::test::CaptureAppender log_;
};

TEST_F(BuffDataTest, EveryMaskSetsExactlyItsFieldsAndFailsOneByteShort) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int mask = 0; mask < 256; ++mask) {
    const std::vector<uint8_t> bytes = buffBytes(static_cast<uint8_t>(mask));
    luabind::object table = freshTable();
    ASSERT_TRUE(decodeLuaBuffData(table, bytes.data(), static_cast<uint8_t>(mask),
                                  static_cast<int32_t>(bytes.size())))
        << mask;
    for (int bit = 0; bit < 8; ++bit) {
      const luabind::object field = table[kKeys[bit]];
      if (mask & (1 << bit)) {
        ASSERT_EQ(luabind::type(field), LUA_TNUMBER) << mask << " " << kKeys[bit];
        EXPECT_EQ(luabind::object_cast<double>(field), expectedValue(bit)) << mask;
      } else {
        EXPECT_EQ(luabind::type(field), LUA_TNIL) << mask << " " << kKeys[bit];
      }
    }
    // Mask 0 needs no bytes, so there is nothing to cut off.
    if (bytes.empty()) continue;
    log_.clear();
    luabind::object shortTable = freshTable();
    EXPECT_FALSE(decodeLuaBuffData(shortTable, bytes.data(), static_cast<uint8_t>(mask),
                                   static_cast<int32_t>(bytes.size()) - 1));
    // The u8 fields come last, so the missing byte belongs to one of them whenever bit 6 or 7 is
    // set. With mask 0x41 there are five bytes; four still give _nID, and the u8 read fails.
    const bool lastIsByte = (mask & 0xC0) != 0;
    // Exactly one line, since decoding stops at the first field that does not fit.
    ASSERT_EQ(log_.messages().size(), 1u);
    EXPECT_EQ(log_.messages()[0],
              lastIsByte ? "[decodeLuaBuffData] <qorwen> read Uint8 error! size is too short!\r\n"
                         : "[decodeLuaBuffData] <qorwen> read int error! size is too short!\r\n");
  }
}

TEST_F(BuffDataTest, TheWorkedCases) {
  const uint8_t bytes[8] = {1, 0, 0, 0, 2, 0, 0, 0};
  luabind::object table = freshTable();
  EXPECT_TRUE(decodeLuaBuffData(table, bytes, 0x03, 8));
  EXPECT_EQ(luabind::object_cast<int>(table["_nTime"]), 2);
  EXPECT_EQ(luabind::type(table["_nValue1"]), LUA_TNIL);

  luabind::object partial = freshTable();
  // A failed decode does not undo what it has set: seven bytes hold a whole _nID, which stays in
  // the table, and only three of the four bytes of _nTime. A caller must go by the result and not
  // by the fields found.
  EXPECT_FALSE(decodeLuaBuffData(partial, bytes, 0x03, 7));
  EXPECT_EQ(luabind::object_cast<int>(partial["_nID"]), 1);
  EXPECT_EQ(luabind::type(partial["_nTime"]), LUA_TNIL);

  const uint8_t two[2] = {9, 200};
  luabind::object bytesOnly = freshTable();
  // Without i32 fields the two bytes are read from the start of the data, _nIndex before _nStack.
  EXPECT_TRUE(decodeLuaBuffData(bytesOnly, two, 0xC0, 2));
  EXPECT_EQ(luabind::object_cast<int>(bytesOnly["_nIndex"]), 9);
  EXPECT_EQ(luabind::object_cast<int>(bytesOnly["_nStack"]), 200);
}

TEST_F(BuffDataTest, TheFullRecordIsTwentySixBytes) {
  // Six i32 fields and two u8 fields: 6 * 4 + 2 = 26. _nValue4 is bit 5 and so carries -(6000 -
  // 1).
  const std::vector<uint8_t> bytes = buffBytes(0xFF);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kFullBuffDataSize));
  luabind::object table = freshTable();
  EXPECT_TRUE(decodeLuaBuffDataFull(table, bytes.data(), kFullBuffDataSize));
  EXPECT_EQ(luabind::object_cast<int>(table["_nValue4"]), -5999);
  EXPECT_FALSE(decodeLuaBuffDataFull(freshTable(), bytes.data(), kFullBuffDataSize - 1));
}

TEST_F(BuffDataTest, ANonTableIsRefused) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const uint8_t bytes[4] = {};
  // Four bytes are enough for mask 0x01, so the refusal comes from the target alone. Both a number
  // and an object that holds nothing are turned down, with one line each.
  EXPECT_FALSE(decodeLuaBuffData(luabind::object(L, 5), bytes, 0x01, 4));
  EXPECT_FALSE(decodeLuaBuffData(luabind::object(), bytes, 0x01, 4));
  EXPECT_EQ(log_.messages(),
            std::vector<std::string>(
                2, "[decodeLuaBuffData] <qorwen> para objTable is't a lua table!\r\n"));
}

}  // namespace
}  // namespace zephrin
