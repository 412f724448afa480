// The script messages of the three server routes: each route joins its
// fragments in its own joiner; a complete payload replaces the global
// table "AcceptMsg" and the scripts' "NMSG_Accept" reads it. The game
// server's route calls the reference kept at the scripts' loading, the two
// others look the function up at each payload.
#include <string>

#include <luabind/luabind.hpp>

#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "zephrin/lua_table_codec.h"

namespace cvgame::world {

namespace {

enum class AcceptLookup { Kept, EachCall };

// The complete payload in the joiner's buffer to the scripts; the buffer is
// empty afterwards.
void deliverPayload(ScriptMessageJoiner& joiner, AcceptLookup lookup) {
  const char* label = joiner.label();
  if (!LuaUtil::WriteSendMsg("AcceptMsg", joiner.buffer())) {
    orvix::kernel::LogInfo("%s: WriteSendMsg() return false! \r\r", label);
    joiner.clear();
    return;
  }
  const std::string callLabel = std::string(label) + ": NMSG_Accept()";
  bool called = false;
  bool answer = false;
  const bool ran = orvix::script::ScriptCall(callLabel.c_str(), [&](lua_State* L) {
    if (lookup == AcceptLookup::Kept) {
      if (!pushScriptFunction(L, "NMSG_Accept")) return;
    } else if (!pushGlobalFunction(L, "NMSG_Accept")) {
      orvix::kernel::LogInfo("%s: NMSG_Accept no function! \r\n", label);
      return;
    }
    called = true;
    answer = callForBoolean(L, 0);
  });
  if (!ran) {
    orvix::script::ScriptCall(label, [](lua_State* L) {
      if (pushGlobalFunction(L, "printAcceptMsg")) callPushed(L, 0);
    });
  } else if (called && !answer) {
    orvix::kernel::LogInfo("%s: NMSG_Accept() return false! \r\n", label);
  }
  joiner.clear();
}

int takeFragment(ScriptMessageJoiner& joiner, AcceptLookup lookup, const uint8_t* message,
                 uint32_t length) {
  switch (joiner.take(message, length)) {
    case ScriptMessageJoiner::Step::Refused: return -1;
    case ScriptMessageJoiner::Step::Complete: deliverPayload(joiner, lookup); return 0;
    case ScriptMessageJoiner::Step::Joined:
    case ScriptMessageJoiner::Step::Dropped: return 0;
  }
  return 0;
}

}  // namespace

int CGame::onA2CLuaMessage(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  return takeFragment(m_luaMsgGameServer, AcceptLookup::Kept, message, length);
}

int CGame::onSR2CLuaMessage(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  return takeFragment(m_luaMsgSceneServer, AcceptLookup::EachCall, message, length);
}

int CGame::onM2CLuaMessage(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  return takeFragment(m_luaMsgThirdRoute, AcceptLookup::EachCall, message, length);
}

}  // namespace cvgame::world
