// ActorMove: the movement states, their steps and ends, the speed list,
// the animation rate, the moving cycle, the water effects and the bone
// rotation.
#include "client/characters/actor_move.h"

#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/char_effects.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "move/move_math.h"
#include "orvix/engine/character/character.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/ability_cache.h"

namespace client::characters {

using orvix::math::Vector3f;

namespace {

// Remaining times, speeds and vertical velocities at or below this count as zero, so rounding left
// by repeated dt subtraction cannot keep a state alive.
constexpr float kTiny = 1e-7f;

// These states are counted in _syn._nForceStateCount. stateOn and stateOff both ask this function,
// so a state added here is counted up and down alike.
bool isForced(uint8_t state) {
  return state == MOVE_STATE_FREEZE || state == MOVE_STATE_KNOCKFLY || state == MOVE_STATE_ROLL ||
         state == MOVE_STATE_BOUND;
}

float gravity() { return client::scripts::scriptConfigValues().gravity; }

void logNoUnit(const char* label) { orvix::kernel::LogError("[%s] _pUnit is NULL!\r\n", label); }

// X and Z of the point lie between a and b (inclusive, with the tolerance).
bool betweenXZ(const Vector3f& point, const Vector3f& a, const Vector3f& b) {
  // The two ends may come in either order, so each axis sorts them first: 3 lies between 5 and 2.
  // X and z are tested separately, which makes this a box test and not a distance to the path.
  auto between = [](float p, float u, float v) {
    const float lo = u < v ? u : v;
    const float hi = u < v ? v : u;
    return p >= lo - kTiny && p <= hi + kTiny;
  };
  return between(point.x, a.x, b.x) && between(point.z, a.z, b.z);
}

Vector3f rotatedY(Vector3f v, float angle) {
  v.Rotate(Vector3f(0, 1, 0), angle);
  return v;
}

// These defaults hold until loadWaterEffectConfig replaces them one by one. The times are
// milliseconds, and floatMultiple counts effect rounds.
struct WaterEffectConfig {
  int32_t minMs = 100;
  int32_t maxMs = 200;
  int32_t floatMultiple = 3;
  std::string swimBack = "water_swimback";
  std::string swimForward = "water_swimforward";
  std::string swim = "water_swim";
  std::string floatEffect = "water_float";
};
// One record shared by all ActorMove objects, built at its first use.
WaterEffectConfig& waterConfig() {
  static WaterEffectConfig config;
  return config;
}

CharTickSource g_tick = nullptr;

}  // namespace

void setCharTickSource(CharTickSource source) { g_tick = source; }
// Without a source set by setCharTickSource the kernel clock answers. The water effects take their
// time from here.
uint32_t move_math::tickMs() { return g_tick != nullptr ? g_tick() : orvix::kernel::GetTickMs(); }

ActorMove::ActorMove() = default;

// The speed entries belong to this object. The next pointer is read before the delete, because the
// entry is gone afterwards. Dropping the two script objects releases their Lua references, so the
// Lua state must still be open here.
ActorMove::~ActorMove() {
  while (_pUpdateSpeedList != nullptr) {
    UpdateSpeedInfo* next = _pUpdateSpeedList->_pNext;
    delete _pUpdateSpeedList;
    _pUpdateSpeedList = next;
  }
  _objSelf = luabind::object();
  _objKnockFlyCallback = luabind::object();
}

void ActorMove::setMaster(CClientCharBase* unit) {
  if (unit == nullptr) {
    logNoUnit("ActorMove::setMaster");
    return;
  }
  // Set before the script call, so the C++ side works even when the unit's _objActor is no table
  // and the script part is skipped.
  _pUnit = unit;
  orvix::script::ScriptCall("ActorMove::setMaster", [&](lua_State* L) {
    if (!detail::isTable(L, unit->_objActor)) return;
    // Lua receives a plain pointer and does not own this object. _objSelf is read back from the
    // table so that it refers to the very value the scripts see.
    unit->_objActor["_pActorMove"] = luabind::object(L, this);
    _objSelf = unit->_objActor["_pActorMove"];
  });
  _syn._pUnit = unit;
}

// Turning on a state that is already on leaves the forced count alone: two setRollInfo calls count
// 1, and a single stateOff brings it back to 0. Write _abState through this pair, or the count
// drifts.
void ActorMove::stateOn(uint8_t state) {
  if (state >= kMoveStateCount) return;
  if (!_abState[state] && isForced(state)) ++_syn._nForceStateCount;
  _abState[state] = 1;
}

// True only when the state was on and has now been cleared; an id out of range gives false.
bool ActorMove::stateOff(uint8_t state) {
  if (state >= kMoveStateCount || !_abState[state]) return false;
  _abState[state] = 0;
  if (isForced(state)) --_syn._nForceStateCount;
  return true;
}

// Calls the script's "Actor.callbackStateEnd" with the actor and the state's number. Callers clear
// the state first, so the script may start a new one, even the same, without it being wiped
// afterwards.
void ActorMove::callbackStateEnd(uint8_t state) {
  if (_pUnit == nullptr) return;
  luabind::object& function = client::scripts::cachedFunction("Actor.callbackStateEnd");
  // A failing script logs its line; the state has ended all the same.
  orvix::script::ScriptCall("ActorMove::callbackStateEnd", [&](lua_State* L) {
    if (!function.is_valid() || luabind::type(function) != LUA_TFUNCTION) return;
    function.push(L);
    detail::pushObject(L, _pUnit->_objActor);
    lua_pushnumber(L, state);
    detail::protectedCall(L, 2);
  });
}

// Calls the function kept by setKnockFlyInfo with the actor as its one argument; does nothing when
// none was kept.
void ActorMove::callKnockFly() {
  if (_pUnit == nullptr) return;
  orvix::script::ScriptCall("ActorMove::knockFlyCallback", [&](lua_State* L) {
    if (!_objKnockFlyCallback.is_valid() || luabind::type(_objKnockFlyCallback) != LUA_TFUNCTION)
      return;
    _objKnockFlyCallback.push(L);
    detail::pushObject(L, _pUnit->_objActor);
    detail::protectedCall(L, 1);
  });
}

// With notify the callback runs whether or not the state was on, since stateOff's answer is not
// looked at.
void ActorMove::removeMoveState(uint8_t state, bool notify) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::removeMoveState");
    return;
  }
  stateOff(state);
  if (notify) callbackStateEnd(state);
}

