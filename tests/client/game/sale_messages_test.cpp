// The consignment sale's messages: each decoder at its least length and
// one byte either side, the requests' exact bytes, and the fields of the
// server's messages read back at their offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::sale_test {
namespace {

using test::encoded;
using Sample = test::LeastLengthSample;

TEST(SaleMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  const Mpid who{{7, 1}};
  test::checkLeastLengths({
      {"GMA2C_ITEM_SALELIST", encoded(SaleList{}), 4, false, true},
      {"GMC2A_SALE_BUY", encoded(SaleBuyRequest{.sellerId = 9}), 83, true},
      {"GMA2C_SALE_BUYANSWER", encoded(SaleBuyAnswer{.sellerId = 9, .slot = 3}), 7, false},
      {"GMA2C_SALE_SWAP", encoded(SaleSwap{.seller = who, .container = 1, .sourceSlot = 4}), 16,
       false, true},
      {"GMC2A_SALE_PUT", encoded(SalePutRequest{.price = 5, .container = 1, .sourceSlot = 2}), 9,
       true},
      {"GMC2A_SALE_TAKEBACK", encoded(SaleTakeBackRequest{.place = 7}), 3, true},
      {"GMA2C_SALE_COUNT", encoded(SaleCount{.place = 2}), 3, false},
      {"GMA2C_SALE_MOVE", encoded(SaleMove{.seller = who, .from = 2, .to = 5}), 16, false},
  });
}

TEST(SaleMessagesTest, TheRequestsHaveTheirExactBytes) {
  SaleBuyRequest buy{.sellerId = 0x01020304, .price = 0x0A0B0C0D};
  buy.item[0] = 0x11;
  buy.item[4] = 6;
  buy.item[72] = 0x77;
  Bytes expected{0x45, 1, 4, 3, 2, 1, 0x11, 0, 0, 0, 6};
  expected.resize(6 + 72, 0);
  expected.push_back(0x77);
  for (uint8_t b : {0x0D, 0x0C, 0x0B, 0x0A}) expected.push_back(b);
  struct Case {
    const char* name;
    Bytes bytes;
    Bytes expected;
  } cases[] = {
      {"325", encoded(buy), expected},
      {"332",
       encoded(SalePutRequest{.price = 100000000, .container = 0, .sourceSlot = 13, .place = 7}),
       {0x4C, 1, 0x00, 0xE1, 0xF5, 0x05, 0, 13, 7}},
      {"333", encoded(SaleTakeBackRequest{.place = 4}), {0x4D, 1, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

TEST(SaleMessagesTest, FieldsReadBackAtTheirOffsets) {
  // 330: the seller id at 2, the slot at 6.
  const Bytes answer{0x4A, 1, 0x2A, 0, 0, 0, 5};
  SaleBuyAnswer a;
  ASSERT_EQ(decode(answer.data(), static_cast<uint32_t>(answer.size()), a), 7);
  EXPECT_EQ(a.sellerId, 42u);
  EXPECT_EQ(a.slot, 5);
  // 331: the MPID at 6, the container at 14, the slot at 15, the entry
  // from 16.
  const Bytes swap{0x4B, 1, 9, 9, 9, 9, 3, 0, 0, 0, 1, 0, 0, 0, 1, 12, 0xAA, 0xBB};
  SaleSwap s;
  ASSERT_EQ(decode(swap.data(), static_cast<uint32_t>(swap.size()), s), 18);
  EXPECT_EQ(s.seller, (Mpid{{3, 1}}));
  EXPECT_EQ(s.container, 1);
  EXPECT_EQ(s.sourceSlot, 12);
  EXPECT_EQ(s.entry, (Bytes{0xAA, 0xBB}));
  // 428: the MPID at 2, from at 14, to at 15.
  const Bytes move{0xAC, 1, 3, 0, 0, 0, 1, 0, 0, 0, 8, 8, 8, 8, 2, 5};
  SaleMove m;
  ASSERT_EQ(decode(move.data(), static_cast<uint32_t>(move.size()), m), 16);
  EXPECT_EQ(m.seller, (Mpid{{3, 1}}));
  EXPECT_EQ(m.from, 2);
  EXPECT_EQ(m.to, 5);
  // 301: the count at 2 is kept apart from the bytes present.
  const Bytes list{0x2D, 1, 0x40, 0, 1, 2, 3};
  SaleList l;
  ASSERT_EQ(decode(list.data(), static_cast<uint32_t>(list.size()), l), 7);
  EXPECT_EQ(l.dataLength, 0x40);
  EXPECT_EQ(l.entries, (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace cvgame::msg::sale_test
