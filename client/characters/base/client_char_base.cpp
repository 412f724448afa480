// CClientCharBase: construction and destruction, the per-frame update and
// the property accessors of the character base.
#include "client/characters/client_char_base.h"

#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>
#include <utility>

#include "actor/actor_call.h"
#include "client/characters/actor_move.h"
#include "client/characters/character_world.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/team_member.h"

namespace client::characters {

namespace {

// Carries a character from construction through its per-frame update to destruction, and holds the
// accessors other code uses to change it. Construction publishes the object to its script table
// and ties script vectors to its position fields; destruction undoes this in a fixed order. In
// between, the update runs its timers and movement once per call, in numbered steps reported to an
// optional trace. Setters clamp values and settle recovery before a rate changes. The character
// counter, random generator, trace and action table are shared by all characters and have no
// locking.
uint32_t g_nextCharIndex = 0;
orvix::kernel::RandomGenerator* g_random = nullptr;
bool g_actionRefresh[100] = {};

// The trace lives inside the function, so it exists by the time anyone first asks for it; an empty
// one turns tracing off.
CharStepTrace& stepTrace() {
  static CharStepTrace trace;
  return trace;
}
void traceStep(std::string_view step) {
  if (stepTrace()) stepTrace()(step);
}

float lengthSquared(const orvix::math::Vector3f& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Seconds from a range in milliseconds; the generator is asked only for a
// positive width.
float rollRange(int32_t minMs, int32_t maxMs) {
  // The sum is kept in 64 bits so that a wide range cannot overflow. For 2000 to 5000 the width is
  // 3000, and a draw of 500 gives 2.5 seconds; a reversed range gives its first value.
  int64_t ms = minMs;
  const int64_t width = static_cast<int64_t>(maxMs) - minMs;
  if (width > 0 && width <= UINT32_MAX) ms += charRandom().next(static_cast<uint32_t>(width));
  return static_cast<float>(ms) / 1000.0f;
}

}  // namespace

orvix::kernel::RandomGenerator& charRandom() {
  return g_random != nullptr ? *g_random : orvix::kernel::ProcessRandomGenerator();
}
// Only the pointer is kept, so the generator must outlive its use here; null goes back to the
// process-wide one.
void setCharRandom(orvix::kernel::RandomGenerator* generator) { g_random = generator; }
void setCharStepTrace(CharStepTrace trace) { stepTrace() = std::move(trace); }
void traceCharStep(std::string_view step) { traceStep(step); }

// Ids outside 0 to 99 answer false here and are ignored by the setter, so neither can reach past
// the table.
bool actionRefreshesModel(int32_t actionId) {
  return actionId >= 0 && actionId < 100 && g_actionRefresh[actionId];
}
void setActionRefreshesModel(int32_t actionId, bool refresh) {
  if (actionId >= 0 && actionId < 100) g_actionRefresh[actionId] = refresh;
}

// The index the next constructed character will receive, not that of the latest one.
uint32_t nextCharIndex() { return g_nextCharIndex; }

// The index is copied in the initialiser list before the counter moves on, so the first character
// gets 0. Without a Lua state the script vectors stay empty, while the rest of the construction
// still runs.
CClientCharBase::CClientCharBase(int32_t createKind)
    : _nCreateKind(createKind), _nCharIndex(g_nextCharIndex) {
  traceStep("construct:actor");
  traceStep("construct:defaults");
  ++g_nextCharIndex;
  // The equipment, buffs and head slots start zeroed by their
  // initialisers; the speech delay is drawn here.
  _fIdleSpeakDelay = 15.0f + static_cast<float>(charRandom().next(10));
  traceStep("construct:records");
  // The collision body was made and sized (1.9, 0.5) with the member.
  traceStep("construct:body");
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  publishUnit("CClientCharBase::CClientCharBase");
  traceStep("construct:unit");
  if (L != nullptr) {
    orvix::script::ScriptCall("CClientCharBase::CClientCharBase", [&](lua_State* state) {
      // These script objects wrap pointers to the member vectors, not copies: scripts see the
      // current values, and the objects must be let go before the character's memory is.
      _vPos = luabind::object(state, &_vPosition);
      _vDest = luabind::object(state, &_vDestination);
      _vDir = luabind::object(state, &_vDirection);
    });
  }
  traceStep("construct:vectors");
  _pActorMove = new ActorMove;
  _pActorMove->setMaster(this);
  // The limit of the timed actions starts at the shift's length, so that
  // the first hit reaction before any shift has a defined end.
  _fActionTimeLimit = client::scripts::scriptConfigValues().charShiftTimeTotal;
  traceStep("construct:move");
}

// Derived parts are already gone when this runs, so virtual calls made here reach this class's
// versions. Effects go first, then scripts, then scene nodes, companions and widgets, and the
// script vectors last.
CClientCharBase::~CClientCharBase() {
  // Records of scene effects that name this character as their owner are
  // removed in every stage: a record left behind would be read after this
  // character is gone.
  characterWorld().removeAttachedEffects(this);
  removeOwnEffectTexts();
  traceStep("destroy:effects");
  if (_bNeedDestroy) destroy();
  // Its scripts have run: script objects kept past this point hold nothing.
  leaveScripts();
  traceStep("destroy:actor");
  // The node must be detached while both pointers are still set; clearing them first would leave
  // the parent group holding the transform.
  if (_transform != nullptr && _parentNode != nullptr) {
    if (auto* group = dynamic_cast<orvix::engine::Group*>(_parentNode.get()))
      group->remove(orvix::utils::AutoRef<orvix::engine::Node>(_transform.get()));
  }
  _transform = nullptr;
  _parentNode = nullptr;
  traceStep("destroy:transform");
  for (auto& node : _aSceneNodes) node = nullptr;
  traceStep("destroy:scene");
  for (CClientCharBase** pet :
       {&_pPetShow, &_pPetShowSpare, &_pLansquenetShow, &_pLansquenetSpare}) {
    // The member is emptied before the delete, so code run by the companion's destructor cannot
    // find it through this character. The comparison with this prevents a character from deleting
    // itself a second time.
    CClientCharBase* owned = std::exchange(*pet, nullptr);
    if (owned != nullptr && owned != this) delete owned;
  }
  traceStep("destroy:pets");
  removeHeadTitleWidgets();
  // A keeper leaving the world while its stall is open leaves no board.
  removeStallBoard();
  traceStep("destroy:widgets");
  delete std::exchange(_pActorMove, nullptr);
  clearCollisionParams();
  traceStep("destroy:move");
  removeAllHeadIcons();
  traceStep("destroy:icons");
  _vPos = _vDest = _vDir = luabind::object();
  traceStep("destroy:members");
}

// Stores this object, as an ActorLua pointer, under _pUnit in the script table and keeps the value
// read back from there. Nothing is published when the actor object is not a table.
void CClientCharBase::publishUnit(const char* label) {
  orvix::script::ScriptCall(label, [&](lua_State* state) {
    if (!detail::isTable(state, _objActor)) return;
    _objActor["_pUnit"] = luabind::object(state, static_cast<ActorLua*>(this));
    _objUnit = _objActor["_pUnit"];
  });
}

void CClientCharBase::luaInitialize() { ActorLua::luaInitialize(); }

bool CClientCharBase::isMoving() {
  return _bMoving != 0 || (_pActorMove != nullptr && _pActorMove->isHaveState(MOVE_STATE_RUN));
}

void CClientCharBase::setInWaterState(int32_t state) {
  // Repeating the current state ends here, so the action reset and the script event happen only on
  // a real change.
  if (_nInWaterState == state) return;
  ActorLua::setInWaterState(state);
  resetAct(0);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_INWATER_STATE, getType(),
                                                             static_cast<int32_t>(getDBID()));
}

// No model counts as loaded, which lets update clear the loading flag for a character that has
// none.
bool CClientCharBase::modelLoaded() { return _model == nullptr || _model->isLoaded(); }

void CClientCharBase::tickRecover(float dt) { updateRecover(dt); }

void CClientCharBase::playRandSound() {
  orvix::script::ScriptCall("CClientCharBase::playRandSound", [&](lua_State* L) {
    if (!detail::pushActorMethod(L, _objActor, "playRandSound")) return;
    detail::protectedCall(L, 1);
  });
}

float CClientCharBase::rollIdleTime(int32_t minMs, int32_t maxMs) {
  // An upper bound below 1 means no idle time at all; update then never starts a countdown and no
  // idle action plays from it.
  if (maxMs < 1) return 0.0f;
  return rollRange(minMs, maxMs);
}
float CClientCharBase::rollRandSoundTime(int32_t minMs, int32_t maxMs) {
  return rollRange(minMs, maxMs);
}

void CClientCharBase::followCompanion(CClientCharBase* pet, const orvix::math::Vector3f& offset,
                                      bool place, float dt) {
  if (pet == nullptr || _nCreateKind != kCreateWorld || pet->_transform == nullptr ||
      !pet->_bVisible)
    return;
  const orvix::math::Vector3f d(_vPosition.x - pet->_vPosition.x, _vPosition.y - pet->_vPosition.y,
                                _vPosition.z - pet->_vPosition.z);
  // Distances are compared squared, which saves the root: 25 stands for 5 units and 100 for 10. At
  // 7 units the companion walks (49 is over 25); at 11 one with place set is placed anew (121 is
  // over 100).
  const float distance = lengthSquared(d);
  if (place && distance > 100.0f) {
    placePetShow(false);
    placePetShow(true);
  } else if (distance > 25.0f) {
    pet->moveToPos(orvix::math::Vector3f(_vPosition.x + offset.x, _vPosition.y + offset.y,
                                         _vPosition.z + offset.z),
                   true, 5.0f);
  }
  pet->update(dt, 0, 0);
}

// Advances the character by dt seconds. Loading and model metrics come first because the vehicle
// body size is taken from the model box. The result is the raw moving flag, which is narrower than
// isMoving: a run state in the mover alone does not count.
bool CClientCharBase::update(float dt, int32_t, int32_t) {
  bool justLoaded = false;
  if (_bModelLoading && modelLoaded()) {
    _bModelLoading = 0;
    justLoaded = true;
  }
  traceStep("update:1 load");
  // Action numbers above 100 are folded onto the table: 142 is looked up as 42. Exactly 100 stays
  // as it is and fails the next test.
  int32_t action = _nCurAction > 100 ? _nCurAction - 100 : _nCurAction;
  if (action < 100 && actionRefreshesModel(action)) {
    _bModelFlag = 1;
    _fModelRefreshTime = 0.4f;
  }
  traceStep("update:2 refresh window");
  // The metrics are measured again on each frame of the window, or once when the model has just
  // finished loading.
  if (_fModelRefreshTime > 0.00001f || justLoaded) {
    updateModelMetrics();
    _fModelRefreshTime -= dt;
  }
  traceStep("update:3 metrics");
  if (_modelBox[3] < 0.0001f && !(_modelBox[4] < 0.0001f)) updateModelMetrics();
  traceStep("update:4 box");
  // Done once per character, and only after loading, since the box has no usable size before. The
  // radius is half the diagonal of box entries 3 and 5: 3 and 4 give 0.5 * 5 = 2.5.
  if (!_bBodySizeSet && _nCharType == CHARTYPE_VEHICLE && !_bModelLoading && modelLoaded()) {
    _bBodySizeSet = 1;
    setBodySize(_modelBox[4],
                0.5f * std::sqrt(_modelBox[3] * _modelBox[3] + _modelBox[5] * _modelBox[5]));
  }
  traceStep("update:5 vehicle body");
  tickRecover(dt);
  traceStep("update:6 recover");
  updateGroundMove(dt);
  traceStep("update:7 ground");
  updateTimedAction(dt);
  traceStep("update:8 timed action");
  if (m_MoveMode == 5) _fSpinAngle += dt * 30.0f;
  traceStep("update:9 spin");
  updateMove(dt);
  traceStep("update:10 move");
  followCompanion(_pPetShow, _vPetFollowOffset[0], true, dt);
  traceStep("update:11 pet");
  followCompanion(_pLansquenetShow, _vPetFollowOffset[1], false, dt);
  traceStep("update:12 lansquenet");
  updateHitInfos(dt);
  traceStep("update:13 hits");
  // The outer test stops the timer after it runs out, so the finish is reported once per battle
  // time set.
  if (_fBattleTime > 0.0f) {
    _fBattleTime -= dt;
    if (_fBattleTime <= 0.0f) onBattleFinish(0);
  }
  traceStep("update:14 battle");
  if (_bRandSound) {
    _fRandSoundTime -= dt;
    if (_fRandSoundTime <= 0.0f) {
      // A minimum of 0 or less switches the speech off until the flag is set again. Otherwise a
      // new wait is rolled in every stage, but the sound itself plays only in the game.
      if (_nSpeakMinMs <= 0) {
        _bRandSound = 0;
      } else {
        _bRandSound = 1;
        _fRandSoundTime = rollRandSoundTime(_nSpeakMinMs, _nSpeakMaxMs);
        if (characterWorld().getStage() == kGameStageInGame) playRandSound();
      }
    }
  }
  traceStep("update:15 speech");
  // The frame that plays the idle action leaves the timer at or below zero; the next frame takes
  // the other branch and rolls a new wait.
  if (_fIdleTime > 0.0f) {
    _fIdleTime -= dt;
    if (_fIdleTime <= 0.0f) playIdleAction();
  } else {
    _fIdleTime = rollIdleTime(_nIdleMinMs, _nIdleMaxMs);
  }
  traceStep("update:16 idle");
  // Counts frames, not seconds: a value of 3 plays the effect on the third update.
  if (_nHitEffectFrames > 0 && --_nHitEffectFrames == 0) playHitModelEffect(150);
  traceStep("update:17 hit effect");
  if (_nModelEffectDelayMs > 0) {
    // The rest is cut to whole milliseconds: 100 less a frame of 16.5 leaves 83.
    _nModelEffectDelayMs = static_cast<int32_t>(_nModelEffectDelayMs - dt * 1000.0f);
    if (_nModelEffectDelayMs <= 0) clearHitModelEffect();
  }
  traceStep("update:18 model effect");
  CosplayDelay& first = _aCosplayDelay[0];
  // An id of -1 marks an empty slot, because 0 is a valid look. This slot puts a look on after its
  // delay; the second one takes a look off.
  if (first.lookId != -1) {
    first.seconds -= dt;
    if (first.seconds <= 0.0f) {
      Cosplay(first.lookId, true);
      first.lookId = -1;
    }
  }
  traceStep("update:19 cosplay");
  CosplayDelay& second = _aCosplayDelay[1];
  if (second.lookId != -1) {
    second.seconds -= dt;
    if (second.seconds <= 0.0f) {
      // The look taken off was worn on top: the most recent look still
      // asked for (0: the own look) is worn instead.
      if (cosplayInUse(second.lookId)) Cosplay(_cosplayIDMgr.checkLookCanUsed(), true);
      second.lookId = -1;
    }
  }
  traceStep("update:20 cosplay in force");
  if (_fDeadTime > 0.0f) _fDeadTime -= dt;
  traceStep("update:21 dead");
  if (_fBattleLeaveTime > 0.0000001f) {
    _fBattleLeaveTime -= dt;
    // The stance check happens on the frame where the timer crosses the limit, as the outer test
    // fails from then on.
    if (_fBattleLeaveTime < 0.0000001f && canEndBattleStance()) setBattleState(false, false);
  }
  traceStep("update:22 stance");
  return _bMoving != 0;
}

// The position is stored before the water check and the notices, so whoever they reach reads the
// new place. Only type 1 posts the script event, and only characters created in the world tell the
// world.
void CClientCharBase::updateExtra(bool flag, const orvix::math::Vector3f& position) {
  setPosition(position);
  checkWater(flag, position);
  if (getType() == 1)
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_PLAYER_MOVED,
                                                               static_cast<int32_t>(getDBID()), 0);
  if (_nCreateKind == kCreateWorld) characterWorld().onCharPositionChanged(this);
}

