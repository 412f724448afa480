// The item mall and the mailbox through the real cv_clients on the
// sample world, with the stand-in's items. The mall and mail script: the
// inbox (700) opens the mailbox (gui/mail_inbox.xml at 16, 40) and the
// account (654) the mall over it (gui/item_mall.xml at 10, 10), which
// asks once for its first page (647) and shows the sword with its stock
// in its first goods cell. A click on the sword puts it into cart line 7,
// the buy button asks (the confirmation box) and its OK sends the cart
// (657). Once Escape has closed the mall, the inbox shows the two mails,
// and a click on the guide's mail asks for it (694) and the reading dialog at the inbox's right
// edge shows the potions; a right click on them takes them (695), and the
// stand-in's answer (703) takes them off the mail.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/mail_messages.h"
#include "client/game/messages/mall_messages.h"
#include "mall_mail_items.h"
#include "support/sample_inventory_screen.h"
#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// A namespace of its own: the road tests share a unity unit.
namespace mail_mall_road {
namespace {

namespace msg = cvgame::msg;
using orvix::test::ColourAt;

// gui/item_mall.xml: the window at 10, 10; its goods grid of 32 from
// 240, 30 in it, two to a row 158 apart; its cart grid of 32 from 10,
// 242, four to a row 4 apart and 8 rows apart; its buy button of 70 x 24
// at 158, 426.
constexpr int kMallX = 10, kMallY = 10;
constexpr int kGoodsX = kMallX + 240, kGoodsY = kMallY + 30;
int cartCellX(int line) { return kMallX + 10 + line % 4 * 36; }
int cartCellY(int line) { return kMallY + 242 + line / 4 * 40; }
constexpr int kBuyX = kMallX + 158 + 35, kBuyY = kMallY + 426 + 12;
// gui/mail_inbox.xml: the window at 16, 40 and 320 wide, its rows' icon
// grid of 32 from 10, 34; gui/mail_receive.xml: the attachments' grid of
// 32 from 10, 158 in the reading dialog, which stands at the inbox's
// right edge.
constexpr int kInboxX = 16, kInboxY = 40, kInboxWidth = 320;
constexpr int kRowX = kInboxX + 10 + 16, kRowY = kInboxY + 34 + 16;
constexpr int kAttachmentX = kInboxX + kInboxWidth + 10, kAttachmentY = kInboxY + 158;
// The rows' sender labels, 120 x 16 from 48, 34 in the inbox, one row
// every 36.
constexpr int kSenderX = kInboxX + 48, kSenderY = kInboxY + 34, kRowStep = 36;
constexpr int kSenderWidth = 120, kSenderHeight = 16;

// The inbox's rows: a sender's name in the first two rows' labels (the
// guide's mail, then the system mail), none in the third.
std::string inboxRowsMismatch(const PixelAt& pixel) {
  std::string wrong;
  for (int row = 0; row < 3; ++row) {
    int ink = 0;
    for (int y = 0; y < kSenderHeight; ++y)
      for (int x = 0; x < kSenderWidth; ++x)
        ink += NearColour(pixel(kSenderX + x, kSenderY + row * kRowStep + y),
                          orvix::test::kSampleWindowBody)
                   ? 0
                   : 1;
    if ((ink > 0) != (row < 2))
      wrong += "row " + std::to_string(row) + ": " + std::to_string(ink) + " pixels of a name\n";
  }
  return wrong;
}
// The icon sheet's places of the sword (icon 205) and the potions (207),
// and a point of each icon's shape in a cell of 32: the blade's left of
// the middle on its diagonal, clear of the badge at the cell's top right
// and the count at its bottom right; the flask's ball.
struct CellIcon {
  uint32_t place;
  int atX, atY;
};
constexpr CellIcon kSword{8, 12, 12}, kPotions{10, 14, 18};

std::string iconMismatch(const PixelAt& pixel, int x, int y, const CellIcon& icon, bool shown,
                         const char* what) {
  const int atX = x + icon.atX, atY = y + icon.atY;
  const uint32_t at = pixel(atX, atY);
  const bool there = NearColour(at, orvix::test::SampleRgb(orvix::sample::IconColour(icon.place)));
  return there == shown ? std::string() : ColourAt(what, atX, atY, at);
}

class MailMallRoadOnScreen : public WorldScriptsAnswering {
 protected:
  MailMallRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) { config.inventory = true; };
  }
  bool pressAway(unsigned long key) {
    if (!pointAt(40, 460) || !input.press(key)) return false;
    parkPointer();
    return true;
  }
  std::string awaitCell(const std::string& name, int x, int y, const CellIcon& icon, bool shown,
                        const char* what) {
    return awaitPicture(name, kScreenWithinMs, [=](const PixelAt& pixel, int, int) {
      return iconMismatch(pixel, x, y, icon, shown, what);
    });
  }
};

