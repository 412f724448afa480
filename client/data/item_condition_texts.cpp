// The text lines of conditions of use: levels, jobs, skills, professions,
// quests, reputations and the script-made kinds.
#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "item_text_world.h"
#include "orvix/kernel/logger.h"
#include "script_calls.h"

namespace cvdata {
namespace {

// Turns one condition of use, a kind and a packed 32-bit value, into a line of text.
// getConditionString is the entry: it unpacks the value as the kind demands, takes names from the
// string table, the game world or the scripts, and puts them through a format found by key.
// keyFormat and throughString hold their results to 255 bytes and return strings of their own.
// After the switch one common step marks the text of an unmet condition; kinds that return early
// skip it.
constexpr size_t kLineLimit = 255;  // a 256-byte buffer with its zero

// The key's text is itself the format, so the kinds of the arguments must suit its conversions.
// The result is copied out, so it outlives the buffers that the string table reuses.
std::string keyFormat(const char* key, std::initializer_list<FormatArg> args) {
  std::string out;
  FormatChecked(out, kLineLimit, StringRes::instance().getString(key), args);
  return out;
}

// Script text goes in as an argument, not as the format, so a percent sign in it is printed as it
// stands. A longer text is cut to 255 bytes.
std::string throughString(const std::string& text) {
  std::string out;
  FormatChecked(out, kLineLimit, "%s", {text});
  return out;
}

// A string answer of table.function, else an empty name.
template <class... Args>
std::string scriptName(const char* table, const char* function, const char* tableLabel,
                       const char* functionLabel, const char* callLabel, Args... args) {
  std::string text;
  int kind = LUA_TNONE;
  // A failed call clears the text, so the caller formats an empty name instead of stopping. The
  // kind of the answer is not looked at here.
  if (!callScriptText(table, function, tableLabel, functionLabel, callLabel, text, kind, args...))
    text.clear();
  return text;
}

std::string skillText(uint32_t value, const char* withLevel, const char* withoutLevel) {
  // The id is in the upper 16 bits and the level in the lower part: 0x00640003 asks for skill 100
  // at level 3.
  const uint16_t id = static_cast<uint16_t>(value >> 16);
  const uint8_t level = static_cast<uint8_t>(value & 0xFFFF);
  const SkillBookRecord skill = world::skillRecord(id, level);
  // A record with id 0 means that the skill was not found; the line is then the bare NAME_NULL
  // text, without either format.
  if (skill.id == 0) {
    orvix::kernel::LogError("[ItemDB::getConditionString] skill not find! id:%d, level:%d \r\n",
                            value >> 16, value & 0xFFFF);
    return StringRes::instance().getString("NAME_NULL");
  }
  // The level of the record found, not the one asked for, chooses the format and is the number
  // printed.
  if (skill.level != 0) return keyFormat(withLevel, {skill.name, skill.level});
  return keyFormat(withoutLevel, {skill.name});
}

// Tells getConditionString whether to go on to the marking step or to leave its output empty.
enum class Marking : uint8_t { Apply, Skip };

// Kind 30: the scripts' own text; Skip when the scripts cannot give one.
Marking scriptedText(uint32_t value, std::string& text) {
  constexpr const char* kPrefix = "[ItemDBClient::getConditionString]";
  // Set through the lambda's reference, because a return inside the lambda leaves only the lambda.
  Marking marking = Marking::Apply;
  orvix::script::ScriptCall("[ItemDBClient::getConditionString]: Func.doExe()", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object table = manager->getGlobals()["Func"];
    if (luabind::type(table) != LUA_TTABLE) {
      orvix::kernel::LogError("%s: Func is not table! \r\n", kPrefix);
      marking = Marking::Skip;
      return;
    }
    const luabind::object function = table["doExe"];
    if (luabind::type(function) != LUA_TFUNCTION) {
      orvix::kernel::LogError("%s: Func.doExe is not function! \r\n", kPrefix);
      marking = Marking::Skip;
      return;
    }
    const luabind::object answer = luabind::call_function<luabind::object>(function, 4, value);
    // An answer that is no string keeps Apply: the text stays empty but still goes through the
    // marking.
    if (luabind::type(answer) != LUA_TSTRING) return;
    std::string result = luabind::object_cast<std::string>(answer);
    // A text of 255 bytes is the longest taken. A longer one is refused whole, unlike the other
    // script texts, which are cut.
    if (result.size() >= 256) {
      orvix::kernel::LogError("%s: Func.doExe() return string length over range! \r\n", kPrefix);
      marking = Marking::Skip;
      return;
    }
    text = std::move(result);
  });
  return marking;
}

}  // namespace

