// The vehicle character's riders: passengers on seats, the characters
// standing aboard, the walks over seated vehicles (each bounded by
// kMaxVehicleDepth, so that a loop of seats cannot hang the frame) and the
// vehicle tool bar's HP bars.
#include <luabind/luabind.hpp>

#include <algorithm>

#include "client/characters/actor_move.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/logger.h"
#include "vehicle_lua_calls.h"
#include "zephrin/ability_cache.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using client::characters::characterWorld;
using client::characters::kNoSeat;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The state actions of taking a seat and of leaving it.
constexpr int32_t kSeatAction = 14;
constexpr int32_t kLeaveSeatAction = 0;
// The jump of a passenger leaving when its seat computes none.
constexpr float kDefaultJumpSpeed = 4.0f;
constexpr float kDefaultJumpYaw = 0.0f;
// The acts a passenger who leaves without jumping resets.
constexpr const char* kLeaveSeatActs = "VEHICLE";
// The entity type of players.
constexpr int32_t kPlayerType = 1;

CClientCharVehicle* asVehicle(CClientCharBase* character) {
  return character != nullptr && character->getType() == client::characters::CHARTYPE_VEHICLE
             ? dynamic_cast<CClientCharVehicle*>(character)
             : nullptr;
}

// Test and cast in one: null for everyone but the local player, so callers guard the steps meant
// for that player with the result.
CClientCharUser* localUser(CClientCharBase* character) {
  CClientCharBase* user = characterWorld().GetUser();
  return character != nullptr && character == user ? dynamic_cast<CClientCharUser*>(user) : nullptr;
}

const char* nameOf(const CClientCharBase* character) {
  return character != nullptr ? character->Name.c_str() : "(none)";
}

}  // namespace

// Climbs from this vehicle to the one it rides in and so on, counting itself. If A sits in B, A is
// within B but B is not within A, so B may not board A. The depth limit ends the climb even if the
// links form a loop.
bool CClientCharVehicle::isWithin(const CClientCharBase* character) {
  CClientCharBase* at = this;
  for (int depth = 0; at != nullptr && depth <= kMaxVehicleDepth; ++depth) {
    if (at == character) return true;
    at = at->getVehicle();
  }
  return false;
}

// True means refused, and a null passenger is refused too, so callers may use the pointer after a
// false.
bool CClientCharVehicle::refusesCycle(CClientCharBase* passenger, const char* operation) {
  if (passenger == nullptr) {
    orvix::kernel::LogError("[CClientCharVehicle::%s]: NULL == pPassenger! \r\n", operation);
    return true;
  }
  if (!isWithin(passenger)) return false;
  orvix::kernel::LogError(
      "[CClientCharVehicle::%s]: <%s> would ride in itself (vehicle <%s>)! \r\n", operation,
      nameOf(passenger), Name.c_str());
  return true;
}

// Looks only at this vehicle's own seats, not at those of vehicles seated in it.
ClientSeat* CClientCharVehicle::findPassengerSeat(const CClientCharBase* passenger) {
  if (passenger == nullptr) return nullptr;
  for (auto& seat : seats_)
    if (seat->getPassenger() == passenger) return seat.get();
  return nullptr;
}

// The tests that can refuse come before the first change, so a refused passenger keeps its old
// place. The order after them matters: leave the old place, drop the mount look, take the seat,
// then change state and set up the local player's view.
bool CClientCharVehicle::appendPassenger(CClientCharBase* passenger, uint8_t seatIndex) {
  if (refusesCycle(passenger, "appendPassenger")) return false;
  ClientSeat* seat = getSeat(seatIndex);
  if (seat == nullptr) {
    orvix::kernel::LogError("[CClientCharVehicle::appendPassenger]: cSeatPos<%d> invalid! \r\n",
                            seatIndex);
    return false;
  }
  if (!seat->isEmpty()) {
    orvix::kernel::LogError(
        "[CClientCharVehicle::appendPassenger]: seat not empty! cSeatPos<%d> \r\n", seatIndex);
    return false;
  }
  // Has to come before the new seat is written: emptying the old seat clears the passenger's
  // vehicle and index, which would wipe the new links if done later.
  leavePreviousPlace(*passenger);
  CClientCharUser* user = localUser(passenger);
  if (user != nullptr && user->getActorMove() != nullptr)
    user->getActorMove()->removeAllMoveStates(false);
  // The mount look gives way to the own look while seated; the look is
  // kept to come back when the passenger leaves.
  if (passenger->_pMountModelConfig != nullptr) {
    const int32_t look = passenger->_nHorseLook;
    passenger->ShowPetRide(-1);
    passenger->_nHorseLook = look;
  }
  if (user != nullptr && user->getBattleState()) user->setStandInBattle(false, false);
  // The seat writes this vehicle and its index into the passenger.
  seat->setPassenger(passenger);
  passenger->changeStateByAction(kSeatAction);
  if (user != nullptr) {
    VehicleWorld& world = vehicleWorld();
    world.setMouseOperation(0, false);
    // A step of zero time updates the seat at once, before the stop is reported, rather than on
    // the next frame.
    seat->update(0.0f);
    user->synchronizeAbility(zephrin::LuaAbilityCommon::getInstance().abilityName2ID("StopMove"),
                             true);
    if (seat->getSeatInfo() != nullptr && !seat->getSeatInfo()->_sCameraBone.empty())
      world.setSeatCamera(true);
    world.showVehicleToolbars(true);
  }
  return true;
}

