// The stall messages: each decoder at its least length and one byte
// either side, the requests' exact bytes, a vendor's contents read only
// inside the message (a stated length past the end keeps what is there,
// a pet record or stream that runs past the end ends the list), and
// goods rebuilt from their decoded form giving the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::stall_test {
namespace {

using test::encoded;
using Sample = test::LeastLengthSample;

// The third value of each sample is the least length, and the length follows from the layout: an
// empty StallInfo has 15 bytes, being 2 of id, 8 of vendor, the stall byte, the advertisement's
// length byte, 2 of item length and the pet count. A new fixed field moves these numbers; variable
// text and goods do not, since the samples leave them empty.
TEST(StallMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  const Mpid who{{7, 1}};
  test::checkLeastLengths({
      {"GMC2A_STALL_START", encoded(StallStartRequest{}), 6, true},
      {"GMC2A_STALL_CANCEL", encoded(StallCancelRequest{}), 2, true},
      {"GMC2A_STALL_LEAVE", encoded(StallLeaveRequest{}), 2, true},
      {"GMC2A_STALL_ADRENEW", encoded(StallAdRenewRequest{}), 3, true},
      {"GMC2A_STALL_BUY", encoded(StallBuyRequest{.vendor = who, .kind = 11}), 13, true},
      {"GMA2C_STALL_INFO", encoded(StallInfo{.vendor = who}), 15, false, true},
      {"GMA2C_STALL_ALREADY_SALE", encoded(StallAlreadySale{.vendor = who, .kind = 12}), 12, false},
      {"GMA2C_STALL_OTHER_VIEW", encoded(StallOtherView{.viewer = who}), 10, false},
  });
}

// Copies the characters without the closing zero, so the size is exactly the length byte that goes
// with the text.
Bytes text(const char* value) { return Bytes(value, value + std::strlen(value)); }

// The bytes are written out by hand, so an encoder and a decoder that are wrong in the same way
// still fail here. Ids and prices are little-endian: 498 is 0x01F2 and goes out as F2 01, the
// price 0x01020304 as 4 3 2 1. In 498 the four lengths and counts (title, advertisement, items,
// pets) come together before the texts, and each entry is price, place, slot, in 6 bytes.
TEST(StallMessagesTest, TheRequestsHaveTheirExactBytes) {
  struct Case {
    const char* name;
    Bytes bytes;
    Bytes expected;
  } cases[] = {
      {"498 items and pets",
       encoded(StallStartRequest{.title = text("Ab"),
                                 .ad = text("x"),
                                 .items = {{.price = 0x01020304, .place = 3, .slot = 9}},
                                 .pets = {{.price = 5, .place = 1, .slot = 2}}}),
       {0xF2, 1, 2, 1, 1, 1, 'A', 'b', 'x', 4, 3, 2, 1, 3, 9, 5, 0, 0, 0, 1, 2}},
      {"498 pets only",
       encoded(StallStartRequest{.pets = {{.price = 7, .place = 4, .slot = 0}}}),
       {0xF2, 1, 0, 0, 0, 1, 7, 0, 0, 0, 4, 0}},
      {"501", encoded(StallCancelRequest{}), {0xF5, 1}},
      {"505", encoded(StallLeaveRequest{}), {0xF9, 1}},
      {"509", encoded(StallAdRenewRequest{.ad = text("new")}), {0xFD, 1, 3, 'n', 'e', 'w'}},
      {"506",
       encoded(StallBuyRequest{.vendor = {{0x11, 0x22}}, .stallByte = 6, .kind = 12, .place = 4}),
       {0xFA, 1, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 6, 12, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bytes, c.expected);
  }
}

zephrin::Item sword(uint32_t id, uint16_t count) {
  zephrin::Item item{};
  item.nID = id;
  item.wCountOrEndure = count;
  item.wCurrEndureMax = 1;
  return item;
}

// Builds a pet's two parts by offset: the kind at 4, the price from 110 and the place at 114. Only
// the low two bytes of the price are written, so prices here must stay below 65536; 900 is 0x0384
// and gives 0x84 at 110 and 3 at 111.
StallPetGoods pet(uint8_t kind, uint32_t price, uint8_t place, Bytes body) {
  StallPetGoods goods;
  goods.record.assign(StallPetGoods::kRecordSize, 0);
  goods.record[4] = kind;
  goods.record[110] = static_cast<uint8_t>(price);
  goods.record[111] = static_cast<uint8_t>(price >> 8);
  goods.record[114] = place;
  const auto length = static_cast<uint32_t>(body.size());
  // The stream opens with a four-byte length that counts the body alone, so a body of 3 bytes
  // makes a stream of 7 and an empty one still takes 4.
  goods.stream = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0, 0};
  goods.stream.insert(goods.stream.end(), body.begin(), body.end());
  return goods;
}

// Fills in the stated lengths to match the goods; tests that need a false length change it
// afterwards. The item length counts bytes while the pet count counts pets, and the advertisement
// must fit a one-byte length.
StallInfo contents(const std::vector<StallItemGoods>& items, const std::vector<StallPetGoods>& pets,
                   const char* ad) {
  StallInfo info;
  info.vendor = {{3, 4}};
  info.stallByte = 9;
  info.ad = text(ad);
  info.adLength = static_cast<uint8_t>(info.ad.size());
  info.items = stallItemBytes(items);
  info.itemLength = static_cast<uint16_t>(info.items.size());
  info.petCount = static_cast<uint8_t>(pets.size());
  info.pets = stallPetBytes(pets);
  return info;
}

// Encodes, drops the last cut bytes and decodes the rest. The decoder must report every remaining
// byte as read, even when the goods are incomplete, because shortening the list is left to
// stallInfoItems and stallInfoPets. The cut must not exceed the encoded size, or the unsigned
// subtraction wraps.
StallInfo decodedAgain(const StallInfo& info, size_t cut = 0) {
  Bytes bytes = encoded(info);
  bytes.resize(bytes.size() - cut);
  StallInfo again;
  EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), again),
            static_cast<int>(bytes.size()));
  return again;
}

