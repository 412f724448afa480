// The vehicle character: construction, the record and the character's own
// operations as a vehicle (update, position and facing with the seats,
// the turn of a seated vehicle, HP, faction, state, the local player's
// target and synchronisation while it rides).
#include "client/game/vehicle/client_char_vehicle.h"

#include <algorithm>
#include <cmath>

#include "client/characters/character_world.h"
#include "client/characters/client_char_player.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/kernel/logger.h"
#include "vehicle_lua_calls.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using client::characters::characterWorld;
using client::characters::kNoSeat;
using orvix::math::Vector3f;

namespace {

// The record's vehicle types and the movement types they give.
struct MovementOfType {
  uint8_t type;
  int32_t movement;
};
// A type that has no row here makes initialize() stop before it builds any seat. The two numbers
// differ for most rows: type 2 gives movement 4, and type 3 gives movement 2.
constexpr MovementOfType kMovementOfType[] = {{1, 1}, {2, 4}, {3, 2}};

// The state in which a vehicle hides its shown pet and name prefix.
constexpr int32_t kHiddenState = 15;

// The depth of vehicles in vehicles that one update runs through.
int g_updateDepth = 0;

}  // namespace

CClientCharVehicle::CClientCharVehicle() : CClientCharBase(client::characters::kCreateWorld) {
  _nCharType = client::characters::CHARTYPE_VEHICLE;
  publishUnit("CClientCharVehicle::CClientCharVehicle");
}

// destroy() runs first, while the seats and the list of riders aboard still exist.
CClientCharVehicle::~CClientCharVehicle() {
  if (_bNeedDestroy) destroy();
  seats_.clear();
  aboard_.clear();
}

// Can run again on a vehicle in use: the old seats are emptied and dropped before the new record
// is tested, so a null record or an unknown type leaves a vehicle without seats. The record is
// kept as a bare pointer and read by the getters below, so it has to outlive its use here.
void CClientCharVehicle::initialize(ClientVehicleInfo* info) {
  info_ = info;
  // The passengers of the seats that go are let go, links undone.
  for (auto& seat : seats_) seat->setPassenger(nullptr);
  seats_.clear();
  if (info == nullptr) {
    orvix::kernel::LogError("[CClientCharVehicle::initialize]: no vehicle record \r\n");
    return;
  }
  _nJumpFlag = info->_cJump;
  const auto* movement =
      std::find_if(std::begin(kMovementOfType), std::end(kMovementOfType),
                   [&](const MovementOfType& row) { return row.type == info->_cType; });
  if (movement == std::end(kMovementOfType)) {
    orvix::kernel::LogError("[CClientCharVehicle::initialize]: invalid vehicle type<%d> \r\n",
                            info->_cType);
    return;
  }
  setMoveMode(movement->movement);
  size_t count = info->_seats.size();
  if (count > kMaxVehicleSeats) {
    orvix::kernel::LogError(
        "[CClientCharVehicle::setVehicleInfo]: seat count<%d> out of range! \r\n",
        static_cast<int>(count));
    count = kMaxVehicleSeats;
  }
  // A seat's index equals its place in seats_, which getSeat() relies on.
  for (size_t i = 0; i < count; ++i)
    seats_.push_back(std::make_unique<ClientSeat>(info->_seats[i], this, static_cast<uint8_t>(i)));
}

// An index past the last seat gives null, so callers pass an unchecked index, such as the one from
// userSeat(), and test the result.
ClientSeat* CClientCharVehicle::getSeat(uint8_t index) {
  return index < seats_.size() ? seats_[index].get() : nullptr;
}

uint32_t CClientCharVehicle::getDBID() {
  return info_ != nullptr ? static_cast<uint32_t>(info_->_nDBID) : 0;
}

bool CClientCharVehicle::canMoveAboard() const {
  return info_ != nullptr && info_->_cMoveAboard > 0;
}
bool CClientCharVehicle::canSelect() const { return info_ != nullptr && info_->_bCanSelect; }
float CClientCharVehicle::getContactDisSq() const {
  return info_ != nullptr ? info_->_fContactDisSq : 0.0f;
}
bool CClientCharVehicle::isShowName() const { return info_ != nullptr && info_->_bShowName; }
// Without a record this asks the base class, while the getters above answer false or 0.
bool CClientCharVehicle::canTurnToCamera() {
  return info_ != nullptr ? info_->_bTurnToCamera : CClientCharBase::canTurnToCamera();
}

