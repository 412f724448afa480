// CClientCharPlayer: the player's properties, options, PK state, string
// properties, stall and gathering, and the script checks of trading.
#include "client/characters/client_char_player.h"

#include <lua.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <luabind/luabind.hpp>
#include <utility>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/vector4f.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "zephrin/game_records.h"

namespace client::characters {

namespace {

constexpr float kEffectFade = 0.5f;

// The threshold read from the string table, once per process.
bool g_redThresholdRead = false;
// Shared by all players; holds the default until isReputationRed first reads the table.
int32_t g_redThreshold = kDefaultRedReputation;

// Comparing with the room left avoids an overflow in the test itself. If a is 5 below the largest
// value, a b of 5 reaches it exactly and a b of 10 is held there.
uint64_t saturatingAdd(uint64_t a, uint64_t b) {
  const uint64_t most = std::numeric_limits<uint64_t>::max();
  return b > most - a ? most : a + b;
}

// The bit number counts from 0 and has to stay below 64, since a wider shift is undefined.
bool bit(uint64_t word, int n) { return ((word >> n) & 1u) != 0; }

// 1, 2 or 3 for the first of the three bits from `first` that is set.
int32_t firstOfThree(uint64_t word, int first) {
  // The lowest set bit wins: with first 37 and bits 38 and 39 set, the answer is 2. With none set
  // it is 0.
  for (int i = 0; i < 3; ++i)
    if (bit(word, first + i)) return i + 1;
  return 0;
}

}  // namespace

CClientCharPlayer::CClientCharPlayer(int32_t createKind) : CClientCharBase(createKind) {
  _nCharType = CHARTYPE_PLAYER;
  publishUnit("CClientCharPlayer::CClientCharPlayer");
}

// Only the id is kept, and getMercenary resolves it later, so no pointer can outlive the
// mercenary. Null clears the link.
void CClientCharPlayer::setMercenary(CClientCharBase* mercenary) {
  _mpidMercenary = mercenary != nullptr ? mercenary->MPID : orvix::kernel::bxMPID{};
}

// Only ids that the base class leaves unhandled reach the switch.
bool CClientCharPlayer::updatePro(int32_t id, int32_t value) {
  if (CClientCharBase::updatePro(id, value)) return true;
  switch (id) {
    case 21: setLevel(value); return true;
    case 43: setExtValue(static_cast<uint32_t>(value)); return true;
    // Accepted without any effect, so the caller does not take it for an unknown property.
    case 45: return true;
    // The value arrives in hundredths: 150 becomes a factor of 1.5.
    case 46: setMoveSpeed(static_cast<float>(value) / 100.0f, kSpeedFactorKind); return true;
    case 53: setPlayerFlag(static_cast<uint8_t>(value)); return true;
    case 58: setReputation(value); return true;
    default: return false;
  }
}

// The event is posted after the level is stored. It carries the character's type and id but not
// the level, so listeners have to read that from the character.
void CClientCharPlayer::setLevel(int32_t level) {
  CClientCharBase::setLevel(level);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_LEVELUP, getType(),
                                                             static_cast<int32_t>(getDBID()));
}

// Does nothing unless the character shares the user's team. The property numbers are those of the
// team record: 6 for HP, 7 for MP and 21 for EP, not to be confused with the 21 for the level in
// updatePro.
void CClientCharPlayer::writeTeamProperty(uint8_t property, int32_t value) {
  if (!_bSameTeamAsUser) return;
  // The record of the character's slot in its local team.
  charKindPoints().updateTeamMemberPro(_mpidTeamLocal, static_cast<uint8_t>(_cTeamIndex), property,
                                       value);
}

// Limited at the top only. The field is stored before the portrait update, and the team record
// gets the limited value, not the one passed in.
void CClientCharPlayer::setHP(int32_t value) {
  HP = value > getMaxHP() ? getMaxHP() : value;
  updateTargetPortrait(MPID, getType());
  updateObj("HP");
  writeTeamProperty(6, HP);
}

void CClientCharPlayer::setMP(int32_t value) {
  MP = value > getMaxMP() ? getMaxMP() : value;
  updateTargetPortrait(MPID, getType());
  writeTeamProperty(7, MP);
}

void CClientCharPlayer::setEP(int32_t value) {
  EP = value > getMaxEP() ? getMaxEP() : value;
  updateTargetPortrait(MPID, getType());
  writeTeamProperty(21, EP);
}

