// The movement controller: the forced-state counter, the state steps and
// their ends, the animation rate, the speed list, the moving cycle, the
// water effects, the script class and its tables, and the synchronisation
// with the server's positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "movement_fixture.h"
#include "orvix/engine/character/ncharsimple.h"
#include "support/non_finite_cases.h"

namespace cvchars::test {
namespace {

using client::characters::MOVE_STATE_BOUND;
using client::characters::MOVE_STATE_FREEZE;
using client::characters::MOVE_STATE_JUMP;
using client::characters::MOVE_STATE_KNOCKFLY;
using client::characters::MOVE_STATE_ROLL;
using client::characters::MOVE_STATE_RUN;
using client::characters::MOVE_STATE_RUNWALL;
using client::characters::MOVE_STATE_TURN;
using client::characters::RUN_STATE_DEST;
using client::characters::RUN_STATE_DIR;
using client::characters::RUN_STATE_NORMAL;

using ActorMoveTest = MovementTest;

// Counts the forced states straight from the state flags, which are 0 or 1 each, so the tests can
// hold the controller's own running counter against it. Jump, turn, run and run-wall are left out
// because they do not count as forced.
int forcedOn(const ActorMove& m) {
  return m._abState[MOVE_STATE_FREEZE] + m._abState[MOVE_STATE_KNOCKFLY] +
         m._abState[MOVE_STATE_ROLL] + m._abState[MOVE_STATE_BOUND];
}

TEST_F(ActorMoveTest, TheConstructorMakesAndBindsTheController) {
  MoveChar c;
  ASSERT_NE(c._pActorMove, nullptr);
  EXPECT_EQ(c._pActorMove->_pUnit, &c);
  // The synchroniser inside the controller keeps its own pointer to the character, so both
  // pointers have to be bound.
  EXPECT_EQ(c._pActorMove->_syn._pUnit, &c);
  // Scripts reach the controller through the actor table, so the entry there has to be the very
  // same object and not a copy.
  luabind::object stored = c._objActor["_pActorMove"];
  EXPECT_EQ(luabind::object_cast<ActorMove*>(stored), c._pActorMove);
  // -1 marks a moving cycle that has not begun; setMovingCycleBegin(false) goes back to the same
  // value.
  EXPECT_EQ(c._pActorMove->_nMovingCycleTime, -1);
  EXPECT_FLOAT_EQ(c._pActorMove->_fModelMoveSpeed, 4.0f);
}

// Walks one controller through sets, repeated sets, removals, time-outs and a full clear. The
// counter may change only when a flag really changes: freeze, knock-fly, roll and bound bring it
// to 4, adding bound again keeps it at 4, and removing roll twice takes off 1 and not 2.
TEST_F(ActorMoveTest, TheForcedStateCounterFollowsEverySetAndEnd) {
  installStateEnd();
  MoveChar c;
  c._bLanded = 1;
  ActorMove& m = *c._pActorMove;
  const std::function<void(ActorMove&)> steps[] = {
      [](ActorMove& a) { a.setFreezeInfo(1.0f); },
      [](ActorMove& a) { a.setFreezeInfo(2.0f); },  // already on: no second count
      [](ActorMove& a) {
        a.setKnockFlyInfo(1.0f, luabind::object(), {}, {5, 0, 5});
      },
      [](ActorMove& a) {
        a.setRollInfo(1.0f, {1, 0, 0}, {}, {9, 0, 0});
      },
      [](ActorMove& a) {
        a.setBoundInfo({0, 5, 0});
      },
      [](ActorMove& a) { a.addMoveState(MOVE_STATE_BOUND); },
      [](ActorMove& a) {
        a.setJumpInfo(0, {0, 5, 0});
      },  // not forced
      [](ActorMove& a) { a.setTurnInfo(1.0f); },
      [](ActorMove& a) { a.scriptRemoveMoveState(MOVE_STATE_ROLL); },
      [](ActorMove& a) { a.scriptRemoveMoveState(MOVE_STATE_ROLL); },
      [](ActorMove& a) { a.removeMoveState(MOVE_STATE_KNOCKFLY, true); },
      [](ActorMove& a) { a.removeMoveState(MOVE_STATE_KNOCKFLY, true); },
      [](ActorMove& a) { a.update(0.5f); },  // freeze runs down, still on
      [](ActorMove& a) { a.update(0.6f); },  // freeze ends, bound ends on landing
      [](ActorMove& a) {
        a.setRollInfo(0.1f, {1, 0, 0}, {}, {9, 0, 0});
      },
      [](ActorMove& a) { a.update(0.2f); },  // roll time runs out
      [](ActorMove& a) { a.setFreezeInfo(1.0f); },
      [](ActorMove& a) {
        a.setBoundInfo({0, 1, 0});
      },
      [](ActorMove& a) { a.removeAllMoveStates(true); },
  };
  int i = 0;
  // Comparing after every step, and not just at the end, names the step where the counter drifts.
  // Two opposite errors could otherwise cancel out before the last check.
  for (const auto& step : steps) {
    step(m);
    EXPECT_EQ(m._syn._nForceStateCount, forcedOn(m)) << "after step " << i;
    EXPECT_GE(m._syn._nForceStateCount, 0) << "after step " << i;
    ++i;
  }
  EXPECT_EQ(m._syn._nForceStateCount, 0);
}

// Starts one state per case on a fresh character and runs a single frame long enough to end it.
// The script must then have heard exactly one end, with that state's number.
TEST_F(ActorMoveTest, EachStateEndTellsTheScriptsItsNumber) {
  installStateEnd();
  struct Case {
    const char* name;
    std::function<void(MoveChar&, ActorMove&)> start;
    float frame;
    const char* end;
  };
  const Case cases[] = {
      {"freeze", [](MoveChar&, ActorMove& m) { m.setFreezeInfo(0.1f); }, 0.2f, "end 0"},
      {"knock-fly",
       [](MoveChar&, ActorMove& m) {
         m.setKnockFlyInfo(0.1f, {}, {}, {3, 0, 3});
       },
       0.2f, "end 1"},
      {"roll",
       [](MoveChar&, ActorMove& m) {
         m.setRollInfo(0.1f, {1, 0, 0}, {}, {5, 0, 0});
       },
       0.2f, "end 2"},
      {"run-wall", [](MoveChar&, ActorMove& m) { m.setRunWallInfo(0.1f); }, 0.2f, "end 3"},
      {"jump with a limit",
       [](MoveChar&, ActorMove& m) {
         m.setJumpInfo(0.1f, {0, 10, 0});
       },
       0.2f, "end 4"},
      {"bound on landing",
       [](MoveChar& c, ActorMove& m) {
         // Overrides the airborne flag set in the loop below, because a bound has no time limit
         // here and needs the ground to end.
         c._bLanded = 1;
         m.setBoundInfo({0, 10, 0});
       },
       0.1f, "end 5"},
      {"turn to a direction",
       [](MoveChar&, ActorMove& m) { m.setTurnInfo(3.0f, Vector3f(1, 0, 0)); }, 1.0f, "end 6"},
  };
  for (const Case& c : cases) {
    MoveChar ch;
    // Airborne by default, so that the jump case can end only by its limit of 0.1 s and not by
    // landing.
    ch._bLanded = 0;
    // The list of ends lives in the Lua state shared by all cases. It is emptied before each
    // start, or the ends of earlier cases would be compared too.
    run("ends = {}");
    c.start(ch, *ch._pActorMove);
    ch._pActorMove->update(c.frame);
    EXPECT_EQ(ends(), std::vector<std::string>{c.end}) << c.name;
    EXPECT_EQ(ch._pActorMove->_syn._nForceStateCount, 0) << c.name;
  }
}

// An error raised in a script callback is logged once and goes no further. The state flag and the
// forced counter are still cleared, since a state left on would go on holding the character.
TEST_F(ActorMoveTest, AFailingEndCallbackLogsAndTheStateStillEnds) {
  installStateEnd(true);
  MoveChar c;
  c._pActorMove->setFreezeInfo(0.1f);
  c._pActorMove->update(0.2f);
  EXPECT_FALSE(c._pActorMove->isHaveState(MOVE_STATE_FREEZE));
  EXPECT_EQ(c._pActorMove->_syn._nForceStateCount, 0);
  EXPECT_EQ(linesWith(failureLine("ActorMove::callbackStateEnd", "")), 1);
  // The knock-fly callback runs under the same protocol.
  ASSERT_TRUE(run("function knock(actor) error('knock failed') end"));
  luabind::object knock = luabind::globals(L)["knock"];
  c._pActorMove->setKnockFlyInfo(1.0f, knock, {}, {50, 0, 50});
  c._pActorMove->setKnockFlyStepInfo(1, 0.0f, 0.0f, {1, 0, 1});
  c._pActorMove->update(0.1f);
  EXPECT_EQ(linesWith(failureLine("ActorMove::knockFlyCallback", "")), 1);
  // Only 0.1 s of the 1 s flight has passed, so the failed callback must not cut the knock-fly
  // short.
  EXPECT_TRUE(c._pActorMove->isHaveState(MOVE_STATE_KNOCKFLY));
}

TEST_F(ActorMoveTest, HeartThrobScalesTheTimeOfEveryState) {
  installStateEnd();
  MoveChar c;
  ActorMove& m = *c._pActorMove;
  // Frame time is multiplied by this factor before the states see it. The first frame of 0.3 s
  // counts as 0.6 s, which is less than the freeze of 1 s.
  m.setHeartThrob(2.0f);
  m.setFreezeInfo(1.0f);
  m.update(0.3f);
  EXPECT_TRUE(m.isHaveState(MOVE_STATE_FREEZE));
  m.update(0.3f);  // 1.2 s of scaled time
  EXPECT_FALSE(m.isHaveState(MOVE_STATE_FREEZE));
}

TEST_F(ActorMoveTest, ARunThatWouldOvershootEndsOnTheDestinationAndArrives) {
  installStateEnd();
  MoveChar c;
  c.SetSpeed(1.0f);
  // The run speed is this entry times the scale given to SetSpeed, here 10 * 1 = 10 units per
  // second.
  c._afSpeed[1] = 10.0f;
  c._vPosition = Vector3f(0, 0, 0);
  // The path holds one point, the same as the destination, so reaching it is the final arrival and
  // not a step to a next point.
  c._vecPath = {Vector3f(3, 0, 0)};
  c._vDestination = Vector3f(3, 0, 0);
  c._pActorMove->setRunInfo(RUN_STATE_DEST, Vector3f(3, 0, 0));
  // Throws away what the set-up recorded, so that the check at the end sees only the calls made by
  // the arrival.
  c.take();
  c._pActorMove->update(0.5f);  // 5 units in one frame
  // Without the clamp the character would stand at x = 5, two units past the goal.
  EXPECT_EQ(vecText(c._vPosition), "(3 0 0)");
  EXPECT_TRUE(c._vecPath.empty());
  // The arrival ended the path: StopMove sent its ability.
  EXPECT_EQ(c.take(), (std::vector<std::string>{"use 11 1 0 0"}));
}

// Each setRunInfo overload takes only the run states whose goal it can carry. The form without a
// goal may choose the normal state but does not switch the run on; the angle form does both.
TEST_F(ActorMoveTest, RunInfoNormalAloneDoesNotRunButAddMoveStateDoes) {
  MoveChar c;
  c.SetSpeed(1.0f);
  c._vPosition = Vector3f(0, 0, 0);
  c._vDirection = Vector3f(0, 0, 1);
  ActorMove& m = *c._pActorMove;
  m.setRunInfo(RUN_STATE_NORMAL);
  EXPECT_FALSE(m.isHaveState(MOVE_STATE_RUN));
  m.setRunInfo(1, 0.0f, false);  // by angle: runs along the facing
  EXPECT_TRUE(m.isHaveState(MOVE_STATE_RUN));
  m.update(1.0f);
  // Angle 0 keeps the facing (0, 0, 1), and one second at speed 1 gives z = 1.
  EXPECT_NEAR(c._vPosition.z, 1.0f, 1e-5f);
  m.setRunInfo(5, Vector3f(1, 0, 0));
  EXPECT_EQ(linesWith("[ActorMove::setRunInfo(Uint8, Vector3f&)] para nRunState invalid"), 1);
  // A run to a destination needs a position, so the overload that takes an angle refuses it. Each
  // log line names its overload, which shows which of them refused.
  m.setRunInfo(RUN_STATE_DEST, 0.0f, false);
  EXPECT_EQ(linesWith("[ActorMove::setRunInfo(Uint8, float)] para nRunState invalid"), 1);
  m.setRunInfo(2);
  EXPECT_EQ(linesWith("[ActorMove::setRunInfo(Uint8)] para nRunState invalid"), 1);
}

// A frame time below 0 (a clock that stepped back) or of no number moves
// nothing and winds no timer back.
TEST_F(ActorMoveTest, AFrameTimeBelowZeroOrNotFiniteCountsAsZero) {
  installStateEnd();
  const float bad[] = {-1.0f, -0.001f, -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  // Each bad frame is followed by a good one, since harm to a timer or a position may show only in
  // the next step.
  for (float dt : bad) {
    MoveChar c;
    c.SetSpeed(4.0f);
    c._vPosition = Vector3f(0, 0, 0);
    c._vDirection = Vector3f(0, 0, 1);
    ActorMove& m = *c._pActorMove;
    m.setRunInfo(1, 0.0f, false);
    m.update(dt);
    EXPECT_EQ(vecText(c._vPosition), "(0 0 0)") << dt;
    m.update(0.5f);
    // Speed 4 for 0.5 s gives 2 units. Had the frame of -1 s been counted, the character would
    // first have gone back 4 units and would now stand at -2.
    EXPECT_NEAR(c._vPosition.z, 2.0f, 1e-5f) << dt;
    m.setFreezeInfo(0.5f);
    m.update(dt);
    m.update(0.6f);
    // A frame of -1 s would stretch the freeze from 0.5 s to 1.5 s, and a NaN in the timer would
    // make every later comparison with it false, so the freeze could never end.
    EXPECT_FALSE(m.isHaveState(MOVE_STATE_FREEZE)) << dt;
  }
}

// Run and turn goals from scripts: one that is no number leaves the run
// and the turn as they were.
TEST_F(ActorMoveTest, RunAndTurnGoalsThatAreNotFiniteAreRefused) {
  for (const char* bad : orvix::test::kNonFiniteTexts) {
    const float v = orvix::test::NonFiniteValue(bad);
    MoveChar c;
    ActorMove& m = *c._pActorMove;
    // A valid run and turn are set first. The refusals below are then measured against known
    // values and not against defaults.
    m.setRunInfo(RUN_STATE_DIR, Vector3f(1, 0, 0));
    m.setTurnInfo(2.0f, Vector3f(0, 0, 1));
    log_.clear();
    m.setRunInfo(RUN_STATE_DEST, Vector3f(v, 0, 0));
    m.setRunInfo(RUN_STATE_DIR, Vector3f(0, v, 0));
    m.setRunInfo(1, v, false);
    m.setTurnInfo(v);
    m.setTurnInfo(1.0f, Vector3f(0, 0, v));
    // The direction is good and only the speed is bad. Nothing may be stored before both are
    // checked, or the turn target would change to (1 0 0) while the old speed stayed.
    m.setTurnInfo(v, Vector3f(1, 0, 0));
    EXPECT_TRUE(m.isInRunState(RUN_STATE_DIR)) << bad;
    EXPECT_EQ(vecText(m._vRunDir), "(1 0 0)") << bad;
    EXPECT_EQ(vecText(m._vMoveDestPos), "(0 0 0)") << bad;
    EXPECT_EQ(m._fRunAngle, 0.0f) << bad;
    EXPECT_EQ(m.getTurnSpeed(), 2.0f) << bad;
    EXPECT_EQ(vecText(m._vTurnTarget), "(0 0 1)") << bad;
    // Three bad calls went to each function, and each must leave exactly one line.
    EXPECT_EQ(linesWith("[ActorMove::setRunInfo] refused ("), 3) << bad;
    EXPECT_EQ(linesWith("[ActorMove::setTurnInfo] refused ("), 3) << bad;
  }
}

// Three ways for a jump to end, each with a character of its own: the ground, the time limit and
// deep water.
TEST_F(ActorMoveTest, JumpTimeLimitAndDeepWaterLanding) {
  installStateEnd();
  {
    MoveChar c;
    c._bLanded = 0;
    // A limit of 0 means no limit. Ten frames of 0.1 s pass and the jump is still on, until the
    // landed flag is set.
    c._pActorMove->setJumpInfo(0.0f, Vector3f(0, 100, 0));
    for (int i = 0; i < 10; ++i) c._pActorMove->update(0.1f);
    EXPECT_TRUE(c._pActorMove->isHaveState(MOVE_STATE_JUMP)) << "no limit: until landing";
    c._bLanded = 1;
    c._pActorMove->update(0.1f);
    EXPECT_FALSE(c._pActorMove->isHaveState(MOVE_STATE_JUMP));
  }
  {
    MoveChar c;
    c._bLanded = 0;
    c._pActorMove->setHeartThrob(2.0f);
    c._pActorMove->setJumpInfo(0.5f, Vector3f(0, 100, 0));
    // The limit uses scaled time: 0.2 s at a factor of 2 is 0.4 s, still under 0.5 s.
    c._pActorMove->update(0.2f);
    EXPECT_TRUE(c._pActorMove->isHaveState(MOVE_STATE_JUMP));
    c._pActorMove->update(0.1f);  // 0.6 s scaled
    EXPECT_FALSE(c._pActorMove->isHaveState(MOVE_STATE_JUMP));
  }
  {
    MoveChar c;
    c._bLanded = 0;
    c.setBodySize(2.0f, 0.5f);
    c._nInWaterState = client::characters::INWATER_SWIM;
    c._vWaterContact = Vector3f(0, 10, 0);
    c._vPosition = Vector3f(4, 12, 4);
    c._pActorMove->setJumpInfo(0.0f, Vector3f(0, -1, 0));  // already falling
    c._pActorMove->update(0.1f);
    EXPECT_FALSE(c._pActorMove->isHaveState(MOVE_STATE_JUMP));
    // The water ends the jump although the landed flag is 0, and the character is put 0.9 of its
    // body height under the contact point: 10 - 0.9 * 2 = 8.2.
    EXPECT_NEAR(c._vPosition.y, 10.0f - 0.9f * 2.0f, 1e-5f);
  }
}

// The rate is the run speed divided by the model's own speed, with a cap of 2: 6 / 4 gives 1.5,
// while 40 / 4 would give 10 and is cut to 2. A divisor of 0 falls back to 1.
TEST_F(ActorMoveTest, TheAnimationRateIsCappedAndAZeroModelSpeedPlaysAtRateOne) {
  MoveChar c;
  c.SetSpeed(1.0f);
  ActorMove& m = *c._pActorMove;
  // The goal is far enough that the run outlasts all cases; even at speed 40 a frame of 0.01 s
  // covers just 0.4 units.
  m.setRunInfo(RUN_STATE_DEST, Vector3f(100, 0, 0));
  c._vDestination = Vector3f(100, 0, 0);
  struct Case {
    float runSpeed, modelSpeed, modelScaleY;
    float rate;
  };
  const Case cases[] = {
      {4.0f, 4.0f, 1.0f, 1.0f}, {6.0f, 4.0f, 1.0f, 1.5f}, {40.0f, 4.0f, 1.0f, 2.0f},
      {4.0f, 0.0f, 1.0f, 1.0f},  // zero model speed: the rate would be infinite
      {4.0f, 4.0f, 0.0f, 1.0f},  // zero scale likewise
  };
  for (const Case& k : cases) {
    c._afSpeed[1] = k.runSpeed;
    m.setModelMoveSpeed(k.modelSpeed);
    m.setModelScale(Vector3f(1, k.modelScaleY, 1));
    m.update(0.01f);
    EXPECT_FLOAT_EQ(m._fLastRate, k.rate) << k.runSpeed << " " << k.modelSpeed;
  }
}

TEST_F(ActorMoveTest, TheSpeedListCountsSecondsAndExpiresWithinShortFrames) {
  MoveChar c;
  ActorMove& m = *c._pActorMove;
  // The arguments are a delay of 0.1 s, a duration of 0.2 s and a rate of 0.5. After 0.05 s the
  // delay still holds; after 0.11 s the rate applies.
  m.setUpdateSpeed(0.1f, 0.2f, 0.5f);
  m.update(0.05f);
  EXPECT_FLOAT_EQ(m._fLastRate, 1.0f) << "still in its delay";
  m.update(0.06f);
  EXPECT_FLOAT_EQ(m._fLastRate, 0.5f);
  // Five frames of 0.05 s add 0.25 s, more than the 0.2 s the entry lasts.
  for (int i = 0; i < 5; ++i) m.update(0.05f);
  EXPECT_EQ(m.speedListLength(), 0) << "a list entry of 0.2 s must expire in frames of 0.05 s";
  // One more frame is run with the list empty, after which the rate must be back at 1.
  m.update(0.05f);
  EXPECT_FLOAT_EQ(m._fLastRate, 1.0f);
}

TEST_F(ActorMoveTest, TheMovingCycleStepsOncePerDurationAndNeverForAZeroDuration) {
  MoveChar c;
  ActorMove& m = *c._pActorMove;
  m.setMovingCycleBegin(true);
  // The duration is in milliseconds while update takes seconds, so a frame of 0.04 s adds 40.
  m.setMovingDuration(100);
  for (int i = 0; i < 5; ++i) m.update(0.04f);  // 200 ms
  // The time left over after a step has to carry on. The third frame reaches 120 ms and steps with
  // 20 left, and the fifth reaches 100 and steps again. Dropping those 20 ms would leave 80 at the
  // end and lose the second step.
  EXPECT_EQ(c.take(), (std::vector<std::string>{"step 1", "step 2"}));
  m.setMovingDuration(0);
  for (int i = 0; i < 5; ++i) m.update(0.04f);
  EXPECT_TRUE(c.take().empty()) << "a cycle of no length must not step every frame";
  m.setMovingCycleBegin(false);
  EXPECT_EQ(m._nMovingCycleTime, -1);
  EXPECT_EQ(m._nMovingCycleCount, 0);
}

// Tick set by hand through this global, so the test knows exactly when each water effect falls
// due.
uint32_t g_moveTestTick = 0;
uint32_t moveTestTick() { return g_moveTestTick; }

TEST_F(ActorMoveTest, WaterEffectsFollowTheTickWithTheirNamesAndCounts) {
  client::characters::setCharTickSource(&moveTestTick);
  // With the shortest and longest interval equal, the chosen interval can only be 100 ticks, so
  // the due times can be worked out in advance.
  ASSERT_TRUE(
      run("Actor = {PLAY_EFFECT_INWATER_TIME_MIN = 100, PLAY_EFFECT_INWATER_TIME_MAX = 100,"
          " FLOAT_SWIM_EFFECT_MULTIPLE = 2, EFFECT_FLOAT = 'floaty'}"));
  // The settings are read from the script table at this call, so the table must be filled first.
  ActorMove::loadWaterEffectConfig();
  MoveChar c;
  c._nInWaterState = client::characters::INWATER_TREAD;
  c._vWaterContact = Vector3f(1, 2, 3);
  ActorMove& m = *c._pActorMove;
  g_moveTestTick = 1000;
  m.update(0.01f);  // starts the timer
  EXPECT_EQ(m._nWaterEffectTime, 1100u);
  // The timer stands at 1100, so 1050 is too early and the other four ticks are each due, one
  // interval apart. With a multiple of 2, four due ticks give two effects.
  for (uint32_t t : {1050u, 1100u, 1200u, 1300u, 1400u}) {
    g_moveTestTick = t;
    m.update(0.01f);
  }
  // Still water: one effect on every second tick.
  EXPECT_EQ(effects_.log,
            (std::vector<std::string>{"floaty at (1 2.02 3) x1", "floaty at (1 2.02 3) x1"}));
  effects_.log.clear();
  m.setRunInfo(1, 2.0f, false);  // swimming backwards
  g_moveTestTick = 1500;
  m.update(0.01f);
  EXPECT_EQ(effects_.log, (std::vector<std::string>{"water_swimback at (1 2.02 3) x1"}));
  c._nInWaterState = client::characters::INWATER_NONE;
  m.update(0.01f);
  // Leaving the water sets the timer to 0, so the next time in the water starts a new interval
  // instead of finishing the old one.
  EXPECT_EQ(m._nWaterEffectTime, 0u);
  ASSERT_TRUE(
      run("Actor = {PLAY_EFFECT_INWATER_TIME_MIN = 100, PLAY_EFFECT_INWATER_TIME_MAX = 200,"
          " FLOAT_SWIM_EFFECT_MULTIPLE = 3, EFFECT_FLOAT = 'water_float'}"));
  // The settings belong to the class and not to one controller, so they outlive this test. Loading
  // others here keeps the short interval and the name "floaty" out of later tests.
  ActorMove::loadWaterEffectConfig();
}

TEST_F(ActorMoveTest, TurnStepsTurnTheCharacterAndTheUsersCamera) {
  installStateEnd();
  MoveChar c;
  // The camera turns along only because this character is the user's own; the angle logged is 1
  // radian per second for 0.5 s.
  world_.user = &c;
  c._vDirection = Vector3f(1, 0, 0);
  ActorMove& m = *c._pActorMove;
  m.resetTurnTime(10.0f);
  m.setTurnInfo(1.0f);
  m.update(0.5f);
  EXPECT_EQ(world_.log, (std::vector<std::string>{"camera 0.5000"}));
  EXPECT_NEAR(c._vDirection.x, std::cos(0.5f), 1e-5f);
  // Turning to a direction stops on it once passed.
  m.setTurnInfo(2.0f, Vector3f(0, 0, -1));
  // Each frame turns 0.4 radians, so the goal is unlikely to be met exactly and the facing has to
  // be set onto it once passed. The limit of ten frames keeps a turn that never ends from hanging
  // the test.
  for (int i = 0; i < 10 && m.isHaveState(MOVE_STATE_TURN); ++i) m.update(0.2f);
  EXPECT_FALSE(m.isHaveState(MOVE_STATE_TURN));
  EXPECT_EQ(vecText(c._vDirection), "(0 0 -1)");
  // The first turn was replaced while it was running, and that reports no end; only the finished
  // turn does.
  EXPECT_EQ(ends(), std::vector<std::string>{"end 6"});
}

TEST_F(ActorMoveTest, RunWallFollowsTheWallAndEndsWithoutOne) {
  installStateEnd();
  MoveChar c;
  c.SetSpeed(1.0f);
  c._vDirection = Vector3f(0, 0, 1);
  c.hasWall = true;
  c.wallNormal = Vector3f(1, 0, 0);
  ActorMove& m = *c._pActorMove;
  m.setRunWallInfo(5.0f);
  m.update(0.1f);
  EXPECT_EQ(c.take(), std::vector<std::string>{"wall left"});
  // A wall with its normal along x is followed along z. The sign is left open because either way
  // along the wall is a valid run.
  EXPECT_NEAR(std::fabs(c._vDirection.z), 1.0f, 1e-5f);
  c.hasWall = false;
  m.update(0.1f);
  // Only 0.2 s of the 5 s have passed, so it is the missing wall that ends the state and not the
  // time.
  EXPECT_FALSE(m.isHaveState(MOVE_STATE_RUNWALL));
  EXPECT_EQ(vecText(c._vDirection), "(0 0 1)");
  EXPECT_EQ(ends(), std::vector<std::string>{"end 3"});
}

TEST_F(ActorMoveTest, TheScriptClassAndItsTablesReachTheController) {
  MoveChar c;
  luabind::globals(L)["A"] = c._objActor;
  // Calls every bound method with real Lua arguments, so an overload that luabind cannot match
  // fails the chunk here. The values are then checked on the C++ side.
  ASSERT_TRUE(run(R"lua(
local m = A._pActorMove
assert(ACTOR_MOVESTATE.MOVE_STATE_RUN == 7 and ACTOR_MOVESTATE.MOVE_STATE_FREEZE == 0)
assert(ACTOR_RUNSTATE.RUN_STATE_DIR == 3 and MOVETOWARDS.MOVETOWARDS_RIGHT == 8)
assert(TURNTOWARDS.TURNTOWARDS_RIGHT == 2)
m:setFreezeInfo(1.5)
m:setRunInfo(ACTOR_RUNSTATE.RUN_STATE_DIR, Vector3f(1, 0, 0))
m:setRunInfo(ACTOR_RUNSTATE.RUN_STATE_ANGLE, 0.5, true)
m:setRunInfo(ACTOR_RUNSTATE.RUN_STATE_NORMAL)
m:setTurnInfo(2.0)
m:setTurnInfo(-2.0, Vector3f(0, 0, 1))
m:setJumpInfo(0.5, Vector3f(1, 2, 3))
m:resetJumpSpeed(Vector3f(7, 8, 9))
m:setBoneRotation(true, 'head', 'spine')
m:setUpdateSpeed(0, 1, 0.5)
probe = {m:isHaveState(0), m:isHaveState(9), m:getJumpingTime(), m:isInRunState(0),
         m:getTurnSpeed()}
)lua"));
  ActorMove& m = *c._pActorMove;
  EXPECT_TRUE(m.isHaveState(MOVE_STATE_FREEZE));
  // The last setRunInfo call chose the normal state, which does not stop the run the earlier calls
  // had begun.
  EXPECT_TRUE(m.isHaveState(MOVE_STATE_RUN));
  EXPECT_TRUE(m.isHaveState(MOVE_STATE_TURN));
  EXPECT_TRUE(m.isHaveState(MOVE_STATE_JUMP));
  // resetJumpSpeed replaces x and z but keeps y at 2, so a change of direction in the air does not
  // alter the rise or fall.
  EXPECT_EQ(vecText(m._vJumpSpeed), "(7 2 9)");
  EXPECT_FLOAT_EQ(m._fTurnSpeed, -2.0f);
  EXPECT_EQ(m._sBoneHead, "head");
  // Freeze is the only forced state among the four that are on.
  EXPECT_EQ(m._syn._nForceStateCount, 1);
  EXPECT_EQ(m.speedListLength(), 1);
  luabind::object probe = luabind::globals(L)["probe"];
  // Lua lists count from 1, so entry 1 answers isHaveState(0), entry 2 isHaveState(9) and entry 4
  // isInRunState(0).
  EXPECT_TRUE(luabind::object_cast<bool>(probe[1]));
  EXPECT_FALSE(luabind::object_cast<bool>(probe[2]));
  EXPECT_TRUE(luabind::object_cast<bool>(probe[4]));
}

// Synchronisation.
using SynchronizeTest = MovementTest;

// The distance between the character and the server's position decides how a reported run begins:
// a small gap is ignored, a large one is closed by a jump to the position, and one in between is
// run off first.
TEST_F(SynchronizeTest, ReportsAreAcceptedSnappedOrCaughtUpByDistance) {
  MoveChar c;
  c.SetSpeed(1.0f);
  c._afSpeed[1] = 4.0f;
  auto& syn = c._pActorMove->_syn;
  struct Case {
    const char* name;
    Vector3f server;
    std::vector<std::string> calls;
    Vector3f position;
  };
  const Case cases[] = {
      {"0.4 away starts at once", {0.4f, 0, 0}, {"force 5"}, {0, 0, 0}},
      {"10 away snaps first", {10, 0, 0}, {"force 5"}, {10, 0, 0}},
      {"3 away behind runs to it", {0, 0, -3}, {"moveToPos (0 0 -3) 0 5"}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    c._vPosition = Vector3f(0, 0, 0);
    c.forwardMoveToPos = false;
    c.take();
    syn.synRun(k.server, 5, Vector3f(1, 0, 0), 0.0f);
    std::vector<std::string> calls;
    // Other recorded calls are skipped, as only the start of the run and the catch-up tell the
    // three answers apart.
    for (const std::string& s : c.take())
      if (s.rfind("force", 0) == 0 || s.rfind("moveToPos", 0) == 0) calls.push_back(s);
    EXPECT_EQ(calls, k.calls) << k.name;
    EXPECT_EQ(vecText(c._vPosition), vecText(k.position)) << k.name;
  }
  // These values come from the last case, so the catch-up case has to stay at the end of the
  // table. While catching up, the time factor is 2, which makes the character run twice as fast.
  EXPECT_EQ(syn._nCurSynState, 3u);
  EXPECT_FLOAT_EQ(c._pActorMove->_fHeartThrob, 2.0f);
  // The arrival at the server's position starts the pending run.
  EXPECT_TRUE(c.onArriveDest());
  EXPECT_EQ(c.take(), std::vector<std::string>{"force 5"});
  EXPECT_FLOAT_EQ(c._pActorMove->_fHeartThrob, 1.0f);
  // The pending run was used up by the first arrival, so a second one finds nothing to start.
  EXPECT_FALSE(syn.onArrived());
}

TEST_F(SynchronizeTest, ARunnerAheadWaitsThenRuns) {
  MoveChar c;
  c.SetSpeed(1.0f);
  c._afSpeed[1] = 4.0f;
  c._vPosition = Vector3f(2, 0, 0);
  auto& syn = c._pActorMove->_syn;
  syn.synRun(Vector3f(0, 0, 0), 5, Vector3f(1, 0, 0), 0.0f);
  // The character is 2 units ahead at 4 units per second, so it waits 2 / 4 = 0.5 s for the server
  // to draw level. The first frame of 0.3 s is too short; the second brings it to 0.6 s.
  EXPECT_FLOAT_EQ(syn._fWaitTime, 0.5f);
  c.take();
  c._pActorMove->update(0.3f);
  EXPECT_TRUE(c.take().empty());
  c._pActorMove->update(0.3f);
  EXPECT_EQ(c.take(), std::vector<std::string>{"force 5"});
}

TEST_F(SynchronizeTest, WithoutARunSpeedTheRunStartsAtOnce) {
  MoveChar c;  // the speed scale starts at 0
  c._vPosition = Vector3f(2, 0, 0);
  auto& syn = c._pActorMove->_syn;
  // The gap is 2 units as in the test above, but the run speed is 0, so there is no finite time to
  // wait and the run must start without one.
  syn.synRun(Vector3f(0, 0, 0), 5, Vector3f(1, 0, 0), 0.0f);
  EXPECT_TRUE(std::isfinite(syn._fWaitTime));
  const auto calls = c.take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "force 5"), calls.end())
      << "a wait of distance / 0 would never end";
}

TEST_F(SynchronizeTest, ForcedStatesStartEveryReportAtOnce) {
  MoveChar c;
  // The roll is a forced state. A gap of 3 units would otherwise be closed first, but here the
  // position is left alone and just the order and its destination are taken over.
  c._pActorMove->setRollInfo(5.0f, {}, {}, {100, 0, 100});
  c._vPosition = Vector3f(3, 0, 0);
  c._pActorMove->_syn.synRunToPos(Vector3f(0, 0, 0), 8, Vector3f(5, 0, 5));
  const auto calls = c.take();
  EXPECT_EQ(calls.back(), "force 8");
  EXPECT_EQ(vecText(c._vDestination), "(5 0 5)");
  EXPECT_EQ(vecText(c._vPosition), "(3 0 0)");
}

TEST_F(SynchronizeTest, ReportsThatAreNotFiniteChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  MoveChar c;
  auto& syn = c._pActorMove->_syn;
  // The bad value sits in a different argument or report kind each time, so every entry point has
  // to check all it is given.
  syn.synRun(Vector3f(nan, 0, 0), 5, Vector3f(1, 0, 0), 0);
  syn.synRunToPos(Vector3f(0, 0, 0), 5, Vector3f(0, inf, 0));
  syn.synTurnToDir(Vector3f(0, 0, 0), 5, Vector3f(1, 0, 0), nan);
  syn.synStop(Vector3f(0, 0, 0), 5, Vector3f(nan, 0, 0));
  syn.synDir(Vector3f(0, 0, inf), Vector3f(1, 0, 0));
  EXPECT_EQ(syn._nSynState, 0u);
  // A report refused halfway could leave a pending turn or direction that a later update would
  // carry out, so the flags are checked as well as the calls.
  EXPECT_EQ(syn._bTurnPending, 0);
  EXPECT_EQ(syn._bDirPending, 0);
  EXPECT_TRUE(c.take().empty());
  EXPECT_EQ(vecText(c._vPosition), "(0 0 0)");
  EXPECT_EQ(linesWith("report that is not finite refused"), 5);
}

}  // namespace
}  // namespace cvchars::test
