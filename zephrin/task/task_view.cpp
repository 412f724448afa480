// The task view: fields of one task table and calls of its methods.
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

// Gives native code typed access to one script task table. The static lookups ask the scripts'
// global Task table for a task and wrap the answer in a view, whose validity they test before
// going on, since the getters do not test it themselves. A getter opens a call scope, checks the
// Lua type of a field and converts it, or returns a fixed fallback. Questions about time,
// requirements and texts are passed to a widget view built from what a task method returns.
lua_State* currentState() { return LuaManager::getInstance()->getCurrentState(); }

// A task method called with the task itself; nil when the field is no
// function (the check logged when log is set) or the call fails.
luabind::object callMethod(const luabind::object& task, const char* name, const char* label,
                           bool log) {
  return ScriptCallResult(label, script_fields::nilObject(currentState()),
                          [&](lua_State* L) -> luabind::object {
                            luabind::object method;
                            if (!typed(L, task, name, LUA_TFUNCTION, log, label, method))
                              return script_fields::nilObject(L);
                            return luabind::call_function<luabind::object>(method, task);
                          });
}

// Yields true for an unreadable flag as well as for a failed call, so a false result means that
// the table really holds false.
bool readFlag(const luabind::object& task, const char* key, const char* label, const char* line) {
  return ScriptCallResult(label, true, [&](lua_State* L) -> bool {
    luabind::object value;
    if (!typed(L, task, key, LUA_TBOOLEAN, true, label, value)) {
      LogError("%s", line);
      return true;
    }
    return luabind::object_cast<bool>(value);
  });
}

}  // namespace

// The check reads object_, not the emptied parameter, so object_ must be declared before valid_ in
// the class. It logs a wrong type, so the lookups below can return without a line of their own.
LuaTaskCommon::LuaTaskCommon(luabind::object task)
    : object_(std::move(task)),
      valid_(LuaManager::getInstance()->checkObjType(object_, LUA_TTABLE, true,
                                                     "LuaTaskCommon::check")) {}

luabind::object LuaTaskCommon::findTaskByID(int32_t taskId) {
  constexpr const char* kLabel = "LuaTaskCommon::findTaskByID";
  return ScriptCallResult(
      kLabel, script_fields::nilObject(currentState()), [&](lua_State* L) -> luabind::object {
        LuaManager* manager = LuaManager::getInstance();
        luabind::object tasks;
        luabind::object finder;
        if (!typed(L, manager->getGlobals(), "Task", LUA_TTABLE, true, kLabel, tasks) ||
            !typed(L, tasks, "findByID", LUA_TFUNCTION, true, kLabel, finder))
          return script_fields::nilObject(L);
        // The finder gets the id and a label but not the Task table, so on the script side it has
        // to be a plain function, not one declared with a colon.
        return luabind::call_function<luabind::object>(finder, taskId, kLabel);
      });
}

bool LuaTaskCommon::getTask(int32_t taskId, LuaTaskCommon& out) {
  const LuaTaskCommon task(findTaskByID(taskId));
  if (!task.isValid()) return false;
  // Copied only after the validity test, so out keeps its old value when the task is not found.
  out = task;
  return true;
}

bool LuaTaskCommon::getTaskTimeLimit(int32_t taskId, int32_t& timeType, int32_t& timeLimit) {
  if (taskId <= 0) {
    LogError("[LuaTaskCommon::getTaskTimeLimit]: nTaskID(%d) <= 0, error! \r\n", taskId);
    return false;
  }
  const LuaTaskCommon task(findTaskByID(taskId));
  if (!task.isValid()) return false;
  const LuaWidgetCommon widget(task.getCompleteConWidget());
  if (!widget.isValid()) return false;
  // From here the result is true even if a field cannot be read; the type then arrives as -1 and
  // the limit as 0.
  timeType = widget.getTimeType();
  timeLimit = widget.getTimeLimit();
  return true;
}

bool LuaTaskCommon::getTaskName(int32_t taskId, std::string& name) {
  const LuaTaskCommon task(findTaskByID(taskId));
  return task.isValid() && task.getName(name);
}

luabind::object LuaTaskCommon::getCompleteConWidget() const {
  return callMethod(object_, "getCompleteConWidget", "LuaTaskCommon::getCompleteConWidget", true);
}

luabind::object LuaTaskCommon::getCompleteExeWidget() const {
  return callMethod(object_, "getCompleteExeWidget", "LuaTaskCommon::getCompleteExeWidget", true);
}

luabind::object LuaTaskCommon::findWidgetByID(int32_t widgetId) const {
  constexpr const char* kLabel = "LuaTaskCommon::findWidgetByID";
  return ScriptCallResult(
      kLabel, script_fields::nilObject(currentState()), [&](lua_State* L) -> luabind::object {
        luabind::object method;
        // Unlike the two complete-widget methods, a missing findWidgetByID is not logged by this
        // check; getBrowseDesc reports the miss itself.
        if (!typed(L, object_, "findWidgetByID", LUA_TFUNCTION, false, kLabel, method))
          return script_fields::nilObject(L);
        // The task goes in first as self, so a method declared with a colon gets its arguments in
        // the right places.
        return luabind::call_function<luabind::object>(method, object_, widgetId, kLabel);
      });
}

