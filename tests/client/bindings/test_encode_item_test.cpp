// "testEncodeItem" over the tests' stand-in of the script item manager:
// every slot that holds a table is printed, encoded, decoded into a fresh
// object and printed again, with three Error lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/script_sender.h"
#include "zephrin/item_ex_stubs.h"

namespace cvbind::test {
namespace {

constexpr const char* kExtraListFixture = R"lua(
printed = {}
function printtable(t) printed[#printed + 1] = t end
ItemManager.ItemExtraList = {}
ItemManager.ItemExtraList[0] = ItemManager.ItemExtra:new()
local rare = ItemManager.ItemExtra:new()
rare._nRareLevel = 3
rare._nFrontName = 77
ItemManager.ItemExtraList[4] = rare
ItemManager.ItemExtraList[5] = "not a table"
ItemManager.ItemExtraList[30] = ItemManager.ItemExtra:new()
function ItemManager.getItemExtraNewObj() return ItemManager.ItemExtra:new() end
)lua";

using TestEncodeItemTest = BindingTest;

TEST_F(TestEncodeItemTest, EachTableSlotWritesItsThreeLines) {
  ASSERT_TRUE(run(zephrin::test::kItemManagerStub));
  ASSERT_TRUE(run(kExtraListFixture));
  log_.clear();
  testEncodeItem();
  const std::vector<std::string> lines = messages();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "[testEncodeItem] print table item. slot<0>\r\n");
  EXPECT_EQ(lines[3], "[testEncodeItem] print table item. slot<4>\r\n");
  for (size_t slot : {0u, 3u}) {
    const std::string encoded = lines[slot + 1];
    const std::string decoded = lines[slot + 2];
    ASSERT_EQ(encoded.rfind("[testEncodeItem] encodeItemEx finish. size<", 0), 0u) << encoded;
    ASSERT_EQ(decoded.rfind("[testEncodeItem] decodeItemEx finish. size<", 0), 0u) << decoded;
    EXPECT_EQ(encoded.substr(encoded.find('<')), decoded.substr(decoded.find('<')));
  }
  for (const std::string& line : log_.lines()) EXPECT_EQ(line.rfind("<Error>", 0), 0u) << line;
  // The source and the fresh copy of each slot were printed; the copy
  // carries the values back.
  EXPECT_EQ(value<int>("#printed"), 4);
  EXPECT_EQ(value<int>("printed[4]._nRareLevel * 100 + printed[4]._nFrontName"), 377);
}

TEST_F(TestEncodeItemTest, AMissingPieceStopsBeforeAnySlot) {
  ASSERT_TRUE(run(zephrin::test::kItemManagerStub));
  ASSERT_TRUE(run(kExtraListFixture));
  ASSERT_TRUE(run("ItemManager.getItemExtraNewObj = nil"));
  log_.clear();
  testEncodeItem();
  for (const std::string& line : messages())
    EXPECT_EQ(line.find("[testEncodeItem]"), std::string::npos) << line;
  EXPECT_FALSE(messages().empty());
}

}  // namespace
}  // namespace cvbind::test
