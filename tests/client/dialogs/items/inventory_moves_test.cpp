// The server's moves inside the inventory by the kinds of the two items,
// the scripts' per-item data told of each change, the refused moves, the
// move request and the split with its count box, and where a dropped item
// lands.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "client/dialogs/skills/skill_book_layout.h"
#include "client/hud/common/input_box.h"
#include "client/scripts/cached_functions.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "support/gui_script_support.h"

namespace client::dialogs::test {
namespace {

// Builds the server's six-byte move message: two fixed bytes, the source slot, the target slot,
// then the count with its low byte first. A count of 300, for example, ends the message as 0x2C,
// 0x01.
std::vector<uint8_t> moveMessage(uint8_t from, uint8_t to, uint16_t count) {
  return {
      0x39, 0x01, from, to, static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
}

// Feeds the handler directly. put writes a record straight into its slot without a message, and
// move passes raw bytes to OnA2CItemMove and returns its answer, 0 for a move carried out and -1
// for a refused one.
class InventoryMoveTest : public InventoryTest {
 protected:
  int32_t move(CDlgItem& items, uint8_t from, uint8_t to, uint16_t count) {
    const std::vector<uint8_t> message = moveMessage(from, to, count);
    return items.OnA2CItemMove(message.data(), static_cast<uint32_t>(message.size()));
  }
  // The slot comes from the record itself, so cSlot has to be set before the call.
  void put(CDlgItem& items, const zephrin::Item& item) { *items.GetInvItem(item.cSlot) = item; }
};

// The uid is 200 plus the slot, while the expected uids of stacks made by record run from 100, so
// a check can tell which record ended up in a slot. The maximum of 10 is the limit at which two
// charged items stop merging.
zephrin::Item charged(uint8_t slot, uint32_t uses, int32_t time) {
  zephrin::Item item;
  item.nID = kCharges;
  item.cSlot = slot;
  item.wCurrEndureMax = 10;
  item.nUID = 200 + slot;
  item.setNumberOfUses(uses);
  item.nTime = time;
  return item;
}

TEST_F(InventoryMoveTest, TheRecordsFollowTheKindsOfBothItems) {
  // An id of 0 stands for an empty slot. Its count and uid are then not compared.
  struct Shape {
    uint32_t id = 0;
    uint32_t count = 0;  // stack, uses or stored count by kind
    uint32_t uid = 0;
  };
  struct Case {
    const char* name;
    std::vector<zephrin::Item> records;
    uint8_t from, to;
    uint16_t count;
    Shape source, target;
    std::string calls;
  };
  // A count of 0 moves the whole record, which keeps its uid and is reported as "move". Naming the
  // full 20 takes the split path instead: the target is a copy with uid 0, and the emptied source
  // is reported with "del". Merging fills the target first: 15 onto 18 with a limit of 20 moves 2
  // and leaves 13. A merge that leaves something in the source makes no script call. Split charges
  // keep their uid of 200 on both sides, unlike split stacks.
  const std::vector<Case> cases = {
      {"5 of 20 into an empty slot",
       {record(kPotion, 0, 20)},
       0,
       4,
       5,
       {kPotion, 15, 100},
       {kPotion, 5, 0},
       "copy 0 4"},
      {"20 of 20 into an empty slot",
       {record(kPotion, 0, 20)},
       0,
       4,
       20,
       {0, 0, 0},
       {kPotion, 20, 0},
       "copy 0 4, del 0"},
      {"the whole record (count 0)",
       {record(kPotion, 0, 20)},
       0,
       4,
       0,
       {0, 0, 0},
       {kPotion, 20, 100},
       "move 0 4"},
      {"an item of no special kind moves whole",
       {record(kSword, 0, 50)},
       0,
       4,
       3,
       {0, 0, 0},
       {kSword, 50, 100},
       "move 0 4"},
      {"15 onto 18 of the same stack",
       {record(kPotion, 0, 15), record(kPotion, 4, 18)},
       0,
       4,
       0,
       {kPotion, 13, 100},
       {kPotion, 20, 104},
       ""},
      {"2 onto 18 empties the source",
       {record(kPotion, 0, 2), record(kPotion, 4, 18)},
       0,
       4,
       0,
       {0, 0, 0},
       {kPotion, 20, 104},
       "del 0"},
      {"3 of 8 charges into an empty slot",
       {charged(0, 8, 0)},
       0,
       4,
       3,
       {kCharges, 5, 200},
       {kCharges, 3, 200},
       "copy 0 4"},
      {"charges without time onto charges with time swap",
       {charged(0, 2, 0), charged(4, 3, 5000)},
       0,
       4,
       0,
       {kCharges, 3, 204},
       {kCharges, 2, 200},
       "move 0 4"},
      {"charges merge up to the target's maximum",
       {charged(0, 6, 0), charged(4, 7, 0)},
       0,
       4,
       0,
       {kCharges, 3, 200},
       {kCharges, 10, 204},
       ""},
      {"a stack poured into an empty container",
       {record(kHerb, 0, 12), PouchHolding(4, 0, 0)},
       0,
       4,
       0,
       {0, 0, 0},
       {kPouch, 12, 0},
       "del 0"},
      {"a container of another content swaps",
       {record(kHerb, 0, 12), PouchHolding(4, kPotion, 3)},
       0,
       4,
       0,
       {kPouch, 3, 0},
       {kHerb, 12, 100},
       "move 0 4"},
      {"a container's content taken out",
       {PouchHolding(0, kHerb, 30)},
       0,
       4,
       25,
       {kPouch, 10, 0},
       {kHerb, 20, 0},
       "copy 0 4"},
      {"different items swap",
       {record(kSword, 0, 50), record(kPotion, 4, 7)},
       0,
       4,
       0,
       {kPotion, 7, 104},
       {kSword, 50, 100},
       "move 0 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgItem& items = inventory();
    // Blanking the 30 slots leaves the case with nothing but its own records, so a target meant to
    // be empty is empty.
    for (uint8_t slot = 0; slot < 30; ++slot) *items.GetInvItem(slot) = zephrin::Item{};
    for (const zephrin::Item& item : c.records) put(items, item);
    // Throws away what was noted while the records were set up, so that the comparison at the end
    // sees the calls of this move alone.
    takeCalls();
    EXPECT_EQ(move(items, c.from, c.to, c.count), 0);
    const Shape* shapes[2] = {&c.source, &c.target};
    const uint8_t slots[2] = {c.from, c.to};
    for (int side = 0; side < 2; ++side) {
      const zephrin::Item& item = *items.GetInvItem(slots[side]);
      const Shape& shape = *shapes[side];
      EXPECT_EQ(+item.nID, shape.id) << side;
      if (shape.id == 0) continue;
      // A record carries its own slot number, and that number has to follow it. After a swap both
      // records must name the slot they now lie in.
      EXPECT_EQ(+item.cSlot, slots[side]) << side;
      // The amount lives in a different place for each kind: a container's stored count, the
      // number of uses for charges, and wCountOrEndure otherwise. For the sword that last field
      // holds the 50 that has to arrive unchanged.
      const uint32_t count = item.nID == kPouch     ? StoredCountOf(item)
                             : item.nID == kCharges ? item.numberOfUses()
                                                    : item.wCountOrEndure;
      EXPECT_EQ(count, shape.count) << side;
      EXPECT_EQ(+item.nUID, shape.uid) << side;
    }
    EXPECT_EQ(takeCalls(), c.calls);
  }
}

// The container starts with 45 pieces and a key of 0, so it takes on the key of what is poured in.
// With room for 50 it accepts 5 of the 12 herbs, and 7 stay in the source slot.
TEST_F(InventoryMoveTest, AStackPouredIntoAContainerGivesItItsKey) {
  CDlgItem& items = inventory();
  put(items, record(kHerb, 0, 12));
  put(items, PouchHolding(4, 0, 45));
  EXPECT_EQ(move(items, 0, 4, 0), 0);
  EXPECT_EQ(StoredKeyOf(*items.GetInvItem(4)), kHerb);
  EXPECT_EQ(StoredCountOf(*items.GetInvItem(4)), 50) << "the container's room is 50";
  EXPECT_EQ(+items.GetInvItem(0)->wCountOrEndure, 7);
}

// A count above what the source holds is not cut down to fit: 25 of 20 pieces and 9 of 8 charges
// are both refused outright. Each refusal logs one error line, changes neither slot and reaches no
// script.
TEST_F(InventoryMoveTest, AMoveLargerThanItsSourceIsRefusedWithAnErrorLine) {
  CDlgItem& items = inventory();
  put(items, record(kPotion, 0, 20));
  put(items, charged(1, 8, 0));
  takeCalls();
  EXPECT_EQ(move(items, 0, 4, 25), -1);
  EXPECT_EQ(move(items, 1, 5, 9), -1);
  EXPECT_EQ(errorLines("[CDlgItem::OnA2CItemMove]"), 2u);
  EXPECT_EQ(+items.GetInvItem(0)->wCountOrEndure, 20);
  EXPECT_EQ(items.GetInvItem(1)->numberOfUses(), 8u);
  EXPECT_EQ(+items.GetInvItem(4)->nID, 0u);
  EXPECT_EQ(+items.GetInvItem(5)->nID, 0u);
  EXPECT_EQ(takeCalls(), "");
}

// Moving 4 of 4 charges would normally report a copy and then a deletion. When the script answers
// false to the copy, the deletion call is dropped, yet the handler still returns 0 and the records
// change as the server ordered.
TEST_F(InventoryMoveTest, ARefusedCopyKeepsTheServersRecordsSkipsTheLaterCallsAndStillRefreshes) {
  runScript("copyAnswer = false");
  CDlgItem& items = inventory();
  // Page 0 makes cells 0 and 4 of the grid stand for slots 0 and 4, which the cell checks below
  // rely on.
  items.setPage(0);
  put(items, charged(0, 4, 0));
  takeCalls();
  EXPECT_EQ(move(items, 0, 4, 4), 0);
  EXPECT_EQ(takeCalls(), "copy 0 4") << "no delItemExtra after the refused copy";
  EXPECT_EQ(+items.GetInvItem(0)->nID, 0u) << "the emptied source goes all the same";
  EXPECT_EQ(items.GetInvItem(4)->numberOfUses(), 4u);
  orvix::engine::GUI_cell* grid = items.getCellGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(grid->getItemAt(4), nullptr) << "the target's cell was refreshed";
  EXPECT_EQ(grid->getItemAt(0), nullptr);
}

// Valid slots run from 0 to 29 here, so 30 is the first one refused. Each bad message returns -1
// before a record or a script is touched, which the unchanged stack of 20 and the empty call list
// show.
TEST_F(InventoryMoveTest, MessagesOutsideTheRoomOrFromAnEmptySlotChangeNothing) {
  CDlgItem& items = inventory();
  put(items, record(kPotion, 0, 20));
  takeCalls();
  // Five bytes, with the high byte of the count missing. The handler must refuse on the length
  // rather than read past the end.
  const std::vector<uint8_t> shortMessage = {0x39, 0x01, 0, 4, 0};
  EXPECT_EQ(items.OnA2CItemMove(shortMessage.data(), 5), -1);
  EXPECT_EQ(move(items, 0, 30, 0), -1) << "slot 30 is beyond a room of 30";
  EXPECT_EQ(move(items, 0, 200, 0), -1);
  EXPECT_EQ(move(items, 3, 4, 0), -1) << "an empty source";
  EXPECT_EQ(move(items, 0, 0, 5), -1) << "onto itself";
  EXPECT_EQ(+items.GetInvItem(0)->wCountOrEndure, 20);
  EXPECT_EQ(takeCalls(), "");
}

// A request only asks the server and moves nothing itself. Requests that cannot succeed are
// dropped before sending, so of the first five calls two leave the client.
TEST_F(InventoryMoveTest, TheMoveRequestIsSixBytesAndRefusedWhereItCannotGo) {
  CDlgItem& items = inventory();
  put(items, record(kPotion, 0, 20));
  items.requestMoveItem(0, 4, 0);
  // The stack holds 20, yet 300 is sent as it is: the count is not compared with the source here.
  // It also shows the byte order, as 300 is 0x012C and goes out as 0x2C, 0x01.
  items.requestMoveItem(0, 5, 300);
  items.requestMoveItem(3, 4, 0);   // empty source
  items.requestMoveItem(0, 0, 0);   // onto itself
  items.requestMoveItem(0, 30, 0);  // beyond the room
  const std::vector<std::vector<uint8_t>> expected = {{0x38, 0x01, 0, 4, 0, 0},
                                                      {0x38, 0x01, 0, 5, 0x2C, 0x01}};
  EXPECT_EQ(requests(), expected);
  EXPECT_EQ(items.pending().fromSlot, 0);
  // The slots are noted before the range check, so the refused request to slot 30 replaces the
  // earlier target of 5.
  EXPECT_EQ(items.pending().toSlot, 30) << "the last request is remembered, sent or not";
  // With the trade window open and slot 4 listed in it, a move onto that slot is refused although
  // the source, slot 0, is not listed. The count of requests stays at 2 and the user gets a hint.
  Neighbours().trade.shown = [] { return true; };
  Neighbours().trade.listsSlot = [](uint8_t slot) { return slot == 4; };
  items.requestMoveItem(0, 4, 0);
  EXPECT_EQ(requests().size(), 2u);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NE(hints[0].find("STRING_ITEM_USING"), std::string::npos);
}

// The arguments are the source slot, the target slot, the source's place, the target's place and
// the count. Place 1 is the inventory and 2 the bank. A count of 0 sets no amount, and the two
// callbacks may be null when no box is asked for.
TEST_F(InventoryMoveTest, ASplitNeedsTwoPiecesAFreeTargetAndAnUnlockedSource) {
  CDlgItem& items = inventory();
  put(items, record(kPotion, 0, 1));
  put(items, record(kPotion, 1, 20));
  put(items, record(kSword, 2, 50));
  put(items, PouchHolding(3, kHerb, 0));
  put(items, record(kPotion, 6, 2));
  EXPECT_FALSE(items.prepareSplit(0, 10, 1, 1, 0, nullptr, nullptr, false)) << "one piece";
  EXPECT_TRUE(items.prepareSplit(6, 10, 1, 1, 0, nullptr, nullptr, false)) << "two pieces";
  // One more than the stack of 20.
  EXPECT_FALSE(items.prepareSplit(1, 10, 1, 1, 21, nullptr, nullptr, false));
  EXPECT_FALSE(items.prepareSplit(2, 10, 1, 1, 0, nullptr, nullptr, false)) << "a sword";
  // A container passes even with a stored count of 0, so the rule of two pieces applies to stacks
  // and not to it.
  EXPECT_TRUE(items.prepareSplit(3, 10, 1, 1, 0, nullptr, nullptr, false)) << "a container";
  EXPECT_FALSE(items.prepareSplit(1, 2, 1, 1, 0, nullptr, nullptr, false)) << "occupied target";
  EXPECT_FALSE(items.prepareSplit(1, 10, 2, 1, 0, nullptr, nullptr, false)) << "from the bank";
  const zephrin::Item banked = record(kSword, 7, 1);
  // Slot 7 is free in the inventory but taken in the bank. The split towards place 2 must
  // therefore look at the bank's record to be refused.
  Neighbours().bank.item = [&banked](uint8_t slot) { return slot == 7 ? &banked : nullptr; };
  EXPECT_FALSE(items.prepareSplit(1, 7, 1, 2, 0, nullptr, nullptr, false));
  // The refusals up to here are silent. The lock is the one that tells the user why.
  EXPECT_TRUE(hints.empty());
  items.setInvItemIsLock(1, true);
  EXPECT_FALSE(items.prepareSplit(1, 10, 1, 1, 0, nullptr, nullptr, false));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NE(hints[0].find("STRING_ITEM_LOCKED"), std::string::npos);
  // The refused call still left its data behind. The call before it aimed at place 2, so a place
  // of 1 can only come from the last one.
  EXPECT_EQ(items.pending().fromSlot, 1);
  EXPECT_EQ(items.pending().toLocation, 1);
}

// With the last argument true the input box opens. A count of 0 makes the whole stack of 20 the
// limit, and the text starts at 1. Cancel and OK each run their own callback and not the other.
TEST_F(InventoryMoveTest, TheSplitBoxAsksUpToTheMaximumAndItsNumberBecomesThePendingCount) {
  CDlgItem& items = inventory();
  put(items, record(kPotion, 1, 20));
  int oks = 0;
  int cancels = 0;
  ASSERT_TRUE(items.prepareSplit(
      1, 10, 1, 1, 0, [&] { ++oks; }, [&] { ++cancels; }, true));
  client::hud::CInputBox* box = client::hud::CInputBox::Instance();
  EXPECT_TRUE(box->isShow());
  EXPECT_EQ(box->limit(), 20);
  EXPECT_EQ(box->getText(), "1");
  box->pressCancel();
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(cancels, 1);
  ASSERT_TRUE(items.prepareSplit(
      1, 10, 1, 1, 0,
      [&] {
        // The callback passes the entered number on itself: onSplitNumberEntered takes the 7 from
        // the box and stores it as the pending count.
        items.onSplitNumberEntered();
        ++oks;
      },
      [&] { ++cancels; }, true));
  box->findCtrl("inputbox.edit.input")->setCaption("7");
  box->pressOk();
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(cancels, 1) << "an accepted box is no cancel";
  EXPECT_EQ(items.pending().count, 7u);
  EXPECT_EQ(game_->getMouseOperation(), CDlgItem::kSplitMouseOperation);
}

// A grid cell is reported under place 1 with its slot across the pages: page 2 and cell 4 give 2 *
// 30 + 4 = 64. The page checkboxes report place 14 and their own number.
TEST_F(InventoryMoveTest, AWidgetIsNamedByItsPlaceAndPosition) {
  CDlgItem& items = inventory(60);
  items.setPage(2);
  uint8_t code = 0;
  int32_t position = 0;
  ASSERT_TRUE(items.getWidgetLocation(items.getCellGrid(), 4, code, position));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(position, 64);
  ASSERT_TRUE(items.getWidgetLocation(items.findCtrl("item.checkbox.3"), 0, code, position));
  EXPECT_EQ(code, 14);
  EXPECT_EQ(position, 3);
  orvix::engine::Widget* bankBox = items.findCtrl("item.button.give");
  // The bank is asked about widgets the inventory does not place itself, and its answer is passed
  // through. It returns false for the split button, so that lookup fails at the end.
  Neighbours().bank.locate = [bankBox](orvix::engine::Widget* widget, int32_t, uint8_t& place,
                                       int32_t& page) {
    if (widget != bankBox) return false;
    place = 15;
    page = 3;
    return true;
  };
  ASSERT_TRUE(items.getWidgetLocation(bankBox, 0, code, position));
  EXPECT_EQ(code, 15);
  EXPECT_EQ(position, 3);
  EXPECT_FALSE(items.getWidgetLocation(items.findCtrl("item.button.split"), 0, code, position));
}

// The scripts are informed but have no say over the records here. Moving 20 of 20 is chosen
// because it calls both copyANewItem and delItemExtra, so both broken functions are reached.
TEST_F(InventoryMoveTest, AMissingWrongOrFailingScriptTableNeverStopsTheMove) {
  const struct {
    const char* script;
    bool logged;
  } cases[] = {
      {"ItemManager = nil", false},
      {"ItemManager = 5", false},
      {"ItemManager = { copyANewItem = 7, delItemExtra = 'x' }", false},
      {"ItemManager = { copyANewItem = function() error('broken') end,"
       " delItemExtra = function() error('broken') end }",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    runScript(c.script);
    // Clears the lines of the case before, so that the count of 2 belongs to this script alone.
    log_.clear();
    CDlgItem& items = inventory();
    put(items, record(kPotion, 0, 20));
    *items.GetInvItem(4) = zephrin::Item{};
    EXPECT_EQ(move(items, 0, 4, 20), 0);
    EXPECT_EQ(+items.GetInvItem(0)->nID, 0u);
    EXPECT_EQ(+items.GetInvItem(4)->wCountOrEndure, 20);
    // Two lines mean that delItemExtra was still called after copyANewItem raised an error. An
    // error therefore does not count as the refusal that a false answer is. Missing or mistyped
    // entries are passed over without a line.
    EXPECT_EQ(logLines("[LUA]error occurred when call CDlgItem::OnA2CItemMove"), c.logged ? 2 : 0);
  }
}

// Each neighbour notes its call in one list, so the order of the refreshes is checked along with
// their arguments.
TEST_F(InventoryMoveTest, TheContainerDialogFollowsItsItemAndTheCountingDialogsAreRefreshed) {
  std::vector<std::string> seen;
  // Captured by reference, so the test can bind the container dialog to another slot between
  // moves.
  uint8_t bound = 4;
  DialogNeighbours& neighbours = Neighbours();
  neighbours.container.shown = [] { return true; };
  neighbours.container.boundSlot = [&bound] { return bound; };
  neighbours.container.setContainerItem = [&](uint8_t slot) {
    seen.push_back("container " + std::to_string(slot));
  };
  neighbours.manufacture.updateMaterials = [&] { seen.push_back("manufacture"); };
  neighbours.disenchant.updateMaterialAndTool = [&](uint8_t a, uint8_t b) {
    seen.push_back("disenchant " + std::to_string(a) + " " + std::to_string(b));
  };
  neighbours.petSkills.refreshLists = [&] { seen.push_back("pet skills"); };
  // This has to be a reference to the cached entry itself. Assigning to a copy would leave the
  // handler calling the old function.
  luabind::object& fetch = client::scripts::cachedFunction("Pray.refreshFetchDlg");
  runScript("function refreshFetch() table.insert(calls, 'fetch') end");
  fetch = LuaManager::getInstance()->getGlobals()["refreshFetch"];
  // The skill book, made, draws its page.
  writeLayout("skill.xml", SkillBookLayout());
  // Destroys the skill book on every way out, including the early return of a failed ASSERT.
  struct BookGone {
    ~BookGone() { CDlgSkill::destroy(); }
  } bookGone;
  CDlgSkill* book = CDlgSkill::Instance();
  ASSERT_NE(book, nullptr);
  orvix::engine::Widget* page = book->findCtrl("skill.label.page");
  CDlgItem& items = inventory();
  put(items, record(kSword, 0, 50));
  put(items, PouchHolding(4, kHerb, 2));
  takeCalls();
  EXPECT_EQ(page->getCaption(), "");
  // The container lies in slot 4, which is also the bound slot, and swaps with the sword in slot
  // 0. The dialog must follow it to slot 0, and the disenchant dialog gets the source and then the
  // target.
  EXPECT_EQ(move(items, 4, 0, 0), 0) << "a swap";
  EXPECT_EQ(seen, (std::vector<std::string>{"container 0", "manufacture", "disenchant 4 0",
                                            "pet skills"}));
  EXPECT_EQ(page->getCaption(), "1/1") << "the skill book's page drawn";
  EXPECT_EQ(takeCalls(), "move 4 0, fetch");
  seen.clear();
  // Taking both herbs out leaves the container itself in slot 0, so the binding is set to 0 again
  // and not to the target, slot 9.
  bound = 0;
  EXPECT_EQ(move(items, 0, 9, 2), 0) << "the content taken out";
  EXPECT_EQ(seen.front(), "container 0") << "the same record stays bound";
  seen.clear();
  bound = 3;  // an empty slot: bound to the target
  put(items, record(kPotion, 5, 6));
  EXPECT_EQ(move(items, 5, 6, 0), 0);
  EXPECT_EQ(seen.front(), "container 6");
  // Empties the cached entry again, so that it holds no function of this test's scripts
  // afterwards.
  fetch = luabind::object();
}

// The script is the last to be asked. Its table gives the place in _cType, the position in _cPos
// and the answer in _bReturn. A missing table, a result that is no table and a raised error all
// count as an unknown widget.
TEST_F(InventoryMoveTest, TheScriptsNameThePlaceOfAWidgetNoDialogKnows) {
  orvix::test::GuiScriptState();  // the widget goes to the scripts as itself
  CDlgItem& items = inventory();
  uint8_t code = 0;
  int32_t position = 0;
  orvix::engine::Widget* give = items.findCtrl("item.button.give");
  EXPECT_FALSE(items.getWidgetLocation(give, 0, code, position)) << "no Container table";
  runScript(
      "Container = { getItemCellWidget = function(w) "
      "return { _cType = 23, _cPos = 6, _bReturn = true } end }");
  ASSERT_TRUE(items.getWidgetLocation(give, 0, code, position));
  EXPECT_EQ(code, 23);
  EXPECT_EQ(position, 6);
  runScript("Container.getItemCellWidget = function(w) return 5 end");
  EXPECT_FALSE(items.getWidgetLocation(give, 0, code, position));
  runScript("Container.getItemCellWidget = function(w) error('broken') end");
  EXPECT_FALSE(items.getWidgetLocation(give, 0, code, position));
  // The raised error is logged under the name of the calling function.
  EXPECT_GE(logLines("[CDlgItem::luaGetItemCellWidget] Container.getItemCellWidget"), 1);
}

}  // namespace
}  // namespace client::dialogs::test
