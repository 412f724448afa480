// "Msg_Send1": the table "SendMsg" encoded and sent as message 796 in
// fragments.
#include "client/bindings/script_sender.h"

#include <lua.h>

#include <cstring>
#include <exception>
#include <luabind/error.hpp>
#include <luabind/object.hpp>
#include <utility>

#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/lua_msg_buffer.h"
#include "zephrin/table_codec_state.h"

namespace cvbind {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using zephrin::codec::StepResult;

constexpr const char* kSendTableName = "SendMsg";

// A local static is built on first use, so the sink can be set or read at any point of start-up.
// It starts empty, which the senders treat as having no connection.
MessageSink& messageSink() {
  static MessageSink sink;
  return sink;
}

// The low byte goes first whatever the byte order of the machine: 796 is 0x031C and is stored as
// 1C 03.
void storeU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// The low half goes first, so 0x01020304 is stored as 04 03 02 01.
void storeU32(uint8_t* at, uint32_t value) {
  storeU16(at, static_cast<uint16_t>(value));
  storeU16(at + 2, static_cast<uint16_t>(value >> 16));
}

// What the protected read of "SendMsg" found.
struct SendTableRead {
  int tableType = LUA_TNIL;
  bool sendTypeTwo = false;
};

// This runs under lua_cpcall, which passes the SendTableRead as the only argument and catches
// errors raised by metamethods during the look-ups. Results go back through that struct because
// lua_cpcall discards whatever the function leaves on the stack.
int readSendTable(lua_State* L) {
  SendTableRead* read = static_cast<SendTableRead*>(lua_touserdata(L, 1));
  lua_getglobal(L, kSendTableName);
  read->tableType = lua_type(L, -1);
  if (read->tableType != LUA_TTABLE) return 0;
  lua_getfield(L, -1, "SendType");
  // The type is tested before the value because lua_tonumber would also convert the string "2";
  // only a real number 2 selects type 2.
  read->sendTypeTwo = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == 2;
  return 0;
}

// The error message must still be on top of the stack when this is called, since luabind::error
// refers to the state's current error.
void logScriptError(lua_State* L, const char* label) {
  orvix::script::LogScriptCallFailure(L, label, std::make_exception_ptr(luabind::error(L)));
}

// Step 2: the send type, or false when "SendMsg" is no table. A script
// error while reading is logged and the sender goes on with type 1.
bool readSendType(lua_State* L, uint8_t& sendType) {
  SendTableRead read;
  if (lua_cpcall(L, &readSendTable, &read) != 0) {
    logScriptError(L, "[luaCMsg_Send]");
    return true;
  }
  if (read.tableType != LUA_TTABLE) {
    // The protected read left nothing on the stack, so the global is pushed again for the type
    // check to report. The caller's lua_settop removes it.
    lua_getglobal(L, kSendTableName);
    LuaManager::getInstance()->checkObjType(luabind::object(luabind::from_stack(L, -1)), LUA_TTABLE,
                                            true, kSendTableName);
    return false;
  }
  if (read.sendTypeTwo) sendType = 2;
  return true;
}

// Step 3: the table in message form in the buffer.
bool encodeSendTable(lua_State* L, LuaMsgBuffer& buffer) {
  const StepResult result = zephrin::codec::readSendMsgOn(L, kSendTableName, buffer);
  // A raised script error gives two log lines, its own and the general one below; any other
  // failure gives only the general one.
  if (result == StepResult::Raised) logScriptError(L, "[LuaUtil::ReadSendMsg]");
  if (result == StepResult::Done) return true;
  LogError("[luaCMsg_Send]: ReadSendMsg() return false! \r\n");
  return false;
}

// Steps 4 and 5: full fragments numbered 1, 2, ..., then the rest as
// fragment 0, all through one frame.
void sendFragments(uint8_t* frame, const uint8_t* data, uint32_t length) {
  const MessageSink& sink = messageSink();
  uint16_t number = 0;
  uint32_t frames = 0;
  // Frames are counted even without a sink, so that the closing log line can tell how many were
  // dropped.
  auto deliver = [&](uint32_t bytes) {
    ++frames;
    if (sink) sink(frame, bytes, true);
  };
  // The comparison is strict, so a message that exactly fills one fragment goes out only as
  // fragment 0. With F data bytes per fragment, 2F + 10 bytes give fragments 1 and 2 in full and
  // then 0 with 10 bytes; 2F bytes give 1 and then 0, both full.
  while (length > kFragmentDataBytes) {
    std::memcpy(frame + kFrameHeaderBytes, data, kFragmentDataBytes);
    storeU32(frame + 3, kFragmentDataBytes);
    // Bytes 0 to 2 keep the id and send type written by sendScriptMessageOn; only the length at 3,
    // the number at 7 and the data change. The frame is overwritten for the next fragment, so its
    // contents hold only during the sink call.
    storeU16(frame + 7, ++number);
    deliver(kFrameBytes);
    data += kFragmentDataBytes;
    length -= kFragmentDataBytes;
  }
  std::memcpy(frame + kFrameHeaderBytes, data, length);
  storeU32(frame + 3, length);
  storeU16(frame + 7, 0);
  deliver(kFrameHeaderBytes + length);
  if (!sink) LogInfo("[luaCMsg_Send] no connection yet: %u frames dropped\r\n", frames);
}

}  // namespace

void setMessageSink(MessageSink sink) {
  // The mark is made before the move, because a sink that has been moved from may no longer test
  // as set.
  orvix::kernel::MarkPointFilled("MessageSink", static_cast<bool>(sink));
  messageSink() = std::move(sink);
}

bool sendClientMessage(const uint8_t* bytes, uint32_t length) {
  const MessageSink& sink = messageSink();
  if (sink) return sink(bytes, length, true);
  // The flag limits this line to one per run of the program, however many messages are dropped.
  static bool told = false;
  if (!told) LogInfo("[sendClientMessage] no connection yet: the message is dropped\r\n");
  told = true;
  return false;
}

// All calls from luaCMsg_Send share this one buffer, so a pointer into it must not be kept from
// one send to the next.
LuaMsgBuffer& scriptSendBuffer() {
  static LuaMsgBuffer buffer(kFragmentDataBytes);
  return buffer;
}

bool sendScriptMessageOn(lua_State* L, LuaMsgBuffer& buffer) {
  uint8_t frame[kFrameBytes] = {};
  storeU16(frame, kScriptMessageId);
  // Type 1 is the default; readSendType overwrites this byte only when the script asks for type 2.
  frame[2] = 1;
  const int top = lua_gettop(L);
  bool encoded = false;
  {
    orvix::kernel::FpuControlGuard guard;
    encoded = readSendType(L, frame[2]) && encodeSendTable(L, buffer);
  }
  // The steps above may leave an error message or the rejected value behind, so the stack is
  // restored on success and failure alike, before the early return.
  lua_settop(L, top);
  if (!encoded) return false;
  sendFragments(frame, buffer.data(), static_cast<uint32_t>(buffer.used()));
  return true;
}

// True means that the table was encoded and its fragments handed on. The sink's own answers are
// not looked at, so it does not confirm delivery.
bool luaCMsg_Send() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) {
    orvix::script::LogScriptCallWithoutState("[luaCMsg_Send]");
    return false;
  }
  return sendScriptMessageOn(L, scriptSendBuffer());
}

}  // namespace cvbind