// The variant for scripts: it ends the state without callbackStateEnd, so the calling script is
// not entered again from its own call.
void ActorMove::scriptRemoveMoveState(uint8_t state) {
  if (state >= kMoveStateCount || !_abState[state]) return;
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::removeMoveState");
    return;
  }
  stateOff(state);
}

// A callback may turn states on during the loop: one with a higher number is still ended by this
// pass, one with a lower number stays on.
void ActorMove::removeAllMoveStates(bool notify) {
  for (uint8_t state = 0; state < kMoveStateCount; ++state) {
    if (!_abState[state]) continue;
    stateOff(state);
    if (notify) callbackStateEnd(state);
  }
}

// Does nothing for units other than the local user, so remote characters moving through the same
// code send no ability from here.
void ActorMove::checkSynchronizeAbility(const char* abilityName) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::checkSynchronizeAbility");
    return;
  }
  if (characterWorld().GetUser() != _pUnit) return;
  _pUnit->synchronizeAbility(zephrin::LuaAbilityCommon::getInstance().abilityName2ID(abilityName),
                             false);
}

void ActorMove::setChar(orvix::engine::Character* character) {
  if (character == nullptr) {
    orvix::kernel::LogError("[ActorMove::setChar] set char failed! pChar is NULL!\r\n");
    return;
  }
  _pChar = character;
}

void ActorMove::setMountChar(orvix::engine::Character* character) {
  if (character == nullptr) {
    orvix::kernel::LogError("[ActorMove::setMountChar] set char failed! pMountChar is NULL!\r\n");
    return;
  }
  _pMountChar = character;
}

// Adds a factor that starts after delay seconds and lasts duration seconds. Entries stack: a new
// one goes to the front and the earlier ones keep running, and speedListFactor multiplies those
// that have started. The nothrow form of new is what makes the null test meaningful.
void ActorMove::setUpdateSpeed(float delay, float duration, float factor) {
  auto* info = new (std::nothrow) UpdateSpeedInfo;
  if (info == nullptr) {
    orvix::kernel::LogError("[ActorMove::setUpdateSpeed] new UpdateSpeedInfo failed!\r\n");
    return;
  }
  info->_fDelay = delay;
  info->_fDuration = duration;
  info->_fSpeed = factor;
  info->_pNext = _pUpdateSpeedList;
  _pUpdateSpeedList = info;
}

int ActorMove::speedListLength() const {
  int n = 0;
  for (const UpdateSpeedInfo* info = _pUpdateSpeedList; info != nullptr; info = info->_pNext) ++n;
  return n;
}

void ActorMove::addMoveState(uint8_t state) {
  if (state < kMoveStateCount && !_abState[state]) stateOn(state);
}

// A second call while frozen replaces the time left; it does not add to it.
void ActorMove::setFreezeInfo(float time) {
  _fFreezeTime = time;
  stateOn(MOVE_STATE_FREEZE);
}

// A callback that is no function is logged and the one kept before stays, but the state starts all
// the same. The velocity begins at zero, and setKnockFlyStepInfo supplies the speed of each step.
// Start and target let updateKnockFly notice when the target has been reached.
void ActorMove::setKnockFlyInfo(float time, const luabind::object& callback, const Vector3f& start,
                                const Vector3f& target) {
  if (callback.is_valid() && luabind::type(callback) == LUA_TFUNCTION) {
    _objKnockFlyCallback = callback;
  } else {
    orvix::kernel::LogError("[LuaManager::checkObjType] %s: a function was expected\r\n",
                            "ActorMove::setKnockFlyInfo");
  }
  _fKnockFlyTime = time;
  _vKnockFlyVelocity = Vector3f();
  _fKnockFlyElapsed = 0;
  _vKnockFlyStart = start;
  _vKnockFlyTarget = target;
  stateOn(MOVE_STATE_KNOCKFLY);
}

