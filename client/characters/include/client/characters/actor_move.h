#pragma once
// ActorMove, the movement controller of one client character: eight
// movement states (freeze, knock-fly, roll, run-wall, jump, bound, turn,
// run) that the character scripts switch on and feed through the script
// class "ActorMove"; each frame it runs the step of every active state,
// sums their velocities into one displacement, moves the character, drives
// the animation rate of the engine character and ends states by their own
// rules, telling the scripts through "Actor.callbackStateEnd". Its last
// member reconciles the character's position with the server's
// (SynchronizeManager). Main thread only.
#include <cstdint>
#include <string>

#include <luabind/object.hpp>

#include "orvix/math/vector3f.h"

namespace orvix::engine {
class Character;
}

namespace client::characters {

class CClientCharBase;

enum ActorMoveState : uint8_t {
  MOVE_STATE_FREEZE = 0,
  MOVE_STATE_KNOCKFLY = 1,
  MOVE_STATE_ROLL = 2,
  MOVE_STATE_RUNWALL = 3,
  MOVE_STATE_JUMP = 4,
  MOVE_STATE_BOUND = 5,
  MOVE_STATE_TURN = 6,
  MOVE_STATE_RUN = 7,
};
inline constexpr int kMoveStateCount = 8;

enum ActorRunState : uint8_t {
  RUN_STATE_NORMAL = 0,
  RUN_STATE_ANGLE = 1,
  RUN_STATE_DEST = 2,
  RUN_STATE_DIR = 3,
};

inline constexpr int32_t MOVEMODE_FLY = 2;
inline constexpr int32_t MOVEMODE_ROTATE = 5;
inline constexpr int32_t MOVEMODE_REVERSE = 6;
inline constexpr int32_t MOVETOWARDS_LEFT = 7;
inline constexpr int32_t MOVETOWARDS_RIGHT = 8;

// The animation rate never exceeds this.
inline constexpr float kMaxAnimationRate = 2.0f;

// Reconciles the character's position with the one the server reports
// when an ability that moves it starts: accept, snap, wait, or run to the
// server's position at a raised time scale first.
class SynchronizeManager {
 public:
  // Entry points of the message handlers. A position, direction,
  // destination or turn time that is not finite is refused with one Info
  // line, and nothing pending changes.
  void synRun(const orvix::math::Vector3f& serverPos, uint32_t abilityId,
              const orvix::math::Vector3f& direction, float value);
  void synRunToPos(const orvix::math::Vector3f& serverPos, uint32_t abilityId,
                   const orvix::math::Vector3f& destination);
  void synTurnToDir(const orvix::math::Vector3f& serverPos, uint32_t abilityId,
                    const orvix::math::Vector3f& direction, float turnTime);
  void synStop(const orvix::math::Vector3f& serverPos, uint32_t abilityId,
               const orvix::math::Vector3f& direction);
  void synDir(const orvix::math::Vector3f& serverPos, const orvix::math::Vector3f& direction);

  void calcSynchronize(const orvix::math::Vector3f& serverPos);
  // Starts what is pending.
  void startRealRun();
  // The end of a catch-up run starts the pending movement: true; false
  // otherwise.
  bool onArrived();

  uint32_t _nSynState = 0;
  uint32_t _nCurSynState = 0;
  float _afReserved[3] = {};
  uint32_t _nAbilityID = 0;
  orvix::math::Vector3f _vSynVec{1, 0, 0};
  float _fSynValue = 0;
  float _fWaitTime = 0;
  uint8_t _bTurnPending = 0;
  uint32_t _nTurnAbilityID = 0;
  orvix::math::Vector3f _vTurnDir{1, 0, 0};
  float _fPendingTurnTime = 0;
  uint8_t _bDirPending = 0;
  orvix::math::Vector3f _vPendingDir{1, 0, 0};
  CClientCharBase* _pUnit = nullptr;
  int32_t _nForceStateCount = 0;

 private:
  bool refuse(const char* entry, const orvix::math::Vector3f& serverPos,
              const orvix::math::Vector3f& vector, float value = 0.0f);
};

// One timed factor of the animation rate: after the delay it multiplies the
// rate for the duration. Delay and duration are in seconds.
struct UpdateSpeedInfo {
  float _fDelay = 0;
  float _fDuration = 0;
  float _fSpeed = 1;
  UpdateSpeedInfo* _pNext = nullptr;
};

class ActorMove {
 public:
  ActorMove();
  virtual ~ActorMove();
  ActorMove(const ActorMove&) = delete;
  ActorMove& operator=(const ActorMove&) = delete;

