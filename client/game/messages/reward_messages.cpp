// The wire forms of the reward and account notices.
#include "client/game/messages/reward_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// The payload is the whole message, kept as raw bytes. No length goes with it, so no field can be
// added after it without changing the form.
bool EncourageRecordMessage::read(MessageReader& r) { return readBlock(r, payload, r.remaining()); }
void EncourageRecordMessage::write(MessageWriter& w) const {
  w.bytes(payload.data(), payload.size());
}

// There is no body to read: the message type alone carries the meaning, as with the weekly reset
// below.
bool ResetEncourageDaily::read(MessageReader&) { return true; }
void ResetEncourageDaily::write(MessageWriter&) const {}

bool ResetEncourageWeekly::read(MessageReader&) { return true; }
void ResetEncourageWeekly::write(MessageWriter&) const {}

bool SelectEncourageRet::read(MessageReader& r) { return r.u8(index) && r.u8(success); }
void SelectEncourageRet::write(MessageWriter& w) const {
  w.u8(index);
  w.u8(success);
}

bool ResetNewEncourage::read(MessageReader& r) { return r.u16(first) && r.u16(last); }
void ResetNewEncourage::write(MessageWriter& w) const {
  w.u16(first);
  w.u16(last);
}

// unread is stored as well, so write() can send back the same twelve bytes.
bool NormalDailyBaseReset::read(MessageReader& r) {
  return r.i32(day) && r.i32(week) && r.u32(unread);
}
void NormalDailyBaseReset::write(MessageWriter& w) const {
  // The casts keep the bit pattern of the signed values: a day of -1 goes out as 0xFFFFFFFF and
  // reads back as -1.
  w.u32(static_cast<uint32_t>(day));
  w.u32(static_cast<uint32_t>(week));
  w.u32(unread);
}

// The number of values is fixed by the member and not sent. A message that ends early fails, with
// the values before that point already replaced.
bool AccountPointsMessage::read(MessageReader& r) {
  for (uint32_t& value : values)
    if (!r.u32(value)) return false;
  return true;
}
void AccountPointsMessage::write(MessageWriter& w) const {
  for (uint32_t value : values) w.u32(value);
}

namespace {

using RewardMessages =
    MessageList<EncourageRecordMessage, ResetEncourageDaily, ResetEncourageWeekly,
                SelectEncourageRet, ResetNewEncourage, NormalDailyBaseReset, AccountPointsMessage>;

}  // namespace

// Only the types named in RewardMessages can be handled through this call.
bool reencodeReward(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known) {
  return RewardMessages::reencode(id, data, length, out, read, known);
}

// Other files link to the decode and encode instantiated here, so each new reward type needs its
// own line below.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(EncourageRecordMessage)
CVGAME_MESSAGE(ResetEncourageDaily)
CVGAME_MESSAGE(ResetEncourageWeekly)
CVGAME_MESSAGE(SelectEncourageRet)
CVGAME_MESSAGE(ResetNewEncourage)
CVGAME_MESSAGE(NormalDailyBaseReset)
CVGAME_MESSAGE(AccountPointsMessage)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