// elapsed is the time already spent in the step, from which updateKnockFly derives the vertical
// speed. Clearing the landed flag lets the unit move horizontally again.
void ActorMove::setKnockFlyStepInfo(uint32_t step, float stepTime, float elapsed,
                                    const Vector3f& velocity) {
  _nKnockFlyStep = static_cast<uint8_t>(step);
  _fKnockFlyStepTime = stepTime;
  _fKnockFlyElapsed = elapsed;
  _vKnockFlyVelocity = velocity;
  _bKnockFlyLanded = 0;
}

void ActorMove::setRollInfo(float time, const Vector3f& velocity, const Vector3f& start,
                            const Vector3f& target) {
  _fRollTime = time;
  _vRollVelocity = velocity;
  _vRollStart = start;
  _vRollTarget = target;
  stateOn(MOVE_STATE_ROLL);
}

void ActorMove::setRollMoveAngle(float angle) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::setRollMovAngle");
    return;
  }
  _pUnit->_fMoveAngleTarget = angle;
}

// updateRunwall turns the unit along the wall, so the direction is saved here for the end of the
// run. _bRunWallFirst makes the first step start an animation whichever side the wall is on.
void ActorMove::setRunWallInfo(float time) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::setRunWallInfo");
    return;
  }
  _fRunWallTime = time;
  _vRunWallSavedDir = _pUnit->_vDirection;
  _bRunWallSide = 1;
  _bRunWallFirst = 1;
  _fRunWallHeight = 0;
  _fRunWallVSpeed = 0;
  stateOn(MOVE_STATE_RUNWALL);
}

// Restores the direction like endRunWall, but without the state-end callback.
void ActorMove::stopRunWall() {
  if (_pUnit == nullptr) return;
  _pUnit->setDirection(_vRunWallSavedDir);
  stateOff(MOVE_STATE_RUNWALL);
}

// A leftTime below kTiny means no time limit: the jump then lasts until updateJump sees a landing,
// water or flight.
void ActorMove::setJumpInfo(float leftTime, const Vector3f& speed) {
  _fJumpLeftTime = leftTime;
  _vJumpSpeed = speed;
  _fJumpTime = 0;
  stateOn(MOVE_STATE_JUMP);
}

void ActorMove::setBoundInfo(const Vector3f& speed) {
  _vBoundSpeed = speed;
  _fBoundTime = 0;
  stateOn(MOVE_STATE_BOUND);
}

void ActorMove::setRunInfo(uint8_t state, const Vector3f& v) {
  // Tested before any field is written, so a refused value leaves the run in progress as it was. A
  // NaN let in here would spread into the unit's position.
  if (orvix::kernel::RefuseNonFinite("ActorMove::setRunInfo", {v.x, v.y, v.z})) return;
  if (state == RUN_STATE_DEST) {
    _vMoveDestPos = v;
  } else if (state == RUN_STATE_DIR) {
    _vRunDir = v;
  } else {
    orvix::kernel::LogError("[ActorMove::setRunInfo(Uint8, Vector3f&)] para nRunState invalid\r\n");
    return;
  }
  _fRunAngle = 0;
  _bRunSpeedKind = 0;
  _nRunState = state;
  stateOn(MOVE_STATE_RUN);
}

// The destination and direction kinds need a vector and are refused here. speedKind selects which
// of the unit's two speeds, 6 or 1, updateRun and the animation rate ask for.
void ActorMove::setRunInfo(uint8_t state, float angle, bool speedKind) {
  if (orvix::kernel::RefuseNonFinite("ActorMove::setRunInfo", {angle})) return;
  if (state == RUN_STATE_DEST || state == RUN_STATE_DIR) {
    orvix::kernel::LogError("[ActorMove::setRunInfo(Uint8, float)] para nRunState invalid\r\n");
    return;
  }
  _fRunAngle = angle;
  _bRunSpeedKind = speedKind;
  _nRunState = state;
  stateOn(MOVE_STATE_RUN);
}

// Unlike the other two overloads this does not turn MOVE_STATE_RUN on; it just takes angle,
// destination or direction out of a run.
void ActorMove::setRunInfo(uint8_t state) {
  if (state != RUN_STATE_NORMAL) {
    orvix::kernel::LogError("[ActorMove::setRunInfo(Uint8)] para nRunState invalid\r\n");
    return;
  }
  _fRunAngle = 0;
  _bRunSpeedKind = 0;
  _nRunState = RUN_STATE_NORMAL;
}

// An open-ended turn: each frame rotates the unit by dt times speed, so 2 at a dt of 0.05 gives
// 0.1. The sign of the speed sets the sense of rotation.
void ActorMove::setTurnInfo(float speed) {
  if (orvix::kernel::RefuseNonFinite("ActorMove::setTurnInfo", {speed})) return;
  _fTurnSpeed = speed;
  _bTurnToCamera = 0;
  _bTurnToDir = 0;
  stateOn(MOVE_STATE_TURN);
}

// A turn that stops at the target direction. The sign of speed must match the way round to take,
// because updateTurn uses it to decide when the target has been passed.
void ActorMove::setTurnInfo(float speed, const Vector3f& target) {
  if (orvix::kernel::RefuseNonFinite("ActorMove::setTurnInfo",
                                     {speed, target.x, target.y, target.z}))
    return;
  _bTurnToCamera = 0;
  _bTurnToDir = 1;
  _vTurnTarget = target;
  _fTurnSpeed = speed;
  stateOn(MOVE_STATE_TURN);
}

