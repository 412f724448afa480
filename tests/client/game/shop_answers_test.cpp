// The stand-in's Shop world script: the VIP shop's opening, its pages, and
// each purchase, sale, buy-back and repair answered as a game server
// answers its success, its own copy of the user's items and money
// following, so a second request meets what the first left; requests that
// are cut or name nothing get no answer, and each is recorded by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/goods.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/npc_messages.h"
#include "inventory_items.h"
#include "shop_answers.h"
#include "shop_goods.h"

namespace {

namespace msg = cvgame::msg;
using namespace orvix::testpeer;

// Drives a ShopAnswers with encoded requests and checks both the decoded answers and the state the
// shop keeps. bytesOf builds a request, ask hands it over under the id in its own first bytes, and
// decoded, gotItem and moneyOf read what comes back. In the purchase and sale tests one shop
// serves all the steps, so each expected sum or slot rests on the steps before it and their order
// matters. The page test makes a new shop for each case.
template <typename Record>
msg::Bytes bytesOf(const Record& record) {
  msg::Bytes bytes;
  msg::encode(record, bytes);
  return bytes;
}

// A message too short for an id fails the test here but still returns, because the EXPECT macros
// do not leave the function.
uint16_t idOf(const msg::Bytes& message) {
  uint16_t id = 0;
  EXPECT_TRUE(msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id));
  return id;
}

std::vector<uint16_t> idsOf(const std::vector<msg::Bytes>& messages) {
  std::vector<uint16_t> ids;
  for (const msg::Bytes& message : messages) ids.push_back(idOf(message));
  return ids;
}

// Only a negative result from decode counts as failure, so a caller that cares about the exact
// length has to check the message's size itself. EXPECT is used because gtest's ASSERT macros
// cannot return from a function that gives back a value.
template <typename Record>
Record decoded(const msg::Bytes& message) {
  Record record;
  EXPECT_GE(msg::decode(message.data(), static_cast<uint32_t>(message.size()), record), 0);
  return record;
}

// The id comes from the request's bytes, so even a deliberately cut request must keep its two id
// bytes to reach the shop.
std::vector<msg::Bytes> ask(ShopAnswers& shop, const msg::Bytes& request) {
  return shop.answer(idOf(request), request);
}

// The item record a 310 carries.
zephrin::Item gotItem(const msg::Bytes& message) {
  const auto get = decoded<msg::ItemGet>(message);
  zephrin::Item item;
  EXPECT_GT(item.decode(get.record.data(), static_cast<int32_t>(get.record.size()), false), 0);
  return item;
}

int32_t moneyOf(const msg::Bytes& message) { return decoded<msg::ItemGold>(message).money; }

TEST(ShopAnswersTest, TheShopOpensOnItsListWithRepairAndTheWornSwordBroken) {
  ShopAnswers shop;
  const std::vector<msg::Bytes> opening = shop.opening();
  ASSERT_EQ(idsOf(opening), std::vector<uint16_t>{msg::kNpcGoodsListNormal});
  const auto open = decoded<msg::NpcGoodsListNormal>(opening[0]);
  EXPECT_EQ(open.npc, msg::kVirtualNpc);
  EXPECT_EQ(open.openMode, kShopOpenWithRepair);
  EXPECT_EQ(open.shopFlag, 100);
  // This counts the whole list, not one page: the page test below gets the same 12 goods as 10 and
  // then 2.
  EXPECT_EQ(open.goodsCount, 12);
  // Page requests have to quote this list id; one that names list 8 gets no answer.
  EXPECT_EQ(open.listId, 7u);
  // The unary plus makes a plain value of the field, so that EXPECT_EQ does not bind a reference
  // to the member itself, which a packed struct would not allow.
  EXPECT_EQ(+shop.equipment(kSwordPosition).wCountOrEndure, 0);
  EXPECT_EQ(+shop.equipment(kSwordPosition).wCurrEndureMax, kSwordType.maximum);
  EXPECT_EQ(shop.money(), kSampleMoney);
  // Only the Shop script's user wears it broken.
  const auto worn = decoded<msg::ItemEquipList>(SampleInventoryMessages()[0]).items();
  for (const zephrin::Item& item : worn) EXPECT_EQ(+item.wCountOrEndure, +item.wCurrEndureMax);
}

