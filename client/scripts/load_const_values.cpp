// Copying the script configuration values and the cached functions.
#include "client/scripts/load_const_values.h"

#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>
#include <string>
#include <variant>

#include "client/bindings/binding_steps.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

namespace client::scripts {
namespace {

using orvix::kernel::LogError;
using Values = ScriptConfigValues;

// The master registration's step of the engine's script functions.
constexpr int kEngineBindingStep = 2;

ScriptValueHooks g_hooks;

enum class Conversion {
  kInteger,           // number, cut to an integer
  kFloat,             // number
  kFloatNonZero,      // number; (almost) zero logged and replaced
  kFloatPerThousand,  // number / 1000
  kMilliseconds,      // number of seconds, as integer milliseconds
  kFlag,              // boolean
  kText,              // string
  kFunction,          // function reference
  kSight,             // the 4 x 4 camera preset table
  kPlaylist,          // the battle playlist's files
};

using Member =
    std::variant<std::monostate, int Values::*, float Values::*, bool Values::*,
                 std::string Values::*, luabind::object Values::*, std::array<float, 16> Values::*>;

struct ValueRow {
  const char* name;
  Conversion conversion;
  Member member;
  float replacement = 0.0f;  // for kFloatNonZero
};

// The value table in copying order; the function references come after
// kFirstRowsCount rows.
const ValueRow kRows[kScriptValueCount] = {
    {"PK.DUEL_NEED_HONOR", Conversion::kInteger, &Values::duelNeedHonor},
    {"mylib.GRAVITY", Conversion::kFloat, &Values::gravity},
    {"mylib.waitBattleEndTime", Conversion::kFloat, &Values::waitBattleEndTime},
    {"Global_Config.tBattleConfig.nLeaveBattleDelay", Conversion::kFloat,
     &Values::leaveBattleDelay},
    {"Global_Config.SoulLevelUpHint", Conversion::kInteger, &Values::soulLevelUpHint},
    {"Global_Config.DefaultSight", Conversion::kSight, &Values::defaultSight},
    {"Global_Config.SightLengthMin", Conversion::kFloatNonZero, &Values::sightLengthMin, 1.5f},
    {"Global_Config.SightLengthMax", Conversion::kFloatNonZero, &Values::sightLengthMax, 10.0f},
    {"Global_Config.g_fMoveToNPCDisPercent", Conversion::kFloat, &Values::moveToNpcDistancePercent},
    {"Global_Config.SightAlphaLen", Conversion::kFloat, &Values::sightAlphaLength},
    {"Global_Config.SimulateSynchronize.g_fMinSynchronizeDisSQ", Conversion::kFloat,
     &Values::minSynchronizeDistanceSq},
    {"Global_Config.SimulateSynchronize.g_fMaxSynchronizeDisSQ", Conversion::kFloat,
     &Values::maxSynchronizeDistanceSq},
    {"Global_Config.SimulateSynchronize.g_fAngleForWaitSynchronize", Conversion::kFloat,
     &Values::angleForWaitSynchronize},
    {"Global_Config.SimulateSynchronize.g_fModifyHeartThrob", Conversion::kFloat,
     &Values::modifyHeartThrob},
    {"Global_Config.formulaForEquipLook", Conversion::kFunction, &Values::formulaForEquipLook},
    {"PROFESSION.formulaForCalcProfessionColor", Conversion::kFunction,
     &Values::formulaForProfessionColor},
    {"Global_Config.CharShiftTimeTotal", Conversion::kFloat, &Values::charShiftTimeTotal},
    {"Global_Config.CharShiftVelocity", Conversion::kFloat, &Values::charShiftVelocity},
    {"Global_Config.CharShiftOn", Conversion::kFlag, &Values::charShiftOn},
    {"Global_Config.CharShiftPara", Conversion::kFloat, &Values::charShiftPara},
    {"Actor.SWIM_STEP_SOUND", Conversion::kText, &Values::swimStepSound},
    {"BeginnersGuide.g_fBeginnerBtnSpeed", Conversion::kFloatPerThousand,
     &Values::beginnerButtonSpeed},
    {"Global_Config.g_fMouseOnCorpseOfsY", Conversion::kFloat, &Values::mouseOnCorpseOffsetY},
    {"Battlefield.RED_FACTION_ID", Conversion::kInteger, &Values::redFactionId},
    {"Battlefield.BLUE_FACTION_ID", Conversion::kInteger, &Values::blueFactionId},
    {"Battlefield.BattlefieldFactionEffect.Red", Conversion::kText, &Values::redFactionEffect},
    {"Battlefield.BattlefieldFactionEffect.Blue", Conversion::kText, &Values::blueFactionEffect},
    {"Battlefield.BattlefieldFactionEffect.EffectPos", Conversion::kInteger,
     &Values::factionEffectPosition},
    {"mylib.g_WorldSpeakCost", Conversion::kInteger, &Values::worldSpeakCost},
    {"mylib.g_WorldSpeakLevel", Conversion::kInteger, &Values::worldSpeakLevel},
    {"Hit_effect.CrtatkCureMagicEffect", Conversion::kInteger, &Values::critCureMagicEffect},
    {"Global_Config.g_nPlayerCorpseDisMax", Conversion::kInteger, &Values::playerCorpseCountMax},
    {"Global_Config.tBattleConfig.nBattleBGMDelay", Conversion::kFloat, &Values::battleMusicDelay},
    {"Global_Config.tBattleConfig.nBattleBGMSpace", Conversion::kMilliseconds,
     &Values::battleMusicGapMs},
    {"Global_Config.sBattleBGMFile", Conversion::kPlaylist, std::monostate{}},
    {"Global_Config.bShowCurrentRegionTask", Conversion::kFlag, &Values::showCurrentRegionTask},
};
constexpr int kFirstRowsCount = 32;

int scriptType(Conversion conversion) {
  switch (conversion) {
    case Conversion::kFlag: return LUA_TBOOLEAN;
    case Conversion::kText: return LUA_TSTRING;
    case Conversion::kFunction: return LUA_TFUNCTION;
    case Conversion::kSight:
    case Conversion::kPlaylist: return LUA_TTABLE;
    default: return LUA_TNUMBER;
  }
}

// A script number as an integer, cut towards zero; values beyond the int
// range saturate and NaN gives 0, where a plain cast has no defined result.
int toInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

double number(const luabind::object& object) { return luabind::object_cast<double>(object); }

void copySight(const luabind::object& table, std::array<float, 16>& sight) {
  for (int row = 1; row <= 4; ++row) {
    const luabind::object entries = table[row];
    if (luabind::type(entries) != LUA_TTABLE) continue;
    for (int entry = 1; entry <= 4; ++entry) {
      const luabind::object value = entries[entry];
      if (luabind::type(value) == LUA_TNUMBER)
        sight[(row - 1) * 4 + (entry - 1)] = static_cast<float>(number(value));
    }
  }
}

// Every string entry 1..n goes to the playlist; other entries are skipped.
void appendPlaylist(const luabind::object& table) {
  const int count = LuaManager::getInstance()->getTableCount(table);
  for (int i = 1; i <= count; ++i) {
    const luabind::object entry = table[i];
    if (luabind::type(entry) != LUA_TSTRING) continue;
    const std::string file = luabind::object_cast<std::string>(entry);
    if (g_hooks.addBattleMusicFile != nullptr) g_hooks.addBattleMusicFile(file.c_str());
  }
}

float nonZero(const ValueRow& row, float value) {
  if (value > -1e-7f && value < 1e-7f) {
    LogError("[%s] is Zero!\r\n", row.name);
    return row.replacement;
  }
  return value;
}

void store(const ValueRow& row, const luabind::object& object, Values& values) {
  switch (row.conversion) {
    case Conversion::kInteger:
      values.*std::get<int Values::*>(row.member) = toInteger(number(object));
      break;
    case Conversion::kFloat:
      values.*std::get<float Values::*>(row.member) = static_cast<float>(number(object));
      break;
    case Conversion::kFloatNonZero:
      values.*std::get<float Values::*>(row.member) =
          nonZero(row, static_cast<float>(number(object)));
      break;
    case Conversion::kFloatPerThousand:
      values.*std::get<float Values::*>(row.member) = static_cast<float>(number(object) / 1000.0);
      break;
    case Conversion::kMilliseconds:
      values.*std::get<int Values::*>(row.member) =
          toInteger(static_cast<double>(static_cast<float>(number(object)) * 1000.0f));
      break;
    case Conversion::kFlag:
      values.*std::get<bool Values::*>(row.member) = luabind::object_cast<bool>(object);
      break;
    case Conversion::kText:
      values.*std::get<std::string Values::*>(row.member) =
          luabind::object_cast<std::string>(object);
      break;
    case Conversion::kFunction:
      values.*std::get<luabind::object Values::*>(row.member) = object;
      break;
    case Conversion::kSight:
      copySight(object, values.*std::get<std::array<float, 16> Values::*>(row.member));
      break;
    case Conversion::kPlaylist: appendPlaylist(object); break;
  }
}

// Resolves into a fresh object: a failed resolution may have filled it
// with the value of the wrong type, which must not reach the variable.
void copyRow(const ValueRow& row, Values& values) {
  luabind::object resolved;
  if (LuaManager::getInstance()->getLuaObj(resolved, row.name, scriptType(row.conversion)))
    store(row, resolved, values);
}

void copyFunction(int index) {
  luabind::object resolved;
  if (LuaManager::getInstance()->getLuaObj(resolved, kCachedFunctionNames[index], LUA_TFUNCTION))
    cachedFunction(index) = resolved;
}

}  // namespace

void setScriptValueHooks(const ScriptValueHooks& hooks) { g_hooks = hooks; }

void loadLuaConstValue() {
  if (LuaManager::getInstance()->getCurrentState() == nullptr) {
    LogError("[loadLuaConstValue] no script state.\r\n");
    return;
  }
  Values& values = scriptConfigValues();
  for (int i = 0; i < kFirstRowsCount; ++i) copyRow(kRows[i], values);
  for (int i = 0; i < kCachedFunctionCount; ++i) copyFunction(i);
  for (int i = kFirstRowsCount; i < kScriptValueCount; ++i) copyRow(kRows[i], values);
  if (g_hooks.readSwimEffectValues != nullptr) g_hooks.readSwimEffectValues();
  if (g_hooks.readMagicEffectValues != nullptr) g_hooks.readMagicEffectValues();
}

void regReloadLuaConstValue() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  // A second registration replaces the first instead of adding an overload
  // that the call could not tell from it.
  lua_pushnil(L);
  lua_setglobal(L, "ReloadLuaConstValue");
  luabind::module(L)[luabind::def("ReloadLuaConstValue", &loadLuaConstValue)];
}

void installScriptValueBinding() {
  static const bool installed = cvbind::setBindingStep(kEngineBindingStep, regReloadLuaConstValue);
  (void)installed;
}

}  // namespace client::scripts
