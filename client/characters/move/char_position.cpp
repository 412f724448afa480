// CClientCharBase: position and direction with the vehicle branch, the
// smoothed turns, facing, stopping, speeds, move modes, the basic actions
// with the timed hit reactions, and the distance tests.
#include <cmath>

#include "client/characters/actor_move.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/script_values.h"
#include "move/move_math.h"
#include "orvix/engine/character/character.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/matrix44f.h"
#include "zephrin/ability_cache.h"

namespace client::characters {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

constexpr float kTiny = 1e-7f;

// Compares each axis on its own with a tolerance of 0.001. A NaN fails the comparison and so
// counts as changed, which lets the setters go on to inBound and refuse it.
bool unchanged(const Vector3f& a, const Vector3f& b) {
  return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.y - b.y) <= 0.001f &&
         std::fabs(a.z - b.z) <= 0.001f;
}

bool inBound(const Vector3f& p) {
  return move_math::finite(p) && std::fabs(p.x) <= kPositionBound &&
         std::fabs(p.y) <= kPositionBound && std::fabs(p.z) <= kPositionBound;
}

int32_t abilityId(const char* name) {
  return zephrin::LuaAbilityCommon::getInstance().abilityName2ID(name);
}

}  // namespace

// Stores the position and marks the matrix as outdated; updateMove rebuilds it later. The
// comparison is with the stored position, so tiny steps that are skipped one by one still take
// effect once their sum passes the tolerance. False means the position was refused and the old one
// stays.
bool CClientCharBase::setPosition(const Vector3f& position) {
  if (unchanged(position, _vPosition)) return true;
  if (!inBound(position)) {
    orvix::kernel::LogError("[CClientCharBase::setPosition] invalid postion!\r\n");
    return false;
  }
  // This branch is for a character that has a vehicle but no seat: its step is also taken through
  // the vehicle's model matrix and added to the seat offset.
  if (_cSeatPos == kNoSeat && _mpidVehicle != orvix::kernel::bxMPID{}) {
    CClientCharBase* vehicle = characterWorld().LookupChar(_mpidVehicle);
    Matrix44f matrix;
    if (vehicle != nullptr && vehicle != this && vehicle->getModelMatrix(matrix)) {
      Vector3f change = move_math::sub(position, _vPosition);
      Matrix44f::transformPoint(change, matrix, change);
      if (move_math::finite(change)) _vSeatOffset.Add(change);
    }
  }
  _vPosition = position;
  _bTransformDirty = 1;
  return true;
}

// Unlike setPosition it leaves the seat offset alone and rebuilds the matrix at once.
bool CClientCharBase::setPositionDirectly(const Vector3f& position) {
  if (unchanged(position, _vPosition)) return true;
  if (!inBound(position)) {
    orvix::kernel::LogError("[CClientCharBase::setPositionDirectly] invalid postion!\r\n");
    return false;
  }
  _vPosition = position;
  _bTransformDirty = 1;
  // A time step of 0 places the character without advancing a running turn.
  updateMove(0.0f);
  return true;
}

// True means the character was already within 0.5 of the position and was left there; after a
// correction the result is false.
bool CClientCharBase::snapToPosition(const Vector3f& position) {
  if (move_math::sub(_vPosition, position).LengthSquared() <= 0.25f) return true;
  setPosition(position);
  return false;
}

// Changes the direction without starting a turn; SetDir is the way to a smoothed one. The vector
// is stored as given, not normalised, and one that is not finite leaves the old direction in
// place.
void CClientCharBase::setDirection(const Vector3f& direction) {
  if (!move_math::finite(direction)) {
    orvix::kernel::LogError("[CClientCharBase::setDirection] invalid direction!\r\n");
    return;
  }
  if (_cSeatPos == kNoSeat && _mpidVehicle != orvix::kernel::bxMPID{}) {
    CClientCharBase* vehicle = characterWorld().LookupChar(_mpidVehicle);
    Matrix44f matrix;
    if (vehicle != nullptr && vehicle != this && vehicle->getModelMatrix(matrix)) {
      Vector3f relative;
      Matrix44f::transformPoint(relative, matrix, direction);
      relative.Normalize();
      _vSeatDir = relative;
    }
  }
  _vDirection = direction;
  _bTransformDirty = 1;
}

void CClientCharBase::setDirectionDirectly(const Vector3f& direction) {
  if (!move_math::finite(direction)) {
    orvix::kernel::LogError("[CClientCharBase::setDirection] invalid direction!\r\n");
    return;
  }
  _vDirection = direction;
  _bTransformDirty = 1;
  updateMove(0.0f);
}

