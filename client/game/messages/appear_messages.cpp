// The wire forms of the appearance messages, through the bounded reader.
#include "client/game/messages/appear_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// The && chain reads the fields in wire order and stops at the first one that fails, so a false
// result can leave the earlier fields already overwritten. The order must stay the same as in
// write below, as nothing on the wire names a field. moveTarget is taken as three raw words, not
// through readFloats as position is.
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
  // The cast keeps the bit pattern, so a negative time survives the round trip: -1 goes out as
  // 0xffffffff and r.i32 gives -1 again.
  w.u32(static_cast<uint32_t>(castMs));
}

// rest takes whatever follows the id, so it has to stay the last field. remaining() is evaluated
// only after the id is read: with 20 bytes left on entry, 4 go to databaseId and 16 to rest.
bool PlayerAppearDetail::read(MessageReader& r) {
  return r.u32(databaseId) && readBlock(r, rest, static_cast<uint32_t>(r.remaining()));
}
void PlayerAppearDetail::write(MessageWriter& w) const {
  w.u32(databaseId);
  w.bytes(rest.data(), rest.size());
}

bool PlayerDisappear::read(MessageReader& r) { return readMpid(r, player); }
void PlayerDisappear::write(MessageWriter& w) const { writeMpid(w, player); }

// The numbers in the field names agree with the byte distances between them. From value54 to
// values103 lie nine u32, one u8 and three more 32-bit values, 36 + 1 + 12 = 49 bytes; the four
// words of values103 then lead to 119. A field added or resized in between shifts all that follow,
// and write has to change with it.
bool NpcAppear::read(MessageReader& r) {
  return readMpid(r, npc) && readMpid(r, target) && r.u8(targetType) && r.u8(targetIndex) &&
         r.u32(npcId) && readFloats(r, position) && r.u8(state) && r.u8(pose) &&
         readFloats(r, moveTarget) && r.f32(speed) && r.u32(value54) && r.u32(hp) && r.u32(mp) &&
         r.u32(ep) && r.u32(maxHP) && r.u32(maxMP) && r.u32(maxEP) && r.u32(action) &&
         r.u32(castA) && r.u8(castB) && r.u32(castC) && r.i32(castElapsedMs) && r.i32(castD) &&
         r.u32(values103[0]) && r.u32(values103[1]) && r.u32(values103[2]) && r.u32(values103[3]) &&
         r.u32(value119) && r.u32(slot123) && r.u8(flag127) && r.u32(value128) &&
         readMpid(r, vehicle) && r.u8(seat) && readFloats(r, facing) && r.u8(flag153) &&
         r.u8(battle);
}
void NpcAppear::write(MessageWriter& w) const {
  writeMpid(w, npc);
  writeMpid(w, target);
  w.u8(targetType);
  w.u8(targetIndex);
  w.u32(npcId);
  writeFloats(w, position);
  w.u8(state);
  w.u8(pose);
  writeFloats(w, moveTarget);
  w.f32(speed);
  // The list's order is the wire order of these nine words. Its elements must share one type for
  // the loop to compile, which is why the signed cast values are written separately with a cast.
  for (uint32_t value : {value54, hp, mp, ep, maxHP, maxMP, maxEP, action, castA}) w.u32(value);
  w.u8(castB);
  w.u32(castC);
  w.u32(static_cast<uint32_t>(castElapsedMs));
  w.u32(static_cast<uint32_t>(castD));
  for (uint32_t value : values103) w.u32(value);
  w.u32(value119);
  w.u32(slot123);
  w.u8(flag127);
  w.u32(value128);
  writeMpid(w, vehicle);
  w.u8(seat);
  writeFloats(w, facing);
  w.u8(flag153);
  w.u8(battle);
}

// This and the two messages after it have the same body, a single MPID; only the message type
// tells them apart.
bool NpcDisappear::read(MessageReader& r) { return readMpid(r, who); }
void NpcDisappear::write(MessageWriter& w) const { writeMpid(w, who); }
bool CorpseDisappear::read(MessageReader& r) { return readMpid(r, who); }
void CorpseDisappear::write(MessageWriter& w) const { writeMpid(w, who); }
bool MercenaryDisappear::read(MessageReader& r) { return readMpid(r, who); }
void MercenaryDisappear::write(MessageWriter& w) const { writeMpid(w, who); }

bool NpcCreateCorpse::read(MessageReader& r) { return readMpid(r, npc) && readMpid(r, corpse); }
void NpcCreateCorpse::write(MessageWriter& w) const {
  writeMpid(w, npc);
  writeMpid(w, corpse);
}

