// The local player's questions to and news for its scripts: guild and
// social values, the class extension data, the GM console's extension
// data, the reward news, the mount's quality, the mercenary and the
// battle music. A missing table or function gives the default.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "actor/actor_call.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/goods.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/game_records.h"

namespace client::characters {
namespace {

// The answer on top as a whole number; the fallback for anything else.
int32_t topInteger(lua_State* L, int32_t fallback) {
  int32_t answer = fallback;
  // The result of the conversion decides, so a failed one gives the fallback whatever it left in
  // the variable.
  return detail::topToInteger(L, answer) ? answer : fallback;
}

// "TABLE.FUNCTION"(value) as a whole number; 0 without one.
int32_t globalInteger(const char* table, const char* function, const char* label, int32_t value) {
  // Zero stands both for a missing function and for an answer of 0; callers cannot tell them
  // apart.
  return orvix::script::ScriptCallResult(label, 0, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, table, function)) return 0;
    lua_pushnumber(L, value);
    detail::protectedCall(L, 1);
    return topInteger(L, 0);
  });
}

// "TABLE.FUNCTION" with the arguments that push pushes (their count).
template <typename Push>
void callGlobal(const char* table, const char* function, const char* label, Push&& push) {
  // The function is on the stack before push runs, so the arguments land above it in call order.
  // The count returned must equal the number of values pushed, or the call would take the wrong
  // slot as its function.
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, table, function)) return;
    detail::protectedCall(L, push(L));
  });
}

// The actor table's function with the actor table and the further
// arguments that push pushes (their count); false without the function.
template <typename Push>
bool callActorFunction(const luabind::object& actor, const char* function, const char* label,
                       Push&& push) {
  // True says that the function was found and the call was made. The script's own answer is not
  // read, so a refusal inside the script still gives true.
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) {
    if (!detail::pushActorMethodLogged(L, actor, function, label)) return false;
    // The 1 is the actor table, already on the stack as the first argument; push reports only what
    // it adds. With one extra value the call takes two arguments.
    detail::protectedCall(L, 1 + push(L));
    return true;
  });
}

// The actor table's function handed the extension data.
bool acceptData(const luabind::object& actor, const char* function, const char* label,
                const luabind::object& data) {
  return callActorFunction(actor, function, label, [&](lua_State* L) {
    detail::pushObject(L, data);
    return 1;
  });
}

// The horse's equipment position within a set of 14.
constexpr int32_t kEquipSetSize = 14;
// Added to the start of the set in use: set 0 gives position 11, set 1 gives 14 + 11 = 25.
constexpr int32_t kHorsePosition = 11;

}  // namespace

// Takes two calls: the first fetches the guild table without arguments, the second calls a method
// on that table. A missing function, an answer that is no table or an id that is no number all end
// in 0.
uint32_t CClientCharUser::getGuildID() {
  constexpr const char* kLabel = "[CClientCharUser::getGuildID] - Sociality";
  return static_cast<uint32_t>(
      orvix::script::ScriptCallResult("CClientCharUser::getGuildID", 0, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "Sociality", "getGuildData", kLabel,
                                        "[CClientCharUser::getGuildID] - Sociality.getGuildData"))
          return 0;
        detail::protectedCall(L, 0);
        if (lua_type(L, -1) != LUA_TTABLE) return 0;
        // Keeps its own reference to the table, so the method lookup does not depend on the
        // table's place on the stack.
        const luabind::object data(luabind::from_stack(L, -1));
        if (!detail::pushActorMethodLogged(L, data, "GetGroupDBID",
                                           "[CClientCharUser::getGuildID] - GetGroupDBID"))
          return 0;
        // The one argument is the guild table itself, as a Lua method call with a colon would pass
        // it.
        detail::protectedCall(L, 1);
        return topInteger(L, 0);
      }));
}

int32_t CClientCharUser::getGuildMemberGlory(int32_t value) {
  return globalInteger("Sociality", "getGuildMemberGlory", "CClientCharUser::getGuildMemberGlory",
                       value);
}

int32_t CClientCharUser::getPlayerTeachValue(int32_t value) {
  return globalInteger("Sociality", "getPlayerTeachValue", "CClientCharUser::getPlayerTeachValue",
                       value);
}

// A missing value is logged and gives 0, whereas getToken treats the same case as an ordinary 0
// without a log entry.
uint32_t CClientCharUser::getRace() {
  int32_t race = 0;
  if (!cvdata::getClassExtXValue(_objActor, "RACE", race)) {
    orvix::kernel::LogError(
        "[CClientCharUser::getRace]: extdata._nRace not find! return RACE_NONE! \r\n");
    return 0;
  }
  return static_cast<uint32_t>(race);
}

int32_t CClientCharUser::getToken() {
  int32_t tokens = 0;
  return cvdata::getClassExtXValue(_objActor, "TOKEN", tokens) ? tokens : 0;
}

bool CClientCharUser::acceptClassExt(const luabind::object& data) {
  return acceptData(_objActor, "funcChangeAccept2Data",
                    "CClientCharUser::acceptClassExt -- funcChangeAccept2Data", data);
}

bool CClientCharUser::acceptPetClassExtList(const luabind::object& data) {
  return acceptData(_objActor, "funcChangeAcceptPetList2Data",
                    "CClientCharUser::acceptPetClassExtList -- funcChangeAcceptPetList2Data", data);
}

