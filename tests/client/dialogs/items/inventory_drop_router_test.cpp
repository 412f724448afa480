// The drop router: every route of its table with the operation it calls
// and its answer, pairs outside the table and the kinds around it, the
// scripts' container hook (missing, answering 0 or not, raising), and the
// two refusals that come first.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "inventory_input_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Sends drops through the router and compares three traces: the neighbours' calls from takeNoted,
// the packets from requests, and the container hook's calls from takeCalls. stocked fills the
// slots the routes rely on, and hookAnswering installs the script hook. A route that settles the
// drop answers 2 and ends there; pairs without a route, and the home storage routes that answer 0,
// go on to the hook, whose non-zero answer wins. Refusals for a locked source or an open stall
// come before all of this.
class InventoryDropRouterTest : public InventoryInputTest {
 protected:
  // Slot 0 a potion stack, 1 a tradable stack, 3 a pouch keeping 30
  // potions; the rest of the first page is empty.
  CDlgItem& stocked(int32_t room = 0) {
    // Slots 0, 1 and 3 are taken, which the rows use: a drop on slot 5 finds it free, one on slot
    // 0 finds potions. The potion in slot 0 is also the untradable item of the stall test.
    return shownInventory({record(kPotion, 0, 5), record(kTradable, 1, 7),
                           PouchHolding(3, static_cast<uint16_t>(kPotion), 30)},
                          room);
  }
  // Container.checkContainerDrag recording its call and answering the
  // script value given.
  void hookAnswering(const std::string& answer) {
    // The answer is pasted in as script text, so it may be any expression: "0", "'x'" or
    // "error('broken')", which raises after the call has been noted.
    runScript(
        "Container = { checkContainerDrag = function(a, b, c, d) "
        "table.insert(calls, 'drag ' .. a .. ' ' .. b .. ' ' .. c .. ' ' .. d) "
        "return " +
        answer + " end }");
  }
};

struct DropRouteCase {
  // The two ends of the drop, each a kind of place and an index in it; in the rows kind 1 is an
  // inventory slot.
  uint8_t source, sourceIndex, target, targetIndex;
  const char* operation;  // the neighbours' calls, ", " between
  int32_t answer;
  // Packets expected on the connection; routes that work through a neighbour leave it empty.
  std::vector<Bytes> sent;
  // Not implied by the answer: 10 -> 12 answers 0 and still stays away from the hook.
  bool hooked;  // reached the container hook
};

