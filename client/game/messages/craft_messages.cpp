// The wire forms of the crafting, profession and stall messages.
#include "client/game/messages/craft_messages.h"

#include <algorithm>

#include "message_codec.h"
#include "orvix/kernel/logger.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the messages for making things, enchanting, professions, recipes and stalls, as
// well as the two teaching entries, which are no messages of their own but convert to and from
// fixed byte arrays. Most messages are a plain run of fields, read and written in the same order.
// The ones with care in them are MakeEnd, whose count byte stands apart from its entries, and
// ProfessionList, which keeps what it cannot split into records. Profession records share one
// reader and writer between the list and the single add.
bool MakeStart::read(MessageReader& r) {
  return readMpid(r, maker) && r.u16(professionType) && r.u16(recipeId) && r.u32(makeMs);
}
void MakeStart::write(MessageWriter& w) const {
  writeMpid(w, maker);
  w.u16(professionType);
  w.u16(recipeId);
  w.u32(makeMs);
}

bool ProfessionStop::read(MessageReader& r) { return readMpid(r, maker) && r.u8(result); }
void ProfessionStop::write(MessageWriter& w) const {
  writeMpid(w, maker);
  w.u8(result);
}

bool ProfessionMakeCancel::read(MessageReader& r) { return readMpid(r, maker); }
void ProfessionMakeCancel::write(MessageWriter& w) const { writeMpid(w, maker); }

bool EnchantStart::read(MessageReader& r) { return readMpid(r, player); }
void EnchantStart::write(MessageWriter& w) const { writeMpid(w, player); }

bool DisenchantStart::read(MessageReader& r) { return readMpid(r, player) && r.u16(kind); }
void DisenchantStart::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u16(kind);
}

// The profession comes first here, but in MakeEnd the recipe does. Both are 16 bits wide, so
// fields swapped by mistake would still read without failing.
bool MakeBegin::read(MessageReader& r) { return r.u16(profession) && r.u16(recipe); }
void MakeBegin::write(MessageWriter& w) const {
  w.u16(profession);
  w.u16(recipe);
}

// The material count stands before rare and gender, and the materials themselves follow after
// both, so the count has to be held in a local until the fixed part is done.
bool MakeEnd::read(MessageReader& r) {
  uint8_t count = 0;
  if (!(r.u16(recipe) && r.u16(profession) && readMpid(r, npc) && r.u8(count) && r.u32(rare) &&
        r.u8(gender)))
    return false;
  // A material takes 3 bytes, one for the slot and two for the count, so 4 materials need 12
  // bytes. This one check comes before the list is sized and covers the loop below, which is why
  // the reads there ignore their results.
  if (!r.fits(3u * count)) return false;
  // Replaces whatever the object held, so one that is read into twice does not keep old materials.
  materials.assign(count, MakeMaterial());
  for (MakeMaterial& entry : materials) {
    r.u8(entry.slot);
    r.u16(entry.count);
  }
  return true;
}
void MakeEnd::write(MessageWriter& w) const {
  // Callers check the bound; a longer list is cut so that the count and
  // the entries written agree.
  const size_t count = materials.size() < kMostEntries ? materials.size() : kMostEntries;
  w.u16(recipe);
  w.u16(profession);
  writeMpid(w, npc);
  w.u8(static_cast<uint8_t>(count));
  w.u32(rare);
  w.u8(gender);
  for (size_t i = 0; i < count; ++i) {
    w.u8(materials[i].slot);
    w.u16(materials[i].count);
  }
}

namespace {

// The experience, its limit and the subtype travel in the same form, a 16-bit profession and a
// 32-bit value, 6 bytes in all. The template needs just members of these two names, so the three
// message types can stay separate while sharing the code.
template <class Record>
bool readProfessionValue(MessageReader& r, Record& record) {
  return r.u16(record.profession) && r.u32(record.value);
}
template <class Record>
void writeProfessionValue(MessageWriter& w, const Record& record) {
  w.u16(record.profession);
  w.u32(record.value);
}

}  // namespace

bool ProfessionExp::read(MessageReader& r) { return readProfessionValue(r, *this); }
void ProfessionExp::write(MessageWriter& w) const { writeProfessionValue(w, *this); }
bool ProfessionExpLimit::read(MessageReader& r) { return readProfessionValue(r, *this); }
void ProfessionExpLimit::write(MessageWriter& w) const { writeProfessionValue(w, *this); }
bool ProfessionSubType::read(MessageReader& r) { return readProfessionValue(r, *this); }
void ProfessionSubType::write(MessageWriter& w) const { writeProfessionValue(w, *this); }

bool ProfessionAddRecipe::read(MessageReader& r) { return r.u16(profession) && r.u16(recipe); }
void ProfessionAddRecipe::write(MessageWriter& w) const {
  w.u16(profession);
  w.u16(recipe);
}

