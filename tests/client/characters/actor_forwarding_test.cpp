// The forwarding operations: what each passes to its method, how its
// answer converts and its neutral result; the action dispatch; the native
// logic around equip, the head, the passengers, the cooldown value, the
// cached initialisers, and the engine objects that scripts answer.
#include <cmath>

#include <tinyxml.h>
#include "actor_fixture.h"

#include "orvix/engine/ntransform.h"

namespace cvchars::test {
namespace {

using orvix::engine::Character;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::math::Vector3f;
using orvix::math::Vector4f;

class ActorForwardingTest : public ActorTest {};

TEST_F(ActorForwardingTest, ActionsCallTheirMethodWithTheActorAndValue) {
  struct Action {
    void (ActorLua::*operation)(int32_t);
    const char* method;
  };
  // The script names differ from the C++ ones in places (stand to act_stand, resetAct to
  // reset_act, runWallLeft to actRunWallLeft), so each pair is written out; an action sent to a
  // neighbour's method would show under the wrong name.
  const Action actions[] = {
      {&ActorLua::stand, "act_stand"},
      {&ActorLua::relax, "relax"},
      {&ActorLua::walk, "act_walk"},
      {&ActorLua::run, "act_run"},
      {&ActorLua::sit, "sit"},
      {&ActorLua::sat, "sat"},
      {&ActorLua::sleep, "sleep"},
      {&ActorLua::slept, "slept"},
      {&ActorLua::jump, "jump"},
      {&ActorLua::attack, "attack"},
      {&ActorLua::cast, "cast"},
      {&ActorLua::spell, "spell"},
      {&ActorLua::hurted, "hurted"},
      {&ActorLua::die, "die"},
      {&ActorLua::dead, "dead"},
      {&ActorLua::dance, "dance"},
      {&ActorLua::crtatkHurted, "act_crtatk_hurted"},
      {&ActorLua::block, "act_block"},
      {&ActorLua::dodge, "act_dodge"},
      {&ActorLua::resetAct, "reset_act"},
      {&ActorLua::runWallLeft, "actRunWallLeft"},
      {&ActorLua::runWallRight, "actRunWallRight"},
      {&ActorLua::doActionByID, "doActionByID"},
  };
  // Every action method of the table records its name and arguments.
  RecordingActor& actor = makeActor(
      "for _, name in ipairs({'act_stand', 'relax', 'act_walk', 'act_run', 'sit', 'sat', "
      "'sleep', 'slept', 'jump', 'attack', 'cast', 'spell', 'hurted', 'die', 'dead', 'dance', "
      "'act_crtatk_hurted', 'act_block', 'act_dodge', 'reset_act', 'actRunWallLeft', "
      "'actRunWallRight', 'doActionByID', 'removeAllAction', 'standWithoutDelay'}) do\n"
      "  A[name] = function(self, v) rec(name, self, v) end\n"
      "end");
  std::vector<std::string> expected;
  int value = 0;
  for (const Action& entry : actions) {
    (actor.*entry.operation)(++value);
    expected.push_back(std::string(entry.method) + " A " + std::to_string(value));
  }
  // These two take no value; the script still receives 0 as its second argument.
  actor.removeAllAction();
  actor.standWithoutDelay();
  expected.push_back("removeAllAction A 0");
  expected.push_back("standWithoutDelay A 0");
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(lineCount(), 0);
}

TEST_F(ActorForwardingTest, ActionFailuresAreLoggedUnderTheActionLabel) {
  RecordingActor& actor = makeActor("function A:jump() error('stuck') end");
  actor.jump(2);
  // Action methods share one label, so the line names ActorLua::action and not jump. "[string" is
  // how Lua begins the position it puts before the text of error().
  EXPECT_EQ(linesWith(failureLine("ActorLua::action", "[string")), 1);
  actor.action(44, 0);  // past the method table: refused, nothing read
  actor.action(-1, 0);
  EXPECT_EQ(linesWith("names no action method"), 2);
}

TEST_F(ActorForwardingTest, BooleanQueriesTakeOnlyScriptBooleans) {
  struct Query {
    bool (ActorLua::*operation)();
    const char* method;
  };
  const Query queries[] = {{&ActorLua::isMoving, "isMoving"},
                           {&ActorLua::isFlying, "isFlying"},
                           {&ActorLua::isRunWalling, "isRunWalling"},
                           {&ActorLua::isJumping, "isJumping"},
                           {&ActorLua::isStand, "isStand"}};
  struct Answer {
    const char* lua;
    bool result;
    bool fails;
  };
  // In Lua, 1, 'true' and {} all count as true in a condition. The queries want a real boolean all
  // the same: such an answer gives false and one failure line, while a plain false gives no line.
  const Answer answers[] = {{"true", true, false},
                            {"false", false, false},
                            {"1", false, true},
                            {"'true'", false, true},
                            {"{}", false, true}};
  for (const Query& query : queries) {
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string(query.method) + " answering " + answer.lua);
      RecordingActor& actor =
          makeActor(std::string("function A:") + query.method + "() return " + answer.lua + " end");
      log_.clear();
      EXPECT_EQ((actor.*query.operation)(), answer.result);
      EXPECT_EQ(linesWith(std::string("ActorLua::") + query.method + ". bug:"),
                answer.fails ? 1 : 0);
    }
  }
}

