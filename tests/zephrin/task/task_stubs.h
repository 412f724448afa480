// Task scripts as the game writes them, reduced to what the views read: the
// global "Task" with its finders, tasks with condition and execute widgets,
// and widgets with requirement lists, time rules and prize lists, some of
// them malformed. "Task.raise" makes both finders raise.
#pragma once

namespace zephrin::test {

// Builds the Lua data behind the view tests in one chunk: it sets the global Task and keeps the
// tasks in a local table that only the finders reach. A finder stores its label before the lookup,
// so the label is there even when nothing is found, but a raising finder stops earlier and leaves
// the old one. task() adds the id and accessors; task 6 is written by hand because it needs a
// string id and an accessor that raises. Entries use fixed ids that the tests expect by number, so
// a changed value here breaks checks there.
inline constexpr const char* kTaskStubs = R"lua(
local function widget(fields) return fields end
local function task(id, fields)
  fields._nID = id
  fields.getCompleteConWidget = function(self) return self._con end
  fields.getCompleteExeWidget = function(self) return self._exe end
  fields.findWidgetByID = function(self, widgetId, label)
    Task.lastLabel = label
    return self._widgets and self._widgets[widgetId]
  end
  return fields
end
local tasks = {}
Task = {
  findByID = function(id, label)
    if Task.raise then error("finder raised") end
    Task.lastLabel = label
    return tasks[id]
  end,
  findWidgetByID = function(taskId, widgetId, label)
    if Task.raise then error("finder raised") end
    Task.lastLabel = label
    local t = tasks[taskId]
    return t and t._widgets and t._widgets[widgetId]
  end,
}
local function need(kind, id, count, show)
  return {_nType = kind, _nID = id, _nNeed = count, _bShow = show}
end
tasks[1] = task(1, {
  _sName = "First steps", _bPrizeShow_Accept = false,
  _nAcceptID = 7, _nAcceptTaskID = 1,
  _con = widget{_nTimeType = 1, _nTimeLimit = 600,
                _tDBList = {need(1, 5001, 3, true), need(3, 70000, 260, false)}},
  _exe = widget{_sDesc_Reward = "gold", _sDesc_Need = "wolves",
                _tGetPrizeItem = {_tArg = {11, 1, 12, 2, 13}},
                _tGetSelectItem = {_tArg = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
                _tGetPrizePet = {_tArg = {900, 2, 901, 3}}},
  _widgets = {[7] = widget{_sDesc = "accept here"}},
})
tasks[2] = task(2, {
  _nAcceptID = 3, _nAcceptTaskID = 1,
  _con = widget{_nTimeType = 0, _nTimeLimit = 5,
                _tDBList = {need(1, 1, 1, true), need(2, 2, 2, true), need(3, 3, 3, true),
                            need(4, 4, 4, true), need(5, 5, 5, true)}},
})
tasks[3] = task(3, {
  _nAcceptID = 7, _nAcceptTaskID = 1,
  _con = widget{_nTimeType = 2, _tDBList = {}},
  _exe = widget{_tGetPrizePet = {_tArg = {900, 2}}, _tGetPrizeItem = {_tArg = {1, "x"}}},
})
tasks[4] = task(4, {
  _con = widget{_nTimeType = 0, _tDBList = {need(1, 1, 1, true), 5}},
  _exe = "not a widget",
})
tasks[5] = task(5, {
  _con = widget{_nTimeType = 0,
                _tDBList = {need(1, 0/0, 1/0, nil), need(1, 2^40, -1/0, true)}},
})
tasks[6] = {_nID = "six", getCompleteConWidget = function() error("no widget") end}
tasks[7] = task(7, {_con = widget{_nTimeType = 0}, _nAcceptID = 1, _nAcceptTaskID = 99})
)lua";

}  // namespace zephrin::test
