// The local player's skills: the command by the skill's need of a target
// (a request, an area selection or nothing), the held self-cast keys, the
// packed key, and the use as an ability with the skill and AI scripts
// good, missing, raising and answering the wrong type; every request is
// read back through the one skill-use decoder.
#include <gtest/gtest.h>

#include <memory>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/messages/skill_messages.h"
#include "kind_points_fixture.h"
#include "skill_book_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;
using orvix::math::Vector3f;
using Lines = std::vector<std::string>;

// The skill book's answers, the game's area selection, the view's keys and
// the connection, each written as one line.
class SkillPoints : public RecordingKindPoints {
 public:
  int32_t need = 0;
  bool condition = true;
  int32_t mouse = 0;
  std::set<uint32_t> held;
  int32_t getSkillNeedTarget(int32_t, int32_t) override { return need; }
  bool skillConditionPasses(CClientCharBase&, int32_t, int32_t) override { return condition; }
  void beginRegionSelect(int32_t kind, uint32_t key, uint32_t parameter, uint8_t target,
                         int32_t caster, int32_t type) override {
    char text[96];
    std::snprintf(text, sizeof text, "region %d %x %x %u %d type %d", kind, key, parameter, target,
                  caster, type);
    seen.push_back(text);
  }
  int32_t mouseOperation() override { return mouse; }
  void endRegionSelect() override { seen.push_back("end region"); }
  bool isKeyPressed(uint32_t code) override { return held.count(code) != 0; }
  void showStringHint(const char* key, const char* text) override {
    seen.push_back("hint " + std::string(key) + " '" + text + "'");
  }
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    cvgame::msg::SkillUseRequest use;
    if (cvgame::msg::decode(bytes, length, use) != static_cast<int>(length)) {
      seen.push_back("undecoded request of " + std::to_string(length) + " bytes");
      return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "useSkill %u %u %u %u %x target %u:%u caster %u at %g",
                  use.skillId, use.level, use.valueA, use.valueB, use.parameter, use.targetType,
                  use.target.words[0], use.casterKind, use.point[0]);
    seen.push_back(text);
  }
};

// The scripts' fixture: every call is recorded with the characters shown
// as U (the local player) and F (its target); the answers are globals the
// tests set.
constexpr char kScripts[] = R"lua(
function who(v)
  if v == nil then return 'nil' end
  if rawequal(v, U) then return 'U' end
  if rawequal(v, F) then return 'F' end
  return tostring(v)
end
function note(name, ...)
  local t = {name}
  for i = 1, select('#', ...) do t[#t + 1] = who((select(i, ...))) end
  calls[#calls + 1] = table.concat(t, ' ')
end
selfCast = false
condition = 0
autoUse = false
autoAttack = true
SKILLEFFECT = {
  testNeedSelfCasting = function(...) note('self', ...) return selfCast end,
  testSkillCondition = function(...) note('test', ...) return condition end,
  isAutoUse = function(...) note('auto', ...) return autoUse end,
}
Ai = {
  onUseAutoAttack = function(...) note('autoAttack', ...) return autoAttack end,
  startAutoSkillOnUse = function(...) note('startAuto', ...) end,
  onUseSkill = function(...) note('used', ...) end,
  onUseSkillFailed = function(...) note('failed', ...) end,
}
)lua";

class UserSkillsTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    user_ = std::make_unique<CClientCharUser>(0);
    foe_ = std::make_unique<CClientCharPlayer>(0);
    client::characters::setCharKindPoints(&points_);
    client::characters::setUserDialogs(&book_);
    book_.kinds = {{7, 2}, {8, 7}};
    user_->MPID = bxMPID(1, 0);
    user_->_vPosition = Vector3f(4.0f, 0.0f, 0.0f);
    foe_->MPID = bxMPID(2, 0);
    foe_->_vPosition = Vector3f(9.0f, 0.0f, 0.0f);
    world_.chars[foe_->MPID.value()] = foe_.get();
    world_.user = user_.get();
    user_->setTargetInfo(1, 0, foe_->MPID);
    luabind::globals(L)["U"] = user_->_objUnit;
    luabind::globals(L)["F"] = foe_->_objUnit;
    ASSERT_TRUE(run(kScripts));
    points_.take();
  }
  void TearDown() override {
    EXPECT_TRUE(
        run("U = nil; F = nil; who = nil; note = nil; selfCast = nil; condition = nil; "
            "autoUse = nil; autoAttack = nil; Ai = nil; SKILLEFFECT = nil"));
    world_.user = nullptr;
    world_.chars.clear();
    client::characters::setUserDialogs(nullptr);
    user_.reset();
    foe_.reset();
    KindTest::TearDown();
  }
  bool useAsAbility(int32_t skill, int32_t level, bool quiet, const Vector3f* point = nullptr) {
    return user_->useSkillAsAbility(5, 9, skill, level, 3, foe_.get(), point, quiet);
  }
  std::vector<std::string> takeCalls() {
    std::vector<std::string> out = calls();
    run("calls = {}");
    return out;
  }
  static std::string scriptError(const std::string& label) {
    return "[LUA]error occurred when call " + label + ".";
  }

  SkillPoints points_;
  SkillBook book_;
  // Made once the script classes are registered, so that they get their
  // actor tables whatever test runs first.
  std::unique_ptr<CClientCharUser> user_;
  std::unique_ptr<CClientCharPlayer> foe_;
};

