// Manufacture recipes from both forms and the learn check over a fake
// profession point.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "data_folder.h"
#include "item_writer.h"
#include "zephrin/internal_text.h"

namespace cvdata::test {
namespace {

// The tests write recipes in binary or XML form, look them up through the item table and compare
// fields, log lines and shown hints with the expected ones. Both forms must lead to equal records,
// which is checked by encoding records back to bytes. The learn check depends on process-wide
// state: the string table, which is filled from a file written before each test, and the
// profession point, whose callbacks a test installs and the teardown removes. A recipe lookup is
// what triggers the load, even when its key matches nothing.
class RecipeTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    write("stringres.xml", dataXml({stringEntry("NAME_NULL", "(none)"),
                                    stringEntry("RECIPE_INFO_ERROR", "no recipe"),
                                    stringEntry("RECIPE_ALREADY_LEARN", "learnt"),
                                    stringEntry("STRING_NEED_PROFESSION_EXP", "need exp")}));
    // The string table is a singleton that outlives a test, so its strings are dropped here and
    // the next use reads the file just written.
    StringRes::instance().clearStrings();
  }
  void TearDown() override {
    // The learn test installs lambdas that capture its local variables by reference; clearing them
    // here keeps a later test from calling into variables that are gone.
    GetProfessionPoint() = ProfessionPoint{};
    DataFolderTest::TearDown();
  }
};

TEST_F(RecipeTest, BinRecordsAtTheirOffsetsAndKeys) {
  TestRecipe recipe;
  recipe.id = 5;
  recipe.professionType = 201;
  // The four bytes all differ, so a wrong offset or byte order would change the value read back.
  recipe.professionSub = 0x01020304;
  recipe.exp = 70000;
  for (uint8_t i = 0; i < 6; ++i) {
    recipe.materials[i] = 1000u + i;
    recipe.counts[i] = static_cast<uint8_t>(10 + i);
  }
  for (uint8_t i = 0; i < 3; ++i) {
    recipe.products[i] = 2000u + i;
    recipe.ratios[i] = static_cast<uint8_t>(20 + i);
  }
  recipe.time = 30;
  recipe.rare = 0xA0B0C0D0;
  recipe.icon1 = 7;
  recipe.icon2 = 8;
  recipe.name = "Blade";
  write("ManufactureRecipe.bin", recipeBinRecord(recipe));
  ItemDBClient table;
  // The key holds the profession type above the low 16 bits and the id within them: 201 * 65536 +
  // 5 = 13172741.
  const ManufactureRecipeInfo* info = table.getManufactureRecipeByKey(13172741);
  ASSERT_NE(info, nullptr);
  // Looking up by id and type must reach the very same record as the combined key.
  EXPECT_EQ(info, table.getManufactureRecipe(5, 201));
  EXPECT_EQ(info->professionSub, 0x01020304u);
  EXPECT_EQ(info->exp, 70000u);
  EXPECT_EQ(info->materials[5], 1005u);
  EXPECT_EQ(info->materialCounts[5], 15u);
  EXPECT_EQ(info->products[2], 2002u);
  EXPECT_EQ(info->productRatios[2], 22u);
  EXPECT_EQ(info->time, 30u);
  EXPECT_EQ(info->rare, 0xA0B0C0D0u);
  EXPECT_EQ(info->icon1, 7u);
  EXPECT_EQ(info->icon2, 8u);
  EXPECT_EQ(info->name, "Blade");
  EXPECT_EQ(info->desc, "");
  std::string encoded;
  // Encoding the loaded record must reproduce the input byte for byte, which also covers the
  // fields not compared one by one above.
  ASSERT_TRUE(EncodeRecipeRecord(*info, encoded));
  EXPECT_EQ(encoded, recipeBinRecord(recipe));
}

TEST_F(RecipeTest, XmlRecipesWithMissingIconsAndMaterials) {
  write("ManufactureRecipe.xml", dataXml({{"recipe",
                                           {{"id", "5"},
                                            {"ProfessionType", "201"},
                                            {"icon2", "4"},
                                            {"material2", "77"},
                                            {"materialcount2", "3"},
                                            {"materialcount1", "9"},
                                            {"product1", "88"},
                                            {"time", "300"}}}}));
  ItemDBClient table;
  const ManufactureRecipeInfo* info = table.getManufactureRecipe(5, 201);
  ASSERT_NE(info, nullptr);
  // A missing first icon becomes 1 and is logged with the recipe's type and id, while the second
  // icon keeps the 4 it was given.
  EXPECT_EQ(info->icon1, 1u);
  EXPECT_EQ(info->icon2, 4u);
  EXPECT_TRUE(logged(zephrin::internalText(
      "[ItemDBClient::loadManufactureRecipe]: 配方图标1找不到.配方类型=201 配方ID=5 \r\n")));
  EXPECT_EQ(info->materials[0], 0u);
  EXPECT_EQ(info->materialCounts[0], 0u);  // a count only with its material
  EXPECT_EQ(info->materials[1], 77u);
  EXPECT_EQ(info->materialCounts[1], 3u);
  // The time is cut to 8 bits, so 300 reads as 44.
  EXPECT_EQ(info->time, 300 & 0xFF);
  // Absent texts in the XML form take the NAME_NULL string written in the setup, unlike the binary
  // form, where an empty description stays empty.
  EXPECT_EQ(info->name, "(none)");
  EXPECT_EQ(info->desc, "(none)");
}

