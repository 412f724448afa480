// The local player's server properties, level, rage and state changes:
// the table of property ids and what each writes, the level-up hints and
// event 2, the rage portrait and "BeginnersGuide.onRageFull", and the
// steps of a state change with event 46.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/scripts/script_values.h"
#include "state_rule_rows.h"
#include "user_properties_fixture.h"

namespace cvchars::test {
namespace {

using Lines = std::vector<std::string>;

// Each id of the user's table (and one beyond it) with what it writes: the
// dialog rows, the script calls, the attributes it changes.
TEST_F(UserPropertiesTest, PropertyIdsWriteTheirTableRows) {
  ASSERT_TRUE(
      run("function SetExtDataValue(k, v) table.insert(calls, 'ext ' .. k .. ' ' .. v) end\n"
          "Battlefield = { onUpperLimitHonorChange = function() rec('honor') end }"));
  dialogs_.stored[0] = 3;
  struct Case {
    int32_t id;
    int32_t value;
    Lines lines;
    Lines scriptCalls;
  } cases[] = {
      {0, 7, {"text 0 7", "store 0 7", "refreshHPMP"}, {}},
      {1, 9, {"text 1 9", "store 1 9", "refreshHPMP"}, {}},
      {5, 42, {"text 5 42", "refreshHPMP"}, {"ext _nAtk 42"}},
      {12, 128, {"text 12 50.20%%", "refreshHPMP"}, {"ext _cCStrike 128"}},
      {13, 255, {"text 13 100.00%%", "refreshHPMP"}, {"ext _cCrtAtk 255"}},
      {14, 0, {"text 14 0.00%%", "refreshHPMP"}, {"ext _cBlock 0"}},
      {15, 3, {"text 15 3", "store 15 3", "refreshValue 15", "refreshHPMP"}, {}},
      {16, 11, {"refreshHPMP"}, {"ext _wStr 11"}},
      {20, 12, {"refreshHPMP"}, {"ext _wInt 12"}},
      {30, 5, {"refreshHPMP"}, {}},
      {40, 6, {"refreshHPMP"}, {"ext _wSfCure 6"}},
      {54, -4, {"store 54 -4", "refreshHPMP"}, {}},
      {57, 0, {"store 57 0", "refreshHPMP"}, {}},
      {57, -3, {"store 57 0", "refreshHPMP"}, {}},
      {71, 500, {"refreshHPMP"}, {"honor"}},
      {19, 8, {"equipPro 19 8"}, {}},
      {99, 1, {"equipPro 99 1"}, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run("calls = {}"));
    EXPECT_TRUE(user_.updatePro(c.id, c.value)) << c.id;
    EXPECT_EQ(take(), c.lines) << c.id;
    EXPECT_EQ(calls(), c.scriptCalls) << c.id;
  }
  // The bonus moved "EXTRAMODIFY" by its difference to the record, the
  // luck and the honour limit went where they belong.
  EXPECT_EQ(value<double>("modify._nAbsStr"), 4.0);
  EXPECT_EQ(extra("_nLuck"), 5.0);
  const int32_t honor = dialogs_.record._nUpperLimitHonor;
  EXPECT_EQ(honor, 500);
}

// A bonus difference that does not fit 32 bits moves "EXTRAMODIFY" by the
// nearest number that does, never by a wrapped one.
TEST_F(UserPropertiesTest, ABonusDifferenceIsHeldToThirtyTwoBits) {
  dialogs_.stored[2] = std::numeric_limits<int32_t>::min();
  EXPECT_TRUE(user_.updatePro(2, std::numeric_limits<int32_t>::max()));
  EXPECT_EQ(value<double>("modify._nAbsAgi"), std::numeric_limits<int32_t>::max());
  dialogs_.stored[3] = std::numeric_limits<int32_t>::max();
  EXPECT_TRUE(user_.updatePro(3, -5));
  EXPECT_EQ(value<double>("modify._nAbsInt"), std::numeric_limits<int32_t>::min());
}

// A timed value ends its seconds after the current millisecond tick; the
// level (21) is the player's own id and never reaches the table.
TEST_F(UserPropertiesTest, ATimedValueEndsOnTheTickAndTheLevelIsThePlayers) {
  EXPECT_TRUE(user_.updatePro(57, 2));
  EXPECT_GE(dialogs_.stored[57], 2000);
  take();
  EXPECT_TRUE(user_.updatePro(21, 4));
  const Lines seen = take();
  EXPECT_EQ(user_.Level, 4);
  for (const std::string& line : seen) EXPECT_NE(line, "refreshHPMP");
}

// Without "SetExtDataValue" the ids are still handled; one that raises is
// logged with its label.
TEST_F(UserPropertiesTest, AMissingOrRaisingExtDataScript) {
  EXPECT_TRUE(user_.updatePro(6, 1));
  EXPECT_EQ(linesWith("[LUA]error"), 0);
  ASSERT_TRUE(run("function SetExtDataValue() error('no ext') end"));
  EXPECT_TRUE(user_.updatePro(6, 1));
  EXPECT_EQ(linesWith(failureLine("[CClientCharUser::setExtDataValue]", "")), 1);
}

class UserLevelTest : public UserPropertiesTest {
 protected:
  void formulas(int str, int agi, int intel, int sta, int hp, int mp) {
    ASSERT_TRUE(run("formula._nStr = function(l) return l * " + std::to_string(str) +
                    " end\n"
                    "formula._nAgi = function(l) return l * " +
                    std::to_string(agi) +
                    " end\n"
                    "formula._nInt = function(l) return l * " +
                    std::to_string(intel) +
                    " end\n"
                    "formula._nSta = function(l) return l * " +
                    std::to_string(sta) +
                    " end\n"
                    "formula._nHPMax = function(l) return l * " +
                    std::to_string(hp) +
                    " end\n"
                    "formula._nMPMax = function(l) return l * " +
                    std::to_string(mp) + " end"));
    hints_.strings = {{"ROLE_STR_ADD", "Str+"},
                      {"ROLE_AGI_ADD", "Agi+"},
                      {"ROLE_INT_ADD", "Int+"},
                      {"ROLE_STA_ADD", "Sta+"}};
  }
  // The lines of the hints alone.
  static Lines hintsIn(const Lines& lines) {
    Lines out;
    for (const std::string& line : lines)
      if (line.rfind("hint ", 0) == 0) out.push_back(line);
    return out;
  }
  static int count(const Lines& lines, const std::string& line) {
    int n = 0;
    for (const std::string& seen : lines) n += seen == line;
    return n;
  }
};

// A level-up: the hints in their order with the summary, event 2 with the
// new level, then the player's change and the refreshes that follow.
TEST_F(UserLevelTest, ALevelUpShowsItsHintsAndPostsEventTwo) {
  formulas(2, 0, 1, 3, 10, 5);
  dialogs_.record.Level = 4;
  dialogs_.record.cJob = 2;
  user_.setLevel(6);
  const Lines seen = take();
  EXPECT_EQ(hintsIn(seen),
            (Lines{"hint ROLE_STR_CHANGE 4", "hint ROLE_INT_CHANGE 2", "hint ROLE_STA_CHANGE 6",
                   "hint ROLE_LEVEL_UP 6 'Str+4Int+2Sta+6'", "hint ROLE_HPMAX_CHANGE 20",
                   "hint ROLE_MPMAX_CHANGE 10"}));
  EXPECT_EQ(count(seen, "EVENT2 6 0"), 1);
  EXPECT_EQ(count(seen, "level 6"), 1);
  const int16_t level = dialogs_.record.Level;
  EXPECT_EQ(level, 6);
  EXPECT_EQ(user_.Level, 6);
  EXPECT_EQ(extra("_nLevel"), 6.0);
  // The world and the pet dialog follow, after the hints.
  Lines tail;
  for (const std::string& line : seen)
    if (line.rfind("EVENT", 0) != 0) tail.push_back(line);
  tail.erase(tail.begin(), tail.end() - 3);
  EXPECT_EQ(tail, (Lines{"questSigns all", "petDialog", "levelShown"}));
}

// The same or a lower level shows nothing and posts no event 2, but the
// player's change and the refreshes still run.
TEST_F(UserLevelTest, TheSameOrALowerLevelShowsNoLevelUp) {
  formulas(2, 2, 2, 2, 10, 5);
  for (int32_t level : {5, 3}) {
    dialogs_.record.Level = 5;
    user_.setLevel(level);
    const Lines seen = take();
    EXPECT_EQ(hintsIn(seen), Lines{}) << level;
    EXPECT_EQ(count(seen, "EVENT2 " + std::to_string(level) + " 0"), 0) << level;
    EXPECT_EQ(user_.Level, level);
    EXPECT_EQ(count(seen, "questSigns all"), 1) << level;
  }
}

// A level-up that changes no attribute has an empty summary; classes 1 and
// 8 never show the MP line; the soul hint comes above the setting.
TEST_F(UserLevelTest, EmptySummaryManalessClassesAndTheSoulHint) {
  formulas(0, 0, 0, 0, 0, 5);
  dialogs_.record.Level = 1;
  dialogs_.record.cJob = 4;
  user_.setLevel(2);
  EXPECT_EQ(hintsIn(take()), (Lines{"hint ROLE_LEVEL_UP 2 ''", "hint ROLE_MPMAX_CHANGE 5"}));
  for (uint16_t manaless : {1, 8}) {
    dialogs_.record.Level = 1;
    dialogs_.record.cJob = manaless;
    user_.setLevel(2);
    EXPECT_EQ(hintsIn(take()), (Lines{"hint ROLE_LEVEL_UP 2 ''"})) << manaless;
  }
  const int soul = client::scripts::scriptConfigValues().soulLevelUpHint;
  dialogs_.record.cJob = 1;
  for (int32_t level : {soul, soul + 1}) {
    dialogs_.record.Level = static_cast<int16_t>(level - 1);
    user_.setLevel(level);
    const Lines seen = hintsIn(take());
    EXPECT_EQ(count(seen, "hint ROLE_SOU_CAN_LEVEL " + std::to_string(level)), level > soul)
        << level;
  }
}

// A script value that is no finite 32-bit number counts as 0: no change
// of it is shown.
TEST_F(UserLevelTest, ScriptValuesThatAreNoWholeNumbersCountAsZero) {
  formulas(0, 1, 0, 0, 0, 0);
  ASSERT_TRUE(
      run("formula._nStr = function(l) if l == 2 then return 0/0 end return 0 end\n"
          "formula._nHPMax = function(l) return l * 1e12 end"));
  dialogs_.record.Level = 1;
  dialogs_.record.cJob = 1;
  user_.setLevel(2);
  EXPECT_EQ(hintsIn(take()), (Lines{"hint ROLE_AGI_CHANGE 1", "hint ROLE_LEVEL_UP 2 'Agi+1'"}));
}

// Without a record the character's own level is the one before.
TEST_F(UserLevelTest, WithoutARecordTheCharactersLevelCounts) {
  formulas(1, 0, 0, 0, 0, 0);
  dialogs_.hasRecord = false;
  user_.Level = 3;
  user_.setLevel(4);
  EXPECT_EQ(hintsIn(take()), (Lines{"hint ROLE_STR_CHANGE 1", "hint ROLE_LEVEL_UP 4 'Str+1'"}));
}

// Rage: "EXTRA", the portrait while it can show, and the guide's call on a
// full bar (a missing one skipped, a raising one logged).
TEST_F(UserPropertiesTest, RageShowsOnThePortraitAndAFullBarTellsTheGuide) {
  user_.MaxRage = 100;
  ASSERT_TRUE(run("BeginnersGuide = { onRageFull = function() rec('full') end }"));
  user_.setRage(40);
  EXPECT_EQ(take(), Lines{"portraitRage 40/100"});
  EXPECT_EQ(extra("_nRage"), 40.0);
  user_.setRage(100);
  EXPECT_EQ(take(), Lines{"portraitRage 100/100"});
  EXPECT_EQ(calls(), Lines{"full"});
  user_.setRage(-1);
  EXPECT_EQ(take(), Lines{});
  ASSERT_TRUE(run("BeginnersGuide = nil"));
  user_.setRage(100);
  EXPECT_EQ(linesWith("[LUA]error"), 0);
  ASSERT_TRUE(run("BeginnersGuide = { onRageFull = function() error('full') end }"));
  user_.setRage(100);
  EXPECT_EQ(linesWith(failureLine("[CClientCharUser::setRage]", "")), 1);
}

class UserStateTest : public UserPropertiesTest {
 protected:
  void SetUp() override {
    UserPropertiesTest::SetUp();
    client::characters::SetUserStateHook([](int32_t left, int32_t entered) {
      noteProperty("hook " + std::to_string(left) + " " + std::to_string(entered));
    });
  }
  void TearDown() override {
    EXPECT_TRUE(setStateRuleRows(L, ""));
    client::characters::SetUserStateHook({});
    UserPropertiesTest::TearDown();
  }
  void from(int32_t state) {
    user_._eState = state;
    take();
  }
};

// The same state does nothing: no dialog, no hook, no event.
TEST_F(UserStateTest, TheSameStateDoesNothing) {
  from(2);
  user_.setState(2);
  EXPECT_EQ(take(), Lines{});
}

// Leaving making or waiting closes the wait dialog (making also stops),
// unless the player only stands again; every change refreshes the state
// dialogs, locks the cells where the state rule refuses action 0 (here
// everywhere but in state 3), calls the hook and posts event 46.
TEST_F(UserStateTest, MakingAndWaitingEndUnlessThePlayerStands) {
  ASSERT_TRUE(setStateRuleRows(L, "RULE[0] = { [3] = 3 }"));
  struct Case {
    int32_t from, to;
    Lines lines;
  } cases[] = {
      {5, 3, {"stopMaking", "closeWait", "stateDialogs", "unlockCells", "hook 5 3", "EVENT46 5 3"}},
      {11, 3, {"closeWait", "stateDialogs", "unlockCells", "hook 11 3", "EVENT46 11 3"}},
      {5, 2, {"stateDialogs", "lockCells", "hook 5 2", "EVENT46 5 2"}},
      {11, 2, {"stateDialogs", "lockCells", "hook 11 2", "EVENT46 11 2"}},
      {3, 4, {"stateDialogs", "lockCells", "hook 3 4", "EVENT46 3 4"}},
  };
  for (const Case& c : cases) {
    from(c.from);
    user_.setState(c.to);
    EXPECT_EQ(user_._eState, c.to);
    EXPECT_EQ(take(), c.lines) << c.from << " -> " << c.to;
  }
}

// A death clears the target and tells the guide with the level id; a soul
// asks the battlefield's base NPC (a raising script is logged).
TEST_F(UserStateTest, ADeathClearsTheTargetAndTellsTheGuide) {
  ASSERT_TRUE(
      run("BeginnersGuide = { Guide = { onCEvent = function(e, l) rec(e, l) end } }\n"
          "Battlefield = { getUserBaseNPCID = function() rec('base') return 0 end }"));
  from(2);
  user_.TargetType = 2;
  user_.TargetIndex = 3;
  user_.TargetID = orvix::kernel::bxMPID{7, 8};
  user_.setState(client::characters::STATE_DEAD);
  EXPECT_EQ(user_.TargetType, 0);
  EXPECT_EQ(user_.TargetIndex, client::characters::kNoTargetIndex);
  EXPECT_EQ(calls(), Lines{"PLAYER_DIE 1"});
  user_.setState(client::characters::STATE_SOUL);
  EXPECT_EQ(calls(), (Lines{"PLAYER_DIE 1", "base"}));
  const Lines seen = take();
  EXPECT_EQ(seen.back(), "EVENT46 7 12");
  ASSERT_TRUE(run("Battlefield = { getUserBaseNPCID = function() error('no base') end }"));
  from(2);
  user_.setState(client::characters::STATE_SOUL);
  EXPECT_EQ(linesWith(failureLine("[CClientCharUser::setState]", "")), 1);
}

}  // namespace
}  // namespace cvchars::test
