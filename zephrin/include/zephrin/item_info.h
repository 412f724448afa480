#pragma once
// The static description of an item type, read from the game's item tables
// by the client's item table, and the item database interface through which
// the game logic reaches those descriptions.
#include <cstdint>
#include <span>

namespace zephrin {

struct Item;

struct ItemInfoBase {
  // Type bits of nType.
  static constexpr uint32_t kContainer = 0x2000000;
  static constexpr uint32_t kStackable = 0xE1000;
  static constexpr uint32_t kStacksByUses = 0x8000000;
  // Bits of the flag word.
  static constexpr uint32_t kUnique = 0x2;

  uint32_t nID = 0;
  uint32_t _nNextQualityID = 0;
  uint16_t _wSetID = 0;
  uint8_t _cLvl = 0;
  uint32_t nType = 0;
  uint8_t _cRare = 0;
  uint16_t wCountOrEndureMax = 0;  // stack maximum or maximum endurance
  uint32_t _nTargetSort = 0;
  uint32_t _wNeedTarget = 0;
  uint8_t useCondition[3] = {};
  uint32_t useConditionValue[3] = {};
  uint16_t functionId[8] = {};
  uint32_t valueX[8] = {};
  uint32_t valueY[8] = {};
  uint32_t flags = 0;
  uint32_t cooldownId = 0;
};

// An item set: four functions with their X and Y values.
struct ItemSet {
  uint16_t id = 0;
  uint16_t functionId[4] = {};
  int32_t valueX[4] = {};
  int32_t valueY[4] = {};
};

class IItemDB {
 public:
  virtual ~IItemDB() = default;

  // The description of a type id; null when the database has none (the
  // client's table gives its default description instead).
  virtual const ItemInfoBase* getItemInfo(uint32_t id) = 0;

  // True when the inventory could take every (ids[k], counts[k]) in turn:
  // into matching containers, onto stacks, then into free slots, each kind
  // of item by its rule. Works on a copy; the inventory is not changed.
  // Lists of unequal length give false with an Error line.
  bool canAddItems(std::span<const Item> inventory, std::span<const uint32_t> ids,
                   std::span<const int32_t> counts);
};

}  // namespace zephrin
