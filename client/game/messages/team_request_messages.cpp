// The wire forms of the game object's team messages.
#include "client/game/messages/team_request_messages.h"

#include <algorithm>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the team messages of the game object, most of them a few ids followed by small
// codes or flags, and re-encodes one by its id. Each read takes its fields in wire order and stops
// at the first that fails, and each write repeats that order. The type list near the end serves
// the lookup by id, while the instantiations after it make decode and encode available to other
// sources.
bool TeamRequest::read(MessageReader& r) { return readMpid(r, requester); }
void TeamRequest::write(MessageWriter& w) const { writeMpid(w, requester); }

bool TeamAnswer::read(MessageReader& r) { return readMpid(r, requester) && r.u16(code); }
void TeamAnswer::write(MessageWriter& w) const {
  writeMpid(w, requester);
  w.u16(code);
}

// The person comes first and the team second, here and in PlayerTeamInfo; TeamAddPlayer and
// TeamLeave put the team first. The ids share one type, so a swap would compile and keep the
// length.
bool PlayerTeamCreate::read(MessageReader& r) { return readMpid(r, creator) && readMpid(r, team); }
void PlayerTeamCreate::write(MessageWriter& w) const {
  writeMpid(w, creator);
  writeMpid(w, team);
}

bool PlayerTeamInfo::read(MessageReader& r) {
  return readMpid(r, player) && readMpid(r, team) && r.u8(unread) && r.u8(announce);
}
void PlayerTeamInfo::write(MessageWriter& w) const {
  writeMpid(w, player);
  writeMpid(w, team);
  // This byte is carried only so that the message can be written back as it was received.
  w.u8(unread);
  w.u8(announce);
}

bool TeamAddPlayer::read(MessageReader& r) {
  return readMpid(r, team) && readMpid(r, member) && r.u8(unread) && r.u8(announce);
}
void TeamAddPlayer::write(MessageWriter& w) const {
  writeMpid(w, team);
  writeMpid(w, member);
  w.u8(unread);
  w.u8(announce);
}

bool TeamLeave::read(MessageReader& r) {
  return readMpid(r, team) && readMpid(r, member) && r.i8(kind) && r.u8(flag);
}
void TeamLeave::write(MessageWriter& w) const {
  writeMpid(w, team);
  writeMpid(w, member);
  // The signed kind keeps its bit pattern: -1 goes out as 0xFF, and i8 reads that back as -1.
  w.u8(static_cast<uint8_t>(kind));
  w.u8(flag);
}

// The name ends at its field or at the message's end.
bool TeamName::read(MessageReader& r) {
  // Taking the smaller of the two lengths lets a short message give a short name instead of
  // failing. Bytes beyond the room are left unread.
  return readMpid(r, team) && readBlock(r, name, std::min(r.remaining(), kTeamNameRoom));
}
void TeamName::write(MessageWriter& w) const {
  writeMpid(w, team);
  // A name set by code may be longer than the field, so the limit is applied on writing too.
  // Shorter names are not padded. The explicit size_t is needed because std::min wants both
  // arguments of one type.
  w.bytes(name.data(), std::min<size_t>(name.size(), kTeamNameRoom));
}

bool TeamMessage::read(MessageReader& r) { return r.i16(code); }
// The code is signed in memory; -2 is written as 0xFFFE and read back as -2.
void TeamMessage::write(MessageWriter& w) const { w.u16(static_cast<uint16_t>(code)); }

bool OthersHp::read(MessageReader& r) { return readMpid(r, member) && r.i32(hp) && r.i32(maxHp); }
void OthersHp::write(MessageWriter& w) const {
  writeMpid(w, member);
  // Both values are read as signed, so the cast only hands their bits to the unsigned writer.
  w.u32(static_cast<uint32_t>(hp));
  w.u32(static_cast<uint32_t>(maxHp));
}

namespace {

using TeamRequestMessages = MessageList<TeamRequest, TeamAnswer, PlayerTeamCreate, PlayerTeamInfo,
                                        TeamAddPlayer, TeamLeave, TeamName, TeamMessage, OthersHp>;

}  // namespace

bool reencodeTeamRequest(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                         bool& known) {
  return TeamRequestMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// These types are listed by hand, so a new message needs a line here as well as an entry in
// TeamRequestMessages.
CVGAME_MESSAGE(TeamRequest)
CVGAME_MESSAGE(TeamAnswer)
CVGAME_MESSAGE(PlayerTeamCreate)
CVGAME_MESSAGE(PlayerTeamInfo)
CVGAME_MESSAGE(TeamAddPlayer)
CVGAME_MESSAGE(TeamLeave)
CVGAME_MESSAGE(TeamName)
CVGAME_MESSAGE(TeamMessage)
CVGAME_MESSAGE(OthersHp)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
