// The wire forms of the skill and combat messages, through the bounded
// reader: a count is taken only when the bytes hold its records, and the
// points of a skill use must be world coordinates.
#include "client/game/messages/skill_messages.h"

#include <cmath>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// The largest coordinate a world message may carry, as the game object keeps it.
constexpr float kWorldBound = 1000000.0f;

// The finite test is needed beside the bound: comparing NaN with kWorldBound gives false, so NaN
// would pass on the second test alone. The bound itself is accepted, on either side of zero.
bool worldPoint(const float (&values)[3]) {
  for (float value : values)
    if (!std::isfinite(value) || std::fabs(value) > kWorldBound) return false;
  return true;
}

}  // namespace

// The two unread fields are kept rather than skipped, so write() can put the same bytes back in
// their places around the caster.
bool SkillCast::read(MessageReader& r) {
  return readField(r, unread1) && readMpid(r, caster) && readField(r, unread2) && r.u8(castKind) &&
         r.u32(castMs);
}
void SkillCast::write(MessageWriter& w) const {
  w.bytes(unread1, sizeof unread1);
  writeMpid(w, caster);
  w.bytes(unread2, sizeof unread2);
  w.u8(castKind);
  w.u32(castMs);
}

bool SkillCastEnd::read(MessageReader& r) {
  return readMpid(r, caster) && r.u8(origin) && r.u16(skillId) && r.u8(level);
}
void SkillCastEnd::write(MessageWriter& w) const {
  writeMpid(w, caster);
  w.u8(origin);
  w.u16(skillId);
  w.u8(level);
}

// The count comes first on the wire, but the records start only after the target type and target.
// The fit test therefore waits until those are read, and still comes before the resize.
// kRecordSize has to equal what one pass of the loop consumes.
bool SkillEffect::read(MessageReader& r) {
  uint8_t count = 0;
  if (!r.u8(count) || !r.u8(targetType) || !readMpid(r, target) || !r.fits(count * kRecordSize))
    return false;
  records.resize(count);
  for (Record& record : records)
    if (!r.u16(record.kind) || !r.u32(record.first) || !r.u32(record.second) ||
        !r.u8(record.sourceType) || !readMpid(r, record.source) || !readField(r, record.unread1) ||
        !r.u8(record.scriptFlag) || !readField(r, record.unread2) || !r.u16(record.scriptValue) ||
        !r.u8(record.scriptByteA) || !r.u8(record.scriptByteB))
      return false;
  return true;
}
void SkillEffect::write(MessageWriter& w) const {
  // The count is a single byte, so 255 records is the most one message can describe.
  w.u8(static_cast<uint8_t>(records.size()));
  w.u8(targetType);
  writeMpid(w, target);
  for (const Record& record : records) {
    w.u16(record.kind);
    w.u32(record.first);
    w.u32(record.second);
    w.u8(record.sourceType);
    writeMpid(w, record.source);
    w.bytes(record.unread1, sizeof record.unread1);
    w.u8(record.scriptFlag);
    w.bytes(record.unread2, sizeof record.unread2);
    w.u16(record.scriptValue);
    w.u8(record.scriptByteA);
    w.u8(record.scriptByteB);
  }
}

// Reads the fixed part up to the target count, checks that the targets fit, then checks the three
// points, and only then resizes targets. Each target is a type byte and an mpid, nine bytes
// together, so three targets need 27 bytes. The fixed fields may already be overwritten when the
// read fails.
bool UseSkill::read(MessageReader& r) {
  uint8_t count = 0;
  if (!readFloats(r, position) || !readFloats(r, aim) || !r.u8(userType) || !readMpid(r, user) ||
      !r.u8(vehicleFlag) || !r.u32(skillId) || !r.u8(level) || !r.u8(secondByte) ||
      !r.u32(secondValue) || !r.u32(castValue) || !r.u8(flag) || !readFloats(r, point) ||
      !r.u8(count) || !r.fits(count * 9u))
    return false;
  // One coordinate that is not finite or lies beyond the bound refuses the whole message, before
  // targets is touched.
  if (!worldPoint(position) || !worldPoint(aim) || !worldPoint(point)) return false;
  targets.resize(count);
  for (Target& target : targets)
    if (!r.u8(target.type) || !readMpid(r, target.id)) return false;
  return true;
}
void UseSkill::write(MessageWriter& w) const {
  writeFloats(w, position);
  writeFloats(w, aim);
  w.u8(userType);
  writeMpid(w, user);
  w.u8(vehicleFlag);
  w.u32(skillId);
  w.u8(level);
  w.u8(secondByte);
  w.u32(secondValue);
  w.u32(castValue);
  w.u8(flag);
  writeFloats(w, point);
  // The count must directly precede the targets, after the point, because read() tests the
  // remaining bytes right after taking it.
  w.u8(static_cast<uint8_t>(targets.size()));
  for (const Target& target : targets) {
    w.u8(target.type);
    writeMpid(w, target.id);
  }
}

