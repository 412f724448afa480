// The character base's state, battle, target and faction, the state rule
// of actions, the target portraits the property setters tell, the
// regeneration of players, the model variant and the spell values, and
// the character shown, hidden and see-through.
#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>
#include <string>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/data/text_format.h"
#include "client/scripts/script_values.h"
#include "move/move_math.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "zephrin/entity_fsm.h"
#include "zephrin/team_member.h"

namespace client::characters {

namespace {

constexpr uint32_t CUSTOMEVENT_BATTLE_START = 42;
constexpr uint32_t CUSTOMEVENT_BATTLE_END = 43;
constexpr int32_t kBattleStartEffect = 3001;
constexpr int32_t kBattleEndEffect = 3002;
constexpr int32_t kRecoverNumberOption = 46;
constexpr int32_t kHPNumber = 18;
constexpr int32_t kMPNumber = 19;
constexpr size_t kBattleLineMax = 63;

// Two states count as dead here, and they are not interchangeable: setState stops the movement
// only on 7, and updateRecover leaves early on 7 but not on 12.
bool deadState(int32_t state) { return state == 7 || state == 12; }

}  // namespace

// Setting the state already held does nothing, so the side effects below run once per change. The
// old state is judged before _eState is overwritten, because the revival test needs both sides of
// the change; the calls that follow already see the new state.
void CClientCharBase::setState(int32_t state) {
  if (state == _eState) return;
  const bool wasDead = deadState(_eState);
  _eState = state;
  if (state == 2) playerSkillBarChangeTime(static_cast<int32_t>(getSkillUsing()), -1);
  if (state == 7) {
    StopMove();
    _fModelRefreshTime = 0.4f;
    _bModelFlag = 1;
  }
  // Only a change out of both dead states is a revival: 7 to 0 plays the dust and the action,
  // while 7 to 12 stays dead and plays neither.
  if (wasDead && !deadState(state)) {
    _fModelRefreshTime = 0.4f;
    _bModelFlag = 1;
    charKindPoints().addEffect(*this, "dust01", 0);
    resetActByType("REVIVE");
  }
}

// The user's vehicle is found through the id the user holds. A blank id ends the test before the
// lookup, and the character found must be this very object and still be of the vehicle kind.
bool CClientCharBase::isUserOrUserVehicle() {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return false;
  if (user == this) return true;
  if (user->_mpidVehicle == orvix::kernel::bxMPID{}) return false;
  CClientCharBase* vehicle = characterWorld().LookupChar(user->_mpidVehicle);
  return vehicle == this && vehicle->GetCharType() == CHARTYPE_VEHICLE;
}

namespace {

// The battle line from the string table's text with the name, cut to 63
// bytes; the text is a format of the checked formatter, so a text that
// asks for other arguments takes none.
void battleLine(CClientCharBase& c, const char* key) {
  const char* format = charKindPoints().findString(key);
  // Without a text in the string table the key itself becomes the line, so format is not null from
  // here on.
  if (format == nullptr) format = key;
  std::string line;
  cvdata::FormatChecked(line, kBattleLineMax, format, {c.Name});
  CClientCharBase* user = characterWorld().GetUser();
  charKindPoints().addBattleChatLog(line.c_str(), c.getType() == 2,
                                    user != nullptr ? user->_eState : 0);
}

void postBattleEvent(CClientCharBase& c, uint32_t type) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, c.getType(),
                                                             static_cast<int32_t>(c.getDBID()));
}

}  // namespace

// A start that arrives while a leave is pending only cancels that leave: the battle was not
// announced as over, so the line, the event and the effect are not repeated. Otherwise the leave
// time set by the last finish is cleared and the start is announced.
void CClientCharBase::onBattleStart() {
  _bBattling = 1;
  if (_bLeaveBattlePending) {
    _fBattleTime = 0.0f;
    _bLeaveBattlePending = 0;
    return;
  }
  _fBattleLeaveTime = 0.0f;
  setBattleState(true, false);
  battleLine(*this, "CHAR_BATTLE_START");
  postBattleEvent(*this, CUSTOMEVENT_BATTLE_START);
  if (isUserOrUserVehicle()) {
    AddMagicEffect(kBattleStartEffect, 0, 0, nullptr);
    charKindPoints().setUserBattle(true);
  }
}

