// A vehicle's seat: its passenger, the passenger kept on the attach bone,
// the location reports, the skill levels and the abilities it lets the
// passenger drive the vehicle with.
#include "client/game/vehicle/client_seat.h"

#include <luabind/luabind.hpp>

#include <cmath>

#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/ability_cache.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using orvix::kernel::LogError;
using orvix::math::Vector3f;

namespace {

// The state table's action whose refusal limits the vehicle to abilities
// of the cache, and the movement type that lets it run up.
constexpr int32_t kCachedAbilitiesOnlyAction = 13;
constexpr int32_t kRunUpMoveMode = 2;

}  // namespace

// The record may be null, and the methods that read it test for that. The vehicle must not be: it
// is used without a test throughout.
ClientSeat::ClientSeat(ClientSeatInfo* info, CClientCharVehicle* vehicle, uint8_t index)
    : _cPos(index), info_(info), vehicle_(vehicle) {}
ClientSeat::~ClientSeat() = default;

// Modes 1 to 4 are +x, +z, -x and -z, and other values act like mode 2. preJumpDown chooses the
// vehicle's side by the same modes, so the two must stay in step.
Vector3f ClientSeat::forwardAxis(int32_t axisMode) {
  switch (axisMode) {
    case 1: return {1, 0, 0};
    case 2: return {0, 0, 1};
    case 3: return {-1, 0, 0};
    case 4: return {0, 0, -1};
    default: return {0, 0, 1};
  }
}

bool ClientSeat::attachWhenReady(CClientCharBase& passenger) {
  // The vehicle may itself ride on another one, and then the root's model has to be ready. No root
  // means that this vehicle is the root.
  CClientCharBase* root = vehicle_->getRootVehicle();
  if (root == nullptr) root = vehicle_;
  if (!modelReady(*root) || !modelReady(passenger)) return false;
  if (vehicleWorld().isHiddenInLevelLists(*root) || vehicleWorld().isHiddenInLevelLists(passenger))
    return false;
  vehicle_->attachPassenger(&passenger);
  initPassenger();
  // Set only after a full attach: it stops the retries in update and tells setPassenger that there
  // is something to detach.
  attached_ = true;
  return true;
}

void ClientSeat::setPassenger(CClientCharBase* passenger) {
  if (passenger == nullptr) {
    // Looked up before the type and id are cleared below, because getPassenger finds the character
    // through them.
    if (CClientCharBase* old = getPassenger()) {
      if (attached_) vehicle_->detachPassenger(old);
      old->_mpidVehicle = {};
      old->_cSeatPos = client::characters::kNoSeat;
    }
    passengerType_ = 0;
    passengerId_ = {};
    attached_ = false;
    return;
  }
  // The seat keeps type and id, not a pointer, so each use looks the character up again and has to
  // cope with finding none.
  passengerType_ = static_cast<uint32_t>(passenger->getType());
  passengerId_ = passenger->MPID;
  attached_ = false;
  passenger->_mpidVehicle = vehicle_->MPID;
  passenger->_cSeatPos = _cPos;
  vehicle_->refreshToolbarHP();
  // A vehicle seated here turns this seat's attach bone to its facing.
  passenger->onMoveVectors(vehicle_->_vDirection, passenger->_vDirection);
  // The result can be ignored: while attached_ is false, update tries again on each call.
  attachWhenReady(*passenger);
}

CClientCharBase* ClientSeat::getPassenger() const {
  if (passengerType_ == 0 || passengerId_ == orvix::kernel::bxMPID{}) return nullptr;
  return vehicleWorld().lookupChar(passengerType_, passengerId_);
}