// While the flag is set updateTurn does not rotate the unit itself; the state then just marks the
// turn as going on.
void ActorMove::setTurnToCamera(bool on) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::setTurnToCamera");
    return;
  }
  if (on) _bTurnCameraLeft = _pUnit->turnToCamera();
  _bTurnToCamera = on;
  _fTurnSpeed = 0;
  stateOn(MOVE_STATE_TURN);
}

// Ends the turn silently; endTurn does the same and also notifies the script.
void ActorMove::stopTurn() {
  _fTurnSpeed = 0;
  _bTurnToCamera = 0;
  _bTurnToDir = 0;
  stateOff(MOVE_STATE_TURN);
}

// A null name is kept as an empty one. Both names are needed while the rotation is on, or
// updateSetBoneRotation logs an error and rotates neither bone.
void ActorMove::setBoneRotation(bool on, const char* head, const char* spine) {
  _bSetBoneRotation = on;
  _sBoneHead = head != nullptr ? head : "";
  _sBondSpine = spine != nullptr ? spine : "";
}

// A time of -1 marks the cycle as stopped, and calMoveSpeed counts from 0 upwards. The step count
// is cleared on stopping, so starting again without a stop keeps it.
void ActorMove::setMovingCycleBegin(bool on) {
  if (on) {
    _nMovingCycleTime = 0;
  } else {
    _nMovingCycleTime = -1;
    _nMovingCycleCount = 0;
  }
}

// One frame: calMoveSpeed collects a velocity in _vDelta, this method turns it into a position,
// and arrival, water effects and facing follow from the result. The order matters, since arrival
// is judged by the new position.
void ActorMove::update(float dt) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::update");
    return;
  }
  _vDelta = Vector3f();
  dt = move_math::usableFrameTime(dt * _fHeartThrob);
  // The outer test makes startRealRun happen once per wait, in the frame in which the time runs
  // out.
  if (_syn._fWaitTime > kTiny) {
    _syn._fWaitTime -= dt;
    if (_syn._fWaitTime <= kTiny) _syn.startRealRun();
  }
  calMoveSpeed(dt, _vDelta);
  // _vDelta is still a velocity here and dt is applied below. The bound is on the squared length,
  // so speeds under about 0.003 units per second do not move the unit.
  if (_vDelta.LengthSquared() > 1e-5f) {
    // Read after calMoveSpeed, because a knock-fly, roll, jump or bound that ends there may have
    // set the position itself.
    const Vector3f old = _pUnit->_vPosition;
    _pUnit->setPosition(move_math::add(old, _vDelta * dt));
    if (_abState[MOVE_STATE_RUN] && _nRunState == RUN_STATE_DEST) {
      // A long frame can step over the destination. From x 9.8 at speed 6 and dt 0.05 the unit
      // reaches 10.1; a destination at 10 lies between the two, so the unit is put back onto it
      // instead of running on.
      if (betweenXZ(_pUnit->_vDestination, old, _pUnit->_vPosition))
        _pUnit->setPosition(_pUnit->_vDestination);
      if (_pUnit->isAtDest())
        _pUnit->OnArriveDestPos();
      else
        checkSynchronizeAbility("RunToPos");
    }
  }
  if (_pUnit->_nInWaterState >= INWATER_TREAD)
    playEffectInWater(dt);
  else
    _nWaterEffectTime = 0;
  const int32_t kind = _pUnit->getType();
  // Units of these kinds face their target when neither running nor turning; otherwise this would
  // fight the direction those states set.
  if ((kind == 2 || kind == 7) && !_abState[MOVE_STATE_RUN] && !_abState[MOVE_STATE_TURN]) {
    CClientCharBase* target = _pUnit->getTargetObj();
    if (target != nullptr && target != _pUnit && _pUnit->canAct())
      _pUnit->turnToPos(target->_vPosition);
  }
  if (_bSetBoneRotation) updateSetBoneRotation();
}

// Advances each entry by dt and returns the product of those that have started, 1 for an empty
// list. With delay 0.04, duration 0.1, factor 2 and dt 0.05, the first frame ends the delay,
// leaves 0.05 and doubles; the second doubles again and removes the entry. It consumes time, so
// call it once per frame.
float ActorMove::speedListFactor(float dt) {
  float product = 1.0f;
  // Points at the link leading to the entry, so removing the head and removing a middle entry are
  // the same assignment.
  UpdateSpeedInfo** link = &_pUpdateSpeedList;
  while (*link != nullptr) {
    UpdateSpeedInfo* info = *link;
    if (info->_fDelay > kTiny) info->_fDelay -= dt;
    if (info->_fDelay < kTiny) {
      info->_fDuration -= dt;
      product *= info->_fSpeed;
    }
    if (info->_fDuration < kTiny) {
      *link = info->_pNext;
      delete info;
      continue;
    }
    link = &info->_pNext;
  }
  return product;
}

