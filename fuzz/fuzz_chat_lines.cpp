// Typed chat lines through the chat input's two steps on a headless game
// object with a user: each line is first offered to the GM console
// (OnDlgChatBtnSend) and, when the console does not take it, cut to 200
// bytes and sent as chat (requestChat) on a channel of the input's five.
// The first byte chooses the user's GM word (bit 0: all bits, else none)
// and the channel (bits 1 to 3); the rest are the lines, one a '\n'.
// The client's local code stays forbidden ("GM-LOCAL-SCRIPTS" 0), so a
// line can run no script of its own.
// Oracle: every frame sent decodes, whole, as a chat request (229, at most 1512
// bytes, the text inside the frame), a team chat request on the team route
// (1135, likewise) or a GM command (422, whole through its decoder); a
// length byte is at most 255; without the GM word no 422 goes out; no line
// runs a script (the scripts' sentinel stays unset) or asks the console's
// targets for local code.
#include <lua.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/world/gm_console_fakes.h"
#include "game_fuzz_world.h"
#include "orvix/kernel/core_config.h"

namespace {

constexpr uint16_t kPlayerChat = 229, kTeamChat = 1135;
constexpr size_t kPlayerChatHead = 43, kTeamChatHead = 46, kChatMost = 1512;
constexpr size_t kInputMost = 200;

// A connection that keeps the frames of the plain send and of the team
// route apart.
class ChatConnection : public cvgame::world::test::RecordingConnection {
 public:
  using RecordingConnection::RecordingConnection;
  bool SendVia1053(const void* data, uint32_t length, bool) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    teamRoute.emplace_back(bytes, bytes + length);
    return true;
  }
  std::vector<std::vector<uint8_t>> teamRoute;
};

uint16_t idOf(const std::vector<uint8_t>& frame) {
  return frame.size() >= 2 ? static_cast<uint16_t>(frame[0] | frame[1] << 8) : 0xFFFF;
}

// A chat frame: its head, the length byte before the text, the text
// inside the frame and the frame within the chat's room.
bool chatFrame(const std::vector<uint8_t>& frame, size_t head) {
  return frame.size() >= head && frame.size() <= kChatMost &&
         head + frame[head - 1] <= frame.size();
}

// The frame read whole by its request's decoder.
template <typename Request>
bool decodesWhole(const std::vector<uint8_t>& frame) {
  Request request;
  return cvgame::msg::decode(frame.data(), static_cast<uint32_t>(frame.size()), request) ==
         static_cast<int>(frame.size());
}

bool gmCommand(const std::vector<uint8_t>& frame) {
  cvgame::msg::GmCommand command;
  return cvgame::msg::decode(frame.data(), static_cast<uint32_t>(frame.size()), command) ==
         static_cast<int>(frame.size());
}

void checkFrames(const ChatConnection& connection, bool gm) {
  for (const auto& request : connection.requests) {
    const uint16_t id = idOf(request.bytes);
    const bool good =
        (id == kPlayerChat && chatFrame(request.bytes, kPlayerChatHead) &&
         decodesWhole<cvgame::msg::PlayerChatRequest>(request.bytes)) ||
        (id == cvgame::msg::kGmCommand && gm && gmCommand(request.bytes)) ||
        (gm && (id == cvgame::msg::kHomeSetCheckTime || id == cvgame::msg::kHomeSetFeedTime ||
                id == cvgame::msg::kHomeWeekCheck || id == cvgame::msg::kHomeSetLimit));
    if (!good) std::abort();
  }
  for (const auto& frame : connection.teamRoute)
    if (idOf(frame) != kTeamChat || !chatFrame(frame, kTeamChatHead) ||
        !decodesWhole<cvgame::msg::TeamChatRequest>(frame))
      std::abort();
  if (!connection.sent.empty()) std::abort();
}

// The console's targets that run local code.
bool askedForLocalCode(const cvgame::world::test::Recorder& recorder) {
  for (const std::string& call : recorder.calls)
    if (call.rfind("console:renew ", 0) == 0 || call.rfind("console:effect script ", 0) == 0)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  static cvgame::world::test::Recorder recorder;
  static lua_State* const L = LuaManager::getInstance()->getCurrentState();
  if (size < 1) return 0;
  orvix::kernel::CoreConfig::instance().setIntegerVar("GM-LOCAL-SCRIPTS", 0);
  ChatConnection connection(recorder);
  cvgame::world::test::RecordingConsoleTargets targets(recorder);
  cvgame::world::CGame& game = world.reset(nullptr, &connection, &targets);
  game.setInGame(true);
  auto* user = new client::characters::CClientCharUser(0);
  user->MPID = orvix::kernel::bxMPID{1, 1};
  user->Name = "me";
  game.setUser(user);
  const bool gm = (data[0] & 1) != 0;
  game.userRecord()->dwGMPermission = gm ? 0xFFFFFFFFu : 0;
  const int32_t channel = (data[0] >> 1) % 5;
  lua_pushnil(L);
  lua_setglobal(L, "gmChatFuzzRan");
  recorder.calls.clear();

  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The line as the chat input holds it: up to its first NUL.
    const std::string line(text.c_str() + start,
                           std::min(end - start, std::strlen(text.c_str() + start)));
    if (game.OnDlgChatBtnSend(line.c_str()) != 0) {
      const std::string cut = line.substr(0, kInputMost);
      game.requestChat(channel, cut.c_str(), "Ann", false);
    }
    checkFrames(connection, gm);
    start = end + 1;
  }
  lua_getglobal(L, "gmChatFuzzRan");
  const bool ran = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (ran || askedForLocalCode(recorder)) std::abort();
  return 0;
}