TEST(StallMessagesTest, AVendorsContentsDecodeToTheirGoodsAndBuildTheSameBytes) {
  const StallInfo info = contents({{sword(1001, 1), 500, 0}, {sword(2002, 5), 70, 19}},
                                  {pet(3, 900, 4, {1, 2, 3}), pet(8, 10, 0, {})}, "cheap");
  const StallInfo again = decodedAgain(info);
  EXPECT_EQ(again.ad, text("cheap"));
  EXPECT_EQ(again.stallByte, 9);
  const std::vector<StallItemGoods> items = stallInfoItems(again);
  ASSERT_EQ(items.size(), 2u);
  // EXPECT_EQ takes its arguments by reference; the braces hand it a copy instead of the item's
  // own field.
  EXPECT_EQ(uint32_t{items[1].item.nID}, 2002u);
  EXPECT_EQ(uint16_t{items[1].item.wCountOrEndure}, 5);
  EXPECT_EQ(items[1].price, 70u);
  EXPECT_EQ(items[1].place, 19);
  const std::vector<StallPetGoods> pets = stallInfoPets(again);
  ASSERT_EQ(pets.size(), 2u);
  EXPECT_EQ(pets[0].price(), 900u);
  EXPECT_EQ(pets[0].place(), 4);
  EXPECT_EQ(pets[0].stream.size(), 7u);
  EXPECT_EQ(pets[1].stream.size(), 4u);
  // Goods rebuilt from their decoded form must give back the original blocks, which also covers
  // the bytes that no field check above looks at.
  EXPECT_EQ(stallItemBytes(items), info.items);
  EXPECT_EQ(stallPetBytes(pets), info.pets);
  EXPECT_EQ(encoded(again), encoded(info));
}

// The last pet's stream is 5 bytes, 4 of length and 1 of body. A cut of 1 therefore takes only the
// body, and a cut of 5 + 100 takes the stream and 100 bytes of the record before it; both leave
// the first pet whole.
TEST(StallMessagesTest, ContentsPastTheMessagesEndKeepOnlyWhatLiesInside) {
  const StallInfo whole =
      contents({{sword(1001, 1), 500, 0}}, {pet(3, 900, 4, {1, 2, 3}), pet(8, 10, 1, {7})}, "ad");
  struct Case {
    const char* name;
    StallInfo info;
    size_t cut;
    size_t items;
    size_t pets;
  } cases[] = {
      {"the second pet's stream cut", whole, 1, 1, 1},
      {"the second pet's record cut", whole, 5 + 100, 1, 1},
      {"a count above the records",
       [&] {
         StallInfo more = whole;
         more.petCount = 5;
         return more;
       }(),
       0, 1, 2},
      {"an item length past the end",
       [&] {
         // The pets are cleared so that only the one item's bytes follow the stated length of 900.
         StallInfo cut = whole;
         cut.pets.clear();
         cut.petCount = 0;
         cut.itemLength = 900;
         return cut;
       }(),
       0, 1, 0},
      {"an advertisement past the end",
       [&] {
         StallInfo cut = whole;
         cut.items.clear();
         cut.pets.clear();
         cut.itemLength = 0;
         cut.petCount = 0;
         cut.adLength = 200;
         return cut;
       }(),
       0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StallInfo again = decodedAgain(c.info, c.cut);
    EXPECT_EQ(stallInfoItems(again).size(), c.items);
    EXPECT_EQ(stallInfoPets(again).size(), c.pets);
  }
  // Picks the advertisement case by its position, so the order of the cases matters. The text is
  // clipped to the 2 bytes present while adLength keeps the stated 200.
  const StallInfo adOnly = decodedAgain(cases[4].info);
  EXPECT_EQ(adOnly.ad, text("ad"));
  EXPECT_EQ(adOnly.adLength, 200);
}

TEST(StallMessagesTest, AnItemThatDoesNotDecodeEndsTheItemGoods) {
  StallInfo info = contents({{sword(1001, 1), 500, 0}, {sword(1002, 1), 600, 1}}, {}, "");
  // The second entry's place byte cut: its record decodes, its entry not.
  info.items.pop_back();
  // The stated length is lowered with the block, so the entry breaks off inside a correct item
  // length and not at the message's end, as in the test above.
  info.itemLength = static_cast<uint16_t>(info.items.size());
  const std::vector<StallItemGoods> items = stallInfoItems(decodedAgain(info));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(uint32_t{items[0].item.nID}, 1001u);
}

}  // namespace
}  // namespace cvgame::msg::stall_test
