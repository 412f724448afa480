// The disenchant dialog's work: the recipe, the wait that message 414
// starts and the work-stop request 419.
#include <string>

#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/game/messages/craft_messages.h"
#include "client/hud/common/wait_dialog.h"
#include "disenchant_calls.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

// Ties a chosen recipe to the wait that runs while an item is disenchanted. setRecipe stores a
// copy of the record, so later steps read recipe_ and not the table. onDisenchantStart needs that
// copy, looks for a tool in the first tool slot and turns the recipe's and the tool's times into a
// wait. When no fitting tool is found it falls back to stopWork, which sends a request only while
// the user is crafting or disenchanting.
bool CDlgDisenchant::setRecipe(uint32_t key) {
  const cvdata::ManufactureRecipeInfo* found =
      cvdata::ItemDBClient::instance().getManufactureRecipeByKey(key);
  if (found == nullptr) {
    orvix::kernel::LogError("[CDlgDisenchant::setRecipe] no recipe of key 0x%08X\r\n", key);
    hasRecipe_ = false;
    recipe_ = cvdata::ManufactureRecipeInfo();
    return false;
  }
  recipe_ = *found;
  hasRecipe_ = true;
  return true;
}

void CDlgDisenchant::stopWork() {
  const int32_t state = disenchant_calls::UserState();
  if (state != kCraftingState && state != kDisenchantingState) return;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::ProfessionWorkStop{}, bytes);
  disenchant_calls::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Both times are in seconds and the result is in milliseconds: a recipe of 10 with a tool of 4
// gives 6000. The subtraction is unsigned, so the early return also keeps it from wrapping to a
// huge wait.
uint32_t CDlgDisenchant::waitMs(uint8_t recipeSeconds, uint32_t toolSeconds) {
  // A tool as quick as the recipe or quicker leaves no wait; the server
  // still decides the outcome.
  if (toolSeconds >= recipeSeconds) return 0;
  return (recipeSeconds - toolSeconds) * 1000u;
}

void CDlgDisenchant::onDisenchantStart() {
  if (!hasRecipe_) return;
  const uint8_t slot = toolSlots_[0];
  const zephrin::Item* tool =
      CDlgItem::isValidInvSlot(slot) ? CDlgItem::Instance()->GetInvItem(slot) : nullptr;
  if (tool == nullptr || tool->nID == 0) {
    stopWork();
    return;
  }
  const zephrin::ItemInfoClient& type = *cvdata::ItemDBClient::instance().getItemInfo(tool->nID);
  // An item type holds its functions in parallel arrays: at one index, valueX is compared with the
  // profession and valueY gives the tool's seconds. The first matching index wins.
  for (size_t i = 0; i < std::size(type.functionId); ++i) {
    if (type.functionId[i] != kFirstToolFunction || type.valueX[i] != recipe_.professionType)
      continue;
    client::hud::DlgWait& wait = *client::hud::DlgWait::Instance();
    wait.setMode(client::hud::DlgWait::kModeDisenchant);
    wait.setKind(recipe_.professionType);
    wait.setText(nullptr);
    wait.start(static_cast<int32_t>(waitMs(recipe_.time, type.valueY[i])));
    wait.setCompletion([] {});
    return;
  }
  stopWork();
}

}  // namespace client::dialogs
