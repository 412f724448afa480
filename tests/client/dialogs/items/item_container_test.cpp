// The item container window: (container record, source) -> the move
// request or none, for the right click's take-out (one stack at most,
// nothing into a full inventory or of a kind the table does not know) and
// the drop's put-in (the held kind below the room, the whole stack into an
// empty container); its cell and tooltip; the placing beside a window; and
// its neighbour part's opening beside the inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The expected bytes and the log text below spell this slot as a plain 3, so a change here has to
// be carried into those literals too.
constexpr uint8_t kPouchSlot = 3;
// An item key the item table has no entry for. The expected error line repeats it as 4321.
constexpr uint16_t kUnknownKey = 4321;

// Encodes the message as the client would, so a case compares whole requests byte for byte and an
// empty list stands for nothing sent.
Bytes moveBytes(uint8_t from, uint8_t to, uint16_t count) {
  cvgame::msg::ItemMoveRequest move;
  move.from = from;
  move.to = to;
  move.count = count;
  return EncodedBytes(move);
}

// Builds an inventory without a free slot: the pouch plus one sword in each other slot from 0 to
// 29, 30 records together. The pouch's own slot is skipped so that two records never claim it.
std::vector<zephrin::Item> filledAround(const zephrin::Item& pouch) {
  std::vector<zephrin::Item> held{pouch};
  for (uint8_t slot = 0; slot < 30; ++slot)
    if (slot != pouch.cSlot) held.push_back(CountedRecord(kSword, slot, 1));
  return held;
}

// Adds the binding step to the bank fixture, whose helpers stock the inventory and collect
// requests and log lines.
class ItemContainerTest : public BankTest {
 protected:
  // Stocks the inventory before binding, because setContainerItem gets nothing but a slot number
  // and the record has to be there already. With an empty inventory the window is bound to a slot
  // that holds nothing, which is the "no container" case.
  CDlgItemContainer& boundTo(const std::vector<zephrin::Item>& inventory) {
    stocked(inventory);
    CDlgItemContainer& container = *CDlgItemContainer::Instance();
    container.setContainerItem(kPouchSlot);
    return container;
  }
};

// The count sent is the smaller of the held count and 20, and the target is the first empty slot:
// 30 held gives 20 into slot 0, 5 held gives 5, and a sword in slot 0 moves the target to slot 1.
// Only the unknown kind is logged as an error; the other refusals are silent.
TEST_F(ItemContainerTest, ARightClickTakesOutAtMostOneStack) {
  struct Case {
    const char* name;
    std::vector<zephrin::Item> inventory;
    std::vector<Bytes> sent;
    size_t errors;
  } cases[] = {
      {"more than a stack", {PouchHolding(kPouchSlot, kPotion, 30)}, {moveBytes(3, 0, 20)}, 0},
      {"less than a stack", {PouchHolding(kPouchSlot, kPotion, 5)}, {moveBytes(3, 0, 5)}, 0},
      {"after the first empty slot",
       {record(kSword, 0, 1), PouchHolding(kPouchSlot, kPotion, 5)},
       {moveBytes(3, 1, 5)},
       0},
      {"nothing held", {PouchHolding(kPouchSlot, kPotion, 0)}, {}, 0},
      {"a full inventory", filledAround(PouchHolding(kPouchSlot, kPotion, 30)), {}, 0},
      {"a kind the table does not know", {PouchHolding(kPouchSlot, kUnknownKey, 5)}, {}, 1},
      {"no container", {}, {}, 0},
  };
  for (const Case& c : cases) {
    CDlgItemContainer& container = boundTo(c.inventory);
    // Cleared after the binding, so that the count of error lines below covers the click alone.
    log_.clear();
    const int32_t answer =
        send(container, orvix::engine::kEventRightClick, container.getCellGrid(), 0);
    EXPECT_EQ(requests(), c.sent) << c.name;
    // The handler answers 2 when it took the event and sent a move, and 0 when it sent nothing.
    EXPECT_EQ(answer, c.sent.empty() ? 0 : 2) << c.name;
    EXPECT_EQ(errorLines("[CDlgItemContainer::ProcessMsg] slot 3 holds item 4321"), c.errors)
        << c.name;
    // The inventory is one shared instance, so its records are removed before the next case stocks
    // it.
    CDlgItem::Instance()->clearItems();
  }
}

