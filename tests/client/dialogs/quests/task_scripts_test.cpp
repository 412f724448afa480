// The quest log's task script calls on the headless inventory's game: a
// "Func" table whose doExe notes its arguments by type (a character by its
// name) and answers "doExeAnswer", in its good, missing, wrong-typed and
// raising forms; the target kinds per caller; the server's script effects
// by kind and MPID; the NPC greetings and the task widget's cost.
#include <gtest/gtest.h>

#include <lua.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_pet_data.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/task_scripts.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/skills/skill_action_bar_classes.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "support/character_script_bindings.h"

namespace client::dialogs::test {
namespace {

using client::characters::CClientCharBase;

// describe(v): a number or boolean with its value, a character object by
// its name, another object as "object", anything else by its type.
constexpr const char* kFuncFixture = R"(
function describe(v)
  local t = type(v)
  if t == 'number' or t == 'boolean' then return t .. ' ' .. tostring(v) end
  if t == 'userdata' then
    local ok, name = pcall(function() return v.Name end)
    if ok and type(name) == 'string' then return 'object ' .. name end
    return 'object'
  end
  return t
end
doExeAnswer = true
goodFunc = {doExe = function(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[i] = describe((select(i, ...))) end
  table.insert(calls, table.concat(parts, ' '))
  return doExeAnswer
end}
Func = goodFunc
)";

// The name is what describe prints for the object, and the MPID is what a script effect's target
// is compared with, so both are set before the NPC joins the game.
class NamedNpc : public client::characters::CClientCharNPC {
 public:
  NamedNpc(const cvgame::world::bxMPID& id, const char* name) {
    MPID = id;
    Name = name;
  }
};
// Has no MPID of its own: the tests hand it over by pointer and do not add it to the game.
class NamedMonster : public client::characters::CClientCharMonster {
 public:
  explicit NamedMonster(const char* name) { Name = name; }
};

// Puts one user, one other player and one NPC in the game, with MPIDs that differ, so the expected
// text "object me", "object other" or "object smith" tells which of them a call reached.
class TaskScriptTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    // The script classes are registered before any character is built and before a script touches
    // one; describe reads v.Name through these bindings.
    orvix::test::RegisterCharacterScriptBindings();
    client::characters::regPetLua();
    client::dialogs::test::RegisterSkillActionBarClasses();
    RegisterItemScriptOnce(lua_);
    runScript(kFuncFixture);
    // The file has to be written before load reads it. Its text is the default hello that the
    // greeting cases expect after "old ".
    writeData("stringres.xml", "<root><string id=\"NPC_HELLO\" str=\"Well met.\"/></root>");
    cvdata::StringRes::instance().load();
    // user, other and npc are handed to the game as bare pointers and are not deleted by this
    // fixture; only monster and pet are held here.
    user = new cvgame::world::test::NotedUser(recorder_, "me", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    other = new cvgame::world::test::NotedPlayer(recorder_, "other", cvgame::world::bxMPID{2, 2});
    game_->addPlayer(other);
    npc = new NamedNpc(cvgame::world::bxMPID{3, 3}, "smith");
    game_->addNPC(npc);
    // Made once their classes are registered.
    monster = std::make_unique<NamedMonster>("wolf");
    pet = std::make_unique<client::characters::CClientCharPet>(0, false);
    pet->Name = "cub";
    // Drops whatever the setup itself noted or logged, so that a test's first comparison sees its
    // own step alone.
    takeCalls();
    log_.clear();
  }
  void TearDown() override {
    // calls is emptied rather than set to nil because kFuncFixture's doExe inserts into that table
    // without creating it.
    runScript(
        "Func = nil goodFunc = nil describe = nil doExeAnswer = nil Task = nil "
        "calls = {}");
    // StringRes is a shared instance that outlives the fixture, so it is loaded again from an
    // empty root.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    // Released here because the destructors of these members would otherwise run only after
    // TearDown, when the base fixture has already taken its setup down.
    pet.reset();
    monster.reset();
    InventoryTest::TearDown();
  }

  // The calls and lines of one step, and the stack left as it was.
  template <class Step>
  std::string calledBy(Step step) {
    const int top = lua_gettop(lua_);
    step();
    // Catches a path, above all a failing one, that returns with a function, a result or an error
    // message still on the Lua stack.
    EXPECT_EQ(lua_gettop(lua_), top);
    return takeCalls();
  }

