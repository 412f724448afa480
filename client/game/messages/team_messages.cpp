// The wire forms of the team messages that the servers send.
#include "client/game/messages/team_messages.h"

#include <cstring>

#include "message_codec.h"
#include "team_message_fields.h"

namespace cvgame::msg {

using namespace codec;
using namespace team_fields;

// Reads and writes the messages about teams that come from the servers, and turns a raw name tail
// into text. Fields are read in wire order up to the first failure, and each write mirrors its
// read. Some names are fixed-width arrays, written whole with sizeof, while others are a Bytes
// tail that takes the rest of the message and is written at its own size. Lists and records are
// kept as raw bytes beside the counts that came with them, so that writing gives back what was
// read.
std::string tailName(const Bytes& tail) {
  if (tail.empty()) return {};
  // A name field holds 30 characters and its zero.
  const size_t room =
      tail.size() < kTeamPlayerNameField - 1 ? tail.size() : kTeamPlayerNameField - 1;
  // The tail need not contain a zero, so the length is passed along with the pointer. By the limit
  // above, a tail of 12 bytes gives a room of 12, and one of 40 bytes gives 30. The empty case has
  // already returned, so the pointer is to real bytes.
  return fieldText(reinterpret_cast<const char*>(tail.data()), room);
}

// The name is the whole message, with no length in front. It is a Bytes here, so the write uses
// size() and not sizeof, which would measure the container object.
#define CVGAME_TEAM_NAME_CODEC(Type)                               \
  bool Type::read(MessageReader& r) { return readRest(r, name_); } \
  void Type::write(MessageWriter& w) const { w.bytes(name_.data(), name_.size()); }
// An empty message is simply an empty name for these types, and tailName turns that into an empty
// string.
CVGAME_TEAM_NAME_CODEC(TeamRefuseInvite)
CVGAME_TEAM_NAME_CODEC(TeamAcceptInviteRequest)
CVGAME_TEAM_NAME_CODEC(TeamRefuseInviteRequest)
#undef CVGAME_TEAM_NAME_CODEC

#define CVGAME_TEAM_TWO_NAMES_CODEC(Type)                                                  \
  bool Type::read(MessageReader& r) { return readField(r, first) && readRest(r, second); } \
  void Type::write(MessageWriter& w) const {                                               \
    w.bytes(first, sizeof first);                                                          \
    w.bytes(second.data(), second.size());                                                 \
  }
CVGAME_TEAM_TWO_NAMES_CODEC(TeamInviteRequest)
CVGAME_TEAM_TWO_NAMES_CODEC(TeamInvitePlayerOk)
#undef CVGAME_TEAM_TWO_NAMES_CODEC

bool TeamInfoList::read(MessageReader& r) {
  // The count is the one field that must be present; the entries after it may be fewer than it
  // says.
  if (!r.i32(count)) return false;
  // The count is signed and comes from the server: entries are taken only
  // as far as both the count and the message reach.
  const uint32_t inside = r.remaining() / kTeamInfoListEntrySize;
  // The sign is tested before the cast, because -1 cast to unsigned would become 4294967295 and
  // ask for all the entries that fit.
  const uint32_t wanted = count > 0 ? static_cast<uint32_t>(count) : 0;
  // With a count of 5 and room for 3 whole entries, 3 are read and count stays 5, so a walk over
  // the entries must be bounded by entries.size(). The product cannot overflow, as it is at most
  // the number of remaining bytes. A partial entry at the end is left unread.
  return readBlock(r, entries, (wanted < inside ? wanted : inside) * kTeamInfoListEntrySize);
}
void TeamInfoList::write(MessageWriter& w) const {
  // The received count is written back, not one worked out from entries, so a count that was
  // negative or too large survives a round trip.
  w.u32(static_cast<uint32_t>(count));
  w.bytes(entries.data(), entries.size());
}

// The form for a message that points at one member: the team id, then the slot byte.
#define CVGAME_TEAM_SLOT_CODEC(Type)                                           \
  bool Type::read(MessageReader& r) { return readMpid(r, tid) && r.u8(slot); } \
  void Type::write(MessageWriter& w) const {                                   \
    writeMpid(w, tid);                                                         \
    w.u8(slot);                                                                \
  }
CVGAME_TEAM_SLOT_CODEC(TeamChangeCaptain)
CVGAME_TEAM_SLOT_CODEC(TeamKickMember)
#undef CVGAME_TEAM_SLOT_CODEC

bool TeamCreate::read(MessageReader& r) {
  // Up to assignMode this follows the layout of TeamRequestCreate, including assignRare before
  // assignMode. The team id and the creator's id come only after the fixed block, so both stay
  // unset if the message ends early.
  return readField(r, name) && readField(r, password) && r.u32(lootMode) && r.u32(assignRare) &&
         r.u32(assignMode) && readField(r, unread) && readMpid(r, tid) && readMpid(r, creator);
}
void TeamCreate::write(MessageWriter& w) const {
  w.bytes(name, sizeof name);
  w.bytes(password, sizeof password);
  w.u32(lootMode);
  w.u32(assignRare);
  w.u32(assignMode);
  w.bytes(unread, sizeof unread);
  writeMpid(w, tid);
  writeMpid(w, creator);
}

bool TeamDismiss::read(MessageReader& r) { return readMpid(r, tid); }
void TeamDismiss::write(MessageWriter& w) const { writeMpid(w, tid); }
bool TeamResetAllMapImpl::read(MessageReader& r) { return readMpid(r, tid); }
void TeamResetAllMapImpl::write(MessageWriter& w) const { writeMpid(w, tid); }

// The stated length and the record are stored separately and not compared. If the length says 100
// and 80 bytes follow, record holds 80 and recordLength stays 100, so whoever parses the record
// must go by its real size.
bool TeamAddMember::read(MessageReader& r) { return r.u16(recordLength) && readRest(r, record); }
void TeamAddMember::write(MessageWriter& w) const {
  w.u16(recordLength);
  w.bytes(record.data(), record.size());
}

bool TeamSetName::read(MessageReader& r) {
  // The dbid stands last, after the fixed name field, whereas in the matching request it comes
  // first as part of the head.
  return readMpid(r, tid) && readField(r, name) && r.u32(dbid);
}
void TeamSetName::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.bytes(name, sizeof name);
  w.u32(dbid);
}

