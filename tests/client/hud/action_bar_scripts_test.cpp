// The base world's script questions against stubs written as script text,
// each in four forms: good, missing, of the wrong type, raising.
#include <gtest/gtest.h>

#include <functional>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/load_const_values.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace client::hud::test {
namespace {

// A world with an owner; the script questions are the base class's.
class OwnedWorld : public ActionBarWorld {
 public:
  // Any owner id is accepted, so the ids 1 and 9 that the questions pass need no real object
  // behind them.
  bool hasOwner(int32_t) override { return true; }
  // The script global "cdobj" is the owner's cool-down object of id 4.
  luabind::object cooldownObject(int32_t, int32_t id) override {
    // Any id but 4 yields the manager's empty value. The cool-down question below asks for id 4
    // and so reaches "cdobj".
    if (id != 4) return LuaManager::getInstance()->emptyValue();
    // The global is read anew at each call, so a row's script can swap the object while the same
    // world stays in use.
    return luabind::globals(LuaManager::getInstance()->getCurrentState())["cdobj"];
  }
};

// One row of the table. The script defines the stubs, the question is asked through the world, and
// its result is compared as text, so that truth values, numbers and four-way answers share one
// column.
struct ScriptCase {
  const char* name;
  const char* script;  // run before the question
  std::function<std::string(ActionBarWorld&)> ask;
  std::string answer;
  // Null skips the log check; it does not claim that the row logs nothing.
  const char* logged;  // a text some line holds, or null
};

// The enum's value is the index into the names, so they must stand in the order of ScriptAnswer's
// values. A change to the enum needs the same change here.
std::string text(ScriptAnswer answer) {
  static const char* const names[] = {"true", "false", "missing", "failed"};
  return names[static_cast<int>(answer)];
}

// The Lua state is shared by all tests, so what a test defines there outlives it unless it is
// cleared. TearDown does that clearing and also serves the tests as the reset between two rows.
class ActionBarScriptsTest : public ::testing::Test {
 protected:
  // A chunk that raises counts as failed, which is why the tests can check values inside Lua with
  // assert() and look at this result alone.
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  // The scripts' load: the kept functions are taken from the scripts.
  static void loadScripts() { client::scripts::loadLuaConstValue(); }
  // Called by the tests before each row as well as by the framework at the end, so it must bear
  // being run repeatedly and with nothing defined.
  void TearDown() override {
    // Every global that a stub script sets is listed here. A new stub table has to be added, or
    // its functions would go on answering in later rows and tests.
    run("SkillCD = nil ItemManager = nil Func = nil SKILLEFFECT = nil Pray = nil seen = nil "
        "cdobj = nil SkillManager = nil");
    // As a script reload does, the kept functions go first.
    for (const char* name :
         {"SKILLEFFECT.getSkillCDID", "SKILLEFFECT.getSkillGCDID", "SKILLEFFECT.testSkillInCD"})
      client::scripts::cachedFunction(name) = luabind::object();
  }
  // Collects the log lines. Several rows expect the same text, such as "ActionBarInfo::Validate",
  // so it has to be cleared before each row to tell them apart.
  orvix::test::CaptureAppender log_;
};

// The four forms differ in their fallback from question to question: a broken script blocks some
// and lets others pass. The expected answers pin down that choice for each one.
TEST_F(ActionBarScriptsTest, EveryQuestionInItsFourForms) {
  // The stubs compare the id with 5, so "false" and "true" also prove that the id arrives. A nil
  // SkillCD table passes as "true", while a table without the function answers "missing".
  const auto cd = [](ActionBarWorld& w) { return text(w.checkSkillCooldown(5)); };
  // The good stub returns f == 7 for its fourth parameter, so "true" shows that the last argument
  // arrives in fourth place. Unlike the cool-down check, a nil table answers "missing" here.
  const auto soul = [](ActionBarWorld& w) { return text(w.haveSoulSkill(1, 5, 2, 7)); };
  // Only a real true counts as success: a stub returning 1 gives "false". The missing forms are
  // told apart by their log lines, one for the table and one for the function.
  const auto exe = [](ActionBarWorld& w) { return text(w.runSkillFunction(1, 11, 22, 3)); };
  // The good stub returns id * 10 + l. With skill 5 at level 2 that is 52, so the function gets
  // the skill and the level but not the leading 1.
  const auto mainId = [](ActionBarWorld& w) { return std::to_string(w.skillCooldownId(1, 5, 2)); };
  // A fraction is cut, not rounded: 7.9 gives "7". When the function raises, the id falls back to
  // 0.
  const auto shared = [](ActionBarWorld& w) {
    return std::to_string(w.skillSharedCooldownId(5, 2));
  };
  // std::to_string turns the truth value into "1" or "0". A function of the wrong type and one
  // that raises both read as no change.
  const auto stance = [](ActionBarWorld& w) { return std::to_string(w.isSkillChangeState(5, 2)); };
  // The stub tests its second parameter against 5, so "1" shows that the skill id follows another
  // argument. Missing and raising both count as not cooling.
  const auto inCd = [](ActionBarWorld& w) { return std::to_string(w.testSkillInCD(1, 5, 2)); };
  // This question fails open: a missing or raising function gives "1", and the stub that returns
  // false gives "0".
  const auto equip = [](ActionBarWorld& w) {
    return std::to_string(w.hasSameSkillOnSoulEquip(9, 5, 2));
  };
  // The stub accepts only 10 as its first argument, which this call does not deliver, hence "0". A
  // value that is no function passes with "1".
  const auto active = [](ActionBarWorld& w) { return std::to_string(w.isSoulSkillActive(9, 5)); };
  // The level is never negative here: -3 becomes 0, as does a function that returns nothing, while
  // 4 is handed on as it is.
  const auto talent = [](ActionBarWorld& w) { return std::to_string(w.talentLevel(9, 5)); };
  // The question has no result, so the row's answer is a fixed "-" and the row rests on the log
  // line. The arguments are checked after the loop.
  const auto cell = [](ActionBarWorld& w) {
    w.validSkillCell(true, 5);
    return std::string("-");
  };
  const auto times = [](ActionBarWorld& w) {
    // The outputs start at -1, so an expected "0/0" proves that the call wrote the zeros itself.
    double total = -1, remaining = -1;
    // False means that there is no usable object, as with nil or the number 5. An object without
    // the methods still counts and reads "0/0".
    if (!w.cooldownTimes(1, 4, total, remaining)) return std::string("none");
    return std::to_string(static_cast<int>(total)) + "/" +
           std::to_string(static_cast<int>(remaining));
  };
  // Nothing is returned here either, so "-" stands in and the row shows that a broken script does
  // not stop the caller.
  const auto property = [](ActionBarWorld& w) {
    w.startAddSkillPro(5, 2, 9);
    return std::string("-");
  };
  // The two cool-down methods are asked independently: when getDelayTime raises, check still
  // answers, giving "0/7". The __index function returns the length of the name it is asked for, 12
  // for getDelayTime and 5 for check, hence "12/5". The string '9' is not converted and counts as
  // 0, and so does the infinite 1/0 as a cool-down id.
  const ScriptCase cases[] = {
      {"skill property good",
       "SkillManager = {startAddSkillPro = function(id, l, s) seen = id * 10000 + l * 100 + s "
       "end}",
       property, "-", nullptr},
      {"skill property missing", "SkillManager = nil", property, "-", nullptr},
      {"skill property wrong type", "SkillManager = {startAddSkillPro = 5}", property, "-",
       nullptr},
      {"skill property raising",
       "SkillManager = {startAddSkillPro = function() error('property broke') end}", property, "-",
       "CDlgSkill::startAddSkillPro"},
      {"cd object good",
       "cdobj = setmetatable({total = 3000}, {__index = {getDelayTime = function(self) return "
       "self.total end, check = function(self) return self.total / 2 end}})",
       times, "3000/1500", nullptr},
      {"cd object of a class of a class",
       "cdobj = setmetatable({}, {__index = setmetatable({}, {__index = {getDelayTime = "
       "function() return 8 end, check = function() return 2 end}})})",
       times, "8/2", nullptr},
      {"cd object answering through an __index function",
       "cdobj = setmetatable({}, {__index = function(t, k) return function() return #k end "
       "end})",
       times, "12/5", nullptr},
      {"cd object none", "cdobj = nil", times, "none", nullptr},
      {"cd object not an object", "cdobj = 5", times, "none", nullptr},
      {"cd object methods missing", "cdobj = {}", times, "0/0", nullptr},
      {"cd object methods of the wrong type", "cdobj = {getDelayTime = 'x', check = 4}", times,
       "0/0", nullptr},
      {"cd object answers no number",
       "cdobj = {getDelayTime = function() return '9' end, check = function() end}", times, "0/0",
       nullptr},
      {"cd object raising",
       "cdobj = {getDelayTime = function() error('cd object broke') end, check = function() "
       "return 7 end}",
       times, "0/7", "ActionBarInfo::updateCellCD"},
      {"cd object raising on lookup",
       "cdobj = setmetatable({}, {__index = function() error('lookup broke') end})", times, "0/0",
       nullptr},
      {"cd good", "SkillCD = {checkSkillCD = function(id) return id ~= 5 end}", cd, "false",
       nullptr},
      {"cd good passes", "SkillCD = {checkSkillCD = function(id) return id == 5 end}", cd, "true",
       nullptr},
      {"cd no table", "SkillCD = nil", cd, "true", nullptr},
      {"cd missing", "SkillCD = {}", cd, "missing", nullptr},
      {"cd wrong type", "SkillCD = {checkSkillCD = 3}", cd, "missing", nullptr},
      {"cd raising", "SkillCD = {checkSkillCD = function() error('cd broke') end}", cd, "failed",
       "ActionBarInfo::Validate"},
      {"soul good", "ItemManager = {haveSoulSkill = function(o, id, l, f) return f == 7 end}", soul,
       "true", nullptr},
      {"soul missing", "ItemManager = nil", soul, "missing", nullptr},
      {"soul wrong type", "ItemManager = {haveSoulSkill = 'x'}", soul, "missing", nullptr},
      {"soul raising", "ItemManager = {haveSoulSkill = function() error('no') end}", soul, "failed",
       "ActionBarInfo::Validate"},
      {"doExe good",
       "Func = {doExe = function(n, a, b) seen = n * 10000 + a * 100 + b return true end}", exe,
       "true", nullptr},
      {"doExe other result", "Func = {doExe = function() return 1 end}", exe, "false", nullptr},
      {"doExe no table", "Func = nil", exe, "missing", "Func is not table!"},
      {"doExe wrong type", "Func = {doExe = {}}", exe, "missing", "Func.doExe is not function!"},
      {"doExe raising", "Func = {doExe = function() error('exe broke') end}", exe, "failed",
       "[ActionBarInfo::Use]: Func.doExe()"},
      {"cd ids good",
       "SKILLEFFECT = {getSkillCDID = function(id, l) return id * 10 + l end, getSkillGCDID = "
       "function() return 7.9 end}",
       mainId, "52", nullptr},
      {"shared id truncated", "SKILLEFFECT = {getSkillGCDID = function() return 7.9 end}", shared,
       "7", nullptr},
      {"cd id not a number", "SKILLEFFECT = {getSkillCDID = function() return 'x' end}", mainId,
       "0", nullptr},
      {"cd id infinite", "SKILLEFFECT = {getSkillCDID = function() return 1/0 end}", mainId, "0",
       nullptr},
      {"cd id missing", "SKILLEFFECT = nil", mainId, "0", nullptr},
      {"cd id raising", "SKILLEFFECT = {getSkillCDID = function() error('x') end}", mainId, "0",
       "CGame::getSkillCDID"},
      {"shared id raising", "SKILLEFFECT = {getSkillGCDID = function() error('x') end}", shared,
       "0", "CGame::getSkillGCDID"},
      {"in cd missing", "SKILLEFFECT = {}", inCd, "0", nullptr},
      {"stance good", "SKILLEFFECT = {isSkillChangeState = function() return true end}", stance,
       "1", nullptr},
      {"stance wrong type", "SKILLEFFECT = {isSkillChangeState = true}", stance, "0", nullptr},
      {"stance raising", "SKILLEFFECT = {isSkillChangeState = function() error('x') end}", stance,
       "0", nullptr},
      {"in cd good", "SKILLEFFECT = {testSkillInCD = function(o, id) return id == 5 end}", inCd,
       "1", nullptr},
      {"in cd raising", "SKILLEFFECT = {testSkillInCD = function() error('x') end}", inCd, "0",
       "ActionBarInfo::testIsCD"},
      {"soul equip refuses",
       "ItemManager = {hasSameSkillOnSoulEquip = function() return false end}", equip, "0",
       nullptr},
      {"soul equip missing passes", "ItemManager = {}", equip, "1", nullptr},
      {"soul equip raising passes",
       "ItemManager = {hasSameSkillOnSoulEquip = function() error('x') end}", equip, "1",
       "ActionBarInfo::Validate"},
      {"active by origin", "ItemManager = {isSoulSkillActive = function(f) return f == 10 end}",
       active, "0", nullptr},
      {"active wrong type passes", "ItemManager = {isSoulSkillActive = 1}", active, "1", nullptr},
      {"talent good", "ItemManager = {getTalentLevelBySkillID = function() return 4 end}", talent,
       "4", nullptr},
      {"talent negative", "ItemManager = {getTalentLevelBySkillID = function() return -3 end}",
       talent, "0", nullptr},
      {"talent not a number", "ItemManager = {getTalentLevelBySkillID = function() end}", talent,
       "0", nullptr},
      {"valid cell good",
       "Pray = {BelieverDlg = {validSkillCell = function(r, id) seen = tostring(r) .. id end}}",
       cell, "-", nullptr},
      {"valid cell missing dialog", "Pray = {}", cell, "-", "Pray.BelieverDlg"},
      {"valid cell wrong type", "Pray = {BelieverDlg = {validSkillCell = 2}}", cell, "-",
       "Pray.BelieverDlg.validSkillCell"},
      {"valid cell raising",
       "Pray = {BelieverDlg = {validSkillCell = function() error('pray broke') end}}", cell, "-",
       "ActionBarInfo::UpdateToCell"},
  };
  // One world serves all rows, so a row can differ from the one before only through its script.
  OwnedWorld world;
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset the stubs and kept functions of the row before could answer in this one.
    TearDown();
    log_.clear();
    // Must succeed for the raising rows too: the chunk only defines the functions, and the error
    // comes when the question calls them.
    ASSERT_TRUE(run(c.script));
    // Has to follow the row's script, since the load picks up the functions to keep from the
    // globals as they are at that moment.
    loadScripts();
    EXPECT_EQ(c.ask(world), c.answer);
    if (c.logged != nullptr) EXPECT_TRUE(log_.contains(c.logged));
  }
  // The arguments arrive as given.
  ASSERT_TRUE(
      run("SkillManager = {startAddSkillPro = function(id, l, s) seen = id * 10000 + l * 100 + s "
          "end}"));
  // The stub packs its arguments into one number: 5 * 10000 + 2 * 100 + 9 = 50209. Swapped
  // arguments would give another value.
  world.startAddSkillPro(5, 2, 9);
  ASSERT_TRUE(run("assert(seen == 50209)"));
  ASSERT_TRUE(
      run("Func = {doExe = function(n, a, b) seen = n * 10000 + a * 100 + b return true "
          "end}"));
  world.runSkillFunction(1, 11, 22, 3);
  // 16 * 10000 + 11 * 100 + 22 = 161122: the function gets 16 first, then the 11 and 22 of the
  // call in their order.
  ASSERT_TRUE(run("assert(seen == 161122)"));
  ASSERT_TRUE(
      run("Pray = {BelieverDlg = {validSkillCell = function(r, id) seen = tostring(r) .. "
          "id end}}"));
  // The stub joins tostring(r) and the id, so the text 'true5' shows both a real boolean and the
  // skill id.
  world.validSkillCell(true, 5);
  EXPECT_TRUE(run("assert(seen == 'true5')"));
}

