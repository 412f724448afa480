#pragma once
// The headless own stall beside the headless inventory and pet page: its
// layout ("stall.xml") with the two grids, the three buttons and the two
// edits, the pet page's window alone, the user in the game (allowed to
// open a stall) and a buyer in view, the stall's neighbour part filled,
// and the sale hints' formats in the string table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/game/messages/inventory_messages.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/event_dispatcher.h"
#include "support/stall_layouts.h"

namespace client::dialogs::test {

inline constexpr orvix::kernel::bxMPID kBuyer{43, 1};
inline constexpr const char* kBuyerName = "Rolf";
inline constexpr orvix::kernel::bxMPID kAbsent{44, 1};

// The refusals' keys, each shown as itself.
inline std::string plainKeys() {
  std::string rows;
  for (const char* key :
       {"STRING_STALL_PRICE", "STRING_STALL_PRICE_OVER", "STRING_STALL_TITLE_SIZE_ERROR",
        "STRING_STALL_AD_SIZE_ERROR", "STRING_STALL_NEED_GOOD", "STRING_STALL_ADRENEW",
        "STRING_STALL_STATE_CANNOT_CHANGE", "STALL_PET_UNSHOW", "STALL_LANSQUENET_UNSHOW"})
    rows += std::string("<string id=\"") + key + "\" str=\"" + key + "\"/>";
  return rows;
}

class StallTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("stall.xml", orvix::test::StallLayout());
    writeLayout("pet.xml", orvix::test::WriteAttributeLayout({LayoutControl{
                               "window", "pet", {0, 0, 200, 300}, {}, "", "default"}}));
    writeData(
        "stringres.xml",
        std::string("<root><string id=\"STRING_STALL_SALEOUT_ITEM\" str=\"ITEM %s|%s|%s|%s\"/>"
                    "<string id=\"STRING_STALL_SALEOUT_PET\" str=\"PET %s|%s|%s|%s\"/>"
                    "<string id=\"STALL_OTHERVIEW\" str=\"VIEW %s\"/>" +
                    plainKeys() + "</root>"));
    cvdata::StringRes::instance().load();
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", {1, 1});
    game_->setUser(user_);
    buyer_ = new cvgame::world::test::NotedPlayer(recorder_, kBuyerName, kBuyer);
    game_->addPlayer(buyer_);
    FillStallNeighbours(true);
    Neighbours().stall.canOpen = [this] { return allowed; };
  }
  void TearDown() override {
    runScript("CallBack = nil");
    FillStallNeighbours(false);
    // The goods' tooltips make the equipment dialog for their comparison.
    CDlgEquip::destroy();
    CDlgStall::destroy();
    CDlgPet::destroy();
    SetPetDialogServices({});
    orvix::kernel::getScriptListenerRegistry().clear();
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  CDlgStall& stall() {
    inventory();
    return *CDlgStall::Instance();
  }
  // The pet page with pets at the indexes.
  void pets(std::initializer_list<int32_t> indexes) {
    PetTable& table = CDlgPet::Instance()->table();
    for (int32_t index : indexes) {
      table.slot(index)->petData._nMobID = 500;
      table.slot(index)->petData._nUID = 900 + static_cast<uint32_t>(index);
    }
    table.rebuildPetOrder();
  }
  // An inventory item put at the slot and listed at the price.
  bool list(uint8_t slot, const std::string& price, uint8_t place = 0, bool anyPlace = true) {
    CDlgItem& items = inventory();
    if (items.GetInvItem(slot)->nID == 0) *items.GetInvItem(slot) = record(kPotion, slot, 4);
    CDlgStall& dialog = *CDlgStall::Instance();
    return dialog.prepareGoods(CDlgStall::kKindItem, slot, place, anyPlace) &&
           dialog.onPriceEntered(price);
  }
  bool listPet(uint8_t index, const std::string& price) {
    CDlgStall& dialog = *CDlgStall::Instance();
    return dialog.prepareGoods(CDlgStall::kKindPet, index, 0, true) && dialog.onPriceEntered(price);
  }
  static void setText(orvix::engine::Widget* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    box->setCaption(text.c_str());
  }

  bool allowed = true;
  cvgame::world::test::NotedUser* user_ = nullptr;
  cvgame::world::test::NotedPlayer* buyer_ = nullptr;
};

}  // namespace client::dialogs::test
