// The skill book's window: its layout, the controls bound by name, the
// tab boxes handed to the tab group, and the icon cells of the rows.
#include "client/dialogs/character/skill_book.h"

#include <cstdio>
#include <string>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs {

namespace {

// The level and page buttons are drawn over the rows.
constexpr int32_t kButtonWindowZ = 4;
constexpr int32_t kTabBoxes = 3;

// snprintf cuts a longer name to 63 characters and still ends it with a zero. Each format passed
// in must hold exactly one %d, filled by the row.
std::string skillControlName(const char* format, int32_t row) {
  char name[64] = {};
  std::snprintf(name, sizeof name, format, row);
  return name;
}

}  // namespace

CDlgSkill::CDlgSkill() = default;

CDlgSkill::~CDlgSkill() = default;

bool CDlgSkill::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgSkill::onInitDlg() {
  auto bind = [this](const std::string& name) {
    return orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl(name.c_str()));
  };
  auto raise = [](orvix::engine::Widget* button) {
    if (button != nullptr) button->setWindowZ(kButtonWindowZ);
  };
  for (int32_t i = 0; i < kSkillRowsPerPage; ++i) {
    Row& row = m_rows[static_cast<size_t>(i)];
    // The dynamic_cast leaves null when the control is absent or no GUI_cell, which is why getCell
    // and the row code may static_cast the stored widget later.
    row.cell = dynamic_cast<orvix::engine::GUI_cell*>(
        findCtrl(skillControlName("skill.cell.%d", i).c_str()));
    row.name = bind(skillControlName("skill.editlog.%d.name", i));
    row.up = bind(skillControlName("skill.button.%d.up", i));
    row.down = bind(skillControlName("skill.button.%d.down", i));
    if (orvix::engine::GUI_cell* cell = getCell(i)) {
      // The row code draws its skill as item 0, so each cell needs just one item.
      cell->setItemCount(1);
      cell->setShowSelect(false);
    }
    raise(row.up.get());
    raise(row.down.get());
  }
  m_pPrevPage = bind("skill.button.prevpage");
  m_pNextPage = bind("skill.button.nextpage");
  raise(m_pPrevPage.get());
  raise(m_pNextPage.get());
  m_pPageLabel = bind("skill.label.page");
  m_pPrevLabel = bind("skill.label.prepage");
  m_pNextLabel = bind("skill.label.nextpage");
  for (int32_t i = 0; i < kTabBoxes; ++i) {
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
        findCtrl(skillControlName("skill.checkbox.%d", i).c_str()));
    // A missing box leaves its groupTabs slot as it was; box 0 starts out checked as the initial
    // tab.
    if (box == nullptr) continue;
    groupTabs[i] = box;
    if (i == 0) box->setChecked(true);
  }
}

orvix::engine::GUI_cell* CDlgSkill::getCell(int32_t row) const {
  if (row < 0 || row >= kSkillRowsPerPage) return nullptr;
  return static_cast<orvix::engine::GUI_cell*>(m_rows[static_cast<size_t>(row)].cell.get());
}

int32_t CDlgSkill::rowOfCell(const orvix::engine::Widget* widget) const {
  // Null is refused first, because a row whose cell was not bound also holds null and would
  // otherwise match.
  if (widget == nullptr) return -1;
  for (int32_t row = 0; row < kSkillRowsPerPage; ++row)
    if (m_rows[static_cast<size_t>(row)].cell.get() == widget) return row;
  return -1;
}

// Goes from row to list position to skill id to learned entry. The result is null for a row out of
// range, a row past the end of the list or a skill not learned. Callers such as stepLevel change
// the learned skill itself through this pointer.
client::hud::ActionBarInfo* CDlgSkill::learnedEntryOfRow(int32_t row) {
  if (row < 0 || row >= kSkillRowsPerPage) return nullptr;
  const int32_t position = rowPosition(row);
  if (position < 0 || static_cast<size_t>(position) >= m_vSkillList.size()) return nullptr;
  return m_learned.findSkill(static_cast<uint16_t>(m_vSkillList[static_cast<size_t>(position)]));
}

// The destination is written only when the row holds a learned skill; on false it keeps its old
// content.
bool CDlgSkill::copyPageSkill(int32_t row, client::hud::ActionBarInfo& destination) {
  const client::hud::ActionBarInfo* entry = learnedEntryOfRow(row);
  if (entry == nullptr) return false;
  destination = *entry;
  return true;
}

bool CDlgSkill::updateCD(const luabind::object& value) {
  // A hidden book skips the redraw, since Show refreshes the page before opening it; the answer is
  // true either way.
  if (orvix::engine::CDlgBase::isShow()) UpdatePage(value);
  return true;
}

}  // namespace client::dialogs
