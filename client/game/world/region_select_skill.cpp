// The skill an area selection uses.
#include "region_select_skill.h"

#include <iterator>

#include "zephrin/item_info.h"

namespace cvgame::world {

namespace {

constexpr uint16_t kSkillFunction = 25;

}  // namespace

// The skill is written only just before a true return, so after false the caller's value is as it
// was.
bool resolveRegionSkill(const CGame& game, const CGame::RegionSelection& selection,
                        RegionSkill& skill) {
  if (selection.sourceKind != kItemSkillSource) {
    // For example, key 0x01230005 gives id 0x0123 and level 5; bits 8 to 15 are ignored.
    skill.id = static_cast<uint16_t>(selection.skillKey >> 16);
    skill.level = static_cast<uint8_t>(selection.skillKey & 0xFFu);
    skill.itemId = 0;
    return true;
  }
  // For an item source the same field holds an item id instead of a packed skill.
  const zephrin::ItemInfoClient* item = game.itemInfo(selection.skillKey);
  if (item == nullptr) return false;
  for (size_t slot = 0; slot < std::size(item->functionId); ++slot) {
    if (item->functionId[slot] != kSkillFunction) continue;
    skill.id = static_cast<uint16_t>(item->valueX[slot]);
    skill.level = static_cast<uint8_t>(item->valueY[slot]);
    skill.itemId = selection.skillKey;
    return true;
  }
  return false;
}

}  // namespace cvgame::world
