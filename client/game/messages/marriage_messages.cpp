// The wire forms of the marriage and wedding messages.
#include "client/game/messages/marriage_messages.h"

#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the marriage and wedding messages, field by field in wire order. Each read is
// called by the shared decode after the id has matched, and each write by encode after the id, so
// a pair must agree on fields and order. Several messages have the same body and differ only in
// their id. reencodeMarriage picks the message by id, decodes it and encodes it again.
bool MarriageConfirm::read(MessageReader& r) { return readMpid(r, proposer); }
void MarriageConfirm::write(MessageWriter& w) const { writeMpid(w, proposer); }

bool MarriageAnswer::read(MessageReader& r) { return readMpid(r, proposer) && r.u8(answer); }
void MarriageAnswer::write(MessageWriter& w) const {
  writeMpid(w, proposer);
  w.u8(answer);
}

bool MarriageOtherDisagree::read(MessageReader& r) { return readMpid(r, other); }
void MarriageOtherDisagree::write(MessageWriter& w) const { writeMpid(w, other); }

bool MarriageOtherAgree::read(MessageReader& r) { return readMpid(r, other); }
void MarriageOtherAgree::write(MessageWriter& w) const { writeMpid(w, other); }

// Both fields have a fixed width and are copied whole, so bytes after a short text also survive a
// round trip.
bool WeddingRequest::read(MessageReader& r) {
  return r.u32(time) && readField(r, first) && readField(r, second);
}
void WeddingRequest::write(MessageWriter& w) const {
  w.u32(time);
  w.bytes(first, sizeof first);
  w.bytes(second, sizeof second);
}

// The giver runs to the first zero or, if there is none, to the end of the message. "Ann" with a
// zero gives size 3 and skips 4 bytes; without it, size is 3 and 3 bytes are skipped.
bool WeddingGift::read(MessageReader& r) {
  if (!r.u8(level)) return false;
  const uint32_t left = r.remaining();
  const uint8_t* where = nullptr;
  // A view of no bytes only fetches the current position; the skip at the end does the moving.
  if (!r.view(where, 0)) return false;
  const void* end = std::memchr(where, 0, left);
  const uint32_t size =
      end != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(end) - where) : left;
  // Remembered so that write puts back a zero only where one was read.
  terminated = end != nullptr;
  giver.assign(reinterpret_cast<const char*>(where), size);
  return r.skip(size + (terminated ? 1 : 0));
}
void WeddingGift::write(MessageWriter& w) const {
  w.u8(level);
  w.bytes(giver.data(), giver.size());
  if (terminated) w.u8(0);
}

bool WeddingEnounce::read(MessageReader&) { return true; }
void WeddingEnounce::write(MessageWriter&) const {}

bool WeddingEnounceSend::read(MessageReader& r) { return readField(r, text); }
void WeddingEnounceSend::write(MessageWriter& w) const { w.bytes(text, sizeof text); }

bool ChangeWeddingEnounce::read(MessageReader& r) {
  uint16_t count = 0;
  // The count is held to kWeddingEnounceMost before any text is copied. It counts plain bytes,
  // with no closing zero asked for.
  return r.u8(role) && r.u16(count) && count <= kWeddingEnounceMost && readBlock(r, text, count);
}
// The count comes from text itself, so text must stay within kWeddingEnounceMost for read to
// accept the result.
void ChangeWeddingEnounce::write(MessageWriter& w) const {
  w.u8(role);
  w.u16(static_cast<uint16_t>(text.size()));
  w.bytes(text.data(), text.size());
}

namespace {

using MarriageMessages = MessageList<MarriageConfirm, MarriageAnswer, MarriageOtherDisagree,
                                     MarriageOtherAgree, WeddingRequest, WeddingGift,
                                     WeddingEnounce, WeddingEnounceSend, ChangeWeddingEnounce>;

}  // namespace

bool reencodeMarriage(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                      bool& known) {
  return MarriageMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(MarriageConfirm)
CVGAME_MESSAGE(MarriageAnswer)
CVGAME_MESSAGE(MarriageOtherDisagree)
CVGAME_MESSAGE(MarriageOtherAgree)
CVGAME_MESSAGE(WeddingRequest)
CVGAME_MESSAGE(WeddingGift)
CVGAME_MESSAGE(WeddingEnounce)
CVGAME_MESSAGE(WeddingEnounceSend)
CVGAME_MESSAGE(ChangeWeddingEnounce)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
