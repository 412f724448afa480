// The three use conditions of an item type that the local player must
// meet: level, class, sex and race bits, a profession's experience, and
// kinds that always hold.
#include <gtest/gtest.h>

#include "client/data/item_writer.h"
#include "contact_fixture.h"
#include "suite_item_table.h"

namespace cvchars::test {
namespace {

// Item 11: level 10 and class bit 4; item 12: sex bit 2, race bit 8 and
// kind 9 (always holds); item 13: profession 101 with 50 experience.
std::string conditionItems() {
  cvdata::test::TestItem levelled;
  levelled.id = 11;
  levelled.condition[0] = 1;
  levelled.conditionValue[0] = 10;
  levelled.condition[1] = 2;
  levelled.conditionValue[1] = 4;
  cvdata::test::TestItem bodily;
  bodily.id = 12;
  bodily.condition[0] = 3;
  bodily.conditionValue[0] = 2;
  bodily.condition[1] = 4;
  bodily.conditionValue[1] = 8;
  bodily.condition[2] = 9;
  cvdata::test::TestItem crafted;
  crafted.id = 13;
  crafted.condition[2] = 8;
  crafted.conditionValue[2] = (101u << 23) | 50u;
  return cvdata::test::itemBin({levelled, bodily, crafted});
}

class UserItemConditionsTest : public UserContactFixture {
 protected:
  static void SetUpTestSuite() { table_ = new SuiteItemTable(conditionItems()); }
  static void TearDownTestSuite() { delete table_; }
  static SuiteItemTable* table_;
};

SuiteItemTable* UserItemConditionsTest::table_ = nullptr;

TEST_F(UserItemConditionsTest, EachConditionMustHold) {
  struct Case {
    uint32_t item;
    int32_t level, classes, sex;
    uint32_t race;
    bool holds;
  } cases[] = {
      {11, 10, 4, 0, 0, true}, {11, 9, 4, 0, 0, false}, {11, 10, 3, 0, 0, false},
      {12, 1, 0, 2, 8, true},  {12, 1, 0, 1, 8, false}, {12, 1, 0, 2, 4, false},
      {99, 1, 0, 0, 0, true},
  };
  // The player's race is its class extension value "RACE".
  define(user_,
         "function A.funcGetClassExtValue(self, key) if key == 'RACE' then return RACE end end");
  for (const Case& c : cases) {
    user_.setLevel(c.level);
    user_.Classes = static_cast<uint8_t>(c.classes);
    user_.Sex = static_cast<int8_t>(c.sex);
    ASSERT_TRUE(run("RACE = " + std::to_string(c.race)));
    EXPECT_EQ(user_.checkItemConditions(c.item), c.holds) << c.item << " " << c.level;
  }
  ASSERT_TRUE(run("RACE = nil"));
  EXPECT_FALSE(user_.checkItemConditions(13));
  dialogs_.professions[101] = {.exp = 49};
  EXPECT_FALSE(user_.checkItemConditions(13));
  dialogs_.professions[101].exp = 50;
  EXPECT_TRUE(user_.checkItemConditions(13));
}

}  // namespace
}  // namespace cvchars::test
