// The action bar follows a skill's level change: the entries of the kind
// that the owner's rule moves are sent with one 241 each, in position
// order; other kinds and a missing rule change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/hud/actionbar/speed_bar.h"
#include "recording_action_bar_world.h"

namespace client::hud::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The test's rule: the skill at the old level takes the new one.
bool followLevel(ActionBarInfo& entry, uint16_t id, uint8_t oldLevel, uint8_t newLevel) {
  if (entry._wSkillId != id || entry._cSkillLvl != oldLevel) return false;
  entry._cSkillLvl = entry._cSkillMaxLvl = newLevel;
  return true;
}

class SkillLevelSyncTest : public ::testing::Test {
 public:
  void SetUp() override { SetActionBarWorld(&world_); }
  void TearDown() override {
    ActionBarTable::instance().clear();
    SetActionBarWorld(nullptr);
  }
  // Skill 9 at level 1 on positions 2 and 8 (skills), 5 and 39 (pet
  // skills) and 12 (an item), and at level 2 on position 9.
  static void fillBar() {
    ActionBarTable::instance().clear();
    place(2, kBarSkill, 9, 1);
    place(5, kBarPetSkill, 9, 1);
    place(8, kBarSkill, 9, 1);
    place(9, kBarSkill, 9, 2);
    place(39, kBarPetSkill, 9, 1);
    place(12, kBarItem, 9, 1);
  }
  static void place(int32_t position, uint8_t kind, uint16_t id, uint8_t level) {
    ActionBarInfo& entry = ActionBarTable::instance().at(position);
    entry._cType = kind;
    entry._wSkillId = id;
    entry._cSkillLvl = level;
    entry._cSkillMaxLvl = level;
    entry._cFrom = 7;
  }
  static Bytes request(uint8_t position, uint8_t kind, uint8_t level) {
    return {0xF1, 0x00, position, kind, 9, 0, level, 7, 0, 0, 0, 0};
  }
  RecordingActionBarWorld world_;
};

TEST_F(SkillLevelSyncTest, TheEntriesOfTheKindThatTheRuleMovesAreSentEachOnce) {
  struct Case {
    uint8_t kind;
    CDlgSpeedBar::SkillRelevel rule;
    std::vector<Bytes> sent;
  } cases[] = {
      {kBarSkill, &followLevel, {request(2, 1, 3), request(8, 1, 3)}},
      {kBarPetSkill, &followLevel, {request(5, 2, 3), request(39, 2, 3)}},
      {kBarItem, &followLevel, {}},
      {kBarEmpty, &followLevel, {}},
      {kBarSkill, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    fillBar();
    world_.sent.clear();
    EXPECT_EQ(CDlgSpeedBar::syncSkillLevel(c.kind, 9, 1, 3, c.rule),
              static_cast<int32_t>(c.sent.size()));
    EXPECT_EQ(world_.sent, c.sent);
  }
  EXPECT_EQ(ActionBarTable::instance().at(12)._cSkillLvl, 1);
  EXPECT_EQ(ActionBarTable::instance().at(9)._cSkillLvl, 2);
}

}  // namespace
}  // namespace client::hud::test
