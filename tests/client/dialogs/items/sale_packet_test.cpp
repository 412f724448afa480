// The sale packet: the price box's answer read as digits only (332, or
// the box again), the take-back (333), the whole list (301) within both
// its count and the bytes present, the emptied place (335), the own and
// another seller's moves (428), the exchanges with the inventory and of
// other sellers (331) and the places' cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/common/input_box.h"
#include "sale_fixture.h"
#include "sale_prompt_lines.h"

namespace client::dialogs::test {
namespace {

using cvgame::msg::Bytes;
using cvgame::msg::Mpid;

constexpr orvix::kernel::bxMPID kUser{1, 1};
// Must equal kUser, since the handlers tell the player's own messages from another seller's by
// this id. The next constant matches kSellerA in the same way.
constexpr Mpid kUserMpid{{1, 1}};
constexpr Mpid kSellerAMpid{{51, 1}};

// Puts a user into the game, so that a message can be the player's own or another seller's.
// Messages are encoded with the game's own encoder and handed straight to the dialog's handlers,
// so no LinkSaleMessages() is needed.
class SalePacketTest : public SaleListTest {
 protected:
  void SetUp() override {
    SaleListTest::SetUp();
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", kUser);
    game_->setUser(user_);
  }
  CDlgSalePacket& packet() { return *CDlgSalePacket::Instance(); }
  // The slot matters beyond the item itself: in an encoded sale entry it names the place in the
  // packet, or the slot of another seller's offer.
  static zephrin::Item item(uint32_t id, uint8_t slot, uint16_t count = 1) {
    zephrin::Item made;
    made.nID = id;
    made.cSlot = slot;
    made.wCountOrEndure = count;
    made.nUID = 500 + slot;
    return made;
  }
  template <class Message>
  static Bytes bytesOf(const Message& message) {
    Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return bytes;
  }
  // dataLength counts bytes, not entries. The list test overwrites it to make it disagree with the
  // bytes that follow.
  static cvgame::msg::SaleList listOf(
      const std::vector<std::pair<zephrin::Item, uint32_t>>& entries) {
    cvgame::msg::SaleList list;
    for (const auto& [made, price] : entries) {
      const Bytes entry = SaleEntryBytes(made, price);
      list.entries.insert(list.entries.end(), entry.begin(), entry.end());
    }
    list.dataLength = static_cast<uint16_t>(list.entries.size());
    return list;
  }
  // Takes the handler as a member pointer, so one table of cases can run several handlers.
  void deliver(void (CDlgSalePacket::*handler)(const uint8_t*, uint32_t), const Bytes& bytes) {
    (packet().*handler)(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  std::vector<uint32_t> placeIds() {
    std::vector<uint32_t> ids;
    for (uint8_t p = 0; p < CDlgSalePacket::kPlaces; ++p)
      ids.push_back(packet().record(p).item.nID);
    return ids;
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
};

// The whole text must be a number from 0 to 100000000, with blanks around it allowed. 12abc is
// refused and not read as 12, and the twenty nines, too large even for 64 bits, are refused and
// not wrapped into some smaller price.
TEST_F(SalePacketTest, ThePriceMustReadAsDigitsUpToTheMost) {
  struct Case {
    const char* typed;
    bool sent;
    uint32_t price;
  } cases[] = {
      {"250", true, 250},
      {" 7 ", true, 7},
      {"100000000", true, 100000000},
      {"0", true, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"-5", false, 0},
      {"100000001", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The connection keeps its requests from case to case, so without this the count of one would
    // fail from the second sent price on.
    connection_.requests.clear();
    client::hud::CInputBox::Instance()->Show(false, false);
    // Notes where the item comes from and where it goes. The price box supplies only the price;
    // slot 12 and place 3 in the expected request come from this call.
    packet().prepareSale(CDlgSalePacket::kInventory, 12, 3);
    client::hud::CInputBox* box = client::hud::CInputBox::Instance();
    box->show("price", c.typed, 0, 0, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(packet().onPriceEntered(), c.sent);
    if (c.sent) {
      ASSERT_EQ(sent().size(), 1u);
      EXPECT_EQ(sent()[0], bytesOf(cvgame::msg::SalePutRequest{
                               .price = c.price, .container = 1, .sourceSlot = 12, .place = 3}));
    } else {
      EXPECT_TRUE(sent().empty());
      // The box is up again for the price.
      EXPECT_TRUE(client::hud::CInputBox::isShow());
      // The text tells the two boxes apart: the one filled above would still hold the typed text,
      // while the one opened again starts at 1.
      EXPECT_EQ(box->getText(), "1");
    }
  }
}

TEST_F(SalePacketTest, TakingBackSends333) {
  packet().requestTakeBack(5);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], (std::vector<uint8_t>{0x4D, 0x01, 5}));
}

// Entries have no fixed size, so the reader must decode each one to find the next. The stray item
// in slot 9 has no place among the eight, yet its bytes must be consumed, or the blade after it
// would not be found.
TEST_F(SalePacketTest, TheListFillsPlacesWithinItsCountAndTheBytesPresent) {
  const zephrin::Item gem = item(kSaleGem, 1, 12);
  const zephrin::Item stray = item(kSaleHelm, 9);
  const zephrin::Item blade = item(kSaleBlade, 4);
  const cvgame::msg::SaleList full = listOf({{gem, 30}, {stray, 40}, {blade, 50}});
  struct Case {
    const char* name;
    cvgame::msg::SaleList list;
    std::vector<uint32_t> ids;
  } cases[] = {
      {"slot 9 skipped, the rest read", full, {0, kSaleGem, 0, 0, kSaleBlade, 0, 0, 0}},
      {"n = 0 empties", [] { return cvgame::msg::SaleList{}; }(), std::vector<uint32_t>(8, 0)},
      {"a count past the bytes reads the bytes",
       [&] {
         cvgame::msg::SaleList l = full;
         l.dataLength = 0xFFFF;
         return l;
       }(),
       {0, kSaleGem, 0, 0, kSaleBlade, 0, 0, 0}},
      {"a count short of the bytes stops at the count",
       [&] {
         cvgame::msg::SaleList l = full;
         // The count ends three bytes into the second entry. The gem is complete and kept, the cut
         // entry is dropped, and the blade is not reached although its bytes are there.
         l.dataLength = static_cast<uint16_t>(SaleEntryBytes(gem, 30).size() + 3);
         return l;
       }(),
       {0, kSaleGem, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects anything in place 6, so this item shows that a new list first clears what
    // the places held, even when the list is empty.
    packet().record(6) = {item(kSaleOdd, 6), 1};
    deliver(&CDlgSalePacket::onA2CSaleList, bytesOf(c.list));
    EXPECT_EQ(placeIds(), c.ids);
    for (uint8_t p = 0; p < CDlgSalePacket::kPlaces; ++p)
      EXPECT_EQ(packet().cellGrid()->getItemAt(p) != nullptr && c.ids[p] != 0, c.ids[p] != 0)
          << int{p};
  }
  // The last case stopped after the gem, so the full list is delivered again before the price of
  // place 4 is checked.
  deliver(&CDlgSalePacket::onA2CSaleList, bytesOf(full));
  EXPECT_EQ(packet().record(1).price, 30u);
  EXPECT_EQ(packet().record(4).price, 50u);
  EXPECT_EQ(uint16_t{packet().record(1).item.wCountOrEndure}, 12);
}

TEST_F(SalePacketTest, AnEmptiedPlaceAndOwnMovesFollowTheServer) {
  deliver(&CDlgSalePacket::onA2CSaleList,
          bytesOf(listOf({{item(kSaleBlade, 2), 70}, {item(kSaleGem, 3), 80}})));
  // The own move 2 -> 5 into an empty place.
  deliver(&CDlgSalePacket::onA2CMove,
          bytesOf(cvgame::msg::SaleMove{.seller = kUserMpid, .from = 2, .to = 5}));
  EXPECT_EQ(uint32_t{packet().record(5).item.nID}, kSaleBlade);
  EXPECT_EQ(packet().record(5).price, 70u);
  // The record's own slot number must follow it to the new place, and the emptied place keeps its
  // own number 2. The price travels with the item.
  EXPECT_EQ(uint8_t{packet().record(5).item.cSlot}, 5);
  EXPECT_EQ(uint32_t{packet().record(2).item.nID}, 0u);
  EXPECT_EQ(uint8_t{packet().record(2).item.cSlot}, 2);
  EXPECT_NE(packet().cellGrid()->getItemAt(5), nullptr);
  // A move to place 8 logs and changes nothing.
  log_.clear();
  deliver(&CDlgSalePacket::onA2CMove,
          bytesOf(cvgame::msg::SaleMove{.seller = kUserMpid, .from = 3, .to = 8}));
  EXPECT_EQ(logLines("[CDlgSalePacket::onA2CMove] slot over. from = 3, to = 8"), 1);
  EXPECT_EQ(uint32_t{packet().record(3).item.nID}, kSaleGem);
  // 335 empties a place; place 8 is ignored.
  deliver(&CDlgSalePacket::onA2CSaleCount, bytesOf(cvgame::msg::SaleCount{.place = 3}));
  EXPECT_EQ(uint32_t{packet().record(3).item.nID}, 0u);
  deliver(&CDlgSalePacket::onA2CSaleCount, bytesOf(cvgame::msg::SaleCount{.place = 8}));
  EXPECT_EQ(placeIds(), (std::vector<uint32_t>{0, 0, 0, 0, 0, kSaleBlade, 0, 0}));
}

TEST_F(SalePacketTest, AnotherSellersMessagesFeedTheSaleList) {
  // For another seller the entry alone makes the offer: its slot 2, under the seller's database
  // id, becomes the key. The packet's places belong to the player and stay empty.
  cvgame::msg::SaleSwap swap{.seller = kSellerAMpid, .container = 1, .sourceSlot = 7};
  swap.entry = SaleEntryBytes(item(kSaleHelm, 2), 120);
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(placeIds(), std::vector<uint32_t>(8, 0));
  const auto& helms = list().category(1).entries();
  ASSERT_EQ(helms.count(key(kSellerADb, 2)), 1u);
  EXPECT_EQ(helms.at(key(kSellerADb, 2)).price, 120u);
  EXPECT_STREQ(helms.at(key(kSellerADb, 2)).sellerName, "Anna");
  // His move of place 2 to 6 moves the offer.
  deliver(&CDlgSalePacket::onA2CMove,
          bytesOf(cvgame::msg::SaleMove{.seller = kSellerAMpid, .from = 2, .to = 6}));
  EXPECT_EQ(helms.count(key(kSellerADb, 2)), 0u);
  EXPECT_EQ(helms.at(key(kSellerADb, 6)).slot, 6u);
  // A seller not in view changes nothing.
  swap.seller = Mpid{{77, 1}};
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(list().totalEntries(), 1u);
}

TEST_F(SalePacketTest, AnOwnExchangeWithTheInventoryMovesTheItemAndThePrice) {
  CDlgItem& items = inventory();
  *items.GetInvItem(3) = item(kSaleGem, 3, 9);
  cvgame::msg::SaleSwap swap{.seller = kUserMpid, .container = 1, .sourceSlot = 3};
  // The entry's slot 1 names the packet's place, while sourceSlot 3 names the inventory slot.
  // After the exchange the record carries slot 1 and the price from the message.
  swap.entry = SaleEntryBytes(item(kSaleGem, 1, 9), 400);
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(uint32_t{packet().record(1).item.nID}, kSaleGem);
  EXPECT_EQ(uint8_t{packet().record(1).item.cSlot}, 1);
  EXPECT_EQ(uint16_t{packet().record(1).item.wCountOrEndure}, 9);
  EXPECT_EQ(packet().record(1).price, 400u);
  EXPECT_EQ(uint32_t{items.GetInvItem(3)->nID}, 0u);
  // Back again: the inventory slot is empty, the place empties.
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(uint32_t{packet().record(1).item.nID}, 0u);
  EXPECT_EQ(uint8_t{packet().record(1).item.cSlot}, 3);
  // Both sides empty: logged.
  log_.clear();
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(logLines("[PlayerItemPolicy::saleSwap] 两边根本就没东西."), 1);
  // An exchange of two items swaps the records, the new price on the
  // packet's side.
  *items.GetInvItem(3) = item(kSaleBlade, 3);
  // The message still describes a gem, but the place receives the blade that lies in inventory
  // slot 3: the items come from the client's own records and only the price from the message. The
  // axe gets slot number 3 in place of its 1.
  packet().record(1) = {item(kSaleAxe, 1), 5};
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(uint32_t{packet().record(1).item.nID}, kSaleBlade);
  EXPECT_EQ(packet().record(1).price, 400u);
  EXPECT_EQ(uint32_t{items.GetInvItem(3)->nID}, kSaleAxe);
  EXPECT_EQ(uint8_t{items.GetInvItem(3)->cSlot}, 3);
}

// An exchange's entry is decoded from at most kSwapEntryBytes, however many bytes arrive. An entry
// that needs more is logged and dropped whole, so no offer with a wrong price enters the list.
TEST_F(SalePacketTest, AnExchangesEntryIsReadWithinFortyTwoBytes) {
  // Every optional field set: the entry runs past 42 bytes.
  zephrin::Item wide = item(kSaleHelm, 2);
  for (uint32_t hole = 0; hole < 4; ++hole) wide.setHole(hole, static_cast<uint16_t>(100 + hole));
  for (uint32_t extra = 0; extra < 4; ++extra) wide.setAdditional(extra, 9);
  for (uint8_t& use : wide.use) use = 7;
  wide.nTime = 123456;
  cvgame::msg::SaleSwap swap{.seller = kSellerAMpid, .container = 1, .sourceSlot = 3};
  swap.entry = SaleEntryBytes(wide, 60);
  // Guards the premise: if the encoding ever became shorter, the entry would fit and the check
  // below would no longer test the limit.
  ASSERT_GT(swap.entry.size(), CDlgSalePacket::kSwapEntryBytes);
  log_.clear();
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(logLines("the sale entry does not read within 42 bytes"), 1);
  EXPECT_EQ(list().totalEntries(), 0u);
  // The same item without them fits and is offered.
  swap.entry = SaleEntryBytes(item(kSaleHelm, 2), 60);
  ASSERT_LE(swap.entry.size(), CDlgSalePacket::kSwapEntryBytes);
  deliver(&CDlgSalePacket::onA2CSwap, bytesOf(swap));
  EXPECT_EQ(list().totalEntries(), 1u);
}

TEST_F(SalePacketTest, ShortOrUndecodableMessagesChangeNothing) {
  // A filled place that must survive each case. Without it, a handler that cleared the packet
  // before checking the length would go unnoticed.
  packet().record(2) = {item(kSaleBlade, 2), 7};
  struct Case {
    const char* name;
    void (CDlgSalePacket::*handler)(const uint8_t*, uint32_t);
    Bytes bytes;
    const char* line;
  } cases[] = {
      {"301 short",
       &CDlgSalePacket::onA2CSaleList,
       {0x2D, 0x01, 0},
       "[GMA2C_ITEM_SALELIST] bad length 3"},
      {"335 short",
       &CDlgSalePacket::onA2CSaleCount,
       {0x4F, 0x01},
       "[GMA2C_SALE_COUNT] bad length 2"},
      {"428 short",
       &CDlgSalePacket::onA2CMove,
       {0xAC, 0x01, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2},
       "[GMA2C_SALE_MOVE] bad length 15"},
      {"331 short", &CDlgSalePacket::onA2CSwap, Bytes(15, 0), "bad length 15"},
      {"331 entry cut", &CDlgSalePacket::onA2CSwap,
       [] {
         cvgame::msg::SaleSwap swap{.seller = kUserMpid, .container = 1, .sourceSlot = 3};
         swap.entry = SaleEntryBytes(item(kSaleGem, 2), 9);
         // The price is written last, low byte first, so this removes only its top byte. The item
         // still decodes, but the entry as a whole must be refused.
         swap.entry.resize(swap.entry.size() - 1);
         return bytesOf(swap);
       }(),
       "[CDlgSalePacket::onA2CSwap] the sale entry does not read"},
  };
  // The case was made of 15 zero bytes; these two set its id, 0x014B = 331.
  cases[3].bytes[0] = 0x4B;
  cases[3].bytes[1] = 0x01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    deliver(c.handler, c.bytes);
    EXPECT_EQ(logLines(c.line), 1);
    EXPECT_EQ(placeIds(), (std::vector<uint32_t>{0, 0, kSaleBlade, 0, 0, 0, 0, 0}));
  }
}

// (place, the player's money) -> the place's item with its price line,
// or no tooltip for an empty place or one outside the eight.
TEST_F(SalePacketTest, APlacesTooltipIsItsItemWithThePriceAndAnEmptyPlaceHasNone) {
  LoadSalePriceTables(
      [this](const std::string& name, const std::string& text) { writeData(name, text); });
  uint32_t money = 0;
  // The loop changes money after this is built, and the expected lines change with it, so the
  // variable must outlive the answer. With a price of 50, 40 gives the short line and exactly 50
  // already counts as affordable.
  const PlayerMoneyAnswer answer(money);
  deliver(&CDlgSalePacket::onA2CSaleList,
          bytesOf(listOf({{item(kSaleGem, 1, 12), 30}, {item(kSaleBlade, 4), 50}})));
  const struct {
    int32_t place;
    uint32_t money;
    const char* name;  // null: no tooltip
    std::vector<PromptLine> prices;
  } cases[] = {
      {1, 30, "Gem", {{"sale price " + MoneyText(30), kAffordableLine}}},
      {4, 40, "Blade", {{"sale price " + MoneyText(50), kShortLine}}},
      {4, 50, "Blade", {{"sale price " + MoneyText(50), kAffordableLine}}},
      {0, 100, nullptr, {}},
      {7, 100, nullptr, {}},
      {8, 100, nullptr, {}},
      {-1, 100, nullptr, {}},
  };
  CDlgSalePacket& dialog = packet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    money = c.money;
    orvix::engine::SuPrompt content;
    // OnPrompt() is given only the grid, so the place has to be set first. Places 8 and -1 go in
    // unchecked and must simply give no tooltip.
    dialog.setPromptTarget(dialog.cellGrid(), c.place, 0);
    EXPECT_EQ(dialog.OnPrompt(dialog.cellGrid(), &content), c.name != nullptr);
    const std::vector<PromptLine> lines = PromptLinesOf(content);
    EXPECT_EQ(PriceLines(lines), c.prices);
    // Without a tooltip there are no price lines, and the front() and back() below would read from
    // empty vectors.
    if (c.name == nullptr) continue;
    EXPECT_EQ(lines.back(), c.prices.front()) << "the price comes last";
    EXPECT_TRUE(HoldsLineWith(lines, c.name)) << "the item's own lines first";
    int32_t rect[4] = {};
    dialog.cellGrid()->getItemAt(c.place)->getScreenRect(rect);
    EXPECT_EQ(std::vector<int32_t>(content.rect, content.rect + 4),
              std::vector<int32_t>(rect, rect + 4))
        << "the tooltip stands at the place's item";
  }
}

}  // namespace
}  // namespace client::dialogs::test