bool TeamSetPassword::read(MessageReader& r) {
  return readMpid(r, tid) && readField(r, password) && r.u32(dbid);
}
void TeamSetPassword::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.bytes(password, sizeof password);
  w.u32(dbid);
}

// The byte sits between the team id and the dbid, so dbid starts at an odd distance from the id
// and has to be read field by field, not through a struct laid over the bytes.
#define CVGAME_TEAM_BYTE_DBID_CODEC(Type)                                                      \
  bool Type::read(MessageReader& r) { return readMpid(r, tid) && r.u8(value) && r.u32(dbid); } \
  void Type::write(MessageWriter& w) const {                                                   \
    writeMpid(w, tid);                                                                         \
    w.u8(value);                                                                               \
    w.u32(dbid);                                                                               \
  }
CVGAME_TEAM_BYTE_DBID_CODEC(TeamShowName)
CVGAME_TEAM_BYTE_DBID_CODEC(TeamPlayerMemberCount)
CVGAME_TEAM_BYTE_DBID_CODEC(TeamPlayerCaptain)
#undef CVGAME_TEAM_BYTE_DBID_CODEC

#define CVGAME_TEAM_SETTING_CODEC(Type)                                          \
  bool Type::read(MessageReader& r) { return readMpid(r, tid) && r.u32(value); } \
  void Type::write(MessageWriter& w) const {                                     \
    writeMpid(w, tid);                                                           \
    w.u32(value);                                                                \
  }
CVGAME_TEAM_SETTING_CODEC(TeamSetLootMode)
CVGAME_TEAM_SETTING_CODEC(TeamSetAssignMode)
CVGAME_TEAM_SETTING_CODEC(TeamSetAssignRare)
#undef CVGAME_TEAM_SETTING_CODEC

bool TeamInvite::read(MessageReader& r) { return readMpid(r, tid) && readRest(r, name_); }
void TeamInvite::write(MessageWriter& w) const {
  writeMpid(w, tid);
  // The name has no length of its own; its end is the end of the message, so nothing may be
  // written after it.
  w.bytes(name_.data(), name_.size());
}

bool TeamError::read(MessageReader& r) {
  if (!r.u32(code)) return false;
  // The presence of the second part is judged by size alone and remembered, because write needs to
  // know which of the two forms it came in.
  hasName = r.remaining() >= sizeof unread;
  // The codes that name a player need the bytes before the name.
  if (!hasName) return !namesPlayer(code);
  // Once the fixed bytes are there, the name itself may be empty. That still counts as hasName,
  // even for a code that names a player.
  return readField(r, unread) && readRest(r, name_);
}
void TeamError::write(MessageWriter& w) const {
  w.u32(code);
  // The short form ends after the code. Writing the fixed bytes here as well would turn a 4-byte
  // message into the long form.
  if (!hasName) return;
  w.bytes(unread, sizeof unread);
  w.bytes(name_.data(), name_.size());
}

