// The vehicle action by kind (the animation, the move along a path of one
// point, the speech line, the turn and the stop), each kind's least
// length, values outside the world, an unknown vehicle, and the bone
// rotations of the seats with the local player's own vehicle left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vehicle_motion_fixture.h"

namespace cvgame::world::test::vehicle_motion_action {
namespace {

namespace msg = cvgame::msg;
using orvix::math::Vector3f;

// Sends vehicle actions and bone rotations through the message handler and checks the cart, the
// dialog port and the log. actionOf fills in values for several kinds at once and the encoder
// writes those its kind has, so a test changes one field and sends the result. The rows of a test
// share one cart, so the loops put back what an earlier row changed before they compare. An answer
// of 0 means the message was taken, and -1 comes with a log line that gives the reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// x, y, z into the action's order x, z, y.
void setXZY(float (&to)[3], float x, float y, float z) {
  // The target (10, 0, 12) is stored as 10, 12, 0: the height comes last.
  to[0] = x;
  to[1] = z;
  to[2] = y;
}

// The position is the cart's own place, so a message sent unchanged asks for no correction. The
// target lies 2 units further along z. Kind 4 points to +x and the others to -x, which keeps the
// turn and the stop apart in the checks.
msg::VehicleAction actionOf(const bxMPID& id, uint8_t kind) {
  msg::VehicleAction act{.vehicle = vehicleWire(id), .kind = kind};
  act.action = 2;
  act.speed = 1.5f;
  setXZY(act.target, 10, 0, 12);
  setXZY(act.position, 10, 0, 10);
  act.moveMode = 4;
  act.speech[0] = 7;
  act.speech[1] = 8;
  if (kind == 4) {
    act.direction[0] = 1;
  } else {
    setXZY(act.direction, -1, 0, 0);
  }
  return act;
}

class VehicleMotionActionTest : public VehicleMotionTest {};

// The whole state is compared as text, so a kind that touched a field belonging to another would
// fail too. Kind 4 has no row here because its turn time depends on a script value, which has a
// test of its own.
TEST_F(VehicleMotionActionTest, EachKindReadsItsOwnFieldsAndDoesItsOwnThing) {
  struct Row {
    uint8_t kind;
    uint32_t size;
    std::string state;              // the cart afterwards
    std::vector<std::string> port;  // the dialog port's calls
  };
  const std::string still = "10.000000,0.000000,10.000000 dir 0.000000,1.000000";
  // Every kind starts with 11 bytes: 2 of id, 8 of vehicle and 1 of kind. Kind 1 adds the speed
  // (4), target (12), position (12) and move mode (4), which makes 43. The numbers after "use" are
  // the fixture's script ids, 94 for "RunForward" and 93 for "RunToPos".
  const Row rows[] = {
      {0, 12, still + " path 0 turn 0.000000 seat 255 stops 0 speed 0.000000 mode 1 use 94", {}},
      {1, 43, still + " path 1 turn 0.000000 seat 255 stops 0 speed 1.500000 mode 4 use 93", {}},
      {2, 11, still + " path 0 turn 0.000000 seat 255 stops 0 speed 0.000000 mode 1", {}},
      {3,
       19,
       still + " path 0 turn 0.000000 seat 255 stops 0 speed 0.000000 mode 1",
       {"says cart say0,7,8"}},
      {5,
       39,
       "10.000000,0.000000,10.000000 dir -1.000000,0.000000 path 0 turn 0.000000 seat 255 "
       "stops 1 speed 0.000000 mode 1",
       {}},
      {6, 11, still + " path 0 turn 0.000000 seat 255 stops 0 speed 0.000000 mode 1", {}},
      {255, 11, still + " path 0 turn 0.000000 seat 255 stops 0 speed 0.000000 mode 1", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("kind " + std::to_string(row.kind));
    // Without these resets the path, speed and mode left by kind 1 would show up in the rows after
    // it.
    cart_->used.clear();
    cart_->stops = 0;
    cart_->_vecPath.clear();
    cart_->_fSpeedScale = 0;
    cart_->setMoveMode(1);
    cart_->_vDirection = Vector3f(0, 0, 1);
    recorder_.calls.clear();
    const msg::Bytes bytes = bytesOf(actionOf(cart_->MPID, row.kind));
    ASSERT_EQ(bytes.size(), row.size);
    EXPECT_EQ(msg::VehicleAction::sizeOfKind(row.kind), row.size);
    EXPECT_EQ(handleBytes(bytes), 0);
    EXPECT_EQ(cartState(), row.state);
    EXPECT_EQ(portCalls(), row.port);
  }
}

TEST_F(VehicleMotionActionTest, AMoveGoesToItsTargetFromAPositionCorrectedOnlyBeyondHalfAUnit) {
  struct Row {
    float offset;
    float x;  // the cart's x when the move starts
  };
  // The limit itself does not count as beyond: an offset of 0.5 leaves the cart at 10, while 0.51
  // moves it to 10.51 before the path is set.
  for (const Row row : {Row{0.5f, 10.0f}, Row{0.51f, 10.51f}}) {
    cart_->_vPosition = Vector3f(10, 0, 10);
    cart_->_vecPath.clear();
    msg::VehicleAction act = actionOf(cart_->MPID, 1);
    setXZY(act.position, 10 + row.offset, 0, 10);
    EXPECT_EQ(handle(act), 0);
    EXPECT_FLOAT_EQ(cart_->_vPosition.x, row.x) << row.offset;
    ASSERT_EQ(cart_->_vecPath.size(), 1u) << row.offset;
    EXPECT_EQ(cart_->_vecPath[0].x, 10.0f);
    EXPECT_EQ(cart_->_vecPath[0].y, 0.0f) << "the height is the last of the three";
    EXPECT_EQ(cart_->_vecPath[0].z, 12.0f);
  }
}

TEST_F(VehicleMotionActionTest, AStopWithinHalfAUnitTurnsAndStopsWithoutMoving) {
  struct Row {
    Vector3f at;
    Vector3f after;
  };
  // The first place is sqrt(0.4 * 0.4 + 0.2 * 0.2), about 0.45, from the cart, so the cart stays.
  // The second is 2 away, so the cart is put there. Both rows expect the new direction and one
  // stop.
  const Row rows[] = {{Vector3f(10.4f, 0, 10.2f), Vector3f(10, 0, 10)},
                      {Vector3f(12, 0, 10), Vector3f(12, 0, 10)}};
  for (const Row& row : rows) {
    cart_->_vPosition = Vector3f(10, 0, 10);
    cart_->_vDirection = Vector3f(0, 0, 1);
    cart_->stops = 0;
    msg::VehicleAction act = actionOf(cart_->MPID, 5);
    setXZY(act.position, row.at.x, row.at.y, row.at.z);
    EXPECT_EQ(handle(act), 0);
    EXPECT_FLOAT_EQ(cart_->_vPosition.x, row.after.x) << row.at.x;
    EXPECT_FLOAT_EQ(cart_->_vPosition.z, row.after.z) << row.at.x;
    EXPECT_FLOAT_EQ(cart_->_vDirection.x, -1.0f) << row.at.x;
    EXPECT_EQ(cart_->stops, 1) << row.at.x;
  }
}

// The turn time is the angle divided by the speed. From +z to +x is a quarter turn, about 1.571,
// which takes about 0.50 at 3.14 and 0.25 at the default 6.28. A speed that is a string, nil or a
// table falls back to the default.
TEST_F(VehicleMotionActionTest, ATurnTakesTheScriptsAverageSpeedOrElseTheDefault) {
  struct Row {
    const char* speed;  // "ActorLua.AvgTurnSpeed"
    float value;
  };
  const float quarter = static_cast<float>(std::acos(0.0));
  const Row rows[] = {{"3.14", 3.14f}, {"'fast'", 6.28f}, {"nil", 6.28f}, {"{}", 6.28f}};
  for (const Row& row : rows) {
    run(("ActorLua = {AvgTurnSpeed = " + std::string(row.speed) + "}").c_str());
    cart_->used.clear();
    cart_->_vDirection = Vector3f(0, 0, 1);
    cart_->_fTurnTime = 0;
    EXPECT_EQ(handle(actionOf(cart_->MPID, 4)), 0) << row.speed;
    EXPECT_FLOAT_EQ(cart_->_fTurnTime, quarter / row.value) << row.speed;
    EXPECT_EQ(cart_->_vTurnDestDir.x, 1.0f) << row.speed;
    EXPECT_EQ(cart_->used, std::vector<std::string>{"use 91"}) << row.speed;
  }
  // Without the table the default stays; the other way round turns back.
  run("ActorLua = nil");
  msg::VehicleAction back = actionOf(cart_->MPID, 4);
  // Facing +z, a turn to -x is the same angle the other way, and the time carries the sign: about
  // -0.25.
  back.direction[0] = -1;
  cart_->_vDirection = Vector3f(0, 0, 1);
  EXPECT_EQ(handle(back), 0);
  EXPECT_FLOAT_EQ(cart_->_fTurnTime, -quarter / 6.28f);
}

TEST_F(VehicleMotionActionTest, EachKindShortByOneByteIsRefusedWithItsLength) {
  for (const uint8_t kind : {0, 1, 2, 3, 4, 5, 6}) {
    msg::Bytes bytes = bytesOf(actionOf(cart_->MPID, kind));
    // For the kinds of 11 bytes the cut takes the kind byte itself, so the length has to be
    // checked before the kind can be read. The logged length is the one received, 10 in that case.
    bytes.pop_back();
    const std::string before = cartState();
    recorder_.calls.clear();
    log_.clear();
    EXPECT_EQ(handleBytes(bytes), -1) << int{kind};
    EXPECT_EQ(logged("[GMA2C_VEHICLE_ACTION] bad length " + std::to_string(bytes.size()) + "\r\n"),
              1u)
        << int{kind};
    EXPECT_EQ(cartState(), before) << int{kind};
    EXPECT_TRUE(portCalls().empty()) << int{kind};
  }
}

TEST_F(VehicleMotionActionTest, ValuesOutsideTheWorldAndAnUnknownVehicleChangeNothing) {
  const std::string before = cartState();
  msg::VehicleAction move = actionOf(cart_->MPID, 1);
  move.speed = kNaN;
  msg::VehicleAction turn = actionOf(cart_->MPID, 4);
  turn.direction[1] = std::numeric_limits<float>::infinity();
  msg::VehicleAction stop = actionOf(cart_->MPID, 5);
  // The third float is the height in the wire's x, z, y order, so the limit is tested on that axis
  // as well.
  stop.position[2] = 1e12f;
  for (const msg::VehicleAction& act : {move, turn, stop}) {
    log_.clear();
    EXPECT_EQ(handle(act), -1) << int{act.kind};
    EXPECT_EQ(linesWith("[CGame::OnA2CVehicleAction] a value that is not finite"), 1u);
  }
  log_.clear();
  EXPECT_EQ(handle(actionOf(bxMPID{501, 8}, 0)), -1);
  EXPECT_EQ(logged("[CGame::OnA2CVehicleAction]: no vehicle found! \r\n"), 1u);
  // The text was taken before the first message, so this one comparison covers the refused values
  // and the unknown vehicle together.
  EXPECT_EQ(cartState(), before);
}

// ---- bone rotations ----

TEST_F(VehicleMotionActionTest, BoneRotationsReachAKnownSeatAndRefuseAnUnknownOne) {
  struct Row {
    uint32_t vehicle;
    uint8_t seat;
    int answer;
    const char* line;  // after "[CGame::<handler>]: "
  };
  // The fixture's cart is vehicle 500 with seats 0 and 1, so seat 2 is the first that does not
  // exist. A row without a line expects silence.
  const Row rows[] = {{500, 0, 0, nullptr},
                      {500, 1, 0, nullptr},
                      {500, 2, -1, "no seat found! \r\n"},
                      {501, 0, -1, "no vehicle found! \r\n"}};
  for (const Row& row : rows) {
    const std::string label = std::to_string(row.vehicle) + " seat " + std::to_string(row.seat);
    const msg::Mpid id = wire(bxMPID{row.vehicle, 8});
    log_.clear();
    EXPECT_EQ(handle(msg::TurnBoneRotation{.vehicle = id, .seat = row.seat, .yaw = 0.5f}),
              row.answer)
        << label;
    EXPECT_EQ(handle(msg::AttachBoneRotation{.vehicle = id, .seat = row.seat, .angle = 0.5f}),
              row.answer)
        << label;
    if (row.line == nullptr) {
      EXPECT_TRUE(log_.messages().empty()) << label;
    } else {
      // The two labels differ in their first letter, "On" and "on", and the logged text is
      // compared as it stands.
      EXPECT_EQ(logged(std::string("[CGame::OnA2CTurnBoneRotation]: ") + row.line), 1u) << label;
      EXPECT_EQ(logged(std::string("[CGame::onA2CAttachBoneRotation]: ") + row.line), 1u) << label;
    }
  }
}

TEST_F(VehicleMotionActionTest, TheLocalPlayersVehicleKeepsItsBonesEvenForAnotherOrNoSeat) {
  seatUser(0);
  // Seat 9 does not exist and would be answered with -1 on someone else's vehicle. Here it gives 0
  // without a line, so the check for the player's own vehicle has to come before the seat lookup.
  for (const uint8_t seat : {0, 1, 9}) {
    log_.clear();
    const msg::Mpid id = wire(cart_->MPID);
    EXPECT_EQ(handle(msg::TurnBoneRotation{.vehicle = id, .seat = seat, .pitch = 1.0f}), 0)
        << int{seat};
    EXPECT_EQ(handle(msg::AttachBoneRotation{.vehicle = id, .seat = seat, .angle = 1.0f}), 0)
        << int{seat};
    EXPECT_TRUE(log_.messages().empty()) << int{seat} << ": no seat looked up";
  }
}

TEST_F(VehicleMotionActionTest, ShortOrUnworldlyBoneRotationsAreRefused) {
  const msg::Mpid id = wire(cart_->MPID);
  msg::Bytes turn = bytesOf(msg::TurnBoneRotation{.vehicle = id, .seat = 0});
  msg::Bytes attach = bytesOf(msg::AttachBoneRotation{.vehicle = id, .seat = 0});
  // Id 2, vehicle 8 and seat 1 make 11 bytes. The turn adds two floats and the attachment one,
  // which gives 19 and 15.
  ASSERT_EQ(turn.size(), 19u);
  ASSERT_EQ(attach.size(), 15u);
  turn.pop_back();
  attach.pop_back();
  EXPECT_EQ(handleBytes(turn), -1);
  EXPECT_EQ(logged("[GMA2C_TURNBONEROTATION] bad length 18\r\n"), 1u);
  EXPECT_EQ(handleBytes(attach), -1);
  EXPECT_EQ(logged("[GMA2C_ATTACHBONEROTATION] bad length 14\r\n"), 1u);
  EXPECT_EQ(handle(msg::TurnBoneRotation{.vehicle = id, .seat = 0, .yaw = kNaN}), -1);
  EXPECT_EQ(handle(msg::AttachBoneRotation{.vehicle = id, .seat = 0, .angle = kNaN}), -1);
  // The log is not cleared in this test. The two length lines above do not contain this text, so
  // the count is one for each NaN.
  EXPECT_EQ(linesWith("a value that is not finite or beyond the world refused"), 2u);
}

}  // namespace
}  // namespace cvgame::world::test::vehicle_motion_action