void CClientCharBase::setName(const char* name) {
  Name = name != nullptr ? name : "";
  refreshHeadText();
}

float CClientCharBase::getSpeed(int32_t kind) {
  if (kind < 0 || kind >= kSpeedKindCount) return 0.0f;
  // The scale is applied on reading and the stored speed stays unscaled: 6 with a scale of 0.5
  // reads as 3.
  return _afSpeed[kind] * _fSpeedScale;
}

zephrin::Item* CClientCharBase::GetEquip(int32_t position) {
  if (position < 0 || position >= kEquipCount) return nullptr;
  return &_aEquip[position];
}

zephrin::Item* CClientCharBase::getEquipSlot(int32_t position) {
  // The qualified name fixes the call to this class's own array, even where a derived class
  // overrides GetEquip.
  return CClientCharBase::GetEquip(position);
}

void CClientCharBase::clearLinkedId(uint32_t soundHandle) {
  for (uint32_t& id : _anLinkedId)
    if (id == soundHandle) id = 0;
}

bool CClientCharBase::hasTarget() {
  return TargetType >= 1 && TargetType <= 8 && TargetID != orvix::kernel::bxMPID{};
}

bool CClientCharBase::getTargetInfo(uint8_t& type, orvix::kernel::bxMPID& id, uint8_t& index) {
  if (!hasTarget()) {
    type = 0;
    id = orvix::kernel::bxMPID{};
    index = kNoTargetIndex;
    return false;
  }
  type = TargetType;
  id = TargetID;
  index = TargetIndex;
  return true;
}