// A put-in names the whole source stack: 7 potions from slot 5 go to slot 3 as one move of 7. A
// container of kind 0 and count 0 takes any kind, here the herb, while one that holds 50 takes no
// more even of its own kind.
TEST_F(ItemContainerTest, ADropPutsInAStackOfTheHeldKindBelowTheRoom) {
  struct Case {
    const char* name;
    zephrin::Item pouch;
    zephrin::Item source;
    std::vector<Bytes> sent;
  } cases[] = {
      {"the held kind",
       PouchHolding(kPouchSlot, kPotion, 30),
       record(kPotion, 5, 7),
       {moveBytes(5, 3, 7)}},
      {"another kind", PouchHolding(kPouchSlot, kPotion, 30), record(kHerb, 5, 7), {}},
      {"a full container", PouchHolding(kPouchSlot, kPotion, 50), record(kPotion, 5, 7), {}},
      {"an empty container",
       PouchHolding(kPouchSlot, 0, 0),
       record(kHerb, 5, 7),
       {moveBytes(5, 3, 7)}},
      {"the container itself",
       PouchHolding(kPouchSlot, kPotion, 30),
       PouchHolding(kPouchSlot, kPotion, 30),
       {}},
  };
  for (const Case& c : cases) {
    // For "the container itself" both records sit in slot 3, so the drag starts at the very slot
    // the window is bound to and must not send a move from 3 to 3.
    CDlgItemContainer& container = boundTo({c.pouch, c.source});
    const int32_t answer = dropFromInventory(container, container.getCellGrid(), c.source.cSlot);
    EXPECT_EQ(requests(), c.sent) << c.name;
    EXPECT_EQ(answer, c.sent.empty() ? 0 : 2) << c.name;
    CDlgItem::Instance()->clearItems();
  }
}

// The two refusals are tried one after the other on a potion that would otherwise be accepted. The
// lock is set only after the bank drop, so the first refusal can't be owed to it.
TEST_F(ItemContainerTest, ADropFromAnotherPlaceOrALockedSlotSendsNothing) {
  CDlgItemContainer& container =
      boundTo({PouchHolding(kPouchSlot, kPotion, 30), record(kPotion, 5, 7)});
  // The bank holds the same potion in the same slot 5 as the inventory, so the slot number and the
  // kind can't tell the two drags apart; only the source widget can.
  CDlgBank& dialog = bank(0, {record(kPotion, 5, 7)});
  // From here on this variable hides the fixture's record() helper, so records have to be built
  // above this line.
  orvix::engine::GUIEvent record = event(orvix::engine::kEventDrop, container.getCellGrid(), 0, 5);
  record.data1Widget = dialog.getCellGrid();
  EXPECT_EQ(container.ProcessMsg(&record), 0);
  CDlgItem::Instance()->setInvItemIsLock(5, true);
  EXPECT_EQ(dropFromInventory(container, container.getCellGrid(), 5), 0);
  EXPECT_TRUE(requests().empty());
}

// The cell's label is the count inside the container, not the number of containers. The second
// half empties the record and binds again.
TEST_F(ItemContainerTest, TheCellShowsTheHeldStackAndItsTooltip) {
  CDlgItemContainer& container = boundTo({PouchHolding(kPouchSlot, kPotion, 30)});
  orvix::engine::GUI_cell_data* held = container.getCellGrid()->getItemAt(0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->getLabelRB()->getCaption(), "30");
  orvix::engine::SuPrompt content;
  // OnPrompt is told the widget but not the cell, so the target cell has to be set before it is
  // called.
  container.setPromptTarget(container.getCellGrid(), 0, 0);
  EXPECT_TRUE(container.OnPrompt(container.getCellGrid(), &content));
  // The prompt's text is in 16-bit units. Narrowing them one by one is enough here because the
  // name searched for is plain ASCII.
  std::string text;
  for (const orvix::engine::SuPrompt::Line& line : content.lines)
    for (char16_t unit : line.text) text += static_cast<char>(unit);
  EXPECT_NE(text.find("item1001"), std::string::npos) << text;
  // Emptied: no item and no tooltip.
  CDlgItem::Instance()->GetInvItem(kPouchSlot)->clear();
  // Binding the same slot again refreshes the cell from the record that was just cleared.
  container.setContainerItem(kPouchSlot);
  EXPECT_EQ(container.getCellGrid()->getItemAt(0), nullptr);
  EXPECT_FALSE(container.OnPrompt(container.getCellGrid(), &content));
}

