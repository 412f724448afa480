// The binary form of a skill record: written and read field for field.
#include "client/data/skill_record_bytes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "field_bytes.h"

namespace cvdata {
namespace {

// The shared record's bytes from its type up to its last value: the
// binary record's fixed block holds them in the same order, then the icon.
constexpr size_t kSharedFrom = offsetof(zephrin::SkillInfo, _cType);
constexpr size_t kSharedBytes = sizeof(zephrin::SkillInfo) - kSharedFrom;
// The fixed block is the shared bytes plus a 4-byte icon; a change to the shared struct that
// alters this size stops the build here, before files are read at shifted offsets.
static_assert(kSharedBytes + sizeof(int32_t) == kSkillFixedBlockBytes);

void appendU16(std::string& out, size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

}  // namespace

// The length check comes before the first append, so a refused record leaves out as it was.
// Otherwise the record is added behind whatever out already holds.
bool EncodeSkillRecord(const SkillInfoClient& record, std::string& out) {
  if (record._sDesc.size() > 0xFFFF) return false;
  appendU16(out, record._wID);
  out += static_cast<char>(record._cLevel);
  // The search covers the whole array, so a name without a terminator gives the array's size and
  // is not read past.
  const size_t nameBytes = static_cast<size_t>(
      std::find(record.name, record.name + sizeof record.name, '\0') - record.name);
  appendU16(out, nameBytes);
  out.append(record.name, nameBytes);
  const auto* shared =
      reinterpret_cast<const char*>(static_cast<const zephrin::SkillInfo*>(&record));
  out.append(shared + kSharedFrom, kSharedBytes);
  const auto icon = static_cast<uint32_t>(record._nIcon);
  for (int i = 0; i < 4; ++i) out += static_cast<char>(icon >> (8 * i) & 0xFF);
  appendU16(out, record._sDesc.size());
  out += record._sDesc;
  return true;
}

// On false, record may already hold the id, level, name or more, while used is unchanged. Only a
// true answer makes both usable.
bool DecodeSkillRecord(const uint8_t* data, size_t size, SkillInfoClient& record, size_t& used) {
  if (size < 5) return false;
  record._wID = LoadLittle<uint16_t>(data);
  record._cLevel = data[2];
  const size_t nameBytes = LoadLittle<uint16_t>(data + 3);
  size_t at = 5;
  // Comparing with the bytes left, not with at + nameBytes, keeps the subtraction from wrapping,
  // as at never passes size here.
  if (size - at < nameBytes) return false;
  record.setName(std::string_view(reinterpret_cast<const char*>(data + at), nameBytes));
  at += nameBytes;
  if (size - at < kSkillFixedBlockBytes + 2) return false;
  // kSharedFrom counts from the start of the base struct, so the pointer is converted to the base
  // before the offset is added.
  std::memcpy(reinterpret_cast<uint8_t*>(static_cast<zephrin::SkillInfo*>(&record)) + kSharedFrom,
              data + at, kSharedBytes);
  record._nIcon = LoadLittle<int32_t>(data + at + kSharedBytes);
  at += kSkillFixedBlockBytes;
  const size_t descBytes = LoadLittle<uint16_t>(data + at);
  at += 2;
  if (size - at < descBytes) return false;
  record._sDesc.assign(reinterpret_cast<const char*>(data + at), descBytes);
  used = at + descBytes;
  return true;
}

}  // namespace cvdata
