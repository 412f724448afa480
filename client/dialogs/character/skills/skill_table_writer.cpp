// Skill and buff records written in their binary forms.
#include "client/dialogs/character/skill_table_writer.h"

#include <cstring>

#include "client/data/skill_record_bytes.h"

namespace client::dialogs {
namespace {

// Low byte first, the order readU16 takes them back in: 0x1234 goes out as 34 12. Bits above the
// sixteenth are dropped without a sign, so 65536 would be written as 0; a length has to be checked
// before it comes here.
void appendU16(std::string& out, size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

void appendU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

// The answer is the encoder's own. loadSkillFromBin reads such records back with
// DecodeSkillRecord, so the two must agree on the layout.
bool AppendSkillRecord(const SkillInfoClient& record, std::string& out) {
  return cvdata::EncodeSkillRecord(record, out);
}

// The order of the fields is the one decodeBuff expects: 37 bytes of the shared record, 6 more for
// icon and positions, then the strings.
bool AppendBuffRecord(const BuffInfoClient& record, std::string& out) {
  const std::string* strings[] = {&record._sName, &record._sDesc, &record._sFx_Init,
                                  &record._sFx_Hold, &record._sSound_Init};
  // All lengths are checked before the first byte is appended, so a refused record leaves out as
  // it was.
  for (const std::string* text : strings)
    if (text->size() > 0xFFFF) return false;
  appendU32(out, record._nID);
  out += static_cast<char>(record._cType);
  out += static_cast<char>(record._cLevel);
  out += static_cast<char>(record._cStackMax);
  // The record is packed: its arrays are read by value, one element at a time.
  for (int i = 0; i < 3; ++i) appendU16(out, record.func[i]);
  for (int i = 0; i < 3; ++i) appendU32(out, record.valueX[i]);
  for (int i = 0; i < 3; ++i) appendU32(out, record.valueY[i]);
  appendU32(out, static_cast<uint32_t>(record._nIcon));
  out += static_cast<char>(record._nFx_Init_Pos);
  out += static_cast<char>(record._nFx_Hold_Pos);
  // The strings follow in buffString's order, without a terminator; an empty one still takes its
  // two length bytes.
  for (const std::string* text : strings) {
    appendU16(out, text->size());
    out += *text;
  }
  return true;
}

// The name is compared up to its terminator, so leftover bytes behind it in the array do not make
// two records differ.
bool SameSkillRecord(const SkillInfoClient& a, const SkillInfoClient& b) {
  constexpr size_t kNameAt = offsetof(zephrin::SkillInfo, name);
  constexpr size_t kAfterName = offsetof(zephrin::SkillInfo, _cType);
  const auto* left = reinterpret_cast<const uint8_t*>(static_cast<const zephrin::SkillInfo*>(&a));
  const auto* right = reinterpret_cast<const uint8_t*>(static_cast<const zephrin::SkillInfo*>(&b));
  return std::memcmp(left, right, kNameAt) == 0 && std::strcmp(a.name, b.name) == 0 &&
         std::memcmp(left + kAfterName, right + kAfterName,
                     sizeof(zephrin::SkillInfo) - kAfterName) == 0 &&
         a._nIcon == b._nIcon && a._sDesc == b._sDesc;
}

bool SameBuffRecord(const BuffInfoClient& a, const BuffInfoClient& b) {
  return std::memcmp(static_cast<const zephrin::BuffInfo*>(&a),
                     static_cast<const zephrin::BuffInfo*>(&b), sizeof(zephrin::BuffInfo)) == 0 &&
         a._nIcon == b._nIcon && a._nFx_Init_Pos == b._nFx_Init_Pos &&
         a._nFx_Hold_Pos == b._nFx_Hold_Pos && a._sName == b._sName && a._sDesc == b._sDesc &&
         a._sFx_Init == b._sFx_Init && a._sFx_Hold == b._sFx_Hold &&
         a._sSound_Init == b._sSound_Init;
}

}  // namespace client::dialogs
