// The vehicle character's abilities as the local player drives it from a
// seat: the actor's test and use, the reports 1208 to 1211 and 1284 with
// the local player's throttle, the passengers' places (1322) and the
// cancel of a cast (1125).
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/login_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "zephrin/ability_cache.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;
using client::characters::kNoSeat;
using orvix::math::Vector3f;

namespace {

// The requests of this file.
constexpr uint16_t kAbilityUse = 1208;
constexpr uint16_t kAbilityUseRun = 1209;
constexpr uint16_t kAbilityUseRunToPos = 1210;
constexpr uint16_t kAbilityUseTurnToDir = 1211;
constexpr uint16_t kAbilityUseJump = 1284;
constexpr uint16_t kPassengerLocations = 1322;
constexpr uint16_t kCancelCast = 1125;

// The actor's answers of an ability's test and use.
constexpr int32_t kAbilitySuccess = 0;
constexpr int32_t kAbilityFailed = 1;
constexpr int32_t kAbilityServerCheck = 2;
// The state of a character casting a skill.
constexpr int32_t kStateCasting = 4;

zephrin::LuaAbilityCommon& abilities() { return zephrin::LuaAbilityCommon::getInstance(); }

void writeVector(msg::MessageWriter& w, const Vector3f& v) {
  w.f32(v.x);
  w.f32(v.y);
  w.f32(v.z);
}
// The key goes before the index in each message that carries an id.
void writeMpid(msg::MessageWriter& w, const orvix::kernel::bxMPID& id) {
  w.u32(id.key);
  w.u32(id.index);
}

void send(const msg::Bytes& bytes) {
  client::characters::charKindPoints().sendRequest(bytes.data(),
                                                   static_cast<uint32_t>(bytes.size()));
}

// The local player while it rides this vehicle on a seat; null otherwise.
CClientCharUser* seatedUser(CClientCharVehicle& vehicle) {
  // The ability reports end with the seat index, so a player standing aboard, who has none, does
  // not count here, unlike in ridingUser().
  auto* user = dynamic_cast<CClientCharUser*>(client::characters::characterWorld().GetUser());
  if (user == nullptr || user->getVehicle() != &vehicle || user->_cSeatPos == kNoSeat)
    return nullptr;
  return user;
}

}  // namespace

// The layout is the message number, the vehicle's id, a count and then the records, each a seat
// byte followed by six floats, position before direction. The count is a single byte, so the list
// must stay within 255 records; sendPassengerLocations() adds at most one per seat.
std::vector<uint8_t> passengerLocationsMessage(const orvix::kernel::bxMPID& vehicle,
                                               const std::vector<PassengerLocation>& records) {
  msg::Bytes bytes;
  msg::MessageWriter w(bytes);
  w.u16(kPassengerLocations);
  writeMpid(w, vehicle);
  w.u8(static_cast<uint8_t>(records.size()));
  for (const PassengerLocation& record : records) {
    w.u8(record.seat);
    writeVector(w, record.position);
    writeVector(w, record.direction);
  }
  return bytes;
}

// Tests the ability, then runs or reports it according to the flags. With neither sync nor force a
// passed test is only returned and nothing runs. With sync and a test answer of 0 the ability runs
// here and is then reported, unless it failed or is a jump.
int32_t CClientCharVehicle::useAbility(int32_t abilityId, uint8_t sync, uint8_t force,
                                       uint8_t fromInput) {
  int32_t result = abilityTestConditon(abilityId);
  // The ability runs at most once a call, also when the server check ran it.
  bool used = false;
  if (result == kAbilityServerCheck) {
    if (sync) {
      // The request goes straight out, past the throttle in synchronizeAbility(). The result stays
      // 2, so the block below is skipped and the ability does not run here.
      sendAbilityMsg(abilityId, false);
    } else {
      result = abilityForceUse(abilityId);
      used = true;
    }
  }
  if (result == kAbilitySuccess && (sync || force)) {
    if (!used) result = abilityForceUse(abilityId);
    // A jump is left out because onLuaUseAbilityJump() sends it in a message of its own, with two
    // more values.
    if (result != kAbilityFailed && !abilities().isAbilityJump(abilityId))
      synchronizeAbility(abilityId, false);
  }
  // Set whatever the result was, also after a failed test.
  if (fromInput) _bUserControlMoving = 1;
  return result;
}

