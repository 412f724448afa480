// The player's profession list: type order, replacement, the fifth type,
// removal with its cleared last place, and the recipe bits with the ids
// outside 1..1260. The record is packed: its fields are read by value.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/dialogs/character/profession_list.h"
#include "support/capture_appender.h"

namespace client::dialogs::test {
namespace {

// The recipe words stay at their defaults, so the tests can tell records apart by type and
// experience.
zephrin::ProfessionRecord record(uint16_t type, uint32_t exp = 0) {
  zephrin::ProfessionRecord r;
  r.wProfessionType = type;
  r.exp = exp;
  return r;
}

std::vector<uint16_t> types(const ProfessionList& list) {
  std::vector<uint16_t> out;
  for (int32_t i = 0; i < list.count(); ++i) out.push_back(list.at(i).wProfessionType);
  return out;
}

TEST(ProfessionListTest, RecordsKeepTypeOrderAndAFifthTypeIsDropped) {
  ProfessionList list;
  // insert() returns the record's place, or -1 when it is refused. 0xFFFF is a type like any other
  // and sorts last.
  for (uint16_t type : {213, 101, 0xFFFF, 201}) EXPECT_GE(list.insert(record(type), false), 0);
  EXPECT_EQ(types(list), (std::vector<uint16_t>{101, 201, 213, 0xFFFF}));
  // With four types held, a fifth is refused even though 104 would sort before three of them.
  EXPECT_EQ(list.insert(record(104), false), -1);
  EXPECT_EQ(list.find(104), -1);
  // With true as second argument a type already held is left as it was; with false the record is
  // overwritten in its place, here 1.
  EXPECT_EQ(list.insert(record(201, 9), true), -1);
  EXPECT_EQ(+list.get(201)->exp, 0u);
  EXPECT_EQ(list.insert(record(201, 9), false), 1);
  EXPECT_EQ(+list.get(201)->exp, 9u);
  for (int32_t i = 0; i < list.count(); ++i) EXPECT_EQ(list.find(list.at(i).wProfessionType), i);
}

TEST(ProfessionListTest, RemovalMovesLaterRecordsDownAndClearsTheLastPlace) {
  ProfessionList list;
  // The experience equals the type, which shows that whole records move and not only their types.
  for (uint16_t type : {101, 201, 213}) list.insert(record(type, type), false);
  EXPECT_FALSE(list.remove(104));
  EXPECT_TRUE(list.remove(101));
  EXPECT_EQ(types(list), (std::vector<uint16_t>{201, 213}));
  EXPECT_EQ(+list.at(1).exp, 213u);
  const zephrin::ProfessionRecord empty;
  // Place 2 is now past the count, yet its bytes must equal those of a default record.
  EXPECT_EQ(std::memcmp(&list.at(2), &empty, sizeof empty), 0);
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get(201), nullptr);
}

TEST(ProfessionListTest, RecipesMapToTheirWordAndBit) {
  struct Case {
    uint32_t recipe;
    int32_t word;
    int32_t bit;
  };
  // Recipe r is in word (r - 1) / 30 at bit 31 - (r - 1) % 30. For 1260 that is 1259 / 30 = 41
  // with remainder 29, so bit 2.
  const Case cases[] = {{1, 0, 31}, {30, 0, 2}, {31, 1, 31}, {60, 1, 2}, {1260, 41, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    zephrin::ProfessionRecord r;
    EXPECT_TRUE(SetRecipeBit(r, c.recipe));
    for (int32_t w = 0; w < zephrin::kRecipeWords; ++w)
      EXPECT_EQ(+r.recipes[w], w == c.word ? 1u << c.bit : 0u) << w;
    EXPECT_TRUE(r.hasRecipe(c.recipe));
    // The neighbouring id must stay unset. Recipe 1 is checked against 2, since 0 is outside the
    // set.
    EXPECT_FALSE(r.hasRecipe(c.recipe == 1 ? 2 : c.recipe - 1));
  }
}

TEST(ProfessionListTest, TheUnusedBitsOfASentRecordAreCleared) {
  zephrin::ProfessionRecord sent = record(201);
  // Bits 0 and 1 of a word stand for no recipe, so insert() turns 0xFFFFFFFF into 0xFFFFFFFC.
  for (int32_t w = 0; w < zephrin::kRecipeWords; ++w) sent.recipes[w] = 0xFFFFFFFFu;
  ProfessionList list;
  ASSERT_EQ(list.insert(sent, false), 0);
  for (int32_t w = 0; w < zephrin::kRecipeWords; ++w)
    EXPECT_EQ(+list.at(0).recipes[w], 0xFFFFFFFCu) << w;
  EXPECT_TRUE(list.at(0).hasRecipe(1260));
}

TEST(ProfessionListTest, RecipeIdsOutsideTheSetChangeNothingWithTheirLine) {
  // Made before the calls so that it catches their lines.
  orvix::test::CaptureAppender log;
  for (uint32_t recipe : {0u, 1261u, 0xFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(recipe);
    zephrin::ProfessionRecord r;
    EXPECT_FALSE(SetRecipeBit(r, recipe));
    EXPECT_FALSE(r.hasRecipe(recipe));
    for (int32_t w = 0; w < zephrin::kRecipeWords; ++w) EXPECT_EQ(+r.recipes[w], 0u);
  }
  int lines = 0;
  for (const std::string& line : log.messages())
    if (line.find("is not between 1 and 1260") != std::string::npos) ++lines;
  // One line for each id from SetRecipeBit(); hasRecipe() refuses the same ids silently.
  EXPECT_EQ(lines, 4);
}

}  // namespace
}  // namespace client::dialogs::test
