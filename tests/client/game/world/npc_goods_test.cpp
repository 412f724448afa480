// The NPC shops' goods lists, their opening by open mode and NPC type, the
// NPC discount and the teachers' lists on the headless game object.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "npc_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;
using cvgame::msg::Bytes;
namespace msg = cvgame::msg;

std::array<uint8_t, 34> goodsRecord(uint32_t id) {
  std::array<uint8_t, 34> record{};
  for (int k = 0; k < 4; ++k) record[k] = static_cast<uint8_t>(id >> (8 * k));
  record[4] = 3;
  return record;
}

msg::NpcGoodsListNormal opening(const bxMPID& npc, uint8_t mode, uint8_t count, uint32_t list) {
  return msg::NpcGoodsListNormal{.npc = {{npc.key, npc.index}},
                                 .openMode = mode,
                                 .shopFlag = 6,
                                 .discount = 0.25f,
                                 .goodsCount = count,
                                 .listId = list};
}

// Open modes 0-2 on the trader types: the two open forms, nothing for the
// glass-ball trader (17), and -1 for a type that mode 0 does not know,
// after its title, shop flag and list.
TEST_F(NpcGameTest, AShopOpensByItsOpenModeAndNpcType) {
  struct Case {
    uint8_t mode;
    uint32_t type;
    int answer;
    const char* open;  // null: not opened
  } cases[] = {
      {0, 12, 0, "open without repair"},
      {0, 13, 0, "open with repair"},
      {0, 14, 0, "open without repair"},
      {0, 15, 0, "open with repair"},
      {0, 17, 0, nullptr},
      {0, 3, -1, nullptr},
      {1, 12, 0, "open without repair"},
      {1, 13, 0, "open without repair"},
      {1, 14, 0, "open without repair"},
      {1, 15, 0, "open without repair"},
      {1, 17, 0, nullptr},
      {1, 3, 0, "open without repair"},
      {2, 12, 0, "open with repair"},
      {2, 13, 0, "open with repair"},
      {2, 14, 0, "open with repair"},
      {2, 15, 0, "open with repair"},
      {2, 17, 0, nullptr},
      {2, 3, 0, "open with repair"},
  };
  uint32_t key = 40;
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.mode) + "/" + std::to_string(c.type);
    CClientCharNPC* npc = shopNpc("Tom", key++, c.type, 900);
    contact(npc);
    me_->_eState = 2;
    me_->setShopDiscount(0);
    recorder_.calls.clear();
    EXPECT_EQ(handle(opening(npc->MPID, c.mode, 4, 77)), c.answer) << label;
    EXPECT_EQ(lists_.getList(77).count(), 4) << label;
    EXPECT_FLOAT_EQ(me_->_fShopDiscount, 0.25f) << label;
    EXPECT_EQ(me_->_eState, client::characters::STATE_DIALOGNPC) << label;
    std::vector<std::string> expected;
    if (c.type != 17) expected = {"title Tom", "shop flag 6", "list 77"};
    if (c.open != nullptr) expected.push_back(c.open);
    EXPECT_EQ(portCalls(), expected) << label;
  }
}

TEST_F(NpcGameTest, TheVipShopOpensForTheVirtualNpcAndOthersNeedTheContact) {
  // The open mode goes to the shop, which takes the repair buttons from it.
  for (const uint8_t mode : {uint8_t{0}, uint8_t{2}}) {
    recorder_.calls.clear();
    EXPECT_EQ(handle(opening(bxMPID{0, 0x80000000u}, mode, 2, 5)), 0);
    EXPECT_EQ(portCalls(), (std::vector<std::string>{"title <VIP_SHOP>", "shop flag 6", "list 5",
                                                     "to front, mode " + std::to_string(mode)}));
  }
  // Not in view, or in view but not in contact: 1, and no shop; the list
  // is sized all the same.
  CClientCharNPC* tom = shopNpc("Tom", 40, 12, 900);
  recorder_.calls.clear();
  EXPECT_EQ(handle(opening(bxMPID{41, 2}, 0, 3, 6)), 1);
  EXPECT_EQ(handle(opening(tom->MPID, 0, 3, 6)), 1);
  EXPECT_EQ(lists_.getList(6).count(), 3);
  EXPECT_TRUE(portCalls().empty());
  // Lengths 20 and 22.
  Bytes bytes = bytesOf(opening(tom->MPID, 0, 3, 6));
  ASSERT_EQ(bytes.size(), 21u);
  for (size_t size : {size_t{20}, size_t{22}}) {
    Bytes cut(bytes);
    cut.resize(size);
    log_.clear();
    EXPECT_EQ(handleBytes(cut), -1) << size;
    EXPECT_EQ(logged("[CGame::onA2CNPCGoodsListNormal] message size error!\r\n"), 1u) << size;
  }
}

