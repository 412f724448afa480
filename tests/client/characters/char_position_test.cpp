// Position, direction, stops, actions and the timed hit reactions, the
// vehicle branches, paths and arrival, turning, moving to positions and
// the per-frame model placement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "movement_fixture.h"
#include "orvix/engine/ntransform.h"
#include "script/event_dispatcher.h"
#include "support/non_finite_cases.h"

namespace cvchars::test {
namespace {

using PositionTest = MovementTest;

TEST_F(PositionTest, PositionsThatAreNotFiniteOrOutOfBoundAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The bound is inclusive: 1000000 is accepted further down, while 1000001 is refused on a single
  // axis. Both setters share this rule, and the sign makes no difference.
  MoveChar c;
  c._vPosition = Vector3f(1, 2, 3);
  c._bTransformDirty = 0;
  EXPECT_TRUE(c.setPosition(Vector3f(1.0005f, 2.0005f, 3.0005f)));
  EXPECT_EQ(vecText(c._vPosition), "(1 2 3)");
  EXPECT_EQ(c._bTransformDirty, 0) << "a change within 0.001 changes nothing";
  // One bad component is enough to refuse the whole vector. Five entries give five log lines for
  // each of the two setters, because each one reports under its own name.
  const Vector3f refused[] = {
      {nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}, {1000001, 0, 0}, {0, -2e6f, 0}};
  for (const Vector3f& p : refused) {
    EXPECT_FALSE(c.setPosition(p)) << vecText(p);
    EXPECT_FALSE(c.setPositionDirectly(p)) << vecText(p);
  }
  EXPECT_EQ(vecText(c._vPosition), "(1 2 3)");
  EXPECT_EQ(linesWith("[CClientCharBase::setPosition] invalid postion!"), 5);
  EXPECT_EQ(linesWith("[CClientCharBase::setPositionDirectly] invalid postion!"), 5);
  EXPECT_TRUE(c.setPosition(Vector3f(1000000, 0, -1000000)));
  // Both direction setters report under the same setDirection tag, so the count below is 2. The
  // starting direction (0 0 1) survives both calls.
  c.setDirection(Vector3f(nan, 0, 1));
  c.SetDir(Vector3f(0, inf, 1));
  EXPECT_EQ(vecText(c._vDirection), "(0 0 1)");
  EXPECT_EQ(linesWith("[CClientCharBase::setDirection] invalid direction!"), 2);
  // The origin itself is refused as a snap target, while a point 0.3 away on x and z is taken.
  EXPECT_FALSE(c.snapToPosition(Vector3f(0, 0, 0)));
  EXPECT_TRUE(c.snapToPosition(Vector3f(0.3f, 0, 0.3f)));
}

TEST_F(PositionTest, TurnsAreSmoothedExceptWhileRunningStraight) {
  MoveChar c;
  c.SetDir(Vector3f(1, 0, 0));
  EXPECT_FLOAT_EQ(c._fTurnDuration, 0.3f) << "a standing character always blends";
  // With the moving flag set, the same kind of quarter turn gets a duration of 0, so the new
  // direction shows at once.
  c._bMoving = 1;
  c.SetDir(Vector3f(0, 0, 1));
  EXPECT_FLOAT_EQ(c._fTurnDuration, 0.0f);
  // The angle is converted with pi as 3.14159, so 90 degrees becomes 1.570795 and x comes out near
  // 1.3e-6, not 0. The float comparison is tight enough to fail if the conversion used a more
  // exact pi.
  c.setDirByAngle(90.0f, false);
  EXPECT_FLOAT_EQ(c._vDirection.x, std::cos(1.5707950f));
  EXPECT_FLOAT_EQ(c._vDirection.z, std::sin(1.5707950f));
  // Only after the character becomes the local user is its turn expected in the world log, as the
  // x and z of the new direction.
  world_.user = &c;
  world_.log.clear();
  c.setDirXZ(1, 0);
  EXPECT_EQ(world_.log, std::vector<std::string>{"map 1 0"});
  // Facing the camera tells which side it was on.
  c._vDirection = Vector3f(0, 0, 1);
  // The camera vector's height of 0.5 is dropped, leaving a unit heading in the ground plane. The
  // second call starts from the heading the first one left, (1 0 0), and turns the other way,
  // hence the opposite answer.
  world_.camera = Vector3f(1, 0.5f, 0);
  EXPECT_TRUE(c.turnToCamera());
  EXPECT_EQ(vecText(c._vDirection), "(1 0 0)");
  world_.camera = Vector3f(0, 0, 1);
  EXPECT_FALSE(c.turnToCamera());
}

TEST_F(PositionTest, ModesFacingOnContactAndTheFrontTest) {
  MoveChar c;
  c._vPosition = Vector3f(1, 2, 3);
  c._vDirection = Vector3f(-1, 0.5f, 0);
  // The spin angle is taken from the horizontal heading alone: (-1, 0) gives pi, and the y of 0.5
  // has no part in it.
  c.setMoveMode(client::characters::MOVEMODE_ROTATE);
  EXPECT_NEAR(c._fSpinAngle, 3.14159250f, 1e-5f);
  // Entering flight also flattens the direction, so the y of 0.5 set above becomes 0.
  c.setMoveMode(client::characters::MOVEMODE_FLY);
  EXPECT_EQ(vecText(c._vPosition), "(1 2.5 3)") << "a world character rises by 0.5";
  EXPECT_FLOAT_EQ(c._vDirection.y, 0.0f);
  // A character built with type 2 does not rise from its height; its y goes from 2 to 0.
  MoveChar preview(2);
  preview._vPosition = Vector3f(1, 2, 3);
  preview.setMoveMode(client::characters::MOVEMODE_FLY);
  EXPECT_EQ(vecText(preview._vPosition), "(1 0 3)");
  // The front test within an angle.
  c._vPosition = Vector3f(0, 0, 0);
  c._vDirection = Vector3f(1, 0, 0);
  // The target (5, 1) lies about 11 degrees off the heading and passes; (1, 5) lies about 79
  // degrees off and fails the same limit of 30. The last target is about 89.9 degrees off, just
  // inside the cap that replaces 400.
  EXPECT_TRUE(c.isTargetFront(Vector3f(5, 0, 1), 30));
  EXPECT_FALSE(c.isTargetFront(Vector3f(1, 0, 5), 30));
  EXPECT_TRUE(c.isTargetFront(Vector3f(0.01f, 0, 5), 400)) << "at most 90 degrees";
  // Facing a contact and back.
  MoveChar other;
  other._vPosition = Vector3f(0, 0, 4);
  c.faceCharacterTemporarily(&other);
  EXPECT_EQ(vecText(c._vDirection), "(1 0 0)") << "only with the flag";
  c._bFaceOnContact = 1;
  c._nCurAction = 3;
  // Empties the recorded calls, so the list checked next holds only what facing the contact
  // caused.
  c.take();
  c.faceCharacterTemporarily(&other);
  EXPECT_EQ(vecText(c._vDirection), "(0 0 1)");
  EXPECT_EQ(c.take(), (std::vector<std::string>{"relax", "use 11 0 0 1"}));
  c.faceCharacterTemporarily(&other);  // already facing: nothing
  EXPECT_TRUE(c.take().empty());
  // The direction from before the first contact comes back, so the repeated call above must not
  // have saved the already turned direction over it.
  c.restoreFacing();
  EXPECT_EQ(vecText(c._vDirection), "(1 0 0)");
  EXPECT_EQ(c._bFacingContact, 0);
}

TEST_F(PositionTest, StopsSendTheirAbilities) {
  MoveChar c;
  // Position and destination start equal, so the character is already where it was heading when
  // StopMove is called.
  c._vPosition = c._vDestination = Vector3f(2, 0, 2);
  c.StopMove();
  EXPECT_EQ(c.take(), std::vector<std::string>{"use 11 1 0 0"});
  c._bMoving = 1;
  // The stop is carried out once: this call uses up the moving flag, and the repeat below finds
  // nothing to do.
  c.updateStopMove(0);
  EXPECT_EQ(c.take(), (std::vector<std::string>{"stand", "use 11 0 0 1"}));
  c.updateStopMove(0);
  EXPECT_TRUE(c.take().empty());
  c.stopTurn();
  EXPECT_EQ(c.take(), std::vector<std::string>{"use 14 1 0 0"});
}

TEST_F(PositionTest, TimedActionsRunTheirLimitAndKnockBackHandsOver) {
  MoveChar c;
  EXPECT_FLOAT_EQ(c._fActionTimeLimit, 0.5f) << "the limit starts at the shift's length";
  // Two steps of 0.3 straddle the limit of 0.5: at 0.3 the action still runs, at 0.6 it has ended.
  // Action 33 is left out because it does not simply end, as the next block shows.
  for (int32_t action : {6, 31, 32, 34}) {
    c.setAction(action, 0);
    EXPECT_TRUE(c._bActionTimed) << action;
    EXPECT_EQ(c._nTimedAction, action);
    c.updateTimedAction(0.3f);
    EXPECT_TRUE(c._bActionTimed) << action;
    c.updateTimedAction(0.3f);
    EXPECT_FALSE(c._bActionTimed) << action;
  }
  c.take();
  // When action 33 passes its limit, the timed state stays on and switches to action 6, with a
  // flag marking where it came from. That second action then needs its own time to run out before
  // the flag clears.
  c.setAction(33, 0);
  c.updateTimedAction(0.6f);
  EXPECT_TRUE(c._bActionTimed);
  EXPECT_EQ(c._nTimedAction, 6);
  EXPECT_EQ(c._bFromKnockBackEnd, 1);
  EXPECT_EQ(c.take(), std::vector<std::string>{"hurted"});
  c.updateTimedAction(0.6f);
  EXPECT_EQ(c._bFromKnockBackEnd, 0);
  // The other actions by number.
  c.setAction(0, 0);
  c.setAction(2, 0);
  c.setAction(4, 0);
  EXPECT_EQ(c.take(), (std::vector<std::string>{"stand", "use 11 0 0 1", "run", "use 15 0 0 1",
                                                "use 16 0 0 1"}));
}

TEST_F(PositionTest, ACharacterOnAVehicleWalksInTheVehiclesFrame) {
  MoveChar vehicle;
  vehicle.hasMatrix = true;
  // A quarter turn about y maps the world's x axis onto the vehicle's z axis. The seat offset and
  // seat direction are therefore expected on z, compared by size only, while the world direction
  // stays (1 0 0).
  vehicle.matrix.MakeRotation(1.5707964f, 0, 1, 0);
  world_.vehicle = &vehicle;
  MoveChar c;
  c._mpidVehicle = orvix::kernel::bxMPID(7, 0);
  c.setPosition(Vector3f(1, 0, 0));
  EXPECT_NEAR(c._vSeatOffset.x, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(c._vSeatOffset.z), 1.0f, 1e-5f);
  c.setDirection(Vector3f(1, 0, 0));
  EXPECT_NEAR(std::fabs(c._vSeatDir.z), 1.0f, 1e-5f);
  EXPECT_EQ(vecText(c._vDirection), "(1 0 0)");
  // A driver's request moves the vehicle with tolerance 5.
  RecordingSeat seat;
  vehicle.seat = &seat;
  // The vehicle only records the request, while the character runs the real moveToPos. That makes
  // it visible that the caller's tolerance of 0.5 is replaced by 5.
  vehicle.forwardMoveToPos = false;
  c._cSeatPos = 0;
  c.forwardMoveToPos = true;
  c._vPosition = Vector3f(0, 0, 0);
  EXPECT_EQ(c.moveToPos(Vector3f(9, 0, 9), false, 0.5f), 1);
  EXPECT_EQ(vehicle.take(), std::vector<std::string>{"moveToPos (9 0 9) 0 5"});
  // Without the driver role the request is no longer passed on: the character follows its own
  // route, which is why one is supplied, and the vehicle records nothing.
  seat.driver = false;
  world_.route = {Vector3f(9, 0, 9)};
  EXPECT_EQ(c.moveToPos(Vector3f(9, 0, 9), false, 0.5f), 1);
  EXPECT_TRUE(vehicle.take().empty());
}

// Paths and arrival.
using PathTest = MovementTest;

TEST_F(PathTest, AOnePointPathEndsWithStopEventRequestAndScript) {
  // The script counts arrivals in a global. Both rounds add to it, so the final 2 shows that the
  // handler runs for the local user and for another character alike.
  ASSERT_TRUE(run("arrived = 0\nAi = {onArrived = function(unit) arrived = arrived + 1 end}"));
  for (bool user : {true, false}) {
    MoveChar c;
    c._nCharType = 1;
    c.type = 1;
    c.dbid = 42;
    MoveChar other;
    world_.user = user ? &c : &other;
    other.type = 1;
    other.dbid = 43;
    world_.log.clear();
    c.runToPos({Vector3f(5, 0, 0)}, 1);
    EXPECT_EQ(vecText(c._vDestination), "(5 0 0)");
    const auto started = c.take();
    EXPECT_EQ(started.back(), "use 12 1 0 1");
    c.OnArriveDestPos();
    EXPECT_TRUE(c._vecPath.empty());
    EXPECT_EQ(c.take(), std::vector<std::string>{"use 11 1 0 0"});
    int sends = 0;
    // The arrival request goes out only for the local user, exactly once. The log was cleared
    // before the run, so an extra send at the start would also be counted.
    for (const std::string& line : world_.log)
      if (line.rfind("send", 0) == 0) {
        ++sends;
        EXPECT_EQ(line, "send 154 4");
      }
    EXPECT_EQ(sends, user ? 1 : 0);
  }
  luabind::object arrived = luabind::globals(L)["arrived"];
  EXPECT_EQ(luabind::object_cast<int>(arrived), 2);
  run("arrived = nil");
}

TEST_F(PathTest, PathsRunPointByPointAndKeepTheirInvariant) {
  MoveChar c;
  const std::vector<Vector3f> path{{1, 0, 0}, {2, 0, 0}, {3, 0, 3}};
  c.runToPos(path, 0);
  Vector3f last;
  EXPECT_TRUE(c.getAutoMoveDestPos(last));
  EXPECT_EQ(vecText(last), "(3 0 3)");
  // While a path is active, the destination equals its front point. Each arrival drops the front
  // and moves on to the next, so three arrivals empty this path and getAutoMoveDestPos then
  // answers false.
  for (size_t i = 0; i < path.size(); ++i) {
    ASSERT_FALSE(c._vecPath.empty());
    EXPECT_EQ(vecText(c._vDestination), vecText(c._vecPath.front()));
    c.OnArriveDestPos();
  }
  EXPECT_FALSE(c.getAutoMoveDestPos(last));
  // An empty path stops and keeps the destination.
  c._vDestination = Vector3f(8, 0, 8);
  c.take();
  c.runToPos({}, 0);
  EXPECT_EQ(c.take(), std::vector<std::string>{"use 11 1 0 0"});
}

TEST_F(PathTest, TheLocalPlayerRunsOnlyWhereTheMapAllowsIt) {
  MoveChar c;
  c._nCharType = 1;
  // Two separate conditions block the run: the map's auto-move permission, and then a level of 0
  // even with the permission given. Either way no path is stored, and the first case also checks
  // that no ability is used.
  world_.autoMove = false;
  c.runToPos({Vector3f(5, 0, 0)}, 0);
  EXPECT_TRUE(c._vecPath.empty());
  EXPECT_TRUE(c.take().empty());
  world_.autoMove = true;
  world_.level = 0;
  c.runToPos({Vector3f(5, 0, 0)}, 0);
  EXPECT_TRUE(c._vecPath.empty());
}

TEST_F(PathTest, TurnToDirGivesSignedTurnTimes) {
  MoveChar c;
  struct Case {
    const char* name;
    Vector3f dir;
    float time;
  };
  // The time is the angle divided by a default speed of 6.28, so a half turn takes about 0.5 and a
  // quarter turn about 0.25. The loop compares sizes only; the two turns after it check that left
  // and right get opposite signs.
  const Case cases[] = {
      {"same", {1, 0, 0}, 0.0f},
      {"opposite", {-1, 0, 0}, 3.14159265f / 6.28f},
      {"left", {0, 0, 1}, -1.5707964f / 6.28f},
      {"right", {0, 0, -1}, 1.5707964f / 6.28f},
  };
  for (const Case& k : cases) {
    c._vDirection = Vector3f(1, 0, 0);
    c.turnToDir(k.dir);
    EXPECT_NEAR(std::fabs(c._fTurnTime), std::fabs(k.time), 1e-4f) << k.name;
    EXPECT_EQ(c.take(), std::vector<std::string>{"use 13 0 0 1"}) << k.name;
  }
  c._vDirection = Vector3f(1, 0, 0);
  c.turnToDir(Vector3f(0, 0, 1));
  const float left = c._fTurnTime;
  c._vDirection = Vector3f(1, 0, 0);
  c.turnToDir(Vector3f(0, 0, -1));
  EXPECT_LT(left * c._fTurnTime, 0.0f);
  // A script speed of 3.14 doubles the quarter turn to about 0.5. Zero, infinity, NaN and a string
  // all fall back to 6.28, which keeps the division finite.
  const char* speeds[] = {"3.14", "0", "1/0", "0/0", "'fast'"};
  const float expected[] = {1.5707964f / 3.14f, 1.5707964f / 6.28f, 1.5707964f / 6.28f,
                            1.5707964f / 6.28f, 1.5707964f / 6.28f};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(run(std::string("ActorLua = {AvgTurnSpeed = ") + speeds[i] + "}"));
    c._vDirection = Vector3f(1, 0, 0);
    c.turnToDir(Vector3f(0, 0, -1));
    EXPECT_NEAR(std::fabs(c._fTurnTime), expected[i], 1e-4f) << speeds[i];
    EXPECT_TRUE(std::isfinite(c._fTurnTime)) << speeds[i];
  }
}

// Goals that are no numbers never reach the abilities: the turn and the
// run stay as they were.
TEST_F(PathTest, GoalsThatAreNotFiniteAreRefused) {
  for (const char* bad : orvix::test::kNonFiniteTexts) {
    const float v = orvix::test::NonFiniteValue(bad);
    MoveChar c;
    c._vDirection = Vector3f(1, 0, 0);
    // A valid run and a valid turn come first, so the refused calls have a known goal, time and
    // path that they could wrongly overwrite.
    c.runToPos({Vector3f(5, 0, 0)}, 0);
    c.turnToDir(Vector3f(0, 0, 1));
    const Vector3f turnGoal = c._vTurnDestDir;
    const float turnTime = c._fTurnTime;
    c.take();
    log_.clear();
    // turnToPos reports through turnToDir, so these two refusals leave two lines under the one
    // tag.
    EXPECT_FALSE(c.turnToDir(Vector3f(v, 0, 1))) << bad;
    EXPECT_FALSE(c.turnToPos(Vector3f(0, v, 0))) << bad;
    // The first point is valid and only the last is bad, yet the whole path is refused. Otherwise
    // the destination would have become (6 0 0).
    c.runToPos({Vector3f(6, 0, 0), Vector3f(7, 0, v)}, 0);
    EXPECT_EQ(vecText(c._vTurnDestDir), vecText(turnGoal)) << bad;
    EXPECT_EQ(c._fTurnTime, turnTime) << bad;
    EXPECT_EQ(vecText(c._vDestination), "(5 0 0)") << bad;
    ASSERT_EQ(c._vecPath.size(), 1u) << bad;
    EXPECT_TRUE(c.take().empty()) << bad << ": no ability used";
    EXPECT_EQ(linesWith("[CClientCharBase::turnToDir] refused ("), 2) << bad;
    EXPECT_EQ(linesWith("[CClientCharBase::runToPos] refused ("), 1) << bad;
  }
}

TEST_F(PathTest, MovingToPositionsAnswersByDistanceAndRoute) {
  MoveChar c;
  c._vPosition = Vector3f(0, 0, 0);
  // The answers are 0 when there is nothing left to walk, 1 when a move starts and 2 when the
  // position cannot be reached. A target 0.05 away counts as already reached.
  EXPECT_EQ(c.moveToPos(Vector3f(0.05f, 0, 0), true, 5.0f), 0);
  world_.log.clear();
  world_.onMesh = false;  // and no collision space: no ground either
  EXPECT_EQ(c.moveToPos(Vector3f(20, 0, 0), true, 5.0f), 2);
  EXPECT_TRUE(world_.log.empty()) << "refused before any path";
  world_.onMesh = true;
  world_.noRoute = true;
  EXPECT_EQ(c.moveToPos(Vector3f(20, 0, 0), true, 5.0f), 2);
  world_.noRoute = false;
  world_.route = {Vector3f(10, 0, 0), Vector3f(20, 0, 0)};
  EXPECT_EQ(c.moveToPos(Vector3f(20, 0, 0), true, 5.0f), 1);
  EXPECT_EQ(c._vecPath.size(), 2u);
  // The length runs from the character through each path point: 10 to the first and 10 more to the
  // second.
  EXPECT_FLOAT_EQ(c.getPathLength(Vector3f(20, 0, 0)), 20.0f);
  // Near a position: the path ends the distance before the target.
  c._vecPath.clear();
  // Going back 3 from the end at 20 lands at 17 on the second segment, so both points stay and
  // only the last one moves. Going back 15 lands at 5, before the first point at 10, and that
  // gives 0 below.
  EXPECT_EQ(c.moveNearPos(Vector3f(20, 0, 0), 3.0f, false), 1);
  ASSERT_EQ(c._vecPath.size(), 2u);
  EXPECT_EQ(vecText(c._vecPath.back()), "(17 0 0)");
  // A cut on the first segment has nothing to do.
  EXPECT_EQ(c.moveNearPos(Vector3f(20, 0, 0), 15.0f, false), 0);
  // Distance 0 counts as 0.1: a target within 0.6 ends the move at once.
  world_.route = {Vector3f(0.5f, 0, 0)};
  c.take();
  EXPECT_EQ(c.moveNearPos(Vector3f(0.5f, 0, 0), 0.0f, false), 0);
  const auto calls = c.take();
  // Ability 13 is the one turnToDir uses, so even a move that ends at once first turns the
  // character toward the target.
  EXPECT_EQ(calls.front(), "use 13 0 0 1");
}

TEST_F(PathTest, CompanionsFollowTheirOffsets) {
  MoveChar master;
  auto* pet = new MoveChar;
  master._pPetShow = pet;
  pet->forwardMoveToPos = false;
  master._vPosition = Vector3f(0, 0, 0);
  master._vDestination = Vector3f(10, 0, 0);
  // The offset is added to the master's destination, not its position: (10 0 0) plus (1 0 1) gives
  // the request for (11 0 1).
  master.setPetFollowOffset(Vector3f(1, 0, 1), false);
  EXPECT_EQ(pet->take(), std::vector<std::string>{"moveToPos (11 0 1) 1 5"});
  // Placing the companion uses the offset twice: from the master's position for where it stands,
  // and from the master's destination for where it is sent next.
  master.placePetShow(false);
  EXPECT_EQ(vecText(pet->_vPosition), "(1 0 1)");
  EXPECT_EQ(pet->take(), std::vector<std::string>{"moveToPos (11 0 1) 1 5"});
}

// Model placement.
using PlacementTest = MovementTest;

// Gives a character a real transform, created by class name through the kernel, so that the matrix
// updateMove writes can be read back.
orvix::utils::AutoRef<orvix::engine::Ntransform> makeTransform() {
  return orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
}

TEST_F(PlacementTest, MoveAnglesAreFoldedAndClamped) {
  MoveChar c;
  c._transform = makeTransform();
  // Folding by 3.14 comes first and the clamp to 1.5 second: -1.6 folds to 1.54 and is then cut to
  // 1.5. 1.57 is not folded, otherwise it would end up negative.
  const float cases[][2] = {{2.0f, 2.0f - 3.14f}, {1.45f, 1.45f},         {1.55f, 1.5f},
                            {1.57f, 1.5f},        {-2.0f, -2.0f + 3.14f}, {-1.6f, 1.5f}};
  for (const auto& k : cases) {
    c._fMoveAngle = k[0];
    // Marks the transform as needing an update; without a change updateMove answers false and the
    // expectation below would fail.
    c._bTransformDirty = 1;
    EXPECT_TRUE(c.updateMove(0.0f));
    EXPECT_FLOAT_EQ(c._fMoveAngleLerped, k[1]) << k[0];
  }
  // A target this close to zero does not pull the angle away; the 0.2 is taken over as it is.
  c._fMoveAngleTarget = 5e-8f;
  c._fMoveAngle = 0.2f;
  c.updateMove(0.0f);
  EXPECT_FLOAT_EQ(c._fMoveAngleLerped, 0.2f);
}

TEST_F(PlacementTest, TheTurnBlendAndTheFacingModes) {
  MoveChar c;
  c._transform = makeTransform();
  c._vDirection = Vector3f(1, 0, 0);
  // The vector (0 0 1) stands for having no blend source, so the duration stays at 0.3 even though
  // 0.15 has passed.
  c._vTurnFromDir = Vector3f(0, 0, 1);
  c._fTurnDuration = 0.3f;
  c.updateMove(0.15f);
  EXPECT_FLOAT_EQ(c._fTurnDuration, 0.3f) << "no blend source: not counted down";
  c._vTurnFromDir = Vector3f(0, 0, -1);
  // Half of the 0.3 has passed, so the shown direction is the even mix of (0 0 -1) and (1 0 0),
  // brought back to unit length.
  c.updateMove(0.15f);
  Vector3f half(0.5f, 0, -0.5f);
  half.Normalize();
  EXPECT_NEAR(c._vTurnToDir.x, half.x, 1e-5f);
  EXPECT_NEAR(c._vTurnToDir.z, half.z, 1e-5f);
  // Reverse shows the model backwards along the same line.
  c._fTurnDuration = 0;
  c.m_MoveMode = client::characters::MOVEMODE_REVERSE;
  c._bTransformDirty = 1;
  ASSERT_TRUE(c.updateMove(0.0f));
  const float* m = c._transform->getMatrix();
  EXPECT_NEAR(m[2], -1.0f, 1e-5f);  // the local Z axis's x
  // Nothing changed: no new matrix.
  EXPECT_FALSE(c.updateMove(0.0f));
}

TEST_F(PlacementTest, AZeroHeadingKeepsThePreviousMatrix) {
  MoveChar c;
  c._transform = makeTransform();
  c._vPosition = Vector3f(1, 2, 3);
  c._bTransformDirty = 1;
  ASSERT_TRUE(c.updateMove(0.0f));
  // The 16 values are copied, because a kept pointer could end up comparing the matrix with
  // itself.
  const std::vector<float> before(c._transform->getMatrix(), c._transform->getMatrix() + 16);
  // A vertical direction has no horizontal part to build a heading from. The update is refused as
  // a whole, so no NaN from normalizing a zero vector reaches the matrix.
  c._vDirection = Vector3f(0, 1, 0);  // no horizontal heading
  c._bTransformDirty = 1;
  EXPECT_FALSE(c.updateMove(0.0f));
  const std::vector<float> after(c._transform->getMatrix(), c._transform->getMatrix() + 16);
  EXPECT_EQ(before, after);
  for (float v : after) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(PlacementTest, TimedReactionsDisplaceTheModel) {
  MoveChar c;
  c._transform = makeTransform();
  c._vDirection = Vector3f(0, 0, 1);
  c.setAction(31, 0);
  // The action time is set by hand and updateMove gets 0, so each check sees the displacement at
  // one exact moment. Facing +z, the model is pushed back by 0.125 at half the limit and is back
  // in place at 0.5.
  c._fActionTime = 0.25f;
  ASSERT_TRUE(c.updateMove(0.0f));
  EXPECT_NEAR(c._transform->getMatrix()[11], -0.125f, 1e-5f);
  c._fActionTime = 0.5f;
  ASSERT_TRUE(c.updateMove(0.0f)) << "a running reaction rewrites every frame";
  EXPECT_NEAR(c._transform->getMatrix()[11], 0.0f, 1e-5f);
  c.setAction(32, 0);
  c._fActionTime = 0.15f;
  c.updateMove(0.0f);
  // Action 32 lifts the model with the square of the time: 0.15 squared is 0.0225, times 6.9 gives
  // about 0.155. Index 7 holds the height, as index 11 holds z.
  EXPECT_NEAR(c._transform->getMatrix()[7], 6.9f * 0.0225f, 1e-5f);
  // Hit offsets come from the script; a broken answer keeps zeros.
  ASSERT_TRUE(run("CharAction = {getOffsetAttacked = function(a, t) return {1, 2, 4} end}"));
  // The script's third value is applied against the facing, so 4 becomes -4 on z for a character
  // facing +z.
  c.setAction(6, 0);
  c.updateMove(0.0f);
  EXPECT_NEAR(c._transform->getMatrix()[11], -4.0f, 1e-5f);
  ASSERT_TRUE(run("CharAction = {getOffsetAttacked = function(a, t) return 'x' end}"));
  // The earlier offset of 4 is not kept when the script returns a string; the model goes back to
  // no displacement and the failure is logged once.
  c.updateMove(0.0f);
  EXPECT_NEAR(c._transform->getMatrix()[11], 0.0f, 1e-5f);
  EXPECT_EQ(linesWith(failureLine("CClientCharBase::getActionOffset", "")), 1);
}

}  // namespace
}  // namespace cvchars::test