int32_t LuaTaskCommon::getID() const {
  return task_fields::numberField(object_, "_nID", "LuaTaskCommon::getID",
                                  "[LuaTaskCommon::getID]: Task._nID is not number!\r\n", -1);
}

bool LuaTaskCommon::getName(std::string& name) const {
  constexpr const char* kLabel = "LuaTaskCommon::getName";
  return ScriptCallResult(kLabel, false, [&](lua_State* L) -> bool {
    luabind::object value;
    // A failed check leaves name as the caller passed it.
    if (!typed(L, object_, "_sName", LUA_TSTRING, true, kLabel, value)) return false;
    name = task_fields::textOf(L, value);
    return true;
  });
}

bool LuaTaskCommon::getPrizeShow_Accept() const {
  return readFlag(object_, "_bPrizeShow_Accept", "LuaTaskCommon::getPrizeShow_Accept",
                  "[LuaTaskCommon::getPrizeShow_Accept]: Task._bPrizeShow_Accept is not bool!\r\n");
}

bool LuaTaskCommon::getPrizeShow_Browse() const {
  return readFlag(object_, "_bPrizeShow_Browse", "LuaTaskCommon::getPrizeShow_Browse",
                  "[LuaTaskCommon::getPrizeShow_Browse]: Task._bPrizeShow_Browse is not bool!\r\n");
}

bool LuaTaskCommon::getPrizeShow_Complete() const {
  return readFlag(
      object_, "_bPrizeShow_Complete", "LuaTaskCommon::getPrizeShow_Complete",
      "[LuaTaskCommon::getPrizeShow_Complete]: Task._bPrizeShow_Complete is not bool!\r\n");
}

bool LuaTaskCommon::getTaskInfo(TaskNeedInfo& info, bool readShow) const {
  // Cleared first, so requirement entries beyond those found read as zero; a false result can
  // still leave the record partly filled.
  std::memset(&info, 0, sizeof info);
  const int32_t id = getID();
  // -1 is getID's mark for an unreadable id and must be caught before the cast, which would turn
  // it into 65535.
  if (id == -1) return false;
  info.nTaskID = static_cast<uint16_t>(id);
  return LuaWidgetCommon::getTaskInfoOf(getCompleteConWidget(), info, readShow);
}

bool LuaTaskCommon::getBrowseDesc(std::string& text) const {
  constexpr const char* kLabel = "LuaTaskCommon::getBrowseDesc";
  int32_t widgetId = 0;
  int32_t acceptTaskId = 0;
  // Both ids are read in one scope, and the widget is looked up after that scope has closed.
  const bool found = ScriptCallResult(kLabel, false, [&](lua_State* L) -> bool {
    luabind::object value;
    if (!typed(L, object_, "_nAcceptID", LUA_TNUMBER, true,
               "LuaTaskCommon::getBrowseDesc - widgetid", value)) {
      LogError("[LuaTaskCommon::getBrowseDesc]: Task._nAcceptID is not number!\r\n");
      return false;
    }
    widgetId = static_cast<int32_t>(integerOf(L, value));
    if (!typed(L, object_, "_nAcceptTaskID", LUA_TNUMBER, true,
               "LuaTaskCommon::getBrowseDesc - taskid", value)) {
      LogError("[LuaTaskCommon::getBrowseDesc]: Task._nAcceptTaskID is not number!\r\n");
      return false;
    }
    acceptTaskId = static_cast<int32_t>(integerOf(L, value));
    return true;
  });
  if (!found) return false;
  LuaWidgetCommon widget;
  // A widget of this task is found through its own table, another task's through the global Task
  // table: in task 12, accept task 12 with widget 3 asks this task for widget 3, while accept task
  // 15 goes to getWidget.
  if (acceptTaskId == getID()) {
    widget = LuaWidgetCommon(findWidgetByID(widgetId));
    if (!widget.isValid()) {
      LogError("[LuaTaskCommon::getBrowseDesc]: widget(%d) is not find!\r\n", widgetId);
      return false;
    }
  } else if (!LuaWidgetCommon::getWidget(acceptTaskId, widgetId, widget)) {
    LogError("[LuaTaskCommon::getBrowseDesc]: widget(taskID: %d, widgetID: %d) not find!\r\n",
             acceptTaskId, widgetId);
    return false;
  }
  return widget.getDesc(text);
}

bool LuaTaskCommon::getDescReward(std::string& text) const {
  // The reward and need texts come from the widget of getCompleteExeWidget, while time limit and
  // requirements come from that of getCompleteConWidget.
  const LuaWidgetCommon widget(getCompleteExeWidget());
  if (!widget.isValid()) {
    orvix::kernel::LogInfo(
        "[LuaTaskCommon::getDescReward]: task(%d), getCompleteExeWidget not find!\r\n", getID());
    return false;
  }
  return widget.getDescReward(text);
}

bool LuaTaskCommon::getDescNeed(std::string& text) const {
  const LuaWidgetCommon widget(getCompleteExeWidget());
  if (!widget.isValid()) {
    LogError("[LuaTaskCommon::getDescNeed]: task(%d), getCompleteExeWidget not find!\r\n", getID());
    return false;
  }
  return widget.getDescNeed(text);
}

}  // namespace zephrin
