// Change records of a friend's SMS data from the server: the input is a
// run of records, each a length byte and that many bytes, applied in turn
// to one record. Nothing is read past a record, the texts stay terminated
// inside their fields, and a record that answers false (refused, or
// asking for what is already there) leaves every byte as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quiet_log.h"
#include "zephrin/sms_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  zephrin::CSmsInfoToFriend info;
  size_t at = 0;
  while (at < size) {
    const size_t length = std::min<size_t>(data[at], size - at - 1);
    const std::vector<uint8_t> record(data + at + 1, data + at + 1 + length);  // exact size
    at += 1 + length;
    const zephrin::CSmsInfoToFriend before = info;
    const bool changed = info.applyChange(record.data(), record.size());
    if (!changed && std::memcmp(&before, &info, sizeof info) != 0) __builtin_trap();
    if (info._personalInfo.getPhoneNumber().size() >= zephrin::CPersonalInfo::kPhoneRoom)
      __builtin_trap();
    if (info._personalInfo.getSelfIntroduce().size() >= zephrin::CPersonalInfo::kIntroductionRoom)
      __builtin_trap();
    if (info._personalInfo.getOpenSMS() > 1) __builtin_trap();
  }
  return 0;
}
