// The quest log's reward sections: the cells of the selected quest's
// prizes, the sections stacked under the reward text, and the cells'
// tooltips.
#include <luabind/luabind.hpp>

#include <array>

#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"
#include "quest_dialog_texts.h"
#include "zephrin/task_access.h"

namespace client::dialogs {

namespace {

// Fills and places the reward sections of the selected quest. checkLayout resolves the selected
// row to a task, fills the prize cells from the task's widget and sets m_sectionShown, then
// layoutDoc turns those flags into positions and visibility. The kept ids serve OnPrompt later,
// which builds a tooltip from them without asking the widget again. The three sections share one
// index throughout: 0 for the prizes to choose from, 1 for the given ones, 2 for the pet.
constexpr const char* kSectionWindows[3] = {"questmanager.window.choose", "questmanager.window.get",
                                            "questmanager.window.pet"};
constexpr const char* kEncourageWindow = "questmanager.window.encourage";

orvix::engine::GUI_cell* asCell(const orvix::utils::AutoRef<orvix::engine::Widget>& widget) {
  return dynamic_cast<orvix::engine::GUI_cell*>(widget.get());
}

// Up to four prize entries of three values (id, count, shown count) into
// the cell; the ids and the shown counts are kept. True when one was put.
bool fillPrizeCell(orvix::engine::GUI_cell* cell, const int32_t ids[4], const int32_t shown[4],
                   std::array<uint32_t, 4>& keptIds, std::array<uint32_t, 4>& keptCounts) {
  // The list ends at its first zero id, so ids {5, 0, 7, 0} put one item only and the 7 is not
  // reached. A null cell still has its ids kept and still answers true.
  int32_t filled = 0;
  for (int32_t i = 0; i < 4 && ids[i] != 0; ++i) {
    keptIds[static_cast<size_t>(i)] = static_cast<uint32_t>(ids[i]);
    keptCounts[static_cast<size_t>(i)] = static_cast<uint32_t>(shown[i]);
    if (cell != nullptr) QuestPutRewardItem(*cell, i, static_cast<uint32_t>(ids[i]), shown[i]);
    filled = i + 1;
  }
  if (filled > 0 && cell != nullptr) cell->setItemCount(filled);
  return filled > 0;
}

}  // namespace

void CQuestManage::checkLayout() {
  m_nSections = 0;
  // Without a quest no section stays from the one shown before.
  m_sectionShown.fill(false);
  // With no row selected the index is -1, which getRowTaskID answers with 0, so the layout below
  // hides the sections.
  const uint16_t task = getRowTaskID(m_nSelectedRow);
  if (task == 0) {
    layoutDoc();
    return;
  }
  zephrin::LuaTaskCommon definition;
  if (!zephrin::LuaTaskCommon::getTask(task, definition)) {
    orvix::kernel::LogError("[CQuestManage::checkLayout]: task(%d) not find!\r\n", task);
    return;
  }
  // The index needs no check here: getRowTaskID gives a nonzero task only for an index inside
  // m_rows.
  const QuestListRow& row = m_rows[static_cast<size_t>(m_nSelectedRow)];
  bool shown = false;
  if (row.kind == 0 && row.state == 3) {
    shown = true;
  } else if (row.kind == 0 && row.state > 3) {
    orvix::kernel::LogError("[CQuestManage::checkLayout]: _nState(%d) error!\r\n", row.state);
    return;
  } else {
    // For rows other than a finished one of the player's own, the task's definition decides
    // whether its prizes may be seen.
    shown = definition.getPrizeShow_Browse();
  }
  if (shown) {
    const zephrin::LuaWidgetCommon widget(definition.getCompleteExeWidget());
    if (!widget.isValid()) {
      layoutDoc();
      orvix::kernel::LogError("[CQuestManage::checkLayout]: widget not find!\r\n");
      return;
    }
    // The widget hands each list as ids and counts; the count is also
    // the number the cell shows.
    int32_t ids[4] = {};
    int32_t counts[4] = {};
    // The ids and the cell are emptied before filling, because a shorter or empty list would
    // otherwise leave the previous quest's prizes behind.
    m_chooseIds.fill(0);
    m_rewardCounts.fill(0);
    if (orvix::engine::GUI_cell* cell = asCell(m_pRewardCells[0])) cell->clearItems();
    widget.getSelectItem(ids, counts);
    m_sectionShown[0] =
        fillPrizeCell(asCell(m_pRewardCells[0]), ids, counts, m_chooseIds, m_rewardCounts);

    int32_t givenIds[4] = {};
    int32_t givenCounts[4] = {};
    m_givenIds.fill(0);
    if (orvix::engine::GUI_cell* cell = asCell(m_pRewardCells[1])) cell->clearItems();
    widget.getPrizeItem(givenIds, givenCounts);
    m_sectionShown[1] =
        fillPrizeCell(asCell(m_pRewardCells[1]), givenIds, givenCounts, m_givenIds, m_rewardCounts);

    m_nPetId = QuestFillRewardPet(asCell(m_pRewardCells[2]), widget);
    m_sectionShown[2] = m_nPetId != 0;
    for (bool section : m_sectionShown)
      if (section) ++m_nSections;
  }
  layoutDoc();
}

// Stacks the shown sections below the reward text by adding up heights. With a text height of 40
// and sections 0 and 2 shown, 60 and 50 high, their tops become 40 and 100 and y ends at 150.
void CQuestManage::layoutDoc() {
  if (m_pDocWindow) m_pDocWindow->scrollTo(0, false);
  const int32_t docBottom = QuestTextHeight(m_pDoc.get());
  int32_t y = QuestTextHeight(m_pEncourageInfo.get());
  for (size_t i = 0; i < m_sectionShown.size(); ++i) {
    orvix::engine::DlgCtrlDetail* entry = findCtrlEntry(kSectionWindows[i]);
    const orvix::utils::AutoRef<orvix::engine::Widget>& window = m_pRewardWindows[i];
    if (m_sectionShown[i]) {
      if (entry != nullptr) {
        // Here rect[1] is the top and rect[3] the height. A hidden section does not advance y, so
        // the next one closes the gap.
        entry->rect[1] = y;
        y += entry->rect[3];
      }
      if (window) window->setVisible(true);
    } else if (window) {
      window->setVisible(false);
    }
  }
  if (orvix::engine::DlgCtrlDetail* encourage = findCtrlEntry(kEncourageWindow)) {
    encourage->rect[1] = docBottom;
    encourage->rect[3] = y + m_nEncourageBaseHeight;
  }
  // The resize comes last, once the entries hold their new rectangles.
  CGroupDialog::OnResize(true);
}

bool CQuestManage::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CGroupDialog::OnPrompt(control, content)) return true;
  const int32_t index = promptData1();
  if (index < 0 || control == nullptr || content == nullptr) return false;
  auto* cell = dynamic_cast<orvix::engine::GUI_cell*>(control);
  if (cell == nullptr) return false;
  auto anchor = [&] {
    if (orvix::engine::GUI_cell_data* item = cell->getItemAt(index))
      item->getScreenRect(content->rect);
  };
  // control is not null by now, so a reward cell that is not set cannot match it.
  if (control == m_pRewardCells[0].get() || control == m_pRewardCells[1].get()) {
    const auto& ids = control == m_pRewardCells[1].get() ? m_givenIds : m_chooseIds;
    // The kept arrays have four slots whatever the cell holds, hence the bound of 4 beside the
    // item count; a zero id marks an empty slot.
    if (index >= cell->getItemCount() || index >= 4 || ids[static_cast<size_t>(index)] == 0)
      return false;
    anchor();
    cvdata::SuPromptLines lines(*content);
    cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
    table.createReciptPrompt(table.getItemInfo(ids[static_cast<size_t>(index)]), &lines, -1);
    return true;
  }
  if (control == m_pRewardCells[2].get() && index == 0 && m_nPetId != 0) {
    anchor();
    // The name is shown as written, never read as a format.
    content->AddLine("%s", getConditionTargetName(2, m_nPetId).c_str());
    return true;
  }
  return false;
}

}  // namespace client::dialogs
