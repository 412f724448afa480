// The trade's two-step confirmation: the four flags after each message of
// either side, with the goods box, the partner's labels and the OK button;
// the goods box's 187 and its echo; every change of an offer taking both
// sides back to editing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trade_player_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A message's effect on the flags: the flags before ("SG TG SC TC"), the
// message and its side, and the flags, the box's check, the partner's two
// labels (caption and colour) and the OK button after.
struct ConfirmCase {
  const char* name;
  // Four characters of 0 or 1, read by position: user's goods, partner's goods, user's final,
  // partner's final. "1101" has both goods and only the partner's final confirmed.
  const char* before;
  uint16_t message;
  bool user;
  // Reaches the message only for 186 and 188; the item, money and pet rows leave it 0 and
  // deliverCase ignores it.
  uint8_t value;
  const char* flags;
  // Follows the first flag, the user's own goods, while the goods label follows the second and the
  // final label the fourth.
  bool checked;
  const char* goodsLabel;
  const char* goodsColour;
  const char* okLabel;
  const char* okColour;
  // True only in rows ending with both goods flags set and the user's final unset: "1100" and
  // "1101" enable the button, "1110" doesn't.
  bool okEnabled;
};

// Rows with value 1 raise one flag and keep the rest. Rows with value 0 all end at "0000",
// whichever side acted: a withdrawal or a changed offer by one side also clears the other's
// confirmations.
const ConfirmCase kConfirmCases[] = {
    {"user goods confirmed alone", "0000", 188, true, 1, "1000", true, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"partner goods confirmed alone", "0000", 188, false, 1, "0100", false, "TRADE_GOODS_CONFIRMED",
     "green", "TRADE_NOT_CONFIRM", "red", false},
    {"partner goods after the user's", "1000", 188, false, 1, "1100", true, "TRADE_GOODS_CONFIRMED",
     "green", "TRADE_NOT_CONFIRM", "red", true},
    {"user goods after the partner's", "0100", 188, true, 1, "1100", true, "TRADE_GOODS_CONFIRMED",
     "green", "TRADE_NOT_CONFIRM", "red", true},
    {"partner withdraws its goods", "1100", 188, false, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"user withdraws its goods", "1100", 188, true, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"user confirms finally", "1100", 186, true, 1, "1110", true, "TRADE_GOODS_CONFIRMED", "green",
     "TRADE_NOT_CONFIRM", "red", false},
    {"partner confirms finally", "1100", 186, false, 1, "1101", true, "TRADE_GOODS_CONFIRMED",
     "green", "TRADE_CONFIRMED", "green", true},
    {"partner withdraws its final", "1101", 186, false, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"user withdraws its final", "1110", 186, true, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"partner's item while both confirmed", "1111", 176, false, 0, "0000", false,
     "TRADE_GOODS_NOT_CONFIRM", "red", "TRADE_NOT_CONFIRM", "red", false},
    {"user's item while both confirmed", "1111", 176, true, 0, "0000", false,
     "TRADE_GOODS_NOT_CONFIRM", "red", "TRADE_NOT_CONFIRM", "red", false},
    {"partner's money while goods confirmed", "1100", 180, false, 0, "0000", false,
     "TRADE_GOODS_NOT_CONFIRM", "red", "TRADE_NOT_CONFIRM", "red", false},
    {"user's money while goods confirmed", "1100", 180, true, 0, "0000", false,
     "TRADE_GOODS_NOT_CONFIRM", "red", "TRADE_NOT_CONFIRM", "red", false},
    {"partner's item taken back", "1101", 178, false, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"partner's pet taken back", "1100", 184, false, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM",
     "red", "TRADE_NOT_CONFIRM", "red", false},
    {"user's pet taken back", "1110", 184, true, 0, "0000", false, "TRADE_GOODS_NOT_CONFIRM", "red",
     "TRADE_NOT_CONFIRM", "red", false},
};

class TradeConfirmTest : public TradePlayerTest {
 protected:
  // The flags reached through the server's messages, as a trade reaches
  // them.
  void reach(const char* flags) {
    // Goods go before finals, so "1101" delivers user goods, partner goods, then partner final. A
    // 0 sends nothing and can't lower a flag, so this needs a trade whose flags are all down.
    if (flags[0] == '1') deliver(goods(kUserSide, 1));
    if (flags[1] == '1') deliver(goods(kPartnerSide, 1));
    if (flags[2] == '1') deliver(finalConfirm(kUserSide, 1));
    if (flags[3] == '1') deliver(finalConfirm(kPartnerSide, 1));
  }
  // Gives 0 when the message was handled. A number without a case gives -1, so a new row whose
  // message isn't built here fails the test instead of passing unnoticed.
  int deliverCase(const ConfirmCase& c) {
    const trade_msg::Mpid side = c.user ? kUserSide : kPartnerSide;
    switch (c.message) {
      case 188: return deliver(goods(side, c.value));
      case 186: return deliver(finalConfirm(side, c.value));
      // Slot 3 and the 5 potions match the record the test puts in the inventory, here offered in
      // trade slot 0.
      case 176: return deliver(offered(side, 3, 0, record(kPotion, 3, 5)));
      case 178:
        // Nothing was offered in trade slot 0 beforehand, since reach only sends confirmations;
        // the row is about the flags, not the goods.
        return deliver(
            trade_msg::TradePlayerRemoveItem{.owner = side, .tradeSlot = 0, .inventorySlot = 3});
      case 180: return deliver(trade_msg::TradePlayerGold{.owner = side, .money = 70});
      case 184: return deliver(trade_msg::TradePlayerRemovePet{.owner = side, .petSlot = 1});
      default: return -1;
    }
  }
};

