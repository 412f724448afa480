#pragma once
// The user's profession record as the profession dialog keeps it, and the
// profession rules of the script table "PROFESSION". Each rule answers its
// fixed fallback when the table, the function, the call or the result type
// fails. Main thread only.
#include <cstddef>
#include <cstdint>

namespace zephrin {

struct Item;
struct ItemInfoBase;

// The item function that makes an item a profession tool; its X value names
// the profession.
inline constexpr uint16_t kProfessionToolFunction = 42;

// One learned profession, the same on the wire and in memory (182 bytes,
// little-endian, no padding). Recipes 1..1260 lie thirty to a word: recipe
// r in word (r - 1) / 30 at bit 32 - (r - 30 * word); bits 0 and 1 of every
// word stay clear.
inline constexpr int32_t kRecipeWords = 42;
inline constexpr uint32_t kMaxRecipeId = 1260;
#pragma pack(push, 1)
struct ProfessionRecord {
  uint16_t wProfessionType = 0;
  uint32_t subType = 0;
  uint32_t exp = 0;
  uint32_t expLimit = 0;
  uint32_t recipes[kRecipeWords] = {};

  // The word and bit of a recipe; false for 0 and ids above 1260.
  static bool recipeBit(uint32_t recipe, int32_t& word, int32_t& bit) {
    if (recipe == 0 || recipe > kMaxRecipeId) return false;
    word = static_cast<int32_t>((recipe - 1) / 30);
    bit = 32 - static_cast<int32_t>(recipe - 30 * static_cast<uint32_t>(word));
    return true;
  }
  bool hasRecipe(uint32_t recipe) const {
    int32_t word = 0;
    int32_t bit = 0;
    return recipeBit(recipe, word, bit) && (recipes[word] >> bit & 1u) != 0;
  }
};
#pragma pack(pop)
static_assert(sizeof(ProfessionRecord) == 182);
static_assert(offsetof(ProfessionRecord, subType) == 2);
static_assert(offsetof(ProfessionRecord, exp) == 6);
static_assert(offsetof(ProfessionRecord, expLimit) == 10);
static_assert(offsetof(ProfessionRecord, recipes) == 14);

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
