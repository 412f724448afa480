#pragma once
// The vehicles on the headless game object: the skill fixture's game made
// again with a dialog port that notes the vehicle tool bar's calls and the
// small map's dots, vehicle records of the test's own, and vehicles whose
// seats the test makes (the outer vehicle 600 carries the inner 601 on
// its seat 1). The scripts' "Vehicle" table notes its calls in "calls"
// as "<function>,<passenger>[,<seat>]".
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/game/messages/vehicle_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/client_seat.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/scripts/cached_functions.h"
#include "seating_test_vehicle.h"
#include "skill_fixture.h"
#include "zephrin/vehicle_records.h"

namespace cvgame::world::test {

using cvgame::vehicle::CClientCharVehicle;
using cvgame::vehicle::ClientSeat;
using cvgame::vehicle::ClientSeatInfo;
using cvgame::vehicle::ClientVehicleInfo;

// Notes the vehicle bars' calls as "bar:<call>" and the dots removed as
// "dot <key>", with " rider" while the test's rider is still in view.
class VehicleBarRecordingPort : public GameDialogPort {
 public:
  explicit VehicleBarRecordingPort(Recorder& recorder) : recorder_(recorder) {}
  void showVehicleToolbar(bool shown) override { note(shown ? "vehicle bar" : "main bar"); }
  void resetVehicleActionBar() override { note("reset actions"); }
  bool hasVehicleActionEntry(uint32_t index) override {
    note("has " + std::to_string(index));
    return hasEntry;
  }
  void setVehicleActionLevel(uint32_t index, uint32_t level) override {
    note("level " + std::to_string(index) + " " + std::to_string(level));
  }
  void removeSmallMapDot(const bxMPID& id) override {
    recorder_.note("dot " + std::to_string(id.key) +
                   (riderInView && riderInView() ? " rider" : ""));
  }

  bool hasEntry = false;
  std::function<bool()> riderInView;

 private:
  void note(const std::string& call) { recorder_.note("bar:" + call); }
  Recorder& recorder_;
};

class GameVehicleTest : public SkillGameTest {
 protected:
  static constexpr int32_t kCartId = 500;

  void SetUp() override {
    SkillGameTest::SetUp();
    game_.reset();
    GameServices made = services();
    made.connection = &connection_;
    made.dialogPort = &port_;
    made.showHint = [this](const char* key) { recorder_.note(std::string("hint ") + key); };
    game_ = std::make_unique<CGame>(made);
    game_->setVehicleRecords([this](int32_t id) { return id == kCartId ? &cart_ : nullptr; });
    free_._bChangeSeat = true;
    free_._bLeaveVehicle = true;
    free_._nSkillID[0] = 71;
    cart_._nDBID = kCartId;
    cart_._nLookID = 5;
    cart_._fContactDisSq = 9.0f;
    std::snprintf(cart_._szName, sizeof cart_._szName, "%s", "Cart");
    registerVehicleClass();
    run(R"(
      Vehicle = {}
      for _, name in ipairs({"onAppendPassenger", "onRemovePassenger", "onChangePassengerSeat",
                             "onAppendPassengerAboard", "onRemovePassengerAboard"}) do
        Vehicle[name] = function(vehicle, passenger, seat)
          if seat ~= nil then noteCall(name, unitName(passenger), seat)
          else noteCall(name, unitName(passenger)) end
        end
      end
    )");
    run("VehicleRefreshForTest = function() noteCall('refresh') end");
    client::scripts::cachedFunction("Vehicle.VehicleDlg.refresh") =
        luabind::globals(lua_)["VehicleRefreshForTest"];
    me_ = user(1);
    outer_ = addVehicle(600, {&free_, &free_, &stuck_});
    inner_ = addVehicle(601, {&free_, &free_});
    seat(inner_, outer_, 1);
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    client::scripts::cachedFunction("Vehicle.VehicleDlg.refresh") = luabind::object();
    run("Vehicle = nil VehicleRefreshForTest = nil");
    SkillGameTest::TearDown();
  }
  // The script class of vehicles, as the vehicle library registers it
  // (its own registration when it has one).
  void registerVehicleClass() {
    // The records' classes derive from the game logic's.
    if (luabind::type(luabind::globals(lua_)["VehicleInfo"]) == LUA_TNIL) zephrin::regVehicleLua();
    CClientCharVehicle::registerScript();
    if (luabind::type(luabind::globals(lua_)["CClientCharVehicle"]) == LUA_TNIL)
      luabind::module(lua_)[luabind::class_<CClientCharVehicle>("CClientCharVehicle")];
  }
  SeatingTestVehicle* addVehicle(uint32_t key, std::vector<ClientSeatInfo*> seats) {
    auto* vehicle = new SeatingTestVehicle(bxMPID{key, 8}, std::move(seats));
    vehicle->Name = "v" + std::to_string(key);
    if (vehicle->_objUnit.is_valid())
      luabind::globals(lua_)["UNITS"][vehicle->_objUnit] = vehicle->Name;
    game_->addVehicle(vehicle);
    return vehicle;
  }
  // Puts the character on the vehicle's seat as the vehicle would.
  static void seat(CClientCharBase* rider, CClientCharVehicle* vehicle, uint8_t index) {
    vehicle->getSeat(index)->setPassenger(rider);
    rider->_mpidVehicle = vehicle->MPID;
    rider->_cSeatPos = index;
  }
  static cvgame::msg::EntityRef entity(uint32_t type, const bxMPID& id) {
    return cvgame::msg::EntityRef{type, wire(id)};
  }
  // The requests sent, as their bytes.
  std::vector<std::vector<uint8_t>> requests() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& request : connection_.requests) out.push_back(request.bytes);
    return out;
  }
  // A vehicle appearance of the cart with the MPID.
  static cvgame::msg::VehicleAppear appearance(uint32_t key) {
    cvgame::msg::VehicleAppear record;
    record.vehicle = wire(bxMPID{key, 8});
    record.vehicleId = kCartId;
    record.position[0] = 12.0f;
    record.position[2] = 12.0f;
    record.direction[2] = 1.0f;
    record.action = 100;
    record.state = 2;
    return record;
  }

  VehicleBarRecordingPort port_{recorder_};
  ClientVehicleInfo cart_;
  ClientSeatInfo free_;
  ClientSeatInfo stuck_;
  CClientCharUser* me_ = nullptr;
  SeatingTestVehicle* outer_ = nullptr;
  SeatingTestVehicle* inner_ = nullptr;
};

}  // namespace cvgame::world::test