CClientCharBase* CClientCharBase::getTargetObj() {
  if (!hasTarget()) return nullptr;
  return characterWorld().LookupChar(TargetID);
}

void CClientCharBase::setTeamMPID(const orvix::kernel::bxMPID& id) {
  _mpidTeamLocal = id;
  // The same-team flag: a team, and the local player's own.
  CClientCharBase* user = characterWorld().GetUser();
  // When this is the local player, the new id is compared with itself, so any real team sets the
  // flag; an empty id never does.
  const orvix::kernel::bxMPID userTeam =
      user == this ? id : (user != nullptr ? user->_mpidTeamLocal : orvix::kernel::bxMPID{});
  _bSameTeamAsUser = id != orvix::kernel::bxMPID{} && id == userTeam ? 1 : 0;
}

void CClientCharBase::setSex(int32_t sex) {
  if (Sex != static_cast<int8_t>(sex)) Sex = static_cast<int8_t>(sex);
}

// Only the upper end is clamped, against the maximum in force now. When both change, the maximum
// must be set first: HP 500 under a maximum of 300 is stored as 300.
void CClientCharBase::setHP(int32_t value) {
  HP = value > getMaxHP() ? getMaxHP() : value;
  updateObj("HP");
}
void CClientCharBase::setMP(int32_t value) { MP = value > getMaxMP() ? getMaxMP() : value; }
void CClientCharBase::setEP(int32_t value) { EP = value > getMaxEP() ? getMaxEP() : value; }

