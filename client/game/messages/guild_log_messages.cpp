// The wire forms of the guild storage's logs, the manor's records, the
// battlefield positions and the temporary faction.
#include "client/game/messages/guild_log_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// The count byte and that many records of the record's size, each read
// by readOne; false when the records do not fit.
template <typename Record, typename ReadOne>
bool readCounted(MessageReader& r, std::vector<Record>& records, ReadOne readOne) {
  // The space for the whole list is checked before the resize, so a count the message cannot hold
  // allocates no records. The product is made in 64 bits and cannot wrap. Record::kSize has to
  // equal what readOne takes, or a good message may be refused. A count of 0 gives an empty list
  // and succeeds.
  uint8_t count = 0;
  if (!r.u8(count) || !r.fits(uint64_t{count} * Record::kSize)) return false;
  records.resize(count);
  // A record that fails ends the read at once; the list then keeps its full size, with the later
  // records not filled from the message.
  for (Record& record : records)
    if (!readOne(r, record)) return false;
  return true;
}

template <typename Record, typename WriteOne>
void writeCounted(MessageWriter& w, const std::vector<Record>& records, WriteOne writeOne) {
  // The count is one byte, which covers lists of 0 to 255 records.
  w.u8(static_cast<uint8_t>(records.size()));
  for (const Record& record : records) writeOne(w, record);
}

// The item and gold records both end with this stamp: a 2-byte year and four single bytes, so the
// name starts 6 bytes in.
bool readStamp(MessageReader& r, GuildLogStamp& stamp) {
  return r.u16(stamp.year) && r.u8(stamp.month) && r.u8(stamp.day) && r.u8(stamp.hour) &&
         r.u8(stamp.minute) && readField(r, stamp.name);
}
void writeStamp(MessageWriter& w, const GuildLogStamp& stamp) {
  w.u16(stamp.year);
  // The order in the braces is the wire order and must stay that of readStamp. All four are single
  // bytes, so a swap would go unnoticed by the reader.
  for (uint8_t part : {stamp.month, stamp.day, stamp.hour, stamp.minute}) w.u8(part);
  w.bytes(stamp.name, sizeof stamp.name);
}

// Six bytes come before the stamp (4 for the id, 1 and 1), which puts the name at byte 12 of the
// record.
bool readItemRecord(MessageReader& r, GuildItemLogRecord& record) {
  return r.i32(record.itemId) && r.u8(record.added) && r.u8(record.count) &&
         readStamp(r, record.stamp);
}
void writeItemRecord(MessageWriter& w, const GuildItemLogRecord& record) {
  w.u32(static_cast<uint32_t>(record.itemId));
  w.u8(record.added);
  w.u8(record.count);
  writeStamp(w, record.stamp);
}

// The amount is signed, so a negative one survives the trip through the u32 that writeGoldRecord
// uses.
bool readGoldRecord(MessageReader& r, GuildGoldLogRecord& record) {
  return r.i32(record.gold) && readStamp(r, record.stamp);
}
void writeGoldRecord(MessageWriter& w, const GuildGoldLogRecord& record) {
  w.u32(static_cast<uint32_t>(record.gold));
  writeStamp(w, record.stamp);
}

// The name stands between the values and the time: 1 + 4 + 4 = 9 bytes come before it.
bool readManorRecord(MessageReader& r, ManorRecord& record) {
  return r.u8(record.type) && r.i32(record.value1) && r.i32(record.value2) &&
         readField(r, record.playerName) && r.i32(record.time);
}
void writeManorRecord(MessageWriter& w, const ManorRecord& record) {
  w.u8(record.type);
  w.u32(static_cast<uint32_t>(record.value1));
  w.u32(static_cast<uint32_t>(record.value2));
  w.bytes(record.playerName, sizeof record.playerName);
  w.u32(static_cast<uint32_t>(record.time));
}

// One position takes 12 bytes. The counted list and the single-player message share this form.
bool readPosition(MessageReader& r, FactionPosition& position) {
  return r.u32(position.memberId) && r.f32(position.first) && r.f32(position.second);
}
void writePosition(MessageWriter& w, const FactionPosition& position) {
  w.u32(position.memberId);
  w.f32(position.first);
  w.f32(position.second);
}

}  // namespace

// The record reader is handed over as a function, so each log differs from the others just in its
// record type and that function.
bool GuildItemLog::read(MessageReader& r) { return readCounted(r, records, readItemRecord); }
void GuildItemLog::write(MessageWriter& w) const { writeCounted(w, records, writeItemRecord); }

bool GuildGoldLog::read(MessageReader& r) { return readCounted(r, records, readGoldRecord); }
void GuildGoldLog::write(MessageWriter& w) const { writeCounted(w, records, writeGoldRecord); }

bool ManorRecords::read(MessageReader& r) { return readCounted(r, records, readManorRecord); }
void ManorRecords::write(MessageWriter& w) const { writeCounted(w, records, writeManorRecord); }

bool FactionMemberPos::read(MessageReader& r) { return readCounted(r, positions, readPosition); }
void FactionMemberPos::write(MessageWriter& w) const { writeCounted(w, positions, writePosition); }

// A single position has no count byte: 12 bytes here, against 13 for a FactionMemberPos that holds
// one.
bool FactionPlayerPos::read(MessageReader& r) { return readPosition(r, position); }
void FactionPlayerPos::write(MessageWriter& w) const { writePosition(w, position); }

// The entity's type byte comes before its id, and the faction is a 16-bit value after both.
bool TempFaction::read(MessageReader& r) {
  return r.u8(entityType) && readMpid(r, who) && r.u16(faction);
}
void TempFaction::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, who);
  w.u16(faction);
}

namespace {

using GuildLogMessages = MessageList<GuildItemLog, GuildGoldLog, ManorRecords, FactionMemberPos,
                                     FactionPlayerPos, TempFaction>;

}  // namespace

// The list above decides which ids are handled here; known tells the caller whether this one was
// among them.
bool reencodeGuildLog(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                      bool& known) {
  return GuildLogMessages::reencode(id, data, length, out, read, known);
}

// Explicit instantiation puts the code of decode and encode for each type into this object file,
// where other sources can link to it.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(GuildItemLog)
CVGAME_MESSAGE(GuildGoldLog)
CVGAME_MESSAGE(ManorRecords)
CVGAME_MESSAGE(FactionMemberPos)
CVGAME_MESSAGE(FactionPlayerPos)
CVGAME_MESSAGE(TempFaction)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
