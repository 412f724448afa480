// The wire forms of the player notices, through the bounded reader.
#include "client/game/messages/player_notice_messages.h"

#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Builds text from the raw freeText bytes through fieldText. The early return keeps an empty
// block, whose data() may be null, away from that call.
std::string PlayerInfo::freeTextText() const {
  if (freeText.empty()) return "";
  return fieldText(reinterpret_cast<const char*>(freeText.data()), freeText.size());
}

// The && chain reads the fields in wire order and stops at the first failure, leaving the earlier
// fields already overwritten. The free text has no length of its own: it takes whatever remains
// after unread2, so it has to stay last.
bool PlayerInfo::read(MessageReader& r) {
  return readField(r, name) && r.u32(classCode) && readField(r, unread1) && r.u8(sex) &&
         r.i16(level) && r.u16(mapId) && r.u8(unread2) &&
         readBlock(r, freeText, static_cast<uint32_t>(r.remaining()));
}
void PlayerInfo::write(MessageWriter& w) const {
  w.bytes(name, sizeof name);
  w.u32(classCode);
  w.bytes(unread1, sizeof unread1);
  w.u8(sex);
  // level is signed in memory but goes out through the unsigned writer. The cast keeps the bits,
  // so -1 is sent as 0xFFFF and i16 reads it back as -1.
  w.u16(static_cast<uint16_t>(level));
  w.u16(mapId);
  w.u8(unread2);
  w.bytes(freeText.data(), freeText.size());
}

// The count is checked against the bytes left before entries is resized, so a short message fails
// without allocating for it. The loop takes five bytes an entry, a one-byte id and a four-byte
// value, and kEntrySize has to match that: three entries need 15 bytes.
bool PlayerPropertyInteger::read(MessageReader& r) {
  uint8_t count = 0;
  if (!readMpid(r, player) || !r.u8(count) || !r.fits(uint64_t{count} * kEntrySize)) return false;
  entries.resize(count);
  for (Entry& entry : entries)
    if (!r.u8(entry.id) || !r.u32(entry.value)) return false;
  return true;
}
void PlayerPropertyInteger::write(MessageWriter& w) const {
  writeMpid(w, player);
  // The count travels as one byte, so a message can describe at most 255 entries.
  w.u8(static_cast<uint8_t>(entries.size()));
  for (const Entry& entry : entries) {
    w.u8(entry.id);
    w.u32(entry.value);
  }
}

// The record is kept as raw bytes up to the end of the message. At least one byte must follow the
// player, so a message holding the player alone is refused.
bool PlayerPropertyString::read(MessageReader& r) {
  return readMpid(r, player) && r.remaining() >= 1 &&
         readBlock(r, record, static_cast<uint32_t>(r.remaining()));
}
void PlayerPropertyString::write(MessageWriter& w) const {
  writeMpid(w, player);
  // No length is written, since read() takes the record to the end of the message.
  w.bytes(record.data(), record.size());
}

bool PlayerSwitch::read(MessageReader& r) {
  return readMpid(r, player) && r.u32(words[0]) && r.u32(words[1]);
}
void PlayerSwitch::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u32(words[0]);
  w.u32(words[1]);
}

// The player comes last here, after the numbers, unlike in the property messages, which start with
// it.
bool PlayerAttrChanged::read(MessageReader& r) {
  return r.u8(kind) && r.u32(value) && r.u32(maximum) && readMpid(r, player);
}
void PlayerAttrChanged::write(MessageWriter& w) const {
  w.u8(kind);
  w.u32(value);
  w.u32(maximum);
  writeMpid(w, player);
}

bool RenameResult::read(MessageReader& r) { return r.u8(result); }
void RenameResult::write(MessageWriter& w) const { w.u8(result); }

bool PlayerErrorNotice::read(MessageReader& r) {
  return r.u32(code) && r.u32(value1) && r.u32(value2);
}
void PlayerErrorNotice::write(MessageWriter& w) const {
  w.u32(code);
  w.u32(value1);
  w.u32(value2);
}

namespace {

using PlayerNoticeMessages =
    MessageList<PlayerInfo, PlayerPropertyInteger, PlayerPropertyString, PlayerSwitch,
                PlayerAttrChanged, RenameResult, PlayerErrorNotice>;

}  // namespace

// Passes the call to the list declared above. A type has to be in that list for this function to
// handle it.
bool reencodePlayerNotice(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known) {
  return PlayerNoticeMessages::reencode(id, data, length, out, read, known);
}

// Explicit instantiation emits decode and encode for each type in this file, so other files can
// link to them without the template bodies.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(PlayerInfo)
CVGAME_MESSAGE(PlayerPropertyInteger)
CVGAME_MESSAGE(PlayerPropertyString)
CVGAME_MESSAGE(PlayerSwitch)
CVGAME_MESSAGE(PlayerAttrChanged)
CVGAME_MESSAGE(RenameResult)
CVGAME_MESSAGE(PlayerErrorNotice)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
