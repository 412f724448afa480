#pragma once
// The vehicle motion, bone rotation and vehicle ability messages on the
// headless game object: the NPC fixture's game with its recording dialog
// port and user, a cart in the vehicle map whose seats are the test's own
// and which notes the abilities it uses and its stops, and the scripts'
// "Ability" names, "Actor.acceptUseJump" (noted in "calls" as
// "jump,<arguments after the vehicle>") and "ActorLua".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/game/messages/vehicle_motion_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "npc_fixture.h"
#include "zephrin/ability_cache.h"

namespace cvgame::world::test {

// The ids the test scripts give the named abilities; an ability in the
// cache (under "StopMove") and one that is not.
inline constexpr int32_t kVehicleStopJump = 90, kVehicleTurnToDir = 91, kVehicleStopMove = 92,
                         kVehicleRunToPos = 93, kVehicleRunForward = 94;
inline constexpr uint32_t kVehicleCached = 170, kVehicleUncached = 171;

// A message's MPID and bytes, for the builders outside the fixture.
inline cvgame::msg::Mpid vehicleWire(const bxMPID& id) {
  return cvgame::msg::Mpid{{id.key, id.index}};
}
template <typename Message>
cvgame::msg::Bytes vehicleBytes(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

// A vehicle with seats of its own making (the records' seats are not
// needed here) that notes "use <id>" for useAbility, "force <id>" for
// abilityForceUse and its stops.
class VehicleMotionCart : public cvgame::vehicle::CClientCharVehicle {
 public:
  VehicleMotionCart(const bxMPID& id, uint8_t seats) {
    MPID = id;
    Name = "cart";
    for (uint8_t i = 0; i < seats; ++i)
      seats_.push_back(std::make_unique<cvgame::vehicle::ClientSeat>(&seatInfo_, this, i));
  }
  cvgame::vehicle::ClientSeat* getSeat(uint8_t index) override {
    return index < seats_.size() ? seats_[index].get() : nullptr;
  }
  int32_t useAbility(int32_t id, uint8_t, uint8_t, uint8_t) override {
    used.push_back("use " + std::to_string(id));
    return 0;
  }
  int32_t abilityForceUse(int32_t id) override {
    used.push_back("force " + std::to_string(id));
    return 0;
  }
  void StopMove() override { ++stops; }

  std::vector<std::string> used;
  int stops = 0;

 private:
  cvgame::vehicle::ClientSeatInfo seatInfo_;
  std::vector<std::unique_ptr<cvgame::vehicle::ClientSeat>> seats_;
};

class VehicleMotionTest : public NpcGameTest {
 protected:
  void SetUp() override {
    NpcGameTest::SetUp();
    run(R"(
      local ids = {stopJump = 90, TurnToDir = 91, StopMove = 92, RunToPos = 93, RunForward = 94}
      local no = function() return false end
      Ability = {abilityName2ID = function(name) return ids[name] or 0 end,
                 isAbilityRun = no, isAbilityRunToPos = no, isAbilityTurn = no,
                 isAbilityTurnToCamera = no, isAbilityAttack = no, isAbilitySkill = no,
                 isAbilityJump = no, isAbilityStopMove = no}
      Actor = {acceptUseJump = function(u, ...) noteCall("jump", ...) end}
      ActorLua = {}
    )");
    zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
    abilities.renewActionObj();
    abilities.setAbilityLuaType("StopMove", 5);
    abilities.setAbilityCache(static_cast<int32_t>(kVehicleCached), 5);
    cart_ = new VehicleMotionCart(bxMPID{500, 8}, 2);
    cart_->_vPosition = orvix::math::Vector3f(10, 0, 10);
    cart_->_vDirection = orvix::math::Vector3f(0, 0, 1);
    game_->addVehicle(cart_);
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    zephrin::LuaAbilityCommon::getInstance().setAbilityCache(static_cast<int32_t>(kVehicleCached),
                                                             -1);
    run("Ability = nil Actor = nil ActorLua = nil");
    NpcGameTest::TearDown();
  }
  // The local player on the cart's seat.
  void seatUser(uint8_t seat) {
    me_->_mpidVehicle = cart_->MPID;
    me_->_cSeatPos = seat;
  }
  // Everything of the cart that the messages may change, as text.
  std::string cartState() const {
    const auto& p = cart_->_vPosition;
    const auto& d = cart_->_vDirection;
    std::string out =
        std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + " dir " +
        std::to_string(d.x) + "," + std::to_string(d.z) + " path " +
        std::to_string(cart_->_vecPath.size()) + " turn " + std::to_string(cart_->_fTurnTime) +
        " seat " + std::to_string(cart_->actingSeat()) + " stops " + std::to_string(cart_->stops) +
        " speed " + std::to_string(cart_->_fSpeedScale) + " mode " +
        std::to_string(cart_->m_MoveMode);
    for (const std::string& use : cart_->used) out += " " + use;
    return out;
  }

  VehicleMotionCart* cart_ = nullptr;
};

}  // namespace cvgame::world::test
