// The consignment sale dialog and the sale packet on a real window under
// Xvfb: the sale dialog's rows show their items' icons, a confirmed
// purchase greys its row's texts and the answer 330 draws another row's
// texts green; the packet's list (301) draws its items in their places.
// A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_sale_packet.h"
#include "client/dialogs/items/item_sale_list.h"
#include "inventory_screen_fixture.h"
#include "orvix/engine/gui/msgbox.h"
#include "zephrin/item.h"

namespace inventory_screen {
namespace {

using client::dialogs::CDlgSale;
using client::dialogs::CDlgSalePacket;
using client::dialogs::ItemSaleClient;
using client::dialogs::ItemSaleRecord;

// The sale window right of where the inventory stands (the screen is 320
// x 240): rows of a 32-pixel cell and a name label; the packet's window
// in its place, two rows of four places.
constexpr int kSaleLeft = 180, kSaleTop = 0, kSaleWidth = 300, kSaleHeight = 240;
// Row r starts at 8 + 36r inside the window, so row 1 is at 44 and a 32-pixel cell leaves four
// free pixels before the next row.
constexpr int kRowTop = 8, kRowStep = 36, kCellLeft = 8;
constexpr int kNameLeft = 48, kNameWidth = 140, kNameHeight = 16;
// The eight places cover 4 x 32 = 128 by 2 x 32 = 64 pixels; with the offset of 8 they end at 136
// and 72, inside the 144 x 80 window, whose right edge is the screen's (176 + 144 = 320).
constexpr int kPacketLeft = 176, kPacketTop = 100, kPacketWidth = 144, kPacketHeight = 80;
constexpr int kPlacesLeft = 8, kPlacesTop = 8;
const Rgba kBoughtGreen{50, 255, 50, 255};
const Rgba kRequestedGrey{128, 128, 128, 255};

std::string SaleScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "sale", {kSaleLeft, kSaleTop, kSaleWidth, kSaleHeight},
                       {},       "",     "default"};
  for (int row = 0; row < CDlgSale::kRows; ++row) {
    const std::string n = std::to_string(row);
    const int y = kRowTop + row * kRowStep;
    window.children.push_back(
        {"cell", "sale.cell.item" + n, {kCellLeft, y, kCell, kCell}, {}, "", "default"});
    // This sets the attributes of the control pushed last, so it has to come before the label is
    // pushed.
    window.children.back().attributes = {{"cellwidth", std::to_string(kCell)},
                                         {"cellheight", std::to_string(kCell)},
                                         {"count", "1"}};
    window.children.push_back(
        {"label", "sale.label.itemname" + n, {kNameLeft, y, kNameWidth, kNameHeight}, {}, "", ""});
    // Column 200 of a window at 180 is screen column 380, beyond the 320-pixel screen: the buttons
    // exist for their handler and cannot be clicked with the pointer.
    window.children.push_back({"button", "sale.button.buy" + n, {200, y, 40, 16}, {}, "", ""});
  }
  return orvix::test::WriteAttributeLayout({window});
}