// The pouch in slot 3 keeps 30 potions but a stack holds 20, so 21 -> 1 sends a move of 20; onto
// the occupied slot 0 it sends nothing. Pages beyond the first do not exist without extra room, so
// 1 -> 14 with index 1 does nothing here.
TEST_F(InventoryDropRouterTest, EachRouteCallsItsOperationAndGivesItsAnswer) {
  const std::vector<DropRouteCase> cases = {
      {1, 0, 1, 5, "", 2, {moveBytes(0, 5, 0)}, false},
      {2, 4, 1, 5, "bank.withdraw 4 5", 2, {}, false},
      {3, 4, 1, 5, "sale.return 4", 2, {}, false},
      {4, 4, 1, 5, "shop.buyBack 4 255", 2, {}, false},
      {5, 4, 1, 5, "shop.buy 4 5 1", 2, {}, false},
      {6, 4, 1, 5, "trade.remove 4", 2, {}, false},
      {7, 4, 1, 5, "gamble.return 4", 2, {}, false},
      {8, 4, 1, 5, "glassBall.take 4 5 -1", 2, {}, false},
      {9, 4, 1, 5, "composite.return 4", 2, {}, false},
      {11, 4, 1, 5, "stall.return 4", 2, {}, false},
      {13, 4, 1, 5, "gemRemoval.clear", 2, {}, false},
      {16, 4, 1, 5, "mail.remove 4", 2, {}, false},
      {17, 4, 1, 5, "mailReceive.take 4", 2, {}, false},
      {21, 3, 1, 5, "", 2, {moveBytes(3, 5, 20)}, false},
      {21, 3, 1, 0, "", 2, {}, false},
      {22, 4, 1, 5, "home.withdraw 4 5", 2, {}, false},
      {1, 0, 2, 7, "bank.deposit 0 7 1", 2, {}, false},
      {2, 4, 2, 7, "bank.move 4 7", 2, {}, false},
      {0, 6, 3, 7, "sale.take 0 6 7", 2, {}, false},
      {1, 0, 3, 7, "sale.take 1 0 7", 2, {}, false},
      {1, 1, 11, 7, "stall.add 1 1 7 0", 2, {}, false},
      {11, 4, 11, 7, "stall.move 4 7", 2, {}, false},
      {10, 4, 12, 7, "", 0, {}, false},
      {12, 4, 12, 7, "stall.movePet 4 7", 2, {}, false},
      {1, 0, 14, 0, "", 2, {}, false},
      {1, 0, 14, 1, "", 2, {}, false},
      {2, 4, 14, 1, "", 2, {}, false},
      {1, 0, 15, 2, "bank.deposit 0 64 1", 2, {}, false},
      {2, 4, 15, 1, "", 2, {}, false},
      {2, 4, 15, 2, "bank.move 4 64", 2, {}, false},
      {1, 0, 16, 7, "mail.attach 0 7 1", 2, {}, false},
      {1, 0, 22, 7, "home.deposit 0 7", 0, {}, true},
      {22, 4, 22, 7, "home.withdraw 4 7", 0, {}, true},
      {1, 0, 25, 2, "home.freeSlot 2", 0, {}, true},
      {22, 4, 25, 1, "", 0, {}, true},
      {22, 4, 25, 2, "home.freeSlot 2", 0, {}, true},
      // Outside the table: kept for the kinds 1, 2, 3, 11 and 12.
      {0, 4, 0, 7, "", 0, {}, true},
      {1, 0, 26, 7, "", 0, {}, true},
      {1, 0, 40, 7, "", 0, {}, true},
      {1, 0, 4, 7, "", 0, {}, true},
      {18, 4, 1, 5, "", 2, {}, true},
      {5, 4, 2, 7, "", 2, {}, true},
      {2, 4, 3, 7, "", 2, {}, true},
      {9, 4, 11, 7, "", 2, {}, true},
      {7, 4, 12, 7, "", 2, {}, true},
  };
  CDlgItem& items = stocked();
  // With the hook answering 0, the expected answers are the router's own: 2 for the kept kinds, 0
  // for the others.
  hookAnswering("0");
  for (const DropRouteCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.target) + " index " +
                 std::to_string(c.targetIndex));
    open = {"shop"};
    // Requests pile up on the connection, so each route starts from an empty list.
    connection_.requests.clear();
    takeCalls();
    EXPECT_EQ(drop(items, c.source, c.sourceIndex, c.target, c.targetIndex), c.answer);
    EXPECT_EQ(takeNoted(), c.operation);
    EXPECT_EQ(requests(), c.sent);
    const std::string hook = "drag " + std::to_string(c.source) + " " +
                             std::to_string(c.sourceIndex) + " " + std::to_string(c.target) + " " +
                             std::to_string(c.targetIndex);
    // The hook must get both ends in the order source, then target, and must stay silent for a
    // route that settled the drop.
    EXPECT_EQ(takeCalls(), c.hooked ? hook : "");
    // The sale and stall routes open the price box; left open, it would carry over into the next
    // route.
    if (client::hud::CInputBox::isShow()) client::hud::CInputBox::hide();
  }
}

TEST_F(InventoryDropRouterTest, AContainerOfAKindTheTableDoesNotKnowGivesNothingOut) {
  CDlgItem& items = stocked();
  // The kept kind (the record's bytes 19 and 20) is one the item table
  // lacks: its stack size reads 0, and a move of 0 would take the
  // container itself.
  const uint16_t unknown = 999;
  // Overwrites the kept item's key and leaves the count of 30, so the pouch is not empty and only
  // the lookup of its stack size fails.
  std::memcpy(reinterpret_cast<uint8_t*>(items.GetInvItem(3)) + 19, &unknown, sizeof unknown);
  // Still answered as handled, though nothing is sent.
  EXPECT_EQ(drop(items, 21, 3, 1, 5), 2);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(logLines("[CDlgItem::dispatchItemDrop] slot 3 holds item 999, which has no stack size"),
            1);
}

