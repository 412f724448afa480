// The five abilities relayed for a vehicle: each message's exact size, the
// movement synchronisation, the jump script with "stopJump", the ability
// cache, the acting seat, the local player's own seat, an unknown vehicle
// and values outside the world.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "client/characters/actor_move.h"
#include "vehicle_motion_fixture.h"

namespace cvgame::world::test::vehicle_motion_abilities {
namespace {

namespace msg = cvgame::msg;
using orvix::math::Vector3f;

// Feeds encoded vehicle ability messages to the game object and checks what the cart, its
// synchronisation, the jump script and the log show afterwards. abilityMessages builds its list in
// a fixed order (use, run, run to a position, turn, jump), and the tests pick a kind by that
// index. The cart and its synchronisation outlive each message, so the tests call resetCart before
// they start to compare. Where nothing may change, a test takes cartState and syncState as text
// before the message and compares them afterwards.
void setVector(float (&to)[3], float x, float y, float z) {
  to[0] = x;
  to[1] = y;
  to[2] = z;
}

// One message of each kind for the vehicle and seat, with the ability (or
// movement stamp), at the cart's place.
std::vector<msg::Bytes> abilityMessages(const bxMPID& vehicle, uint8_t seat, uint32_t ability) {
  std::vector<msg::Bytes> out;
  auto add = [&out](const auto& message) { out.push_back(vehicleBytes(message)); };
  const msg::Mpid id = vehicleWire(vehicle);
  msg::VehicleAbilityUse use{.ability = ability, .vehicle = id, .seat = seat};
  setVector(use.position, 10, 0, 10);
  setVector(use.target, 0, 0, 1);
  add(use);
  msg::VehicleAbilityUseRun run{.stamp = ability, .speed = 3.0f, .vehicle = id, .seat = seat};
  setVector(run.position, 10, 0, 10);
  setVector(run.direction, 1, 0, 0);
  add(run);
  msg::VehicleAbilityUseRunToPos runTo{.stamp = ability, .vehicle = id, .seat = seat};
  setVector(runTo.position, 10, 0, 10);
  setVector(runTo.destination, 14, 0, 10);
  add(runTo);
  msg::VehicleAbilityUseTurnToDir turn{
      .stamp = ability, .turn = 0.25f, .vehicle = id, .seat = seat};
  setVector(turn.position, 10, 0, 10);
  setVector(turn.direction, 1, 0, 0);
  add(turn);
  msg::VehicleAbilityUseJump jump{
      .ability = ability, .first = 5, .second = 6, .vehicle = id, .seat = seat};
  setVector(jump.position, 10, 0, 10);
  setVector(jump.direction, -1, 0, 0);
  add(jump);
  return out;
}

class VehicleMotionAbilitiesTest : public VehicleMotionTest {
 protected:
  client::characters::SynchronizeManager& sync() { return cart_->getActorMove()->_syn; }
  // What the synchronisation was given, as text.
  std::string syncState() {
    const client::characters::SynchronizeManager& s = sync();
    return "state " + std::to_string(s._nSynState) + " ability " + std::to_string(s._nAbilityID) +
           " turn " + std::to_string(s._bTurnPending) + " dir " + std::to_string(s._bDirPending);
  }
  // Position, path, turn time and driving seat are left alone, so a test that depends on their
  // earlier value must set it itself. The acting seat becomes 255, which is neither of the cart's
  // seats 0 and 1, so a seat set by a message shows up.
  void resetCart() {
    cart_->used.clear();
    cart_->stops = 0;
    cart_->setActingSeat(255);
    sync() = client::characters::SynchronizeManager{};
    // The assignment above replaces the whole manager, its pointer to the cart included, so the
    // pointer has to be set again before a message reaches the synchronisation.
    sync()._pUnit = cart_;
    cart_->_vDirection = Vector3f(0, 0, 1);
  }
};

TEST_F(VehicleMotionAbilitiesTest, EachMessageIsTakenAtItsExactSizeOnly) {
  struct Row {
    uint16_t id;
    uint32_t size;
  };
  // The rows follow the order of abilityMessages. A size is the sum of the fields: the turn has 2
  // bytes of id, 4 of stamp, 24 for two vectors, 4 for the turn value, 8 for the vehicle and 1 for
  // the seat, 43 in all.
  const Row rows[] = {{1208, 40}, {1209, 48}, {1210, 40}, {1211, 43}, {1284, 47}};
  const std::vector<msg::Bytes> messages = abilityMessages(cart_->MPID, 1, kVehicleUncached);
  ASSERT_EQ(messages.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    ASSERT_EQ(messages[i].size(), row.size) << row.id;
    // The id is sent low byte first: 1208 is 0xb8 then 0x04, and 184 + 4 * 256 gives it back.
    ASSERT_EQ(messages[i][0] | messages[i][1] << 8, row.id);
    for (const int delta : {-1, +1}) {
      resetCart();
      log_.clear();
      msg::Bytes other = messages[i];
      // With -1 the last byte is cut and with +1 a zero is appended. The bytes before that stay
      // valid, so only the length can decide the answer, which is 1 here and not the -1 of a
      // refused value.
      other.resize(other.size() + delta, 0);
      const std::string before = cartState() + " " + syncState();
      EXPECT_EQ(handleBytes(other), 1) << row.id << " at " << other.size();
      EXPECT_EQ(cartState() + " " + syncState(), before) << row.id << " at " << other.size();
      EXPECT_TRUE(log_.messages().empty()) << row.id << " at " << other.size();
    }
    resetCart();
    EXPECT_EQ(handleBytes(messages[i]), 0) << row.id;
    EXPECT_EQ(cart_->actingSeat(), 1) << row.id;
  }
}

// At the vehicle's own place the synchronisation starts each move at once.
TEST_F(VehicleMotionAbilitiesTest, TheMovesGoToTheSynchronisationWithTheirStamp) {
  // The fixture does not put 33 in the ability cache, so the stamp is expected to come out of each
  // move as "force 33".
  const std::vector<msg::Bytes> messages = abilityMessages(cart_->MPID, 0, 33);
  resetCart();
  EXPECT_EQ(handleBytes(messages[1]), 0);
  EXPECT_EQ(sync()._nCurSynState, 1u);
  EXPECT_FLOAT_EQ(cart_->_vDirection.x, 1.0f) << "the run's direction";
  EXPECT_EQ(cart_->used, std::vector<std::string>{"force 33"});
  resetCart();
  EXPECT_EQ(handleBytes(messages[2]), 0);
  EXPECT_EQ(sync()._nCurSynState, 2u);
  EXPECT_EQ(cart_->_vDestination.x, 14.0f);
  EXPECT_EQ(cart_->used, std::vector<std::string>{"force 33"});
  resetCart();
  // The turn is checked by what it leaves on the cart: 0.25 arrives unchanged as the turn time,
  // and the direction becomes the one to end in.
  EXPECT_EQ(handleBytes(messages[3]), 0);
  EXPECT_EQ(cart_->_fTurnTime, 0.25f);
  EXPECT_EQ(cart_->_vTurnDestDir.x, 1.0f);
  EXPECT_EQ(cart_->used, std::vector<std::string>{"force 33"});
  EXPECT_EQ(cart_->actingSeat(), 0);
}

TEST_F(VehicleMotionAbilitiesTest, AnAbilityOutsideTheCacheIsAlsoUsedAtOnce) {
  struct Row {
    uint32_t ability;
    int stops;  // the synchronisation ends a cached ability in a stop
    std::vector<std::string> used;
  };
  // The fixture caches 170 under "StopMove", so that row ends in one stop and no forced use. 171
  // is not cached and gives the reverse: a forced use and no stop.
  const Row rows[] = {{kVehicleCached, 1, {}}, {kVehicleUncached, 0, {"force 171"}}};
  for (const Row& row : rows) {
    resetCart();
    // The message's target is (0, 0, 1), the same direction resetCart sets. Facing x first makes
    // the check on z below prove that the message turned the cart.
    cart_->_vDirection = Vector3f(1, 0, 0);
    EXPECT_EQ(handleBytes(abilityMessages(cart_->MPID, 1, row.ability)[0]), 0) << row.ability;
    EXPECT_EQ(cart_->used, row.used) << row.ability;
    EXPECT_EQ(cart_->stops, row.stops) << row.ability;
    EXPECT_FLOAT_EQ(cart_->_vDirection.z, 1.0f) << row.ability << ": the target as direction";
    EXPECT_EQ(cart_->actingSeat(), 1) << row.ability;
  }
}

// The ability is the id the script gives "stopJump", 90. The script gets it with two zeros and the
// position. The message names seat 0 while seat 1 is acting, so a handler that took the seat over
// would fail here.
TEST_F(VehicleMotionAbilitiesTest, StopJumpCallsTheJumpScriptWithZerosAndKeepsTheActingSeat) {
  resetCart();
  cart_->setActingSeat(1);
  msg::VehicleAbilityUse stop{
      .ability = static_cast<uint32_t>(kVehicleStopJump), .vehicle = wire(cart_->MPID), .seat = 0};
  setVector(stop.position, 1, 2, 3);
  EXPECT_EQ(handle(stop), 0);
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"jump,90,0,0,1,2,3"});
  EXPECT_EQ(cart_->actingSeat(), 1);
  EXPECT_TRUE(cart_->used.empty());
  EXPECT_EQ(syncState(), "state 0 ability 0 turn 0 dir 0") << "no synchronisation";
}

