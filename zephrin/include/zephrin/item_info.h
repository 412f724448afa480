#pragma once
// The static description of an item type, read from the game's item tables
// by the client's item table, and the item database interface through which
// the game logic reaches those descriptions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zephrin {

struct Item;
struct TitleInfo;
struct TitleInfoClient;

struct ItemInfoBase {
  // Type bits of nType.
  static constexpr uint32_t kContainer = 0x2000000;
  static constexpr uint32_t kStackable = 0xE1000;
  static constexpr uint32_t kStacksByUses = 0x8000000;
  // Bits of the flag word.
  static constexpr uint32_t kUnique = 0x2;

  // The fields of the 154-byte table record, in its order (the byte offset
  // of each in the table's form after it). The record is read and written
  // field by field, never laid over the bytes.
  uint32_t nID = 0;                    // 0
  uint32_t _nNextLvlID = 0;            // 4
  uint32_t _nNextQualityID = 0;        // 8
  uint16_t _wSetID = 0;                // 12
  uint8_t _cLvl = 0;                   // 14
  uint32_t nType = 0;                  // 15
  uint8_t _cRare = 0;                  // 19
  uint8_t reserved20 = 0;              // 20, carried unchanged
  uint32_t price = 0;                  // 21
  uint32_t priceSoldToNpc = 0;         // 25
  uint16_t wCountOrEndureMax = 0;      // 29, stack maximum or maximum endurance
  uint8_t needOccasion = 0;            // 31
  uint32_t _nTargetSort = 0;           // 32
  uint32_t _wNeedTarget = 0;           // 36
  uint8_t useCondition[3] = {};        // 40
  uint32_t useConditionValue[3] = {};  // 43
  uint16_t functionId[8] = {};         // 55
  uint32_t valueX[8] = {};             // 71
  uint32_t valueY[8] = {};             // 103
  uint8_t reserved135[8] = {};         // 135, carried unchanged
  uint32_t flags = 0;                  // 143
  uint8_t needRace = 0;                // 147
  uint32_t cooldownId = 0;             // 148
  uint16_t timeSlice = 0;              // 152

  static constexpr size_t kTableBytes = 154;
};

// The client's item description: the table record and its texts.
struct ItemInfoClient : ItemInfoBase {
  std::string sName;
  std::string sDesc;
  uint16_t wIcon = 0;
  int16_t wSoundPick = 0;
  uint16_t wShow = 0;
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
  // The description of the gem whose key is the low 16 bits of key.
  virtual const ItemInfoBase* getItemInfoByKey(uint32_t key) = 0;
  // An item set, or null.
  virtual const ItemSet* getItemSet(uint16_t id) = 0;
  // A title by the low 8 bits of its id, or null.
  virtual const TitleInfoClient* getTitleInfo(uint32_t id) = 0;

  // The name of the title that getTitleInfo answers, or null.
  const char* getTitleName(uint32_t id);

  // True when the inventory could take every (ids[k], counts[k]) in turn:
  // into matching containers, onto stacks, then into free slots, each kind
  // of item by its rule. Works on a copy; the inventory is not changed.
  // Lists of unequal length give false with an Error line.
  bool canAddItems(std::span<const Item> inventory, std::span<const uint32_t> ids,
                   std::span<const int32_t> counts);
};

}  // namespace zephrin
