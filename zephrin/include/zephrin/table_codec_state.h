#pragma once
// The codec's steps on a given script state, each run protected: a script
// error raised inside (a failing message-class call, memory running out)
// ends the step with Raised and the error's message on top of the stack.
// The LuaUtil functions run these inside the runtime's call scope; fuzz
// targets run them on a state of their own.
#include <lua.h>

#include <cstdint>

#include "zephrin/lua_msg_buffer.h"

namespace zephrin::codec {

enum class StepResult { Done, Failed, Raised };

struct ByteSpan {
  const uint8_t* data = nullptr;
  int32_t size = 0;
};

// The table at stack index tableIndex, encoded and appended to the buffer.
StepResult encodeOn(lua_State* L, int tableIndex, LuaMsgBuffer& buffer, const char* tableName);
// The encoding at position inside bytes, decoded into the table at
// tableIndex.
StepResult decodeOn(lua_State* L, int tableIndex, ByteSpan bytes, int32_t& position,
                    const char* tableName);
StepResult readSendMsgOn(lua_State* L, const char* tableName, LuaMsgBuffer& buffer);
StepResult writeSendMsgOn(lua_State* L, const char* tableName, ByteSpan bytes);
// The table encoding inside an embedded record: false with an Error line
// when the record's length runs past the bytes.
bool recordBody(ByteSpan record, ByteSpan& body);
// The end of an embedded record's decode: true when it succeeded and used
// exactly the body; recordSize (when given) receives the record's size.
bool recordFinished(StepResult decoded, int32_t position, ByteSpan body, uint32_t* recordSize);
// The embedded record at the start of bytes into the table at tableIndex.
StepResult stream2LuaTableOn(lua_State* L, int tableIndex, ByteSpan bytes, uint32_t* recordSize);

}  // namespace zephrin::codec
