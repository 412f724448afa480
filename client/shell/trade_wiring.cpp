// The player trade's wiring: its messages, its neighbour part and its
// rows of the game's dialog point.
#include "client/shell/trade_wiring.h"

#include "client/dialogs/items/dlg_trade_player.h"
#include "orvix/kernel/points.h"

namespace client::shell {

bool TradeDialogCall(std::string_view name, std::string_view operation, int64_t value,
                     int64_t& answer) {
  answer = 0;
  return name == "CDlgTradePlayer" &&
         client::dialogs::TradePlayerDialogCall(operation, value, answer);
}

void WireTradePlayer() {
  client::dialogs::LinkTradePlayerMessages(true);
  client::dialogs::FillTradePlayerNeighbours(true);
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgTradePlayer");
}

}  // namespace client::shell