// A stored faction counts only when it is positive as a signed number, so 0 and 0xFFFFFFFF, which
// reads as -1, both ask the script. If the function is missing or its answer is no integer, the
// result is 0.
uint32_t CClientCharPlayer::getFaction() {
  if (static_cast<int32_t>(_nFaction) > 0) return _nFaction;
  return orvix::script::ScriptCallResult(
      "CClientCharPlayer::getFaction", uint32_t{0}, [&](lua_State* L) -> uint32_t {
        if (!detail::pushGlobalFunction(L, "FACTION", "getPlayerFaction",
                                        "CClientCharPlayer::getFaction - FACTION",
                                        "CClientCharPlayer::getFaction - FACTION.getPlayerFaction"))
          return 0;
        detail::pushObject(L, _objActor);
        detail::protectedCall(L, 1);
        int32_t faction = 0;
        if (!detail::topToInteger(L, faction)) return 0;
        return static_cast<uint32_t>(faction);
      });
}

bool CClientCharPlayer::setFaction(uint32_t faction) {
  if (!CClientCharBase::setFaction(faction)) return false;
  CharKindPoints& points = charKindPoints();
  // The running effect is stopped before its id is replaced; otherwise nothing could stop it
  // later.
  if (_nFactionEffectID > 0) {
    points.stopEffect(_nFactionEffectID, kEffectFade);
    _nFactionEffectID = 0;
  }
  const client::scripts::ScriptConfigValues& values = client::scripts::scriptConfigValues();
  // The configured faction ids are compared as signed numbers. A faction that is neither red nor
  // blue gets no effect, and the id stays 0.
  const int32_t signedFaction = static_cast<int32_t>(faction);
  const std::string* effect = nullptr;
  if (signedFaction == values.redFactionId)
    effect = &values.redFactionEffect;
  else if (signedFaction == values.blueFactionId)
    effect = &values.blueFactionEffect;
  if (effect != nullptr)
    _nFactionEffectID = points.addEffect(*this, effect->c_str(), values.factionEffectPosition);
  return true;
}

void CClientCharPlayer::setReputation(int32_t reputation) {
  // The first reputation has no predecessor, so it is reported as its own old value and the script
  // never sees kNoReputation as the old one. Setting 50 and then 30 reports 50 to 50, then 50 to
  // 30.
  const int32_t old = _nReputation == kNoReputation ? reputation : _nReputation;
  _nReputation = reputation;
  refreshHeadText();
  orvix::script::ScriptCall("[CClientCharPlayer::setReputation]", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "Player", "onReputationChanged")) return;
    detail::pushObject(L, _objActor);
    lua_pushnumber(L, old);
    lua_pushnumber(L, reputation);
    detail::protectedCall(L, 3);
  });
}

// The flag is set before the lookup, so a missing text is not searched for again on each call.
// Text that is missing, not a number or zero gives the default.
bool CClientCharPlayer::isReputationRed() {
  if (!g_redThresholdRead) {
    g_redThresholdRead = true;
    const char* text = charKindPoints().findString("REPUTATION_RED_VALUE");
    const int32_t read = text != nullptr ? std::atoi(text) : 0;
    g_redThreshold = read != 0 ? read : kDefaultRedReputation;
  }
  // Strictly below: a reputation equal to the threshold is not red.
  return _nReputation < g_redThreshold;
}

// Makes the next isReputationRed call read the string table again.
void CClientCharPlayer::resetRedReputationThreshold() {
  g_redThresholdRead = false;
  g_redThreshold = kDefaultRedReputation;
}

// Either slot is enough. A slot that ends in the present second already counts as over.
bool CClientCharPlayer::isHavePkBuf() {
  const uint64_t now = charKindPoints().nowSeconds();
  return _aPkBufEndTime[0] > now || _aPkBufEndTime[1] > now;
}

// Stores end times, not durations: at second 1000, durations of 30 and 0 give 1030 in slot 1 and
// 1000 in slot 0. Saturating keeps a huge duration from wrapping into the past. _bPKState follows
// only when refreshPkBufState is called.
void CClientCharPlayer::setPkBufDurations(uint64_t first, uint64_t second) {
  const uint64_t now = charKindPoints().nowSeconds();
  _aPkBufEndTime[1] = saturatingAdd(now, first);
  _aPkBufEndTime[0] = saturatingAdd(now, second);
}

// The embed effect changes only when the state flips, so this can be called often. An expired slot
// goes unnoticed until the next call.
void CClientCharPlayer::refreshPkBufState() {
  const uint8_t state = isHavePkBuf() ? 1 : 0;
  if (state == _bPKState) return;
  _bPKState = state;
  changeEmbedEffect();
}