// With 40 extra slots a second page exists. A page has 30 slots, so its first free one is slot 30,
// for a move from the inventory as well as for a withdrawal from the bank.
TEST_F(InventoryDropRouterTest, AMoveToAnotherInventoryPageTakesItsFirstFreeSlot) {
  CDlgItem& items = stocked(40);
  EXPECT_EQ(drop(items, 1, 0, 14, 1), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{moveBytes(0, 30, 0)});
  connection_.requests.clear();
  EXPECT_EQ(drop(items, 2, 4, 14, 1), 2);
  EXPECT_EQ(takeNoted(), "bank.withdraw 4 30");
  EXPECT_TRUE(requests().empty());
}

TEST_F(InventoryDropRouterTest, DroppingOnTheBankPageAlreadyShownDoesNothing) {
  CDlgItem& items = stocked();
  EXPECT_EQ(drop(items, 2, 4, 15, 1), 2);
  EXPECT_EQ(takeNoted(), "");
  EXPECT_TRUE(requests().empty());
}

TEST_F(InventoryDropRouterTest, DroppingOntoTheHomeStorageNeverSends) {
  CDlgItem& items = stocked();
  for (const auto& [source, target] :
       std::vector<std::pair<uint8_t, uint8_t>>{{1, 22}, {22, 22}, {1, 25}, {22, 25}}) {
    // From the inventory it has to be slot 0, which holds the potions. No hook is installed, so
    // the answer stays 0.
    EXPECT_EQ(drop(items, source, source == 1 ? 0 : 4, target, 2), 0);
    EXPECT_TRUE(requests().empty());
  }
}

TEST_F(InventoryDropRouterTest, ThePriceBoxFollowsTheSalePacketAndTheStall) {
  CDlgItem& items = stocked();
  EXPECT_EQ(drop(items, 1, 0, 3, 7), 2);
  ASSERT_TRUE(inputBoxShown());
  // The price goes out on Ok, after the item was already taken; the notes are read once, so the
  // check also fixes the order take, then price.
  client::hud::CInputBox::Instance()->pressOk();
  EXPECT_EQ(takeNoted(), "sale.take 1 0 7, sale.price");
  EXPECT_EQ(drop(items, 1, 1, 11, 7), 2);
  ASSERT_TRUE(inputBoxShown());
  client::hud::CInputBox::Instance()->pressOk();
  EXPECT_EQ(takeNoted(), "stall.add 1 1 7 0, stall.price");
}

// Each refusal is answered as handled and told to the player. The hints are not cleared in
// between, which works because the three keys differ.
TEST_F(InventoryDropRouterTest, TheStallRefusesAnUntradableItemAMissingRecordAndAFullStall) {
  CDlgItem& items = stocked();
  EXPECT_EQ(drop(items, 1, 0, 11, 7), 2);
  EXPECT_TRUE(hinted("STRING_CANNOT_TRADE"));
  // Slot 9 is empty, so there is no record to offer.
  EXPECT_EQ(drop(items, 1, 9, 11, 7), 2);
  EXPECT_TRUE(hinted("STRING_STALL_ITEM_INFO_ERROR"));
  EXPECT_EQ(takeNoted(), "");
  stallTakes = false;
  EXPECT_EQ(drop(items, 1, 1, 11, 7), 2);
  EXPECT_TRUE(hinted("STRING_STALL_FULL"));
  // A refused item must not lead to the question for its price.
  EXPECT_FALSE(inputBoxShown());
}

