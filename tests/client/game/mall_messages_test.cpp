// The item mall's messages: each at its length and one byte either side,
// the purchase text's bytes, the page's fit check with its one line, and
// the walk over a page's goods records that stops at a record leaving the
// data.
#include "client/game/messages/mall_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::mall_test {
namespace {

using test::badLength;
using test::encoded;

// The text is passed without its closing zero, which the encoder adds. So "12,3;" has 5 characters
// here but travels with a length of 6.
MallBuy buy(std::string text) {
  MallBuy message;
  message.text = std::move(text);
  return message;
}

// The numeric fields get values that differ from one another, so a reader that mixes up two of
// them is caught by the comparisons. The `contained` argument sets how many items are attached:
// item i gets the id 1000 + i and the count i + 1, so with 2 items the last is 1001 with a count
// of 2.
MallGood good(uint32_t id, std::string name, std::string description, size_t contained) {
  MallGood g;
  g.mallId = id;
  g.listPrice = 120;
  g.price = 100;
  g.bonusPrice = 7;
  g.bonusGiven = 2;
  g.icon = 4001;
  g.badge = 1;
  g.stock = 3;
  g.timeLimit = -3600;
  g.name = std::move(name);
  g.description = std::move(description);
  for (size_t i = 0; i < contained; ++i)
    g.contained.push_back({static_cast<uint32_t>(1000 + i), static_cast<uint32_t>(i + 1)});
  return g;
}

TEST(MallMessagesTest, EachMessageAtItsLengthAndOneByteEitherSide) {
  // Each row gives a message's name, its encoded bytes and its expected length, then whether that
  // length is exact. The purchase's 10 depends on the text chosen here: 2 bytes of id, 2 of
  // length, 5 characters and the zero. The page's 22 is its head with no goods behind it, which is
  // why its length is a least one and not exact.
  test::checkLeastLengths(
      {
          {"GMC2A_QUERY_ACCOUNT", encoded(MallAskAccount{}), 2, true},
          {"GMC2A_QUERY_MALL_ITEM", encoded(MallAskPage{}), 10, true},
          {"GMC2A_BUY_MALL_ITEM", encoded(buy("12,3;")), 10, true},
          {"GMA2C_QUERY_ACCOUNT", encoded(MallAccount{}), 10, true},
          {"GMA2C_QUERY_MALL_ITEM", encoded(MallPage{}), 22, false, true},
      },
      &reencodeMall);
}

TEST(MallMessagesTest, TheFamilyIsPartOfTheRoadsReencode) {
  const Bytes bytes = encoded(MallAccount{1000, 50});
  Bytes again;
  int read = 0;
  bool known = false;
  // The shared `reencode` gets the bytes without being told which family they belong to, so it has
  // to find the mall's decoder through the id in the first two bytes. If the mall were not wired
  // into it, `known` would stay false.
  ASSERT_TRUE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), again, read, known));
  EXPECT_TRUE(known);
  EXPECT_EQ(again, bytes);
}

