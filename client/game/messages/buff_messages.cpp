// The wire forms of the script buffs' messages.
#include "client/game/messages/buff_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the gain, update and loss of a buff, which all open with an entity type byte
// and the entity's MPID. Gain and update end in a block that has no length of its own and takes
// whatever the message has left, so it must stay the last field.
constexpr uint32_t kSourceSize = 9;  // the source's type and MPID

}  // namespace

bool LuaBuffGain::read(MessageReader& r) {
  if (!r.u8(entityType) || !readMpid(r, entity) || !r.u8(sourceFlag)) return false;
  // A gain that calls for a source but has fewer than 9 bytes left is accepted: with 5 left,
  // sourceCut is set and the 5 bytes go to record. The flag also makes write skip the source, so
  // the same bytes come out again.
  sourceCut = hasSource() && r.remaining() < kSourceSize;
  if (hasSource() && !sourceCut && !(r.u8(sourceType) && readMpid(r, source))) return false;
  return readBlock(r, record, r.remaining());
}
void LuaBuffGain::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, entity);
  w.u8(sourceFlag);
  if (hasSource() && !sourceCut) {
    w.u8(sourceType);
    writeMpid(w, source);
  }
  w.bytes(record.data(), record.size());
}

bool LuaBuffUpdate::read(MessageReader& r) {
  return r.u8(entityType) && readMpid(r, entity) && r.u8(buffNumber) && r.u8(mask) &&
         readBlock(r, fields, r.remaining());
}
void LuaBuffUpdate::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, entity);
  w.u8(buffNumber);
  w.u8(mask);
  w.bytes(fields.data(), fields.size());
}

bool LuaBuffLost::read(MessageReader& r) {
  return r.u8(entityType) && readMpid(r, entity) && r.u8(buffNumber);
}
void LuaBuffLost::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, entity);
  w.u8(buffNumber);
}

namespace {

using BuffMessages = MessageList<LuaBuffGain, LuaBuffUpdate, LuaBuffLost>;

}  // namespace

bool reencodeBuff(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return BuffMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(LuaBuffGain)
CVGAME_MESSAGE(LuaBuffUpdate)
CVGAME_MESSAGE(LuaBuffLost)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
