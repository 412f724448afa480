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
      {"GMC2A_GEM_REMOVE",
       encoded(GemRemoveRequest{.equipmentSlot = 4, .hole = 3, .activatorSlot = 9}), 13, true},
      {"GMC2A_GAMBLE_BUY", encoded(GambleBuyRequest{.good = 1}), 3, true},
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
      {"GMC2A_PROFESSION_MAKE_BEGIN", encoded(MakeBegin{.profession = 201, .recipe = 2}), 6, true},
      {"GMC2A_PROFESSION_MAKE_END", encoded(MakeEnd{.recipe = 2, .profession = 201, .npc = who}),
       20, true},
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
      {"GMC2A_PROFESSION_MAKE_END", encoded(MakeEnd{.materials = {{3, 1}, {4, 2}}}), 14},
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

TEST(ItemTradeMessagesTest, TheMakeEndLaysOutItsFieldsAndEntries) {
  const MakeEnd end{.recipe = 0x0102,
                    .profession = 210,
                    .npc = Mpid{{0x11223344, 0x55667788}},
                    .rare = 0xFFFFFFFF,
                    .gender = 1,
                    .materials = {{7, 0x0203}, {250, 1}}};
  const Bytes bytes = encoded(end);
  const Bytes expected = {0x99, 0x01, 0x02, 0x01, 210,  0,   0x44, 0x33, 0x22,
                          0x11, 0x88, 0x77, 0x66, 0x55, 2,   0xFF, 0xFF, 0xFF,
                          0xFF, 1,    7,    0x03, 0x02, 250, 1,    0};
  EXPECT_EQ(bytes, expected);
  MakeEnd again;
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), again), 26);
  EXPECT_EQ(again.materials, end.materials);
  EXPECT_EQ(again.rare, end.rare);
}

TEST(ItemTradeMessagesTest, AMakeEndNeverStatesMoreEntriesThanItCarries) {
  struct Case {
    size_t entries;
    size_t bytes;
    uint8_t count;
  } cases[] = {{0, 20, 0}, {255, 785, 255}, {256, 785, 255}, {300, 785, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    const Bytes bytes = encoded(MakeEnd{.materials = std::vector<MakeMaterial>(c.entries)});
    ASSERT_EQ(bytes.size(), c.bytes);
    EXPECT_EQ(bytes[14], c.count);
  }
}

}  // namespace
}  // namespace cvgame::msg::item_trade_test