TEST(MallMessagesTest, RequestsAreByteExact) {
  MallAskPage page;
  page.category = 3;
  // The two low bytes differ so that the byte order shows: 0x0102 must go out as 02 01 00 00. A
  // page number below 256 could not tell a 4-byte field from a shorter one followed by zeros as
  // clearly.
  page.page = 0x0102;
  const struct {
    const char* what;
    Bytes bytes;
    Bytes expected;
  } cases[] = {
      {"balances", encoded(MallAskAccount{}), {0x90, 0x02}},
      {"page", encoded(page), {0x87, 0x02, 3, 0, 0, 0, 0x02, 0x01, 0, 0}},
      {"cart", encoded(buy("12,3;")), {0x91, 0x02, 6, 0, '1', '2', ',', '3', ';', 0}},
      {"balance reply",
       encoded(MallAccount{1000, -2}),
       {0x8E, 0x02, 0xE8, 0x03, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.bytes, c.expected);
  }
}

TEST(MallMessagesTest, APurchaseTextMustEndInItsOnlyZero) {
  // Each case breaks one rule of the text. In the first, the length 3 matches the bytes but the
  // last is '2'. In the second, the last byte is zero but another zero stands before it. A length
  // of 0 leaves no room even for the zero, and a length of 9 claims more than the 2 bytes that
  // follow.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no zero", {0x91, 0x02, 3, 0, '1', ',', '2'}},
      {"a zero inside", {0x91, 0x02, 3, 0, '1', 0, 0}},
      {"an empty length", {0x91, 0x02, 0, 0}},
      {"a length past the end", {0x91, 0x02, 9, 0, '1', 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case means that the vector compared below must hold exactly this
    // refusal's line and no second one.
    orvix::test::CaptureAppender log;
    MallBuy out;
    EXPECT_LT(decode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), out), 0);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{badLength("GMC2A_BUY_MALL_ITEM", c.bytes.size())});
  }
}

TEST(MallMessagesTest, APageFitsOnlyWithinTheCacheAndItsBytes) {
  const struct {
    // Categories run from 0 to 11 and pages from 0 to 49, so {11, 49} is the last pair that fits.
    // The declared length may be lower than the bytes present (10 of 30) but not higher (31 of
    // 30). The 0xFFFFFFFF rows hold the checks to unsigned comparison and printing: read as
    // signed, the value would be -1 and pass an upper bound.
    uint32_t category, page, dataLength;
    size_t present;
    const char* line;  // null: it fits
  } cases[] = {
      {0, 0, 0, 0, nullptr},
      {11, 49, 30, 30, nullptr},
      {5, 7, 10, 30, nullptr},
      {12, 0, 0, 0, "[GMA2C_QUERY_MALL_ITEM] category 12 outside 0..11\r\n"},
      {0xFFFFFFFF, 0, 0, 0, "[GMA2C_QUERY_MALL_ITEM] category 4294967295 outside 0..11\r\n"},
      {0, 50, 0, 0, "[GMA2C_QUERY_MALL_ITEM] page 50 outside 0..49\r\n"},
      {0, 0, 31, 30, "[GMA2C_QUERY_MALL_ITEM] data length 31 above the 30 bytes present\r\n"},
      {0, 0, 0xFFFFFFFF, 0,
       "[GMA2C_QUERY_MALL_ITEM] data length 4294967295 above the 0 bytes present\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.page));
    MallPage page;
    page.category = c.category;
    page.page = c.page;
    page.dataLength = c.dataLength;
    page.data.assign(c.present, 0);
    orvix::test::CaptureAppender log;
    // `fits` both answers and logs, so a page that fits must leave the log empty and one that
    // doesn't must leave exactly one line.
    EXPECT_EQ(page.fits(), c.line == nullptr);
    EXPECT_EQ(log.messages(),
              c.line == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.line});
  }
}