// Ending a battle can take two calls. A nonzero argument marks the leave as pending and stores the
// wait time, with _bBattling left as it is; a zero argument ends the battle at once and announces
// it.
void CClientCharBase::onBattleFinish(int32_t pending) {
  const client::scripts::ScriptConfigValues& values = client::scripts::scriptConfigValues();
  if (pending != 0) {
    _bLeaveBattlePending = 1;
    _fBattleTime = values.waitBattleEndTime;
    return;
  }
  // Either flag is enough to go on, and both are cleared below, so a second finish in a row
  // announces nothing.
  if (!_bLeaveBattlePending && !_bBattling) return;
  _bLeaveBattlePending = 0;
  _fBattleTime = 0.0f;
  _fBattleLeaveTime = values.leaveBattleDelay;
  _bBattling = 0;
  battleLine(*this, "CHAR_BATTLE_FINISH");
  postBattleEvent(*this, CUSTOMEVENT_BATTLE_END);
  if (isUserOrUserVehicle()) {
    AddMagicEffect(kBattleEndEffect, 0, 0, nullptr);
    charKindPoints().setUserBattle(false);
  }
}

// Refused or repeated targets leave the old one in place. A vehicle must be found, be of the
// vehicle kind and be selectable; targets of other types are taken without a lookup.
void CClientCharBase::setTargetInfo(uint8_t type, uint8_t index, const orvix::kernel::bxMPID& id) {
  if (type == CHARTYPE_VEHICLE) {
    CClientCharBase* vehicle = characterWorld().LookupChar(id);
    if (vehicle == nullptr || vehicle->GetCharType() != CHARTYPE_VEHICLE ||
        !vehicle->isSelectable())
      return;
  }
  if (isSameTarget(id, type, index)) return;
  TargetID = id;
  // Types above 8 are stored as 0: 8 stays 8, 9 becomes 0. The script call below passes on the
  // type as it was given.
  TargetType = type > 8 ? 0 : type;
  TargetIndex = index;
  // The local user's own target is stored but not told to the script, which is called for the
  // targets of other characters.
  if (characterWorld().GetUser() == this) return;
  orvix::script::ScriptCall("CClientCharBase::setTargetInfo", [&](lua_State* L) {
    if (!detail::pushCachedFunction(L, "TARGET_OF_TARGET.onCharSetTarget")) return;
    detail::pushObject(L, _objUnit);
    lua_pushnumber(L, type);
    luabind::object(L, id).push(L);
    detail::protectedCall(L, 3);
  });
}

// The answer is 0 when the actor has no such method or returns something that is not a number;
// setState then passes that 0 on to the skill bar.
uint32_t CClientCharBase::getSkillUsing() {
  return orvix::script::ScriptCallResult(
      "CClientCharBase::getSkillUsing", uint32_t{0}, [&](lua_State* L) -> uint32_t {
        if (!detail::pushActorMethod(L, _objActor, "getSkillUsing")) return 0;
        // The argument count includes the actor itself, which is why a method without further
        // arguments is called with 1 and one with two numbers with 3.
        detail::protectedCall(L, 1);
        int32_t skill = 0;
        return detail::topToInteger(L, skill) ? static_cast<uint32_t>(skill) : 0;
      });
}

void CClientCharBase::playerSkillBarChangeTime(int32_t a, int32_t b) {
  orvix::script::ScriptCall("CClientCharBase::playerSkillBarChangeTime", [&](lua_State* L) {
    if (!detail::pushActorMethod(L, _objActor, "playerSkillBarChangeTime")) return;
    lua_pushnumber(L, a);
    lua_pushnumber(L, b);
    detail::protectedCall(L, 3);
  });
}