void CClientCharPlayer::setPlayerSwitch(uint64_t word) {
  _nPlayerSwitch = word;
  CClientCharBase* user = characterWorld().GetUser();
  // The word is also handed on for the equipment when this character is the user, recognised by
  // the database id and not by the pointer.
  if (user != nullptr && user->getDBID() == getDBID()) charKindPoints().setEquipPlayerSwitch(word);
  // Bit 11 chooses the head equipment over the hair style.
  setShowHeadEquip(bit(word, 11) ? 1 : 0);
}

// The team and guild switches are bits of the first word of getPlayerInfo, while the three getters
// after them read _nPlayerSwitch.
bool CClientCharPlayer::getPlayerSwitchTeam() { return bit(*getPlayerInfo(), 1); }
bool CClientCharPlayer::getPlayerGuildMemPromptSwitch() { return bit(*getPlayerInfo(), 34); }
// Bits 37 to 39 give 1 to 3, and bits 40 to 42 do the same for the next getter; 0 means that no
// choice is set.
int32_t CClientCharPlayer::getDrivePetSwitch() const { return firstOfThree(_nPlayerSwitch, 37); }
int32_t CClientCharPlayer::getExplorePetSwitch() const { return firstOfThree(_nPlayerSwitch, 40); }
bool CClientCharPlayer::getRecruitChairmanTipSwitch() const { return bit(_nPlayerSwitch, 43); }

// Asks the scripts for the icon and then for its place, and only then touches the head slot. If
// the icon function is missing the icon is 0; if the position is missing, place keeps its initial
// values.
void CClientCharPlayer::setPKMode(int32_t mode) {
  _nPKMode = mode;
  const int32_t icon =
      orvix::script::ScriptCallResult("CClientCharPlayer::setPKMode", 0, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "PK", "getPKModeIcon")) return 0;
        lua_pushnumber(L, mode);
        detail::protectedCall(L, 1);
        int32_t id = 0;
        return detail::topToInteger(L, id) ? id : 0;
      });
  HeadIconInfo place;
  orvix::script::ScriptCall("CClientCharPlayer::setPKMode", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "PK", "getPKModePosition")) return;
    detail::protectedCall(L, 0);
    // The script may answer with something other than an object, so the type is checked before
    // luabind reads it, and the cast itself gives an empty result for another class.
    if (lua_type(L, -1) != LUA_TUSERDATA) return;
    const luabind::object answer(luabind::from_stack(L, -1));
    if (auto value = luabind::object_cast_nothrow<orvix::math::Vector4f>(answer)) {
      // Fractions are cut: 12.7 becomes 12. The vector's z and w hold the width and height.
      place.x = static_cast<int32_t>(value->x);
      place.y = static_cast<int32_t>(value->y);
      place.width = static_cast<int32_t>(value->z);
      place.height = static_cast<int32_t>(value->w);
    }
  });
  // The same ten head slots as the scripts' icons.
  if (_nPKModeIconID >= 0)
    resetHeadIcon(_nPKModeIconID, icon, place);
  else
    _nPKModeIconID = setHeadIcon(icon, place);
}

// Null closes the stall, while an empty string still opens one with an empty name. Opening halts
// the character and takes it off its ride; closing undoes both the name and the dismount.
void CClientCharPlayer::setStallState(const char* name) {
  if (name != nullptr) {
    setState(10);
    _strStallName = name;
    setStallBoard(name);
    StopMove();
    MountPetRide(false);
  } else {
    setState(2);
    _strStallName.clear();
    setStallBoard("");
    MountPetRide(true);
    setAction(0, 1);
  }
  // Runs last in both cases, so the look is built from the state and name just set.
  refreshStallLook();
}

void CClientCharPlayer::startGatherAction(int32_t value) {
  orvix::script::ScriptCall("[CClientCharPlayer::startGatherAction]gather.startAction",
                            [&](lua_State* L) {
                              if (!detail::pushGlobalFunction(L, "gather", "startAction")) return;
                              detail::pushObject(L, _objActor);
                              lua_pushnumber(L, value);
                              detail::protectedCall(L, 2);
                            });
}

void CClientCharPlayer::stopGatherAction() {
  orvix::script::ScriptCall("[CClientCharPlayer::stopGatherAction]gather.stopAction",
                            [&](lua_State* L) {
                              if (!detail::pushGlobalFunction(L, "gather", "stopAction")) return;
                              detail::pushObject(L, _objActor);
                              detail::protectedCall(L, 1);
                            });
}

