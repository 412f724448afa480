// The stand-in's list of the sample role's action-bar entries.
#include "action_bar_list.h"

#include "client/game/messages/action_bar_messages.h"

namespace orvix::testpeer {

cvgame::msg::Bytes SampleActionBarList() {
  cvgame::msg::SpeedBarList list;
  uint8_t position = 0;
  for (const uint16_t skill : kBarSkills) {
    zephrin::SpeedBarInfo entry;
    entry._cPos = position++;
    entry._cType = 1;
    entry._wSkillId = skill;
    entry._cSkillLvl = 1;
    entry._cFrom = kBarSkillOrigin;
    list.entries.push_back(entry);
  }
  for (const uint32_t item : kBarItems) {
    zephrin::SpeedBarInfo entry;
    entry._cPos = position++;
    entry._cType = 3;
    entry.setItemId(item);
    list.entries.push_back(entry);
  }
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(list, bytes);
  return bytes;
}

}  // namespace orvix::testpeer
