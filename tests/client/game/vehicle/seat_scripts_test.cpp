// What scripts see of the seats and records, and what the seat asks of
// them: the classes "ClientVehicleInfo", "SeatInfo" and "ClientSeat", the
// outline refresh when the local player sits down, and the abilities the
// seat lets through by their kinds in the ability cache.
#include <luabind/luabind.hpp>

#include "client/characters/vehicle_seat_script.h"
#include "seat_fixture.h"
#include "zephrin/ability_cache.h"
#include "zephrin/vehicle_records.h"

namespace cvgame::vehicle::test {
namespace {

class SeatScriptTest : public SeatFixture {
 protected:
  SeatScriptTest() { L = LuaManager::getInstance()->getMainState(); }
  ~SeatScriptTest() override {
    run("Vehicle = nil; info = nil; seat = nil; got = nil; refreshed = nil; collectgarbage()");
  }
  bool run(const char* chunk) { return LuaManager::getInstance()->DoString(chunk); }
  template <class T>
  T got() {
    return luabind::object_cast<T>(luabind::globals(L)["got"]);
  }

  lua_State* L = nullptr;
};

TEST_F(SeatScriptTest, TheRecordsAndTheSeatShowTheirProperties) {
  ClientVehicleInfo info;
  info._nLookID = 5;
  info._sGuiStyle = "wood";
  info._vGuiRect = {1, 2, 0, 0};
  std::strcpy(record_._szName, "gunner");
  record_._bShowPanel = true;
  record_._nSkillID[1] = 300;
  record_._nSkillLv[1] = 2;
  info._seats.push_back(&record_);
  seat_->setSkillLevelAdd(1, 3);
  luabind::globals(L)["info"] = static_cast<const ClientVehicleInfo*>(&info);
  luabind::globals(L)["seat"] = static_cast<ClientSeat*>(seat_.get());
  ASSERT_TRUE(run(
      "local s = info:getClientSeatInfo(0)\n"
      "got = table.concat({info._nLookID, info._sGuiStyle, info._vGuiRect.x, info._vGuiRect.y,\n"
      "  info._vGuiRect.width, s._sName, s._sAttachBone, tostring(s._bShowPanel),\n"
      "  s:getSkillID(1), tostring(info:getClientSeatInfo(1)), seat._cPos, seat:getSkillLevel(1),\n"
      "  seat:getSkillLevel(-1), tostring(seat:isEmpty()), seat:getSeatInfo()._sAttachBone}, ' "
      "')"));
  EXPECT_EQ(got<std::string>(), "5 wood 1 2 0 gunner seat0 true 300 nil 2 5 0 true seat0");
}

// A character's "getVehicleSeat" gives its seat as this class, and nil to
// a character that sits on none.
TEST_F(SeatScriptTest, ACharactersSeatShowsThroughTheSeatsClass) {
  luabind::globals(L)["seat"] = client::characters::vehicleSeatObject(L, seat_.get());
  luabind::globals(L)["none"] = client::characters::vehicleSeatObject(L, nullptr);
  luabind::globals(L)["rider"] = static_cast<CClientCharBase*>(other_.get());
  ASSERT_TRUE(
      run("got = table.concat({seat._cPos, tostring(seat:isEmpty()), tostring(none),\n"
          "  tostring(rider:getVehicleSeat())}, ' ')"));
  EXPECT_EQ(got<std::string>(), "2 true nil nil");
  run("seat = nil; none = nil; rider = nil");
}

TEST_F(SeatScriptTest, TheLocalPlayerSittingDownRefreshesTheOutline) {
  ASSERT_TRUE(
      run("refreshed = 0\n"
          "Vehicle = {VehicleOutlineDlg = {refresh = function() refreshed = refreshed + 1 end}}"));
  seat_->ready = {vehicle_.get(), user_.get(), other_.get()};
  ClientSeat& second = *seat_;
  second.setPassenger(other_.get());
  ASSERT_TRUE(run("got = refreshed"));
  EXPECT_EQ(got<int>(), 0) << "another player";
  second.setPassenger(nullptr);
  second.setPassenger(user_.get());
  ASSERT_TRUE(run("got = refreshed"));
  EXPECT_EQ(got<int>(), 1);
}

// Ability ids of this test with the kind codes 1 to 8 (9108 stops moving,
// a kind the seat does not judge); 9109 is in no kind.
class SeatAbilityTest : public SeatFixture {
 protected:
  static constexpr int32_t kRun = 9101, kTurn = 9103, kAttack = 9105, kJump = 9107, kOther = 9108,
                           kUncached = 9109;
  static constexpr const char* kKinds[] = {"Run",    "RunToPos", "Turn", "TurnToCamera",
                                           "Attack", "Skill",    "Jump", "StopMove"};
  SeatAbilityTest() {
    auto& abilities = zephrin::LuaAbilityCommon::getInstance();
    for (int i = 0; i < 8; ++i) {
      abilities.setAbilityLuaType(kKinds[i], i + 1);
      abilities.setAbilityCache(9101 + i, i + 1);
    }
  }
  ~SeatAbilityTest() override {
    auto& abilities = zephrin::LuaAbilityCommon::getInstance();
    for (int i = 0; i < 8; ++i) {
      abilities.setAbilityLuaType(kKinds[i], zephrin::kUnsetAbilityKindCode);
      abilities.setAbilityCache(9101 + i, -1);
    }
  }
};

TEST_F(SeatAbilityTest, KindsNeedTheSeatsFlagsAndAFreeVehicle) {
  struct Case {
    const char* name;
    int32_t ability;
    bool driveMove, driveTurn;
    uint8_t unmovable, coma;
    int32_t jumpFlag;
    bool allowed;
  };
  const Case cases[] = {
      {"run without drivemove", kRun, false, true, 0, 0, 1, false},
      {"run", kRun, true, false, 0, 0, 1, true},
      {"run while unmovable", kRun, true, false, 1, 0, 1, false},
      {"jump without jump flag", kJump, true, false, 0, 0, 0, false},
      {"jump", kJump, true, false, 0, 0, 1, true},
      {"turn without driveturn", kTurn, true, false, 0, 0, 1, false},
      {"turn", kTurn, false, true, 0, 0, 1, true},
      {"turn in a coma", kTurn, false, true, 0, 1, 1, false},
      {"attack", kAttack, false, false, 1, 0, 1, true},
      {"attack in a coma", kAttack, false, false, 0, 1, 1, false},
      {"another ability", kOther, false, false, 1, 1, 0, true},
      // Without a state table every action is refused, 13 too: only the
      // abilities of the cache pass.
      {"out of the cache", kUncached, false, false, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_._bDriveMove = c.driveMove;
    record_._bDriveTurn = c.driveTurn;
    vehicle_->_bUnMovable = c.unmovable;
    vehicle_->_bComa = c.coma;
    vehicle_->_nJumpFlag = c.jumpFlag;
    EXPECT_EQ(seat_->canUseAbility(c.ability), c.allowed);
  }
}

}  // namespace
}  // namespace cvgame::vehicle::test
