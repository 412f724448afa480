// The wire form of the team head icons' request and change.
#include "client/game/messages/team_head_icon_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Both messages read their target through this helper. The target is assigned only after the view
// succeeds, so a short message leaves it unchanged.
bool readTarget(MessageReader& r, zephrin::HeadIconTarget& target) {
  const uint8_t* where = nullptr;
  if (!r.view(where, zephrin::HeadIconTarget::kWireSize)) return false;
  target = zephrin::HeadIconTarget::read(where);
  return true;
}

void writeTarget(MessageWriter& w, const zephrin::HeadIconTarget& target) {
  // The whole buffer is sent, so target.write() must fill all kWireSize bytes of it.
  uint8_t bytes[zephrin::HeadIconTarget::kWireSize];
  target.write(bytes);
  w.bytes(bytes, sizeof bytes);
}

}  // namespace

// The request puts the database id and a reserved value ahead of the slot and target that the
// change message also carries.
bool SetTeamHeadIconRequest::read(MessageReader& r) {
  return r.u32(databaseId) && r.u64(reserved) && r.u8(slot) && readTarget(r, target);
}
void SetTeamHeadIconRequest::write(MessageWriter& w) const {
  w.u32(databaseId);
  // The reserved value is sent as held, so a decoded request is written back with the same eight
  // bytes.
  w.u64(reserved);
  w.u8(slot);
  writeTarget(w, target);
}

bool SetTeamHeadIcon::read(MessageReader& r) { return r.u8(slot) && readTarget(r, target); }
void SetTeamHeadIcon::write(MessageWriter& w) const {
  w.u8(slot);
  writeTarget(w, target);
}

// The list is named in place here; another icon message would have to be added to it.
bool reencodeTeamHeadIcon(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known) {
  return MessageList<SetTeamHeadIconRequest, SetTeamHeadIcon>::reencode(id, data, length, out, read,
                                                                        known);
}

// Written out by hand for the two types, these instantiations let other files link to the codec
// templates.
template int decode<SetTeamHeadIconRequest>(const uint8_t*, uint32_t, SetTeamHeadIconRequest&);
template void encode<SetTeamHeadIconRequest>(const SetTeamHeadIconRequest&, Bytes&);
template int decode<SetTeamHeadIcon>(const uint8_t*, uint32_t, SetTeamHeadIcon&);
template void encode<SetTeamHeadIcon>(const SetTeamHeadIcon&, Bytes&);

}  // namespace cvgame::msg
