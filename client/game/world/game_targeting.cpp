// Skill targeting: the area-target selection a skill starts.
#include "client/game/world/game.h"

namespace cvgame::world {

// The reference, level, radius and pet index go with the selection's end,
// which the gameplay side handles; the game keeps the kind and the mouse
// operation the selection type asks for.
void CGame::beginRegionSelect(uint8_t kind, int32_t reference, uint8_t level, uint32_t /*radius*/,
                              int32_t casterKind, int32_t type) {
  m_nRegionSelectKind = kind;
  // The record that a skill-on-target request reads; the target rules
  // stay those the skill's use set.
  m_regionSelection.sourceValue = static_cast<uint16_t>(reference);
  m_regionSelection.skillKey = (m_regionSelection.skillKey & ~0xFFu) | level;
  m_regionSelection.casterKind = static_cast<uint8_t>(casterKind);
  if (type == 1 || type == 6) {
    m_nMouseOperation = 11;  // the target is a clicked character
  } else if (type == 2 || type == 5) {
    m_nMouseOperation = type == 2 ? 25 : 28;  // a point on the ground
    if (services_.points != nullptr) services_.points->effects.call("RegionSelect", "update");
  }
}

}  // namespace cvgame::world
