/*
 * Answers profession questions by calling functions of the scripts' global PROFESSION table, with
 * a fixed fallback for each question when the script gives no usable answer. The public methods
 * pick a Rule and a fallback and hand both to callRule, which looks up the table and function,
 * calls it and checks the result type. isLevelEnough and canUseTool first turn the stored
 * experience into a level through exp2Level, so they depend on that script function too.
 */
#include "zephrin/profession.h"

#include <lua.h>

#include "common/protected_call.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace zephrin {
namespace {

// The function name is the key looked up in PROFESSION; the labels are what the table check, the
// function check and the script call wrapper are given to report with.
struct Rule {
  const char* function;
  const char* tableLabel;
  const char* functionLabel;
  const char* errorLabel;
};

constexpr Rule kExp2Level{"exp2Level", "Profession::exp2Level - PROFESSION",
                          "Profession::exp2Level - PROFESSION.exp2Level", "Profession::exp2Level"};
constexpr Rule kExpUpper2Level{"expUpper2Level", "Profession::expUpper2Level - PROFESSION",
                               "Profession::expUpper2Level - PROFESSION.expUpper2Level",
                               "Profession::expUpper2Level"};
constexpr Rule kIsLearnNumLimit{"formula_isLearnNumLimit",
                                "Profession::isLearnNumLimit - PROFESSION",
                                "Profession::isLearnNumLimit - PROFESSION.formula_isLearnNumLimit",
                                "Profession::isLearnNumLimit"};
constexpr Rule kIsLevelEnough{"formula_isLevelEnough", "Profession::isLevelEnough - PROFESSION",
                              "Profession::isLevelEnough - PROFESSION.formula_isLevelEnough",
                              "Profession::isLevelEnough"};

// Calls the rule with the arguments; the result when it has the type,
// else the fallback.
template <class Result, class... Arguments>
Result callRule(const Rule& rule, int resultType, Result fallback, Arguments... arguments) {
  return orvix::script::ScriptCallResult(rule.errorLabel, fallback, [&](lua_State* L) {
    LuaManager& manager = *LuaManager::getInstance();
    // Table and function are looked up anew on each call, so a script that replaces them takes
    // effect at the next call.
    const luabind::object table = manager.getGlobals()["PROFESSION"];
    // The type is checked before the table is indexed, since indexing something that is not a
    // table would be a script error.
    if (!manager.checkObjType(table, LUA_TTABLE, true, rule.tableLabel)) return fallback;
    const luabind::object function = table[rule.function];
    if (!manager.checkObjType(function, LUA_TFUNCTION, true, rule.functionLabel)) return fallback;
    detail::callProtected(L, 1, function, arguments...);
    // lua_type does no conversion: a rule that returns the string "5" where a number is expected
    // yields the fallback, not 5.
    if (lua_type(L, -1) != resultType) return fallback;
    if constexpr (std::is_same_v<Result, bool>)
      return lua_toboolean(L, -1) != 0;
    else
      return static_cast<Result>(lua_tointeger(L, -1));
  });
}

}  // namespace

int32_t Profession::exp2Level(uint32_t professionId, uint32_t experience) {
  return callRule(kExp2Level, LUA_TNUMBER, int32_t{0}, professionId, experience);
}

int32_t Profession::expUpper2Level(uint32_t professionId, uint32_t experienceLimit) {
  return callRule(kExpUpper2Level, LUA_TNUMBER, int32_t{0}, professionId, experienceLimit);
}

bool Profession::isLearnNumLimit(uint32_t professionId) {
  // The fallback here is true, whereas isLevelEnough falls back to false.
  return callRule(kIsLearnNumLimit, LUA_TBOOLEAN, true, professionId);
}

bool Profession::isLevelEnough(uint32_t characterLevel) const {
  // If exp2Level falls back, level is 0 and the second rule is still asked with that 0.
  const int32_t level = exp2Level(wProfessionID, nExp);
  return callRule(kIsLevelEnough, LUA_TBOOLEAN, false, level, characterLevel);
}

bool Profession::canUseTool(const Item* item, const ItemInfoBase* info) const {
  if (item == nullptr || item->nID == 0 || item->bFreeze || info == nullptr) return false;
  // The first slot holding kProfessionToolFunction decides alone; later slots are not looked at,
  // even when its profession differs. A tool of level 3 is refused while exp2Level gives 2 and
  // accepted from 3 on.
  for (size_t i = 0; i < std::size(info->functionId); ++i) {
    if (info->functionId[i] != kProfessionToolFunction) continue;
    if (info->valueX[i] != wProfessionID) return false;
    return static_cast<int32_t>(info->_cLvl) <= exp2Level(wProfessionID, nExp);
  }
  return false;
}

}  // namespace zephrin
