#pragma once
// The consignment sale and the stalls inside the client: the message
// table's targets of the sale dialog, the sale packet and the stall-buy
// dialog, their neighbour parts, and the game's calls to the three
// dialogs. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The game's dialog point rows of "CDlgSale" ("reset"), "CDlgStall"
// ("created", "update", "shown", "reset") and "CDlgStallBuy" (those and
// "hideFor" with the disappearing player's database id: the stall of that
// player is hidden when it is on show). False for any other name or
// operation.
bool SaleDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer);

// The handlers of the sale's and the stall-buy dialog's messages and the
// sale packet's and the stall's neighbour parts.
void WireSaleAndStalls();

}  // namespace client::shell
