// The consignment sale's ways in: the message table's rows reach the sale
// dialog and the sale packet once linked and not after; the packet's
// neighbour part takes drops, the price and take-backs and finds its
// places; the game's reset call empties the list; a row's contact button
// opens a private chat with its seller.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/game/handlers/message_handlers.h"
#include "client/hud/common/input_box.h"
#include "sale_fixture.h"

namespace client::dialogs::test {
namespace {

namespace handlers = cvgame::handlers;

// Runs the sale's messages through the game's handler table. TearDown takes back what is global:
// the message links, the script listeners and the chat dialog, which the base fixture does not
// destroy.
class SaleLinksTest : public SaleListTest {
 protected:
  void SetUp() override {
    SaleListTest::SetUp();
    handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  }
  void TearDown() override {
    // Unlinking here also covers a test that stops at a failed assertion while linked; otherwise
    // the next test would start with the rows still reaching the dialogs.
    LinkSaleMessages(false);
    handlers::setScriptListeners({});
    CDlgChat::destroy();
    SaleListTest::TearDown();
  }
  // The first two bytes are the message id, low byte first: 0x4F, 0x01 gives 0x014F = 335, so a
  // message needs at least two bytes. A failed ASSERT_NE leaves only this function, and the
  // calling test goes on.
  static void route(const std::vector<uint8_t>& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    const handlers::MessageRow* row = handlers::findRow(id);
    ASSERT_NE(row, nullptr) << id;
    handlers::processRow(*row, nullptr, message.data(), static_cast<uint32_t>(message.size()));
  }
};

TEST_F(SaleLinksTest, TheTableReachesTheDialogsOnlyWhileLinked) {
  game_->setUser(new cvgame::world::test::NotedUser(recorder_, "user", {1, 1}));
  const std::vector<uint8_t> emptied{0x4F, 0x01, 2};
  CDlgSalePacket::Instance()->record(2) = {record(kSaleBlade, 2, 1), 5};
  route(emptied);
  EXPECT_EQ(uint32_t{CDlgSalePacket::Instance()->record(2).item.nID}, kSaleBlade);
  LinkSaleMessages(true);
  route(emptied);
  EXPECT_EQ(uint32_t{CDlgSalePacket::Instance()->record(2).item.nID}, 0u);
  // 330 reaches the dialog: the history entry turns bought.
  ItemSaleRecord bought = offer(42, 3, kSaleBlade, 5);
  // Seller 42 and slot 3 must match the message below, which carries the seller's id in four
  // bytes, low byte first, and then the slot. Without that entry in the history, at() would throw.
  bought.state = ItemSaleRecord::kRequested;
  list().addHistory(bought);
  route({0x4A, 0x01, 42, 0, 0, 0, 3});
  EXPECT_EQ(list().category(ItemSaleClient::kHistory).entries().at(key(42, 3)).state,
            ItemSaleRecord::kBought);
  LinkSaleMessages(false);
  CDlgSalePacket::Instance()->record(2) = {record(kSaleBlade, 2, 1), 5};
  route(emptied);
  EXPECT_EQ(uint32_t{CDlgSalePacket::Instance()->record(2).item.nID}, kSaleBlade);
}

TEST_F(SaleLinksTest, TheNeighbourPartTakesTheDropThePriceAndTheTakeBack) {
  DialogNeighbours& neighbours = Neighbours();
  FillSalePacketNeighbours(neighbours);
  // The drop only notes container 0, slot 9 and place 4; nothing is sent until the price is
  // entered. The 332 message then carries 77 in four bytes, followed by those three numbers.
  neighbours.salePacketTake(0, 9, 4);
  EXPECT_EQ(CDlgSalePacket::Instance()->pendingPlacement().container, 0);
  EXPECT_EQ(CDlgSalePacket::Instance()->pendingPlacement().sourceSlot, 9);
  client::hud::CInputBox::Instance()->show("price", "77", 0, 0, false, nullptr, nullptr, nullptr);
  neighbours.salePacketPriceEntered();
  neighbours.salePacketReturnEntry(6);
  const std::vector<std::vector<uint8_t>> expected{{0x4C, 0x01, 77, 0, 0, 0, 0, 9, 4},
                                                   {0x4D, 0x01, 6}};
  EXPECT_EQ(sent(), expected);
  uint8_t code = 0;
  int32_t position = -1;
  // The grid's places are numbered 0 to 7, so 5 is found at position 5 and 8 is refused.
  ASSERT_TRUE(
      neighbours.salePacket.locate(CDlgSalePacket::Instance()->cellGrid(), 5, code, position));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(position, 5);
  EXPECT_FALSE(
      neighbours.salePacket.locate(CDlgSalePacket::Instance()->cellGrid(), 8, code, position));
}

TEST_F(SaleLinksTest, TheResetCallEmptiesTheListWithOrWithoutTheDialog) {
  int64_t answer = -1;
  list().add(offer(1, 0, kSaleBlade, 5));
  EXPECT_TRUE(SaleDialogCall("reset", 0, answer));
  EXPECT_EQ(list().totalEntries(), 0u);
  list().add(offer(1, 0, kSaleBlade, 5));
  CDlgSale::Instance()->showDialog();
  EXPECT_TRUE(SaleDialogCall("reset", 0, answer));
  EXPECT_EQ(list().totalEntries(), 0u);
  EXPECT_FALSE(SaleDialogCall("update", 0, answer));
}

TEST_F(SaleLinksTest, TheContactButtonOpensAPrivateChatWithTheRowsSeller) {
  list().add(offer(1, 0, kSaleBlade, 5));
  CDlgSale& sale = *CDlgSale::Instance();
  sale.showDialog();
  // Seller 1 is neither of the two sellers in view, whose database ids are 7001 and 7002, so the
  // name comes from the offer's own record.
  ASSERT_EQ(sale.sellerName(0), "seller1");
  orvix::engine::GUIEvent click = event(orvix::engine::kEventClick, sale.contactButton(0));
  EXPECT_EQ(sale.ProcessMsg(&click), 2);
  ASSERT_NE(CDlgChat::existing(), nullptr);
  EXPECT_EQ(CDlgChat::existing()->chatType(), 3);
  EXPECT_EQ(CDlgChat::existing()->whisperTarget(), "seller1");
}

}  // namespace
}  // namespace client::dialogs::test