TEST(ShopAnswersTest, APageRequestGetsItsGoodsWithTheLimitedStock) {
  struct Case {
    const char* name;
    msg::Bytes request;
    size_t goods;  // 0: no answer
    // The list index of the page's first goods, compared only when an answer is expected.
    uint8_t first;
    // How many stock entries the page should carry, which is fewer than its goods: one on the
    // first page and none on the second.
    size_t limited;
  } cases[] = {
      {"the first page", bytesOf(msg::NpcGoodsPage{.listId = 7, .first = 0, .flag = 1}), 10, 0, 1},
      {"the second page ends with the list",
       bytesOf(msg::NpcGoodsPage{.listId = 7, .first = 10, .flag = 1}), 2, 10, 0},
      {"a refresh of the first", bytesOf(msg::NpcGoodsPage{.listId = 7, .first = 0, .flag = 0}), 10,
       0, 1},
      {"another list", bytesOf(msg::NpcGoodsPage{.listId = 8, .first = 0, .flag = 1}), 0, 0, 0},
      {"past the list's end", bytesOf(msg::NpcGoodsPage{.listId = 7, .first = 12}), 0, 0, 0},
      {"a cut request", {0x75, 0x05, 7, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopAnswers shop;
    // The id is passed directly here instead of through ask, so each case is treated as a page
    // request whatever its bytes hold.
    const std::vector<msg::Bytes> answers = shop.answer(msg::kNpcGoodsPage, c.request);
    if (c.goods == 0) {
      EXPECT_TRUE(answers.empty());
      continue;
    }
    ASSERT_EQ(idsOf(answers), std::vector<uint16_t>{msg::kNpcGoodsList});
    const auto list = decoded<msg::NpcGoodsList>(answers[0]);
    EXPECT_EQ(list.listId, 7u);
    EXPECT_EQ(list.first, c.first);
    // Has to stop the test on a mismatch, since the loop below uses the answer's own size to index
    // kShopGoods.
    ASSERT_EQ(list.goods.size(), c.goods);
    for (size_t i = 0; i < list.goods.size(); ++i) {
      cvdata::ClientGoods goods;
      goods.setGoodsData(list.goods[i].data());
      // Goods on a page are numbered from its first entry: on the second page, first is 10, so i =
      // 1 is entry 11, the last of the 12.
      const ShopEntry& entry = kShopGoods[c.first + i];
      EXPECT_EQ(goods.goodsId(), entry.itemId) << i;
      EXPECT_EQ(goods.price(0).type, 2) << i;
      EXPECT_EQ(goods.price(0).value, ShopPriceOf(entry.itemId)->price) << i;
    }
    ASSERT_EQ(list.stock.size(), c.limited);
    if (c.limited != 0) {
      // Both cases with limited stock start at entry 0, so here an index within the page and one
      // within the whole list are the same number.
      EXPECT_EQ(kShopGoods[list.stock[0].index].itemId, 5003u);
      EXPECT_EQ(list.stock[0].value, kShopLimitedStock);
    }
  }
}

// The money runs down through the whole test: 20 for two fish, 20 for two more, then 400 for the
// sword, which makes the 440 checked at the end.
TEST(ShopAnswersTest, APurchaseGivesTheItemAndTakesItsPrice) {
  ShopAnswers shop;
  const msg::Bytes fish =
      bytesOf(msg::ShopBuyRequest{.goodsIndex = kShopFishEntry, .slot = 3, .count = 2});
  std::vector<msg::Bytes> answers = ask(shop, fish);
  ASSERT_EQ(idsOf(answers), (std::vector<uint16_t>{msg::kItemGet, msg::kItemGold}));
  zephrin::Item got = gotItem(answers[0]);
  EXPECT_EQ(+got.nID, kFishType.id);
  EXPECT_EQ(got.cSlot, 3);
  EXPECT_EQ(+got.wCountOrEndure, 2);
  EXPECT_EQ(moneyOf(answers[1]), kSampleMoney - 20);
  // A second purchase onto the stack adds to it.
  answers = ask(shop, fish);
  ASSERT_EQ(answers.size(), 2u);
  // The answer carries the stack's new total, 2 + 2 = 4, and not the 2 just bought.
  EXPECT_EQ(+gotItem(answers[0]).wCountOrEndure, 4);
  EXPECT_EQ(moneyOf(answers[1]), kSampleMoney - 40);
  // A sword comes whole.
  answers = ask(shop, bytesOf(msg::ShopBuyRequest{.goodsIndex = 2, .slot = 5, .count = 1}));
  ASSERT_EQ(answers.size(), 2u);
  got = gotItem(answers[0]);
  EXPECT_EQ(+got.nID, kSwordType.id);
  // For a sword the same field holds endurance instead of a count, so buying one still gives the
  // type's maximum.
  EXPECT_EQ(+got.wCountOrEndure, kSwordType.maximum);
  EXPECT_EQ(moneyOf(answers[1]), kSampleMoney - 440);
  struct Refused {
    const char* name;
    msg::Bytes request;
  } refused[] = {
      {"onto another item",
       bytesOf(msg::ShopBuyRequest{.goodsIndex = 0, .slot = kPotionSlot, .count = 1})},
      {"goods past the list",
       bytesOf(msg::ShopBuyRequest{.goodsIndex = 12, .slot = 6, .count = 1})},
      {"a slot past the inventory",
       bytesOf(msg::ShopBuyRequest{.goodsIndex = 0, .slot = 150, .count = 1})},
      {"no count", bytesOf(msg::ShopBuyRequest{.goodsIndex = 0, .slot = 6, .count = 0})},
      {"a cut request", {0xF9, 0x00, 0, 6}},
  };
  for (const Refused& r : refused) EXPECT_TRUE(ask(shop, r.request).empty()) << r.name;
  // Checked after all the refusals, so a request that took money without answering would show
  // here.
  EXPECT_EQ(shop.money(), kSampleMoney - 440);
}

TEST(ShopAnswersTest, ASaleEmptiesTheSlotAndTheBuyBackReturnsTheRecord) {
  ShopAnswers shop;
  // Copied before the sale, because the sale clears the slot and the copy is needed to check what
  // the buy-back returns.
  const zephrin::Item potions = shop.inventory(kPotionSlot);
  std::vector<msg::Bytes> answers =
      ask(shop, bytesOf(msg::ShopSellRequest{.slot = kPotionSlot, .count = kPotionCount}));
  ASSERT_EQ(idsOf(answers), (std::vector<uint16_t>{msg::kItemCount, msg::kItemGold}));
  const auto count = decoded<msg::ItemCount>(answers[0]);
  EXPECT_EQ(count.slot, kPotionSlot);
  // The count is what remains in the slot, not what was sold: selling the whole stack leaves 0.
  EXPECT_EQ(count.count, 0);
  EXPECT_EQ(count.reason, 9);
  EXPECT_EQ(answers[0].size(), 6u);
  EXPECT_EQ(moneyOf(answers[1]), kSampleMoney + 5 * kPotionCount);
  // An item id of 0 marks an empty slot.
  EXPECT_EQ(+shop.inventory(kPotionSlot).nID, 0);
  EXPECT_TRUE(ask(shop, bytesOf(msg::ShopSellRequest{.slot = kPotionSlot, .count = 1})).empty())
      << "an empty slot";
  // Back into the first free slot the client names: the same record there.
  answers = ask(shop, bytesOf(msg::ShopRestoreRequest{.slot = 3}));
  ASSERT_EQ(idsOf(answers), std::vector<uint16_t>{msg::kItemGet});
  zephrin::Item back = gotItem(answers[0]);
  EXPECT_EQ(back.cSlot, 3);
  // The returned record names its new slot, 3, where the copy names the old one. The slot is set
  // back first because memcmp compares every byte of the two records.
  back.cSlot = potions.cSlot;
  EXPECT_EQ(std::memcmp(&back, &potions, sizeof back), 0);
  // Buying back uses the sold record up, so a second request finds nothing until something else is
  // sold.
  EXPECT_TRUE(ask(shop, bytesOf(msg::ShopRestoreRequest{.slot = 6})).empty()) << "nothing left";
  // The old sword sells for one price.
  answers = ask(shop, bytesOf(msg::ShopSellRequest{.slot = kSecondSwordSlot, .count = 1}));
  ASSERT_EQ(answers.size(), 2u);
  // The potions' proceeds stay counted because the buy-back's only answer was the item, with no
  // money message: 5 for each potion, plus 20 for the sword.
  EXPECT_EQ(moneyOf(answers[1]), kSampleMoney + 5 * kPotionCount + 20);
  // The sword just sold could be bought back, but slot 3 holds the returned potions, so it is the
  // slot that gets this request refused.
  EXPECT_TRUE(ask(shop, bytesOf(msg::ShopRestoreRequest{.slot = 3})).empty()) << "a held slot";
}

TEST(ShopAnswersTest, ARepairGivesTheFullEndurance) {
  ShopAnswers shop;
  // The sword starts at endurance 0, as the opening test shows, so this repair has something to
  // restore. The one answer is the repair itself, with no money message beside it.
  std::vector<msg::Bytes> answers =
      ask(shop, bytesOf(msg::EquipFixRequest{.index = kSwordPosition}));
  ASSERT_EQ(idsOf(answers), std::vector<uint16_t>{msg::kEquipFix});
  const auto fix = decoded<msg::EquipFix>(answers[0]);
  EXPECT_EQ(fix.index, kSwordPosition);
  EXPECT_EQ(fix.endurance, kSwordType.maximum);
  EXPECT_EQ(fix.maximum, kSwordType.maximum);
  EXPECT_EQ(fix.player, (msg::Mpid{{42, 1}}));
  // The shop's own copy has to change along with the message, or later requests would still meet a
  // broken sword.
  EXPECT_EQ(+shop.equipment(kSwordPosition).wCountOrEndure, kSwordType.maximum);
  // Worn items are repaired by equipment position and carried ones by inventory slot, through
  // separate requests and answers.
  answers = ask(shop, bytesOf(msg::ItemFixRequest{.slot = kSecondSwordSlot}));
  ASSERT_EQ(idsOf(answers), std::vector<uint16_t>{msg::kItemFix});
  EXPECT_EQ(decoded<msg::ItemFix>(answers[0]).slot, kSecondSwordSlot);
  for (const msg::Bytes& request :
       {bytesOf(msg::EquipFixRequest{.index = 3}), bytesOf(msg::EquipFixRequest{.index = 28}),
        bytesOf(msg::ItemFixRequest{.slot = 9}), msg::Bytes{0x57, 0x01}})
    EXPECT_TRUE(ask(shop, request).empty());
}

// The expected text opens with a comma, as a piece to be added to a JSON object already begun. The
// page case sets no count yet expects 10, which is the request's default.
TEST(ShopAnswersTest, EachShopRequestIsRecordedByField) {
  struct Case {
    uint16_t id;
    msg::Bytes request;
    std::string fields;
  } cases[] = {
      {msg::kNpcGoodsPage, bytesOf(msg::NpcGoodsPage{.listId = 7, .first = 10, .flag = 1}),
       ",\"fields\":{\"list\":7,\"first\":10,\"count\":10,\"flag\":1}"},
      {msg::kShopBuyRequest, bytesOf(msg::ShopBuyRequest{.goodsIndex = 4, .slot = 3, .count = 9}),
       ",\"fields\":{\"goods\":4,\"slot\":3,\"count\":9}"},
      {msg::kShopSellRequest, bytesOf(msg::ShopSellRequest{.slot = 2, .count = 5}),
       ",\"fields\":{\"slot\":2,\"count\":5}"},
      {msg::kShopRestoreRequest, bytesOf(msg::ShopRestoreRequest{.slot = 8}),
       ",\"fields\":{\"slot\":8}"},
      {msg::kItemFixRequest, bytesOf(msg::ItemFixRequest{.slot = 1}), ",\"fields\":{\"slot\":1}"},
      {msg::kEquipFixRequest, bytesOf(msg::EquipFixRequest{.index = 7}),
       ",\"fields\":{\"index\":7}"},
      {msg::kShopBuyRequest, {0xF9, 0x00, 1}, ""},
      {msg::kItemGold, bytesOf(msg::ItemGold{.money = 3}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShopRequestFields(c.id, c.request), c.fields) << c.id;
}

}  // namespace
