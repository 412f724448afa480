// Reading and writing the constant table's binary form.
#include "d3dx_constant_table_data.h"

#include <cstring>

namespace orvix::glrender::d3dx {

namespace {

using platform::shader::Constant;
using platform::shader::ConstantClass;
using platform::shader::ConstantType;
using platform::shader::RegisterSet;

// Converts a constant table between its bytes and a ConstantTableData, finds such a table inside
// shader bytecode and turns a profile name into a version token. ReadConstantTable checks the
// header and the extent of the record array once, then ReadRecord follows each record's offsets to
// its name and type. WriteConstantTable lays out header, records, types and then strings, so
// everything before the strings has a position known from the constant count alone. Offsets in
// both directions count from the table's first byte, and numbers are copied in the host's byte
// order.
constexpr size_t kHeaderBytes = 28;  // size, creator, version, count, records, flags, target
constexpr size_t kRecordBytes = 20;  // name, set, index, count, reserved, type, default
constexpr size_t kTypeBytes = 16;    // class, type, rows, columns, elements, members, member list
constexpr uint32_t kTableCode = 0x42415443;  // "CTAB"
constexpr uint32_t kEndToken = 0x0000FFFF;
constexpr uint32_t kCommentOpcode = 0xFFFE;

// The copy works at any alignment, which matters because offsets come from the data. The caller
// must have checked that four bytes are there.
uint32_t Read32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}
uint16_t Read16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

// A NUL-terminated string at `offset` inside the table; false when it
// starts or ends outside.
bool ReadString(const uint8_t* data, size_t size, uint32_t offset, std::string& text) {
  // Testing the offset first keeps `size - offset` from wrapping, so the search for the NUL stays
  // within the table.
  if (offset >= size) return false;
  const void* end = std::memchr(data + offset, '\0', size - offset);
  if (end == nullptr) return false;
  text.assign(reinterpret_cast<const char*>(data + offset),
              static_cast<const uint8_t*>(end) - (data + offset));
  return true;
}

// Type codes of the table and ours; a code past the known ones is refused.
constexpr uint16_t kTypeCodes[] = {0, 1, 2, 3, 10, 12, 13, 14};
constexpr ConstantType kTypes[] = {ConstantType::Void,      ConstantType::Boolean,
                                   ConstantType::Int,       ConstantType::Float,
                                   ConstantType::Sampler,   ConstantType::Sampler2D,
                                   ConstantType::Sampler3D, ConstantType::SamplerCube};

// Code 11 is folded into 10, so a table that is read and written again carries 10 in its place. On
// false, `type` keeps its old value.
bool TypeOfCode(uint16_t code, ConstantType& type) {
  if (code == 11) code = 10;  // a 1D sampler reads as a sampler
  for (size_t i = 0; i < std::size(kTypeCodes); ++i)
    if (kTypeCodes[i] == code) return (type = kTypes[i]), true;
  return false;
}

// A type missing from kTypes becomes code 0, which TypeOfCode reads back as Void.
uint16_t CodeOfType(ConstantType type) {
  for (size_t i = 0; i < std::size(kTypes); ++i)
    if (kTypes[i] == type) return kTypeCodes[i];
  return 0;
}

// The caller guarantees that the record's 20 bytes lie in the table; only the offsets stored in it
// are checked here. A false return can leave `constant` partly filled, which is harmless to
// ReadConstantTable because it then drops the whole result.
bool ReadRecord(const uint8_t* data, size_t size, const uint8_t* record, Constant& constant) {
  const uint16_t set = Read16(record + 4);
  const uint32_t typeOffset = Read32(record + 12);
  if (set > 3 || !ReadString(data, size, Read32(record), constant.name)) return false;
  // The order avoids an unsigned wrap in the subtraction. In a 100-byte table a type at 84 just
  // fits its 16 bytes, and one at 85 is refused.
  if (typeOffset > size || size - typeOffset < kTypeBytes) return false;
  const uint8_t* type = data + typeOffset;
  const uint16_t constantClass = Read16(type);
  if (constantClass > static_cast<uint16_t>(ConstantClass::Struct)) return false;
  if (!TypeOfCode(Read16(type + 2), constant.type)) return false;
  constant.set = static_cast<RegisterSet>(set);
  constant.registerIndex = Read16(record + 6);
  constant.registerCount = Read16(record + 8);
  constant.constantClass = static_cast<ConstantClass>(constantClass);
  constant.rows = Read16(type + 4);
  constant.columns = Read16(type + 6);
  constant.elements = Read16(type + 8);
  return true;
}

void Append32(std::vector<uint8_t>& out, uint32_t value) {
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &value, 4);
}
// Returns where the text begins, for storing in a header or record. ReadString stops at the first
// NUL, so a name with one inside would come back shortened. Appending can move the buffer, so
// pointers into `out` must be taken again afterwards.
uint32_t AppendString(std::vector<uint8_t>& out, const std::string& text) {
  const auto offset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return offset;
}
// Limits rather than wraps: -1 becomes 0 and 70000 becomes 65535.
uint16_t Clamp16(int value) {
  return static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}

}  // namespace

