// The wire forms of the team manager's requests, and the one re-encoder of
// every team message and request.
#include <cstring>

#include "client/game/messages/team_messages.h"
#include "message_codec.h"
#include "team_message_fields.h"

namespace cvgame::msg {

using namespace codec;
using namespace team_fields;

// Turns the requests of the team manager into bytes and back, field by field, and re-encodes a
// message of either team list by its id. Each read is one && chain, so fields are taken in wire
// order and the first failure stops the rest, leaving the later members as they were. The matching
// write puts out the same fields in the same order, and the two must be changed together. Requests
// of the same form share a macro that defines both methods. At the end, reencodeTeam picks the
// type for an id, and the templates for the requests are instantiated.
bool TeamRequestCreate::read(MessageReader& r) {
  return readField(r, name) && readField(r, password) && r.u32(lootMode) && r.u32(assignRare) &&
         r.u32(assignMode) && readField(r, zero);
}
void TeamRequestCreate::write(MessageWriter& w) const {
  // The whole array goes out, not just the text up to its zero, because the reader takes the field
  // at its fixed width. The sizeof is right only while name is an array member; with a pointer or
  // a Bytes it would give the wrong length.
  w.bytes(name, sizeof name);
  w.bytes(password, sizeof password);
  w.u32(lootMode);
  // assignRare comes before assignMode here, while TeamInfo carries them the other way round. All
  // three settings are 32 bits wide, so a swap would keep the length and still decode, only with
  // the values exchanged.
  w.u32(assignRare);
  w.u32(assignMode);
  // These bytes are kept as they were read and not checked or cleared, so a re-encoded request
  // repeats them exactly.
  w.bytes(zero, sizeof zero);
}

// Unlike most requests here, this one and TeamRequestCreate start without a TeamRequestHead: the
// team id is the first thing on the wire.
bool TeamRequestJoin::read(MessageReader& r) { return readMpid(r, tid) && readField(r, password); }
void TeamRequestJoin::write(MessageWriter& w) const {
  writeMpid(w, tid);
  w.bytes(password, sizeof password);
}

// Defines read and write for a request made of the head, the team id and one byte. A type used
// with it must name its members head, tid and value, since the macro refers to them directly.
#define CVGAME_TEAM_TID_BYTE_CODEC(Type)                         \
  bool Type::read(MessageReader& r) {                            \
    return readHead(r, head) && readMpid(r, tid) && r.u8(value); \
  }                                                              \
  void Type::write(MessageWriter& w) const {                     \
    writeHead(w, head);                                          \
    writeMpid(w, tid);                                           \
    w.u8(value);                                                 \
  }
// Each use expands to two full function definitions, which is why no semicolon follows. The macro
// is undefined after its last use, so its name cannot leak into later code.
CVGAME_TEAM_TID_BYTE_CODEC(TeamRequestLeave)
CVGAME_TEAM_TID_BYTE_CODEC(TeamRequestChangeCaptain)
CVGAME_TEAM_TID_BYTE_CODEC(TeamRequestKickMember)
CVGAME_TEAM_TID_BYTE_CODEC(TeamRequestShowName)
#undef CVGAME_TEAM_TID_BYTE_CODEC

#define CVGAME_TEAM_TID_NAME_CODEC(Type)                                 \
  bool Type::read(MessageReader& r) {                                    \
    return readHead(r, head) && readMpid(r, tid) && readField(r, name_); \
  }                                                                      \
  void Type::write(MessageWriter& w) const {                             \
    writeHead(w, head);                                                  \
    writeMpid(w, tid);                                                   \
    w.bytes(name_, sizeof name_);                                        \
  }
CVGAME_TEAM_TID_NAME_CODEC(TeamRequestInvite)
CVGAME_TEAM_TID_NAME_CODEC(TeamRequestInviteRequest)
#undef CVGAME_TEAM_TID_NAME_CODEC

#define CVGAME_TEAM_TWO_NAMES_CODEC(Type)                                    \
  bool Type::read(MessageReader& r) {                                        \
    return readHead(r, head) && readField(r, first) && readField(r, second); \
  }                                                                          \
  void Type::write(MessageWriter& w) const {                                 \
    writeHead(w, head);                                                      \
    w.bytes(first, sizeof first);                                            \
    w.bytes(second, sizeof second);                                          \
  }
CVGAME_TEAM_TWO_NAMES_CODEC(TeamRequestAcceptInvite)
CVGAME_TEAM_TWO_NAMES_CODEC(TeamRequestRefuseInvite)
CVGAME_TEAM_TWO_NAMES_CODEC(TeamRequestAcceptInviteRequest)
CVGAME_TEAM_TWO_NAMES_CODEC(TeamRequestRefuseInviteRequest)
#undef CVGAME_TEAM_TWO_NAMES_CODEC

bool TeamRequestAcceptInviteJoin::read(MessageReader& r) {
  // The shortest request with a team id: the head and the id are all it carries.
  return readHead(r, head) && readMpid(r, tid);
}
void TeamRequestAcceptInviteJoin::write(MessageWriter& w) const {
  writeHead(w, head);
  writeMpid(w, tid);
}

bool TeamRequestSetName::read(MessageReader& r) {
  // The same layout as the two invite requests above, but the member is called name and not name_,
  // so their macro does not fit it.
  return readHead(r, head) && readMpid(r, tid) && readField(r, name);
}
void TeamRequestSetName::write(MessageWriter& w) const {
  writeHead(w, head);
  writeMpid(w, tid);
  w.bytes(name, sizeof name);
}

bool TeamRequestSetPassword::read(MessageReader& r) {
  return readHead(r, head) && readMpid(r, tid) && readField(r, password);
}
void TeamRequestSetPassword::write(MessageWriter& w) const {
  writeHead(w, head);
  writeMpid(w, tid);
  // The password is written at its full field width, so its length on the wire does not depend on
  // the text in it.
  w.bytes(password, sizeof password);
}

// The value is 32 bits wide here, while the byte form further up uses 8. Moving a type from one
// macro to the other changes the length of its message by three bytes.
#define CVGAME_TEAM_SETTING_CODEC(Type)                           \
  bool Type::read(MessageReader& r) {                             \
    return readHead(r, head) && readMpid(r, tid) && r.u32(value); \
  }                                                               \
  void Type::write(MessageWriter& w) const {                      \
    writeHead(w, head);                                           \
    writeMpid(w, tid);                                            \
    w.u32(value);                                                 \
  }
// The three settings that TeamRequestCreate sends together can each be sent alone in this form.
CVGAME_TEAM_SETTING_CODEC(TeamRequestSetLootMode)
CVGAME_TEAM_SETTING_CODEC(TeamRequestSetAssignMode)
CVGAME_TEAM_SETTING_CODEC(TeamRequestSetAssignRare)
#undef CVGAME_TEAM_SETTING_CODEC

bool TeamRequestTeamInfo::read(MessageReader& r) {
  // Two plain 32-bit values follow the head; no team id is read in this request.
  return readHead(r, head) && r.u32(first) && r.u32(second);
}
void TeamRequestTeamInfo::write(MessageWriter& w) const {
  writeHead(w, head);
  w.u32(first);
  w.u32(second);
}

// The head is followed by the slot byte alone. The server messages about calls have a macro of the
// same name in their own source, but that form has no head, so the two definitions are not
// interchangeable.
#define CVGAME_TEAM_CALL_CODEC(Type)                                            \
  bool Type::read(MessageReader& r) { return readHead(r, head) && r.u8(slot); } \
  void Type::write(MessageWriter& w) const {                                    \
    writeHead(w, head);                                                         \
    w.u8(slot);                                                                 \
  }
CVGAME_TEAM_CALL_CODEC(TeamRequestCallMember)
CVGAME_TEAM_CALL_CODEC(TeamRequestMemberInCallState)
CVGAME_TEAM_CALL_CODEC(TeamRequestAcceptCall)
CVGAME_TEAM_CALL_CODEC(TeamRequestRefuseCall)
#undef CVGAME_TEAM_CALL_CODEC

namespace {

using TeamServerMessages = MessageList<
    TeamRefuseInvite, TeamAcceptInviteRequest, TeamRefuseInviteRequest, TeamInviteRequest,
    TeamInvitePlayerOk, TeamInfoList, TeamChangeCaptain, TeamKickMember, TeamCreate, TeamDismiss,
    TeamResetAllMapImpl, TeamAddMember, TeamSetName, TeamSetPassword, TeamShowName,
    TeamPlayerMemberCount, TeamPlayerCaptain, TeamSetLootMode, TeamSetAssignMode, TeamSetAssignRare,
    TeamInvite, TeamError, TeamInfo, TeamMembers, TeamMemberPro, TeamMemberPros, TeamPlayerTeam,
    TeamPlayerTeamDismiss, TeamPlayerLeaveTeam, TeamMemberInCallState, TeamMemberInBattle,
    TeamMemberCallRequest, TeamMemberRefuseCall, TeamMapImpl, TeamShareQuest, TeamShareQuestInfo>;
using TeamRequests =
    MessageList<TeamRequestCreate, TeamRequestJoin, TeamRequestLeave, TeamRequestChangeCaptain,
                TeamRequestKickMember, TeamRequestShowName, TeamRequestInvite,
                TeamRequestInviteRequest, TeamRequestAcceptInvite, TeamRequestRefuseInvite,
                TeamRequestAcceptInviteRequest, TeamRequestRefuseInviteRequest,
                TeamRequestAcceptInviteJoin, TeamRequestSetName, TeamRequestSetPassword,
                TeamRequestSetLootMode, TeamRequestSetAssignMode, TeamRequestSetAssignRare,
                TeamRequestTeamInfo, TeamRequestCallMember, TeamRequestMemberInCallState,
                TeamRequestAcceptCall, TeamRequestRefuseCall>;

}  // namespace

// The id is looked up among the server messages first and among the requests second. An id found
// in the first list would therefore hide the same id in the second.
bool reencodeTeam(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  const bool done = TeamServerMessages::reencode(id, data, length, out, read, known);
  // The test is on known and not on done: a server message whose bytes fail to decode gives known
  // true and done false, and that failure is the answer. Testing done would send its bytes on to
  // the request list.
  if (known) return done;
  return TeamRequests::reencode(id, data, length, out, read, known);
}

// Explicit instantiation emits the code of decode and encode for M in this object file, so other
// sources can link to them with only the declarations.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// The list macro applies CVGAME_MESSAGE to each request: X(TeamRequestJoin) becomes the decode and
// encode instantiations for TeamRequestJoin. A new request has to be added both to that list and
// to TeamRequests above, as neither is derived from the other.
CVGAME_TEAM_REQUESTS(CVGAME_MESSAGE)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
