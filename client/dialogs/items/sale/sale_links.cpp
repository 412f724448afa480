// The consignment sale's ways in: the message table's targets of the sale
// dialog and the sale packet, the game's calls on the sale dialog, and the
// sale packet's part of the neighbour table.
#include <cstdint>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_sale_packet.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// The location code of the sale packet's places.
constexpr uint8_t kLocationSale = 3;

// The id is tested before the dialog is asked for, so a foreign message does not reach
// CDlgSale::Instance. 0 means that the message was handed over, not that it could be read, since
// onA2CBuyAnswer reports nothing back.
int handleSaleMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  if (id != cvgame::msg::kSaleBuyAnswer) {
    orvix::kernel::LogInfo("[CDlgSale] message %d is not the sale dialog's, not handled.\r\n", id);
    return -1;
  }
  CDlgSale* sale = CDlgSale::Instance();
  if (sale == nullptr) return -1;
  sale->onA2CBuyAnswer(message, length);
  return 0;
}

// Sends each of the four messages to its method and answers 0, or -1 for another id or without a
// packet. The methods check the length and the places themselves.
int handleSalePacketMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  CDlgSalePacket* packet = CDlgSalePacket::Instance();
  if (packet == nullptr) return -1;
  switch (id) {
    case cvgame::msg::kSaleList: packet->onA2CSaleList(message, length); return 0;
    case cvgame::msg::kSaleSwap: packet->onA2CSwap(message, length); return 0;
    case cvgame::msg::kSaleCount: packet->onA2CSaleCount(message, length); return 0;
    case cvgame::msg::kSaleMove: packet->onA2CMove(message, length); return 0;
    default:
      orvix::kernel::LogInfo(
          "[CDlgSalePacket] message %d is not the sale packet's, not handled.\r\n", id);
      return -1;
  }
}

// Tells whether a widget and cell are a place of the sale packet. code and position are written
// only when the answer is true.
bool locateSalePacketWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                            int32_t& position) {
  const CDlgSalePacket* packet = CDlgSalePacket::existing();
  // The widget is tested for null first, because a packet without a grid would otherwise match a
  // null widget.
  if (packet == nullptr || widget == nullptr || widget != packet->cellGrid()) return false;
  if (cell < 0 || cell >= CDlgSalePacket::kPlaces) return false;
  code = kLocationSale;
  position = cell;
  return true;
}

}  // namespace

void LinkSaleMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // An empty handler takes the target out of the table again, so no message reaches the dialogs
    // after unlinking.
    cvgame::handlers::setTargetHandler(Target::CDlgSale, {});
    cvgame::handlers::setTargetHandler(Target::CDlgSalePacket, {});
    return;
  }
  // The table's handlers also get the connection, which the sale does not use, so it is dropped
  // here.
  cvgame::handlers::setTargetHandler(
      Target::CDlgSale, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                           uint32_t length) { return handleSaleMessage(id, message, length); });
  cvgame::handlers::setTargetHandler(
      Target::CDlgSalePacket,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return handleSalePacketMessage(id, message, length);
      });
}

// The result tells whether the operation is known, and only "reset" is. answer is 0 in either
// case.
bool SaleDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  answer = 0;
  if (operation != "reset") return false;
  // The list lives apart from the dialog and can hold entries without it, so it is emptied
  // directly when there is no dialog to do so.
  if (CDlgSale* sale = CDlgSale::existing())
    sale->onLeaveGame();
  else
    ItemSaleClient::instance().clearAll();
  return true;
}

// Fills only the sale packet's part of the table. The entries look the packet up at each call, so
// the table holds no pointer to a dialog that may be gone.
void FillSalePacketNeighbours(DialogNeighbours& neighbours) {
  DialogNeighbours::SalePacket& part = neighbours.salePacket;
  // Only notes the item and its place; the request goes out when priceEntered follows with a
  // readable price.
  part.take = [](uint8_t kind, uint8_t slot, uint8_t place) {
    if (CDlgSalePacket* packet = CDlgSalePacket::Instance()) packet->prepareSale(kind, slot, place);
  };
  part.priceEntered = [] {
    // A price without a packet has no prepared item to belong to and is dropped.
    if (CDlgSalePacket* packet = CDlgSalePacket::existing()) packet->onPriceEntered();
  };
  part.returnEntry = [](uint8_t place) {
    if (CDlgSalePacket* packet = CDlgSalePacket::Instance()) packet->requestTakeBack(place);
  };
  part.locate = &locateSalePacketWidget;
}

}  // namespace client::dialogs
