// The skill book's use conditions: the side filter, the HP, target HP and
// target type tests with their hints, the script conditions handed to the
// quest log, and the condition lists the scripts keep per skill.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skill_script_fixture.h"

namespace client::dialogs::test {
namespace {

using client::characters::CClientCharBase;

// Runs the book's condition tests through two entries. testCondition judges one condition from its
// arguments, while testConditionBySkillID reads numbered pairs of kind and value from
// SkillManager.SkillExtraLuaInfo and stops at a refusal or at the first pair it cannot use. Hints
// pile up across calls, so a test clears them before it checks the next ones.
class SkillConditionsTest : public SkillScriptTest {};

TEST_F(SkillConditionsTest, EachKindPassesOrFailsWithItsHintOnTheSidesThatTestIt) {
  const struct {
    uint8_t kind;
    // For kinds 1 and 12 the highest HP that still passes; for kind 14 the group of targets
    // allowed, where 2 takes monsters and NPCs, 1 users and 0 lansquenets.
    int32_t value;
    // Kind 1 is tested on sides 1 and 3 and passes untested on side 2; kinds 12 and 14 are tested
    // on side 2 and pass untested on side 1.
    int32_t side;
    // Matters to kind 1: scope 1 compares the HP, 2 passes even at 101 against 100, and 0 refuses
    // even at 50, without a hint.
    int32_t hpScope;
    int32_t targetKind;
    bool target;
    int32_t targetHP;
    int32_t userHP;
    bool passes;
    const char* hint;
  } cases[] = {
      // The player's HP, at most the value.
      {1, 100, 1, 1, 0, false, 0, 100, true, ""},
      {1, 100, 1, 1, 0, false, 0, 101, false, "need HP 100"},
      {1, 100, 2, 1, 0, false, 0, 101, true, ""},
      {1, 100, 3, 1, 0, false, 0, 101, false, "need HP 100"},
      {1, 100, 1, 2, 0, false, 0, 101, true, ""},
      {1, 100, 1, 0, 0, false, 0, 50, false, ""},
      // The target's type.
      {14, 2, 2, 1, kKindMonster, true, 0, 100, true, ""},
      {14, 2, 2, 1, kKindNpc, true, 0, 100, true, ""},
      {14, 2, 2, 1, kKindUser, true, 0, 100, false, "need type"},
      {14, 1, 2, 1, kKindUser, true, 0, 100, true, ""},
      {14, 0, 2, 1, kKindLansquenet, true, 0, 100, true, ""},
      {14, 2, 2, 1, kKindLansquenet, true, 0, 100, false, "need type"},
      {14, 2, 1, 1, kKindUser, true, 0, 100, true, ""},
      // The target's HP; for a player the user's own.
      {12, 50, 2, 1, kKindMonster, true, 50, 100, true, ""},
      {12, 50, 2, 1, kKindMonster, true, 51, 100, false, "target HP 50"},
      {12, 50, 2, 1, kKindUser, true, 51, 100, false, "target HP 50"},
      {12, 50, 2, 1, kKindPlayer, true, 999, 40, true, ""},
      {12, 50, 2, 1, kKindPlayer, true, 0, 60, false, "target HP 50"},
      {12, 50, 2, 1, kKindNpc, true, 999, 100, true, ""},
      {12, 50, 1, 1, kKindMonster, true, 999, 100, true, ""},
      // Kinds the book does not test.
      {7, 1, 2, 1, kKindMonster, true, 0, 100, true, ""},
      {2, 1, 1, 1, 0, false, 0, 100, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << int{c.kind} << " value " << c.value << " side " << c.side
                 << " scope " << c.hpScope << " target kind " << c.targetKind);
    setUserHP(c.userHP);
    monster->HP = c.targetHP;
    // One monster object serves for every kind of target, since the kind comes from the argument.
    // With kKindPlayer its 999 HP is ignored and the user's 40 is held against 50, so that case
    // passes.
    CClientCharBase* target = c.target ? monster.get() : nullptr;
    hints.clear();
    EXPECT_EQ(
        book->testCondition(c.kind, c.value, true, c.side, c.hpScope, c.targetKind, target, 0),
        c.passes);
    EXPECT_EQ(shownHints(), c.hint);
    hints.clear();
    EXPECT_EQ(
        book->testCondition(c.kind, c.value, false, c.side, c.hpScope, c.targetKind, target, 0),
        c.passes);
    EXPECT_TRUE(hints.empty()) << "a failure without show is silent";
  }
}

TEST_F(SkillConditionsTest, TargetedTestsWithoutATargetFailWithTheirLine) {
  EXPECT_FALSE(book->testCondition(12, 50, true, 2, 1, kKindMonster, nullptr, 0));
  EXPECT_EQ(logLines("[CDlgSkill::testCondition_Target_HP]: pTarget is NULL!"), 1);
  EXPECT_FALSE(book->testCondition(14, 2, true, 2, 1, kKindMonster, nullptr, 0));
  EXPECT_EQ(logLines("[CDlgSkill::testCondition_Target_Type]: pTarget is NULL!"), 1);
  EXPECT_TRUE(hints.empty());
}

TEST_F(SkillConditionsTest, WithoutTheUserRecordTheHPTestsFailWithTheirLine) {
  // Takes away the user record the HP tests read. Kind 12 needs it too for kKindPlayer, where the
  // user's own HP is compared, so having a target does not help.
  CDlgEquip::destroy();
  EXPECT_FALSE(book->testCondition(1, 100, true, 1, 1, 0, nullptr, 0));
  EXPECT_EQ(logLines("[CDlgSkill::testCondition_HP]: user record is null!"), 1);
  EXPECT_FALSE(book->testCondition(12, 100, true, 2, 1, kKindPlayer, monster.get(), 0));
  EXPECT_EQ(logLines("[CDlgSkill::testCondition_Target_HP]: user record is null!"), 1);
  EXPECT_TRUE(hints.empty());
}

TEST_F(SkillConditionsTest, ScriptConditionsGoToTheQuestLogOnEverySide) {
  EXPECT_FALSE(book->testCondition(30, 5, true, 1, 1, 0, nullptr, 0));
  EXPECT_EQ(logLines("[DialogNeighbours] questChecks is not there yet"), 1);
  std::vector<std::string> asked;
  Neighbours().questChecks.skillDoCheck = [&](int32_t value, bool show, int32_t side,
                                              int32_t hpScope, int32_t targetKind,
                                              CClientCharBase* target, int32_t extra) {
    asked.push_back(std::to_string(value) + " " + std::to_string(show) + " " +
                    std::to_string(side) + " " + std::to_string(hpScope) + " " +
                    std::to_string(targetKind) + " " + (target != nullptr ? "target" : "none") +
                    " " + std::to_string(extra));
    return value == 5;
  };
  EXPECT_TRUE(book->testCondition(30, 5, true, 1, 1, 0, nullptr, 0));
  EXPECT_FALSE(book->testCondition(30, 6, false, 2, 1, kKindMonster, monster.get(), 9));
  // The arguments arrive unchanged. In the second entry 6 is the value, 0 the show flag, 2 the
  // side, 1 the scope, 5 kKindMonster and 9 the extra number.
  EXPECT_EQ(asked, (std::vector<std::string>{"5 1 1 1 0 none 0", "6 0 2 1 5 target 9"}));
}

// Skill 10 needs the player's HP at most 100; skill 11 has pairs 1 and 3
// but no pair 2, and its pair 3 would refuse every target of kind 1.
constexpr const char* kConditionLists = R"(
SkillManager = { SkillExtraLuaInfo = {
  [10] = { condition1 = 1, conditionvalue1 = 100 },
  [11] = { condition1 = 1, conditionvalue1 = 100, condition3 = 14, conditionvalue3 = 2 },
  [12] = 'no table',
} }
)";

TEST_F(SkillConditionsTest, AListTestsItsPairsInOrderUntilTheFirstMissingOne) {
  runScript(kConditionLists);
  setUserHP(100);
  EXPECT_TRUE(book->testConditionBySkillID(10, 1, true, 1, 1, 0, nullptr, 0));
  setUserHP(101);
  EXPECT_FALSE(book->testConditionBySkillID(10, 1, true, 1, 1, 0, nullptr, 0));
  EXPECT_EQ(shownHints(), "need HP 100");
  hints.clear();
  EXPECT_TRUE(book->testConditionBySkillID(10, 1, true, 2, 1, kKindMonster, monster.get(), 0))
      << "the target side skips the HP";
  // HP 50 satisfies pair 1, at most 100, so the gap at pair 2 is what ends the list with a pass.
  setUserHP(50);
  EXPECT_TRUE(book->testConditionBySkillID(11, 1, true, 3, 1, kKindUser, monster.get(), 0))
      << "pair 3 is not read";
  // Skill 12 has a string where its table belongs and 13 has no entry; both count as having no
  // conditions, so even the null target does not matter.
  for (uint16_t skill : {12, 13})
    EXPECT_TRUE(book->testConditionBySkillID(skill, 1, true, 3, 1, kKindUser, nullptr, 0));
  EXPECT_TRUE(hints.empty());
}

TEST_F(SkillConditionsTest, WithoutTheScriptTablesEverySkillPasses) {
  setUserHP(101);
  for (const char* scripts : {"SkillManager = nil", "SkillManager = 3", "SkillManager = {}",
                              "SkillManager = { SkillExtraLuaInfo = 'none' }"}) {
    runScript(scripts);
    EXPECT_TRUE(book->testConditionBySkillID(10, 1, true, 1, 1, 0, nullptr, 0)) << scripts;
  }
  // Indexing nil or a number raises an error in Lua, so the book has to check the types before it
  // goes deeper.
  EXPECT_EQ(logLines("[LUA]error"), 0);
}

TEST_F(SkillConditionsTest, ANumberThatIsNoValueOfItsFieldEndsTheList) {
  // Pair 1 passes, pair 3 refuses at HP 101: only the end of the list at
  // pair 2 lets the skill pass.
  const struct {
    // 257 cut to 8 bits would be kind 1, which refuses at HP 101; the pass shows that it is
    // rejected and not wrapped.
    const char* kind;
    // 2^31 and -2^31 - 1 lie just outside a signed 32-bit number, and 2^32 + 100 cut to 32 bits
    // would be 100 and refuse. Strings such as '100' are not converted.
    const char* value;
  } cases[] = {
      {"0/0", "100"}, {"1/0", "100"},   {"-1/0", "100"},    {"257", "100"},
      {"-1", "100"},  {"1e300", "100"}, {"1", "0/0"},       {"1", "1/0"},
      {"1", "-1/0"},  {"1", "2^31"},    {"1", "-2^31 - 1"}, {"1", "2^32 + 100"},
      {"'1'", "100"}, {"1", "'100'"},   {"nil", "100"},     {"1", "{}"},
  };
  setUserHP(101);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << ", " << c.value);
    // The case's text is pasted in as Lua source, so 0/0 becomes NaN and 1/0 infinity when the
    // script runs. Pair 1 has kind 2, which the book does not test, so it passes.
    runScript(std::string("SkillManager = { SkillExtraLuaInfo = { [20] = { condition1 = 2, "
                          "conditionvalue1 = 0, condition2 = ") +
              c.kind + ", conditionvalue2 = " + c.value +
              ", condition3 = 1, conditionvalue3 = 100 } } }");
    log_.clear();
    EXPECT_TRUE(book->testConditionBySkillID(20, 1, true, 1, 1, 0, nullptr, 0));
    EXPECT_TRUE(hints.empty());
  }
  runScript("SkillManager.SkillExtraLuaInfo[20].condition2 = 0/0");
  log_.clear();
  EXPECT_TRUE(book->testConditionBySkillID(20, 1, true, 1, 1, 0, nullptr, 0));
  EXPECT_EQ(logLines("[CDlgSkill::testConditionBySkillID] the script's number"), 1);
  runScript(
      "SkillManager.SkillExtraLuaInfo[20].condition2 = 2.9 "
      "SkillManager.SkillExtraLuaInfo[20].conditionvalue2 = 100");
  // 2.9 becomes kind 2, which passes untested, so pair 3 is reached and refuses HP 101 against
  // 100.
  EXPECT_FALSE(book->testConditionBySkillID(20, 1, true, 1, 1, 0, nullptr, 0))
      << "a fraction is cut, and the list goes on";
}

TEST_F(SkillConditionsTest, AScriptErrorWhileReadingLetsTheSkillPass) {
  // The table is empty, so looking up skill 10 calls __index and raises in the middle of the
  // book's read. The error must not escape: it is logged with the book's label and the script's
  // text.
  runScript(
      "SkillManager = { SkillExtraLuaInfo = setmetatable({}, { __index = function(t, id) "
      "error('no conditions for ' .. id) end }) }");
  setUserHP(101);
  EXPECT_TRUE(book->testConditionBySkillID(10, 1, true, 1, 1, 0, nullptr, 0));
  EXPECT_EQ(logLines("[LUA]error occurred when call CDlgSkill::testConditionBySkillID. bug: "), 1);
  EXPECT_EQ(logLines("no conditions for 10"), 1);
}

}  // namespace
}  // namespace client::dialogs::test
