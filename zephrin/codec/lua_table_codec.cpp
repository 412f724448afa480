/*
 * Connects luabind objects and global message tables to the codec steps that work on a bare
 * lua_State. Each entry point runs its step through inCallScope, which turns the three-way
 * StepResult into a bool. Received bytes travel as a ByteSpan, a view that owns nothing, so the
 * buffer or record behind it must stay unchanged during the call.
 */
#include "zephrin/lua_table_codec.h"

#include <climits>
#include <luabind/luabind.hpp>

#include "script/script_call.h"
#include "zephrin/table_codec_state.h"

namespace {

using zephrin::codec::ByteSpan;
using zephrin::codec::StepResult;

ByteSpan spanOf(const LuaMsgBuffer& buffer) { return ByteSpan{buffer.data(), buffer.used()}; }

// Runs a codec step on the manager's state in the runtime's call scope; an
// error the step raised is logged there under the label.
template <class Step>
bool inCallScope(const char* label, Step&& step) {
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) {
    const StepResult result = step(L);
    // A raised step leaves its error value on top of the stack, where code catching luabind::error
    // looks for it.
    if (result == StepResult::Raised) throw luabind::error(L);
    return result == StepResult::Done;
  });
}

bool decodeSpan(const luabind::object& table, ByteSpan bytes, int32_t& position,
                const char* tableName) {
  return inCallScope("[LuaUtil::decodeTable]", [&](lua_State* L) {
    // The step takes the table by stack index, so it is pushed first and addressed as -1.
    table.push(L);
    return zephrin::codec::decodeOn(L, -1, bytes, position, tableName);
  });
}

}  // namespace

namespace LuaUtil {

bool encodeTable(const luabind::object& table, LuaMsgBuffer& buffer, const char* tableName) {
  return inCallScope("[LuaUtil::encodeTable]", [&](lua_State* L) {
    table.push(L);
    return zephrin::codec::encodeOn(L, -1, buffer, tableName);
  });
}

bool decodeTable(const luabind::object& table, const LuaMsgBuffer& buffer, int32_t& position,
                 const char* tableName) {
  return decodeSpan(table, spanOf(buffer), position, tableName);
}

bool ReadSendMsg(const char* tableName, LuaMsgBuffer& buffer) {
  return inCallScope("[LuaUtil::ReadSendMsg]", [&](lua_State* L) {
    return zephrin::codec::readSendMsgOn(L, tableName, buffer);
  });
}

bool WriteSendMsg(const char* tableName, const LuaMsgBuffer& buffer) {
  return inCallScope("[LuaUtil::WriteSendMsg]", [&](lua_State* L) {
    return zephrin::codec::writeSendMsgOn(L, tableName, spanOf(buffer));
  });
}

}  // namespace LuaUtil

bool AppendLuaDataStream::stream2LuaTable(const luabind::object& table, const uint8_t* record,
                                          size_t available, uint32_t* recordSize) {
  // Spans count in int32_t, so a larger available size is cut to INT32_MAX rather than turning
  // negative.
  const ByteSpan whole{record, static_cast<int32_t>(std::min<size_t>(available, INT32_MAX))};
  ByteSpan body;
  if (record == nullptr || !zephrin::codec::recordBody(whole, body)) return false;
  int32_t position = 0;
  const bool decoded = decodeSpan(table, body, position, "");
  // A script error was already logged in the call scope, so here it counts as a plain failure.
  // recordSize is written only when decoding ended exactly at the end of the body.
  return zephrin::codec::recordFinished(decoded ? StepResult::Done : StepResult::Failed, position,
                                        body, recordSize);
}
