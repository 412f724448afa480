// The server's refusals, failures and short notices: one message with a
// code and two values. Most codes show their string-table key as a hint;
// the codes below format values into it, show another key, end a mouse
// operation, let the user move again, update the item mall, drive a
// count-down, or show nothing.
#include <lua.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "client/view/my_view.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

using orvix::kernel::LogInfo;

namespace {

// The codes that have keys: 0 to 301 of the server result keys.
constexpr uint32_t kPlayerErrorCodes = 302;
// The item kinds whose silent notices also carry a count.
constexpr uint32_t kCountedItemTypes = 0xe1000u;
// The magic effect of a domesticated pet, and the user's idle state.
constexpr int64_t kDomesticateEffect = 203;
constexpr int32_t kIdleState = 2;
// The move-again notice, as the movement handlers take it.
constexpr uint8_t kCanMoveMessage[2] = {0x08, 0x01};  // 264

// Indexed by the message's wide value less one, so the order must stay: 1 picks
// STRING_IMPL_ERROR_MAP and 4 picks MAPIMPL_TELEPORT_FAILED.
const char* const kMapImplKeys[] = {"STRING_IMPL_ERROR_MAP", "STRING_IMPL_ERROR_LV",
                                    "MAPIMPL_NOT_FOUNDRECORD", "MAPIMPL_TELEPORT_FAILED"};
// Indexed by the wide value itself, from 0 to 3.
const char* const kFriendTeleportKeys[] = {"TM_NOFRIENDS_TELEPORT", "CM_NOFRIENDS_TELEPORT",
                                           "CM_NOFRIENDSCALL", "TM_NOFRIENDSCALL"};

// These codes are logged and never hinted. They are tested before the switch in OnA2CPlayerError,
// so a case added there for one of them would not be reached.
bool isSilent(uint32_t code) {
  switch (code) {
    case 152:
    case 153:
    case 191:
    case 192:
    case 193:
    case 195:
    case 197:
    case 198:
    case 199:
    case 203:
    case 204:
    case 231:
    case 232: return true;
    default: return false;
  }
}

// The dotted script function with the numbers, when the scripts have it.
void callScript(const char* dotted, std::initializer_list<double> numbers) {
  orvix::script::ScriptCall(dotted, [&](lua_State* L) {
    // A function the scripts do not have is skipped without a hint.
    if (!pushScriptFunction(L, dotted)) return;
    for (double number : numbers) lua_pushnumber(L, number);
    callPushed(L, static_cast<int>(numbers.size()));
  });
}

// Caps the value so that a large one does not turn negative: 3000000000 becomes 2147483647.
int32_t asSeconds(uint32_t value) {
  return value > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

// Code 301 is the last with a key; from 302 on the result is null, which ends OnA2CPlayerError
// with 0 and nothing shown.
const char* CGame::playerErrorKey(uint32_t code) {
  return code < kPlayerErrorCodes ? client::view::ResultKeyName(code) : nullptr;
}

GameNotices& CGame::notices() const {
  return services_.notices != nullptr ? *services_.notices : defaultGameNotices();
}

int CGame::OnA2CPlayerError(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerErrorNotice record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  GameNotices& shown = notices();
  const uint32_t code = record.code;
  const uint32_t v1 = record.value1, v2 = record.value2;
  const char* key = playerErrorKey(code);
  // Without the dialogs this returns 0, which cartBuyAgain below reads as a mall that is not open.
  auto dialog = [this](const char* name, const char* operation, int64_t value = 0) {
    return services_.points != nullptr ? services_.points->dialogs.call(name, operation, value)
                                       : int64_t{0};
  };
  // Buying is enabled again only while the item mall is shown.
  auto cartBuyAgain = [&] {
    if (dialog("CItemMall", "isShow") != 0) dialog("CItemMall", "enableCartBuy");
  };
  // The first value is the time in seconds. The flag is itself a string-table text read as a
  // decimal number, so a text that does not start with a number gives 0.
  auto countdown = [&](const char* textKey, const char* flagKey) {
    const std::string flag = shown.text(flagKey);
    shown.startCountdown(shown.text(textKey), asSeconds(v1),
                         static_cast<int32_t>(std::strtol(flag.c_str(), nullptr, 10)));
  };
  // Must come before the rest, which uses the key as a string without checking it again.
  if (key == nullptr) return 0;
  if (isSilent(code)) {
    std::string text = shown.text(key);
    if (code == 191 || code == 192) {
      text += shown.itemName(v1);
      // One shared bit with the mask is enough: type 0x1000 adds the count, type 0x2000 does not.
      if ((shown.itemType(v1) & kCountedItemTypes) != 0) text += "\u00d7" + std::to_string(v2);
    }
    LogInfo("[CGame::OnA2CPlayerError] code %u: %s\r\n", code, text.c_str());
    return 0;
  }
  switch (code) {
    // Has a key, but deliberately shows nothing; without this case it would fall to the default
    // hint.
    case 4: break;
    case 15:
      if (m_pUser == nullptr) break;
      shown.hint("ERROR_SELCHAR_ONLINE");
      m_pUser->setState(kIdleState);
      clearPendingAction();
      break;
    case 95: {
      std::string item = shown.itemName(v1);
      // Only the low 16 bits are the count: 0x00010003 gives 3. A count of 0 or 1 shows the item's
      // name alone.
      const uint16_t count = static_cast<uint16_t>(v2 & 0xffffu);
      if (count > 1) item += "\u00d7" + std::to_string(count);
      shown.hintWith("STRING_ERROR_ITEM_FULL", item);
      break;
    }
    case 96: shown.hint("STRING_ERROR_PET_FULL"); break;
    case 105: shown.hintWith("PLAYERCOUNT", v1, v2); break;
    case 117:
    case 125:
      // Here the two values are the halves of a player's MPID. A player who is not in view has no
      // name to show, so there is no hint. The text of 125 takes the name twice.
      if (CClientCharPlayer* player = LookupPlayer(bxMPID{v1, v2}); player != nullptr) {
        if (code == 117)
          shown.hintWith(key, player->Name);
        else
          shown.hintWith(key, player->Name, player->Name);
      }
      break;
    case 118:
      if (m_nMouseOperation != 0) stopMouseOperation();
      shown.hint(key);
      break;
    case 142:
    case 147:
    case 190:
      shown.hint(key);
      cartBuyAgain();
      break;
    case 143:
      // A mall entry that is not found has no text for the key, so another key is shown instead.
      // Buying is enabled again either way.
      if (const auto entry = shown.mallEntryText(v1); entry.has_value())
        shown.hintWith(key, *entry);
      else
        shown.hint("MALL_TRADE_FAILED_FOR_NUM");
      cartBuyAgain();
      break;
    case 165:
      shown.hint(key);
      if (m_pUser != nullptr) m_pUser->npcContactOver();
      break;
    case 166:
    case 200:
    case 208:
    case 209:
    case 233:
    case 269:
    case 270: shown.hintWith(key, v1, v2); break;
    case 180:
    case 236:
      shown.hint(key);
      // Sent through handleMessage as message 264, so the user is released by the same path as
      // when the server sends that notice. The two bytes are the number itself, low byte first: 8
      // + 1 * 256 = 264.
      handleMessage(264, info, kCanMoveMessage, sizeof kCanMoveMessage);
      break;
    case 188:
    case 279:
      dialog("CItemMall", code == 188 ? "addPoints" : "addBonus", v1);
      shown.hint(key);
      break;
    // The value sent is one less than the one shown: 4 is displayed as 5.
    case 196: shown.hintWith(key, record.wide() + 1); break;
    case 235: shown.hintWith(key, shown.money(static_cast<int32_t>(v1))); break;
    case 239: shown.hintWith(key, shown.itemName(v1)); break;
    case 253:
      if (m_pUser == nullptr) break;
      m_pUser->AddMagicEffect(kDomesticateEffect, 0, 0, nullptr);
      shown.hint("SUCCESS_PET_DOMESTICATE");
      break;
    case 255:
      // Ends the user's contact without a hint; the NPC's MPID and DBID are cleared together so
      // that they stay in step.
      if (m_pUser != nullptr &&
          (m_pUser->_mpidContactNPC.key != 0 || m_pUser->_mpidContactNPC.index != 0)) {
        m_pUser->_mpidContactNPC = bxMPID{};
        m_pUser->_nContactNPCDBID = 0;
      }
      break;
    case 256: shown.hint("STRING_ERROR_CANT_ADD_PET_EXP"); break;
    case 257:
      shown.hintWith("NO_MONEY_SPEAK_IN_WORLD", shown.tokenMoney(static_cast<int32_t>(v1)));
      break;
    case 271:
      // The range check guards the table; any other value shows nothing.
      if (record.wide() >= 1 && record.wide() <= 4) shown.hint(kMapImplKeys[record.wide() - 1]);
      break;
    case 274:
      callScript("Common.onA2CStopCountDown", {static_cast<double>(v1)});
      // The count-down is stopped in either case; the hint is added only when the second value is
      // 0.
      if (v2 == 0) shown.hint(key);
      break;
    case 275:
      callScript("Common.onA2CStartCountDown", {static_cast<double>(v1), static_cast<double>(v2)});
      break;
    case 276: countdown("LEAVE_IMPL_WAITTIME", "LEAVE_IMPL_WAITTIME_FLAG"); break;
    case 277: shown.stopCountdown(); break;
    case 278: countdown("LEAVE_BATTLEFIELD_WAITTIME", "LEAVE_BATTLEFIELD_WAITTIME_FLAG"); break;
    case 292:
      if (record.wide() <= 3) shown.hint(kFriendTeleportKeys[record.wide()]);
      break;
    default: shown.hint(key); break;
  }
  return 0;
}

}  // namespace cvgame::world