// Starts a smoothed turn: the new direction is stored at once, and updateMove blends the shown one
// towards it over the next 0.3 seconds.
void CClientCharBase::SetDir(const Vector3f& direction) {
  if (!move_math::finite(direction)) {
    orvix::kernel::LogError("[CClientCharBase::setDirection] invalid direction!\r\n");
    return;
  }
  // A moving character whose shown angle is within 1.49 of its move angle takes the new direction
  // without a blend; a standing one blends.
  const bool straight = isMoving() && std::fabs(_fMoveAngleLerped - _fMoveAngle) < 1.49f;
  _fTurnDuration = straight ? 0.0f : 0.3f;
  // The turn begins from the angle and direction last shown, not from _vDirection, so a turn that
  // interrupts another does not jump.
  _fTurnElapsed = _fMoveAngleLerped;
  _vTurnFromDir = _vTurnToDir;
  setDirection(direction);
  if (characterWorld().getStage() == kGameStageInGame && characterWorld().GetUser() == this)
    characterWorld().setUserDirAngle(direction.x, direction.z);
}

// Runs SetDir for its checks and side effects and then, with snap, ends the turn it started.
// Without snap it is the same as SetDir.
void CClientCharBase::setDirImmediately(const Vector3f& direction, bool snap) {
  SetDir(direction);
  if (!snap) return;
  // The same choice of angle as in updateMove: the target angle unless it is practically 0.
  _fTurnElapsed = std::fabs(_fMoveAngleTarget) <= kTiny ? _fMoveAngle : _fMoveAngleTarget;
  _fTurnDuration = 0;
}

// The angle is measured from +x towards +z: 0 degrees faces (1, 0, 0) and 90 faces (0, 0, 1).
void CClientCharBase::setDirByAngle(float degrees, bool snap) {
  const float a = degrees / 180.0f * 3.14159f;
  setDirImmediately(Vector3f(std::cos(a), 0, std::sin(a)), snap);
}

// Turns level, whatever the difference in height. Two characters on the same spot give no
// direction, so the facing stays.
void CClientCharBase::faceToPos(const CClientCharBase* other) {
  if (other == nullptr) return;
  Vector3f d(other->_vPosition.x - _vPosition.x, 0, other->_vPosition.z - _vPosition.z);
  if (d.length() <= kTiny) return;
  d.Normalize();
  SetDir(d);
}

// Height counts only in fly mode. A destination closer than 0.001 leaves the facing as it is,
// which is why the stop methods can set the destination to the position first.
void CClientCharBase::faceDestination() {
  Vector3f d = move_math::sub(_vDestination, _vPosition);
  if (m_MoveMode != MOVEMODE_FLY) d.y = 0;
  if (d.length() < 0.001f) return;
  d.Normalize();
  SetDir(d);
}

void CClientCharBase::setDestPos(const Vector3f& position) {
  _vDestination = position;
  faceDestination();
}

// The result tells the side of the turn: from (0, 0, 1) to a camera direction of (1, 0, 0) the
// cross product has y = 1, so true. Without a usable camera direction nothing turns and the result
// is also true.
bool CClientCharBase::turnToCamera() {
  Vector3f camera;
  if (!characterWorld().cameraDirection(camera) || !move_math::finite(camera)) return true;
  // Only a character flying off the ground takes over the camera's pitch.
  if (!(m_MoveMode == MOVEMODE_FLY && !_bLanded)) camera.y = 0;
  camera.Normalize();
  const Vector3f old = _vDirection;
  SetDir(camera);
  _vTurnDestDir = camera;
  onMoveVectors(old, _vDirection);
  return move_math::cross(old, camera).y >= 0.0f;
}

void CClientCharBase::faceCharacterTemporarily(const CClientCharBase* other) {
  // A second contact before restoreFacing must not get past this line, or the temporary facing
  // would overwrite the saved one.
  if (!_bFaceOnContact || _bFacingContact) return;
  _bFacingContact = 1;
  _vSavedDir = _vDirection;
  faceToPos(other);
  if (_nCurAction >= 0) {
    relax(0);
    useAbility(abilityId("StopMove"), 0, 0, 1);
  }
}

void CClientCharBase::restoreFacing() {
  if (!_bFaceOnContact || !_bFacingContact) return;
  SetDir(_vSavedDir);
  _bFacingContact = 0;
  characterWorld().rotateCamera(0.0f);
}

