// The battle bonus offer and choice: the offer is exactly 6 bytes with its
// position at 2, the choice exactly 3 with the chosen position at 2; one
// byte short or long is refused with its line.
#include <gtest/gtest.h>

#include "client/game/messages/battle_bonus_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

TEST(BattleBonusMessagesTest, OfferAndChoiceHaveTheirBytesInPlace) {
  const Bytes offer = encoded(BattleBonus{.position = 0x01020304});
  EXPECT_EQ(offer, (Bytes{0xDF, 0x02, 0x04, 0x03, 0x02, 0x01}));
  const Bytes choice = encoded(BattleBonusChoice{.position = 3});
  EXPECT_EQ(choice, (Bytes{0xE0, 0x02, 3}));
  BattleBonus read;
  ASSERT_EQ(decode(offer.data(), static_cast<uint32_t>(offer.size()), read), 6);
  EXPECT_EQ(read.position, 0x01020304u);
  checkLeastLengths(
      {{"GMA2C_BATTLE_BONUS", offer, 6, true}, {"GMC2A_BATTLE_BONUS", choice, 3, true}},
      &reencodeBattleBonus);
  // The road's reencode knows both.
  for (const Bytes& bytes : {offer, choice}) {
    Bytes again;
    int count = 0;
    bool known = false;
    EXPECT_TRUE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), again, count, known));
    EXPECT_TRUE(known);
    EXPECT_EQ(again, bytes);
  }
}

}  // namespace
}  // namespace cvgame::msg::test