// Takes back what appendPassenger() set up: the battle stance, the mount look and, for the local
// player, the seat camera and the tool bars. The passenger must sit directly on one of this
// vehicle's seats.
bool CClientCharVehicle::removePassenger(CClientCharBase* passenger, bool jumpDown) {
  if (passenger == nullptr) {
    orvix::kernel::LogError("[CClientCharVehicle::removePassenger]: NULL == pPassenger! \r\n");
    return false;
  }
  passenger->changeStateByAction(kLeaveSeatAction);
  ClientSeat* seat = findPassengerSeat(passenger);
  if (seat == nullptr) {
    orvix::kernel::LogError(
        "[CClientCharVehicle::removePassenger]: NULL == seat! pPassenger: %s \r\n",
        nameOf(passenger));
    return false;
  }
  // When the passenger on a driving seat gets off, the vehicle stops instead of running on along
  // its path.
  if (seat->getSeatInfo() != nullptr && seat->getSeatInfo()->_bDriveMove) StopMove();
  // These start values are what the jump uses unless preJumpDown() replaces them. It is asked
  // while the passenger still holds the seat, because the links are cleared right after.
  Vector3f direction = passenger->_vDirection;
  float speed = kDefaultJumpSpeed, yaw = kDefaultJumpYaw;
  // A jump the seat cannot compute keeps the defaults.
  if (jumpDown) seat->preJumpDown(direction, speed, yaw);
  // The seat clears the passenger's vehicle and index.
  seat->setPassenger(nullptr);
  CClientCharUser* user = localUser(passenger);
  if (user != nullptr && user->getBattleState()) user->setStandInBattle(true, false);
  // The look that appendPassenger() kept is shown again here. A negative value means there is
  // none, and a mount model already present is left alone.
  if (passenger->_nHorseLook >= 0 && passenger->_pMountModelConfig == nullptr)
    passenger->ShowPetRide(passenger->_nHorseLook);
  if (jumpDown)
    passengerJumpDown(passenger, &direction, speed, yaw);
  else
    passenger->resetActByType(kLeaveSeatActs);
  if (user != nullptr) {
    VehicleWorld& world = vehicleWorld();
    world.setMouseOperation(0, false);
    world.setSeatCamera(false);
    world.showVehicleToolbars(false);
  }
  return true;
}

// Done as a full removal followed by a new seating, so a local player's camera and tool bars are
// switched off and set up again.
bool CClientCharVehicle::changePassengerSeat(CClientCharBase* passenger, uint8_t seatIndex) {
  // A change that cannot seat the passenger refuses before it stands up.
  ClientSeat* target = getSeat(seatIndex);
  // The passenger's own seat is allowed as the target, since the removal empties it before the
  // seating tests it.
  if (passenger == nullptr || findPassengerSeat(passenger) == nullptr || target == nullptr ||
      (!target->isEmpty() && target->getPassenger() != passenger)) {
    orvix::kernel::LogError(
        "[CClientCharVehicle::changePassengerSeat]: cSeatPos<%d> refused! pPassenger: %s \r\n",
        seatIndex, nameOf(passenger));
    return false;
  }
  removePassenger(passenger, true);
  appendPassenger(passenger, seatIndex);
  vehicleWorld().resetVehicleActionBar();
  refreshVehicleDialog("[CClientCharVehicle::changePassengerSeat]");
  return true;
}

// Those standing aboard are not touched; removeAllPassengersAboard() lets them go.
void CClientCharVehicle::removeAllPassengers(bool place) { removeAllPassengersWithin(place, 0); }

