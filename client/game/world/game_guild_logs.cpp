// The messages whose data the client only hands on: the guild storage's
// item and gold logs and a manor's records go to the interface scripts as
// tables, the positions of the user's side on a battlefield to the
// battlefield map's dots, and a temporary faction to its character.
#include "client/game/world/game_guild_logs.h"

#include <lua.h>

#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/guild_log_messages.h"
#include "client/game/world/game.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "wire_mpid.h"

namespace cvgame::world {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

constexpr const char* kItemLogLabel =
    "[CGame::OnLog2CGuildItemLog] GuildStorage.addStorageItemLogInfo";
// The gold log's failures are reported under the item log's handler name.
constexpr const char* kGoldLogLabel =
    "[CGame::OnLog2CGuildItemLog] GuildStorage.addStorageGoldLogInfo";
constexpr const char* kManorLabel = "[CGame::onLog2CManorRecord] Manor.addManorRecord";
constexpr const char* kMemberPosLabel =
    "[CGame::onA2CFactionMemberPos] Battlefield.updateMemberDotPos";
constexpr const char* kPlayerPosLabel =
    "[CGame::onA2CFactionPlayerPos] Battlefield.updateMemberDotPos";
constexpr uint32_t kTempFactionBytes = 13;
constexpr uint32_t kFactionPlayerPosBytes = 14;

// The count byte of a counted message, 0 when it has none.
uint32_t countOf(const uint8_t* message, uint32_t length) { return length >= 3 ? message[2] : 0; }

// Whether the message holds its count byte and exactly that many records.
bool holdsCountedRecords(const uint8_t* message, uint32_t length, uint32_t recordSize) {
  return length >= 3 && length == 3 + recordSize * countOf(message, length);
}

// "GuildStorage" and its function, each checked with its log line; an
// empty object when either is missing.
luabind::object storageFunction(const char* label, const char* function, const char* dotted) {
  luabind::object found;
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object table = luabind::globals(L)["GuildStorage"];
    if (!manager->checkObjType(table, LUA_TTABLE, true, "GuildStorage")) return;
    luabind::object candidate = table[function];
    if (!manager->checkObjType(candidate, LUA_TFUNCTION, true, dotted)) return;
    found = candidate;
  });
  return found;
}

// Calls the function once per record with one table that fill sets anew
// for each record (a script that keeps entries copies them). Each call is
// contained on its own: a failing one is logged and the next still runs.
template <typename Record, typename Fill>
void callWithEachRecord(const char* label, luabind::object function,
                        const std::vector<Record>& records, Fill fill) {
  luabind::object entry;
  for (const Record& record : records)
    orvix::script::ScriptCall(label, [&](lua_State* L) {
      if (!entry.is_valid()) entry = luabind::newtable(L);
      fill(entry, record);
      function(entry);
    });
}

void callWithoutArguments(const char* label, luabind::object function) {
  orvix::script::ScriptCall(label, [&](lua_State*) { function(); });
}

void fillStamp(luabind::object& entry, const cvgame::msg::GuildLogStamp& stamp) {
  entry["_nYear"] = static_cast<int>(stamp.year);
  entry["_nMonth"] = static_cast<int>(stamp.month);
  entry["_nDay"] = static_cast<int>(stamp.day);
  entry["_nHour"] = static_cast<int>(stamp.hour);
  entry["_nMin"] = static_cast<int>(stamp.minute);
  entry["_sName"] = stamp.nameText();
}

void fillItemEntry(luabind::object& entry, const cvgame::msg::GuildItemLogRecord& record) {
  entry["_nItemID"] = record.itemId;
  entry["_bAdd"] = record.added != 0;
  entry["_nItemCount"] = static_cast<int>(record.count);
  fillStamp(entry, record.stamp);
}

void fillGoldEntry(luabind::object& entry, const cvgame::msg::GuildGoldLogRecord& record) {
  entry["_nGold"] = record.gold;
  fillStamp(entry, record.stamp);
}

void fillManorEntry(luabind::object& entry, const cvgame::msg::ManorRecord& record) {
  entry["_nType"] = static_cast<int>(record.type);
  entry["_nValue1"] = record.value1;
  entry["_nValue2"] = record.value2;
  entry["_sPlayerName"] = record.playerNameText();
  entry["_nTime"] = record.time;
}

