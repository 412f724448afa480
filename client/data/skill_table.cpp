// The skill table: skills by id and level from skillbase.bin or
// skillbase.xml, and the default record for what it lacks.
#include "client/data/skill_table.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"

namespace cvdata {
namespace {

// The shared record's bytes from its type up to its last value: the
// binary record's fixed block holds them in the same order, then the icon.
constexpr size_t kSharedFrom = offsetof(zephrin::SkillInfo, _cType);
constexpr size_t kSharedBytes = sizeof(zephrin::SkillInfo) - kSharedFrom;
// Ties the file format to the struct's memory layout: the block is copied whole, padding included,
// so a field added or resized after _cType has to keep this sum or change the format.
static_assert(kSharedBytes + sizeof(int32_t) == SkillTable::kFixedBlockBytes);

// Where the plain bytes of the shared record keep their fields.
constexpr size_t kResourceAt = 0, kLimitKindAt = 2, kLimitParameterAt = 5;

// Least significant byte first whatever the machine's order: 78 56 34 12 gives 0x12345678. The
// casts keep the shift by 24 out of signed arithmetic, and reading by byte lets at be unaligned.
uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
uint16_t readU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
void writeU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Keeps at most kNameBytes bytes and ends them with a zero, so the name array has to be at least
// one byte longer than kNameBytes. The text itself needs no terminator.
void setName(SkillInfoClient& record, const char* text, size_t length) {
  const size_t kept = std::min(length, SkillTable::kNameBytes);
  std::memcpy(record.name, text, kept);
  record.name[kept] = '\0';
}

// The record at the reading point, or false when the bytes end inside it
// (used is then left alone).
bool decodeRecord(const uint8_t* data, size_t size, SkillInfoClient& record, size_t& used) {
  // The head is five bytes: two of id, one of level, two of name length.
  if (size < 5) return false;
  record._wID = readU16(data);
  record._cLevel = data[2];
  const size_t nameBytes = readU16(data + 3);
  size_t at = 5;
  if (size - at < nameBytes) return false;
  setName(record, reinterpret_cast<const char*>(data + at), nameBytes);
  at += nameBytes;
  // The two extra bytes are the description's length, so both the block and that length can be
  // read without another check.
  if (size - at < SkillTable::kFixedBlockBytes + 2) return false;
  // A raw copy in the machine's own layout, unlike the id, lengths and icon, which are put
  // together byte by byte.
  std::memcpy(reinterpret_cast<uint8_t*>(static_cast<zephrin::SkillInfo*>(&record)) + kSharedFrom,
              data + at, kSharedBytes);
  record._nIcon = static_cast<int32_t>(readU32(data + at + kSharedBytes));
  at += SkillTable::kFixedBlockBytes;
  const size_t descBytes = readU16(data + at);
  at += 2;
  if (size - at < descBytes) return false;
  record._sDesc.assign(reinterpret_cast<const char*>(data + at), descBytes);
  // Counts the whole record. With a 4-byte name and a 10-byte description it is 5 + 4 +
  // kFixedBlockBytes + 2 + 10, and the next record starts there.
  used = at + descBytes;
  return true;
}

void appendU16(std::string& out, size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

// A plain attribute falls back to its type's zero value, so an element that leaves it out
// overwrites the field with 0.
template <class Field>
Field attribute(const TiXmlElement& element, const char* name) {
  return FieldOr<Field>(element, name, Field{});
}

// Fills the record from one element. Learn limits and functions that ReadField does not answer are
// skipped and not zeroed, so the caller should pass a fresh record if it wants no leftovers.
void readElement(const TiXmlElement& element, SkillInfoClient& record) {
  record._wID = attribute<uint16_t>(element, "id");
  record._cLevel = attribute<uint8_t>(element, "level");
  const std::string name = AttributeText(element, "name");
  setName(record, name.c_str(), name.size());
  record._cType = attribute<uint8_t>(element, "type");
  record._wProperty = attribute<uint16_t>(element, "property");
  record.setResource(attribute<uint16_t>(element, "res"));
  // The attribute numbers 1 to 3 go unchanged to setLearnLimit, which counts from 1 too; a limit's
  // parameter is read only once its kind was.
  for (int index = 1; index <= 3; ++index) {
    const std::string n = std::to_string(index);
    uint8_t kind = 0;
    if (!ReadField(element, ("learnlimit" + n).c_str(), kind)) continue;
    record.setLearnLimit(index, kind, attribute<uint32_t>(element, ("learnlimitpara" + n).c_str()));
  }
  record._cNeedSituation = attribute<uint8_t>(element, "needsituation");
  record._nTargetSort = attribute<uint32_t>(element, "targetsort");
  record._wNeedTarget = attribute<uint32_t>(element, "needtarget");
  record.setNeedWeapon(attribute<uint32_t>(element, "needweapon"));
  record._nUseItem = attribute<int32_t>(element, "useitem");
  record._wUseMP = attribute<uint16_t>(element, "useMP");
  record._wUseRage = attribute<uint16_t>(element, "userage");
  record._nSpeed = attribute<int32_t>(element, "speed");
  record._cRange = attribute<uint8_t>(element, "range");
  record._wRate = attribute<uint16_t>(element, "rate");
  // The XML form has two functions; their values only with the function.
  for (int index = 0; index < 2; ++index) {
    const std::string n = std::to_string(index + 1);
    uint16_t function = 0;
    if (!ReadField(element, ("func" + n).c_str(), function)) continue;
    // Function numbers in the XML start at 1 and the arrays at 0: func2, valuex2 and valuey2 land
    // in place 1.
    record.func[index] = function;
    record.valueX[index] = attribute<int32_t>(element, ("valuex" + n).c_str());
    record.valueY[index] = attribute<int32_t>(element, ("valuey" + n).c_str());
  }
  record._nIcon = attribute<int32_t>(element, "icon");
  record._sDesc = AttributeText(element, "desc");
}

}  // namespace

bool DecodeSkillRecord(const uint8_t* data, size_t size, SkillInfoClient& record, size_t& used) {
  return decodeRecord(data, size, record, used);
}

void ReadSkillElement(const TiXmlElement& element, SkillInfoClient& record) {
  readElement(element, record);
}

uint16_t SkillInfoClient::resource() const { return readU16(reserved0 + kResourceAt); }

// Limits are numbered from 1. Index 3 reads byte 2 + 3 - 1 = 4, the last kind byte before the
// parameters begin at 5; an index outside 1 to 3 answers 0.
uint8_t SkillInfoClient::learnLimit(int index) const {
  return index >= 1 && index <= 3 ? reserved0[kLimitKindAt + index - 1] : 0;
}

uint32_t SkillInfoClient::learnLimitParameter(int index) const {
  // Parameters lie four bytes apart from byte 5: index 2 reads bytes 9 to 12. These places are not
  // aligned for a 32-bit load, hence the reading by byte.
  return index >= 1 && index <= 3 ? readU32(reserved0 + kLimitParameterAt + 4 * (index - 1)) : 0;
}

uint32_t SkillInfoClient::needWeapon() const { return readU32(reserved1); }

void SkillInfoClient::setResource(uint16_t value) {
  reserved0[kResourceAt] = static_cast<uint8_t>(value);
  reserved0[kResourceAt + 1] = static_cast<uint8_t>(value >> 8);
}

// An index outside 1 to 3 is ignored, which keeps the writes inside the bytes set aside for the
// three limits.
void SkillInfoClient::setLearnLimit(int index, uint8_t kind, uint32_t parameter) {
  if (index < 1 || index > 3) return;
  reserved0[kLimitKindAt + index - 1] = kind;
  writeU32(reserved0 + kLimitParameterAt + 4 * (index - 1), parameter);
}

void SkillInfoClient::setNeedWeapon(uint32_t mask) { writeU32(reserved1, mask); }

bool EncodeSkillRecord(const SkillInfoClient& record, std::string& out) {
  // The description's length is stored in 16 bits, so 65535 bytes is the most a record can carry.
  // Testing it first leaves out untouched on refusal.
  if (record._sDesc.size() > 0xFFFF) return false;
  appendU16(out, record._wID);
  out += static_cast<char>(record._cLevel);
  const size_t nameBytes = static_cast<size_t>(
      std::find(record.name, record.name + sizeof record.name, '\0') - record.name);
  appendU16(out, nameBytes);
  out.append(record.name, nameBytes);
  const auto* shared =
      reinterpret_cast<const char*>(static_cast<const zephrin::SkillInfo*>(&record));
  // Has to mirror the copy in decodeRecord: same start, same length, with the icon right behind
  // it.
  out.append(shared + kSharedFrom, kSharedBytes);
  // Made unsigned so that a negative icon is split by plain bit shifts; decodeRecord turns the
  // four bytes back into the same signed value.
  const auto icon = static_cast<uint32_t>(record._nIcon);
  for (int i = 0; i < 4; ++i) out += static_cast<char>(icon >> (8 * i) & 0xFF);
  appendU16(out, record._sDesc.size());
  out += record._sDesc;
  return true;
}

SkillTable& SkillTable::instance() {
  static SkillTable table;
  return table;
}

// Builds the record that lookups answer when a skill is absent. The 7 is the length of the text
// without its terminator, which setName adds.
SkillTable::SkillTable() {
  setName(default_, "NoSkill", 7);
  default_._sDesc = "\\cFF0000Can not find this skill info\xEF\xBC\x81";
}

// Never answers null: an unknown id and level get the default record, so a caller that must tell
// the two apart cannot do it by a null test. The table is loaded at the first lookup, and again at
// each later one for as long as it stays empty.
const SkillInfoClient* SkillTable::GetSkillInfoClient(uint16_t skillId, uint8_t level) {
  if (skills_.empty()) LoadSkillBaseInfo();
  const auto found = skills_.find(SkillKey(skillId, level));
  return found != skills_.end() ? &found->second : &default_;
}

void SkillTable::LoadSkillBaseInfo() {
  // The XML is a stand-by for a missing binary only. A binary that is too large or cut short also
  // answers true, so the two sources are not mixed.
  if (!loadSkillFromBin()) loadSkillFromXml();
}

void SkillTable::store(const SkillInfoClient& record) {
  // Id and level together are the key; a later record with the same pair replaces the earlier one.
  skills_[SkillKey(record._wID, record._cLevel)] = record;
}

// True means that the binary was found, not that it was read to its end; false sends
// LoadSkillBaseInfo on to the XML.
bool SkillTable::loadSkillFromBin() {
  std::string bytes;
  const ReadResult read = ReadVirtualFile(DataFilePath(kBinaryFile).c_str(), bytes, binLog_);
  if (read == ReadResult::Missing) return false;
  if (read == ReadResult::TooLarge) return true;  // refused; tried again at the next lookup
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  // Fewer bytes than a skill id end the file as its end does.
  while (bytes.size() - at >= 2) {
    // A fresh record each round, so nothing of the previous skill shows through.
    SkillInfoClient record;
    size_t used = 0;
    if (!decodeRecord(data + at, bytes.size() - at, record, used)) {
      if (binLog_.first("cut"))
        orvix::kernel::LogError(
            "[CDlgSkill::loadSkillFromBin]%s ends inside the record at byte %zu\r\n", kBinaryFile,
            at);
      // The records before the cut stay in the table. Without a length to trust, the start of the
      // next record cannot be found, so reading ends here.
      return true;
    }
    store(record);
    // used is at least the five head bytes on success, so the loop moves forward with each record.
    at += used;
  }
  binLog_.succeeded();
  return true;
}

bool SkillTable::loadSkillFromXml() {
  const std::string path = DataDirectory() + kXmlFile;
  std::string probe;
  FileFailureLog once;
  // This read only tells a missing file from one that cannot be parsed. Its text is dropped, and
  // LoadDataXml below fills the document.
  if (ReadDataFile(kXmlFile, probe, once) == ReadResult::Missing) {
    if (xmlLog_.first("open"))
      orvix::kernel::LogError("[loadSkillFromXml]open %s failed\r\n", path.c_str());
    return false;
  }
  TiXmlDocument document;
  LoadDataXml(kXmlFile, document, xmlLog_);
  const TiXmlElement* root = document.FirstChildElement("skills");
  if (root == nullptr) {
    // A text the XML reader refused is its own line.
    if (!document.Error() && xmlLog_.first("no root"))
      orvix::kernel::LogError("[CDlgSkill::LoadSkillBaseInfo]<%s> is invalid, no root <skills>\r\n",
                              path.c_str());
    // Nothing was stored, so the table stays as it was and lookups go on answering the default
    // record.
    return false;
  }
  xmlLog_.succeeded();
  for (const TiXmlElement* element = root->FirstChildElement("skill"); element != nullptr;
       element = element->NextSiblingElement("skill")) {
    SkillInfoClient record;
    readElement(*element, record);
    store(record);
  }
  return true;
}

}  // namespace cvdata
