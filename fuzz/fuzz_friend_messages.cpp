// The friend list's eight messages on any bytes, headless: each step is a
// byte picking one of the messages, a u16 length and that many bytes after
// the message's id. After every step each record sits under its own id,
// the rows are every map position once, online friends first and each
// group in map order; a message that decodes encodes back to the bytes it
// read, a refused one changes nothing, and nothing is sent. Reads stay
// within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "client/dialogs/social/friend_list.h"
#include "client/game/messages/friend_messages.h"
#include "message_recode.h"
#include "quiet_log.h"

namespace {

namespace msg = cvgame::msg;
using client::dialogs::FriendList;

constexpr std::array<uint16_t, 8> kMessages = {
    msg::kFriendList,  msg::kFriendAdd,       msg::kFriendAddAnswer, msg::kFriendDelete,
    msg::kFriendState, msg::kFriendSmsChange, msg::kFriendRequest,   msg::kFriendName};

void fail(const char* what) {
  std::fprintf(stderr, "friend list invariant broken: %s\n", what);
  std::abort();
}

// Every switch on, so that each hint path runs; the scripts answer no.
class FuzzPort : public client::dialogs::FriendListPort {
 public:
  void send(const msg::Bytes&) override { fail("a message sent a request"); }
  uint64_t ownSwitches() override { return ~uint64_t{0}; }
  bool hasScriptState() override { return true; }
};

void check(const FriendList& list) {
  const auto& friends = list.friends();
  std::vector<bool> online;
  for (const auto& [dbid, info] : friends) {
    if (int32_t{info.friendCard.nDBID} != dbid) fail("a record under another id");
    online.push_back(info.bOnline);
  }
  const std::vector<int32_t>& rows = list.rows();
  if (rows.size() != friends.size()) fail("rows and records differ in number");
  std::vector<bool> seen(friends.size(), false);
  bool offlineSeen = false;
  int32_t last = -1;
  for (const int32_t position : rows) {
    if (position < 0 || static_cast<size_t>(position) >= friends.size()) fail("a row past the map");
    if (seen[static_cast<size_t>(position)]) fail("a position listed twice");
    seen[static_cast<size_t>(position)] = true;
    const bool isOnline = online[static_cast<size_t>(position)];
    if (isOnline && offlineSeen) fail("an online friend after an offline one");
    if (!isOnline && !offlineSeen) {
      offlineSeen = true;
      last = -1;
    }
    if (position <= last) fail("a group out of map order");
    last = position;
  }
}

using Snapshot = std::map<int32_t, std::vector<uint8_t>>;
Snapshot snapshot(const FriendList& list) {
  Snapshot out;
  for (const auto& [dbid, info] : list.friends()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    out[dbid].assign(bytes, bytes + sizeof info);
  }
  return out;
}

// Whether the message decoded; when it did, it must encode back.
bool checkRecode(const std::vector<uint8_t>& message) {
  return fuzz_messages::RecodedLength(&msg::reencodeFriend, message, &fail) >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  FuzzPort port;
  FriendList list(port);
  size_t at = 0;
  while (at + 3 <= size) {
    const uint16_t id = kMessages[data[at] % kMessages.size()];
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    std::vector<uint8_t> message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + body);
    at += body;
    const Snapshot before = snapshot(list);
    const bool decoded = checkRecode(message);
    const int32_t result = list.handle(id, message.data(), static_cast<uint32_t>(message.size()));
    if (!decoded && (result != -1 || snapshot(list) != before))
      fail("a refused message changed the list");
    check(list);
  }
  return 0;
}