namespace {

// The character model that getBone reports for index 0. It can be null, so each caller tests it
// before use.
orvix::utils::AutoRef<orvix::engine::Character> boneModel(CClientCharBase& c) {
  orvix::utils::AutoRef<orvix::engine::Character> model;
  std::string name;
  c.getBone(0, model, name);
  return model;
}

}  // namespace

void CClientCharBase::setCharacterBoneRotation(const char* bone, const Vector3f& rotation) {
  auto model = boneModel(*this);
  if (model == nullptr || bone == nullptr) return;
  model->setBoneRotation(bone, rotation.x, rotation.y, rotation.z);
}

// The delta is subtracted: an angle of 0.5 with a delta of 0.2 becomes 0.3. The y and z angles are
// read first because the setter takes all three.
void CClientCharBase::addBoneRotationX(const char* bone, float delta) {
  auto model = boneModel(*this);
  if (model == nullptr || bone == nullptr) return;
  float x = 0, y = 0, z = 0;
  model->getBoneRotation(bone, x, y, z);
  model->setBoneRotation(bone, x - delta, y, z);
}

void CClientCharBase::stepBoneRotationY(const char* bone, float target, float step) {
  auto model = boneModel(*this);
  if (model == nullptr || bone == nullptr) return;
  float x = 0, y = 0, z = 0;
  model->getBoneRotation(bone, x, y, z);
  const float limit = std::fabs(step);
  y = std::fmax(-limit, std::fmin(limit, y - target));
  model->setBoneRotation(bone, x, y, z);
}

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr int32_t kAimingMode = 2;

// The angle wrapped into [0, 2 pi).
float wrapTurn(float angle) {
  // fmod keeps the sign of the angle, so -1 stays -1 and needs a full turn added, giving about
  // 5.283.
  float wrapped = std::fmod(angle, kTwoPi);
  if (wrapped < 0.0f) wrapped += kTwoPi;
  // A tiny negative angle plus a full turn can round to exactly a full turn, which lies outside
  // the range and so becomes 0.
  return wrapped >= kTwoPi ? 0.0f : wrapped;
}

// The pitch (about x) and the heading (about y) that turn the bone's
// forward axis (+z) towards the direction; a direction straight up or down
// has a quarter turn of pitch and no heading.
Vector3f directionAngles(const Vector3f& d) {
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  float pitch = 0.0f;
  // A direction with almost no level part would divide by zero below.
  if (flat < 1e-5f)
    pitch = d.y > 0.0f ? -kQuarterTurn : kQuarterTurn;
  else
    pitch = std::atan(-d.y / flat);
  const float heading = flat < 1e-5f ? 0.0f : std::atan2(d.x, d.z);
  return Vector3f(pitch, heading, 0.0f);
}

// Writes the matrix only on success. The model is handed back too, so that getBoneWorldTransform
// can use its world matrix without a second lookup.
bool modelBoneMatrix(CClientCharBase& c, const char* bone, orvix::math::Matrix44f& out,
                     orvix::utils::AutoRef<orvix::engine::Character>& model) {
  model = boneModel(c);
  if (model == nullptr || bone == nullptr) return false;
  orvix::engine::BoneMatrix matrix{};
  if (!model->getBoneTransform(bone, matrix)) return false;
  float elements[16];
  for (int i = 0; i < 16; ++i) elements[i] = matrix[static_cast<size_t>(i)];
  out = orvix::math::Matrix44f(elements);
  return true;
}

}  // namespace

// Adds the angles of the direction to the bone's present ones and returns the sum in out; the bone
// itself is not turned. On false, out is untouched.
bool CClientCharBase::setBoneRotationFromDir(const char* bone, const Vector3f& direction,
                                             Vector3f& out) {
  auto model = boneModel(*this);
  if (model == nullptr || bone == nullptr) return false;
  if (characterWorld().aimingMode() != kAimingMode) return false;
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z))
    return false;
  float x = 0, y = 0, z = 0;
  model->getBoneRotation(bone, x, y, z);
  const Vector3f angles = directionAngles(direction);
  out = Vector3f(wrapTurn(angles.x + x), wrapTurn(angles.y + y), wrapTurn(angles.z + z));
  return true;
}

bool CClientCharBase::getBoneTransform(const char* bone, orvix::math::Matrix44f& out) {
  orvix::utils::AutoRef<orvix::engine::Character> model;
  return modelBoneMatrix(*this, bone, out, model);
}

bool CClientCharBase::getBoneWorldTransform(const char* bone, orvix::math::Matrix44f& out) {
  orvix::utils::AutoRef<orvix::engine::Character> model;
  orvix::math::Matrix44f local;
  if (!modelBoneMatrix(*this, bone, local, model)) return false;
  // The world matrix stands on the left, so a point goes from the bone into model space first and
  // then into the world.
  orvix::math::Matrix44f::Multiply(out, model->getWorldMatrix(), local);
  return true;
}

