// The local player walking to a character to act on it: whether it may,
// the pending action run on reaching the target, the steps after each
// move (the state left, the contact left out of reach, event 16 and the
// move registry), and the automatic contact two frames after arriving.
#include <lua.h>

#include <cmath>

#include "actor/actor_call.h"
#include "base/user_requests.h"
#include "client/characters/char_teams.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/maps/move_event_triggers.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "zephrin/team.h"

namespace client::characters {
namespace {

constexpr int32_t ACTION_MOVE = 2;
constexpr int32_t kStateIdle = 2;
constexpr int32_t kStateMaking = 5;
constexpr int32_t kStateWaiting = 11;
constexpr uint32_t CUSTOMEVENT_USER_MOVED = 16;
constexpr uint16_t kAutoContactVehicleRequest = 1199;
// Players are acted on from this far.
constexpr float kPlayerReach = 10.0f;
// Counted down by updateAutoContact: the first call after arriving leaves 1, the second reaches 0
// and makes the contact.
constexpr int32_t kAutoContactFrames = 2;
constexpr int32_t kNoAutoContactKind = 255;

// Compares squares, which spares the root. The edge counts as inside: with a reach of 10, offsets
// of 6, 0 and 8 give 100 <= 100.
bool within(const CClientCharBase& a, const CClientCharBase& b, float reach) {
  const float dx = a._vPosition.x - b._vPosition.x;
  const float dy = a._vPosition.y - b._vPosition.y;
  const float dz = a._vPosition.z - b._vPosition.z;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

// A character that is not an NPC object gets 0, which the distance test meets only at exactly the
// same point.
float contactReach(CClientCharBase& npc) {
  auto* asNpc = dynamic_cast<CClientCharNPC*>(&npc);
  return asNpc != nullptr ? static_cast<float>(asNpc->getContactDis()) : 0.0f;
}

// The pending action's request to the player.
void runPendingAction(int32_t action, CClientCharBase& player, CClientCharUser& user) {
  CharacterWorld& world = characterWorld();
  switch (action) {
    case 1: world.teamRequest(&player); break;
    case 3: world.tradeRequest(&player); break;
    case 19: world.pkRequest(&player, 4); break;
    case 21: world.battleAudienceRequest(&player); break;
    case 22: user.OpenStall(&player); break;
    case 23: world.pkRequest(&player, 8); break;
    case 24: world.pkRequest(&player, 9); break;
    default: break;
  }
}

}  // namespace

// The state is asked first and can refuse anybody. A player without a team, or the captain, may
// then act even with a null target; for the other members it is the captain's distance to the
// target that decides, not their own.
bool CClientCharUser::canActOnTarget(CClientCharBase* target) {
  if (canDoActionInState(ACTION_MOVE) == 1) return false;
  zephrin::Team* team = charTeam(*this);
  if (team == nullptr || team->isCaptain(_cTeamMemberIndex)) return true;
  if (target == nullptr) return false;
  const zephrin::TeamMember* member = team->getMember(team->_cCaptain);
  CClientCharBase* captain =
      member != nullptr ? characterWorld().playerByDBID(member->_nDBID) : nullptr;
  // A captain whose character is not found here leaves no distance to measure, so the member is
  // refused.
  if (captain == nullptr) return false;
  float reach = 0.0f;
  switch (target->GetCharType()) {
    case CHARTYPE_PLAYER:
    case CHARTYPE_USER: reach = kPlayerReach; break;
    case CHARTYPE_NPC: reach = contactReach(*target); break;
    default: return false;
  }
  return within(*captain, *target, reach);
}

// A null target clears only the id. The old kind stays behind, but updateExtra looks at it only
// while the id is set.
void CClientCharUser::setPendingAction(CClientCharBase* target, int32_t action) {
  if (target != nullptr) {
    _nPendingTargetKind = target->GetCharType();
    _mpidPendingTarget = target->MPID;
  } else {
    _mpidPendingTarget = orvix::kernel::bxMPID{};
  }
  _nPendingAction = action;
}

// The second argument is ignored. The kind kept here comes from getType and is matched with the
// entity kinds in runAutoContact, while setPendingAction keeps GetCharType for the character
// types; the two must not be mixed.
void CClientCharUser::moveToEntityAndContact(CClientCharBase* target, int32_t, int32_t action) {
  if (target == nullptr) {
    orvix::kernel::LogError("[CClientCharUser::moveToEntityAndContact]: no target char!\r\n");
    return;
  }
  characterWorld().moveToEntity(target, action, true, 0, true);
  _mpidAutoContact = target->MPID;
  _nAutoContactKind = target->getType();
  _bAutoContactPending = 1;
}

void CClientCharUser::updateExtra(bool flag, const orvix::math::Vector3f& position) {
  // With a create kind other than 0 only the base step runs: no pending action, contact check or
  // event follows.
  if (_nCreateKind != 0) return CClientCharPlayer::updateExtra(flag, position);
  if (_eState == kStateMaking || _eState == kStateWaiting) {
    // Making is stopped while the state still says so; after setState the two states could no
    // longer be told apart. The wait is closed for both.
    if (_eState == kStateMaking) userDialogs().stopMaking();
    setState(kStateIdle);
    setAction(0, 1);
    userDialogs().closeWait();
  }
  CClientCharPlayer::updateExtra(flag, position);
  CharacterWorld& world = characterWorld();
  if (_mpidPendingTarget != orvix::kernel::bxMPID{}) {
    switch (_nPendingTargetKind) {
      case CHARTYPE_PLAYER:
      case CHARTYPE_USER: {
        CClientCharBase* player = world.playerById(_mpidPendingTarget);
        // A player who has vanished ends the walk just like one within reach, only without an
        // action.
        if (player == nullptr || within(*this, *player, kPlayerReach)) {
          StopMove();
          // The id is cleared before the action runs, so the next step does not repeat it, and a
          // target set during the action is not wiped afterwards.
          _mpidPendingTarget = orvix::kernel::bxMPID{};
          if (player != nullptr) runPendingAction(_nPendingAction, *player, *this);
        }
        break;
      }
      case CHARTYPE_NPC: {
        CClientCharBase* npc = world.lookupCharByType(kEntityNpc, _mpidPendingTarget);
        // Unlike with players, the walk is stopped here only when the NPC is gone; within reach
        // the contact is made without a stop.
        if (npc == nullptr) StopMove();
        if (npc == nullptr || within(*this, *npc, contactReach(*npc))) {
          _mpidPendingTarget = orvix::kernel::bxMPID{};
          if (npc != nullptr) world.contactNPC(npc, false);
        }
        break;
      }
      case CHARTYPE_PET:
      case CHARTYPE_LANSQUENET: _mpidPendingTarget = orvix::kernel::bxMPID{}; break;
      default: break;
    }
  }
  // Checked after the pending action, so a contact opened just above is measured in the same step.
  if (_mpidContactNPC != orvix::kernel::bxMPID{}) {
    CClientCharBase* npc = world.lookupCharByType(kEntityNpc, _mpidContactNPC);
    if (npc == nullptr || !within(*this, *npc, contactReach(*npc))) npcContactOver();
  }
  // Only x and z go out, rounded to the nearest whole number with halves away from zero: 12.5
  // becomes 13 and -12.5 becomes -13.
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(
      CUSTOMEVENT_USER_MOVED, static_cast<int32_t>(std::lround(position.x)),
      static_cast<int32_t>(std::lround(position.z)));
  cvdata::PlayerMoveRegisterMgr::getInstance().onPlayerMoved();
}

bool CClientCharUser::onArriveDest() {
  // Either source arms the delay: a target from moveToEntityAndContact or a positive NPC number.
  // Without both, a countdown already running is left as it is.
  if (_bAutoContactPending != 0 || _nAutoContactNPC > 0) _nAutoContactDelay = kAutoContactFrames;
  orvix::script::ScriptCall("BeginnersGuide.Guide.onCEvent", [](lua_State* L) {
    if (!detail::pushCachedFunction(L, "BeginnersGuide.Guide.onCEvent")) return;
    lua_pushstring(L, "ON_USER_ARRIVE_DEST");
    detail::protectedCall(L, 1);
  });
  return CClientCharPlayer::onArriveDest();
}

void CClientCharUser::updateAutoContact() {
  // At 0 the countdown is idle, so the contact runs once for each arming.
  if (_nAutoContactDelay <= 0) return;
  if (--_nAutoContactDelay == 0) runAutoContact();
}

void CClientCharUser::runAutoContact() {
  CharacterWorld& world = characterWorld();
  switch (_nAutoContactKind) {
    case kEntityNpc: {
      CClientCharBase* npc = world.lookupCharByType(kEntityNpc, _mpidAutoContact);
      // Returns before the resets at the end, so the contact stays pending and the next arrival
      // starts the delay again.
      if (npc == nullptr) return;
      if (IsCanContactNPC(npc)) world.contactNPC(npc, false);
      break;
    }
    case kEntityCorpse:
      // The corpse becomes the target before the loot list is asked for; the call is skipped if it
      // is the target already.
      if (!isSameTarget(_mpidAutoContact, kEntityCorpse, kNoTargetIndex))
        setTargetInfo(true, kEntityCorpse, _mpidAutoContact, kNoTargetIndex);
      orvix::script::ScriptCall("LOOT.getLootsList", [](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "LOOT", "getLootsList")) return;
        detail::protectedCall(L, 0);
      });
      break;
    case kEntityVehicle: {
      UserRequest request(kAutoContactVehicleRequest);
      request.mpid(_mpidAutoContact);
      request.send();
      [[fallthrough]];
    }
    // Also reached from the vehicle case, so a positive NPC number is contacted after the vehicle
    // request has been sent.
    default:
      if (_nAutoContactNPC > 0) {
        if (CClientCharBase* npc = world.npcByDBID(static_cast<uint32_t>(_nAutoContactNPC)))
          world.contactNPC(npc, false);
      }
      break;
  }
  // Puts back the unarmed values, so the next arrival does not start the delay for a contact
  // already made.
  _bAutoContactPending = 0;
  _nAutoContactNPC = 0;
  _nAutoContactKind = kNoAutoContactKind;
}

}  // namespace client::characters
