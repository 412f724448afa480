// The teachers' wire forms: every field of the offers' 8- and 11-byte
// entries at its offset (the experience cost read signed), and the learn
// requests of exactly 4 and 6 bytes with the index and the mode in place.
#include <gtest/gtest.h>

#include <array>

#include "client/game/messages/craft_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

TEST(TeachMessagesTest, RecipeEntryFieldsLieAtTheirOffsets) {
  const std::array<uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  const TeachRecipeEntry entry = TeachRecipeEntry::from(bytes);
  EXPECT_EQ(entry.recipeId, 0x0201u);
  EXPECT_EQ(entry.professionType, 0x0403u);
  EXPECT_EQ(entry.price, 0x08070605u);
  EXPECT_EQ(entry.bytes(), bytes);
}

TEST(TeachMessagesTest, SkillEntryFieldsLieAtTheirOffsets) {
  struct Case {
    std::array<uint8_t, 11> bytes;
    uint16_t skill;
    uint8_t level;
    int32_t cost;
    uint32_t price;
  };
  const Case cases[] = {
      {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B},
       0x0201,
       3,
       0x07060504,
       0x0B0A0908},
      // A cost with the top bit set reads negative.
      {{0xFF, 0xFF, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x0A, 0, 0, 0}, 0xFFFF, 1, -2, 10},
  };
  for (const Case& c : cases) {
    const TeachSkillEntry entry = TeachSkillEntry::from(c.bytes);
    EXPECT_EQ(entry.skillId, c.skill);
    EXPECT_EQ(entry.level, c.level);
    EXPECT_EQ(entry.expCost, c.cost);
    EXPECT_EQ(entry.price, c.price);
    EXPECT_EQ(entry.bytes(), c.bytes);
  }
}

TEST(TeachMessagesTest, LearnRequestsHaveTheirBytesInPlace) {
  const Bytes skill = encoded(TeachLearnSkill{.index = 0x0102, .mode = TeachLearnSkill::kStudy});
  EXPECT_EQ(skill, (Bytes{0x01, 0x01, 0x02, 0x01, 0xFF, 0xFF}));
  const Bytes brk = encoded(TeachLearnSkill{.index = 4, .mode = TeachLearnSkill::kBreak});
  EXPECT_EQ(brk, (Bytes{0x01, 0x01, 4, 0, 0, 0}));
  const Bytes recipe = encoded(TeachLearnRecipe{.index = 0x0201});
  EXPECT_EQ(recipe, (Bytes{0x03, 0x01, 0x01, 0x02}));
  checkLeastLengths({{"GMC2A_NPC_TEACH_LEARNSKILL", skill, 6, true},
                     {"GMC2A_NPC_TEACH_LEARNRECIPE", recipe, 4, true}},
                    &reencodeCraft);
  for (const Bytes& bytes : {skill, recipe}) {
    Bytes again;
    int count = 0;
    bool known = false;
    EXPECT_TRUE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), again, count, known));
    EXPECT_TRUE(known);
    EXPECT_EQ(again, bytes);
  }
}

}  // namespace
}  // namespace cvgame::msg::test
