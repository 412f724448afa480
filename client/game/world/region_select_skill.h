#pragma once
// The skill an area selection uses: an item's skill or the skill key's.
#include <cstdint>

#include "client/game/world/game.h"

namespace cvgame::world {

struct RegionSkill {
  uint16_t id = 0;
  uint8_t level = 0;
  uint32_t itemId = 0;  // the item of an item source, else 0
};

// The source kind of a skill that an item carries.
inline constexpr uint16_t kItemSkillSource = 24;

// An item source (kind 24): the first of the item's function slots with
// function 25 (its values are the skill id and level); false when the
// item is unknown or has none. Any other source: the skill key's id (high
// 16 bits) and level (low byte).
bool resolveRegionSkill(const CGame& game, const CGame::RegionSelection& selection,
                        RegionSkill& skill);

}  // namespace cvgame::world
