// The skill book's free functions as the scripts call them: the enchant
// values of the learned entries 0..77 (refused outside), and copies of the
// buff records, the default one for an id without a record.
#include <gtest/gtest.h>

#include <lua.h>

#include <luabind/luabind.hpp>

#include <string>

#include "client/bindings/record_classes.h"
#include "client/dialogs/character/skill_book_functions.h"
#include "skill_script_fixture.h"
#include "zephrin/game_records.h"

namespace client::dialogs::test {
namespace {

class SkillBookFunctionsTest : public SkillScriptTest {
 protected:
  void SetUp() override {
    SkillScriptTest::SetUp();
    if (luabind::type(luabind::globals(lua_)["SetEnchantSkill"]) == LUA_TNIL)
      luabind::module(lua_)[skillBookFunctions()];
    zephrin::registerBuffRecords(lua_);
    cvbind::regBuffInfoLua();
  }
  void TearDown() override {
    runScript("kept = nil answer = nil");
    SkillScriptTest::TearDown();
  }
  // The script expression's value through tostring.
  std::string evaluate(const std::string& expression) {
    runScript("answer = tostring(" + expression + ")");
    lua_getglobal(lua_, "answer");
    std::string value = lua_isstring(lua_, -1) ? lua_tostring(lua_, -1) : "(none)";
    lua_pop(lua_, 1);
    return value;
  }
};

TEST_F(SkillBookFunctionsTest, EnchantValuesGoToTheLearnedEntriesZeroTo77) {
  struct Case {
    const char* call;
    const char* answer;
    int slot;
    uint16_t skill, rate;
  } cases[] = {
      {"SetEnchantSkill(78, 1, 1)", "false", 77, 0, 0},
      {"SetEnchantSkill(-1, 1, 1)", "false", 0, 0, 0},
      {"SetEnchantSkill(77, 1, 1)", "true", 77, 1, 1},
      {"SetEnchantSkill(3, 500, 70)", "true", 3, 500, 70},
      {"ClearEnchantSkill(78)", "false", 3, 500, 70},
      {"ClearEnchantSkill(-1)", "false", 3, 500, 70},
      {"ClearEnchantSkill(3)", "true", 3, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(evaluate(c.call), c.answer) << c.call;
    EXPECT_EQ(book->learned().enchantSkillId(c.slot), c.skill) << c.call;
    EXPECT_EQ(book->learned().enchantRate(c.slot), c.rate) << c.call;
  }
  EXPECT_EQ(book->learned().enchantSkillId(77), 1u) << "clearing 3 leaves 77";
}

TEST_F(SkillBookFunctionsTest, ABuffRecordComesAsACopyAndAnUnknownIdAsTheDefault) {
  BuffInfoClient haste;
  haste._nID = 12;
  haste._cStackMax = 3;
  haste._sName = "Haste";
  haste._sFx_Init = "buff_haste";
  book->tables().storeBuff(haste);
  EXPECT_EQ(evaluate("getBuffInfoFromC(12)._sName"), "Haste");
  EXPECT_EQ(evaluate("getBuffInfoFromC(12)._sFx_Init"), "buff_haste");
  EXPECT_EQ(evaluate("getBuffInfoFromC(99)._sName"), "Unknown buff");
  EXPECT_EQ(evaluate("getBuffInfoFromC(-1)._sName"), "Unknown buff");
  // The script's copy stays as it was when the table's record changes.
  runScript("kept = getBuffInfoFromC(12)");
  haste._sName = "Slow";
  book->tables().storeBuff(haste);
  EXPECT_EQ(evaluate("kept._sName"), "Haste");
  EXPECT_EQ(evaluate("getBuffInfoFromC(12)._sName"), "Slow");
}

}  // namespace
}  // namespace client::dialogs::test
