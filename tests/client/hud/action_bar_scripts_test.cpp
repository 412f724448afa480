// The base world's script questions against stubs written as script text,
// each in four forms: good, missing, of the wrong type, raising.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_world.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace client::hud::test {
namespace {

// A world with an owner; the script questions are the base class's.
class OwnedWorld : public ActionBarWorld {
 public:
  bool hasOwner(int32_t) override { return true; }
};

struct ScriptCase {
  const char* name;
  const char* script;  // run before the question
  std::function<std::string(ActionBarWorld&)> ask;
  std::string answer;
  const char* logged;  // a text some line holds, or null
};

std::string text(ScriptAnswer answer) {
  static const char* const names[] = {"true", "false", "missing", "failed"};
  return names[static_cast<int>(answer)];
}

class ActionBarScriptsTest : public ::testing::Test {
 protected:
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  void TearDown() override {
    run("SkillCD = nil ItemManager = nil Func = nil SKILLEFFECT = nil Pray = nil seen = nil");
  }
  orvix::test::CaptureAppender log_;
};

TEST_F(ActionBarScriptsTest, EveryQuestionInItsFourForms) {
  const auto cd = [](ActionBarWorld& w) { return text(w.checkSkillCooldown(5)); };
  const auto soul = [](ActionBarWorld& w) { return text(w.haveSoulSkill(1, 5, 2, 7)); };
  const auto exe = [](ActionBarWorld& w) { return text(w.runSkillFunction(1, 11, 22, 3)); };
  const auto mainId = [](ActionBarWorld& w) { return std::to_string(w.skillCooldownId(1, 5, 2)); };
  const auto shared = [](ActionBarWorld& w) {
    return std::to_string(w.skillSharedCooldownId(5, 2));
  };
  const auto stance = [](ActionBarWorld& w) { return std::to_string(w.isSkillChangeState(5, 2)); };
  const auto inCd = [](ActionBarWorld& w) { return std::to_string(w.testSkillInCD(1, 5, 2)); };
  const auto equip = [](ActionBarWorld& w) {
    return std::to_string(w.hasSameSkillOnSoulEquip(9, 5, 2));
  };
  const auto active = [](ActionBarWorld& w) { return std::to_string(w.isSoulSkillActive(9, 5)); };
  const auto talent = [](ActionBarWorld& w) { return std::to_string(w.talentLevel(9, 5)); };
  const auto cell = [](ActionBarWorld& w) {
    w.validSkillCell(true, 5);
    return std::string("-");
  };
  const ScriptCase cases[] = {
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
       "ActionBarInfo::Validate"},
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
  OwnedWorld world;
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    log_.clear();
    ASSERT_TRUE(run(c.script));
    EXPECT_EQ(c.ask(world), c.answer);
    if (c.logged != nullptr) EXPECT_TRUE(log_.contains(c.logged));
  }
  // The arguments arrive as given.
  ASSERT_TRUE(
      run("Func = {doExe = function(n, a, b) seen = n * 10000 + a * 100 + b return true "
          "end}"));
  world.runSkillFunction(1, 11, 22, 3);
  ASSERT_TRUE(run("assert(seen == 161122)"));
  ASSERT_TRUE(
      run("Pray = {BelieverDlg = {validSkillCell = function(r, id) seen = tostring(r) .. "
          "id end}}"));
  world.validSkillCell(true, 5);
  EXPECT_TRUE(run("assert(seen == 'true5')"));
}

}  // namespace
}  // namespace client::hud::test
