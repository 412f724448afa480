// The skill and action-bar list as the scripts use it: the skill book's
// functions over its learned entries and records, the client skill record
// with its next level, the binding step it fills, and the edge cases of
// the entries and the records as one table.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <functional>
#include <string>
#include <vector>

#include "client/bindings/binding_steps.h"
#include "client/dialogs/character/skill_action_bar_script.h"
#include "orvix/engine/gui/gui_script.h"
#include "skill_action_bar_classes.h"
#include "skill_book_fixture.h"
#include "support/gui_script_support.h"

namespace client::dialogs::test {
namespace {

using client::hud::ActionBarInfo;
using client::hud::ActionBarVehicleInfo;
using Strings = std::vector<std::string>;

class SkillActionBarScriptTest : public SkillBookTest {
 public:
  void SetUp() override {
    SkillBookTest::SetUp();
    if (HasFatalFailure()) return;
    SKILL_BOOK_NEEDS_LEARNED_SKILLS();
    orvix::test::GuiScriptState();
    RegisterSkillActionBarClasses();
  }
  void TearDown() override {
    runScript("e = nil r = nil v = nil o = nil cell = nil answer = nil");
    SkillBookTest::TearDown();
  }

  // The expression's value through tostring, after the statements.
  std::string evaluate(const std::string& statements, const std::string& expression) {
    const std::string chunk = statements + " answer = tostring(" + expression + ")";
    if (luaL_dostring(lua_, chunk.c_str()) != 0) {
      const std::string error = lua_tostring(lua_, -1);
      lua_pop(lua_, 1);
      return "error: " + error;
    }
    lua_getglobal(lua_, "answer");
    std::string value = lua_isstring(lua_, -1) ? lua_tostring(lua_, -1) : "(none)";
    lua_pop(lua_, 1);
    return value;
  }
  // A book record as the script global r.
  void recordAsR(const SkillInfoClient* record) { luabind::globals(lua_)["r"] = record; }
};

TEST_F(SkillActionBarScriptTest, TheListRegistersItsSevenNamesInStepSeven) {
  for (const char* name : {"GetClientSkill", "GetSkillInfo", "GetSkillIndex"})
    EXPECT_EQ(evaluate("", std::string("type(") + name + ")"), "function") << name;
  for (const char* name :
       {"SpeedBarInfo", "ActionBarInfo", "ActionBarVehicleInfo", "SkillInfoClient"})
    EXPECT_EQ(evaluate("", std::string("type(") + name + ")"), "userdata") << name;
  EXPECT_TRUE(installSkillActionBarLuaBinding());
  EXPECT_FALSE(cvbind::masterBindingTable().empty(kSkillActionBarBindingStep));
  // A second registration adds nothing (no second overload of a function).
  regSkillActionBarLua();
  EXPECT_EQ(evaluate("", "GetSkillIndex(1)"), "-1");
}

TEST_F(SkillActionBarScriptTest, TheFunctionsAnswerFromTheLearnedEntriesAndTheRecords) {
  storeLevels(5, 2);
  learn(3, 5, 1, 2);
  EXPECT_EQ(evaluate("", "GetSkillIndex(5)"), "3");
  EXPECT_EQ(evaluate("", "GetClientSkill(3)._wSkillId"), "5");
  // The entry is the book's own: a change through it changes the book.
  EXPECT_EQ(evaluate("GetClientSkill(3)._cSkillLvl = 2", "GetClientSkill(3)._cSkillLvl"), "2");
  EXPECT_EQ(book().learned().getSkill(3)->_cSkillLvl, 2);
  EXPECT_EQ(evaluate("", "GetClientSkill(77)._wSkillId"), "0");
  // The database's record seen as the game-logic record.
  EXPECT_EQ(evaluate("", "GetSkillInfo(5, 2)._cLevel"), "2");
  EXPECT_EQ(evaluate("", "GetSkillInfo(5, 2)._wID"), "5");
}

TEST_F(SkillActionBarScriptTest, AClientRecordReadsItsIconAndTextAndFindsItsNextLevel) {
  storeLevels(5, 2);
  SkillInfoClient described = *book().GetSkillInfoClient(5, 1);
  described._sDesc = "Hits twice";
  book().tables().storeSkill(described);
  SkillInfoClient top;
  top._wID = 6;
  top._cLevel = 255;
  book().tables().storeSkill(top);
  SkillInfoClient wrapped;
  wrapped._wID = 6;
  wrapped._cLevel = 0;
  wrapped._nIcon = 60;
  book().tables().storeSkill(wrapped);

  recordAsR(book().GetSkillInfoClient(5, 1));
  EXPECT_EQ(evaluate("", "r._nIcon"), "5");
  EXPECT_EQ(evaluate("", "r._sDesc"), "Hits twice");
  EXPECT_EQ(evaluate("", "r._wID"), "5") << "the base's field";
  EXPECT_EQ(evaluate("", "r:NextLevel()._cLevel"), "2");
  EXPECT_EQ(evaluate("", "r:NextLevel()._nIcon"), "5");
  // Both fields are read-only.
  EXPECT_EQ(evaluate("", "pcall(function() r._nIcon = 1 end)"), "false");
  EXPECT_EQ(evaluate("", "pcall(function() r._sDesc = 'x' end)"), "false");
  EXPECT_EQ(book().GetSkillInfoClient(5, 1)->_sDesc, "Hits twice");
  // Level 255 asks for level 0.
  recordAsR(book().GetSkillInfoClient(6, 255));
  EXPECT_EQ(evaluate("", "r:NextLevel()._nIcon"), "60");
}

// One row: native set-up, script statements, the expression's value, the
// hints shown, and a native check of what the script changed.
struct EdgeCase {
  const char* what;
  std::function<void()> setUp;
  const char* statements;
  const char* expression;
  const char* value;
  Strings hints;
  std::function<bool()> after;
};

TEST_F(SkillActionBarScriptTest, EdgeCasesOfTheEntriesAndTheRecords) {
  ActionBarVehicleInfo vehicle;
  ActionBarInfo ordinary;
  const std::vector<EdgeCase> cases = {
      {"a constructed entry has no icon", {}, "", "ActionBarInfo():GetIcon()", "0", {}, {}},
      {"a constructed entry clears its cell",
       [&] {
         storeLevels(5, 1);
         learn(0, 5, 1, 1);
         book().rebuildSkillList();
         book().UpdatePage(luabind::object());
         ASSERT_NE(item(0), nullptr);
         luabind::globals(lua_)["cell"] = orvix::engine::GUIWidget(book().getCell(0));
       },
       "ActionBarInfo():UpdateToCell(cell, 0)",
       "cell:IsValid()",
       "true",
       {},
       [&] { return item(0) == nullptr; }},
      {"the item id writes the three fields it covers",
       {},
       "e = ActionBarInfo() e._wSkillId = 1 e._cSkillLvl = 2 e._cFrom = 3 "
       "e._nItemId = 0x0A0B0C0D",
       "e._wSkillId .. ' ' .. e._cSkillLvl .. ' ' .. e._cFrom",
       "3085 11 10",
       {},
       {}},
      {"the last level has no next level",
       [&] {
         storeLevels(5, 3);
         recordAsR(book().GetSkillInfoClient(5, 3));
       },
       "",
       "r:NextLevel()",
       "nil",
       {},
       {}},
      {"the default record has no next level",
       [&] { recordAsR(&book().tables().defaultSkill()); },
       "",
       "r:NextLevel()",
       "nil",
       {},
       {}},
      {"entry 78 is nil", {}, "", "GetClientSkill(78)", "nil", {}, {}},
      {"entry -1 is nil", {}, "", "GetClientSkill(-1)", "nil", {}, {}},
      {"a skill not learned has no index", {}, "", "GetSkillIndex(41)", "-1", {}, {}},
      {"an id past 16 bits is no skill",
       [&] { learn(3, 5, 1, 1); },
       "",
       "GetSkillIndex(65536 + 5)",
       "-1",
       {},
       {}},
      {"a record not there is the default one", {}, "", "GetSkillInfo(41, 1)._wID", "0", {}, {}},
      // The bars' use rule: a skill short of mana shows the hint and is
      // still used (the server refuses it).
      {"code 11 shows its hint and the use goes on",
       [&] {
         learn(0, 5, 1, 1);
         book().learned().getSkill(0)->_nInvalid = 11;
       },
       "",
       "GetClientSkill(0):Use()",
       "true",
       {"SKILL_NOT_ENOUGH_MP"},
       {}},
      {"code 8 on a vehicle entry shows its hint",
       [&] {
         vehicle._nInvalid = 8;
         luabind::globals(lua_)["v"] = static_cast<ActionBarInfo*>(&vehicle);
       },
       "",
       "v:Use()",
       "false",
       {"VEHICLE_ERROR_NO_SKILL"},
       {}},
      {"code 8 on an ordinary entry shows nothing",
       [&] {
         ordinary._nInvalid = 8;
         luabind::globals(lua_)["o"] = &ordinary;
       },
       "",
       "o:Use()",
       "false",
       {},
       {}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgSkill::destroy();
    world_.hints.clear();
    if (c.setUp) c.setUp();
    if (HasFatalFailure()) return;
    EXPECT_EQ(evaluate(c.statements, c.expression), c.value);
    EXPECT_EQ(world_.hints, c.hints);
    if (c.after) EXPECT_TRUE(c.after());
  }
}

}  // namespace
}  // namespace client::dialogs::test
