// The consignment sale's and the stalls' wiring: their messages, their
// neighbour parts and their rows of the game's dialog point.
#include "client/shell/sale_wiring.h"

#include "client/characters/client_char_player.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_sale_packet.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/world/game.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

// The disappearance names the player by database id, the stall-buy
// dialog knows its vendor by MPID (key | index << 32). Nothing is hidden
// for a player the game does not know.
bool hideStallOf(uint32_t databaseId, int64_t& answer) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharPlayer* player =
      game != nullptr ? game->LookupPlayerByDBID(databaseId) : nullptr;
  answer = 0;
  if (player == nullptr) return true;
  const orvix::kernel::bxMPID id = player->getMPID();
  const auto word = static_cast<int64_t>(uint64_t{id.index} << 32 | id.key);
  return client::dialogs::StallBuyDialogCall("hideFor", word, answer);
}

}  // namespace

bool SaleDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer) {
  answer = 0;
  if (name == "CDlgSale") return client::dialogs::SaleDialogCall(operation, value, answer);
  if (name == "CDlgStall") return client::dialogs::StallDialogCall(operation, value, answer);
  if (name != "CDlgStallBuy") return false;
  if (operation == "hideFor") return hideStallOf(static_cast<uint32_t>(value), answer);
  return client::dialogs::StallBuyDialogCall(operation, value, answer);
}

void WireSaleAndStalls() {
  client::dialogs::LinkSaleMessages(true);
  client::dialogs::LinkStallBuyMessages(true);
  client::dialogs::FillSalePacketNeighbours(client::dialogs::Neighbours());
  client::dialogs::FillStallNeighbours(true);
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgSale");
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgStall");
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgStallBuy");
}

}  // namespace client::shell
