// The equipment's notices to the scripts, the characters and the dialogs
// around it.
#include "equip_world.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "../../items/inventory/inventory_message_steps.h"
#include "../../items/inventory/item_manager_calls.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"
#include "client/dialogs/dialog_neighbours.h"
#include "equip_services.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::equip_world {

namespace {
constexpr const char* kLabel = "CDlgEquip";
// Stands for "no second slot" in afterMove's call to updateDisenchant. It cannot be mistaken for a
// record, whose index ends at 27.
constexpr uint8_t kNoSlot = 255;
}  // namespace

// The meaning of the two values depends on the event; for kEventEquipGot they are the item id and
// the record index.
void postEvent(uint32_t event, int32_t first, int32_t second) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(event, first, second);
}

void itemManager(const char* function, int32_t first) { callItemManager(function, kLabel, first); }

void itemManager(const char* function, int32_t first, int32_t second) {
  callItemManager(function, kLabel, first, second);
}

// Builds the call by hand on the Lua stack: the function, then the owner, then the index, in the
// order lua_pcall expects. When the script function is missing it returns before anything is
// pushed.
void enchantPromptLines(const char* label, uint32_t index) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, "ItemManager.setEquipItemEnchantPrompt",
                                              LUA_TFUNCTION))
      return;
    function.push(L);
    // A missing user is passed as nil rather than left out, so there are still two arguments and
    // the index stays the second.
    const luabind::object owner = equip_services::UserScriptObject(L);
    if (owner.is_valid())
      owner.push(L);
    else
      lua_pushnil(L);
    lua_pushinteger(L, static_cast<lua_Integer>(index));
    // On failure lua_pcall leaves its error message on the stack, and the exception is thrown from
    // within the ScriptCall body.
    if (lua_pcall(L, 2, 0, 0) != 0) throw luabind::error(L);
  });
}

void refreshWorn(client::characters::CClientCharBase& character, bool embed) {
  // The worn looks follow the records the character reads; the embed
  // effects are rebuilt from them.
  if (embed) character.changeEmbedEffect();
}

// To be called once the record has its new content, as onA2CEquipAbandon does, because the dialogs
// are refreshed at once and would otherwise show the state before the move.
void afterMove(uint8_t slot) {
  DialogNeighbours& neighbours = Neighbours();
  neighbours.updateManufactureMaterials();
  neighbours.updateDisenchant(slot, kNoSlot);
  neighbours.refreshEndurance();
  inventory_steps::refreshNpcShop();
  equip_services::RefreshActionBars();
}

}  // namespace client::dialogs::equip_world
