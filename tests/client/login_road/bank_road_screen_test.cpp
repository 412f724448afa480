// The bank through the real cv_clients on the sample world: the stand-in's
// bank script sends the bank's list (308) after the first map-loaded
// request, which opens the bank (gui/bank.xml, at the screen's left) with
// the inventory at the right, the fish and the sword in their cells; a right
// click on the fish asks to withdraw them (347 into the first empty
// inventory slot, 0), and the stand-in's answer (350) moves their icon
// from the bank into the inventory.
#include <gtest/gtest.h>

#include <string>

#include "client/game/messages/inventory_messages.h"
#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// gui/bank.xml: the window at 16, 100, its cells of 32 from 12, 32 in it.
constexpr int kBankX = 16, kBankY = 100, kBankCell = 32;
// The icon sheet's places of the fish (icon 201) and the sword (205).
constexpr uint32_t kFishIcon = 4, kSwordIcon = 8;

int bankCellX(uint8_t slot) { return kBankX + 12 + slot % 5 * kBankCell + kBankCell / 2; }
int bankCellY(uint8_t slot) { return kBankY + 32 + slot / 5 * kBankCell + kBankCell / 2; }

// What differs from a cell's middle showing the icon (or, without one,
// showing none of it).
std::string iconMismatch(const PixelAt& pixel, int x, int y, uint32_t icon, bool shown,
                         const char* what) {
  const uint32_t at = pixel(x, y);
  const bool there = NearColour(at, orvix::test::SampleRgb(orvix::sample::IconColour(icon)));
  return there == shown ? std::string() : orvix::test::ColourAt(what, x, y, at);
}

class BankRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  bool rightClickBankSlot(uint8_t slot) {
    if (!pointAt(bankCellX(slot), bankCellY(slot))) return false;
    input.button(3, true);
    input.button(3, false);
    parkPointer();
    return true;
  }
  // The record of the first request of the id, empty while none came.
  std::string recordOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) return line;
    return "";
  }
};

TEST_F(BankRoadOnScreen, TheBankOpensWithTheInventoryAndARightClickWithdrawsTheFish) {
  using namespace orvix::testpeer;
  // The bank opens over the ground left of the user's figure: the entry
  // asks for the figure alone.
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Bank}, [](const PixelAt& pixel, int, int height) {
    return FigureShownMismatch(pixel, 320, height, true, "the user's figure");
  }));
  EXPECT_EQ(awaitPicture(
                "bank_road_shown", kScreenWithinMs,
                [](const PixelAt& pixel, int, int) {
                  return iconMismatch(pixel, bankCellX(kBankStackSlot), bankCellY(kBankStackSlot),
                                      kFishIcon, true, "the fish in the bank") +
                         iconMismatch(pixel, bankCellX(kBankSwordSlot), bankCellY(kBankSwordSlot),
                                      kSwordIcon, true, "the sword in the bank") +
                         iconMismatch(pixel, orvix::test::SampleInventoryCellX(0),
                                      orvix::test::SampleInventoryCellY(0), kFishIcon, false,
                                      "the fish in the inventory already");
                }),
            "");
  ASSERT_TRUE(rightClickBankSlot(kBankStackSlot));
  if (!standIn->awaitCount(cvgame::msg::kItemWithdrawRequest, 1, kScreenWithinMs))
    keep("bank_road_no_withdrawal");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kItemWithdrawRequest), 1u);
  EXPECT_NE(
      recordOf(cvgame::msg::kItemWithdrawRequest).find(",\"fields\":{\"bankSlot\":0,\"slot\":0}"),
      std::string::npos)
      << recordOf(cvgame::msg::kItemWithdrawRequest);
  EXPECT_EQ(awaitPicture(
                "bank_road_withdrawn", kScreenWithinMs,
                [](const PixelAt& pixel, int, int) {
                  return iconMismatch(pixel, orvix::test::SampleInventoryCellX(0),
                                      orvix::test::SampleInventoryCellY(0), kFishIcon, true,
                                      "the fish in inventory slot 0") +
                         iconMismatch(pixel, bankCellX(kBankStackSlot), bankCellY(kBankStackSlot),
                                      kFishIcon, false, "the fish still in the bank") +
                         iconMismatch(pixel, bankCellX(kBankSwordSlot), bankCellY(kBankSwordSlot),
                                      kSwordIcon, true, "the sword in the bank");
                }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* unhandled : {"[CGame] message 308 ", "[CGame] message 350 ", "[CDlgBank] ",
                                "[GameDialogPort] CDlgBank", "[CDlgBank::SetBankItemList]"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(TimesIn(log, "/gui/bank.xml\"\r\n"), 1u) << "the bank made once";
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("bank_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
