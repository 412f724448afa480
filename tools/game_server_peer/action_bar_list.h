#pragma once
// The stand-in's list of the role's action-bar entries (message 240): the
// sample's four skills on the main bar's first four cells and three of its
// items on the next three, its last cell left empty.
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// The skills (skillbase.xml of the sample set, level 1) and the items
// (item.xml) of the list, by cell.
inline constexpr uint16_t kBarSkills[] = {1001, 1002, 1003, 1004};
inline constexpr uint32_t kBarItems[] = {5001, 5002, 5003};
// The origin of the skills: the skill book's page.
inline constexpr uint8_t kBarSkillOrigin = 7;

cvgame::msg::Bytes SampleActionBarList();

}  // namespace orvix::testpeer
