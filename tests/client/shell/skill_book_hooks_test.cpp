// The skill book's answers through the client's wiring: the user dialogs'
// skill rows and the player's 78 skill entries follow the book's learned
// skills after 220 and 386, the characters' kind points ask the book for a
// skill's need of a target, the caster's conditions and the range, the
// characters' hooks give the book as the skill database and a learned
// entry's record, the game's record test is the book's table, and the
// book's refresh row rebuilds its page list.
#include "client/shell/skill_book_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/characters/actor_fixture.h"
#include "client/characters/char_effects.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_player.h"
#include "client/characters/skill_book_hooks.h"
#include "client/characters/user_dialogs.h"
#include "client/dialogs/character/skill_book.h"
#include "client/game/messages/skill_messages.h"
#include "client/shell/char_effects_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace client::shell::test {
namespace {

using client::characters::charKindPoints;
using client::characters::userDialogs;
using client::dialogs::CDlgSkill;
using client::dialogs::SkillInfoClient;

SkillInfoClient Record(uint16_t id, uint8_t level, uint8_t type, uint8_t range) {
  SkillInfoClient record;
  record._wID = id;
  record._cLevel = level;
  record._cType = type;
  record._cRange = range;
  return record;
}

zephrin::SkillData Learned(uint8_t slot, uint16_t id, uint8_t level) {
  zephrin::SkillData record{};
  record._cPos = slot;
  record._wSkillID = id;
  record._cLevel = level;
  return record;
}

class SkillBookHooksTest : public cvchars::test::ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    WireUserRecord();
    WireCharacterEffects();
    WireSkillBookHooks();
    // Skill 7 at levels 1 and 2 (kind 7, ranges 4 and 6), skill 9 at
    // level 1 (kind 2), skill 11 at level 1.
    for (const SkillInfoClient& record :
         {Record(7, 1, 7, 4), Record(7, 2, 7, 6), Record(9, 1, 2, 0), Record(11, 1, 0, 1)})
      book().tables().storeSkill(record);
    log_.clear();
  }
  void TearDown() override {
    EXPECT_TRUE(run("SKILLEFFECT = nil SkillManager = nil"));
    // The record's database level is the client's one copy.
    if (client::characters::UserSkillRecord* record = userDialogs().skillRecord())
      record->dbLevel = 0;
    client::characters::setSkillBookHooks({});
    client::characters::setUserDialogs(nullptr);
    client::characters::setCharEffects(nullptr);
    client::characters::setCharKindPoints(nullptr);
    CDlgSkill::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    ActorTest::TearDown();
  }

  static CDlgSkill& book() { return *CDlgSkill::Instance(); }
  static void skillList(const std::vector<zephrin::SkillData>& records) {
    cvgame::msg::SkillList list;
    list.records = records;
    std::vector<uint8_t> bytes;
    cvgame::msg::encode(list, bytes);
    ASSERT_GE(book().OnA2CSkillList(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  }
  static void skillLearn(uint8_t slot, uint16_t id, uint8_t level) {
    std::vector<uint8_t> bytes;
    cvgame::msg::encode(cvgame::msg::SkillLearn{.slot = slot, .skillId = id, .level = level},
                        bytes);
    ASSERT_GE(book().OnA2CSkillLearn(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  }
};

// The skill rows and the player's entries read the book: learned up to
// its level, the record's kind (-1 without a record or outside the keys),
// and the 78 entries as 220 and 386 leave them, the database level kept.
TEST_F(SkillBookHooksTest, TheUserDialogsSkillRowsAndEntriesFollowTheBook) {
  ASSERT_NE(userDialogs().skillRecord(), nullptr);
  userDialogs().skillRecord()->dbLevel = 5;
  EXPECT_FALSE(userDialogs().isSkillLearned(7, 1));
  skillList({Learned(0, 7, 2), Learned(5, 9, 1)});
  const struct {
    int32_t id, level;
    bool learned;
    int32_t kind;
  } rows[] = {{7, 1, true, 7},       {7, 2, true, 7},     {7, 3, false, -1},
              {9, 1, true, 2},       {11, 1, false, 0},   {8, 1, false, -1},
              {70000, 1, false, -1}, {7, 300, false, -1}, {-7, 1, false, -1}};
  for (const auto& row : rows) {
    EXPECT_EQ(userDialogs().isSkillLearned(row.id, row.level), row.learned) << row.id;
    EXPECT_EQ(userDialogs().skillKind(row.id, row.level), row.kind) << row.id;
  }
  client::characters::UserSkillRecord* record = userDialogs().skillRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(int{record->dbLevel}, 5);
  EXPECT_EQ(int{record->skills[0]._wSkillID}, 7);
  EXPECT_EQ(int{record->skills[0]._cLevel}, 2);
  EXPECT_EQ(int{record->skills[5]._wSkillID}, 9);
  EXPECT_EQ(int{record->skills[5]._cPos}, 5);
  EXPECT_EQ(int{record->skills[1]._wSkillID}, 0);
  // 386 adds a skill; the entries follow at once.
  skillLearn(1, 11, 1);
  record = userDialogs().skillRecord();
  EXPECT_EQ(int{record->skills[1]._wSkillID}, 11);
  EXPECT_EQ(int{record->skills[1]._cLevel}, 1);
  EXPECT_TRUE(userDialogs().isSkillLearned(11, 1));
  int occupied = 0;
  for (const zephrin::SkillData& entry : record->skills) occupied += entry._wSkillID != 0;
  EXPECT_EQ(occupied, 3);
  // A second list replaces the entries.
  skillList({Learned(2, 9, 1)});
  record = userDialogs().skillRecord();
  EXPECT_EQ(int{record->skills[0]._wSkillID}, 0);
  EXPECT_EQ(int{record->skills[2]._wSkillID}, 9);
  // None of these rows is left to the silent dialogs.
  for (const char* row : {"isSkillLearned", "skillKind", "skillRecord"})
    EXPECT_EQ(linesWith(row), 0) << row;
}

// The skill book's refresh row of the extended data rebuilds the page
// list from the learned skills (no local player: no race skills) and
// redraws the page; a 386 afterwards adds its skill to the list.
TEST_F(SkillBookHooksTest, TheSkillBookRefreshRowRebuildsThePageList) {
  skillList({Learned(0, 7, 2), Learned(5, 9, 1)});
  EXPECT_TRUE(book().pageList().empty()) << "220 alone leaves the page list";
  userDialogs().refreshSkillBook();
  EXPECT_EQ(book().pageList(), (std::vector<uint32_t>{7, 9}));
  EXPECT_EQ(book().currentPage(), 1);
  EXPECT_EQ(book().pageCount(), 1);
  skillLearn(1, 11, 1);
  EXPECT_EQ(book().pageList(), (std::vector<uint32_t>{7, 9, 11}));
  EXPECT_EQ(linesWith("refreshSkillBook"), 0);
}

// The kind points: the scripts' need of a target (3 without them), the
// range of the record (0 without one), and the caster's side of the extra
// conditions: the HP kinds pass there, a target-type condition without a
// target fails.
TEST_F(SkillBookHooksTest, TheKindPointsAskTheBook) {
  client::characters::CharKindPoints& points = charKindPoints();
  EXPECT_EQ(points.getSkillNeedTarget(7, 1), 3);
  ASSERT_TRUE(
      run("SKILLEFFECT = {getSkillNeedTarget = function(id, level) return id + level end}"));
  EXPECT_EQ(points.getSkillNeedTarget(7, 1), 8);
  EXPECT_EQ(points.getSkillNeedTarget(70000, 1), 3);
  EXPECT_EQ(points.skillRadius(7, 1), 4);
  EXPECT_EQ(points.skillRadius(7, 2), 6);
  EXPECT_EQ(points.skillRadius(8, 1), 0);
  EXPECT_EQ(points.skillRadius(7, -1), 0);

  client::characters::CClientCharPlayer caster(0);
  EXPECT_TRUE(points.skillConditionPasses(caster, 7, 1)) << "no extra conditions";
  ASSERT_TRUE(
      run("SkillManager = {SkillExtraLuaInfo = {[7] = {condition1 = 1, conditionvalue1 = 0},"
          " [9] = {condition1 = 14, conditionvalue1 = 2}}}"));
  EXPECT_TRUE(points.skillConditionPasses(caster, 7, 1)) << "HP is not the caster's side";
  EXPECT_FALSE(points.skillConditionPasses(caster, 9, 1)) << "no target";
  EXPECT_FALSE(points.skillConditionPasses(caster, 70000, 1));
  for (const char* row : {"getSkillNeedTarget", "skillConditionPasses", "skillRadius"})
    EXPECT_EQ(linesWith(row), 0) << row;
}

// The characters' hooks give the book itself and the record of a learned
// entry at its level; the game's record test is the book's table.
TEST_F(SkillBookHooksTest, TheHooksAndTheRecordTestAreTheBooks) {
  EXPECT_EQ(client::characters::skillBookDB(), static_cast<zephrin::ISkillDB*>(&book()));
  skillList({Learned(3, 7, 2)});
  const zephrin::SkillInfo* record = client::characters::skillBookInfoByIndex(3);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(int{record->_wID}, 7);
  EXPECT_EQ(int{record->_cLevel}, 2);
  EXPECT_EQ(client::characters::skillBookInfoByIndex(78), nullptr);
  EXPECT_EQ(client::characters::skillBookInfoByIndex(-1), nullptr);
  EXPECT_TRUE(BookHasSkillRecord(7, 2));
  EXPECT_TRUE(BookHasSkillRecord(11, 1));
  EXPECT_FALSE(BookHasSkillRecord(7, 3));
  EXPECT_FALSE(BookHasSkillRecord(0, 0));
}

}  // namespace
}  // namespace client::shell::test
