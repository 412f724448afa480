// The team manager's handlers whose messages go straight to script tables:
// the team list ("TeamManager") and the shared quests ("Task").
#include <cstring>

#include "client/game/team/team_manager_client.h"
#include "orvix/kernel/logger.h"
#include "team_message_steps.h"
#include "team_script_call.h"

namespace cvgame::team {

using orvix::kernel::LogError;
using steps::decoded;

namespace {

// Pushes the global table's function; false (nothing pushed) when the
// table is missing (logged) or the field is no function.
bool pushTableFunction(lua_State* L, const char* table, const char* function, bool logFunction) {
  // Pushes the table, or nil when the global is unset; either way one value lies on the stack,
  // which the failure branch has to pop.
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  const bool isTable = LuaManager::checkStackType(L, -1, LUA_TTABLE, true, table);
  if (!isTable) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, function);
  // Takes the table out from under the function, so that one value remains and the caller can push
  // the arguments directly on top of it.
  lua_remove(L, -2);
  // A missing function is logged only if the caller asked for it: the team list treats its
  // functions as optional, the quest handlers do not.
  if (!LuaManager::checkStackType(L, -1, LUA_TFUNCTION, logFunction, function)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

// Expects the function and then nargs arguments on top of the stack; lua_pcall removes them all,
// and results are discarded.
void callPushed(lua_State* L, int nargs) {
  // The exception leaves the calling lambda at once, so no further script function of the same
  // message is called after an error.
  if (lua_pcall(L, nargs, 0, 0) != 0) throw luabind::error(L);
}

// One 81-byte entry of the team list as the arguments of "addTeamInfo".
void pushListEntry(lua_State* L, const uint8_t* entry) {
  uint32_t words[2];
  // Copied rather than read through a cast pointer, because entries follow each other every 81
  // bytes and the second one starts at offset 81, which is not aligned for uint32_t.
  std::memcpy(words, entry, sizeof words);
  script::push(L, orvix::kernel::bxMPID{words[0], words[1]});
  // Entry layout by offset: id at 0 to 7, this one-byte number at 8, the team name from 9, the
  // player name from 49 and a flag in the last byte, 80. The five values pushed must match the
  // count given to callPushed.
  lua_pushnumber(L, entry[8]);
  script::push(L, msg::fieldText(reinterpret_cast<const char*>(entry + 9), msg::kTeamNameField));
  script::push(
      L, msg::fieldText(reinterpret_cast<const char*>(entry + 49), msg::kTeamPlayerNameField));
  lua_pushboolean(L, entry[80] != 0);
}

}  // namespace

// Brackets the entries between a begin and an end call. Each function is looked up separately, so
// a script table without the begin function still receives the entries and the end call.
int TeamManager_Client::onT2CTeamInfoList(orvix::netio::NetInfo*, const uint8_t* message,
                                          uint32_t length) {
  msg::TeamInfoList m;
  if (!decoded(message, length, m)) return -1;
  orvix::script::ScriptCall("TeamManager_Client::onT2CTeamInfoList", [&](lua_State* L) {
    if (pushTableFunction(L, "TeamManager", "updateTeamInfoBegin", false)) callPushed(L, 0);
    // The decoder kept only the entries that lie wholly inside the message.
    for (size_t at = 0; at + msg::kTeamInfoListEntrySize <= m.entries.size();
         at += msg::kTeamInfoListEntrySize) {
      // The function is fetched anew for each entry because lua_pcall consumes it. If it is
      // missing, the remaining entries would fail alike, so the loop stops and goes on to the end
      // call.
      if (!pushTableFunction(L, "TeamManager", "addTeamInfo", false)) break;
      pushListEntry(L, m.entries.data() + at);
      callPushed(L, 5);
    }
    if (pushTableFunction(L, "TeamManager", "updateTeamInfoEnd", false)) callPushed(L, 0);
  });
  return 0;
}

int TeamManager_Client::onT2CShareQuest(orvix::netio::NetInfo*, const uint8_t* message,
                                        uint32_t length) {
  msg::TeamShareQuest m;
  // The length is tested first, so a message of any size but 8 is refused before the decoder sees
  // it.
  if (length != 8 || !decoded(message, length, m)) {
    LogError("[TeamManager_Client::onT2CShareQuest]: size of message error!\r\n");
    return -1;
  }
  orvix::script::ScriptCall("[TeamManager_Client::onT2CShareQuest] Task.onResiveShareQuest",
                            [&](lua_State* L) {
                              if (!pushTableFunction(L, "Task", "onResiveShareQuest", true)) return;
                              lua_pushnumber(L, m.first);
                              lua_pushnumber(L, m.second);
                              callPushed(L, 2);
                            });
  // The message counts as handled even when the script has no function for it.
  return 0;
}

int TeamManager_Client::onT2AShareQuestInfo(orvix::netio::NetInfo*, const uint8_t* message,
                                            uint32_t length) {
  msg::TeamShareQuestInfo m;
  // One byte longer than the shared quest message: exactly 9 bytes, giving three values for the
  // script instead of two.
  if (length != 9 || !decoded(message, length, m)) {
    LogError("[TeamManager_Client::onT2AShareQuestInfo]: size of message error!\r\n");
    return -1;
  }
  orvix::script::ScriptCall("[TeamManager_Client::onT2AShareQuestInfo] Task.onResiveShareQuestInfo",
                            [&](lua_State* L) {
                              if (!pushTableFunction(L, "Task", "onResiveShareQuestInfo", true))
                                return;
                              lua_pushnumber(L, m.first);
                              lua_pushnumber(L, m.second);
                              lua_pushnumber(L, m.third);
                              callPushed(L, 3);
                            });
  return 0;
}

}  // namespace cvgame::team
