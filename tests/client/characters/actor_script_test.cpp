// The script class "ActorLua" and "regActorLuaEnum": the members the
// scripts reach on a character, the read-only in-water state, no
// constructor, and the ability results in the "Actor" table.
#include "actor_fixture.h"
#include "client/bindings/binding_steps.h"

namespace cvchars::test {
namespace {

class ActorScriptTest : public ActorTest {};

TEST_F(ActorScriptTest, ScriptsReachTheActorTableAndTheOperations) {
  // The script functions live in the actor's table A, while the test calls them through the bound
  // object B. The record shows that each call lands in A with its arguments unchanged; stand
  // arrives under the name act_stand.
  RecordingActor& actor = makeActor(
      "function A:act_stand(v) rec('stand', self, v) end\n"
      "function A:dance(v) rec('dance', self, v) end\n"
      "function A:setBattleState(a, b, c) rec('battle', self, a, b, c) end\n"
      "function A:equip(p, c) rec('equip', self, p, c) return true end");
  actor._nInWaterState = 3;
  luabind::globals(L)["B"] = actor._objUnit;
  ASSERT_TRUE(
      run("probe = {same = B._Actor == A, water = B._nInWaterState}\n"
          "B:stand(2); B:dance(5); B:setBattleState(true, false)\n"
          "probe.equipped = B:equip(6, 41)"));
  luabind::object probe = luabind::globals(L)["probe"];
  EXPECT_TRUE(luabind::object_cast<bool>(probe["same"]));
  EXPECT_EQ(luabind::object_cast<int>(probe["water"]), 3);
  EXPECT_TRUE(luabind::object_cast<bool>(probe["equipped"]));
  // The equip call has an effect in C++ too: component 6 now reads 41.
  EXPECT_EQ(actor.getAvataComponent(6), 41);
  EXPECT_EQ(calls(), (std::vector<std::string>{"stand A 2", "dance A 5",
                                               "battle A true false false", "equip A 6 41"}));
  // Writing "_Actor" replaces the table.
  ASSERT_TRUE(run("B._Actor = {isStand = function() return true end}"));
  // isStand asks the table that is there at the time of the call, so the replacement works at once
  // and no old table is kept.
  EXPECT_TRUE(actor.isStand());
}

// A kind's override runs when a script calls the method on an object of
// that kind.
TEST_F(ActorScriptTest, ScriptMethodsRunTheKindsOverride) {
  struct BattleKind : RecordingActor {
    int overrides = 0;
    void setBattleState(bool, bool) override { ++overrides; }
  } kind;
  // The object is stored as a pointer to the base class, the type luabind knows. The override can
  // then be reached only through the virtual call, which is what this test proves.
  kind._objUnit = luabind::object(L, static_cast<ActorLua*>(&kind));
  luabind::globals(L)["B"] = kind._objUnit;
  ASSERT_TRUE(run("B:setBattleState(true, true)"));
  EXPECT_EQ(kind.overrides, 1);
  // The actor is a local of this test, so the script global that points to it is dropped before it
  // goes out of scope.
  ASSERT_TRUE(run("B = nil"));
}

TEST_F(ActorScriptTest, InWaterStateIsReadOnlyAndThereIsNoConstructor) {
  RecordingActor& actor = makeActor();
  luabind::globals(L)["B"] = actor._objUnit;
  // The write raises a script error, and the value in C++ keeps its 0.
  EXPECT_FALSE(run("B._nInWaterState = 4"));
  EXPECT_EQ(actor._nInWaterState, 0);
  EXPECT_FALSE(run("probe = ActorLua()"));
  EXPECT_TRUE(run("probe = nil"));
}

TEST_F(ActorScriptTest, RegActorLuaEnumFillsActorOnceItExists) {
  ASSERT_TRUE(run("regActorLuaEnum()"));
  // With no Actor table the global is nil, whose Lua type number is 0. The call logs this and
  // returns without an error, so the chunk itself still succeeds.
  EXPECT_EQ(linesWith("[[regActorLuaEnum]-ActorLua]: nObjType(0) is not"), 1);
  ASSERT_TRUE(
      run("Actor = {}\nregActorLuaEnum()\n"
          "probe = Actor.USE_ABILITY_SUCCESS * 100 + Actor.USE_ABILITY_FAILED * 10 + "
          "Actor.USE_ABILITY_SERVERCHECK"));
  // Each result takes one decimal place: 0 * 100 + 1 * 10 + 2 = 12 stands for success 0, failed 1
  // and server check 2.
  EXPECT_EQ(luabind::object_cast<int>(luabind::globals(L)["probe"]), 12);
}

TEST_F(ActorScriptTest, TheBindingTakesItsStepOnce) {
  cvbind::BindingTable table(cvbind::BindingTable::BuiltIns::Left);
  EXPECT_TRUE(table.empty(5));
  // A fresh table takes the step at 5, which shows that the refusal by the master table below
  // comes from the place being filled.
  EXPECT_TRUE(table.add(5, &client::characters::regActorLua));
  client::characters::installActorLuaBinding();
  // A second install must change nothing, so callers need not know whether the binding is already
  // there.
  client::characters::installActorLuaBinding();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(5));
  EXPECT_FALSE(cvbind::masterBindingTable().add(5, &client::characters::regActorLua));
}

}  // namespace
}  // namespace cvchars::test
