// Trades and gifts between players: the user's trade request with its
// checks or the walk to the target, another player's trade request and the
// trade's start, the user's gift through the give dialog (or the proposal
// script), and another player's gift offer. A blacklisted player's trade
// request is refused at once; a blacklisted giver gets no answer.
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/text_format.h"
#include "client/game/messages/trade_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"
#include "zephrin/team.h"

namespace cvgame::world {

using client::characters::ACTION_TRADE;

namespace {

constexpr int32_t kActionMove = 2;
constexpr int32_t kStateStall = 10;
constexpr int32_t kStatePray = 13;
// The distance within which a trade is asked at once.
constexpr float kTradeReach = 10.0f;
// The arrival action that asks for the trade on reaching the target.
constexpr int32_t kArrivalTrade = 3;
// The switch bit of a player that accepts trades.
constexpr uint64_t kAcceptsTrades = 0x04;
// The item info's tradable bit.
constexpr uint32_t kTradableFlag = 0x04;
// The function kind of a proposal item, with ValueY 1.
constexpr uint16_t kProposalFunction = 64;
// The bind value that forbids giving.
constexpr int kBoundNotGiven = 4;
constexpr uint8_t kNoSlot = 255;
// A question's room (the box keeps 511 characters).
constexpr size_t kQuestionBytes = 511;

float distanceBetween(const CClientCharBase& a, const CClientCharBase& b) {
  const float dx = a._vPosition.x - b._vPosition.x;
  const float dy = a._vPosition.y - b._vPosition.y;
  const float dz = a._vPosition.z - b._vPosition.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A team member other than the captain walks to a trade only when the
// captain is in view within the trade's reach of the target. Without the
// team's record the captain's place is 0, and no captain is found.
bool teamLetsWalk(const CGame& game, const CClientCharUser& user, const CClientCharBase& target) {
  if (!user.isInTeam()) return true;
  zephrin::Team* team = client::characters::charTeam(user);
  const uint8_t captainPlace = team != nullptr ? team->_cCaptain : 0;
  if (static_cast<uint8_t>(user._cTeamIndex) == captainPlace) return true;
  const zephrin::TeamMember* captain = team != nullptr ? team->getMember(captainPlace) : nullptr;
  const CClientCharPlayer* found =
      captain != nullptr ? game.LookupPlayerByDBID(captain->_nDBID) : nullptr;
  return found != nullptr && distanceBetween(*found, target) <= kTradeReach;
}

}  // namespace

void CGame::sendPlayerRequest(const cvgame::msg::Bytes& bytes) {
  sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CGame::requestTrade(CClientCharPlayer* target) {
  if (m_pUser == nullptr || m_pUser->_bTradeFlag != 0) return false;
  GameNotices& shown = notices();
  auto refuse = [&shown](const char* key) {
    shown.hint(key);
    return false;
  };
  if (m_pUser->_eState == kStateStall) return refuse("FAILED_IN_STATE_STALL");
  if (m_pUser->canDoActionInState(ACTION_TRADE) == 1) return refuse("TRADE_INVALID_STATE");
  if (m_pUser->_bBattling == 1) return refuse("TRADE_INVALID_IN_BATTLE");
  if (target == nullptr || target->canDoActionInState(ACTION_TRADE) == 1)
    return refuse("TARGET_BUSY_NOW");
  if (target->_bBattling == 1) return refuse("TRADE_INVALID_TARGET_IN_BATTLE");
  if (distanceBetween(*m_pUser, *target) > kTradeReach) {
    if (m_pUser->canDoActionInState(kActionMove) == 1 || !teamLetsWalk(*this, *m_pUser, *target))
      return refuse("TRADEPLAYER_OVERDISTANCE");
    // The walk remembers the trade, which is asked again on arrival.
    moveToEntity(target, kArrivalTrade, false, 0, false);
    return true;
  }
  if ((target->_nPlayerSwitch & kAcceptsTrades) == 0) return refuse("TRADE_SWITCH_IS_OFF");
  // A script error lets the request go on; only a false answer stops it.
  const bool allowed =
      orvix::script::ScriptCallResult("CGame::requestTrade", true, [&](lua_State* L) {
        if (!pushTableFunction(L, "CallBack", "canTrade")) return true;
        pushUnit(L, m_pUser);
        pushUnit(L, target);
        return callForBoolean(L, 2);
      });
  if (!allowed) return false;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::TradeAsk{.target = toWireMpid(target->MPID)}, bytes);
  sendPlayerRequest(bytes);
  shown.hint("TRADEPLAYER_APPLY_OK");
  m_pUser->StopMove();
  if (services_.points != nullptr) services_.points->dialogs.call("CDlgMap", "setAutoMoveState", 0);
  return true;
}

int CGame::OnA2CTradeRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TradeRequest record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.requester);
  if (id == bxMPID{}) return 0;
  CClientCharPlayer* requester = LookupPlayer(id);
  if (requester == nullptr) return 0;
  auto answer = [this](uint8_t value, const bxMPID& other) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(cvgame::msg::TradeAnswer{.answer = value, .requester = toWireMpid(other)},
                        bytes);
    sendPlayerRequest(bytes);
  };
  if (isBlacklisted(requester->Name, "CGame::OnA2CTradeRequest")) {
    answer(0, id);
    return 0;
  }
  std::string text;
  cvdata::FormatChecked(text, kQuestionBytes, notices().text("TRADEPLAYER_REQUEST").c_str(),
                        {requester->Name.c_str()});
  if (orvix::engine::CMsgBox* box = m_answerBoxes.ask(text, id, answer))
    dialogPort().setRequestBox(box);
  return 0;
}