// Seats in use are updated first, then the vehicle itself, then the vehicles that ride in it,
// seated or standing aboard. Passengers of other types get no update from here. The base's result
// is dropped and the answer is true in every case.
bool CClientCharVehicle::update(float dt, int32_t a, int32_t b) {
  for (auto& seat : seats_)
    if (!seat->isEmpty()) seat->update(dt);
  CClientCharBase::update(dt, a, b);
  // A chain of vehicles deeper than the walks allow stops here.
  if (g_updateDepth >= kMaxVehicleDepth) return true;
  // The counter is shared by all vehicles and holds the nesting of the running updates: the
  // outermost raises it from 0 to 1, a vehicle seated in it from 1 to 2. Each raise needs its
  // decrement below; a return added in between would leave it raised for later frames, until no
  // nested vehicle is updated any more.
  ++g_updateDepth;
  for (auto& seat : seats_) {
    CClientCharBase* passenger = seat->getPassenger();
    if (passenger != nullptr && passenger->getType() == client::characters::CHARTYPE_VEHICLE)
      passenger->update(dt, a, b);
  }
  // A copy: an update may change who stands aboard.
  for (CClientCharBase* character : aboard())
    if (character->getType() == client::characters::CHARTYPE_VEHICLE) character->update(dt, a, b);
  --g_updateDepth;
  return true;
}

void CClientCharVehicle::setDirection(const Vector3f& direction) {
  CClientCharBase::setDirection(direction);
  // A direction the base refused (with its line) moves no seat.
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z))
    return;
  for (auto& seat : seats_) {
    if (seat->isEmpty()) continue;
    seat->onVehicleDirChange(direction);
    // The position has not changed, but it is passed on again after the direction, so that the
    // seat handles its place with the new facing already known.
    seat->onVehiclePosChange(_vPosition);
  }
  // Only a local player on a seat whose record has _bDriveTurn reports the places; setPosition()
  // tests _bDriveMove instead.
  ClientSeat* seat = getSeat(userSeat());
  if (seat != nullptr && seat->getSeatInfo() != nullptr && seat->getSeatInfo()->_bDriveTurn)
    sendPassengerLocations();
}

bool CClientCharVehicle::setPosition(const Vector3f& position) {
  // A position the base refuses reaches no seat and sends no report.
  if (!CClientCharBase::setPosition(position)) return false;
  for (auto& seat : seats_)
    if (!seat->isEmpty()) seat->onVehiclePosChange(position);
  ClientSeat* seat = getSeat(userSeat());
  if (seat != nullptr && seat->getSeatInfo() != nullptr && seat->getSeatInfo()->_bDriveMove)
    sendPassengerLocations();
  return true;
}

// The signed angle in radians between two directions with their heights dropped. From (0,0,1) to
// (1,0,0) the dot product is 0 and the sign term is 1, giving +pi/2; the other way round the term
// is -1, giving -pi/2. A vector that points straight up or down has no ground direction and gives
// 0.
float turnAngleOverGround(const Vector3f& from, const Vector3f& to) {
  Vector3f a(from.x, 0, from.z), b(to.x, 0, to.z);
  if (a.Normalize() == 0.0f || b.Normalize() == 0.0f) return 0.0f;
  float dot = a.x * b.x + a.z * b.z;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN. The
  // snap also turns angles below about 0.0014 radians into exactly 0.
  if (dot > 0.999999f) dot = 1.0f;
  if (dot < -0.999999f) dot = -1.0f;
  float angle = std::acos(dot);
  if (!std::isfinite(angle)) return 0.0f;
  if (from.z * to.x - from.x * to.z < 0.0f) angle = -angle;
  return angle;
}

// Matters only while this vehicle is itself a passenger: its turn is applied to the attach bone of
// its seat in the parent vehicle.
void CClientCharVehicle::onMoveVectors(const Vector3f& from, const Vector3f& to) {
  if (_cSeatPos == kNoSeat) return;
  auto* parent = dynamic_cast<CClientCharVehicle*>(getVehicle());
  ClientSeat* seat = parent != nullptr ? parent->getSeat(_cSeatPos) : nullptr;
  if (seat == nullptr) return;
  seat->rotateAttachBone(turnAngleOverGround(from, to));
}

void CClientCharVehicle::StopMove() {
  if (!_bMoving) return;
  CClientCharBase::StopMove();
  _vecPath.clear();
}

