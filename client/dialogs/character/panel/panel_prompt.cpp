// The character panel's tooltips: an equipment cell of the shown set that
// holds an item gets the scripts' enchant lines and the item's tooltip,
// and while repairing at the NPC shop its repair price; every other widget
// the base tooltip.
#include <string>

#include "../equip/equip_world.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game.h"

namespace client::dialogs {

namespace {
// The coin icons of the repair price.
constexpr int32_t kCoinIconSize = 14;
}  // namespace

bool CDlgEquip::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (content != nullptr && promptOfCell(control, *content)) return true;
  return client::hud::CGroupDialog::OnPrompt(control, content);
}

bool CDlgEquip::promptOfCell(orvix::engine::Widget* control, orvix::engine::SuPrompt& content) {
  const uint32_t position = isDragFromEquip(control);
  if (position == kNoEquipIndex) return false;
  const uint32_t index = shownSet() * kEquipPositions + position;
  const zephrin::Item& record = m_aEquip[index];
  if (record.nID == 0) return false;
  equip_world::enchantPromptLines("CDlgEquip::createPromptInfo", index);
  cvdata::SuPromptLines lines(content);
  const bool built =
      cvdata::ItemDBClient::instance().createItemPrompt(&record, &lines, 0, nullptr, 0);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game != nullptr) game->clearItemExtraPrompt();
  if (built && game != nullptr && game->getMouseOperation() == kMouseRepairAtShop) {
    cvdata::StringRes& strings = cvdata::StringRes::instance();
    std::string price;
    strings.getTokenMoneyString(static_cast<int32_t>(Neighbours().npcShopFixPrice(record)), price,
                                kCoinIconSize);
    const std::string format = strings.getString("PRICE_TO_FIX");
    lines.AddLine(format.c_str(), price.c_str());
  }
  return built;
}

}  // namespace client::dialogs
