// The skill book's answers through the client's wiring: the item texts'
// skill record, learned levels and buff names, and the neighbour table's
// learn check, learned entries, learned levels and skill names, each from
// a headless skill book with records stored into its tables and entries
// filled in place.
#include "client/shell/skill_book_answers_wiring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/data/item_texts.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/shell/point_census.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "zephrin/skill_info.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgSkill;
using client::dialogs::Neighbours;

class SkillBookAnswersTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    // An empty data folder: the book's tables hold what the tests store.
    mount_ = std::make_unique<orvix::test::DataConfigMount>(data_.path().string());
    ASSERT_TRUE(mount_->mounted());
    savedTexts_ = cvdata::GetItemTextWorld();
    savedSkill_ = Neighbours().skill;
    CDlgSkill::destroy();
    WireSkillBookAnswers();
  }
  void TearDown() override {
    cvdata::GetItemTextWorld() = savedTexts_;
    Neighbours().skill = savedSkill_;
    CDlgSkill::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    mount_.reset();
    HeadlessGameTest::TearDown();
  }

  CDlgSkill& book() { return *CDlgSkill::Instance(); }
  void storeSkill(uint16_t id, uint8_t level, const char* name, const char* description = "") {
    client::dialogs::SkillInfoClient record;
    record._wID = id;
    record._cLevel = level;
    std::strncpy(record.name, name, sizeof record.name - 1);
    record._sDesc = description;
    book().tables().storeSkill(record);
  }
  // The learned entry of the slot: the skill learned up to top.
  void learn(int32_t slot, uint16_t id, uint8_t top) {
    client::hud::ActionBarInfo& entry = *book().learned().getSkill(slot);
    entry._cType = client::hud::kBarSkill;
    entry._wSkillId = id;
    entry._cSkillLvl = entry._cSkillMaxLvl = top;
    entry._nRefPos = slot;
    if (book().learned().count() <= slot) book().learned().setCount(slot + 1);
  }

  orvix::test::TempDir data_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  cvdata::ItemTextWorld savedTexts_;
  client::dialogs::DialogNeighbours::Skill savedSkill_;
};

// The item texts read a skill's record at a level from the book (the empty
// record for one it lacks), the player's learned levels, and a buff's
// name (the book's default name for a buff it lacks).
TEST_F(SkillBookAnswersTest, TheItemTextsReadTheSkillBook) {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  storeSkill(21, 2, "Frost", "cold %d");
  client::dialogs::BuffInfoClient buff;
  buff._nID = 9;
  buff._sName = "Haste";
  book().tables().storeBuff(buff);
  learn(3, 21, 2);

  const cvdata::SkillBookRecord record = texts.skillRecord(21, 2);
  EXPECT_EQ(record.id, 21);
  EXPECT_EQ(record.level, 2);
  EXPECT_EQ(record.name, "Frost");
  EXPECT_EQ(record.description, "cold %d");
  EXPECT_EQ(record.levelValues[3], 2) << "no kind flag: the level stands";
  EXPECT_EQ(texts.skillRecord(21, 1).id, 0) << "no level 1";
  EXPECT_EQ(texts.skillRecord(22, 2).id, 0);
  EXPECT_EQ(texts.skillRecord(22, 2).name, "");

  // (level asked) -> learned
  const struct {
    uint16_t id;
    uint8_t level;
    bool learned;
  } levels[] = {{21, 1, true}, {21, 2, true}, {21, 3, false}, {22, 1, false}};
  for (const auto& c : levels)
    EXPECT_EQ(texts.hasSkillLevel(c.id, c.level), c.learned) << c.id << " " << int{c.level};

  EXPECT_EQ(texts.buffName(9), "Haste");
  EXPECT_EQ(texts.buffName(10), "Unknown buff");
}

// The neighbours' skill part: the learn check of a level (numbers beyond
// a skill id or a level refused with a line), the learned entry of an
// index as the shared record, the learned levels and a skill's name.
TEST_F(SkillBookAnswersTest, TheNeighboursSkillPartIsTheSkillBooks) {
  client::dialogs::DialogNeighbours& neighbours = Neighbours();
  storeSkill(30, 1, "Slash");
  storeSkill(30, 2, "Slash II");
  storeSkill(31, 1, "Parry");
  learn(5, 30, 1);
  ASSERT_TRUE(book().learned().setSkillEnchant(5, 44, 120));

  // (skill, level) -> may learn
  const struct {
    uint32_t skill, level;
    bool may;
  } learns[] = {{30, 1, false}, {30, 2, true},  {30, 3, false},    {31, 1, true},
                {31, 2, false}, {32, 1, false}, {70000, 1, false}, {30, 256, false}};
  for (const auto& c : learns)
    EXPECT_EQ(neighbours.canLearnSkill(c.skill, c.level, false), c.may)
        << c.skill << " " << c.level;
  EXPECT_EQ(logged("[CDlgSkill::IsCanSkillLearn] skill 70000 level 1 is out of range\r\n"), 1u);
  EXPECT_EQ(logged("[CDlgSkill::IsCanSkillLearn] skill 30 level 256 is out of range\r\n"), 1u);

  zephrin::SkillData* entry = neighbours.userSkill(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(int{entry->_cPos}, 5);
  EXPECT_EQ(uint16_t{entry->_wSkillID}, 30);
  EXPECT_EQ(int{entry->_cLevel}, 1);
  EXPECT_EQ(uint16_t{entry->_wEnchantSkillID}, 44);
  EXPECT_EQ(uint16_t{entry->_wRate}, 120);
  EXPECT_EQ(neighbours.userSkill(5), entry) << "the same place at every ask";
  EXPECT_EQ(neighbours.userSkill(4), nullptr) << "an empty entry";
  EXPECT_EQ(neighbours.userSkill(78), nullptr);
  EXPECT_EQ(neighbours.userSkill(255), nullptr);

  EXPECT_TRUE(neighbours.hasSkillLevel(30, 1));
  EXPECT_FALSE(neighbours.hasSkillLevel(30, 2));
  EXPECT_FALSE(neighbours.hasSkillLevel(30, 257)) << "no level above 255";
  std::string name;
  EXPECT_TRUE(neighbours.skillName(31, name));
  EXPECT_EQ(name, "Parry");
  EXPECT_FALSE(neighbours.skillName(32, name));
  EXPECT_EQ(name, "Parry") << "unchanged without a record";
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("not there yet"), std::string::npos) << line;
}

// The census counts the book's points as filled once they are wired.
TEST_F(SkillBookAnswersTest, TheCensusCountsTheBooksPointsFilled) {
  orvix::kernel::ResetPointsForTest();
  DeclareClientPoints();
  for (const char* name : {"ItemTextWorld.skillRecord", "ItemTextWorld.hasSkillLevel",
                           "ItemTextWorld.buffName", "DialogNeighbours.skill"})
    EXPECT_TRUE(test::PointFilled(name)) << name;
  orvix::kernel::ResetPointsForTest();
}

}  // namespace
}  // namespace client::shell
