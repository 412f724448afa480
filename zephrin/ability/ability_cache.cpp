/*
 * Tells which kind of action an ability id stands for, and asks Lua to turn ability names into
 * ids. Scripts supply a code for each kind and a code for each ability; a check only compares the
 * two, without calling Lua. The Lua side is held as the global table Ability and functions taken
 * from it, each with a validity flag set by a type check. One shared instance holds all of this,
 * so a script reload has to go through renewActionObj to replace the held functions.
 */
#include "zephrin/ability_cache.h"

#include <cstring>

#include "common/protected_call.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace zephrin {
namespace {

// The order fixes the slots in functions and functionValid_; abilityName2ID relies on being slot
// 0.
constexpr const char* kFunctionNames[kAbilityFunctionCount] = {
    "abilityName2ID", "isAbilityRun",          "isAbilityRunToPos",
    "isAbilityTurn",  "isAbilityTurnToCamera", "isAbilityAttack",
    "isAbilitySkill", "isAbilityJump",         "isAbilityStopMove"};
// Indexed like kindCode_, which checkAbilityCache reads by the AbilityKind value, so the order
// must follow that enum.
constexpr const char* kKindNames[kAbilityKindCount] = {"Run",    "RunToPos", "Turn", "TurnToCamera",
                                                       "Attack", "Skill",    "Jump", "StopMove"};

}  // namespace

struct LuaAbilityCommon::Scripts {
  luabind::object table;
  std::array<luabind::object, kAbilityFunctionCount> functions;
};

LuaAbilityCommon& LuaAbilityCommon::getInstance() {
  static LuaAbilityCommon instance;
  return instance;
}

LuaAbilityCommon::LuaAbilityCommon() : scripts_(std::make_unique<Scripts>()) {
  kindCode_.fill(kUnsetAbilityKindCode);
}

// Defined here, where Scripts is a complete type, because unique_ptr needs that to delete it.
LuaAbilityCommon::~LuaAbilityCommon() = default;

// Gives 0 when the function is not valid or its result is not a number, so callers cannot tell
// these cases apart. A null name is passed to the script as an empty string.
int32_t LuaAbilityCommon::abilityName2ID(const char* name) {
  if (!functionValid_[0]) return 0;
  const char* text = name != nullptr ? name : "";
  return orvix::script::ScriptCallResult(
      "[LuaAbilityCommon::abilityName2ID]", int32_t{0}, [&](lua_State* L) {
        detail::callProtected(L, 1, scripts_->functions[0], text);
        if (lua_type(L, -1) == LUA_TNUMBER) return static_cast<int32_t>(lua_tointeger(L, -1));
        orvix::kernel::LogError(
            "[LuaAbilityCommon::abilityName2ID]: ability name(\"%s\") not find! /r/n", text);
        return int32_t{0};
      });
}

bool LuaAbilityCommon::checkAbilityCache(int32_t abilityId, AbilityKind kind) const {
  auto found = cache_.find(abilityId);
  // An id without an entry is compared by absentCode_, on the same path as a cached one.
  const int32_t code = found != cache_.end() ? found->second : absentCode_;
  return code == kindCode_[static_cast<int>(kind)];
}

// True when the id's code equals that of some kind; an entry in the cache whose code matches no
// kind does not count.
bool LuaAbilityCommon::isInAbilityCache(int32_t abilityId) const {
  for (int kind = 0; kind < kAbilityKindCount; ++kind)
    if (checkAbilityCache(abilityId, static_cast<AbilityKind>(kind))) return true;
  return false;
}

bool LuaAbilityCommon::getObjField() {
  LuaManager& manager = *LuaManager::getInstance();
  scripts_->table = manager.getGlobals()["Ability"];
  tableValid_ =
      manager.checkObjType(scripts_->table, LUA_TTABLE, true, "LuaAbilityCommon::getObjField");
  return tableValid_;
}

bool LuaAbilityCommon::getObjFunc() {
  // The table is looked up only while its flag is down; otherwise the functions are read from the
  // table already held.
  if (!tableValid_ && !getObjField()) return true;
  LuaManager& manager = *LuaManager::getInstance();
  for (int i = 0; i < kAbilityFunctionCount; ++i) {
    scripts_->functions[i] = scripts_->table[kFunctionNames[i]];
    functionValid_[i] = manager.checkObjType(scripts_->functions[i], LUA_TFUNCTION, true,
                                             "LuaAbilityCommon::getObjFunc");
  }
  return true;
}

// Names must match exactly, case included; an unknown or null name changes nothing.
void LuaAbilityCommon::setAbilityLuaType(const char* kindName, int32_t code) {
  if (kindName == nullptr) return;
  for (int i = 0; i < kAbilityKindCount; ++i)
    if (std::strcmp(kindName, kKindNames[i]) == 0) kindCode_[i] = code;
}

void LuaAbilityCommon::renewActionObj() {
  // Without this, getObjFunc would reuse the old table and miss one that a script has since put in
  // its place.
  tableValid_ = false;
  getObjFunc();
}

}  // namespace zephrin