// A script that replaces a function: the skill's cool-down ids and its
// cool-down test keep the function the scripts' load took until the next
// load; every other question looks its function up at each call.
TEST_F(ActionBarScriptsTest, KeptFunctionsChangeWithTheScriptsLoadTheOthersAtOnce) {
  const auto mainId = [](ActionBarWorld& w) { return std::to_string(w.skillCooldownId(1, 5, 2)); };
  const auto shared = [](ActionBarWorld& w) {
    return std::to_string(w.skillSharedCooldownId(5, 2));
  };
  const auto inCd = [](ActionBarWorld& w) { return std::to_string(w.testSkillInCD(1, 5, 2)); };
  const auto cd = [](ActionBarWorld& w) { return text(w.checkSkillCooldown(5)); };
  const auto equip = [](ActionBarWorld& w) {
    return std::to_string(w.hasSameSkillOnSoulEquip(9, 5, 2));
  };
  // The question returns nothing, so the stub leaves its mark in the global "seen" and the answer
  // is read from there.
  const auto cell = [](ActionBarWorld& w) {
    w.validSkillCell(true, 5);
    return luabind::object_cast<std::string>(LuaManager::getInstance()->getGlobals()["seen"]);
  };
  // Some of the later scripts replace the whole table and others only the function in it. A kept
  // function must survive both kinds of change.
  const struct {
    const char* name;
    const char* before;
    const char* after;
    std::function<std::string(ActionBarWorld&)> ask;
    // The middle answer tells the two groups apart: it equals the first for a kept function and
    // the last for one looked up at each call. For the soul equipment it turns from "0" to "1" at
    // once, because the emptied table lets the skill pass.
    std::string first, untilLoad, afterLoad;
  } cases[] = {
      {"cool-down id", "SKILLEFFECT = {getSkillCDID = function() return 1 end}",
       "SKILLEFFECT = {getSkillCDID = function() return 2 end}", mainId, "1", "1", "2"},
      {"shared cool-down id", "SKILLEFFECT = {getSkillGCDID = function() return 3 end}",
       "SKILLEFFECT.getSkillGCDID = function() return 4 end", shared, "3", "3", "4"},
      {"cooling test", "SKILLEFFECT = {testSkillInCD = function() return true end}",
       "SKILLEFFECT = {testSkillInCD = function() return false end}", inCd, "1", "1", "0"},
      {"cool-down check", "SkillCD = {checkSkillCD = function() return true end}",
       "SkillCD.checkSkillCD = function() return false end", cd, "true", "false", "false"},
      {"soul equipment", "ItemManager = {hasSameSkillOnSoulEquip = function() return false end}",
       "ItemManager = {}", equip, "0", "1", "1"},
      {"believer cell", "Pray = {BelieverDlg = {validSkillCell = function() seen = 'first' end}}",
       "Pray.BelieverDlg.validSkillCell = function() seen = 'second' end", cell, "first", "second",
       "second"},
  };
  OwnedWorld world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    ASSERT_TRUE(run(c.before));
    loadScripts();
    EXPECT_EQ(c.ask(world), c.first);
    ASSERT_TRUE(run(c.after));
    // Asked between the change and the next load, the one moment at which a kept function and a
    // fresh lookup disagree.
    EXPECT_EQ(c.ask(world), c.untilLoad);
    loadScripts();
    EXPECT_EQ(c.ask(world), c.afterLoad);
  }
}