// Passengers that are not vehicles get off in any case. A seated vehicle is first emptied itself
// and leaves its seat only if place is set: with place false, a cart on a ship loses its riders
// but stays on the ship.
void CClientCharVehicle::removeAllPassengersWithin(bool place, int depth) {
  for (auto& seat : seats_) {
    CClientCharBase* passenger = seat->getPassenger();
    if (passenger == nullptr) continue;
    if (CClientCharVehicle* inner = asVehicle(passenger)) {
      // Were the limit 3, the vehicles at depths 0, 1 and 2 would be emptied, and one seated
      // deeper would keep its passengers.
      if (depth + 1 < kMaxVehicleDepth) inner->removeAllPassengersWithin(place, depth + 1);
      if (place) removePassenger(inner, true);
      continue;
    }
    removePassenger(passenger, true);
  }
}

// Riders aboard are listed by type and id instead of by pointer, so one that has gone from the
// world is simply not found later. The place is stored relative to the vehicle, for updateAboard()
// to apply each time the vehicle moves.
bool CClientCharVehicle::appendPassengerAboard(CClientCharBase* passenger) {
  if (refusesCycle(passenger, "appendPassengerAboard")) return false;
  leavePreviousPlace(*passenger);
  const AboardRider rider{static_cast<uint32_t>(passenger->getType()), passenger->MPID};
  if (std::find(aboard_.begin(), aboard_.end(), rider) == aboard_.end()) aboard_.push_back(rider);
  // Written after leavePreviousPlace(), which clears this link when the passenger stood aboard a
  // vehicle before.
  passenger->_mpidVehicle = MPID;
  passenger->_cSeatPos = kNoSeat;
  orvix::utils::AutoRef<orvix::engine::Ntransform> transform;
  if (getCharacter(transform) && transform) {
    const Matrix44f& inverse = transform->getInverseWorldMatrix();
    // The vehicle's position is already subtracted here, so the offset goes through
    // transformPoint, as directions do. TransformPoint, used in updateAboard() for the way back,
    // is a different function despite the name.
    Vector3f offset(passenger->_vPosition.x - _vPosition.x, passenger->_vPosition.y - _vPosition.y,
                    passenger->_vPosition.z - _vPosition.z);
    Matrix44f::transformPoint(passenger->_vSeatOffset, inverse, offset);
    Vector3f direction;
    Matrix44f::transformPoint(direction, inverse, passenger->_vDirection);
    direction.Normalize();
    passenger->_vSeatDir = direction;
  }
  return true;
}

// Only undoes the links, on a seat or aboard. It makes no jump and changes no state, camera or
// tool bar, as removePassenger() does.
void CClientCharVehicle::leavePreviousPlace(CClientCharBase& passenger) {
  CClientCharVehicle* from = asVehicle(passenger.getVehicle());
  if (from == nullptr) return;
  if (ClientSeat* seat = from->findPassengerSeat(&passenger))
    seat->setPassenger(nullptr);
  else
    from->removePassengerAboard(&passenger);
}

// Turns the stored ids into characters and, on the way, drops from aboard_ those the world no
// longer finds. The result is a list of its own, so callers may add or remove riders while they
// walk it.
std::vector<CClientCharBase*> CClientCharVehicle::aboard() {
  std::vector<CClientCharBase*> found;
  VehicleWorld& world = vehicleWorld();
  std::erase_if(aboard_, [&](const AboardRider& rider) {
    CClientCharBase* character = world.lookupChar(rider.type, rider.id);
    if (character == nullptr) return true;
    found.push_back(character);
    return false;
  });
  return found;
}

// The link is cleared only if the passenger was listed here, so a call on the wrong vehicle does
// not cut its tie to the right one.
bool CClientCharVehicle::removePassengerAboard(CClientCharBase* passenger) {
  if (passenger == nullptr) return false;
  const AboardRider rider{static_cast<uint32_t>(passenger->getType()), passenger->MPID};
  if (std::erase(aboard_, rider) == 0) return false;
  passenger->_mpidVehicle = {};
  return true;
}

void CClientCharVehicle::removeAllPassengersAboard() {
  // A rider whose link already names another vehicle keeps it.
  for (CClientCharBase* character : aboard())
    if (character->_mpidVehicle == MPID) character->_mpidVehicle = {};
  aboard_.clear();
}