TEST_F(ActorForwardingTest, AbilityResultsRoundToNearestAndFailToOne) {
  struct Answer {
    const char* lua;
    int32_t result;
    bool fails;
  };
  // Halves go to the even neighbour, so 2.5 gives 2. Answers that are no number ('0' included,
  // though Lua could convert it), a number beyond int32_t such as 1e20, and NaN from 0/0 fail and
  // give 1.
  const Answer answers[] = {{"0", 0, false},   {"2", 2, false},        {"1.6", 2, false},
                            {"2.5", 2, false}, {"-0.4", 0, false},     {"nil", 1, true},
                            {"'0'", 1, true},  {"true", 1, true},      {"1e20", 1, true},
                            {"0/0", 1, true},  {"error('x')", 1, true}};
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.lua);
    // Both methods record before they answer, so the calls below are the same four even when
    // error('x') raises. They take the id alone; the further arguments of useAbility would not
    // show here.
    RecordingActor& actor =
        makeActor(std::string("function A:testAbilityCondition(id) rec('test', self, id) return ") +
                  answer.lua + " end\nfunction A:useAbility(id) rec('use', self, id) return " +
                  answer.lua + " end");
    ASSERT_TRUE(run("calls = {}"));
    log_.clear();
    EXPECT_EQ(actor.abilityTestConditon(7), answer.result);
    EXPECT_EQ(actor.abilityForceUse(8), answer.result);
    EXPECT_EQ(actor.useAbility(9, 1, 2, 3), answer.result);
    EXPECT_EQ(actor.useAbilityById(10), answer.result);
    EXPECT_EQ(calls(), (std::vector<std::string>{"test A 7", "use A 8", "use A 9", "use A 10"}));
    EXPECT_EQ(linesWith("ActorLua::abilityTestConditon. bug:"), answer.fails ? 1 : 0);
    // abilityForceUse, useAbility and useAbilityById log under the one label, so a failing answer
    // gives three lines here against one for the test.
    EXPECT_EQ(linesWith("ActorLua::abilityForceUse. bug:"), answer.fails ? 3 : 0);
  }
  RecordingActor& none = makeActor();
  EXPECT_EQ(none.useAbility(1, 0, 0, 0), 1);
}

TEST_F(ActorForwardingTest, MethodsReachedThroughAMetatableAreCalled) {
  // The methods are in the __index table and not in A itself, so a raw lookup in the actor table
  // would miss them.
  RecordingActor& actor = makeActor(
      "setmetatable(A, {__index = {isStand = function(self) rec('isStand', self) return true "
      "end, getMoveSpeed = function() return 4.5 end}})");
  EXPECT_TRUE(actor.isStand());
  EXPECT_EQ(actor.getMoveSpeed(), 4.5f);
  EXPECT_EQ(calls(), std::vector<std::string>{"isStand A"});
}