int CGame::OnA2CTradePlayerStart(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TradeStart record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.partner);
  if (id == bxMPID{} || m_pUser == nullptr) return 0;
  CClientCharPlayer* partner = LookupPlayer(id);
  if (partner == nullptr) return 0;
  dialogPort().prepareTrade(m_pUser->Name, partner->Name, id);
  dialogPort().showPlayerTrade();
  m_pUser->_bTradeFlag = 1;
  return 0;
}

bool CGame::Give(CClientCharPlayer* target) {
  if (target == nullptr || target == m_pUser) return false;
  GameDialogPort& port = dialogPort();
  uint8_t slot = port.getPickedSlot();
  // A locked item stays: the dialog opens without it.
  if (slot != kNoSlot && port.isSlotLocked(slot)) {
    port.openGive(target->MPID, kNoSlot);
    return true;
  }
  const zephrin::Item* item = slot != kNoSlot ? port.getSlotItem(slot) : nullptr;
  const zephrin::ItemInfoClient* info = item != nullptr ? itemInfo(item->nID) : nullptr;
  if (m_pUser == nullptr) return false;
  GameNotices& shown = notices();
  auto refuse = [&shown](const char* key) {
    shown.hint(key);
    return false;
  };
  if (m_pUser->_eState == kStatePray) return refuse("CAN_NOT_GIVE_WHEN_PRAY");
  if (m_pUser->_bBattling == 1) return refuse("CAN_NOT_GIVE_WHEN_BATTLE");
  if (target->_eState == kStatePray) return refuse("CAN_NOT_GIVE_WHEN_TARGET_PRAY");
  if (target->_bBattling == 1) return refuse("CAN_NOT_GIVE_WHEN_TARGET_BATTLE");
  if (info == nullptr || (info->flags & kTradableFlag) == 0 || !m_pUser->canItemTrade(slot))
    slot = kNoSlot;
  const int bind = orvix::script::ScriptCallResult(
      "ItemDBClient::createItemPromptPersonal", 0, [&](lua_State* L) {
        if (!pushTableFunction(L, "ItemManager", "getItemExtraBind")) return 0;
        lua_pushnumber(L, slot);
        if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
        if (lua_type(L, -1) != LUA_TNUMBER) return 0;
        const double value = lua_tonumber(L, -1);
        if (!std::isfinite(value) || std::fabs(value) > 2147483647.0) return 0;
        return static_cast<int>(static_cast<int8_t>(static_cast<int32_t>(value)));
      });
  if (bind == kBoundNotGiven) return refuse("GIVE_ITEM_BINDEDNOTGIVE");
  if (info != nullptr)
    for (int function = 0; function < 8; ++function) {
      if (info->functionId[function] != kProposalFunction || info->valueY[function] != 1) continue;
      orvix::script::ScriptCall("CGame::Give", [&](lua_State* L) {
        if (!pushTableFunction(L, "Sociality", "proposal")) return;
        lua_pushnumber(L, slot);
        lua_pushstring(L, target->Name.c_str());
        callPushed(L, 2);
      });
      return true;
    }
  port.openGive(target->MPID, slot);
  return true;
}

int CGame::OnA2CPlayerGive(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemGive record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.giver);
  CClientCharPlayer* giver = LookupPlayer(id);
  if (giver == nullptr) {
    orvix::kernel::LogError("[CGame::OnA2CPlayerGive]Can't find giver id=%d. \n",
                            static_cast<int>(id.key));
    return -1;
  }
  if (isBlacklisted(giver->Name, "CGame::OnA2CPlayerGive")) return 0;
  GameNotices& shown = notices();
  // An item the table lacks is named by the table's default record.
  const std::string itemName = shown.itemName(record.itemId);
  const std::string gold = shown.money(record.gold);
  const char* name = giver->Name.c_str();
  std::string text;
  if (record.count > 0 && record.gold > 0)
    cvdata::FormatChecked(text, kQuestionBytes, shown.text("GIVE_ITEM_GOLD").c_str(),
                          {name, itemName.c_str(), record.count, gold.c_str()});
  else if (record.count != 0 && record.gold == 0)
    cvdata::FormatChecked(text, kQuestionBytes, shown.text("GIVE_ITEM").c_str(),
                          {name, itemName.c_str(), record.count});
  else if (record.count == 0 && record.gold > 0)
    cvdata::FormatChecked(text, kQuestionBytes, shown.text("GIVE_GOLD").c_str(),
                          {name, gold.c_str()});
  else
    return -1;
  m_answerBoxes.ask(text, id, [this](uint8_t value, const bxMPID& other) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(cvgame::msg::GiftAnswer{.answer = value, .giver = toWireMpid(other)},
                        bytes);
    sendPlayerRequest(bytes);
  });
  return 0;
}

}  // namespace cvgame::world
