// The title messages and the title request: each at its least length and
// one byte either side, the request's exact three bytes, and the fields at
// their offsets (the MPID at 2, the title at 10).
#include <gtest/gtest.h>

#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::title_test {
namespace {

using test::encoded;
using Sample = test::LeastLengthSample;

TEST(TitleMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  const std::vector<Sample> samples = {
      {"GMA2C_PLAYER_TITLESELECT", encoded(TitleSelect{.player = {{7, 1}}, .title = 3}), 11, false},
      {"GMA2C_PLAYER_TITLEDEL", encoded(TitleDel{.title = 5}), 3, false},
      {"GMA2C_PLAYER_TITLEADD", encoded(TitleAdd{.title = 255}), 3, false},
      {"GMC2A_PLAYER_TITLESELECT", encoded(TitleSelectRequest{.title = 3}), 3, true},
  };
  test::checkLeastLengths(samples);
}

TEST(TitleMessagesTest, TheRequestIsItsIdAndTheTitle) {
  struct Case {
    const char* name;
    Bytes bytes;
    Bytes expected;
  } cases[] = {
      {"wear 3", encoded(TitleSelectRequest{.title = 3}), {0x84, 1, 3}},
      {"take off", encoded(TitleSelectRequest{}), {0x84, 1, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

TEST(TitleMessagesTest, FieldsReadBackAtTheirOffsets) {
  const Bytes select{0x85, 1, 9, 0, 0, 0, 1, 0, 0, 0, 5};
  TitleSelect s;
  ASSERT_EQ(decode(select.data(), static_cast<uint32_t>(select.size()), s), 11);
  EXPECT_EQ(s.player, (Mpid{{9, 1}}));
  EXPECT_EQ(s.title, 5);
  const Bytes del{0x86, 1, 254};
  TitleDel d;
  ASSERT_EQ(decode(del.data(), 3, d), 3);
  EXPECT_EQ(d.title, 254);
  const Bytes add{0xAE, 1, 7};
  TitleAdd a;
  ASSERT_EQ(decode(add.data(), 3, a), 3);
  EXPECT_EQ(a.title, 7);
}

}  // namespace
}  // namespace cvgame::msg::title_test
