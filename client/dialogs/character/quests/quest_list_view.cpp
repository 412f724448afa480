// The quest log's list: the rows asked of the task scripts for the chosen
// tabs, the lines built from them, and the selection with everything that
// follows it (the buttons, the beginners' guide, the share button).
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>

#include "client/bindings/task_callouts.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/held_keys.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/widget.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// Carries the list from the scripts to the screen. refreshTabSelect has Task.sortQuestList run for
// the two tabs, showList writes one line for each row of m_rows, and selectList then brings the
// buttons, description and share button in step with the chosen row. List lines and m_rows share
// their indices, so both must change together. m_nShownTask remembers the task behind the
// selection, which lets showList find it again after the rows have moved.
std::string text(const char* key) {
  const char* found = cvdata::StringRes::instance().getString(key);
  return found != nullptr ? found : "";
}

// BeginnersGuide[function](task), each missing part logged by its tag.
void tellGuide(const char* function, const char* tag, uint16_t task) {
  // A return inside the lambda leaves only the script call, so a missing table or function skips
  // the guide and selectList carries on.
  orvix::script::ScriptCall("[CQuestManage::selectList]", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object guide = manager->getGlobals()["BeginnersGuide"];
    if (!manager->checkObjType(guide, LUA_TTABLE, true,
                               "[CQuestManage::selectList] - BeginnersGuide"))
      return;
    const luabind::object callee = guide[function];
    if (!manager->checkObjType(callee, LUA_TFUNCTION, true, tag)) return;
    luabind::call_function<void>(callee, int32_t{task});
  });
}

}  // namespace

void CQuestManage::refreshTabSelect() {
  const int32_t show = m_nShowTab;
  const int32_t accept = m_nAcceptTab;
  orvix::script::ScriptCall("[CQuestManage::refreshTabSelect]", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object task = manager->getGlobals()["Task"];
    if (!manager->checkObjType(task, LUA_TTABLE, true, "CQuestManage::refreshTabSelect - Task"))
      return;
    const luabind::object sort = task["sortQuestList"];
    if (!manager->checkObjType(sort, LUA_TFUNCTION, true,
                               "CQuestManage::refreshTabSelect - Task.sortQuestList"))
      return;
    luabind::call_function<void>(sort, show, accept);
  });
  // Reached even when the script was missing, so the list is rebuilt from whatever m_rows holds.
  showList();
}

std::string CQuestManage::lineText(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return std::string();
  const QuestListRow& row = m_rows[static_cast<size_t>(index)];
  std::string line = row.text;
  // The tails add up: a completed row whose task is tracked gets the complete text first and the
  // tracking text after it.
  if (row.kind == 0 && row.state == 1) line += text("STRING_QUEST_MANAGE_COMPLETE");
  if (row.kind == 0 && row.state == 2) line += text("STRING_QUEST_MANAGE_DEFEATED");
  // A free slot holds 0: a row naming no task is never tracked.
  const uint16_t task = getRowTaskID(index);
  if (task != 0 && isTracked(task)) line += text("STRING_QUEST_LISTTAIL_INTRACK");
  return line;
}

void CQuestManage::showList() {
  auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get());
  // The task the selection was made on, whatever the script did to the
  // rows since.
  const uint16_t selectedTask = m_nSelectedRow >= 0 ? m_nShownTask : 0;
  if (list != nullptr) list->clearItems();
  if (m_rows.empty()) {
    // An empty list still goes through selectList, which disables the buttons and clears the panel
    // of the last quest.
    selectList(-1, true);
    return;
  }
  int32_t reselect = -1;
  for (int32_t index = 0; index < static_cast<int32_t>(m_rows.size()); ++index) {
    const QuestListRow& row = m_rows[static_cast<size_t>(index)];
    if (list != nullptr) {
      list->addItem(lineText(index).c_str());
      const auto r = static_cast<int32_t>(row.colour[0]);
      const auto g = static_cast<int32_t>(row.colour[1]);
      const auto b = static_cast<int32_t>(row.colour[2]);
      const auto a = static_cast<int32_t>(row.colour[3]);
      list->setItemColor(index, r, g, b, a);
      if (orvix::engine::Widget* line = list->getItem(index))
        line->setTextColor(r, g, b, a, orvix::engine::kAllColourSlots);
    }
    // The search goes on after a match, so the last matching row wins. When the task selected
    // before is no longer in the rows, reselect stays -1 and the selection is dropped.
    if (getRowTaskID(index) == selectedTask) reselect = index;
  }
  // Forced, because the index may equal the old one while the row behind it has changed.
  selectList(reselect, true);
}