// Reverses the transform made in appendPassengerAboard(). With an unturned vehicle at (10,0,0), a
// rider at (12,0,0) has the offset (2,0,0); once the vehicle is at (15,0,0), the rider is put at
// (17,0,0). If the transform is not available, nobody is moved.
void CClientCharVehicle::updateAboard() {
  if (aboard().empty()) return;
  orvix::utils::AutoRef<orvix::engine::Ntransform> transform;
  if (!getCharacter(transform) || !transform) return;
  const Matrix44f& world = transform->getWorldMatrix();
  const int32_t runWithVehicle =
      zephrin::LuaAbilityCommon::getInstance().abilityName2ID("RunWithVehicle");
  CClientCharBase* user = characterWorld().GetUser();
  // A copy: an ability may change who stands aboard.
  for (CClientCharBase* character : aboard()) {
    Vector3f position;
    Matrix44f::TransformPoint(position, world, character->_vSeatOffset);
    character->setPositionDirectly(position);
    Vector3f direction;
    Matrix44f::transformPoint(direction, world, character->_vSeatDir);
    character->setDirectionDirectly(direction);
    // Other riders are only placed; the local player also uses the ability, with sync and
    // fromInput set.
    if (character == user) character->useAbility(runWithVehicle, 1, 0, 1);
  }
}

// The value 255 means no limit. With 3, the vehicle is full once three riders are found; with 0 or
// no record it is full even when empty. Riders who have gone take no place, since aboard() drops
// them before the count.
bool CClientCharVehicle::isAboardFull(bool showHint) {
  if (info_ != nullptr && info_->_cMoveAboard == 255) return false;
  const size_t most = info_ != nullptr ? info_->_cMoveAboard : 0;
  if (aboard().size() < most) return false;
  if (showHint)
    client::characters::charKindPoints().showStringHint("VEHICLE_ERROR_ABOARD_FULL", "");
  return true;
}

bool CClientCharVehicle::hasFreeSeat() { return hasFreeSeatWithin(0); }

// A seat taken by a vehicle still counts as free if that vehicle has a free seat itself. A dead
// vehicle offers none, whether it is this one or one seated in it.
bool CClientCharVehicle::hasFreeSeatWithin(int depth) {
  if (isDead()) return false;
  for (auto& seat : seats_) {
    CClientCharBase* passenger = seat->getPassenger();
    if (passenger == nullptr) return true;
    CClientCharVehicle* inner = asVehicle(passenger);
    if (inner != nullptr && depth + 1 < kMaxVehicleDepth && inner->hasFreeSeatWithin(depth + 1))
      return true;
  }
  return false;
}

CClientCharPlayer* CClientCharVehicle::getFirstPlayerPassenger() { return firstPlayerWithin(0); }

// Goes through the seats in order and into each seated vehicle before the next seat, so a player
// in a vehicle on seat 0 is found before a player on seat 1.
CClientCharPlayer* CClientCharVehicle::firstPlayerWithin(int depth) {
  for (auto& seat : seats_) {
    CClientCharBase* passenger = seat->getPassenger();
    if (passenger == nullptr) continue;
    if (passenger->getType() == kPlayerType)
      if (auto* player = dynamic_cast<CClientCharPlayer*>(passenger)) return player;
    CClientCharVehicle* inner = asVehicle(passenger);
    if (inner == nullptr || depth + 1 >= kMaxVehicleDepth) continue;
    if (CClientCharPlayer* player = inner->firstPlayerWithin(depth + 1)) return player;
  }
  return nullptr;
}

// Bar 0 shows the root vehicle, bars 1 and 2 the first two vehicles seated directly in it. If its
// seats hold a player, vehicle A, nobody and vehicle B, bar 1 shows A and bar 2 shows B. Nothing
// changes unless the local player shares this root.
void CClientCharVehicle::refreshToolbarHP() {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return;
  CClientCharBase* root = getRootVehicle();
  if (user->getRootVehicle() != root) return;
  VehicleWorld& world = vehicleWorld();
  world.setVehicleBarHP(0, root->getHP(), root->getMaxHP());
  // Cleared before they are filled, so a vehicle that has left its seat does not keep a bar.
  world.clearVehicleBarHP(1);
  world.clearVehicleBarHP(2);
  CClientCharVehicle* rootVehicle = asVehicle(root);
  if (rootVehicle == nullptr) return;
  int32_t bar = 1;
  for (uint8_t i = 0; i < rootVehicle->getSeatCount() && bar <= 2; ++i) {
    CClientCharVehicle* inner = asVehicle(rootVehicle->getSeat(i)->getPassenger());
    if (inner == nullptr) continue;
    world.setVehicleBarHP(bar++, inner->getHP(), inner->getMaxHP());
  }
}

// Seated or standing aboard both count, but only directly: a player in a vehicle that sits in this
// one gives false.
bool CClientCharVehicle::isUserRiding() {
  CClientCharBase* user = characterWorld().GetUser();
  return user != nullptr && user->getVehicle() == this;
}

}  // namespace cvgame::vehicle