TEST_F(ActorForwardingTest, VoidForwardsPassTheirArguments) {
  // Each method records what it got. The numbers are sums of powers of two, so they pass through
  // float and tostring unchanged and the texts can be compared exactly.
  RecordingActor& actor = makeActor(
      "function A:failure() rec('failure', self) end\n"
      "function A:doActionFromSequence() rec('sequence', self) end\n"
      "function A:fall(v) rec('fall', self, v) end\n"
      "function A:resetaction(t) rec('resetaction', self, t) end\n"
      "function A:initData() rec('initData', self) end\n"
      "function A:updateObj(p) rec('updateObj', self, p) end\n"
      "function A:setHead(h) rec('setHead', self, h) end\n"
      "function A:setSkinColor(c) rec('skin', self, c.x, c.y, c.z, c.w) end\n"
      "function A:setEyeColor(c) rec('eye', self, c.z) end");
  actor.failured();
  actor.doActionFromSequence();
  actor.fall(0.25f);
  actor.resetActByType("run");
  actor.initData();
  actor.updateObj("HP");
  actor.setHead(4);
  actor.setHead(4);
  actor.setSkinColor(Vector4f(0.5f, 0.25f, 0.125f, 1.0f));
  // The new eye colour differs from the white start in z alone, so a change test that looked only
  // at x would drop it.
  actor.setEyeColor(Vector4f(1, 1, 0.75f, 1));
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"failure A", "sequence A", "fall A 0.25", "resetaction A run",
                                      "initData A", "updateObj A HP", "setHead A 4",
                                      "skin A 0.5 0.25 0.125 1", "eye A 0.75"}));
  // The native copies: the head is component 0, the skin colour slot 1 and the eye colour slot 2.
  EXPECT_EQ(actor.getAvataComponent(0), 4);
  EXPECT_EQ(actor.getAvataColor(1).y, 0.25f);
  EXPECT_EQ(actor.getAvataColor(2).z, 0.75f);
  EXPECT_EQ(lineCount(), 0);
}

TEST_F(ActorForwardingTest, LabelledTestsLogWhenTheirMethodIsMissing) {
  RecordingActor& actor = makeActor();
  actor.initData();
  actor.modelDestroy();
  actor.updateObj("Level");
  actor.resetActByType("run");  // a table: the missing method is silent
  EXPECT_EQ(linesWith("[[ActorLua::initData]:_objActor.initData]: nObjType(0) is not"), 1);
  EXPECT_EQ(linesWith("[Actor.modelDestroy]: nObjType(0) is not"), 1);
  EXPECT_EQ(linesWith("[ActorLua::updateObj - Actor:updateObj]: nObjType(0) is not"), 1);
  EXPECT_EQ(lineCount(), 3);
}

