// A skill of the book's page dropped on an action bar.
#include "client/dialogs/character/skill_book.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs {

bool CDlgSkill::acceptDragToSpeedBar(orvix::engine::Widget* source,
                                     client::hud::ActionBarInfo& target) {
  if (source == nullptr) return false;
  for (int32_t row = 0; row < kSkillRowsPerPage; ++row)
    if (getCell(row) == source) return copyPageSkill(row, target);
  return false;
}

}  // namespace client::dialogs