namespace {

// One resource's regeneration step: the accumulator is reset while the
// value is full; otherwise the time is added and settled into points.
struct Resource {
  // Picks both the time accumulator and the recovery scale of the character, so each resource
  // needs an index of its own.
  int index;
  int32_t (CClientCharBase::*get)();
  int32_t (CClientCharBase::*max)();
  void (CClientCharBase::*set)(int32_t);
  int32_t CClientCharBase::*rate;
  int32_t number;  // the floating number shown, 0 none
};

constexpr Resource kHP{0,
                       &CClientCharBase::getHP,
                       &CClientCharBase::getMaxHP,
                       &CClientCharBase::setHP,
                       &CClientCharBase::_nHPRecover,
                       kHPNumber};
constexpr Resource kMP{1,
                       &CClientCharBase::getMP,
                       &CClientCharBase::getMaxMP,
                       &CClientCharBase::setMP,
                       &CClientCharBase::_nMPRecover,
                       kMPNumber};
constexpr Resource kEP{2,
                       &CClientCharBase::getEP,
                       &CClientCharBase::getMaxEP,
                       &CClientCharBase::setEP,
                       &CClientCharBase::_nEPRecover,
                       0};
constexpr Resource kRage{3,
                         &CClientCharBase::getRage,
                         &CClientCharBase::getMaxRage,
                         &CClientCharBase::setRage,
                         &CClientCharBase::_nRageRecover,
                         0};

// Works on any of the four resources through the member pointers of its row. A rate of 0 leaves
// even the accumulator untouched, whereas a full value empties it, so time spent full does not
// count towards the next points.
void regenerate(CClientCharBase& c, const Resource& r, int32_t elapsed, bool showNumbers) {
  if (c.*r.rate == 0) return;
  const int32_t value = (c.*r.get)();
  const int32_t most = (c.*r.max)();
  int32_t& time = c._anRecoverTime[r.index];
  if (value == most) {
    time = 0;
    return;
  }
  // Saturates instead of overflowing: with 10 left below INT32_MAX, an elapsed 16 gives INT32_MAX.
  // The test relies on the accumulated time not being negative, or the subtraction would itself
  // overflow.
  time = elapsed > INT32_MAX - time ? INT32_MAX : time + elapsed;
  int32_t next = value;
  if (!zephrin::recoverTick(time, next, c.*r.rate, c._afRecoverScale[r.index]) || next == value)
    return;
  if (showNumbers && r.number != 0) {
    // The number shown is the gain up to the maximum: at 95 of 100 with a next value of 108 it
    // reads 5. The setter below receives next itself.
    const int32_t shown = next > most ? most : next;
    c.showMagicNumber(r.number, shown - value);
  }
  (c.*r.set)(next);
}

}  // namespace

void CClientCharBase::updateRecover(float dt) {
  if (getType() != 1) return;
  const float ms = move_math::usableFrameTime(dt) * 1000.0f;
  // 2147483520 is the largest float below 2^31; converting anything from 2^31 up to int32_t would
  // be undefined. Below the limit the fraction is dropped, so 16.7 ms count as 16.
  const int32_t elapsed = ms >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(ms);
  // Fighting holds back HP and MP but not EP or rage. Once a leave is pending the hold is lifted,
  // although _bBattling is still set.
  const bool hold = _bBattling && !_bLeaveBattlePending;
  const bool numbers =
      _nCharType == CHARTYPE_USER && charKindPoints().displayOption(kRecoverNumberOption);
  if (!isDead() && !hold) regenerate(*this, kHP, elapsed, numbers);
  // The class value is matched whole and chooses the second resource: EP for 1 and 8, MP for 2 and
  // 4, neither for any other value.
  switch (getClasses()) {
    case 1:
    case 8:
      // State 7 leaves the whole function, so rage is not reached either; state 12 only skips this
      // step and goes on to the isDead test.
      if (_eState == 7) return;
      if (_eState != 12) regenerate(*this, kEP, elapsed, false);
      break;
    case 2:
    case 4:
      if (_eState == 7) return;
      if (_eState != 12 && !hold) regenerate(*this, kMP, elapsed, numbers);
      break;
    default: break;
  }
  if (!isDead()) regenerate(*this, kRage, elapsed, false);
}

// Variants run from 0 to 6 and apply to avatar kind 1 alone. An unchanged variant is dropped,
// which spares the model and portrait refresh.
void CClientCharBase::setModelVariant(int32_t variant) {
  if (variant < 0 || variant > 6 || variant == _nModelVariant || _nAvatarKind != 1) return;
  _nModelVariant = variant;
  charKindPoints().setModelVariant(*this, variant);
  refreshPortraits();
}

void CClientCharBase::refreshPortraits() {
  if (_nCreateKind != 0 && _nCreateKind != 1) return;
  if (_nCharType == CHARTYPE_USER || _nCharType == CHARTYPE_PLAYER)
    charKindPoints().refreshPlayerPortraits(*this);
  updateTargetPortrait(MPID, getType());
}

