#pragma once
// The player trade inside the client: the message table's target of its
// messages, the inventory's trade part and the game's calls to the trade
// dialog. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The game's dialog point rows of "CDlgTradePlayer" ("created" and
// "update" on every pass of the game update, "shown", "hide"). False for
// any other name or operation.
bool TradeDialogCall(std::string_view name, std::string_view operation, int64_t value,
                     int64_t& answer);

// The handler of the trade's messages and the inventory's trade part.
void WireTradePlayer();

}  // namespace client::shell