// Byte 10 holds the number of entries, which start at byte 11, each with a type byte, a size byte
// and the text. Type 55 with a text of three bytes takes five bytes. Entries read before a broken
// one stay in effect.
void CClientCharPlayer::setProperty(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length < 11) return;
  const uint32_t count = message[10];
  uint32_t at = 11;
  for (uint32_t n = 0; n < count; ++n) {
    // The subtraction is unsigned and cannot wrap, because the checks keep at from passing length.
    if (length - at < 2) {
      orvix::kernel::LogInfo("[CClientCharPlayer::setProperty] entry %u runs past the message\r\n",
                             n);
      return;
    }
    const auto type = static_cast<int8_t>(message[at]);
    const uint32_t size = message[at + 1];
    at += 2;
    // The size is compared with what is left before the text is looked at, so neither the search
    // for a zero byte nor the copy reads beyond the message.
    if (size > length - at) {
      orvix::kernel::LogInfo("[CClientCharPlayer::setProperty] entry %u runs past the message\r\n",
                             n);
      return;
    }
    // The text ends at its first zero byte or at its length.
    const char* text = reinterpret_cast<const char*>(message + at);
    const void* zero = std::memchr(text, 0, size);
    const size_t textLength = zero != nullptr ? static_cast<const char*>(zero) - text : size;
    // Moving on before the type and length checks lets each continue land on the start of the next
    // entry.
    at += size;
    // The type is signed, so bytes from 128 up are negative and are skipped without a log line.
    if (type < 0) continue;
    // A text of exactly kStringPropertyMax bytes is accepted, so each field needs one more byte
    // for the terminator.
    if (textLength > kStringPropertyMax) {
      orvix::kernel::LogInfo("[CClientCharPlayer::setProperty](string): 字符串长度错误！");
      continue;
    }
    char* field = type == 55 ? _szStrPro55 : type == 56 ? _szStrPro56 : nullptr;
    if (field == nullptr) {
      orvix::kernel::LogInfo("[CClientCharPlayer::setProperty](string): 错误的属性类型 \r\n");
      continue;
    }
    std::memcpy(field, text, textLength);
    field[textLength] = '\0';
  }
}

void CClientCharPlayer::modifyAttributeByTitle(uint32_t removed, uint32_t added) {
  orvix::script::ScriptCall(
      "[Player::modifyAttributeByTitle]: Title.onAddProTitle", [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "Title", "onAddProTitle", "Title",
                                        "Title.onAddProTitle"))
          return;
        // The function stays at this stack index and is copied for each call, because a Lua call
        // consumes the function it runs.
        const int function = lua_gettop(L);
        // The added title is applied before the removed one is taken back.
        for (auto [id, adding] : {std::pair{added, true}, std::pair{removed, false}}) {
          // Ids from 255 up stand for no title here, so either argument can be left out that way.
          if (id >= 255) continue;
          const zephrin::TitleInfo* title = charKindPoints().findTitle(id);
          if (title == nullptr) continue;
          for (int i = 0; i < 3; ++i) {
            // Only slots whose func is 1 are passed to the script.
            if (title->func[i] != 1) continue;
            lua_pushvalue(L, function);
            detail::pushObject(L, _objActor);
            lua_pushboolean(L, adding ? 1 : 0);
            lua_pushnumber(L, id);
            // One word holds two 16-bit arguments: 0x00030010 is passed as 3 and 16.
            lua_pushnumber(L, title->valueX[i] >> 16);
            lua_pushnumber(L, title->valueX[i] & 0xFFFFu);
            lua_pushnumber(L, title->valueY[i]);
            detail::protectedCall(L, 6);
            // Drops the call's result so that the stack is level again for the next slot.
            lua_pop(L, 1);
          }
        }
      });
}

// Trading an item is allowed unless the script says otherwise: a missing function gives true.
bool CClientCharPlayer::canItemTrade(int32_t index) {
  return orvix::script::ScriptCallResult(
      "CClientCharPlayer::canItemTrade", true, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "CallBack", "canItemTrade", "CallBack",
                                        "CallBack.canItemTrade"))
          return true;
        detail::pushObject(L, _objActor);
        lua_pushnumber(L, index);
        detail::protectedCall(L, 2);
        return detail::toBoolean(L);
      });
}

// An answer of 1 is the refusal; every other value permits the trade.
bool CClientCharPlayer::canTrade() { return canDoActionInState(ACTION_TRADE) != 1; }

// Null when no mercenary is set. The mercenary's own setState compares this result with itself to
// see whether it belongs to the user.
CClientCharBase* CClientCharPlayer::getMercenary() {
  if (_mpidMercenary == orvix::kernel::bxMPID{}) return nullptr;
  return characterWorld().mercenaryById(_mpidMercenary);
}

}  // namespace client::characters