// Global because the handler is a plain function without access to the fixture. The test clears it
// before use.
std::vector<std::string> g_updates;
// Writes the type and both data values as text, so that one comparison covers the whole event.
void NoteUpdate(const orvix::kernel::CustomEvent* event, uint32_t) {
  g_updates.push_back(std::to_string(event->type) + " " + std::to_string(event->data1) + " " +
                      std::to_string(event->data2));
}

// The bars' update event reaches the handlers of the script event
// dispatcher when it dispatches, not before.
TEST_F(ActionBarScriptsTest, CustomEventsGoThroughTheScriptEventDispatcher) {
  orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
  // The dispatcher is shared, so events left over from earlier tests are delivered before the
  // handler is registered.
  events.dispatchCustomEvents();
  g_updates.clear();
  events.regCustomEventHandler(30, "bars test", &NoteUpdate, 0);
  // The list is not cleared after this, so an event delivered here would fail the check for
  // emptiness below.
  events.dispatchCustomEvents();
  OwnedWorld world;
  world.postCustomEvent(30, 0, 0);
  // Posting only queues the event; the handler has not run yet.
  EXPECT_TRUE(g_updates.empty());
  events.dispatchCustomEvents();
  EXPECT_EQ(g_updates, (std::vector<std::string>{"30 0 0"}));
  // The dispatcher outlives the test, so the same type and name are registered with a null handler
  // in place of NoteUpdate.
  events.regCustomEventHandler(30, "bars test", nullptr, 0);
  events.dispatchCustomEvents();
}

}  // namespace
}  // namespace client::hud::test
