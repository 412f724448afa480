#pragma once
// The steps of the embed effect recomputation that the embed files share:
// what the equipment's gems add up to, the item sets worn, and the script
// calls of the item manager.
#include <cstdint>
#include <map>
#include <vector>

#include "zephrin/item.h"

namespace client::characters {

class CClientCharBase;

// The gem levels summed by the gem's function type.
struct EmbedGemSums {
  int32_t hp = 0;            // types 23 and 25
  int32_t mp = 0;            // types 24 and 26
  int32_t attack = 0;        // type 5
  int32_t defence = 0;       // type 6
  int32_t magicAttack = 0;   // type 7
  int32_t magicDefence = 0;  // type 8
  int32_t velocity = 0;      // type 9
  int32_t critical = 0;      // type 13
  int32_t hidden = 0;        // types 10 and 11: summed, never shown
  // Adds the level to the sum of the type; other types are ignored.
  void add(uint32_t type, int32_t level);
};

// The equipment positions worn of each item set id, in position order.
using EmbedSetPositions = std::map<uint16_t, std::vector<int32_t>>;

// What the shown equipment set gives: the gem sums, the sets and the ring
// level of position 10, and whether the main weapon (position 7) is worn.
struct EmbedEquipment {
  EmbedGemSums sums;
  EmbedSetPositions sets;
  int32_t ringLevel = 0;
  bool weapon = false;
};

// The shown set of the records (28 of them); positions past the records
// are taken as empty.
EmbedEquipment collectEmbedEquipment(const zephrin::Item* records, uint8_t shownSet);

// "ItemManager.getItemEmbedEffectByID"(item id): the ring level, 0 when the
// call fails or answers no number.
int32_t embedRingLevel(uint32_t itemId);

// The item sets worn complete replay their effects: every set effect of
// the character is stopped first, then each complete set's effects play
// at the least quality level of its positions.
void replaySetEffects(CClientCharBase& character, const EmbedSetPositions& sets,
                      const zephrin::Item* records);

}  // namespace client::characters
