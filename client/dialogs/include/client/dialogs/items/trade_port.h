#pragma once
// The dialog port's player-trade and NPC-shop groups, answered by their
// dialogs. The client's port builds on it; so can a test's or a fuzz
// target's port that needs the two groups as the client has them.
#include <cstdint>
#include <string>

#include "client/game/world/game_dialog_port.h"

namespace client::dialogs {

class TradePort : public cvgame::world::GameDialogPort {
 public:
  // ---- the player trade: the request box, its two sides, its showing ----
  bool setRequestBox(orvix::engine::CMsgBox* box) override;
  bool prepareTrade(const std::string& userName, const std::string& partnerName,
                    const orvix::kernel::bxMPID& partner) override;
  void showPlayerTrade() override;
  // ---- the NPC shop: its title, list, repair rate, openings and page ----
  void setTitle(const std::string& title) override;
  bool shopShown() override;
  uint32_t shopListId() override;
  bool shopWaitingPage() override;
  void createShop() override;
  void setShopFlag(uint8_t flag) override;
  void setShopListId(uint32_t listId) override;
  void showShopToFront(uint8_t openMode) override;
  void openShopWithRepair() override;
  void openShopWithoutRepair() override;
  void refreshShopPage() override;
};

}  // namespace client::dialogs
