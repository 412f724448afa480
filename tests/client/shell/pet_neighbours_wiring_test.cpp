// The pet page's neighbours as the running client fills them: the one
// drop classifier of a pet drag over the page and the home pet store, the
// home part's pet operations with the home's slot test, the trade's pet
// lock and showing, the held Ctrl key from the keyboard's key state, and
// the pet skill panel's and the page's rows of the action bars' drops.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_skill_dialog.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/game/home/client_home.h"
#include "client/game/world/keyboard.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/pet_neighbours_wiring.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgHomePet;
using client::dialogs::CDlgPet;
using client::dialogs::Neighbours;
using orvix::test::LayoutControl;

class PetNeighboursWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    LayoutControl box{"window", "home_treasure_box", {300, 40, 260, 300}, {}, "", "default"};
    for (const char* grid : {"home_treasure_box.cell.petlist", "home_treasure_box.cell.boxlist"}) {
      LayoutControl cell{"cell", grid, {10, 10, 240, 60}, {}, "", ""};
      cell.attributes.push_back({"count", "10"});
      box.children.push_back(cell);
    }
    writeLayout("home_treasure_box.xml", orvix::test::WriteAttributeLayout({box}));
    LayoutControl page{"window", "pet", {10, 10, 300, 400}, {}, "", "default"};
    LayoutControl skills{"cell", "pet.cell.skill", {10, 300, 280, 30}, {}, "", ""};
    skills.attributes.push_back({"count", "10"});
    page.children.push_back(skills);
    writeLayout("pet.xml", orvix::test::WriteAttributeLayout({page}));
    WirePetNeighbours();
  }
  void TearDown() override {
    cvgame::core::keyboard().setSources({});
    client::dialogs::SetPetActionServices({});
    client::dialogs::SetPetViewServices({});
    client::dialogs::SetHomeStorageServices({});
    Neighbours().clear();
    CDlgPet::destroy();
    CDlgHomePet::destroy();
    client::dialogs::CDlgPetSkill::destroy();
    HudDialogTest::TearDown();
  }
};

TEST_F(PetNeighboursWiringTest, OneClassifierKnowsTheHomePetStoresGridsWithOrWithoutThePage) {
  CDlgHomePet* store = CDlgHomePet::Instance();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(store->petList(), nullptr);
  ASSERT_NE(store->boxList(), nullptr);
  struct Case {
    orvix::engine::Widget* widget;
    int32_t cell;
    bool found;
    uint8_t kind;
  };
  const Case cases[] = {
      {store->petList(), 3, true, CDlgPet::kDropHomePet},
      {store->boxList(), 7, true, CDlgPet::kDropHomeFeed},
      {store->expLabel(), 0, false, 0},
      {nullptr, 0, false, 0},
  };
  const auto& installed = client::dialogs::InstalledHomeStorageServices().classifyDropWidget;
  for (const bool withPage : {false, true}) {
    if (withPage) {
      ASSERT_NE(CDlgPet::Instance(), nullptr);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(withPage) + " " + std::to_string(c.cell));
      uint8_t kind = 0;
      int32_t slot = -1;
      // The home's classifier is the one of the shell.
      EXPECT_EQ(installed(c.widget, c.cell, kind, slot), c.found);
      if (!c.found) continue;
      EXPECT_EQ(kind, c.kind);
      EXPECT_EQ(slot, c.cell);
    }
  }
}

TEST_F(PetNeighboursWiringTest, TheHomePartsPetOperationsFollowTheHomesSlotTest) {
  cvgame::home::ClientHome home{cvgame::home::HomeConfig{}};
  client::dialogs::SetHomeStorageServices(
      {.home = [&home] { return &home; }, .classifyDropWidget = &ClassifyPetDropWidget});
  for (int32_t slot : {-1, 0, 9}) EXPECT_EQ(Neighbours().homePetSlotValid(slot), slot >= 0) << slot;
  EXPECT_FALSE(Neighbours().homePetSlotValid(10));
  EXPECT_FALSE(Neighbours().homePetsShown());
  // Without the store a deposit and a move ask nothing and make no store.
  Neighbours().homeDepositPet(0, -1);
  Neighbours().homeMovePet(0, 1);
  EXPECT_EQ(CDlgHomePet::existing(), nullptr);
  // The cell locator is the store's.
  CDlgHomePet* store = CDlgHomePet::Instance();
  uint8_t code = 0;
  int32_t slot = -1;
  EXPECT_TRUE(Neighbours().locateHomePetWidget(store->petList(), 4, code, slot));
  EXPECT_EQ(code, CDlgPet::kDropHomePet);
  EXPECT_EQ(slot, 4);
}