// The log's records to the storage function, then the closing call.
template <typename Message, typename Fill>
int handOnGuildLog(const uint8_t* message, uint32_t length, const char* errorLine,
                   uint32_t recordSize, const char* label, const char* function, const char* dotted,
                   Fill fill) {
  Message log;
  if (!holdsCountedRecords(message, length, recordSize) ||
      cvgame::msg::decode(message, length, log) < 0) {
    LogError("%s", errorLine);
    return -1;
  }
  const luabind::object call = storageFunction(label, function, dotted);
  if (!call.is_valid()) return 1;
  callWithEachRecord(label, call, log.records, fill);
  callWithoutArguments(label, call);
  return 1;
}

// "Battlefield.updateMemberDotPos"(member id, first, second), when the
// scripts define it.
void updateMemberDot(const char* label, const cvgame::msg::FactionPosition& position) {
  luabind::object hook = client::scripts::cachedFunction("Battlefield.updateMemberDotPos");
  if (!hook.is_valid() || luabind::type(hook) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall(label, [&](lua_State*) {
    hook(static_cast<double>(position.memberId), static_cast<double>(position.first),
         static_cast<double>(position.second));
  });
}

}  // namespace

int OnLog2CGuildItemLog(const uint8_t* message, uint32_t length) {
  return handOnGuildLog<cvgame::msg::GuildItemLog>(
      message, length, "[OnLog2CGuildItemLog]: pack length error!\r\n",
      cvgame::msg::GuildItemLogRecord::kSize, kItemLogLabel, "addStorageItemLogInfo",
      "GuildStorage.addStorageItemLogInfo", fillItemEntry);
}

int OnLog2CGuildGoldLog(const uint8_t* message, uint32_t length) {
  return handOnGuildLog<cvgame::msg::GuildGoldLog>(
      message, length, "[OnLog2CGuildGoldLog]: pack length error!\r\n",
      cvgame::msg::GuildGoldLogRecord::kSize, kGoldLogLabel, "addStorageGoldLogInfo",
      "GuildStorage.addStorageGoldLogInfo", fillGoldEntry);
}

int CGame::guildItemLogBody(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  return OnLog2CGuildItemLog(message, length);
}

int CGame::guildGoldLogBody(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  return OnLog2CGuildGoldLog(message, length);
}

int CGame::onLog2CManorRecord(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ManorRecords manor;
  if (!holdsCountedRecords(message, length, cvgame::msg::ManorRecord::kSize) ||
      cvgame::msg::decode(message, length, manor) < 0) {
    LogError("[CGame::onLog2CManorRecord]: pack length error!\r\n");
    return -1;
  }
  const luabind::object hook = client::scripts::cachedFunction("Manor.addManorRecord");
  if (!hook.is_valid() || luabind::type(hook) != LUA_TFUNCTION) return 1;
  // The call without arguments starts a new list.
  callWithoutArguments(kManorLabel, hook);
  callWithEachRecord(kManorLabel, hook, manor.records, fillManorEntry);
  return 1;
}

int CGame::onA2CFactionMemberPos(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  if (length < 3) {
    LogError("[CGame::onA2CFactionMemberPos] Message size error\r\n");
    return -1;
  }
  // Off the battlefield the positions are dropped before any further test.
  if (m_pUser == nullptr || m_pUser->_bBattlefieldInBattle == 0) return 0;
  cvgame::msg::FactionMemberPos received;
  if (!holdsCountedRecords(message, length, cvgame::msg::FactionPosition::kSize) ||
      cvgame::msg::decode(message, length, received) < 0) {
    LogError("[CGame::onA2CFactionMemberPos] Message size error! check2\r\n");
    return -1;
  }
  for (const cvgame::msg::FactionPosition& position : received.positions)
    updateMemberDot(kMemberPosLabel, position);
  return 0;
}

int CGame::onA2CFactionPlayerPos(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::FactionPlayerPos received;
  if (length != kFactionPlayerPosBytes || cvgame::msg::decode(message, length, received) < 0) {
    LogError("[CGame::onA2CFactionPlayerPos] message size error\r\n");
    return -1;
  }
  if (m_pUser == nullptr || m_pUser->_bBattlefieldInBattle == 0) return 0;
  updateMemberDot(kPlayerPosLabel, received.position);
  return 0;
}

int CGame::OnA2CTempFaction(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TempFaction received;
  if (length < kTempFactionBytes || cvgame::msg::decode(message, length, received) < 0) {
    LogInfo("[CGame::OnA2CTempFaction] bad length %d\r\n", static_cast<int>(length));
    return -1;
  }
  CClientCharBase* character = LookupChar(received.entityType, toMpid(received.who));
  if (character != nullptr) character->setFaction(received.faction);
  return 0;
}

}  // namespace cvgame::world
