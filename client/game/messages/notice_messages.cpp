// The wire forms of the state notices and their requests.
#include "client/game/messages/notice_messages.h"

#include <algorithm>
#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the notices and requests in wire order, on top of the shared field helpers and
// a local pair for two-word arrays. The shared decode and encode deal with the id and call these
// methods for the body. A summon request and its answer are linked: fields copies what the answer
// has to carry back, and VipSummonAnswer writes that copy after its answer byte. reencodeNotice
// picks the type by id and runs both directions.
bool readWords(MessageReader& r, uint32_t (&words)[2]) {
  return r.u32(words[0]) && r.u32(words[1]);
}
void writeWords(MessageWriter& w, const uint32_t (&words)[2]) {
  w.u32(words[0]);
  w.u32(words[1]);
}

}  // namespace

bool FailedGain::read(MessageReader&) { return true; }
void FailedGain::write(MessageWriter&) const {}

// count is signed. The cast in write keeps its bits, so -1 goes out as 0xFFFFFFFF and reads back
// as -1.
bool NewMailSign::read(MessageReader& r) { return r.u16(unread) && r.i32(count) && r.u8(full); }
void NewMailSign::write(MessageWriter& w) const {
  w.u16(unread);
  w.u32(static_cast<uint32_t>(count));
  w.u8(full);
}

// The record is copied whole and not interpreted here.
bool SmsSetupNotice::read(MessageReader& r) { return readField(r, record); }
void SmsSetupNotice::write(MessageWriter& w) const { w.bytes(record, sizeof record); }

// The id alone is the message, so read succeeds without taking any bytes.
bool ResetAllMapImpls::read(MessageReader&) { return true; }
void ResetAllMapImpls::write(MessageWriter&) const {}

bool ResetMapImpl::read(MessageReader& r) { return r.u16(mapId); }
void ResetMapImpl::write(MessageWriter& w) const { w.u16(mapId); }

bool EnterImplHaveRecord::read(MessageReader& r) { return r.u32(value); }
void EnterImplHaveRecord::write(MessageWriter& w) const { w.u32(value); }

bool ImplRecordSaved::read(MessageReader& r) { return r.u16(mapId); }
void ImplRecordSaved::write(MessageWriter& w) const { w.u16(mapId); }

// The fields are packed: 1 + 2 + 2 + 12 = 17 bytes, with position starting at byte 5 of the body.
bool SetHome::read(MessageReader& r) {
  return r.u8(slot) && r.u16(mapId) && r.u16(unread) && readFloats(r, position);
}
void SetHome::write(MessageWriter& w) const {
  w.u8(slot);
  w.u16(mapId);
  w.u16(unread);
  writeFloats(w, position);
}

bool ActivityTools::read(MessageReader& r) { return readMpid(r, npc) && r.u32(value); }
void ActivityTools::write(MessageWriter& w) const {
  writeMpid(w, npc);
  w.u32(value);
}

// The order from first to last, leaving out summoner, is the one VipSummonAnswer repeats. Changing
// one layout means changing the other and SummonFields too.
bool VipSummonRequest::read(MessageReader& r) {
  return r.u32(first) && readField(r, summoner) && readField(r, place) && readWords(r, words) &&
         readFloats(r, position) && readWords(r, more) && readField(r, tail) && r.u32(last);
}
void VipSummonRequest::write(MessageWriter& w) const {
  w.u32(first);
  w.bytes(summoner, sizeof summoner);
  w.bytes(place, sizeof place);
  writeWords(w, words);
  writeFloats(w, position);
  writeWords(w, more);
  w.bytes(tail, sizeof tail);
  w.u32(last);
}
// Copies everything except summoner, which the answer does not carry. Lengths are taken from the
// request's arrays, so those in SummonFields must be at least as long.
SummonFields VipSummonRequest::fields() const {
  SummonFields copy;
  copy.first = first;
  std::memcpy(copy.place, place, sizeof place);
  std::copy(std::begin(words), std::end(words), copy.words);
  std::copy(std::begin(position), std::end(position), copy.position);
  std::copy(std::begin(more), std::end(more), copy.more);
  std::memcpy(copy.tail, tail, sizeof tail);
  copy.last = last;
  return copy;
}

bool KeepImplRecord::read(MessageReader& r) { return r.u8(keep); }
void KeepImplRecord::write(MessageWriter& w) const { w.u8(keep); }

bool SendSms::read(MessageReader& r) {
  uint8_t count = 0;
  // The count includes the closing zero. Refusing 0 here also ensures that text.back() below has a
  // byte to look at.
  if (!r.u32(recipient) || !r.u8(count) || count == 0 || count > kMostText) return false;
  if (!readBlock(r, text, count)) return false;
  // Only the last byte is checked; a zero earlier in the text is accepted.
  return text.back() == 0;
}
void SendSms::write(MessageWriter& w) const {
  w.u32(recipient);
  w.u8(static_cast<uint8_t>(text.size()));
  w.bytes(text.data(), text.size());
}
// Builds a request that read will accept. "hi" is stored as 3 bytes with its zero, and an empty
// text as the zero alone.
SendSms SendSms::of(uint32_t recipient, const std::string& text) {
  SendSms request;
  request.recipient = recipient;
  // One byte of kMostText is set aside for the closing zero, so a longer text is cut to kMostText
  // - 1 bytes.
  const size_t kept = std::min<size_t>(text.size(), kMostText - 1);
  request.text.assign(text.begin(), text.begin() + static_cast<long>(kept));
  request.text.push_back(0);
  return request;
}

// One answer byte followed by the request's fields in the request's own order.
bool VipSummonAnswer::read(MessageReader& r) {
  return r.u8(answer) && r.u32(fields.first) && readField(r, fields.place) &&
         readWords(r, fields.words) && readFloats(r, fields.position) &&
         readWords(r, fields.more) && readField(r, fields.tail) && r.u32(fields.last);
}
void VipSummonAnswer::write(MessageWriter& w) const {
  w.u8(answer);
  w.u32(fields.first);
  w.bytes(fields.place, sizeof fields.place);
  writeWords(w, fields.words);
  writeFloats(w, fields.position);
  writeWords(w, fields.more);
  w.bytes(fields.tail, sizeof fields.tail);
  w.u32(fields.last);
}

namespace {

using NoticeMessages =
    MessageList<FailedGain, NewMailSign, SmsSetupNotice, ResetAllMapImpls, ResetMapImpl,
                EnterImplHaveRecord, ImplRecordSaved, SetHome, ActivityTools, VipSummonRequest,
                KeepImplRecord, SendSms, VipSummonAnswer>;

}  // namespace

// read gives the bytes consumed, id included, or -1 when the message is refused or its id is not
// in the list.
bool reencodeNotice(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known) {
  return NoticeMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// A message needs a line here for its decode and encode to be emitted, as well as an entry in
// NoticeMessages for reencodeNotice to find it.
CVGAME_MESSAGE(FailedGain)
CVGAME_MESSAGE(NewMailSign)
CVGAME_MESSAGE(SmsSetupNotice)
CVGAME_MESSAGE(ResetAllMapImpls)
CVGAME_MESSAGE(ResetMapImpl)
CVGAME_MESSAGE(EnterImplHaveRecord)
CVGAME_MESSAGE(ImplRecordSaved)
CVGAME_MESSAGE(SetHome)
CVGAME_MESSAGE(ActivityTools)
CVGAME_MESSAGE(VipSummonRequest)
CVGAME_MESSAGE(KeepImplRecord)
CVGAME_MESSAGE(SendSms)
CVGAME_MESSAGE(VipSummonAnswer)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
