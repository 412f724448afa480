// The wire forms of the appearance messages, through the bounded reader.
#include "client/game/messages/appear_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

bool PlayerOtherAppear::read(MessageReader& r) {
  return r.u8(unread) && r.u32(detailStamp) && r.u32(equipStamp) && readMpid(r, player) &&
         r.u32(databaseId) && readFloats(r, position) && r.u32(moveTarget[0]) &&
         r.u32(moveTarget[1]) && r.u32(moveTarget[2]) && r.u32(ability) && readFloats(r, facing) &&
         r.u32(hp) && r.u32(mp) && r.u32(ep) && r.i32(castMs);
}
void PlayerOtherAppear::write(MessageWriter& w) const {
  w.u8(unread);
  w.u32(detailStamp);
  w.u32(equipStamp);
  writeMpid(w, player);
  w.u32(databaseId);
  writeFloats(w, position);
  for (uint32_t word : moveTarget) w.u32(word);
  w.u32(ability);
  writeFloats(w, facing);
  w.u32(hp);
  w.u32(mp);
  w.u32(ep);
  w.u32(static_cast<uint32_t>(castMs));
}

bool PlayerAppearDetail::read(MessageReader& r) {
  return r.u32(databaseId) && readBlock(r, rest, static_cast<uint32_t>(r.remaining()));
}
void PlayerAppearDetail::write(MessageWriter& w) const {
  w.u32(databaseId);
  w.bytes(rest.data(), rest.size());
}

bool PlayerDisappear::read(MessageReader& r) { return readMpid(r, player); }
void PlayerDisappear::write(MessageWriter& w) const { writeMpid(w, player); }

bool RequestAppearDetail::read(MessageReader& r) { return r.u32(databaseId); }
void RequestAppearDetail::write(MessageWriter& w) const { w.u32(databaseId); }

bool RequestEquipData::read(MessageReader& r) { return r.u32(databaseId); }
void RequestEquipData::write(MessageWriter& w) const { w.u32(databaseId); }

namespace {

template <typename Message>
bool reencodeOne(const uint8_t* data, uint32_t length, Bytes& out, int& read) {
  Message message;
  read = decode(data, length, message);
  if (read < 0) return false;
  encode(message, out);
  return true;
}

}  // namespace

bool reencodeAppear(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known) {
  known = true;
  switch (id) {
    case kPlayerOtherAppear: return reencodeOne<PlayerOtherAppear>(data, length, out, read);
    case kPlayerDisappear: return reencodeOne<PlayerDisappear>(data, length, out, read);
    case kPlayerAppearDetail: return reencodeOne<PlayerAppearDetail>(data, length, out, read);
    case kRequestAppearDetail: return reencodeOne<RequestAppearDetail>(data, length, out, read);
    case kRequestEquipData: return reencodeOne<RequestEquipData>(data, length, out, read);
    default:
      known = false;
      read = -1;
      return false;
  }
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(PlayerOtherAppear)
CVGAME_MESSAGE(PlayerDisappear)
CVGAME_MESSAGE(PlayerAppearDetail)
CVGAME_MESSAGE(RequestAppearDetail)
CVGAME_MESSAGE(RequestEquipData)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
