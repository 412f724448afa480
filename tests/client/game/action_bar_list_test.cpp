// The stand-in's action-bar list and its record of the client's set and
// clear requests, read with the client's own decoders.
#include <gtest/gtest.h>

#include <vector>

#include "action_bar_list.h"
#include "client/game/messages/action_bar_messages.h"
#include "client/game/messages/skill_messages.h"
#include "inventory_items.h"
#include "request_fields.h"

namespace {

namespace msg = cvgame::msg;
using namespace orvix::testpeer;

// The main bar keeps the four skills and three items with its last cell
// empty; bar 2's page holds the book's skills 1 and 2 and the potion stack
// by its unique id; one record names a position past the table.
TEST(StandInActionBarList, TheMainBarKeepsItsCellsAndBarTwoHoldsTheBookAndTheStack) {
  const msg::Bytes bytes = SampleActionBarList();
  msg::SpeedBarList list;
  ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), list),
            static_cast<int>(bytes.size()));
  std::vector<int> positions;
  for (const zephrin::SpeedBarInfo& entry : list.entries) positions.push_back(entry._cPos);
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 45}));
  const zephrin::SpeedBarInfo& second = list.entries[8];
  EXPECT_EQ(second._cType, 1);
  EXPECT_EQ(+second._wSkillId, 2);
  EXPECT_EQ(second._cSkillLvl, 2);
  EXPECT_EQ(second._cFrom, 7);
  const zephrin::SpeedBarInfo& stack = list.entries[9];
  EXPECT_EQ(stack._cType, 3);
  EXPECT_EQ(stack.itemId(), kPotionType.id);
  EXPECT_EQ(+stack._nItemUID, kPotionUid);
}

// Set and clear requests are recorded by field; one that is not whole, or
// another message, has none.
TEST(StandInActionBarList, SetAndClearRequestsAreRecordedByField) {
  msg::SpeedBarSet set;
  set.entry._cPos = 3;
  set.entry._cType = 3;
  set.entry.setItemId(0x01020304);
  set.entry._nItemUID = 77;
  msg::Bytes bytes;
  msg::encode(set, bytes);
  EXPECT_EQ(requestFields(msg::kSpeedBarSet, bytes),
            ",\"fields\":{\"position\":3,\"kind\":3,\"skill\":772,\"level\":2,\"from\":1,"
            "\"item\":16909060,\"uid\":77}");
  bytes.pop_back();
  EXPECT_EQ(requestFields(msg::kSpeedBarSet, bytes), "");
  msg::Bytes clear;
  msg::encode(msg::SpeedBarClear{.position = 39}, clear);
  EXPECT_EQ(requestFields(msg::kSpeedBarClear, clear), ",\"fields\":{\"position\":39}");
  clear.push_back(0);
  EXPECT_EQ(requestFields(msg::kSpeedBarClear, clear), "");
}

}  // namespace
