// Received encouragement records: the input's first byte gives the payload
// size, that many bytes are decoded, and the rest are flag operations (a
// byte choosing add, check or delete, and a 16-bit flag number) checked
// against a plain bit model of the decoded flags.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quiet_log.h"
#include "zephrin/encourage_record.h"

namespace {

// A constant clock lets the sample time left by a decoded header be compared exactly.
uint32_t fixedClock() { return 777; }

// Lowest byte first: 01 02 00 00 reads as 513. The casts come before the shifts so a high top byte
// never lands in a signed int's sign bit.
uint32_t readU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size == 0) return 0;
  // Clamped to the bytes present: a first byte of 200 in a 51-byte input gives a 50-byte payload
  // and no flag operations.
  const size_t payloadSize = std::min<size_t>(data[0], size - 1);
  const uint8_t* payload = data + 1;
  zephrin::EncourageRecord record(&fixedClock);
  const uint32_t result = record.decodeMessage(payload, static_cast<uint32_t>(payloadSize));
  // The size test comes first, so payload[12] is read only when it exists. A value of 40 there
  // needs 56 bytes, so a 50-byte payload counts as unread although it passes the 48 below.
  const bool headerRead = payloadSize >= 16 && payloadSize >= 16u + payload[12];
  if (result != (headerRead && payloadSize >= 48 ? 32u : 0u)) __builtin_trap();
  if (headerRead) {
    if (record._nWeeklyLoginDays != payload[0] ||
        record._nWeeklyOnlineTime != readU32(payload + 4) ||
        record._nCurrentOnlineTime != readU32(payload + 8) || record._nLastSampleTime != 777)
      __builtin_trap();
  } else if (record._nWeeklyLoginDays != 1 || record._nLastSampleTime != 0) {
    __builtin_trap();
  }
  // Stays all zero unless 32 flag bytes were decoded, so the last loop then expects an empty
  // record.
  std::bitset<257> model;  // index = flag number; 0 unused
  if (result == 32) {
    if (record.flags._bFlagsChanged || std::memcmp(record.flags._flags, payload + 16, 32) != 0)
      __builtin_trap();
    // Flag 10 is bit 1 of payload[17].
    for (uint32_t k = 1; k <= 256; ++k) model[k] = (payload[16 + (k - 1) / 8] >> ((k - 1) % 8)) & 1;
  }
  for (size_t at = 1 + payloadSize; at + 3 <= size; at += 3) {
    const uint8_t operation = data[at] % 3;
    const uint32_t k = static_cast<uint32_t>(data[at + 1]) | static_cast<uint32_t>(data[at + 2])
                                                                 << 8;
    // Tested before each model access, since k reaches 65535 and bitset's operator[] has no bounds
    // check.
    const bool inRange = k >= 1 && k <= 256;
    switch (operation) {
      case 0: {
        const bool added = record.flags.addFlag(k);
        // Adding a flag already set must answer false.
        if (added != (inRange && !model[k])) __builtin_trap();
        if (inRange) model[k] = true;
        break;
      }
      case 1:
        if (record.flags.checkFlag(k) != (inRange && model[k])) __builtin_trap();
        break;
      default:
        record.flags.delFlag(k);
        if (inRange) model[k] = false;
        break;
    }
  }
  // Catches changes the answers above don't show, such as a delete that cleared another flag's
  // bit.
  for (uint32_t k = 1; k <= 256; ++k)
    if (((record.flags._flags[(k - 1) / 8] >> ((k - 1) % 8)) & 1) != model[k]) __builtin_trap();
  return 0;
}