void CQuestManage::refreshTrackCaption() {
  if (!m_pTrack) return;
  const uint16_t task = getRowTaskID(m_nSelectedRow);
  // The untrack caption needs a selected row on tab 0 whose task is both current and tracked;
  // otherwise the button offers tracking.
  const bool untrack = m_nAcceptTab == 0 && m_nSelectedRow >= 0 && task != 0 &&
                       findTask(task) >= 0 && isTracked(task);
  m_pTrack->setCaptionString(text(untrack ? "QUEST_UNTRACK_TASK" : "QUEST_TRACK_TASK"));
}

void CQuestManage::tellShareButton() {
  // The task is passed on only for a selected row on tab 0 with state 0 or 1; a row of state 2,
  // for example, passes -1. The selected index is used without an upper bound, so it must already
  // fit m_rows, as selectList makes sure before calling.
  int32_t task = -1;
  if (m_nAcceptTab == 0 && m_nSelectedRow >= 0) {
    const uint8_t state = m_rows[static_cast<size_t>(m_nSelectedRow)].state;
    if (state <= 1) task = getRowTaskID(m_nSelectedRow);
  }
  cvbind::luaCheckTaskShareBtn(task);
}

void CQuestManage::selectList(int32_t index, bool force) {
  // An index past either end means no selection, and getRowTaskID then answers 0.
  if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) index = -1;
  const uint16_t task = getRowTaskID(index);
  // The guide hears of the old task's leaving before the new one's showing. Going from task 12 to
  // 15 reports 12 gone and then 15 shown; going from 12 to no row reports only the first; staying
  // on 12 reports neither.
  if (m_nShownTask != 0 && task != m_nShownTask)
    tellGuide("onDlgQuestMangerUnshowTask",
              "[CQuestManage::selectList] - BeginnersGuide.onDlgQuestMangerUnshowTask",
              m_nShownTask);
  if (index != -1 && task != m_nShownTask)
    tellGuide("onDlgQuestManageShowTask",
              "[CQuestManage::selectList] - BeginnersGuide.onDlgQuestManageShowTask", task);
  m_nShownTask = task;

  auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get());
  if (index != -1) {
    // An unforced call for the row already selected ends here, so it neither rebuilds the
    // description nor toggles tracking again.
    if (!force && index == m_nSelectedRow) return;
    m_nSelectedRow = index;
    if (list != nullptr) list->setSelect(index, true);
    const bool buttons = m_nAcceptTab == 0;
    if (m_pDelete) m_pDelete->setEnable(buttons);
    if (m_pTrack) m_pTrack->setEnable(buttons);
    // trackSelected works on m_nSelectedRow, so the index must be stored before this. The caption
    // is refreshed afterwards to follow the new tracking state.
    if (m_nAcceptTab == 0 && shiftHeld()) trackSelected();
    refreshTrackCaption();
    // The texts are reset before the layout, since layoutDoc measures their heights.
    resetDoc();
    checkLayout();
  } else {
    m_nSelectedRow = -1;
    if (list != nullptr) list->setSelect(-1, false);
    if (m_pDelete) m_pDelete->setEnable(false);
    if (m_pTrack) m_pTrack->setEnable(false);
    resetDoc();
    checkLayout();
  }
  // Comes after both branches because it reads the selected row they have just stored.
  tellShareButton();
}

}  // namespace client::dialogs