namespace {

// On the wire a record is 2 + 3 * 4 = 14 bytes plus 4 for each recipe word. The size is taken from
// the struct, so the struct must stay without padding: a larger sizeof would make the count of
// whole records in ProfessionList::read disagree with what the reader uses up.
constexpr uint32_t kProfessionRecordBytes = sizeof(zephrin::ProfessionRecord);

// Checks the size of the whole record first, so the reads below need no checks and a short message
// leaves record untouched.
bool readProfessionRecord(MessageReader& r, zephrin::ProfessionRecord& record) {
  uint16_t type = 0;
  uint32_t subType = 0;
  uint32_t exp = 0;
  uint32_t expLimit = 0;
  uint32_t recipes[zephrin::kRecipeWords] = {};
  if (!r.fits(kProfessionRecordBytes)) return false;
  r.u16(type);
  r.u32(subType);
  r.u32(exp);
  r.u32(expLimit);
  for (uint32_t& word : recipes) r.u32(word);
  record.wProfessionType = type;
  record.subType = subType;
  record.exp = exp;
  record.expLimit = expLimit;
  for (int32_t i = 0; i < zephrin::kRecipeWords; ++i) record.recipes[i] = recipes[i];
  return true;
}

// Must keep the order and widths of readProfessionRecord, since nothing in the bytes marks which
// field is which.
void writeProfessionRecord(MessageWriter& w, const zephrin::ProfessionRecord& record) {
  w.u16(record.wProfessionType);
  w.u32(record.subType);
  w.u32(record.exp);
  w.u32(record.expLimit);
  for (int32_t i = 0; i < zephrin::kRecipeWords; ++i) w.u32(record.recipes[i]);
}

}  // namespace

// Accepts a list whose stated count does not match its bytes. With count 5 and room for 3 records
// and 7 bytes more, records gets 3, rest gets the 7 and count stays 5. With count 2 and the same
// bytes, records gets 2 and the third record goes to rest along with the 7.
bool ProfessionList::read(MessageReader& r) {
  if (!r.u16(count)) return false;
  const uint32_t whole = r.remaining() / kProfessionRecordBytes;
  // Too high a count is logged and not refused; the smaller number is then used.
  if (count > whole)
    orvix::kernel::LogInfo("[%s] count %u but %u whole records\r\n", kName, count, whole);
  records.assign(count < whole ? count : whole, zephrin::ProfessionRecord());
  // The result can be ignored, as the list was sized to no more than the whole records present.
  for (zephrin::ProfessionRecord& record : records) readProfessionRecord(r, record);
  return codec::readBlock(r, rest, r.remaining());
}
// The count of a list that was read goes out as it came in, even when fewer records were found,
// and with rest behind the records the bytes are the same again. Code that adds or removes records
// in such a list must therefore set count too, or put it back to 0.
void ProfessionList::write(MessageWriter& w) const {
  // A list made here (count 0) states its records' count.
  w.u16(count != 0 ? count : static_cast<uint16_t>(records.size()));
  for (const zephrin::ProfessionRecord& record : records) writeProfessionRecord(w, record);
  w.bytes(rest.data(), rest.size());
}

// A single record without a count; it fails if fewer bytes than one whole record are left.
bool ProfessionAdd::read(MessageReader& r) { return readProfessionRecord(r, record); }
void ProfessionAdd::write(MessageWriter& w) const { writeProfessionRecord(w, record); }

// There is no body, so the read takes nothing and cannot fail; the id alone is the message.
bool ProfessionFull::read(MessageReader&) { return true; }
void ProfessionFull::write(MessageWriter&) const {}

bool ProfessionRemove::read(MessageReader& r) { return r.u16(profession); }
void ProfessionRemove::write(MessageWriter& w) const { w.u16(profession); }

bool ProfessionForget::read(MessageReader& r) { return r.u16(profession); }
void ProfessionForget::write(MessageWriter& w) const { w.u16(profession); }

bool ProfessionWorkStop::read(MessageReader&) { return true; }
void ProfessionWorkStop::write(MessageWriter&) const {}

// Takes 2 + 2 + 4 = 8 bytes from an array whose size is fixed by its type, so the results of the
// reads are not looked at.
TeachRecipeEntry TeachRecipeEntry::from(const std::array<uint8_t, kBytes>& bytes) {
  TeachRecipeEntry entry;
  MessageReader r(bytes.data(), static_cast<uint32_t>(bytes.size()));
  r.u16(entry.recipeId);
  r.u16(entry.professionType);
  r.u32(entry.price);
  return entry;
}
// The reverse of from, with the fields in the same order. The copy takes kBytes from what was
// written, so a change to the fields must go with a change to kBytes.
std::array<uint8_t, TeachRecipeEntry::kBytes> TeachRecipeEntry::bytes() const {
  Bytes written;
  MessageWriter w(written);
  w.u16(recipeId);
  w.u16(professionType);
  w.u32(price);
  std::array<uint8_t, kBytes> out{};
  std::copy_n(written.begin(), kBytes, out.begin());
  return out;
}

