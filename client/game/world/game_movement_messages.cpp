// Other players' moves and abilities, and the server's corrections of
// positions: each message's player is driven through its movement
// synchronisation; the user itself is moved by the client, except by the
// point fix, the forced walk and the move release. A message whose
// position, direction or value is not finite or lies beyond the world's
// bound is refused before anything changes.
#include <lua.h>

#include <cmath>
#include <cstdint>

#include "client/characters/actor_move.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"
#include "zephrin/ability_cache.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPlayer;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::math::Vector3f;

namespace {

// A player in this state is not moved by corrections.
constexpr int32_t kStateInvalid = 1;
// The pending action of a battle start.
constexpr uint32_t kPendingBattleStart = 2;
// Another player's move within this distance keeps its position; a point
// fix of the user within this distance changes nothing.
constexpr float kMoveKeepDistance = 0.5f;
constexpr float kUserFixDistance = 10.0f;
// The turn to a target: a dot product this close to +-1 counts as +-1;
// angles and turn values within kNoTurn are no turn; the turn speed.
constexpr double kDotOne = 0.9999989867210388;
// Used for more than one quantity below: the angle in radians, the cross product that picks the
// side, and the signed turn time.
constexpr float kNoTurn = 0.0001f;
// Divides an angle in radians, so a quarter turn gives 1.5708 / 6.28, about 0.25, and a half turn
// about 0.5.
constexpr float kTurnSpeed = 6.28f;
// A direction shorter than this has no direction.
constexpr float kShortest = 1e-6f;
// The user's state change that resumes its approach to an NPC.
constexpr int64_t kActionCanMove = 16;

Vector3f vector(const float (&values)[3]) { return Vector3f(values[0], values[1], values[2]); }

// Distances, speeds and turn values go through the same bound as coordinates, so one check covers
// every float a handler passes on.
bool worldValues(std::initializer_list<float> values) {
  for (float value : values)
    if (!isWorldCoordinate(value)) return false;
  return true;
}
bool worldVector(const float (&values)[3]) {
  return worldValues({values[0], values[1], values[2]});
}
// Gives the same -1 as a failed decode, so a handler can return it directly.
int refuseValues(const char* handler) {
  LogInfo("[CGame::%s] a value that is not finite or beyond the world refused\r\n", handler);
  return -1;
}

int32_t abilityId(const char* name) {
  return zephrin::LuaAbilityCommon::getInstance().abilityName2ID(name);
}

// The player of an ability or move message: not the user, and in view.
CClientCharPlayer* otherPlayer(const CGame& game, const cvgame::msg::Mpid& wire) {
  const bxMPID id = toMpid(wire);
  // The user and an unknown player both come back as null, and the ability handlers answer 0 to
  // either without changing anything.
  if (game.getUser() != nullptr && game.getUser()->MPID == id) return nullptr;
  return game.LookupPlayer(id);
}

}  // namespace

// The new place and facing are set directly, with no walk between them. The user's own moves are
// ignored, since the client drives them.
int CGame::OnA2CMove(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerOtherMove move;
  if (cvgame::msg::decode(message, length, move) < 0) return -1;
  if (!worldVector(move.position) || !worldVector(move.direction)) return refuseValues("OnA2CMove");
  const bxMPID id = toMpid(move.player);
  if (m_pUser != nullptr && m_pUser->MPID == id) return 0;
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) {
    LogInfo("[CGame::OnA2CMove]Can't find player: %d\n", static_cast<int>(id.key));
    return 0;
  }
  if (player->_eState == kStateInvalid) {
    LogError("[CGame::OnA2CMove]收到用户移动消息\r\n");
    return 0;
  }
  const Vector3f position = vector(move.position);
  // A player 0.4 away from the sent position stays put, which spares it a small jump; one 0.6 away
  // is moved. The direction is applied in both cases.
  if (player->getDistance(position) > kMoveKeepDistance) player->setPosition(position);
  player->SetDir(vector(move.direction));
  return 0;
}

// Unlike OnA2CMove, this also reaches the user, and it stops the walk as well as setting position
// and facing.
int CGame::onA2CPointFix(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerPointFix fix;
  if (cvgame::msg::decode(message, length, fix) < 0) return -1;
  if (!worldVector(fix.position) || !worldVector(fix.direction))
    return refuseValues("onA2CPointFix");
  CClientCharPlayer* player = LookupPlayer(toMpid(fix.player));
  if (player == nullptr || player->_eState == kStateInvalid) return 0;
  const Vector3f position = vector(fix.position);
  const bool isUser = m_pUser != nullptr && player == m_pUser;
  // For the user a small difference is left alone: at 9.9 nothing changes, at exactly 10 the fix
  // applies. Returning here also keeps the facing, the current walk and any NPC contact.
  if (isUser && (m_nPendingAction == kPendingBattleStart ||
                 m_pUser->getDistance(position) < kUserFixDistance))
    return 0;
  player->setPosition(position);
  player->SetDir(vector(fix.direction));
  player->StopMove();
  // An empty id means no contact is open. The rest is needed only for the user, whom the fix may
  // have carried away from the NPC.
  if (!isUser || m_pUser->_mpidContactNPC == bxMPID{}) return 0;
  // The contact holds while its NPC is in view and within its distance.
  auto* npc = dynamic_cast<CClientCharNPC*>(LookupNPC(m_pUser->_mpidContactNPC));
  // An NPC out of view, or an id that is not an NPC's, gives null and counts as out of reach.
  if (npc != nullptr &&
      m_pUser->getDistance(npc->_vPosition) <= static_cast<float>(npc->getContactDis()))
    return 0;
  GamePoints* points = services_.points;
  if (points != nullptr && points->dialogs.call("CDlgNPC", "isShow") != 0) {
    // The contact is ended before its dialog is hidden, and both happen only while the dialog is
    // shown.
    points->dialogs.call("CClientCharUser", "endContact");
    points->dialogs.call("CDlgNPC", "hide");
  }
  return 0;
}

