// The action bar follows a skill's level change: the entries of the skill
// at the old level move to the new one, each told to the server.
#include "client/hud/actionbar/speed_bar.h"

namespace client::hud {

int32_t CDlgSpeedBar::syncSkillLevel(uint8_t kind, uint16_t id, uint8_t oldLevel, uint8_t newLevel,
                                     SkillRelevel relevel) {
  if ((kind != kBarSkill && kind != kBarPetSkill) || relevel == nullptr) return 0;
  ActionBarTable& table = ActionBarTable::instance();
  int32_t moved = 0;
  for (int32_t position = 0; position < ActionBarTable::kEntries; ++position) {
    ActionBarInfo& entry = table.at(position);
    if (entry._cType != kind || !relevel(entry, id, oldLevel, newLevel)) continue;
    zephrin::SpeedBarInfo record = entry;
    record._cPos = static_cast<uint8_t>(position);
    sendEntry(record);
    ++moved;
  }
  return moved;
}

}  // namespace client::hud