  void setMaster(CClientCharBase* unit);
  // The frame step; dt in seconds.
  virtual void update(float dt);
  void calMoveSpeed(float dt, orvix::math::Vector3f& delta);
  void checkSynchronizeAbility(const char* abilityName);
  void removeMoveState(uint8_t state, bool notify);
  void removeAllMoveStates(bool notify);

  // The script methods.
  void setChar(orvix::engine::Character* character);
  void removeChar() { _pChar = nullptr; }
  void setMountChar(orvix::engine::Character* character);
  void removeMountChar() { _pMountChar = nullptr; }
  void setHeartThrob(float value) { _fHeartThrob = value; }
  void setUpdateSpeed(float delay, float duration, float factor);
  void addMoveState(uint8_t state);
  // The script's form: no callback.
  void scriptRemoveMoveState(uint8_t state);
  bool isHaveState(uint8_t state) const { return state < kMoveStateCount && _abState[state]; }
  void setMoveStartPos(const orvix::math::Vector3f& v) { _vMoveStartPos = v; }
  void setMoveDestPos(const orvix::math::Vector3f& v) { _vMoveDestPos = v; }
  void setModelMoveSpeed(float v) { _fModelMoveSpeed = v; }
  void setModelScale(const orvix::math::Vector3f& v) { _vModelScale = v; }
  void setCheckFall(bool on) { _bCheckFall = on; }
  void setFreezeInfo(float time);
  void setKnockFlyInfo(float time, const luabind::object& callback,
                       const orvix::math::Vector3f& start, const orvix::math::Vector3f& target);
  void setKnockFlyStepInfo(uint32_t step, float stepTime, float elapsed,
                           const orvix::math::Vector3f& velocity);
  float getKnockFlyCureTime() const { return _fKnockFlyElapsed; }
  void setRollInfo(float time, const orvix::math::Vector3f& velocity,
                   const orvix::math::Vector3f& start, const orvix::math::Vector3f& target);
  void setRollMoveAngle(float angle);
  void setRunWallInfo(float time);
  void stopRunWall();
  void setJumpInfo(float leftTime, const orvix::math::Vector3f& speed);
  void resetJumpSpeed(const orvix::math::Vector3f& speed) {
    _vJumpSpeed.x = speed.x;
    _vJumpSpeed.z = speed.z;
  }
  void setJumpLeftTime(float time) { _fJumpLeftTime = time; }
  float getJumpingTime() const { return _fJumpTime; }
  void setBoundInfo(const orvix::math::Vector3f& speed);
  // The run and turn goals as scripts give them: one with a value that is
  // not finite is refused with an Error line and the state stays as it was.
  void setRunInfo(uint8_t state, const orvix::math::Vector3f& v);
  void setRunInfo(uint8_t state, float angle, bool speedKind);
  void setRunInfo(uint8_t state);
  void setRunup(bool on) { _bRunup = on; }
  bool isRunuping() const { return _abState[MOVE_STATE_RUN] && _bRunup; }
  bool isInRunState(uint8_t state) const { return _abState[MOVE_STATE_RUN] && _nRunState == state; }
  void setTurnInfo(float speed);
  void setTurnInfo(float speed, const orvix::math::Vector3f& target);
  void setTurnToCamera(bool on);
  void stopTurn();
  void resetTurnTime(float time) { _fTurnTimeLeft = time; }
  float getTurnSpeed() const { return _fTurnSpeed; }
  bool isTrunToLeft() const { return _fTurnSpeed > 0 || (_bTurnToCamera && _bTurnCameraLeft); }
  void setWaitActionSequeue(float t) { _fWaitActionSequeue = t; }
  void setCureActionTime(float t) { _fCureActionTime = t; }
  float getCureActionTimeLeft() const { return _fCureActionTime; }
  void setBoneRotation(bool on, const char* head, const char* spine);
  void setMovingCycleBegin(bool on);
  void setMovingDuration(int32_t ms) { _nMovingDuration = ms; }

  void endJump();

  // Reads the water effect values of the scripts ("Actor.EFFECT_SWIM" and
  // its companions); a value of the wrong type keeps the last one.
  static void loadWaterEffectConfig();

