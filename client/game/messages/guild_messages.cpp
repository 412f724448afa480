// The wire forms of the guild's messages and requests.
#include "client/game/messages/guild_messages.h"

#include <algorithm>
#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Turns the guild's messages and requests from wire bytes into structs and back, each write
// repeating the order of its read. Text travels as a fixed field, after its own length, or as a
// TrailingText, which may run to the message's end and so stands last wherever it is used. A few
// messages change shape with a value read earlier in them, and that value must be set before the
// rest is read or written. reencodeGuild picks the type by id from the list near the end, which
// must name the same types as the instantiation lines.
bool readSizedText(MessageReader& r, uint32_t size, std::string& text) {
  const uint8_t* where = nullptr;
  if (!r.view(where, size)) return false;
  text.assign(reinterpret_cast<const char*>(where), size);
  return true;
}

}  // namespace

bool TrailingText::read(MessageReader& r) {
  const uint32_t available = r.remaining();
  // With nothing left there is nothing to search, so memchr is not called and the text comes out
  // empty and unterminated.
  const void* zero = available == 0 ? nullptr : std::memchr(r.here(), 0, available);
  // Whether the zero came is remembered so that write can give back the same bytes: "Bob" with and
  // without its zero both give the text "Bob", and just this flag tells them apart.
  terminated = zero != nullptr;
  const auto size =
      terminated ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - r.here()) : available;
  if (!readSizedText(r, size, text)) return false;
  // The zero is not part of the text but has to be consumed, or one byte of the message would be
  // left unread.
  return !terminated || r.skip(1);
}
void TrailingText::write(MessageWriter& w) const {
  w.bytes(text.data(), text.size());
  if (terminated) w.u8(0);
}

// The guild record is copied straight into the struct, so the struct's memory layout is the wire
// layout. Moving a field or changing its padding changes the message.
bool GuildDataMessage::read(MessageReader& r) {
  return readField(r, unread) && r.bytes(&guild, kGuildDataBytes, kGuildDataBytes) && r.u8(reason);
}
void GuildDataMessage::write(MessageWriter& w) const {
  w.bytes(unread, sizeof unread);
  w.bytes(&guild, kGuildDataBytes);
  w.u8(reason);
}

// The guild's name is a fixed field, but the inviter's name has no stated length and must remain
// last.
bool GuildInvite::read(MessageReader& r) {
  return readMpid(r, inviter) && r.u32(guildId) && readField(r, guildName) && inviterName.read(r);
}
void GuildInvite::write(MessageWriter& w) const {
  writeMpid(w, inviter);
  w.u32(guildId);
  w.bytes(guildName, sizeof guildName);
  inviterName.write(w);
}

// The member record is copied whole, as the guild record is, and the same care for its layout
// applies.
bool GuildAddMember::read(MessageReader& r) {
  return r.bytes(&member, kGuildMemberBytes, kGuildMemberBytes) && r.u8(reason);
}
void GuildAddMember::write(MessageWriter& w) const {
  w.bytes(&member, kGuildMemberBytes);
  w.u8(reason);
}

// The kicker comes first. Both are 32-bit ids, so a swapped order would still read without an
// error.
bool GuildKick::read(MessageReader& r) { return r.u32(kicker) && r.u32(kicked); }
void GuildKick::write(MessageWriter& w) const {
  w.u32(kicker);
  w.u32(kicked);
}

bool GuildLeave::read(MessageReader& r) { return r.u32(member); }
void GuildLeave::write(MessageWriter& w) const { w.u32(member); }

bool GuildRank::read(MessageReader& r) { return r.u32(member) && r.u8(rank); }
void GuildRank::write(MessageWriter& w) const {
  w.u32(member);
  w.u8(rank);
}

bool GuildDismiss::read(MessageReader& r) { return r.i32(value) && r.u8(flag); }
void GuildDismiss::write(MessageWriter& w) const {
  w.u32(static_cast<uint32_t>(value));
  w.u8(flag);
}

// The leading 16-bit value is kept for write but is not used as a length; the text ends at its
// zero byte or at the message's end.
bool GuildAnnounce::read(MessageReader& r) { return r.u16(unread) && text.read(r); }
void GuildAnnounce::write(MessageWriter& w) const {
  w.u16(unread);
  text.write(w);
}