void CClientCharBase::setMaxHP(int32_t value) {
  MaxHP = value;
  updateObj("MaxHP");
}
void CClientCharBase::setMaxMP(int32_t value) { MaxMP = value; }
void CClientCharBase::setMaxEP(int32_t value) { MaxEP = value; }

// The index picks timer and scale together: 0 HP, 1 MP, 2 EP, 3 rage, the same order that
// updatePro uses for its resets. The caller stores the result through its setter.
int32_t CClientCharBase::settleRecover(int index, int32_t value, int32_t rate) {
  zephrin::recoverSettle(_anRecoverTime[index], value, rate, _afRecoverScale[index]);
  return value;
}
void CClientCharBase::setHPRecover(int32_t rate) {
  // Settling comes before the new rate is stored; the other way round, time already passed would
  // be counted at the new rate.
  setHP(settleRecover(0, getHP(), _nHPRecover));
  _nHPRecover = rate;
}
void CClientCharBase::setMPRecover(int32_t rate) {
  setMP(settleRecover(1, getMP(), _nMPRecover));
  _nMPRecover = rate;
}
void CClientCharBase::setEPRecover(int32_t rate) {
  setEP(settleRecover(2, getEP(), _nEPRecover));
  _nEPRecover = rate;
}
void CClientCharBase::setRageRecover(int32_t rate) {
  setRage(settleRecover(3, getRage(), _nRageRecover));
  _nRageRecover = rate;
}

