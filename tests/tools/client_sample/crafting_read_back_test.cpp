// The sample's crafting data read back through the client's own readers:
// the materials and products of the stand-in's crafting script through the
// item table (its binary form, as the client reads it), and the
// gunsmithing recipes through the item table's recipe table, each naming
// items of the table and icons of icon.xml whose pictures the set holds;
// and the string table's keys of the crafting and teaching windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/recipe.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "crafting_items.h"
#include "mounted_config.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_bar_tables.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

namespace peer = orvix::testpeer;

using SampleCraftingTest = test::SampleIconsTest;

// Every material and product the script hands out or makes is an item of
// the table with the script's name, kind and maximum, and an icon of its
// own; the materials stack, the guns are equipment and the bullets stack.
TEST_F(SampleCraftingTest, TheScriptsMaterialsAndProductsAreItemsOfTheTable) {
  cvdata::ItemDBClient items;
  ASSERT_TRUE(items.loadItemInfoBin());
  struct Expected {
    peer::InventoryItemType type;
    bool equipment;
  };
  std::vector<Expected> expected;
  for (const peer::InventoryItemType& type : peer::kCraftMaterials)
    expected.push_back({type, false});
  for (const peer::InventoryItemType& type : peer::kCraftProducts)
    expected.push_back({type, type.id != peer::kCraftProducts[1].id});  // the bullets stack
  std::set<uint16_t> icons;
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.type.id);
    const zephrin::ItemInfoClient* item = items.getItemInfo(row.type.id);
    ASSERT_EQ(item->nID, row.type.id);
    EXPECT_EQ(item->sName, row.type.name);
    EXPECT_EQ(item->nType, row.type.typeWord);
    EXPECT_EQ(item->wCountOrEndureMax, row.type.maximum);
    EXPECT_EQ((item->nType & cvdata::ItemDBClient::kEquipmentBits) != 0, row.equipment);
    EXPECT_EQ((item->nType & 0x1000) != 0, !row.equipment);
    EXPECT_FALSE(item->sDesc.empty());
    icons.insert(item->wIcon);
    expectIconOfTheSet(item->wIcon);
  }
  EXPECT_EQ(icons.size(), expected.size());
  // The stand-in gives more of each material than a make takes.
  EXPECT_GE(peer::kMaterialCount, peer::kMaterialsPerMake);
}

