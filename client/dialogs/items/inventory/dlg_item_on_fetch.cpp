// The server's answers to a fetch into a fetch item (1388, 1389): the
// stored amount, and the scripts' fetch dialog refreshed either way.
#include "client/dialogs/items/dlg_item.h"
#include "inventory_message_steps.h"
#include "inventory_refresh.h"

namespace client::dialogs {

using namespace inventory_steps;

int32_t CDlgItem::OnA2CFetchToItem(const uint8_t* message, uint32_t length) {
  cvgame::msg::FetchToItem fetch;
  if (!readMessage(message, length, fetch) || !occupied(fetch.slot)) return -1;
  items_[fetch.slot].setNumberOfUses(fetch.amount);
  refreshFetchDialog();
  return 0;
}

int32_t CDlgItem::OnA2CFetchToItemFailed(const uint8_t* message, uint32_t length) {
  cvgame::msg::FetchToItemFailed failed;
  if (!readMessage(message, length, failed)) return -1;
  refreshFetchDialog();
  return 0;
}

}  // namespace client::dialogs
