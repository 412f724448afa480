// The skill book's script queries: each one's answer, its default when
// the table or the function is missing, answers of another type, numbers
// that are no value of the result, and script errors with their line.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skill_script_fixture.h"

namespace client::dialogs::test {
namespace {

// Adds no members of its own. SkillScriptTest's SetUp has already defined note(...) and the script
// object theUser = 'me', so a stub only has to call note(...) for asked() to give back the
// arguments it saw.
class SkillQueriesTest : public SkillScriptTest {};

// The three overloads bring a query's result to one string form, so one table can hold queries
// that return numbers, flags and texts.
std::string text(int32_t number) { return std::to_string(number); }
// Hand text() a std::string and not a bare literal: a const char* converts to bool before it
// converts to std::string, and would come out as "true".
std::string text(bool flag) { return flag ? "true" : "false"; }
// The quotes make a returned text look as it does in the script, so the text '7' can't pass for
// the number 7, and an empty text shows as ''.
std::string text(const std::string& value) { return "'" + value + "'"; }

// One row for the tests that loop over the queries. answer and wrongType are pasted into a chunk
// as Lua source, while answered and fallback are compared with what text() makes of the book's
// result.
struct Query {
  // More than a trace name: the book's log lines are searched for this exact text, so it must
  // match the name the book logs.
  const char* label;
  const char* table;
  const char* function;
  // The good answer in the script's words and as the book gives it, an
  // answer of another type, and the book's default.
  const char* answer;
  const char* answered;
  const char* wrongType;
  const char* fallback;
  // The arguments the function sees.
  const char* arguments;
  // Calls the query with fixed values that have to agree with arguments. The order can differ
  // between the two sides: hasSkillOnSoulEquipIgnoreLevel(9, 7) reaches the script as "me 7 9".
  std::function<std::string(CDlgSkill&)> ask;
};

std::vector<Query> Queries() {
  return {
      {"CDlgSkill::getRaceSkillCount", "SkillManager", "getRaceSkillCount", "2", "2", "'2'", "0",
       "1", [](CDlgSkill& book) { return text(book.getRaceSkillCount(1)); }},
      {"CDlgSkill::getRaceSkillID", "SkillManager", "getRaceSkillID", "7.9", "7", "true", "0",
       "1 2", [](CDlgSkill& book) { return text(book.getRaceSkillID(1, 2)); }},
      {"CDlgSkill::getCondition_TargetNeed", "SKILLEFFECT", "getSkillNeedTarget", "1", "1", "{}",
       "3", "7 2", [](CDlgSkill& book) { return text(book.getCondition_TargetNeed(7, 2)); }},
      {"CDlgSkill::createInfoInLua", "SKILLEFFECT", "makeDesc", "'Skill 7'", "'Skill 7'", "7", "''",
       "7 2 1", [](CDlgSkill& book) { return text(book.createInfoInLua(7, 2, 1)); }},
      {"CDlgSkill::testUserSkillCondition", "SKILLEFFECT", "testUserSkillCondition", "true", "true",
       "1", "false", "4 5 7 2 6 nil 0 0",
       [](CDlgSkill& book) { return text(book.testUserSkillCondition(nullptr, 4, 5, 7, 2, 6)); }},
      {"CDlgSkill::startAddSkillPro", "SkillManager", "startAddSkillPro", "true", "true", "'true'",
       "false", "8 7 2", [](CDlgSkill& book) { return text(book.startAddSkillPro(8, 7, 2)); }},
      {"CDlgSkill::hasSkillOnSoulEquipIgnoreLevel", "ItemManager", "getTalentLevelBySkillID", "4",
       "4", "'4'", "-1", "me 7 9",
       [](CDlgSkill& book) { return text(book.hasSkillOnSoulEquipIgnoreLevel(9, 7)); }},
      {"CDlgSkill::isSoulSkillActived", "ItemManager", "isSoulSkillActive", "true", "true", "0",
       "false", "me 7 10", [](CDlgSkill& book) { return text(book.isSoulSkillActived(10, 7)); }},
      {"CDlgSkill::hasSameSkillOnSoulEquip", "ItemManager", "hasSameSkillOnSoulEquip", "true",
       "true", "'yes'", "false", "me 1 2 3",
       [](CDlgSkill& book) { return text(book.hasSameSkillOnSoulEquip(1, 2, 3)); }},
  };
}

// table.function answering the answer after noting its arguments.
std::string Stub(const Query& query, const std::string& answer) {
  // For the first row and the answer 2 this gives SkillManager = { getRaceSkillCount =
  // function(...) note(...) return 2 end }. The answer is source text, so an error(...) put there
  // is raised only when the book makes the call. Assigning the whole table also drops the stub of
  // the step before.
  return std::string(query.table) + " = { " + query.function +
         " = function(...) note(...) return " + answer + " end }";
}

TEST_F(SkillQueriesTest, EachQueryTakesTheAnswerOfItsTypeAndElseGivesItsDefault) {
  for (const Query& query : Queries()) {
    SCOPED_TRACE(query.label);
    runScript(Stub(query, query.answer));
    EXPECT_EQ(query.ask(*book), query.answered);
    EXPECT_EQ(asked(), query.arguments);
    runScript(Stub(query, query.wrongType));
    EXPECT_EQ(query.ask(*book), query.fallback) << "an answer of another type";
    runScript(Stub(query, "nil"));
    EXPECT_EQ(query.ask(*book), query.fallback) << "no answer";
    runScript(std::string(query.table) + " = {}");
    EXPECT_EQ(query.ask(*book), query.fallback) << "no function";
    runScript(std::string(query.table) + " = nil");
    EXPECT_EQ(query.ask(*book), query.fallback) << "no table";
    runScript(std::string(query.table) + " = { " + query.function + " = 'not a function' }");
    EXPECT_EQ(query.ask(*book), query.fallback) << "no function but a text";
  }
  // log_ is not cleared inside the loop, so this covers every row and step: a missing table or
  // function and a wrong type are ordinary cases that give the default without an error line.
  EXPECT_EQ(logLines("[LUA]error"), 0);
}

TEST_F(SkillQueriesTest, AScriptErrorGivesTheDefaultWithTheQuerysLine) {
  for (const Query& query : Queries()) {
    SCOPED_TRACE(query.label);
    runScript(Stub(query, "error('broken ' .. select('#', ...))"));
    log_.clear();
    EXPECT_EQ(query.ask(*book), query.fallback);
    EXPECT_EQ(logLines(std::string("[LUA]error occurred when call ") + query.label + ". bug: "), 1);
    EXPECT_EQ(logLines("broken"), 1);
    // Here the error comes from looking the function up, before there is anything to call, so the
    // lookup has to be guarded as well as the call.
    runScript(std::string(query.table) +
              " = setmetatable({}, { __index = function(t, name) error('no ' .. name) end })");
    // The broken stub above has already logged the same line; without this the count below would
    // be 2.
    log_.clear();
    EXPECT_EQ(query.ask(*book), query.fallback) << "a table that raises when read";
    EXPECT_EQ(logLines(std::string("[LUA]error occurred when call ") + query.label + ". bug: "), 1);
    EXPECT_EQ(logLines(std::string("no ") + query.function), 1);
  }
}

TEST_F(SkillQueriesTest, ANumberOutsideTheWholeNumbersGivesTheDefaultWithALine) {
  for (const Query& query : Queries()) {
    // The rows with a number as result are found by their defaults 0, 3 and -1; flags default to
    // false and the description to ''. A new numeric query with another default has to be added
    // here, or it is skipped silently.
    if (std::string(query.fallback) != "0" && std::string(query.fallback) != "3" &&
        std::string(query.fallback) != "-1")
      continue;
    SCOPED_TRACE(query.label);
    // Not a number, both infinities, then the nearest whole numbers outside int32_t: 2147483648
    // and -2147483649.
    for (const char* number : {"0/0", "1/0", "-1/0", "2^31", "-2^31 - 1"}) {
      runScript(Stub(query, number));
      log_.clear();
      EXPECT_EQ(query.ask(*book), query.fallback) << number;
      EXPECT_EQ(logLines(std::string("[") + query.label + "] the script's number"), 1) << number;
    }
    // In Lua ^ binds tighter than the minus sign, so this is -(2^31) = -2147483648, which int32_t
    // still holds.
    runScript(Stub(query, "-2^31"));
    EXPECT_EQ(query.ask(*book), text(INT32_MIN)) << "the edge is a value";
  }
}

TEST_F(SkillQueriesTest, TheDescriptionFallsBackToTheSkillRecord) {
  SkillInfoClient record;
  record._wID = 7;
  record._cLevel = 2;
  record._sDesc = "Cuts deep";
  book->tables().storeSkill(record);
  // The stub returns the global answer, so the steps below change the answer without defining the
  // function again.
  runScript(
      "SKILLCFG = { getSkillDescribetionInLua = function(id, level) note(id, level) "
      "return answer end }");
  runScript("answer = 'From the scripts'");
  EXPECT_EQ(book->getSkillDesc(7, 2), "From the scripts");
  EXPECT_EQ(asked(), "7 2");
  // 12 matters here: Lua readily turns a number into a string, but the book accepts only an answer
  // that is a string already.
  for (const char* answer : {"nil", "12", "true"}) {
    runScript(std::string("answer = ") + answer);
    EXPECT_EQ(book->getSkillDesc(7, 2), "Cuts deep") << answer;
  }
  runScript("SKILLCFG = nil");
  EXPECT_EQ(book->getSkillDesc(7, 2), "Cuts deep");
  EXPECT_EQ(book->getSkillDesc(8, 1), book->tables().defaultSkill()._sDesc);
  runScript("SKILLCFG = { getSkillDescribetionInLua = function() error('broken') end }");
  log_.clear();
  EXPECT_EQ(book->getSkillDesc(7, 2), "Cuts deep");
  EXPECT_EQ(logLines("[LUA]error occurred when call CDlgSkill::getSkillDesc. bug: "), 1);
  // TearDown clears the script tables but not answer, which is this test's own global.
  runScript("answer = nil");
}

TEST_F(SkillQueriesTest, TheUserConditionHandsTheCharactersScriptObject) {
  runScript(
      "SKILLEFFECT = { testUserSkillCondition = function(...) note(...) return true end }"
      " someone = 'him'");
  monster->_objUnit = LuaManager::getInstance()->getGlobals()["someone"];
  EXPECT_TRUE(book->testUserSkillCondition(monster.get(), 1, 2, 3, 4, 5));
  EXPECT_EQ(asked(), "1 2 3 4 5 him 0 0");
  // An empty luabind::object refers to no Lua value at all; it has to be passed as nil so that the
  // arguments after it keep their places.
  monster->_objUnit = luabind::object();
  EXPECT_TRUE(book->testUserSkillCondition(monster.get(), 1, 2, 3, 4, 5));
  EXPECT_EQ(asked(), "1 2 3 4 5 nil 0 0");
  runScript("someone = nil");
}

TEST_F(SkillQueriesTest, TheSoulQueriesPassNilWithoutALocalPlayer) {
  // Takes the place of the fixture's services, which answer theUser. TearDown sets empty ones, so
  // nothing has to be put back here.
  EquipServices services;
  services.userScriptObject = [](lua_State*) { return luabind::object(); };
  SetEquipServices(std::move(services));
  runScript("ItemManager = { isSoulSkillActive = function(...) note(...) return true end }");
  EXPECT_TRUE(book->isSoulSkillActived(8, 7));
  EXPECT_EQ(asked(), "nil 7 8");
}

TEST_F(SkillQueriesTest, OnlyTheBooleanTrueFromStartAddSkillProEndsTheMouseOperation) {
  runScript("SkillManager = { startAddSkillPro = function(a, b, c) return answer end }");
  const struct {
    const char* answer;
    bool started;
  } cases[] = {{"true", true}, {"false", false}, {"1", false}, {"'true'", false}, {"nil", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Set again for each case because a started skill leaves 0 behind. Beginning at 5 makes both
    // outcomes visible: true must give 0, the others must leave 5.
    game_->SetMouseOperation(5, false);
    // 1 and 'true' count as true in a Lua condition, so these cases fail if the book tests for
    // truth instead of for the boolean type.
    runScript(std::string("answer = ") + c.answer);
    EXPECT_EQ(book->startAddSkillPro(8, 7, 1), c.started);
    EXPECT_EQ(game_->getMouseOperation(), c.started ? 0 : 5);
  }
  game_->SetMouseOperation(0, false);
  runScript("answer = nil");
}

TEST_F(SkillQueriesTest, WithoutAGameStartAddSkillProStillAnswersTheScript) {
  runScript("SkillManager = { startAddSkillPro = function() return true end }");
  // Dropped only after SetUp has used it. There is no mouse operation left to end, yet the
  // script's true must still reach the caller.
  game_.reset();
  EXPECT_TRUE(book->startAddSkillPro(8, 7, 1));
}

}  // namespace
}  // namespace client::dialogs::test
