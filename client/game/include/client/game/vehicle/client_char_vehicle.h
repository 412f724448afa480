#pragma once
// CClientCharVehicle, the client's kind of character for a vehicle that
// others ride: its record, its seats (at most 10) with their passengers,
// the characters standing aboard, the seat skills, the attribute record
// from the server and the requests that let the local player drive it from
// a seat. Vehicles may sit in the seats of other vehicles; the outermost
// one is the root. The vehicle never owns its passengers. Main thread
// only.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/game/vehicle/client_seat.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/vector3f.h"
#include "zephrin/vehicle_records.h"

namespace client::characters {
class CClientCharPlayer;
}

namespace cvgame::vehicle {

struct ClientVehicleInfo;

// The most seats a vehicle has, and the deepest chain of vehicles in
// vehicles that the walks over seats follow.
inline constexpr uint8_t kMaxVehicleSeats = 10;
inline constexpr int kMaxVehicleDepth = 16;

// The signed angle over the ground (x and z) from one direction to the
// other, in radians; 0 when either has no length over the ground.
float turnAngleOverGround(const orvix::math::Vector3f& from, const orvix::math::Vector3f& to);

// One record of message 1322: a seat and its passenger's place.
struct PassengerLocation {
  uint8_t seat = 0;
  orvix::math::Vector3f position{0, 0, 0};
  orvix::math::Vector3f direction{0, 0, 1};
};
// Message 1322 of the vehicle: 11 bytes and 25 for each record.
std::vector<uint8_t> passengerLocationsMessage(const orvix::kernel::bxMPID& vehicle,
                                               const std::vector<PassengerLocation>& records);

class CClientCharVehicle : public client::characters::CClientCharBase {
 public:
  CClientCharVehicle();
  ~CClientCharVehicle() override;

  // ---- the character's own operations, as a vehicle ----
  int32_t getType() override { return client::characters::CHARTYPE_VEHICLE; }
  // The record's id (0 without a record).
  uint32_t getDBID() override;
  // The occupied seats, the base, then the vehicles seated or aboard.
  bool update(float dt, int32_t a, int32_t b) override;
  // The seats follow; the driving local player reports the seats' places.
  void setDirection(const orvix::math::Vector3f& direction) override;
  bool setPosition(const orvix::math::Vector3f& position) override;
  // A turn step of a seated vehicle turns the parent seat's attach bone
  // by the signed angle from the old to the new direction over the ground.
  void onMoveVectors(const orvix::math::Vector3f& from, const orvix::math::Vector3f& to) override;
  bool canTurnToCamera() override;
  // Only while moving: the base's stop, then the path is dropped.
  void StopMove() override;
  bool hasPath() const { return !_vecPath.empty(); }
  // The base step, then the characters aboard follow the vehicle.
  bool updateMove(float dt) override;
  // The target is the local player's while it rides this vehicle.
  bool getTargetInfo(uint8_t& type, orvix::kernel::bxMPID& id, uint8_t& index) override;
  void setTargetInfo(uint8_t type, uint8_t index, const orvix::kernel::bxMPID& id) override;
  bool hasTarget() override;
  client::characters::CClientCharBase* getTargetObj() override;
  bool isSameTarget(const orvix::kernel::bxMPID& id, uint8_t type, uint8_t index) override;
  // HP and its maximum refresh the vehicle tool bar's HP bars.
  void setHP(int32_t value) override;
  void setMaxHP(int32_t value) override;
  // Seat n div 10, skill slot n mod 10; null with an Error line without
  // the seat or its record.
  const void* getSkillInfoByIndex(int32_t index) override;
  // The first player passenger's, else its own above 0, else the record's.
  uint32_t getFaction() override;
  // State 15 hides the shown pet and name prefix; the vehicle dialogs
  // refresh after a change.
  void setState(int32_t state) override;
  // The vehicle is a target only when its record lets it be selected.
  bool isSelectable() override { return canSelect(); }
  bool isUserControlled() override;
  client::characters::CClientCharBase* getRootVehicle() override;
  void onVehicleSyncA() override;
  void onVehicleSyncB() override;

  // ---- abilities (client_char_vehicle_abilities.cpp) ----
  // The actor's test and use; the local player's seat reports it.
  int32_t useAbility(int32_t abilityId, uint8_t sync, uint8_t force, uint8_t fromInput) override;
  bool synchronizeAbility(int32_t abilityId, bool force) override;
  // 1209 for a run, 1210 for a run to a point (force as its byte), 1211
  // for "TurnToDir", 1208 for any other ability; only from the local
  // player's seat.
  void sendAbilityMsg(int32_t abilityId, bool force) override;
  // 1284 with the jump script's two words.
  bool onLuaUseAbilityJump(uint32_t abilityId, uint32_t first, uint32_t second) override;
  // 1125 while casting a skill (state 4 and the actor's skill in use).
  void useSkillCancel() override;
  // The local player's seat on this vehicle (255: it rides no seat here).
  uint8_t userSeat();