  cvgame::world::test::NotedUser* user = nullptr;
  cvgame::world::test::NotedPlayer* other = nullptr;
  NamedNpc* npc = nullptr;
  std::unique_ptr<NamedMonster> monster;
  std::unique_ptr<client::characters::CClientCharPet> pet;
  // item, petData and barEntry offer scripts no string Name, so describe falls back to plain
  // "object" for them. The cases therefore prove that an object was passed, not which one.
  zephrin::Item item{};
  client::characters::ClientPetData petData{};
  client::hud::ActionBarInfo barEntry;
};

enum class Caller { DoExe, DoCheck, SkillCheck };

// The arguments are fixed so that the expected texts share a prefix per caller. DoExe with kind 1
// gives "number 8 number 5 number 6 number 1 number 1" and then the object; the leading 8, 3 or 12
// is added by the called function.
bool callAs(Caller caller, uint8_t kind, const TaskScriptTarget& target) {
  switch (caller) {
    case Caller::DoExe: return functionCLuaDoExe(5, 6, 1, kind, target, 127);
    case Caller::DoCheck: return functionCLuaDoCheck(5, true, 2, 1, kind, target);
    case Caller::SkillCheck: return functionCLuaSkillDoCheck(5, true, 2, 1, kind, target);
  }
  // Reached only by a value outside the enum, since each case above returns.
  return false;
}

TEST_F(TaskScriptTest, EachCallerHandsTheObjectItsTargetKindAsks) {
  const TaskScriptTarget nothing;
  // The casts give player, NPC, monster and pet the same static type, so a refusal such as kind 1
  // with the NPC has to come from the object's class at run time.
  const TaskScriptTarget toOther = static_cast<CClientCharBase*>(other);
  const TaskScriptTarget toNpc = static_cast<CClientCharBase*>(npc);
  const TaskScriptTarget toMonster = static_cast<CClientCharBase*>(monster.get());
  const TaskScriptTarget toPet = static_cast<CClientCharBase*>(pet.get());
  const TaskScriptTarget toItem = &item;
  const TaskScriptTarget toPetData = &petData;
  const TaskScriptTarget toBar = &barEntry;
  const std::string exe = "number 8 number 5 number 6 number 1 ";
  const std::string check = "number 3 number 5 boolean true number 2 number 1 ";
  const std::string skill = "number 12 number 5 boolean true number 2 number 1 ";
  // The same kind can mean different targets per caller. Kind 5 is a character followed by the 127
  // for DoExe but pet data for the two checks; kinds 6 and 7 accept the other player only in
  // SkillCheck; kind 0 is the user object, except in SkillCheck, which passes a plain 0.
  const struct {
    Caller caller;
    uint8_t kind;
    const TaskScriptTarget& target;
    std::string call;  // empty: no call, false
  } cases[] = {
      {Caller::DoExe, 0, nothing, exe + "number 0 object me"},
      {Caller::DoExe, 1, toOther, exe + "number 1 object other"},
      {Caller::DoExe, 1, nothing, ""},
      {Caller::DoExe, 1, toNpc, ""},
      {Caller::DoExe, 2, toNpc, ""},
      {Caller::DoExe, 3, toItem, ""},
      {Caller::DoExe, 5, toOther, exe + "number 5 object other number 127"},
      {Caller::DoExe, 6, toMonster, ""},
      {Caller::DoExe, 9, toOther, ""},
      {Caller::DoCheck, 0, nothing, check + "number 0 object me"},
      {Caller::DoCheck, 1, toOther, check + "number 1 object other"},
      {Caller::DoCheck, 2, toNpc, check + "number 2 object smith"},
      {Caller::DoCheck, 2, nothing, ""},
      {Caller::DoCheck, 3, toItem, check + "number 3 object"},
      {Caller::DoCheck, 4, toItem, check + "number 4 object"},
      {Caller::DoCheck, 4, toOther, ""},
      {Caller::DoCheck, 5, toPetData, check + "number 5 object"},
      {Caller::DoCheck, 6, toMonster, check + "number 6 object wolf"},
      {Caller::DoCheck, 6, toOther, ""},
      {Caller::DoCheck, 7, toPet, check + "number 7 object cub"},
      {Caller::DoCheck, 8, toBar, check + "number 8 object"},
      {Caller::DoCheck, 9, toBar, ""},
      {Caller::SkillCheck, 0, nothing, skill + "number 0 number 0"},
      {Caller::SkillCheck, 1, toOther, skill + "number 1 object other"},
      {Caller::SkillCheck, 2, toNpc, skill + "number 2 object smith"},
      {Caller::SkillCheck, 3, toItem, ""},
      {Caller::SkillCheck, 5, toPetData, skill + "number 5 object"},
      {Caller::SkillCheck, 6, toOther, skill + "number 6 object other"},
      {Caller::SkillCheck, 6, toMonster, skill + "number 6 object wolf"},
      {Caller::SkillCheck, 7, toOther, skill + "number 7 object other"},
      {Caller::SkillCheck, 7, toPet, ""},
      {Caller::SkillCheck, 8, toBar, ""},
  };
  for (const auto& c : cases) {
    bool result = false;
    EXPECT_EQ(calledBy([&] { result = callAs(c.caller, c.kind, c.target); }), c.call)
        << static_cast<int>(c.caller) << " kind " << int{c.kind};
    // doExeAnswer stays true here, so the result must be true exactly when a call was noted; false
    // means the target was refused before the script ran.
    EXPECT_EQ(result, !c.call.empty()) << static_cast<int>(c.caller) << " kind " << int{c.kind};
  }
  // A target that does not fit its kind is refused silently, unlike a broken dispatcher, which is
  // logged.
  EXPECT_TRUE(log_.messages().empty());
}

// SkillCheck hands over the number 0 for kind 0, so its arguments could not show a script that the
// user is absent; it makes no call, while the other two pass nil.
TEST_F(TaskScriptTest, WithoutAUserAnItemCallPassesNilAndASkillCheckOfKindZeroIsRefused) {
  game_->setUser(nullptr);
  EXPECT_EQ(calledBy([] { EXPECT_TRUE(functionCLuaDoExe(5, 6, 1, 0, {}, 127)); }),
            "number 8 number 5 number 6 number 1 number 0 nil");
  // The flag is false here and true in callAs, which shows that it is passed on and not a
  // constant.
  EXPECT_EQ(calledBy([] { EXPECT_TRUE(functionCLuaDoCheck(5, false, 2, 1, 0, {})); }),
            "number 3 number 5 boolean false number 2 number 1 number 0 nil");
  EXPECT_EQ(calledBy([] { EXPECT_FALSE(functionCLuaSkillDoCheck(5, true, 2, 1, 0, {})); }), "");
  // setUser(nullptr) only detached the user; the same object goes back so that teardown finds the
  // game as the setup left it.
  game_->setUser(user);
}

TEST_F(TaskScriptTest, OnlyTheBooleanTrueOfTheScriptPassesACheck) {
  // The values 1, 'true' and {} all count as true in a Lua condition, so a plain truth test of the
  // answer would wrongly pass them.
  for (const char* answer : {"1", "'true'", "nil", "false", "{}"}) {
    runScript(std::string("doExeAnswer = ") + answer);
    for (Caller caller : {Caller::DoExe, Caller::DoCheck, Caller::SkillCheck})
      EXPECT_FALSE(callAs(caller, 0, {})) << answer;
    // Shows that the script was asked and its answer turned down, rather than the call being
    // skipped.
    EXPECT_EQ(takeCalls().empty(), false) << answer;
  }
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(TaskScriptTest, AMissingWrongOrRaisingDispatcherIsLoggedUnderItsCaller) {
  const struct {
    const char* script;
    const char* line;  // after the caller's label
  } forms[] = {
      {"Func = nil", "Func is not table! \r\n"},
      {"Func = 5", "Func is not table! \r\n"},
      {"Func = {doExe = 'run'}", "Func.doExe is not function! \r\n"},
      {"Func = {}", "Func.doExe is not function! \r\n"},
  };
  const struct {
    Caller caller;
    const char* label;
  } callers[] = {{Caller::DoExe, "[CQuestManage::functionCLuaDoExe]: "},
                 {Caller::DoCheck, "[CQuestManage::functionCLuaDoCheck]: "},
                 {Caller::SkillCheck, "[CQuestManage::functionCLuaSkillDoCheck]: "}};
  const std::array<uint8_t, 32> entry{};
  for (const auto& form : forms) {
    runScript(form.script);
    for (const auto& c : callers) {
      // Cleared for each caller, so that a count of 1 belongs to this caller and a line logged
      // twice would fail.
      log_.clear();
      EXPECT_EQ(calledBy([&] { EXPECT_FALSE(callAs(c.caller, 0, {})); }), "");
      EXPECT_EQ(logLines(std::string(c.label) + form.line), 1) << form.script << c.label;
    }
    log_.clear();
    // Kind 0 with the user's own MPID names a target that is found, so the effect gets as far as
    // looking up the dispatcher.
    calledBy([&] { onA2CDoLua(0, user->MPID, entry); });
    EXPECT_EQ(logLines(std::string("[CQuestManage::onA2CDoLua]: ") + form.line), 1);
  }
  // This form passes both the table and the function check and fails only while running, so it
  // takes the error path instead of the "is not" lines.
  runScript("Func = {doExe = function() error('boom') end}");
  for (const auto& c : callers) {
    log_.clear();
    // No call is expected because the raising doExe replaced the one that notes its arguments.
    EXPECT_EQ(calledBy([&] { EXPECT_FALSE(callAs(c.caller, 0, {})); }), "");
    EXPECT_EQ(
        logLines(std::string("[LUA]error occurred when call ") + c.label + "Func.doExe(). bug:"), 1)
        << c.label;
    EXPECT_EQ(logLines("boom"), 1);
  }
  log_.clear();
  calledBy([&] { onA2CDoLua(0, user->MPID, entry); });
  EXPECT_EQ(
      logLines("[LUA]error occurred when call [CQuestManage::onA2CDoLua]: Func.doExe(). bug:"), 1);
}

TEST_F(TaskScriptTest, AScriptEffectReachesTheCharacterOfItsKindAndMpid) {
  std::array<uint8_t, 32> entry{};
  // Bytes 2 to 5 are read lowest byte first: 04 03 02 01 is 0x01020304, or 16909060. The 7 at byte
  // 6 follows as the next number, and the 100 in byte 0 appears nowhere in the call. The leading 6
  // does not come from the entry, as an all-zero entry yields it too.
  entry[0] = 100;
  entry[2] = 0x04;
  entry[3] = 0x03;
  entry[4] = 0x02;
  entry[5] = 0x01;
  entry[6] = 7;
  const std::string values = "number 6 number 16909060 number 7 ";
  const cvgame::world::bxMPID unknown{9, 9};
  // Kind and MPID must agree: the NPC's MPID under kind 1 and the player's under kind 2 reach
  // nobody. Kinds 3, 4 and 6 make no call even with the MPID of a character in the game.
  const struct {
    uint8_t kind;
    cvgame::world::bxMPID target;
    std::string call;
  } cases[] = {
      {0, user->MPID, values + "number 0 object me"},
      // Another player's MPID under kind 0 goes to that player as kind 1.
      {0, other->MPID, values + "number 1 object other"},
      {0, unknown, ""},
      {1, other->MPID, values + "number 1 object other"},
      {1, npc->MPID, ""},
      {2, npc->MPID, values + "number 2 object smith"},
      {2, other->MPID, ""},
      {5, other->MPID, values + "number 5 object other"},
      {3, other->MPID, ""},
      {4, other->MPID, ""},
      {6, npc->MPID, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(calledBy([&] { onA2CDoLua(c.kind, c.target, entry); }), c.call)
        << "kind " << int{c.kind};
}

TEST_F(TaskScriptTest, GreetingsComeFromTheTaskScriptOrAreTheDefaultHello) {
  // A script's text replaces what the string held, while the default is appended to it, hence "Hi
  // 72" against "old Well met.". getNPCHello also adds a space, a backslash and the letter n, two
  // characters and not a line break; getNPCHelloS adds nothing. A missing function gives the
  // default without a log line, a wrong result or an error gives it with one.
  const struct {
    const char* script;
    // With id 0 the default is used although the script would have answered, so the id is checked
    // before the script's text counts.
    int32_t npc;
    std::string hello;   // getNPCHello's text from "old"
    std::string helloS;  // getNPCHelloS's
    const char* line;
  } cases[] = {
      {"Task = {getNPCHello = function(id, v) return 'Hi ' .. id .. v end, "
       "getHelloByIndex = function(id, v, i) return 'Yo ' .. id .. v .. i end}",
       7, "Hi 72 \\n", "Yo 723", nullptr},
      {"Task = {getNPCHello = function() return '' end, "
       "getHelloByIndex = function() return '' end}",
       7, "old Well met. \\n", "old Well met.", nullptr},
      {"Task = nil", 7, "old Well met. \\n", "old Well met.", nullptr},
      {"Task = {getNPCHello = 5, getHelloByIndex = 5}", 7, "old Well met. \\n", "old Well met.",
       nullptr},
      {"Task = {getNPCHello = function() return 5 end, "
       "getHelloByIndex = function() return {} end}",
       7, "old Well met. \\n", "old Well met.", "[LUA]error occurred when call CQuestManage::"},
      {"Task = {getNPCHello = function() error('x') end, "
       "getHelloByIndex = function() error('x') end}",
       7, "old Well met. \\n", "old Well met.", "[LUA]error occurred when call CQuestManage::"},
      {"Task = {getNPCHello = function() return 'Hi' end, "
       "getHelloByIndex = function() return 'Yo' end}",
       0, "old Well met. \\n", "old Well met.", "nNPCDBID(0) <= 0, error! \r\n"},
  };
  for (const auto& c : cases) {
    runScript(c.script);
    log_.clear();
    std::string text = "old ";
    std::string textS = "old ";
    calledBy([&] {
      getNPCHello(c.npc, 2, text);
      getNPCHelloS(c.npc, 2, textS, 3);
    });
    EXPECT_EQ(text, c.hello) << c.script;
    EXPECT_EQ(textS, c.helloS) << c.script;
    if (c.line != nullptr) {
      // Two lines, one from each of the two greeting functions.
      EXPECT_EQ(logLines(c.line), 2) << c.script;
    }
  }
  // The log still holds the lines of the last case, the one with id 0. A case added after it would
  // clear them and break these two checks.
  EXPECT_EQ(logLines("[CQuestManage::getNPCHello]: nNPCDBID(0) <= 0, error! \r\n"), 1);
  EXPECT_EQ(logLines("[CQuestManage::getNPCHelloS]: nNPCDBID(0) <= 0, error! \r\n"), 1);
}

// A character with a script value of its own reaches the scripts as that
// value, as it does everywhere else, not as a second object of its class.
TEST_F(TaskScriptTest, ACharacterWithItsOwnScriptValueGoesAsThatValue) {
  runScript("unitValue = {Name = 'my unit'}");
  user->_objUnit = luabind::globals(lua_)["unitValue"];
  const std::array<uint8_t, 32> entry{};
  // The script value is a Lua table, so describe answers "table"; the character's own object would
  // have given "object me".
  EXPECT_EQ(calledBy([&] { onA2CDoLua(0, user->MPID, entry); }),
            "number 6 number 0 number 0 number 0 table");
  // Lua compares tables by identity, so 9 is returned only if this very table arrives; a copy with
  // the same Name would give 1.
  runScript("Task = {calcWidgetCostGold = function(u) return u == unitValue and 9 or 1 end}");
  EXPECT_EQ(calcCostGold(1, 1), 9u);
  // The luabind object holds a reference into the Lua state, so it is emptied while that state is
  // certainly alive.
  user->_objUnit = luabind::object();
  // TearDown clears Task but not unitValue, which would otherwise stay behind as a global.
  runScript("unitValue = nil Task = nil");
}

TEST_F(TaskScriptTest, TheWidgetCostIsTheScriptsNumberForTheUserOrZero) {
  constexpr const char* kNotNumber =
      "[CQuestManage::calcCostGold]: Task.calcWidgetCostGold()  return not number!";
  // The first case yields 12 * 10 + 3 + 0.5 = 123.5, and the fraction is dropped to give 123. The
  // string '55' is refused although Lua would convert it to a number. A missing or non-function
  // entry costs 0 without a required log line.
  const struct {
    const char* script;
    uint32_t cost;
    const char* line;
  } cases[] = {
      {"Task = {calcWidgetCostGold = function(u, t, w) return t * 10 + w + 0.5 end}", 123, nullptr},
      {"Task = {calcWidgetCostGold = function(u, t, w) return u.Name == 'me' and 7 or 0 end}", 7,
       nullptr},
      {"Task = {calcWidgetCostGold = function() return '55' end}", 0, kNotNumber},
      {"Task = {calcWidgetCostGold = function() return nil end}", 0, kNotNumber},
      {"Task = nil", 0, nullptr},
      {"Task = {calcWidgetCostGold = 3}", 0, nullptr},
      {"Task = {calcWidgetCostGold = function() error('no') end}", 0,
       "[LUA]error occurred when call CQuestManage::calcCostGold. bug:"},
      // No whole amount of the money word: huge, negative, undefined.
      {"Task = {calcWidgetCostGold = function() return 1e300 end}", 0, "no amount"},
      {"Task = {calcWidgetCostGold = function() return -5 end}", 0, "no amount"},
      {"Task = {calcWidgetCostGold = function() return 0/0 end}", 0, "no amount"},
  };
  for (const auto& c : cases) {
    runScript(c.script);
    log_.clear();
    // Starts at 1 so that an expected 0 must come from calcCostGold and not from a variable left
    // untouched.
    uint32_t cost = 1;
    calledBy([&] { cost = calcCostGold(12, 3); });
    EXPECT_EQ(cost, c.cost) << c.script;
    if (c.line != nullptr) {
      EXPECT_EQ(logLines(c.line), 1) << c.script;
    }
  }
  EXPECT_EQ(calcQuestDlgCostGold(), 0u);
}

}  // namespace
}  // namespace client::dialogs::test