// Passes the id on to the companions, and through them to their own. A companion that is this same
// object is skipped, since it would call itself without end.
void CClientCharBase::setMPID(const orvix::kernel::bxMPID& id) {
  MPID = id;
  for (CClientCharBase* companion :
       {_pPetShow, _pPetShowSpare, _pLansquenetShow, _pLansquenetSpare})
    if (companion != nullptr && companion != this) companion->setMPID(id);
}

// Within 0.5 on the level; a difference in height does not count.
bool CClientCharBase::isAtDest() const {
  return move_math::horizontalDistanceSq(_vPosition, _vDestination) < 0.25f;
}

// Uses the stop ability on each call, even when the character already stands; updateStopMove does
// so only once for each movement.
void CClientCharBase::StopMove() {
  _vDestination = _vPosition;
  faceDestination();
  _bMoving = 0;
  useAbility(abilityId("StopMove"), 1, 0, 0);
}

void CClientCharBase::updateStopMove(float) {
  _vDestination = _vPosition;
  faceDestination();
  // Past this line comes the end of a movement, so the pose, the ability and the companions' stop
  // are not repeated on later calls.
  if (!_bMoving) return;
  _bMoving = 0;
  // A dead character keeps its pose and uses no ability, but its companions are still stopped.
  if (!isDead()) {
    if (_nCreateKind != 1)
      stand(0);
    else
      relax(0);
    useAbility(abilityId("StopMove"), 0, 0, 1);
  }
  if (_pPetShow != nullptr) _pPetShow->StopMove();
  if (_pLansquenetShow != nullptr) _pLansquenetShow->StopMove();
}

void CClientCharBase::stopTurn() { useAbility(abilityId("StopTurn"), 1, 0, 0); }

// One kind is the common factor, the others index the speed table. A kind outside the table
// changes nothing here. Both companions get the same call, so their speeds follow.
void CClientCharBase::setMoveSpeed(float speed, int32_t kind) {
  if (kind == kSpeedFactorKind)
    _fSpeedScale = speed;
  else if (kind >= 0 && kind < kSpeedKindCount)
    _afSpeed[kind] = speed;
  if (_pPetShow != nullptr && _pPetShow != this) _pPetShow->setMoveSpeed(speed, kind);
  if (_pLansquenetShow != nullptr && _pLansquenetShow != this)
    _pLansquenetShow->setMoveSpeed(speed, kind);
}

void CClientCharBase::setMoveMode(int32_t mode) {
  if (mode == m_MoveMode) return;
  m_MoveMode = mode;
  // The spin starts from the present direction, so that entering the mode does not make the
  // character jump round.
  if (mode == MOVEMODE_ROTATE) {
    const float x = _vDirection.x, z = _vDirection.z;
    if (x == 0.0f) {
      _fSpinAngle = z >= 0 ? 1.5708f : -1.5708f;
    } else {
      _fSpinAngle = std::atan(z / x);
      // atan covers only the half with positive x. For (-1, 0, 1) it gives -0.785, and half a turn
      // more makes the right 2.356.
      if (x < 0) _fSpinAngle += 3.14159250f;
    }
  } else if (mode == MOVEMODE_FLY) {
    // A character of the world kind is lifted by 0.5; the other kinds are put at height 0, and
    // their destination with them.
    if (_nCreateKind == kCreateWorld) {
      setPosition(Vector3f(_vPosition.x, _vPosition.y + 0.5f, _vPosition.z));
    } else {
      setPosition(Vector3f(_vPosition.x, 0, _vPosition.z));
      setDestPos(Vector3f(_vDestination.x, 0, _vDestination.z));
    }
    _vDirection.y = 0;
  }
}

void CClientCharBase::setMoveTowards(int32_t value) {
  if (value == _MoveTowards) return;
  // Called before the new value is stored, so _MoveTowards still holds the old one during the
  // call. setTurnTowards keeps the same order.
  onVehicleSyncA();
  _MoveTowards = value;
}

void CClientCharBase::setTurnTowards(int32_t value) {
  if (value == _TurnTowards) return;
  onVehicleSyncB();
  _TurnTowards = value;
}

void CClientCharBase::startTimedAction(int32_t action) {
  _bActionTimed = 1;
  _fActionTime = 0;
  _nTimedAction = action;
  // Only action 31 gets its time limit here; the others run against the limit already in place.
  if (action == 31) _fActionTimeLimit = client::scripts::scriptConfigValues().charShiftTimeTotal;
}

