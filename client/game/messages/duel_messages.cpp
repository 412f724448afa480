// The wire forms of the duel and battle messages.
#include "client/game/messages/duel_messages.h"

#include <algorithm>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the duel messages, from the challenge and its answer to the result, along with
// the battle value, audience and refresh messages. Most are an MPID or database id followed by
// small fixed fields. DuelResult is the odd one: it holds two names as raw bytes, fetched by
// readRaw, and turns them into text when asked.
bool readRaw(MessageReader& r, std::string& field, uint32_t count) {
  const uint8_t* where = nullptr;
  if (!r.view(where, count)) return false;
  field.assign(reinterpret_cast<const char*>(where), count);
  return true;
}

}  // namespace

bool DuelChallenge::read(MessageReader& r) { return readMpid(r, target) && r.u32(kind); }
void DuelChallenge::write(MessageWriter& w) const {
  writeMpid(w, target);
  w.u32(kind);
}

bool DuelResult::read(MessageReader& r) {
  // The first name takes up to kFirstNameBytes and the second whatever follows. Asking for no more
  // than is left lets a message that stops within the first name be read. The && also sets the
  // order: the second remaining() is taken after the first name is used up.
  return readRaw(r, firstField, std::min(kFirstNameBytes, r.remaining())) &&
         readRaw(r, secondField, r.remaining());
}
void DuelResult::write(MessageWriter& w) const {
  // A longer first name is cut here, as it would run into the second.
  const size_t first = std::min<size_t>(firstField.size(), kFirstNameBytes);
  w.bytes(firstField.data(), first);
  // Without a second name no padding is written, so a message that ended early goes out at its own
  // length.
  if (secondField.empty()) return;
  // The second name starts at its own byte, however short the first.
  for (size_t i = first; i < kFirstNameBytes; ++i) w.u8(0);
  w.bytes(secondField.data(), secondField.size());
}
// The raw bytes stay in the field for write; the text is made anew at each call.
std::string DuelResult::firstName() const {
  return fieldText(firstField.data(), firstField.size());
}
std::string DuelResult::secondName() const {
  return fieldText(secondField.data(), secondField.size());
}

// The same layout as DuelChallenge, but the MPID names the one who challenges instead of the
// target.
bool DuelAsked::read(MessageReader& r) { return readMpid(r, challenger) && r.u32(kind); }
void DuelAsked::write(MessageWriter& w) const {
  writeMpid(w, challenger);
  w.u32(kind);
}

bool DuelAnswer::read(MessageReader& r) { return readMpid(r, challenger) && r.u8(answer); }
void DuelAnswer::write(MessageWriter& w) const {
  writeMpid(w, challenger);
  w.u8(answer);
}

bool DuelRequest::read(MessageReader& r) { return r.u32(targetDbid); }
void DuelRequest::write(MessageWriter& w) const { w.u32(targetDbid); }

bool DuelBattleValue::read(MessageReader& r) { return r.u32(playerDbid) && r.u16(flag); }
void DuelBattleValue::write(MessageWriter& w) const {
  w.u32(playerDbid);
  w.u16(flag);
}

bool BattleAudience::read(MessageReader& r) { return readMpid(r, target); }
void BattleAudience::write(MessageWriter& w) const { writeMpid(w, target); }

// Both times are 64 bits wide and follow the MPID directly, first before second.
bool PkBufRefresh::read(MessageReader& r) {
  return readMpid(r, player) && r.u64(firstSeconds) && r.u64(secondSeconds);
}
void PkBufRefresh::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u64(firstSeconds);
  w.u64(secondSeconds);
}

namespace {

using DuelMessages = MessageList<DuelChallenge, DuelResult, DuelAsked, DuelAnswer, DuelRequest,
                                 DuelBattleValue, BattleAudience, PkBufRefresh>;

}  // namespace

bool reencodeDuel(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return DuelMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(DuelChallenge)
CVGAME_MESSAGE(DuelResult)
CVGAME_MESSAGE(DuelAsked)
CVGAME_MESSAGE(DuelAnswer)
CVGAME_MESSAGE(DuelRequest)
CVGAME_MESSAGE(DuelBattleValue)
CVGAME_MESSAGE(BattleAudience)
CVGAME_MESSAGE(PkBufRefresh)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
