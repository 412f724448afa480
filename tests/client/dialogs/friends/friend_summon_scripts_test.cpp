// The script questions of the summon and teleport chains against stubs
// given as script text: a good answer, a missing table or function, a
// value of the wrong type, an answer of the wrong type and a raised error;
// each with its answer, the calls the stubs got and the log lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/friend_summon.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

// Asks the friend_scripts functions their questions against Lua stubs loaded into the manager's
// current state. The cases go through check, which clears the table under test, runs the stub
// text, empties the recorded calls and the log, asks, and then compares the answer, the calls and
// the log lines. The stubs record through the global note, which SetUp defines and TearDown
// removes again. The summon check falls back to "yes, confirm" and the callbacks fall back to
// "yes, allowed" when a script is missing or broken.
constexpr const char* kNote = R"(
calls = {}
function note(...)
  local words = {}
  for _, v in ipairs({...}) do table.insert(words, tostring(v)) end
  table.insert(calls, table.concat(words, " "))
end
)";

struct ScriptCase {
  const char* stubs;
  std::string answer;  // what the question answered ("" for none)
  std::string calls;   // the stubs' calls
  std::string logged;  // the one Error line's start, "" for no line
};

class FriendSummonScriptsTest : public DialogsTest {
 protected:
  // The state is fetched for each test after the base has set up. A fatal failure here makes gtest
  // skip the test body, but TearDown still runs.
  void SetUp() override {
    DialogsTest::SetUp();
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    ASSERT_TRUE(RunChunk(lua_, kNote));
  }
  void TearDown() override {
    // The globals go before the base tears down, while lua_ is still used, so no stub is left for
    // a later test on the same state.
    EXPECT_TRUE(RunChunk(lua_,
                         "Sociality = nil CallBack = nil EnchantItem = nil calls = nil "
                         "note = nil"));
    DialogsTest::TearDown();
  }
  // The lines the question wrote that the script parts write.
  std::vector<std::string> scriptLines() const {
    std::vector<std::string> lines;
    // Other log output is passed over, so the count in check covers script lines alone.
    for (const std::string& line : log_.messages())
      if (line.find("nObjType") != std::string::npos || line.find("[LUA]") != std::string::npos)
        lines.push_back(line);
    return lines;
  }
  // An ASSERT in here leaves check only: the remaining cases are skipped, but the calling test
  // goes on.
  void check(const ScriptCase cases[], size_t count, const char* table,
             const std::function<std::string()>& ask) {
    for (size_t i = 0; i < count; ++i) {
      const ScriptCase& c = cases[i];
      // The table is set to nil in front of the stub, so empty stub text means a missing table and
      // nothing stays from the case before.
      ASSERT_TRUE(RunChunk(lua_, std::string(table) + " = nil " + c.stubs)) << c.stubs;
      // Calls and log are emptied after the stub chunk and before the question, so what is
      // compared belongs to the question alone.
      TakeScriptCalls(lua_);
      log_.clear();
      EXPECT_EQ(ask(), c.answer) << c.stubs;
      EXPECT_EQ(TakeScriptCalls(lua_), c.calls) << c.stubs;
      const std::vector<std::string> lines = scriptLines();
      if (c.logged.empty()) {
        EXPECT_TRUE(lines.empty()) << c.stubs << ": " << (lines.empty() ? "" : lines[0]);
        continue;
      }
      // Exactly one line is demanded, which also guards the read of lines[0].
      ASSERT_EQ(lines.size(), 1u) << c.stubs;
      // rfind with position 0 matches only at the start, so this is a prefix test; the Lua error
      // text that may follow is left open.
      EXPECT_EQ(lines[0].rfind(c.logged, 0), 0u) << c.stubs << ": " << lines[0];
    }
  }

  // Borrowed from LuaManager; the fixture does not close it.
  lua_State* lua_ = nullptr;
};

std::string yesNo(bool answer) { return answer ? "yes" : "no"; }