TEST_F(RecipeTest, CutBinKeepsTheWholeRecordsAndOverLargeIsRefused) {
  TestRecipe a;
  a.id = 1;
  a.name = "a";
  TestRecipe b;
  b.id = 2;
  const std::string whole = recipeBinRecord(a) + recipeBinRecord(b);
  // The file is cut at every length from nothing to both records, so a break inside any field of
  // either record is covered.
  for (size_t k = 0; k <= whole.size(); ++k) {
    write("ManufactureRecipe.bin", whole.substr(0, k));
    ItemDBClient table;
    // Key 0 is asked for only to make the table load; the result does not matter.
    table.getManufactureRecipeByKey(0);
    // The second record counts only when its last byte is there, the first as soon as its own
    // bytes are complete.
    const size_t expected = k == whole.size() ? 2 : k >= recipeBinRecord(a).size() ? 1 : 0;
    EXPECT_EQ(table.recipes().size(), expected) << k;
  }
  // One byte over the limit is enough for refusal. The XML written next holds a recipe that would
  // be found if the table fell back to it.
  std::filesystem::resize_file(disk_.path() / "ManufactureRecipe.bin", kMaxTableFileBytes + 1);
  write("ManufactureRecipe.xml", dataXml({{"recipe", {{"id", "1"}}}}));
  ItemDBClient table;
  EXPECT_EQ(table.getManufactureRecipe(1, 0), nullptr);  // refused, and the XML is not read
}

TEST_F(RecipeTest, LearnCheckWithHintsOnAndOff) {
  write("ManufactureRecipe.xml", dataXml({{"recipe",
                                           {{"id", "5"},
                                            {"ProfessionType", "201"},
                                            {"exp", "40"},
                                            {"icon1", "1"},
                                            {"icon2", "1"}}}}));
  ItemDBClient table;
  // No profession dialog yet: nothing is learnt and no experience is reached.
  EXPECT_FALSE(table.isCanRecipeLearn(5, 201, false, true));
  // The third argument turns hints on; with false the refusal shows nothing to the player.
  EXPECT_TRUE(shown_.empty());
  bool learnt = true;
  uint32_t askedExp = 0;
  // The fake answers for recipe 5 of type 201 alone, so swapped arguments would make it say no.
  GetProfessionPoint().isRecipeLearned = [&](uint16_t type, uint16_t id) {
    return learnt && type == 201 && id == 5;
  };
  GetProfessionPoint().isExpReached = [&](uint16_t, uint32_t exp) {
    askedExp = exp;
    return true;
  };
  // The experience callback would agree, so this refusal comes from the recipe being learnt
  // already.
  EXPECT_FALSE(table.isCanRecipeLearn(5, 201, true, true));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "learnt");
  EXPECT_TRUE(
      logged("[ManufactureRecipeClient::isCanRecipeLearn]: player already learn the "
             "recipe! \r\n"));
  // With the last argument false the learnt state is not considered: learnt is still true here and
  // the check passes.
  EXPECT_TRUE(table.isCanRecipeLearn(5, 201, true, false));  // only the experience decides
  EXPECT_EQ(askedExp, 40u);
  GetProfessionPoint().isExpReached = [](uint16_t, uint32_t) { return false; };
  shown_.clear();
  EXPECT_FALSE(table.isCanRecipeLearn(5, 201, false, false));
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(table.isCanRecipeLearn(5, 201, true, false));
  EXPECT_EQ(shown_.back().text, "need exp");
  // Recipe 6 is not in the file, so the hint is about the missing recipe although the experience
  // callback also refuses.
  EXPECT_FALSE(table.isCanRecipeLearn(6, 201, true, true));
  EXPECT_EQ(shown_.back().text, "no recipe");
  EXPECT_TRUE(
      logged("[ManufactureRecipeClient::isCanRecipeLearn]: the recipe(ID:6, Type:201) not find! "
             "\r\n"));
}

TEST_F(RecipeTest, BothFormsGiveTheSameRecipesThroughTheTool) {
  write("ManufactureRecipe.xml",
        dataXml({{"recipe",
                  {{"id", "5"},
                   {"ProfessionType", "201"},
                   {"name", "n"},
                   {"material1", "3"},
                   {"materialcount1", "2"},
                   {"rare", "-1"}}},
                 {"recipe", {{"id", "6"}, {"ProfessionType", "70000"}, {"desc", "d"}}}}));
  ItemDBClient fromXml;
  // This lookup loads the XML into memory before the file is removed further down.
  fromXml.getManufactureRecipeByKey(0);
  const std::string command =
      std::string(DATA_TABLE_BIN_TOOL) + " '" + disk_.root() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The value from system is a wait status; its exit code has meaning only after a normal exit, so
  // that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Without the XML, the second table can get its recipes only from the binary file the tool
  // wrote.
  remove("ManufactureRecipe.xml");
  ItemDBClient fromBin;
  fromBin.getManufactureRecipeByKey(0);
  // Equal sizes are needed because the loop walks only the XML side, and at() throws for a key the
  // binary side lacks.
  ASSERT_EQ(fromBin.recipes().size(), 2u);
  for (const auto& [key, recipe] : fromXml.recipes()) {
    std::string a;
    std::string b;
    EncodeRecipeRecord(recipe, a);
    EncodeRecipeRecord(fromBin.recipes().at(key), b);
    EXPECT_EQ(a, b) << key;
  }
}

}  // namespace
}  // namespace cvdata::test