TEST_F(MailMallRoadOnScreen, TheMallSellsTheSwordAndTheGuidesMailGivesThePotions) {
  using namespace orvix::testpeer;
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::MallAndMail}, [](const PixelAt& pixel, int, int) {
    return iconMismatch(pixel, kGoodsX, kGoodsY, kSword, true, "the sword in the mall");
  }));
  ASSERT_NO_FATAL_FAILURE(
      expectRequest(msg::kMallAskPage, "\"category\":0,\"page\":0}", "mail_mall_no_page"));

  ASSERT_TRUE(click(kGoodsX + 16, kGoodsY + 16));
  ASSERT_EQ(awaitCell("mail_mall_cart", cartCellX(7), cartCellY(7), kSword, true,
                      "the sword in cart line 7"),
            "");
  ASSERT_TRUE(click(kBuyX, kBuyY));
  ASSERT_NO_FATAL_FAILURE(answerOk("mail_mall_buy_question"));
  const std::string cart = std::to_string(kMallScriptGoods[0].mallId) + ",1;";
  ASSERT_NO_FATAL_FAILURE(
      expectRequest(msg::kMallBuy, "\"cart\":\"" + cart + "\"}", "mail_mall_no_purchase"));

  // Escape closes the mall, the top window; the inbox stands below it.
  ASSERT_TRUE(pressAway(XK_Escape));
  ASSERT_EQ(awaitCell("mail_mall_closed", kGoodsX, kGoodsY, kSword, false,
                      "the sword of the closed mall"),
            "");
  ASSERT_EQ(awaitPicture("mail_mall_inbox", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return inboxRowsMismatch(pixel); }),
            "");
  ASSERT_TRUE(click(kRowX, kRowY));
  ASSERT_NO_FATAL_FAILURE(expectRequest(
      msg::kMailRead, "\"mail\":" + std::to_string(kGuideMailId) + "}", "mail_mall_no_read"));
  ASSERT_EQ(awaitCell("mail_mall_reader", kAttachmentX, kAttachmentY, kPotions, true,
                      "the potions in the guide's mail"),
            "");
  ASSERT_TRUE(rightClick(kAttachmentX + 16, kAttachmentY + 16));
  ASSERT_NO_FATAL_FAILURE(expectRequest(msg::kMailTake,
                                        "\"mail\":" + std::to_string(kGuideMailId) +
                                            ",\"number\":" + std::to_string(kGuideMailAttachment) +
                                            "}",
                                        "mail_mall_no_take"));
  EXPECT_EQ(awaitCell("mail_mall_taken", kAttachmentX, kAttachmentY, kPotions, false,
                      "the potions still in the mail"),
            "");
  EXPECT_EQ(standIn->countOf(msg::kMallAskPage), 1u) << "the first page asked for once";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("mail_mall_end");
}

}  // namespace
}  // namespace mail_mall_road
}  // namespace world_scripts_screen
