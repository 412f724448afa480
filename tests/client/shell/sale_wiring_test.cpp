// The consignment sale and the stalls as the running client wires them:
// the message table's stall rows reach their dialogs once linked, the
// neighbour parts are filled, the game's dialog rows of the three dialogs
// are answered through the game's dialog point, and the dialog port's
// stall group opens and closes the own stall and refuses foreign places.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_sale_packet.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/world/game_dialog_port.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/sale_wiring.h"
#include "support/stall_layouts.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgStall;
using client::dialogs::CDlgStallBuy;
using client::dialogs::Neighbours;

class SaleWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("stall.xml", orvix::test::StallLayout());
    writeLayout("stall_buy.xml", orvix::test::StallBuyLayout());
  }
  void TearDown() override {
    client::dialogs::LinkSaleMessages(false);
    client::dialogs::LinkStallBuyMessages(false);
    client::dialogs::FillStallNeighbours(false);
    Neighbours().clear();
    CDlgStall::destroy();
    CDlgStallBuy::destroy();
    client::dialogs::CDlgSale::destroy();
    client::dialogs::CDlgSalePacket::destroy();
    // The own stall shows and hides with the inventory and the pet page.
    client::dialogs::CDlgItem::destroy();
    client::dialogs::CDlgPet::destroy();
    HudDialogTest::TearDown();
  }
  // A row of the message table with the id alone, as a short message.
  static void deliver(uint16_t id) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    ASSERT_NE(row, nullptr) << id;
    const uint8_t message[2] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    cvgame::handlers::processRow(*row, nullptr, message, sizeof message);
  }
};

TEST_F(SaleWiringTest, StartUpLinksTheStallRowsAndFillsTheNeighbourParts) {
  // Unlinked, the stall rows make no dialog.
  for (uint16_t id : {504, 508, 970}) deliver(id);
  EXPECT_EQ(CDlgStallBuy::existing(), nullptr);
  EXPECT_EQ(CDlgStall::existing(), nullptr);
  EXPECT_FALSE(Neighbours().salePacket.take);
  EXPECT_FALSE(Neighbours().stall.forgetSlot);
  WireSaleAndStalls();
  EXPECT_TRUE(Neighbours().salePacket.take);
  EXPECT_TRUE(Neighbours().salePacket.locate);
  EXPECT_TRUE(Neighbours().stall.forgetSlot);
  EXPECT_TRUE(Neighbours().stall.locate);
  // 508 reaches the stall-buy dialog; 970 is handed over to the own stall.
  deliver(508);
  EXPECT_NE(CDlgStallBuy::existing(), nullptr);
  EXPECT_EQ(CDlgStall::existing(), nullptr);
  deliver(970);
  EXPECT_NE(CDlgStall::existing(), nullptr);
}

TEST_F(SaleWiringTest, TheGamesDialogRowsOfTheSaleAndTheStallsAreAnswered) {
  struct Case {
    const char* name;
    const char* operation;
    int64_t value;
    bool handled;
    int64_t answer;
  };
  // Before and after the two stall dialogs are made.
  const Case before[] = {
      {"CDlgSale", "reset", 0, true, 0},
      {"CDlgSale", "update", 0, false, 0},
      {"CDlgStall", "created", 0, true, 0},
      {"CDlgStall", "shown", 0, true, 0},
      {"CDlgStall", "update", 0, true, 0},
      {"CDlgStall", "reset", 0, true, 0},
      {"CDlgStall", "hideFor", 7, false, 0},
      {"CDlgStallBuy", "created", 0, true, 0},
      {"CDlgStallBuy", "update", 0, true, 0},
      {"CDlgStallBuy", "reset", 0, true, 0},
      // No game knows the disappearing player: nothing to hide.
      {"CDlgStallBuy", "hideFor", 7, true, 0},
      {"CDlgStallBuy", "open", 0, false, 0},
      {"CDlgTradePlayer", "created", 0, false, 0},
  };
  const Case after[] = {
      {"CDlgStall", "created", 0, true, 1},
      {"CDlgStallBuy", "created", 0, true, 1},
      {"CDlgStall", "shown", 0, true, 0},
      {"CDlgStallBuy", "shown", 0, true, 0},
  };
  for (const Case& c : before) {
    SCOPED_TRACE(std::string(c.name) + "." + c.operation);
    int64_t answer = -1;
    EXPECT_EQ(SaleDialogCall(c.name, c.operation, c.value, answer), c.handled);
    EXPECT_EQ(answer, c.answer);
  }
  ASSERT_NE(CDlgStall::Instance(), nullptr);
  ASSERT_NE(CDlgStallBuy::Instance(), nullptr);
  for (const Case& c : after) {
    SCOPED_TRACE(std::string(c.name) + "." + c.operation);
    int64_t answer = -1;
    EXPECT_EQ(SaleDialogCall(c.name, c.operation, c.value, answer), c.handled);
    EXPECT_EQ(answer, c.answer);
    // The game's dialog point gives the same answer.
    EXPECT_EQ(AnswerGameDialog(c.name, c.operation, c.value), c.answer);
  }
}

TEST_F(SaleWiringTest, ThePortsStallGroupOpensAndClosesTheOwnStallAndRefusesForeignPlaces) {
  cvgame::world::GameDialogPort& port = ClientDialogPort();
  const orvix::kernel::bxMPID other{43, 1};
  // Without the stall-buy dialog nothing is shown or bought.
  EXPECT_FALSE(port.showsSeller(other));
  EXPECT_FALSE(port.onBought(other, CDlgStallBuy::kItem, 0));
  EXPECT_FALSE(port.stallShown());
  port.setStallOpened(true);
  ASSERT_NE(CDlgStall::existing(), nullptr);
  EXPECT_TRUE(CDlgStall::existing()->isOpen());
  EXPECT_FALSE(port.stallShown());
  port.setStallOpened(false);
  EXPECT_FALSE(CDlgStall::existing()->isOpen());
  // A sale takes its place off the own stall; a place outside the 20
  // items and 5 pets is refused.
  struct Case {
    uint8_t kind;
    uint8_t place;
    bool taken;
  };
  const Case cases[] = {
      {CDlgStallBuy::kItem, 0, true}, {CDlgStallBuy::kItem, 19, true},
      {CDlgStallBuy::kPet, 4, true},  {CDlgStallBuy::kItem, 20, false},
      {CDlgStallBuy::kPet, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.place));
    EXPECT_EQ(port.onSaleOut(c.kind, c.place, other, 1), c.taken);
  }
  // The stall-buy dialog on show is not the one of another seller.
  ASSERT_NE(CDlgStallBuy::Instance(), nullptr);
  EXPECT_FALSE(port.showsSeller(other));
  EXPECT_FALSE(port.onBought(other, CDlgStallBuy::kItem, 30));
}

}  // namespace
}  // namespace client::shell
