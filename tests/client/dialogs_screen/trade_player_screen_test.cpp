// The player trade's confirmation labels on a real window under Xvfb: the
// partner's goods and final labels are red while nothing is confirmed, the
// goods label turns green on the goods confirmations (188) of both sides,
// when the OK button becomes usable, and a change of the offer (the
// partner's money, 180) turns it red again and takes the OK button back.
// A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The game's headers before the screen fixture's X headers, whose macros
// would replace their enumerators.
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"

#include "item_use_screen_fixture.h"

namespace inventory_screen {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgTradePlayer;

// The trade window right of the inventory: its two labels one above the
// other, the goods box and the OK button below them.
constexpr int kTradeLeft = 176, kTradeTop = 0, kTradeWidth = 300, kTradeHeight = 200;
constexpr int kLabelLeft = 12, kGoodsLabelTop = 40, kOkLabelTop = 64, kLabelWidth = 276,
              kLabelHeight = 16;
constexpr msg::Mpid kUserSide{{1, 1}};
constexpr msg::Mpid kPartnerSide{{43, 1}};

std::string TradeScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{
      "window", "tradeplayer", {kTradeLeft, kTradeTop, kTradeWidth, kTradeHeight}, {},
      "",       "default"};
  window.children.push_back({"label", "tradeplayer.label.title", {12, 8, 276, 16}, {}, "", ""});
  window.children.push_back({"label",
                             "tradeplayer.label.targetgoodsconfirm",
                             {kLabelLeft, kGoodsLabelTop, kLabelWidth, kLabelHeight},
                             {},
                             "",
                             ""});
  window.children.push_back({"label",
                             "tradeplayer.label.targetok",
                             {kLabelLeft, kOkLabelTop, kLabelWidth, kLabelHeight},
                             {},
                             "",
                             ""});
  window.children.push_back(
      {"checkbox", "tradeplayer.checkbox.selfgoodsconfirm", {12, 96, 16, 16}, {}, "", ""});
  window.children.push_back({"button", "tradeplayer.button.ok", {12, 140, 64, 24}, {}, "", ""});
  window.children.push_back({"edit", "tradeplayer.edit.selfgold", {100, 140, 120, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class TradeOnScreen : public ItemUseOnScreen {
 protected:
  void SetUp() override {
    ItemUseOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgEquip::Instance()->Show(false, false);
    folder_.write("tradeplayer.xml", TradeScreenLayout());
    client::dialogs::LinkTradePlayerMessages(true);
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    trade_ = CDlgTradePlayer::Instance();
    ASSERT_NE(trade_, nullptr);
    trade_->startTrade("user", "ann", cvgame::world::bxMPID{43, 1});
    trade_->Show(true, false);
    user_->_bTradeFlag = 1;
  }

  void TearDown() override {
    if (trade_ != nullptr) trade_->resetTrade();
    CDlgTradePlayer::destroy();
    client::dialogs::LinkTradePlayerMessages(false);
    cvgame::handlers::setScriptListeners({});
    ItemUseOnScreen::TearDown();
  }

  template <class Message>
  bool deliver(const Message& message) {
    const Bytes bytes = Encoded(message);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(Message::kId);
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, bytes.data(),
                                                          static_cast<uint32_t>(bytes.size()));
  }

  // Pixels of a label's strip clearly green: green light well above the
  // others, as the glyphs of green text are over the window's navy.
  int greenInk(int top) {
    int found = 0;
    for (int y = kTradeTop + top; y < kTradeTop + top + kLabelHeight; ++y)
      for (int x = kTradeLeft + kLabelLeft; x < kTradeLeft + kLabelLeft + kLabelWidth; ++x) {
        const Rgba got = pixelAt(x, y);
        found += got[1] - std::max(got[0], got[2]) > 80;
      }
    return found;
  }
  int labelRedInk(int top) {
    return redInk(kTradeLeft + kLabelLeft, kTradeTop + top, kLabelWidth, kLabelHeight);
  }
  void drawTrade() {
    drawFrame("item");
    drawFrame("tradeplayer");
  }
  // The label's colour as drawn: "red", "green", "both" or "none".
  std::string drawnColour(int top) {
    const bool red = labelRedInk(top) > 10;
    const bool green = greenInk(top) > 10;
    return red && green ? "both" : red ? "red" : green ? "green" : "none";
  }

  CDlgTradePlayer* trade_ = nullptr;
};

TEST_F(TradeOnScreen, TheLabelsTurnGreenOnBothGoodsConfirmationsAndRedAgainOnAChange) {
  drawTrade();
  EXPECT_EQ(drawnColour(kGoodsLabelTop), "red") << "the partner's goods, not confirmed";
  EXPECT_EQ(drawnColour(kOkLabelTop), "red") << "the partner's final, not confirmed";
  EXPECT_FALSE(trade_->okButton()->isEnabled());

  ASSERT_TRUE(deliver(msg::TradePlayerConfirmGoods{.owner = kUserSide, .confirmed = 1}));
  ASSERT_TRUE(deliver(msg::TradePlayerConfirmGoods{.owner = kPartnerSide, .confirmed = 1}));
  drawTrade();
  EXPECT_EQ(drawnColour(kGoodsLabelTop), "green") << "both sides confirmed the goods";
  EXPECT_EQ(drawnColour(kOkLabelTop), "red") << "no final confirmation yet";
  EXPECT_TRUE(trade_->okButton()->isEnabled());
  EXPECT_TRUE(trade_->goodsBox()->isChecked());

  ASSERT_TRUE(deliver(msg::TradePlayerGold{.owner = kPartnerSide, .money = 500}));
  drawTrade();
  EXPECT_EQ(drawnColour(kGoodsLabelTop), "red") << "the partner's money changed the offer";
  EXPECT_EQ(drawnColour(kOkLabelTop), "red");
  EXPECT_FALSE(trade_->okButton()->isEnabled());
  EXPECT_FALSE(trade_->goodsBox()->isChecked());
}

}  // namespace
}  // namespace inventory_screen
