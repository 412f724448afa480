#pragma once
// What the equipment's confirmations, messages and cells tell around
// them: the script events and the scripts' per-item data, the local
// player's worn look, and the dialogs that follow a record's move. Each
// does nothing without a game object. Main thread only.
#include <cstdint>

namespace client::characters {
class CClientCharBase;
}

namespace client::dialogs::equip_world {

void postEvent(uint32_t event, int32_t first, int32_t second);
// ItemManager.<function>(first[, second]), skipped when missing.
void itemManager(const char* function, int32_t first);
void itemManager(const char* function, int32_t first, int32_t second);
// ItemManager.setEquipItemEnchantPrompt(user, index), when there is one:
// the scripts prepare the enchant lines of the record's tooltip.
void enchantPromptLines(const char* label, uint32_t index);
// The character's worn records changed; with embed, its embed effects
// are rebuilt.
void refreshWorn(client::characters::CClientCharBase& character, bool embed);
// The manufacture and disenchant dialogs (the slot, 255), the endurance,
// the NPC shop and the action bars after a record moved.
void afterMove(uint8_t slot);

}  // namespace client::dialogs::equip_world