  // The factors of the speed list, in list order; for the checks.
  int speedListLength() const;

  CClientCharBase* _pUnit = nullptr;
  luabind::object _objSelf;
  orvix::engine::Character* _pChar = nullptr;
  orvix::engine::Character* _pMountChar = nullptr;
  float _fHeartThrob = 1.0f;
  uint8_t _abState[kMoveStateCount] = {};
  orvix::math::Vector3f _vMoveStartPos, _vMoveDestPos, _vDelta;
  luabind::object _objKnockFlyCallback;
  float _fModelMoveSpeed = 4.0f;
  orvix::math::Vector3f _vModelScale{1, 1, 1};
  uint8_t _bCheckFall = 1;
  UpdateSpeedInfo* _pUpdateSpeedList = nullptr;
  float _fFreezeTime = 0;
  float _fKnockFlyTime = 0;
  uint8_t _nKnockFlyStep = 0;
  float _fKnockFlyStepTime = 0;
  float _fKnockFlyElapsed = 0;
  uint8_t _bKnockFlyLanded = 0;
  orvix::math::Vector3f _vKnockFlyVelocity, _vKnockFlyStart, _vKnockFlyTarget;
  float _fRollTime = 0;
  orvix::math::Vector3f _vRollVelocity, _vRollStart, _vRollTarget;
  float _fRunWallTime = 0;
  orvix::math::Vector3f _vRunWallSavedDir;
  uint8_t _bRunWallSide = 1;
  uint8_t _bRunWallFirst = 1;
  float _fRunWallHeight = 0;
  float _fRunWallVSpeed = 0;
  float _fJumpLeftTime = 0;
  float _fJumpTime = 0;
  orvix::math::Vector3f _vJumpSpeed;
  float _fBoundTime = 0;
  orvix::math::Vector3f _vBoundSpeed;
  uint8_t _nRunState = RUN_STATE_NORMAL;
  uint8_t _bRunup = 0;
  orvix::math::Vector3f _vRunDir;
  float _fRunAngle = 0;
  uint8_t _bRunSpeedKind = 0;
  uint8_t _bTurnToCamera = 0;
  uint8_t _bTurnCameraLeft = 0;
  float _fTurnSpeed = 0;
  float _fTurnTimeLeft = 0;
  uint8_t _bTurnToDir = 0;
  orvix::math::Vector3f _vTurnTarget;
  uint32_t _nWaterEffectTime = 0;
  int32_t _nWaterEffectCount = 0;
  float _fWaitActionSequeue = 0;
  float _fCureActionTime = 0;
  uint8_t _bSetBoneRotation = 0;
  std::string _sBoneHead, _sBondSpine;
  int32_t _nMovingCycleTime = -1;
  int32_t _nMovingDuration = 0;
  int32_t _nMovingCycleCount = 0;
  // The animation rate set last; for the checks.
  float _fLastRate = 1.0f;
  SynchronizeManager _syn;

 private:
  void stateOn(uint8_t state);
  // Clears the flag; true when it was on.
  bool stateOff(uint8_t state);
  void callbackStateEnd(uint8_t state);
  void callKnockFly();
  float speedListFactor(float dt);
  void updateFreeze(float dt);
  void updateKnockFly(float dt, orvix::math::Vector3f& delta);
  void updateRoll(float dt, orvix::math::Vector3f& delta);
  void updateRunwall(float dt, orvix::math::Vector3f& delta);
  void updateJump(float dt, orvix::math::Vector3f& delta);
  void updateBound(float dt, orvix::math::Vector3f& delta);
  void updateRun(orvix::math::Vector3f& delta);
  void updateTurn(float dt);
  void endBound();
  void endTurn();
  void endRunWall();
  void playEffectInWater(float dt);
  void updateSetBoneRotation();
};

// The millisecond clock of the water effects: the kernel's unless a test
// sets its own (null sets the kernel's again).
using CharTickSource = uint32_t (*)();
void setCharTickSource(CharTickSource source);

// The script class "ActorMove" and the tables "ACTOR_MOVESTATE",
// "ACTOR_RUNSTATE", "MOVETOWARDS" and "TURNTOWARDS" in the state.
void regActorMoveLua(struct lua_State* L);

}  // namespace client::characters