// Freeze, knock-fly and roll come first, and each shuts out everything below while it lasts,
// including the speed list, whose times then stand still. Each state is tested again after its
// update: if it ended, the rest of the frame goes on, and if its callback started it anew, the
// frame stops here.
void ActorMove::calMoveSpeed(float dt, Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::calMoveSpeed");
    return;
  }
  if (_abState[MOVE_STATE_FREEZE]) {
    updateFreeze(dt);
    if (_abState[MOVE_STATE_FREEZE]) return;
  }
  if (_abState[MOVE_STATE_KNOCKFLY]) {
    updateKnockFly(dt, delta);
    if (_abState[MOVE_STATE_KNOCKFLY]) return;
  }
  if (_abState[MOVE_STATE_ROLL]) {
    updateRoll(dt, delta);
    if (_abState[MOVE_STATE_ROLL]) return;
  }
  // The two waits exclude each other in a frame: the second does not count down while the first is
  // running.
  if (_fWaitActionSequeue > kTiny) {
    _fWaitActionSequeue -= dt;
    if (_fWaitActionSequeue < kTiny) _pUnit->doActionFromSequence();
  } else if (_fCureActionTime > kTiny) {
    _fCureActionTime -= dt;
    if (_fCureActionTime <= kTiny) _pUnit->doActionFromSequence();
  }
  if (_abState[MOVE_STATE_RUNWALL]) updateRunwall(dt, delta);
  // Read after updateJump, so a jump ending in this frame lets the run take over at once. During a
  // jump the run is left out because the jump brings its own horizontal speed, and both would add
  // up.
  bool jumping = false;
  if (_abState[MOVE_STATE_JUMP]) {
    updateJump(dt, delta);
    jumping = _abState[MOVE_STATE_JUMP] != 0;
  }
  if (_abState[MOVE_STATE_BOUND]) updateBound(dt, delta);
  if (!jumping) {
    if (_abState[MOVE_STATE_RUN]) updateRun(delta);
    // Starts a fall for a unit that is off the ground without a cause. Knock-fly and jump are
    // tested again because callbacks run above may have begun one. Fliers are exempt until dead,
    // and so is a unit in a vehicle seat.
    if (!_pUnit->_bLanded && _bCheckFall && _pUnit->_nInWaterState <= INWATER_NOSWIM &&
        !_abState[MOVE_STATE_KNOCKFLY] &&
        (_pUnit->m_MoveMode != MOVEMODE_FLY || _pUnit->isDead()) &&
        _pUnit->getVehicleSeat() == nullptr && !_abState[MOVE_STATE_JUMP])
      _pUnit->fall(0.0f);
  }
  if (_abState[MOVE_STATE_TURN]) updateTurn(dt);
  float rate = 1.0f;
  if (_abState[MOVE_STATE_RUN] && !_abState[MOVE_STATE_JUMP]) {
    const float speed = _pUnit->getSpeed(_bRunSpeedKind ? 6 : 1);
    // The speed at which the model's run animation covers ground at rate 1, scaled to its size.
    // Model scale 1, move speed 4 and unit scale 1.5 give 6, so a unit running at 9 plays at rate
    // 1.5.
    const float denominator = _vModelScale.y * _fModelMoveSpeed * _pUnit->_vScale.y;
    // A zero model speed or scale would make the rate infinite: it plays
    // at the normal rate instead.
    rate = denominator > kTiny ? speed / denominator : 1.0f;
  }
  rate *= speedListFactor(dt);
  if (rate > kMaxAnimationRate) rate = kMaxAnimationRate;
  _fLastRate = rate;
  // With a mount it is the mount's animation that follows the rate; the rider's model is not
  // touched here.
  orvix::engine::Character* model = _pMountChar != nullptr ? _pMountChar : _pChar;
  if (model != nullptr) model->setUpdateSpeed(rate);
  if (_nMovingCycleTime >= 0) {
    // Cycle time runs at the animation's rate, so footsteps stay in step with it. At 790 of 800
    // ms, dt 0.02 and rate 1.5 add 30: 820 passes the end, one step is counted and 20 is carried
    // over.
    int32_t t =
        move_math::truncateToInt(dt * 1000.0f * rate + static_cast<float>(_nMovingCycleTime));
    // A cycle without length counts nothing: it would step every frame.
    if (_nMovingDuration > 0 && t >= _nMovingDuration) {
      ++_nMovingCycleCount;
      t -= _nMovingDuration;
      _pUnit->footstep(_nMovingCycleCount);
    }
    _nMovingCycleTime = t;
  }
}

// Holds the model's animation at rate 0 while time is left. The rate is not restored here: once
// the state is off, calMoveSpeed carries on and sets it further down.
void ActorMove::updateFreeze(float dt) {
  _fFreezeTime -= dt;
  if (_fFreezeTime > kTiny) {
    orvix::engine::Character* model = _pMountChar != nullptr ? _pMountChar : _pChar;
    if (model != nullptr) model->setUpdateSpeed(0.0f);
    return;
  }
  stateOff(MOVE_STATE_FREEZE);
  callbackStateEnd(MOVE_STATE_FREEZE);
}

