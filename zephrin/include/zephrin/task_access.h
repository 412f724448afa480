#pragma once
// Native views of the task scripts' tables. A task is a script table made
// of widgets (script tables of its steps); the global "Task" finds tasks
// and widgets by id. The views read fields by name, check their types, log
// and fall back when a field is missing or of another type, and fill plain
// records for the quest dialogs. They never change the tables. Every read
// and call runs in the runtime's call scope: a script error is logged with
// the operation's label and the operation gives its fallback.
#include <cstddef>
#include <cstdint>
#include <string>

#include <luabind/object.hpp>

struct lua_State;

namespace zephrin {

// A widget's time rule.
enum TASKTIMETYPE : int32_t {
  TASK_TIME_TYPE_NULL = 0,
  TASK_TIME_TYPE_LIMIT = 1,
  TASK_TIME_TYPE_OVER = 2,
};

inline constexpr int kTaskNeedEntries = 4;

#pragma pack(push, 1)
// One requirement of a widget.
struct TaskNeedEntry {
  uint8_t cType;
  uint32_t nID;
  uint8_t bHidden;
  uint8_t cNeed;
};
// What the quest dialogs show of a task's requirements; callers clear it.
struct TaskNeedInfo {
  uint16_t nTaskID;
  uint8_t nTimeType;
  uint32_t nTimeLimit;
  uint8_t reserved;
  TaskNeedEntry entries[kTaskNeedEntries];
};
#pragma pack(pop)
static_assert(sizeof(TaskNeedEntry) == 7);
static_assert(offsetof(TaskNeedInfo, nTimeType) == 2);
static_assert(offsetof(TaskNeedInfo, nTimeLimit) == 3);
static_assert(offsetof(TaskNeedInfo, entries) == 8);
static_assert(sizeof(TaskNeedInfo) == 36);

class LuaWidgetCommon {
 public:
  LuaWidgetCommon() = default;
  // Valid when the object is a table (checked without a log line).
  explicit LuaWidgetCommon(luabind::object widget);

  bool isValid() const { return valid_; }
  const luabind::object& object() const { return object_; }

  // Task.findWidgetByID(taskId, widgetId, label) into out; false with an
  // Error line when it gives no table.
  static bool getWidget(int32_t taskId, int32_t widgetId, LuaWidgetCommon& out);

  // "_nTimeType", -1 when it is no number.
  int32_t getTimeType() const;
  // "_nTimeLimit", 0 when it is no number.
  int32_t getTimeLimit() const;
  // "_sDesc", "_sDesc_Reward", "_sDesc_Need" into text; false (text kept)
  // when the field is no string.
  bool getDesc(std::string& text) const;
  bool getDescReward(std::string& text) const;
  bool getDescNeed(std::string& text) const;

  // The requirements of "_tDBList" into the entries, in list order; with
  // readShow, "_bShow" false marks an entry hidden. Elements after the
  // fourth are ignored. False when an element or field has the wrong type;
  // the entries written before stay.
  bool getNeedInfo(TaskNeedInfo& info, bool readShow) const;
  // Time type, time limit (when there is a time rule), then getNeedInfo.
  bool getTaskInfo(TaskNeedInfo& info, bool readShow) const;
  static bool getTaskInfoOf(const luabind::object& widget, TaskNeedInfo& info, bool readShow);

  // The flat "_tArg" list id, count, id, count, ... of "_tGetPrizeItem",
  // "_tGetSelectItem" (at most four pairs) and "_tGetPrizePet" (one pair).
  bool getPrizeItem(int32_t ids[4], int32_t counts[4]) const;
  bool getSelectItem(int32_t ids[4], int32_t counts[4]) const;
  bool getPrizePet(int32_t& petId, int32_t& second) const;

 private:
  luabind::object object_;
  bool valid_ = false;
};

class LuaTaskCommon {
 public:
  LuaTaskCommon() = default;
  // Valid when the object is a table; the check is logged.
  explicit LuaTaskCommon(luabind::object task);

  bool isValid() const { return valid_; }
  const luabind::object& object() const { return object_; }

  // Task.findByID(taskId, label); nil when it cannot be called or fails.
  static luabind::object findTaskByID(int32_t taskId);
  // findTaskByID wrapped; true and out assigned when it is a table.
  static bool getTask(int32_t taskId, LuaTaskCommon& out);
  // The time rule of the task's condition widget.
  static bool getTaskTimeLimit(int32_t taskId, int32_t& timeType, int32_t& timeLimit);
  static bool getTaskName(int32_t taskId, std::string& name);

  // The task's own methods, called with the task as first argument.
  luabind::object getCompleteConWidget() const;
  luabind::object getCompleteExeWidget() const;
  luabind::object findWidgetByID(int32_t widgetId) const;

  // "_nID", -1 when it is no number.
  int32_t getID() const;
  bool getName(std::string& name) const;
  // The prize-show flags, true when missing.
  bool getPrizeShow_Accept() const;
  bool getPrizeShow_Browse() const;
  bool getPrizeShow_Complete() const;

  // The record cleared, the id, then the condition widget's information.
  bool getTaskInfo(TaskNeedInfo& info, bool readShow) const;
  // The description of the accept widget ("_nAcceptTaskID", "_nAcceptID").
  bool getBrowseDesc(std::string& text) const;
  // The reward and requirement texts of the execute widget.
  bool getDescReward(std::string& text) const;
  bool getDescNeed(std::string& text) const;

 private:
  luabind::object object_;
  bool valid_ = false;
};

// The link id of a widget: task id in the low 16 bits, widget id in the
// high 16 bits; 0 with an Error line when either lies outside -32767..60000.
int32_t transformHypertextID(int32_t taskId, int32_t widgetId);
// True for 1..1000.
bool ifQuestGut(int32_t id);

// The task constants as globals and the functions "ifQuestGut" and
// "taskTransformHypertextID".
void registerTaskScript(lua_State* L);

}  // namespace zephrin
