// The user's duel challenges and requests to watch a battle: the checks
// of a challenge with their hints, the walk to a far target (repeated on
// arrival), the duel request, the challenge and the battle audience; and
// the two script calls of the keyboard's duel-side keys.
#include <lua.h>

#include <cstdint>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/goods.h"
#include "client/data/maps/map_info.h"
#include "client/game/messages/duel_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "client/scripts/script_values.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"
#include "zephrin/server_region.h"

namespace cvgame::world {

namespace {

constexpr int32_t kStateIdle = 2;
// The reach within which a challenge, an answer or an audience goes out.
constexpr float kDuelReach = 10.0f;
constexpr int32_t kKindPlain = 2;
constexpr int32_t kKindDuel = 4;
constexpr int32_t kKindVerbalDuel = 8;
constexpr int32_t kKindPkVerbal = 9;
// The arrival actions that repeat a challenge or an audience.
constexpr int32_t kArrivalDuel = 19;
constexpr int32_t kArrivalVerbalDuel = 23;
constexpr int32_t kArrivalPkVerbal = 24;
constexpr int32_t kArrivalAudience = 21;
// The switch bit of a player that takes duels.
constexpr uint64_t kAcceptsDuels = 0x01;

uint64_t switchWord(CClientCharBase& character) {
  auto* player = dynamic_cast<CClientCharPlayer*>(&character);
  return player != nullptr ? player->_nPlayerSwitch : 0;
}

int32_t arrivalOf(int32_t kind) {
  switch (kind) {
    case kKindDuel: return kArrivalDuel;
    case kKindVerbalDuel: return kArrivalVerbalDuel;
    case kKindPkVerbal: return kArrivalPkVerbal;
    default: return 0;
  }
}

// The region the user stands in forbids duels: its nearest flag value,
// walking up the parents, lacks the duel bit. No region, or no flag on the
// way up, forbids nothing.
bool regionForbidsDuel(const cvdata::MapInfo* level, const CClientCharUser& user) {
  if (level == nullptr || user._nRegionIndex < 0) return false;
  const auto* region =
      dynamic_cast<const zephrin::CServerRegion*>(level->regions.getRegion(user._nRegionIndex));
  if (region == nullptr) return false;
  const int32_t flag = region->getFlagPK();
  return flag > 0 && (flag & 1) == 0;
}

}  // namespace

bool CGame::duelRefused(CClientCharBase& target) {
  GameNotices& shown = notices();
  auto refuse = [&shown](const char* key) {
    shown.hint(key);
    return true;
  };
  if (m_pUser->getVehicle() != nullptr) return refuse("VEHICLE_ERROR_USER_CANNOT_DUEL");
  if (target.getVehicle() != nullptr) return refuse("VEHICLE_ERROR_CANNOT_DUEL_PLAYER");
  if (m_pUser->_mpidDuelTarget != bxMPID{} && LookupPlayer(m_pUser->_mpidDuelTarget) != nullptr)
    return refuse("USER_DUEL");
  if (m_pUser->_eState != kStateIdle) return refuse("USER_NOT_IDLE");
  if (target._eState != kStateIdle) return refuse("TARGET_NOT_IDLE");
  if ((m_pUser->_nPlayerSwitch & kAcceptsDuels) == 0) return refuse("SWITCH_DUEL_OFF_SELF");
  if ((switchWord(target) & kAcceptsDuels) == 0) return refuse("SWITCH_DUEL_OFF_TARGET");
  const int32_t need = client::scripts::scriptConfigValues().duelNeedHonor;
  int32_t honour = 0;
  cvdata::getClassExtXValue(m_pUser->_objActor, "BATTLE_VALUE", honour);
  if (honour < need) {
    shown.hintWith("DUEL_HONOR_NOT_ENOUGH", need);
    return true;
  }
  if (regionForbidsDuel(m_pLevel, *m_pUser)) return refuse("DUEL_REGION_NO_DUEL");
  return false;
}

bool CGame::PKRequest(CClientCharBase* player, int32_t duelKind) {
  if (m_pUser == nullptr || player == nullptr || player == m_pUser) return false;
  if (player->_eState < kStateIdle) {
    notices().hint("TARGET_BUSY_NOW");
    return false;
  }
  const bool duel = duelKind == kKindDuel || duelKind == kKindVerbalDuel;
  if (duel && duelRefused(*player)) return false;
  // A script error lets the challenge go on; only a false answer stops it.
  const bool allowed = orvix::script::ScriptCallResult("CGame::PKRequest", true, [&](lua_State* L) {
    if (!pushTableFunction(L, "CallBack", "canPk")) return true;
    pushUnit(L, player);
    lua_pushinteger(L, duelKind);
    return callForBoolean(L, 2);
  });
  if (!allowed) return false;
  if (!m_pUser->isWithinDistance(player, kDuelReach)) {
    // Kind 2 does not walk; the others go on once the user arrives.
    if (const int32_t arrival = arrivalOf(duelKind); arrival != 0)
      moveToEntity(player, arrival, true, 0, false);
    return false;
  }
  if (duel) {
    const bool siegeAllows =
        orvix::script::ScriptCallResult("CGame::PKRequest", true, [&](lua_State* L) {
          if (!pushScriptFunction(L, "SiegeWar.checkCanPK")) return true;
          pushUnit(L, m_pUser);
          pushUnit(L, player);
          return callForBoolean(L, 2);
        });
    if (!siegeAllows) {
      notices().hint("SIEGE_WAR_RUN_FOR_DUEL");
      return false;
    }
    m_pUser->_nDuelRequestKind = duelKind;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(cvgame::msg::DuelRequest{.targetDbid = player->getDBID()}, bytes);
    sendPlayerRequest(bytes);
    return true;
  }
  if (duelKind != kKindPlain && duelKind != kKindPkVerbal) return false;
  sendChallenge(player->MPID, static_cast<uint32_t>(duelKind));
  return true;
}

void CGame::sendChallenge(const bxMPID& target, uint32_t duelKind) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::DuelChallenge{.target = toWireMpid(target), .kind = duelKind},
                      bytes);
  sendPlayerRequest(bytes);
  if (m_pUser != nullptr) m_pUser->StopMove();
  dialogPort().setAutoMoveState(0, 0, 1);
}

bool CGame::requestBattleAudience(CClientCharBase* player) {
  if (m_pUser == nullptr || player == nullptr || player == m_pUser) return false;
  if (player->_bBattling != 0) return false;
  if (m_pUser->_eState != kStateIdle) {
    notices().hint("PLAYER_NOT_IDLE");
    return false;
  }
  if (!m_pUser->isWithinDistance(player, kDuelReach))
    return moveToEntity(player, kArrivalAudience, true, 0, false);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::BattleAudience{.target = toWireMpid(player->MPID)}, bytes);
  sendPlayerRequest(bytes);
  m_pUser->StopMove();
  dialogPort().setAutoMoveState(0, 0, 1);
  return true;
}

void CGame::showFalseBattlefieldDlg() {
  orvix::script::ScriptCall("CGame::showFalseBattlefieldDlg", [](lua_State* L) {
    if (pushTableFunction(L, "Battlefield", "showFalseBattlefieldDlg")) callPushed(L, 0);
  });
}

void CGame::changeMountState() {
  orvix::script::ScriptCall("CGame::changeMountState", [](lua_State* L) {
    if (pushTableFunction(L, "HORSE", "changeMountState")) callPushed(L, 0);
  });
}

}  // namespace cvgame::world