bool ReadConstantTable(const uint8_t* data, size_t size, ConstantTableData& table) {
  if (data == nullptr || size < kHeaderBytes || Read32(data) < kHeaderBytes) return false;
  const uint32_t count = Read32(data + 12);
  const uint32_t records = Read32(data + 16);
  // Dividing the remaining space avoids overflow in `count * kRecordBytes`. With 128 bytes and
  // records at 28, 100 bytes remain, so a count of 5 passes and 6 fails.
  if (records > size || count > (size - records) / kRecordBytes) return false;
  // Filling a local keeps the caller's table unchanged when a later record turns out bad.
  ConstantTableData read;
  // The creator is optional: an offset that leads to no string gives an empty name, not a failed
  // read.
  if (!ReadString(data, size, Read32(data + 4), read.creator)) read.creator.clear();
  read.version = Read32(data + 8);
  read.constants.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadRecord(data, size, data + records + i * kRecordBytes, read.constants[i])) return false;
  table = std::move(read);
  return true;
}

std::vector<uint8_t> WriteConstantTable(const ConstantTableData& table) {
  const auto count = static_cast<uint32_t>(table.constants.size());
  std::vector<uint8_t> out;
  Append32(out, kHeaderBytes);
  Append32(out, 0);  // the creator's offset, filled below
  Append32(out, table.version);
  Append32(out, count);
  Append32(out, static_cast<uint32_t>(kHeaderBytes));
  Append32(out, 0);
  Append32(out, 0);  // the target's offset, filled below
  // Two constants put the types at 28 + 40 = 68 and the first string at 68 + 32 = 100.
  const size_t typesAt = kHeaderBytes + count * kRecordBytes;
  // Reserves all records and types before any string is appended. The new bytes are zero, so the
  // fields not written below, such as a record's default value, stay 0.
  out.resize(typesAt + count * kTypeBytes);
  for (uint32_t i = 0; i < count; ++i) {
    const Constant& constant = table.constants[i];
    uint8_t* type = out.data() + typesAt + i * kTypeBytes;
    const uint16_t typeFields[] = {static_cast<uint16_t>(constant.constantClass),
                                   CodeOfType(constant.type),
                                   Clamp16(constant.rows),
                                   Clamp16(constant.columns),
                                   Clamp16(constant.elements),
                                   0};
    // Fills 12 of the 16 bytes; the member list offset keeps its zero.
    std::memcpy(type, typeFields, sizeof typeFields);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Constant& constant = table.constants[i];
    const uint32_t name = AppendString(out, constant.name);
    // Taken only after AppendString, since the append may have reallocated the buffer.
    uint8_t* record = out.data() + kHeaderBytes + i * kRecordBytes;
    const uint32_t typeOffset = static_cast<uint32_t>(typesAt + i * kTypeBytes);
    const uint16_t fields[] = {static_cast<uint16_t>(constant.set), Clamp16(constant.registerIndex),
                               Clamp16(constant.registerCount), 0};
    std::memcpy(record, &name, 4);
    std::memcpy(record + 4, fields, sizeof fields);
    std::memcpy(record + 12, &typeOffset, 4);
  }
  const uint32_t creator = AppendString(out, table.creator);
  std::memcpy(out.data() + 4, &creator, 4);
  const uint32_t target = AppendString(out, "");
  std::memcpy(out.data() + 24, &target, 4);
  while (out.size() % 4 != 0) out.push_back(0);
  return out;
}

bool FindConstantTable(const uint8_t* bytes, size_t size, const uint8_t*& table,
                       size_t& tableSize) {
  if (bytes == nullptr || size < 4) return false;
  const size_t tokens = size / 4;
  // Starts at 1 to step over the version token that opens the bytecode.
  for (size_t at = 1; at < tokens;) {
    const uint32_t token = Read32(bytes + at * 4);
    if (token == kEndToken) return false;
    if ((token & 0xFFFF) != kCommentOpcode) {
      ++at;
      continue;
    }
    const size_t length = (token >> 16) & 0x7FFF;
    // `at` is below `tokens`, so the right side cannot wrap, and a comment that passes this test
    // lies wholly inside the bytecode.
    if (length > tokens - at - 1) return false;
    if (length >= 1 && Read32(bytes + (at + 1) * 4) == kTableCode) {
      table = bytes + (at + 2) * 4;
      // The length counts the code word too, so a comment of 10 tokens holds a 36-byte table.
      // `table` points into the caller's bytes and lives only as long as they do.
      tableSize = (length - 1) * 4;
      return true;
    }
    at += 1 + length;
  }
  return false;
}

uint32_t VersionTokenOfProfile(const std::string& profile) {
  if (profile.size() != 6 || profile[2] != '_' || profile[4] != '_') return 0;
  const uint32_t kind = profile.compare(0, 2, "vs") == 0   ? 0xFFFE0000
                        : profile.compare(0, 2, "ps") == 0 ? 0xFFFF0000
                                                           : 0;
  const char major = profile[3];
  const char minor = profile[5];
  if (kind == 0 || major < '1' || major > '3') return 0;
  // "2_x", "2_a" and "2_b" are model 2's extended profiles: version 2.1.
  const uint32_t minorNumber = minor >= '0' && minor <= '9' ? uint32_t(minor - '0') : 1;
  // For "ps_2_b" this joins 0xFFFF0000, 2 << 8 and 1 into 0xFFFF0201.
  return kind | (uint32_t(major - '0') << 8) | minorNumber;
}

}  // namespace orvix::glrender::d3dx
