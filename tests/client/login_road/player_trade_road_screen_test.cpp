// The player trade through the real cv_clients on the sample world, from
// the other role's request to the trade's end: the XTest click on the
// question's first button accepts (173), the stand-in starts the trade
// (174) with the role's sword (176) and 500 coins (180), and the trade
// window (gui/tradeplayer.xml, at the screen's left) shows the sword in
// the partner's first cell, the question no longer shown; a click on the goods box sends the
// 27-byte goods confirmation (187), which the stand-in echoes (188); Escape closes the window,
// which sends the close (190), and the stand-in's end (191) leaves the trade without a second
// close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/trade_messages.h"
#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// gui/tradeplayer.xml: the window at 16, 100; the partner's cells of 32
// from 12, 32 in it, the goods box of 16 at 212, 204.
constexpr int kTradeX = 16, kTradeY = 100;
constexpr int kPartnerCellX = kTradeX + 12 + 16, kPartnerCellY = kTradeY + 32 + 16;
constexpr int kGoodsBoxX = kTradeX + 212 + 8, kGoodsBoxY = kTradeY + 204 + 8;
// The icon sheet's place of the sword.
constexpr uint32_t kSwordIcon = 8;

class PlayerTradeRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  std::vector<std::string> recordsOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    std::vector<std::string> lines;
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) lines.push_back(line);
    return lines;
  }
};

TEST_F(PlayerTradeRoadOnScreen, TheTradeRunsFromTheRequestToItsEnd) {
  namespace msg = cvgame::msg;
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Trade}));
  int buttonsRow = -1;
  ASSERT_EQ(awaitPicture("player_trade_question", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           buttonsRow = AnswerButtonsRow(pixel, height);
                           return buttonsRow >= 0 ? std::string() : std::string("no question\n");
                         }),
            "");
  ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, buttonsRow + kAnswerHeight / 2));
  ASSERT_TRUE(standIn->awaitCount(msg::kTradeAnswer, 1, kScreenWithinMs));
  // The partner's sword in its first cell, and the question gone.
  ASSERT_EQ(awaitPicture("player_trade_window", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           const uint32_t at = pixel(kPartnerCellX, kPartnerCellY);
                           const bool sword = NearColour(
                               at, orvix::test::SampleRgb(orvix::sample::IconColour(kSwordIcon)));
                           if (!sword)
                             return orvix::test::ColourAt("the partner's sword", kPartnerCellX,
                                                          kPartnerCellY, at);
                           return AnswerButtonsRow(pixel, height) < 0
                                      ? std::string()
                                      : std::string("the trade's question still shows\n");
                         }),
            "");
  ASSERT_TRUE(click(kGoodsBoxX, kGoodsBoxY));
  const bool confirmed =
      standIn->awaitCount(msg::kTradePlayerConfirmGoodsRequest, 1, kScreenWithinMs);
  if (!confirmed) keep("player_trade_goods");
  ASSERT_TRUE(confirmed);
  ASSERT_TRUE(escape());
  const bool closed = standIn->awaitCount(msg::kTradePlayerCloseRequest, 1, kScreenWithinMs);
  if (!closed) keep("player_trade_close");
  ASSERT_TRUE(closed);
  // The window goes with the end: the partner's cell shows the ground.
  EXPECT_EQ(awaitPicture("player_trade_closed", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           const uint32_t at = pixel(kPartnerCellX, kPartnerCellY);
                           const bool sword = NearColour(
                               at, orvix::test::SampleRgb(orvix::sample::IconColour(kSwordIcon)));
                           return sword ? std::string("the trade window still shows\n")
                                        : std::string();
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  // 187 with the flag 1, no item or pet offered and no money; one 190.
  const std::vector<std::string> goods = recordsOf(msg::kTradePlayerConfirmGoodsRequest);
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_NE(goods[0].find("\"fields\":{\"confirmed\":1,\"slots\":[255,255,255,255,255,255,255,"
                          "255,255,255,255,255,255,255,255],\"pets\":[255,255,255],\"money\":0}"),
            std::string::npos)
      << goods[0];
  EXPECT_EQ(recordsOf(msg::kTradePlayerCloseRequest).size(), 1u);
  const std::string log = runLog();
  EXPECT_EQ(log.find("[GameDialogPort] CDlgTradePlayer."), std::string::npos);
  EXPECT_EQ(log.find("[GameDialogs] CDlgTradePlayer"), std::string::npos);
  for (const char* unhandled : {"[CGame] message 176 ", "[CGame] message 180 ",
                                "[CGame] message 188 ", "[CGame] message 191 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("player_trade_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace world_scripts_screen