// The result replaces out. With markUnmet set, the text of a condition that fails its test is put
// between prefix and suffix, either of which may be null.
void ItemDBClient::getConditionString(std::string& out, uint8_t kind, uint32_t value,
                                      bool markUnmet, const char* suffix, const char* prefix) {
  StringRes& strings = StringRes::instance();
  const uint32_t hi = value >> 16;
  const uint32_t lo = value & 0xFFFF;
  const auto v = static_cast<int32_t>(value);
  // Cleared before the switch, so that the early returns leave an empty text and not the caller's
  // old one.
  out.clear();
  std::string text;
  switch (kind) {
    case 1: text = keyFormat("STRING_CONDITION_LEVEL", {value}); break;
    case 2: text = keyFormat("STRING_CONDITION_JOB", {strings.getJobString(v)}); break;
    case 3:
      text = keyFormat("STRING_CONDITION_SEX", {strings.getSexString(static_cast<uint8_t>(value))});
      break;
    case 4: text = keyFormat("STRING_CONDITION_RACE", {strings.getRaceString(v)}); break;
    // The item id is in the upper half and the count in the lower. getItemInfo answers an unknown
    // id with its default record, so the result can be used without a null check.
    case 5: text = keyFormat("STRING_CONDITION_ITEM", {getItemInfo(hi)->sName, lo}); break;
    case 6:
      text = skillText(value, "STRING_CONDITION_SKILL_AND_LV", "STRING_CONDITION_SKILL");
      break;
    case 7: text = keyFormat("STRING_CONDITION_PROFESSION", {world::professionName(hi), lo}); break;
    case 8:
      // This kind splits the value at bit 23 instead of bit 16: 0x01000005 gives profession 2 and
      // the number 5.
      text = keyFormat("STRING_CONDITION_RECIPE",
                       {world::professionName((value >> 23) & 0xFF), value & 0x7FFFFF});
      break;
    // Leaves the text empty but still reaches the marking, unlike an unknown kind.
    case 9: break;
    case 10:
      // A finished quest gives no line; the name is asked for only while the quest is open.
      if (!world::isTaskFinished(value))
        text = keyFormat("STRING_CONDITION_QUEST_COMPLETE", {world::taskName(value)});
      break;
    case 11:
      if (!world::hasTask(value))
        text = keyFormat("STRING_CONDITION_QUEST_HAVE", {world::taskName(value)});
      break;
    case 12:
      text = keyFormat("STRING_CONDITION_TARGET_TYPE", {strings.getItemTypeString(v)});
      break;
    case 14: text = keyFormat("STRING_CONDITION_STR", {value}); break;
    case 15: text = keyFormat("STRING_CONDITION_VIT", {value}); break;
    case 16: text = keyFormat("STRING_CONDITION_INT", {value}); break;
    case 17: text = keyFormat("STRING_CONDITION_AGI", {value}); break;
    case 18: text = keyFormat("STRING_CONDITION_TARGET_LEVEL", {value}); break;
    case 19: text = keyFormat("STRING_CONDITION_TARGET_JOB", {strings.getPetJobString(v)}); break;
    case 20: text = keyFormat("STRING_CONDITION_TARGET_RACE", {strings.getRaceString(v)}); break;
    case 21:
      text =
          skillText(value, "STRING_CONDITION_TARGET_SKILL_AND_LV", "STRING_CONDITION_TARGET_SKILL");
      break;
    case 22: text = keyFormat("STRING_NEED_TARGET_STR", {value}); break;
    case 23: text = keyFormat("STRING_NEED_TARGET_VIT", {value}); break;
    case 24: text = keyFormat("STRING_NEED_TARGET_INT", {value}); break;
    case 25: text = keyFormat("STRING_NEED_TARGET_AGI", {value}); break;
    case 30:
      if (scriptedText(value, text) == Marking::Skip) return;
      break;
    case 31: text = keyFormat("STRING_CONDITION_INV_EMPTY", {value}); break;
    case 37: {
      const std::string faction =
          scriptName("FACTION", "getFactionName", "[ItemDBClient::getConditionString] - FACTION",
                     "[ItemDBClient::getConditionString] - FACTION.getFactionName",
                     "[ItemDBClient::getConditionString]", hi);
      // The upper half names the faction and the lower half is the amount: 0x0003012C is faction 3
      // with 300.
      text = keyFormat("STRING_NEED_REPUTATION", {faction, lo});
      break;
    }
    case 38: {
      constexpr const char* kCall = "[CDlgItem::testCondition_Reputation]";
      const std::string faction = scriptName(
          "FACTION", "getFactionName", "[CDlgItem::testCondition_ReputationRank] - FACTION",
          "[CDlgItem::testCondition_ReputationRank] - FACTION.getFactionName", kCall, hi);
      const std::string rank = scriptName(
          "REPUTATION", "getRankName", "[CDlgItem::testCondition_ReputationRank] - REPUTATION",
          "[CDlgItem::testCondition_ReputationRank] - REPUTATION.getRankName", kCall, lo);
      text = keyFormat("STRING_NEED_REPUTATION_RANK", {faction, rank});
      break;
    }
    case 41:
    case 42: {
      std::string made;
      orvix::script::ScriptCall(
          "[CDlgItem::testCondition_Reputation] Peerage.makeConditionString", [&](lua_State*) {
            // Both kinds share one script function, whose first argument is true for kind 42. If
            // it is no function or its answer is no string, the line stays empty.
            const luabind::object function = DottedValue("Peerage.makeConditionString");
            if (luabind::type(function) != LUA_TFUNCTION) return;
            const luabind::object answer =
                luabind::call_function<luabind::object>(function, kind == 42, value);
            if (luabind::type(answer) == LUA_TSTRING)
              made = luabind::object_cast<std::string>(answer);
          });
      text = throughString(made);
      break;
    }
    case 43:
      // The lower half is passed before the upper half, the reverse of the order in which the
      // reputation kinds use them.
      text = throughString(scriptName(
          "Sociality", "makeSpouseFavorString", "Sociality", "Sociality.makeSpouseFavorString",
          "[CDlgItem::testCondition_Reputation] Sociality.makeSpouseFavorString", lo, hi));
      break;
    case 44:
    case 45: {
      // The title id is the low 16 bits. An unknown title must become an empty text here, as the
      // formatter would print a null pointer as "(null)".
      const char* title = strings.getTitleString(static_cast<uint16_t>(value));
      text = keyFormat(kind == 44 ? "STRING_CONDITION_TITLE" : "STRING_NEED_TARGET_TITLE",
                       {title != nullptr ? title : ""});
      break;
    }
    default: return;  // no text and no marking
  }
  // The condition is tested only when marking is wanted. Prefix and suffix are added after the
  // formatting, so they do not count towards the 255 bytes.
  if (markUnmet && !world::testCondition(kind, value, nullptr))
    out = std::string(prefix != nullptr ? prefix : "") + text + (suffix != nullptr ? suffix : "");
  else
    out = std::move(text);
}

}  // namespace cvdata
