// Another player's stall in the running client, seen from the game: the
// stall-buy dialog on show for a vendor from its contents (504), the
// dialog port's answers for that vendor, the vendor's sale report
// emptying the bought place, and the vendor's disappearance, named by
// database id, hiding the dialog while a stranger's does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/sale_wiring.h"
#include "support/stall_layouts.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgStallBuy;
using orvix::kernel::bxMPID;
namespace msg = cvgame::msg;

constexpr uint32_t kVendorKey = 43;
constexpr uint32_t kVendorDatabaseId = 77;
constexpr uint32_t kStrangerDatabaseId = 78;

// The interface's folders and kernel beside the headless game.
struct Interface : hud_tests::HudDialogTest {
  void TestBody() override {}
};

class StallSellerWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    // The disappearance is read in the game stage only.
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    ui_.SetUp();
    ui_.writeLayout("stall.xml", orvix::test::StallLayout());
    ui_.writeLayout("stall_buy.xml", orvix::test::StallBuyLayout());
    // The stall-buy dialog's rows go to the client's answers, the rest are
    // noted as the headless game notes them.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      if (name == "CDlgStallBuy") return AnswerGameDialog(name, operation, value);
      recorder_.note(std::string(name) + ":" + std::string(operation));
      return int64_t{0};
    });
    vendor_ = addPlayer("Rolf", kVendorKey);
    vendor_->setDBID(kVendorDatabaseId);
    addPlayer("Anna", 44)->setDBID(kStrangerDatabaseId);
    WireSaleAndStalls();
  }
  void TearDown() override {
    client::dialogs::LinkSaleMessages(false);
    client::dialogs::LinkStallBuyMessages(false);
    client::dialogs::FillStallNeighbours(false);
    client::dialogs::Neighbours().clear();
    CDlgStallBuy::destroy();
    client::dialogs::CDlgStall::destroy();
    client::dialogs::CDlgItem::destroy();
    client::dialogs::CDlgPet::destroy();
    ui_.TearDown();
    HeadlessGameTest::TearDown();
  }
  // 504 of the vendor's stall with one item at place 2, through the
  // message table.
  void receiveStall() {
    msg::StallItemGoods goods;
    goods.item.nID = 1000;
    goods.item.wCountOrEndure = 1;
    goods.price = 10;
    goods.place = 2;
    msg::StallInfo info;
    info.vendor = {{kVendorKey, 1}};
    info.items = msg::stallItemBytes({goods});
    info.itemLength = static_cast<uint16_t>(info.items.size());
    msg::Bytes bytes;
    msg::encode(info, bytes);
    cvgame::handlers::processRow(*cvgame::handlers::findRow(msg::kStallInfo), nullptr, bytes.data(),
                                 static_cast<uint32_t>(bytes.size()));
  }
  void disappear(uint32_t key) {
    msg::PlayerDisappear record;
    record.player = {{key, 1}};
    msg::Bytes bytes;
    msg::encode(record, bytes);
    EXPECT_EQ(game_->handleMessage(msg::kPlayerDisappear, nullptr, bytes.data(),
                                   static_cast<uint32_t>(bytes.size())),
              0);
  }

  Interface ui_;
  cvgame::world::test::NotedPlayer* vendor_ = nullptr;
};

TEST_F(StallSellerWiringTest, ThePortKnowsTheVendorOnShowAndEmptiesTheBoughtPlace) {
  receiveStall();
  ASSERT_NE(CDlgStallBuy::existing(), nullptr);
  ASSERT_TRUE(CDlgStallBuy::isShow());
  cvgame::world::GameDialogPort& port = ClientDialogPort();
  EXPECT_TRUE(port.showsSeller(bxMPID{kVendorKey, 1}));
  EXPECT_FALSE(port.showsSeller(bxMPID{44, 1}));
  // Another seller's report empties nothing; the vendor's own does once.
  const CDlgStallBuy& dialog = *CDlgStallBuy::existing();
  ASSERT_EQ(dialog.items()[2].item.nID, 1000u);
  EXPECT_FALSE(port.onBought(bxMPID{44, 1}, CDlgStallBuy::kItem, 2));
  EXPECT_EQ(dialog.items()[2].item.nID, 1000u);
  // A place outside the stall is refused and empties nothing.
  EXPECT_FALSE(port.onBought(bxMPID{kVendorKey, 1}, CDlgStallBuy::kItem, 20));
  EXPECT_EQ(dialog.items()[2].item.nID, 1000u);
  EXPECT_TRUE(port.onBought(bxMPID{kVendorKey, 1}, CDlgStallBuy::kItem, 2));
  EXPECT_EQ(dialog.items()[2].item.nID, 0u);
  port.hideStallBuy();
  EXPECT_FALSE(CDlgStallBuy::isShow());
}

TEST_F(StallSellerWiringTest, TheVendorsDisappearanceHidesItsStallAndAStrangersDoesNot) {
  receiveStall();
  ASSERT_TRUE(CDlgStallBuy::isShow());
  disappear(44);
  // The disappearance was read: its information card row went out too.
  EXPECT_EQ(recorder_.count("CDlgInfoCard:hideFor"), 1u);
  EXPECT_TRUE(CDlgStallBuy::isShow());
  // A database id that no player in view has hides nothing either.
  EXPECT_EQ(AnswerGameDialog("CDlgStallBuy", "hideFor", 999), 0);
  EXPECT_TRUE(CDlgStallBuy::isShow());
  disappear(kVendorKey);
  EXPECT_EQ(recorder_.count("CDlgInfoCard:hideFor"), 2u);
  EXPECT_FALSE(CDlgStallBuy::isShow());
}

}  // namespace
}  // namespace client::shell