bool CClientCharUser::cleanPetClassExt_Trade(int32_t index) {
  return callActorFunction(_objActor, "funcCleanClassExtPetData_Trade",
                           "CClientCharUser::cleanPetClassExt_Trade -- "
                           "funcCleanClassExtPetData_Trade",
                           [&](lua_State* L) {
                             // An index of -1 means that none was given: the script then receives
                             // the actor table alone, not a -1. Index 0 is a real argument and is
                             // passed on.
                             if (index == -1) return 0;
                             lua_pushnumber(L, index);
                             return 1;
                           });
}

void CClientCharUser::setExtDataGM(int32_t index) {
  callGlobal("PlayerExtData", "setExtDataGM", "CClientCharUser::setExtDataGM", [&](lua_State* L) {
    // The unit object goes first here, not the actor table that the class extension calls use.
    detail::pushObject(L, _objUnit);
    lua_pushnumber(L, index);
    return 2;
  });
}

// Calls the same script function as the form without a value; the script can tell them apart only
// by the third argument, which is nil in the shorter form.
void CClientCharUser::setExtDataGM(int32_t index, int32_t value) {
  callGlobal("PlayerExtData", "setExtDataGM", "CClientCharUser::setExtDataGM", [&](lua_State* L) {
    detail::pushObject(L, _objUnit);
    lua_pushnumber(L, index);
    lua_pushnumber(L, value);
    return 3;
  });
}

void CClientCharUser::clearAllExtDataGM() {
  callGlobal("PlayerExtData", "clearAllExtDataGM", "CClientCharUser::clearAllExtDataGM",
             [&](lua_State* L) {
               detail::pushObject(L, _objUnit);
               return 1;
             });
}

void CClientCharUser::onEncourageDataChange(int32_t value) {
  callGlobal("Encourage", "onEncourageDataChange", "CClientCharUser::onEncourageDataChange",
             [&](lua_State* L) {
               lua_pushnumber(L, value);
               return 1;
             });
}

void CClientCharUser::onSelectEncourage(int32_t index) {
  callGlobal("Encourage", "onSelectEncourage", "CClientCharUser::onSelectEncourage",
             [&](lua_State* L) {
               lua_pushnumber(L, index);
               return 1;
             });
}

// The script is told which player is meant, asked for the quality, then told to forget the player.
// The order matters: the middle call passes only a position, and the last call keeps the player
// from staying set for later queries.
int32_t CClientCharUser::getHorseQuality() {
  constexpr const char* kTable = "CClientCharUser::getHorseQuality - ItemManager";
  const zephrin::PlayerData* record = userDialogs().playerData();
  // Without a player record the first set is used, so the position is 11.
  const int32_t position = kEquipSetSize * (record != nullptr ? record->cEqp : 0) + kHorsePosition;
  return orvix::script::ScriptCallResult(kTable, 0, [&](lua_State* L) {
    // All three functions first: none is called while one is missing.
    const char* functions[] = {"setUpdateEquipPlayerDBID", "getEquipQualityLevel",
                               "clearUpdateEquipPlayerDBID"};
    for (const char* function : functions) {
      const std::string label = std::string(kTable) + "." + function;
      if (!detail::pushGlobalFunction(L, "ItemManager", function, kTable, label.c_str())) return 0;
    }
    // The stack holds set, quality, clear: each call takes the topmost
    // function, so they are brought up in call order.
    lua_pushvalue(L, -3);
    lua_pushnumber(L, getDBID());
    detail::protectedCall(L, 1);
    // Drops the call's result so that -2 is the quality function again. With the result still on
    // top, -2 would be the clear function.
    lua_pop(L, 1);
    lua_pushvalue(L, -2);
    lua_pushnumber(L, position);
    detail::protectedCall(L, 1);
    // Read before the clear call, whose own result would otherwise be on top.
    const int32_t quality = topInteger(L, 0);
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    detail::protectedCall(L, 0);
    return quality;
  });
}

void CClientCharUser::setMercenary(CClientCharBase* mercenary) {
  // The base class takes the mercenary first, so the character already holds the new one when the
  // script hears of it.
  CClientCharPlayer::setMercenary(mercenary);
  callGlobal("MERCENARY", "setMercenary", "CClientCharUser::setMercenary", [&](lua_State* L) {
    // A null mercenary is reported as nil, so the script also hears when the mercenary is taken
    // away.
    if (mercenary != nullptr)
      detail::pushObject(L, mercenary->_objUnit);
    else
      lua_pushnil(L);
    return 1;
  });
}

bool CClientCharUser::tryPlayBattleBgm(bool value) {
  return orvix::script::ScriptCallResult(
      "[CClientCharUser::tryPlayBattleBgm]", false, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(
                L, "Actor", "onplayerchangebattle", "[CClientCharUser::tryPlayBattleBgm] - Actor",
                "[CClientCharUser::tryPlayBattleBgm] - onplayerchangebattle"))
          return false;
        lua_pushnumber(L, getType());
        lua_pushnumber(L, getDBID());
        // Passes the character's own battle flag, not the answer of getBattleState, which a script
        // can override.
        lua_pushboolean(L, _bBattling != 0);
        lua_pushboolean(L, value);
        detail::protectedCall(L, 4);
        // Follows Lua's truth rule: nil and false give false, any other answer gives true, even
        // the number 0.
        return lua_toboolean(L, -1) != 0;
      });
}

}  // namespace client::characters
