// The bank's and the item container's ways in: the message table's
// target of the bank's own messages, the bank group of the game's dialog
// port, the game's dialog-point rows and the neighbour parts the two
// dialogs fill.
#include <cstdint>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item_container.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "items/inventory/item_kinds.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

int handleBankMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  CDlgBank* bank = CDlgBank::Instance();
  if (bank == nullptr) return -1;
  switch (id) {
    case cvgame::msg::kBankMove: return bank->onA2CItemMove(message, length);
    case cvgame::msg::kBankAbandon: return bank->onA2CAbandon(message, length);
    default:
      orvix::kernel::LogInfo("[CDlgBank] message %d is not the bank's, not handled.\r\n", id);
      return -1;
  }
}

// The bank's grid (its page and cell) and its page boxes.
bool locateBankWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                      int32_t& position) {
  const CDlgBank* bank = CDlgBank::existing();
  if (bank == nullptr || widget == nullptr) return false;
  if (widget == bank->getCellGrid()) {
    code = CDlgBank::kLocationBank;
    position = static_cast<int32_t>(bank->currentPage()) * CDlgBank::kPageCells + cell;
    return true;
  }
  for (int32_t page = 0; page < CDlgBank::kPageCount; ++page) {
    if (widget != bank->pageBox(page)) continue;
    code = CDlgBank::kLocationBankPage;
    position = page;
    return true;
  }
  return false;
}

// The container's cell while its bound record keeps something.
bool locateContainerWidget(orvix::engine::Widget* widget, int32_t, uint8_t& code,
                           int32_t& position) {
  const CDlgItemContainer* container = CDlgItemContainer::existing();
  if (container == nullptr || widget == nullptr || widget != container->getCellGrid()) return false;
  const zephrin::Item* record = container->containerItem();
  if (record == nullptr || !holdsContent(*record)) return false;
  code = CDlgItemContainer::kLocationContainer;
  position = container->boundSlot();
  return true;
}

void fillBank(DialogNeighbours::Bank& bank) {
  bank.item = [](uint8_t slot) -> const zephrin::Item* {
    const CDlgBank* dialog = CDlgBank::existing();
    return dialog != nullptr ? dialog->GetBankItem(slot) : nullptr;
  };
  bank.setItemTime = [](uint8_t slot, int32_t time) {
    if (CDlgBank* dialog = CDlgBank::existing()) dialog->setItemTime(slot, time);
  };
  bank.locate = &locateBankWidget;
  bank.shown = [] { return CDlgBank::isShow(); };
  bank.requestDeposit = [](uint8_t slot, uint8_t bankSlot, uint8_t mode) {
    if (CDlgBank* dialog = CDlgBank::existing()) dialog->requestDeposit(slot, bankSlot, mode);
  };
  bank.requestWithdraw = [](uint8_t bankSlot, uint8_t slot) {
    if (CDlgBank* dialog = CDlgBank::existing()) dialog->requestWithdraw(bankSlot, slot);
  };
  bank.requestMove = [](uint8_t from, uint8_t to) {
    if (CDlgBank* dialog = CDlgBank::existing()) dialog->requestMove(from, to);
  };
  bank.findFreeSlot = [](int32_t page) {
    const CDlgBank* dialog = CDlgBank::existing();
    return dialog != nullptr ? dialog->findFreeSlot(page) : -1;
  };
  bank.currentPage = [] {
    const CDlgBank* dialog = CDlgBank::existing();
    return dialog != nullptr ? static_cast<int32_t>(dialog->currentPage()) : 0;
  };
}

void fillContainer(DialogNeighbours::Container& container) {
  container.setContainerItem = &OpenItemContainer;
  container.shown = [] { return CDlgItemContainer::isShow(); };
  container.boundSlot = [] {
    const CDlgItemContainer* dialog = CDlgItemContainer::existing();
    return dialog != nullptr ? dialog->boundSlot() : CDlgItemContainer::kNone;
  };
  container.locate = &locateContainerWidget;
  container.hide = [] {
    if (CDlgItemContainer* dialog = CDlgItemContainer::existing()) dialog->Show(false, true);
  };
}

}  // namespace

void LinkBankMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgBank, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgBank, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                           uint32_t length) { return handleBankMessage(id, message, length); });
}

bool BankDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  answer = 0;
  CDlgBank* bank = CDlgBank::existing();
  if (operation == "update") {
    if (bank != nullptr) bank->updateFrame(false);
  } else if (operation == "reset" || operation == "clearItems") {
    if (bank != nullptr) bank->clearItems();
  } else if (operation == "shown") {
    answer = CDlgBank::isShow() ? 1 : 0;
  } else if (operation == "hide") {
    CDlgBank::hide();
  } else {
    return false;
  }
  return true;
}

bool BankPortSetItemList(std::span<const zephrin::Item> items) {
  CDlgBank* bank = CDlgBank::Instance();
  if (bank == nullptr) return false;
  bank->SetBankItemList(items);
  return true;
}

bool BankPortDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count) {
  CDlgBank* bank = CDlgBank::Instance();
  return bank != nullptr && bank->onA2CDeposit(inventorySlot, bankSlot, count);
}

bool BankPortWithdraw(uint8_t bankSlot, uint8_t inventorySlot) {
  CDlgBank* bank = CDlgBank::Instance();
  return bank != nullptr && bank->onA2CWithdraw(bankSlot, inventorySlot);
}

bool BankPortShown() { return CDlgBank::isShow(); }

void BankPortShow() {
  if (CDlgBank* bank = CDlgBank::Instance()) bank->Show(true, true);
}

void FillStorageNeighbours(bool fill) {
  DialogNeighbours& neighbours = Neighbours();
  neighbours.bank = {};
  neighbours.container = {};
  if (!fill) return;
  fillBank(neighbours.bank);
  fillContainer(neighbours.container);
}

}  // namespace client::dialogs
