// The task constants and the two task functions for scripts.
#include <luabind/luabind.hpp>

#include "common/constant_table.h"
#include "orvix/kernel/logger.h"
#include "script/registration_once.h"
#include "zephrin/task_access.h"

namespace zephrin {
namespace {

// Publishes the task constants and two id helpers to scripts. registerTaskScript first asks the
// registration guard, then sets each table row as a global number and binds the functions in the
// global scope, where transformHypertextID goes by the name taskTransformHypertextID. Row order
// does not matter, because scripts find each value by name.
constexpr constants::Entry kTaskConstants[] = {
    {"MAX_COMPLETE_TASK_NUM", 2560},
    {"ENTITYTYPE_NPC", 0},
    {"ENTITYTYPE_ITEM", 1},
    {"ENTITYTYPE_ERROR", 255},
    {"SWIDGET_ERROR", 0},
    {"SWIDGET_CONDITION", 1},
    {"SWIDGET_EXECUTE", 2},
    {"EXECUTE_TYPE_NULL", 0},
    {"EXECUTE_TYPE_NODONG", 1},
    {"EXECUTE_TYPE_CONVERSATION", 2},
    {"EXECUTE_TYPE_DOING", 3},
    {"EXECUTE_TYPE_EXCHANGE", 4},
    {"EXECUTE_TYPE_TASK_ACCEPT", 5},
    {"EXECUTE_TYPE_TASK_COMPLETE", 6},
    {"EXECUTE_TYPE_TASK_COMPLETE_RE", 8},
    {"EXECUTE_TYPE_TASK_ACCEPT_RE", 7},
    {"EXECUTE_TYPE_TASK_NO_COMPLETE", 9},
    {"EXECUTE_TYPE_TASK_LV_NO_ENOUGH", 10},
    {"TASK_TIME_TYPE_NULL", TASK_TIME_TYPE_NULL},
    {"TASK_TIME_TYPE_LIMIT", TASK_TIME_TYPE_LIMIT},
    {"TASK_TIME_TYPE_OVER", TASK_TIME_TYPE_OVER},
    {"TASK_TASKNEED_ITEM", 1},
    {"TASK_TASKNEED_PET", 2},
    {"TASK_TASKNEED_MONSTER", 3},
    {"TASK_TASKNEED_EVENTDONE", 4},
    {"TASKNEED_EVENTEXT", 5},
    {"TASK_SUCCEED_WAIT", 5},
    {"LUA_SUCCEED", 1},
    {"LUA_BATTLE_END_SUCCESS", 7},
    {"LUA_ERROR", 0},
};

bool inLinkRange(int32_t id) { return id >= -32767 && id <= 60000; }

}  // namespace

int32_t transformHypertextID(int32_t taskId, int32_t widgetId) {
  if (!inLinkRange(taskId) || !inLinkRange(widgetId)) {
    orvix::kernel::LogError("[transformHypertextID]: par(task:%d, widget:%d) error!", taskId,
                            widgetId);
    return 0;
  }
  // The widget id fills the high half and the task id the low half: widget 2 and task 5 give
  // 0x00020005, or 131077. The masks keep a negative task id, whose upper bits are set, from
  // overwriting the widget half, and the unsigned shift stays defined for widget ids of 32768 and
  // more.
  const uint32_t link =
      (static_cast<uint32_t>(widgetId) & 0xFFFFu) << 16 | (static_cast<uint32_t>(taskId) & 0xFFFFu);
  return static_cast<int32_t>(link);
}

bool ifQuestGut(int32_t id) { return id >= 1 && id <= 1000; }

void registerTaskScript(lua_State* L) {
  // When the guard declines, neither constants nor functions are registered.
  if (!orvix::script::beginScriptRegistration(L, "registerTaskScript")) return;
  for (const constants::Entry& entry : kTaskConstants)
    constants::setGlobalNumber(L, entry.name, entry.value);
  luabind::module(L)[luabind::def("ifQuestGut", &ifQuestGut),
                     luabind::def("taskTransformHypertextID", &transformHypertextID)];
}

}  // namespace zephrin
