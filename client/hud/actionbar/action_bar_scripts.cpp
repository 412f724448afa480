// The base world's script questions: each looks its table and function up,
// tests them, and calls under the script call scope (floating-point guard,
// the stack set back, a failure logged with the caller's label). The skill's
// cool-down ids and its cool-down test call the functions kept when the
// script configuration loads instead: a script that replaces one of those
// is seen after the next load. The calls work on the stack directly: a
// refresh of the bars asks several hundred questions, and a held script
// value costs a registry slot each time.
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <luabind/luabind.hpp>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

using luabind::object;

// How a stub's call went: its table or its function was missing, it
// raised, or it answered.
enum class Call : uint8_t { kNoTable, kMissing, kFailed, kDone };

lua_State* scriptState() { return LuaManager::getInstance()->getCurrentState(); }

// Pushes the global table's field; kDone when the table is one and the
// field a function.
Call pushFunction(lua_State* L, const char* table, const char* field) {
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  if (lua_type(L, -1) != LUA_TTABLE) return Call::kNoTable;
  lua_getfield(L, -1, field);
  return lua_type(L, -1) == LUA_TFUNCTION ? Call::kDone : Call::kMissing;
}

bool globalIsTable(const char* table) {
  lua_State* L = scriptState();
  if (L == nullptr) return false;
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  const bool isTable = lua_type(L, -1) == LUA_TTABLE;
  lua_settop(L, top);
  return isTable;
}

void push(lua_State* L, int value) { lua_pushinteger(L, value); }
void push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
void push(lua_State* L, const object& value) {
  if (value.interpreter() != nullptr)
    value.push(L);
  else
    lua_pushnil(L);
}

// Calls the function on top with the arguments; read sees its one result
// at the top. A raising call throws the script error the scope logs.
template <class Read, class... Args>
void callTop(lua_State* L, Read&& read, const Args&... args) {
  (push(L, args), ...);
  if (lua_pcall(L, static_cast<int>(sizeof...(Args)), 1, 0) != 0) throw luabind::error(L);
  read(L);
}

// table.field(args...) under the scope labelled label.
template <class Read, class... Args>
Call callStub(const char* label, const char* table, const char* field, Read&& read,
              const Args&... args) {
  if (scriptState() == nullptr) return Call::kMissing;
  Call outcome = Call::kMissing;
  const bool ran = orvix::script::ScriptCall(label, [&](lua_State* L) {
    outcome = pushFunction(L, table, field);
    if (outcome != Call::kDone) return;
    outcome = Call::kFailed;
    callTop(L, read, args...);
    outcome = Call::kDone;
  });
  return ran ? outcome : Call::kFailed;
}

// The kept function at the index called with the arguments under the scope
// labelled label; an empty reference, or one that holds no function,
// counts as missing.
template <class Read, class... Args>
Call callKept(const char* label, int index, Read&& read, const Args&... args) {
  const object& function = client::scripts::cachedFunction(index);
  if (scriptState() == nullptr || !function.is_valid()) return Call::kMissing;
  Call outcome = Call::kMissing;
  const bool ran = orvix::script::ScriptCall(label, [&](lua_State* L) {
    function.push(L);
    if (lua_type(L, -1) != LUA_TFUNCTION) return;
    outcome = Call::kFailed;
    callTop(L, read, args...);
    outcome = Call::kDone;
  });
  return ran ? outcome : Call::kFailed;
}

bool truthy(lua_State* L) {
  const int type = lua_type(L, -1);
  if (type == LUA_TNIL) return false;
  if (type == LUA_TBOOLEAN) return lua_toboolean(L, -1) != 0;
  return true;
}

