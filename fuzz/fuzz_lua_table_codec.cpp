// Received script messages into tables: the bytes as a message (type and
// table encoding), as a bare table encoding and as an embedded record, on a
// state whose memory is budgeted so that huge counts end in a memory error.
// The state knows a message class "Echo", so message objects are made too.
// Whatever the decoder accepts is written again by the encoder, and the
// decoder must take that encoding back completely, to its last byte.
#include <lauxlib.h>
#include <lualib.h>

#include <cstddef>
#include <cstdint>
#include <luabind/luabind.hpp>

#include "lua_fuzz_state.h"
#include "quiet_log.h"
#include "script/lua_buffer_script.h"
#include "zephrin/table_codec_state.h"

namespace {

using zephrin::codec::ByteSpan;
using zephrin::codec::StepResult;

constexpr const char* kEchoClass = R"lua(
local methods = {}
function methods.getRegName(self) return "Echo" end
function methods.createBuffForLuaMsg(self, out) out.Size = 3; out:SetString(0, "abc") end
Echo = setmetatable({getRegName = methods.getRegName,
                     createBuffForLuaMsg = methods.createBuffForLuaMsg},
  {__call = function(class, view)
     local object = newproxy(true)
     getmetatable(object).__index = methods
     return object
   end})
)lua";

bool prepare(lua_State* L) {
  lua_pushcfunction(L, luaopen_base);
  if (lua_pcall(L, 0, 0, 0) != 0) return false;
  try {
    luabind::open(L);
    orvix::kernel::regLuaBuffer(L);
  } catch (...) {
    return false;
  }
  return luaL_loadstring(L, kEchoClass) == 0 && lua_pcall(L, 0, 0, 0) == 0;
}

// The table at the top, encoded, must decode completely.
void checkReencoding(lua_State* L) {
  LuaMsgBuffer encoded(256);
  if (zephrin::codec::encodeOn(L, -1, encoded, "fuzz") != StepResult::Done) {
    lua_settop(L, 0);
    return;
  }
  lua_newtable(L);
  int32_t position = 0;
  const ByteSpan bytes{encoded.data(), encoded.used()};
  const StepResult again = zephrin::codec::decodeOn(L, -1, bytes, position, "again");
  if (again == StepResult::Failed || (again == StepResult::Done && position != bytes.size))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size > (1u << 20)) return 0;
  fuzzsupport::FuzzState state;
  lua_State* L = state.get();
  if (L == nullptr || !prepare(L)) return 0;
  const ByteSpan bytes{data, static_cast<int32_t>(size)};

  if (zephrin::codec::writeSendMsgOn(L, "AcceptMsg", bytes) == StepResult::Done) {
    lua_getglobal(L, "AcceptMsg");
    checkReencoding(L);
  }
  lua_settop(L, 0);

  lua_newtable(L);
  int32_t position = 0;
  const StepResult decoded = zephrin::codec::decodeOn(L, -1, bytes, position, "fuzz");
  if (position < 0) __builtin_trap();
  if (decoded == StepResult::Done) {
    if (position > bytes.size) __builtin_trap();
    checkReencoding(L);
  }
  lua_settop(L, 0);

  lua_newtable(L);
  uint32_t recordSize = 0;
  if (zephrin::codec::stream2LuaTableOn(L, -1, bytes, &recordSize) == StepResult::Done &&
      recordSize > size)
    __builtin_trap();
  return 0;
}