// Turns an action number into a pose and, for some, an ability. Numbers 6 and 31 to 34 also start
// the clock of a timed reaction, which updateMove reads for its offset. Numbers 7, 12, 13 and
// those below 0 do nothing.
void CClientCharBase::setAction(int32_t action, int32_t) {
  switch (action) {
    case 0:
      stand(0);
      useAbility(abilityId("StopMove"), 0, 0, 1);
      break;
    case 1:
    case 3:
      relax(0);
      useAbility(abilityId("StopMove"), 0, 0, 1);
      break;
    case 2:
      run(0);
      useAbility(abilityId("RunForward"), 0, 0, 1);
      break;
    case 4:
      attack(0);
      useAbility(abilityId("Attack"), 0, 0, 1);
      break;
    case 5: spell(0); break;
    case 6:
      hurted(0);
      startTimedAction(6);
      break;
    case 8:
      if (hasHitModelEffect()) _nHitEffectFrames = 5;
      die(0);
      break;
    case 9:
      if (hasHitModelEffect()) _nHitEffectFrames = 5;
      dead(0);
      break;
    case 10: sit(0); break;
    case 11: sit(1); break;
    default:
      if (action > 13) {
        // The parameter hides the method of the same name, hence the explicit this.
        this->action(action, 0);
        if (action >= 31 && action <= 34) startTimedAction(action);
      }
      break;
  }
}

void CClientCharBase::updateTimedAction(float dt) {
  if (!_bActionTimed) return;
  _fActionTime += dt;
  if (!(_fActionTime > _fActionTimeLimit)) return;
  // Cleared before the follow-up starts, because startTimedAction sets the flag again; the other
  // way round the follow-up would end at once.
  _bActionTimed = 0;
  // A knock-back (33) runs on into a hit reaction (6). The flag makes updateMove draw that one
  // from the stored end of the knock-back.
  if (_nTimedAction == 33) {
    _bFromKnockBackEnd = 1;
    hurted(0);
    startTimedAction(6);
  } else if (_bFromKnockBackEnd && _nTimedAction == 6) {
    // With the flag left set, a later plain hit would be drawn at the old knock-back end.
    _bFromKnockBackEnd = 0;
  }
}

float CClientCharBase::getDistance(const Vector3f& position) const {
  return std::sqrt(getDistanceSq(position));
}
float CClientCharBase::getDistanceSq(const Vector3f& position) const {
  return move_math::sub(_vPosition, position).LengthSquared();
}

// The radius itself still counts as within, and a null character is never within.
// isWithinHorizontalDistance does the same without height.
bool CClientCharBase::isWithinDistance(const CClientCharBase* other, float r) const {
  return other != nullptr && getDistance(other->_vPosition) <= r;
}

bool CClientCharBase::isWithinHorizontalDistance(const CClientCharBase* other, float r) const {
  return other != nullptr &&
         std::sqrt(move_math::horizontalDistanceSq(_vPosition, other->_vPosition)) <= r;
}

// The angle is to either side of the facing and at most 90 degrees. Facing (0, 0, 1) with 60
// degrees, a target at (1, 0, 1) from here gives 0.707 against a cosine of 0.5, so it is in front.
bool CClientCharBase::isTargetFront(const Vector3f& position, float degrees) const {
  const float a = std::fmin(std::fabs(degrees), 90.0f) * 3.1415f / 180.0f;
  Vector3f u(position.x - _vPosition.x, 0, position.z - _vPosition.z);
  u.Normalize();
  return _vDirection.x * u.x + _vDirection.z * u.z >= std::cos(a);
}

CClientCharBase* CClientCharBase::getVehicle() {
  if (_mpidVehicle == orvix::kernel::bxMPID{}) return nullptr;
  CClientCharBase* vehicle = characterWorld().LookupChar(_mpidVehicle);
  // An id that leads back to this character counts as no vehicle, so callers never treat it as its
  // own.
  return vehicle != this ? vehicle : nullptr;
}

VehicleSeat* CClientCharBase::getVehicleSeat() {
  CClientCharBase* vehicle = getVehicle();
  if (vehicle == nullptr || _cSeatPos == kNoSeat) return nullptr;
  return vehicle->getSeat(_cSeatPos);
}

bool CClientCharBase::isGameUser() {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return false;
  // Another object with the same type and database id also counts as the user, not just the user
  // object itself.
  return user == this || (user->getType() == getType() && user->getDBID() == getDBID());
}

}  // namespace client::characters
