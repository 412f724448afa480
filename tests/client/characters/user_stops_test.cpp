// The local player's stops and its small record- and dialog-facing
// members: a stop while moving ends the path and an automatic walk, one
// while standing does nothing; the weapon's cooldown id; a new automatic
// skill and the guide switch reach their dialogs; level, sex and class
// come from the record.
#include <gtest/gtest.h>

#include <memory>

#include "client/data/item_writer.h"
#include "suite_item_table.h"
#include "user_properties_fixture.h"

namespace cvchars::test {
namespace {

using orvix::math::Vector3f;

class UserStopsTest : public UserPropertiesTest {
 protected:
  static void SetUpTestSuite() {
    // Item 21 a weapon of cooldown 9; item 22 one of cooldown 0.
    cvdata::test::TestItem weapon;
    weapon.id = 21;
    weapon.cdid = 9;
    cvdata::test::TestItem plain;
    plain.id = 22;
    table_ = new SuiteItemTable(cvdata::test::itemBin({weapon, plain}));
  }
  static void TearDownTestSuite() {
    delete table_;
    table_ = nullptr;
  }
  static SuiteItemTable* table_;
};

SuiteItemTable* UserStopsTest::table_ = nullptr;

TEST_F(UserStopsTest, AStopWhileMovingEndsThePathAndTheAutomaticWalk) {
  // Standing: nothing at all, the path kept.
  user_._vecPath = {Vector3f(1, 0, 1)};
  user_._bAutoMoving = 1;
  user_._bMoving = 0;
  user_.StopMove();
  EXPECT_EQ(user_._vecPath.size(), 1u);
  EXPECT_EQ(user_._bAutoMoving, 1);
  EXPECT_TRUE(take().empty());
  // Moving: stopped, the path ends with its dots, the walk and its message.
  user_._bMoving = 1;
  user_.StopMove();
  EXPECT_EQ(user_._bMoving, 0);
  EXPECT_TRUE(user_._vecPath.empty());
  EXPECT_EQ(user_._bAutoMoving, 0);
  EXPECT_EQ(take(), (std::vector<std::string>{"pathDotsRemoved", "messageOnUserHidden"}));
  // Moving without an automatic walk: no message to hide.
  user_._bMoving = 1;
  user_.StopMove();
  EXPECT_EQ(take(), std::vector<std::string>{"pathDotsRemoved"});
}

TEST_F(UserStopsTest, TheWeaponsCooldownId) {
  struct Case {
    bool equipment;
    uint32_t item;
    uint32_t cooldown;
  } cases[] = {
      {false, 0, 1},  // no equipment records
      {true, 0, 1},   // nothing worn
      {true, 99, 1},  // not in the item table
      {true, 22, 0}, {true, 21, 9},
  };
  for (const Case& c : cases) {
    dialogs_.hasEquipment = c.equipment;
    dialogs_.equipment[7].nID = c.item;
    EXPECT_EQ(user_.getWeaponCDID(), c.cooldown) << c.item;
  }
  dialogs_.hasEquipment = false;
}

TEST_F(UserStopsTest, TheAutomaticSkillAndTheGuideSwitchReachTheirDialogs) {
  ASSERT_TRUE(run("u.nAutoSkillID = 12"));
  EXPECT_EQ(user_.nAutoSkillID, 12);
  EXPECT_EQ(value<int>("u.nAutoSkillID"), 12);
  EXPECT_EQ(take(), std::vector<std::string>{"actionBar"});
  ASSERT_TRUE(run("u:setAutoShowGuideDlg(true)"));
  EXPECT_EQ(take(), std::vector<std::string>{"playerFlags"});
  EXPECT_EQ(value<bool>("u:isAutoShowGuideDlg()"), true);
  ASSERT_TRUE(run("u:setAutoShowGuideDlg(false)"));
  EXPECT_EQ(take(), (std::vector<std::string>{"playerFlags", "guideHintClosed"}));
  EXPECT_EQ(value<bool>("u:isAutoShowGuideDlg()"), false);
}

// Level, sex and class are the record's; without a record the
// character's own fields answer.
TEST_F(UserStopsTest, LevelSexAndClassAreTheRecords) {
  user_.Level = 3;
  user_.Sex = 1;
  user_.Classes = 2;
  dialogs_.record.Level = 40;
  dialogs_.record.cSex = 2;
  dialogs_.record.cJob = 8;
  EXPECT_EQ(user_.getLevel(), 40);
  EXPECT_EQ(user_.getSex(), 2);
  EXPECT_EQ(user_.getClasses(), 8);
  dialogs_.hasRecord = false;
  EXPECT_EQ(user_.getLevel(), 3);
  EXPECT_EQ(user_.getSex(), 1);
  EXPECT_EQ(user_.getClasses(), 2);
  dialogs_.hasRecord = true;
}

}  // namespace
}  // namespace cvchars::test
