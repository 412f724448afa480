// The prize lists of a widget and the widget lookup by task and widget id.
#include <luabind/luabind.hpp>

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

// Reads reward lists out of a script widget and finds widgets by task and widget id. A PrizeList
// describes one list by its field name, log texts and room; the three getters pass their
// descriptor to readPrizes, which walks a flat array of alternating ids and counts. getWidget asks
// the scripts' Task table instead and hands back a view only if a table came out. The getters do
// not report how many pairs they stored, so callers must preset their arrays to recognise unused
// slots.
struct PrizeList {
  const char* field;
  const char* label;      // the operation
  const char* argLabel;   // the check of "_tArg"
  const char* itemLabel;  // the check of each element
  const char* overLine;
  int limit;
};

// The limit must not exceed the arrays of the getter that uses the descriptor, since readPrizes
// knows no other bound.
constexpr PrizeList kPrizeItem = {"_tGetPrizeItem",
                                  "LuaWidgetCommon::getPrizeItem",
                                  "LuaWidgetCommon::getPrizeItem -- _tArg",
                                  "LuaWidgetCommon::getPrizeItem -- objarg[i]",
                                  "[LuaWidgetCommon::getPrizeItem]: item count over range(%d)!\r\n",
                                  4};
constexpr PrizeList kSelectItem = {
    "_tGetSelectItem",
    "LuaWidgetCommon::getSelectItem",
    "LuaWidgetCommon::getSelectItem -- _tArg",
    "LuaWidgetCommon::getSelectItem -- objarg[i]",
    "[LuaWidgetCommon::getSelectItem]: item count over range(%d)!\r\n",
    4};
constexpr PrizeList kPrizePet = {"_tGetPrizePet",
                                 "LuaWidgetCommon::getPrizePet",
                                 "LuaWidgetCommon::getPrizePet -- _tArg",
                                 "LuaWidgetCommon::getPrizePet -- objarg[i]",
                                 "[LuaWidgetCommon::getPrizePet]: pet count over range(%d)!\r\n",
                                 1};

// Pairs of "_tArg" into ids and counts, at most list.limit of them.
bool readPrizes(const luabind::object& widget, const PrizeList& list, int32_t* ids,
                int32_t* counts) {
  return ScriptCallResult(list.label, false, [&](lua_State* L) -> bool {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object prize;
    // A widget without this field fails without a log line; once the field is there, a missing
    // _tArg is logged.
    if (!typed(L, widget, list.field, LUA_TTABLE, false, list.label, prize)) return false;
    luabind::object args;
    if (!typed(L, prize, "_tArg", LUA_TTABLE, true, list.argLabel, args)) return false;
    const int count = manager->getTableCount(args);
    int stored = 0;
    // Lua counts from 1, so ids sit at odd and counts at even places. With four elements i takes 1
    // and 3; a fifth without partner is ignored.
    for (int i = 1; i < count; i += 2) {
      const luabind::object id = task_fields::field(L, args, static_cast<uint32_t>(i));
      const luabind::object amount = task_fields::field(L, args, static_cast<uint32_t>(i + 1));
      if (!manager->checkObjType(id, LUA_TNUMBER, true, list.itemLabel) ||
          !manager->checkObjType(amount, LUA_TNUMBER, true, list.itemLabel))
        return false;
      // Tested before the store, so a fifth pair is not written when the limit is 4, though the
      // first four already are when false is returned.
      if (stored == list.limit) {
        // overLine is the format itself, so each descriptor's text needs exactly one %d.
        LogError(list.overLine, list.limit);
        return false;
      }
      ids[stored] = static_cast<int32_t>(integerOf(L, id));
      counts[stored] = static_cast<int32_t>(integerOf(L, amount));
      ++stored;
    }
    return true;
  });
}

}  // namespace

bool LuaWidgetCommon::getPrizeItem(int32_t ids[4], int32_t counts[4]) const {
  return readPrizes(object_, kPrizeItem, ids, counts);
}

bool LuaWidgetCommon::getSelectItem(int32_t ids[4], int32_t counts[4]) const {
  return readPrizes(object_, kSelectItem, ids, counts);
}

// Two single integers stand in as arrays of one element, which works only while kPrizePet keeps
// its limit at 1.
bool LuaWidgetCommon::getPrizePet(int32_t& petId, int32_t& second) const {
  return readPrizes(object_, kPrizePet, &petId, &second);
}

bool LuaWidgetCommon::getWidget(int32_t taskId, int32_t widgetId, LuaWidgetCommon& out) {
  constexpr const char* kLabel = "LuaWidgetCommon::getWidget";
  lua_State* state = LuaManager::getInstance()->getCurrentState();
  const luabind::object found = ScriptCallResult(
      kLabel, script_fields::nilObject(state), [&](lua_State* L) -> luabind::object {
        LuaManager* manager = LuaManager::getInstance();
        luabind::object tasks;
        luabind::object finder;
        if (!typed(L, manager->getGlobals(), "Task", LUA_TTABLE, true, kLabel, tasks) ||
            !typed(L, tasks, "findWidgetByID", LUA_TFUNCTION, true, kLabel, finder))
          return script_fields::nilObject(L);
        // Called without the Task table as self, like Task.findWidgetByID(taskId, widgetId, label)
        // in a script.
        return luabind::call_function<luabind::object>(finder, taskId, widgetId, kLabel);
      });
  const LuaWidgetCommon widget(found);
  // The table check in the constructor does not log, so the line for a missing widget comes from
  // here.
  if (!widget.isValid()) {
    LogError("[LuaWidgetCommon::getWidget]: widget(taskid:%d, widgetid:%d) not find!\r\n", taskId,
             widgetId);
    return false;
  }
  out = widget;
  return true;
}

}  // namespace zephrin
