// The character panel's part of the local player's property updates, as a
// table of (id, value, record before) against the record, labels, bars and
// script calls after; the experience update with the level-ups caught up
// from the experience table and its bonus hints; and the mends: the
// catch-up only for levels 1 and up that the table holds, a falling level
// that never counts below none, and the gain summed in 64 bits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "zephrin/server_clock.h"

namespace client::dialogs::test {
namespace {

using Label = CDlgEquip::PanelLabel;

// What the script log holds after a handled property other than the experience; the race puts its
// own call in front.
constexpr const char* kRefreshCalls = "CancelAddPoint, checkEnableAddPointBtn, RefreshGUI";

// Reads the seconds by byte offset, low byte first. The shift binds tighter than the or, so 1234
// (0x04D2) is 0xD2 at 368 and 0x04 at 369.
uint16_t fatigueSeconds(const zephrin::PlayerData& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return static_cast<uint16_t>(bytes[368] | bytes[369] << 8);
}

class PanelPropertiesTest : public PanelTest {
 protected:
  void TearDown() override {
    // The clock is shared by the whole process, so a test that started it would otherwise pass its
    // time on to the next.
    zephrin::serverClock() = zephrin::SecondCounter();
    PanelTest::TearDown();
  }
  // A user record at level and experience, without level-ups pending.
  void startAt(int16_t level, int32_t exp) {
    // Written straight into the record, because setUserLevel would count the rise as a pending
    // level-up. A count that is already pending stays, so callers start from none.
    equip().getUserProperty()->Level = level;
    equip().getUserProperty()->dwExp = exp;
    rows.take();
  }
};

TEST_F(PanelPropertiesTest, EachPanelPropertyChangesWhatItNames) {
  struct Case {
    const char* name;
    uint8_t id;
    int32_t value;
    // Prepares the record before the update; null where the new record will do.
    std::function<void(zephrin::PlayerData&)> before;
    std::function<void(const zephrin::PlayerData&)> check;
    std::vector<std::string> rows;
    const char* calls;
  };
  // A start well above 0 tells a restarted fatigue base from the 0 each case begins with.
  zephrin::serverClock().start(5000);
  // Id 50 leaves the job alone and yet is answered with true and the usual refresh, unlike the ids
  // that are not the panel's.
  const Case cases[] = {
      {"31: the EP and the action bars",
       31,
       9,
       nullptr,
       [this](const zephrin::PlayerData&) { EXPECT_EQ(actionBarRefreshes, 1); },
       {"EP 1200/3000"},
       kRefreshCalls},
      {"32: the race",
       32,
       4,
       nullptr,
       [this](const zephrin::PlayerData&) { EXPECT_EQ(caption(Label::Race), "Werewolf "); },
       {},
       "set _nRace 4, CancelAddPoint, checkEnableAddPointBtn, RefreshGUI"},
      {"41: the PK value",
       41,
       7,
       nullptr,
       [this](const zephrin::PlayerData&) { EXPECT_EQ(user_->_nPKValue, 7); },
       {},
       kRefreshCalls},
      {"42: the job",
       42,
       2,
       nullptr,
       [this](const zephrin::PlayerData& r) {
         // EXPECT_EQ takes its arguments by reference; the braces hand it an int copy of the field
         // instead.
         EXPECT_EQ(int{r.cJob}, 2);
         EXPECT_EQ(caption(Label::Class), "Mage ");
       },
       {},
       kRefreshCalls},
      {"50: nothing",
       50,
       3,
       nullptr,
       [](const zephrin::PlayerData& r) { EXPECT_EQ(int{r.cJob}, 0); },
       {},
       kRefreshCalls},
      {"61: the fatigue rules apply",
       61,
       1,
       nullptr,
       [this](const zephrin::PlayerData& r) {
         // The hints are taken within this check, so the loop's closing test for no hints holds
         // for this case too.
         EXPECT_TRUE(bool{r.bFatigue});
         // The fatigue check runs and tells the play time's level.
         EXPECT_FALSE(takeHints().empty());
       },
       {},
       kRefreshCalls},
      {"61: any value but 1 lifts them",
       61,
       2,
       [](zephrin::PlayerData& r) { r.bFatigue = true; },
       [](const zephrin::PlayerData& r) { EXPECT_FALSE(bool{r.bFatigue}); },
       {},
       kRefreshCalls},
      {"62 of 0 changes nothing",
       62,
       0,
       [](zephrin::PlayerData& r) { reinterpret_cast<uint8_t*>(&r)[368] = 9; },
       [this](const zephrin::PlayerData& r) {
         // The 9 was put there by the step before the update, so a value of 0 that was stored
         // would show.
         EXPECT_EQ(fatigueSeconds(r), 9);
         EXPECT_EQ(user_->_nFatigueBase, 0);
       },
       {},
       kRefreshCalls},
      {"62: the seconds played and the clock restarted",
       62,
       1234,
       nullptr,
       [this](const zephrin::PlayerData& r) {
         EXPECT_EQ(fatigueSeconds(r), 1234);
         // The clock may move on during the test, so the base is held between the start value and
         // the time read afterwards.
         EXPECT_GE(user_->_nFatigueBase, 5000);
         EXPECT_LE(user_->_nFatigueBase, static_cast<int32_t>(zephrin::getServerTime()));
       },
       {},
       kRefreshCalls},
      {"70: the captain's bonus",
       70,
       25,
       nullptr,
       [this](const zephrin::PlayerData&) { EXPECT_EQ(equip().captainBonus(), 25); },
       {},
       kRefreshCalls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new panel. The fields of user_ and the refresh counter live outside it and
    // are put back by hand below.
    CDlgEquip::destroy();
    user_->_nFatigueBase = 0;
    user_->_nPKValue = 0;
    actionBarRefreshes = 0;
    runScript("extra._nRace = 2");
    zephrin::PlayerData& record = *equip().getUserProperty();
    // Calling an empty std::function throws, so the cases with null are skipped here.
    if (c.before) c.before(record);
    // Rows and calls that came from making the panel are dropped, which leaves those of the update
    // alone.
    rows.take();
    takeCalls();
    EXPECT_TRUE(equip().onUserPropertyChanged(c.id, c.value));
    c.check(record);
    EXPECT_EQ(rows.take(), c.rows);
    EXPECT_EQ(takeCalls(), c.calls);
    EXPECT_TRUE(takeHints().empty());
  }
}

TEST_F(PanelPropertiesTest, OtherIdsAreNotThePanels) {
  // The copy of the raw bytes covers the whole record, so a write to any field shows, not just to
  // those the other tests read.
  const std::string before(reinterpret_cast<const char*>(equip().getUserProperty()),
                           sizeof(zephrin::PlayerData));
  // Most of these sit right beside a handled id: 21 and 23 around 22, 33 after 32, 60 before 61
  // and 71 after 70.
  for (uint8_t id : {0, 21, 23, 33, 60, 71, 255}) {
    // Widened to int, since a uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_FALSE(equip().onUserPropertyChanged(id, 5));
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(equip().getUserProperty()),
                        sizeof(zephrin::PlayerData)),
            before);
  EXPECT_EQ(takeCalls(), "");
}

TEST_F(PanelPropertiesTest, AnExperienceUpdateAfterTwoLevelUpsAddsBothRows) {
  startAt(3, 50);
  equip().setUserLevel(4);
  equip().setUserLevel(5);
  EXPECT_EQ(equip().levelUpCount(), 2);
  EXPECT_EQ(caption(Label::Level), "5");
  // A new level draws the experience row again as well, with the old experience against the new
  // level.
  EXPECT_EQ(rows.take(), (std::vector<std::string>{"level 4", "exp 4 50", "level 5", "exp 5 50"}));
  // 30 - 50 + the rows of levels 4 and 3 (400 and 300).
  EXPECT_TRUE(equip().onUserPropertyChanged(22, 30));
  EXPECT_EQ(takeHints(), std::vector<std::string>{"EXP_BONUS 680"});
  EXPECT_EQ(characterCalls, std::vector<std::string>{"effect user 157"});
  EXPECT_EQ(rows.take(), std::vector<std::string>{"exp 5 30"});
  EXPECT_EQ(int{equip().getUserProperty()->dwExp}, 30);
  EXPECT_EQ(equip().levelUpCount(), 0);
  // The next update counts from the new experience alone.
  EXPECT_TRUE(equip().onUserPropertyChanged(22, 45));
  // 45 - 30 is 15. The level-ups were used up by the update before, so no table row is added
  // again.
  EXPECT_EQ(takeHints(), std::vector<std::string>{"EXP_BONUS 15"});
}

TEST_F(PanelPropertiesTest, TheCaptainsBonusShowsWithOneGainOnly) {
  startAt(2, 100);
  EXPECT_TRUE(equip().onUserPropertyChanged(70, 25));
  EXPECT_TRUE(equip().onUserPropertyChanged(22, 110));
  EXPECT_TRUE(equip().onUserPropertyChanged(22, 115));
  // The bonus goes with the step from 100 to 110 and is then spent; the step from 110 to 115 shows
  // a plain 5.
  EXPECT_EQ(takeHints(), (std::vector<std::string>{"EXP_BONUS_CAPTAIN 10 25", "EXP_BONUS 5"}));
  // A loss shows nothing, and takes the bonus all the same.
  EXPECT_TRUE(equip().onUserPropertyChanged(70, 25));
  EXPECT_TRUE(equip().onUserPropertyChanged(22, 90));
  EXPECT_EQ(equip().captainBonus(), 0);
  EXPECT_TRUE(takeHints().empty());
  // Two calls for the two gains; the loss from 115 to 90 adds none.
  EXPECT_EQ(characterCalls.size(), 2u);
}

// The rows added are those of the levels left behind. From 0 to 3 that is levels 2 and 1, giving 1
// + 300 = 301; from 4 to 9 the table ends at level 5, giving 1 + 900 = 901.
TEST_F(PanelPropertiesTest, TheCatchUpReadsOnlyLevelsTheTableHolds) {
  struct Case {
    const char* name;
    int16_t from;
    int16_t to;
    int64_t rows;  // the experience the rows add
  };
  const Case cases[] = {
      {"from level 0: no row 0", 0, 3, 200 + 100},
      {"beyond the table's rows", 4, 9, 400 + 500},
      {"beyond the table's levels", 250, 300, 0},
      {"a jump over the whole table", 1, 30000, 100 + 200 + 300 + 400 + 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAt(c.from, 0);
    equip().setUserLevel(c.to);
    // Hints from the level change itself are dropped, so the list below holds the experience
    // update's alone.
    takeHints();
    EXPECT_TRUE(equip().onUserPropertyChanged(22, 1));
    const std::vector<std::string> expected = {"EXP_BONUS " + std::to_string(1 + c.rows)};
    EXPECT_EQ(takeHints(), expected);
    // The next case depends on this as well, since startAt does not clear the count.
    EXPECT_EQ(equip().levelUpCount(), 0);
  }
}

// The fall from 5 to 3 leaves the count at 0, not -2, so the rise to 4 makes it 1. The update then
// adds the row of level 3: 10 - 0 + 300 = 310.
TEST_F(PanelPropertiesTest, AFallingLevelNeverCountsBelowNone) {
  startAt(5, 0);
  equip().setUserLevel(3);
  EXPECT_EQ(equip().levelUpCount(), 0);
  equip().setUserLevel(4);
  EXPECT_EQ(equip().levelUpCount(), 1);
  EXPECT_TRUE(equip().onUserPropertyChanged(22, 10));
  EXPECT_EQ(takeHints(), std::vector<std::string>{"EXP_BONUS 310"});
  // Down and up again within the coun
  equip().setUserLevel(5);
  equip().setUserLevel(6);
  equip().setUserLevel(5);
  // The update above cleared the count. Two rises make it 2 and the fall takes one off.
  EXPECT_EQ(equip().levelUpCount(), 1);
}

// The gain alone is 2147483647 + 2147483643 = 4294967290, twice what an int32_t can hold; the 200
// of level 2 brings it to 4294967490.
TEST_F(PanelPropertiesTest, TheGainIsSummedIn64Bits) {
  startAt(2, std::numeric_limits<int32_t>::min() + 5);
  equip().setUserLevel(3);
  EXPECT_TRUE(equip().onUserPropertyChanged(22, std::numeric_limits<int32_t>::max()));
  // max - (min + 5) + the row of level 2.
  EXPECT_EQ(takeHints(), std::vector<std::string>{"EXP_BONUS 4294967490"});
  EXPECT_EQ(characterCalls, std::vector<std::string>{"effect user 157"});
}

}  // namespace
}  // namespace client::dialogs::test
