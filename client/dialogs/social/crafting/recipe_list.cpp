// The manufacture window's recipe list: the learnt bits of the user's
// profession record in id order, the rarity and class filters, the
// script's level (a level of 0 or less drops the recipe), then level
// order and id order within a level; and the makeable counts.
#include <cstdlib>
#include <map>
#include <string>

#include "client/data/recipe.h"
#include "client/dialogs/social/crafting/manufacture_work.h"
#include "manufacture_calls.h"
#include "orvix/kernel/logger.h"
#include "zephrin/profession.h"

namespace client::dialogs {

using namespace manufacture;

namespace {

// Decides which recipes are listed, in what order, and how many times each can be made.
// calcRecipeList rebuilds recipeIds from the profession record, using passesFilters on the way.
// makeableCount serves any recipe for its list row, while updateMaxCount works on the chosen one,
// stores maxCount and then has onCountTextChanged fit the typed count to it.
constexpr uint32_t kProductFlagBit = 1u << 17;

}  // namespace

// The highest filled place wins: products of 10, 0 and 30 give 30, and 10, 0 and 0 give 10. The
// result is 0 when all three are empty.
uint32_t ManufactureWork::displayedProduct(const cvdata::ManufactureRecipeInfo& recipe) {
  for (int32_t i = 2; i >= 0; --i)
    if (recipe.products[i] != 0) return recipe.products[i];
  return 0;
}

bool ManufactureWork::passesFilters(const cvdata::ManufactureRecipeInfo& recipe) const {
  // Filter 0 lets every rarity through; filter n asks for a rarity of n - 1, so 1 selects rarity
  // 0.
  if (rarityFilter != 0 && recipe.rare != static_cast<uint32_t>(rarityFilter - 1)) return false;
  if (classFilter == 0 || !classFilterEnabled) return true;
  const uint32_t product = displayedProduct(recipe);
  const bool flagged = (answer(services().itemFlags, 0u, product) & kProductFlagBit) != 0;
  if (classFilter == 1) return flagged;
  // Filters 2 to 5 become conditions 0 to 3 and leave out flagged products, which belong to filter
  // 1. Without the condition service, an unflagged product passes.
  if (classFilter >= 2 && classFilter <= 5)
    return !flagged && answer(services().kindTwoConditionsHave, true, product, classFilter - 2);
  return true;
}

void ManufactureWork::calcRecipeList() {
  recipeIds.clear();
  const zephrin::ProfessionRecord* record = answer(
      services().profession, static_cast<const zephrin::ProfessionRecord*>(nullptr), profession);
  if (record == nullptr) return;
  // The map keeps levels ascending, and ids are added in rising order within each. Ids 3, 5 and 7
  // at levels 2, 1 and 2 come out as 5, 3, 7.
  std::map<int32_t, std::vector<uint32_t>> byLevel;
  for (uint32_t id = 1; id <= zephrin::kMaxRecipeId; ++id) {
    if (!record->hasRecipe(id)) continue;
    const cvdata::ManufactureRecipeInfo* info =
        answer(services().recipe, static_cast<const cvdata::ManufactureRecipeInfo*>(nullptr),
               static_cast<uint16_t>(id), profession);
    if (info == nullptr || !passesFilters(*info)) continue;
    // The record is packed: its experience goes by value, not bound.
    const auto level =
        static_cast<int32_t>(answer(services().recipeLevel, 0.0, uint32_t{record->exp}, info->exp));
    if (level <= 0) {
      orvix::kernel::LogInfo(
          "[CDlgManufacture::calcRecipeList] nRecipeID <%d> profession <%d> get exp level "
          "failed!\r\n",
          static_cast<int>(id), static_cast<int>(profession));
      continue;
    }
    byLevel[level].push_back(id);
  }
  for (const auto& [level, ids] : byLevel)
    recipeIds.insert(recipeIds.end(), ids.begin(), ids.end());
}

// The scarcest material sets the count, with whole makes only: 7 held at 3 each gives 2. kNoLimit
// is returned when no row is usable, so callers must test for it before showing the number.
int32_t ManufactureWork::makeableCount(const cvdata::ManufactureRecipeInfo& info) const {
  int32_t least = kNoLimit;
  for (int32_t i = 0; i < 6; ++i) {
    if (info.materials[i] == 0 || info.materialCounts[i] == 0) continue;
    const int32_t held = answer(services().itemCount, 0, info.materials[i]);
    const int32_t can = held / info.materialCounts[i];
    if (can < least) least = can;
  }
  return least;
}

bool ManufactureWork::updateMaxCount() {
  if (recipe == nullptr) return false;
  bool found = false;
  int32_t least = kNoLimit;
  for (int32_t i = 0; i < 6; ++i) {
    if (recipe->materials[i] == 0 || recipe->materialCounts[i] == 0) continue;
    found = true;
    const int32_t can = answer(services().itemCount, 0, recipe->materials[i]) /
                        static_cast<int32_t>(recipe->materialCounts[i]);
    if (can < least) least = can;
  }
  if (!found) {
    orvix::kernel::LogInfo("[CDlgManufacture::make] ID为%d的配方的配置文件错误\r\n",
                           static_cast<int>(recipe->id));
    return false;
  }
  // The maximum never drops below 1, even with nothing held; a start then fails when its materials
  // are drawn. For 9 held at 2 each and 5 at 3 each, the counts are 4 and 1, so it is 1.
  maxCount = least < 1 ? 1 : least;
  // Must follow the assignment, since the text is compared with the new maximum.
  onCountTextChanged();
  return true;
}

// The first call after a different recipe is selected resets the text to "1" and remembers that
// recipe in countGeneration. Later calls only lower it: "12" with a maximum of 4 becomes "4".
// Smaller or empty text stays, so the user can clear the field while typing.
void ManufactureWork::onCountTextChanged() {
  if (selectedRecipeId != countGeneration) {
    countGeneration = selectedRecipeId;
    countText = "1";
    return;
  }
  if (std::atoi(countText.c_str()) > maxCount) countText = std::to_string(maxCount);
}

}  // namespace client::dialogs
