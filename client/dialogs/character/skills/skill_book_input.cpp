// The skill book's input and showing: the tab group first, drags from the
// icon cells, clicks on the close, page and level buttons and on the
// cells, and the beginners' guide told of drags and of showing.
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/guide_event.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

void CDlgSkill::Show(bool show, bool withSound) {
  if (show != orvix::engine::CDlgBase::isShow()) {
    if (show) UpdatePage(luabind::object());
    client::hud::CGroupDialog::Show(show, withSound);
  }
  TellGuideEvent(show ? "DLG_SKILL_SHOW" : "DLG_SKILL_SHOWFALSE");
}

int32_t CDlgSkill::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  if (client::hud::CGroupDialog::ProcessMsg(event) == 2) return 2;
  switch (event->type) {
    case orvix::engine::kEventDragStart: return onDragStart(*event);
    case orvix::engine::kEventClick: return onClick(*event);
    default: return 0;
  }
}

int32_t CDlgSkill::onDragStart(const orvix::engine::GUIEvent& event) {
  const int32_t row = rowOfCell(event.widget.get());
  if (row < 0) return 0;
  TellGuideEvent("DLG_SKILL_DRAGE", rowPosition(row));
  return 2;
}

int32_t CDlgSkill::onClick(const orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && window->getCloseButton().get() == widget) {
    Show(false, true);
    return 2;
  }
  if (widget == m_pPrevPage.get()) {
    setPage(m_nCurPage - 1);
    return 2;
  }
  if (widget == m_pNextPage.get()) {
    setPage(m_nCurPage + 1);
    return 2;
  }
  for (int32_t row = 0; row < kSkillRowsPerPage; ++row) {
    const Row& controls = m_rows[static_cast<size_t>(row)];
    if (widget == controls.cell.get()) {
      if (client::hud::ActionBarInfo* entry = learnedEntryOfRow(row)) entry->Use();
      return 2;
    }
    if (widget == controls.down.get()) {
      stepLevel(row, widget, -1);
      return 2;
    }
    if (widget == controls.up.get()) {
      stepLevel(row, widget, 1);
      return 2;
    }
  }
  return 0;
}

// A hidden button changes nothing: the passive and fixed-level skills and
// the ends of the learned range hide theirs.
void CDlgSkill::stepLevel(int32_t row, const orvix::engine::Widget* button, int32_t step) {
  client::hud::ActionBarInfo* entry = learnedEntryOfRow(row);
  if (entry == nullptr || !button->isShown()) return;
  if (step < 0 && entry->_cSkillLvl < 2) return;
  if (step > 0 && entry->_cSkillLvl >= entry->_cSkillMaxLvl) return;
  entry->_cSkillLvl = static_cast<uint8_t>(entry->_cSkillLvl + step);
  refreshRow(row, luabind::object());
}

}  // namespace client::dialogs
