// The decoders of the equipment, item, crafting, stall, trade and gift
// messages at their least length: one byte less is refused with the
// message's line and leaves nothing, the length itself is read whole and
// encodes to the same bytes, one byte more is read as far as the fields
// go (refused where the length is exact); and a block longer than the
// bytes left is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/item_messages.h"
#include "client/game/messages/trade_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::item_trade_test {
namespace {

using test::encoded;
using Sample = test::LeastLengthSample;

std::vector<Sample> samples() {
  const Mpid who{{7, 1}};
  return {
      {"GMA2C_ITEM_BANK", encoded(ItemBank{}), 4, false, true},
      {"GMA2C_EQUIP_CHANGE", encoded(EquipChange{.player = who, .set = 1}), 11, false},
      {"GMA2C_ITEM_EQUIP", encoded(ItemEquip{.player = who, .record = Bytes(5, 1)}), 19, false},
      {"GMA2C_ITEM_UNEQUIP", encoded(ItemUnequip{.player = who}), 12, false},
      {"GMA2C_ITEM_DEPOSIT", encoded(ItemDeposit{.count = 3}), 8, false},
      {"GMA2C_ITEM_WITHDRAW", encoded(ItemWithdraw{}), 4, false},
      {"GMA2C_ITEM_GIVEPET", encoded(ItemGivePet{.giver = who}), 10, false},
      {"GMC2A_ITEM_GIVEPET_ANSWER", encoded(GivePetAnswer{.answer = 1, .giver = who}), 11, true},
      {"GMA2C_EQUIP_DATA", encoded(EquipData{.player = who, .records = Bytes(3, 2)}), 15, false},
      {"GMA2C_USE_ITEM_EFFECT", encoded(UseItemEffect{.player = who, .itemId = 9}), 14, true},
      {"GMA2C_ENCHANT_START", encoded(EnchantStart{.player = who}), 10, false},
      {"GMA2C_PROFESSION_STOP", encoded(ProfessionStop{.maker = who}), 11, false},
      {"GMA2C_MAKE_START", encoded(MakeStart{.maker = who, .makeMs = 5}), 18, false},
      {"GMA2C_DISENCHANT_START", encoded(DisenchantStart{.player = who}), 12, false},
      {"GMA2C_PLAYER_PROFESSIONEXP", encoded(ProfessionExp{.value = 1}), 8, false},
      {"GMA2C_PLAYER_PROFESSIONEXPLIMIT", encoded(ProfessionExpLimit{}), 8, false},
      {"GMA2C_PLAYER_PROFESSION_SUBTYPE", encoded(ProfessionSubType{}), 8, false},
      {"GMA2C_PLAYER_PROFESSION_ADDRECIPE", encoded(ProfessionAddRecipe{}), 6, false},
      {"GMA2C_STALL_START_ERROR", encoded(StallStartError{}), 2, false},
      {"GMA2C_STALL_START", encoded(StallStart{.player = who, .name = Bytes{'a', 'b'}}), 13, false},
      {"GMA2C_STALL_CANCEL", encoded(StallCancel{.player = who}), 10, false},
      {"GMA2C_STALL_SALEOUT", encoded(StallSaleOut{.seller = who}), 24, false},
      {"GMA2C_PLAYER_PROFESSIONLIST", encoded(ProfessionList{}), 4, false, true},
      {"GMA2C_PLAYER_ADDPROFESSION", encoded(ProfessionAdd{}), 184, false},
      {"GMA2C_PLAYER_PROFESSIONFULL", encoded(ProfessionFull{}), 2, false},
      {"GMA2C_PLAYER_REMOVEPROFESSION", encoded(ProfessionRemove{.profession = 101}), 4, false},
      {"GMC2A_PLAYER_FORGETPROFESSION", encoded(ProfessionForget{.profession = 201}), 4, true},
      {"GMC2A_PROFESSION_WORK_STOP", encoded(ProfessionWorkStop{}), 2, true},
      {"GMA2C_PROFESSION_MAKE_CANCEL", encoded(ProfessionMakeCancel{.maker = who}), 10, false},
      {"GMC2A_TRADEPLAYER_REQUEST", encoded(TradeAsk{.target = who}), 10, true},
      {"GMA2C_TRADEPLAYER_REQUEST", encoded(TradeRequest{.requester = who}), 10, false},
      {"GMC2A_TRADEPLAYER_ANSWER", encoded(TradeAnswer{.answer = 1, .requester = who}), 11, true},
      {"GMA2C_TRADEPLAYER_START", encoded(TradeStart{.partner = who}), 10, false},
      {"GMA2C_ITEM_GIVE", encoded(ItemGive{.giver = who, .count = -2, .gold = 500}), 22, false},
      {"GMC2A_ITEM_GIVE_ANSWER", encoded(GiftAnswer{.giver = who}), 11, true},
  };
}

TEST(ItemTradeMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  test::checkLeastLengths(samples());
}

TEST(ItemTradeMessagesTest, ABlockLongerThanTheBytesLeftIsRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    size_t lengthAt;
  } cases[] = {
      {"GMA2C_ITEM_EQUIP", encoded(ItemEquip{.record = Bytes(4, 1)}), 12},
      {"GMA2C_EQUIP_DATA", encoded(EquipData{.records = Bytes(4, 1)}), 10},
      {"GMA2C_STALL_START", encoded(StallStart{.name = Bytes(4, 'a')}), 10},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++c.bytes[c.lengthAt];
    orvix::test::CaptureAppender log;
    Bytes again;
    int read = 0;
    bool known = false;
    EXPECT_FALSE(
        reencode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), again, read, known));
    EXPECT_TRUE(known);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(log.messages().size(), 1u);
  }
}

}  // namespace
}  // namespace cvgame::msg::item_trade_test
