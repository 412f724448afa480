// The stalls through the real cv_clients on the
// sample world, with the stand-in's items and money. The stall script:
// the other role opens its stall (500) and its contents (504) open the
// stall-buy dialog (gui/stall_buy.xml at the screen's left) with the
// stack of potions in its first cell; a right click on it asks to buy
// (the stack's question), whose OK sends 506, and the stand-in's answer
// takes the stack off the stall (507) and puts it into inventory slot 3
// (310), which B shows.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "stall_sale_items.h"
#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// A namespace of its own: the road tests share a unity unit.
namespace stall_road {
namespace {

namespace msg = cvgame::msg;
using orvix::test::ColourAt;

// gui/stall_buy.xml: the window at 16, 40, its item grid of 32 from
// 34, 32 in it, five to a row.
constexpr int kStallX = 16, kStallY = 40;
int stallCellX(uint8_t place) { return kStallX + 34 + place % 5 * 32 + 16; }
int stallCellY(uint8_t place) { return kStallY + 32 + place / 5 * 32 + 16; }
// The icon sheet's place of the potions (icon 203).
constexpr uint32_t kPotionIcon = 10;

std::string iconMismatch(const PixelAt& pixel, int x, int y, uint32_t icon, bool shown,
                         const char* what) {
  const uint32_t at = pixel(x, y);
  const bool there = NearColour(at, orvix::test::SampleRgb(orvix::sample::IconColour(icon)));
  return there == shown ? std::string() : ColourAt(what, x, y, at);
}

class StallRoadOnScreen : public WorldScriptsAnswering {
 protected:
  StallRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) { config.inventory = true; };
  }
  bool pressAway(unsigned long key) {
    if (!pointAt(40, 440) || !input.press(key)) return false;
    parkPointer();
    return true;
  }
  void expectCleanLog(const std::vector<const char*>& unhandled) {
    const std::string log = runLog();
    for (const char* line : unhandled) EXPECT_EQ(log.find(line), std::string::npos) << line;
    EXPECT_EQ(HandlerErrors(log), "");
  }
};

TEST_F(StallRoadOnScreen, TheRolesStallShowsItsGoodsAndTheStackIsBoughtIntoTheInventory) {
  using namespace orvix::testpeer;
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::StallGoods}, [](const PixelAt& pixel, int, int) {
    return iconMismatch(pixel, stallCellX(0), stallCellY(0), kPotionIcon, true,
                        "the stack on the stall") +
           iconMismatch(pixel, stallCellX(1), stallCellY(1), kPotionIcon, false,
                        "a stack in the stall's empty place");
  }));
  ASSERT_TRUE(rightClick(stallCellX(0), stallCellY(0)));
  ASSERT_NO_FATAL_FAILURE(answerOk("stall_road_question"));
  ASSERT_NO_FATAL_FAILURE(expectRequest(
      msg::kStallBuyRequest, "\"vendor\":[43,1],\"stallByte\":7,\"kind\":11,\"place\":0}",
      "stall_road_no_purchase"));
  EXPECT_EQ(awaitPicture("stall_road_sold", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return iconMismatch(pixel, stallCellX(0), stallCellY(0), kPotionIcon,
                                               false, "the stack still on the stall");
                         }),
            "");
  ASSERT_TRUE(pressAway(XK_b));
  EXPECT_EQ(awaitPicture("stall_road_bought", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return iconMismatch(pixel, orvix::test::SampleInventoryCellX(3),
                                               orvix::test::SampleInventoryCellY(3), kPotionIcon,
                                               true, "the stack bought in slot 3");
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectCleanLog({"[CDlgStallBuy] message", "[CGame] message 504 ", "[CGame] message 507 ",
                  "[GameDialogPort] CDlgStallBuy", "[CGame] message 310 ", "Stall's Vender(MPID"});
  if (HasFailure()) keep("stall_road_end");
}

}  // namespace
}  // namespace stall_road
}  // namespace world_scripts_screen