// The throttle is asked before sending and told after it, so a report that was held back is not
// recorded as sent. force passes the throttle, but the report is still recorded.
bool CClientCharVehicle::synchronizeAbility(int32_t abilityId, bool force) {
  CClientCharUser* user = seatedUser(*this);
  if (user == nullptr) return false;
  if (!force && user->skipSynchronize(abilityId)) return false;
  sendAbilityMsg(abilityId, force);
  user->recordSynchronizeReport();
  return true;
}

// The ability's kind picks the message number and the fields in the middle; the order of the
// writes is the layout the receiver reads. Without a local player on a seat nothing is sent.
void CClientCharVehicle::sendAbilityMsg(int32_t abilityId, bool force) {
  CClientCharUser* user = seatedUser(*this);
  if (user == nullptr) return;
  const zephrin::LuaAbilityCommon& kinds = abilities();
  const auto ability = static_cast<uint32_t>(abilityId);
  msg::Bytes bytes;
  msg::MessageWriter w(bytes);
  // The test against 0 below keeps ability 0 from being taken for the turn when the name gives no
  // id.
  const int32_t turnId = abilities().abilityName2ID("TurnToDir");
  if (kinds.isAbilityRun(abilityId)) {
    w.u16(kAbilityUseRun);
    w.u32(ability);
    writeVector(w, _vPosition);
    writeVector(w, _vDirection);
    w.f32(_fMoveAngle);
    w.f32(getMoveSpeed());
    w.u8(0);
  } else if (kinds.isAbilityRunToPos(abilityId)) {
    w.u16(kAbilityUseRunToPos);
    w.u32(ability);
    writeVector(w, _vPosition);
    writeVector(w, _vDestination);
    // Of the four layouts only this one carries the force flag.
    w.u8(force ? 1 : 0);
  } else if (turnId != 0 && abilityId == turnId) {
    w.u16(kAbilityUseTurnToDir);
    w.u32(ability);
    writeVector(w, _vPosition);
    writeVector(w, _vTurnDestDir);
    // The pending turn is taken from the player, while the position and the target direction are
    // the vehicle's own.
    w.f32(user->_fPendingTurn);
  } else {
    w.u16(kAbilityUse);
    w.u32(ability);
    writeVector(w, _vPosition);
    writeVector(w, _vDirection);
  }
  // Shared by all four layouts: which vehicle it is and the seat the player uses it from.
  writeMpid(w, MPID);
  w.u8(user->_cSeatPos);
  send(bytes);
}

// Sent without asking the throttle, but recorded like the other reports.
bool CClientCharVehicle::onLuaUseAbilityJump(uint32_t abilityId, uint32_t first, uint32_t second) {
  CClientCharUser* user = seatedUser(*this);
  if (user == nullptr) return false;
  msg::Bytes bytes;
  msg::MessageWriter w(bytes);
  w.u16(kAbilityUseJump);
  w.u32(abilityId);
  writeVector(w, _vPosition);
  writeVector(w, _vDirection);
  w.u32(first);
  w.u32(second);
  writeMpid(w, MPID);
  w.u8(user->_cSeatPos);
  send(bytes);
  user->recordSynchronizeReport();
  return true;
}

void CClientCharVehicle::sendPassengerLocations() {
  std::vector<PassengerLocation> records;
  for (auto& seat : seats_) {
    // The call does more than test: it comes before sentPosition() and sentDirection() are read,
    // and a seat that answers false is left out of the message. If none remain, no message is
    // sent.
    if (seat->isEmpty() || !seat->preSynchronizePassengerLocation()) continue;
    records.push_back({seat->index(), seat->sentPosition(), seat->sentDirection()});
  }
  if (records.empty()) return;
  send(passengerLocationsMessage(MPID, records));
}

// Only asks for the cancel; the state and the skill in use are left as they are here.
void CClientCharVehicle::useSkillCancel() {
  if (_eState != kStateCasting) return;
  const uint32_t skill = getSkillUsing();
  if (skill == 0) return;
  msg::Bytes bytes;
  msg::MessageWriter w(bytes);
  w.u16(kCancelCast);
  writeMpid(w, MPID);
  w.u32(skill);
  send(bytes);
}

}  // namespace cvgame::vehicle
