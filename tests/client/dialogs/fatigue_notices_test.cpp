// The fatigue notices: sequences of checks at played times (the server
// clock less the user's reference plus the record's seconds at login),
// forced or not, with the hints they give in order and the renewals of the
// scripts' indicator; the 10 s between notices, the count kept whole past
// 255 notices of a level, and the frame's check through the dialogs point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "title_fixture.h"

namespace client::dialogs::test {
namespace {

using FatigueNoticesTest = TitleTest;

// One call of checkFatigue, made with the clock at this played time; checks are unforced unless a
// case says otherwise.
struct Check {
  int64_t played;
  bool force = false;
};

// The hints are those of the whole sequence, so a check that must stay silent would show as an
// extra entry. The renewals count the "fatigue" calls in the trace.
struct Case {
  const char* label;
  bool fatigue;
  std::vector<Check> checks;
  std::vector<std::string> hints;
  int renewals;
};

// The renewals follow one rule in these cases: one for a forced check and one for a level above 0
// being entered. A forced check at 10800 s makes 2, going on to level 2 makes 3, and forcing twice
// within level 1 makes 4. Entering level 1 gives two hints, the one with the time and the plain
// one; later notices of that level give the plain one alone.
TEST_F(FatigueNoticesTest, ThePlayedTimeGivesItsNoticesInOrder) {
  // 248400 s lies 256 steps of 900 s past 18000 s, one more than a byte can hold, so an eight-bit
  // count of the steps would be back at 0 here.
  constexpr int64_t kLevel2Many = 18000 + 900 * 256;
  const Case cases[] = {
      {"10799 s is level 0", true, {{10799, true}}, {"FATIGUE_NORMAL_LOG 2h59m59s"}, 1},
      {"level 0 each hour",
       true,
       {{0, true}, {3599}, {3600}, {3610}, {7199}, {7200}},
       {"FATIGUE_NORMAL_LOG 1h0s", "FATIGUE_NORMAL_LOG 2h0s"},
       1},
      {"10800 s starts level 1, then one per 1800 s",
       true,
       {{10800, true}, {12599}, {12600}, {12610}, {14399}, {14400}},
       {"FATIGUE_DE_LOG1 3h0s", "FATIGUE_DE_LOG", "FATIGUE_DE_LOG", "FATIGUE_DE_LOG"},
       2},
      {"from level 0 into level 1",
       true,
       {{7200, true}, {10800}},
       {"FATIGUE_NORMAL_LOG 2h0s", "FATIGUE_DE_LOG1 3h0s", "FATIGUE_DE_LOG"},
       2},
      {"from 18000 s every 900 s",
       true,
       {{18000, true}, {18899}, {18900}, {19799}, {19800}},
       {"FATIGUE_NO_LOG", "FATIGUE_NO_LOG", "FATIGUE_NO_LOG"},
       2},
      {"two checks within 10 s give one notice",
       true,
       {{10800, true}, {10809}, {17995}, {18000}, {18004}, {18005}},
       {"FATIGUE_DE_LOG1 3h0s", "FATIGUE_DE_LOG", "FATIGUE_DE_LOG", "FATIGUE_NO_LOG"},
       3},
      {"force starts the levels again",
       true,
       {{10800, true}, {10900, true}},
       {"FATIGUE_DE_LOG1 3h0s", "FATIGUE_DE_LOG", "FATIGUE_DE_LOG1 3h1m40s", "FATIGUE_DE_LOG"},
       4},
      {"the count of a level passes 255 whole",
       true,
       {{kLevel2Many, true}, {kLevel2Many + 10}, {kLevel2Many + 20}, {kLevel2Many + 30}},
       {"FATIGUE_NO_LOG", "FATIGUE_NO_LOG"},
       2},
      {"no fatigue rules", false, {{0, true}, {3600}, {10800}, {18000}, {99999}}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The notices' state outlives a case, so without this reset a case would start from the level
    // and count of the one before.
    fatigueNotices() = FatigueNotices{};
    record().bFatigue = c.fatigue;
    for (const Check& check : c.checks) {
      // The reference and the seconds at login are left at zero here, so the clock is itself the
      // played time.
      now = check.played;
      equip().checkFatigue(check.force);
    }
    EXPECT_EQ(takeHints(), c.hints);
    const std::string calls = takeCalls();
    int renewals = 0;
    // The trace is one joined string, so the search restarts one character past each hit to find
    // the next call.
    for (size_t at = calls.find("fatigue"); at != std::string::npos;
         at = calls.find("fatigue", at + 1))
      ++renewals;
    EXPECT_EQ(renewals, c.renewals) << calls;
  }
}

TEST_F(FatigueNoticesTest, ThePlayedTimeCountsFromTheReferenceAndTheSecondsAtLogin) {
  record().bFatigue = true;
  // 500 s played before the login, whose clock reference is 1000.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&record());
  // The seconds at login are written low byte first: 500 is 0x01F4, so F4 and then 01.
  bytes[368] = 500 & 0xFF;
  bytes[369] = 500 >> 8;
  user_->_nFatigueBase = 1000;
  // The clock reads 11299; less the reference 1000 and plus the 500 s at login that is 10799 s,
  // the last second of level 0.
  now = 1000 + 10800 - 500 - 1;
  equip().checkFatigue(true);
  EXPECT_EQ(takeHints(), std::vector<std::string>{"FATIGUE_NORMAL_LOG 2h59m59s"});
  // One second more would reach level 1 but fall within the 10 s after the last notice; 11 s gives
  // 10810 s, shown as 3h10s.
  now += 11;
  equip().checkFatigue(false);
  EXPECT_EQ(takeHints(), (std::vector<std::string>{"FATIGUE_DE_LOG1 3h10s", "FATIGUE_DE_LOG"}));
}

TEST_F(FatigueNoticesTest, WithoutALocalPlayerNothingIsNoticed) {
  record().bFatigue = true;
  game_->setUser(nullptr);
  // Far into level 2 and forced, so a missing hint can only come from the missing user; the
  // indicator is still renewed once.
  now = 20000;
  equip().checkFatigue(true);
  EXPECT_TRUE(takeHints().empty());
  EXPECT_EQ(takeCalls(), "fatigue");
}

TEST_F(FatigueNoticesTest, TheFramesCheckGoesThroughTheDialogsPoint) {
  record().bFatigue = true;
  now = 10800;
  // Starting from -1 shows that the call itself writes the 0.
  int64_t answer = -1;
  EXPECT_TRUE(EquipDialogCall("fatigue", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(takeHints(), (std::vector<std::string>{"FATIGUE_DE_LOG1 3h0s", "FATIGUE_DE_LOG"}));
  // With the dialog gone the call still counts as handled, and it must not create the dialog
  // again.
  CDlgEquip::destroy();
  EXPECT_TRUE(EquipDialogCall("fatigue", 0, answer)) << "nothing to check before the dialog";
  EXPECT_FALSE(CDlgEquip::isCreated());
}

TEST_F(FatigueNoticesTest, TheLoginPushRebuildsTheTitlesAndForcesTheCheck) {
  own({kSage}, kSage);
  record().bFatigue = true;
  now = 18000;
  // 18000 s is level 2 as well, so the notice expected below does not come from a change of level.
  fatigueNotices().lastLevel = 2;
  equip().pushUserProperties();
  EXPECT_EQ(takeHints(), std::vector<std::string>{"FATIGUE_NO_LOG"});
  const std::string calls = takeCalls();
  // The title list is rebuilt before the indicator is renewed; the search for the joined text
  // checks that order too.
  EXPECT_NE(calls.find("list 5=Sage worn 5, fatigue"), std::string::npos) << calls;
}

}  // namespace
}  // namespace client::dialogs::test