// The window's x is the rectangle's x less its own width of 250, held at 0 or above: 400 gives
// 150, 251 gives 1, 250 gives 0, and 100 would give -150 and becomes 0. The y is taken over
// unchanged.
TEST_F(ItemContainerTest, AWindowIsPlacedLeftOfTheRectangleAndNeverBelowOne) {
  CDlgItemContainer& container = *CDlgItemContainer::Instance();
  struct Case {
    int32_t x, y;
    int32_t placed;
  } cases[] = {{100, 60, 0}, {400, 10, 150}, {251, 0, 1}, {250, 5, 0}, {-20, 5, 0}};
  for (const Case& c : cases) {
    const int32_t reference[4] = {c.x, c.y, 240, 400};
    CDlgItemContainer::placeBeside(container, reference);
    EXPECT_EQ(container.getWindow()->getX(), c.placed) << c.x;
    EXPECT_EQ(container.getWindow()->getY(), c.y) << c.x;
    EXPECT_EQ(container.getWindow()->getWidth(), 250);
    // Placing also shows the window; no Show call comes before this.
    EXPECT_TRUE(CDlgItemContainer::isShow());
  }
}

// Follows the neighbour part from nothing bound, through opening and binding to another slot, to
// the inventory closing.
TEST_F(ItemContainerTest, OpeningPlacesItBesideTheInventoryAndRebindingKeepsItThere) {
  stocked({PouchHolding(kPouchSlot, kPotion, 30), PouchHolding(7, kHerb, 4)});
  CDlgItem::Instance()->Show(true, false);
  DialogNeighbours& neighbours = Neighbours();
  EXPECT_FALSE(neighbours.containerShown());
  EXPECT_EQ(neighbours.containerBoundSlot(), CDlgItemContainer::kNone);
  neighbours.setContainerItem(kPouchSlot);
  CDlgItemContainer* container = CDlgItemContainer::existing();
  // The window is made by the neighbour call above, so the pointer is checked before the lines
  // below use it.
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(neighbours.containerShown());
  EXPECT_EQ(neighbours.containerBoundSlot(), kPouchSlot);
  // The inventory's window stands at x 300; the container is 250 wide.
  EXPECT_EQ(container->getWindow()->getX(), 50);
  EXPECT_EQ(container->getWindow()->getY(), 40);
  // Moves the window away from where it opened, so that a second placing would be seen: x would
  // return to 50 instead of staying at 10.
  container->SetPosition(10, 10);
  neighbours.setContainerItem(7);
  EXPECT_EQ(neighbours.containerBoundSlot(), 7);
  EXPECT_EQ(container->getWindow()->getX(), 10) << "rebound where it stands";
  EXPECT_EQ(container->getCellGrid()->getItemAt(0)->getLabelRB()->getCaption(), "4");
  // The inventory hides it.
  CDlgItem::Instance()->Show(false, false);
  EXPECT_FALSE(CDlgItemContainer::isShow());
}

// The inventory resolves the widget to a location code and a position. The position is the
// container's inventory slot, 3, and not the index of the cell, which is 0.
TEST_F(ItemContainerTest, ItsCellIsADragSourceOfItsContainerWhileItHoldsSomething) {
  CDlgItemContainer& container = boundTo({PouchHolding(kPouchSlot, kPotion, 30)});
  uint8_t code = 0;
  int32_t position = -1;
  EXPECT_TRUE(CDlgItem::Instance()->getWidgetLocation(container.getCellGrid(), 0, code, position));
  EXPECT_EQ(code, CDlgItemContainer::kLocationContainer);
  EXPECT_EQ(position, kPouchSlot);
  // The count takes up two bytes of the record, so both are zeroed while the kind stays. The
  // window isn't bound again, so the refusal must come from reading the record at the time of the
  // question.
  CDlgItem::Instance()->GetInvItem(kPouchSlot)->use[4] = 0;  // the held count 0
  CDlgItem::Instance()->GetInvItem(kPouchSlot)->use[5] = 0;
  EXPECT_FALSE(Neighbours().locateItemWidget(container.getCellGrid(), 0, code, position));
}

TEST_F(ItemContainerTest, TheCloseButtonHidesIt) {
  CDlgItemContainer& container = boundTo({PouchHolding(kPouchSlot, kPotion, 30)});
  // Shown first, so that the check after the click proves a change.
  container.Show(true, false);
  EXPECT_EQ(
      send(container, orvix::engine::kEventClick, container.getWindow()->getCloseButton().get()),
      2);
  EXPECT_FALSE(CDlgItemContainer::isShow());
  // A left click on the cell is not taken by the window, hence 0 and not 2.
  EXPECT_EQ(send(container, orvix::engine::kEventClick, container.getCellGrid(), 0), 0);
}

}  // namespace
}  // namespace client::dialogs::test