TEST_F(PetNeighboursWiringTest, TheTradeLocksAnOfferedPetOnThePage) {
  CDlgPet* page = CDlgPet::Instance();
  page->table().slot(4)->petData._nMobID = 6;
  EXPECT_TRUE(Neighbours().tradePetListed(4));
  Neighbours().tradePetLock(4, true);
  EXPECT_TRUE(page->table().stallLocked(4));
  Neighbours().tradePetLock(4, false);
  EXPECT_FALSE(page->table().stallLocked(4));
  // An index beyond the records changes nothing.
  Neighbours().tradePetLock(200, true);
  EXPECT_FALSE(page->table().stallLocked(40));
  // Hiding with the trade makes no page.
  CDlgPet::destroy();
  Neighbours().tradePetsShow(false);
  EXPECT_EQ(CDlgPet::existing(), nullptr);
}

TEST_F(PetNeighboursWiringTest, CtrlIsEitherCtrlKeyOfTheKeyboardsState) {
  std::set<uint32_t> held;
  cvgame::core::KeyboardSources sources;
  sources.held = [&held](uint32_t key) { return held.count(key) != 0; };
  cvgame::core::keyboard().setSources(std::move(sources));
  struct Case {
    std::set<uint32_t> keys;
    bool ctrl;
  };
  const Case cases[] = {{{}, false}, {{117}, true}, {{118}, true}, {{115, 116}, false}};
  for (const Case& c : cases) {
    held = c.keys;
    EXPECT_EQ(client::dialogs::pet_actions::CtrlHeld(), c.ctrl) << c.keys.size();
  }
}

TEST_F(PetNeighboursWiringTest, TheBarsTakeThePagesSkillEntryFromItsSkillCellOnly) {
  GameActionBarWorld world;
  client::hud::ActionBarInfo entry;
  using Source = client::hud::ActionBarWorld::DragSource;
  for (const Source kind : {Source::petSkills, Source::pet})
    EXPECT_FALSE(world.acceptDragToSpeedBar(kind, nullptr, 0, entry));
  // With the page but another widget than its skill cell, or no pet.
  CDlgPet* page = CDlgPet::Instance();
  EXPECT_FALSE(world.acceptDragToSpeedBar(Source::pet, page->getWindow(), 0, entry));
  EXPECT_FALSE(world.acceptDragToSpeedBar(Source::pet, page->skillCell(), 0, entry));
  EXPECT_EQ(entry._cType, client::hud::ActionBarInfo{}._cType) << "the entry is left alone";
  // The selected pet's entry of the dragged slot.
  page->table().slot(2)->petData._nMobID = 6;
  page->table().setSelected(2);
  client::hud::ActionBarInfo& skill = page->table().skillEntries()[1];
  skill._cType = client::hud::kBarPetSkill;
  skill._wSkillId = 800;
  ASSERT_NE(page->skillCell(), nullptr);
  EXPECT_FALSE(world.acceptDragToSpeedBar(Source::pet, page->skillCell(), 0, entry));
  ASSERT_TRUE(world.acceptDragToSpeedBar(Source::pet, page->skillCell(), 1, entry));
  EXPECT_EQ(entry._wSkillId, 800);
  EXPECT_FALSE(world.acceptDragToSpeedBar(Source::petSkills, page->skillCell(), 1, entry))
      << "the panel's rows ask the panel's grids";
}

}  // namespace
}  // namespace client::shell