CClientCharBase* CClientCharBase::getRootVehicle() {
  CClientCharBase* root = this;
  // A chain of seats ends at the character that rides nothing; the depth
  // is bounded so that a loop of seats cannot hang the frame.
  for (int depth = 0; depth < 16 && root->_cSeatPos != kNoSeat; ++depth) {
    CClientCharBase* vehicle = characterWorld().LookupChar(root->_mpidVehicle);
    // A vehicle that cannot be found, or a character seated on itself, ends the climb at the last
    // character reached.
    if (vehicle == nullptr || vehicle == root) break;
    root = vehicle;
  }
  return root;
}

// Every call returns the same static zero vector, so the pointer stays valid and is never null.
const orvix::math::Vector3f* CClientCharBase::getModelInfo() {
  static const orvix::math::Vector3f none(0, 0, 0);
  return &none;
}

uint32_t CClientCharBase::setBuffers(uint32_t count, const uint8_t* records, uint32_t length) {
  const uint32_t read = _buffers.set(count, records, length);
  // The flag is copied after the set call so that it follows the buff records just read.
  _bEvilPK = _buffers.evilPK;
  return read;
}

bool CClientCharBase::Append(orvix::engine::Node* node) {
  if (node == nullptr || _modelNode == nullptr) return false;
  const bool done = _modelNode->append(orvix::utils::AutoRef<orvix::engine::Node>(node));
  // The transform is marked dirty even when the node was refused; only the null cases above leave
  // it untouched.
  _bTransformDirty = 1;
  return done;
}