bool GuildMemberState::read(MessageReader& r) {
  if (!r.u32(kind) || !r.u32(member)) return false;
  // The kind decides the value's width: a wide one makes a body of 4 + 4 + 2 = 10 bytes, any other
  // 9. Reading the wrong width would leave a byte over or run short.
  if (wideValue(kind)) return r.u16(value);
  uint8_t narrow = 0;
  if (!r.u8(narrow)) return false;
  value = narrow;
  return true;
}
void GuildMemberState::write(MessageWriter& w) const {
  w.u32(kind);
  w.u32(member);
  // This must be the same test as in read. In the narrow form the value has to lie within 0 to
  // 255, since one byte carries it.
  if (wideValue(kind))
    w.u16(value);
  else
    w.u8(static_cast<uint8_t>(value));
}

bool GuildError::read(MessageReader& r) { return r.u8(code); }
void GuildError::write(MessageWriter& w) const { w.u8(code); }

// The text follows its 16-bit length and has no zero byte: the name "Bob" makes 1 + 2 + 3 = 6
// bytes.
bool GuildRankName::read(MessageReader& r) {
  uint16_t size = 0;
  return r.u8(rank) && r.u16(size) && readSizedText(r, size, name);
}
void GuildRankName::write(MessageWriter& w) const {
  w.u8(rank);
  w.u16(static_cast<uint16_t>(name.size()));
  w.bytes(name.data(), name.size());
}

bool GuildJoin::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(unread) && guildName.read(r);
}
void GuildJoin::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(unread);
  guildName.write(w);
}

bool GuildExit::read(MessageReader& r) { return readMpid(r, player); }
void GuildExit::write(MessageWriter& w) const { writeMpid(w, player); }

// The leading bytes are kept as they came so that write can repeat them. byId takes no argument
// and decides from the message itself, so the code and the kind are read before it is asked.
bool GuildBack::read(MessageReader& r) {
  if (!readField(r, unread) || !r.u8(code) || !r.u8(targetKind)) return false;
  return byId() ? r.u32(targetId) : targetName.read(r);
}
void GuildBack::write(MessageWriter& w) const {
  w.bytes(unread, sizeof unread);
  w.u8(code);
  w.u8(targetKind);
  if (byId())
    w.u32(targetId);
  else
    targetName.write(w);
}

bool GuildMemberName::read(MessageReader& r) { return r.u32(member) && name.read(r); }
void GuildMemberName::write(MessageWriter& w) const {
  w.u32(member);
  name.write(w);
}

// The field's size goes along with the name, since the request has a fixed length whatever the
// name's.
GuildCreateRequest GuildCreateRequest::named(std::string_view name) {
  GuildCreateRequest request;
  setFieldText(request.name, sizeof request.name, name);
  return request;
}
bool GuildCreateRequest::read(MessageReader& r) { return readField(r, name); }
void GuildCreateRequest::write(MessageWriter& w) const { w.bytes(name, sizeof name); }

std::string GuildInviteRequest::nameText() const {
  return fieldText(reinterpret_cast<const char*>(nameField.data()), nameField.size());
}
// The name field stays empty, which makes write send a length of 0, the mark of the id form.
GuildInviteRequest GuildInviteRequest::byId(uint32_t id) {
  GuildInviteRequest request;
  request.id = id;
  return request;
}
GuildInviteRequest GuildInviteRequest::byName(std::string_view name) {
  GuildInviteRequest request;
  // The name is cut before its zero byte is added, so the field holds at most kMostNameBytes + 1
  // bytes and its end is not lost.
  const size_t size = std::min(name.size(), kMostNameBytes);
  request.nameField.assign(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(size));
  // The zero also keeps an empty name apart from an id: its field is 1 byte long, not 0.
  request.nameField.push_back(0);
  return request;
}
bool GuildInviteRequest::read(MessageReader& r) {
  uint8_t size = 0;
  if (!r.u8(size)) return false;
  // A length of 0 means that an id follows. Otherwise the length counts the name's zero byte too:
  // "Bob" is sent as 4 and then four bytes.
  if (size == 0) return r.u32(id);
  return readBlock(r, nameField, size);
}
void GuildInviteRequest::write(MessageWriter& w) const {
  w.u8(static_cast<uint8_t>(nameField.size()));
  // byIdForm has to hold exactly when the length byte above is 0, or read would take the other
  // form.
  if (byIdForm())
    w.u32(id);
  else
    w.bytes(nameField.data(), nameField.size());
}

