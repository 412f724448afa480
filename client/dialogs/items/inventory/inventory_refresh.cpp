// The dependent refresh after the inventory's contents changed.
#include "inventory_refresh.h"

#include <luabind/luabind.hpp>

#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/scripts/cached_functions.h"
#include "script/script_call.h"

namespace client::dialogs {

// The two slots matter only to the crafting dialogs; the counting and fetch dialogs are refreshed
// whatever slots changed.
void refreshDependentDialogs(uint8_t first, uint8_t second) {
  refreshCraftingDialogs(first, second);
  refreshCountingDialogs();
  refreshFetchDialog();
}

void refreshCraftingDialogs(uint8_t first, uint8_t second) {
  DialogNeighbours& neighbours = Neighbours();
  neighbours.updateManufactureMaterials();
  neighbours.updateDisenchant(first, second);
}

// The skill book and the action bars are touched only when they already exist, so a change of
// items does not open them.
void refreshCountingDialogs() {
  DialogNeighbours& neighbours = Neighbours();
  if (CDlgSkill* book = CDlgSkill::existing()) book->UpdatePage(luabind::object());
  neighbours.refreshPetSkills();
  if (hud::CDlgSpeedBar::hasInstance()) hud::CDlgSpeedBar::updateAll();
}

// Validity is tested before the type because luabind can only read the type of an object bound to
// a Lua state. The call itself runs inside a script call scope.
void refreshFetchDialog() {
  luabind::object& fetch = client::scripts::cachedFunction("Pray.refreshFetchDlg");
  if (!fetch.is_valid() || luabind::type(fetch) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("Pray.refreshFetchDlg", [&](lua_State*) { fetch(); });
}

}  // namespace client::dialogs