int CGame::onA2CForceMove(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerForceMove force;
  if (cvgame::msg::decode(message, length, force) < 0) return -1;
  if (!worldVector(force.point) || !worldValues({force.distance}))
    return refuseValues("onA2CForceMove");
  // The message names no player; it moves the local user. The walk's result is not looked at, so a
  // walk that finds no way still answers 0.
  if (m_pUser != nullptr) walkUser(vector(force.point), force.distance, true);
  return 0;
}

// Releases the user in order: state and move lock first, then the waiting dialog, then the contact
// that was put off. Without the script points the first two steps are skipped, but the contact and
// the entry script still run.
int CGame::onA2CCanMove(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerCanMove canMove;
  if (cvgame::msg::decode(message, length, canMove) < 0) return -1;
  if (m_pUser == nullptr) return 0;
  GamePoints* points = services_.points;
  if (points != nullptr) {
    points->dialogs.call("CClientCharUser", "changeStateByAction", kActionCanMove);
    points->dialogs.call("CClientCharUser", "setMoveLock", 0);
    if (points->dialogs.call("DlgWait", "isShow") != 0) points->dialogs.call("DlgWait", "stop");
  }
  if (m_pUser->_mpidFirstContactNPC != bxMPID{}) {
    CClientCharBase* npc = LookupNPC(m_pUser->_mpidFirstContactNPC);
    if (auto* contact = dynamic_cast<client::characters::CClientCharNPC*>(npc))
      NPCContact(contact, false);
    // Cleared whether or not the NPC was found, so the remembered contact is tried once and not
    // again at the next release.
    m_pUser->_mpidFirstContactNPC = bxMPID{};
  }
  // FIRST_ENTER_GAME is a plain global function rather than a member of a table, so it is fetched
  // directly; when it is not a function, nothing is called.
  if (m_pUser->_bFirstEntry)
    orvix::script::ScriptCall("FIRST_ENTER_GAME", [](lua_State* L) {
      lua_getfield(L, LUA_GLOBALSINDEX, "FIRST_ENTER_GAME");
      if (!lua_isfunction(L, -1)) return;
      callPushed(L, 0);
    });
  return 0;
}

// The answers differ by cause: 1 for a wrong length, tested before decoding, -1 for a failed
// decode or refused values, and 0 for a message handled or not meant for a player in view.
int CGame::onAbilityUse(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::AbilityUse use;
  if (length != use.kSize) return 1;
  if (cvgame::msg::decode(message, length, use) < 0) return -1;
  if (!worldVector(use.position) || !worldVector(use.target)) return refuseValues("onAbilityUse");
  CClientCharPlayer* player = otherPlayer(*this, use.player);
  if (player == nullptr) return 0;
  const int32_t stopJump = abilityId("stopJump");
  // An id of 0 is excluded, or an ability 0 in the message would pass for stopJump whenever the
  // name lookup yields 0.
  if (stopJump != 0 && static_cast<int32_t>(use.ability) == stopJump) {
    // The end of a jump carries no jump values, so zeros are passed, and the message's target is
    // left unused.
    acceptUseJump(*player, use.ability, 0, 0, use.position);
    return 0;
  }
  if (client::characters::ActorMove* move = player->getActorMove(); move != nullptr)
    move->_syn.synStop(vector(use.position), use.ability, vector(use.target));
  // Abilities in the cache get only the stop synchronisation above; the others are also forced on
  // the player here.
  if (!zephrin::LuaAbilityCommon::getInstance().isInAbilityCache(static_cast<int32_t>(use.ability)))
    player->abilityForceUse(static_cast<int32_t>(use.ability));
  return 0;
}

int CGame::onAbilityUseRun(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::AbilityUseRun run;
  if (length != run.kSize) return 1;
  if (cvgame::msg::decode(message, length, run) < 0) return -1;
  if (!worldVector(run.position) || !worldVector(run.direction) || !worldValues({run.speed}))
    return refuseValues("onAbilityUseRun");
  // A player without movement is skipped like one out of view; the message is dropped and still
  // answered with 0.
  CClientCharPlayer* player = otherPlayer(*this, run.player);
  if (player != nullptr && player->getActorMove() != nullptr)
    player->getActorMove()->_syn.synRun(vector(run.position), run.ability, vector(run.direction),
                                        run.speed);
  return 0;
}