void CClientCharBase::setSpellValues(int32_t a, int32_t b, int32_t c, int32_t d, float e, float f,
                                     bool g) {
  orvix::script::ScriptCall("CClientCharBase::setSpellValues", [&](lua_State* L) {
    if (!detail::pushActorMethod(L, _objActor, "setSpellValues")) return;
    for (int32_t value : {a, b, c, d}) lua_pushnumber(L, value);
    lua_pushnumber(L, e);
    lua_pushnumber(L, f);
    lua_pushboolean(L, g ? 1 : 0);
    // Seven values and the actor make 8; a value added to the signature must be pushed in order
    // and counted here.
    detail::protectedCall(L, 8);
  });
}

// Returns whether the faction changed. The target portrait is redrawn only when the local user,
// being another character, has this one as its target.
bool CClientCharBase::setFaction(uint32_t faction) {
  if (faction == _nFaction) return false;
  _nFaction = faction;
  refreshHeadText();
  CClientCharBase* user = characterWorld().GetUser();
  if (user != nullptr && user != this && user->TargetID == MPID && user->hasTarget())
    updateTargetPortrait(MPID, getType());
  return true;
}

// The flag changes even without a transform or parent node; the node is then simply not moved in
// or out of a group. The early return on an unchanged flag is why setPetShowVisible refreshes the
// head text itself in that case.
void CClientCharBase::setVisible(bool visible) {
  if ((_bVisible != 0) == visible) return;
  _bVisible = visible ? 1 : 0;
  if (_transform != nullptr && _parentNode != nullptr) {
    if (auto* group = dynamic_cast<orvix::engine::Group*>(_parentNode.get())) {
      const orvix::utils::AutoRef<orvix::engine::Node> node(_transform.get());
      if (visible)
        group->append(node);
      else
        group->remove(node);
    }
  }
  // A hidden character's floating texts would stay on the overlay.
  if (!visible) clearEffectTexts();
  refreshHeadText();
}

void CClientCharBase::setOpacity(float opacity) {
  _fOpacity = opacity;
  if (_transform != nullptr) _transform->setNodeColor(orvix::math::Vector4f(1, 1, 1, opacity));
}

// The counterpart of showPet: the hidden companion is kept in the spare slot, from which showPet
// takes it back instead of making a new one. The references stand for the slots themselves, so
// assigning to them changes the members.
void CClientCharBase::HidePetShow(int32_t index, bool second) {
  CClientCharBase*& shown = second ? _pLansquenetShow : _pPetShow;
  CClientCharBase*& spare = second ? _pLansquenetSpare : _pPetShowSpare;
  if (shown == nullptr) return;
  // A spare already held is the same kind of companion; it goes, and the
  // one hidden now takes its place.
  if (spare != nullptr && spare != shown && spare != this) delete spare;
  spare = shown;
  spare->setVisible(false);
  // The script is told while the companion still exists and is held by the spare slot; the shown
  // slot is emptied last.
  orvix::script::ScriptCall("CClientCharBase::HidePetShow", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "ClientPet_ExtDataInLua", "clearPetStarLevelIcon")) return;
    detail::pushObject(L, spare->_objUnit);
    lua_pushnumber(L, index);
    detail::protectedCall(L, 2);
  });
  shown = nullptr;
}

int32_t CClientCharBase::canDoActionInState(int32_t action) {
  return zephrin::EntityFSM::getInstance().getNextState(static_cast<uint32_t>(_eState),
                                                        static_cast<uint32_t>(action));
}

// A next state of 1 is the rule's refusal, so this path cannot enter state 1. A next state equal
// to the current one still returns true, though setState then does nothing.
bool CClientCharBase::changeStateByAction(int32_t action) {
  const int32_t next = canDoActionInState(action);
  if (next == 1) return false;
  setState(next);
  return true;
}

// Two separate script calls, so a missing function in the first table does not keep the second
// from running. The first is given this character's unit, the second the type and id passed in.
void CClientCharBase::updateTargetPortrait(const orvix::kernel::bxMPID& id, int32_t type) {
  orvix::script::ScriptCall("CClientCharBase::setTargetInfo", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "TARGET_OF_TARGET", "updateTOTInfo")) return;
    detail::pushObject(L, _objUnit);
    lua_pushboolean(L, 1);
    detail::protectedCall(L, 2);
  });
  orvix::script::ScriptCall("CClientCharBase::updateTargetPortrait", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "TARGETINFO_LUA_C", "updateUserTargetInfo")) return;
    lua_pushnumber(L, type);
    luabind::object(L, id).push(L);
    lua_pushboolean(L, 0);
    detail::protectedCall(L, 3);
  });
}

}  // namespace client::characters