// The inviter and the guild id stand in the same order as in GuildInvite, with the answer after
// them.
bool GuildInviteAnswer::read(MessageReader& r) {
  return readMpid(r, inviter) && r.u32(guildId) && r.u8(accept);
}
void GuildInviteAnswer::write(MessageWriter& w) const {
  writeMpid(w, inviter);
  w.u32(guildId);
  w.u8(accept);
}

bool GuildKickRequest::read(MessageReader& r) { return r.u32(member); }
void GuildKickRequest::write(MessageWriter& w) const { w.u32(member); }

bool GuildLeaveRequest::read(MessageReader& r) { return r.u8(kind); }
void GuildLeaveRequest::write(MessageWriter& w) const { w.u8(kind); }

bool GuildRankRequest::read(MessageReader& r) { return r.u32(member) && r.u8(rank); }
void GuildRankRequest::write(MessageWriter& w) const {
  w.u32(member);
  w.u8(rank);
}

// Unlike GuildAnnounce, the request states its text's length, and that length is obeyed.
bool GuildAnnounceRequest::read(MessageReader& r) {
  uint16_t size = 0;
  return r.u16(size) && readSizedText(r, size, text);
}
void GuildAnnounceRequest::write(MessageWriter& w) const {
  w.u16(static_cast<uint16_t>(text.size()));
  w.bytes(text.data(), text.size());
}

bool GuildRankNameRequest::read(MessageReader& r) {
  uint16_t size = 0;
  return r.u8(rank) && r.u16(size) && readSizedText(r, size, name);
}
void GuildRankNameRequest::write(MessageWriter& w) const {
  w.u8(rank);
  w.u16(static_cast<uint16_t>(name.size()));
  w.bytes(name.data(), name.size());
}

namespace {

using GuildMessages =
    MessageList<GuildDataMessage, GuildInvite, GuildAddMember, GuildKick, GuildLeave, GuildRank,
                GuildDismiss, GuildAnnounce, GuildMemberState, GuildError, GuildRankName, GuildJoin,
                GuildExit, GuildBack, GuildMemberName, GuildCreateRequest, GuildInviteRequest,
                GuildInviteAnswer, GuildKickRequest, GuildLeaveRequest, GuildRankRequest,
                GuildAnnounceRequest, GuildRankNameRequest>;

}  // namespace

// known tells the caller whether the id belongs to one of the guild's types, apart from whether
// its body could be read.
bool reencodeGuild(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  return GuildMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(GuildDataMessage)
CVGAME_MESSAGE(GuildInvite)
CVGAME_MESSAGE(GuildAddMember)
CVGAME_MESSAGE(GuildKick)
CVGAME_MESSAGE(GuildLeave)
CVGAME_MESSAGE(GuildRank)
CVGAME_MESSAGE(GuildDismiss)
CVGAME_MESSAGE(GuildAnnounce)
CVGAME_MESSAGE(GuildMemberState)
CVGAME_MESSAGE(GuildError)
CVGAME_MESSAGE(GuildRankName)
CVGAME_MESSAGE(GuildJoin)
CVGAME_MESSAGE(GuildExit)
CVGAME_MESSAGE(GuildBack)
CVGAME_MESSAGE(GuildMemberName)
CVGAME_MESSAGE(GuildCreateRequest)
CVGAME_MESSAGE(GuildInviteRequest)
CVGAME_MESSAGE(GuildInviteAnswer)
CVGAME_MESSAGE(GuildKickRequest)
CVGAME_MESSAGE(GuildLeaveRequest)
CVGAME_MESSAGE(GuildRankRequest)
CVGAME_MESSAGE(GuildAnnounceRequest)
CVGAME_MESSAGE(GuildRankNameRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