int CGame::onAbilityUseRunToPos(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::AbilityUseRunToPos run;
  if (length != run.kSize) return 1;
  if (cvgame::msg::decode(message, length, run) < 0) return -1;
  if (!worldVector(run.position) || !worldVector(run.destination))
    return refuseValues("onAbilityUseRunToPos");
  CClientCharPlayer* player = otherPlayer(*this, run.player);
  // The run is given by its end point, where onAbilityUseRun passes a direction and a speed.
  if (player != nullptr && player->getActorMove() != nullptr)
    player->getActorMove()->_syn.synRunToPos(vector(run.position), run.ability,
                                             vector(run.destination));
  return 0;
}

int CGame::onAbilityUseTurnToDir(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::AbilityUseTurnToDir turn;
  if (length != turn.kSize) return 1;
  if (cvgame::msg::decode(message, length, turn) < 0) return -1;
  if (!worldVector(turn.position) || !worldVector(turn.direction) || !worldValues({turn.turn}))
    return refuseValues("onAbilityUseTurnToDir");
  CClientCharPlayer* player = otherPlayer(*this, turn.player);
  // The turn value is handed on as sent; here it is only checked against the world's bound, not
  // computed as in onA2CTurnToTarget.
  if (player != nullptr && player->getActorMove() != nullptr)
    player->getActorMove()->_syn.synTurnToDir(vector(turn.position), turn.ability,
                                              vector(turn.direction), turn.turn);
  return 0;
}

int CGame::onAbilityUseJump(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::AbilityUseJump jump;
  if (length != jump.kSize) return 1;
  if (cvgame::msg::decode(message, length, jump) < 0) return -1;
  if (!worldVector(jump.position) || !worldVector(jump.jump))
    return refuseValues("onAbilityUseJump");
  CClientCharPlayer* player = otherPlayer(*this, jump.player);
  if (player == nullptr) return 0;
  // The jump is accepted and its speed stored before the ability is forced, so both are in place
  // when it starts. A player without movement still gets the ability.
  acceptUseJump(*player, jump.ability, jump.first, jump.second, jump.position);
  if (client::characters::ActorMove* move = player->getActorMove(); move != nullptr)
    move->_vJumpSpeed = vector(jump.jump);
  player->abilityForceUse(static_cast<int32_t>(jump.ability));
  return 0;
}

// Works out a signed turn time from the player's facing to the sent direction and leaves the
// turning to the "TurnToDir" ability. Unlike the ability messages, an unknown player answers -1,
// as does a player already facing that way.
int CGame::onA2CTurnToTarget(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerTurnToTarget turn;
  if (cvgame::msg::decode(message, length, turn) < 0) return -1;
  if (!worldVector(turn.direction)) return refuseValues("onA2CTurnToTarget");
  Vector3f direction = vector(turn.direction);
  // Normalize also scales the vector to length 1, which the dot product below relies on. The
  // negated test refuses a length that is not a number too.
  if (!(direction.Normalize() >= kShortest)) {
    LogInfo("[CGame::onA2CTurnToTarget] a direction without length refused\r\n");
    return -1;
  }
  const bxMPID id = toMpid(turn.player);
  if (m_pUser != nullptr && m_pUser->MPID == id) return 0;
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return -1;
  // A copy is normalised, so the player's own direction stays as it was.
  Vector3f facing = player->_vDirection;
  if (!(facing.Normalize() >= kShortest)) return -1;
  double d = static_cast<double>(facing.Dot(direction));
  // Rounding can push the product of two unit vectors slightly past 1, where acos has no result.
  // The clamp also turns angles below about 0.0014 radians into 0, which the next test treats as
  // no turn.
  if (d >= kDotOne) d = 1.0;
  if (d <= -kDotOne) d = -1.0;
  const float angle = static_cast<float>(std::acos(d));
  if (angle > -kNoTurn && angle < kNoTurn) return -1;
  // acos gives no side, so the sign comes from the cross product on the ground plane. Facing
  // (0,0,1) and turning to (1,0,0) gives 1 and a time of about 0.25; turning to (-1,0,0) gives -1
  // and about -0.25. Straight behind gives 0 and counts as positive.
  const bool otherWay = direction.x * facing.z - facing.x * direction.z < -kNoTurn;
  const float value = angle / (otherWay ? -kTurnSpeed : kTurnSpeed);
  if (value > -kNoTurn && value < kNoTurn) return -1;
  // Time and target direction are stored first, so they are set when the ability begins.
  player->_fTurnTime = value;
  player->_vTurnDestDir = direction;
  player->abilityForceUse(abilityId("TurnToDir"));
  return 0;
}

}  // namespace cvgame::world