uint32_t ClientSeat::getSkillLevel(uint32_t slot) const {
  // A slot out of range or a seat without a record has level 0. Otherwise the addition counts on
  // top: a record level of 3 with an addition of 2 gives 5.
  if (slot >= zephrin::kSeatSkillCount || info_ == nullptr) return 0;
  return zephrin::seatSkillLevel(*info_, slot) + skillLevelAdd_[slot];
}
const client::characters::VehicleSeatRecord* ClientSeat::record() const {
  if (info_ == nullptr) return nullptr;
  // The answer points into the seat itself and is refilled by each call, so a caller that needs
  // older values must copy them. The levels here are the record's own, without the additions.
  record_.leavevehicle = info_->_bLeaveVehicle;
  for (uint32_t i = 0; i < zephrin::kSeatSkillCount && i < 8; ++i) {
    record_.skill[i] = zephrin::seatSkillId(*info_, i);
    record_.skilllevel[i] = zephrin::seatSkillLevel(*info_, i);
  }
  record_.effectskillindex = info_->_nEffectSkillIndex;
  return &record_;
}
uint8_t ClientSeat::getSkillLevelAdd(uint32_t slot) const {
  return slot < zephrin::kSeatSkillCount ? skillLevelAdd_[slot] : 0;
}
void ClientSeat::setSkillLevelAdd(uint32_t slot, uint8_t level) {
  if (slot < zephrin::kSeatSkillCount) skillLevelAdd_[slot] = level;
}
void ClientSeat::clearSkillLevelAdds() {
  for (uint8_t& level : skillLevelAdd_) level = 0;
}

bool ClientSeat::canDriveMove() const { return info_ != nullptr && info_->_bDriveMove; }
bool ClientSeat::canDriveTurn() const { return info_ != nullptr && info_->_bDriveTurn; }
bool ClientSeat::canChangeSeat() const { return info_ != nullptr && info_->_bChangeSeat; }
bool ClientSeat::hasTurnBone() const { return info_ != nullptr && !info_->_sTurnBone.empty(); }
bool ClientSeat::isDriver() const { return canDriveMove() || canDriveTurn(); }

void ClientSeat::update(float dt) {
  if (CClientCharBase* passenger = getPassenger(); passenger != nullptr && !attached_)
    attachWhenReady(*passenger);
  if (!turning_ || info_ == nullptr) return;
  Vector3f rotation;
  // turning_ stays set when the bone can't be read, so the turn goes on once it can.
  if (!boneRotation(info_->_sTurnBone, rotation)) return;
  const float diff = turnTarget_ - rotation.y;
  if (diff >= -0.01f && diff <= 0.01f) {
    turning_ = false;
    return;
  }
  // Keeps the division below away from zero; a duration of 0 thus turns the bone almost at once.
  if (turnDuration_ < 0.001f) turnDuration_ = 0.001f;
  // The speed is taken anew from what remains, so the turn slows toward its end. With 1.0 to go, a
  // duration of 0.5 and steps of 0.1, the bone moves 0.2, then 0.16.
  if (speedFollowsRemainder_) turnSpeed_ = diff / turnDuration_;
  const float step = turnSpeed_ * dt;
  // A step that would reach or pass the target lands on it exactly, so the bone can't swing back
  // and forth around it.
  if (std::fabs(diff) <= std::fabs(step)) {
    rotation.y = turnTarget_;
    turning_ = false;
  } else {
    rotation.y += step;
  }
  setBoneRotation(info_->_sTurnBone, rotation);
}

void ClientSeat::startTurnBoneTo(float target, float duration) {
  turnTarget_ = target;
  turnDuration_ = duration;
  turning_ = true;
  speedFollowsRemainder_ = true;
  // The first step is made at once instead of waiting for the next update.
  update(vehicleWorld().frameStep());
}

void ClientSeat::onVehiclePosChange(const Vector3f&) {
  CClientCharBase* passenger = getPassenger();
  if (passenger == nullptr) {
    LogError("[ClientSeat::onVehiclePosChange]: NULL == passenger! \r\n");
    return;
  }
  CClientCharBase* root = vehicle_->getRootVehicle();
  if (!modelReady(root != nullptr ? *root : *vehicle_)) return;
  // Without a usable attach bone, getBonePosition gives the vehicle's own position, so the
  // passenger still follows.
  passenger->setPosition(getBonePosition());
}

void ClientSeat::onVehicleDirChange(const Vector3f&) {
  CClientCharBase* passenger = getPassenger();
  if (passenger == nullptr) {
    LogError("[ClientSeat::onVehicleDirChange]: NULL == passenger! \r\n");
    return;
  }
  CClientCharBase* root = vehicle_->getRootVehicle();
  orvix::math::Matrix44f world;
  if (!modelReady(root != nullptr ? *root : *vehicle_) || info_ == nullptr ||
      !boneWorldMatrix(info_->_sAttachBone, world))
    return;
  Vector3f direction;
  orvix::math::Matrix44f::transformPoint(direction, world, forwardAxis(vehicleWorld().axisMode()));
  direction.Normalize();
  passenger->SetDir(direction);
}