TEST_F(TradeConfirmTest, EachMessageSetsTheFlagsCaptionsColoursAndTheOkButton) {
  for (const ConfirmCase& c : kConfirmCases) {
    SCOPED_TRACE(c.name);
    CDlgTradePlayer& trade = trading({record(kPotion, 3, 5)});
    reach(c.before);
    // Stops the whole test when the starting flags weren't reached, as the checks after the
    // message would then mean nothing.
    ASSERT_EQ(flagsOf(trade), c.before);
    EXPECT_EQ(deliverCase(c), 0);
    EXPECT_EQ(flagsOf(trade), c.flags);
    EXPECT_EQ(trade.goodsBox()->isChecked(), c.checked);
    EXPECT_EQ(captionOf(trade.targetGoodsLabel()), c.goodsLabel);
    EXPECT_EQ(colourOf(trade.targetGoodsLabel()), c.goodsColour);
    EXPECT_EQ(captionOf(trade.targetOkLabel()), c.okLabel);
    EXPECT_EQ(colourOf(trade.targetOkLabel()), c.okColour);
    EXPECT_EQ(trade.okButton()->isEnabled(), c.okEnabled);
    // The box's caption has no column in the table; it is derived from the user's goods flag.
    EXPECT_EQ(captionOf(trade.goodsBox()),
              c.flags[0] == '1' ? "TRADE_GOODS_CONFIRMED" : "TRADE_GOODS_NOT_CONFIRM");
    // All rows share one test body, so the dialog is torn down by hand to let the next row begin
    // at "0000". The reference is dead after destroy, which therefore comes last.
    trade.resetTrade();
    trade.Show(false, false);
    CDlgTradePlayer::destroy();
  }
}

TEST_F(TradeConfirmTest, TheGoodsBoxSendsThe27ByteOfferAndStaysUncheckedUntilTheEcho) {
  CDlgTradePlayer& trade = trading({record(kPotion, 3, 5), record(kSword, 7, 100)});
  // The server's messages fill the user's side: inventory slot 3 at trade place 0 and slot 7 at
  // place 4.
  ASSERT_EQ(deliver(offered(kUserSide, 3, 0, record(kPotion, 3, 5))), 0);
  ASSERT_EQ(deliver(offered(kUserSide, 7, 4, record(kSword, 7, 100))), 0);
  trade.selfGoldEdit()->setCaption("1234");
  // Leaves only what the click sends to be counted below.
  connection_.requests.clear();
  // The click turns the box before the dialog hears of it.
  trade.goodsBox()->setChecked(true);
  EXPECT_EQ(send(trade, orvix::engine::kEventClick, trade.goodsBox()), 2);
  // 187 goes low byte first, then 1 for confirming. Place n sits at offset 4 + n: 3 at offset 4, 7
  // at offset 8, and 255 marks an empty place. The money 1234 is 0x04D2, sent as D2 04 00 00. In
  // all 9 + 10 + 8 = 27 bytes.
  Bytes expected = {187, 0, 1, 0, 3, 255, 255, 255, 7};
  expected.insert(expected.end(), 10, 255);
  expected.insert(expected.end(), {255, 255, 255, 0xD2, 0x04, 0, 0, 0});
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].size(), 27u);
  EXPECT_EQ(requests()[0], expected);
  // The click had ticked the box, so the dialog must have taken the tick back; only the server's
  // 188 sets it and the flag.
  EXPECT_FALSE(trade.goodsBox()->isChecked());
  EXPECT_FALSE(trade.selfGoodsConfirmed());
  ASSERT_EQ(deliver(goods(kUserSide, 1)), 0);
  EXPECT_TRUE(trade.goodsBox()->isChecked());
  // Unticked: the 3-byte withdrawal.
  connection_.requests.clear();
  trade.goodsBox()->setChecked(false);
  send(trade, orvix::engine::kEventClick, trade.goodsBox());
  // A withdrawal carries neither slots nor money. Comparing the whole list also proves that
  // nothing else was sent.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{187, 0, 0}}));
}

TEST_F(TradeConfirmTest, TheOkButtonSendsTheFinalConfirmation) {
  CDlgTradePlayer& trade = trading();
  reach("1100");
  ASSERT_TRUE(trade.okButton()->isEnabled());
  EXPECT_EQ(send(trade, orvix::engine::kEventClick, trade.okButton()), 2);
  // The request is 185 without a value byte; the confirmation itself comes back as 186. The
  // requests aren't cleared after reach, so this also shows that receiving the partner's and
  // user's goods confirmations sends nothing.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{185, 0}}));
}

// A server that confirms out of order never leaves the OK button usable
// without both goods confirmations, nor after the user's own.
TEST_F(TradeConfirmTest, AnOutOfOrderFinalConfirmationNeverEnablesTheOkButton) {
  CDlgTradePlayer& trade = trading();
  deliver(finalConfirm(kUserSide, 1));
  deliver(goods(kUserSide, 1));
  deliver(goods(kPartnerSide, 1));
  // Both goods are confirmed now, which alone would enable the button as in the "1100" rows; the
  // user's early final is what keeps it off.
  EXPECT_FALSE(trade.okButton()->isEnabled());
  // Withdrawing the final clears the goods flags too, so the button stays off for want of both
  // goods confirmations.
  deliver(finalConfirm(kUserSide, 0));
  EXPECT_FALSE(trade.okButton()->isEnabled());
  EXPECT_EQ(flagsOf(trade), "0000");
}

}  // namespace
}  // namespace client::dialogs::test