// Here the fields come to 2 + 1 + 4 + 4 = 11 bytes, with the level as the single byte, so both
// words after it lie at odd offsets and are read through the reader rather than by a cast.
TeachSkillEntry TeachSkillEntry::from(const std::array<uint8_t, kBytes>& bytes) {
  TeachSkillEntry entry;
  MessageReader r(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The cost is signed but travels as an unsigned word, so it goes through a local: the bytes FF
  // FF FF FF become -1. The cast in bytes() turns it back into the same four bytes.
  uint32_t cost = 0;
  r.u16(entry.skillId);
  r.u8(entry.level);
  r.u32(cost);
  r.u32(entry.price);
  entry.expCost = static_cast<int32_t>(cost);
  return entry;
}
std::array<uint8_t, TeachSkillEntry::kBytes> TeachSkillEntry::bytes() const {
  Bytes written;
  MessageWriter w(written);
  w.u16(skillId);
  w.u8(level);
  w.u32(static_cast<uint32_t>(expCost));
  w.u32(price);
  std::array<uint8_t, kBytes> out{};
  std::copy_n(written.begin(), kBytes, out.begin());
  return out;
}

bool TeachLearnSkill::read(MessageReader& r) { return r.u16(index) && r.u16(mode); }
void TeachLearnSkill::write(MessageWriter& w) const {
  w.u16(index);
  w.u16(mode);
}

bool TeachLearnRecipe::read(MessageReader& r) { return r.u16(index); }
void TeachLearnRecipe::write(MessageWriter& w) const { w.u16(index); }

bool StallStartError::read(MessageReader&) { return true; }
void StallStartError::write(MessageWriter&) const {}

// The name has a length byte in front, so it is at most 255 bytes when read, and a length beyond
// the end of the message fails.
bool StallStart::read(MessageReader& r) {
  uint8_t size = 0;
  return readMpid(r, player) && r.u8(size) && readBlock(r, name, size);
}
void StallStart::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(static_cast<uint8_t>(name.size()));
  w.bytes(name.data(), name.size());
}

bool StallCancel::read(MessageReader& r) { return readMpid(r, player); }
void StallCancel::write(MessageWriter& w) const { writeMpid(w, player); }

// The seller's MPID stands before the buyer's. Both have the same form, so the order is the one
// thing that tells them apart.
bool StallSaleOut::read(MessageReader& r) {
  return readMpid(r, seller) && readMpid(r, buyer) && r.u8(first) && r.u8(second) && r.u32(itemId);
}
void StallSaleOut::write(MessageWriter& w) const {
  writeMpid(w, seller);
  writeMpid(w, buyer);
  w.u8(first);
  w.u8(second);
  w.u32(itemId);
}

namespace {

using CraftMessages =
    MessageList<EnchantStart, ProfessionStop, MakeStart, DisenchantStart, ProfessionExp,
                ProfessionExpLimit, ProfessionSubType, ProfessionAddRecipe, StallStartError,
                StallStart, StallCancel, StallSaleOut, ProfessionMakeCancel, ProfessionList,
                ProfessionAdd, ProfessionFull, ProfessionRemove, ProfessionForget, MakeBegin,
                MakeEnd, ProfessionWorkStop, TeachLearnSkill, TeachLearnRecipe>;

}  // namespace

// Covers the message types in CraftMessages; the teaching entries are not among them.
bool reencodeCraft(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  return CraftMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(EnchantStart)
CVGAME_MESSAGE(ProfessionStop)
CVGAME_MESSAGE(MakeStart)
CVGAME_MESSAGE(DisenchantStart)
CVGAME_MESSAGE(ProfessionExp)
CVGAME_MESSAGE(ProfessionExpLimit)
CVGAME_MESSAGE(ProfessionSubType)
CVGAME_MESSAGE(ProfessionAddRecipe)
CVGAME_MESSAGE(StallStartError)
CVGAME_MESSAGE(StallStart)
CVGAME_MESSAGE(StallCancel)
CVGAME_MESSAGE(StallSaleOut)
CVGAME_MESSAGE(ProfessionMakeCancel)
CVGAME_MESSAGE(ProfessionList)
CVGAME_MESSAGE(ProfessionAdd)
CVGAME_MESSAGE(ProfessionFull)
CVGAME_MESSAGE(ProfessionRemove)
CVGAME_MESSAGE(ProfessionForget)
CVGAME_MESSAGE(MakeBegin)
CVGAME_MESSAGE(MakeEnd)
CVGAME_MESSAGE(ProfessionWorkStop)
CVGAME_MESSAGE(TeachLearnSkill)
CVGAME_MESSAGE(TeachLearnRecipe)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