bool SpellDelay::read(MessageReader& r) {
  return r.u8(kind) && readMpid(r, who) && r.u32(skillId) && r.u32(delay);
}
void SpellDelay::write(MessageWriter& w) const {
  w.u8(kind);
  writeMpid(w, who);
  w.u32(skillId);
  w.u32(delay);
}

bool SpellBroken::read(MessageReader& r) {
  return r.u8(entityType) && readMpid(r, who) && r.u32(skillId);
}
void SpellBroken::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, who);
  w.u32(skillId);
}

// Two mpids travel here: the target comes first, followed by its type and index, and the chooser
// comes last, after its kind. Swapping them would still read without an error, so the order has to
// match write().
bool TargetSet::read(MessageReader& r) {
  return readMpid(r, target) && r.u8(targetType) && r.u8(targetIndex) && r.u8(chooserKind) &&
         readMpid(r, chooser);
}
void TargetSet::write(MessageWriter& w) const {
  writeMpid(w, target);
  w.u8(targetType);
  w.u8(targetIndex);
  w.u8(chooserKind);
  writeMpid(w, chooser);
}

bool EntityState::read(MessageReader& r) {
  return r.u8(entityType) && readMpid(r, who) && r.u8(state);
}
void EntityState::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, who);
  w.u8(state);
}

bool BattleStart::read(MessageReader& r) { return r.u8(entityType) && readMpid(r, who); }
void BattleStart::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, who);
}
// The body is the same as BattleStart's, so only the message type tells the end of a battle from
// its start.
bool BattleEnd::read(MessageReader& r) { return r.u8(entityType) && readMpid(r, who); }
void BattleEnd::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, who);
}

// The remaining bytes must equal the records exactly, which is stricter than the fit test in
// SkillEffect. The loop takes six bytes a record, an id of two and a value of four, so a count of
// 2 needs 12 bytes left; 11 or 13 are both refused.
bool EntityProInteger::read(MessageReader& r) {
  uint8_t count = 0;
  if (!r.u8(entityType) || !readMpid(r, who) || !r.u8(count) ||
      r.remaining() != kRecordSize * count)
    return false;
  records.resize(count);
  for (Record& record : records)
    if (!r.u16(record.id) || !r.u32(record.value)) return false;
  return true;
}
void EntityProInteger::write(MessageWriter& w) const {
  w.u8(entityType);
  writeMpid(w, who);
  w.u8(static_cast<uint8_t>(records.size()));
  for (const Record& record : records) {
    w.u16(record.id);
    w.u32(record.value);
  }
}

// The body is kept whole and uninterpreted, and write() sends it back byte for byte without a
// length.
bool BattleInfo::read(MessageReader& r) {
  return readBlock(r, rest, static_cast<uint32_t>(r.remaining()));
}
void BattleInfo::write(MessageWriter& w) const { w.bytes(rest.data(), rest.size()); }

bool SkillOnTarget::read(MessageReader& r) {
  return r.u8(skillIndex) && r.u8(level) && r.u8(targetKind) && readMpid(r, target) &&
         r.u8(petSlot) && r.u8(casterKind);
}
void SkillOnTarget::write(MessageWriter& w) const {
  w.u8(skillIndex);
  w.u8(level);
  w.u8(targetKind);
  writeMpid(w, target);
  w.u8(petSlot);
  w.u8(casterKind);
}

// The request names one target directly, where UseSkill carries a counted list, so its length does
// not vary. Three float groups are read: position and facing at the front, and the point just
// before the two closing values.
bool SkillUseRequest::read(MessageReader& r) {
  return readFloats(r, position) && readFloats(r, facing) && r.u8(casterKind) && r.u32(skillId) &&
         r.u32(parameter) && r.u8(level) && r.u8(targetType) && readMpid(r, target) &&
         readFloats(r, point) && r.u8(valueA) && r.u8(valueB);
}
void SkillUseRequest::write(MessageWriter& w) const {
  writeFloats(w, position);
  writeFloats(w, facing);
  w.u8(casterKind);
  w.u32(skillId);
  w.u32(parameter);
  w.u8(level);
  w.u8(targetType);
  writeMpid(w, target);
  writeFloats(w, point);
  w.u8(valueA);
  w.u8(valueB);
}