void ActorMove::updateKnockFly(float dt, Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateKnockFly");
    return;
  }
  _fKnockFlyTime -= dt;
  if (_fKnockFlyTime <= kTiny) {
    // The end position takes the target's x and z but keeps the unit's own height, so the unit is
    // not pulled through the air or the ground.
    _vKnockFlyTarget.y = _pUnit->_vPosition.y;
    _pUnit->setPosition(_vKnockFlyTarget);
    stateOff(MOVE_STATE_KNOCKFLY);
    callbackStateEnd(MOVE_STATE_KNOCKFLY);
    return;
  }
  // Once the target lies between the start and the unit, the unit is set onto it and the landed
  // flag stops horizontal motion; it then moves just up or down until the time is up.
  if (!_bKnockFlyLanded && betweenXZ(_vKnockFlyTarget, _vKnockFlyStart, _pUnit->_vPosition)) {
    _vKnockFlyTarget.y = _pUnit->_vPosition.y;
    _pUnit->setPosition(_vKnockFlyTarget);
    _bKnockFlyLanded = 1;
  }
  _fKnockFlyElapsed += dt;
  // The script answers the end of a step, possibly with setKnockFlyStepInfo. The speeds are
  // therefore computed after this call, from the fields as it left them.
  if (_fKnockFlyStepTime - _fKnockFlyElapsed <= kTiny) callKnockFly();
  const float g = gravity();
  // Speed from the step's start, not summed per frame: with a velocity of 10, gravity 20 and 0.25
  // s elapsed it is 5.
  float v = _vKnockFlyVelocity.y - g * _fKnockFlyElapsed;
  float hx = _bKnockFlyLanded ? 0.0f : _vKnockFlyVelocity.x;
  float hz = _bKnockFlyLanded ? 0.0f : _vKnockFlyVelocity.z;
  if (_bKnockFlyLanded && v > kTiny) {
    v = 0;
    // Stopping the rise alone would not last, since the next frame computes v afresh. With the
    // start speed rewritten to g times the elapsed time, v is 0 now and, with gravity 20 and dt
    // 0.05, -1 in the next frame: a fall from rest.
    _vKnockFlyVelocity.y = g * _fKnockFlyElapsed;
  }
  if (_pUnit->_bLanded) {
    v = 0;
    if (_vKnockFlyVelocity.y > kTiny) callKnockFly();
  }
  // In water deeper than the no-swim state the unit may still rise but does not sink.
  if (v < kTiny && _pUnit->_nInWaterState > INWATER_NOSWIM) v = 0;
  delta.Add(Vector3f(hx, v, hz));
}

// Moves at the fixed velocity until the time runs out or the target is passed. Either way the unit
// ends on the target's x and z at its own height.
void ActorMove::updateRoll(float dt, Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateRoll");
    return;
  }
  _fRollTime -= dt;
  if (_fRollTime > kTiny && !betweenXZ(_vRollTarget, _vRollStart, _pUnit->_vPosition)) {
    delta.Add(_vRollVelocity);
    return;
  }
  _vRollTarget.y = _pUnit->_vPosition.y;
  _pUnit->setPosition(_vRollTarget);
  stateOff(MOVE_STATE_ROLL);
  callbackStateEnd(MOVE_STATE_ROLL);
  _pUnit->_fMoveAngleTarget = 0;
}

void ActorMove::endRunWall() {
  _pUnit->setDirection(_vRunWallSavedDir);
  stateOff(MOVE_STATE_RUNWALL);
  callbackStateEnd(MOVE_STATE_RUNWALL);
}

void ActorMove::updateRunwall(float dt, Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateRunwall");
    return;
  }
  _fRunWallTime -= dt;
  if (_fRunWallTime <= kTiny) {
    endRunWall();
    return;
  }
  Vector3f point, normal;
  // The run needs a wall beside the unit in each frame. A unit normal with y of 0.7 or more
  // belongs to a surface tilted about 45 degrees or less, which counts as ground.
  if (!_pUnit->CheckJumpEx(point, normal) || normal.y >= 0.7f) {
    endRunWall();
    return;
  }
  // The cross product with the down vector gives the horizontal direction along the wall, of which
  // there are two. For normal (1,0,0) it is (0,0,-1); a unit facing +z has a negative dot product,
  // so the direction is flipped to (0,0,1) and side becomes 1.
  Vector3f w = move_math::cross(normal, Vector3f(0, -1, 0));
  w.y = 0;
  w.Normalize();
  uint8_t side = 0;
  if (w.Dot(_pUnit->_vDirection) < -kTiny) {
    w = w * -1.0f;
    side = 1;
  }
  // The animation starts on the first step and when the wall changes sides; calling it each frame
  // would restart it constantly.
  if (_bRunWallFirst || side != _bRunWallSide) {
    if (side)
      _pUnit->runWallLeft(0);
    else
      _pUnit->runWallRight(0);
    _bRunWallFirst = 0;
  }
  _bRunWallSide = side;
  _pUnit->setDirection(w);
  // Both values start at 0 and the height is advanced before the speed, so the first frame is
  // level. Under positive gravity the speed then turns negative and the unit sinks faster and
  // faster along the wall.
  _fRunWallHeight += 0.0005f * _fRunWallVSpeed * dt;
  _fRunWallVSpeed -= gravity() * 0.001f * dt;
  const float s = _pUnit->getSpeed(1);
  delta.Add(Vector3f(w.x * s, _fRunWallHeight, w.z * s));
}

