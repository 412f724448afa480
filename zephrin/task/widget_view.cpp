// The widget view: time rules, texts and requirements of one widget table.
#include <luabind/luabind.hpp>

#include <cstring>

#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "task/task_fields.h"
#include "zephrin/task_access.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;
using orvix::script::ScriptCallResult;
using task_fields::integerOf;
using task_fields::typed;

// Reads texts, time rules and requirements from one widget table. The text getters share readText,
// which opens a call scope, checks for a string and leaves the caller's text alone when the check
// fails. getTaskInfo fills a record in steps, time type, then limit, then requirements, and stops
// at the first failure, so the record may be partly written; getTaskInfoOf wraps a raw object and
// tests it before that. Neither clears the record, so the caller must, as
// LuaTaskCommon::getTaskInfo does.
bool readText(const luabind::object& widget, const char* key, const char* label, const char* line,
              std::string& text) {
  return ScriptCallResult(label, false, [&](lua_State* L) {
    luabind::object value;
    if (!typed(L, widget, key, LUA_TSTRING, true, label, value)) {
      LogError("%s", line);
      return false;
    }
    text = task_fields::textOf(L, value);
    return true;
  });
}

// One requirement element into its entry; false on a wrong type.
bool readNeed(lua_State* L, const luabind::object& list, uint32_t index, bool readShow,
              TaskNeedEntry& entry) {
  LuaManager* manager = LuaManager::getInstance();
  const luabind::object element = task_fields::field(L, list, index);
  if (!manager->checkObjType(element, LUA_TTABLE, true, "LuaWidgetCommon::getNeedInfo - objdb"))
    return false;
  luabind::object value;
  if (!typed(L, element, "_nType", LUA_TNUMBER, true, "LuaWidgetCommon::getNeedInfo - _nType",
             value))
    return false;
  entry.cType = static_cast<uint8_t>(integerOf(L, value));
  if (!typed(L, element, "_nID", LUA_TNUMBER, true, "LuaWidgetCommon::getNeedInfo - _nID", value))
    return false;
  entry.nID = static_cast<uint32_t>(integerOf(L, value));
  if (!typed(L, element, "_nNeed", LUA_TNUMBER, true, "LuaWidgetCommon::getNeedInfo - _nNeed",
             value))
    return false;
  entry.cNeed = static_cast<uint8_t>(integerOf(L, value));
  // Set before the early return, so entries count as shown when readShow is off; bHidden is the
  // reverse of _bShow.
  entry.bHidden = 0;
  if (!readShow) return true;
  if (!typed(L, element, "_bShow", LUA_TBOOLEAN, true, "LuaWidgetCommon::getNeedInfo - _bShow",
             value))
    return false;
  if (!luabind::object_cast<bool>(value)) entry.bHidden = 1;
  return true;
}

}  // namespace

// An object that is no table gives an invalid view without a log line, so callers report it where
// it matters. object_ must be declared before valid_, whose check reads it.
LuaWidgetCommon::LuaWidgetCommon(luabind::object widget)
    : object_(std::move(widget)),
      valid_(LuaManager::getInstance()->checkObjType(object_, LUA_TTABLE, false,
                                                     "LuaWidgetCommon::check")) {}

int32_t LuaWidgetCommon::getTimeType() const {
  return task_fields::numberField(
      object_, "_nTimeType", "LuaWidgetCommon::getTimeType",
      "[LuaWidgetCommon::getTimeType]: Task._nTimeType is not number!\r\n", -1);
}

int32_t LuaWidgetCommon::getTimeLimit() const {
  return task_fields::numberField(object_, "_nTimeLimit", "LuaWidgetCommon::getTimeLimit",
                                  "[LuaWidgetCommon::getTimeLimit]: _nTimeLimit is not number!\r\n",
                                  0);
}

bool LuaWidgetCommon::getDesc(std::string& text) const {
  return readText(object_, "_sDesc", "LuaWidgetCommon::getDesc",
                  "[LuaWidgetCommon::getDesc]: _sDesc is not string!\r\n", text);
}

bool LuaWidgetCommon::getDescReward(std::string& text) const {
  return readText(object_, "_sDesc_Reward", "LuaWidgetCommon::getDescReward",
                  "[LuaWidgetCommon::getDescReward]: _sDesc_Reward is not string!\r\n", text);
}

bool LuaWidgetCommon::getDescNeed(std::string& text) const {
  return readText(object_, "_sDesc_Need", "LuaWidgetCommon::getDescNeed",
                  "[LuaWidgetCommon::getDescNeed]: _sDesc_Need is not string!\r\n", text);
}

bool LuaWidgetCommon::getNeedInfo(TaskNeedInfo& info, bool readShow) const {
  return ScriptCallResult("LuaWidgetCommon::getNeedInfo", false, [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object list;
    // No list means no requirements and counts as success, without a log line.
    if (!typed(L, object_, "_tDBList", LUA_TTABLE, false, "LuaWidgetCommon::getNeedInfo", list))
      return true;
    const int count = manager->getTableCount(list);
    // The record has room for four requirements; later elements are ignored.
    const int used = count < kTaskNeedEntries ? count : kTaskNeedEntries;
    for (int i = 0; i < used; ++i) {
      TaskNeedEntry entry;
      // The local copy starts with the record's bytes, so parts of the entry that readNeed does
      // not reach keep their content.
      std::memcpy(&entry, &info.entries[i], sizeof entry);
      // Lua arrays start at 1, so entry 0 comes from element 1; with six elements only 1 to 4 are
      // read.
      const bool read = readNeed(L, list, static_cast<uint32_t>(i + 1), readShow, entry);
      // Copied back before the result is tested, so fields read ahead of a bad one still reach the
      // record.
      std::memcpy(&info.entries[i], &entry, sizeof entry);
      if (!read) return false;
    }
    return true;
  });
}

bool LuaWidgetCommon::getTaskInfo(TaskNeedInfo& info, bool readShow) const {
  const int32_t timeType = getTimeType();
  // Compared before the cast to eight bits, which would turn -1 into 255 and hide the failure.
  if (timeType == -1) return false;
  info.nTimeType = static_cast<uint8_t>(timeType);
  // Type 0 needs no limit. For others a limit of 0 fails, which also covers a field that could not
  // be read, since getTimeLimit then returns 0.
  if (info.nTimeType != 0) {
    info.nTimeLimit = static_cast<uint32_t>(getTimeLimit());
    if (info.nTimeLimit == 0) return false;
  }
  return getNeedInfo(info, readShow);
}

bool LuaWidgetCommon::getTaskInfoOf(const luabind::object& widget, TaskNeedInfo& info,
                                    bool readShow) {
  const LuaWidgetCommon view(widget);
  if (!view.isValid()) return false;
  return view.getTaskInfo(info, readShow);
}

}  // namespace zephrin