void ClientSeat::initPassenger() {
  CClientCharBase* passenger = getPassenger();
  if (passenger == nullptr) return;
  onVehiclePosChange(vehicle_->_vPosition);
  onVehicleDirChange(vehicle_->_vDirection);
  // The dialog is refreshed for the local player only. Each script value is checked by type first,
  // so a dialog that isn't loaded is passed over.
  if (!passenger->isGameUser()) return;
  orvix::script::ScriptCall("ClientSeat::initPassenger", [](lua_State* L) {
    luabind::object vehicle = luabind::globals(L)["Vehicle"];
    if (luabind::type(vehicle) != LUA_TTABLE) return;
    luabind::object dialog = vehicle["VehicleOutlineDlg"];
    if (luabind::type(dialog) != LUA_TTABLE) return;
    luabind::object refresh = dialog["refresh"];
    if (luabind::type(refresh) == LUA_TFUNCTION) luabind::call_function<void>(refresh);
  });
}

bool ClientSeat::preSynchronizePassengerLocation() {
  CClientCharBase* passenger = getPassenger();
  if (passenger == nullptr) return false;
  // The first call only stores a starting point to measure from, so nothing is due yet.
  if (sentSeat_ == client::characters::kNoSeat) {
    sentSeat_ = _cPos;
    sentPosition_ = passenger->_vPosition;
    sentDirection_ = passenger->_vDirection;
    return false;
  }
  auto* user = dynamic_cast<client::characters::CClientCharUser*>(
      client::characters::characterWorld().GetUser());
  if (user == nullptr) {
    LogError("[ClientSeat::preSynchronizePassengerLocation]: user is NULL. \r\n");
    return false;
  }
  Vector3f moved = passenger->_vPosition;
  moved.x -= sentPosition_.x;
  moved.y -= sentPosition_.y;
  moved.z -= sentPosition_.z;
  // Distances are compared squared. For directions of unit length, a smaller dot product means a
  // wider angle: with a limit of 0.9, a dot of 0.8 makes a report due.
  if (moved.LengthSquared() > user->_fDisSqSynchronizePos ||
      sentDirection_.Dot(passenger->_vDirection) < user->_fCosThetaSynchronizeDir) {
    // The stored values move on only when a report is due, so slow drift adds up. With a squared
    // limit of 1, steps of 0.4 along a line give 0.16, 0.64 and 1.44, and the third one reports.
    sentSeat_ = _cPos;
    sentPosition_ = passenger->_vPosition;
    sentDirection_ = passenger->_vDirection;
    return true;
  }
  return false;
}

bool ClientSeat::canUseAbility(int32_t abilityId) const {
  zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
  if (vehicle_->canDoActionInState(kCachedAbilitiesOnlyAction) == 1 &&
      !abilities.isInAbilityCache(abilityId))
    return false;
  const bool freeToMove = vehicle_->_bComa == 0 && vehicle_->_bUnMovable == 0;
  const bool jump = abilities.isAbilityJump(abilityId);
  // Movement is judged first and always ends here, so an ability that is also an attack or skill
  // must meet the driving rules.
  if (abilities.isAbilityRun(abilityId) || abilities.isAbilityRunToPos(abilityId) || jump) {
    if (!canDriveMove() || !freeToMove) return false;
    if (jump && vehicle_->_nJumpFlag == 0) return false;
    if (abilityId == abilities.abilityName2ID("RunUp") && vehicle_->m_MoveMode != kRunUpMoveMode)
      return false;
    return true;
  }
  if (abilities.isAbilityTurn(abilityId) || abilities.isAbilityTurnToCamera(abilityId))
    return canDriveTurn() && freeToMove;
  // Only coma stops these: a vehicle that can't move may still attack, and no driving right is
  // needed.
  if (abilities.isAbilityAttack(abilityId) || abilities.isAbilitySkill(abilityId))
    return vehicle_->_bComa == 0;
  return true;
}

}  // namespace cvgame::vehicle
