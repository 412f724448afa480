// How many pieces of an item the inventory holds at a rare or quality
// level that the scripts keep for each item.
#include <luabind/luabind.hpp>

#include <cstdint>

#include "client/dialogs/items/dlg_item.h"
#include "item_kinds.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_numbers.h"

namespace client::dialogs {

namespace {

constexpr int32_t kRareMode = 1;
constexpr int32_t kQualityMode = 0;
constexpr int32_t kNoLevel = -1;

// The level field of ItemManager.getItemExtra(slot); -1 when the function
// is missing, gives no table or the field is no number.
int32_t scriptItemLevel(int32_t slot, int32_t mode) {
  const bool rare = mode == kRareMode;
  const char* label =
      rare ? "[CDlgItem::getConditionItem_RareLevel]" : "[CDlgItem::getConditionItem_QualityLevel]";
  return orvix::script::ScriptCallResult(label, kNoLevel, [&](lua_State*) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, "ItemManager.getItemExtra", LUA_TFUNCTION))
      return kNoLevel;
    const luabind::object extra = luabind::call_function<luabind::object>(function, slot);
    if (luabind::type(extra) != LUA_TTABLE) return kNoLevel;
    const luabind::object level = extra[rare ? "_nRareLevel" : "_nQualityLevel"];
    if (luabind::type(level) != LUA_TNUMBER) return kNoLevel;
    return ScriptInteger(luabind::object_cast<double>(level));
  });
}

}  // namespace

uint32_t CDlgItem::getConditionItemCount(uint32_t itemId, int32_t mode, int32_t level) const {
  if (itemId == 0) return 0;
  const bool byLevel = mode == kRareMode || mode == kQualityMode;
  uint32_t count = 0;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    if (item.nID != itemId) continue;
    if (byLevel && scriptItemLevel(slot, mode) != level) continue;
    count += pieceCount(item, *typeOf(item));
  }
  return count;
}

}  // namespace client::dialogs