// The count is two bytes wide, and the rest of the message must be exactly that many records. The
// loop reads 1 + 2 + 1 + 2 + 2 = 8 bytes for each, so three records need 24 bytes after the count.
// An empty list is valid when nothing follows the count.
bool SkillList::read(MessageReader& r) {
  uint16_t count = 0;
  if (!r.u16(count) || r.remaining() != uint64_t{count} * kRecordSize) return false;
  records.resize(count);
  for (zephrin::SkillData& record : records) {
    // The record is packed: its fields are read through locals.
    uint8_t slot = 0, level = 0;
    // The reader stores through references, and a reference bound to a packed field could be
    // misaligned.
    uint16_t id = 0, enchant = 0, rate = 0;
    if (!r.u8(slot) || !r.u16(id) || !r.u8(level) || !r.u16(enchant) || !r.u16(rate)) return false;
    record._cPos = slot;
    record._wSkillID = id;
    record._cLevel = level;
    record._wEnchantSkillID = enchant;
    record._wRate = rate;
  }
  return true;
}
void SkillList::write(MessageWriter& w) const {
  // A list holds at most 65535 records: the rest are left out.
  const size_t count = records.size() < 0xFFFF ? records.size() : 0xFFFF;
  w.u16(static_cast<uint16_t>(count));
  // The loop runs to the same limited count that was sent, so the head and the records agree: for
  // 70000 records, both stop at 65535.
  for (size_t i = 0; i < count; ++i) {
    const zephrin::SkillData& record = records[i];
    w.u8(record._cPos);
    w.u16(record._wSkillID);
    w.u8(record._cLevel);
    w.u16(record._wEnchantSkillID);
    w.u16(record._wRate);
  }
}

// These are the first three fields of a SkillList record in the same order; the enchant and rate
// are not sent.
bool SkillLearn::read(MessageReader& r) { return r.u8(slot) && r.u16(skillId) && r.u8(level); }
void SkillLearn::write(MessageWriter& w) const {
  w.u8(slot);
  w.u16(skillId);
  w.u8(level);
}

// view() hands back a pointer to the entry's bytes, and the && ensures that entry.read() sees it
// only when the view succeeded. The entry may still refuse the bytes, which fails the message.
bool SpeedBarSet::read(MessageReader& r) {
  const uint8_t* where = nullptr;
  return r.view(where, zephrin::SpeedBarInfo::kWireSize) &&
         entry.read(where, zephrin::SpeedBarInfo::kWireSize);
}
void SpeedBarSet::write(MessageWriter& w) const {
  // The buffer starts uninitialized and is sent whole, so entry.write() has to fill all kWireSize
  // bytes.
  uint8_t bytes[zephrin::SpeedBarInfo::kWireSize];
  entry.write(bytes);
  w.bytes(bytes, sizeof bytes);
}

// An empty body: the message says all it has to by its type.
bool CastComplete::read(MessageReader&) { return true; }
void CastComplete::write(MessageWriter&) const {}

namespace {

using SkillMessages =
    MessageList<SkillOnTarget, SkillCast, SkillEffect, BattleInfo, CastComplete, SkillCastEnd,
                UseSkill, SpellDelay, SpellBroken, TargetSet, EntityState, BattleStart, BattleEnd,
                EntityProInteger, SkillUseRequest, SkillList, SkillLearn, SpeedBarSet>;

}  // namespace

// Skill and combat types share one list, so a type must be named there to be handled here.
bool reencodeSkill(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  return SkillMessages::reencode(id, data, length, out, read, known);
}

// Makes decode and encode available to other files for the types listed below. Adding a message
// takes a line here and an entry in SkillMessages.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(SkillOnTarget)
CVGAME_MESSAGE(SkillCast)
CVGAME_MESSAGE(SkillEffect)
CVGAME_MESSAGE(BattleInfo)
CVGAME_MESSAGE(CastComplete)
CVGAME_MESSAGE(SkillCastEnd)
CVGAME_MESSAGE(UseSkill)
CVGAME_MESSAGE(SpellDelay)
CVGAME_MESSAGE(SpellBroken)
CVGAME_MESSAGE(TargetSet)
CVGAME_MESSAGE(EntityState)
CVGAME_MESSAGE(BattleStart)
CVGAME_MESSAGE(BattleEnd)
CVGAME_MESSAGE(EntityProInteger)
CVGAME_MESSAGE(SkillUseRequest)
CVGAME_MESSAGE(SkillList)
CVGAME_MESSAGE(SkillLearn)
CVGAME_MESSAGE(SpeedBarSet)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