std::string PacketScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{
      "window", "salepacket", {kPacketLeft, kPacketTop, kPacketWidth, kPacketHeight},
      {},       "",           "default"};
  window.children.push_back({"cell",
                             "salepacket.cell.item",
                             {kPlacesLeft, kPlacesTop, 4 * kCell, 2 * kCell},
                             {},
                             "",
                             "default"});
  window.children.back().attributes = {
      {"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}, {"count", "8"}};
  return orvix::test::WriteAttributeLayout({window});
}

// Both dialogs and the sale list are reached through shared instances that outlive a test, so
// set-up and tear-down each restart the list and tear-down destroys both dialogs.
class SaleOnScreen : public InventoryOnScreen {
 protected:
  void SetUp() override {
    InventoryOnScreen::SetUp();
    // A fatal assertion in the base set-up only leaves that function, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    folder_.write("Sale.xml", SaleScreenLayout());
    folder_.write("SalePacket.xml", PacketScreenLayout());
    game_->setUser(new cvgame::world::test::NotedUser(recorder_, "user", {1, 1}));
    // Enough gold for the offers of 10 and 20 that the test puts up.
    game_->userRecord()->dwGold = 1000;
    ItemSaleClient::instance().restart();
  }
  void TearDown() override {
    // The loop ends only because destroying a box takes it out of the open list.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
    CDlgSale::destroy();
    CDlgSalePacket::destroy();
    ItemSaleClient::instance().restart();
    InventoryOnScreen::TearDown();
  }
  static ItemSaleRecord offer(uint32_t seller, uint32_t itemId, uint32_t price) {
    ItemSaleRecord record;
    record.sellerId = seller;
    record.itemId = itemId;
    record.price = price;
    record.count = 1;
    record.setSellerName("seller");
    return record;
  }
  // The row's top on the screen, as pixels are read in screen coordinates: row 1 gives 0 + 8 + 36
  // = 44.
  static int rowTop(int row) { return kSaleTop + kRowTop + row * kRowStep; }
  int nameInk(int row, const Rgba& colour) {
    return count(kSaleLeft + kNameLeft, rowTop(row), kNameWidth, kNameHeight, colour, 20);
  }
};

TEST_F(SaleOnScreen, RowsGreyAfterAConfirmedPurchaseAndGreenAfterTheAnswer) {
  ItemSaleClient& list = ItemSaleClient::instance();
  ASSERT_TRUE(list.add(offer(7, kSword, 10)));
  ASSERT_TRUE(list.add(offer(8, kOldSword, 20)));
  CDlgSale* sale = CDlgSale::Instance();
  sale->showDialog();
  // The checks below address rows by index, so the order must be fixed first.
  sale->selectSort(client::dialogs::OneTypeItemSaleMap::kByName);
  drawFrame("sale");
  // The name view: "item1003" (the sword, white) before "item1005" (cyan).
  expectPixel(kSaleLeft + kCellLeft + 6, rowTop(0) + 6, kWhite, "the sword in row 0");
  expectPixel(kSaleLeft + kCellLeft + 6, rowTop(1) + 6, kCyan, "the old sword in row 1");
  EXPECT_GT(nameInk(0, kWhite), 3) << "row 0's name in white";
  // No grey before the purchase, so grey found later must come from it.
  EXPECT_EQ(nameInk(0, kRequestedGrey), 0);

  ASSERT_TRUE(sale->onBuyClicked(sale->buyButton(0)));
  // The click only opens a question; the purchase goes through when its box is confirmed, and
  // front() needs that box to be open.
  orvix::engine::CMsgBox::openBoxes().front()->onOk();
  // The low byte comes first: 0x4A, 0x01 is 0x014A = 330, and the 8 after it is the seller of the
  // second offer, shown in row 1. Row 0's seller is 7, so the answer leaves that row grey.
  const std::vector<uint8_t> answer{0x4A, 0x01, 8, 0, 0, 0, 0};
  sale->onA2CBuyAnswer(answer.data(), static_cast<uint32_t>(answer.size()));
  drawFrame("sale");
  EXPECT_GT(nameInk(0, kRequestedGrey), 3) << "row 0 greyed after the purchase";
  // No white left shows that the text was recoloured as a whole.
  EXPECT_EQ(nameInk(0, kWhite), 0);
  EXPECT_GT(nameInk(1, kBoughtGreen), 3) << "row 1 green after 330";
  EXPECT_EQ(nameInk(1, kWhite), 0);
}

TEST_F(SaleOnScreen, ThePacketsListDrawsItsItemsInTheirPlaces) {
  cvgame::msg::SaleList list;
  // Place 1 is left out, so the ring can appear in place 2 only if its own place is used and not
  // its position in the list.
  for (const auto& [id, place] : {std::pair<uint32_t, uint8_t>{kSword, 0}, {kRing, 2}}) {
    zephrin::Item item = record(id, place, 1);
    zephrin::CompactItem compact{};
    const int32_t length = item.encode(compact, false);
    // Only the bytes that encode reports are appended; copying the whole compact buffer would
    // shift the price and the item after it.
    list.entries.insert(list.entries.end(), compact.begin(), compact.begin() + length);
    // The price follows its item as four bytes, lowest first: 500 = 0x1F4 becomes F4 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) list.entries.push_back(uint8_t(500 >> shift));
  }
  // Taken once both entries are in, since the length counts their bytes.
  list.dataLength = static_cast<uint16_t>(list.entries.size());
  const Bytes bytes = Encoded(list);
  CDlgSalePacket* packet = CDlgSalePacket::Instance();
  packet->onA2CSaleList(bytes.data(), static_cast<uint32_t>(bytes.size()));
  packet->Show(true, false);
  drawFrame("salepacket");
  // Samples lie six pixels inside each place: row 100 + 8 + 6 = 114, columns 190, 222 and 254 for
  // places 0, 1 and 2.
  const int top = kPacketTop + kPlacesTop + 6;
  expectPixel(kPacketLeft + kPlacesLeft + 6, top, kWhite, "the sword in place 0");
  expectPixel(kPacketLeft + kPlacesLeft + kCell + 6, top, kCellGrey, "place 1, empty");
  expectPixel(kPacketLeft + kPlacesLeft + 2 * kCell + 6, top, kGreen, "the ring in place 2");
}

}  // namespace
}  // namespace inventory_screen
