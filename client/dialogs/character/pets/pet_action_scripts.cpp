// The pet actions' script functions, looked up by their dotted names.
#include "pet_action_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::dialogs::pet_scripts {

namespace {

// The answer of FollowNpcIndex whenever the scripts give no number: function missing, call failed
// or a result of another type.
constexpr int32_t kNoNpc = 127;

// The function at a dotted path of globals; nil when a part is missing or
// the last one is no function.
luabind::object dotted(lua_State* L, std::initializer_list<const char*> path) {
  // The walk starts at the globals and goes one table deeper per part: for NpcFollow,
  // getFollowNpcIndex it reads the global table first, then its field.
  luabind::object at = luabind::globals(L);
  for (const char* part : path) {
    // The type is tested before indexing, since indexing nil or a number would raise a Lua error
    // instead of reporting a missing function.
    if (luabind::type(at) != LUA_TTABLE) return luabind::object();
    at = at[part];
  }
  // Anything but a function becomes an empty object, so callers need only is_valid() before they
  // call.
  return luabind::type(at) == LUA_TFUNCTION ? at : luabind::object();
}

}  // namespace

int32_t FollowNpcIndex() {
  return orvix::script::ScriptCallResult("CDlgPet::getFollowNpc", kNoNpc, [](lua_State* L) {
    const luabind::object function = dotted(L, {"NpcFollow", "getFollowNpcIndex"});
    if (!function.is_valid()) return kNoNpc;
    const luabind::object answer = luabind::call_function<luabind::object>(function);
    // The answer is taken as a plain object first, so nil or a string gives kNoNpc here instead of
    // a failing cast.
    if (luabind::type(answer) != LUA_TNUMBER) return kNoNpc;
    return luabind::object_cast<int32_t>(answer);
  });
}

// Keeps four outcomes apart: allowed, refused, function missing and call failed, so the caller can
// treat a script problem differently from a refusal.
BattlePermission CanPutPetToBattle(int32_t petLevel, int32_t playerLevel, int32_t classNumber,
                                   const char* label) {
  BattlePermission permission = BattlePermission::kRefused;
  const bool ran = orvix::script::ScriptCall(label, [&](lua_State* L) {
    const luabind::object function = dotted(L, {"CanPutPetToBattle"});
    if (!function.is_valid()) {
      permission = BattlePermission::kMissing;
      return;
    }
    const luabind::object answer =
        luabind::call_function<luabind::object>(function, petLevel, playerLevel, classNumber);
    // Only the boolean true allows the battle; nil or the number 1, which Lua itself would count
    // as true, is a refusal.
    const bool allowed =
        luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
    permission = allowed ? BattlePermission::kAllowed : BattlePermission::kRefused;
  });
  // A failing call leaves permission at its starting value, so the result of ScriptCall decides
  // first; otherwise an error would look like a refusal.
  return ran ? permission : BattlePermission::kFailed;
}

bool ShowDropPetEnsure(int32_t index, const std::string& name) {
  bool called = false;
  orvix::script::ScriptCall("CDlgPet::discard", [&](lua_State* L) {
    const luabind::object function = dotted(L, {"Ensure", "showDropPetEnsure"});
    if (!function.is_valid()) {
      orvix::kernel::LogError("[CDlgPet::discard] Ensure.showDropPetEnsure is not a function");
      return;
    }
    luabind::call_function<void>(function, true, index, name);
    // Reached only when the script function returned without an error, so false covers both a
    // missing function and a failed call.
    called = true;
  });
  return called;
}

// The script gets a pointer to the caller's own pet data, so what it changes there is seen by the
// caller. Lua does not own the object and must not use it after its lifetime ends.
void AfterChangePoint(characters::ClientPetData& working) {
  orvix::script::ScriptCall("CDlgPet::luaReturn2LuaCheck", [&](lua_State* L) {
    const luabind::object function = dotted(L, {"ClientPet_ExtDataInLua", "afterCChangePoint"});
    if (function.is_valid()) luabind::call_function<void>(function, &working);
  });
}

void SendPointsToScripts(characters::ClientPetData& working) {
  orvix::script::ScriptCall("CDlgPet::luaGetAddPoint", [&](lua_State* L) {
    // Both ClientPet_ExtDataInLua and its field UIOperation must be tables for send2SA to be
    // found; otherwise nothing is sent and no line is logged here.
    const luabind::object function =
        dotted(L, {"ClientPet_ExtDataInLua", "UIOperation", "send2SA"});
    if (function.is_valid()) luabind::call_function<void>(function, &working);
  });
}

}  // namespace client::dialogs::pet_scripts