bool TeamInfo::read(MessageReader& r) {
  // The settings run lootMode, assignMode, assignRare, which is not the order in TeamCreate.
  // Copying the chain from one message to the other would exchange two values without any read
  // failing.
  return readMpid(r, tid) && readField(r, name) && readField(r, password) && r.u8(captain) &&
         r.u8(nameShow) && r.u32(lootMode) && r.u32(assignMode) && r.u32(assignRare) &&
         readField(r, headIcons);
}
void TeamInfo::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.bytes(name, sizeof name);
  w.bytes(password, sizeof password);
  w.u8(captain);
  w.u8(nameShow);
  w.u32(lootMode);
  w.u32(assignMode);
  w.u32(assignRare);
  w.bytes(headIcons, sizeof headIcons);
}

bool TeamMembers::read(MessageReader& r) {
  // The records are not split up here, and count is not checked against their size. A reader of
  // the records has to bound itself by both.
  return readMpid(r, tid) && r.u8(count) && readRest(r, records);
}
void TeamMembers::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.u8(count);
  w.bytes(records.data(), records.size());
}

bool TeamMemberPro::read(MessageReader& r) {
  // The size is needed only to take the value, so it is not a member; write derives it again from
  // value.size() and the two cannot drift apart.
  uint32_t size = 0;
  return readMpid(r, tid) && r.u8(type) && r.u8(slot) && r.u32(size) && readBlock(r, value, size);
}
void TeamMemberPro::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.u8(type);
  w.u8(slot);
  w.u32(static_cast<uint32_t>(value.size()));
  w.bytes(value.data(), value.size());
}

bool TeamMemberPros::read(MessageReader& r) {
  // Here the slot comes before the count, and the entries run to the end of the message without a
  // total size, unlike the single value of TeamMemberPro.
  return readMpid(r, tid) && r.u8(slot) && r.u8(count) && readRest(r, entries);
}
void TeamMemberPros::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.u8(slot);
  w.u8(count);
  w.bytes(entries.data(), entries.size());
}

bool TeamPlayerTeam::read(MessageReader& r) {
  // The player is given as a 32-bit dbid in front of the team id, while the two messages below use
  // a full id for the character.
  return r.u32(dbid) && readMpid(r, tid) && r.u8(slot);
}
void TeamPlayerTeam::write(MessageWriter& w) const {
  w.u32(dbid);
  writeMpid(w, tid);
  w.u8(slot);
}

bool TeamPlayerTeamDismiss::read(MessageReader& r) {
  // Both ids have the same type, so the compiler would not notice if they were swapped; the
  // character comes first.
  return readMpid(r, character) && readMpid(r, tid);
}
void TeamPlayerTeamDismiss::write(MessageWriter& w) const {
  writeMpid(w, character);
  writeMpid(w, tid);
}

bool TeamPlayerLeaveTeam::read(MessageReader& r) {
  return readMpid(r, character) && readMpid(r, tid) && r.u8(slot);
}
void TeamPlayerLeaveTeam::write(MessageWriter& w) const {
  writeMpid(w, character);
  writeMpid(w, tid);
  w.u8(slot);
}

// The whole message is one slot byte, without a team id.
#define CVGAME_TEAM_CALL_CODEC(Type)                       \
  bool Type::read(MessageReader& r) { return r.u8(slot); } \
  void Type::write(MessageWriter& w) const { w.u8(slot); }
CVGAME_TEAM_CALL_CODEC(TeamMemberInCallState)
CVGAME_TEAM_CALL_CODEC(TeamMemberInBattle)
CVGAME_TEAM_CALL_CODEC(TeamMemberCallRequest)
CVGAME_TEAM_CALL_CODEC(TeamMemberRefuseCall)
#undef CVGAME_TEAM_CALL_CODEC

bool TeamMapImpl::read(MessageReader& r) { return readMpid(r, tid) && readField(r, entries); }
void TeamMapImpl::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.bytes(entries, sizeof entries);
}

bool TeamShareQuest::read(MessageReader& r) { return r.u32(first) && r.u16(second); }
void TeamShareQuest::write(MessageWriter& w) const {
  w.u32(first);
  w.u16(second);
}

bool TeamShareQuestInfo::read(MessageReader& r) {
  // The start is the same as in TeamShareQuest, with one more byte: 4 + 2 + 1 = 7 bytes against 6.
  return r.u32(first) && r.u16(second) && r.u8(third);
}
void TeamShareQuestInfo::write(MessageWriter& w) const {
  w.u32(first);
  w.u16(second);
  w.u8(third);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// Emits decode and encode for each type in the server list. The id lookup in reencodeTeam uses a
// separate list, so a new message has to be entered in both.
CVGAME_TEAM_SERVER_MESSAGES(CVGAME_MESSAGE)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
