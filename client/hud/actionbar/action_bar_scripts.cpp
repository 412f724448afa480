// The base world's script questions: each looks its table and function up,
// tests them, and calls under the script call scope (floating-point guard,
// the stack set back, a failure logged with the caller's label).
#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>
#include <optional>

#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

using luabind::object;

// table.field of a global table, when the table is one and the field a
// function; the nil object otherwise.
std::optional<object> scriptFunction(const char* table, const char* field) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return std::nullopt;
  const object holder = luabind::globals(L)[table];
  if (luabind::type(holder) != LUA_TTABLE) return std::nullopt;
  object function = holder[field];
  if (luabind::type(function) != LUA_TFUNCTION) return std::nullopt;
  return function;
}

bool globalIsTable(const char* table) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  return L != nullptr && luabind::type(luabind::globals(L)[table]) == LUA_TTABLE;
}

bool truthy(const object& value) {
  const int type = luabind::type(value);
  if (type == LUA_TNIL) return false;
  if (type == LUA_TBOOLEAN) return luabind::object_cast<bool>(value);
  return true;
}

int32_t wholeNumber(const object& value) {
  if (luabind::type(value) != LUA_TNUMBER) return 0;
  const double number = luabind::object_cast<double>(value);
  if (!std::isfinite(number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

template <class... Args>
std::optional<object> callScript(const char* label, const object& function, const Args&... args) {
  object result;
  if (!orvix::script::ScriptCall(
          label, [&](lua_State*) { result = luabind::call_function<object>(function, args...); }))
    return std::nullopt;
  return result;
}

// object[key] for lua_pcall: (object, key) -> value.
int protectedIndex(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// A test that passes when missing or failing.
template <class... Args>
bool passingTest(const char* table, const char* field, const char* label, const Args&... args) {
  const std::optional<object> function = scriptFunction(table, field);
  if (!function) return true;
  const std::optional<object> result = callScript(label, *function, args...);
  return !result || truthy(*result);
}

}  // namespace

object ActionBarWorld::ownerScript(int32_t /*ownerType*/) {
  return LuaManager::getInstance()->emptyValue();
}

bool ActionBarWorld::hasSameSkillOnSoulEquip(uint8_t from, uint16_t id, uint8_t level) {
  return passingTest("ItemManager", "hasSameSkillOnSoulEquip", "ActionBarInfo::Validate",
                     static_cast<int>(from), static_cast<int>(id), static_cast<int>(level));
}

bool ActionBarWorld::isSoulSkillActive(uint8_t from, uint16_t id) {
  return passingTest("ItemManager", "isSoulSkillActive", "ActionBarInfo::Validate",
                     static_cast<int>(from), static_cast<int>(id));
}

uint8_t ActionBarWorld::talentLevel(uint8_t from, uint16_t id) {
  const std::optional<object> function = scriptFunction("ItemManager", "getTalentLevelBySkillID");
  if (!function) return 0;
  const std::optional<object> result =
      callScript("ActionBarInfo::Use", *function, static_cast<int>(from), static_cast<int>(id));
  if (!result) return 0;
  const int32_t level = wholeNumber(*result);
  return static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

int32_t ActionBarWorld::skillCooldownId(int32_t ownerType, uint16_t id, uint8_t level) {
  const std::optional<object> function = scriptFunction("SKILLEFFECT", "getSkillCDID");
  if (!function) return 0;
  const std::optional<object> result =
      callScript("ActionBarInfo::Validate", *function, static_cast<int>(id),
                 static_cast<int>(level), ownerScript(ownerType));
  return result ? wholeNumber(*result) : 0;
}

int32_t ActionBarWorld::skillSharedCooldownId(uint16_t id, uint8_t level) {
  const std::optional<object> function = scriptFunction("SKILLEFFECT", "getSkillGCDID");
  if (!function) return 0;
  const std::optional<object> result = callScript("ActionBarInfo::Validate", *function,
                                                  static_cast<int>(id), static_cast<int>(level));
  return result ? wholeNumber(*result) : 0;
}

ScriptAnswer ActionBarWorld::checkSkillCooldown(uint16_t id) {
  if (!globalIsTable("SkillCD")) return ScriptAnswer::kTrue;
  const std::optional<object> function = scriptFunction("SkillCD", "checkSkillCD");
  if (!function) return ScriptAnswer::kMissing;
  const std::optional<object> result =
      callScript("ActionBarInfo::Validate", *function, static_cast<int>(id));
  if (!result) return ScriptAnswer::kFailed;
  return truthy(*result) ? ScriptAnswer::kTrue : ScriptAnswer::kFalse;
}

ScriptAnswer ActionBarWorld::haveSoulSkill(int32_t ownerType, uint16_t id, uint8_t level,
                                           uint8_t from) {
  const std::optional<object> function = scriptFunction("ItemManager", "haveSoulSkill");
  if (!function) return ScriptAnswer::kMissing;
  const std::optional<object> result =
      callScript("ActionBarInfo::Validate", *function, ownerScript(ownerType), static_cast<int>(id),
                 static_cast<int>(level), static_cast<int>(from));
  if (!result) return ScriptAnswer::kFailed;
  return truthy(*result) ? ScriptAnswer::kTrue : ScriptAnswer::kFalse;
}

ScriptAnswer ActionBarWorld::runSkillFunction(int32_t ownerType, int32_t x, int32_t y,
                                              int32_t refPos) {
  if (!globalIsTable("Func")) {
    orvix::kernel::LogError("[ActionBarInfo::Use]: Func is not table! \r\n");
    return ScriptAnswer::kMissing;
  }
  const std::optional<object> function = scriptFunction("Func", "doExe");
  if (!function) {
    orvix::kernel::LogError("[ActionBarInfo::Use]: Func.doExe is not function! \r\n");
    return ScriptAnswer::kMissing;
  }
  if (!hasOwner(ownerType)) return ScriptAnswer::kFailed;
  const std::optional<object> result =
      callScript("[ActionBarInfo::Use]: Func.doExe()", *function, 16, x, y,
                 skillEntryScript(refPos), ownerScript(ownerType));
  if (!result) return ScriptAnswer::kFailed;
  if (luabind::type(*result) != LUA_TBOOLEAN) return ScriptAnswer::kFalse;
  return luabind::object_cast<bool>(*result) ? ScriptAnswer::kTrue : ScriptAnswer::kFalse;
}

object ActionBarWorld::cooldownObject(int32_t /*ownerType*/, int32_t /*id*/) {
  return LuaManager::getInstance()->emptyValue();
}

bool ActionBarWorld::cooldownTimes(int32_t ownerType, int32_t id, double& total,
                                   double& remaining) {
  total = remaining = 0;
  const object cooldown = cooldownObject(ownerType, id);
  const int type = luabind::type(cooldown);
  if (type != LUA_TTABLE && type != LUA_TUSERDATA) return false;
  // cooldown:method(), a number or 0. The method is looked up in
  // protected mode: the object's metatable may raise.
  const auto ask = [&cooldown](const char* method) {
    double number = 0;
    orvix::script::ScriptCall("ActionBarInfo::updateCellCD", [&](lua_State* L) {
      lua_pushcfunction(L, &protectedIndex);
      cooldown.push(L);
      lua_pushstring(L, method);
      if (lua_pcall(L, 2, 1, 0) != 0 || lua_type(L, -1) != LUA_TFUNCTION) return;
      const object function(luabind::from_stack(L, -1));
      const object result = luabind::call_function<object>(function, cooldown);
      if (luabind::type(result) == LUA_TNUMBER) number = luabind::object_cast<double>(result);
    });
    return number;
  };
  total = ask("getDelayTime");
  remaining = ask("check");
  return true;
}

object ActionBarWorld::skillEntryScript(int32_t /*refPos*/) {
  return LuaManager::getInstance()->emptyValue();
}

void ActionBarWorld::startAddSkillPro(uint16_t id, uint8_t level, int32_t itemSlot) {
  const std::optional<object> function = scriptFunction("SkillManager", "startAddSkillPro");
  if (!function) return;
  callScript("CDlgSkill::startAddSkillPro", *function, static_cast<int>(id),
             static_cast<int>(level), itemSlot);
}

bool ActionBarWorld::isSkillChangeState(uint16_t id, uint8_t level) {
  const std::optional<object> function = scriptFunction("SKILLEFFECT", "isSkillChangeState");
  if (!function) return false;
  const std::optional<object> result =
      callScript("ActionBarInfo::Use", *function, static_cast<int>(id), static_cast<int>(level));
  return result && luabind::type(*result) == LUA_TBOOLEAN && luabind::object_cast<bool>(*result);
}

bool ActionBarWorld::testSkillInCD(int32_t ownerType, uint16_t id, uint8_t level) {
  const std::optional<object> function = scriptFunction("SKILLEFFECT", "testSkillInCD");
  if (!function) return false;
  const std::optional<object> result =
      callScript("ActionBarInfo::testIsCD", *function, ownerScript(ownerType), static_cast<int>(id),
                 static_cast<int>(level));
  return result && truthy(*result);
}

void ActionBarWorld::validSkillCell(bool refused, uint16_t skillId) {
  LuaManager* scripts = LuaManager::getInstance();
  lua_State* L = scripts->getCurrentState();
  if (L == nullptr) return;
  const object pray = luabind::globals(L)["Pray"];
  if (!scripts->checkObjType(pray, LUA_TTABLE, true, "Pray")) return;
  const object dialog = pray["BelieverDlg"];
  if (!scripts->checkObjType(dialog, LUA_TTABLE, true, "Pray.BelieverDlg")) return;
  const object function = dialog["validSkillCell"];
  if (!scripts->checkObjType(function, LUA_TFUNCTION, true, "Pray.BelieverDlg.validSkillCell"))
    return;
  callScript("ActionBarInfo::UpdateToCell", function, refused, static_cast<int>(skillId));
}

}  // namespace client::hud
