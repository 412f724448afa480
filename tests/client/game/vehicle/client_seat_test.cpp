// A vehicle's seat: its passenger by type and id, the deferred attachment,
// the skill levels, the location reports, the turret's interpolated turn,
// the bone reports and the jump of a leaving passenger.
#include "client/game/vehicle/client_seat.h"

#include <cmath>
#include <cstring>

#include "seat_fixture.h"

namespace cvgame::vehicle::test {
namespace {

float floatAt(const std::vector<uint8_t>& bytes, size_t at) {
  float value = 0.0f;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}
uint16_t idOf(const std::vector<uint8_t>& bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

using SeatPassengerTest = SeatFixture;

TEST_F(SeatPassengerTest, APassengerIsKeptByTypeAndIdAndLetGo) {
  EXPECT_TRUE(seat_->isEmpty());
  seat_->setPassenger(other_.get());
  EXPECT_EQ(seat_->getPassenger(), other_.get());
  EXPECT_EQ(other_->_mpidVehicle, vehicle_->MPID);
  EXPECT_EQ(other_->_cSeatPos, 2);
  seat_->setPassenger(nullptr);
  EXPECT_TRUE(seat_->isEmpty());
  EXPECT_EQ(other_->_mpidVehicle, bxMPID{});
  EXPECT_EQ(other_->_cSeatPos, client::characters::kNoSeat);
}

TEST_F(SeatPassengerTest, APassengerThatLeavesTheGameEmptiesTheSeat) {
  seat_->setPassenger(other_.get());
  world_.remove(*other_);
  EXPECT_TRUE(seat_->isEmpty());
}

// The passenger is put on the attach bone once both models are ready and
// neither is hidden; until then every frame tries again.
TEST_F(SeatPassengerTest, TheAttachmentWaitsForReadyShownModels) {
  Matrix44f bone;
  bone.MakeTranslation(3.0f, 1.0f, -2.0f);
  seat_->world["seat0"] = bone;
  seat_->ready.insert(other_.get());
  seat_->setPassenger(other_.get());
  EXPECT_FLOAT_EQ(other_->_vPosition.x, 0.0f) << "the vehicle's model is not ready";
  seat_->ready.insert(vehicle_.get());
  world_.hidden.insert(other_.get());
  seat_->update(0.1f);
  EXPECT_FLOAT_EQ(other_->_vPosition.x, 0.0f) << "hidden in the level lists";
  world_.hidden.clear();
  seat_->update(0.1f);
  EXPECT_FLOAT_EQ(other_->_vPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(other_->_vPosition.y, 1.0f);
  EXPECT_FLOAT_EQ(other_->_vPosition.z, -2.0f);
  // Attached: later frames leave the passenger where the vehicle puts it.
  other_->_vPosition = Vector3f(9, 9, 9);
  seat_->update(0.1f);
  EXPECT_FLOAT_EQ(other_->_vPosition.x, 9.0f);
}

TEST_F(SeatPassengerTest, TheDirectionFollowsTheBoneFromTheGamesForwardAxis) {
  struct Case {
    int32_t axis;
    Vector3f expected;  // the forward axis turned a quarter about +y
  };
  const Case cases[] = {
      {1, {0, 0, -1}}, {2, {1, 0, 0}}, {3, {0, 0, 1}}, {4, {-1, 0, 0}}, {0, {1, 0, 0}}};
  Matrix44f bone;
  bone.MakeRotation(1.5707964f, 0, 1, 0);
  seat_->world["seat0"] = bone;
  seat_->ready = {vehicle_.get(), other_.get()};
  seat_->setPassenger(other_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    world_.axis = c.axis;
    seat_->onVehicleDirChange(vehicle_->_vDirection);
    EXPECT_NEAR(other_->_vDirection.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(other_->_vDirection.z, c.expected.z, 1e-5f);
  }
}

// Without the attach bone the world position is the vehicle's and the
// model's own one the origin.
TEST_F(SeatPassengerTest, BonePositionsComeFromTheAttachBone) {
  vehicle_->_vPosition = Vector3f(4, 5, 6);
  EXPECT_FLOAT_EQ(seat_->getBonePosition().y, 5.0f);
  EXPECT_FLOAT_EQ(seat_->getLocalBonePosition().y, 0.0f);
  Matrix44f world, local;
  world.MakeTranslation(1, 2, 3);
  local.MakeTranslation(0.5f, 0.25f, 0);
  seat_->world["seat0"] = world;
  seat_->local["seat0"] = local;
  EXPECT_FLOAT_EQ(seat_->getBonePosition().z, 3.0f);
  EXPECT_FLOAT_EQ(seat_->getLocalBonePosition().y, 0.25f);
}

TEST_F(SeatPassengerTest, WithoutPassengerThePlacementsLogTheirLines) {
  seat_->onVehiclePosChange(vehicle_->_vPosition);
  seat_->onVehicleDirChange(vehicle_->_vDirection);
  EXPECT_EQ(linesWith("[ClientSeat::onVehiclePosChange]: NULL == passenger!"), 1u);
  EXPECT_EQ(linesWith("[ClientSeat::onVehicleDirChange]: NULL == passenger!"), 1u);
}

TEST_F(SeatPassengerTest, SkillLevelsAddToTheRecordsWithinTheEightSlots) {
  record_._nSkillLv[3] = 4;
  seat_->setSkillLevelAdd(3, 2);
  seat_->setSkillLevelAdd(9, 3);
  EXPECT_EQ(seat_->getSkillLevel(3), 6u);
  EXPECT_EQ(seat_->getSkillLevel(8), 0u);
  EXPECT_EQ(seat_->getSkillLevelAdd(9), 0u);
  seat_->clearSkillLevelAdds();
  EXPECT_EQ(seat_->getSkillLevel(3), 4u);
}

TEST_F(SeatPassengerTest, TheDriverMovesOrTurnsTheVehicle) {
  EXPECT_FALSE(seat_->isDriver());
  record_._bDriveTurn = true;
  EXPECT_TRUE(seat_->isDriver());
  record_._bDriveTurn = false;
  record_._bDriveMove = true;
  EXPECT_TRUE(seat_->isDriver());
}

using SeatLocationTest = SeatFixture;

// The first report only records; then a move of more than 5 (squared 25)
// or a turn to a cosine below 0.924 is due.
TEST_F(SeatLocationTest, ReportsAreDueBeyondTheLocalPlayersThresholds) {
  struct Case {
    const char* name;
    Vector3f position;
    Vector3f direction;
    bool due;
  };
  const Case cases[] = {
      {"exactly five along x", {5.0f, 0, 0}, {0, 0, 1}, false},
      {"a little more", {5.01f, 0, 0}, {0, 0, 1}, true},
      {"turned to cos 0.93", {0, 0, 0}, {0.3676f, 0, 0.93f}, false},
      {"turned to cos 0.92", {0, 0, 0}, {0.3919f, 0, 0.92f}, true},
  };
  seat_->setPassenger(other_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    other_->_vPosition = Vector3f(0, 0, 0);
    other_->_vDirection = Vector3f(0, 0, 1);
    ClientSeat fresh(&record_, vehicle_.get(), 2);
    fresh.setPassenger(other_.get());
    EXPECT_FALSE(fresh.preSynchronizePassengerLocation()) << "the first one records";
    EXPECT_EQ(fresh.sentSeatIndex(), 2);
    other_->_vPosition = c.position;
    other_->_vDirection = c.direction;
    EXPECT_EQ(fresh.preSynchronizePassengerLocation(), c.due);
    EXPECT_FLOAT_EQ(fresh.sentPosition().x, c.due ? c.position.x : 0.0f);
  }
}

TEST_F(SeatLocationTest, WithoutLocalPlayerNothingIsDue) {
  seat_->setPassenger(other_.get());
  EXPECT_FALSE(seat_->preSynchronizePassengerLocation());
  chars_.user = nullptr;
  other_->_vPosition = Vector3f(50, 0, 0);
  EXPECT_FALSE(seat_->preSynchronizePassengerLocation());
  EXPECT_EQ(linesWith("[ClientSeat::preSynchronizePassengerLocation]: user is NULL."), 1u);
  seat_->setPassenger(nullptr);
  EXPECT_FALSE(seat_->preSynchronizePassengerLocation());
}

using SeatTurretTest = SeatFixture;

// The speed follows the remaining angle: half of it each step of half the
// duration; a duration of 0 acts as 0.001.
TEST_F(SeatTurretTest, TheInterpolatedTurnApproachesTheTargetAndStopsNearIt) {
  for (float duration : {0.0f, 0.001f}) {
    SCOPED_TRACE(duration);
    seat_->rotations["turret"] = {0, 0, 0};
    world_.step = 0.0005f;
    seat_->startTurnBoneTo(1.0f, duration);
    EXPECT_NEAR(seat_->rotations["turret"].y, 0.5f, 1e-5f);
    seat_->update(0.0005f);
    EXPECT_NEAR(seat_->rotations["turret"].y, 0.75f, 1e-5f);
    EXPECT_TRUE(seat_->isTurning());
    for (int i = 0; i < 20 && seat_->isTurning(); ++i) seat_->update(0.0005f);
    EXPECT_FALSE(seat_->isTurning());
    EXPECT_NEAR(seat_->rotations["turret"].y, 1.0f, 0.01f);
  }
}

TEST_F(SeatTurretTest, AStepBeyondTheTargetEndsOnIt) {
  world_.step = 0.5f;
  seat_->startTurnBoneTo(-0.5f, 0.1f);
  EXPECT_FLOAT_EQ(seat_->rotations["turret"].y, -0.5f);
  EXPECT_FALSE(seat_->isTurning());
}

// While the local player sits here: 1352 when the rotation moved by more
// than 0.2 or a second passed, forced by a reversed input after a long
// turn; each report of 10 bytes with the rotation and the turning time.
TEST_F(SeatTurretTest, TurnReportsFollowTheThresholdsAndTheReversal) {
  seat_->setPassenger(user_.get());
  seat_->turnTurnBone(-0.15f, 0.1f);
  EXPECT_FLOAT_EQ(seat_->rotations["turret"].y, 0.15f);
  EXPECT_TRUE(chars_.sent.empty()) << "0.15 is within 0.2";
  seat_->turnTurnBone(-0.1f, 0.1f);
  ASSERT_EQ(chars_.sent.size(), 1u);
  ASSERT_EQ(chars_.sent[0].size(), 10u);
  EXPECT_EQ(idOf(chars_.sent[0]), 1352);
  EXPECT_FLOAT_EQ(floatAt(chars_.sent[0], 2), 0.25f);
  EXPECT_FLOAT_EQ(floatAt(chars_.sent[0], 6), 0.2f);
  EXPECT_FLOAT_EQ(seat_->turnTime(), 0.0f);
  // Long in one direction, then reversed: the turn time stays above 0.
  for (int i = 0; i < 3; ++i) seat_->turnTurnBone(-0.01f, 0.1f);
  EXPECT_EQ(chars_.sent.size(), 1u);
  seat_->turnTurnBone(0.01f, 0.1f);
  ASSERT_EQ(chars_.sent.size(), 2u);
  EXPECT_NEAR(floatAt(chars_.sent[1], 6), 0.2f, 1e-5f);
  // A second later any rotation is reported.
  world_.now = 1.01f;
  seat_->turnTurnBone(0.01f, 0.1f);
  EXPECT_EQ(chars_.sent.size(), 3u);
  // The record's limit holds the rotation.
  seat_->turnTurnBone(-5.0f, 0.1f);
  EXPECT_FLOAT_EQ(seat_->rotations["turret"].y, 1.0f);
}

TEST_F(SeatTurretTest, OnlyTheLocalPlayersSeatReports) {
  seat_->setPassenger(other_.get());
  seat_->turnTurnBone(-0.5f, 0.1f);
  seat_->rotateAttachBone(0.5f);
  seat_->syncTurnBoneRotation(true);
  EXPECT_TRUE(chars_.sent.empty());
  EXPECT_FLOAT_EQ(seat_->rotations["seat0"].x, -0.5f);
}

TEST_F(SeatTurretTest, AttachBoneReportsAreSixBytes) {
  seat_->setPassenger(user_.get());
  seat_->rotateAttachBone(0.1f);
  EXPECT_TRUE(chars_.sent.empty());
  seat_->rotateAttachBone(0.15f);
  ASSERT_EQ(chars_.sent.size(), 1u);
  ASSERT_EQ(chars_.sent[0].size(), 6u);
  EXPECT_EQ(idOf(chars_.sent[0]), 1399);
  EXPECT_FLOAT_EQ(floatAt(chars_.sent[0], 2), -0.25f);
  seat_->syncAttachBoneRotation(true);
  EXPECT_EQ(chars_.sent.size(), 2u);
  seat_->setAttachBonePitch(0.7f);
  EXPECT_FLOAT_EQ(seat_->rotations["seat0"].x, 0.7f);
  seat_->setAttachBoneRotation(-0.3f, 1);
  EXPECT_FLOAT_EQ(seat_->rotations["seat0"].x, -0.3f);
}

using SeatJumpTest = SeatFixture;

// The bone 0.5 off the middle on the side axis of each mode, the box's
// half extents 2 (x) and 3 (z), a drop of 1 and no script numbers: the
// side distance over the flight time (12 + sqrt(144 + 19.6)) / 9.8.
TEST_F(SeatJumpTest, TheAxisModesChooseTheSideAndDistance) {
  struct Case {
    int32_t axis;
    Vector3f bone;
    float side;
    bool left;
  };
  const Case cases[] = {
      {1, {0, 0, 0.5f}, 2.5f, true},     {1, {0, 0, -0.5f}, 2.5f, false},
      {2, {-0.5f, 0, 0}, 1.5f, true},    {2, {0.5f, 0, 0}, 1.5f, false},
      {3, {0, 0, -0.5f}, 2.5f, true},    {4, {0.5f, 0, 0}, 1.5f, true},
      {0, {0.5f, 0, 0.5f}, 0.0f, false},
  };
  const float flight = (12.0f + std::sqrt(144.0f + 2.0f * 9.8f)) / 9.8f;
  vehicle_->_modelBox[3] = 2.0f;
  vehicle_->_modelBox[5] = 3.0f;
  seat_->setPassenger(other_.get());
  other_->_vPosition = Vector3f(0, 1, 0);
  other_->_vDirection = Vector3f(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    world_.axis = c.axis;
    Matrix44f bone;
    bone.MakeTranslation(c.bone.x, c.bone.y, c.bone.z);
    seat_->local["seat0"] = bone;
    Vector3f direction;
    float speed = -1.0f, yaw = 0.0f;
    ASSERT_TRUE(seat_->preJumpDown(direction, speed, yaw));
    EXPECT_NEAR(speed, c.side / flight, 1e-5f);
    EXPECT_NEAR(yaw, c.left ? -1.5707964f : 1.5707964f, 1e-5f);
    EXPECT_NEAR(direction.x, c.left ? -1.0f : 1.0f, 1e-5f);
  }
}

TEST_F(SeatJumpTest, ScriptNumbersSetTheLaunchSpeedAndGravity) {
  lua_State* L = LuaManager::getInstance()->getMainState();
  luabind::object lib = luabind::newtable(L);
  lib["JUMPUP_MUZZLE_V"] = 2.0;
  lib["GRAVITY"] = 10.0;
  luabind::globals(L)["mylib"] = lib;
  world_.axis = 2;
  vehicle_->_modelBox[3] = 2.0f;
  Matrix44f bone;
  bone.MakeTranslation(-1.0f, 0, 0);
  seat_->local["seat0"] = bone;
  seat_->setPassenger(other_.get());
  other_->_vPosition = Vector3f(0, 6, 0);
  seat_->ground = 1.0f;  // a drop of 5: t = (2 + sqrt(4 + 100)) / 10
  Vector3f direction;
  float speed = 0.0f, yaw = 0.0f;
  const bool made = seat_->preJumpDown(direction, speed, yaw);
  luabind::globals(L)["mylib"] = luabind::nil;
  ASSERT_TRUE(made);
  EXPECT_NEAR(speed, 1.0f / ((2.0f + std::sqrt(104.0f)) / 10.0f), 1e-5f);
}

// No passenger, no bone, no ground, or no drop: false, outputs untouched.
TEST_F(SeatJumpTest, AJumpThatCannotBeComputedLeavesTheOutputs) {
  Vector3f direction(7, 7, 7);
  float speed = 7.0f, yaw = 7.0f;
  EXPECT_FALSE(seat_->preJumpDown(direction, speed, yaw));
  EXPECT_EQ(linesWith("[ClientSeat::preJumpDown]: NULL == passenger!"), 1u);
  seat_->setPassenger(other_.get());
  EXPECT_FALSE(seat_->preJumpDown(direction, speed, yaw)) << "no attach bone";
  seat_->local["seat0"] = Matrix44f();
  seat_->hasGround = false;
  EXPECT_FALSE(seat_->preJumpDown(direction, speed, yaw)) << "no ground";
  seat_->hasGround = true;
  other_->_vPosition = Vector3f(0, 0, 0);
  EXPECT_FALSE(seat_->preJumpDown(direction, speed, yaw)) << "no drop";
  EXPECT_FLOAT_EQ(direction.x, 7.0f);
  EXPECT_FLOAT_EQ(speed, 7.0f);
  EXPECT_FLOAT_EQ(yaw, 7.0f);
}

}  // namespace
}  // namespace cvgame::vehicle::test
