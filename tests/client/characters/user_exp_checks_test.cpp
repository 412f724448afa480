// The experience store checks before an experience item is used: below
// the maximum level the gain runs through the levels' needs (stopping at
// the maximum, at a level without a row, and summing in 64 bits); at the
// maximum it meets the stores of offline prayer.
#include <string>
#include <vector>

#include "client/data/data_writer.h"
#include "suite_data_folder.h"
#include "user_bridges_fixture.h"
#include "zephrin/game_records.h"

namespace cvchars::test {
namespace {

// A world with the maximum level the test sets.
struct LevelWorld : KindWorld {
  int32_t maxLevel = 10;
  int32_t maxPlayerLevel() override { return maxLevel; }
};

class UserExpChecksTest : public UserBridgesTest {
 protected:
  // Levels 1..10 and 31 need 100 each.
  static void SetUpTestSuite() {
    std::vector<cvdata::test::XmlElement> rows;
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 31})
      rows.push_back({"expinfo", {{"level", std::to_string(level)}, {"exp", "100"}}});
    data_.open({{"exp.xml", cvdata::test::dataXml(rows)}});
  }
  static void TearDownTestSuite() { data_.close(); }
  void SetUp() override {
    UserBridgesTest::SetUp();
    levels_.user = user_.get();
    client::characters::setCharacterWorld(&levels_);
    client::characters::setUserDialogs(&dialogs_);
  }
  void at(int16_t level, int32_t exp) {
    dialogs_.record.Level = level;
    dialogs_.record.dwExp = exp;
  }

  LevelWorld levels_;
  RecordDialogs dialogs_;
  static SuiteDataFolder data_;
};

SuiteDataFolder UserExpChecksTest::data_;

struct ExpCase {
  int16_t level;
  int32_t exp, maxLevel, gain;
  bool fits;
  int32_t left;
};

TEST_F(UserExpChecksTest, BelowTheMaximumTheGainRunsThroughTheLevels) {
  const ExpCase cases[] = {
      // Exactly reaching the next levels' needs.
      {5, 30, 10, 170, true, 0},
      {8, 0, 10, 200, true, 0},
      {5, 30, 10, 171, true, -99},
      {5, 30, 10, 0, true, 0},
      // The loop stops at the maximum level.
      {9, 0, 10, 150, false, 50},
      // A huge gain does not wrap: it stays too much.
      {9, 2000000000, 10, INT32_MAX, false, INT32_MAX},
      // A level without a row ends the loop.
      {250, 0, INT32_MAX, 500, false, 500},
  };
  for (const ExpCase& c : cases) {
    at(c.level, c.exp);
    levels_.maxLevel = c.maxLevel;
    int32_t gain = c.gain;
    EXPECT_EQ(user().checkAddExp(gain), c.fits) << c.level << " " << c.gain;
    EXPECT_EQ(gain, c.left) << c.level << " " << c.gain;
  }
}

TEST_F(UserExpChecksTest, AtTheMaximumThePrayerStoresDecide) {
  define(user(),
         "function A.funcGetClassExtValue(self, key) return EXT[key] end\n"
         "function A.calPlayerMaxSoulExp(self) return self == A and 500 or 0 end\n"
         "EXT = {EXP_BY_PRAY_OFFLINE = 300, SOUL_EXP = 200, SOUL_EXP_BY_PRAY_OFFLINE = 50}\n"
         "Pray = {getMaxExpStore = function() return 1000 end}");
  struct Store {
    int16_t level;
    bool soul;
    int32_t gain;
    bool fits;
    int32_t left;
  };
  const Store cases[] = {
      {10, false, 700, true, 0},
      {10, false, 701, false, 1},
      {5, true, 300, true, 0},
      {5, true, 301, false, 1},
      {10, true, 50, true, 0},
      {10, true, 51, false, 1},
      {10, true, 0x7FFFFFF0, false, 0x7FFFFFF0 - 50},
  };
  for (const Store& c : cases) {
    at(c.level, 0);
    int32_t gain = c.gain;
    EXPECT_EQ(c.soul ? user().checkAddSoulExp(gain) : user().checkAddExp(gain), c.fits)
        << c.level << " " << c.soul << " " << c.gain;
    EXPECT_EQ(gain, c.left) << c.level << " " << c.soul << " " << c.gain;
  }
  // Without the store or when it fails, the store counts as 0.
  ASSERT_TRUE(run("Pray = nil"));
  at(10, 0);
  int32_t gain = -300;
  EXPECT_TRUE(user().checkAddExp(gain));
  EXPECT_EQ(gain, 0);
  ASSERT_TRUE(
      run("Pray = {getMaxExpStore = function() error('broken') end}\n"
          "function A.calPlayerMaxSoulExp() error('broken') end"));
  gain = 1;
  EXPECT_FALSE(user().checkAddExp(gain));
  EXPECT_EQ(gain, 301);
  EXPECT_EQ(linesWith(failureLine("[CClientCharUser::checkAddExp] call getMaxExpStore", "")), 1);
  at(5, 0);
  gain = -200;
  EXPECT_TRUE(user().checkAddSoulExp(gain));
  EXPECT_EQ(gain, 0);
  EXPECT_EQ(
      linesWith(failureLine("[CClientCharUser::checkAddSoulExp] call calPlayerMaxSoulExp", "")), 1);
  // Without the function the maximum counts as 0, with the type check's
  // line.
  ASSERT_TRUE(run("A.calPlayerMaxSoulExp = nil"));
  gain = -200;
  EXPECT_TRUE(user().checkAddSoulExp(gain));
  EXPECT_EQ(gain, 0);
  EXPECT_GE(linesWith("[CClientCharUser::checkAddSoulExp] call calPlayerMaxSoulExp"), 2);
}

}  // namespace
}  // namespace cvchars::test
