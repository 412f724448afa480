// The profession rules of the script table "PROFESSION", their fallbacks
// and the tool check.
#include "zephrin/profession.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

// Runs the profession rules against a Lua stub of the PROFESSION table, so that levels, limits and
// tool use follow from small sums. The level comes from the experience, and isLevelEnough and
// canUseTool build on that level rather than on the raw experience. Each test sets PROFESSION
// through run() before it calls a rule, because the rules ask the script state for it. Log lines
// are read back through messages().
constexpr const char* kProfessionStub = R"lua(
PROFESSION = {}
function PROFESSION.exp2Level(id, exp) table.insert(calls, 'level' .. id); return math.floor(exp / 100) end
function PROFESSION.expUpper2Level(id, limit) return limit / 1000 end
function PROFESSION.formula_isLearnNumLimit(id) return id < 200 end
function PROFESSION.formula_isLevelEnough(level, charLevel) return level * 2 >= charLevel end
)lua";

using ProfessionTest = LogicTest;

TEST_F(ProfessionTest, RulesAskTheScript) {
  ASSERT_TRUE(run(kProfessionStub));
  EXPECT_EQ(Profession::exp2Level(101, 550), 5);
  EXPECT_EQ(Profession::expUpper2Level(101, 3000), 3);
  EXPECT_TRUE(Profession::isLearnNumLimit(101));
  EXPECT_FALSE(Profession::isLearnNumLimit(201));
  const Profession mining{101, 550};
  // 550 experience is level 5 under the stub, and 5 * 2 reaches 10 but not 11.
  EXPECT_TRUE(mining.isLevelEnough(10));
  EXPECT_FALSE(mining.isLevelEnough(11));
  EXPECT_TRUE(messages().empty());
}

TEST_F(ProfessionTest, EveryFailureGivesTheRulesFallback) {
  struct Case {
    const char* script;
    const char* line;  // the first line of the exp2Level rule, "" for none
  };
  const Case cases[] = {
      {"PROFESSION = nil", "[Profession::exp2Level - PROFESSION]: nObjType(0) is not table! \r\n"},
      {"PROFESSION = {}",
       "[Profession::exp2Level - PROFESSION.exp2Level]: nObjType(0) is not function! \r\n"},
      {"PROFESSION = setmetatable({}, {__index = function() return function() error('rule broke') "
       "end end})",
       "[LUA]error occurred when call Profession::exp2Level. bug: "},
      {"PROFESSION = setmetatable({}, {__index = function() return function() return 'text' end "
       "end})",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    log_.clear();
    EXPECT_EQ(Profession::exp2Level(101, 550), 0);
    // A result of the wrong type, here 'text', falls back to 0 without a log line.
    if (c.line[0] == '\0') {
      EXPECT_TRUE(messages().empty());
    } else {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].rfind(c.line, 0), 0u) << messages()[0];
    }
    // The fallbacks differ by rule: the levels give 0, isLearnNumLimit gives true, and
    // isLevelEnough refuses even a level of 1.
    EXPECT_EQ(Profession::expUpper2Level(101, 3000), 0);
    EXPECT_TRUE(Profession::isLearnNumLimit(101));
    EXPECT_FALSE((Profession{101, 550}.isLevelEnough(1)));
  }
  // The last case's table answers to whatever rule name is asked, so it is taken out of the script
  // state again.
  ASSERT_TRUE(run("PROFESSION = nil"));
}

TEST_F(ProfessionTest, ToolsServeTheirOwnProfessionUpToItsLevel) {
  ASSERT_TRUE(run(kProfessionStub));
  ItemInfoBase pick;
  pick._cLvl = 5;
  pick.functionId[3] = kProfessionToolFunction;
  pick.valueX[3] = 101;
  ItemInfoBase hammer = pick;
  hammer.valueX[3] = 201;
  ItemInfoBase plain = pick;
  plain.functionId[3] = 41;
  Item item;
  item.nID = 5001;
  Item frozen = item;
  frozen.bFreeze = true;
  Item empty;
  struct Case {
    const Item* item;
    const ItemInfoBase* info;
    uint32_t exp;
    bool usable;
  };
  // 499 experience is level 4, one short of the tool's 5. The refusals at 9999, level 99, must
  // come from the item or its info.
  const Case cases[] = {
      {&item, &pick, 500, true},     {&item, &pick, 499, false},    {&item, &hammer, 9999, false},
      {&item, &plain, 9999, false},  {&frozen, &pick, 9999, false}, {&empty, &pick, 9999, false},
      {nullptr, &pick, 9999, false}, {&item, nullptr, 9999, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ((Profession{101, c.exp}.canUseTool(c.item, c.info)), c.usable) << i;
  }
}

}  // namespace
}  // namespace zephrin::test