bool CClientCharVehicle::updateMove(float dt) {
  const bool wrote = CClientCharBase::updateMove(dt);
  // Runs after the base has moved the vehicle, so that those standing aboard follow the position
  // of this frame and not the last one.
  updateAboard();
  return wrote;
}

// ---- the local player's target while it rides ----

namespace {
// A player standing aboard counts as well as a seated one, but one who sits in a vehicle that
// rides in this one does not.
CClientCharBase* ridingUser(CClientCharVehicle& vehicle) {
  CClientCharBase* user = characterWorld().GetUser();
  return user != nullptr && user->getVehicle() == &vehicle ? user : nullptr;
}
}  // namespace

// The target calls go through to the riding local player. Without one, the getters answer false or
// null and leave the out parameters untouched.
bool CClientCharVehicle::getTargetInfo(uint8_t& type, orvix::kernel::bxMPID& id, uint8_t& index) {
  CClientCharBase* user = ridingUser(*this);
  return user != nullptr && user->getTargetInfo(type, id, index);
}
void CClientCharVehicle::setTargetInfo(uint8_t type, uint8_t index,
                                       const orvix::kernel::bxMPID& id) {
  if (CClientCharBase* user = ridingUser(*this)) user->setTargetInfo(type, index, id);
}
bool CClientCharVehicle::hasTarget() {
  CClientCharBase* user = ridingUser(*this);
  return user != nullptr && user->hasTarget();
}
CClientCharBase* CClientCharVehicle::getTargetObj() {
  CClientCharBase* user = ridingUser(*this);
  return user != nullptr ? user->getTargetObj() : nullptr;
}
bool CClientCharVehicle::isSameTarget(const orvix::kernel::bxMPID& id, uint8_t type,
                                      uint8_t index) {
  CClientCharBase* user = ridingUser(*this);
  return user != nullptr && user->isSameTarget(id, type, index);
}

void CClientCharVehicle::setHP(int32_t value) {
  // Stored before the refresh, because the tool bar reads the value back through getHP().
  CClientCharBase::setHP(value);
  refreshToolbarHP();
}
void CClientCharVehicle::setMaxHP(int32_t value) {
  CClientCharBase::setMaxHP(value);
  refreshToolbarHP();
}

// The first player found on the seats, also inside seated vehicles, decides the faction, so it can
// change as players get on and off. Then come the vehicle's own value if above 0, the record's,
// and 0.
uint32_t CClientCharVehicle::getFaction() {
  if (client::characters::CClientCharPlayer* player = getFirstPlayerPassenger())
    return player->getFaction();
  if (_nFaction > 0) return _nFaction;
  return info_ != nullptr ? static_cast<uint32_t>(info_->_nFactionID) : 0;
}

void CClientCharVehicle::setState(int32_t state) {
  if (state == _eState) return;
  // Kept because the base call overwrites _eState, and leaving the hidden state must still be
  // recognised afterwards.
  const int32_t left = _eState;
  CClientCharBase::setState(state);
  if (left == kHiddenState && state != kHiddenState) setPetShowVisible(true, 1);
  if (state == kHiddenState) setPetShowVisible(false, 0);
  vehicleWorld().resetVehicleActionBar();
  refreshVehicleDialog("[CClientCharVehicle::setState]");
}

// True for a local player on any seat, not just the driving one; standing aboard gives false.
bool CClientCharVehicle::isUserControlled() { return userSeat() != kNoSeat; }

CClientCharBase* CClientCharVehicle::getRootVehicle() { return CClientCharBase::getRootVehicle(); }

uint8_t CClientCharVehicle::userSeat() {
  CClientCharBase* user = ridingUser(*this);
  return user != nullptr ? user->_cSeatPos : kNoSeat;
}

// Passed on only when the local player holds the driving seat, so other passengers do not answer
// for the vehicle.
void CClientCharVehicle::onVehicleSyncA() {
  CClientCharBase* user = ridingUser(*this);
  if (user != nullptr && user->_cSeatPos == drivingSeat_) user->onVehicleSyncA();
}
void CClientCharVehicle::onVehicleSyncB() {
  CClientCharBase* user = ridingUser(*this);
  if (user != nullptr && user->_cSeatPos == drivingSeat_) user->onVehicleSyncB();
}

}  // namespace cvgame::vehicle