void ActorMove::endJump() {
  _fJumpTime = 0;
  stateOff(MOVE_STATE_JUMP);
  callbackStateEnd(MOVE_STATE_JUMP);
}

void ActorMove::updateJump(float dt, Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateJump");
    return;
  }
  _fJumpTime += dt;
  if (_fJumpLeftTime >= kTiny && _fJumpTime - _fJumpLeftTime >= kTiny) {
    endJump();
    return;
  }
  const float v = _vJumpSpeed.y - gravity() * _fJumpTime;
  // Water and flight end a jump on the way down, not while rising, so a unit can leap out of the
  // water. With start speed 8 and gravity 20, v is 2 after 0.3 s and -2 after 0.5 s, when these
  // tests begin to apply.
  if (v < kTiny) {
    if (_pUnit->m_MoveMode == MOVEMODE_FLY) {
      endJump();
      return;
    }
    if (_pUnit->_nInWaterState == INWATER_SWIM) {
      Vector3f p = _pUnit->_vPosition;
      // Puts the unit below the water contact by its step check height, so it goes on at swimming
      // depth rather than where the frame happened to end.
      p.y = _pUnit->_vWaterContact.y - _pUnit->getStepCheckHeight();
      _pUnit->setPosition(p);
      endJump();
      return;
    }
    if (_pUnit->_nInWaterState > INWATER_SWIM) {
      endJump();
      return;
    }
  }
  if (_pUnit->_bLanded) {
    endJump();
    return;
  }
  delta.Add(Vector3f(_vJumpSpeed.x, v, _vJumpSpeed.z));
}

void ActorMove::endBound() {
  if (characterWorld().GetUser() == _pUnit)
    _pUnit->synchronizeAbility(zephrin::LuaAbilityCommon::getInstance().abilityName2ID("StopMove"),
                               false);
  stateOff(MOVE_STATE_BOUND);
  callbackStateEnd(MOVE_STATE_BOUND);
}

// Follows the same arc as updateJump but without a time limit, and any water state past no-swim
// places the unit at swimming depth and ends it.
void ActorMove::updateBound(float dt, Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateBound");
    return;
  }
  _fBoundTime += dt;
  const float v = _vBoundSpeed.y - gravity() * _fBoundTime;
  if (v < kTiny) {
    if (_pUnit->m_MoveMode == MOVEMODE_FLY) {
      endBound();
      return;
    }
    if (_pUnit->_nInWaterState > INWATER_NOSWIM) {
      Vector3f p = _pUnit->_vPosition;
      p.y = _pUnit->_vWaterContact.y - _pUnit->getStepCheckHeight();
      _pUnit->setPosition(p);
      endBound();
      return;
    }
  }
  if (_pUnit->_bLanded) {
    endBound();
    return;
  }
  delta.Add(Vector3f(_vBoundSpeed.x, v, _vBoundSpeed.z));
}

void ActorMove::updateRun(Vector3f& delta) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateRun");
    return;
  }
  Vector3f d;
  bool keepVertical = false;
  switch (_nRunState) {
    case RUN_STATE_NORMAL: break;
    case RUN_STATE_ANGLE: d = rotatedY(_pUnit->_vDirection, _fRunAngle); break;
    case RUN_STATE_DEST: {
      d = move_math::sub(_pUnit->_vDestination, _pUnit->_vPosition);
      const int32_t type = _pUnit->GetCharType();
      // Units that are neither player nor local user keep the height difference to the destination
      // in their heading, so they can move up or down towards it.
      keepVertical = type != CHARTYPE_PLAYER && type != CHARTYPE_USER;
      break;
    }
    case RUN_STATE_DIR: d = _vRunDir; break;
    default:
      orvix::kernel::LogError("[ActorMove::updateRun] _RunInfo._nRunState invalid!\r\n");
      return;
  }
  // The vertical part is settled before normalizing, so the full speed goes into what is left:
  // (3,4,0) without its height becomes (1,0,0), not a shorter vector. In flight the height is kept
  // except when moving sideways.
  if (_bRunup) {
    d.y = 1;
  } else if (_pUnit->m_MoveMode == MOVEMODE_FLY) {
    if (_pUnit->_MoveTowards == MOVETOWARDS_LEFT || _pUnit->_MoveTowards == MOVETOWARDS_RIGHT)
      d.y = 0;
  } else if (!keepVertical) {
    d.y = 0;
  }
  d.Normalize();
  delta.Add(d * _pUnit->getSpeed(_bRunSpeedKind ? 6 : 1));
}

void ActorMove::endTurn() {
  _bTurnToCamera = 0;
  _fTurnSpeed = 0;
  _bTurnToDir = 0;
  stateOff(MOVE_STATE_TURN);
  callbackStateEnd(MOVE_STATE_TURN);
}

