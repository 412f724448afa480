// The manufacture recipe list: learnt bits in id order, the rarity and
// class filters, the script's level (0 or less drops the recipe with its
// line), level order with id order inside a level; and the makeable
// counts behind the count field.
#include <gtest/gtest.h>

#include "manufacture_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::manufacture_test {
namespace {

// One row of the table test. The cases are filled in by position, so the order of the fields must
// match the initialisers.
struct ListCase {
  const char* name;
  uint16_t profession;
  std::vector<uint32_t> learnt;
  // 0 switches the filter off; any other value n keeps the recipes with rare id n - 1.
  int32_t rarity;
  int32_t classFilter;
  // Overrides by recipe exp, not by recipe id: {20, 1} rates recipe 2, whose exp is 20, at level
  // 1.
  std::map<uint32_t, double> levels;  // recipe exp -> level
  std::vector<uint32_t> expected;
  // Log lines expected from recipes rated zero or less. Ids that are not in the table disappear
  // without a line.
  int32_t droppedLines;
};

// Recipes 1-6 of professions 201 and 204: exp is 10 × id (level 10 × id
// unless the case says otherwise), rare id mod 3; recipe 5's product
// carries flag bit 17, recipe 6's a kind-2 condition without bit 1.
void fillTable(ManufactureFixture& f, uint16_t type) {
  // Rare ids run 1, 2, 0, 1, 2, 0 for recipes 1 to 6, which is why rarity 1 keeps 3 and 6 and
  // rarity 3 keeps 2 and 5. Products are 9001 to 9006, so 9005 and 9006 are the ones with special
  // answers.
  for (uint16_t id = 1; id <= 6; ++id)
    f.addRecipe(makeRecipe(id, type, 10u * id, {{100, 1}}, 9000 + id, id % 3));
  f.itemFlags[9005] = 1u << 17;
}

TEST(RecipeListTest, LearntFilteredAndOrderedRecipes) {
  const ListCase cases[] = {
      {"id order at distinct levels", 201, {3, 1, 2}, 0, 0, {}, {1, 2, 3}, 0},
      {"lower level first", 201, {1, 2, 3}, 0, 0, {{10, 5}, {20, 1}, {30, 3}}, {2, 3, 1}, 0},
      {"equal levels keep id order",
       201,
       {4, 2, 3},
       0,
       0,
       {{20, 2}, {30, 2}, {40, 2}},
       {2, 3, 4},
       0},
      {"rated zero or less is missing", 201, {1, 2, 3}, 0, 0, {{10, 0}, {30, -1}}, {2}, 2},
      {"rarity 1 keeps rare 0", 201, {1, 2, 3, 4, 5, 6}, 1, 0, {}, {3, 6}, 0},
      {"rarity 3 keeps rare 2", 201, {1, 2, 3, 4, 5, 6}, 3, 0, {}, {2, 5}, 0},
      {"class 1 keeps flag bit 17", 201, {1, 5, 6}, 0, 1, {}, {5}, 0},
      {"class 3 asks the kind-2 bit 1", 204, {1, 5, 6}, 0, 3, {}, {1}, 0},
      {"class filter off outside 201 and 204", 202, {1, 5, 6}, 0, 1, {}, {1, 5, 6}, 0},
      {"ids past the table drop out", 201, {2, 7, 1260}, 0, 0, {}, {2}, 0},
      {"no learnt recipe", 201, {}, 0, 0, {}, {}, 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps recipes, learnt bits and levels from leaking into the next
    // one.
    ManufactureFixture f;
    fillTable(f, c.profession);
    f.addProfession(c.profession, 500, c.learnt);
    f.levels = c.levels;
    ManufactureServices s = InstalledManufactureServices();
    // Just one pair is refused, item 9006 with bit 1, so recipe 6 is dropped for its condition
    // while recipe 1 passes the same question.
    s.kindTwoConditionsHave = [](uint32_t item, int32_t bit) {
      return !(item == 9006 && bit == 1);
    };
    SetManufactureServices(s);
    ManufactureWork work;
    work.profession = c.profession;
    // calcRecipeList reads this flag, so the test sets it by the rule the window follows. With 202
    // it is false, and class filter 1 then leaves all three recipes in.
    work.classFilterEnabled = c.profession == 201 || c.profession == 204;
    work.rarityFilter = c.rarity;
    work.classFilter = c.classFilter;
    // Starts capturing right before the call. The check below counts every message, so an
    // unexpected line fails the case as well.
    orvix::test::CaptureAppender log;
    work.calcRecipeList();
    EXPECT_EQ(work.recipeIds, c.expected);
    EXPECT_EQ(static_cast<int32_t>(log.messages().size()), c.droppedLines);
  }
}

TEST(RecipeListTest, WithoutTheUsersRecordTheListIsEmpty) {
  ManufactureFixture f;
  fillTable(f, 201);
  ManufactureWork work;
  work.profession = 201;
  // A leftover id from an earlier calculation; the early way out has to clear it, not merely skip
  // the filling.
  work.recipeIds = {9};
  work.calcRecipeList();
  EXPECT_TRUE(work.recipeIds.empty());
}

TEST(RecipeListTest, MakeableCountsAndTheCountField) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, int32_t>> held;  // (item, count) per slot
    int32_t makeable;
    int32_t maxCount;
  } cases[] = {
      {"no material at all", {}, 0, 1},
      {"the scarcer material decides", {{100, 7}, {101, 9}}, 3, 3},
      {"slots add up", {{100, 2}, {100, 2}, {101, 6}}, 2, 2},
      {"one short of a second", {{100, 3}, {101, 6}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManufactureFixture f;
    // One product takes 2 of item 100 and 3 of item 101. Holding 3 and 6 gives min(3 / 2, 6 / 3) =
    // min(1, 2) = 1.
    f.addRecipe(makeRecipe(1, 201, 10, {{100, 2}, {101, 3}}));
    for (size_t i = 0; i < c.held.size(); ++i)
      f.putSlot(static_cast<int32_t>(i), c.held[i].first, c.held[i].second);
    ManufactureWork work;
    work.recipe = f.recipe(1, 201);
    EXPECT_EQ(work.makeableCount(*work.recipe), c.makeable);
    EXPECT_TRUE(work.updateMaxCount());
    // Differs from the makeable count in one case: with nothing held that is 0, while maxCount is
    // 1.
    EXPECT_EQ(work.maxCount, c.maxCount);
  }
  ManufactureFixture f;
  f.addRecipe(makeRecipe(2, 201, 10, {}));
  ManufactureWork work;
  work.recipe = f.recipe(2, 201);
  // With no materials there is nothing to take a minimum over, so the count is the kNoLimit
  // marker. updateMaxCount does not accept it as a maximum: it returns false and logs one line.
  EXPECT_EQ(work.makeableCount(*work.recipe), ManufactureWork::kNoLimit);
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(work.updateMaxCount());
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST(RecipeListTest, TheCountFieldResetsOnceAfterANewSelectionThenCaps) {
  ManufactureWork work;
  work.maxCount = 4;
  work.selectedRecipeId = 3;
  work.countText = "9";
  work.onCountTextChanged();
  // The first change after a new selection is replaced by "1" whatever was typed. The cap of 4
  // would have given "4", so this shows that the reset goes first.
  EXPECT_EQ(work.countText, "1");
  // The selection is no longer new, so these meet the cap alone: 9 comes down to 4, 3 is kept, and
  // 4, equal to the maximum, is kept too.
  const std::pair<const char*, const char*> edits[] = {{"9", "4"}, {"3", "3"}, {"4", "4"}};
  for (const auto& [typed, kept] : edits) {
    work.countText = typed;
    work.onCountTextChanged();
    EXPECT_EQ(work.countText, kept) << typed;
  }
}

}  // namespace
}  // namespace client::dialogs::manufacture_test