// Need 1 sends at once when the test passes and selects an area when it
// fails; 2 and 5 select by the skill book's test; 5 ends a running ground
// selection; 4 and 6 do nothing; the rest go on as an ability.
TEST_F(UserSkillsTest, TheNeedOfATargetDecidesWhatTheCommandDoes) {
  const std::string sent = "useSkill 7 2 5 9 3 target 1:2 caster 0 at 4";
  auto region = [](int need) { return "region 3 50009 70002 4 127 type " + std::to_string(need); };
  struct Case {
    int32_t need;
    bool passes;
    int32_t mouse;
    bool answer;
    Lines seen;
  } cases[] = {
      {1, true, 0, false, {sent}},
      {1, false, 0, true, {region(1)}},
      {2, true, 0, true, {region(2)}},
      {2, false, 0, false, {}},
      {5, true, 28, true, {"end region"}},
      {5, false, 28, true, {"end region"}},
      {5, true, 0, true, {region(5)}},
      {5, false, 0, false, {}},
      {4, true, 0, false, {}},
      {6, true, 0, false, {}},
      {3, true, 0, true, {sent}},
      {3, false, 0, false, {}},
      {0, true, 0, true, {sent}},
  };
  for (const Case& c : cases) {
    points_.need = c.need;
    points_.condition = c.passes;
    points_.mouse = c.mouse;
    ASSERT_TRUE(run(std::string("condition = ") + (c.passes ? "0" : "1")));
    EXPECT_EQ(user_->useSkill(7, 2, 4, 5, 9, 3), c.answer) << c.need << " " << c.passes;
    EXPECT_EQ(points_.take(), c.seen) << c.need << " " << c.passes;
  }
}

// The immediate test of need 1 gets the current target, the point 0 and
// true; the self test gets the local player twice and the held keys.
TEST_F(UserSkillsTest, NeedOneAsksTheScriptsWithTheirArguments) {
  points_.need = 1;
  EXPECT_FALSE(user_->useSkill(7, 2, 4, 5, 9, 3));
  EXPECT_EQ(takeCalls(), (Lines{"self 7 2 U U false", "test 5 9 7 2 3 U F 0 true"}));
  // A self-cast goes at the local player and takes the skill.
  ASSERT_TRUE(run("selfCast = true"));
  points_.take();
  EXPECT_TRUE(user_->useSkill(7, 2, 4, 5, 9, 3));
  EXPECT_EQ(points_.take(), Lines{"useSkill 7 2 5 9 3 target 1:1 caster 0 at 4"});
  EXPECT_EQ(takeCalls(), Lines{"self 7 2 U U false"});
}

// F9 and F8 are the engine's codes 105 and 104; the Alt keys (120 and
// 119, the numbers of another key table) hold nothing.
TEST_F(UserSkillsTest, OnlyF9OrF8HoldTheSelfCast) {
  points_.need = 1;
  struct Case {
    std::set<uint32_t> keys;
    const char* held;
  } cases[] = {{{105}, "true"}, {{104}, "true"}, {{120}, "false"}, {{119}, "false"}, {{}, "false"}};
  for (const Case& c : cases) {
    points_.held = c.keys;
    user_->useSkill(7, 2, 4, 5, 9, 3);
    const Lines seen = takeCalls();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], std::string("self 7 2 U U ") + c.held);
  }
}