// The records fill existing entries only; the stock is taken without sign;
// an empty part refreshes the shop showing its list.
TEST_F(NpcGameTest, AGoodsListFillsTheEntriesItHasAndRefreshesItsShop) {
  lists_.getList(9).resize(3);
  port_.shown = true;
  port_.listId = 9;
  msg::NpcGoodsList part{.listId = 9, .first = 1};
  part.goods = {goodsRecord(501), goodsRecord(502), goodsRecord(503)};
  part.stock = {{0, 0}, {2, 65535}, {7, 5}};
  EXPECT_EQ(handle(part), 0);
  cvdata::GoodsList& list = lists_.getList(9);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.getGoods(0)->goodsId(), 0u);
  EXPECT_EQ(list.getGoods(0)->getStock(), 0);
  EXPECT_FALSE(list.getGoods(0)->checkCount(1));
  EXPECT_EQ(list.getGoods(1)->goodsId(), 501u);
  EXPECT_EQ(list.getGoods(1)->getSlot(), 1);
  EXPECT_EQ(list.getGoods(2)->goodsId(), 502u);
  EXPECT_EQ(list.getGoods(2)->getStock(), 65535);
  EXPECT_EQ(
      logged("[CGame::OnA2CNPCGoodsList] list<9> goods count less than server goods count!\r\n"),
      1u);
  EXPECT_EQ(logged("[CGame::OnA2CNPCGoodsList] list<9> slot<7> not found!\r\n"), 1u);
  EXPECT_EQ(portCount("refresh page"), 1u);
  // g = s = 0: nothing changes but the shop refreshes; another list's
  // part leaves the shop alone.
  recorder_.calls.clear();
  EXPECT_EQ(handle(msg::NpcGoodsList{.listId = 9}), 0);
  EXPECT_EQ(handle(msg::NpcGoodsList{.listId = 10}), 0);
  EXPECT_EQ(portCount("refresh page"), 1u);
  EXPECT_EQ(list.getGoods(2)->getStock(), 65535);
  // Exactly 9 + 34 g + 3 s.
  const Bytes bytes = bytesOf(part);
  ASSERT_EQ(bytes.size(), 9u + 34 * 3 + 3 * 3);
  for (size_t size : {bytes.size() - 1, bytes.size() + 1, size_t{8}}) {
    Bytes changed(bytes);
    changed.resize(size);
    log_.clear();
    EXPECT_EQ(handleBytes(changed), -1) << size;
    EXPECT_EQ(
        logged("[CGame::OnA2CNPCGoodsList] message size<" + std::to_string(size) + "> error!\r\n"),
        1u)
        << size;
  }
}

// An opening that sizes the list a shown shop shows has the shop draw it
// again, whether or not the opening then opens a shop; the opening of
// another list, or a hidden shop, draws nothing.
TEST_F(NpcGameTest, AnOpeningSizingTheShownListRedrawsTheShop) {
  struct Case {
    const char* name;
    bool shown;
    uint32_t list;
    bxMPID npc;
    size_t refreshes;
  } cases[] = {
      {"an NPC not in view", true, 9, bxMPID{41, 2}, 1},
      {"the VIP shop", true, 9, bxMPID{0, 0x80000000u}, 1},
      {"another list", true, 10, bxMPID{41, 2}, 0},
      {"a hidden shop", false, 9, bxMPID{41, 2}, 0},
  };
  for (const Case& c : cases) {
    port_.shown = c.shown;
    port_.listId = 9;
    recorder_.calls.clear();
    handle(opening(c.npc, 0, 3, c.list));
    EXPECT_EQ(lists_.getList(c.list).count(), 3) << c.name;
    EXPECT_EQ(portCount("refresh page"), c.refreshes) << c.name;
  }
}

