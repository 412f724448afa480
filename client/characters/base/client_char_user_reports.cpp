// CClientCharUser: the reports of its abilities to the server. The server
// moves every character; the local player predicts its own moves and
// tells the server what it did, sparsely: a run is reported again only
// after a move of 5 units, a turn of about 22.5 degrees or a second, and a
// turn to a point or with the camera is reported as its pending part.
#include <cmath>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/movement_messages.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/kernel_start.h"
#include "zephrin/ability_cache.h"

namespace client::characters {

using orvix::math::Vector3f;

namespace {

zephrin::LuaAbilityCommon& abilities() { return zephrin::LuaAbilityCommon::getInstance(); }
// Resolved by name on each call. Callers that compare the result with an id have to allow for 0,
// the answer for an unknown name.
int32_t abilityId(const char* name) { return abilities().abilityName2ID(name); }

// The report's type selects the encode overload, so a new kind of report needs only its own
// encode. The buffer is local and lives just until sendRequest returns.
template <typename Report>
void sendReport(const Report& report) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(report, bytes);
  charKindPoints().sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void copy(float (&out)[3], const Vector3f& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// A fraction of a full turn below this is no turn.
constexpr float kLeastTurn = 0.0001f;
// A pending turn below this has nothing to report.
constexpr float kLeastPendingTurn = 0.001f;

}  // namespace

uint32_t CClientCharUser::frameIntervalMs() { return q5Kernel_GetFrameInterval(); }

// Rotates the level part of the facing by the move angle and gives a unit vector. Facing (0, 0, 1)
// with an angle of 90 degrees gives x = 1, z = 0. A facing without a level part, or one that isn't
// finite, gives (0, 0) instead of NaN.
void CClientCharUser::moveDirXZ(float& x, float& z) const {
  const float c = std::cos(_fMoveAngle), s = std::sin(_fMoveAngle);
  Vector3f d(_vDirection.x * c + _vDirection.z * s, 0, _vDirection.z * c - _vDirection.x * s);
  if (d.Normalize() == 0.0f || !std::isfinite(d.x) || !std::isfinite(d.z)) d = Vector3f(0, 0, 0);
  x = d.x;
  z = d.z;
}

// Stores the baseline that needSynchronizePos compares with: slots 0 to 2 hold the position, 3 and
// 4 the unit move direction. sendAbilityMsg doesn't call it, so a turn sent by
// synchronizeTurnToDir leaves the baseline as it was.
void CClientCharUser::recordReport() {
  _fLastPosSyncTime = clockSeconds();
  _afUserDirWork[0] = _vPosition.x;
  _afUserDirWork[1] = _vPosition.y;
  _afUserDirWork[2] = _vPosition.z;
  moveDirXZ(_afUserDirWork[3], _afUserDirWork[4]);
}

// Makes the next run count as changed: with the opposite direction stored, the cosine in
// needSynchronizePos comes out near -1. The stored position stays as it was.
void CClientCharUser::resetSynchronizeState() {
  _fLastPosSyncTime = 0.0f;
  float x = 0, z = 0;
  moveDirXZ(x, z);
  _afUserDirWork[3] = -x;
  _afUserDirWork[4] = -z;
}

// Any one of three changes is enough. The distance includes height and stays squared: 3 along x
// and 4 along z give 25, to be held against a squared limit.
bool CClientCharUser::needSynchronizePos() {
  const float dx = _vPosition.x - _afUserDirWork[0];
  const float dy = _vPosition.y - _afUserDirWork[1];
  const float dz = _vPosition.z - _afUserDirWork[2];
  if (dx * dx + dy * dy + dz * dz > _fDisSqSynchronizePos) return true;
  float x = 0, z = 0;
  moveDirXZ(x, z);
  // Both directions have unit length, so the sum is the cosine of the angle between them, and a
  // smaller value means a wider turn. A turn of 30 degrees gives 0.866, below the 0.924 of 22.5
  // degrees.
  if (_afUserDirWork[3] * x + _afUserDirWork[4] * z < _fCosThetaSynchronizeDir) return true;
  return clockSeconds() - _fLastPosSyncTime > _fTimeSynchronizePos;
}

// True means the use isn't reported. Turns with the camera never pass here, because turnWithCamera
// reports them itself through synchronizeTurnToDir. Abilities that are neither turns nor runs are
// never held back.
bool CClientCharUser::skipSynchronize(int32_t id) {
  const zephrin::LuaAbilityCommon& kinds = abilities();
  if (kinds.isAbilityTurnToCamera(id)) return true;
  // The time is that of the last recorded report of whatever kind, so a turn soon after a reported
  // run is held back too.
  if (kinds.isAbilityTurn(id) && !(clockSeconds() - _fLastPosSyncTime > _fTimeSynchronizeDir))
    return true;
  if (kinds.isAbilityRun(id) || kinds.isAbilityRunToPos(id)) return !needSynchronizePos();
  return false;
}

// A forced use passes over all the limits. The baseline moves only when something was sent; moving
// it on a skipped use would let small steps add up without ever reaching the limit.
bool CClientCharUser::synchronizeAbility(int32_t id, bool force) {
  if (!force && skipSynchronize(id)) return false;
  sendAbilityMsg(id, force);
  recordReport();
  return true;
}

// Picks the message layout by the kind of ability, the first match winning, and sends it without a
// limit of its own. Callers decide beforehand whether a report is due and update the baseline
// afterwards.
void CClientCharUser::sendAbilityMsg(int32_t id, bool force) {
  namespace msg = cvgame::msg;
  const auto ability = static_cast<uint32_t>(id);
  const zephrin::LuaAbilityCommon& kinds = abilities();
  if (kinds.isAbilityRun(id)) {
    msg::RunReport report{.ability = ability, .moveAngle = _fMoveAngle, .speed = getMoveSpeed()};
    copy(report.position, _vPosition);
    copy(report.direction, _vDirection);
    report.last = 0;
    sendReport(report);
    return;
  }
  if (kinds.isAbilityRunToPos(id)) {
    msg::RunToPosReport report{.ability = ability, .force = static_cast<uint8_t>(force ? 1 : 0)};
    copy(report.position, _vPosition);
    copy(report.destination, _vDestination);
    sendReport(report);
    return;
  }
  // An unknown name gives 0, which names no turn.
  const int32_t turnId = abilityId("TurnToDir");
  if (turnId != 0 && id == turnId) {
    // The turn is read from the pending value, so it must be set before this call and cleared only
    // after it, as synchronizeTurnToDir does.
    msg::TurnReport report{.ability = ability, .turn = _fPendingTurn};
    copy(report.position, _vPosition);
    copy(report.direction, _vTurnDestDir);
    sendReport(report);
    return;
  }
  msg::AbilityReport report{.ability = ability};
  copy(report.position, _vPosition);
  copy(report.direction, _vDirection);
  sendReport(report);
}

// Jumps are sent at once, without the limits of skipSynchronize. Recording the report afterwards
// makes later runs measure from the place of the jump.
bool CClientCharUser::onLuaUseAbilityJump(uint32_t first, uint32_t second, uint32_t third) {
  cvgame::msg::JumpReport report{.first = first, .second = second, .third = third};
  copy(report.position, _vPosition);
  copy(report.direction, _vDirection);
  sendReport(report);
  recordReport();
  return true;
}

// In a seat the vehicle turns instead. On foot, true stands for no turn needed or for a turn with
// cross >= 0. A turn to the other side is made and reported as well, yet returns false.
bool CClientCharUser::turnToPos(const Vector3f& point) {
  if (orvix::kernel::RefuseNonFinite("CClientCharUser::turnToPos", {point.x, point.y, point.z}))
    return false;
  if (_cSeatPos != kNoSeat) {
    CClientCharBase* vehicle = getVehicle();
    return vehicle != nullptr && vehicle->turnToPos(point);
  }
  Vector3f current = _vDirection;
  // A facing of no length has no side to turn from.
  if (current.Normalize() == 0.0f) return true;
  Vector3f d(point.x - _vPosition.x, 0, point.z - _vPosition.z);
  // Two far points may lie further apart than a float holds.
  if (orvix::kernel::RefuseNonFinite("CClientCharUser::turnToPos", {d.x, d.z})) return false;
  if (std::fabs(d.x) < 1e-7f && std::fabs(d.z) < 1e-7f) return true;
  d.Normalize();
  float cosine = current.Dot(d);
  // Rounding can push the cosine just past 1, where acos gives NaN. The snap also drops tiny
  // turns: 0.999999 is an angle of about 0.0014 radians, and anything smaller becomes 0 and ends
  // below.
  if (cosine > 0.999999f) cosine = 1.0f;
  if (cosine < -0.999999f) cosine = -1.0f;
  const float angle = std::acos(cosine);
  if (angle < 1e-7f) return true;
  // The sign gives the side. Facing (0, 0, 1) with the point towards +x gives cross = 1 and an
  // angle of 1.57, so the fraction is about 0.25, a quarter turn; towards -x it is about -0.25.
  const float cross = d.x * current.z - current.x * d.z;
  const float fraction = cross >= 0 ? angle / 6.28f : angle / -6.28f;
  if (std::fabs(fraction) < kLeastTurn) return true;
  _fTurnTime = fraction;
  _vTurnDestDir = d;
  useAbility(abilityId("TurnToDir"), 1, 0, 1);
  _fPendingTurn = fraction;
  synchronizeTurnToDir();
  return cross >= 0;
}

// Sends the pending turn, then starts a new measurement from the current facing. Seated without a
// vehicle it returns before the reset, so the pending turn is kept.
void CClientCharUser::synchronizeTurnToDir() {
  const int32_t id = abilityId("TurnToDir");
  if (_cSeatPos != kNoSeat) {
    CClientCharBase* vehicle = getVehicle();
    if (vehicle == nullptr) return;
    vehicle->sendAbilityMsg(id, false);
  } else {
    sendAbilityMsg(id, false);
  }
  _fLastTurnSyncTime = clockSeconds();
  _fPendingTurn = 0.0f;
  _vLastTurnSyncDir = _vDirection;
}

// Without a pending turn nothing is due, however long ago the last report was. Otherwise a wide
// enough change of facing or the elapsed time decides.
bool CClientCharUser::needSynchronizeTurn(float cosineThreshold) {
  if (std::fabs(_fPendingTurn) < kLeastPendingTurn) return false;
  return _vLastTurnSyncDir.Dot(_vDirection) < cosineThreshold ||
         clockSeconds() - _fLastTurnSyncTime > _fTimeSynchronizeTurnToDir;
}

// Adds up signed turning time from call to call and reports it when the facing has changed enough,
// time has passed or turning ends. Switching on clears the old sum, so an earlier turn isn't
// reported again.
void CClientCharUser::turnWithCamera(bool on) {
  if (on)
    useAbility(abilityId("TurnToCamera"), 1, 0, 1);
  else if (_bTurnWithCamera != 0)
    useAbility(abilityId("StopTurn"), 1, 0, 1);
  if (_bCameraTurnPrevDirSet == 0) {
    _vCameraTurnPrevDir = _vDirection;
    _bCameraTurnPrevDirSet = 1;
  }
  const bool was = _bTurnWithCamera != 0;
  if (!was && on) {
    _fLastTurnSyncTime = clockSeconds();
    _vLastTurnSyncDir = _vDirection;
    _fPendingTurn = 0.0f;
    _vCameraTurnPrevDir = _vDirection;
  }
  // Switching off reports what is still pending at once, without asking needSynchronizeTurn.
  bool due = was && !on;
  _bTurnWithCamera = on ? 1 : 0;
  if (on) {
    const Vector3f& facing = _vDirection;
    const Vector3f& previous = _vCameraTurnPrevDir;
    if (previous.Dot(facing) < 0.99999f) {
      // The pending turn grows by the frame's length in seconds, signed by the side: a frame of 16
      // ms adds 0.016 or -0.016. A change of facing below about 0.26 degrees adds nothing.
      float delta = static_cast<float>(frameIntervalMs()) * 0.001f;
      if (facing.x * previous.z - previous.x * facing.z < 0) delta = -delta;
      _fPendingTurn += delta;
      // The new step runs against the sum so far. With 0.100 pending, a step of -0.016 leaves
      // 0.084, still positive, so the turn has reversed and is tested with the other cosine limit
      // first.
      const bool reversed = (_fPendingTurn > kLeastTurn && delta < -kLeastTurn) ||
                            (_fPendingTurn < -kLeastTurn && delta > kLeastTurn);
      if (reversed) due = needSynchronizeTurn(_fCosThetaSynchronizeDir);
    }
    if (!due) due = needSynchronizeTurn(_fCosThetaSynchronizeTurnToDir);
    _vCameraTurnPrevDir = facing;
  }
  if (due) synchronizeTurnToDir();
}

}  // namespace client::characters