void ActorMove::updateTurn(float dt) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::updateTurn");
    return;
  }
  const bool user = characterWorld().GetUser() == _pUnit;
  if (user) {
    // The time limit applies to the local user alone, and not to a turn towards a direction, which
    // ends at its target.
    _fTurnTimeLeft -= dt;
    if (_fTurnTimeLeft <= kTiny && !_bTurnToDir) {
      endTurn();
      return;
    }
  }
  if (_bTurnToCamera) return;
  const float a = dt * _fTurnSpeed;
  const Vector3f old = _pUnit->_vDirection;
  Vector3f next = rotatedY(old, a);
  if (_bTurnToDir) {
    // The sign of the cross product's y tells whether next has passed the target, and the operands
    // swap with the sense of rotation. For a positive speed, target (1,0,0) and next (0.99,0,-0.1)
    // give y 0.1, so next is set to the exact target and the turn ends.
    const Vector3f c = _fTurnSpeed > kTiny ? move_math::cross(_vTurnTarget, next)
                                           : move_math::cross(next, _vTurnTarget);
    if (c.y > kTiny) {
      next = _vTurnTarget;
      endTurn();
    }
  }
  _pUnit->setDirection(next);
  _pUnit->onMoveVectors(old, next);
  if (user && !_bTurnToDir) characterWorld().rotateCamera(a);
}

// Reads the script table "Actor". An entry that is missing or of another type keeps the value in
// force, and a failing script leaves the entries not yet read as they were.
void ActorMove::loadWaterEffectConfig() {
  WaterEffectConfig& config = waterConfig();
  orvix::script::ScriptCall("ActorMove::loadWaterEffectConfig", [&](lua_State* L) {
    luabind::object actor = luabind::globals(L)["Actor"];
    if (luabind::type(actor) != LUA_TTABLE) return;
    auto number = [&](const char* key, int32_t& out) {
      luabind::object value = actor[key];
      if (luabind::type(value) == LUA_TNUMBER) out = luabind::object_cast<int32_t>(value);
    };
    auto text = [&](const char* key, std::string& out) {
      luabind::object value = actor[key];
      if (luabind::type(value) == LUA_TSTRING) out = luabind::object_cast<std::string>(value);
    };
    number("PLAY_EFFECT_INWATER_TIME_MIN", config.minMs);
    number("PLAY_EFFECT_INWATER_TIME_MAX", config.maxMs);
    number("FLOAT_SWIM_EFFECT_MULTIPLE", config.floatMultiple);
    text("EFFECT_SWIMBACK", config.swimBack);
    text("EFFECT_SWIMFORWARD", config.swimForward);
    text("EFFECT_SWIM", config.swim);
    text("EFFECT_FLOAT", config.floatEffect);
  });
}

void ActorMove::playEffectInWater(float) {
  if (_pUnit == nullptr) {
    logNoUnit("ActorMove::playEffectInWater");
    return;
  }
  const WaterEffectConfig& config = waterConfig();
  const uint32_t now = move_math::tickMs();
  // A time of 0, set by update out of the water, means nothing is scheduled: the first effect
  // comes no sooner than minMs after entering.
  if (_nWaterEffectTime == 0) {
    _nWaterEffectTime = now + static_cast<uint32_t>(config.minMs);
    _nWaterEffectCount = 0;
    return;
  }
  if (now < _nWaterEffectTime) return;
  uint32_t next = now + static_cast<uint32_t>(config.minMs);
  // Without this test an equal or reversed range would hand the random source a span of 0 or a
  // huge unsigned number. The subtraction is done in 64 bits so that extreme script values cannot
  // overflow.
  if (config.maxMs > config.minMs)
    next +=
        charRandom().next(static_cast<uint32_t>(static_cast<int64_t>(config.maxMs) - config.minMs));
  _nWaterEffectTime = next;
  ++_nWaterEffectCount;
  Vector3f position = _pUnit->_vWaterContact;
  position.y += 0.02f;
  Vector3f direction = _pUnit->_vDirection;
  const char* effect = nullptr;
  if (_abState[MOVE_STATE_RUN]) {
    direction = rotatedY(direction, _fRunAngle);
    // A unit that is not running shows an effect once in floatMultiple rounds, by default each
    // third. Running rounds count too, so the first round after a run may show one at once.
    effect = _fRunAngle > 1.571f ? config.swimBack.c_str() : config.swimForward.c_str();
  } else if (_nWaterEffectCount >= config.floatMultiple) {
    _nWaterEffectCount = 0;
    effect = _abState[MOVE_STATE_TURN] ? config.swim.c_str() : config.floatEffect.c_str();
  }
  if (effect != nullptr) charEffects().playEffect(effect, position, direction, 1.0f);
}

void ActorMove::updateSetBoneRotation() {
  if (_sBoneHead.empty() || _sBondSpine.empty()) {
    orvix::kernel::LogError(
        "[ActorMove::updateSetBoneRotation] _bSetBoneRotation = true but _sBoneHead or "
        "_sBondSpine is NULL!\r\n");
    return;
  }
  if (_pChar == nullptr) {
    orvix::kernel::LogError(
        "[ActorMove::updateSetBoneRotation] _pChar is NULL, mabe not initialize!\r\n");
    return;
  }
  // Half the angle goes to each bone, turned against it, with a small extra lean of the spine: 0.8
  // gives -0.4 for both and a lean of -0.1. _pUnit needs no test, since update has made it.
  const float a = _pUnit->_fMoveAngleLerped;
  _pChar->setBoneRotation(_sBoneHead, 0.0f, -0.5f * a, 0.0f);
  _pChar->setBoneRotation(_sBondSpine, 0.0f, -0.5f * a, -0.125f * a);
}

}  // namespace client::characters
