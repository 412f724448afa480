// The scripts' proficiency values the skill teacher reads: the formula of
// a level's need and the user's proficiency, each with a good, a missing,
// a non-number and a raising stub, and the failure's log line under the
// caller's context.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/teach_services.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

// Each case overwrites script globals in the state LuaManager hands out, so the fixture parks the
// real SkillManager in another global and puts it back afterwards.
class TeachProficiencyTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    lua_ = LuaManager::getInstance()->getCurrentState();
    // This has to run before a case assigns SkillManager, or the stub would be what gets kept.
    ASSERT_TRUE(RunChunk(lua_, "keptSkillManager = SkillManager"));
  }
  void TearDown() override {
    // The formula is cleared as well, so that no stub is left in the state for a later test.
    // EXPECT rather than ASSERT lets the base TearDown run even if this chunk fails.
    EXPECT_TRUE(RunChunk(lua_,
                         "SkillManager = keptSkillManager keptSkillManager = nil "
                         "formula_caculate_proficiency = nil"));
    DialogsTest::TearDown();
  }
  lua_State* lua_ = nullptr;
};

// The arguments are level 3 and minimum 7, so the good stub gives 3 * 100 + 7 = 307. The fraction
// 2.75 comes back as 2, which shows truncation; rounding would give 3.
TEST_F(TeachProficiencyTest, TheFormulaGivesTheNeedOrZero) {
  const struct {
    const char* name;
    const char* chunk;
    int32_t need;
    const char* log;
  } cases[] = {
      {"good", "function formula_caculate_proficiency(l, m) return l * 100 + m end", 307, nullptr},
      {"fraction", "function formula_caculate_proficiency(l, m) return 2.75 end", 2, nullptr},
      {"missing", "formula_caculate_proficiency = nil", 0,
       "[LUA]error occurred when call CDlgTeachSkills::setNote. bug:"},
      {"no number", "function formula_caculate_proficiency() return 'lots' end", 0, nullptr},
      {"no answer", "function formula_caculate_proficiency() end", 0, nullptr},
      {"raises", "function formula_caculate_proficiency() error('formula broke') end", 0,
       "formula broke"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    ASSERT_TRUE(RunChunk(lua_, c.chunk));
    // The context only shows up in the log line of a failed call, which the missing case checks
    // word for word.
    EXPECT_EQ(ScriptRequiredProficiency(3, 7, "CDlgTeachSkills::setNote"), c.need);
    if (c.log != nullptr) EXPECT_EQ(logLines(c.log), 1);
    // A call that succeeds but answers with no number gives 0 without a log line; only a failing
    // call logs.
    if (c.log == nullptr) EXPECT_EQ(logLines("[LUA]"), 0);
  }
}

// With an empty context nothing stands between "call " and the full stop, and the result is still
// 0.
TEST_F(TeachProficiencyTest, AnEmptyContextStillLogsTheFailure) {
  ASSERT_TRUE(RunChunk(lua_, "function formula_caculate_proficiency() error('x') end"));
  EXPECT_EQ(ScriptRequiredProficiency(1, 0, ""), 0);
  EXPECT_EQ(logLines("[LUA]error occurred when call . bug:"), 1);
}

// The good stub adds 1 to the id 40, hence 41. A missing SkillManager or getProficiency gives 0
// silently, whereas a missing formula is logged.
TEST_F(TeachProficiencyTest, TheUsersProficiencyIsTheScriptsNumberOrZero) {
  const struct {
    const char* name;
    const char* chunk;
    int32_t proficiency;
    bool logged;
  } cases[] = {
      {"good", "SkillManager = {getProficiency = function(id) return id + 1 end}", 41, false},
      {"no table", "SkillManager = nil", 0, false},
      {"no function", "SkillManager = {}", 0, false},
      {"no number", "SkillManager = {getProficiency = function() return {} end}", 0, false},
      {"raises", "SkillManager = {getProficiency = function() error('book broke') end}", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    ASSERT_TRUE(RunChunk(lua_, c.chunk));
    EXPECT_EQ(ScriptUserProficiency(40), c.proficiency);
    EXPECT_EQ(logLines("book broke"), c.logged ? 1 : 0);
  }
}

}  // namespace
}  // namespace client::dialogs::test