// Only a boolean true waives the confirmation. The number 1 does not count as true, although Lua
// itself would treat it so.
TEST_F(FriendSummonScriptsTest, TheSummonCheckNeedsTheConfirmationUnlessTheScriptSaysTrue) {
  const std::string failed =
      "[LUA]error occurred when call [CDlgSoce_Friend::checkNeedHintWhenSummon] "
      "Sociality.checkFriendSummon. bug: ";
  // The nObjType number is the Lua type found: 0 for nil, 3 for the number 4, 4 for the string
  // 'no'. The name in brackets tells whether the table or the function was wrong.
  const ScriptCase cases[] = {
      {"Sociality = {checkFriendSummon = function(a, b) note('check', a, b) return true end}", "no",
       "check 1000 9", ""},
      {"Sociality = {checkFriendSummon = function(a, b) note('check', a, b) return false end}",
       "yes", "check 1000 9", ""},
      {"", "yes", "", "[Sociality]: nObjType(0) is not "},
      {"Sociality = 4", "yes", "", "[Sociality]: nObjType(3) is not "},
      {"Sociality = {}", "yes", "", "[Sociality.checkFriendSummon]: nObjType(0) is not "},
      {"Sociality = {checkFriendSummon = 'no'}", "yes", "",
       "[Sociality.checkFriendSummon]: nObjType(4) is not "},
      {"Sociality = {checkFriendSummon = function() note('check') return 1 end}", "yes", "check",
       failed + "Sociality.checkFriendSummon answered a number, not a boolean"},
      {"Sociality = {checkFriendSummon = function() note('check') error('broken') end}", "yes",
       "check", failed},
  };
  check(cases, std::size(cases), "Sociality",
        [] { return yesNo(friend_scripts::checkNeedHintWhenSummon(1000, 9)); });
}

TEST_F(FriendSummonScriptsTest, TheCallBacksVetoOnlyWithFalse) {
  const char* label = "CDlgSoce_Friend::summonFriVIP";
  const std::string failed = std::string("[LUA]error occurred when call ") + label + ". bug: ";
  // Here a missing table and a missing function are both logged under the caller's label. The
  // first case counts its arguments, so "can 0" shows that the callback gets none.
  const ScriptCase cases[] = {
      {"CallBack = {canSummonFriend = function(...) note('can', select('#', ...)) return true "
       "end}",
       "yes", "can 0", ""},
      {"CallBack = {canSummonFriend = function() note('can') return false end}", "no", "can", ""},
      {"", "yes", "", std::string("[") + label + "]: nObjType(0) is not "},
      {"CallBack = true", "yes", "", std::string("[") + label + "]: nObjType(1) is not "},
      {"CallBack = {canTeleportFriend = function() return false end}", "yes", "",
       std::string("[") + label + "]: nObjType(0) is not "},
      {"CallBack = {canSummonFriend = function() note('can') end}", "yes", "can",
       failed + "canSummonFriend answered a nil, not a boolean"},
      {"CallBack = {canSummonFriend = function() note('can') error('broken') end}", "yes", "can",
       failed},
  };
  check(cases, std::size(cases), "CallBack",
        [&] { return yesNo(friend_scripts::callBackAllows("canSummonFriend", label)); });
}

// The answers are not used, and a missing table or function is silent.
TEST_F(FriendSummonScriptsTest, TheEnchantItemChecksAreCalledSilently) {
  // The first stub returns false without effect, as the function hands nothing back. Only the
  // raised error leaves a log line.
  const ScriptCase teleport[] = {
      {"EnchantItem = {checkCanTeleport = function(...) note('teleport', ...) return false end}",
       "", "teleport 30", ""},
      {"", "", "", ""},
      {"EnchantItem = 'x'", "", "", ""},
      {"EnchantItem = {checkCanTeleport = 3}", "", "", ""},
      {"EnchantItem = {checkCanTeleport = function(m) note('teleport', m) error('broken') end}", "",
       "teleport 30", "[LUA]error occurred when call CDlgSoce_Friend::teleportToFriend. bug: "},
  };
  // The question has no answer to compare, so the lambda returns the empty string that the cases
  // expect.
  check(teleport, std::size(teleport), "EnchantItem", [] {
    friend_scripts::checkCanTeleport(30);
    return std::string();
  });
  // "summon 0" pins that this check is called without arguments, unlike the teleport check, which
  // gets the map id.
  const ScriptCase summon[] = {
      {"EnchantItem = {checkCanSummon = function(...) note('summon', select('#', ...)) end}", "",
       "summon 0", ""},
      {"", "", "", ""},
      {"EnchantItem = {checkCanTeleport = function() note('teleport') end}", "", "", ""},
      {"EnchantItem = {checkCanSummon = function() note('summon') error('broken') end}", "",
       "summon", "[LUA]error occurred when call CDlgSoce_Friend::ProcessMsg. bug: "},
  };
  check(summon, std::size(summon), "EnchantItem", [] {
    friend_scripts::checkCanSummon();
    return std::string();
  });
}

}  // namespace
}  // namespace client::dialogs::test
