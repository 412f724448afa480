// The script hooks "Char.initialize" and "Char.release" of a character, the
// actor's attribute table test, the equipment look formula of the scripts,
// the comma split of effect names and the action the server orders.
#include <lua.h>

#include <string>

#include "actor/actor_call.h"
#include "client/characters/char_action_kinds.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/script_values.h"
#include "script/script_call.h"

namespace client::characters {
namespace {

// Calls Char[hook](unit) when "Char" is a table holding that function;
// anything else is skipped without a line.
void callCharHook(const luabind::object& unit, const char* hook, const char* label) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "Char", hook)) return;
    detail::pushObject(L, unit);
    detail::protectedCall(L, 1);
  });
}

}  // namespace

void CClientCharBase::luaCharInitialize() {
  callCharHook(_objUnit, "initialize", "CClientCharBase::luaCharInitialize");
}

void CClientCharBase::luaCharRelease() {
  callCharHook(_objUnit, "release", "CClientCharBase::luaCharRelease");
}

bool CClientCharBase::hasAttributeTable() {
  return orvix::script::ScriptCallResult("CClientCharBase::hasAttributeTable", false,
                                         [&](lua_State* L) {
                                           if (!detail::isTable(L, _objActor)) return false;
                                           _objActor.push(L);
                                           lua_getfield(L, -1, "_tAttribute");
                                           return lua_type(L, -1) == LUA_TTABLE;
                                         });
}

int32_t CClientCharBase::getEquipLookByFormula(int32_t look, int32_t quality, int32_t flag) {
  const luabind::object& formula = client::scripts::scriptConfigValues().formulaForEquipLook;
  return orvix::script::ScriptCallResult(
      "CClientCharBase::getEquipLookByFormula", look, [&](lua_State* L) {
        if (!formula.is_valid() || luabind::type(formula) != LUA_TFUNCTION) return look;
        formula.push(L);
        lua_pushnumber(L, look);
        lua_pushnumber(L, quality);
        lua_pushnumber(L, flag);
        detail::protectedCall(L, 3);
        int32_t answer = look;
        return detail::topToInteger(L, answer) ? answer : look;
      });
}

// The text after the comma is the second part (empty without a comma).
bool CClientCharBase::splitAtComma(const char* text, std::string& first, std::string& second) {
  if (text == nullptr || text[0] == '\0') return false;
  const std::string whole(text);
  const size_t comma = whole.find(',');
  if (comma == std::string::npos) {
    first = whole;
    second.clear();
    return true;
  }
  first = whole.substr(0, comma);
  second = whole.substr(comma + 1);
  return true;
}

// An action of the kind that the server orders by its first half plays its
// second half, the next action id.
void CClientCharBase::setActionFromServer(int32_t action) {
  if (action >= 0 && action < kActionKindCount && actionKind(action) == kActionKindOrdered)
    ++action;
  setAction(action, 1);
}

}  // namespace client::characters
