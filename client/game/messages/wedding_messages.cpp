// The wire forms of the wedding booking and guest messages and requests.
#include "client/game/messages/wedding_messages.h"

#include <utility>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Converts the wedding messages and requests between bytes and objects, with plain fields going
// one at a time and slots and guests as whole records. Records are copied as they lie in memory,
// so their struct layout is the wire layout, and reordering or padding a member changes the
// message. Lists carry a count that is checked against the remaining bytes before any memory is
// taken. An invitation holds either a name or a list of ids, chosen by its form.
template <typename Record>
bool readRecord(MessageReader& r, Record& record) {
  return r.bytes(&record, sizeof record, sizeof record);
}
template <typename Record>
void writeRecord(MessageWriter& w, const Record& record) {
  w.bytes(&record, sizeof record);
}

}  // namespace

bool WeddingBoard::read(MessageReader& r) {
  uint8_t count = 0;
  // Each entry is one index byte plus a slot record. Checking the total first keeps a large count
  // in a short message from growing the list.
  if (!r.u8(count) || !r.fits(uint64_t{count} * (1 + sizeof(WeddingSlot)))) return false;
  entries.resize(count);
  for (WeddingBoardEntry& entry : entries)
    if (!r.u8(entry.index) || !readRecord(r, entry.slot)) return false;
  return true;
}
void WeddingBoard::write(MessageWriter& w) const {
  w.u8(static_cast<uint8_t>(entries.size()));
  for (const WeddingBoardEntry& entry : entries) {
    w.u8(entry.index);
    writeRecord(w, entry.slot);
  }
}

bool WeddingBooked::read(MessageReader& r) { return r.u8(index) && readRecord(r, slot); }
void WeddingBooked::write(MessageWriter& w) const {
  w.u8(index);
  writeRecord(w, slot);
}

// The unused byte is kept so that guestLimit stays at its offset and write reproduces the same
// bytes.
bool WeddingGuestLimit::read(MessageReader& r) {
  return r.u8(index) && r.u8(unused) && r.u16(guestLimit);
}
void WeddingGuestLimit::write(MessageWriter& w) const {
  w.u8(index);
  w.u8(unused);
  w.u16(guestLimit);
}

bool WeddingCancelled::read(MessageReader& r) { return r.u8(index); }
void WeddingCancelled::write(MessageWriter& w) const { w.u8(index); }

bool WeddingGuests::read(MessageReader& r) {
  uint16_t count = 0;
  // The count is 16 bits wide here, against 8 for the board. The byte last comes before it and is
  // stored without being interpreted.
  if (!r.u8(last) || !r.u16(count) || !r.fits(uint64_t{count} * sizeof(WeddingGuest))) return false;
  guests.resize(count);
  for (WeddingGuest& guest : guests)
    if (!readRecord(r, guest)) return false;
  return true;
}
void WeddingGuests::write(MessageWriter& w) const {
  w.u8(last);
  w.u16(static_cast<uint16_t>(guests.size()));
  for (const WeddingGuest& guest : guests) writeRecord(w, guest);
}

// Booking, raising the limit and cancelling share this body, so a cancel request carries a
// guestLimit too. Id keeps the three apart as types.
template <uint16_t Id>
bool WeddingSlotRequest<Id>::read(MessageReader& r) {
  return r.u8(index) && r.u16(guestLimit);
}
template <uint16_t Id>
void WeddingSlotRequest<Id>::write(MessageWriter& w) const {
  w.u8(index);
  w.u16(guestLimit);
}
// The member definitions stand in this source file, so the three uses are instantiated here for
// other files to link to.
template struct WeddingSlotRequest<kWeddingBookRequest>;
template struct WeddingSlotRequest<kWeddingRaiseLimitRequest>;
template struct WeddingSlotRequest<kWeddingCancelRequest>;

WeddingInviteRequest WeddingInviteRequest::byName(std::string_view name) {
  WeddingInviteRequest request;
  request.form = kByName;
  request.count = 1;
  request.name.assign(name);
  return request;
}
WeddingInviteRequest WeddingInviteRequest::byId(uint32_t id) { return many(kById, {id}); }
WeddingInviteRequest WeddingInviteRequest::many(Form form, std::vector<uint32_t> ids) {
  WeddingInviteRequest request;
  request.form = form;
  // Taken before the move on the next line, which leaves ids without its contents.
  request.count = static_cast<uint16_t>(ids.size());
  request.ids = std::move(ids);
  return request;
}
bool WeddingInviteRequest::read(MessageReader& r) {
  if (!r.u8(form) || !r.u16(count)) return false;
  if (form == kByName) {
    const uint8_t* text = nullptr;
    // The name has no length of its own and runs to the end of the message, so no field can follow
    // it. With nothing remaining the name becomes empty.
    const uint32_t size = r.remaining();
    if (!r.view(text, size)) return false;
    name.assign(reinterpret_cast<const char*>(text), size);
    return true;
  }
  // Each id takes 4 bytes, so a count of 300 needs 1200 bytes left in the message.
  if (!r.fits(uint64_t{count} * 4)) return false;
  ids.resize(count);
  for (uint32_t& id : ids)
    if (!r.u32(id)) return false;
  return true;
}
void WeddingInviteRequest::write(MessageWriter& w) const {
  w.u8(form);
  if (form == kByName) {
    w.u16(count);
    w.bytes(name.data(), name.size());
    return;
  }
  // The id forms write the length of the list and not the count field, so the number agrees with
  // the ids even after ids was edited.
  w.u16(static_cast<uint16_t>(ids.size()));
  for (uint32_t id : ids) w.u32(id);
}

// The request has no body, so reading takes nothing and succeeds.
bool WeddingGuestListRequest::read(MessageReader&) { return true; }
void WeddingGuestListRequest::write(MessageWriter&) const {}

namespace {

using WeddingMessages =
    MessageList<WeddingBoard, WeddingBooked, WeddingGuestLimit, WeddingCancelled, WeddingGuests,
                WeddingBookRequest, WeddingRaiseLimitRequest, WeddingCancelRequest,
                WeddingInviteRequest, WeddingGuestListRequest>;

}  // namespace

bool reencodeWedding(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                     bool& known) {
  return WeddingMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(WeddingBoard)
CVGAME_MESSAGE(WeddingBooked)
CVGAME_MESSAGE(WeddingGuestLimit)
CVGAME_MESSAGE(WeddingCancelled)
CVGAME_MESSAGE(WeddingGuests)
CVGAME_MESSAGE(WeddingBookRequest)
CVGAME_MESSAGE(WeddingRaiseLimitRequest)
CVGAME_MESSAGE(WeddingCancelRequest)
CVGAME_MESSAGE(WeddingInviteRequest)
CVGAME_MESSAGE(WeddingGuestListRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
