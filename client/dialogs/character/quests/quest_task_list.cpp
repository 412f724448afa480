// The quest log shown from outside on one task, the selected task for the
// scripts, the count label and what the window does when the task
// messages change the model, and the region box from the scripts'
// configuration.
#include <cstdint>
#include <string>

#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/held_keys.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// A selection id without a box: every tab unchecked.
constexpr int32_t kNoTabChosen = -2;

}  // namespace

void CQuestManage::showTaskList(uint16_t task) {
  m_showTabs.select(0);
  m_acceptTabs.select(0);
  if (!isShow()) {
    if (m_nShowTab == kNoTab) m_nShowTab = 0;
    if (m_nAcceptTab == kNoTab) m_nAcceptTab = 0;
    refreshRegionBox();
    refreshTabSelect();
  }
  int32_t found = -1;
  // Matched by the task each row names, so that no row of another kind
  // is taken for an index into the current tasks.
  for (int32_t index = 0; task != 0 && index < static_cast<int32_t>(m_rows.size()); ++index) {
    if (getRowTaskID(index) == task) {
      found = index;
      break;
    }
  }
  if (found < 0)
    orvix::kernel::LogInfo("[CQuestManage::showTaskList]: nTaskID(%d) not find!\r\n", task);
  selectList(found, true);
  refreshCountLabel();
  if (shiftHeld()) return;
  // A shown window has just been refreshed: brought forward only.
  if (isShow())
    bringToFront();
  else
    Show(true, true);
}

int32_t CQuestManage::getSelectedTaskID() const {
  if (m_nAcceptTab == 1) return -1;
  const uint16_t task = getRowTaskID(m_nSelectedRow);
  return task != 0 ? task : -1;
}

void CQuestManage::setShowCurRegion() {
  if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(m_pShowCurRegion.get()))
    box->setChecked(client::scripts::scriptConfigValues().showCurrentRegionTask);
}

void CQuestManage::refreshCountLabel() {
  if (m_pCount) m_pCount->setCaptionF("%d / %d", getTaskCount(), kMaxTasks);
}

void CQuestManage::afterTaskDeleted() {
  int32_t row = m_nSelectedRow;
  // The last row is gone once the script has sorted again: one up.
  if (row >= 0 && row == static_cast<int32_t>(m_rows.size()) - 1) --row;
  refreshTabSelect();
  // The selected task itself left: the row where it was (or the one above).
  if (m_nSelectedRow == -1 && row >= 0) selectList(row, true);
  refreshCountLabel();
}

void CQuestManage::refreshAfterDefeat() {
  chooseUnsetTabs();
  refreshRegionBox();
  refreshTabSelect();
}

void CQuestManage::clearWindowState() {
  m_rows.clear();
  m_nSelectedRow = -1;
  m_nShownTask = 0;
  if (auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get())) {
    list->clearItems();
    list->setSelect(-1, false);
  }
  if (m_pDelete) m_pDelete->setEnable(false);
  if (m_pTrack) m_pTrack->setEnable(false);
  m_showTabs.select(kNoTabChosen);
  m_acceptTabs.select(kNoTabChosen);
  m_nShowTab = kNoTab;
  m_nAcceptTab = kNoTab;
}

}  // namespace client::dialogs