int32_t wholeNumber(lua_State* L) {
  if (lua_type(L, -1) != LUA_TNUMBER) return 0;
  const double number = lua_tonumber(L, -1);
  if (!std::isfinite(number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

// What a cool-down object answers: its whole time and the time still to run.
struct CooldownAnswers {
  double total = 0;
  double remaining = 0;
};

// (cool-down object, answers) for lua_pcall: object:getDelayTime() and
// object:check(), each called in its own protected call so that one
// raising leaves the other; a failure is logged, a result that is no number
// leaves 0. A lookup that raises ends the whole call.
int askCooldown(lua_State* L) {
  auto* answers = static_cast<CooldownAnswers*>(lua_touserdata(L, 2));
  for (double* answer : {&answers->total, &answers->remaining}) {
    lua_settop(L, 2);
    lua_getfield(L, 1, answer == &answers->total ? "getDelayTime" : "check");
    if (lua_type(L, -1) != LUA_TFUNCTION) continue;
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 1, 1, 0) != 0)
      orvix::script::LogScriptCallFailure(L, "ActionBarInfo::updateCellCD",
                                          std::make_exception_ptr(luabind::error(L)));
    else if (lua_type(L, -1) == LUA_TNUMBER)
      *answer = lua_tonumber(L, -1);
  }
  return 0;
}

// A test that passes when missing or failing.
template <class... Args>
bool passingTest(const char* table, const char* field, const char* label, const Args&... args) {
  bool passed = true;
  callStub(
      label, table, field, [&passed](lua_State* L) { passed = truthy(L); }, args...);
  return passed;
}

ScriptAnswer answerOf(Call call, bool value) {
  if (call == Call::kNoTable || call == Call::kMissing) return ScriptAnswer::kMissing;
  if (call == Call::kFailed) return ScriptAnswer::kFailed;
  return value ? ScriptAnswer::kTrue : ScriptAnswer::kFalse;
}

}  // namespace

