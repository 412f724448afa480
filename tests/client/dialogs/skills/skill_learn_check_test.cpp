// Whether a skill level may be learned: by the level learned and asked,
// the skill's fixed slot from "SkillManager.getIndexBySkillId" when the 78
// entries are full, and the record; each refusal hints only when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/equip_fixture.h"
#include "skill_messages_fixture.h"

namespace client::dialogs::test {
namespace {

class SkillLearnCheckTest : public SkillMessagesTest {
 public:
  void SetUp() override {
    SkillMessagesTest::SetUp();
    for (uint8_t level = 1; level <= 3; ++level) storeSkill(7, level, "Storm");
    storeSkill(8, 1, "Stone");
  }
  void TearDown() override {
    CDlgEquip::destroy();
    SkillMessagesTest::TearDown();
  }
  // Skill 7 at the level in slot 0 (0: not learned), and with full
  // entries the other entries held by other skills.
  void learn(uint8_t level, bool full) {
    std::vector<zephrin::SkillData> records;
    if (level != 0) records.push_back(Learned(0, 7, level));
    if (full)
      for (uint8_t slot = level != 0 ? 1 : 0; slot < kLearnedSkillSlots; ++slot)
        records.push_back(Learned(slot, static_cast<uint16_t>(100 + slot), 1));
    ASSERT_EQ(apply(SkillListMessage(records)), 0);
    ASSERT_EQ(book().learned().count(), (full ? kLearnedSkillSlots : 0) + (level != 0 && !full));
  }
};

TEST_F(SkillLearnCheckTest, TheLevelsTheEntriesAndTheRecordDecide) {
  runScript("SkillManager = {getIndexBySkillId = function(id, job) return fixed end}");
  struct Case {
    uint8_t learned;  // 0: not learned
    uint16_t id;
    uint8_t asked;
    int fixed;  // the script's answer
    bool full;
    bool can;
    const char* hint;  // null: none
  } cases[] = {
      {1, 7, 3, -1, false, false, "SKILL_NEED_LEARN_LOW"},
      {1, 7, 2, -1, false, true, nullptr},
      {2, 7, 2, -1, false, false, "SKILL_ALREADY_LEARN"},
      {3, 7, 1, -1, false, false, "SKILL_ALREADY_LEARN"},
      {0, 7, 2, -1, false, false, "SKILL_NEED_LEARN_LOW"},
      {0, 7, 1, -1, false, true, nullptr},
      {0, 7, 1, -1, true, false, "SKILL_ROOM_FULL"},
      {0, 7, 1, 5, true, true, nullptr},
      {0, 9, 1, -1, false, false, "SKILL_INFO_ERROR"},
      {1, 7, 2, -1, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "learned " << int{c.learned} << ", id " << c.id << " at " << int{c.asked}
                 << ", fixed " << c.fixed << (c.full ? ", full" : ""));
    learn(c.learned, c.full);
    runScript("fixed = " + std::to_string(c.fixed));
    for (const bool show : {true, false}) {
      hints.clear();
      EXPECT_EQ(book().IsCanSkillLearn(c.id, c.asked, show), c.can);
      const std::vector<std::string> expected =
          show && c.hint != nullptr ? std::vector<std::string>{c.hint} : std::vector<std::string>{};
      EXPECT_EQ(hints, expected) << show;
    }
  }
}

// The script's fixed slot: only a whole number in range counts; a missing
// table or function, another type, a number that is no finite 32-bit value
// and a raising function count as none (the failure logged with the
// book's label); the job mask comes from the equipment's user record.
TEST_F(SkillLearnCheckTest, OnlyAScriptNumberGivesAFixedSlot) {
  learn(0, true);
  struct Case {
    const char* script;
    bool can;
    int failures;
  } cases[] = {
      {"SkillManager = {getIndexBySkillId = function(id, job) return 4 end}", true, 0},
      {"SkillManager = {getIndexBySkillId = function(id, job) return 0 end}", true, 0},
      {"SkillManager = nil", false, 0},
      {"SkillManager = 3", false, 0},
      {"SkillManager = {getIndexBySkillId = 4}", false, 0},
      {"SkillManager = {getIndexBySkillId = function() return '4' .. 'x' end}", false, 0},
      {"SkillManager = {getIndexBySkillId = function() return nil end}", false, 0},
      {"SkillManager = {getIndexBySkillId = function() return 0/0 end}", false, 0},
      {"SkillManager = {getIndexBySkillId = function() return math.huge end}", false, 0},
      {"SkillManager = {getIndexBySkillId = function() return 2^40 end}", false, 0},
      {"SkillManager = {getIndexBySkillId = function() error('broken') end}", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    runScript(c.script);
    log_.clear();
    EXPECT_EQ(book().IsCanSkillLearn(8, 1, false), c.can);
    EXPECT_EQ(logLines("[LUA]error occurred when call CDlgSkill::IsCanSkillLearn"), c.failures);
  }

  runScript(
      "SkillManager = {getIndexBySkillId = function(id, job)"
      " calls[#calls + 1] = id .. ' ' .. job return -1 end}");
  EXPECT_FALSE(book().IsCanSkillLearn(8, 1, false));
  writeLayout("equip.xml", EquipLayout());
  ASSERT_NE(CDlgEquip::Instance(), nullptr);
  CDlgEquip::Instance()->getUserProperty()->cJob = 0x24;
  EXPECT_FALSE(book().IsCanSkillLearn(8, 1, false));
  EXPECT_EQ(takeCalls(), "8 0, 8 36");
}

}  // namespace
}  // namespace client::dialogs::test
