// The skill book's pages: the page list of race and learned skills, the
// page labels and buttons, and the twelve rows of the current page (icon,
// name, shade, lock, drag, level text and level buttons).
#include <algorithm>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/skill_book.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/logger.h"
#include "skill_property.h"

namespace client::dialogs {

namespace {

// The page labels' colours while their page button leads somewhere, and
// while it does not.
constexpr int32_t kPageLit[4] = {255, 255, 0, 255};
constexpr int32_t kPageDim[4] = {153, 153, 0, 255};
// The scripts' count of race skills is held to the number of skill ids.
constexpr int32_t kMostRaceSkills = 65535;

void showControl(orvix::engine::Widget* widget, bool show) {
  if (widget != nullptr) widget->setVisible(show);
}

void setControlText(orvix::engine::Widget* widget, const char* text) {
  if (widget != nullptr) widget->setCaption(text);
}

// The button and its label are tested separately, so a layout with only one of them still works.
void pageButton(orvix::engine::Widget* button, orvix::engine::Widget* label, bool leads) {
  if (button != nullptr) button->setEnable(leads);
  if (label == nullptr) return;
  const int32_t* colour = leads ? kPageLit : kPageDim;
  label->setColor(colour[0], colour[1], colour[2], colour[3]);
}

// The record's icon from the icon table into the cell's one item.
void putIcon(orvix::engine::GUI_cell& cell, int32_t icon) {
  std::string texture;
  int32_t rect[4] = {0, 0, 0, 0};
  client::hud::actionBarWorld().iconPicture(static_cast<uint32_t>(icon), texture, rect);
  static const int32_t kUseIconRect[4] = {-1, -1, -1, -1};
  cell.setItem(texture.c_str(), rect, 0, false, 0, kUseIconRect, 0);
}

}  // namespace

// Lists the race's skills first, in the scripts' order, then the learned skills not listed yet. It
// resets the page to 1 but draws nothing; the controls change at the next UpdatePage.
void CDlgSkill::rebuildSkillList() {
  m_vSkillList.clear();
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  // Without a game or a local player the race part is left out, and the learned skills are still
  // listed.
  if (user != nullptr) {
    const auto race = static_cast<int32_t>(user->getRace());
    int32_t raceSkills = getRaceSkillCount(race);
    if (raceSkills > kMostRaceSkills) {
      orvix::kernel::LogError("[CDlgSkill::rebuildSkillList] race %d: %d race skills, %d kept\r\n",
                              race, raceSkills, kMostRaceSkills);
      raceSkills = kMostRaceSkills;
    }
    // The scripts number race skills from 1, so the loop includes the count itself.
    for (int32_t i = 1; i <= raceSkills; ++i)
      m_vSkillList.push_back(static_cast<uint32_t>(getRaceSkillID(race, i)));
  }
  // The count is the number of entries that hold a skill, and the server's
  // slots may leave gaps between them: the first count entries that hold
  // one are listed, an empty entry never.
  const int32_t learned = std::clamp(m_learned.count(), 0, kLearnedSkillSlots);
  int32_t listed = 0;
  // The loop ends at the last slot or once enough filled slots were seen. With a count of 2 and
  // skills in slots 0 and 3, slots 1 and 2 are skipped and slot 3 is still reached.
  for (int32_t i = 0; i < kLearnedSkillSlots && listed < learned; ++i) {
    const client::hud::ActionBarInfo* entry = m_learned.getSkill(i);
    if (entry == nullptr || entry->_wSkillId == 0) continue;
    // Counted before the duplicate test, because a learned race skill uses up one of the count
    // even though it is not added again.
    ++listed;
    const uint32_t id = entry->_wSkillId;
    if (std::find(m_vSkillList.begin(), m_vSkillList.end(), id) == m_vSkillList.end())
      m_vSkillList.push_back(id);
  }
  m_nCurPage = 1;
  // Rounds up to whole pages: with twelve rows, 12 skills give 1 page and 13 give 2. The empty
  // list is handled apart because size() - 1 would wrap around; it still counts as one page.
  m_nPageCount = m_vSkillList.empty()
                     ? 1
                     : static_cast<int32_t>((m_vSkillList.size() - 1) / kSkillRowsPerPage) + 1;
}

// Appends the skill unless it is listed already and keeps the current page, unlike
// rebuildSkillList. The list holds at least this skill afterwards, so size() - 1 cannot wrap.
void CDlgSkill::addToPageList(uint32_t skillId) {
  if (std::find(m_vSkillList.begin(), m_vSkillList.end(), skillId) == m_vSkillList.end())
    m_vSkillList.push_back(skillId);
  m_nPageCount = static_cast<int32_t>((m_vSkillList.size() - 1) / kSkillRowsPerPage) + 1;
}

// Redraws everything that depends on the page: the label, both page buttons and each row. Code
// that changes the page or the list must call it for the window to follow.
void CDlgSkill::UpdatePage(const luabind::object& value) {
  if (orvix::engine::Widget* label = m_pPageLabel.get())
    label->setCaptionF("%d/%d", m_nCurPage, m_nPageCount);
  pageButton(m_pPrevPage.get(), m_pPrevLabel.get(), m_nCurPage > 1);
  pageButton(m_pNextPage.get(), m_pNextLabel.get(), m_nCurPage < m_nPageCount);
  for (int32_t row = 0; row < kSkillRowsPerPage; ++row) refreshRow(row, value);
}

void CDlgSkill::setPage(int32_t page) {
  // Clicks on the page buttons arrive as current page minus or plus one, so this test is what
  // stops them at the first and last page.
  if (page < 1 || page > m_nPageCount || page == m_nCurPage) return;
  m_nCurPage = page;
  UpdatePage(luabind::object());
}

void CDlgSkill::clearRow(Row& row) {
  if (auto* cell = static_cast<orvix::engine::GUI_cell*>(row.cell.get())) cell->clearItems();
  setControlText(row.name.get(), "");
  showControl(row.up.get(), false);
  showControl(row.down.get(), false);
}

// The controls are reused for whatever skill falls on the row, so each path has to set or clear
// the text, shade, lock, drag and buttons left by the skill shown there before.
void CDlgSkill::refreshRow(int32_t index, const luabind::object& value) {
  if (index < 0 || index >= kSkillRowsPerPage) return;
  Row& row = m_rows[static_cast<size_t>(index)];
  const int32_t position = rowPosition(index);
  // Rows past the end of the list, as on a last page that is not full, are emptied.
  if (static_cast<size_t>(position) >= m_vSkillList.size()) {
    clearRow(row);
    return;
  }
  const auto id = static_cast<uint16_t>(m_vSkillList[static_cast<size_t>(position)]);
  client::hud::ActionBarInfo* entry = m_learned.findSkill(id);
  // The record follows the learned level; a skill not learned is shown with its record of level 1.
  const SkillInfoClient* record =
      m_tables.skill(id, entry != nullptr ? entry->_cSkillLvl : uint8_t{1});
  auto* cell = static_cast<orvix::engine::GUI_cell*>(row.cell.get());
  if (cell != nullptr) putIcon(*cell, record->_nIcon);
  setControlText(row.name.get(), record->name);
  if (entry != nullptr) {
    showLearnedRow(row, *entry, *record, value);
    return;
  }
  // A skill not learned keeps its icon but is shaded, cannot be dragged and has no level text.
  if (cell != nullptr) {
    cell->setItemTextRT(0, "");
    cell->unlockItem(0);
    cell->setCanDrag(false);
    cell->showShade(0);
  }
  showControl(row.up.get(), false);
  showControl(row.down.get(), false);
}

void CDlgSkill::showLearnedRow(Row& row, client::hud::ActionBarInfo& entry,
                               const SkillInfoClient& record, const luabind::object& /*value*/) {
  const bool passive = (record._wProperty & skill_property::kPassive) != 0;
  const bool fixed = (record._wProperty & skill_property::kFixedLevel) != 0;
  entry.Validate(nullptr, nullptr);
  auto* cell = static_cast<orvix::engine::GUI_cell*>(row.cell.get());
  if (cell != nullptr) {
    cell->hideShade(0);
    // A passive skill is not passed to UpdateToCell, so the lock a previous skill may have left is
    // taken off here.
    if (passive) {
      cell->unlockItem(0);
      cell->setCanDrag(false);
    } else {
      entry.UpdateToCell(cell, 0);
      cell->setCanDrag(true);
    }
    cell->setItemTextRT(0, getLevelString(entry).c_str());
  }
  // The buttons show only where a step is possible: at level 1 of 5 just up, at 3 both, at 5 just
  // down. stepLevel ignores hidden buttons, so this also decides which clicks count.
  const bool levelled = !passive && !fixed;
  showControl(row.up.get(), levelled && entry._cSkillLvl < entry._cSkillMaxLvl);
  showControl(row.down.get(), levelled && entry._cSkillLvl > 1);
}

std::string CDlgSkill::getLevelString(const client::hud::ActionBarInfo& entry) {
  // A skill without a record for level 2 has a single level, so its cell gets no level text.
  if (m_tables.isDefault(m_tables.skill(entry._wSkillId, 2))) return {};
  return "Lv" + std::to_string(entry._cSkillLvl);
}

}  // namespace client::dialogs