const object& ActionBarWorld::ownerScript(int32_t /*ownerType*/) {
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
  int32_t level = 0;
  callStub(
      "ActionBarInfo::Use", "ItemManager", "getTalentLevelBySkillID",
      [&level](lua_State* L) { level = wholeNumber(L); }, static_cast<int>(from),
      static_cast<int>(id));
  return static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

int32_t ActionBarWorld::skillCooldownId(int32_t ownerType, uint16_t id, uint8_t level) {
  static const int kept = client::scripts::cachedFunctionIndex("SKILLEFFECT.getSkillCDID");
  int32_t cooldown = 0;
  callKept(
      "CGame::getSkillCDID", kept, [&cooldown](lua_State* L) { cooldown = wholeNumber(L); },
      static_cast<int>(id), static_cast<int>(level), ownerScript(ownerType));
  return cooldown;
}

int32_t ActionBarWorld::skillSharedCooldownId(uint16_t id, uint8_t level) {
  static const int kept = client::scripts::cachedFunctionIndex("SKILLEFFECT.getSkillGCDID");
  int32_t cooldown = 0;
  callKept(
      "CGame::getSkillGCDID", kept, [&cooldown](lua_State* L) { cooldown = wholeNumber(L); },
      static_cast<int>(id), static_cast<int>(level));
  return cooldown;
}

ScriptAnswer ActionBarWorld::checkSkillCooldown(uint16_t id) {
  // Without the table (or without scripts) the test passes.
  if (scriptState() == nullptr) return ScriptAnswer::kTrue;
  bool passed = false;
  const Call call = callStub(
      "ActionBarInfo::Validate", "SkillCD", "checkSkillCD",
      [&passed](lua_State* L) { passed = truthy(L); }, static_cast<int>(id));
  return call == Call::kNoTable ? ScriptAnswer::kTrue : answerOf(call, passed);
}

ScriptAnswer ActionBarWorld::haveSoulSkill(int32_t ownerType, uint16_t id, uint8_t level,
                                           uint8_t from) {
  bool has = false;
  const Call call = callStub(
      "ActionBarInfo::Validate", "ItemManager", "haveSoulSkill",
      [&has](lua_State* L) { has = truthy(L); }, ownerScript(ownerType), static_cast<int>(id),
      static_cast<int>(level), static_cast<int>(from));
  return answerOf(call, has);
}

ScriptAnswer ActionBarWorld::runSkillFunction(int32_t ownerType, int32_t x, int32_t y,
                                              int32_t refPos) {
  if (!globalIsTable("Func")) {
    orvix::kernel::LogError("[ActionBarInfo::Use]: Func is not table! \r\n");
    return ScriptAnswer::kMissing;
  }
  lua_State* L = scriptState();
  const int top = lua_gettop(L);
  const bool found = pushFunction(L, "Func", "doExe") == Call::kDone;
  lua_settop(L, top);
  if (!found) {
    orvix::kernel::LogError("[ActionBarInfo::Use]: Func.doExe is not function! \r\n");
    return ScriptAnswer::kMissing;
  }
  if (!hasOwner(ownerType)) return ScriptAnswer::kFailed;
  // Only a boolean result is an answer; any other is false.
  bool value = false;
  const Call call = callStub(
      "[ActionBarInfo::Use]: Func.doExe()", "Func", "doExe",
      [&value](lua_State* state) {
        value = lua_type(state, -1) == LUA_TBOOLEAN && lua_toboolean(state, -1) != 0;
      },
      16, x, y, skillEntryScript(refPos), ownerScript(ownerType));
  return answerOf(call, value);
}

object ActionBarWorld::skillEntryScript(int32_t /*refPos*/) {
  return LuaManager::getInstance()->emptyValue();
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
  CooldownAnswers answers;
  orvix::script::ScriptCall("ActionBarInfo::updateCellCD", [&](lua_State* L) {
    lua_pushcfunction(L, &askCooldown);
    cooldown.push(L);
    lua_pushlightuserdata(L, &answers);
    if (lua_pcall(L, 2, 0, 0) != 0) throw luabind::error(L);
  });
  total = answers.total;
  remaining = answers.remaining;
  return true;
}

void ActionBarWorld::startAddSkillPro(uint16_t id, uint8_t level, int32_t itemSlot) {
  callStub(
      "CDlgSkill::startAddSkillPro", "SkillManager", "startAddSkillPro", [](lua_State*) {},
      static_cast<int>(id), static_cast<int>(level), static_cast<int>(itemSlot));
}

bool ActionBarWorld::isSkillChangeState(uint16_t id, uint8_t level) {
  bool changes = false;
  callStub(
      "ActionBarInfo::Use", "SKILLEFFECT", "isSkillChangeState",
      [&changes](lua_State* L) {
        changes = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0;
      },
      static_cast<int>(id), static_cast<int>(level));
  return changes;
}

bool ActionBarWorld::testSkillInCD(int32_t ownerType, uint16_t id, uint8_t level) {
  static const int kept = client::scripts::cachedFunctionIndex("SKILLEFFECT.testSkillInCD");
  bool cooling = false;
  callKept(
      "ActionBarInfo::testIsCD", kept, [&cooling](lua_State* L) { cooling = truthy(L); },
      ownerScript(ownerType), static_cast<int>(id), static_cast<int>(level));
  return cooling;
}

void ActionBarWorld::validSkillCell(bool refused, uint16_t skillId) {
  if (scriptState() == nullptr) return;
  // Each step that is missing or of another type is logged by its name.
  const auto expect = [](lua_State* state, int type, const char* name) {
    return LuaManager::checkStackType(state, -1, type, true, name);
  };
  orvix::script::ScriptCall("ActionBarInfo::UpdateToCell", [&](lua_State* state) {
    lua_getfield(state, LUA_GLOBALSINDEX, "Pray");
    if (!expect(state, LUA_TTABLE, "Pray")) return;
    lua_getfield(state, -1, "BelieverDlg");
    if (!expect(state, LUA_TTABLE, "Pray.BelieverDlg")) return;
    lua_getfield(state, -1, "validSkillCell");
    if (!expect(state, LUA_TFUNCTION, "Pray.BelieverDlg.validSkillCell")) return;
    callTop(
        state, [](lua_State*) {}, refused, static_cast<int>(skillId));
  });
}

}  // namespace client::hud
