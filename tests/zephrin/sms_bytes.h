#pragma once
// Writers of the SMS setup's wire forms: the 1264-byte setup record and the
// server's change records (kind in byte 6, values from byte 7 or 11).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zephrin::test {

inline void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A change record: six leading bytes, the kind, then the kind's values.
inline std::vector<uint8_t> changeRecord(uint8_t kind) {
  std::vector<uint8_t> record(7, 0xEE);
  record[6] = kind;
  return record;
}
inline std::vector<uint8_t> changeValue(uint8_t kind, uint32_t value) {
  auto record = changeRecord(kind);
  record.resize(11);
  putU32(record, 7, value);
  return record;
}
inline std::vector<uint8_t> changeText(uint8_t kind, const std::string& text) {
  auto record = changeRecord(kind);
  record.resize(11, 0);
  record.insert(record.end(), text.begin(), text.end());
  record.push_back(0);
  return record;
}
inline std::vector<uint8_t> changeWindow(uint8_t kind, uint8_t index, int32_t value) {
  auto record = changeRecord(kind);
  record.resize(11, 0);
  record.push_back(index);
  if (kind == 5) {
    record.push_back(static_cast<uint8_t>(value));
  } else {
    record.resize(16);
    putU32(record, 12, static_cast<uint32_t>(value));
  }
  return record;
}

// A setup record whose every text field is full, without a zero byte.
inline std::vector<uint8_t> fullSetupRecord() {
  std::vector<uint8_t> bytes(1264, 0);
  putU32(bytes, 0, 0x11);                    // ID
  putU32(bytes, 4, 0x22);                    // RoleID
  putU32(bytes, 8, 0x33);                    // area
  std::memset(bytes.data() + 12, 'p', 30);   // phone number
  std::memset(bytes.data() + 42, 'i', 100);  // self-introduction
  bytes[142] = 1;                            // openSMS
  putU32(bytes, 144, 0x44);                  // period ID
  bytes[148 + 2 * 10] = 1;                   // window 2 open
  putU32(bytes, 148 + 2 * 10 + 1, 480);
  putU32(bytes, 148 + 2 * 10 + 5, 1320);
  putU32(bytes, 198 + 4 * 59, 777);  // last blacklist slot
  for (int t = 0; t < 5; ++t) {
    const size_t at = 439 + t * 165;
    putU32(bytes, at, 100 + t);
    std::memset(bytes.data() + at + 4, 'n', 20);
    std::memset(bytes.data() + at + 24, 'c', 140);
  }
  return bytes;
}

}  // namespace zephrin::test