// The record is kept as one block of raw bytes of fixed size; single values are picked out of it
// later with recordU32.
bool MercenaryAppear::read(MessageReader& r) {
  return readMpid(r, master) && readMpid(r, mercenary) && r.u32(pose) && readFloats(r, position) &&
         readFloats(r, target) && r.f32(facingAngle) && r.f32(speed) && r.u32(maxHP) &&
         r.u32(maxMP) && r.u32(maxEP) && readField(r, record) && r.u8(aiState) && r.u8(taskFlag);
}
void MercenaryAppear::write(MessageWriter& w) const {
  writeMpid(w, master);
  writeMpid(w, mercenary);
  w.u32(pose);
  writeFloats(w, position);
  writeFloats(w, target);
  w.f32(facingAngle);
  w.f32(speed);
  w.u32(maxHP);
  w.u32(maxMP);
  w.u32(maxEP);
  w.bytes(record, sizeof record);
  w.u8(aiState);
  w.u8(taskFlag);
}
// The offset counts from where kRecordOffset does, not from the start of record, so it must lie
// between kRecordOffset and kRecordOffset + sizeof record - 4; no check is made here. The bytes
// are joined lowest first, whatever the machine's byte order or the address's alignment: 10 27 00
// 00 gives 0x2710, which is 10000. Each byte is widened before its shift so that a high top byte
// does not reach the sign bit of an int.
uint32_t MercenaryAppear::recordU32(uint32_t offset) const {
  const uint8_t* at = record + (offset - kRecordOffset);
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The count is not kept: it only sizes the block of entries, and write derives it again from the
// block's length. It must be read before readBlock, which the && order ensures.
bool CorpseAppear::read(MessageReader& r) {
  uint8_t count = 0;
  return readMpid(r, corpse) && r.u32(npcId) && readField(r, unread1) && readFloats(r, position) &&
         readField(r, identity) && readField(r, unread2) && r.u8(lootRight) && r.u8(lootsEmpty) &&
         readMpid(r, lootBag) && r.u8(count) && readBlock(r, entries, count * kEntrySize);
}
void CorpseAppear::write(MessageWriter& w) const {
  writeMpid(w, corpse);
  w.u32(npcId);
  w.bytes(unread1, sizeof unread1);
  writeFloats(w, position);
  w.bytes(identity, sizeof identity);
  w.bytes(unread2, sizeof unread2);
  w.u8(lootRight);
  w.u8(lootsEmpty);
  writeMpid(w, lootBag);
  // entries is a flat byte block, so its size must be a whole multiple of kEntrySize and stand for
  // at most 255 entries to fit the count byte.
  w.u8(static_cast<uint8_t>(entries.size() / kEntrySize));
  w.bytes(entries.data(), entries.size());
}

bool MercenaryMove::read(MessageReader& r) {
  return readMpid(r, mercenary) && readFloats(r, from) && readFloats(r, target) && r.f32(speed);
}
void MercenaryMove::write(MessageWriter& w) const {
  writeMpid(w, mercenary);
  writeFloats(w, from);
  writeFloats(w, target);
  w.f32(speed);
}

bool MercenaryDirection::read(MessageReader& r) {
  return readMpid(r, mercenary) && readFloats(r, direction);
}
void MercenaryDirection::write(MessageWriter& w) const {
  writeMpid(w, mercenary);
  writeFloats(w, direction);
}

// Stricter than CorpseAppear: the count is capped at kMaxEntries, and the bytes left after the
// MPID must be exactly the entries. One byte too many or too few refuses the message, so no field
// can be added behind the entries without changing this test.
bool LuaBuffAppear::read(MessageReader& r) {
  uint8_t count = 0;
  return r.u8(count) && count <= kMaxEntries && r.u8(entityType) && readMpid(r, who) &&
         r.remaining() == count * kEntrySize && readBlock(r, entries, count * kEntrySize);
}
// The cap is not applied here; a list of more than kMaxEntries entries would be refused by read.
void LuaBuffAppear::write(MessageWriter& w) const {
  w.u8(static_cast<uint8_t>(entries.size() / kEntrySize));
  w.u8(entityType);
  writeMpid(w, who);
  w.bytes(entries.data(), entries.size());
}

bool RequestAppearDetail::read(MessageReader& r) { return r.u32(databaseId); }
void RequestAppearDetail::write(MessageWriter& w) const { w.u32(databaseId); }

bool RequestEquipData::read(MessageReader& r) { return r.u32(databaseId); }
void RequestEquipData::write(MessageWriter& w) const { w.u32(databaseId); }

namespace {

using AppearMessages =
    MessageList<NpcAppear, NpcDisappear, CorpseDisappear, MercenaryDisappear, NpcCreateCorpse,
                CorpseAppear, MercenaryAppear, MercenaryMove, MercenaryDirection, LuaBuffAppear,
                PlayerOtherAppear, PlayerDisappear, PlayerAppearDetail, RequestAppearDetail,
                RequestEquipData>;

}  // namespace

// Only the types listed in AppearMessages are handled, so a new message has to join that list as
// well as the instantiations below.
bool reencodeAppear(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known) {
  return AppearMessages::reencode(id, data, length, out, read, known);
}

// Explicit instantiation emits decode and encode for each type here, so that sources which see
// only their declarations can link. The macro supplies its own semicolons, hence none on the lines
// that use it.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(NpcAppear)
CVGAME_MESSAGE(NpcDisappear)
CVGAME_MESSAGE(CorpseDisappear)
CVGAME_MESSAGE(MercenaryDisappear)
CVGAME_MESSAGE(NpcCreateCorpse)
CVGAME_MESSAGE(CorpseAppear)
CVGAME_MESSAGE(MercenaryAppear)
CVGAME_MESSAGE(MercenaryMove)
CVGAME_MESSAGE(MercenaryDirection)
CVGAME_MESSAGE(LuaBuffAppear)
CVGAME_MESSAGE(PlayerOtherAppear)
CVGAME_MESSAGE(PlayerDisappear)
CVGAME_MESSAGE(PlayerAppearDetail)
CVGAME_MESSAGE(RequestAppearDetail)
CVGAME_MESSAGE(RequestEquipData)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
