#pragma once
// The script table codec: script tables to bytes and back, in the byte form
// that script messages travel in between the client and the game server.
//
// A table encoding is a u16 count and that many elements, each a signed
// 8-bit tag (the script type number) and its payload: nothing for nil, one
// byte for a boolean, an 8-byte double for a number, u16 length and bytes
// for a string, a nested table encoding for a table, and for a message
// object u16 class-name length, the name, u16 data length and the data.
// Every integer is little-endian. Only elements 1..count travel.
//
// The message form is a u16 message type and the table encoding; an
// embedded record is a u32 length and a table encoding of exactly that
// length.
//
// Message objects: a message class is a global that scripts call to make a
// message object out of received data and whose objects offer the methods
// "getRegName" (the class name to send) and "createBuffForLuaMsg" (fills a
// "luaBuffer" with the data to send). The decoder hands the class a
// read-only "luaBuffer" that borrows the received bytes for the length of
// the call; a script that keeps it reads an empty buffer afterwards.
//
// Every operation logs its failures at Error level and gives false; a
// failure leaves what was already done (elements stored, bytes appended).
// Tables nest at most zephrin::kMaxTableDepth deep, so a table that holds
// itself fails instead of recursing without end.
#include <cstddef>
#include <cstdint>

#include <luabind/object.hpp>

#include "zephrin/lua_msg_buffer.h"

namespace zephrin {

// A view of bytes handed between the codec and scripts; it never owns them.
struct LuaVoid {
  const uint8_t* data = nullptr;
  uint16_t length = 0;
};

// The deepest nesting of tables that the codec writes or reads.
inline constexpr int kMaxTableDepth = 64;

}  // namespace zephrin

namespace LuaUtil {

// Appends the encoding of the table to the buffer; tableName names the
// table in log lines.
bool encodeTable(const luabind::object& table, LuaMsgBuffer& buffer, const char* tableName);
// Decodes the encoding at position (up to the buffer's used count) into
// elements 1..count of the table. position is advanced past everything
// read, also on failure up to the failing field.
bool decodeTable(const luabind::object& table, const LuaMsgBuffer& buffer, int32_t& position,
                 const char* tableName);
// Clears the buffer and writes the global table of that name in message
// form: its field "wMsgType" and its elements.
bool ReadSendMsg(const char* tableName, LuaMsgBuffer& buffer);
// Replaces the global of that name by a fresh table holding "wMsgType" and
// the elements of the message in the buffer.
bool WriteSendMsg(const char* tableName, const LuaMsgBuffer& buffer);

}  // namespace LuaUtil

class AppendLuaDataStream {
 public:
  // Decodes the embedded record at the start of the available bytes into the
  // table. The record's length must lie inside them and its encoding must
  // use exactly that length. recordSize (when given) receives length + 4.
  static bool stream2LuaTable(const luabind::object& table, const uint8_t* record, size_t available,
                              uint32_t* recordSize = nullptr);
};