// Without a table test, modelDestroy and updateObj after destroy would
// index nil and log a failed call; they call nothing and stay quiet.
TEST_F(ActorForwardingTest, ModelDestroyAndUpdateObjAfterDestroyCallNothing) {
  // The table has a destroy, so the actor ends through it; afterwards _objActor is nil, and the
  // two recording methods, though still in the global A, can no longer be reached from the actor.
  RecordingActor& actor = makeActor(
      "function A:destroy() end\nfunction A:updateObj() rec('updateObj') end\n"
      "function A:modelDestroy() rec('modelDestroy') end");
  actor.destroy();
  log_.clear();
  actor.modelDestroy();
  actor.updateObj("HP");
  actor.initData();
  actor.resetActByType("run");
  EXPECT_TRUE(calls().empty());
  // The label ends at _objActor, where it ends at .initData when just the method is missing: the
  // object is tested first, then the field.
  EXPECT_EQ(linesWith("[[ActorLua::initData]:_objActor]: nObjType(0) is not"), 1);
  EXPECT_EQ(linesWith("[ActorLua::resetActByType]: objActor is not lua table!"), 1);
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(ActorForwardingTest, EquipAnswersTheScriptsBooleanAfterStoringTheComponent) {
  // Gives false for component 3 and the string 'yes' for others, so the two equips try a refusal
  // and an answer of the wrong type.
  RecordingActor& actor = makeActor("function A:equip(p, c) return c ~= 3 and 'yes' end");
  EXPECT_FALSE(actor.equip(2, 3));  // false, a boolean
  EXPECT_EQ(actor.getAvataComponent(2), 3);
  EXPECT_FALSE(actor.equip(2, 4));  // "yes": a failure
  EXPECT_EQ(actor.getAvataComponent(2), 4);
  EXPECT_EQ(linesWith(failureLine("ActorLua::equip", "yes")), 1);
  // Storing and refreshing do not wait for the script's consent: both equips count although both
  // answered false.
  EXPECT_EQ(actor.lookRefreshes, 2);
}

TEST_F(ActorForwardingTest, MountPassesTheElementAndTheCallersVector) {
  RecordingActor& actor = makeActor(
      "function A:mount(config, at)\n"
      "  rec('mount', self, config and config.Value or 'nil', at and at.y or 'nil')\n"
      "  return true\n"
      "end");
  TiXmlElement element("Horse");
  Vector3f at(1, 2, 3);
  EXPECT_TRUE(actor.mount(&element, &at));
  // Null pointers reach the script as nil, which lets a method test config and at before it reads
  // them.
  EXPECT_TRUE(actor.mount(nullptr, nullptr));
  EXPECT_EQ(calls(), (std::vector<std::string>{"mount A Horse 2", "mount A nil nil"}));
}

TEST_F(ActorForwardingTest, PassengersChangeTheirFlagOnlyAfterTheCall) {
  // The methods record p == probe because rec() can only name the table in A, and A belongs to the
  // newest actor. For the same reason self is left out.
  RecordingActor& vehicle = makeActor(
      "function A:attachPassenger(p) rec('attach', p == probe) end\n"
      "function A:detachPassenger(p) rec('detach', p == probe) end\n"
      "function A:passenger_jumpdown(p, at, a, b) rec('jump', p == probe, at.x, a, b) end");
  RecordingActor& rider = makeActor();
  luabind::globals(L)["probe"] = rider._objUnit;
  EXPECT_TRUE(vehicle.attachPassenger(&rider));
  EXPECT_EQ(rider._bPassenger, 1);
  const Vector3f at(5, 0, 0);
  EXPECT_TRUE(vehicle.passengerJumpDown(&rider, &at, 1.5f, 2.0f));
  EXPECT_TRUE(vehicle.detachPassenger(&rider));
  EXPECT_EQ(rider._bPassenger, 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"attach true", "jump true 5 1.5 2", "detach true"}));
  RecordingActor& bare = makeActor();
  // Set by hand, as the detach above cleared it: the failing detach must leave it at 1.
  rider._bPassenger = 1;
  EXPECT_FALSE(bare.detachPassenger(&rider));
  EXPECT_FALSE(bare.passengerJumpDown(&rider, &at, 0, 0));
  EXPECT_EQ(rider._bPassenger, 1);
}

TEST_F(ActorForwardingTest, CooldownValueComesFromTheManagersGet) {
  // The manager is a Lua table with a get method, called with the table as self and the id: 4
  // gives 4 * 10 = 40.
  RecordingActor& actor = makeActor(
      "local cd = {get = function(self, id) rec('get', id) return id * 10 end}\n"
      "function A:getCDManagerTable() return cd end");
  EXPECT_EQ(luabind::object_cast<int>(actor.getCDManagerValue(4)), 40);
  RecordingActor& plain = makeActor("function A:getCDManagerTable() return 5 end");
  EXPECT_EQ(luabind::type(plain.getCDManagerValue(4)), LUA_TNIL);
  RecordingActor& broken =
      makeActor("function A:getCDManagerTable() return {get = function() error('cold') end} end");
  EXPECT_EQ(luabind::type(broken.getCDManagerValue(4)), LUA_TNIL);
  // An error inside get is logged under getCDObj, not under the operation's own name; the caller
  // just sees nil.
  EXPECT_EQ(linesWith(failureLine("ActorLua::getCDObj", "[string")), 1);
  EXPECT_EQ(calls(), std::vector<std::string>{"get 4"});
}

TEST_F(ActorForwardingTest, InitialisersCallTheCachedFunctionsWithTheActor) {
  RecordingActor& actor = makeActor();
  // initialize puts isStand into the table it is given, so the later isStand() proves it got the
  // actor's own table and not a copy.
  ASSERT_TRUE(
      run("Actor = {initialize = function(a) rec('initialize', a) a.isStand = function() return "
          "true end end,\n"
          "         modelInitialize = function(a, config, at) rec('model', a, config, at.x) "
          "return true end}"));
  // The actor calls the cached functions, not the globals, so defining Actor is not enough: the
  // cache has to be filled before luaInitialize and createModel.
  initializer() = luabind::globals(L)["Actor"]["initialize"];
  modelInitializer() = luabind::globals(L)["Actor"]["modelInitialize"];
  actor.luaInitialize();
  EXPECT_TRUE(actor.isStand());
  const Vector3f at(7, 0, 0);
  EXPECT_TRUE(actor.createModel(nullptr, &at));
  EXPECT_EQ(actor._bModelCreated, 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"initialize A", "model A nil 7"}));
  // The script change of a colour after the build stays; the next build
  // starts from the reset look.
  actor._anAvataComponent[1] = 5;
  // The flag is 1 from the first build, so this one starts with modelDestroy, which the table
  // lacks; the build goes on all the same.
  EXPECT_TRUE(actor.createModel(nullptr, &at));
  EXPECT_EQ(actor.getAvataComponent(1), -1);
}