  // ---- seat skills (client_char_vehicle_skills.cpp) ----
  // By the skill book's target kind: an area selection, nothing, or the
  // skill used at the current target.
  bool useSkill(int32_t skill, int32_t level, int32_t ignored, int32_t barKind, int32_t barSlot,
                int32_t item) override;
  // Only target kind 5 starts an area selection.
  bool useRegionSkill(int32_t skill, int32_t level, int32_t ignored, int32_t barKind,
                      int32_t barSlot, int32_t item);
  // The bars' selection of a seat skill is its area selection.
  bool selectSkill(int32_t skill, int32_t level, int32_t target, int32_t barKind, int32_t barSlot,
                   int32_t item) override {
    return useRegionSkill(skill, level, target, barKind, barSlot, item);
  }
  bool useSkillAsAbility(int32_t barKind, int32_t barSlot, int32_t skill, int32_t level,
                         int32_t item, client::characters::CClientCharBase* target,
                         const orvix::math::Vector3f* point, bool quiet) override;

  // Takes the record: jump flag, movement type and the seats.
  void initialize(ClientVehicleInfo* info);
  ClientVehicleInfo* getVehicleInfo() const { return info_; }

  // The seats by index (null beyond them).
  uint8_t getSeatCount() const { return static_cast<uint8_t>(seats_.size()); }
  ClientSeat* getSeat(uint8_t index) override;
  ClientSeat* findPassengerSeat(const client::characters::CClientCharBase* passenger);

  // Passengers on seats; each logs its own refusals and answers false.
  bool appendPassenger(client::characters::CClientCharBase* passenger, uint8_t seat);
  bool removePassenger(client::characters::CClientCharBase* passenger, bool jumpDown);
  bool changePassengerSeat(client::characters::CClientCharBase* passenger, uint8_t seat);
  void removeAllPassengers(bool place);
  // Characters standing aboard.
  bool appendPassengerAboard(client::characters::CClientCharBase* passenger);
  bool removePassengerAboard(client::characters::CClientCharBase* passenger);
  void removeAllPassengersAboard();
  // The characters aboard that the game still knows; those it no longer
  // knows are dropped.
  std::vector<client::characters::CClientCharBase*> aboard();
  bool isAboardFull(bool showHint);

  // A free seat here or in a vehicle seated here.
  bool hasFreeSeat();
  // The first player on the seats, depth-first through seated vehicles,
  // back to the outer seats after an inner vehicle without one.
  client::characters::CClientCharPlayer* getFirstPlayerPassenger();
  // Whether this vehicle is the character or seated (or aboard) in it,
  // at any depth up to kMaxVehicleDepth.
  bool isWithin(const client::characters::CClientCharBase* character);
  // The vehicle tool bar's HP bars, when the local player rides this
  // vehicle's root.
  void refreshToolbarHP();
  // Whether the local player's vehicle is this one.
  bool isUserRiding();
  bool isUserVehicle() { return isUserRiding(); }

  // The record's flags and values.
  bool canMoveAboard() const;
  bool canSelect() const;
  float getContactDisSq() const;
  bool isShowName() const;
  bool showsVehicleName() override { return isShowName(); }

  // The attribute record from the server.
  const zephrin::VehicleAttribute& getAttribute() const { return attribute_; }
  void setAttribute(const zephrin::VehicleAttribute& attribute) { attribute_ = attribute; }

  // The seat from which the vehicle last used an ability (set by the
  // game's ability messages) and the seat of the last movement command.
  uint8_t actingSeat() const { return actingSeat_; }
  void setActingSeat(uint8_t seat) { actingSeat_ = seat; }
  uint8_t drivingSeat() const { return drivingSeat_; }
  void setDrivingSeat(uint8_t seat) { drivingSeat_ = seat; }

  // Sends 1322 with the seats whose passengers' locations are due.
  void sendPassengerLocations();

  // The script class "CClientCharVehicle", then "ClientSeat",
  // "ClientVehicleInfo" and "SeatInfo".
  static void registerScript();

  // Script property: the seat whose skill is being used (255: none).
  uint8_t _cSeatUsingSkill = 255;

 private:
  bool hasFreeSeatWithin(int depth);
  void removeAllPassengersWithin(bool place, int depth);
  client::characters::CClientCharPlayer* firstPlayerWithin(int depth);
  // Refuses a vehicle that would ride in itself, with the Error line of
  // the operation.
  bool refusesCycle(client::characters::CClientCharBase* passenger, const char* operation);
  void updateAboard();
  // A passenger taking a place here leaves the seat or the place aboard it
  // holds elsewhere, so that no other place still holds it.
  void leavePreviousPlace(client::characters::CClientCharBase& passenger);

  ClientVehicleInfo* info_ = nullptr;
  zephrin::VehicleAttribute attribute_;
  std::vector<std::unique_ptr<ClientSeat>> seats_;
  // The characters aboard by entity type and id, looked up on each use:
  // one that leaves the world leaves nothing behind here.
  struct AboardRider {
    uint32_t type = 0;
    orvix::kernel::bxMPID id;
    friend bool operator==(const AboardRider&, const AboardRider&) = default;
  };
  std::vector<AboardRider> aboard_;
  uint8_t drivingSeat_ = 255;
  uint8_t actingSeat_ = 255;
};

}  // namespace cvgame::vehicle