// Type and key word are 16-bit halves: a negative key word stays in the
// low half; target type 24 takes the extra value as the parameter.
TEST_F(UserSkillsTest, ThePackedKeyKeepsItsHalves) {
  points_.need = 2;
  struct Case {
    int32_t type, key, extra;
    const char* line;
  } cases[] = {
      {5, -1, 0, "region 3 5ffff 70002 4 127 type 2"},
      {0x10005, 9, 0, "region 3 50009 70002 4 127 type 2"},
      {24, 9, 0x1234, "region 3 180009 1234 4 127 type 2"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(user_->useSkill(7, 2, 4, c.type, c.key, c.extra));
    EXPECT_EQ(points_.take(), Lines{c.line}) << c.type << " " << c.key;
  }
}

TEST_F(UserSkillsTest, ASuccessfulUseSendsAndTellsTheAi) {
  const Vector3f point(6.5f, 1.0f, 2.0f);
  EXPECT_TRUE(useAsAbility(7, 2, false, &point));
  EXPECT_EQ(points_.take(), Lines{"useSkill 7 2 5 9 3 target 1:2 caster 0 at 6.5"});
  const Lines seen = takeCalls();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].rfind("auto 5 9 7 2 U F ", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1], "self 7 2 U F false");
  EXPECT_EQ(seen[2].rfind("test 5 9 7 2 3 U F ", 0), 0u) << seen[2];
  EXPECT_EQ(seen[3], "startAuto 7 2 F 5 9");
  EXPECT_EQ(seen[4], "used 7 2 F");
  // Without a point the request aims at the caster's own position.
  EXPECT_TRUE(useAsAbility(7, 2, false));
  EXPECT_EQ(points_.take(), Lines{"useSkill 7 2 5 9 3 target 1:2 caster 0 at 4"});
}

TEST_F(UserSkillsTest, ASelfCastTurnsTheTargetToTheLocalPlayer) {
  ASSERT_TRUE(run("selfCast = true"));
  EXPECT_TRUE(useAsAbility(7, 2, false));
  EXPECT_EQ(points_.take(), Lines{"useSkill 7 2 5 9 3 target 1:1 caster 0 at 4"});
  const Lines seen = takeCalls();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2], "test 5 9 7 2 3 U U 0");
}

TEST_F(UserSkillsTest, RunningAlongAWallRefusesWithItsHint) {
  define(*user_, "function A:isRunWalling() return true end");
  EXPECT_FALSE(useAsAbility(7, 2, false));
  EXPECT_EQ(points_.take(), Lines{"hint CAN_NOT_USESKILL_WHEN_RUNWALL ''"});
  EXPECT_TRUE(takeCalls().empty());
}

// A skill without a record is refused; in a coma only a skill of kind 7
// goes on.
TEST_F(UserSkillsTest, AComaLetsOnlyKindSevenThrough) {
  struct Case {
    int32_t skill;
    uint8_t coma;
    bool sent;
  } cases[] = {{7, 0, true}, {7, 1, false}, {8, 1, true}, {8, 0, true}, {99, 0, false}};
  for (const Case& c : cases) {
    user_->_bComa = c.coma;
    EXPECT_EQ(useAsAbility(c.skill, 2, false), c.sent) << c.skill << " " << int(c.coma);
    EXPECT_EQ(points_.take().size(), c.sent ? 1u : 0u) << c.skill << " " << int(c.coma);
    if (!c.sent) EXPECT_TRUE(takeCalls().empty()) << c.skill;
    takeCalls();
  }
}

// An automatic use goes to the AI's auto-attack, whose answer is the
// result; quiet skips it and the failure answer.
TEST_F(UserSkillsTest, QuietSkipsTheAutoAttackAndTheFailureAnswer) {
  ASSERT_TRUE(run("autoUse = true"));
  EXPECT_TRUE(useAsAbility(7, 2, false));
  EXPECT_TRUE(points_.take().empty());
  Lines seen = takeCalls();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "autoAttack F 7 2 5 9");
  ASSERT_TRUE(run("autoAttack = false"));
  EXPECT_FALSE(useAsAbility(7, 2, false));
  takeCalls();
  // Quiet: the skill goes on to its test.
  EXPECT_TRUE(useAsAbility(7, 2, true));
  EXPECT_EQ(points_.take().size(), 1u);
  for (const std::string& call : takeCalls()) EXPECT_EQ(call.find("autoAttack"), std::string::npos);
  // A failing test tells the AI unless quiet.
  ASSERT_TRUE(run("autoUse = false; condition = 4"));
  EXPECT_FALSE(useAsAbility(7, 2, false));
  seen = takeCalls();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "failed F 7 2 5 9 4");
  EXPECT_FALSE(useAsAbility(7, 2, true));
  for (const std::string& call : takeCalls()) EXPECT_EQ(call.find("failed"), std::string::npos);
  EXPECT_TRUE(points_.take().empty());
}

TEST_F(UserSkillsTest, ANegativeLevelSendsNothing) {
  EXPECT_FALSE(useAsAbility(7, -1, false));
  EXPECT_TRUE(points_.take().empty());
  const Lines seen = takeCalls();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "failed F 7 -1 5 9 0");
  // The command's own sends keep to the rule too.
  points_.need = 1;
  EXPECT_FALSE(user_->useSkill(7, -1, 4, 5, 9, 3));
  ASSERT_TRUE(run("selfCast = true"));
  EXPECT_TRUE(user_->useSkill(7, -1, 4, 5, 9, 3));
  EXPECT_TRUE(points_.take().empty());
  EXPECT_EQ(linesWith("[CClientCharUser::useSkill]: skill 7 has the level -1, not sent"), 2);
}

