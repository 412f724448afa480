#pragma once
// Manufacture recipes: the record of "ManufactureRecipe.bin" (62 bytes at
// fixed little-endian offsets, the two icons, then name and description
// each behind a 16-bit length) and the profession point through which the
// learn check asks the profession dialog.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TiXmlElement;

namespace cvdata {

struct ManufactureRecipeInfo {
  uint16_t id = 0;                 // 0
  uint16_t professionType = 0;     // 2
  uint32_t professionSub = 0;      // 4
  uint32_t exp = 0;                // 8
  uint32_t materials[6] = {};      // 12
  uint8_t materialCounts[6] = {};  // 36
  uint32_t products[3] = {};       // 42
  uint8_t productRatios[3] = {};   // 54
  uint8_t time = 0;                // 57
  uint32_t rare = 0;               // 58
  uint32_t icon1 = 0;
  uint32_t icon2 = 0;
  std::string name;
  std::string desc;

  static constexpr size_t kTableBytes = 62;
  // (profession type << 16) | recipe id.
  uint32_t key() const { return (uint32_t{professionType} << 16) | id; }
};

inline uint32_t RecipeKey(uint16_t id, uint16_t professionType) {
  return (uint32_t{professionType} << 16) | id;
}

enum class RecipeRead : uint8_t { Whole, Short };

// Reads the record at data[0..size); used is the bytes of a whole record.
RecipeRead DecodeRecipeRecord(const uint8_t* data, size_t size, ManufactureRecipeInfo& info,
                              size_t& used);
// Appends the record; false for a text longer than 65,535 bytes.
bool EncodeRecipeRecord(const ManufactureRecipeInfo& info, std::string& out);

// One "recipe" element of ManufactureRecipe.xml; a missing icon writes its
// Error line and reads as 1, a missing name or description as the text of
// "NAME_NULL".
void ReadRecipeElement(const TiXmlElement& element, ManufactureRecipeInfo& info);

// What the profession dialog answers about the player. Until it fills the
// point, both answers are false, with one Info line per answer and run.
struct ProfessionPoint {
  std::function<bool(uint16_t professionType, uint16_t recipeId)> isRecipeLearned;
  std::function<bool(uint16_t professionType, uint32_t exp)> isExpReached;
};

ProfessionPoint& GetProfessionPoint();

}  // namespace cvdata
