// The running client's answers for the skill teacher: the skill book's
// records and the scripts' proficiency values.
#include <luabind/luabind.hpp>

#include <cmath>

#include "client/data/skill_info_client.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/social/teach_services.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// A script's number as a whole number; 0 for anything else.
int32_t wholeNumber(const luabind::object& answer) {
  // The type is tested before the cast because object_cast throws on a value it cannot convert. A
  // string of digits is not a number here and gives 0.
  if (luabind::type(answer) != LUA_TNUMBER) return 0;
  const double value = luabind::object_cast<double>(answer);
  // Converting NaN, infinity or an out-of-range double to an integer is undefined in C++, so these
  // cases are settled before the cast. For example 12.9 gives 12, 3000000000 gives INT32_MAX and
  // NaN gives 0.
  if (!std::isfinite(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ScriptRequiredProficiency(int32_t level, uint32_t minimum, const char* context) {
  return orvix::script::ScriptCallResult(context, 0, [&](lua_State* L) {
    const luabind::object formula = luabind::globals(L)["formula_caculate_proficiency"];
    return wholeNumber(luabind::call_function<luabind::object>(formula, level, minimum));
  });
}

int32_t ScriptUserProficiency(uint16_t skill) {
  return orvix::script::ScriptCallResult("SkillManager.getProficiency", 0, [&](lua_State* L) {
    const luabind::object table = luabind::globals(L)["SkillManager"];
    // Table and function are each checked before use, so a script that defines neither gives a
    // proficiency of 0.
    if (luabind::type(table) != LUA_TTABLE) return 0;
    const luabind::object function = table["getProficiency"];
    if (luabind::type(function) != LUA_TFUNCTION) return 0;
    // Only the skill id is passed, not the table, so the script function must take the id as its
    // first parameter.
    return wholeNumber(luabind::call_function<luabind::object>(function, skill));
  });
}

std::optional<TeachSkillRecord> SkillBookRecord(uint16_t id, uint8_t level) {
  CDlgSkill* book = CDlgSkill::Instance();
  const cvdata::SkillInfoClient* info =
      book != nullptr ? book->GetSkillInfoClient(id, level) : nullptr;
  // The book can hand back its default record instead of null; without the isDefault test that
  // record would pass for a real skill.
  if (info == nullptr || book->tables().isDefault(info)) return std::nullopt;
  TeachSkillRecord record;
  record.level = info->_cLevel;
  record.name = info->name;
  record.icon = static_cast<uint32_t>(info->_nIcon);
  record.description = info->_sDesc;
  for (int i = 0; i < 3; ++i)
    record.limits[static_cast<size_t>(i)] = {info->learnLimitKind(i), info->learnLimitParameter(i)};
  return record;
}

std::optional<TeachBookEntry> SkillBookEntry(int32_t index) {
  CDlgSkill* book = CDlgSkill::Instance();
  const auto* entry = book != nullptr ? book->getSkill(index) : nullptr;
  // Null covers both a missing book and a place without an entry. The three fields are copied, so
  // the caller keeps no pointer into the book.
  if (entry == nullptr) return std::nullopt;
  return TeachBookEntry{entry->_cType, entry->_wSkillId, entry->_cSkillLvl};
}

}  // namespace client::dialogs