// Each script answer good, missing, raising or of the wrong type: what is
// sent, what the use answers and which labelled line is written.
TEST_F(UserSkillsTest, ScriptAnswersMissingRaisingOrOfTheWrongType) {
  const std::string label = "[CClientCharUser::useSkillAsAbility]";
  struct Case {
    const char* setup;
    bool answer;
    bool sent;
    std::string line;  // empty: no line
  } cases[] = {
      {"", true, true, ""},
      {"SKILLEFFECT = nil", false, false, ""},
      {"SKILLEFFECT = 5", false, false, ""},
      {"SKILLEFFECT.testSkillCondition = nil", false, false, ""},
      {"SKILLEFFECT.testSkillCondition = function() error('boom') end", false, false,
       scriptError(label)},
      {"condition = '0'", false, false, scriptError(label)},
      {"condition = 0.5", false, false, scriptError(label)},
      {"condition = true", false, false, scriptError(label)},
      {"SKILLEFFECT.isAutoUse = function() error('boom') end", true, true, scriptError(label)},
      {"autoUse = 1", true, true, scriptError(label)},
      {"SKILLEFFECT.testNeedSelfCasting = function() error('boom') end", true, true,
       scriptError(label)},
      {"autoUse = true; Ai = nil", false, false, ""},
      {"autoUse = true; Ai.onUseAutoAttack = function() error('boom') end", false, false,
       scriptError(label + ":Ai.onUseAutoAttack")},
      {"autoUse = true; autoAttack = 1", false, false, scriptError(label + ":Ai.onUseAutoAttack")},
      {"Ai = 5", true, true, ""},
      {"Ai.onUseSkill = function() error('boom') end", true, true,
       scriptError(label + " Ai.onUseSkill")},
      {"Ai.startAutoSkillOnUse = function() error('boom') end", true, true,
       scriptError(label + " Ai.onUseSkill")},
      {"condition = 1; Ai.onUseSkillFailed = function() error('boom') end", false, false,
       scriptError(label + ":Ai.onUseSkillFailed")},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run(kScripts));
    ASSERT_TRUE(run(c.setup)) << c.setup;
    log_.clear();
    EXPECT_EQ(useAsAbility(7, 2, false), c.answer) << c.setup;
    EXPECT_EQ(points_.take().size(), c.sent ? 1u : 0u) << c.setup;
    if (c.line.empty())
      EXPECT_EQ(linesWith("[LUA]error"), 0) << c.setup;
    else
      EXPECT_EQ(linesWith(c.line), 1) << c.setup;
  }
}

// The immediate test of need 1 is strict too: a raising or odd answer
// selects an area instead of sending.
TEST_F(UserSkillsTest, NeedOnesTestFailingSelectsAnArea) {
  points_.need = 1;
  for (const char* setup :
       {"condition = '0'", "SKILLEFFECT.testSkillCondition = function() error('x') end",
        "SKILLEFFECT.testSkillCondition = nil", "SKILLEFFECT = nil"}) {
    ASSERT_TRUE(run(kScripts));
    ASSERT_TRUE(run(setup));
    EXPECT_TRUE(user_->useSkill(7, 2, 4, 5, 9, 3)) << setup;
    EXPECT_EQ(points_.take(), Lines{"region 3 50009 70002 4 127 type 1"}) << setup;
  }
}

// Both operations are members of the script class.
TEST_F(UserSkillsTest, TheScriptsReachBothOperations) {
  EXPECT_EQ(value<bool>("U:useSkillAsAbility(5, 9, 7, 2, 3, F, nil, true)"), true);
  EXPECT_EQ(points_.take(), Lines{"useSkill 7 2 5 9 3 target 1:2 caster 0 at 4"});
  EXPECT_EQ(value<bool>("U:useSkillAsAbility(5, 9, 7, 2, 3, nil, Vector3f(2, 0, 0), true)"), true);
  EXPECT_EQ(points_.take(), Lines{"useSkill 7 2 5 9 3 target 0:0 caster 0 at 2"});
  points_.need = 2;
  EXPECT_EQ(value<bool>("U:useSkill(7, 2, 4, 5, 9, 3)"), true);
  EXPECT_EQ(points_.take(), Lines{"region 3 50009 70002 4 127 type 2"});
  EXPECT_EQ(linesWith("is not there yet"), 0);
}

}  // namespace
}  // namespace cvchars::test
