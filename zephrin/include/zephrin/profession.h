#pragma once
// The user's profession record as the profession dialog keeps it, and the
// profession rules of the script table "PROFESSION". Each rule answers its
// fixed fallback when the table, the function, the call or the result type
// fails. Main thread only.
#include <cstdint>

namespace zephrin {

struct Item;
struct ItemInfoBase;

// The item function that makes an item a profession tool; its X value names
// the profession.
inline constexpr uint16_t kProfessionToolFunction = 42;

struct Profession {
  uint16_t wProfessionID = 0;
  uint32_t nExp = 0;

  // "PROFESSION.exp2Level"(id, experience); 0 on failure.
  static int32_t exp2Level(uint32_t professionId, uint32_t experience);
  // "PROFESSION.expUpper2Level"(id, limit); 0 on failure.
  static int32_t expUpper2Level(uint32_t professionId, uint32_t experienceLimit);
  // "PROFESSION.formula_isLearnNumLimit"(id); true on failure.
  static bool isLearnNumLimit(uint32_t professionId);
  // "PROFESSION.formula_isLevelEnough"(this profession's level, character
  // level); false on failure.
  bool isLevelEnough(uint32_t characterLevel) const;
  // True when the item is present, not empty and not frozen, its type has
  // the tool function for this profession, and the type's level is not
  // above this profession's level.
  bool canUseTool(const Item* item, const ItemInfoBase* info) const;
};

}  // namespace zephrin