TEST_F(ActorForwardingTest, EngineObjectsFromTheScriptsAreCountedAndTypeChecked) {
  orvix::utils::AutoRef<Ntransform> transform(q5Kernel_CreateObject("Ntransform", nullptr));
  ASSERT_TRUE(transform);
  luabind::globals(L)["probe"] = transform.get();
  // One object behind two methods: getCharacter reads getTransform and wants an Ntransform,
  // getNode takes the same object as its base Node.
  RecordingActor& actor = makeActor(
      "function A:getTransform() return probe end\n"
      "function A:getNode() return probe end");
  orvix::utils::AutoRef<Ntransform> outTransform;
  orvix::utils::AutoRef<Node> outNode;
  EXPECT_TRUE(actor.getCharacter(outTransform));
  EXPECT_TRUE(actor.getNode(outNode));
  EXPECT_EQ(outTransform.get(), transform.get());
  EXPECT_EQ(outNode.get(), static_cast<Node*>(transform.get()));

  // Not a userdata: false without a line. A vector: a failed conversion.
  RecordingActor& numbers = makeActor(
      "function A:getTransform() return 3 end\nfunction A:getNode() return Vector3f(1, 2, 3) "
      "end");
  orvix::utils::AutoRef<Ntransform> none;
  orvix::utils::AutoRef<Node> noNode;
  log_.clear();
  EXPECT_FALSE(numbers.getCharacter(none));
  // A Vector3f is a userdata, so it passes the first test and fails only when it is converted to a
  // Node.
  EXPECT_FALSE(numbers.getNode(noNode));
  EXPECT_FALSE(none);
  EXPECT_EQ(linesWith("ActorLua::getCharacter"), 0);
  EXPECT_EQ(linesWith("[LUA]error occurred when call ActorLua::getNode."), 1);
  // Cleared while transform still holds the object; TearDown would do it only after the reference
  // has gone.
  luabind::globals(L)["probe"] = luabind::nil;
}

TEST_F(ActorForwardingTest, GetBoneAnswersTheModelAndTheBoneName) {
  orvix::utils::AutoRef<Character> model(q5Kernel_CreateObject("ActorTestFigure", nullptr));
  ASSERT_TRUE(model);
  luabind::globals(L)["probe"] = model.get();
  RecordingActor& actor = makeActor(
      "function A:getBone(id)\n"
      "  if id == 1 then return {probe, 'Bip01 Head'} end\n"
      "  if id == 2 then return {nil, 'Bip01'} end\n"
      "  if id == 3 then return {probe, 7} end\n"
      "  return 'none'\n"
      "end");
  struct Case {
    int32_t bone;
    bool result;
    bool hasModel;
    const char* name;
    int failures;
  };
  // A bone is answered as {model, name}. Bone 2 has no model: false, yet the name is still filled
  // in. Bone 3 has 7 for a name: the model is taken first, then the name fails with one line. Bone
  // 4 answers a string and no table, which is a quiet false.
  const Case cases[] = {{1, true, true, "Bip01 Head", 0},
                        {2, false, false, "Bip01", 0},
                        {3, false, true, "", 1},  // the model stays assigned
                        {4, false, false, "", 0}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.bone);
    orvix::utils::AutoRef<Character> out;
    std::string name;
    log_.clear();
    EXPECT_EQ(actor.getBone(entry.bone, out, name), entry.result);
    EXPECT_EQ(out.get() != nullptr, entry.hasModel);
    EXPECT_EQ(name, entry.name);
    EXPECT_EQ(linesWith("ActorLua::getBone. bug:"), entry.failures);
  }
  luabind::globals(L)["probe"] = luabind::nil;
}

}  // namespace
}  // namespace cvchars::test