TEST_F(VehicleMotionAbilitiesTest, AJumpCallsTheScriptTurnsTheVehicleAndUsesTheAbility) {
  resetCart();
  EXPECT_EQ(handleBytes(abilityMessages(cart_->MPID, 1, 80)[4]), 0);
  // After the ability 80 come the message's first and second values, 5 and 6, then its position
  // 10, 0, 10.
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"jump,80,5,6,10,0,10"});
  EXPECT_EQ(cart_->used, std::vector<std::string>{"force 80"});
  EXPECT_FLOAT_EQ(cart_->_vDirection.x, -1.0f);
  EXPECT_EQ(cart_->actingSeat(), 1);
  // A raising script is logged under its label; the jump still happens.
  run("Actor.acceptUseJump = function() error('no jump') end");
  resetCart();
  EXPECT_EQ(handleBytes(abilityMessages(cart_->MPID, 1, 80)[4]), 0);
  EXPECT_EQ(cart_->used, std::vector<std::string>{"force 80"});
  EXPECT_EQ(linesWith("[CGame::onAbilityUseJump] Actor.acceptUseJump"), 1u);
}

// The message is an echo of the player's own ability, so driving the cart again would repeat it.
// Only the acting seat may change.
TEST_F(VehicleMotionAbilitiesTest, TheLocalPlayersOwnSeatOnlyNamesTheActingSeat) {
  seatUser(1);
  for (const msg::Bytes& bytes : abilityMessages(cart_->MPID, 1, kVehicleUncached)) {
    resetCart();
    const std::string before = cartState() + " " + syncState();
    EXPECT_EQ(handleBytes(bytes), 0) << (bytes[0] | bytes[1] << 8);
    EXPECT_EQ(cart_->actingSeat(), 1);
    // The acting seat is part of cartState. It goes back to 255, its value when the text was
    // taken, so that the comparison covers everything else.
    cart_->setActingSeat(255);
    EXPECT_EQ(cartState() + " " + syncState(), before) << (bytes[0] | bytes[1] << 8);
  }
  EXPECT_TRUE(scriptCalls().empty());
  // Another seat of the same vehicle is driven.
  resetCart();
  EXPECT_EQ(handleBytes(abilityMessages(cart_->MPID, 0, kVehicleUncached)[0]), 0);
  EXPECT_EQ(cart_->used, std::vector<std::string>{"force 171"});
  EXPECT_EQ(cart_->actingSeat(), 0);
}

