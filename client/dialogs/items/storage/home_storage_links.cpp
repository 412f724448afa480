// The home storage's ways in: the home part of the neighbour table (the
// inventory's right click and drop router, the pet page's deposit, move,
// slot test and cell locator) and the dialog port's cell refresh of the
// home's messages.
#include <cstdint>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/game/home/client_home.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// The item store's grid (its page and cell) and its page boxes.
bool locateHomeItemWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                          int32_t& position) {
  const CDlgHomeItem* store = CDlgHomeItem::existing();
  if (store == nullptr || widget == nullptr) return false;
  if (widget == store->getCellGrid()) {
    code = CDlgHomeItem::kLocationHome;
    position = static_cast<int32_t>(store->currentPage()) * CDlgHomeItem::kPageCells + cell;
    return true;
  }
  for (int32_t page = 0; page < CDlgHomeItem::kPageCount; ++page) {
    if (widget != store->pageBox(page)) continue;
    code = CDlgHomeItem::kLocationHomePage;
    position = page;
    return true;
  }
  return false;
}

// The home's slot test: a home pet slot the home holds a record for.
bool homePetSlot(int32_t slot) {
  cvgame::home::ClientHome* home = StorageHome();
  return home != nullptr && home->getPet(slot) != nullptr;
}

// The first home pet slot that passes the slot test and holds no pet; -1
// when there is none.
int32_t firstFreeHomePetSlot() {
  cvgame::home::ClientHome* home = StorageHome();
  if (home == nullptr) return -1;
  for (int32_t slot = 0; slot < cvgame::home::kHomePetSlots; ++slot) {
    const zephrin::PetData* pet = home->getPet(slot);
    if (pet != nullptr && pet->_nUID == 0) return slot;
  }
  return -1;
}

// The pet store's operations for the pet page: a deposit at slot -1 goes
// to the first free home pet slot; without the store nothing is asked.
void fillHomePets(DialogNeighbours::Home& home) {
  home.petsShown = [] { return CDlgHomePet::isShow(); };
  home.depositPet = [](int32_t petIndex, int32_t homeSlot) {
    CDlgHomePet* store = CDlgHomePet::existing();
    if (store == nullptr) return;
    if (homeSlot == -1) homeSlot = firstFreeHomePetSlot();
    if (homeSlot == -1) {
      orvix::kernel::LogInfo("[CDlgHomePet::depositPet]: the home has no free pet slot\r\n");
      return;
    }
    store->depositPet(petIndex, homeSlot);
  };
  home.movePet = [](int32_t from, int32_t to) {
    if (CDlgHomePet* store = CDlgHomePet::existing()) store->movePet(from, to);
  };
  home.petSlotValid = &homePetSlot;
  home.locatePet = &CDlgHomePet::locateCell;
}

void fillHome(DialogNeighbours::Home& home) {
  home.shown = [] { return CDlgHomeItem::isShow(); };
  home.depositItem = [](uint8_t slot, uint8_t homeSlot) {
    if (CDlgHomeItem* store = CDlgHomeItem::Instance()) store->depositItem(slot, homeSlot);
  };
  home.withdrawItem = [](uint8_t homeSlot, uint8_t slot) {
    if (CDlgHomeItem* store = CDlgHomeItem::Instance()) store->withdrawItem(homeSlot, slot);
  };
  home.findFreeSlot = [](int32_t page) {
    const CDlgHomeItem* store = CDlgHomeItem::existing();
    return store != nullptr ? store->findFreeSlot(page) : -1;
  };
  home.currentPage = [] {
    const CDlgHomeItem* store = CDlgHomeItem::existing();
    return store != nullptr ? static_cast<int32_t>(store->currentPage()) : 0;
  };
  home.locate = &locateHomeItemWidget;
  fillHomePets(home);
}

}  // namespace

void HomePortRefreshItemCell(uint8_t slot) {
  CDlgHomeItem* store = CDlgHomeItem::existing();
  if (store == nullptr) return;
  const uint8_t cell = store->slotToPageCell(slot);
  if (cell != CDlgHomeItem::kNone) store->updateCell(cell);
}

bool HomeItemDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  answer = 0;
  if (operation == "shown") {
    answer = CDlgHomeItem::isShow() ? 1 : 0;
  } else if (operation == "hide") {
    if (CDlgHomeItem* store = CDlgHomeItem::existing()) store->Show(false, true);
  } else if (operation != "update") {
    return false;
  }
  return true;
}

void FillHomeStorageNeighbours(bool fill) {
  Neighbours().home = {};
  if (fill) fillHome(Neighbours().home);
}

}  // namespace client::dialogs