bool CClientCharBase::Remove(orvix::engine::Node* node) {
  if (node == nullptr || _modelNode == nullptr) return false;
  const bool done = _modelNode->remove(orvix::utils::AutoRef<orvix::engine::Node>(node));
  _bTransformDirty = 1;
  return done;
}

bool CClientCharBase::canUseSkillOnTarget(int32_t skill, uint32_t flagsA, uint32_t flagsB) {
  if (skill == 0) return false;
  return orvix::script::ScriptCallResult(
      "CClientCharBase::canUseSkillOnTarget", false, [&](lua_State* L) {
        if (!detail::pushActorMethod(L, _objActor, "canUseSkillOnTarget")) return false;
        lua_pushnumber(L, skill);
        lua_pushnumber(L, flagsA);
        lua_pushnumber(L, flagsB);
        // The count of 4 covers the actor itself and the three numbers, and must change together
        // with the pushes above.
        detail::protectedCall(L, 4);
        return lua_toboolean(L, -1) != 0;
      });
}

// Climbs from the node towards the root, and the nearest node with user data wins. The cast is
// unchecked: user data on these nodes must have been stored as a CClientCharBase pointer.
CClientCharBase* CClientCharBase::ownerOfNode(orvix::engine::Node* node) {
  for (; node != nullptr; node = node->getParent())
    if (node->userData() != nullptr) return static_cast<CClientCharBase*>(node->userData());
  return nullptr;
}

}  // namespace client::characters
