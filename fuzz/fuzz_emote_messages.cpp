// The emote, face and action, and appearance change messages on any
// bytes: each step is a byte picking one of the eight messages (1245,
// 1246, 1248, 1249, 1250, 425, 426, 748), then a u16 length and that many
// bytes after the message's id. A message that decodes encodes back to
// the bytes it read; a refused one leaves nothing written. Reads stay
// within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "client/game/messages/emote_messages.h"
#include "message_recode.h"

namespace {

namespace msg = cvgame::msg;

constexpr std::array<uint16_t, 8> kMessages = {
    msg::kEmoteLearn,  msg::kEmoteAdd,          msg::kEmoteDelete, msg::kEmoteDo,
    msg::kEmotePlayed, msg::kFaceActionRequest, msg::kFaceAction,  msg::kShellChange};

void fail(const char* what) {
  std::fprintf(stderr, "emote message invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 3 <= size) {
    const uint16_t id = kMessages[data[at] % kMessages.size()];
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    msg::Bytes message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + body);
    fuzz_messages::RecodedLength(&msg::reencodeEmote, message, &fail);
    at += body;
  }
  return 0;
}
