// Seeds of the chat lines' target and the GM requests: a GM's command
// lines of each kind (requests named, plain and with a text, the home's
// settings, the client's own commands, local code), the same lines from a
// user without the GM word, and each GM request whole for the message
// decoders' round trip.
#include <cstdint>
#include <string>

#include "client/game/messages/gm_messages.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

constexpr const char* kLines = "fuzz_chat_lines";
constexpr const char* kMessages = "fuzz_login_messages";

// The first byte: bit 0 the GM word, bits 1 to 3 the channel.
std::string lines(uint8_t head, const std::string& text) {
  return std::string(1, static_cast<char>(head)) + text;
}

template <typename Message>
void writeMessage(const char* name, const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  WriteSeed(kMessages, name, bytes);
}

}  // namespace

void ChatLineSeeds() {
  const std::string requests =
      "/additem 5 2\n/addpet 7 3 1 bob\n/teleport 2 1.5 2.5 3.5 bob\n/kick Bad Guy\n"
      "/luarenew 1 npc.lua\n/vsmob 1 2 3 4\n/modifyreputation 1\n/roll 0\n/revive";
  const std::string home =
      "/sethomechecktime 30\n/sethomefeedtime 40\n/homeweekcheck\n"
      "/sethomelimit 2 50";
  const std::string client =
      "/help\n/reload texiao\n/view quest\n/mall\n/effect fx 2\n"
      "/broadcast hello\n/playeraround\n/crash\n/setextdata 46 300";
  const std::string local =
      "/lua gmChatFuzzRan = 1\n/luarenew 10 gmChatFuzzRan = 1\n"
      "/luarenew 0 a.lua\n/co fx.lua";
  const std::string chat = "hello\n/w\n/t team line\n/r reply\n/smile";
  WriteSeed(kLines, "gm-requests", lines(1, requests));
  WriteSeed(kLines, "gm-home", lines(1, home));
  WriteSeed(kLines, "gm-client", lines(1, client));
  WriteSeed(kLines, "gm-local", lines(1, local));
  WriteSeed(kLines, "gm-chat", lines(1 | 2 << 1, chat));
  WriteSeed(kLines, "player-lines", lines(4 << 1, requests + "\n" + local + "\n" + chat));

  cvgame::msg::GmCommand named = cvgame::msg::makeGmCommand(1, 5, 2.0f);
  named.nameLength = 2;
  named.tail = {'m', 'e'};
  cvgame::msg::GmCommand text = cvgame::msg::makeGmCommand(12, 1, 7.0f);
  text.tail = {'n', 'p', 'c', '.', 'l', 'u', 'a'};
  writeMessage("gm-plain", cvgame::msg::makeGmCommand(65, 100));
  writeMessage("gm-named", named);
  writeMessage("gm-text", text);
  writeMessage("home-check-time", cvgame::msg::HomeSetCheckTime{.value = 30});
  writeMessage("home-feed-time", cvgame::msg::HomeSetFeedTime{.value = 40});
  writeMessage("home-week-check", cvgame::msg::HomeWeekCheck{});
  writeMessage("home-limit", cvgame::msg::HomeSetLimit{.kind = 2, .value = 50});
}

}  // namespace orvix::seeds