TEST(MallMessagesTest, AGoodsRecordKeepsItsFieldsAtTheirOffsets) {
  const Bytes bytes = encodeMallGood(good(77, "Sword", "Sharp", 2));
  // The head takes 44 bytes, each text its 5 characters and a zero, and the two contained items 12
  // bytes each, which makes 80.
  ASSERT_EQ(bytes.size(), 44u + 6 + 6 + 24);
  EXPECT_EQ(bytes[8], 6);                    // the name's length
  // The description's length takes two bytes with the low one first. The shift binds tighter than
  // the `|`, so the expression needs no parentheses.
  EXPECT_EQ(bytes[29] | bytes[30] << 8, 6);  // the description's
  EXPECT_EQ(bytes[kMallStockOffset], 3);     // the stock
  EXPECT_EQ(bytes[39], 2);                   // the contained items
  // The name starts right behind the 44-byte head. The range ends before offset 49, where its
  // closing zero stands.
  EXPECT_EQ(std::string(bytes.begin() + 44, bytes.begin() + 49), "Sword");
  MallGood read;
  ASSERT_TRUE(readMallGood(bytes.data(), bytes.size(), 0, read));
  EXPECT_EQ(read.mallId, 77u);
  EXPECT_EQ(read.listPrice, 120u);
  EXPECT_EQ(read.price, 100u);
  EXPECT_EQ(read.bonusPrice, 7u);
  EXPECT_EQ(read.bonusGiven, 2u);
  EXPECT_EQ(read.icon, 4001u);
  EXPECT_EQ(read.badge, 1u);
  EXPECT_EQ(read.stock, 3);
  EXPECT_EQ(read.timeLimit, -3600);
  EXPECT_EQ(read.name, "Sword");
  EXPECT_EQ(read.description, "Sharp");
  ASSERT_EQ(read.contained.size(), 2u);
  EXPECT_EQ(read.contained[1].itemId, 1001u);
  EXPECT_EQ(read.contained[1].countPerUnit, 2u);
  // The size covers the texts and contained items as well as the head, so offset plus size is
  // where the next record begins.
  EXPECT_EQ(read.size, bytes.size());
}

TEST(MallMessagesTest, TheWalkStopsAtARecordThatWouldLeaveTheData) {
  Bytes page = encodeMallGood(good(1, "A", "", 0));
  // This is the offset at which the second record starts. The edits and cuts below add it to a
  // field's offset so that they damage the second record and leave the first whole.
  const size_t first = page.size();
  const Bytes second = encodeMallGood(good(2, "Potion", "Heals", 1));
  page.insert(page.end(), second.begin(), second.end());
  // The second record's description length, raised past the data.
  Bytes longDescription = page;
  // The second record is 69 bytes long (44 + 7 + 6 + 12), so a description of 255 bytes cannot fit
  // in what is left.
  longDescription[first + 29] = 0xFF;
  Bytes manyContained = page;
  // Nine items of 12 bytes need 108, where the record holds 12.
  manyContained[first + 39] = 9;
  Bytes longName = page;
  longName[first + 8] = 0xFF;
  // The number in each case is how many whole records come before the point where the walk stops.
  // Both head cuts leave 43 bytes, one short of the 44 that a head needs, and the item cut removes
  // a single byte from the end of the second record.
  const struct {
    const char* what;
    Bytes data;
    size_t walked;
  } cases[] = {
      {"both whole", page, 2},
      {"the second's head cut", Bytes(page.begin(), page.begin() + first + 43), 1},
      {"the second's last item cut", Bytes(page.begin(), page.end() - 1), 1},
      {"a description past the end", longDescription, 1},
      {"contained items past the end", manyContained, 1},
      {"a name past the end", longName, 1},
      {"nothing", {}, 0},
      {"a short first head", Bytes(page.begin(), page.begin() + 43), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MallGood> goods = walkMallGoods(c.data.data(), c.data.size());
    ASSERT_EQ(goods.size(), c.walked);
    MallGood at;
    // Access by index has to agree with the walk: each index below the count finds its record, and
    // the count itself finds none, even where the data is empty. The records were given the ids 1
    // and 2, hence k + 1.
    for (size_t k = 0; k < c.walked; ++k) {
      ASSERT_TRUE(mallGoodAt(c.data.data(), c.data.size(), static_cast<int32_t>(k), at));
      EXPECT_EQ(at.mallId, k + 1);
      EXPECT_LE(at.offset + at.size, c.data.size());
    }
    EXPECT_FALSE(mallGoodAt(c.data.data(), c.data.size(), static_cast<int32_t>(c.walked), at));
  }
  MallGood at;
  // The page here is whole, so the refusal comes from the negative index alone.
  EXPECT_FALSE(mallGoodAt(page.data(), page.size(), -1, at));
}

}  // namespace
}  // namespace cvgame::msg::mall_test
