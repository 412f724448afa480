#pragma once
// The game object with a recording "NMSG_Accept" (kept as the loaded
// reference too) and "printAcceptMsg", and the bytes of script messages:
// payloads encoded by the table codec and cut into fragment messages.
#include <lauxlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/game/messages/script_messages.h"
#include "client/scripts/cached_functions.h"
#include "game_fixture.h"
#include "zephrin/lua_table_codec.h"

namespace cvgame::world::test {

class ScriptMessagesTest : public HeadlessGameTest {
 protected:
  // ACCEPT_ANSWER: "true", "false" or "error"; PRINT_RAISES makes
  // "printAcceptMsg" raise. Each call notes the payload re-encoded from
  // "AcceptMsg" in ACCEPTED (as text through acceptedPayloads()).
  void SetUp() override {
    HeadlessGameTest::SetUp();
    script(R"(
      ACCEPT_ANSWER = 'true'
      PRINT_CALLS = 0
      PRINT_RAISES = false
      ACCEPT_TYPES = {}
      function NMSG_Accept()
        ACCEPT_TYPES[#ACCEPT_TYPES + 1] = AcceptMsg.wMsgType
        NoteAccepted()
        if ACCEPT_ANSWER == 'error' then error('accept failed') end
        return ACCEPT_ANSWER == 'true'
      end
      function printAcceptMsg()
        PRINT_CALLS = PRINT_CALLS + 1
        if PRINT_RAISES then error('print failed') end
      end)");
    accepted() = &accepted_;
    lua_register(lua_, "NoteAccepted", &noteAccepted);
    client::scripts::cachedFunction("NMSG_Accept") = luabind::globals(lua_)["NMSG_Accept"];
    log_.clear();
  }
  void TearDown() override {
    client::scripts::cachedFunction("NMSG_Accept") = luabind::object();
    script(
        "NMSG_Accept = nil printAcceptMsg = nil AcceptMsg = nil NoteAccepted = nil "
        "ACCEPT_ANSWER = nil PRINT_CALLS = nil PRINT_RAISES = nil ACCEPT_TYPES = nil "
        "PAYLOAD = nil");
    accepted() = nullptr;
    HeadlessGameTest::TearDown();
  }
  void script(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }
  // A payload in message form: the type and a table of one string of that
  // many bytes (of the filler) unless text is negative (an empty table).
  cvgame::msg::Bytes payload(uint16_t type, int text, char filler = 'a') {
    std::string chunk = "PAYLOAD = {wMsgType = " + std::to_string(type) + "}";
    if (text >= 0)
      chunk += " PAYLOAD[1] = string.rep('" + std::string(1, filler) + "', " +
               std::to_string(text) + ")";
    script(chunk);
    LuaMsgBuffer buffer(256);
    EXPECT_TRUE(LuaUtil::ReadSendMsg("PAYLOAD", buffer));
    return {buffer.data(), buffer.data() + buffer.used()};
  }
  std::vector<cvgame::msg::Bytes> cut(uint16_t id, const cvgame::msg::Bytes& bytes,
                                      const std::vector<uint32_t>& parts) {
    return cvgame::msg::cutScriptPayload(id, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                         parts);
  }
  cvgame::msg::Bytes single(uint16_t id, const cvgame::msg::Bytes& bytes) {
    return cvgame::msg::encodeScriptFragment(id, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                             false);
  }
  int send(uint16_t id, const cvgame::msg::Bytes& message) {
    return game_->handleMessage(id, nullptr, message.data(), static_cast<uint32_t>(message.size()));
  }
  // The id is the message's own first two bytes.
  int send(const cvgame::msg::Bytes& message) {
    return send(static_cast<uint16_t>(message[0] | message[1] << 8), message);
  }
  int acceptCalls() { return std::stoi(evaluate("return #ACCEPT_TYPES")); }
  int printCalls() { return std::stoi(evaluate("return PRINT_CALLS")); }
  const ScriptMessageJoiner& joiner(uint16_t id) const {
    return id == 795 ? game_->m_luaMsgGameServer
                     : (id == 1229 ? game_->m_luaMsgSceneServer : game_->m_luaMsgThirdRoute);
  }

  std::vector<cvgame::msg::Bytes> accepted_;

 private:
  static std::vector<cvgame::msg::Bytes>*& accepted() {
    static std::vector<cvgame::msg::Bytes>* list = nullptr;
    return list;
  }
  static int noteAccepted(lua_State*) {
    LuaMsgBuffer again(256);
    if (accepted() != nullptr && LuaUtil::ReadSendMsg("AcceptMsg", again))
      accepted()->emplace_back(again.data(), again.data() + again.used());
    else if (accepted() != nullptr)
      accepted()->push_back({});
    return 0;
  }
};

}  // namespace cvgame::world::test