// The seat of every relayed ability is also the vehicle's driving seat,
// the one whose synchronisation the local player follows, on its own seat
// (the echo) as on another.
TEST_F(VehicleMotionAbilitiesTest, TheSeatOfARelayedAbilityBecomesTheDrivingSeat) {
  seatUser(1);
  for (const uint8_t seat : {uint8_t{0}, uint8_t{1}}) {
    for (const msg::Bytes& bytes : abilityMessages(cart_->MPID, seat, kVehicleUncached)) {
      resetCart();
      // resetCart does not touch the driving seat, so without this line the seat set by the
      // previous message would satisfy the check.
      cart_->setDrivingSeat(255);
      EXPECT_EQ(handleBytes(bytes), 0) << (bytes[0] | bytes[1] << 8);
      EXPECT_EQ(cart_->drivingSeat(), seat) << (bytes[0] | bytes[1] << 8);
    }
  }
}

TEST_F(VehicleMotionAbilitiesTest, AnUnknownVehicleIsIgnoredWithoutALine) {
  resetCart();
  // The cart is 500, so 501 finds no vehicle. The answer is still 0 and nothing is logged, unlike
  // a vehicle action for an unknown vehicle, which answers -1 with a line.
  for (const msg::Bytes& bytes : abilityMessages(bxMPID{501, 8}, 0, kVehicleUncached))
    EXPECT_EQ(handleBytes(bytes), 0);
  EXPECT_TRUE(log_.messages().empty());
  EXPECT_TRUE(scriptCalls().empty());
  EXPECT_EQ(cart_->actingSeat(), 255);
}

TEST_F(VehicleMotionAbilitiesTest, AValueOutsideTheWorldRefusesTheMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<msg::Bytes> messages = abilityMessages(cart_->MPID, 0, kVehicleUncached);
  // The first float of each message is its start position's x (offset 6);
  // the run's speed (offset 30) and the turn's value (offset 30) too.
  std::vector<msg::Bytes> bad;
  for (const msg::Bytes& bytes : messages) {
    msg::Bytes one = bytes;
    std::memcpy(one.data() + 6, &nan, sizeof nan);
    bad.push_back(one);
  }
  for (const size_t i : {1u, 3u}) {
    msg::Bytes one = messages[i];
    // This number is finite, so it tests the limit of the world, where the NaN above tests
    // finiteness.
    const float far = 1e12f;
    std::memcpy(one.data() + 30, &far, sizeof far);
    bad.push_back(one);
  }
  for (const msg::Bytes& bytes : bad) {
    resetCart();
    log_.clear();
    const std::string before = cartState() + " " + syncState();
    EXPECT_EQ(handleBytes(bytes), -1) << (bytes[0] | bytes[1] << 8);
    EXPECT_EQ(cartState() + " " + syncState(), before);
    EXPECT_EQ(linesWith("a value that is not finite or beyond the world refused"), 1u);
  }
  EXPECT_TRUE(scriptCalls().empty());
}

}  // namespace
}  // namespace cvgame::world::test::vehicle_motion_abilities
