#pragma once
// What the stand-in's Crafting script and the sample's recipe table share:
// the gunsmithing profession with its recipes, the materials the user
// holds (their item types are the sample item table's, like those of
// inventory_items.h), the work bench and the recipe teacher that stand
// beside the user, and the teacher's offer.
#include <cstdint>

#include "inventory_items.h"

namespace orvix::testpeer {

// The user's manufacturing profession and its experience: 250 of 1000,
// level 3 by the sample's formula (experience / 100 + 1).
inline constexpr uint16_t kCraftProfession = 201;
inline constexpr uint32_t kCraftProfessionExp = 250, kCraftProfessionExpLimit = 1000;
// The recipes of the sample's table: the user knows the first two; the
// third needs no more experience than the user has, the fourth far more.
inline constexpr uint16_t kSixMaterialRecipe = 1, kOneMaterialRecipe = 2;
inline constexpr uint16_t kLearnableRecipe = 3, kCostlyRecipe = 4;
inline constexpr uint16_t kCraftLearntRecipes[] = {kSixMaterialRecipe, kOneMaterialRecipe};
inline constexpr uint32_t kCostlyRecipeExp = 5000;

// The six materials, stacked in the inventory from slot kFirstMaterialSlot
// on, kMaterialCount of each; the six-material recipe takes
// kMaterialsPerMake of each, the one-material recipe that many of the
// first.
inline constexpr InventoryItemType kCraftMaterials[] = {
    {1101, "Iron Ore", 0x1000, 99},    {1102, "Coal", 0x1000, 99},
    {1103, "Oak Plank", 0x1000, 99},   {1104, "Leather Strip", 0x1000, 99},
    {1105, "Brass Screw", 0x1000, 99}, {1106, "Gun Oil", 0x1000, 99},
};
inline constexpr uint8_t kFirstMaterialSlot = 10;
inline constexpr uint16_t kMaterialCount = 10;
inline constexpr uint16_t kMaterialsPerMake = 2;
// The products of the four recipes.
inline constexpr InventoryItemType kCraftProducts[] = {
    {1111, "Musket", 0x200, 100},
    {1112, "Iron Bullet", 0x1000, 99},
    {1113, "Pistol", 0x200, 100},
    {1114, "Rifle", 0x200, 100},
};

// The work bench (NPC type 201) and the recipe teacher (NPC type 22) of
// the sample's NPC table, shown beside the user within their contact
// distance of 3: the teacher left of the user under the held camera (a
// smaller z), where its figure stands clear of the user's, the bench
// behind it.
inline constexpr cvgame::msg::Mpid kWorkBench{{1005, 2}};
inline constexpr uint32_t kWorkBenchId = 1005;
inline constexpr cvgame::msg::Mpid kRecipeTeacher{{1006, 2}};
inline constexpr uint32_t kRecipeTeacherId = 1006;
inline constexpr float kWorkBenchOffset[3] = {1.0f, 0.0f, -1.2f};
inline constexpr float kRecipeTeacherOffset[3] = {0.0f, 0.0f, -1.2f};

// How long a make takes, and its result (1: success).
inline constexpr uint32_t kCraftMakeMs = 2000;
inline constexpr uint8_t kCraftMakeSuccess = 1;

// The recipe teacher's offer in its order: a recipe the user knows, one
// it can learn and one it has too little experience for; its discount.
struct TeachOffer {
  uint16_t recipe;
  uint32_t price;
};
inline constexpr TeachOffer kRecipeTeacherOffer[] = {
    {kSixMaterialRecipe, 100}, {kLearnableRecipe, 10}, {kCostlyRecipe, 900}};
inline constexpr float kRecipeTeacherDiscount = 0.25f;

}  // namespace orvix::testpeer
