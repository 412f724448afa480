#pragma once
// The scripts' say in an item use: the per-item bind and sex data, the
// battlefield's and the cool-down's decisions, the beginners' guide, the
// item functions that scripts run and the quest task's item use. Each
// call runs under a script call scope; a failure is logged with its label.
// Main thread only.
#include <cstdint>

namespace zephrin {
struct Item;
struct ItemInfoClient;
}  // namespace zephrin

namespace client::dialogs::use_scripts {

// The bind state of the slot's item (ItemManager.getItemExtraBind), read
// as a byte; 0 when the scripts give none or fail.
uint8_t itemExtraBind(uint8_t slot);
// The low byte of ItemManager.getItemExtraSex(slot); 0 when it gives no
// number.
uint8_t itemExtraSex(uint8_t slot);
// Battlefield.canUseItem(user, record): only a boolean false refuses; a
// missing function allows.
bool battlefieldAllows(const zephrin::Item& item);
// ItemManager.useItemCheckCD(user, record): the boolean answer. A missing
// table or function is no cool-down (true); a value of another type in
// their place, a failing call or an answer that is no boolean refuses.
bool coolDownAllows(const zephrin::Item& item);
// BeginnersGuide.Guide.onCEvent("ON_USE_ITEM", type), when the guide has it.
void guideItemUse(const zephrin::ItemInfoClient& type);
// Func.doExe(valueY, valueX, record, user): the boolean answer. False,
// with an Error line, when Func is no table or doExe no function.
bool funcDoExe(uint32_t valueY, uint32_t valueX, const zephrin::Item& item);

}  // namespace client::dialogs::use_scripts
