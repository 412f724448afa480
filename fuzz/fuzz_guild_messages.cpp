// The guild's fifteen messages on any bytes, headless: each step is a byte
// picking one of the messages (its top bit: offline members shown), a u16
// length and that many bytes after the message's id. After every step each
// row is a member's index; after a rebuild the rows are the online members
// followed by the offline ones when shown; the own rank is unknown (255) or
// a member's rank, but for an own record whose rank a member state moved;
// a message that decodes encodes back to the bytes it read, a refused one
// changes nothing, and nothing is sent. Reads stay within the message
// under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/dialogs/social/guild_copy.h"
#include "client/game/messages/guild_messages.h"
#include "message_recode.h"
#include "quiet_log.h"

namespace {

namespace msg = cvgame::msg;
using client::dialogs::GuildCopy;

constexpr std::array<uint16_t, 15> kMessages = {
    msg::kGuildData,        msg::kGuildInvite, msg::kGuildAddMember, msg::kGuildKick,
    msg::kGuildLeave,       msg::kGuildRank,   msg::kGuildDismiss,   msg::kGuildAnnounce,
    msg::kGuildMemberState, msg::kGuildError,  msg::kGuildRankName,  msg::kGuildJoin,
    msg::kGuildExit,        msg::kGuildBack,   msg::kGuildMemberName};
constexpr int32_t kOwnId = 1;

void fail(const char* what) {
  std::fprintf(stderr, "guild copy invariant broken: %s\n", what);
  std::abort();
}

// The local player is id 1; prompts are on; the scripts answer no.
class FuzzPort : public client::dialogs::GuildCopyPort {
 public:
  void send(const msg::Bytes&) override { fail("a message sent a request"); }
  bool hasUser() override { return true; }
  int32_t ownDBID() override { return kOwnId; }
  bool showOffline() override { return withOffline; }
  bool withOffline = false;
};

void checkRows(const GuildCopy& copy) {
  for (const uint32_t index : copy.rows())
    if (index >= copy.members().size()) fail("a row past the members");
  if (copy.checkIndex() >= static_cast<int32_t>(copy.members().size()))
    fail("a selected member past the members");
}

void checkRebuilt(const GuildCopy& copy, bool withOffline) {
  std::vector<uint32_t> expected;
  const auto& members = copy.members();
  for (uint32_t i = 0; i < members.size(); ++i)
    if (members[i].cOnline != 0) expected.push_back(i);
  for (uint32_t i = 0; i < members.size(); ++i)
    if (members[i].cOnline == 0 && withOffline) expected.push_back(i);
  if (copy.rows() != expected) fail("the rows are not the online and the shown offline members");
  for (size_t i = 1; i < members.size(); ++i)
    if (GuildCopy::compareMembers(members[i], members[i - 1])) fail("members out of order");
}

void checkSelfRank(const GuildCopy& copy, bool ownRankMoved) {
  const uint8_t rank = copy.selfRank();
  if (rank == GuildCopy::kRankUnknown) return;
  bool ownThere = false;
  for (const auto& member : copy.members()) {
    if (member.cRank == rank) return;
    ownThere = ownThere || member.nDBID == kOwnId;
  }
  if (!(ownRankMoved && ownThere)) fail("the own rank is no member's");
}

struct Snapshot {
  std::vector<uint8_t> guild;
  std::vector<uint8_t> members;
  std::vector<uint32_t> rows;
  uint8_t selfRank = 0;
  int32_t selectRow = 0;
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const GuildCopy& copy) {
  Snapshot out;
  const auto* guild = reinterpret_cast<const uint8_t*>(&copy.guildData());
  out.guild.assign(guild, guild + sizeof copy.guildData());
  const auto* members = reinterpret_cast<const uint8_t*>(copy.members().data());
  out.members.assign(members, members + copy.members().size() * msg::kGuildMemberBytes);
  out.rows = copy.rows();
  out.selfRank = copy.selfRank();
  out.selectRow = copy.selectRow();
  return out;
}

// Whether the message decoded; when it did, it must encode back.
bool checkRecode(const std::vector<uint8_t>& message) {
  return fuzz_messages::RecodedLength(&msg::reencodeGuild, message, &fail) >= 0;
}

bool movesOwnRank(const std::vector<uint8_t>& message) {
  msg::GuildMemberState state;
  return message.size() >= 2 && (message[0] | message[1] << 8) == msg::kGuildMemberState &&
         msg::decode(message.data(), static_cast<uint32_t>(message.size()), state) >= 0 &&
         state.kind == msg::GuildMemberState::kRank && state.member == kOwnId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  GuildCopy::sortType = GuildCopy::kByName;
  GuildCopy::lastRow = 0;
  FuzzPort port;
  GuildCopy copy(port);
  bool ownRankMoved = false;
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t pick = data[at];
    const uint16_t id = kMessages[(pick & 0x7F) % kMessages.size()];
    port.withOffline = (pick & 0x80) != 0;
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    std::vector<uint8_t> message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + body);
    at += body;
    const Snapshot before = snapshot(copy);
    const bool decoded = checkRecode(message);
    const int32_t result = copy.handle(id, message.data(), static_cast<uint32_t>(message.size()));
    if (!decoded && (result != -1 || !(snapshot(copy) == before)))
      fail("a refused message changed the copy");
    if (copy.selfRank() != before.selfRank) ownRankMoved = false;
    if (decoded && movesOwnRank(message)) ownRankMoved = true;
    checkRows(copy);
    checkSelfRank(copy, ownRankMoved);
    // Column by column, as the headers sort it.
    GuildCopy::sortType = pick % 5;
    copy.refreshMemberList(copy.selectRow());
    checkRows(copy);
    checkRebuilt(copy, port.withOffline);
  }
  GuildCopy::sortType = GuildCopy::kByName;
  return 0;
}
