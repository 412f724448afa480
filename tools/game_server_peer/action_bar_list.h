#pragma once
// The stand-in's list of the role's action-bar entries (message 240): the
// sample's four skills on the main bar's first four cells and three of its
// items on the next three, its last cell left empty; on bar 2's page the
// skill book's skill 1 at level 1, its skill 2 at level 2 and the potion
// stack of inventory slot 0 by its unique id; and one entry of a position
// past the table, which the client skips. And the fields of the client's
// set and clear requests (241, 242) for the record lines.
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// The skills (skillbase.xml of the sample set, level 1) and the items
// (item.xml) of the list, by cell.
inline constexpr uint16_t kBarSkills[] = {1001, 1002, 1003, 1004};
inline constexpr uint32_t kBarItems[] = {5001, 5002, 5003};
// The origin of the skills: the skill book's page.
inline constexpr uint8_t kBarSkillOrigin = 7;

// The skill book's entries on bar 2's page: position, skill, level.
struct BookBarEntry {
  uint8_t position;
  uint16_t skill;
  uint8_t level;
};
inline constexpr BookBarEntry kBarBookSkills[] = {{8, 1, 1}, {9, 2, 2}};
// The potion stack's position, and the position past the table.
inline constexpr uint8_t kBarStackPosition = 10, kBarSkippedPosition = 45;

cvgame::msg::Bytes SampleActionBarList();

// The kind of an emote entry, whose skill field holds the emote.
inline constexpr uint8_t kBarEmoteKind = 25;
// A list whose last entry is an emote at the position: after the sample
// list's entries when they are asked for, else alone (a list replaces
// the bars' whole table).
cvgame::msg::Bytes EmoteActionBarList(bool withSampleEntries, uint8_t position, uint8_t emote);

// `,"fields":{...}` of a set request (241: position, kind, skill, level,
// origin, item, unique id) or a clear request (242: position) that
// decodes whole; empty for any other message.
std::string ActionBarRequestFields(uint16_t inner, const std::vector<uint8_t>& message);

}  // namespace orvix::testpeer
