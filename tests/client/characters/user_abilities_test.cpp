// The local player's use of abilities: the gate by kind and condition, the
// order of the actor's test, the forced use and the reports, the player's
// own input (interludes, following, armed contacts), the cast ended before
// a move, the vehicle seat, and the jump the actor script chooses.
#include <string>
#include <vector>

#include "ability_kinds_fixture.h"
#include "client/characters/client_char_user.h"
#include "kind_points_fixture.h"
#include "movement_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;

// Ability ids beside the movement fixture's.
constexpr int32_t kStopMove = 11, kRunToPos = 12, kRun = 15, kAttack = 16, kTurnToCamera = 17,
                  kTurnLeft = 18, kJump = 20, kSkill = 21, kRunUp = 22, kJumpAtk = 23,
                  kUncached = 30;

// Two kinds hold two ids each: the run-up (22) shares kind 101 with the run, and the jump attack
// (23) shares 105 with the attack. This lets the tests tell rules by id from rules by kind. Id 30
// must stay out of the table, since the gate test expects it to be refused.
constexpr AbilityKindOf kKinds[] = {
    {"Run", 101, kRun},       {"RunToPos", 102, kRunToPos},
    {"Turn", 103, kTurnLeft}, {"TurnToCamera", 104, kTurnToCamera},
    {"Attack", 105, kAttack}, {"Skill", 106, kSkill},
    {"Jump", 107, kJump},     {"StopMove", 108, kStopMove},
    {"Run", 101, kRunUp},     {"Attack", 105, kJumpAtk},
};

// A local player whose actor answers the condition test and the forced use
// from fields, and whose reports are recorded, all in the world's log so
// that requests and calls keep their order.
class AbilityUser : public CClientCharUser {
 public:
  explicit AbilityUser(std::vector<std::string>& log) : CClientCharUser(0), log_(log) {}
  // In these tests 0 lets the use go on, 1 ends it as failed and 2 asks for a check by the server.
  int32_t testAnswer = 0;
  // An answer of 1 ends the use before it is synchronised. With 2 the use is still synchronised,
  // and 2 becomes its result.
  int32_t forceAnswer = 0;

  int32_t abilityTestConditon(int32_t id) override {
    log_.push_back("test " + std::to_string(id));
    return testAnswer;
  }
  int32_t abilityForceUse(int32_t id) override {
    log_.push_back("force " + std::to_string(id));
    return forceAnswer;
  }
  // The suffix shows the flag passed on here, not the one given to useAbility: a use with force
  // set still expects a plain "sync 16".
  bool synchronizeAbility(int32_t id, bool force) override {
    log_.push_back("sync " + std::to_string(id) + (force ? " forced" : ""));
    return true;
  }
  void sendAbilityMsg(int32_t id, bool force) override {
    log_.push_back("report " + std::to_string(id) + (force ? " forced" : ""));
  }

 private:
  std::vector<std::string>& log_;
};

// A seat that allows what the test says.
class AllowingSeat : public RecordingSeat {
 public:
  bool allow = true;
  bool canUseAbility(int32_t) const override { return allow; }
};

// A vehicle that records its cast cancels beside its ability uses.
class CastingVehicle : public MoveChar {
 public:
  // Writing to the same log as the uses makes the order visible, so a cancel that came after its
  // use would fail the comparison.
  void useSkillCancel() override { log.push_back("cancel"); }
};

class UserAbilitiesTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    // The jump tests need these names: an actor script that answers 'Jump' has to end in ability
    // 20, and 'RunUp' in 22. A name without an entry, such as 'Fly', gives no ability.
    ASSERT_TRUE(run("abilityIds.Jump = 20; abilityIds.RunUp = 22; abilityIds.JumpAtk = 23"));
    installAbilityKinds(kKinds);
    world_.user = &user_;
    // The two numbers come back as bytes in the cancel message that the casting test expects.
    user_.MPID = orvix::kernel::bxMPID{5, 6};
    // The tests compare whole logs, so anything recorded during the setup has to go first.
    world_.log.clear();
  }
  void TearDown() override {
    removeAbilityKinds(kKinds);
    world_.user = nullptr;
    // The vehicles are locals of the test bodies and are already destroyed here, so the world lets
    // go of its pointer before the base teardown runs.
    world_.vehicle = nullptr;
    MovementTest::TearDown();
  }

  // The log since the last call.
  std::vector<std::string> taken() {
    std::vector<std::string> out;
    // Swapping empties the world's log in place. The player's reference to that vector stays
    // valid, and the next call returns just what was added since.
    out.swap(world_.log);
    return out;
  }
  bool logged(const std::string& part) const {
    for (const std::string& line : log_.lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Seats the player on seat 0 of a vehicle (null: none there).
  void seat(CClientCharBase* vehicle) { seatOnVehicle(user_, world_, vehicle); }
  void arm() {
    user_._bAutoContactPending = 1;
    user_._nAutoContactNPC = 42;
    user_._nAutoContactKind = 3;
  }
  // The kind's idle value is 255, not 0. One field left set is enough to count as armed, so
  // expecting false demands that all three were reset.
  bool armed() const {
    return user_._bAutoContactPending != 0 || user_._nAutoContactNPC != 0 ||
           user_._nAutoContactKind != 255;
  }

  // The world belongs to the base fixture, so its log exists before the player binds to it and
  // outlives the player.
  AbilityUser user_{world_.log};
};

TEST_F(UserAbilitiesTest, TheGateByKindAndCondition) {
  struct Case {
    const char* what;
    int32_t id;
    uint8_t coma, unMovable;
    int32_t moveMode;
    bool expected;
  };
  // A coma stops runs, turns, jumps, skills and attacks, while being held in place stops runs and
  // turns but leaves skills usable. The run-up has the run's kind and yet is refused in move mode
  // 1, so the gate looks at more than the kind.
  const Case cases[] = {
      {"run free", kRun, 0, 0, 1, true},
      {"run in a coma", kRun, 1, 0, 1, false},
      {"run held in place", kRun, 0, 1, 1, false},
      {"run to a point held", kRunToPos, 0, 1, 1, false},
      {"jump in a coma", kJump, 1, 0, 1, false},
      {"jump free", kJump, 0, 0, 1, true},
      {"run-up in move mode 1", kRunUp, 0, 0, 1, false},
      {"run-up in move mode 2", kRunUp, 0, 0, 2, true},
      {"run-up in mode 2 held", kRunUp, 0, 1, 2, false},
      {"turn free", kTurnLeft, 0, 0, 1, true},
      {"turn held", kTurnLeft, 0, 1, 1, false},
      {"camera turn in a coma", kTurnToCamera, 1, 0, 1, false},
      {"skill held in place", kSkill, 0, 1, 1, true},
      {"skill in a coma", kSkill, 1, 0, 1, false},
      {"attack in a coma", kAttack, 1, 0, 1, false},
      {"other in a coma", kStopMove, 1, 1, 1, true},
      // No state table allows abilities here: only cached ones pass.
      {"uncached", kUncached, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    user_._bComa = c.coma;
    user_._bUnMovable = c.unMovable;
    user_.m_MoveMode = c.moveMode;
    EXPECT_EQ(user_.canUseAbility(c.id), c.expected) << c.what;
    // With the condition test passing and neither sync nor force set, the result depends on the
    // gate alone: 0 when it allows the ability, 1 when it refuses.
    user_.testAnswer = 0;
    EXPECT_EQ(user_.useAbility(c.id, 0, 0, 0), c.expected ? 0 : 1) << c.what;
  }
  // Drops what the allowed cases logged, so that the check for an empty log below sees the refused
  // run alone.
  taken();
  user_._bComa = 1;
  EXPECT_EQ(user_.useAbility(kRun, 1, 1, 0), 1);
  EXPECT_TRUE(taken().empty()) << "a refused ability reaches no script";
}

TEST_F(UserAbilitiesTest, ConditionForcedUseAndReportsInOrder) {
  struct Case {
    const char* what;
    int32_t id;
    uint8_t sync, force;
    int32_t test, forced, result;
    std::vector<std::string> log;
  };
  // Read each row as a path. A test answer of 0 leads to the forced use if sync or force is set.
  // An answer of 2 with sync alone sends a report and returns 2, but without sync, or with force,
  // it goes to the forced use and returns that answer. With test 2 and force 1 the log is test,
  // force, sync, with a single forced use.
  const Case cases[] = {
      {"plain success", kAttack, 0, 0, 0, 0, 0, {"test 16"}},
      {"failed test", kAttack, 1, 1, 1, 0, 1, {"test 16"}},
      {"synced success", kAttack, 1, 0, 0, 0, 0, {"test 16", "force 16", "sync 16"}},
      {"forced use fails", kAttack, 0, 1, 0, 1, 1, {"test 16", "force 16"}},
      {"forced use answers 2", kAttack, 0, 1, 0, 2, 2, {"test 16", "force 16", "sync 16"}},
      {"server check, synced", kAttack, 1, 0, 2, 0, 2, {"test 16", "report 16"}},
      {"server check, unsynced", kAttack, 0, 0, 2, 0, 0, {"test 16", "force 16"}},
      {"server check, forced: used once",
       kAttack,
       0,
       1,
       2,
       0,
       0,
       {"test 16", "force 16", "sync 16"}},
      {"a jump is not synchronised", kJump, 1, 0, 0, 0, 0, {"test 20", "force 20"}},
  };
  for (const Case& c : cases) {
    user_.testAnswer = c.test;
    user_.forceAnswer = c.forced;
    EXPECT_EQ(user_.useAbility(c.id, c.sync, c.force, 0), c.result) << c.what;
    EXPECT_EQ(taken(), c.log) << c.what;
    // The last argument of useAbility marks the player's own input. It is 0 here, so the flag must
    // not change whatever the outcome.
    EXPECT_EQ(user_._bUserControlMoving, 0) << c.what;
  }
}

TEST_F(UserAbilitiesTest, AnInterludeRefusesOnlyThePlayersInput) {
  ASSERT_TRUE(run("Ai = {stopFollow = function() rec('stop') end}"));
  user_._bInInterlude = 1;
  arm();
  EXPECT_EQ(user_.useAbility(kRun, 1, 0, 1), 1);
  EXPECT_TRUE(taken().empty());
  EXPECT_TRUE(calls().empty());
  // The refusal has to come before the steps that a run from input takes, or the contact would be
  // disarmed and following stopped for a run that never starts.
  EXPECT_TRUE(armed());
  EXPECT_EQ(user_._bUserControlMoving, 0);

  EXPECT_EQ(user_.useAbility(kRun, 0, 0, 0), 0) << "the game's own uses go on";
  EXPECT_EQ(taken(), std::vector<std::string>{"test 15"});
}

TEST_F(UserAbilitiesTest, ARunFromInputStopsFollowingEvenWhenItFails) {
  struct Script {
    const char* what;
    const char* chunk;
    bool stops;
    bool errorLine;
  };
  const Script scripts[] = {
      {"good", "Ai = {stopFollow = function(...) rec('stop', select('#', ...)) end}", true, false},
      {"no Ai", "Ai = nil", false, false},
      {"Ai not a table", "Ai = 5", false, false},
      {"not a function", "Ai = {stopFollow = 'x'}", false, false},
      {"raising", "Ai = {stopFollow = function() rec('stop', 0) error('boom') end}", true, true},
  };
  for (const Script& s : scripts) {
    ASSERT_TRUE(run(std::string("calls = {}\n") + s.chunk)) << s.what;
    // Cleared for each script, because an error line left by an earlier one would satisfy the
    // search below.
    log_.clear();
    for (int32_t id : {kRun, kRunToPos}) {
      arm();
      user_._bUserControlMoving = 0;
      // The use is made to fail at the condition test, which shows that stopping, disarming and
      // setting the flag all happen before it and are not undone.
      user_.testAnswer = 1;
      EXPECT_EQ(user_.useAbility(id, 0, 0, 1), 1) << s.what;
      EXPECT_FALSE(armed()) << s.what;
      EXPECT_EQ(user_._bUserControlMoving, 1) << s.what;
    }
    // One "stop" is expected for each of the two run ids. The 0 is the count of arguments the
    // script function received. A missing or mistyped Ai or stopFollow is passed over without an
    // error line, while a raising one is logged and the use still goes on.
    const std::vector<std::string> expected =
        s.stops ? std::vector<std::string>{"stop 0", "stop 0"} : std::vector<std::string>{};
    EXPECT_EQ(calls(), expected) << s.what;
    EXPECT_EQ(logged("[CClientCharUser::useAbility] Ai.stopFollow"), s.errorLine) << s.what;
  }

  ASSERT_TRUE(run("calls = {}\nAi = {stopFollow = function() rec('stop') end}"));
  arm();
  user_._bUserControlMoving = 0;
  // The condition test still answers 1 from the loop above, hence the result. The attack counts as
  // the player's input and sets the flag, but it leaves the armed contact alone.
  EXPECT_EQ(user_.useAbility(kAttack, 0, 0, 1), 1);
  EXPECT_TRUE(calls().empty()) << "only runs stop following";
  EXPECT_TRUE(armed());
  EXPECT_EQ(user_._bUserControlMoving, 1);
}

TEST_F(UserAbilitiesTest, AMoveWhileCastingCancelsTheCastFirst) {
  define(user_, "function A:getSkillUsing() return 33 end");
  // 1125 of 14 bytes: the id, the player's id and index, the skill.
  const std::string cancel = "send 101 4 5 0 0 0 6 0 0 0 33 0 0 0";
  struct Case {
    int32_t id;
    int32_t state;
    std::vector<std::string> log;
  };
  // State 4 is the casting state here; the same jump in state 2 sends no cancel. The jump attack
  // cancels although the plain attack of the same kind does not.
  const Case cases[] = {
      {kJump, 4, {cancel, "test 20"}}, {kJumpAtk, 4, {cancel, "test 23"}},
      {kRun, 4, {cancel, "test 15"}},  {kRunToPos, 4, {cancel, "test 12"}},
      {kAttack, 4, {"test 16"}},       {kJump, 2, {"test 20"}},
  };
  for (const Case& c : cases) {
    user_._eState = c.state;
    // Each use fails its condition test, so the expected logs prove that the cancel is sent before
    // the test and even when the move then fails.
    user_.testAnswer = 1;
    EXPECT_EQ(user_.useAbility(c.id, 1, 0, 0), 1);
    EXPECT_EQ(taken(), c.log) << c.id << " in state " << c.state;
  }
}

TEST_F(UserAbilitiesTest, OnASeatTheVehicleUsesTheAbility) {
  seat(nullptr);
  EXPECT_EQ(user_.useAbility(kRun, 1, 0, 1), 1) << "no vehicle";

  CastingVehicle vehicle;
  seat(&vehicle);
  EXPECT_EQ(user_.useAbility(kRun, 1, 0, 1), 1) << "no seat";

  RecordingSeat plain;
  vehicle.seat = &plain;
  EXPECT_EQ(user_.useAbility(kRun, 1, 0, 1), 1) << "a seat refuses by default";

  AllowingSeat allowing;
  allowing.allow = false;
  vehicle.seat = &allowing;
  EXPECT_EQ(user_.useAbility(kRun, 1, 0, 1), 1);
  EXPECT_TRUE(vehicle.log.empty());

  allowing.allow = true;
  // It is the vehicle's state that counts here, not the player's. The recording cancel leaves it
  // at 4, so the attack below also meets a casting vehicle and still causes no cancel.
  vehicle._eState = 4;
  EXPECT_EQ(user_.useAbility(kRun, 1, 0, 1), 0);
  EXPECT_EQ(user_.useAbility(kAttack, 0, 1, 0), 0);
  // The id and the three flags reach the vehicle unchanged, and the cancel comes ahead of the run.
  EXPECT_EQ(vehicle.log, (std::vector<std::string>{"cancel", "use 15 1 0 1", "use 16 0 1 0"}));
  EXPECT_TRUE(taken().empty()) << "the player's own actor is not asked";
  EXPECT_EQ(user_._bUserControlMoving, 0);
}

TEST_F(UserAbilitiesTest, TheJumpTheActorScriptChooses) {
  struct Script {
    const char* what;
    const char* chunk;
    int32_t result;
    std::vector<std::string> calls;
    bool errorLine;
  };
  // A reset is expected just where a named jump was found and then failed. With no usable name
  // there was no jump to undo, so the model is left as it is.
  const char* reset = "function Actor.resetJumpModel(t) rec('reset', t) end\n";
  const Script scripts[] = {
      {"a jump that works",
       "function Actor.getJumpAbility(t) rec('ask', t) return 'Jump' end",
       0,
       {"ask A"},
       false},
      {"a jump that fails",
       "function Actor.getJumpAbility(t) rec('ask', t) return 'RunUp' end",
       1,
       {"ask A", "reset A"},
       false},
      {"no name", "function Actor.getJumpAbility(t) rec('ask', t) end", 1, {"ask A"}, false},
      {"a number",
       "function Actor.getJumpAbility(t) rec('ask', t) return 20 end",
       1,
       {"ask A"},
       false},
      {"an unknown name",
       "function Actor.getJumpAbility(t) rec('ask', t) return 'Fly' end",
       1,
       {"ask A"},
       false},
      {"raising",
       "function Actor.getJumpAbility(t) rec('ask', t) error('boom') end",
       1,
       {"ask A"},
       true},
      {"no function", "Actor.getJumpAbility = 3", 1, {}, false},
  };
  for (const Script& s : scripts) {
    // The Actor table is made anew for each script, so a function from the previous case cannot
    // answer for this one. "A" in the expected calls is the player's own actor, passed as the
    // argument.
    define(user_, std::string("calls = {}\nActor = {}\n") + reset + s.chunk);
    log_.clear();
    // The run-up fails the gate in move mode 1.
    EXPECT_EQ(user_.useAbilityJump(), s.result) << s.what;
    EXPECT_EQ(calls(), s.calls) << s.what;
    EXPECT_EQ(logged("[CClientCharUser::useAbilityJump] Actor.getJumpAbility"), s.errorLine)
        << s.what;
  }
  // A jump is the player's own input, synchronised at once.
  define(user_, "Actor = {getJumpAbility = function() return 'Jump' end}");
  // The first script of the loop made a real jump and left its lines in the log.
  taken();
  EXPECT_EQ(user_.useAbilityJump(), 0);
  EXPECT_EQ(taken(), (std::vector<std::string>{"test 20", "force 20"}));
  EXPECT_EQ(user_._bUserControlMoving, 1);

  ASSERT_TRUE(run("Actor = 7"));
  EXPECT_EQ(user_.useAbilityJump(), 1) << "no actor table";
  EXPECT_TRUE(taken().empty());
}

TEST_F(UserAbilitiesTest, TheDriverJumpsWithTheVehicle) {
  CastingVehicle vehicle;
  AllowingSeat driving;
  vehicle.seat = &driving;
  seat(&vehicle);
  define(user_,
         "calls = {}\nActor = {}\n"
         "function Actor.getJumpAbility(t) rec(t == A and 'user' or t == B and 'vehicle') "
         "return 'Jump' end");
  // The script function reads the global B when it is called, so setting it after the function was
  // defined is early enough.
  luabind::globals(L)["B"] = vehicle._objActor;
  EXPECT_EQ(user_.useAbilityJump(), 0);
  // The seat decides whose actor is asked: the vehicle's for the driver, the player's own for a
  // passenger. In both cases the vehicle carries out the jump, as the two equal log lines show.
  driving.driver = false;
  EXPECT_EQ(user_.useAbilityJump(), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"vehicle", "user"}));
  EXPECT_EQ(vehicle.log, (std::vector<std::string>{"use 20 1 0 1", "use 20 1 0 1"}));
}

// Scripts reach the chosen jump as "useAbilityJump".
class UserAbilityScriptTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // The cast gives the script the class it knows, not the test's subclass. Lua gets a plain
    // pointer and does not own the player.
    luabind::globals(L)["u"] = luabind::object(L, static_cast<CClientCharUser*>(&user_));
  }
  void TearDown() override {
    // The script's reference is dropped and collected while the player still exists, since the
    // fixture's members are destroyed after this.
    EXPECT_TRUE(run("u = nil; collectgarbage()"));
    KindTest::TearDown();
  }
  // Must stay declared before user_, which keeps a reference to it: members are built in this
  // order and destroyed in reverse.
  std::vector<std::string> uses_;
  AbilityUser user_{uses_};
};

TEST_F(UserAbilityScriptTest, UseAbilityJumpIsAScriptMember) {
  // The function returns no name, so the result is 1. The recorded "ask A" proves that the call
  // from the script got as far as the actor and did not fail earlier.
  define(user_, "Actor = {getJumpAbility = function(t) rec('ask', t) end}");
  EXPECT_TRUE(run("assert(u:useAbilityJump() == 1)"));
  EXPECT_EQ(calls(), std::vector<std::string>{"ask A"});
}

}  // namespace
}  // namespace cvchars::test