TEST_F(NpcGameTest, RefreshTradeDlgRedrawsOnlyAShownShopThatWaitsForNoPage) {
  struct Case {
    bool shown, waiting;
    size_t refreshes;
  } cases[] = {{false, false, 0}, {true, true, 0}, {true, false, 1}};
  for (const Case& c : cases) {
    port_.shown = c.shown;
    port_.waitingPage = c.waiting;
    recorder_.calls.clear();
    run("g_pClientGame:refreshTradeDlg()");
    EXPECT_EQ(portCount("create shop"), 1u);
    EXPECT_EQ(portCount("refresh page"), c.refreshes) << c.shown << c.waiting;
  }
}

TEST_F(NpcGameTest, TheDiscountAndTheTeachersListsNeedTheirNpc) {
  CClientCharNPC* teacher = shopNpc("Ada", 40, 21, 901);
  CClientCharNPC* crafter = shopNpc("Bo", 41, 22, 902);
  EXPECT_EQ(handle(msg::NpcDiscount{.npc = wire(teacher->MPID), .discount = 0.5f}), 0);
  EXPECT_FLOAT_EQ(teacher->_fDiscount, 0.5f);
  EXPECT_EQ(handle(msg::NpcDiscount{.npc = wire(bxMPID{50, 2}), .discount = 0.5f}), -1);

  msg::NpcTeachSkills skills;
  skills.npc = wire(teacher->MPID);
  skills.discount = 0.1f;
  skills.entries.resize(2);
  msg::NpcTeachRecipes recipes;
  recipes.npc = wire(teacher->MPID);
  recipes.discount = 0.2f;
  recipes.entries.resize(3);
  // Not in contact: refused before anything changes.
  EXPECT_EQ(handle(skills), -1);
  EXPECT_FLOAT_EQ(teacher->_fDiscount, 0.5f);
  contact(teacher);
  EXPECT_EQ(handle(skills), 0);
  EXPECT_FLOAT_EQ(teacher->_fDiscount, 0.1f);
  // The skill teacher's recipes: refused after its discount was set.
  EXPECT_EQ(handle(recipes), -1);
  EXPECT_FLOAT_EQ(teacher->_fDiscount, 0.2f);
  contact(crafter);
  recipes.npc = wire(crafter->MPID);
  EXPECT_EQ(handle(recipes), 0);
  EXPECT_EQ(portCalls(), (std::vector<std::string>{"skills 2", "recipes 3"}));
}

// Every message's least length and one byte less; the teaching lists'
// negative counts.
TEST_F(NpcGameTest, ShortMessagesAreRefusedBeforeAnythingChanges) {
  CClientCharNPC* teacher = shopNpc("Ada", 40, 22, 901);
  contact(teacher);
  msg::NpcTeachSkills skills;
  skills.npc = wire(teacher->MPID);
  skills.entries.resize(2);
  msg::NpcTeachRecipes recipes;
  recipes.npc = wire(teacher->MPID);
  recipes.entries.resize(2);
  struct Case {
    const char* name;
    Bytes bytes;
    size_t least;
  } cases[] = {
      {"GMA2C_NPC_TEACH_SKILLSLIST", bytesOf(skills), 16 + 22},
      {"GMA2C_NPC_TEACH_RECIPESLIST", bytesOf(recipes), 16 + 16},
      {"GMA2C_NPC_DISCOUNT", bytesOf(msg::NpcDiscount{.npc = wire(teacher->MPID)}), 14},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size(), c.least) << c.name;
    EXPECT_EQ(handleBytes(c.bytes), 0) << c.name;
    Bytes shorter(c.bytes.begin(), c.bytes.end() - 1);
    recorder_.calls.clear();
    teacher->_fDiscount = 7;
    log_.clear();
    EXPECT_EQ(handleBytes(shorter), -1) << c.name;
    EXPECT_EQ(logged(std::string("[") + c.name + "] bad length " + std::to_string(shorter.size()) +
                     "\r\n"),
              1u)
        << c.name;
    EXPECT_TRUE(portCalls().empty()) << c.name;
    EXPECT_FLOAT_EQ(teacher->_fDiscount, 7) << c.name;
  }
  // A negative count.
  Bytes negative = bytesOf(skills);
  negative[10] = 0xFF;
  negative[11] = 0xFF;
  EXPECT_EQ(handleBytes(negative), -1);
  EXPECT_TRUE(portCalls().empty());
}

}  // namespace
}  // namespace cvgame::world::test
