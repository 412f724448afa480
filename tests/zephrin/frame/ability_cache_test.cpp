// The ability cache on an instance of its own, so that every test starts
// with nothing resolved and no kind codes set.
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

constexpr const char* kAbilityStub = R"lua(
Ability = {}
function Ability.abilityName2ID(name)
  table.insert(calls, name)
  if name == 'raise' then error('unknown ability') end
  if name == 'text' then return '12' end
  return ({Run = 1, Jump = 6, Big = 4000000000.4})[name]
end
for _, f in ipairs({'isAbilityRun', 'isAbilityRunToPos', 'isAbilityTurn', 'isAbilityTurnToCamera',
                    'isAbilityAttack', 'isAbilitySkill', 'isAbilityJump', 'isAbilityStopMove'}) do
  Ability[f] = function() error('never called') end
end
)lua";

using AbilityCacheTest = LogicTest;

TEST_F(AbilityCacheTest, NamesAreTranslatedOnlyAfterTheFunctionsAreResolved) {
  LuaAbilityCommon ability;
  ASSERT_TRUE(run(kAbilityStub));
  EXPECT_EQ(ability.abilityName2ID("Run"), 0);
  EXPECT_EQ(calls(), "");
  EXPECT_TRUE(messages().empty());
  ability.renewActionObj();
  EXPECT_TRUE(messages().empty());
  struct Case {
    const char* name;
    int32_t id;
    const char* line;
  };
  const Case cases[] = {
      {"Run", 1, nullptr},
      {"Jump", 6, nullptr},
      {"Big", -294967296, nullptr},  // the runtime's integer conversion, cut to 32 bits
      {"Fly", 0, "[LuaAbilityCommon::abilityName2ID]: ability name(\"Fly\") not find! /r/n"},
      {"text", 0, "[LuaAbilityCommon::abilityName2ID]: ability name(\"text\") not find! /r/n"},
  };
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(ability.abilityName2ID(c.name), c.id) << c.name;
    EXPECT_EQ(messages(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
        << c.name;
  }
  EXPECT_EQ(calls(), "Run Jump Big Fly text") << "every question reaches the script";
}

TEST_F(AbilityCacheTest, AnErrorInTheScriptIsCaughtAndAnswersZero) {
  LuaAbilityCommon ability;
  ASSERT_TRUE(run(kAbilityStub));
  ability.renewActionObj();
  EXPECT_EQ(ability.abilityName2ID("raise"), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].rfind("[LUA]error occurred when call [LuaAbilityCommon::abilityName2ID]. "
                                "bug: ",
                                0),
            0u);
  EXPECT_NE(messages()[0].find("unknown ability !\r\n"), std::string::npos);
}

TEST_F(AbilityCacheTest, MissingFunctionsAreLoggedAndEarlierOnesStayInUse) {
  LuaAbilityCommon ability;
  ASSERT_TRUE(run(kAbilityStub));
  ASSERT_TRUE(run("Ability.isAbilityJump = nil; Ability.isAbilityTurn = 3"));
  ability.renewActionObj();
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "[LuaAbilityCommon::getObjFunc]: nObjType(3) is not function! \r\n",
                            "[LuaAbilityCommon::getObjFunc]: nObjType(0) is not function! \r\n"}));
  EXPECT_TRUE(ability.functionValid(0));
  EXPECT_FALSE(ability.functionValid(3));
  EXPECT_FALSE(ability.functionValid(7));
  log_.clear();
  ASSERT_TRUE(run("Ability = nil"));
  ability.renewActionObj();
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "[LuaAbilityCommon::getObjField]: nObjType(0) is not table! \r\n"});
  EXPECT_EQ(ability.abilityName2ID("Jump"), 6) << "the function found before is still called";
}

TEST_F(AbilityCacheTest, KindsAreAnsweredFromTheCache) {
  LuaAbilityCommon& ability = LuaAbilityCommon::getInstance();
  ASSERT_TRUE(run(R"lua(
    setAbilityLuaType('Run', 10); setAbilityLuaType('Jump', 20)
    setAbilityLuaType('run', 99); setAbilityLuaType('StopMove', -1)
    setAbilityCache(1, 10); setAbilityCache(2, 20); setAbilityCache(2, 10)
    setAbilityCache(3, 20))lua"));
  EXPECT_EQ(ability.kindCode(AbilityKind::Run), 10) << "kind names compare exactly";
  EXPECT_EQ(ability.kindCode(AbilityKind::Turn), kUnsetAbilityKindCode);
  struct Case {
    int32_t id;
    bool run, jump, stopMove, turn;
  };
  const Case cases[] = {
      {1, true, false, false, false},
      {2, true, false, false, false},  // the second code replaced the first
      {3, false, true, false, false},
      {4, false, false, true, false},  // never cached: -1, the code StopMove was given
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ability.isAbilityRun(c.id), c.run) << c.id;
    EXPECT_EQ(ability.isAbilityJump(c.id), c.jump) << c.id;
    EXPECT_EQ(ability.isAbilityStopMove(c.id), c.stopMove) << c.id;
    EXPECT_EQ(ability.isAbilityTurn(c.id), c.turn) << c.id;
  }
  EXPECT_FALSE(ability.isAbilityAttack(kUnsetAbilityKindCode))
      << "an unset kind matches no id that was never cached";
  ability.setAbilityCache(INT32_MIN, 10);
  EXPECT_FALSE(ability.isAbilityAttack(INT32_MIN));
}

}  // namespace
}  // namespace zephrin::test
