// The wire forms of the movement and ability messages, through the bounded
// reader.
#include "client/game/messages/movement_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the movement and ability messages as packed fields with no padding. Each read
// is a chain of && that runs left to right and stops at the first field that does not fit, so the
// order of the chain is the wire order and the matching write must repeat it. A half-filled
// message never reaches the caller, because the shared decode fills a local one and moves it out
// only on success. The messages that carry a player name it by an Mpid of two 32-bit words, and a
// vector is three floats.
bool PlayerOtherMove::read(MessageReader& r) {
  return readFloats(r, position) && readFloats(r, direction) && r.u32(unread) &&
         readMpid(r, player);
}
// unread is written back as it came, so a decoded message encodes to the same fields. The body is
// 12 + 12 + 4 + 8 = 36 bytes.
void PlayerOtherMove::write(MessageWriter& w) const {
  writeFloats(w, position);
  writeFloats(w, direction);
  w.u32(unread);
  writeMpid(w, player);
}

// Like PlayerOtherMove but without the extra word before the player, so the body is 32 bytes and
// the two layouts cannot stand in for each other.
bool PlayerPointFix::read(MessageReader& r) {
  return readFloats(r, position) && readFloats(r, direction) && readMpid(r, player);
}
void PlayerPointFix::write(MessageWriter& w) const {
  writeFloats(w, position);
  writeFloats(w, direction);
  writeMpid(w, player);
}

bool PlayerForceMove::read(MessageReader& r) { return readFloats(r, point) && r.f32(distance); }
void PlayerForceMove::write(MessageWriter& w) const {
  writeFloats(w, point);
  w.f32(distance);
}

// The id is the whole message; there is no body to read.
bool PlayerCanMove::read(MessageReader&) { return true; }
void PlayerCanMove::write(MessageWriter&) const {}

// Here the single byte comes after the player, whereas AbilityUseRunToPos has it before. Both
// bodies are 37 bytes long, so a length check would not notice a mix-up.
bool AbilityUse::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, target) &&
         readMpid(r, player) && r.u8(unread);
}
void AbilityUse::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, target);
  writeMpid(w, player);
  w.u8(unread);
}

// The unread field lies between speed and the player. It must be consumed at its full width, or
// the player would be read from the wrong bytes.
bool AbilityUseRun::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) && r.f32(speed) &&
         readField(r, unread) && readMpid(r, player);
}
void AbilityUseRun::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(speed);
  w.bytes(unread, sizeof unread);
  writeMpid(w, player);
}

bool AbilityUseRunToPos::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, destination) && r.u8(unread) &&
         readMpid(r, player);
}
void AbilityUseRunToPos::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, destination);
  w.u8(unread);
  writeMpid(w, player);
}

// turn takes the place that speed has in AbilityUseRun, but the player follows it directly: 4 + 12
// + 12 + 4 + 8 = 40 bytes.
bool AbilityUseTurnToDir::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) && r.f32(turn) &&
         readMpid(r, player);
}
void AbilityUseTurnToDir::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(turn);
  writeMpid(w, player);
}

// Two words stand between the jump vector and the player, which makes a body of 44 bytes.
bool AbilityUseJump::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, jump) && r.u32(first) &&
         r.u32(second) && readMpid(r, player);
}
void AbilityUseJump::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, jump);
  w.u32(first);
  w.u32(second);
  writeMpid(w, player);
}

// The report forms carry no player. This one is the common start, 28 bytes, that the run and turn
// reports extend.
bool AbilityReport::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction);
}
void AbilityReport::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
}

// moveAngle comes before speed. AbilityUseRun has speed directly after the direction, so the two
// layouts are not interchangeable.
bool RunReport::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) &&
         r.f32(moveAngle) && r.f32(speed) && r.u8(last);
}
void RunReport::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(moveAngle);
  w.f32(speed);
  w.u8(last);
}

bool RunToPosReport::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, destination) && r.u8(force);
}
void RunToPosReport::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, destination);
  w.u8(force);
}

bool TurnReport::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) && r.f32(turn);
}
void TurnReport::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(turn);
}

// Begins with first where the other reports have ability, and the remaining two words follow the
// vectors: 4 + 12 + 12 + 4 + 4 = 36 bytes.
bool JumpReport::read(MessageReader& r) {
  return r.u32(first) && readFloats(r, position) && readFloats(r, direction) && r.u32(second) &&
         r.u32(third);
}
void JumpReport::write(MessageWriter& w) const {
  w.u32(first);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.u32(second);
  w.u32(third);
}

// Unlike the other messages with a player, this one has the player before the vector, after a
// 16-bit field.
bool PlayerTurnToTarget::read(MessageReader& r) {
  return r.u16(unread) && readMpid(r, player) && readFloats(r, direction);
}
void PlayerTurnToTarget::write(MessageWriter& w) const {
  w.u16(unread);
  writeMpid(w, player);
  writeFloats(w, direction);
}

namespace {

using MovementMessages = MessageList<PlayerOtherMove, PlayerPointFix, PlayerForceMove,
                                     PlayerCanMove, AbilityUse, AbilityUseRun, AbilityUseRunToPos,
                                     AbilityUseTurnToDir, AbilityUseJump, PlayerTurnToTarget>;

}  // namespace

// Tries only the types in MovementMessages. The five report types are not in that list, so they
// are reached through decode and encode directly.
bool reencodeMovement(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                      bool& known) {
  return MovementMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// Each line emits decode and encode for one type in this unit, the reports included. A new message
// needs a line here, and a place in the list if reencodeMovement is to handle it.
CVGAME_MESSAGE(PlayerOtherMove)
CVGAME_MESSAGE(PlayerPointFix)
CVGAME_MESSAGE(PlayerForceMove)
CVGAME_MESSAGE(PlayerCanMove)
CVGAME_MESSAGE(AbilityUse)
CVGAME_MESSAGE(AbilityUseRun)
CVGAME_MESSAGE(AbilityUseRunToPos)
CVGAME_MESSAGE(AbilityUseTurnToDir)
CVGAME_MESSAGE(AbilityUseJump)
CVGAME_MESSAGE(PlayerTurnToTarget)
CVGAME_MESSAGE(AbilityReport)
CVGAME_MESSAGE(RunReport)
CVGAME_MESSAGE(RunToPosReport)
CVGAME_MESSAGE(TurnReport)
CVGAME_MESSAGE(JumpReport)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
