// The script buffs' messages: a buff gained, updated or lost by an entity.
// The buff record goes into the table the scripts hand out for it, and the
// script module "lua_buffer" is told.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/game/messages/buff_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"
#include "zephrin/buff_data.h"

namespace cvgame::world {

namespace {

constexpr const char* kGainLabel = "[CGame::onEntityLuaBuffGain]";
constexpr const char* kUpdateLabel = "[CGame::onEntityLuaBuffUpdate]";
constexpr const char* kLostLabel = "[CGame::onEntityLuaBuffLost]";

// Copies the fields of the table at 2 into the table at 1; run as a
// protected call, since the target's own metamethods may raise.
int copyFields(lua_State* L) {
  lua_pushnil(L);
  while (lua_next(L, 2) != 0) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_settable(L, 1);
  }
  return 0;
}

// "lua_buffer.getAcceptBuffData"() and the record read into the table it
// answers. The record is read into a plain table first and its fields then
// copied by a protected call: a table whose metamethods raise is a script
// error, logged under the label, never an unprotected one. The fields read
// before a failed read are copied too. False, with the handler's line,
// when no table came or the record did not decode.
template <class Decode>
bool readIntoAcceptTable(const char* label, const char* decodeFailure, Decode decodeRecord) {
  bool gotTable = false;
  const bool decoded = orvix::script::ScriptCallResult<bool>(label, false, [&](lua_State* L) {
    if (!pushScriptFunction(L, "lua_buffer.getAcceptBuffData")) return false;
    callPushedFor(L, 0, 1);
    if (!lua_istable(L, -1)) return false;
    gotTable = true;
    const int accept = lua_gettop(L);
    lua_newtable(L);
    const bool read = decodeRecord(luabind::object(luabind::from_stack(L, accept + 1)));
    lua_pushcfunction(L, copyFields);
    lua_pushvalue(L, accept);
    lua_pushvalue(L, accept + 1);
    callPushed(L, 2);
    return read;
  });
  if (!gotTable) {
    orvix::kernel::LogError("%s <qorwen> g_getBuffAcceptData return no table\r\n", label);
    return false;
  }
  if (!decoded) {
    orvix::kernel::LogError("%s <qorwen> %s return false!\r\n", label, decodeFailure);
    return false;
  }
  return true;
}

// An entity of the messages as the scripts take it: its type as a number,
// then a copy of its MPID as an MPID object.
void pushEntity(lua_State* L, uint8_t type, const cvgame::msg::Mpid& id) {
  lua_pushnumber(L, type);
  luabind::object(L, toMpid(id)).push(L);
}

// The callback of "lua_buffer" with the arguments that push gives (their
// count); its one result is not used. A script error is logged under the
// label and the handler goes on.
template <class Push>
void callBuffCallback(const char* label, const char* dotted, Push push) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushScriptFunction(L, dotted)) return;
    callPushedFor(L, push(L), 1);
  });
}

}  // namespace

int CGame::onEntityLuaBuffGain(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::LuaBuffGain gain;
  if (length <= cvgame::msg::LuaBuffGain::kRecordAt ||
      cvgame::msg::decode(message, length, gain) < 0) {
    orvix::kernel::LogError("%s <qorwen> msg size error\r\n", kGainLabel);
    return -1;
  }
  // A cut source leaves no byte of the record: the full record's read fails.
  const auto recordSize = static_cast<int32_t>(gain.sourceCut ? 0 : gain.record.size());
  if (!readIntoAcceptTable(
          kGainLabel, "decode full lua buff data", [&](const luabind::object& table) {
            return zephrin::decodeLuaBuffDataFull(table, gain.record.data(), recordSize);
          }))
    return -1;
  callBuffCallback(kGainLabel, "lua_buffer.onA2CLuaBuffGain", [&](lua_State* L) {
    pushEntity(L, gain.entityType, gain.entity);
    if (!gain.hasSource()) return 2;
    pushEntity(L, gain.sourceType, gain.source);
    return 4;
  });
  return 0;
}

int CGame::onEntityLuaBuffUpdate(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::LuaBuffUpdate update;
  if (length <= cvgame::msg::LuaBuffUpdate::kFieldsAt ||
      cvgame::msg::decode(message, length, update) < 0) {
    orvix::kernel::LogError("%s <qorwen> msg size error\r\n", kUpdateLabel);
    return -1;
  }
  if (!readIntoAcceptTable(kUpdateLabel, "decode lua buff data", [&](const luabind::object& table) {
        return zephrin::decodeLuaBuffData(table, update.fields.data(), update.mask,
                                          static_cast<int32_t>(update.fields.size()));
      }))
    return -1;
  callBuffCallback(kUpdateLabel, "lua_buffer.onA2CLuaBuffUpdate", [&](lua_State* L) {
    pushEntity(L, update.entityType, update.entity);
    lua_pushnumber(L, update.buffNumber);
    return 3;
  });
  return 0;
}

int CGame::onEntityLuaBuffLost(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::LuaBuffLost lost;
  if (length != cvgame::msg::LuaBuffLost::kSize || cvgame::msg::decode(message, length, lost) < 0) {
    orvix::kernel::LogError("%s <qorwen> size of message error\r\n", kLostLabel);
    return -1;
  }
  callBuffCallback(kLostLabel, "lua_buffer.onA2CLuaBuffLost", [&](lua_State* L) {
    pushEntity(L, lost.entityType, lost.entity);
    lua_pushnumber(L, lost.buffNumber);
    return 3;
  });
  return 0;
}

}  // namespace cvgame::world