// The crafting and teaching windows' keys: each shown text is there, each
// format takes its values (names at 30 characters) without a mark left and
// within the bytes its caller formats it into, and each colour text is a
// colour mark alone.
TEST_F(SampleCraftingTest, TheCraftingAndTeachingKeysTakeTheirValues) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key : {"MAKE_NEED_MATERIAL",
                          "MAKE_COUNT_EXCEED",
                          "MAKE_ERROR_NOT_IDLE",
                          "MANUFACTURE_IS_MOVING",
                          "STRING_MAKE_SUCCESS",
                          "STRING_MAKE_FAIL",
                          "DISENCHANT_MUST_EQUIP",
                          "DISENCHANT_EQUIP_LVL_ERROR",
                          "DISENCHANT_EQUIP_RARE_ERROR",
                          "STRING_DISENCHANT_SUCCESS",
                          "STRING_DISENCHANT_FAIL",
                          "STRING_TEACH_NPC_NAME_NULL",
                          "STRING_TEACH_NPC_NEED",
                          "STRING_TEACH_NPC_DESC",
                          "STRING_TEACH_NPC_NOT_SELECT",
                          "LUA_GOLD_NOT_ENOUGH",
                          "LUA_GOLD_TOKEN_NOT_ENOUGH",
                          "LUA_PRO_NOT_ENOUGH",
                          "LUA_EXP_NOT_ENOUGH",
                          "PRICE_INFO_GOLD",
                          "PRICE_INFO_TOKEN"}) {
    ASSERT_NE(table->findEntry(key), nullptr) << key;
    EXPECT_EQ(std::string(table->getString(key)).find('%'), std::string::npos) << key;
  }
  for (const char* key : {"STRING_TEACH_NPC_COLOR_NORMAL", "STRING_TEACH_NPC_COLOR_DISSATISFY",
                          "STRING_TEACH_NPC_COLOR_DESC", "STRING_TEACH_SKILL_COLOR_NORMAL"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(table->findEntry(key), nullptr);
    const std::string colour = table->getString(key);
    ASSERT_EQ(colour.size(), 8u) << colour;
    EXPECT_EQ(colour.substr(0, 2), "\\c");
    EXPECT_EQ(colour.find_first_not_of("0123456789abcdefABCDEF", 2), std::string::npos) << colour;
  }
  EXPECT_NE(std::string(table->getString("STRING_TEACH_NPC_COLOR_NORMAL")),
            table->getString("STRING_TEACH_NPC_COLOR_DISSATISFY"));
  const std::string name(30, 'N');
  struct Case {
    const char* key;
    std::vector<cvdata::FormatArg> args;
    std::vector<std::string> shown;
    size_t limit;  // the caller's bytes less the end; SIZE_MAX for a hint or a box
  } cases[] = {
      {"MANUFACTURE_RECIPE_LIST", {name, 99}, {name, "99"}, SIZE_MAX},
      {"MAKE_NEED_NPC", {name}, {name}, 255},
      {"STRING_CONDITION_PROFESSION", {name, 3}, {name, "3"}, SIZE_MAX},
      {"STRING_TEACH_NPC_PROFESSION_HELLO", {name}, {name}, 127},
      {"STRING_TEACH_NPC_SKILL_HELLO", {name}, {name}, 127},
      {"STRING_TEACH_NPC_LIST_LEVEL", {name, 10}, {name, "10"}, 127},
      {"STRING_TEACH_NPC_LEVEL", {10}, {"10"}, 127},
      {"STRING_TEACH_NPC_PROFESSION_TYPE", {name}, {name}, 127},
      {"STRING_TEACH_NPC_PROFESSION_EXP", {peer::kCostlyRecipeExp}, {"5000"}, 127},
      {"STRING_TEACH_NPC_EXP", {2000000000}, {"2000000000"}, 31},
      {"STRING_CONDITION_PRO", {99999}, {"99999"}, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(table->findEntry(c.key), nullptr);
    std::string text;
    EXPECT_LE(cvdata::FormatChecked(text, c.limit, table->getString(c.key), c.args), c.limit);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << text;
  }
}

// The gunsmithing recipes through the item table's recipe table: the
// script's two learnt recipes (six materials and one), the learnable one
// within the user's experience and the costly one far above it, each
// making its product of the script's from materials the script hands out,
// on the product's icon.
TEST_F(SampleCraftingTest, TheRecipeTableHoldsTheScriptsRecipesWithTheirMaterialsAndProducts) {
  cvdata::ItemDBClient items;
  ASSERT_TRUE(items.loadItemInfoBin());
  struct Expected {
    uint16_t id;
    std::vector<uint32_t> materials;  // each taken kMaterialsPerMake times
    uint32_t product;
  };
  const uint32_t ore = peer::kCraftMaterials[0].id;
  const Expected expected[] = {
      {peer::kSixMaterialRecipe, {1101, 1102, 1103, 1104, 1105, 1106}, 1111},
      {peer::kOneMaterialRecipe, {ore}, 1112},
      {peer::kLearnableRecipe, {ore, 1105}, 1113},
      {peer::kCostlyRecipe, {ore, 1106}, 1114},
  };
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.id);
    const cvdata::ManufactureRecipeInfo* recipe =
        items.getManufactureRecipe(row.id, peer::kCraftProfession);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe, items.getManufactureRecipeByKey(peer::kCraftProfession * 65536u + row.id));
    EXPECT_FALSE(recipe->name.empty());
    for (size_t k = 0; k < std::size(recipe->materials); ++k) {
      const bool used = k < row.materials.size();
      EXPECT_EQ(recipe->materials[k], used ? row.materials[k] : 0u) << k;
      EXPECT_EQ(recipe->materialCounts[k], used ? peer::kMaterialsPerMake : 0) << k;
      if (used) EXPECT_EQ(items.getItemInfo(recipe->materials[k])->nID, recipe->materials[k]);
    }
    EXPECT_EQ(recipe->products[0], row.product);
    EXPECT_EQ(recipe->productRatios[0], 100);
    EXPECT_EQ(recipe->products[1], 0u);
    EXPECT_EQ(recipe->icon1, items.getItemInfo(row.product)->wIcon);
    EXPECT_GT(recipe->time, 0);
  }
  EXPECT_LE(items.getManufactureRecipe(peer::kLearnableRecipe, peer::kCraftProfession)->exp,
            peer::kCraftProfessionExp);
  EXPECT_EQ(items.getManufactureRecipe(peer::kCostlyRecipe, peer::kCraftProfession)->exp,
            peer::kCostlyRecipeExp);
  EXPECT_EQ(items.getManufactureRecipe(peer::kSixMaterialRecipe, 101), nullptr);
}

}  // namespace
}  // namespace orvix::sample
