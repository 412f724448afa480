// SynchronizeManager: the server's reported position against the client's,
// and the start of the pending movement.
#include <cmath>

#include "client/characters/actor_move.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/script_values.h"
#include "move/move_math.h"
#include "orvix/kernel/logger.h"
#include "zephrin/ability_cache.h"

namespace client::characters {

using orvix::math::Vector3f;

namespace {
constexpr float kTiny = 1e-7f;
}

// Returns true, after logging, when a number of the report is not finite. The entry methods call
// it before they store anything, so a refused report leaves the pending movement as it was.
bool SynchronizeManager::refuse(const char* entry, const Vector3f& serverPos,
                                const Vector3f& vector, float value) {
  if (move_math::finite(serverPos) && move_math::finite(vector) && std::isfinite(value))
    return false;
  orvix::kernel::LogInfo("[SynchronizeManager::%s] report that is not finite refused\r\n", entry);
  return true;
}

// Stores the run as pending and lets calcSynchronize decide whether it starts now, after a wait or
// after a correction. The other entry methods work the same way.
void SynchronizeManager::synRun(const Vector3f& serverPos, uint32_t abilityId,
                                const Vector3f& direction, float value) {
  if (refuse("synRun", serverPos, direction, value)) return;
  _nSynState = 1;
  _vSynVec = direction;
  _fSynValue = value;
  _nAbilityID = abilityId;
  calcSynchronize(serverPos);
}

void SynchronizeManager::synRunToPos(const Vector3f& serverPos, uint32_t abilityId,
                                     const Vector3f& destination) {
  if (refuse("synRunToPos", serverPos, destination)) return;
  _nSynState = 2;
  _vSynVec = destination;
  _nAbilityID = abilityId;
  calcSynchronize(serverPos);
}

void SynchronizeManager::synTurnToDir(const Vector3f& serverPos, uint32_t abilityId,
                                      const Vector3f& direction, float turnTime) {
  if (refuse("synTurnToDir", serverPos, direction, turnTime)) return;
  _vTurnDir = direction;
  _fPendingTurnTime = turnTime;
  _nTurnAbilityID = abilityId;
  // The turn has its own flag and leaves _nSynState alone, so a run that was pending or under way
  // is issued again after the turn.
  _bTurnPending = 1;
  calcSynchronize(serverPos);
}

void SynchronizeManager::synStop(const Vector3f& serverPos, uint32_t abilityId,
                                 const Vector3f& direction) {
  if (refuse("synStop", serverPos, direction)) return;
  _bDirPending = 1;
  _vPendingDir = direction;
  // The stop becomes the pending state only if its ability is in the cache; the direction is taken
  // over either way.
  if (zephrin::LuaAbilityCommon::getInstance().isInAbilityCache(static_cast<int32_t>(abilityId)))
    _nSynState = 3;
  calcSynchronize(serverPos);
}

void SynchronizeManager::synDir(const Vector3f& serverPos, const Vector3f& direction) {
  if (refuse("synDir", serverPos, direction)) return;
  _bDirPending = 1;
  _vPendingDir = direction;
  calcSynchronize(serverPos);
}

// Chooses by the squared distance to the server's position: a small gap, or a forced state, starts
// the movement at once, a very large one moves the character there first, and one in between is
// closed by waiting or walking.
void SynchronizeManager::calcSynchronize(const Vector3f& serverPos) {
  if (_pUnit == nullptr) {
    orvix::kernel::LogError("[SynchronizeManager::calcSynchronize] qorwen: _pUnit is NULL\r\n");
    return;
  }
  const auto& config = client::scripts::scriptConfigValues();
  Vector3f d = move_math::sub(_pUnit->_vPosition, serverPos);
  const float q = d.LengthSquared();
  if (q <= config.minSynchronizeDistanceSq || _nForceStateCount != 0) {
    startRealRun();
    return;
  }
  if (q > config.maxSynchronizeDistanceSq) {
    _pUnit->setPosition(serverPos);
    startRealRun();
    return;
  }
  d.Normalize();
  // d points from the server's position to the client's, so a large product means the client is
  // ahead in the run direction. It then stops and waits: 2 units ahead at speed 4 is 0.5 seconds.
  if (_nSynState == 1 && _vSynVec.Dot(d) > config.angleForWaitSynchronize) {
    const float speed = _pUnit->getSpeed(1);
    _pUnit->StopMove();
    // Without a run speed the wait would never end: the run starts now.
    if (speed <= kTiny) {
      startRealRun();
      return;
    }
    _fWaitTime = std::sqrt(q) / speed;
    return;
  }
  // Marks the walk to the server's position; onArrived starts the pending movement only in this
  // state.
  _nCurSynState = 3;
  if (_pUnit->moveToPos(serverPos, false, 5.0f) == 1) {
    // Holds for the corrective walk; startRealRun sets it back to 1.
    if (_pUnit->_pActorMove != nullptr) _pUnit->_pActorMove->_fHeartThrob = config.modifyHeartThrob;
    return;
  }
  // If the walk does not start, the character is put there directly, except during a jump, which
  // keeps its position.
  if (!_pUnit->isJumping()) _pUnit->setPosition(serverPos);
  startRealRun();
}

// Carries out what is pending in a fixed order: turn, direction, then run or stop. The turn and
// direction flags are cleared first, so each is done once, while states 1 and 2 stay set for the
// next report.
void SynchronizeManager::startRealRun() {
  if (_pUnit == nullptr) {
    orvix::kernel::LogError("[SynchronizeManager::startRealRun] qorwen: _pUnit is NULL\r\n");
    return;
  }
  if (_pUnit->_pActorMove != nullptr) _pUnit->_pActorMove->_fHeartThrob = 1.0f;
  if (_bTurnPending) {
    _bTurnPending = 0;
    _pUnit->_vTurnDestDir = _vTurnDir;
    _pUnit->_fTurnTime = _fPendingTurnTime;
    _pUnit->abilityForceUse(static_cast<int32_t>(_nTurnAbilityID));
  }
  if (_bDirPending) {
    _bDirPending = 0;
    const Vector3f old = _pUnit->_vDirection;
    _pUnit->SetDir(_vPendingDir);
    _pUnit->onMoveVectors(old, _pUnit->_vDirection);
  }
  if (_nSynState == 1) {
    _nCurSynState = 1;
    _pUnit->SetDir(_vSynVec);
    _pUnit->abilityForceUse(static_cast<int32_t>(_nAbilityID));
  } else if (_nSynState == 2) {
    _nCurSynState = 2;
    _pUnit->setDestPos(_vSynVec);
    _pUnit->abilityForceUse(static_cast<int32_t>(_nAbilityID));
  } else if (_nSynState == 3 || _nCurSynState == 3) {
    _nCurSynState = 0;
    _pUnit->StopMove();
    _nSynState = 0;
  }
}

// True means the arrival ended a corrective walk and was used up here.
bool SynchronizeManager::onArrived() {
  if (_nCurSynState != 3) return false;
  startRealRun();
  return true;
}

}  // namespace client::characters
