/*
 * Installs two recording worlds as the process-wide ones and builds a seat at position 2 of a
 * vehicle, together with a local player and a second player. Seat code under test then asks these
 * objects instead of a running game. A test steers the answers by writing the public maps, sets
 * and numbers before it calls the seat, and reads the results from the same fields, from the sent
 * requests or from the log. The worlds and the seat's tables hold plain pointers; the fixture
 * alone owns the characters.
 */
#pragma once
// A seat of a placeholder vehicle against recording worlds: the vehicle
// world answers the characters it holds, the character world the local
// player and the requests sent; the seat's engine model is a table of
// named bones with settable rotations and matrices.
#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/client_seat.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/node_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/capture_appender.h"
#include "vehicle_test_scripts.h"

namespace cvgame::vehicle::test {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

class SeatRecordingWorld : public VehicleWorld {
 public:
  CClientCharBase* lookupChar(uint32_t type, const bxMPID& id) override {
    // find is used instead of operator[], which would insert a null entry for an unknown id and so
    // change the map a test may inspect.
    auto it = chars.find({type, id});
    return it != chars.end() ? it->second : nullptr;
  }
  bool isHiddenInLevelLists(const CClientCharBase& character) override {
    return hidden.count(&character) != 0;
  }
  int32_t axisMode() override { return axis; }
  float gameTime() override { return now; }
  float frameStep() override { return step; }

  // The key is computed from the type and MPID at this moment, so the MPID must be set first. If
  // it changes afterwards, remove looks under the new key and the old entry stays.
  void add(CClientCharBase& character) {
    chars[{static_cast<uint32_t>(character.getType()), character.MPID}] = &character;
  }
  void remove(CClientCharBase& character) {
    chars.erase({static_cast<uint32_t>(character.getType()), character.MPID});
  }

  std::map<std::pair<uint32_t, bxMPID>, CClientCharBase*> chars;
  std::set<const CClientCharBase*> hidden;
  int32_t axis = 2;
  float now = 0.0f;
  float step = 0.0f;
};

class SeatCharacterWorld : public client::characters::CharacterWorld {
 public:
  CClientCharBase* GetUser() override { return user; }
  // Finds nobody by id: a test that depends on a lookup has to go through the vehicle world's map.
  CClientCharBase* LookupChar(const bxMPID&) override { return nullptr; }
  int32_t getLevel() override { return 0; }
  int32_t getStage() override { return client::characters::kGameStageInGame; }
  void onCharPositionChanged(CClientCharBase*) override {}
  void removeAttachedEffects(const CClientCharBase*) override {}
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    // Copies the bytes, so the caller's buffer need not outlive the call.
    sent.emplace_back(bytes, bytes + length);
  }

  CClientCharBase* user = nullptr;
  std::vector<std::vector<uint8_t>> sent;
};

// The seat over a model of named bones; the characters whose models are
// ready are listed.
class SeatOnTestModel : public ClientSeat {
 public:
  using ClientSeat::ClientSeat;

  std::map<std::string, Vector3f> rotations;
  std::map<std::string, Matrix44f> local, world;
  // Starts empty, so no character's model counts as ready until the test lists it, the vehicle
  // included.
  std::set<const CClientCharBase*> ready;
  bool hasGround = true;
  float ground = 0.0f;

 protected:
  bool modelReady(CClientCharBase& character) const override {
    return ready.count(&character) != 0;
  }
  bool boneRotation(const std::string& bone, Vector3f& rotation) const override {
    auto it = rotations.find(bone);
    if (it == rotations.end()) return false;
    rotation = it->second;
    return true;
  }
  // Fails for a bone the test has not entered instead of adding it, so a wrong bone name shows up
  // as a refusal.
  bool setBoneRotation(const std::string& bone, const Vector3f& rotation) override {
    auto it = rotations.find(bone);
    if (it == rotations.end()) return false;
    it->second = rotation;
    return true;
  }
  bool boneMatrix(const std::string& bone, Matrix44f& matrix) const override {
    auto it = local.find(bone);
    if (it == local.end()) return false;
    matrix = it->second;
    return true;
  }
  // Reads its own table; a matrix put in local does not appear here, and none is derived from the
  // other.
  bool boneWorldMatrix(const std::string& bone, Matrix44f& matrix) const override {
    auto it = world.find(bone);
    if (it == world.end()) return false;
    matrix = it->second;
    return true;
  }
  // The height is written even when the result is false.
  bool groundBelow(CClientCharBase&, float& height) const override {
    height = ground;
    return hasGround;
  }
};

class SeatFixture : public ::testing::Test {
 protected:
  SeatFixture() {
    RegisterVehicleTestScripts();
    setVehicleWorld(&world_);
    client::characters::setCharacterWorld(&chars_);
    record_._sAttachBone = "seat0";
    record_._sTurnBone = "turret";
    record_._fMaxPitch = 1.0f;
    // The vehicle is built after both worlds are set, but it is not added to world_; a test that
    // needs it found by id must add it.
    vehicle_ = std::make_unique<CClientCharVehicle>();
    vehicle_->MPID = bxMPID(8, 1);
    // The seat reads the record through this pointer, so a test can change record_ between calls
    // and see the effect.
    seat_ = std::make_unique<SeatOnTestModel>(&record_, vehicle_.get(), 2);
    user_ = std::make_unique<client::characters::CClientCharUser>(client::characters::kCreateWorld);
    user_->MPID = bxMPID(1, 7);
    user_->DBID = 70;
    other_ =
        std::make_unique<client::characters::CClientCharPlayer>(client::characters::kCreateWorld);
    other_->MPID = bxMPID(1, 9);
    other_->DBID = 90;  // another player, not the local one
    world_.add(*user_);
    world_.add(*other_);
    chars_.user = user_.get();
    // Both bones named in the record need an entry here, or setBoneRotation would refuse them.
    seat_->rotations["turret"] = {0, 0, 0};
    seat_->rotations["seat0"] = {0, 0, 0};
  }
  // The seat goes before the vehicle it points to, and the characters go while the worlds are
  // still installed. The global pointers are cleared last, because they refer to members that end
  // with this fixture.
  ~SeatFixture() override {
    seat_.reset();
    vehicle_.reset();
    user_.reset();
    other_.reset();
    client::characters::setCharacterWorld(nullptr);
    setVehicleWorld(nullptr);
  }

  size_t linesWith(const std::string& text) const {
    size_t count = 0;
    for (const std::string& line : log_.messages())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

  orvix::test::CaptureAppender log_;
  SeatRecordingWorld world_;
  SeatCharacterWorld chars_;
  ClientSeatInfo record_;
  std::unique_ptr<CClientCharVehicle> vehicle_;
  std::unique_ptr<SeatOnTestModel> seat_;
  std::unique_ptr<client::characters::CClientCharUser> user_;
  std::unique_ptr<client::characters::CClientCharPlayer> other_;
};

}  // namespace cvgame::vehicle::test
