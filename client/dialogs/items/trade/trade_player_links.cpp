// The player trade's ways in: the message table's target of 176 to 191,
// the trade group of the game's dialog port, the game's dialog-point rows
// and the inventory's trade part.
#include <cstdint>
#include <string>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

int handleTradeMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  // Messages go through Instance(), while the queries further down use existing() and simply give
  // an empty answer without a dialog. A null here gives -1, the same answer as an unknown id.
  CDlgTradePlayer* trade = CDlgTradePlayer::Instance();
  if (trade == nullptr) return -1;
  switch (id) {
    case msg::kTradePlayerAddItem: return trade->OnA2CTradePlayerAddItem(message, length);
    case msg::kTradePlayerRemoveItem: return trade->OnA2CTradePlayerRemoveItem(message, length);
    case msg::kTradePlayerGold: return trade->OnA2CTradePlayerGold(message, length);
    case msg::kTradePlayerAddPet: return trade->OnA2CTradePlayerAddPet(message, length);
    case msg::kTradePlayerRemovePet: return trade->OnA2CTradePlayerRemovePet(message, length);
    case msg::kTradePlayerConfirm: return trade->OnA2CTradePlayerConfirm(message, length);
    case msg::kTradePlayerConfirmGoods: return trade->OnA2CTradePlayerConfirmGoods(message, length);
    case msg::kTradePlayerEnd: return trade->OnA2CTradeEnd(message, length);
    // The table sends 16 ids to this target, but only the eight above have a handler; the rest are
    // logged and refused.
    default:
      orvix::kernel::LogInfo("[CDlgTradePlayer] message %d is not the trade's, not handled.\r\n",
                             id);
      return -1;
  }
}

// The user's offered items' cells.
bool locateTradeWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                       int32_t& position) {
  const CDlgTradePlayer* trade = CDlgTradePlayer::existing();
  // On false, code and position keep the caller's values. The null test matters because the
  // trade's own cell can be null when the layout lacks it.
  if (trade == nullptr || widget == nullptr || widget != trade->getSelfItemCell()) return false;
  code = CDlgTradePlayer::kLocationTrade;
  position = cell;
  return true;
}

// The functions capture nothing and look the dialog up at each call, so they hold no pointer that
// could outlive it and may be installed before it exists.
void fillTrade(DialogNeighbours::Trade& trade) {
  trade.shown = [] { return CDlgTradePlayer::isShow(); };
  trade.listsSlot = [](uint8_t slot) {
    const CDlgTradePlayer* dialog = CDlgTradePlayer::existing();
    // Without a dialog no slot counts as offered.
    return dialog != nullptr && dialog->isInventorySlotInTrade(slot);
  };
  trade.locate = &locateTradeWidget;
  trade.firstFreeSlot = [] {
    const CDlgTradePlayer* dialog = CDlgTradePlayer::existing();
    const uint8_t slot = dialog != nullptr ? dialog->firstFreeTradeSlot() : CDlgTradePlayer::kNone;
    // The dialog's kNone becomes -1 for the inventory side, so a full trade and a missing dialog
    // read the same.
    return slot == CDlgTradePlayer::kNone ? -1 : static_cast<int32_t>(slot);
  };
  trade.addItem = [](uint8_t slot, int32_t place) {
    // No free place (-1) reads as 255, which takes the first free one.
    if (CDlgTradePlayer* dialog = CDlgTradePlayer::existing())
      dialog->addItem(slot, static_cast<uint8_t>(place));
  };
  trade.removeItem = [](uint8_t place) {
    if (CDlgTradePlayer* dialog = CDlgTradePlayer::existing()) dialog->removeItem(place);
  };
}

}  // namespace

void LinkTradePlayerMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // An empty handler takes the trade out of the message table again.
    cvgame::handlers::setTargetHandler(Target::CDlgTradePlayer, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgTradePlayer,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return handleTradeMessage(id, message, length);
      });
}

bool TradePlayerDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  // Set first, so that operations without a result, such as "update" and "hide", and unknown ones
  // leave 0 rather than the caller's old value.
  answer = 0;
  CDlgTradePlayer* trade = CDlgTradePlayer::existing();
  if (operation == "created") {
    answer = trade != nullptr ? 1 : 0;
  } else if (operation == "update") {
    if (trade != nullptr) trade->update();
  } else if (operation == "shown") {
    answer = CDlgTradePlayer::isShow() ? 1 : 0;
  } else if (operation == "hide") {
    CDlgTradePlayer::hide();
  } else {
    // The result tells whether the operation is known, not whether it did anything: "update"
    // without a dialog still returns true.
    return false;
  }
  return true;
}

bool TradePlayerPortSetRequestBox(orvix::engine::CMsgBox* box) {
  CDlgTradePlayer* trade = CDlgTradePlayer::Instance();
  // On false the box was not taken over and remains the caller's. On success it is destroyed by
  // the next resetTrade(), which includes the one that TradePlayerPortPrepare() starts.
  if (trade == nullptr) return false;
  trade->setRequestBox(box);
  return true;
}

// Fills in the new trade but does not show the window; TradePlayerPortShow() does that.
bool TradePlayerPortPrepare(const std::string& userName, const std::string& partnerName,
                            const orvix::kernel::bxMPID& partner) {
  CDlgTradePlayer* trade = CDlgTradePlayer::Instance();
  if (trade == nullptr) return false;
  trade->startTrade(userName, partnerName, partner);
  return true;
}

// Belongs after TradePlayerPortPrepare(): showing marks the pets busy, and the reset inside a
// later prepare would end that state again if the trade flag were set.
void TradePlayerPortShow() {
  if (CDlgTradePlayer* trade = CDlgTradePlayer::Instance()) trade->Show(true, true);
}

void FillTradePlayerNeighbours(bool fill) {
  DialogNeighbours& neighbours = Neighbours();
  // Cleared in both cases, so a call with false leaves no trade function behind and a repeated
  // fill starts from an empty group.
  neighbours.trade = {};
  if (fill) fillTrade(neighbours.trade);
}

}  // namespace client::dialogs