// The three columns stand for the ways to the hook: a pair outside the table, a route that answers
// 0, and a pair outside the table whose target kind is kept. A missing hook, a reply that is no
// number and a raised error count as 0; a 5 replaces even the 2 of a kept kind.
TEST_F(InventoryDropRouterTest, TheContainerHookDecidesWhatTheTableLeaves) {
  struct HookCase {
    const char* label;
    const char* script;  // null: no hook
    int32_t unrouted;    // 1 -> 26
    int32_t home;        // 1 -> 22
    int32_t kept;        // 5 -> 2
  };
  const HookCase cases[] = {
      {"missing", nullptr, 0, 0, 2},           {"answering 0", "0", 0, 0, 2},
      {"answering 5", "5", 5, 5, 5},           {"answering no number", "'x'", 0, 0, 2},
      {"raising", "error('broken')", 0, 0, 2},
  };
  CDlgItem& items = stocked();
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.script != nullptr)
      hookAnswering(c.script);
    else
      runScript("Container = nil");
    EXPECT_EQ(drop(items, 1, 0, 26, 7), c.unrouted);
    EXPECT_EQ(drop(items, 1, 0, 22, 7), c.home);
    EXPECT_EQ(drop(items, 5, 4, 2, 7), c.kept);
    EXPECT_EQ(drop(items, 1, 0, 1, 5), 2) << "a route that answers never asks the hook";
    // The move from slot 0 to 5 above has sent a packet; it is dropped before the next case.
    connection_.requests.clear();
  }
  EXPECT_GE(logLines("[CDlgItem::checkContainerDrag] Container.checkContainerDrag"), 1);
}

TEST_F(InventoryDropRouterTest, ALockedSourceAndTheOpenStallRefuseFirst) {
  CDlgItem& items = stocked();
  // Slot 0 to slot 5 is a plain move that would send a packet, so the empty requests show the lock
  // is checked before the route.
  items.setInvItemIsLock(0, true);
  EXPECT_EQ(drop(items, 1, 0, 1, 5), 2);
  EXPECT_TRUE(hinted("STRING_STALL_ITEM_USING"));
  EXPECT_TRUE(requests().empty());
  // Emptied so that the count of two below belongs to the two stall drops alone.
  hints.clear();
  // In this state drops from the stall kinds 11 and 12 are refused, and so is adding an item to
  // the stall.
  addUser()._eState = 10;
  EXPECT_EQ(drop(items, 11, 4, 1, 5), 2);
  EXPECT_EQ(drop(items, 12, 4, 12, 7), 2);
  EXPECT_EQ(hints.size(), 2u);
  EXPECT_TRUE(hinted("STRING_STALL_STATE_CANNOT_CHANGE"));
  EXPECT_EQ(drop(items, 1, 1, 11, 7), 2);
  EXPECT_EQ(takeNoted(), "") << "the stall refuses while open";
}

// A 0 tells the caller the drop was not handled, unlike the 2 of a refusal.
TEST_F(InventoryDropRouterTest, AnEndThatIsNoPlaceIsNotHandled) {
  CDlgItem& items = stocked();
  placeDropEnds(1, 1);
  orvix::engine::GUIEvent record =
      event(orvix::engine::kEventDrop, items.getCellGrid(), 0, 5 << 16);
  EXPECT_EQ(items.dispatchItemDrop(&record), 0) << "no source widget";
  // The event now has a source, but this button is not an item place.
  record.data1Widget = named("item.button.split");
  EXPECT_EQ(items.dispatchItemDrop(&record), 0) << "a source that is no item place";
  // A null event is answered with 0 as well.
  EXPECT_EQ(items.dispatchItemDrop(nullptr), 0);
  EXPECT_TRUE(requests().empty());
}

TEST_F(InventoryDropRouterTest, TheWindowTakesADropThroughTheRouter) {
  CDlgItem& items = stocked();
  placeDropEnds(2, 1);
  // Both indices share one number: the source index 4 in the low 16 bits and the target index 5 in
  // the high ones, which is why the bank is asked for "4 5".
  orvix::engine::GUIEvent record =
      event(orvix::engine::kEventDrop, named("item.statictext.token"), 0, (5u << 16) | 4);
  record.data1Widget = named("item.statictext.money");
  // Goes through the window's message handler, so it shows that the drop event is wired to the
  // router and that the router's answer comes back unchanged.
  EXPECT_EQ(items.ProcessMsg(&record), 2);
  EXPECT_EQ(takeNoted(), "bank.withdraw 4 5");
}

}  // namespace
}  // namespace client::dialogs::test
