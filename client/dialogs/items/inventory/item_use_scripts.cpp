// The scripts' calls of an item use.
#include "item_use_scripts.h"

#include <luabind/luabind.hpp>

#include "character/equip/equip_services.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_numbers.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::dialogs::use_scripts {
namespace {

// Puts an item use to the Lua scripts and turns their answers into C++ values. Each entry point
// opens a script call under a label, finds a function by name, calls it and reads the returned
// object only after checking its type. What counts as consent differs: the battlefield question
// passes unless the script returns false, while the cool-down question and Func.doExe need a
// returned true. The functions keep no state here; the Lua globals are read on each call, except
// for the guide's function, which comes from a cache.
LuaManager& manager() { return *LuaManager::getInstance(); }

// A default-constructed luabind::object has no Lua state behind it, so validity is tested before
// the type is read.
bool present(const luabind::object& value) {
  return value.is_valid() && luabind::type(value) != LUA_TNIL;
}

// The user's script object, or nil without a user.
luabind::object userOrNil(lua_State* L) {
  luabind::object user = equip_services::UserScriptObject(L);
  return present(user) ? user : manager().emptyValue();
}

// table.name of a global table when it has the type; absent when the
// table or the field is missing (nil), wrong when either has another type
// (logged under its label when one is given).
enum class Lookup { kFound, kAbsent, kWrong };
// Writes out only on kFound, so callers must test the result before they use the object. With a
// global ItemManager = 5 the answer is kWrong; with ItemManager = {} the field is nil and the
// answer is kAbsent.
Lookup lookup(const char* table, const char* name, int type, const char* tableLabel,
              const char* fieldLabel, luabind::object& out) {
  const luabind::object owner = manager().getGlobals()[table];
  if (!present(owner)) return Lookup::kAbsent;
  if (!manager().checkObjType(owner, LUA_TTABLE, tableLabel != nullptr,
                              tableLabel != nullptr ? tableLabel : ""))
    return Lookup::kWrong;
  const luabind::object field = owner[name];
  if (!present(field)) return Lookup::kAbsent;
  if (!manager().checkObjType(field, type, fieldLabel != nullptr,
                              fieldLabel != nullptr ? fieldLabel : ""))
    return Lookup::kWrong;
  out = field;
  return Lookup::kFound;
}

// A number answer's integer, else fallback.
int32_t numberOr(const luabind::object& answer, int32_t fallback) {
  if (luabind::type(answer) != LUA_TNUMBER) return fallback;
  // The cast is reached only for real Lua numbers. ScriptInteger drops the fraction and holds the
  // range, so 3.9 gives 3 and 1e12 gives 2147483647.
  return ScriptInteger(luabind::object_cast<double>(answer));
}

bool isBoolean(const luabind::object& answer) { return luabind::type(answer) == LUA_TBOOLEAN; }

// ItemManager.<function>(slot) as a number; fallback when it gives none.
int32_t itemManagerNumber(const char* function, const char* label, uint8_t slot, int32_t fallback) {
  return orvix::script::ScriptCallResult(label, fallback, [&](lua_State*) {
    luabind::object callee;
    if (lookup("ItemManager", function, LUA_TFUNCTION, nullptr, nullptr, callee) != Lookup::kFound)
      return fallback;
    return numberOr(luabind::call_function<luabind::object>(callee, int32_t{slot}), fallback);
  });
}

}  // namespace

uint8_t itemExtraBind(uint8_t slot) {
  // The cast keeps the low eight bits: a script's 257 becomes 1, and -1 becomes 255.
  return static_cast<uint8_t>(
      itemManagerNumber("getItemExtraBind", "ItemDBClient::createItemPromptPersonal", slot, 0));
}

uint8_t itemExtraSex(uint8_t slot) {
  return static_cast<uint8_t>(itemManagerNumber(
      "getItemExtraSex", "CDlgItem::useItem - ItemManager.getItemExtraSex", slot, 0));
}

bool battlefieldAllows(const zephrin::Item& item) {
  // The fallback is true, so a failing call allows the item just as a missing function does.
  return orvix::script::ScriptCallResult(
      "CDlgItem::useItem - Battlefield.canUseItem", true, [&](lua_State* L) {
        luabind::object callee;
        if (lookup("Battlefield", "canUseItem", LUA_TFUNCTION, nullptr, nullptr, callee) !=
            Lookup::kFound)
          return true;
        const luabind::object answer =
            luabind::call_function<luabind::object>(callee, userOrNil(L), item);
        // An answer of nil, a number or a table allows the item too; the cast runs only once the
        // value is known to be a boolean.
        return !isBoolean(answer) || luabind::object_cast<bool>(answer);
      });
}

bool coolDownAllows(const zephrin::Item& item) {
  return orvix::script::ScriptCallResult(
      "CDlgItem::useItemCheckCD - ItemManager.useItemCheckCD", false, [&](lua_State* L) {
        luabind::object callee;
        // Unlike the battlefield question, this one separates a missing function from one of the
        // wrong type, and passes labels so that the latter is logged.
        switch (lookup("ItemManager", "useItemCheckCD", LUA_TFUNCTION,
                       "CDlgItem::useItemCheckCD - ItemManager",
                       "CDlgItem::useItemCheckCD - ItemManager.useItemCheckCD", callee)) {
          case Lookup::kAbsent: return true;
          case Lookup::kWrong: return false;
          case Lookup::kFound: break;
        }
        const luabind::object answer =
            luabind::call_function<luabind::object>(callee, userOrNil(L), item);
        return isBoolean(answer) && luabind::object_cast<bool>(answer);
      });
}

void guideItemUse(const zephrin::ItemInfoClient& type) {
  // The guide is only told of the use; its answer is ignored, and without a callable function no
  // script call is opened.
  luabind::object& guide = client::scripts::cachedFunction("BeginnersGuide.Guide.onCEvent");
  if (!guide.is_valid() || luabind::type(guide) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("BeginnersGuide.Guide.onCEvent",
                            [&](lua_State*) { guide("ON_USE_ITEM", &type); });
}

bool funcDoExe(uint32_t valueY, uint32_t valueX, const zephrin::Item& item) {
  return orvix::script::ScriptCallResult(
      "CDlgItem::useItem - Func.doExe", false, [&](lua_State* L) {
        const luabind::object func = manager().getGlobals()["Func"];
        // A missing Func reads as nil and so is logged like one of a wrong type, whereas lookup
        // reports a missing table without a log line.
        if (luabind::type(func) != LUA_TTABLE) {
          orvix::kernel::LogError("[CDlgItem::useItem]: Func is not table! \r\n");
          return false;
        }
        const luabind::object callee = func["doExe"];
        if (luabind::type(callee) != LUA_TFUNCTION) {
          orvix::kernel::LogError("[CDlgItem::useItem]: Func.doExe is not function! \r\n");
          return false;
        }
        // A double holds each 32-bit unsigned value exactly, so 4294967295 reaches Lua as that
        // number and not as -1.
        const luabind::object answer = luabind::call_function<luabind::object>(
            callee, static_cast<double>(valueY), static_cast<double>(valueX), item, userOrNil(L));
        return isBoolean(answer) && luabind::object_cast<bool>(answer);
      });
}

}  // namespace client::dialogs::use_scripts
