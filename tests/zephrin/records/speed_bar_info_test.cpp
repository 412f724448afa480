// The action-bar wire record: its byte layout, the item id read over the
// skill fields, and the little-endian read and write.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Reads a ten-byte bar record, checks the same bytes through the skill view and the item view, and
// writes them back. The views share storage, so setting one changes the other, and a refused read
// must change nothing.
TEST(SpeedBarInfoTest, ReadsTheWireBytesInBothViewsAndWritesThemBack) {
  const uint8_t wire[10] = {17, 1, 0x34, 0x12, 5, 9, 0x78, 0x56, 0x34, 0x12};
  SpeedBarInfo info;
  ASSERT_TRUE(info.read(wire, sizeof(wire)));
  EXPECT_EQ(+info._cPos, 17);
  EXPECT_EQ(+info._cType, 1);
  EXPECT_EQ(+info._wSkillId, 0x1234);
  EXPECT_EQ(+info._cSkillLvl, 5);
  EXPECT_EQ(+info._cFrom, 9);
  EXPECT_EQ(+info._nItemUID, 0x12345678u);
  // The item id covers bytes 2 to 5, low byte first: 34 12 05 09 gives 0x09051234. The recipe id
  // is its upper half.
  EXPECT_EQ(info.itemId(), 0x09051234u);
  EXPECT_EQ(info.recipeId(), 0x0905);
  uint8_t back[10] = {};
  info.write(back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 10), std::vector<uint8_t>(wire, wire + 10));
}

TEST(SpeedBarInfoTest, ItemIdOverlaysSkillLevelAndOrigin) {
  SpeedBarInfo info;
  info.setItemId(0xA1B2C3D4u);
  EXPECT_EQ(+info._wSkillId, 0xC3D4);
  EXPECT_EQ(+info._cSkillLvl, 0xB2);
  EXPECT_EQ(+info._cFrom, 0xA1);
  uint8_t bytes[10] = {};
  info.write(bytes);
  EXPECT_EQ(bytes[2], 0xD4);
  EXPECT_EQ(bytes[5], 0xA1);
}

TEST(SpeedBarInfoTest, ShortInputLeavesTheRecordAlone) {
  const uint8_t wire[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  SpeedBarInfo info;
  info._cPos = 33;
  EXPECT_FALSE(info.read(wire, sizeof(wire)));
  EXPECT_FALSE(info.read(nullptr, 10));
  // 33 was set by hand; the first wire byte, 1, would show here if a refused read had stored
  // anything.
  EXPECT_EQ(+info._cPos, 33);
  EXPECT_EQ(+info._cType, 0);
}

}  // namespace
}  // namespace zephrin
