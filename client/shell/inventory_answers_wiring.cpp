// The inventory's answers to the item functions, the shop goods and the
// item texts, and the equipment dialog's: the worn items, their search,
// the comparison lines of item tooltips and the scripts' title choice.
#include "client/shell/inventory_answers_wiring.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/bindings/item_functions.h"
#include "client/data/goods.h"
#include "client/data/item_texts.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"

namespace client::shell {

using client::dialogs::CDlgItem;

namespace {

// The money test's sources: the money, and the tokens before it.
constexpr uint32_t kMoney = 1, kTokensThenMoney = 3;

CDlgItem* inventory() { return CDlgItem::existing(); }

void wireItemFunctions() {
  cvbind::ItemScriptPoints& points = cvbind::itemScriptPoints();
  points.getItemCount = [](uint32_t id) {
    const CDlgItem* items = inventory();
    return items != nullptr ? items->getItemCount(id) : 0;
  };
  points.getInvRoomCount = [] { return inventory() != nullptr ? CDlgItem::getInvRoomCount() : 0; };
  points.getInvItem = [](uint8_t slot) -> zephrin::Item* {
    CDlgItem* items = inventory();
    return items != nullptr ? items->GetInvItem(slot) : nullptr;
  };
  points.isInvItemLocked = [](uint8_t slot) {
    const CDlgItem* items = inventory();
    return items != nullptr && items->isInvItemLocked(slot);
  };
  points.setInvItemIsLock = [](uint8_t slot, bool locked) {
    if (CDlgItem* items = inventory()) items->setInvItemIsLock(slot, locked);
  };
  points.dropItem = [](uint8_t slot) {
    if (CDlgItem* items = inventory()) items->doDropItem(slot);
  };
  points.getConditionItemCount = [](uint32_t id, int32_t kind, int32_t value) {
    const CDlgItem* items = inventory();
    return items != nullptr ? static_cast<int32_t>(std::min<uint32_t>(
                                  items->getConditionItemCount(id, kind, value), INT32_MAX))
                            : 0;
  };
  // The price of the first value paid from the sources of the second.
  points.makePriceString = [](int32_t price, int32_t sources) {
    std::string text;
    if (const CDlgItem* items = inventory(); items != nullptr && price >= 0)
      items->appendPriceInfo(text, static_cast<uint32_t>(price), static_cast<uint32_t>(sources),
                             nullptr, nullptr, 0);
    return text;
  };
}

void wireTradeInventory() {
  cvdata::TradeInventory& trade = cvdata::GetTradeInventory();
  trade.checkMoneyEnough = [](int32_t need, bool tokensFirst) {
    const CDlgItem* items = inventory();
    if (items == nullptr) return false;
    if (need < 0) {
      orvix::kernel::LogError("[TradeInventory::checkMoneyEnough] the need %d is negative\r\n",
                              need);
      return false;
    }
    return items->checkMoneyEnough(static_cast<uint32_t>(need),
                                   tokensFirst ? kTokensThenMoney : kMoney);
  };
  trade.getItemCount = [](uint32_t itemId) {
    const CDlgItem* items = inventory();
    return items != nullptr ? items->getItemCount(itemId) : 0;
  };
}

void wireItemTexts() {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  // Money is compared unsigned wherever the client compares it.
  texts.playerMoney = [] {
    client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
    return equip != nullptr ? static_cast<uint32_t>(equip->getUserProperty()->dwGold) : 0u;
  };
  // The scripts answer by inventory slot: only the inventory's own
  // records are asked about.
  texts.canBeSigned = [](const zephrin::Item& instance) {
    CDlgItem* items = inventory();
    return items != nullptr && items->GetInvItem(instance.cSlot) == &instance &&
           items->isItemCanSigned(instance.cSlot);
  };
  // The local player's conditions, the user's side only and without
  // hints: the tooltips only read the answer.
  texts.testCondition = [](uint8_t kind, uint32_t value, const zephrin::ItemInfoClient* record) {
    CDlgItem* items = inventory();
    return items != nullptr &&
           items->testCondition(kind, value, 0, CDlgItem::kPhaseUser, CDlgItem::kUserPlayer,
                                CDlgItem::kTargetSelf, {}, record);
  };
  texts.clearItemExtraPrompt = [] {
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->clearItemExtraPrompt();
  };
}

using client::dialogs::CDlgEquip;

// The comparison lines go to the tooltip's comparison area.
void compareInTooltip(uint32_t id, int32_t slot) {
  CDlgEquip* equip = CDlgEquip::existing();
  if (equip == nullptr) return;
  orvix::engine::CDlgPrompt::beginSubPrompt();
  cvdata::SuPromptLines lines(orvix::engine::CDlgPrompt::subPromptContent());
  equip->addEquipComparePrompt(id, slot, lines);
}

void wireEquipment() {
  cvbind::ItemScriptPoints& points = cvbind::itemScriptPoints();
  // The mode and the level are the scripts' numbers, taken as they come.
  points.findEquipRareLevel = [](uint32_t id, int32_t mode, int32_t level) {
    const CDlgEquip* equip = CDlgEquip::existing();
    return equip != nullptr && equip->findEquip_RareLevel(id, static_cast<uint32_t>(mode),
                                                          static_cast<uint32_t>(level));
  };
  points.compareEquip = &compareInTooltip;
  // The scripts' "setTitleInLua": 255 takes the worn title off.
  points.selectTitle = [](int32_t id) {
    CDlgEquip* equip = CDlgEquip::existing();
    if (equip != nullptr && id >= 0 && id <= CDlgEquip::kNoTitle)
      equip->selectTitle(static_cast<uint8_t>(id));
  };
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  // The tooltips ask about set 0, the records' first 14.
  texts.wearsItem = [](uint32_t id) {
    CDlgEquip* equip = CDlgEquip::existing();
    return equip != nullptr && id != 0 && equip->findEquipById(id, false) != nullptr;
  };
  // A toolkit tooltip gets its comparison area; other lines take the
  // comparison themselves.
  texts.addEquipComparePrompt = [](uint32_t id, int32_t slot, cvdata::IPromptLines& prompt) {
    if (prompt.toolkitPrompt() != nullptr) return compareInTooltip(id, slot);
    if (CDlgEquip* equip = CDlgEquip::existing()) equip->addEquipComparePrompt(id, slot, prompt);
  };
}

}  // namespace

void WireInventoryAnswers() {
  wireItemFunctions();
  wireTradeInventory();
  wireItemTexts();
  wireEquipment();
}

}  // namespace client::shell
