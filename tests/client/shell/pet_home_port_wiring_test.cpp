// The dialog port's pet toggle and home storage rows in the running
// client: the game's toggle shows and hides the pet page, the home's cell
// refresh redraws the item store's cell of a slot on its page only (the
// home holds no record there, so the cell is emptied and unselected), the
// home's fetch of the pet store draws its lines again while no home pet is
// selected, and the game's update row of the item store is answered.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/loading_wiring.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgHomeItem;
using client::dialogs::CDlgHomePet;
using client::dialogs::CDlgPet;
using orvix::test::LayoutControl;

class PetHomePortWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("pet.xml", orvix::test::WriteAttributeLayout(
                               {{"window", "pet", {10, 10, 300, 400}, {}, "", "default"}}));
    LayoutControl bank{"window", "home_bank", {20, 40, 240, 330}, {}, "", "default"};
    LayoutControl grid{"cell", "home_bank.cell.item", {10, 40, 220, 280}, {}, "", ""};
    grid.attributes.push_back({"count", "90"});
    bank.children.push_back(grid);
    writeLayout("home_bank.xml", orvix::test::WriteAttributeLayout({bank}));
    LayoutControl box{"window", "home_treasure_box", {300, 40, 260, 300}, {}, "", "default"};
    box.children.push_back(
        {"label", "home_treasure_box.petexplabel", {10, 150, 100, 20}, {}, "", ""});
    box.children.push_back({"label", "home_treasure_box.petname", {10, 210, 100, 20}, {}, "", ""});
    writeLayout("home_treasure_box.xml", orvix::test::WriteAttributeLayout({box}));
  }
  void TearDown() override {
    CDlgPet::destroy();
    CDlgHomeItem::destroy();
    CDlgHomePet::destroy();
    HudDialogTest::TearDown();
  }
};

TEST_F(PetHomePortWiringTest, TheGamesToggleShowsAndHidesThePetPage) {
  for (const bool shown : {true, false, true}) {
    ClientDialogPort().togglePetDialog();
    EXPECT_EQ(CDlgPet::isShow(), shown);
  }
}

TEST_F(PetHomePortWiringTest, TheCellRefreshRedrawsOnlyASlotOnTheShownPage) {
  CDlgHomeItem* store = CDlgHomeItem::Instance();
  ASSERT_NE(store, nullptr);
  orvix::engine::GUI_cell* grid = store->getCellGrid();
  ASSERT_NE(grid, nullptr);
  struct Case {
    uint8_t slot;
    int32_t cell;
    bool redrawn;  // the empty record's cell lost the selection
  };
  // Page 0 shows slots 0..29; a later page's slot and a byte beyond the
  // records draw nothing.
  const Case cases[] = {{0, 0, true}, {29, 29, true}, {30, 0, false}, {200, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(+c.slot);
    grid->setSelect(c.cell);
    ClientDialogPort().refreshHomeItemCell(c.slot);
    EXPECT_EQ(grid->getSelect(), c.redrawn ? -1 : c.cell);
  }
}

TEST_F(PetHomePortWiringTest, TheHomesFetchDrawsThePetStoresLinesAgainWithoutASelection) {
  // Before the store exists the fetch makes none.
  ClientDialogPort().fetchHomePets();
  EXPECT_EQ(CDlgHomePet::existing(), nullptr);
  CDlgHomePet* store = CDlgHomePet::Instance();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(store->nameLabel(), nullptr);
  ASSERT_NE(store->expLabel(), nullptr);
  for (const int32_t selected : {3, CDlgHomePet::kNoSelection}) {
    SCOPED_TRACE(selected);
    store->setSelectedSlot(selected);
    store->nameLabel()->setCaption("Sample Cat");
    store->expLabel()->setCaption("40/90");
    ClientDialogPort().fetchHomePets();
    const bool cleared = selected == CDlgHomePet::kNoSelection;
    EXPECT_EQ(store->nameLabel()->getCaption(), cleared ? "" : "Sample Cat");
    EXPECT_EQ(store->expLabel()->getCaption(), cleared ? "0/0" : "40/90");
  }
}

TEST_F(PetHomePortWiringTest, TheGamesUpdateRowsOfTheItemStoreAreAnswered) {
  // Nothing before the store exists, and the game's pass makes none.
  EXPECT_EQ(AnswerGameDialog("CDlgHomeItem", "shown", 0), 0);
  EXPECT_EQ(AnswerGameDialog("CDlgHomeItem", "update", 0), 0);
  EXPECT_EQ(CDlgHomeItem::existing(), nullptr);
  CDlgHomeItem::Instance()->CDlgBase::Show(true, false);
  EXPECT_EQ(AnswerGameDialog("CDlgHomeItem", "shown", 0), 1);
  AnswerGameDialog("CDlgHomeItem", "hide", 0);
  EXPECT_EQ(AnswerGameDialog("CDlgHomeItem", "shown", 0), 0);
}

}  // namespace
}  // namespace client::shell
