// The learned skills' record: the queries by learned level, the entries'
// bounds, the relevel rule of an action-bar entry, and walks over the
// skills, each with its own place.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "client/dialogs/character/learned_skills.h"

namespace client::dialogs::test {
namespace {

using client::hud::ActionBarInfo;

// Builds small skill records, stores them in a LearnedSkills and checks its answers by skill id,
// by entry index and by walk. Most tests start from the same sample of three skills in entries 0,
// 3 and 60, whose gaps show that an index is the entry's position and not the skill's rank.
// Value-initialising the record leaves its enchant fields zero until a test sets them.
zephrin::SkillData record(uint8_t slot, uint16_t id, uint8_t level) {
  zephrin::SkillData data{};
  data._cPos = slot;
  data._wSkillID = id;
  data._cLevel = level;
  return data;
}

LearnedSkills sample() {
  LearnedSkills skills;
  for (const zephrin::SkillData& data : {record(0, 11, 1), record(3, 12, 2), record(60, 13, 5)})
    EXPECT_TRUE(skills.storeRecord(data));
  // The count is set from the entries just filled, which gives 3 and not the highest index plus
  // one.
  skills.setCount(skills.occupiedEntries());
  return skills;
}

TEST(LearnedSkillsTest, TheQueriesAnswerByTheLearnedLevel) {
  const LearnedSkills skills = sample();
  EXPECT_EQ(skills.count(), 3);
  // The level asked for is a minimum: skill 12, learned at 2, is found at index 3 for levels 0, 1
  // and 2 but gives -1 for level 3. Id 0 finds nothing, even though unfilled entries exist.
  struct Case {
    uint16_t id;
    uint8_t level;
    int32_t index;  // findSkillIndex
    bool has;       // hasSkillLevel
  } cases[] = {
      {12, 0, 3, true},   {12, 1, 3, true},   {12, 2, 3, true},
      {12, 3, -1, false}, {11, 1, 0, true},   {13, 5, 60, true},
      {13, 6, -1, false}, {14, 0, -1, false}, {0, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " at " << int{c.level});
    EXPECT_EQ(skills.findSkillIndex(c.id, c.level), c.index);
    EXPECT_EQ(skills.hasSkillLevel(c.id, c.level), c.has);
  }
  EXPECT_EQ(skills.GetSkillMaxLevel(13), 5);
  // -1 marks a skill that is not learned, so it can't be confused with a level.
  EXPECT_EQ(skills.GetSkillMaxLevel(14), -1);
  const ActionBarInfo* entry = skills.findSkill(12);
  ASSERT_NE(entry, nullptr);
  // One stored record fills the whole entry: slot 3 becomes the reference position, and the
  // record's level 2 becomes both the level in use and the highest learned.
  EXPECT_EQ(entry->_cType, 1);
  EXPECT_EQ(entry->_nRefPos, 3);
  EXPECT_EQ(entry->_cSkillLvl, 2);
  EXPECT_EQ(entry->_cSkillMaxLvl, 2);
  EXPECT_EQ(entry->_cFrom, kFromSkillBook);
  EXPECT_EQ(skills.findSkill(0), nullptr);
}

TEST(LearnedSkillsTest, OnlyTheEntriesZeroToSeventySevenAreReachable) {
  LearnedSkills skills = sample();
  ActionBarInfo copy;
  // One below the first entry, one past the last, and one far outside.
  for (const int32_t index : {-1, 78, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(skills.getSkill(index), nullptr);
    EXPECT_FALSE(skills.copySkillEntry(index, copy));
    EXPECT_FALSE(skills.setSkillEnchant(index, 5, 6));
    EXPECT_FALSE(skills.clearSkillEnchant(index));
    EXPECT_EQ(skills.enchantSkillId(index), 0);
  }
  // The refused record leaves the entries as they were, so three stay occupied.
  EXPECT_FALSE(skills.storeRecord(record(78, 20, 1)));
  EXPECT_EQ(skills.occupiedEntries(), 3);

  ASSERT_TRUE(skills.copySkillEntry(60, copy));
  EXPECT_EQ(copy._wSkillId, 13);
  EXPECT_EQ(copy._cSkillLvl, 5);
  // The last entry holds no skill in the sample, yet it accepts an enchant; an enchant doesn't
  // depend on a learned skill.
  ASSERT_TRUE(skills.setSkillEnchant(77, 900, 250));
  EXPECT_EQ(skills.enchantSkillId(77), 900);
  EXPECT_EQ(skills.enchantRate(77), 250);
  ASSERT_TRUE(skills.clearSkillEnchant(77));
  EXPECT_EQ(skills.enchantSkillId(77), 0);
  EXPECT_EQ(skills.enchantRate(77), 0);

  // Entry 3 holds skill 12, so the record read back has to join the stored skill with the enchant
  // set afterwards.
  ASSERT_TRUE(skills.setSkillEnchant(3, 901, 40));
  zephrin::SkillData data{};
  ASSERT_TRUE(skills.skillData(3, data));
  // The record is packed: its fields are compared as copies.
  EXPECT_EQ(uint8_t{data._cPos}, 3);
  EXPECT_EQ(uint16_t{data._wSkillID}, 12);
  EXPECT_EQ(uint8_t{data._cLevel}, 2);
  EXPECT_EQ(uint16_t{data._wEnchantSkillID}, 901);
  EXPECT_EQ(uint16_t{data._wRate}, 40);
  EXPECT_FALSE(skills.skillData(78, data));

  // Reset clears the count, the enchants and the entries together.
  skills.reset();
  EXPECT_EQ(skills.count(), 0);
  EXPECT_EQ(skills.enchantSkillId(3), 0);
  EXPECT_EQ(skills.occupiedEntries(), 0);
  EXPECT_EQ(skills.findSkillIndex(12, 0), -1);
}

TEST(LearnedSkillsTest, AnActionBarEntryFollowsOnlyAsTheBooksSkillAtTheOldLevel) {
  // The call moves skill 12 from level 1 to 3. The first row matches in source, id and old level
  // and moves; each later row differs in one of the three and must stay as it was.
  struct Case {
    uint8_t from;
    uint16_t id;
    uint8_t level;
    bool moved;
  } cases[] = {
      {kFromSkillBook, 12, 1, true},
      {kFromSkillBook, 12, 2, false},
      {kFromSkillBook, 13, 1, false},
      {2, 12, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.from} << " " << c.id << " " << int{c.level});
    ActionBarInfo entry;
    entry._cType = 1;
    entry._cFrom = c.from;
    entry._wSkillId = c.id;
    entry._cSkillLvl = c.level;
    entry._cSkillMaxLvl = c.level;
    EXPECT_EQ(LearnedSkills::relevelActionBarEntry(entry, 12, 1, 3), c.moved);
    // When the entry moves, both levels become 3; otherwise both keep the row's level.
    EXPECT_EQ(entry._cSkillLvl, c.moved ? 3 : c.level);
    EXPECT_EQ(entry._cSkillMaxLvl, c.moved ? 3 : c.level);
  }
}

// Advances the walk by one and turns its null end into {0, 0}, a pair no sample skill has.
std::pair<uint16_t, uint8_t> step(const LearnedSkills& skills, SkillWalk& walk) {
  const zephrin::SkillData_Ver0* data = skills.nextSkillData(walk);
  if (data == nullptr) return {0, 0};
  // The record is packed: its fields are copied out.
  const uint16_t id = data->_wSkillID;
  const uint8_t level = data->_cLevel;
  return {id, level};
}

// Two walks taken turn about each see every skill once, then the end,
// and each starts over on its next call.
TEST(LearnedSkillsTest, TwoInterleavedWalksEachSeeEverySkillOnce) {
  const LearnedSkills skills = sample();
  using Seen = std::vector<std::pair<uint16_t, uint8_t>>;
  // The walk goes in entry order and skips the gaps between 0, 3 and 60. The closing {0, 0} is the
  // end, so four turns cover three skills.
  const Seen every = {{11, 1}, {12, 2}, {13, 5}, {0, 0}};
  SkillWalk first, second;
  Seen seenFirst, seenSecond;
  for (size_t turn = 0; turn < every.size(); ++turn) {
    seenFirst.push_back(step(skills, first));
    seenSecond.push_back(step(skills, second));
  }
  EXPECT_EQ(seenFirst, every);
  EXPECT_EQ(seenSecond, every);
  // The previous call reported the end, so this one begins again with skill 11.
  EXPECT_EQ(step(skills, first), every[0]);

  SkillWalk walk;
  const zephrin::SkillData_Ver0* data = skills.nextSkillData(walk);
  ASSERT_NE(data, nullptr);
  data = skills.nextSkillData(walk);
  ASSERT_NE(data, nullptr);
  // The walk's second record carries its entry position, 3, not its place in the walk.
  EXPECT_EQ(uint8_t{data->_cPos}, 3);

  // With nothing learned, the first call already reports the end.
  const LearnedSkills none;
  SkillWalk empty;
  EXPECT_EQ(none.nextSkillData(empty), nullptr);
}

}  // namespace
}  // namespace client::dialogs::test
